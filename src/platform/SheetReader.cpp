/*
 * Reads the first worksheet of an Excel file into a Sheet, a sparse store of cells by row and
 * column, both counted from zero. readFirstSheet tells the format by the file's leading bytes and
 * hands the path to the zip and XML reader or to the one built on FreeXL. Both fill the Sheet
 * through set(), and its cell count is held against the limit after each cell. A file past a limit
 * is refused with a SheetError, not cut short. Cells keep their text and a number flag; a date is
 * worked out only when date() is asked for one.
 */
#include "platform/SheetReader.h"

#include "platform/Dates.h"
#include "platform/Numbers.h"
#include "platform/FileRights.h"
#include "platform/OwnFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <freexl.h>
#include <zip.h>

#include <memory>

namespace vantrel {

namespace {

// Callers put no return after this or tooLarge: they rely on the throw to leave, so both must go
// on throwing.
[[noreturn]] void notAWorkbook(const QString& path) {
    throw SheetError(1004, QStringLiteral("'%1' is not an Excel workbook.").arg(QFileInfo(path).fileName()));
}

[[noreturn]] void tooLarge(const QString& path) {
    throw SheetError(1004, QStringLiteral("'%1' is too large to be imported.").arg(QFileInfo(path).fileName()));
}

struct ZipCloser {
    // Discarding closes the archive without writing anything back.
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct EntryCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// An entry's bytes, read in steps up to the bound: the size an entry declares is never trusted,
// neither to allocate nor to stop at. Empty when the entry is missing or damaged.
QByteArray zipEntry(zip_t* z, const char* name, const QString& path) {
    std::unique_ptr<zip_file_t, EntryCloser> f(zip_fopen(z, name, 0));
    if (!f) return {};
    QByteArray data;
    char buffer[1 << 16];
    for (;;) {
        const zip_int64_t got = zip_fread(f.get(), buffer, sizeof buffer);
        // What was gathered before the failure is dropped, so a caller sees the whole part or
        // nothing.
        if (got < 0) return {};
        if (got == 0) return data;
        // Tested before the append, so the buffer never grows past the bound.
        if (data.size() + got > kMaxSheetPartBytes) tooLarge(path);
        data.append(buffer, qsizetype(got));
    }
}

// readXlsx skips an Invalid cell but refuses the whole file at a Beyond one, since dropping that
// would lose data unnoticed.
enum class CellPlace { Valid, Invalid, Beyond };

// "B12" -> row 11, column 1; a reference past the last row or column a workbook has is Beyond.
CellPlace cellRef(const QString& ref, int& row, int& column) {
    qsizetype i = 0;
    column = 0;
    while (i < ref.size() && ref[i].isLetter()) {
        const int letter = ref[i++].toUpper().unicode() - 'A' + 1;
        if (letter < 1 || letter > 26) return CellPlace::Invalid;
        // Letters are digits from 1 to 26 in base 26: in "AB12" A gives 1, B gives 1 * 26 + 2 =
        // 28, and the step down at the end makes it column 27.
        column = column * 26 + letter;
        // Tested at each letter, as the row is at each digit, so an endlessly long reference stops
        // here before the number can overflow.
        if (column > kMaxSheetColumns) return CellPlace::Beyond;
    }
    const qsizetype digits = ref.size() - i;
    if (column == 0 || digits == 0) return CellPlace::Invalid;
    qint64 r = 0;
    for (; i < ref.size(); ++i) {
        if (!ref[i].isDigit()) return CellPlace::Invalid;
        r = r * 10 + ref[i].digitValue();
        if (r > kMaxSheetRows) return CellPlace::Beyond;
    }
    if (r < 1) return CellPlace::Invalid;
    row = int(r) - 1;
    column -= 1;
    return CellPlace::Valid;
}

// The text of an <si> or <is> element: every <t> inside it, runs included.
QString richText(QXmlStreamReader& x, const QString& end) {
    // The reader stands on the opening tag when this is called and is left on the closing one, so
    // the caller's own loop goes on from there.
    QString out;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("t")) out += x.readElementText();
        if (x.isEndElement() && x.name() == end) break;
    }
    return out;
}

QString firstSheetPath(zip_t* z, const QString& path) {
    // The first <sheet> of the workbook, through its relationship; sheet1.xml when that fails.
    QString rid;
    QXmlStreamReader wb(zipEntry(z, "xl/workbook.xml", path));
    // attributes are compared by local name: r:id is found whatever prefix the file gives it, and
    // sheetId is not mistaken for it. A missing part reads as an empty document, which leaves rid
    // empty and leads to the fallback.
    while (!wb.atEnd() && rid.isEmpty())
        if (wb.readNext() == QXmlStreamReader::StartElement && wb.name() == QLatin1String("sheet"))
            for (const QXmlStreamAttribute& a : wb.attributes())
                if (a.name() == QLatin1String("id")) rid = a.value().toString();
    QXmlStreamReader rels(zipEntry(z, "xl/_rels/workbook.xml.rels", path));
    while (!rels.atEnd() && !rid.isEmpty())
        if (rels.readNext() == QXmlStreamReader::StartElement && rels.name() == QLatin1String("Relationship") &&
            rels.attributes().value(QLatin1String("Id")) == rid) {
            QString target = rels.attributes().value(QLatin1String("Target")).toString();
            // A leading slash counts from the archive's root, whose entry names carry none:
            // "/xl/worksheets/a.xml" becomes "xl/worksheets/a.xml". Other targets are relative to
            // the workbook's folder, xl.
            if (target.startsWith(QLatin1Char('/'))) return target.mid(1);
            return QStringLiteral("xl/") + target;
        }
    return QStringLiteral("xl/worksheets/sheet1.xml");
}

Sheet readXlsx(const QString& path) {
    int err = 0;
    std::unique_ptr<zip_t, ZipCloser> z(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err));
    if (!z) notAWorkbook(path);
    std::vector<QString> shared;
    {
        QXmlStreamReader ss(zipEntry(z.get(), "xl/sharedStrings.xml", path));
        while (!ss.atEnd())
            if (ss.readNext() == QXmlStreamReader::StartElement && ss.name() == QLatin1String("si")) {
                // No sheet within the cell bound can use more texts than that.
                if (shared.size() >= size_t(kMaxSheetCells)) tooLarge(path);
                // An empty text is kept too: cells name their text by position, and a gap would
                // shift all later ones.
                shared.push_back(richText(ss, QStringLiteral("si")));
            }
    }
    const QByteArray sheetXml = zipEntry(z.get(), firstSheetPath(z.get(), path).toUtf8().constData(), path);
    // The sheet's bytes are already copied out, so the archive can go before the parse.
    z.reset();
    if (sheetXml.isEmpty()) notAWorkbook(path);
    Sheet sheet;
    QXmlStreamReader x(sheetXml);
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement || x.name() != QLatin1String("c")) continue;
        int row = 0, column = 0;
        const CellPlace place = cellRef(x.attributes().value(QLatin1String("r")).toString(), row, column);
        if (place == CellPlace::Beyond) tooLarge(path);
        if (place == CellPlace::Invalid) continue;
        const QString type = x.attributes().value(QLatin1String("t")).toString();
        SheetCell cell;
        QString value;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isEndElement() && x.name() == QLatin1String("c")) break;
            if (!x.isStartElement()) continue;
            if (x.name() == QLatin1String("f")) {
                cell.formula = true;
                // The formula's own text is read past and dropped; the cell's text comes from the
                // stored result in <v>.
                x.readElementText();
            } else if (x.name() == QLatin1String("v")) {
                value = x.readElementText();
            } else if (x.name() == QLatin1String("is")) {
                value = richText(x, QStringLiteral("is"));
            }
        }
        // Here the value is an index into the shared texts: 3 means the fourth. One outside the
        // table gives an empty text.
        if (type == QLatin1String("s")) {
            const int i = value.toInt();
            cell.text = i >= 0 && size_t(i) < shared.size() ? shared[size_t(i)] : QString();
        } else {
            cell.text = value;
            cell.number = type.isEmpty() || type == QLatin1String("n");
        }
        sheet.set(row, column, cell);
        if (sheet.cellCount() > kMaxSheetCells) tooLarge(path);
    }
    // Broken XML also ends the loop above, so without this test a half-read sheet would pass for a
    // whole one.
    if (x.hasError()) notAWorkbook(path);
    return sheet;
}

Sheet readXls(const QString& path) {
    // The older format is read whole by its library: only a file within the bound is given to it.
    if (QFileInfo(path).size() > kMaxSheetPartBytes) tooLarge(path);
    // The handle has no owner to free it, so each way out below closes it first, the throwing ones
    // included.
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
    // Tested before the loops, so a sheet with huge declared dimensions isn't walked cell by cell.
    if (rows > unsigned(kMaxSheetRows) || columns > kMaxSheetColumns) {
        freexl_close(handle);
        tooLarge(path);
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
                // Fifteen significant digits hide binary rounding: 0.30000000000000004 becomes
                // "0.3".
                cell.text = QString::number(v.value.double_value, 'g', 15);
                cell.number = true;
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                // Dates arrive from the library as text, so number stays false and date() parses
                // them as text. The copy made here outlives the handle.
                cell.text = QString::fromUtf8(v.value.text_value);
                break;
            default:
                // Goes on to the next column, so an empty cell takes no place in the sheet.
                continue;
            }
            sheet.set(int(r), int(c), cell);
            if (sheet.cellCount() > kMaxSheetCells) {
                freexl_close(handle);
                tooLarge(path);
            }
        }
    freexl_close(handle);
    return sheet;
}

} // namespace

// Looks up with find, so asking for a cell never adds a row; null means nothing was set there.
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
        const std::optional<qint64> serial = wholeNumber(t.toDouble());
        if (!serial || *serial < 1) return {};
        // Starting at 30 December 1899 makes up for the 29 February 1900 that Excel counts: 61
        // gives 1 March 1900, and 45292 gives 1 January 2024.
        return QDate(1899, 12, 30).addDays(*serial);
    }
    if (t.isEmpty()) return {};
    const QDate iso = fromIsoDate(t);
    if (iso.isValid()) return iso;
    const QDate shortForm = fromShortDate(t);
    return shortForm.isValid() ? shortForm : parseTypedDate(t);
}

int Sheet::lastRow() const { return rows_.empty() ? -1 : rows_.rbegin()->first; }

int Sheet::nextUsedRow(int row) const {
    // The given row counts as well, so a walk over the used rows asks next for the row after the
    // one returned.
    const auto r = rows_.lower_bound(row);
    return r == rows_.end() ? -1 : r->first;
}

void Sheet::set(int row, int column, SheetCell cell) {
    // Only a new place raises the count; a second cell at the same place replaces the first.
    if (rows_[row].insert_or_assign(column, std::move(cell)).second) ++cells_;
}

Sheet readFirstSheet(const QString& path) {
    QFile f;  // a pipe at the name is refused, never waited on
    if (!openToRead(f, path)) throwUnreadable<SheetError>(path, 53, QStringLiteral("File not found"));
    const QByteArray head = f.read(8);
    // Closed first, as the readers open the file again by its path.
    f.close();
    if (head.startsWith("PK")) return readXlsx(path);
    if (head.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1"))) return readXls(path);
    notAWorkbook(path);
}

} // namespace vantrel
