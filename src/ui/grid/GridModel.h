#pragma once
// The grid's content without any widget: columns, rows, cells, shared cell formats, the two
// display orders, column totals, selection bits and sorting. EditGrid draws and scrolls
// what this holds; tests drive it directly.

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QCollator;
class QPixmap;
class QWidget;

namespace vantrel {

// Colours as the screens give them: 0x00BBGGRR, or 0x80000000 + n for system colour n.
using OleColor = quint32;

namespace GridBits {
// Row and cell flag bits.
constexpr int Checked = 2;
constexpr int Selected = 4;
constexpr int Changed = 8;
constexpr int Bold = 16;
constexpr int Italic = 32;
constexpr int Underline = 64;
constexpr int WordWrap = 128;
constexpr int New = 256;
constexpr int Locked = 512;
} // namespace GridBits

namespace GridType {
constexpr int Text = 0;
constexpr int Number = 1;
constexpr int Date = 2;
constexpr int CheckBox = 3;
constexpr int Progress = 4;
constexpr int Custom = 5;
constexpr int Button = 6;
} // namespace GridType

// Attributes ApplyCellFormat can change.
namespace FormatAttr {
constexpr int BackColor = 1;
constexpr int ForeColor = 4;
constexpr int Image = 8;
constexpr int FontName = 16;
constexpr int HandPointer = 256;
} // namespace FormatAttr

struct GridColumn {
    QWidget* BoundControl = nullptr;
    float Width = 0;        // in the grid's ScaleUnits
    int WidthPx = 0;
    int LeftPx = 0;         // from the end of the row-number strip, set by the header layout
    int Alignment = 4;
    int ImageAlignment = 4;
    int SortState = 0;
    qint16 DataType = 0;
    quint16 Flags = 0;      // only the word-wrap bit; copied into new cells
    quint16 MoveControl = 0;
    bool Visible = true;
    QString Caption;
    QString Format;
    QString InputFilter;
    QString Tag;
    bool Locked = false;
};

// What few cells carry: kept apart so that a grid of many rows stays small.
struct CellExtras {
    QString Tag;
    std::shared_ptr<const QPixmap> Picture;
};

// What few rows carry: the row's tag and its cells' extras.
struct RowExtras {
    QString Tag;
    std::vector<CellExtras> Cells;   // by column index
};

// A cell: where its text lies in its row's line, and how it looks.
struct GridCell {
    qint32 Start = 0;
    qint32 End = 0;
    qint16 Alignment = 4;
    qint16 FormatIndex = -1;
    quint16 Flags = 0;      // in a progress column the whole field is the value 0..100
};

struct GridRow {
    int Height = 0;
    int Image = 0;
    int Data = 0;
    quint16 Flags = 0;
    bool GroupHeader = false;
    bool Visible = true;
    // The cells' texts lie one after another in one string per row (as a row is added, the item
    // itself, shared with the caller): a cell costs no allocation of its own.
    QString Line;
    std::vector<GridCell> Cells;
    std::unique_ptr<RowExtras> Extras;   // only rows with a tag, or a cell with a tag or picture

    QStringView text(int col) const {
        const GridCell& c = Cells[size_t(col)];
        return QStringView(Line).sliced(c.Start, c.End - c.Start);
    }
    QString cellText(int col) const {
        const GridCell& c = Cells[size_t(col)];
        return Line.mid(c.Start, c.End - c.Start);
    }
    // Replaces one cell's text in the line; the cells after it move along.
    void setText(int col, const QString& text);
    QString rowTag() const { return Extras ? Extras->Tag : QString(); }
    void setRowTag(const QString& tag);
    const CellExtras* extrasOf(int col) const {
        return Extras && size_t(col) < Extras->Cells.size() ? &Extras->Cells[size_t(col)] : nullptr;
    }
    CellExtras& extras(int col);
    QString tag(int col) const {
        const CellExtras* e = extrasOf(col);
        return e ? e->Tag : QString();
    }
    std::shared_ptr<const QPixmap> picture(int col) const {
        const CellExtras* e = extrasOf(col);
        return e ? e->Picture : nullptr;
    }
};

struct CellFormat {
    OleColor BackColor = 0;
    OleColor ForeColor = 0;
    QString FontName;
    bool HandPointer = false;
    int UseCount = 0;
    qint16 Image = 0;

    bool sameLook(const CellFormat& o) const {
        return BackColor == o.BackColor && ForeColor == o.ForeColor && FontName == o.FontName
            && HandPointer == o.HandPointer && Image == o.Image;
    }
};

struct TotalsLineCol {
    bool Avg = false;
    QString Caption;
};

class GridModel {
public:
    GridModel();

    // Lenient reading of a cell text as a number: never fails, 0 when nothing reads.
    static double rVal(QStringView text);
    // A date as the grid reads one for sorting; invalid when the text is no date.
    static bool readDate(const QString& text, qint64& julianDay);

    int columnCount() const { return int(ColumnTable.size()); }
    int rowCount() const { return LastRow + 1; }

    // Appends a column (inserted at display position `index` when 0 < index < count); returns
    // its display position. The caller converts the width to pixels.
    int addColumn(const QString& caption, float width, int alignment, int dataType, const QString& format,
                  const QString& inputFilter, int imageAlignment, bool wordWrap, int index, bool visible,
                  bool locked);

    // Adds a row; `item` holds the cells separated by tabs. Returns the new display position.
    int addRow(const QString& item, int displayRow, bool checked, bool markAsNew, bool locked, bool visible,
               int rowData, int height);

    // Gives every existing row a cell for the newest column (formatted with the defaults).
    void extendRowsForNewColumn();

    // Shares format records between cells; `row` is a row index.
    void applyCellFormat(int row, int col, int attribute, OleColor number, const QString& text = {});

    // Normalises a display row and column index as the cell members do; false when there is no such cell.
    bool fixRef(int& row, int& col) const;

    GridRow& rowAt(int displayRow) { return RowTable[size_t(RowOrder[size_t(displayRow)])]; }
    const GridRow& rowAt(int displayRow) const { return RowTable[size_t(RowOrder[size_t(displayRow)])]; }
    GridCell& cellAt(int displayRow, int col) { return rowAt(displayRow).Cells[size_t(col)]; }
    const GridCell& cellAt(int displayRow, int col) const { return rowAt(displayRow).Cells[size_t(col)]; }
    QStringView textAt(int displayRow, int col) const { return rowAt(displayRow).text(col); }
    QString cellTextAt(int displayRow, int col) const { return rowAt(displayRow).cellText(col); }
    const CellFormat& formatOf(const GridCell& cell) const; // grid defaults when the cell has none

    // A column's total. A check-box column's runs from the start (its cells are read as numbers
    // anyway); any other column's from the first time it is asked for, so that rows added to or
    // taken from a grid whose totals nobody reads cost no reading of numbers.
    double columnTotal(int col) const;

    // Replaces a cell's text keeping totals and the check bit of check-box columns.
    void replaceText(int displayRow, int col, const QString& text);

    struct Removed {
        bool done = false;
        bool wasSelected = false;
        bool nowEmpty = false;
    };
    // Takes one row out of the tables (the display-order and capacity part of a removal).
    Removed removeRow(int displayRow);

    // Takes out every selected row in one pass; answers how many went.
    int removeSelectedRows();
    void clearRows();   // rows, formats and totals go; columns stay
    void clearAll();    // columns go too

    bool selectRowRange(bool on, int& rowFrom, int& rowTo);
    // Every change of a row's selection bit goes through here, so that clearing the selection
    // touches only the rows that may hold one.
    void setSelected(GridRow& row, bool on);
    bool clearSelection();   // answers whether any row was selected
    int selectedCount() const;

    // Height and visibility of a row go through here: the summed height of the rows shown follows.
    void setHeight(GridRow& row, int height);
    void setVisible(GridRow& row, bool visible);
    int shownRowsHeight() const { return m_shownHeight; }
    int checkedCount() const;

    // Sorting: permutes RowOrder only. `sortState` 1 larger first, anything else smaller first.
    using CustomCompare = std::function<void(bool& ascending, int& col, QString& v1, QString& v2, bool& swap)>;
    void sortRange(int first, int last, int col, int sortState);
    void sortSecondKey();
    void swapOrder(int a, int b) { std::swap(RowOrder[size_t(a)], RowOrder[size_t(b)]); }
    void restoreInsertionOrder();

    static void SetFlagBits(quint16& flags, int mask, bool on);

    // Content
    std::vector<GridColumn> ColumnTable;
    std::vector<int> ColumnOrder;
    std::vector<TotalsLineCol> TotalsLineCols;
    std::vector<GridRow> RowTable;
    std::vector<int> RowOrder;
    std::vector<CellFormat> CellFormats;
    int LastRow = -1;
    int CacheIncrement = 10;

    // Current cell (display positions) as the cell members read it.
    int Row = -1;
    int CurCol = -1;

    int SortCol1 = -1;
    int SortCol2 = -1;
    CustomCompare customSort;

    // What a cell without a format record looks like (the grid's BackColor, ForeColor, font name).
    CellFormat Defaults;

private:
    // Records that may be selected (a stale entry does no harm); when the list outgrows its
    // limit it is dropped and the next clearing looks at every row.
    std::vector<int> m_maybeSelected;
    bool m_maybeSelectedComplete = true;
    int m_shownHeight = 0;
    void forgetRecord(int record);   // a record taken out: later ones move down by one

    // By column: the running total, and whether it runs yet.
    mutable std::vector<double> m_totals;
    mutable std::vector<char> m_totalRuns;
    bool totalRuns(int col) const { return m_totalRuns[size_t(col)]; }

    std::shared_ptr<QCollator> m_collator;
    // Keys of the column being sorted, read once per row record: numbers, check marks and the
    // rank of a text among the column's texts in m_numberKeys; dates in the other two.
    std::vector<double> m_numberKeys;
    std::vector<qint64> m_dateKeys;
    std::vector<bool> m_isDate;
    int m_keysCol = -1;
    int m_keysType = 0;
    bool m_largerFirst = false;
    void readKeys(int col, int sortState);
    void dropKeys();
    bool goesBefore(int placed, int pivot) const;
    bool sameKey(int a, int b) const;
    void quickSort(int first, int last);
};

} // namespace vantrel
