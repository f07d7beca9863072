/*
 * Unpacks an .xlsx archive and turns its first worksheet into a sparse grid of values. The reader
 * goes from the workbook through its relations to the sheet's path, loads the shared strings, then
 * walks the sheet XML and stores a value for each usable cell. Numbers stay doubles in the grid;
 * text() and date() decide on reading whether a double is shown as a figure or taken as a day
 * serial.
 */
#include "accounts/QuickEntryXlsx.h"

#include "platform/Dates.h"
#include "platform/Errors.h"

#include <QStringList>
#include <QXmlStreamReader>

#include <zip.h>

#include <cmath>
#include <memory>

namespace vantrel {

namespace {

constexpr int kNotAWorkbook = 1004;

struct ZipCloser {
    // zip_discard closes the archive without writing anything back, which suits a handle opened
    // read-only.
    void operator()(zip_t* z) const { zip_discard(z); }
};

// The member's bytes; empty when it is not in the archive.
QByteArray member(zip_t* z, const QString& name) {
    zip_stat_t st;
    const QByteArray n = name.toUtf8();
    if (zip_stat(z, n.constData(), 0, &st) != 0) return {};
    zip_file_t* f = zip_fopen(z, n.constData(), 0);
    if (!f) return {};
    QByteArray out;
    out.resize(static_cast<qsizetype>(st.size));
    const zip_int64_t got = zip_fread(f, out.data(), st.size);
    zip_fclose(f);
    if (got < 0) return {};
    // The size from zip_stat is the expected one; the array is cut to the bytes really read.
    out.resize(static_cast<qsizetype>(got));
    return out;
}

// Cells refer to a shared string by its position, so each si adds one entry, even an empty one.
// Formatted text is split over several t elements, which are joined: "Ra" and "vi" give "Ravi".
QStringList sharedStrings(const QByteArray& xml) {
    QStringList out;
    QXmlStreamReader r(xml);
    QString current;
    bool inSi = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("si")) {
            inSi = true;
            current.clear();
        } else if (r.isStartElement() && r.name() == QLatin1String("t") && inSi) {
            current += r.readElementText();
        } else if (r.isStartElement() && r.name() == QLatin1String("rPh")) {
            r.skipCurrentElement();  // phonetic hints are no part of the text
        } else if (r.isEndElement() && r.name() == QLatin1String("si")) {
            out << current;
            inSi = false;
        }
    }
    return out;
}

// The path of the first sheet inside the archive, by the workbook and its relations.
QString firstSheetPath(zip_t* z) {
    QXmlStreamReader wb(member(z, QStringLiteral("xl/workbook.xml")));
    QString relId;
    while (!wb.atEnd() && relId.isEmpty()) {
        wb.readNext();
        // name() leaves out the namespace prefix, so r:id matches "id" while sheetId does not. The
        // outer loop ends at the first sheet that has one.
        if (wb.isStartElement() && wb.name() == QLatin1String("sheet"))
            for (const auto& a : wb.attributes())
                if (a.name() == QLatin1String("id")) relId = a.value().toString();
    }
    if (relId.isEmpty()) return {};
    QXmlStreamReader rels(member(z, QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!rels.atEnd()) {
        rels.readNext();
        if (rels.isStartElement() && rels.name() == QLatin1String("Relationship")
            && rels.attributes().value(QLatin1String("Id")) == relId) {
            QString target = rels.attributes().value(QLatin1String("Target")).toString();
            // A target with a leading slash counts from the archive's root, where member names
            // carry no slash. Others are relative to xl/: "worksheets/sheet1.xml" becomes
            // "xl/worksheets/sheet1.xml".
            if (target.startsWith(QLatin1Char('/'))) return target.mid(1);
            return QStringLiteral("xl/") + target;
        }
    }
    return {};
}

// "C12" -> row 12, column 3.
bool cellRef(const QString& ref, int& row, int& column) {
    column = 0;
    int i = 0;
    // Letters are base-26 digits from A = 1 to Z = 26: "AB7" gives 1, then 1 * 26 + 2 = 28,
    // leaving "7" for the row.
    for (; i < ref.size() && ref[i].isLetter(); ++i) column = column * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
    bool ok = false;
    row = ref.mid(i).toInt(&ok);
    return ok && column > 0 && row > 0;
}

} // namespace

QString XlsxSheet::text(int row, int column) const {
    const QVariant v = cell(row, column);
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // 1200.0 gives "1200". The 1e15 bound keeps the cast well within qint64; other numbers get
        // 15 significant digits, which hides binary noise such as 0.30000000000000004.
        if (d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 15);
    }
    return v.toString();
}

QDate XlsxSheet::date(int row, int column) const {
    const QVariant v = cell(row, column);
    if (v.typeId() == QMetaType::Double) {
        const double serial = v.toDouble();
        if (serial < 1) return {};
        // Counting from 30 December 1899 allows for the 29 February 1900 that Excel's calendar
        // wrongly has, so serial 61 is 1 March 1900 and 45292 is 1 January 2024. The floor drops
        // the time of day.
        return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(serial)));
    }
    const QString t = v.toString().trimmed();
    if (t.isEmpty()) return {};
    // The first parser to give a valid date wins, so this order settles a text that more than one
    // would accept.
    const QDate iso = fromIsoDate(t);
    if (iso.isValid()) return iso;
    const QDate shortForm = fromShortDate(t);
    return shortForm.isValid() ? shortForm : parseTypedDate(t);
}

XlsxSheet readFirstXlsxSheet(const QString& path) {
    int err = 0;
    std::unique_ptr<zip_t, ZipCloser> z(zip_open(path.toLocal8Bit().constData(), ZIP_RDONLY, &err));
    if (!z) throw Error(kNotAWorkbook, QStringLiteral("The file %1 can not be opened as an Excel workbook").arg(path));
    const QString sheetPath = firstSheetPath(z.get());
    const QByteArray sheetXml = sheetPath.isEmpty() ? QByteArray() : member(z.get(), sheetPath);
    if (sheetXml.isEmpty()) throw Error(kNotAWorkbook, QStringLiteral("The file %1 holds no worksheet").arg(path));
    // A workbook with no text cells may lack this member; the list is then empty and the sheet is
    // still read.
    const QStringList strings = sharedStrings(member(z.get(), QStringLiteral("xl/sharedStrings.xml")));

    XlsxSheet sheet;
    QXmlStreamReader r(sheetXml);
    int row = 0, column = 0;
    QString type, value;
    bool inCell = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("c")) {
            // When the reference can not be parsed, inCell stays false and the cell's value and
            // end tag are passed over.
            inCell = cellRef(r.attributes().value(QLatin1String("r")).toString(), row, column);
            type = r.attributes().value(QLatin1String("t")).toString();
            value.clear();
        } else if (inCell && r.isStartElement() && (r.name() == QLatin1String("v") || r.name() == QLatin1String("t"))) {
            value += r.readElementText();
        } else if (inCell && r.isEndElement() && r.name() == QLatin1String("c")) {
            inCell = false;
            if (type == QLatin1String("s")) {
                sheet.set(row, column, strings.value(value.toInt()));
            } else if (type == QLatin1String("inlineStr") || type == QLatin1String("str")) {
                sheet.set(row, column, value);
            } else if (type == QLatin1String("b")) {
                sheet.set(row, column, value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
            } else if (!value.isEmpty()) {
                bool ok = false;
                const double d = value.toDouble(&ok);
                sheet.set(row, column, ok ? QVariant(d) : QVariant(value));
            }
        }
    }
    // atEnd() is also true after a parse error, so without this check a broken sheet would pass
    // for a shorter one.
    if (r.hasError()) throw Error(kNotAWorkbook, QStringLiteral("The worksheet of %1 can not be read").arg(path));
    return sheet;
}

} // namespace vantrel
