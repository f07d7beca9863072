// EditGrid: metrics, cell geometry, scroll ranges, point lookup and the current cell.
#include "ui/EditGrid.h"

#include <QFontMetricsF>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

namespace vantrel {

namespace {

// Under the default rounding mode nearbyint sends halves to the even neighbour: 22.5 gives 22 and
// 23.5 gives 24. Sizes computed here depend on this, so std::round would shift some of them by a
// pixel.
int roundEven(double v) { return int(std::nearbyint(v)); }

// Leading and trailing blanks off; tabs and line breaks are text of their own here.
QString trimBlanks(const QString& t) {
    qsizetype from = 0, to = t.size();
    while (from < to && t.at(from) == QLatin1Char(' ')) ++from;
    while (to > from && t.at(to - 1) == QLatin1Char(' ')) --to;
    return t.mid(from, to - from);
}

} // namespace

// While m_dpiHeld is set, the first call asks the viewport and later calls reuse that answer; 0 in
// m_heldDpiX means not asked yet. Without the hold each call asks afresh.
int EditGrid::screenDpiX() const {
    if (!m_dpiHeld) return viewport()->logicalDpiX();
    if (m_heldDpiX == 0) m_heldDpiX = viewport()->logicalDpiX();
    return m_heldDpiX;
}

int EditGrid::screenDpiY() const {
    if (!m_dpiHeld) return viewport()->logicalDpiY();
    if (m_heldDpiY == 0) m_heldDpiY = viewport()->logicalDpiY();
    return m_heldDpiY;
}

// An inch has 1440 twips, so 96 dpi gives 15 twips to the pixel, which is also the fallback when
// the screen reports no usable dpi.
double EditGrid::TwipsPerPixelX() const {
    const int dpi = screenDpiX();
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

double EditGrid::TwipsPerPixelY() const {
    const int dpi = screenDpiY();
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

// ScaleUnits 3 means the value is in pixels already and is only rounded. Any other setting is read
// as twips: 300 units at 96 dpi become 20 pixels.
int EditGrid::ToPixelsX(double units) const {
    return m_p.ScaleUnits == 3 ? roundEven(units) : roundEven(units / TwipsPerPixelX());
}

int EditGrid::ToPixelsY(double units) const {
    return m_p.ScaleUnits == 3 ? roundEven(units) : roundEven(units / TwipsPerPixelY());
}

void EditGrid::UpdateMetrics() {
    GridMetrics& m = m_metrics;
    m.CheckBoxSize = m_defaultRowHeight < 17 ? m_defaultRowHeight - 4 : 16;
    m.RowImageLeft = m.FirstColTextLeft = m_p.RowCheckBoxes ? m.CheckBoxSize + 2 : 3;
    m.HasImageList = m_imageList != nullptr;
    m.ImageWidth = m.HasImageList ? m_imageList->imageSize().width() : 0;
    m.ImageHeight = m.HasImageList ? m_imageList->imageSize().height() : 0;
    if (m.HasImageList) {
        // One row with an image is enough to move the first column's text right in all rows, so
        // that the texts stay aligned; the search stops at the first such row.
        for (int r = 0; r <= m_model.LastRow; ++r)
            if (m_model.rowAt(r).Image != 0) {
                m.FirstColTextLeft += m.ImageWidth + 2;
                break;
            }
    }
    m.TextHeight = roundEven(measuresOf(m_fontHeader).height);
    m.CaptionHeight = m_p.Caption.isEmpty() ? 0 : roundEven(m.TextHeight * 1.5);
    // HeaderHeightPx reads m_metrics.CaptionHeight, so the caption height has to be set before
    // this call.
    m.HeaderHeight = HeaderHeightPx();
    // With a text height of 16, a smaller MinRowHeight and an offset of 1 this gives 16 + 2 + 2 =
    // 20. AutoRowHeight takes the same additions off again to get the height of one text line, so
    // both formulas must change together.
    m_defaultRowHeight = std::max(ToPixelsY(m_p.MinRowHeight), m.TextHeight) + 2 * m_p.MinVerticalOffset + 2;
    m.TextFlags = m_p.DisplayEllipsis ? GridText::WordEllipsis : 0;
}

// The caption comes on top of the column headers and stands alone when those are off. For a text
// height of 15, one header line and no caption, the normal header is 15 * 1 + 15 = 30 pixels and
// the small one 15 / 3 + 15 = 20.
int EditGrid::HeaderHeightPx() const {
    const int caption = m_metrics.CaptionHeight;
    if (!m_p.ColumnHeaders) return caption;
    const int h = roundEven(measuresOf(m_fontHeader).height);
    const int n = m_p.ColumnHeaderLines;
    if (m_p.ColumnHeaderSmall) return roundEven(double(h) * n / 3.0 + h + caption);
    return h * n + h + caption;
}

// ---- cell geometry ---------------------------------------------------------------------------

void EditGrid::ColumnExtent(int p, QRect& rect) const {
    // p is a display position, which ColumnOrder turns into an index of ColumnTable; the scroll
    // value of the horizontal bar is a display position too. Hidden columns count with width 0.
    const int first = SBValue(0);
    int x = m_rowNumberWidth;
    const int freeze = m_p.FreezeAtCol;
    auto widthAt = [this](int i) {
        const GridColumn& c = m_model.ColumnTable[size_t(m_model.ColumnOrder[size_t(i)])];
        return c.Visible ? c.WidthPx : 0;
    };
    if (freeze >= 0) {
        // A column scrolled out of view gets only a left edge, one pixel inside the row number
        // area, and its right edge stays as the caller passed it. SetCurrentCell recognises such a
        // column by that left edge.
        if (p < first && p > freeze && first > 0) {
            rect.setLeft(m_rowNumberWidth - 1);
            return;
        }
        // Frozen columns stay in place and the scrolled ones follow directly. With freeze 0, first
        // 3 and p 4, the widths of positions 0 and 3 are added while 1 and 2 are skipped.
        for (int i = 0; i < p; ++i)
            if (i <= freeze || i >= first) x += widthAt(i);
    } else {
        if (p < first && first > 0) {
            rect.setLeft(m_rowNumberWidth - 1);
            return;
        }
        for (int i = first; i < p; ++i) x += widthAt(i);
    }
    const int w = m_model.ColumnTable[size_t(m_model.ColumnOrder[size_t(p)])].WidthPx;
    // QRect's right edge is inclusive: keep the exclusive edge the layout works with.
    rect.setLeft(x);
    rect.setRight(x + w - 1);
    // Position 0 gives up room on its left for check box and image while its right edge stays.
    // Without either, FirstColTextLeft is 3 and the rectangle is left whole.
    if (p == 0 && m_metrics.FirstColTextLeft >= 4) rect.setLeft(x + m_metrics.FirstColTextLeft);
}

// Places an element of a cell by kind: 0 is the full cell area, 1 the check box, 2 the image,
// which follows its own ImageAlignment. The row's top comes in as y, and the column's left edge is
// read from LeftPx, so that must be current.
QRect EditGrid::CellElementRect(int r, int p, int y, int kind) const {
    const GridColumn& c = m_model.ColumnTable[size_t(m_model.ColumnOrder[size_t(p)])];
    const int rowHeight = m_model.rowAt(r).Height;
    int w = 0, h = 0, align = 0;
    switch (kind) {
    case 0: w = c.WidthPx; h = rowHeight; align = c.Alignment; break;
    case 1: w = h = m_metrics.CheckBoxSize; align = c.Alignment; break;
    case 2: w = m_metrics.ImageWidth; h = m_metrics.ImageHeight; align = c.ImageAlignment; break;
    default: break;
    }
    int offset = 0, top = 0;
    // The low two bits of the alignment choose left, centre or right, the next two top, middle or
    // bottom: 5 is 1 + 4, centred both ways. 3 and 7 are left out because their low bits name no
    // horizontal place.
    const bool known = align >= 0 && align <= 10 && align != 3 && align != 7;
    if (known) {
        switch (align & 3) {
        case 0: offset = c.LeftPx + 1; break;
        case 1: offset = roundEven(c.LeftPx + c.WidthPx / 2.0 - w / 2.0); break;
        default: offset = c.LeftPx + c.WidthPx - w - 1; break;
        }
        switch (align & 12) {
        case 0: top = y + 2; break;
        case 4: top = roundEven(y + rowHeight / 2.0 - h / 2.0); break;
        default: top = y + rowHeight - h - 2; break;
        }
    }
    return QRect(QPoint(m_rowNumberWidth + offset, top), QSize(w, h));
}

void EditGrid::AutoRowHeight(int r) {
    if (!m_p.AllowWordWrap || r < 0 || r > m_model.LastRow) return;
    GridRow& row = m_model.rowAt(r);
    int tallest = 0;
    // The loop runs over table indexes, not display positions, and a row may hold fewer cells than
    // there are columns, hence the second bound.
    for (int c = 0; c < m_model.columnCount() && size_t(c) < row.Cells.size(); ++c) {
        const GridCell& cell = row.Cells[size_t(c)];
        const int w = m_model.ColumnTable[size_t(c)].WidthPx;
        QRect measured;
        // A null painter with CalcRect measures without drawing. Wrapped text is measured in a
        // width 5 pixels less than the column's and starts 2 pixels down, which therefore counts
        // towards the height found.
        if (cell.Flags & GridBits::WordWrap)
            measured = PaintText(nullptr, m_font, row.cellText(c), QRect(QPoint(0, 2), QPoint(w - 5 - 1, 2)),
                                 GridText::CalcRect | GridText::WordBreak);
        else
            measured = PaintText(nullptr, m_font, row.cellText(c), QRect(0, 0, w, 0), GridText::CalcRect);
        tallest = std::max(tallest, measured.bottom() + 1);
    }
    // The height of one text line, got by undoing the additions made in UpdateMetrics. It is the
    // least height of the text and the unit for MaxLineCount: with a line of 16 and a limit of 3,
    // a text of 70 pixels is cut to 48. A limit of 0 means none.
    const int line = m_defaultRowHeight - 2 * m_p.MinVerticalOffset - 2;
    int height;
    if (tallest < line) height = line;
    else if (m_p.MaxLineCount > 0 && tallest > m_p.MaxLineCount * line) height = m_p.MaxLineCount * line;
    else height = tallest;
    m_model.setHeight(row, height + 2 * m_p.MinVerticalOffset);
}

void EditGrid::UpdateScrollBars() {
    if (m_model.LastRow == -1) {
        setSBVisible(0, false);
        setSBVisible(1, false);
        return;
    }
    const int lastPos = m_model.columnCount() - 1;
    bool horzWanted;
    int total = 0;
    for (const GridColumn& c : m_model.ColumnTable)
        if (c.Visible) total += c.WidthPx;
    if (viewport()->width() < total) {
        setSBMax(0, lastPos - 1);
        horzWanted = true;
    } else {
        setSBMax(0, lastPos);
        // Even when all columns fit, the bar stays as long as the view is scrolled away from its
        // start; otherwise the user would have no bar to get back with.
        horzWanted = SBValue(0) > SBMin(0);
    }

    bool vertWanted;
    // The rows' summed height is kept as they change: no walk over every row.
    const int content = roundEven(measuresOf(m_font).height) + m_metrics.HeaderHeight
        + m_model.shownRowsHeight();
    const int height = viewport()->height();
    if (height >= content) {
        setSBMax(1, m_model.LastRow);
        // The flag makes scrollContentsBy ignore this move, so it neither reaches a hook nor
        // repaints.
        m_settingScroll = true;
        verticalScrollBar()->setValue(0);
        m_settingScroll = false;
        vertWanted = false;
    } else {
        int running = m_metrics.HeaderHeight;
        int n = 0;
        // Walks up from the last row and stops at the first one that overflows the viewport, so
        // the cost is about a screenful of rows. Hidden rows add no height but still count in n,
        // since bar positions are row indexes.
        for (int p = m_model.LastRow; p >= 0; --p) {
            if (m_model.rowAt(p).Visible) running += m_model.rowAt(p).Height;
            if (height < running) break;
            ++n;
        }
        setSBMax(1, m_model.LastRow - n + (m_p.TotalsLineShow ? 2 : 0));
        vertWanted = true;
    }
    // The ScrollBars setting limits which bars may appear: 0 horizontal, 1 vertical, 2 both. Need
    // alone does not show a bar.
    setSBVisible(0, horzWanted && (m_p.ScrollBars == 0 || m_p.ScrollBars == 2));
    setSBVisible(1, vertWanted && (m_p.ScrollBars == 1 || m_p.ScrollBars == 2));
}

// ---- scroll bars -----------------------------------------------------------------------------

static QScrollBar* barOf(const EditGrid* g, int bar) {
    return bar == 0 ? g->horizontalScrollBar() : g->verticalScrollBar();
}

int EditGrid::SBMax(int bar) const { return barOf(this, bar)->maximum(); }

// Each range change of a bar posts the scroll area a call to show or hide its bars; once the
// policy alone shows them (setSBVisible) and the grid ignores the scroll a range change reports,
// the bar is kept quiet: adding a row with painting on then posts nothing.
static QScrollBar* quietBar(const EditGrid* g, int bar) {
    // With the as-needed policy the scroll area must still hear range changes, so null is
    // returned; QSignalBlocker accepts a null pointer and then blocks nothing.
    const Qt::ScrollBarPolicy policy = bar == 0 ? g->horizontalScrollBarPolicy() : g->verticalScrollBarPolicy();
    return policy == Qt::ScrollBarAsNeeded ? nullptr : barOf(g, bar);
}

// A maximum below the minimum is raised to it. setRange may clamp the bar's value and so report a
// scroll, which m_settingScroll suppresses. The flag is cleared at the end, not restored, so a
// caller cannot count on its own setting surviving this call.
void EditGrid::setSBMax(int bar, int value) {
    QScrollBar* b = barOf(this, bar);
    const QSignalBlocker quiet(quietBar(this, bar));
    m_settingScroll = true;
    b->setRange(b->minimum(), std::max(value, b->minimum()));
    m_settingScroll = false;
}

int EditGrid::SBMin(int bar) const { return barOf(this, bar)->minimum(); }

void EditGrid::setSBMin(int bar, int value) {
    QScrollBar* b = barOf(this, bar);
    const QSignalBlocker quiet(quietBar(this, bar));
    m_settingScroll = true;
    b->setRange(value, std::max(b->maximum(), value));
    m_settingScroll = false;
}

int EditGrid::SBValue(int bar) const {
    const int v = barOf(this, bar)->value();
    // The vertical maximum can lie past the last row when the totals line is shown, so the value
    // is held to LastRow and can serve as a row index as long as there are rows.
    return bar == 1 ? std::min(v, std::max(m_model.LastRow, 0)) : v;
}

void EditGrid::setSBValue(int bar, int value) {
    // A request is dropped without notice if the bar is hidden or a horizontal target lies within
    // the frozen columns. Loops that scroll until something comes into view must therefore have a
    // bound of their own.
    if (!SBVisible(bar)) return;
    if (bar == 0 && value <= m_p.FreezeAtCol) return;
    if (value == SBValue(bar)) return;
    m_settingScroll = true;
    barOf(this, bar)->setValue(value);
    m_settingScroll = false;
}

void EditGrid::setSBVisible(int bar, bool shown) {
    if (bar == 0) m_horzBarShown = shown;
    else m_vertBarShown = shown;
    const Qt::ScrollBarPolicy policy = shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    // A policy change lays the scroll area out anew and can resize the viewport at once.
    // resizeEvent returns early while this flag is set; otherwise it would start a Refresh from
    // inside the bar update.
    m_settingScroll = true;
    if (bar == 0) {
        if (horizontalScrollBarPolicy() != policy) setHorizontalScrollBarPolicy(policy);
    } else if (verticalScrollBarPolicy() != policy) {
        setVerticalScrollBarPolicy(policy);
    }
    m_settingScroll = false;
}

void EditGrid::setSBStyle(int look) {
    // The widget style draws every bar alike: the look is only remembered.
    if (m_useStandardBars) return;
    m_flatLook = look;
}

int EditGrid::SBLargeChange(int eBar) const { return barOf(this, eBar)->pageStep(); }

void EditGrid::setSBLargeChange(int eBar, int iLargeChange) { barOf(this, eBar)->setPageStep(iLargeChange); }

void EditGrid::setScrollBarStyle(int v) {
    m_p.ScrollBarStyle = v;
    notify("ScrollBarStyle");
    // Both bars go off first, then those allowed by ScrollBars come on whether or not the content
    // needs them; the next UpdateScrollBars decides by need again. From here on setSBStyle leaves
    // m_flatLook unchanged.
    setSBVisible(0, false);
    setSBVisible(1, false);
    m_useStandardBars = true;
    if (m_p.ScrollBars == 0) {
        setSBVisible(0, true);
    } else if (m_p.ScrollBars == 1) {
        setSBVisible(1, true);
    } else {
        setSBVisible(0, true);
        setSBVisible(1, true);
    }
}

void EditGrid::setScrollTrack(bool v) {
    m_p.ScrollTrack = v;
    notify("ScrollTrack");
    horizontalScrollBar()->setTracking(v);
    verticalScrollBar()->setTracking(v);
}

// One step of scrolling during a drag: 1 goes up, 2 goes down, any other value stops the timer, as
// does reaching the end of the bar's range.
void EditGrid::DragAutoScroll(int direction) {
    if (direction != 1 && direction != 2) {
        StopAutoScroll();
        return;
    }
    m_autoScrollDir = direction;
    const int top = SBValue(1);
    if (direction == 1) {
        if (SBMin(1) >= top) {
            StopAutoScroll();
            return;
        }
        // VisibleRowAbove searches from m_model.Row, so Row must be put on the top row before the
        // call. With multiple selection Row keeps that value; otherwise it moves on to the new
        // top.
        m_model.Row = top;
        const int newTop = VisibleRowAbove(1, 0);
        setSBValue(1, newTop);
        if (m_p.MultiSelect != 0) {
            m_model.setSelected(m_model.rowAt(newTop), true);
        } else {
            m_model.Row = newTop;
            int from = -1, to = -1;
            SelectRowRange(false, from, to);
            m_model.setSelected(m_model.rowAt(newTop), true);
        }
    } else {
        if (top >= SBMax(1)) {
            StopAutoScroll();
            return;
        }
        const int n = RowsPerPage();
        m_model.Row = top;
        const int newTop = VisibleRowBelow(1, 0);
        setSBValue(1, newTop);
        if (m_p.MultiSelect != 0) {
            // Going down, the whole page is selected, not just the row that came into view, and
            // the range is cut at LastRow. With single selection the row at the page's end is
            // taken: newTop 5 and 10 rows per page give row 14.
            for (int p = newTop; p <= std::min(newTop + n, m_model.LastRow); ++p)
                m_model.setSelected(m_model.rowAt(p), true);
        } else {
            m_model.Row = std::min(newTop + n - 1, m_model.LastRow);
            int from = -1, to = -1;
            SelectRowRange(false, from, to);
            m_model.setSelected(m_model.rowAt(m_model.Row), true);
        }
    }
    emit RowColChanged();
    emit SelectionChanged();
    emit Scroll();
    repaint();
    // Further steps follow every 25 ms until a mouse move, press or release ends the drag.
    if (!m_autoScrollTimer->isActive()) m_autoScrollTimer->start();
}

void EditGrid::StopAutoScroll() {
    m_autoScrollDir = 0;
    if (m_autoScrollTimer) m_autoScrollTimer->stop();
}

// ---- rows and columns for navigation ---------------------------------------------------------

int EditGrid::VisibleRowBelow(int step, int allowLocked) const {
    // Searches from step rows below the current one for a visible, unlocked row. If none
    // qualifies, the last row is returned although it may be hidden or locked. step must be
    // positive: 0 would loop forever on a row that does not qualify.
    const int last = m_model.LastRow;
    int p = m_model.Row;
    if (p < last) p += step;
    auto qualifies = [&](int q) {
        const GridRow& r = m_model.rowAt(q);
        // allowLocked is tested as a bit mask: locked rows are admitted only if it contains
        // GridBits::Locked, not for just any nonzero value.
        return r.Visible && (!(r.Flags & GridBits::Locked) || (allowLocked & GridBits::Locked));
    };
    while (p >= 0 && p <= last) {
        if (qualifies(p)) return p;
        p += step;
    }
    return last;
}

// The mirror of VisibleRowBelow: the start is held at row 0, and row 0 is also the answer when
// nothing qualifies.
int EditGrid::VisibleRowAbove(int step, int allowLocked) const {
    int p = m_model.Row;
    if (p > 0) p = std::max(p - step, 0);
    auto qualifies = [&](int q) {
        const GridRow& r = m_model.rowAt(q);
        return r.Visible && (!(r.Flags & GridBits::Locked) || (allowLocked & GridBits::Locked));
    };
    while (p >= 0 && p <= m_model.LastRow) {
        if (qualifies(p)) return p;
        p -= step;
    }
    return 0;
}

// The searches fall back to the first or last row without checking its lock, so the result is
// tested again here. A locked row at the edge ends the loop and is returned, which callers must
// expect.
int EditGrid::FindUnlockedRow(bool moveUp) const {
    int row = moveUp ? VisibleRowAbove(1, 0) : VisibleRowBelow(1, 0);
    while (RowLocked(row)) {
        if (moveUp ? row <= 0 : row >= m_model.LastRow) break;
        row += moveUp ? -1 : 1;
    }
    return row;
}

int EditGrid::EditableColAfter(bool startOver) {
    const int last = m_model.columnCount() - 1;
    if (last < 0) return -1;
    // Past the last column the search wraps to position 0. With four columns, CurCol 1 and
    // position 2 locked, it returns 3. After a full circle without a visible, unlocked column it
    // returns the candidate itself; the result is also kept in m_pendingCol.
    const int candidate = (startOver || m_model.CurCol >= last) ? 0 : m_model.CurCol + 1;
    int p = candidate;
    do {
        const GridColumn& c = m_model.ColumnTable[size_t(m_model.ColumnOrder[size_t(p)])];
        if (c.Visible && !c.Locked) break;
        p = p >= last ? 0 : p + 1;
    } while (p != candidate);
    m_pendingCol = p;
    return p;
}

int EditGrid::EditableColBefore(bool startFromEnd) {
    const int last = m_model.columnCount() - 1;
    if (last < 0) return -1;
    const int candidate = (startFromEnd || m_model.CurCol < 1) ? last : m_model.CurCol - 1;
    int p = candidate;
    do {
        const GridColumn& c = m_model.ColumnTable[size_t(m_model.ColumnOrder[size_t(p)])];
        if (c.Visible && !c.Locked) break;
        p = p <= 0 ? last : p - 1;
    } while (p != candidate);
    m_pendingCol = p;
    return p;
}

// Looks up ColumnOrder in reverse. An index that is not found gives 0, the same as the column
// shown first.
int EditGrid::ColDisplayPos(int colIndex) const {
    for (int p = 0; p < m_model.columnCount(); ++p)
        if (m_model.ColumnOrder[size_t(p)] == colIndex) return p;
    return 0;
}

int EditGrid::RowsPerPage() const {
    if (m_defaultRowHeight <= 0) return 0;
    const int inner = viewport()->height() - m_metrics.HeaderHeight - (m_p.BorderStyle == 1 ? 4 : 0);
    // An estimate from the default height, whatever the rows' real heights, rounded rather than
    // cut: 270 pixels at 20 per row are 13.5 and count as 14, so the last row may be only partly
    // in view.
    return roundEven(double(inner) / m_defaultRowHeight);
}

// first is the row at the top of the view, -1 standing for the current scroll position. Rows above
// it give -1; a row past LastRow gives the bottom edge of the last row.
int EditGrid::RowTop(int row, int first) const {
    if (first == -1) first = SBValue(1);
    if (row < first) return -1;
    int y = m_metrics.HeaderHeight;
    for (int p = first; p < row && p <= m_model.LastRow; ++p)
        if (m_model.rowAt(p).Visible) y += m_model.rowAt(p).Height;
    return y;
}

// ---- point lookup ----------------------------------------------------------------------------

int EditGrid::ColumnAtX(double x) const {
    if (m_model.columnCount() == 0) return 0;
    const int first = SBValue(0);
    int left = 0;
    for (int i = 0; i < m_model.columnCount(); ++i) {
        if (i < first && i > m_p.FreezeAtCol) continue;
        const GridColumn& c = m_model.ColumnTable[size_t(m_model.ColumnOrder[size_t(i)])];
        if (!c.Visible) continue;
        // left leaves out the row number width, which is added in the upper bound together with 4
        // pixels of tolerance. With columns of 50 pixels and no row numbers, x 52 still hits
        // position 0 and x 55 hits position 1.
        if (x > left && x <= left + c.WidthPx + m_rowNumberWidth + 4) return i;
        left += c.WidthPx;
    }
    return -1;
}

int EditGrid::RowAtY(double y) const {
    if (m_model.LastRow < 0) return -1;
    int bottom = 0;
    if (m_metrics.HeaderHeight > 0) {
        if (y <= m_metrics.HeaderHeight) return -1;
        bottom = m_metrics.HeaderHeight;
    }
    for (int i = SBValue(1); i <= m_model.LastRow; ++i) {
        const GridRow& r = m_model.rowAt(i);
        if (r.Visible) bottom += r.Height;
        // An edge belongs to the row above it: with a header of 20 and rows of 20, y 40 is the top
        // row and y 41 the next. Below the last row the result is -1.
        if (y <= bottom) return i;
    }
    return -1;
}

// Adds up visible rows from row upwards and returns the first that no longer fits. With a viewport
// of 220, header and rows of 20, row 50 gives 40, as rows 50 to 41 fill it exactly. -1 means
// everything up to row 0 fits.
int EditGrid::PageUpRow(int row) const {
    if (row < 0) return row;
    int total = m_metrics.HeaderHeight;
    for (int r = std::min(row, m_model.LastRow); r >= 0; --r) {
        const GridRow& gr = m_model.rowAt(r);
        if (!gr.Visible) continue;
        total += gr.Height;
        if (viewport()->height() < total) return r;
    }
    return -1;
}

// ---- current cell ----------------------------------------------------------------------------

bool EditGrid::SetCurrentCell(int r, int c, bool scroll, bool commit) {
    // A standing m_rowMoveRefused turns down every call; this method sets the flag but does not
    // clear it. False is also returned for a locked row and for the cell that is already current.
    if (m_model.LastRow < 0 || m_rowMoveRefused) return false;
    // Brings r into the range of existing rows for the lock test alone; the real r is checked
    // further down.
    const int probe = r < 0 ? std::max(m_model.Row, 0) : std::min(r, m_model.LastRow);
    if (m_model.rowAt(probe).Flags & GridBits::Locked) return false;
    if (c == m_model.CurCol && r == m_model.Row) return false;
    if (c != -1) {
        const bool exists = c >= 0 && c < m_model.columnCount();
        const GridColumn* col = exists ? &m_model.ColumnTable[size_t(m_model.ColumnOrder[size_t(c)])] : nullptr;
        // A column that is missing, hidden or locked does not end the move: the current column is
        // kept, the refusal noted, and the row part goes on. -1 passes unchecked.
        if (!col || !col->Visible || col->Locked) {
            c = m_model.CurCol;
            m_colMoveRefused = true;
        }
    }
    if (r != -1) {
        if (r < 0 || r > m_model.LastRow || !m_model.rowAt(r).Visible) {
            r = m_model.Row;
            m_rowMoveRefused = true;
        }
    }
    // Without commit the position is only checked and, if asked for, scrolled to; Row and CurCol
    // stay as they are.
    if (commit) {
        m_model.CurCol = c;
        m_model.Row = r;
        emit RowColChanged();
    }
    if (scroll) {
        if (c >= 0 && c < m_model.columnCount()) {
            QRect ext;
            ColumnExtent(c, ext);
            if (ext.left() < m_rowNumberWidth) {
                // The count bounds the loop because setSBValue may refuse to move. It stops only
                // once the column lies past the row number edge, so a scrollable column before it
                // comes into view as well.
                for (int n = SBValue(0) - SBMin(0) + 1; n > 0; --n) {
                    if (ext.left() > m_rowNumberWidth) break;
                    setSBValue(0, SBValue(0) - 1);
                    ColumnExtent(c, ext);
                }
            } else {
                for (int n = SBMax(0) - SBValue(0) + 1; n > 0; --n) {
                    if (viewport()->width() > ext.right() + 1) break;
                    setSBValue(0, SBValue(0) + 1);
                    ColumnExtent(c, ext);
                }
            }
            // Back at the start, a bar kept only for scrolling back may no longer be needed.
            if (SBValue(0) == SBMin(0)) UpdateScrollBars();
        }
        const int top = SBValue(1);
        // The vertical bar moves by one row per call, however far away r lies: with top 0 and 10
        // rows per page, row 10 makes the top 1.
        if (r >= 0 && r < top) setSBValue(1, top - 1);
        else if (r > top + RowsPerPage() - 1) setSBValue(1, top + 1);
        emit Scroll();
    }
    return true;
}

// ---- measures --------------------------------------------------------------------------------

int EditGrid::VisibleWidth() {
    // The bars are left alone while painting, since changing them would alter the layout being
    // drawn. The result is in twips whatever ScaleUnits says.
    if (!m_paintActive) UpdateScrollBars();
    const double T = TwipsPerPixelX();
    return roundEven((viewport()->width() - 1 - m_rowNumberWidth) * T);
}

int EditGrid::VisibleHeight() {
    if (!m_paintActive) UpdateScrollBars();
    return roundEven(viewport()->height() * TwipsPerPixelY());
}

QString EditGrid::WrapText(const QString& text, int width, int maxLines, const QFont* font) const {
    const QFontMetricsF fm(font ? *font : m_font, viewport());
    QString t = trimBlanks(text);
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    QString line, done;
    int breakAt = 0, lines = 0;
    auto isWordChar = [](QChar ch) {
        const char16_t u = ch.unicode();
        return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
    };
    for (const QChar ch : t) {
        line += ch;
        // breakAt is the length of the line up to its last possible break. Digits and letters
        // outside A to Z count as breaks too, while a long run of plain letters is not cut until a
        // break follows it.
        if (!isWordChar(ch)) breakAt = int(line.size());
        if (fm.horizontalAdvance(line) >= width && breakAt > 0) {
            if (!done.isEmpty()) done += QStringLiteral("\r\n");
            done += trimBlanks(line.left(breakAt));
            line = trimBlanks(line.mid(breakAt));
            breakAt = 0;
            if (maxLines != -1) ++lines;
        }
        if (maxLines != -1 && lines == maxLines) break;
    }
    if (maxLines == -1) {
        if (done.isEmpty()) return line;
        return line.isEmpty() ? done : done + QStringLiteral("\r\n") + line;
    }
    if (lines < maxLines) {
        if (done.isEmpty()) return trimBlanks(line);
        return done + QStringLiteral("\r\n") + trimBlanks(line);
    }
    // The limit is reached: the unfinished rest loses its last character, then the joined text
    // loses three more for the dots. "alpha beta" with rest "ga" becomes "alpha beta g" and ends
    // as "alpha bet...".
    if (!line.isEmpty()) line = QLatin1Char(' ') + line.left(line.size() - 1);
    const QString all = done + line;
    if (all.size() <= 3) return QStringLiteral("...");
    return trimBlanks(all.left(all.size() - 3)) + QStringLiteral("...");
}

// ---- window events ---------------------------------------------------------------------------

void EditGrid::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    // Resizes caused by the grid's own bar changes or by a running Refresh stop here; otherwise
    // Refresh would be entered again from within itself.
    if (m_inRefresh || m_settingScroll) return;
    if (m_model.Row >= 0) setSBValue(1, m_model.Row);
    else if (m_model.LastRow >= 0) setSBValue(1, 0);
    Refresh();
}

void EditGrid::scrollContentsBy(int dx, int) {
    if (m_settingScroll) return;
    const int msg = dx != 0 ? GridMsg::HScroll : GridMsg::VScroll;
    // The bar has already moved, so the window's own handling is empty, and handlers receive a
    // null event. With a hook on this message, before or after, the repaint below is left to the
    // handler.
    routeMessage(msg, nullptr, [] {});
    // Unhandled, the grid still shows where its bars now stand.
    if (!hookWants(msg, true) && !hookWants(msg, false)) repaint();
}

void EditGrid::changeEvent(QEvent* e) {
    if (e->type() == QEvent::StyleChange) {
        // A style change goes through the hook, so a handler can keep the base class from seeing
        // it; other changes go straight to the base class.
        routeMessage(GridMsg::ThemeChanged, e, [this, e] { QAbstractScrollArea::changeEvent(e); });
        return;
    }
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::PaletteChange) repaint();
}

} // namespace vantrel
