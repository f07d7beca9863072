// The mouse over the grid: presses, drag selection, cell clicks, header and border gestures, the
// wheel, entering and leaving, focus, and the pop-up box for a cell whose text does not fit.

#include "ui/EditGrid.h"
#include "ui/InputCodes.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

namespace vantrel {

// The grid keeps the pointer as a display position and the columns in ColumnOrder, so this maps
// one to the other: with ColumnOrder 2, 0, 1 and the pointer at position 0 the result is 2. No
// columns at all gives 0, a position outside the range gives -1.
int EditGrid::MouseCol() const {
    if (m_model.columnCount() == 0) return 0;
    if (m_mouseColPos < 0 || m_mouseColPos >= m_model.columnCount()) return -1;
    return m_model.ColumnOrder[size_t(m_mouseColPos)];
}

// Takes viewport coordinates and leaves m_mouseColPos as a display position, not a column index.
// The early return matters: while the pointer stays in one cell, its box stays up and its wait
// runs on undisturbed.
void EditGrid::trackCell(double x, double y) {
    const int col = ColumnAtX(x);
    const int row = RowAtY(y);
    if (col == m_mouseColPos && row == m_mouseRow) return;
    hideTip();
    m_mouseColPos = col;
    m_mouseRow = row;
    if (row == -1) cancelTip();
    else ScheduleCellTip(row, col);
}

// ---- press -----------------------------------------------------------------------------------

void EditGrid::mousePressEvent(QMouseEvent* e) {
    // The press goes through in a fixed order: pointer cell, then check box or cell toggle, then
    // selection, then current cell, and only then the signals. The gesture it starts is remembered
    // in m_mouseDownRow, m_leftButtonDown and m_pressedHeaderCol, which the move and release
    // handlers read.
    hideTip();
    cancelTip();
    m_rowMoveRefused = m_colMoveRefused = false;
    const int shift = shiftState(e->modifiers());
    m_lastShift = shift;
    const int button = mouseButtonCode(e->button());
    const double X = e->position().x();
    const double Y = e->position().y();
    bool selectionChanged = false;
    GridModel& m = m_model;
    if (m.LastRow >= 0) {
        m_lastKeyCode = 0;
        StopAutoScroll();
        trackCell(X, Y);
        // trackCell may just have scheduled a box for a newly entered cell; this second cancel
        // keeps it from opening over the press.
        cancelTip();
        const int col = ColumnAtX(X);
        // When borderScan has armed a row border, the press belongs to the row being resized. The
        // pointer may be up to 4 pixels below that border, where RowAtY would name the next row.
        const int row = m_resizeRow >= 0 ? m_resizeRow : RowAtY(Y);
        m_mouseDownX = int(std::lround(X));
        if (button == 1) {
            // A locked row ends the press here, before any selection change and before the
            // MouseDown signal, and m_leftButtonDown is not set by it.
            if (row != -1 && (m.rowAt(row).Flags & GridBits::Locked)) {
                m_rowMoveRefused = m_colMoveRefused = true;
                return;
            }
            m_mouseDownRow = row;
            m_leftButtonDown = true;
            bool mark = false;
            if (Y < m_metrics.HeaderHeight) {
                headerPress(X);
            } else if (row != -1 && UpdateCell(false)) {
                // The row check boxes take the strip up to 15 pixels right of the row numbers:
                // with m_rowNumberWidth 30, an X of 45 still toggles. Clearing m_leftButtonDown
                // keeps a following move from becoming a drag selection, and the row's selection
                // and the current cell stay as they are.
                if (m_p.RowCheckBoxes && X <= m_rowNumberWidth + 15) {
                    m_leftButtonDown = false;
                    GridRow& r = m.rowAt(row);
                    GridModel::SetFlagBits(r.Flags, GridBits::Checked, !(r.Flags & GridBits::Checked));
                    emit RowCheckToggled(row);
                    mark = true;
                } else {
                    if (col != -1 && CanEdit()) {
                        const int k = m.ColumnOrder[size_t(col)];
                        if (m.ColumnTable[size_t(k)].DataType == GridType::CheckBox) {
                            // Only a press on the box itself toggles the value; elsewhere in a
                            // CheckBox cell the press just selects. The rectangle supplies the top
                            // left corner, and CheckBoxSize the extent in both directions.
                            const QRect box = CellElementRect(row, col, RowTop(row), 1);
                            if (X >= box.left() && X <= box.left() + m_metrics.CheckBoxSize && Y >= box.top()
                                && Y <= box.top() + m_metrics.CheckBoxSize) {
                                mark = true;
                                bool cancel = false;
                                // The host can veto twice: through cancel here, before the new
                                // state is worked out, and again in AfterEdit, before it is
                                // stored. Nothing in the model changes until both have let it
                                // pass.
                                emit BeforeEdit(row, k, cancel);
                                if (!cancel) {
                                    const bool now = !(m.cellAt(row, k).Flags & GridBits::Checked);
                                    QString value = now ? QStringLiteral("True") : QStringLiteral("False");
                                    emit AfterEdit(row, k, value, cancel);
                                    if (!cancel) {
                                        GridCell& cell = m.cellAt(row, k);
                                        // The flag and the text hold the same state twice, so both
                                        // are written from now and must be changed together.
                                        GridModel::SetFlagBits(cell.Flags, GridBits::Checked, now);
                                        m.rowAt(row).setText(k, now ? QStringLiteral("True") : QStringLiteral("False"));
                                        MarkCellChanged(row, k);
                                    }
                                }
                            }
                        }
                    }
                    GridRow& r = m.rowAt(row);
                    // Read before the branches below clear the selection. The Ctrl branch for
                    // single selection clears everything first and would otherwise find the row
                    // unselected each time, so it could never switch a row off.
                    const bool wasSelected = r.Flags & GridBits::Selected;
                    const bool ctrl = shift & 2;
                    int from = -1, to = -1;
                    // With MultiSelect 2 each plain press toggles its row, as Ctrl does in the
                    // other multiple mode. The other rows keep their state.
                    if (m_p.MultiSelect != 0 && (ctrl || m_p.MultiSelect == 2)) {
                        m_model.setSelected(r, !wasSelected);
                        selectionChanged = true;
                    } else if (m_p.MultiSelect == 1 && (shift & 1)) {
                        bool any = SelectRowRange(false, from, to);
                        // Shift selects from the current row to the pressed one in either
                        // direction: with m.Row 7 and a press on row 3 the range is 3 to 7, and
                        // without a current row it starts at 0. This has to come before
                        // SetCurrentCell below, which is handed the pressed row.
                        from = std::min(m.Row < 0 ? 0 : m.Row, row);
                        to = std::max(m.Row < 0 ? 0 : m.Row, row);
                        any = SelectRowRange(true, from, to) || any;
                        selectionChanged = any;
                    } else if (m_p.MultiSelect != 0) {
                        SelectRowRange(false, from, to);
                        m_model.setSelected(r, true);
                        selectionChanged = true;
                    } else if (ctrl) {
                        SelectRowRange(false, from, to);
                        m_model.setSelected(r, !wasSelected);
                        selectionChanged = true;
                    } else if (!wasSelected) {
                        SelectRowRange(false, from, to);
                        m_model.setSelected(r, true);
                        selectionChanged = true;
                    }
                    if (SetCurrentCell(row, col, false, true)) mark = true;
                }
                // mark is also set when the host cancelled a check box toggle, so the cell is
                // redrawn in that case too. Button columns repaint on the press even with mark
                // false.
                if (col != -1
                    && (mark || m.ColumnTable[size_t(m.ColumnOrder[size_t(col)])].DataType == GridType::Button))
                    repaint();
            }
        } else {
            m_mouseDownRow = row;
            // The other buttons keep a multiple selection when pressed on one of its rows, so a
            // command on the selection can follow. A press on an unselected row, or with
            // MultiSelect 0, makes that row the only selected one.
            if (row != -1 && (!(m.rowAt(row).Flags & GridBits::Selected) || m_p.MultiSelect == 0)) {
                if (UpdateCell(false)) {
                    SetCurrentCell(row, col, false, true);
                    int from = -1, to = -1;
                    bool any = SelectRowRange(false, from, to);
                    GridRow& r = m.rowAt(row);
                    if (!(r.Flags & GridBits::Selected)) any = true;
                    m_model.setSelected(r, true);
                    selectionChanged = any;
                    repaint();
                }
            }
        }
    }
    // Raised after the flags and the current cell are in place, and before MouseDown, so a
    // MouseDown handler already sees the new selection.
    if (selectionChanged) emit SelectionChanged();
    emit MouseDown(button, shift, float(X), float(Y));
}

void EditGrid::headerPress(double x) {
    if (!(m_p.AllowColumnSort || m_p.AllowColumnSwap || m_p.AllowColumnDrag)) return;
    // borderScan shows this cursor over a column border. Such a press starts a resize, so no
    // header is taken as pressed and the release will not sort.
    if (viewport()->cursor().shape() == Qt::SizeHorCursor) return;
    m_pressedHeaderCol = ColumnAtX(x);
    if (m_pressedHeaderCol != -1) repaint();
}

// ---- move ------------------------------------------------------------------------------------

void EditGrid::mouseMoveEvent(QMouseEvent* e) {
    // With the left button held, the branches below are tried in order of precedence: row resize,
    // column resize, header drag, automatic scrolling, drag selection. With no button held the
    // move only looks for borders, which is what arms the next resize.
    m_colMoveRefused = false;
    const double X = e->position().x();
    const double Y = e->position().y();
    const int shift = shiftState(e->modifiers());
    const int buttons = mouseButtonsCode(e->buttons());
    GridModel& m = m_model;
    if (m.LastRow >= 0) {
        trackCell(X, Y);
        const bool headerActs = m_p.AllowColumnSort || m_p.AllowColumnSwap || m_p.AllowColumnDrag;
        if (headerActs && buttons == 0 && m_p.AllowColumnHover) {
            if (Y < m_metrics.HeaderHeight) {
                if (m_mouseColPos != m_hotHeaderCol) {
                    repaint();  // the header row normal, then the cell under the pointer hot
                    m_hotHeaderCol = m_hotHeaderDraw = m_mouseColPos;
                }
            } else if (m_hotHeaderCol != -1) {
                m_hotHeaderCol = -1;
                repaint();
            }
        }
        if (buttons == 1) {
            if (m_resizeRow >= 0) {
                // The anchor is the pointer position less the height at the start, so the
                // difference is the new height itself: height 20 grabbed at Y 100 gives anchor 80,
                // and a move to 112 gives 32. Values not above the default height are ignored, and
                // the row keeps the last one accepted.
                const int h = int(std::lround(Y - m_resizeAnchorY));
                if (h > m_defaultRowHeight) {
                    m.setHeight(m.rowAt(m_resizeRow), h);
                    repaint();
                }
            } else if (m_resizeCol >= 0) {
                const int w = int(std::lround(X - m_resizeAnchorX));
                // Widths of 4 pixels or less are ignored, so a column cannot be dragged down to
                // nothing and its border stays within reach.
                if (w > 4) {
                    const int k = m.ColumnOrder[size_t(m_resizeCol)];
                    GridColumn& c = m.ColumnTable[size_t(k)];
                    c.WidthPx = w;
                    // WidthPx is the width in pixels that borderScan adds up; Width is the same in
                    // the host's units. They must change together: at 15 twips per pixel a w of
                    // 100 is stored as 1500, and under ScaleUnits 3 as 100.
                    c.Width = float(m_p.ScaleUnits == 3 ? w : w * TwipsPerPixelX());
                    repaint();
                    emit ColumnSizeChanged(k, c.BoundControl ? c.MoveControl : 0);
                    // An open editor lies over its cell and has to be moved along when a column
                    // changes width.
                    if (m_editPending) PlaceEditor();
                }
            } else if (m_mouseDownRow == -1) {
                if (!m_editPending) {
                    // One piece of code serves both gestures: source refers to the swap field if
                    // swapping is allowed, otherwise to the drag field, so swapping wins when both
                    // are on. The release handler tells the gestures apart by which field is set.
                    int& source = m_p.AllowColumnSwap ? m_swapFromCol : m_dragFromCol;
                    if (m_p.AllowColumnSwap || m_p.AllowColumnDrag) {
                        // The first move only turns the pressed header into the source column;
                        // later moves set the offset from the press. A press at 50 and a pointer
                        // at 80 give 30.
                        if (m_pressedHeaderCol >= 0 && source == -1) source = m_pressedHeaderCol;
                        else if (source >= 0) m_dragOffset = int(std::lround(X)) - m_mouseDownX;
                        repaint();
                    }
                }
            } else if (Y < 0 && m_leftButtonDown) {
                // Scrolling starts only above the viewport's top or below its bottom, and only if
                // that direction is not running yet, so repeated moves do not start it over. Over
                // the header, between 0 and HeaderHeight, a row drag does not scroll.
                if (m_autoScrollDir != 1) DragAutoScroll(1);
            } else if (Y > viewport()->height() && m_leftButtonDown) {
                if (m_autoScrollDir != 2) DragAutoScroll(2);
            } else if (shift == 0 && m_leftButtonDown && m_mouseRow >= 0) {
                if (m_autoScrollDir == 0) {
                    int from = -1, to = -1;
                    // The range is built anew on each move, cleared first and then set from the
                    // pressed row to the pointer's row. That is how dragging back shrinks it:
                    // pressed on 4, a pointer at 2 selects 2 to 4, and back at 3 it selects 3 to
                    // 4.
                    SelectRowRange(false, from, to);
                    if (m_p.MultiSelect != 0) {
                        from = std::min(m_mouseDownRow, m_mouseRow);
                        to = std::max(m_mouseDownRow, m_mouseRow);
                        SelectRowRange(true, from, to);
                    } else {
                        m_model.setSelected(m.rowAt(m_mouseRow), true);
                    }
                    if (SetCurrentCell(m_mouseRow, m_mouseColPos, false, true)) {
                        emit SelectionChanged();
                        repaint();
                    }
                } else {
                    // The move that brings the pointer back over the rows only stops the
                    // scrolling; the selection follows the pointer again from the next move.
                    StopAutoScroll();
                }
            }
        } else if (buttons == 0) {
            borderScan(X, Y);
        }
        // Skipped while a border is armed, since the arrow or hand would replace the sizing cursor
        // that borderScan has just set.
        if (m_mouseRow != -1 && m_resizeRow < 0 && m_resizeCol < 0) {
            bool hand = false;
            if (m_mouseColPos >= 0 && m_mouseColPos < m.columnCount()) {
                const GridCell& cell = m.cellAt(m_mouseRow, m.ColumnOrder[size_t(m_mouseColPos)]);
                hand = cell.FormatIndex >= 0 && m.formatOf(cell).HandPointer;
            }
            const Qt::CursorShape want = hand ? Qt::PointingHandCursor : Qt::ArrowCursor;
            if (viewport()->cursor().shape() != want) viewport()->setCursor(want);
        }
    }
    emit MouseMove(buttons, shift, float(X), float(Y));
}

// Arms at most one border for the next press: columns are looked for only over the header, rows
// only over the body. The fields set here stay until the next scan or the release, and the cursor
// shape is itself state, read by headerPress and gridDoubleClick.
void EditGrid::borderScan(double x, double y) {
    Qt::CursorShape shape = Qt::ArrowCursor;
    m_resizeCol = -1;
    m_resizeRow = -1;
    GridModel& m = m_model;
    if (m_mouseRow == -1 && m_p.AllowColumnResizing) {
        int right = m_rowNumberWidth;
        const int first = SBValue(0);
        for (int i = 0; i < m.columnCount(); ++i) {
            // Columns scrolled off to the left take no room, but the frozen ones stay in view.
            // With first 5 and FreezeAtCol 1, positions 0 and 1 are counted and then 5 onwards.
            if (i < first && i > m_p.FreezeAtCol) continue;
            const GridColumn& c = m.ColumnTable[size_t(m.ColumnOrder[size_t(i)])];
            if (!c.Visible) continue;
            right += c.WidthPx;
            // The catch zone is open at both ends: a border at 120 takes x from 117 to 123 in
            // whole pixels. The first border that fits wins, so the column further left is the one
            // resized.
            if (right - 4 < x && x < right + 4) {
                shape = Qt::SizeHorCursor;
                m_resizeCol = i;
                m_resizeAnchorX = int(std::lround(x - c.WidthPx));
                break;
            }
        }
    } else if (m_mouseRow != -1 && m_p.AllowRowResizing) {
        int bottom = m_metrics.HeaderHeight;
        for (int i = SBValue(1); i <= m.LastRow; ++i) {
            if (m.rowAt(i).Visible) bottom += m.rowAt(i).Height;
            if (bottom - 4 < y && y < bottom + 4) {
                // Stepping back 8 pixels lands above the border whichever side of it the pointer
                // is on: for a border at 100, y 103 gives 95 and y 97 gives 89. A result in the
                // header has no row to resize, and the arrow stays.
                const int r = RowAtY(y - 8);
                if (r < 0) break;
                shape = Qt::SizeVerCursor;
                m_resizeRow = r;
                m_resizeAnchorY = int(std::lround(y - m.rowAt(r).Height));
                break;
            }
        }
    }
    if (viewport()->cursor().shape() != shape) viewport()->setCursor(shape);
}

// ---- release ---------------------------------------------------------------------------------

void EditGrid::mouseReleaseEvent(QMouseEvent* e) {
    // Ends whatever gesture the press and moves began. At most one of swap, column move, resize,
    // header click or cell click is carried out, then the gesture state is cleared, and only then
    // come MouseUp and the click signals.
    GridModel& m = m_model;
    if (m.columnCount() == 0) return;
    const double X = e->position().x();
    const double Y = e->position().y();
    const int shift = shiftState(e->modifiers());
    const int button = mouseButtonCode(e->button());
    if (m.LastRow >= 0) trackCell(X, Y);
    if (button == 1) {
        const int col = ColumnAtX(X);
        const int row = RowAtY(Y);
        if (row != -1 && (m.rowAt(row).Flags & GridBits::Locked)) {
            m_rowMoveRefused = m_colMoveRefused = true;
            SelectedClearAll();
            RowColSet(-1, -1);
            if (col != -1) emit ColumnClick(m.ColumnOrder[size_t(col)]);
            m_leftButtonDown = false;
            // This path returns early, so it has to clear the gesture fields itself; left
            // standing, they would make the next move or release continue a finished gesture.
            m_pressedHeaderCol = m_swapFromCol = m_dragFromCol = m_resizeCol = m_resizeRow = -1;
            StopAutoScroll();
            // No MouseUp, but the click itself is still the host's: Click and CellClick, no edit.
            if (!m_afterDoubleClick) gridClick();
            m_afterDoubleClick = false;
            return;
        }
        if (m_swapFromCol >= 0) {
            // A drop outside the columns leaves the order alone. A drop on the source column
            // itself swaps it with itself and still raises ColumnOrderChanged.
            if (col >= 0) {
                std::swap(m.ColumnOrder[size_t(m_swapFromCol)], m.ColumnOrder[size_t(col)]);
                const int from = m_swapFromCol;
                m_swapFromCol = -1;
                Refresh();
                emit ColumnOrderChanged(col, from);
            }
        } else if (m_dragFromCol >= 0) {
            if (col != m_dragFromCol && col != -1) {
                // CurCol is a display position and would point at another column after the move,
                // so the column's own index is kept and its position looked up again afterwards.
                const int keepCol = m.CurCol >= 0 ? m.ColumnOrder[size_t(m.CurCol)] : -1;
                const int k = m.ColumnOrder[size_t(m_dragFromCol)];
                // Erasing first makes col the final position in both directions: with A, B, C, D,
                // moving position 0 to 2 leaves B, C, D and then gives B, C, A, D.
                m.ColumnOrder.erase(m.ColumnOrder.begin() + m_dragFromCol);
                m.ColumnOrder.insert(m.ColumnOrder.begin() + col, k);
                if (keepCol >= 0) m.CurCol = ColDisplayPos(keepCol);
                const int from = m_dragFromCol;
                m_dragFromCol = -1;
                Refresh();
                emit ColumnOrderChanged(col, from);
            }
        } else if (m_resizeCol >= 0 || m_resizeRow >= 0) {
            UpdateScrollBars();
            repaint();
        } else if (row == -1) {
            // The sort comes before ColumnClick, so the handler finds the rows in their new order.
            // ColumnClick is raised even when the press was on another header and nothing was
            // sorted.
            headerRelease(col, shift);
            if (col != -1) emit ColumnClick(m.ColumnOrder[size_t(col)]);
        } else if (m_mouseDownRow == -1) {
            repaint();
        } else if (m_mouseRow >= 0 && m_mouseColPos >= 0) {
            cellClick(X, Y);
        }
    }
    m_leftButtonDown = false;
    // This part lies outside the left button test, so CellButtonClick and CellHandClick are raised
    // for a release of any button. Both carry the column index, not the display position.
    if (m_mouseRow != -1 && m_mouseColPos != -1 && m_mouseColPos < m.columnCount()) {
        const int k = m.ColumnOrder[size_t(m_mouseColPos)];
        if (m.ColumnTable[size_t(k)].DataType == GridType::Button) {
            repaint();
            emit CellButtonClick(m_mouseRow, k);
        }
        if (viewport()->cursor().shape() == Qt::PointingHandCursor) {
            // m_lastShift still holds the modifiers of the press here; it takes those of the
            // release further down. The local copy keeps a handler's change out of the field.
            int s = m_lastShift;
            emit CellHandClick(m_mouseRow, k, s);
        }
    } else if (m_mouseDownRow == -1) {
        repaint();
    }
    // Cleared before MouseUp and the click signals go out, so a handler that repaints or opens a
    // dialog does not find a gesture still in progress.
    m_pressedHeaderCol = m_swapFromCol = m_dragFromCol = m_resizeCol = m_resizeRow = -1;
    m_dragOffset = 0;
    StopAutoScroll();
    // The header row is drawn normal again: no cell stays hot until the pointer moves.
    if (m_mouseDownRow == -1) {
        m_hotHeaderCol = -1;
        repaint();
    }
    emit MouseUp(button, shift, float(X), float(Y));
    // Has to come before gridClick, which passes m_lastShift on: CellClick reports the modifiers
    // held at the release.
    m_lastShift = shift;
    if (button == 1 && !m_afterDoubleClick) gridClick();
    m_afterDoubleClick = false;
}

void EditGrid::cellClick(double x, double y) {
    GridModel& m = m_model;
    m_lastNavCol = m_mouseColPos;
    const int k = m.ColumnOrder[size_t(m_mouseColPos)];
    const GridCell& cell = m.cellAt(m_mouseRow, k);
    const QRect r = CellElementRect(m_mouseRow, m_mouseColPos, RowTop(m_mouseRow), 2);
    const bool onImage = x >= r.left() && x <= r.left() + m_metrics.ImageWidth && y >= r.top() && y <= r.top() + m_metrics.ImageHeight;
    // A picture from the cell's format takes precedence: such a cell never reaches the expand
    // branch, even when it wraps its text. A click beside its picture raises only ColumnClick.
    if (cell.FormatIndex >= 0 && m.formatOf(cell).Image != 0) {
        if (onImage) emit CellImageClick(m_mouseRow, k);
    } else if ((cell.Flags & GridBits::WordWrap) && m_p.AllowWordWrap && m_expandRowImage > 0 && onImage) {
        // The expand picture: a one-line row is fitted to its text, a taller one goes back to one line.
        const int oneLine = 2 * m_p.MinVerticalOffset + m_metrics.TextHeight + 2;
        // With MinVerticalOffset 1 and TextHeight 13, one line is 2 + 13 + 2 = 17. A row of 43 is
        // set to 17, and a row of exactly 17 is handed -1 to be fitted.
        setRowHeight(m_mouseRow, m.rowAt(m_mouseRow).Height != oneLine ? float(oneLine) : -1.0f);
    }
    emit ColumnClick(k);
}

void EditGrid::headerRelease(int col, int shift) {
    GridModel& m = m_model;
    // Only a release on the header that was pressed counts; sliding off to another header calls
    // the sort off.
    if (col != m_pressedHeaderCol || col == -1) return;
    if (!m_p.AllowColumnSort) {
        repaint();
        return;
    }
    const int c = m.ColumnOrder[size_t(col)];
    // Ctrl makes the clicked column the second key and keeps the first with its stored state. Its
    // SortState is reset to 0 unless it already was the second key, so a newly chosen column does
    // not start from an old state.
    if ((shift & 2) && m.SortCol1 != -1) {
        if (c != m.SortCol2) m.ColumnTable[size_t(c)].SortState = 0;
        Sort(m.SortCol1, m.ColumnTable[size_t(m.SortCol1)].SortState, c, -1);
    } else {
        // A plain click on a new column makes it the first key and drops the second. Clicking the
        // present first key again keeps the second, which is passed on with its stored state.
        if (c != m.SortCol1) {
            m.ColumnTable[size_t(c)].SortState = 0;
            m.SortCol2 = -1;
        }
        if (m.SortCol2 != -1) Sort(c, -1, m.SortCol2, m.ColumnTable[size_t(m.SortCol2)].SortState);
        else Sort(c, -1, -1, -1);
    }
    RowColSet(-1, c);
}

// Editing is toggled before the signals, so handlers of Click and CellClick see the editor's state
// after the click. A press on the header raises neither. CellClick carries the display position of
// the column, unlike CellButtonClick.
void EditGrid::gridClick() {
    if (m_mouseRow != -1 && m_mouseRow <= m_model.LastRow && !(m_model.rowAt(m_mouseRow).Flags & GridBits::Locked)
        && (m_p.EditTrigger & 8))
        ToggleCellEdit(false);
    if (m_mouseDownRow != -1) {
        emit Click();
        int s = m_lastShift;
        emit CellClick(m_mouseRow, m_mouseColPos, s);
    }
}

void EditGrid::gridDoubleClick() {
    if (m_mouseRow != -1 && m_mouseRow <= m_model.LastRow && !(m_model.rowAt(m_mouseRow).Flags & GridBits::Locked)
        && (m_p.EditTrigger & 16)) {
        m_lastKeyCode = 113;
        ToggleCellEdit(false);
    }
    // The sizing cursor shows that the pointer is on a header border; the double click then fits
    // the column and replaces DblClick. An armed m_resizeCol is preferred, since just right of a
    // border the pointer is already over the next column.
    if (m_mouseDownRow == -1 && viewport()->cursor().shape() == Qt::SizeHorCursor && m_p.AllowColumnResizing
        && m_mouseColPos >= 0 && m_mouseColPos < m_model.columnCount()) {
        const int pos = m_resizeCol >= 0 ? m_resizeCol : m_mouseColPos;
        ColWidthAutoSize(m_model.ColumnOrder[size_t(pos)]);
        repaint();
    } else {
        emit DblClick();
    }
}

void EditGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        // Qt delivers the second press of a quick pair here instead of to mousePressEvent, so for
        // the other buttons it is passed on as an ordinary press.
        mousePressEvent(e);
        return;
    }
    trackCell(e->position().x(), e->position().y());
    // The press of a double click is the double click itself; its release raises no second Click.
    m_afterDoubleClick = true;
    gridDoubleClick();
}

// ---- wheel, scrolling, focus, entering and leaving -------------------------------------------

int EditGrid::lineStepTarget(int bar, bool up, int rows) const {
    // Works out the target without scrolling. Bar 1 counts rows, where rows must be above 0, as
    // the step over hidden rows would not advance otherwise. Bar 0 ignores rows and goes to the
    // next usable column.
    const GridModel& m = m_model;
    const int pos = SBValue(bar);
    if (bar == 1) {
        if (m.LastRow < 0) return pos;
        // Hidden rows are passed in whole steps, not one by one: from 10 down by 3 the target is
        // 13, and if 13 is hidden, 16. Running off either end stops at the first or last row,
        // within the bar's limits.
        int p = up ? pos - rows : pos + rows;
        while (p >= 0 && p <= m.LastRow && !m.rowAt(p).Visible) p += up ? -rows : rows;
        if (up) return std::max(p < 0 ? 0 : p, SBMin(1));
        return std::min(p > m.LastRow ? m.LastRow : p, SBMax(1));
    }
    const int n = m.columnCount();
    if (n == 0) return pos;
    auto usable = [&m](int i) {
        const GridColumn& c = m.ColumnTable[size_t(m.ColumnOrder[size_t(i)])];
        return c.Visible && !c.Locked;
    };
    int p = pos;
    if (up) {
        // The search runs in a circle and ends back at pos if no other column is both visible and
        // unlocked. Having wrapped shows in the comparison after it: going up, a p above pos means
        // nothing usable was left on that side, and the target becomes the start.
        do { p = p <= 0 ? n - 1 : p - 1; } while (p != pos && !usable(p));
        return std::max(p > pos ? 0 : p, SBMin(0));
    }
    do { p = p >= n - 1 ? 0 : p + 1; } while (p != pos && !usable(p));
    return std::min(p < pos ? SBMax(0) : p, SBMax(0));
}

void EditGrid::wheelScroll(bool forward, bool columns) {
    const int bar = columns ? 0 : 1;
    const int before0 = SBValue(0), before1 = SBValue(1);
    m_lastKeyCode = 0;
    hideTip();
    if (!SBVisible(bar)) return;
    setSBValue(bar, lineStepTarget(bar, forward, 3));
    // At the end of the range the clamped target equals the old value, and then no repaint and no
    // Scroll signal follow.
    if (SBValue(0) == before0 && SBValue(1) == before1) return;
    UpdateCell(false);
    repaint();
    emit Scroll();
}

// The empty callable stands where the other handlers pass the base class one, so the scroll area's
// own wheel scrolling is not run from here and the grid does not move twice.
void EditGrid::wheelEvent(QWheelEvent* e) { routeMessage(GridMsg::MouseWheel, e, [] {}); }

void EditGrid::focusInEvent(QFocusEvent* e) {
    routeMessage(GridMsg::SetFocus, e, [this, e] { QAbstractScrollArea::focusInEvent(e); });
}

void EditGrid::focusOutEvent(QFocusEvent* e) {
    routeMessage(GridMsg::KillFocus, e, [this, e] { QAbstractScrollArea::focusOutEvent(e); });
}

// Entering arrives as MouseMove; m_mouseInside in OnWindowMessage turns it into a single
// MouseEnter until the pointer has left again.
void EditGrid::enterEvent(QEnterEvent* e) {
    routeMessage(GridMsg::MouseMove, e, [this, e] { QAbstractScrollArea::enterEvent(e); });
}

void EditGrid::leaveEvent(QEvent* e) {
    routeMessage(GridMsg::MouseLeave, e, [this, e] { QAbstractScrollArea::leaveEvent(e); });
}

void EditGrid::OnWindowMessage(bool, bool&, qintptr&, QObject*, int msg, QEvent* e, qintptr&) {
    switch (msg) {
    case GridMsg::SetFocus:
        if (m_p.FocusRectHide && (m_mouseInside || m_englishUser)) PaintGrid(m_paintActive, false);
        break;
    case GridMsg::KillFocus:
        if (m_p.FocusRectHide && (!m_mouseInside || m_englishUser)) PaintGrid(m_paintActive, true);
        break;
    case GridMsg::MouseWheel: {
        auto* w = static_cast<QWheelEvent*>(e);
        if (m_model.LastRow < 0) return;
        const int delta = w->angleDelta().y() != 0 ? w->angleDelta().y() : w->angleDelta().x();
        if (delta == 0) return;
        // Only the sign of delta counts: an event of 120 and one of 240 both move one step of 3
        // rows. With Ctrl held the step goes over columns instead.
        wheelScroll(delta > 0, w->modifiers() & Qt::ControlModifier);
        w->accept();
        break;
    }
    case GridMsg::MouseMove:
        if (m_mouseInside) return;
        m_mouseInside = true;
        emit MouseEnter();
        break;
    case GridMsg::MouseLeave:
        if (!m_mouseInside) return;
        m_mouseInside = false;
        hideTip();
        cancelTip();
        // Drops the hand or sizing cursor along with the hot header; without a further move over
        // the grid nothing else would reset them.
        viewport()->unsetCursor();
        m_hotHeaderCol = -1;
        repaint();
        emit MouseLeave();
        break;
    case GridMsg::HScroll:
    case GridMsg::VScroll:
        m_lastKeyCode = 0;
        hideTip();
        UpdateCell(false);
        // laid out before the screen hears of it: RowFirstVisible already tells the new top
        repaint();
        emit Scroll();
        break;
    case GridMsg::ThemeChanged:
        // The host hears of the change first, so settings it makes in its handler are in place
        // when the colours are applied.
        emit ThemeChanged();
        ApplyThemeColor();
        repaint();
        break;
    default:
        break;
    }
}

// ---- the pop-up box of a truncated cell ------------------------------------------------------

void EditGrid::hideTip() {
    if (m_tip && m_tip->isVisible()) m_tip->hide();
}

void EditGrid::ScheduleCellTip(int row, int col) {
    // One wait runs at a time: entering another cell while m_tipWaiting is set starts no second
    // one. Both row and col may be -1 here, and col is a display position.
    if (!m_p.AutoToolTips || m_tipWaiting || row < 0 || col < 0 || m_editPending) return;
    if (row > m_model.LastRow || col >= m_model.columnCount()) return;
    const int k = m_model.ColumnOrder[size_t(col)];
    if (m_model.ColumnTable[size_t(k)].DataType == GridType::CheckBox) return;
    if (m_model.textAt(row, k).isEmpty()) return;
    m_tipWaiting = true;
    // A cancel left standing ends this wait at once, unshown; the wait's end clears it.
    m_tipTimer->start(m_tipCancel ? 0 : 1500);
}

// A cancelled wait ends as soon as the events in hand are handled, so that the next cell can
// start one of its own.
void EditGrid::cancelTip() {
    m_tipCancel = true;
    if (m_tipWaiting) m_tipTimer->start(0);
}

void EditGrid::ShowCellTip(int r, int c) {
    if (r == -1) return;
    hideTip();
    const GridModel& m = m_model;
    // Checked again although ScheduleCellTip did so, because editing may have begun or rows and
    // columns gone while the wait ran.
    if (m_editPending || r < 0 || c < 0 || r > m.LastRow || c >= m.columnCount()) return;
    const int k = m.ColumnOrder[size_t(c)];
    const GridColumn& col = m.ColumnTable[size_t(k)];
    const GridCell& cell = m.cellAt(r, k);
    if (m.textAt(r, k).isEmpty() || col.DataType == GridType::CheckBox) return;
    QFont f = m_font;
    // The box must measure with the cell's own style and family; with the plain grid font a bold
    // text could pass as fitting while it is cut off in the cell.
    f.setBold(cell.Flags & GridBits::Bold);
    f.setItalic(cell.Flags & GridBits::Italic);
    if (cell.FormatIndex >= 0 && !m.formatOf(cell).FontName.isEmpty()) f.setFamily(m.formatOf(cell).FontName);
    const QFontMetricsF fm(f, viewport());
    const QString text = displayText(col, m.cellTextAt(r, k));
    // A margin in proportion to the font: if the eight letters are 84 pixels wide, pad is 6.
    const int pad = int(std::nearbyint(fm.horizontalAdvance(QStringLiteral("ABCDWXYZ")) / 14.0));
    const int vpad = 2 * m_p.MinVerticalOffset + 2;
    const int rowH = m.rowAt(r).Height;
    int tipW = int(std::lround(fm.horizontalAdvance(text)));
    int avail = col.WidthPx;
    if (k == 0 && m_metrics.FirstColTextLeft >= 4) avail -= m_metrics.FirstColTextLeft;
    // Taken before pad and picture are subtracted, so the box is laid out at least as wide as the
    // cell's text area.
    tipW = std::max(tipW, avail);
    avail -= pad;
    if (cell.FormatIndex >= 0 && m.formatOf(cell).Image != 0) avail -= m_metrics.ImageWidth;
    bool truncated;
    if ((cell.Flags & GridBits::WordWrap) && m_p.AllowWordWrap) {
        // A row tall enough for more than one line shows the expand picture beside the text.
        if (rowH > m_metrics.TextHeight + vpad && m_expandRowImage > 0) avail -= pad + m_metrics.ImageWidth;
        avail -= 2;
        // Without a painter and with CalcRect the call only measures. Wrapped text counts as cut
        // off if it is too high or too wide: two lines of 26 pixels with vpad 4 need 30, so a row
        // of 17 is not enough.
        const QRect need = PaintText(nullptr, f, text, QRect(0, 0, col.WidthPx, 0), GridText::CalcRect | GridText::WordBreak);
        truncated = rowH < need.height() + vpad || avail < need.width() + pad;
    } else {
        const QRect need = PaintText(nullptr, f, text, QRect(0, 0, col.WidthPx, 0), GridText::CalcRect | GridText::SingleLine);
        // The margin counts on both sides, off avail above and added here: a column of 84 with pad
        // 4 and no picture leaves 80, so a text of 78 needs 82 and gets the box.
        truncated = need.width() + pad > avail;
    }
    if (!truncated) return;
    QRect ext;
    ColumnExtent(c, ext);
    const QPoint at = viewport()->mapToGlobal(QPoint(ext.left(), RowTop(r)));
    const QScreen* screen = QGuiApplication::primaryScreen();
    // QRect::right() is the last pixel inside, hence the 1: on a screen from 0 to 1919 a cell at
    // 1700 has 220 pixels. A text of 300 then gets 220 less two pads and is wrapped, with 10 as
    // the least width.
    const int room = screen ? screen->geometry().right() + 1 - at.x() : tipW;
    bool forced = false;
    if (room < tipW) {
        tipW = std::max(room - 2 * pad, 10);
        forced = true;
    }
    const QRect measured = PaintText(nullptr, f, text, QRect(0, 0, tipW, 0), GridText::CalcRect | GridText::WordBreak);
    // The box lies on the cell's top left; its text rectangle runs from 3 pixels right of the
    // box's left (2, or -1 past the first column) to 6 pixels before its right.
    const int boxLeft = c == 0 ? 2 : -1;
    const int boxRight = measured.width() + 2 * pad + 3;
    // The box covers at least the whole cell: in a row of 17 a text of 13 gives 17, while one of
    // 26 with vpad 4 gives 30.
    const int boxBottom = measured.height() < rowH ? rowH : measured.height() + vpad;
    const bool wrap = forced || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
    m_tip->setFont(f);
    m_tip->setWordWrap(wrap);
    Qt::Alignment a;
    const int code = cell.Alignment;
    if (wrap) {
        a = Qt::AlignLeft | Qt::AlignTop;
    } else {
        // The low two bits choose left, centre or right, the next two top, centre or bottom. Code
        // 6 is 2 + 4, so right and vertically centred.
        a = (code & 3) == 1 ? Qt::AlignHCenter : (code & 3) == 0 ? Qt::AlignLeft : Qt::AlignRight;
        a |= (code & 12) == 4 ? Qt::AlignVCenter : (code & 12) == 8 ? Qt::AlignBottom : Qt::AlignTop;
    }
    m_tip->setAlignment(a);
    const int frame = m_tip->frameWidth();
    // The frame already takes up part of the right gap, so it is subtracted: a frame of 1 leaves
    // 4, and a wide one stops at 0 instead of going negative.
    m_tip->setContentsMargins(boxLeft + 3, 0, std::max(6 - 2 * frame, 0), 0);
    m_tip->setText(text);
    // The position comes from mapToGlobal, so m_tip has to be a window of its own; as a child of
    // the viewport it would land in the wrong place.
    m_tip->setGeometry(at.x(), at.y(), boxRight, boxBottom);
    m_tip->show();
    m_tip->raise();
}

} // namespace vantrel
