#pragma once
// Copying a list into a spreadsheet the user can work on. Amounts go in as numbers with two decimals
// and dates as dates, so the sheet can sum and sort them; everything else as text, leading zeros kept.
//
// The Excel buttons of list screens copy the list whole: the headings in row 1, the hidden ID column
// included, row 2 left empty, the rows from row 3 on.
//   ExportListViewToExcel(*LV1, {{3, SheetCellKind::Number}});
// Other sheets carry optional title rows (the company, then the list's heading) with the headings and
// rows right under them:
//   SheetTitles titles{CurrentCompanyName, "OPD ENTRY LIST Date : 01-06-2025", 17};  // merged A..Q
//   writeSheet(path, {{"Sr. No", SheetCellKind::Number}, {"Date", SheetCellKind::Date, "dd-mmm-yy"}},
//              rows, titles);
//   exportShownListToExcel(*lv1, titles);   // a list as it shows: hidden columns left out

#include <QColor>
#include <QString>
#include <QVariant>

#include <map>
#include <vector>

class QAbstractItemModel;
class QTreeView;

namespace vantrel {

enum class SheetCellKind {
    Auto,    // text that reads as an amount ("1,250.00") or a date ("01-06-2025", "01-Jun-25") becomes one
    Text,
    Number,  // as it is, no fixed decimals
    Amount,  // a number shown with two decimals
    Date,
};

struct SheetColumn {
    QString caption;
    SheetCellKind kind = SheetCellKind::Auto;
    QString format;  // the sheet's own format of a date or number column ("dd-mmm-yy"); a default when empty
};

// Two title rows above the headings: the company (bold, 12 point, a thin border) and the heading,
// each merged over the first `span` columns and centred. No rows when both texts are empty. A
// non-empty `address` is a row of its own between them, in the company's style.
struct SheetTitles {
    QString company;
    QString heading;
    int span = 0;
    QString address = {};
};

struct SheetStyle {
    QColor headerFill;               // invalid: headings without a fill
    QColor headerFont{Qt::black};
    int headerSize = 11;
    bool bordered = false;           // a thin border around the headings and every data cell
    std::map<int, double> widths;    // fixed widths by column (0 is A), in place of the fitted width
};

// A new, empty workbook file of its own in the temporary folder ("<stem>-a1B2c3.xlsx"), for a sheet
// the desktop's spreadsheet program then opens: each export keeps its own file.
QString temporaryWorkbook(const QString& stem = QStringLiteral("List"));

// Writes one sheet; each row holds one value per column (QDate, a number or text; an empty value
// leaves the cell empty). Columns are as wide as their texts. Throws AppError when the file cannot
// be written (nothing is left behind).
void writeSheet(const QString& path, const std::vector<SheetColumn>& columns, const std::vector<QVariantList>& rows,
                const SheetTitles& titles = {}, const SheetStyle& style = {});

// Writes the list whole, as the Excel buttons of list screens copy it: every column's heading in row
// 1, hidden columns (the internal ID kept at width 0) included, row 2 left empty, then one sheet row
// per list row from row 3 on. `kinds` gives a column's kind by its model column (Auto otherwise).
void writeListToXlsx(const QAbstractItemModel& list, const QString& path, const std::map<int, SheetCellKind>& kinds = {});
void writeListToXlsx(const QTreeView& list, const QString& path, const std::map<int, SheetCellKind>& kinds = {});

// Writes the list to a new workbook in the temporary folder, as writeListToXlsx does, and opens it
// with the desktop's spreadsheet program; returns the workbook's path.
QString ExportListViewToExcel(const QAbstractItemModel& list, const std::map<int, SheetCellKind>& kinds = {});
QString ExportListViewToExcel(const QTreeView& list, const std::map<int, SheetCellKind>& kinds = {});

// Writes the list as it shows under `titles`: its columns left to right, those it hides or keeps at
// width 0 left out, the rows right under the headings.
void writeShownListToXlsx(const QTreeView& list, const QString& path, const SheetTitles& titles = {}, const SheetStyle& style = {},
                          const std::map<int, SheetCellKind>& kinds = {});
// The same into a new workbook in the temporary folder, opened with the desktop's spreadsheet
// program; returns the workbook's path.
QString exportShownListToExcel(const QTreeView& list, const SheetTitles& titles = {}, const SheetStyle& style = {},
                               const std::map<int, SheetCellKind>& kinds = {});

} // namespace vantrel
