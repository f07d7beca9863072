#include "platform/SheetReader.h"

#include "platform/Dates.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <freexl.h>
#include <zip.h>

namespace vantrel {

namespace {

[[noreturn]] void notAWorkbook(const QString& path) {
    throw SheetError(1004, QStringLiteral("'%1' is not an Excel workbook.").arg(QFileInfo(path).fileName()));
}

QByteArray zipEntry(zip_t* z, const char* name) {
    zip_stat_t st;
    if (zip_stat(z, name, 0, &st) != 0) return {};
    zip_file_t* f = zip_fopen(z, name, 0);
    if (!f) return {};
    QByteArray data(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t got = zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    if (got < 0) return {};
    data.resize(qsizetype(got));
    return data;
}

// "B12" -> row 11, column 1.
bool cellRef(const QString& ref, int& row, int& column) {
    int i = 0;
    column = 0;
    while (i < ref.size() && ref[i].isLetter()) column = column * 26 + (ref[i++].toUpper().unicode() - 'A' + 1);
    bool ok = false;
    row = ref.mid(i).toInt(&ok) - 1;
    column -= 1;
    return ok && row >= 0 && column >= 0;
}

// The text of an <si> or <is> element: every <t> inside it, runs included.
QString richText(QXmlStreamReader& x, const QString& end) {
    QString out;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("t")) out += x.readElementText();
        if (x.isEndElement() && x.name() == end) break;
    }
    return out;
}

QString firstSheetPath(zip_t* z) {
    // The first <sheet> of the workbook, through its relationship; sheet1.xml when that fails.
    QString rid;
    QXmlStreamReader wb(zipEntry(z, "xl/workbook.xml"));
    while (!wb.atEnd() && rid.isEmpty())
        if (wb.readNext() == QXmlStreamReader::StartElement && wb.name() == QLatin1String("sheet"))
            for (const QXmlStreamAttribute& a : wb.attributes())
                if (a.name() == QLatin1String("id")) rid = a.value().toString();
    QXmlStreamReader rels(zipEntry(z, "xl/_rels/workbook.xml.rels"));
    while (!rels.atEnd() && !rid.isEmpty())
        if (rels.readNext() == QXmlStreamReader::StartElement && rels.name() == QLatin1String("Relationship") &&
            rels.attributes().value(QLatin1String("Id")) == rid) {
            QString target = rels.attributes().value(QLatin1String("Target")).toString();
            if (target.startsWith(QLatin1Char('/'))) return target.mid(1);
            return QStringLiteral("xl/") + target;
        }
    return QStringLiteral("xl/worksheets/sheet1.xml");
}

Sheet readXlsx(const QString& path) {
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!z) notAWorkbook(path);
    std::vector<QString> shared;
    QByteArray sheetXml;
    {
        QXmlStreamReader ss(zipEntry(z, "xl/sharedStrings.xml"));
        while (!ss.atEnd())
            if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == QLatin1String("si")) shared.push_back(richText(ss, QStringLiteral("si")));
        sheetXml = zipEntry(z, firstSheetPath(z).toUtf8().constData());
    }
    zip_close(z);
    if (sheetXml.isEmpty()) notAWorkbook(path);
    Sheet sheet;
    QXmlStreamReader x(sheetXml);
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement || x.name() != QLatin1String("c")) continue;
        int row = 0, column = 0;
        if (!cellRef(x.attributes().value(QLatin1String("r")).toString(), row, column)) continue;
        const QString type = x.attributes().value(QLatin1String("t")).toString();
        SheetCell cell;
        QString value;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isEndElement() && x.name() == QLatin1String("c")) break;
            if (!x.isStartElement()) continue;
            if (x.name() == QLatin1String("f")) {
                cell.formula = true;
                x.readElementText();
            } else if (x.name() == QLatin1String("v")) {
                value = x.readElementText();
            } else if (x.name() == QLatin1String("is")) {
                value = richText(x, QStringLiteral("is"));
            }
        }
        if (type == QLatin1String("s")) {
            const int i = value.toInt();
            cell.text = i >= 0 && size_t(i) < shared.size() ? shared[size_t(i)] : QString();
        } else {
            cell.text = value;
            cell.number = type.isEmpty() || type == QLatin1String("n");
        }
        sheet.set(row, column, cell);
    }
    if (x.hasError()) notAWorkbook(path);
    return sheet;
}

Sheet readXls(const QString& path) {
    const void* handle = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &handle) != FREEXL_OK) {
        if (handle) freexl_close(handle);
        notAWorkbook(path);
    }
    Sheet sheet;
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK || freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK) {
        freexl_close(handle);
        notAWorkbook(path);
    }
    for (unsigned int r = 0; r < rows; ++r)
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue v;
            if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) continue;
            SheetCell cell;
            switch (v.type) {
            case FREEXL_CELL_INT:
                cell.text = QString::number(v.value.int_value);
                cell.number = true;
                break;
            case FREEXL_CELL_DOUBLE:
                cell.text = QString::number(v.value.double_value, 'g', 15);
                cell.number = true;
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                cell.text = QString::fromUtf8(v.value.text_value);
                break;
            default:
                continue;
            }
            sheet.set(int(r), int(c), cell);
        }
    freexl_close(handle);
    return sheet;
}

} // namespace

const SheetCell* Sheet::cell(int row, int column) const {
    const auto r = rows_.find(row);
    if (r == rows_.end()) return nullptr;
    const auto c = r->second.find(column);
    return c == r->second.end() ? nullptr : &c->second;
}

QString Sheet::text(int row, int column) const {
    const SheetCell* c = cell(row, column);
    return c ? c->text : QString();
}

QDate Sheet::date(int row, int column) const {
    const SheetCell* c = cell(row, column);
    if (!c) return {};
    const QString t = c->text.trimmed();
    if (c->number) {
        const double serial = t.toDouble();
        if (serial < 1) return {};
        return QDate(1899, 12, 30).addDays(static_cast<qint64>(serial));
    }
    if (t.isEmpty()) return {};
    const QDate iso = fromIsoDate(t);
    if (iso.isValid()) return iso;
    const QDate shortForm = fromShortDate(t);
    return shortForm.isValid() ? shortForm : parseTypedDate(t);
}

int Sheet::lastRow() const { return rows_.empty() ? -1 : rows_.rbegin()->first; }

void Sheet::set(int row, int column, SheetCell cell) { rows_[row][column] = std::move(cell); }

Sheet readFirstSheet(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw SheetError(53, QStringLiteral("File not found"));
    const QByteArray head = f.read(8);
    f.close();
    if (head.startsWith("PK")) return readXlsx(path);
    if (head.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1"))) return readXls(path);
    notAWorkbook(path);
}

} // namespace vantrel
