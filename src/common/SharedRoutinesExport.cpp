/*
 * Writes lists and tables of values into xlsx workbooks through libxlsxwriter. The list functions
 * choose model columns and pass them to writeColumns, which collects headings and display texts;
 * writeSheet takes ready columns and rows instead. Both paths meet in fillSheet, which lays out
 * titles, headings and rows, has typedCell decide what each value is, and lets writeCell put it on
 * the sheet. The export functions wrap this: they make a temporary file, write and close the
 * workbook, and only then open it for the user and return its path.
 */
#include "common/SharedRoutinesExport.h"

#include "common/SharedRoutines.h"
#include "common/Workbook.h"
#include "platform/Dates.h"
#include "platform/Desktop.h"
#include "platform/Money.h"
#include "platform/OwnFiles.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTreeView>

#include <algorithm>

namespace vantrel {

namespace {

// Packs the colour as 0xRRGGBB, the form libxlsxwriter takes: red 255, green 128, blue 0 gives
// 0xFF8000. Transparency is dropped.
lxw_color_t rgb(const QColor& c) { return lxw_color_t((c.red() << 16) | (c.green() << 8) | c.blue()); }

// A typed value as the sheet takes it.
struct Cell {
    // Tells which one of the fields below holds the value; the others keep their defaults and must
    // not be read.
    enum class As { Empty, Text, Number, Date } as = As::Empty;
    QString text;
    double number = 0;
    QDate date;
    QString format;  // the format the cell shows a number or date with
};

double amountOfText(const QString& text, bool& ok) {
    // Takes plain digits or comma groups of two or three digits, so both "1,23,456.50" and
    // "123,456.50" give 123456.5. A text such as "12,3", ".5", "+5" or "1e5" is not an amount:
    // `ok` becomes false and the result is 0, which callers must not use.
    static const QRegularExpression amount(QStringLiteral("^-?(\\d{1,3}(,\\d{2,3})+|\\d+)(\\.\\d+)?$"));
    const QString t = text.trimmed();
    ok = amount.match(t).hasMatch();
    return ok ? QString(t).remove(QLatin1Char(',')).toDouble() : 0;
}

// "01-06-2025" and "01-Jun-25", the forms the program shows dates in.
QDate dateOfText(const QString& text, QString& format) {
    const QString t = text.trimmed();
    static const QRegularExpression typed(QStringLiteral("^\\d\\d-\\d\\d-\\d{4}$"));
    // The shape of the text alone picks the parser, and there is no second try with the other one.
    // `format` is set before parsing, so it means something only when the returned date is valid.
    if (typed.match(t).hasMatch()) {
        format = QStringLiteral("dd-mm-yyyy");
        return parseTypedDate(t);
    }
    format = QStringLiteral("dd-mmm-yy");
    return fromShortDate(t);
}

// Decides from the value's own type first and from the column's kind second. A QDate becomes a
// date cell in a column of whatever kind, other non-text values that convert to a number become
// numbers unless the column is Text, and what remains is read as text by the column's kind.
Cell typedCell(const QVariant& value, const SheetColumn& column) {
    Cell c;
    if (!value.isValid() || value.isNull()) return c;
    const bool amountColumn = column.kind == SheetCellKind::Amount;
    // The column's own format wins, then "0.00" for amounts; otherwise the cell gets no number
    // format.
    const QString numberFormat = !column.format.isEmpty() ? column.format : amountColumn ? QStringLiteral("0.00") : QString();
    if (value.typeId() == QMetaType::QDate) {
        c.as = Cell::As::Date;
        c.date = value.toDate();
        c.format = column.format.isEmpty() ? QStringLiteral("dd-mm-yyyy") : column.format;
        return c;
    }
    // An amount cell holds the figure its two decimals show, so the sheet's own sums are the list's.
    const bool paise = amountColumn && column.format.isEmpty();
    // Two amounts of 10.004 are each shown as 10.00, yet their raw sum of 20.008 would show as
    // 20.01. Rounding each one first makes the sheet add up to 20.00. A column with its own format
    // keeps the full figure.
    const auto figure = [paise](double n) { return paise ? money::Amount::rounded(n).value() : n; };
    // Strings are kept out because QVariant would also offer to convert them; they go through the
    // stricter amountOfText below.
    if (value.typeId() != QMetaType::QString && value.canConvert<double>() && column.kind != SheetCellKind::Text) {
        c.as = Cell::As::Number;
        c.number = figure(value.toDouble());
        c.format = numberFormat;
        return c;
    }
    const QString text = value.toString();
    if (text.isEmpty()) return c;
    // Text is the starting point, and the cases below change it only when the parse succeeds. A
    // remark such as "N/A" in an Amount or Date column therefore stays readable in the sheet.
    c.as = Cell::As::Text;
    c.text = text;
    bool ok = false;
    switch (column.kind) {
    case SheetCellKind::Text:
        break;
    case SheetCellKind::Number:
    case SheetCellKind::Amount: {
        const double n = amountOfText(text, ok);
        if (ok) {
            c.as = Cell::As::Number;
            c.number = figure(n);
            c.format = numberFormat;
        }
        break;
    }
    case SheetCellKind::Date: {
        QString shown;
        const QDate d = dateOfText(text, shown);
        if (d.isValid()) {
            c.as = Cell::As::Date;
            c.date = d;
            c.format = column.format.isEmpty() ? shown : column.format;
        }
        break;
    }
    case SheetCellKind::Auto: {
        // Amounts are shown with exactly two decimals; plain whole numbers (slip numbers, mobiles)
        // stay text.
        static const QRegularExpression twoDecimals(QStringLiteral("\\.\\d\\d$"));
        // Without a stated kind, "1,250.00" becomes the number 1250, "1250" and "1250.5" stay
        // text, and "01-06-2025" is tried as a date. No rounding is needed, since the text already
        // has exactly two decimals.
        const double n = amountOfText(text, ok);
        QString shown;
        if (ok && twoDecimals.match(text.trimmed()).hasMatch()) {
            c.as = Cell::As::Number;
            c.number = n;
            c.format = QStringLiteral("0.00");
        } else if (const QDate d = dateOfText(text, shown); d.isValid()) {
            c.as = Cell::As::Date;
            c.date = d;
            c.format = shown;
        }
        break;
    }
    }
    return c;
}

// One format per look, made once.
class Formats {
public:
    // The formats made here belong to the workbook, so an instance serves that one book and must
    // not be used after it is gone.
    Formats(lxw_workbook* book, bool bordered) : book_(book), bordered_(bordered) {}

    lxw_format* data(const QString& numberFormat) {
        // A stored null is a valid answer as well: it means a cell without border or number
        // format, which needs no format object.
        auto it = data_.find(numberFormat);
        if (it != data_.end()) return it->second;
        lxw_format* f = nullptr;
        if (bordered_ || !numberFormat.isEmpty()) {
            f = workbook_add_format(book_);
            if (bordered_) format_set_border(f, LXW_BORDER_THIN);
            if (!numberFormat.isEmpty()) format_set_num_format(f, numberFormat.toUtf8().constData());
        }
        data_[numberFormat] = f;
        return f;
    }

private:
    lxw_workbook* book_;
    bool bordered_;
    std::map<QString, lxw_format*> data_;
};

// Estimates the shown width in characters for sizing columns. 1234.5 counts as 7 with format
// "0.00" (1234.50), while other formats are measured without decimals. A date counts the length of
// its format, 10 for "dd-mm-yyyy".
int shownLength(const Cell& c) {
    switch (c.as) {
    case Cell::As::Text: return int(c.text.size());
    case Cell::As::Number: return int(QString::number(c.number, 'f', c.format == QLatin1String("0.00") ? 2 : 0).size());
    case Cell::As::Date: return int(c.format.size());
    case Cell::As::Empty: return 0;
    }
    return 0;
}

void writeCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const Cell& c, Formats& formats) {
    lxw_format* f = formats.data(c.format);
    switch (c.as) {
    case Cell::As::Empty:
        // Empty cells carry no number format, so a format exists here only for a bordered sheet.
        // Writing the blank then keeps the grid unbroken.
        if (f) checkXlsx(worksheet_write_blank(sheet, row, col, f));
        break;
    case Cell::As::Text: {
        const QByteArray t = c.text.toUtf8();
        checkXlsx(worksheet_write_string(sheet, row, col, t.constData(), f));
        break;
    }
    case Cell::As::Number:
        checkXlsx(worksheet_write_number(sheet, row, col, c.number, f));
        break;
    case Cell::As::Date: {
        // Excel stores a date as a plain number and shows it as a date only through the cell's
        // format, so typedCell gives each date cell one.
        lxw_datetime dt{c.date.year(), c.date.month(), c.date.day(), 0, 0, 0};
        checkXlsx(worksheet_write_datetime(sheet, row, col, &dt, f));
        break;
    }
    }
}

// `gap` empty rows stand between the headings and the first row.
void fillSheet(lxw_workbook* book, lxw_worksheet* sheet, const std::vector<SheetColumn>& columns, const std::vector<QVariantList>& rows,
               const SheetTitles& titles, const SheetStyle& style, int gap = 0) {
    Formats formats(book, style.bordered);
    lxw_row_t row = 0;
    std::vector<int> widths(columns.size(), 0);
    // A company or a heading brings in the title block; an address alone does not. Once it is
    // there, the company and heading lines are both written, even if one is empty, and the address
    // only when given. With all three, the titles take rows 0 to 2 and the column headings row 3.
    if (!titles.company.isEmpty() || !titles.heading.isEmpty()) {
        lxw_format* company = workbook_add_format(book);
        format_set_bold(company);
        format_set_font_size(company, 12);
        format_set_border(company, LXW_BORDER_THIN);
        format_set_align(company, LXW_ALIGN_CENTER);
        lxw_format* heading = workbook_add_format(book);
        format_set_align(heading, LXW_ALIGN_CENTER);
        std::vector<std::pair<QString, lxw_format*>> lines{{titles.company, company}};
        if (!titles.address.isEmpty()) lines.emplace_back(titles.address, company);
        lines.emplace_back(titles.heading, heading);
        for (const auto& [text, f] : lines) {
            const QByteArray t = text.toUtf8();
            // libxlsxwriter refuses to merge a single cell, so a span of 1 or less is written as
            // an ordinary cell. A span of 4 merges columns 0 to 3.
            if (titles.span > 1) checkXlsx(worksheet_merge_range(sheet, row, 0, row, lxw_col_t(titles.span - 1), t.constData(), f));
            else checkXlsx(worksheet_write_string(sheet, row, 0, t.constData(), f));
            ++row;
        }
    }
    lxw_format* header = workbook_add_format(book);
    format_set_bold(header);
    format_set_font_size(header, style.headerSize);
    format_set_font_color(header, rgb(style.headerFont));
    // An invalid colour stands for no fill. A filled heading gets a border even when the sheet
    // itself has none.
    if (style.headerFill.isValid()) {
        format_set_pattern(header, LXW_PATTERN_SOLID);
        format_set_bg_color(header, rgb(style.headerFill));
    }
    if (style.bordered || style.headerFill.isValid()) format_set_border(header, LXW_BORDER_THIN);
    for (size_t c = 0; c < columns.size(); ++c) {
        const QByteArray caption = columns[c].caption.toUtf8();
        checkXlsx(worksheet_write_string(sheet, row, lxw_col_t(c), caption.constData(), header));
        // Widths start from the captions and grow with the cells. The title lines are left out, or
        // a long company name would stretch the first column.
        widths[c] = int(columns[c].caption.size());
    }
    row += lxw_row_t(1 + gap);
    for (const QVariantList& values : rows) {
        for (size_t c = 0; c < columns.size(); ++c) {
            // value() gives an invalid QVariant past the end of a row, so a short row is filled up
            // with empty cells; surplus values are ignored.
            const Cell cell = typedCell(values.value(qsizetype(c)), columns[c]);
            writeCell(sheet, row, lxw_col_t(c), cell, formats);
            widths[c] = std::max(widths[c], shownLength(cell));
        }
        ++row;
    }
    for (size_t c = 0; c < columns.size(); ++c) {
        // A fixed width is looked up by the column's position in the sheet and used as it is.
        // Otherwise the longest entry plus 2 counts, up to 60: 12 characters give 14, and 80 give
        // 60.
        const auto fixed = style.widths.find(int(c));
        const double width = fixed != style.widths.end() ? fixed->second : std::min(60, widths[c] + 2);
        checkXlsx(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), width, nullptr));
    }
}

const QAbstractItemModel& modelOf(const QTreeView& list) {
    if (!list.model()) throw AppError(91, QStringLiteral("Object variable or With block variable not set"));
    return *list.model();
}

// The given model columns of the list: their headings, kinds and display texts.
void writeColumns(const QAbstractItemModel& model, const std::vector<int>& which, const std::map<int, SheetCellKind>& kinds,
                  const QString& path, const SheetTitles& titles, const SheetStyle& style, int gap) {
    // `kinds` is keyed by model column, but style.widths by position in the sheet. If `which` is
    // {3, 0}, the first sheet column takes its kind from key 3 and its fixed width from key 0.
    std::vector<SheetColumn> columns;
    for (int c : which) {
        const auto kind = kinds.find(c);
        columns.push_back({model.headerData(c, Qt::Horizontal).toString(), kind == kinds.end() ? SheetCellKind::Auto : kind->second, QString()});
    }
    std::vector<QVariantList> rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        QVariantList values;
        // Values are taken as display text, so typedCell works out numbers and dates from what the
        // list shows, not from the model's raw data. Only top-level rows are read, not children in
        // a tree.
        for (int c : which) values << model.index(r, c).data(Qt::DisplayRole).toString();
        rows.push_back(std::move(values));
    }
    Workbook book(path);
    fillSheet(book.get(), workbook_add_worksheet(book.get(), nullptr), columns, rows, titles, style, gap);
    // libxlsxwriter puts the file together when the workbook is closed, so the sheet has to be
    // complete by now.
    book.close();
}

} // namespace

QString temporaryWorkbook(const QString& stem) {
    try {
        // A failure to make the file reaches the caller as AppError 75, with the original
        // description kept.
        return newTemporaryFile(stem, QStringLiteral(".xlsx"));
    } catch (const Error& e) {
        throw AppError(75, e.description());
    }
}

void writeSheet(const QString& path, const std::vector<SheetColumn>& columns, const std::vector<QVariantList>& rows,
                const SheetTitles& titles, const SheetStyle& style) {
    Workbook book(path);
    fillSheet(book.get(), workbook_add_worksheet(book.get(), nullptr), columns, rows, titles, style);
    book.close();
}

void writeListToXlsx(const QAbstractItemModel& list, const QString& path, const std::map<int, SheetCellKind>& kinds) {
    // A negative column count would turn into a huge size_t, hence the floor of 0.
    std::vector<int> every(size_t(std::max(0, list.columnCount())));
    for (size_t c = 0; c < every.size(); ++c) every[c] = int(c);
    // The gap of 1 leaves a row free under the headings: they stand in row 0 and the data begins
    // in row 2.
    writeColumns(list, every, kinds, path, {}, {}, 1);
}

void writeListToXlsx(const QTreeView& list, const QString& path, const std::map<int, SheetCellKind>& kinds) {
    writeListToXlsx(modelOf(list), path, kinds);
}

QString ExportListViewToExcel(const QAbstractItemModel& list, const std::map<int, SheetCellKind>& kinds) {
    const QString path = temporaryWorkbook();
    writeListToXlsx(list, path, kinds);
    // Reached only when writing did not throw, so a half-made workbook is not opened. The file is
    // left in place for the caller, who gets its path.
    openExternal(path);
    return path;
}

QString ExportListViewToExcel(const QTreeView& list, const std::map<int, SheetCellKind>& kinds) {
    return ExportListViewToExcel(modelOf(list), kinds);
}

void writeShownListToXlsx(const QTreeView& list, const QString& path, const SheetTitles& titles, const SheetStyle& style,
                          const std::map<int, SheetCellKind>& kinds) {
    const QAbstractItemModel& model = modelOf(list);
    // The columns as the list shows them, left to right.
    std::vector<int> shown;
    for (int v = 0; v < model.columnCount(); ++v) {
        // Columns the user has dragged keep their model number but change their place. If model
        // column 2 was moved to the front, logicalIndex(0) is 2 and it becomes the first sheet
        // column.
        const int c = list.header()->logicalIndex(v);
        if (!list.isColumnHidden(c) && list.columnWidth(c) > 0) shown.push_back(c);  // a key kept at width 0 is hidden too
    }
    writeColumns(model, shown, kinds, path, titles, style, 0);
}

QString exportShownListToExcel(const QTreeView& list, const SheetTitles& titles, const SheetStyle& style,
                               const std::map<int, SheetCellKind>& kinds) {
    const QString path = temporaryWorkbook();
    writeShownListToXlsx(list, path, titles, style, kinds);
    openExternal(path);
    return path;
}

} // namespace vantrel
