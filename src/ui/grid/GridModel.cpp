/*
 * Keeps the grid's rows, columns and shared cell formats consistent while rows are added, edited,
 * removed, selected and sorted. Records lie in RowTable in the order they were added, and RowOrder
 * maps a display position to a record, so sorting moves numbers and not rows. A row holds one line
 * of text in which its cells mark their start and end. Column totals, shown height, format use
 * counts and the list of selected records are updated along the way, so changes to text, height,
 * visibility and selection must go through these methods. A sort reads the column's keys, orders
 * the positions and drops the keys.
 */
#include "ui/grid/GridModel.h"

#include "platform/Dates.h"

#include <QCollator>
#include <QLocale>
#include <QPixmap>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace vantrel {

namespace {

const QString kNumberFilter = QStringLiteral("1234567890.-,");
const QString kDateFilter = QStringLiteral("1234567890./-");

// Figures are read in the one notation of every desk, whatever its locale: a decimal point, a
// comma between thousands.
struct Separators {
    char16_t point = '.';
    char16_t group = ',';
};

const Separators& separators() {
    static const Separators seps;
    return seps;
}

// Reads collected number text in that notation, thousands separators wherever they stand.
bool localeNumber(const std::string& text, double& out) {
    const Separators& sep = separators();
    std::string plain;
    plain.reserve(text.size());
    for (const char ch : text) {
        const char16_t u = char16_t(static_cast<unsigned char>(ch));
        // Groups are not checked for their length: "1,234.5" and "12,34.5" both read as 1234.5.
        if (sep.group && u == sep.group) continue;
        if (u == sep.point) plain += '.';
        else if (ch == '.') return false;
        else plain += ch;
    }
    if (plain.empty()) return false;
    const char* first = plain.data();
    const char* last = first + plain.size();
    const auto [end, ec] = std::from_chars(first, last, out);
    // The whole text has to be used up, so "1.2.3", where reading stops at the second point, is no
    // number.
    return ec == std::errc() && end == last;
}


} // namespace

// Replaces one cell's part of the line and moves the cells behind it by the change in length.
// `col` must be a valid cell index.
void GridRow::setText(int col, const QString& text) {
    GridCell& cell = Cells[size_t(col)];
    bool othersEmpty = true;
    for (size_t i = 0; i < Cells.size() && othersEmpty; ++i)
        othersEmpty = i == size_t(col) || Cells[i].Start == Cells[i].End;
    if (othersEmpty) {
        // The line is this cell alone: it shares the text given.
        Line = text;
        // Empty cells before this one go to the front of the line and those after it to the end:
        // "abc" in the second of three cells gives 0-0, 0-3 and 3-3.
        for (size_t i = 0; i < Cells.size(); ++i) Cells[i].Start = Cells[i].End = i < size_t(col) ? 0 : qint32(text.size());
        cell.Start = 0;
        return;
    }
    const qint32 oldEnd = cell.End;
    const qint32 delta = qint32(text.size()) - (cell.End - cell.Start);
    if (delta == 0) {
        // Comparing first spares a line shared with another string the private copy that begin()
        // would make.
        if (text.isEmpty() || text == this->text(col)) return;
        std::copy(text.begin(), text.end(), Line.begin() + cell.Start);
    } else {
        Line.replace(cell.Start, cell.End - cell.Start, text);
    }
    cell.End += delta;
    if (delta == 0) return;
    // Cells lie apart and an empty one sits on an edge, so every other cell from the old end on
    // comes after this one.
    for (size_t i = 0; i < Cells.size(); ++i) {
        // In "ab<tab>cd<tab>ef", replacing "cd" (3-5) by four characters moves the last cell from
        // 6-8 to 8-10. An empty cell of a lower column at the same spot moves too, so the order of
        // the parts in the line need not be the column order; rely on Start and End alone.
        if (i == size_t(col) || Cells[i].Start < oldEnd) continue;
        Cells[i].Start += delta;
        Cells[i].End += delta;
    }
}

// Extras are created on first use and grow up to the column asked for. That growth can move the
// entries, so a reference from an earlier call may not outlive a call for a higher column.
CellExtras& GridRow::extras(int col) {
    if (!Extras) Extras = std::make_unique<RowExtras>();
    if (Extras->Cells.size() <= size_t(col)) Extras->Cells.resize(size_t(col) + 1);
    return Extras->Cells[size_t(col)];
}

void GridRow::setRowTag(const QString& tag) {
    // Clearing the tag of a row without extras must not allocate them.
    if (!Extras && tag.isEmpty()) return;
    if (!Extras) Extras = std::make_unique<RowExtras>();
    Extras->Tag = tag;
}

// One slot stays in these tables even without rows, which lets addRow look at the first format
// without a test.
GridModel::GridModel() {
    RowTable.resize(1);
    RowOrder.resize(1, 0);
    CellFormats.resize(1);
}

// Plain decimal numbers (digits, a leading minus, one point), the
// commonest cells, read straight; anything else answers false and takes the lenient way.
static bool plainNumber(QStringView text, double& out) {
    char buf[32];
    // Texts of 32 characters or more do not fit the buffer and go the lenient way.
    if (text.size() >= qsizetype(sizeof buf)) return false;
    const bool pointIsDot = separators().point == '.';
    size_t n = 0;
    bool point = false;
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char16_t ch = text.at(k).unicode();
        if (ch >= '0' && ch <= '9') {
            buf[n++] = char(ch);
        } else if (ch == '-' && k == 0) {
            buf[n++] = '-';
        } else if (ch == '.' && pointIsDot && !point) {
            point = true;
            buf[n++] = '.';
        } else {
            return false;
        }
    }
    const auto [end, ec] = std::from_chars(buf, buf + n, out);
    return n > 0 && ec == std::errc() && end == buf + n;
}

// Whether a text that starts with `first` surely reads as 0: a Latin character the lenient
// reader stops at at once, in a text that cannot be "true".
static bool surelyNoNumber(char16_t first) {
    if (first >= 0x80) return false;
    if (first >= '0' && first <= '9') return false;
    switch (first) {
    // An E is collected as part of a number, a T may begin "true", dollar and slash are skipped by
    // the reader, and an ampersand may open a hexadecimal or octal prefix.
    case 'E': case 'e': case 'T': case 't':
    case ',': case '-': case '.': case '$': case '/': case '&':
        return false;
    default:
        return true;
    }
}

// Reads a number from free text and answers 0 when there is none. Quick tests settle the common
// cells; otherwise number characters are collected up to the first foreign one, so "$1,234.50"
// gives 1234.5 and "12 apples" gives 12. "&HFF" is read in base 16 as 255, "&O17" in base 8 as 15.
double GridModel::rVal(QStringView input) {
    // Most cells start and end in a printable Latin character: nothing to trim.
    auto printable = [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7F; };
    const QStringView text = !input.isEmpty() && printable(input.front()) && printable(input.back()) ? input : input.trimmed();
    if (text.isEmpty()) return 0;
    if (surelyNoNumber(text.front().unicode())) return 0;
    double plain = 0;
    if (plainNumber(text, plain)) return plain;
    std::string collected;
    qsizetype i = 0;
    int base = 10;
    if (text.size() >= 2 && text.at(0) == QLatin1Char('&')) {
        const char16_t kind = text.at(1).toUpper().unicode();
        if (kind == 'H' || kind == 'O') {
            base = kind == 'H' ? 16 : 8;
            i = 2;
        }
    }
    for (; i < text.size(); ++i) {
        const char16_t ch = text.at(i).toUpper().unicode();
        if ((ch >= '0' && ch <= '9') || ch == 'E' || ch == ',' || ch == '-' || ch == '.') {
            collected += char(ch);
        } else if (ch == '$' || ch == 163 || ch == ' ' || ch == '/') {
            continue;
        } else if (base == 16 && ch >= 'A' && ch <= 'F') {
            collected += char(ch);
        } else {
            break;
        }
    }
    // "true" reads as -1, which is not 0 and so ticks a check-box cell.
    if (collected.empty() && base == 10) return text.compare(u"true", Qt::CaseInsensitive) == 0 ? -1 : 0;

    if (base != 10) {
        long long v = 0;
        const char* first = collected.data();
        const char* last = first + collected.size();
        const auto [end, ec] = std::from_chars(first, last, v, base);
        return ec == std::errc() && end == last && !collected.empty() ? double(v) : 0;
    }
    double v = 0;
    if (localeNumber(collected, v) && v != 0) return v;
    // Second try with points as thousands separators: "1.234.567" fails above, becomes "1,234,567"
    // and reads as 1234567. A single point stays a decimal point, so "1.234" never gets here.
    std::string again = collected;
    std::replace(again.begin(), again.end(), '.', ',');
    if (localeNumber(again, v)) return v;
    return 0;
}

// Tries the notations in a fixed order, so a text that fits several is read by the first of them.
// The day number lets dates be compared as integers; it is left untouched when the answer is
// false.
bool GridModel::readDate(const QString& text, qint64& julianDay) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    QDate d = fromIsoDate(t);
    if (!d.isValid()) d = fromShortDate(t);
    if (!d.isValid()) d = QDate::fromString(t, QStringLiteral("dd-MMM-yyyy"));
    if (!d.isValid()) d = parseTypedDate(t);
    if (!d.isValid()) return false;
    julianDay = d.toJulianDay();
    return true;
}

// The column's record is appended whatever `index` says; only its place in ColumnOrder follows the
// index, and that place is returned. With three columns and index 1 the order 0, 1, 2 becomes 0,
// 3, 1, 2. An index of 0 or less, or past the end, appends. Existing rows get no cell here:
// extendRowsForNewColumn does that.
int GridModel::addColumn(const QString& caption, float width, int alignment, int dataType, const QString& format,
                         const QString& inputFilter, int imageAlignment, bool wordWrap, int index, bool visible,
                         bool locked) {
    const int n = columnCount();
    ColumnTable.resize(size_t(n) + 1);
    ColumnOrder.resize(size_t(n) + 1, 0);
    TotalsLineCols.resize(size_t(n) + 1);
    m_totals.resize(size_t(n) + 1, 0.0);
    // A check-box column keeps its total from the start, since addRow reads its numbers anyway;
    // other columns begin when columnTotal is first asked.
    m_totalRuns.resize(size_t(n) + 1, dataType == GridType::CheckBox);

    int result = n;
    if (index > 0 && index < n) {
        for (int p = n; p > index; --p) ColumnOrder[size_t(p)] = ColumnOrder[size_t(p) - 1];
        ColumnOrder[size_t(index)] = n;
        result = index;
    } else {
        ColumnOrder[size_t(n)] = n;
    }

    GridColumn& c = ColumnTable[size_t(n)];
    c.Caption = caption;
    c.Width = width + 1;
    c.Alignment = alignment;
    c.ImageAlignment = imageAlignment;
    c.SortState = 0;
    c.DataType = qint16(dataType);
    c.Format = format;
    if (!inputFilter.isEmpty()) c.InputFilter = inputFilter;
    else if (dataType == GridType::Number) c.InputFilter = kNumberFilter;
    else if (dataType == GridType::Date) c.InputFilter = kDateFilter;
    c.Flags = wordWrap ? GridBits::WordWrap : 0;
    c.Visible = visible;
    c.Locked = locked;
    return result;
}

// Expects exactly one column to have been added, the last in ColumnTable, and must run before that
// column's cells are used in existing rows.
void GridModel::extendRowsForNewColumn() {
    const int col = columnCount() - 1;
    if (col < 0) return;
    for (int r = 0; r <= LastRow; ++r) {
        GridRow& row = RowTable[size_t(r)];
        row.Cells.resize(size_t(col) + 1);
        GridCell& cell = row.Cells[size_t(col)];
        // The new cell is empty and sits at the end of the line, on an edge as setText requires.
        cell.Start = cell.End = qint32(row.Line.size());
        cell.Alignment = qint16(ColumnTable[size_t(col)].Alignment);
        cell.FormatIndex = -1;
        cell.Flags = 0;
    }
    for (int r = 0; r <= LastRow; ++r) {
        applyCellFormat(r, col, FormatAttr::BackColor, Defaults.BackColor);
        applyCellFormat(r, col, FormatAttr::ForeColor, Defaults.ForeColor);
        applyCellFormat(r, col, FormatAttr::FontName, 0, Defaults.FontName);
    }
}

// Appends a record and places it at `displayRow`, or last when that is negative or past the end;
// returns the display position. Growing the table can move the rows, so references to rows taken
// before the call are no longer valid.
int GridModel::addRow(const QString& item, int displayRow, bool checked, bool markAsNew, bool locked, bool visible,
                      int rowData, int height) {
    ++LastRow;
    if (int(RowTable.size()) <= LastRow) {
        // Spare slots save a resize on each call: with LastRow 1 and a CacheIncrement of 10 the
        // table gets 12 slots.
        const size_t capacity = size_t(LastRow) + size_t(std::max(CacheIncrement, 0)) + 1;
        RowTable.resize(capacity);
        RowOrder.resize(capacity, 0);
    }
    int result;
    if (displayRow < 0 || displayRow >= LastRow) {
        RowOrder[size_t(LastRow)] = LastRow;
        result = LastRow;
    } else {
        // Later positions move up one, from the end so that none is overwritten: inserting record
        // 3 at position 1 turns 0, 1, 2 into 0, 3, 1, 2.
        for (int p = LastRow; p > displayRow; --p) RowOrder[size_t(p)] = RowOrder[size_t(p) - 1];
        RowOrder[size_t(displayRow)] = LastRow;
        result = displayRow;
    }

    GridRow& row = RowTable[size_t(LastRow)];
    row = GridRow{};
    row.Height = height;
    const int cols = columnCount();
    row.Cells.resize(size_t(cols));

    // The row keeps the item itself; a cell is where its part lies in it.
    row.Line = item;
    // The item is split at tabs, one part for each column in record order. Parts beyond the last
    // column stay in the line but belong to no cell.
    qsizetype from = 0;
    bool more = !item.isEmpty();
    const bool defaultsFirst = CellFormats[0].sameLook(Defaults);
    for (int j = 0; j < cols; ++j) {
        const GridColumn& column = ColumnTable[size_t(j)];
        GridCell& cell = row.Cells[size_t(j)];
        cell.Alignment = qint16(column.Alignment);
        cell.FormatIndex = -1;
        cell.Flags = column.Flags;
        // Back colour, fore colour and font name of a fresh cell all come from the defaults, so
        // one pass over the formats finds the record the three settings would end on; when the
        // first record is that look, the pass would stop there.
        if (defaultsFirst) {
            cell.FormatIndex = 0;
            ++CellFormats[0].UseCount;
        } else {
            // With FormatIndex at -1 the wanted look starts from the defaults, so this one call
            // also brings in their fore colour and font.
            applyCellFormat(LastRow, j, FormatAttr::BackColor, Defaults.BackColor);
        }
        if (more) {
            const qsizetype tab = item.indexOf(QLatin1Char('\t'), from);
            const qsizetype end = tab < 0 ? item.size() : tab;
            cell.Start = qint32(from);
            cell.End = qint32(end);
            more = tab >= 0;
            from = end + 1;
            const bool check = column.DataType == GridType::CheckBox;
            // The number is read only where something needs it; a total that is not running yet
            // will be summed by columnTotal later.
            if (check || totalRuns(j)) {
                const double v = rVal(row.text(j));
                if (check) SetFlagBits(cell.Flags, GridBits::Checked, v != 0);
                if (totalRuns(j)) m_totals[size_t(j)] += v;
            }
        }
    }
    row.Data = rowData;
    SetFlagBits(row.Flags, GridBits::Checked, checked);
    SetFlagBits(row.Flags, GridBits::Locked, locked);
    SetFlagBits(row.Flags, GridBits::New, markAsNew);
    row.Visible = visible;
    // Hidden rows do not count in the shown height; setVisible adds theirs when they appear.
    if (visible) m_shownHeight += height;
    return result;
}

// An index of -1, or one outside the table, means the default look.
const CellFormat& GridModel::formatOf(const GridCell& cell) const {
    if (cell.FormatIndex >= 0 && size_t(cell.FormatIndex) < CellFormats.size()) return CellFormats[size_t(cell.FormatIndex)];
    return Defaults;
}

// Gives a cell a format record with one attribute changed. Records are shared and counted by use,
// so the cell is pointed at a matching or free record and the one it shares is not altered for the
// others. `row` is a record index, not a display position.
void GridModel::applyCellFormat(int row, int col, int attribute, OleColor number, const QString& text) {
    if (LastRow < 0) return;
    GridCell& cell = RowTable[size_t(row)].Cells[size_t(col)];
    // This has to be a copy, because the resize below can move the table it is read from.
    CellFormat wanted = formatOf(cell);
    switch (attribute) {
    case FormatAttr::BackColor: wanted.BackColor = number; break;
    case FormatAttr::ForeColor: wanted.ForeColor = number; break;
    case FormatAttr::Image: wanted.Image = qint16(number); break;
    case FormatAttr::FontName: wanted.FontName = text; break;
    case FormatAttr::HandPointer: wanted.HandPointer = number != 0; break;
    default: break;
    }
    int chosen = -1;
    bool equal = false;
    for (size_t i = 0; i < CellFormats.size(); ++i) {
        // Equality is tested before the use count, so a free record that already has the look is
        // taken as it is. The search ends at the first free record, which means an equal one
        // further on can go unnoticed and a look can be held twice.
        if (CellFormats[i].sameLook(wanted)) { chosen = int(i); equal = true; break; }
        if (CellFormats[i].UseCount == 0) { chosen = int(i); break; }
    }
    if (chosen < 0) {
        // The index is 16-bit: past that the cell keeps its present format.
        if (CellFormats.size() + 10 > 32768) return;
        chosen = int(CellFormats.size());
        CellFormats.resize(CellFormats.size() + 10);
    }
    if (!equal) {
        CellFormat& f = CellFormats[size_t(chosen)];
        const int uses = (chosen == cell.FormatIndex) ? f.UseCount : 0;
        f = wanted;
        f.UseCount = uses;
    }
    // Counts change only when the cell moves to another record; a missed decrement would keep a
    // record from ever being reused.
    if (chosen != cell.FormatIndex) {
        ++CellFormats[size_t(chosen)].UseCount;
        if (cell.FormatIndex >= 0) --CellFormats[size_t(cell.FormatIndex)].UseCount;
    }
    cell.FormatIndex = qint16(chosen);
}

// Replaces a negative row or column by the current one, or the first if there is no current one. A
// row past the end is clipped to the last, but a column past the end makes the answer false. `row`
// is a display position, while `col` ends up as a column record.
bool GridModel::fixRef(int& row, int& col) const {
    if (LastRow == -1) return false;
    if (row < 0) row = Row < 0 ? 0 : Row;
    if (row > LastRow) row = LastRow;
    if (col >= 0) return col <= columnCount() - 1;
    if (ColumnOrder.empty()) return false;
    col = (CurCol < 0 || CurCol >= int(ColumnOrder.size())) ? ColumnOrder[0] : ColumnOrder[size_t(CurCol)];
    return col < columnCount();
}

// The first request sums the column and marks its total as running; from then on addRow,
// replaceText and the removals keep it up to date, and later requests cost nothing.
double GridModel::columnTotal(int col) const {
    if (!m_totalRuns.at(size_t(col))) {
        // Summed in record order, the order a total kept from the start adds the rows in.
        double sum = 0;
        for (int r = 0; r <= LastRow; ++r) sum += rVal(RowTable[size_t(r)].text(col));
        m_totals[size_t(col)] = sum;
        m_totalRuns[size_t(col)] = 1;
    }
    return m_totals[size_t(col)];
}

void GridModel::replaceText(int displayRow, int col, const QString& text) {
    GridCell& cell = cellAt(displayRow, col);
    const bool check = ColumnTable[size_t(col)].DataType == GridType::CheckBox;
    if (check || totalRuns(col)) {
        const double v = rVal(text);
        if (check) SetFlagBits(cell.Flags, GridBits::Checked, v != 0);
        // The old text must still be in place here, so this comes before setText: a total of 100
        // in which 30 becomes 45 grows by 15 to 115.
        if (totalRuns(col)) m_totals[size_t(col)] += v - rVal(rowAt(displayRow).text(col));
    }
    rowAt(displayRow).setText(col, text);
}

// Takes out one record and closes the gap in both tables. An invalid position changes nothing and
// leaves `done` as it was initialised.
GridModel::Removed GridModel::removeRow(int displayRow) {
    Removed out;
    if (LastRow < 0 || displayRow < 0 || displayRow > LastRow) return out;
    const int s = RowOrder[size_t(displayRow)];
    GridRow& gone = RowTable[size_t(s)];
    out.wasSelected = gone.Flags & GridBits::Selected;
    if (gone.Visible) m_shownHeight -= gone.Height;
    forgetRecord(s);
    // The row's uses and numbers are given back while its cells still exist; the move below
    // overwrites them.
    for (int i = 0; i < columnCount() && size_t(i) < gone.Cells.size(); ++i) {
        const GridCell& cell = gone.Cells[size_t(i)];
        if (cell.FormatIndex >= 0 && size_t(cell.FormatIndex) < CellFormats.size()) --CellFormats[size_t(cell.FormatIndex)].UseCount;
        if (totalRuns(i)) m_totals[size_t(i)] -= rVal(gone.text(i));
    }
    std::move(RowTable.begin() + s + 1, RowTable.begin() + LastRow + 1, RowTable.begin() + s);
    RowTable[size_t(LastRow)] = GridRow{};
    // First the position is closed, then the references to shifted records drop by one. Removing
    // position 1 from the order 2, 0, 1 leaves 2, 1, and since record 0 is gone this becomes 1, 0.
    for (int p = displayRow; p < LastRow; ++p) RowOrder[size_t(p)] = RowOrder[size_t(p) + 1];
    for (int p = 0; p < LastRow; ++p)
        if (RowOrder[size_t(p)] > s) --RowOrder[size_t(p)];
    --LastRow;
    out.done = true;
    if (LastRow < 0) {
        out.nowEmpty = true;
        return out;
    }
    // Spare slots are given up once there are more than CacheIncrement of them, so removing rows
    // one by one does not resize each time.
    if (LastRow + CacheIncrement < int(RowTable.size()) - 1) {
        RowTable.resize(size_t(LastRow) + 1);
        RowOrder.resize(size_t(LastRow) + 1);
    }
    return out;
}

// Removes all selected rows in a fixed number of passes instead of shifting the table for each,
// and returns how many went. With records 1 and 2 of four selected, newIndex is 0, -1, -1, 1.
int GridModel::removeSelectedRows() {
    if (LastRow < 0) return 0;
    const int n = LastRow + 1;
    std::vector<int> newIndex(size_t(n), -1);
    int kept = 0;
    for (int s = 0; s < n; ++s) {
        GridRow& row = RowTable[size_t(s)];
        if (!(row.Flags & GridBits::Selected)) {
            newIndex[size_t(s)] = kept++;
            continue;
        }
        if (row.Visible) m_shownHeight -= row.Height;
        for (int i = 0; i < columnCount() && size_t(i) < row.Cells.size(); ++i) {
            const GridCell& cell = row.Cells[size_t(i)];
            if (cell.FormatIndex >= 0 && size_t(cell.FormatIndex) < CellFormats.size())
                --CellFormats[size_t(cell.FormatIndex)].UseCount;
            if (totalRuns(i)) m_totals[size_t(i)] -= rVal(row.text(i));
        }
    }
    // With nothing selected, no total, height or count has been touched so far, and the tables can
    // stay as they are.
    if (kept == n) return 0;
    // Every selected row goes: none is left to clear.
    m_maybeSelected.clear();
    m_maybeSelectedComplete = true;
    // A record moves only towards the front and they are taken in ascending order, so a target
    // slot has already been emptied or dropped.
    for (int s = 0; s < n; ++s)
        if (newIndex[size_t(s)] >= 0 && newIndex[size_t(s)] != s) RowTable[size_t(newIndex[size_t(s)])] = std::move(RowTable[size_t(s)]);
    int p = 0;
    for (int d = 0; d < n; ++d) {
        const int ni = newIndex[size_t(RowOrder[size_t(d)])];
        if (ni >= 0) RowOrder[size_t(p++)] = ni;
    }
    for (int s = kept; s < n; ++s) RowTable[size_t(s)] = GridRow{};
    LastRow = kept - 1;
    // One slot remains even when no row is left, as after construction.
    RowTable.resize(size_t(std::max(kept, 1)));
    RowOrder.resize(size_t(std::max(kept, 1)));
    if (kept == 0) RowOrder[0] = 0;
    return n - kept;
}

// Columns stay. The totals go to 0 while m_totalRuns is kept: 0 is the right sum of no rows, so
// running totals simply run on.
void GridModel::clearRows() {
    RowTable.clear();
    RowTable.resize(1);
    RowOrder.assign(1, 0);
    CellFormats.clear();
    CellFormats.resize(1);
    m_totals.assign(size_t(columnCount()), 0.0);
    LastRow = -1;
    m_shownHeight = 0;
    m_maybeSelected.clear();
    m_maybeSelectedComplete = true;
    Row = -1;
    CurCol = -1;
    SortCol1 = -1;
    SortCol2 = -1;
}

void GridModel::clearAll() {
    ColumnTable.clear();
    ColumnOrder.clear();
    TotalsLineCols.clear();
    m_totalRuns.clear();
    // Comes last because clearRows sizes the totals by the number of columns.
    clearRows();
}

// Selects or unselects display positions in either direction and tells whether anything changed. A
// -1 stands for the first or last row and is replaced in the caller's variables; positions outside
// the grid are skipped.
bool GridModel::selectRowRange(bool on, int& rowFrom, int& rowTo) {
    if (rowFrom == -1) rowFrom = 0;
    if (rowTo == -1) rowTo = LastRow;
    // Unselecting the whole grid can use the list of selected records instead of visiting each
    // row.
    if (!on && std::min(rowFrom, rowTo) <= 0 && std::max(rowFrom, rowTo) >= LastRow) return clearSelection();
    bool changed = false;
    const int step = rowFrom < rowTo ? 1 : -1;
    for (int p = rowFrom;; p += step) {
        if (p >= 0 && p <= LastRow) {
            GridRow& r = rowAt(p);
            if (bool(r.Flags & GridBits::Selected) != on) {
                setSelected(r, on);
                changed = true;
            }
        }
        // Tested after the body, so a range of one position is handled once whatever the step.
        if (p == rowTo) break;
    }
    return changed;
}

// Notes newly selected records so that clearSelection need not scan the table. Unselecting leaves
// the entry in the list, which may therefore hold stale or repeated records but, while complete,
// misses none. Past 4096 entries the list is given up until the next clearing.
void GridModel::setSelected(GridRow& row, bool on) {
    if (bool(row.Flags & GridBits::Selected) == on) return;
    SetFlagBits(row.Flags, GridBits::Selected, on);
    if (!on || !m_maybeSelectedComplete) return;
    constexpr size_t limit = 4096;
    if (m_maybeSelected.size() >= limit) {
        m_maybeSelected.clear();
        m_maybeSelectedComplete = false;
        return;
    }
    // The index comes from the address, so `row` must be an element of RowTable and not a copy.
    m_maybeSelected.push_back(int(&row - RowTable.data()));
}

bool GridModel::clearSelection() {
    bool changed = false;
    auto clear = [&](GridRow& r) {
        if (!(r.Flags & GridBits::Selected)) return;
        SetFlagBits(r.Flags, GridBits::Selected, false);
        changed = true;
    };
    if (m_maybeSelectedComplete) {
        for (const int s : m_maybeSelected)
            if (s >= 0 && s <= LastRow) clear(RowTable[size_t(s)]);
    } else {
        for (int s = 0; s <= LastRow; ++s) clear(RowTable[size_t(s)]);
    }
    m_maybeSelected.clear();
    m_maybeSelectedComplete = true;
    return changed;
}

void GridModel::forgetRecord(int record) {
    auto out = std::remove(m_maybeSelected.begin(), m_maybeSelected.end(), record);
    m_maybeSelected.erase(out, m_maybeSelected.end());
    // Records behind the removed one are about to move down a slot: forgetting 4 turns 1, 4, 6
    // into 1, 5.
    for (int& s : m_maybeSelected)
        if (s > record) --s;
}

void GridModel::setHeight(GridRow& row, int height) {
    // Must run before the new height is stored, since it needs the difference to the old one.
    if (row.Visible) m_shownHeight += height - row.Height;
    row.Height = height;
}

void GridModel::setVisible(GridRow& row, bool visible) {
    if (row.Visible == visible) return;
    m_shownHeight += visible ? row.Height : -row.Height;
    row.Visible = visible;
}

int GridModel::selectedCount() const {
    int n = 0;
    for (int r = 0; r <= LastRow; ++r)
        if (RowTable[size_t(r)].Flags & GridBits::Selected) ++n;
    return n;
}

int GridModel::checkedCount() const {
    int n = 0;
    for (int r = 0; r <= LastRow; ++r)
        if (RowTable[size_t(r)].Flags & GridBits::Checked) ++n;
    return n;
}

void GridModel::SetFlagBits(quint16& flags, int mask, bool on) {
    flags = on ? quint16(flags | mask) : quint16(flags & ~mask);
}

// Reads the sort values of a column once, so that comparisons need not parse text again. They are
// indexed by record, not by display position, and stay valid while RowOrder is rearranged; a
// change of text or rows would make them stale.
void GridModel::readKeys(int col, int sortState) {
    m_keysCol = col;
    m_keysType = ColumnTable[size_t(col)].DataType;
    m_largerFirst = sortState == 1;
    const size_t n = size_t(LastRow + 1);
    m_numberKeys.clear();
    m_dateKeys.clear();
    m_isDate.clear();
    switch (m_keysType) {
    case GridType::Number:
        m_numberKeys.resize(n);
        for (size_t r = 0; r < n; ++r) m_numberKeys[r] = rVal(RowTable[r].text(col));
        break;
    case GridType::Date:
        m_dateKeys.resize(n);
        m_isDate.resize(n);
        for (size_t r = 0; r < n; ++r) m_isDate[r] = readDate(RowTable[r].cellText(col), m_dateKeys[r]);
        break;
    case GridType::CheckBox:
        // Checked counts as the smaller value.
        m_numberKeys.resize(n);
        for (size_t r = 0; r < n; ++r) m_numberKeys[r] = (RowTable[r].Cells[size_t(col)].Flags & GridBits::Checked) ? 0 : 1;
        break;
    case GridType::Custom: break;
    default: {
        if (!m_collator) {
            m_collator = std::make_shared<QCollator>(QLocale::system());
            m_collator->setCaseSensitivity(Qt::CaseInsensitive);
        }
        // Each text's rank among the column's texts: texts the locale holds equal share a rank.
        std::vector<int> byText(n);
        for (size_t r = 0; r < n; ++r) byText[r] = int(r);
        std::vector<QString> texts(n);
        for (size_t r = 0; r < n; ++r) texts[r] = RowTable[r].text(col).toString();
        std::stable_sort(byText.begin(), byText.end(),
                         [&](int a, int b) { return m_collator->compare(texts[size_t(a)], texts[size_t(b)]) < 0; });
        m_numberKeys.resize(n);
        double rank = 0;
        for (size_t i = 0; i < n; ++i) {
            // The texts b, A, a, c are sorted to A, a, b, c and ranked 0, 0, 1, 2, so the records
            // get the keys 1, 0, 0, 2 and the sort compares plain numbers.
            if (i > 0 && m_collator->compare(texts[size_t(byText[i - 1])], texts[size_t(byText[i])]) != 0) ++rank;
            m_numberKeys[size_t(byText[i])] = rank;
        }
        break;
    }
    }
}

void GridModel::dropKeys() {
    m_keysCol = -1;
    m_numberKeys.clear();
    m_dateKeys.clear();
    m_isDate.clear();
}

// Whether the row record being placed goes before the pivot's: larger values first under state 1,
// smaller ones under any other state; equal values never do.
bool GridModel::goesBefore(int placed, int pivot) const {
    const size_t a = size_t(placed), b = size_t(pivot);
    switch (m_keysType) {
    case GridType::Custom: {
        if (!customSort) return false;
        // The handler is given local copies, so nothing it does to them reaches the keys or the
        // cells. `swap` starts false: a handler that leaves it alone keeps the placed row behind
        // the pivot.
        bool ascending = m_largerFirst;
        int c = m_keysCol;
        QString v1 = RowTable[a].cellText(m_keysCol);
        QString v2 = RowTable[b].cellText(m_keysCol);
        bool swap = false;
        customSort(ascending, c, v1, v2, swap);
        return swap;
    }
    case GridType::Date: {
        const bool da = m_isDate[a], db = m_isDate[b];
        // Anything that is no date is smaller than every date; of two such the placed one is.
        bool smaller, larger;
        if (!da && !db) {
            // With smaller values first, every row of a column without dates thus goes before its
            // pivot, which is the boundary == last case in quickSort.
            smaller = true;
            larger = false;
        } else if (!da || !db) {
            smaller = !da;
            larger = !db;
        } else {
            smaller = m_dateKeys[a] < m_dateKeys[b];
            larger = m_dateKeys[a] > m_dateKeys[b];
        }
        return m_largerFirst ? larger : smaller;
    }
    default:
        return m_largerFirst ? m_numberKeys[a] > m_numberKeys[b] : m_numberKeys[a] < m_numberKeys[b];
    }
}

// Two row records the comparison cannot tell apart (never for a custom column).
bool GridModel::sameKey(int a, int b) const {
    switch (m_keysType) {
    case GridType::Custom: return false;
    case GridType::Date:
        return m_isDate[size_t(a)] == m_isDate[size_t(b)] &&
               (!m_isDate[size_t(a)] || m_dateKeys[size_t(a)] == m_dateKeys[size_t(b)]);
    default: return m_numberKeys[size_t(a)] == m_numberKeys[size_t(b)];
    }
}

// Quicksort over display positions with the middle element as pivot. The partitioning decides
// where equal keys end, so it is kept exactly; the smaller part recurses and the larger loops,
// and a run of pivots with the key of one that moved nothing (or everything) is taken without
// comparing again, so a column of equal keys costs no more than a pass.
void GridModel::quickSort(int first, int last) {
    auto swapOrder = [this](int x, int y) { std::swap(RowOrder[size_t(x)], RowOrder[size_t(y)]); };
    auto middle = [](int a, int b) {
        const int sum = a + b;
        const int half = sum / 2;
        // 0 and 5 give 2.5 and so 2, while 0 and 7 give 3.5 and so 4.
        return (sum % 2 == 0 || half % 2 == 0) ? half : half + 1;  // a half goes to the even neighbour
    };
    while (first < last) {
        swapOrder(first, middle(first, last));
        const int pivot = RowOrder[size_t(first)];
        int boundary = first;
        // Positions up to `boundary` hold records that go before the pivot, those from there to i
        // the rest. Ascending keys 4, 9, 5, 7 take 5 as pivot: 5, 9, 4, 7 becomes 5, 4, 9, 7, and
        // the swap after the loop gives 4, 5, 9, 7 with the pivot in its final place.
        for (int i = first + 1; i <= last; ++i) {
            if (goesBefore(RowOrder[size_t(i)], pivot)) {
                ++boundary;
                swapOrder(boundary, i);
            }
        }
        swapOrder(first, boundary);
        if (boundary == first) {
            // Nothing goes before this key: the same holds for every later pivot that has it.
            ++first;
            while (first < last) {
                const int mid = middle(first, last);
                if (!sameKey(RowOrder[size_t(mid)], pivot)) break;
                // This and the two swaps in the other branch are the moves a full pass would have
                // made, so equal keys end where they would without the shortcut.
                swapOrder(first, mid);
                ++first;
            }
            continue;
        }
        if (boundary == last) {
            // Everything goes before this key: each later pivot with it ends at the end.
            --last;
            while (first < last) {
                const int mid = middle(first, last);
                if (!sameKey(RowOrder[size_t(mid)], pivot)) break;
                swapOrder(first, mid);
                swapOrder(first, last);
                --last;
            }
            continue;
        }
        // Recursing into the smaller part at most halves the range, which keeps the depth near
        // log2 of the row count, about 20 for a million rows.
        if (boundary - first < last - boundary) {
            quickSort(first, boundary - 1);
            first = boundary + 1;
        } else {
            quickSort(boundary + 1, last);
            last = boundary - 1;
        }
    }
}

void GridModel::sortRange(int first, int last, int col, int sortState) {
    if (first >= last) return;
    readKeys(col, sortState);
    quickSort(first, last);
    dropKeys();
}

// Orders rows by the second column inside runs of equal text in the first, so the rows must
// already be sorted by SortCol1. First-column texts a, a, b give the runs 0 to 1 and 2 to 2, of
// which the first is sorted.
void GridModel::sortSecondKey() {
    if (SortCol2 < 0 || SortCol1 < 0) return;
    const int state = ColumnTable[size_t(SortCol2)].SortState;
    readKeys(SortCol2, state);
    int runStart = 0;
    for (int p = 1; p <= LastRow + 1; ++p) {
        // The extra step past LastRow closes the last run; the position is tested first so that no
        // text is read there.
        const bool endOfRun = p > LastRow || textAt(p, SortCol1) != textAt(runStart, SortCol1);
        if (!endOfRun) continue;
        if (p - 1 > runStart) quickSort(runStart, p - 1);
        runStart = p;
    }
    dropKeys();
}

void GridModel::restoreInsertionOrder() {
    // Records lie in the order of adding, and removals keep that order, so the identity mapping
    // restores it.
    for (int i = 0; i <= LastRow; ++i) RowOrder[size_t(i)] = i;
}

} // namespace vantrel
