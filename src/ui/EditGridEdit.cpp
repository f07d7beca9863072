// In-cell editing and the keyboard: the edit box, opening and committing an edit, the key-down and
// character handlers the grid runs for its own keys and for every key typed into the edit box.

#include "ui/EditGrid.h"
#include "ui/InputCodes.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <QLineEdit>
#include <QPalette>

#include <algorithm>

namespace vantrel {

namespace {

// The key codes the grid's handlers and events speak.
int keyCodeOf(const QKeyEvent* e) { return virtualKey(e->key()); }

// The character a key types, -1 for none.
int charOf(const QKeyEvent* e) {
    // The three keys give fixed codes whatever text their event carries, so the handlers can
    // compare with 13, 27 and 8. Tab and Backtab give -1, which makes handleKey stop after
    // GridKeyDown instead of treating them as typed characters.
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return -1;
    default: break;
    }
    const QString t = e->text();
    if (t.isEmpty()) return -1;
    return t.at(0).unicode();
}

} // namespace

int EditGrid::shiftState(Qt::KeyboardModifiers m) const { return shiftMask(m); }

// ---- the edit cycle --------------------------------------------------------------------------

bool EditGrid::editTargetValid() const {
    // m_editCol is a position in the shown order; ColumnOrder turns it into the index that
    // ColumnTable and the cells use. With ColumnOrder {2, 0, 1}, position 0 is column 2. The
    // ranges are tested first because rows and columns may have gone since the edit opened.
    if (m_editRow < 0 || m_editRow > m_model.LastRow) return false;
    if (m_editCol < 0 || m_editCol >= m_model.columnCount()) return false;
    const GridColumn& c = m_model.ColumnTable[size_t(m_model.ColumnOrder[size_t(m_editCol)])];
    return c.Visible && m_model.rowAt(m_editRow).Visible;
}

void EditGrid::hideEditor() {
    QWidget* bound = nullptr;
    if (m_editCol >= 0 && m_editCol < m_model.columnCount())
        bound = m_model.ColumnTable[size_t(m_model.ColumnOrder[size_t(m_editCol)])].BoundControl;
    QWidget* shown = bound ? bound : m_edit;
    // The focus goes back to the grid before the editor hides, since Qt would otherwise hand it to
    // some other widget. The FocusOut this causes arrives while m_editPending is still set;
    // leavesGrid then finds the grid focused, so the edit is not committed a second time.
    if (shown && shown->hasFocus()) setFocus(Qt::OtherFocusReason);
    if (bound) {
        // PlaceEditor remembered this parent when it moved the control; null means there is no
        // parent to go back to.
        if (m_boundParent) bound->setParent(m_boundParent);
        bound->hide();
        bound->removeEventFilter(this);
    }
    m_boundParent = nullptr;
    if (m_edit) m_edit->hide();
    // m_editRow and m_editCol keep their old values, so this flag alone tells whether an edit is
    // open.
    m_editPending = false;
}

// The typed text is dropped: the model stays as it was and AfterEdit is not raised.
void EditGrid::CancelEdit() { hideEditor(); }

QString EditGrid::editCase(const QString& text) const {
    if (m_editCol < 0 || m_editCol >= m_model.columnCount()) return text;
    // A filter of exactly ">" or "<" is a case rule, not a list of characters; editKeyFilter
    // leaves these two out of its test for the same reason.
    const QString& f = m_model.ColumnTable[size_t(m_model.ColumnOrder[size_t(m_editCol)])].InputFilter;
    if (f == QLatin1String(">")) return text.toUpper();
    if (f == QLatin1String("<")) return text.toLower();
    return text;
}

// Here col is the column's index, not its position, and k is changed in place, 0 meaning the
// character is dropped. With the filter "0123456789", 53 ("5") passes and 97 ("a") becomes 0.
// Backspace (8) and the full stop (46) pass whatever the filter lists. EditKeyPress is raised even
// for a dropped character.
void EditGrid::editKeyFilter(int col, int& k) {
    const QString& f = m_model.ColumnTable[size_t(col)].InputFilter;
    const bool filtering = !f.isEmpty() && f != QLatin1String("<") && f != QLatin1String(">");
    if (filtering && k != 8 && k != 46 && !f.contains(QChar(char16_t(k)))) k = 0;
    emit EditKeyPress(col, k);
}

void EditGrid::StartEdit(int row, int col) {
    // An edit still open is committed first. If the AfterEdit handler refuses it, the old editor
    // stays and no new one opens. The checks below come after this call because that handler may
    // have changed the grid.
    if (m_editPending && !UpdateCell(false)) return;
    if (!CanEdit()) return;
    if (row < 0 || row > m_model.LastRow || col < 0 || col >= m_model.columnCount()) return;
    const int k = m_model.ColumnOrder[size_t(col)];
    // A check box has no text to type; the space key in GridKeyDown toggles it.
    if (m_model.ColumnTable[size_t(k)].DataType == GridType::CheckBox) return;
    // A row a filter hid has no place on screen for an editor.
    if (!m_model.rowAt(row).Visible || !m_model.ColumnTable[size_t(k)].Visible) return;
    bool cancel = false;
    emit RequestEdit(row, k, cancel);
    if (cancel) return;
    // The screen's handler may have changed the grid under us.
    if (row > m_model.LastRow || col >= m_model.columnCount() || m_model.ColumnOrder[size_t(col)] != k) return;
    // PlaceEditor reads these two, so they are set before it is called.
    m_editRow = row;
    m_editCol = col;
    PlaceEditor();
    const GridColumn& c = m_model.ColumnTable[size_t(k)];
    const GridCell& cell = m_model.cellAt(row, k);
    QFont f = m_font;
    if (c.DataType != GridType::Progress) {
        f.setBold(cell.Flags & GridBits::Bold);
        f.setItalic(cell.Flags & GridBits::Italic);
        f.setUnderline(cell.Flags & GridBits::Underline);
    }
    if (cell.FormatIndex >= 0 && !m_model.formatOf(cell).FontName.isEmpty())
        f.setFamily(m_model.formatOf(cell).FontName);
    QWidget* editor = c.BoundControl ? c.BoundControl : static_cast<QWidget*>(m_edit);
    QPalette pal = editor->palette();
    // Which pair of roles shows depends on the widget: a line edit paints with Text and Base,
    // other controls with WindowText and Window.
    pal.setColor(QPalette::Text, toQColor(TranslateColor(m_p.ForeColorEdit)));
    pal.setColor(QPalette::WindowText, toQColor(TranslateColor(m_p.ForeColorEdit)));
    pal.setColor(QPalette::Base, toQColor(TranslateColor(m_p.BackColorEdit)));
    pal.setColor(QPalette::Window, toQColor(TranslateColor(m_p.BackColorEdit)));
    editor->setPalette(pal);
    editor->setFont(f);
    if (!c.BoundControl) {
        // Codes not listed below align right: 5 centres, 8 goes left, 6 stays right.
        const int code = cell.Alignment;
        Qt::Alignment a = Qt::AlignRight;
        if (code == 1 || code == 5 || code == 9) a = Qt::AlignHCenter;
        else if (code == 0 || code == 4 || code == 8) a = Qt::AlignLeft;
        m_edit->setAlignment(a | Qt::AlignVCenter);
        m_edit->setText(m_model.cellTextAt(row, k));
        m_edit->selectAll();
        // One box types into every column: a reader names it by the column it now edits.
        m_edit->setAccessibleName(ColHeading(k));
        m_edit->show();
        m_edit->raise();
        m_edit->setFocus(Qt::OtherFocusReason);
    } else {
        QWidget* ctrl = c.BoundControl;
        ctrl->installEventFilter(this);
        ctrl->setEnabled(true);
        ctrl->show();
        ctrl->raise();
        if (auto* combo = qobject_cast<QComboBox*>(ctrl)) combo->showPopup();
        ctrl->setFocus(Qt::OtherFocusReason);
    }
    // Set last, so that focus changes made while the editor appears, such as a combo's list
    // opening, do not count as leaving an open edit: eventFilter commits on FocusOut only when
    // this is set.
    m_editPending = true;
}

void EditGrid::PlaceEditor() {
    if (m_editRow < 0 || m_editRow > m_model.LastRow || m_editCol < 0 || m_editCol >= m_model.columnCount()) return;
    const GridColumn& c = m_model.ColumnTable[size_t(m_model.ColumnOrder[size_t(m_editCol)])];
    QRect ext;
    ColumnExtent(m_editCol, ext);
    // Example with a line width of 1: a column covering pixels 100 to 159 gives left 101 and right
    // 160, so the box is 59 wide. The first column keeps left at 100 when its text starts 4 or
    // more pixels in.
    int left = ext.left();
    const int right = ext.right() + 1;   // the column's right edge lies just past its last pixel
    const int glw = m_p.GridLineWidth;
    if (!(m_editCol == 0 && m_metrics.FirstColTextLeft >= 4)) left += glw;
    const int top = RowTop(m_editRow);
    const int rowH = m_model.rowAt(m_editRow).Height;
    if (!c.BoundControl) {
        m_edit->setGeometry(left, top + glw, right - left, rowH - glw);
        return;
    }
    QWidget* ctrl = c.BoundControl;
    // The control comes over the grid: it becomes a child of the grid's container while edited.
    QWidget* container = parentWidget() ? parentWidget() : viewport();
    if (ctrl->parentWidget() != container) {
        // The first parent is kept until hideEditor clears it, so placing the editor again during
        // the same edit cannot replace it with the container. setParent also hides the control,
        // which is why StartEdit shows it after placing.
        if (!m_boundParent) m_boundParent = ctrl->parentWidget();
        ctrl->setParent(container);
    }
    // The bits choose what follows the cell: 4 the left edge, 8 the top, 2 the width, 1 the
    // height. A value of 6 moves the control sideways and fits its width, but leaves its own top
    // and height.
    const int mc = c.MoveControl;
    const bool combo = qobject_cast<QComboBox*>(ctrl) != nullptr;
    // The cell's place is in viewport coordinates, while the control's geometry counts from its
    // new parent, hence the mapping.
    const QPoint at = viewport()->mapTo(container, QPoint(left, top + (combo ? 0 : glw)));
    QRect g = ctrl->geometry();
    if (mc & 4) g.moveLeft(at.x());
    if (mc & 8) g.moveTop(at.y());
    if (mc & 2) g.setWidth(right - left);
    // With a row 20 high and lines of 1, a combo becomes 18 high and any other control 19.
    if (mc & 1) g.setHeight(combo ? rowH - 2 * glw : rowH - glw);
    ctrl->setGeometry(g);
}

// False means that an AfterEdit handler refused the text and the editor is still open; callers
// then stay where they are. True also covers having no edit open and an edit dropped because its
// cell is gone.
bool EditGrid::UpdateCell(bool bAllowMove) {
    if (!m_editPending) return true;
    if (!editTargetValid()) {
        // The cell went away under the editor (rows cleared, column hidden): the edit is dropped.
        hideEditor();
        return true;
    }
    const int c = m_model.ColumnOrder[size_t(m_editCol)];
    const GridColumn& col = m_model.ColumnTable[size_t(c)];
    QString v;
    // With a bound control this stays true and v starts empty: the grid does not read the control
    // itself, and AfterEdit is raised whether or not anything was altered in it.
    bool changed = true;
    if (!col.BoundControl) {
        // Blanks alone count as an empty text, so typing two spaces into an empty cell is no
        // change and raises no AfterEdit.
        if (m_edit->text().trimmed().isEmpty()) m_edit->clear();
        v = m_edit->text();
        changed = v != m_model.textAt(m_editRow, c);
    }
    if (changed) {
        bool cancel = false;
        emit AfterEdit(m_editRow, c, v, cancel);
        if (cancel) return false;
        // The handler may itself have ended the edit, in which case nothing is stored, or removed
        // the row or hidden the column, which the next test catches.
        if (!m_editPending) return true;
        if (!editTargetValid()) {
            hideEditor();
            return true;
        }
    }
    // Painting stays off until the text, row height, selection and current cell agree, so no
    // half-made state is drawn. The saved value is put back at the end, so a caller that had
    // already stopped painting finds it still stopped.
    const bool wasActive = m_paintActive;
    EnablePainting(false);
    const int row = m_editRow;
    hideEditor();
    if (changed) {
        if (v.trimmed().isEmpty()) v.clear();
        m_model.replaceText(row, c, v);
        GridRow& r = m_model.rowAt(row);
        // The old height is kept for comparison: the layout is redone only when the new text made
        // the row taller or shorter.
        const int before = r.Height;
        AutoRowHeight(row);
        GridModel::SetFlagBits(r.Cells[size_t(c)].Flags, GridBits::Changed, true);
        m_cellsChanged = true;
        if (r.Height != before) RefreshOrDefer();
    }
    if (bAllowMove) {
        // EditMove 1 goes to the next editable column, 2 to the next visible row, and any other
        // value stays on the cell. The old selection is cleared and the row arrived at is
        // selected.
        int targetRow = m_model.Row;
        int targetCol = m_model.CurCol;
        if (m_p.EditMove == 1) targetCol = EditableColAfter(false);
        else if (m_p.EditMove == 2) targetRow = VisibleRowBelow(1, 0);
        int from = -1, to = -1;
        SelectRowRange(false, from, to);
        if (targetCol >= 0 && targetCol != m_model.CurCol) {
            m_model.CurCol = targetCol;
            emit RowColChanged();
        }
        // RowColSet takes a column index while CurCol is a position: with ColumnOrder {2, 0, 1}
        // and CurCol 1 it is given 0. Without a current column it gets -1.
        RowColSet(targetRow, m_model.CurCol >= 0 ? m_model.ColumnOrder[size_t(m_model.CurCol)] : -1);
        if (!(m_model.rowAt(m_model.Row).Flags & GridBits::Selected))
            m_model.setSelected(m_model.rowAt(m_model.Row), true);
    }
    m_paintActive = wasActive && m_redraw;
    if (m_paintActive && (m_metricsPending || m_scrollPending)) Refresh();
    else repaint();
    return true;
}

// The answer says that editing is allowed, not that an edit opened or closed: StartEdit may
// decline and UpdateCell may be refused. GridKeyPress therefore looks at m_editPending afterwards.
bool EditGrid::ToggleCellEdit(bool bAllowMove) {
    if (!CanEdit()) return false;
    if (m_editPending) UpdateCell(bAllowMove);
    else if (m_model.Row >= 0 && m_model.CurCol >= 0) StartEdit(m_model.Row, m_model.CurCol);
    return true;
}

void EditGrid::ForceCellEdit(int lNewRow, int lNewCol, bool bBlankCell) {
    // A row that does not exist opens nothing.
    if (lNewRow < -1 || lNewRow > m_model.LastRow) return;
    // lNewCol is a column index, and -1 stands for the current column.
    if (lNewCol == -1 && m_model.CurCol >= 0) lNewCol = m_model.ColumnOrder[size_t(m_model.CurCol)];
    RowColSet(lNewRow, lNewCol);
    if (m_model.LastRow == -1) return;
    // Without a current column the edit opens on the first column it may.
    if (m_model.CurCol < 0) m_model.CurCol = EditableColAfter(true);
    const bool allow = m_p.AllowEdit;
    // The edit counts as opened by F2 (113), so Left and Right move the caret in the box and do
    // not close it at the ends of the text.
    m_lastKeyCode = 113;
    // AllowEdit is lifted just for the CanEdit test inside StartEdit and then restored. A
    // RequestEdit handler can still refuse, and UpdateCell does not look at AllowEdit when it
    // commits.
    m_p.AllowEdit = true;
    StartEdit(m_model.Row, m_model.CurCol);
    m_p.AllowEdit = allow;
    // This empties the box, not the cell; cancelling leaves the cell's text as it was.
    if (bBlankCell && m_editPending) m_edit->clear();
}

// ---- keys ------------------------------------------------------------------------------------

bool EditGrid::GridKeyDown(int keyCode, int shift) {
    // The cases below compare Windows virtual key codes. Most settle targetRow, targetCol,
    // clearOthers, repaintFlag and consumed, and the common part after the switch moves the
    // current cell and the selection. Without consumed that part is skipped, so a new case must
    // set it to have any move carried out.
    hideTip();
    m_rowMoveRefused = m_colMoveRefused = false;
    m_lastShift = shift;
    const int arrived = keyCode;
    const bool wasActive = m_paintActive;
    EnablePainting(false);
    GridModel& m = m_model;
    int targetRow = m.Row;
    int targetCol = m.CurCol;
    bool clearOthers = true;
    bool repaintFlag = false;
    bool consumed = false;
    const bool shiftKey = shift & 1;
    const bool ctrl = shift & 2;
    const bool hasRows = m.LastRow >= 0;

    switch (keyCode) {
    case 13:
    case 27:
        m_lastKeyCode = keyCode;
        clearOthers = false;
        // With bit 32 set, GridKeyPress handles Enter and Escape from the character that follows,
        // so acting here too would handle one key twice.
        if (m_p.EditTrigger & 32) {
            consumed = true;
        } else if (keyCode == 27) {
            CancelEdit();
            consumed = true;
        } else {
            consumed = ToggleCellEdit(false);
        }
        break;
    case 45:
        m_lastKeyCode = 45;
        consumed = true;
        if (m_p.AllowInsert && !m_editPending) {
            bool cancel = false;
            emit BeforeInsert(m.Row, cancel);
            if (!cancel) {
                const int at = std::max(m.Row, 0);
                const bool had = hasRows;
                AddItem(QString(), at, false, true, false, true, 0);
                // With row 2 current, the new row takes place 2 and the old one is now row 3. Row
                // is corrected before RowColSet so that the move starts from the row that really
                // was current.
                if (had) m.Row = std::min(at + 1, m.LastRow);   // the former current row moved down
                RowColSet(at, m.CurCol >= 0 ? m.ColumnOrder[size_t(m.CurCol)] : -1);
                targetRow = at;
                emit AfterInsert(at);
                repaintFlag = true;
            }
        }
        break;
    case 46:
        // While a box is open the key is left unconsumed, so it does not touch the row or the
        // cell.
        if (!m_p.AllowDelete || m_editPending) break;
        consumed = true;
        if (!hasRows || m.Row < 0) break;
        {
            const int was = m.Row;
            bool cancel = false;
            const int k = m.CurCol >= 0 ? m.ColumnOrder[size_t(m.CurCol)] : -1;
            const bool cellFocus = m_p.FocusRectMode == 2 && k >= 0;
            // With the focus on one cell the key never takes the row: a check-box or locked cell
            // has nothing to clear, so nothing happens.
            if (cellFocus && (m.ColumnTable[size_t(k)].DataType == GridType::CheckBox || m.ColumnTable[size_t(k)].Locked)) break;
            if (cellFocus) {
                // One cancel flag runs through both signals, so a handler of either can stop the
                // clearing.
                emit BeforeEdit(was, k, cancel);
                emit BeforeDelete(was, cancel);
                if (!cancel) {
                    m.replaceText(was, k, QString());
                    QString empty;
                    bool ignored = false;
                    emit AfterEdit(was, k, empty, ignored);
                    emit AfterDelete();
                    repaintFlag = true;
                }
            } else {
                emit BeforeDelete(was, cancel);
                if (!cancel) {
                    RemoveItem(was);
                    emit AfterDelete();
                    repaintFlag = true;
                }
            }
            // After removing row 2 of several, the row that moved up into place 2 becomes current.
            // After removing the last row there is no such place, and -1 makes the final part
            // repaint without moving.
            targetRow = was > m.LastRow ? -1 : was;
        }
        break;
    case 113:
        m_lastKeyCode = 113;
        clearOthers = false;
        if (m_p.EditTrigger & 4) consumed = ToggleCellEdit(false);
        break;
    case 32:
        clearOthers = false;
        if (!hasRows || m.Row < 0) break;
        if (m_p.RowCheckBoxes) {
            // Keeps the space's own character from opening an edit or starting a search in
            // GridKeyPress; GridKeyUp clears it.
            m_keyHandled = true;
            GridRow& r = m.rowAt(m.Row);
            GridModel::SetFlagBits(r.Flags, GridBits::Checked, !(r.Flags & GridBits::Checked));
            emit RowCheckToggled(m.Row);
            repaintFlag = true;
            consumed = true;
        } else if (viewport()->cursor().shape() == Qt::PointingHandCursor && m_mouseRow >= 0 && m_mouseColPos >= 0) {
            int s = m_lastShift;
            emit CellHandClick(m_mouseRow, m.ColumnOrder[size_t(m_mouseColPos)], s);
        } else if (m.CurCol >= 0) {
            const int k = m.ColumnOrder[size_t(m.CurCol)];
            const GridColumn& c = m.ColumnTable[size_t(k)];
            if (c.DataType == GridType::Button) {
                emit CellButtonClick(m.Row, k);
            } else if (c.DataType == GridType::CheckBox && CanEdit()) {
                const int row = m.Row;
                // The new state is settled before BeforeEdit is raised, but the cell is fetched
                // again afterwards, because a handler may have changed the rows and left an
                // earlier reference dangling.
                const bool now = !(m.cellAt(row, k).Flags & GridBits::Checked);
                repaintFlag = true;
                bool cancel = false;
                emit BeforeEdit(row, k, cancel);
                if (!cancel) {
                    GridCell& cell = m.cellAt(row, k);
                    GridModel::SetFlagBits(cell.Flags, GridBits::Checked, now);
                    // The state is held twice, as the Checked flag and as the cell's text.
                    // ExportGridTo reads the text, so the two must change together.
                    QString text = now ? QStringLiteral("True") : QStringLiteral("False");
                    m.rowAt(row).setText(k, text);
                    MarkCellChanged(row, k);
                    bool ignored = false;
                    emit AfterEdit(row, k, text, ignored);
                }
                consumed = true;
            }
        }
        break;
    case 65:
        if (m_p.MultiSelect != 0 && ctrl) {
            clearOthers = false;
            m_keyHandled = true;
            int from = 0, to = -1;
            if (SelectRowRange(true, from, to)) repaintFlag = true;
            emit SelectionChanged();
            consumed = true;
        }
        break;
    case 67:
    case 86:
        // The key stays unconsumed; the flag just keeps its character out of the type-ahead search
        // and from opening an edit.
        if (ctrl) m_keyHandled = true;
        break;
    case 38:
    case 40:
        m_lastKeyCode = keyCode;
        if (m_p.MultiSelect != 0 && shiftKey) clearOthers = false;
        // An open edit is committed before the row changes. If that is refused, the key is not
        // consumed and the current row stays.
        if (UpdateCell(false)) {
            if (keyCode == 38) targetRow = m.Row < 0 ? -1 : VisibleRowAbove(1, 0);
            else if (hasRows) targetRow = VisibleRowBelow(1, 0);
            // A target outside the rows on screen is scrolled to, held to the bar's maximum: row
            // 43 with a maximum of 40 sets 40. Without a vertical bar the current row stays.
            if (targetRow >= 0 && (targetRow < m_rowFirstVisible || targetRow > m_rowLastVisible)) {
                if (SBVisible(1)) setSBValue(1, std::min(targetRow, SBMax(1)));
                else targetRow = m.Row;
            }
            consumed = true;
        }
        break;
    case 37:
    case 39:
        if (!m_editPending) {
            targetCol = keyCode == 37 ? EditableColBefore(false) : EditableColAfter(false);
            m_lastKeyCode = 0;
            // In an edit not opened by F2, an arrow at the end of the text closes the box. With
            // "120" and the caret at 3, Right commits; at 2 it is left to the box. A further
            // press, with the box closed, goes to the next column.
            consumed = true;
        } else if (m_lastKeyCode != 113) {
            // The caret counts from the selection's start, so a selected text is not at its end.
            const int caret = m_edit->hasSelectedText() ? m_edit->selectionStart() : m_edit->cursorPosition();
            const bool atEdge = keyCode == 37 ? caret == 0 : caret == m_edit->text().size();
            if (atEdge) {
                m_lastKeyCode = keyCode;
                consumed = ToggleCellEdit(false);
            }
        }
        break;
    case 33:
        m_lastKeyCode = 33;
        consumed = true;
        // During an edit the key is consumed without scrolling, so it does not reach the box.
        if (!m_editPending && m.Row != -1) {
            setSBValue(1, std::max(PageUpRow(m_rowFirstVisible), 0));
            repaintFlag = true;
        }
        break;
    case 34:
        m_lastKeyCode = 34;
        consumed = true;
        if (!m_editPending && m.Row < m.LastRow) {
            setSBValue(1, std::min(m_rowLastVisible, m.LastRow));
            repaintFlag = true;
        }
        break;
    case 36:
    case 35: {
        const bool home = keyCode == 36;
        m_lastKeyCode = keyCode;
        if (shiftKey || ctrl) {
            if (!hasRows || !UpdateCell(false)) break;
            if (shiftKey && m_p.MultiSelect != 0 && m.Row >= 0) {
                // Without this the final part would clear the range just selected. From row 3 with
                // a last row of 9, Shift+Home selects 0 to 3 and Shift+End 3 to 9; the current row
                // then moves to that end.
                clearOthers = false;
                int from = -1, to = -1;
                SelectRowRange(false, from, to);
                from = home ? 0 : m.Row;
                to = home ? m.Row : m.LastRow;
                SelectRowRange(true, from, to);
                emit SelectionChanged();
                repaintFlag = true;
            }
            targetRow = home ? 0 : m.LastRow;
            setSBValue(1, home ? SBMin(1) : SBMax(1));
            consumed = true;
        } else if (!m_editPending) {
            targetCol = home ? EditableColAfter(true) : EditableColBefore(true);
            setSBValue(0, home ? SBMin(0) : SBMax(0));
            consumed = true;
        }
        break;
    }
    default:
        break;
    }

    m_paintActive = wasActive && m_redraw;
    if (consumed) {
        // After a page key the view has moved, but the current cell and the selection stay.
        if (m_lastKeyCode == 33 || m_lastKeyCode == 34) {
            if (repaintFlag) repaint();
        } else if (targetRow != -1 && targetRow <= m.LastRow) {
            if (clearOthers && targetRow != m.Row) {
                int from = -1, to = -1;
                if (SelectRowRange(false, from, to)) repaintFlag = true;
            }
            GridRow& r = m.rowAt(targetRow);
            if (!(r.Flags & GridBits::Selected)) {
                m_model.setSelected(r, true);
                repaintFlag = true;
                emit SelectionChanged();
            }
            if (SetCurrentCell(targetRow, targetCol, true, true) || repaintFlag) repaint();
        } else if (repaintFlag) {
            repaint();
        }
    }
    // KeyDown is raised after the key has acted, consumed or not. It gets a copy that is not read
    // again, so a handler cannot alter the result.
    int copy = arrived;
    emit KeyDown(copy, shift);
    return consumed;
}

bool EditGrid::GridKeyPress(int& k) {
    if (!m_p.KeyPressEnabled) return false;
    bool swallow = false;
    // With bit 32 typing itself opens the edit. In an open edit Escape cancels, and Enter commits
    // and lets UpdateCell move on as EditMove says.
    if (m_p.EditTrigger & 32) {
        if (m_editPending) {
            if (k == 27) {
                CancelEdit();
                k = 0;
                swallow = true;
            } else if (k == 13) {
                if (ToggleCellEdit(true)) {
                    k = 0;
                    swallow = true;
                }
            }
        } else if ((k == 13 || k >= 32) && !m_keyHandled) {
            // Control characters other than Enter open no edit, nor does the character of a key
            // the grid has used already (the space that ticked a row's check box).
            if (ToggleCellEdit(false)) {
                // StartEdit may have declined, so without an open edit the current column's filter
                // is used.
                const int col = m_editPending ? m_model.ColumnOrder[size_t(m_editCol)]
                                              : (m_model.CurCol >= 0 ? m_model.ColumnOrder[size_t(m_model.CurCol)] : -1);
                if (col >= 0) editKeyFilter(col, k);
                // The typed character replaces the text StartEdit put in: "5" typed on a cell
                // holding "120" opens the box with "5" and the caret after it. Enter, or a
                // character the filter dropped, leaves the old text selected.
                if (m_editPending && k != 0 && k != 13) {
                    m_edit->setText(editCase(QString(QChar(char16_t(k)))));
                    m_edit->setCursorPosition(m_edit->text().size());
                }
            }
        }
    }
    if ((k == 13 || k == 27) && (m_p.EditTrigger & 2)) {
        k = 0;
        swallow = true;
    } else if (!m_keyHandled && !m_editPending) {
        typeAhead(k);
    }
    if (!swallow) emit KeyPress(k);
    return swallow;
}

void EditGrid::GridKeyUp(int keyCode, int shift) {
    // Both callers skip the releases of a key that repeats while held, so the flag lasts until the
    // real release and a held space does not slip through as a character.
    m_keyHandled = false;
    emit KeyUp(keyCode, shift);
    m_lastShift = shift;
}

void EditGrid::typeAhead(int k) {
    // Codes above 255 are left out: "é" (233) can start a search, a Cyrillic letter cannot.
    if (k <= 0 || k > 255 || !QChar(char16_t(k)).isLetterOrNumber()) return;
    // A key handler raises nothing: a search column the grid does not have finds no row.
    if (!hasColumn(m_p.SearchColumn)) return;
    // Keys less than a second apart build one search text, and each restarts the second: "s" then
    // "m" looks for "sm", while after a longer pause "m" starts anew.
    if (m_typeAheadClock.isValid() && m_typeAheadClock.elapsed() < 1000) m_typeAheadText += QChar(char16_t(k));
    else m_typeAheadText = QString(QChar(char16_t(k)));
    m_typeAheadClock.start();
    // Mode 4 without case takes the first row with the same first letter that does not sort before
    // the text. For "sm", "Sanders" is passed over and "Stone" is found, though it does not begin
    // with "sm".
    const int found = FindItem(m_typeAheadText, m_p.SearchColumn, 4, false, 0);
    if (found < 0) return;
    setSBValue(1, std::min(found, SBMax(1)));
    SetCurrentCell(found, m_model.CurCol, true, true);
    repaint();
}

// One key, arriving at the grid or at its editor: the key-down handler, then the character handler.
// Answers true when the key must go no further.
bool EditGrid::handleKey(QKeyEvent* e, bool inEditor) {
    const int code = keyCodeOf(e);
    const int shift = shiftState(e->modifiers());
    const bool consumed = GridKeyDown(code, shift);
    int ch = charOf(e);
    if (ch < 0) return consumed;
    // Read before GridKeyPress runs: a character that opens the box has already been put into it
    // there, and the test below stops it from being inserted twice.
    const bool editorWasOpen = m_editPending;
    const bool swallowed = GridKeyPress(ch);
    if (!inEditor || !editorWasOpen || !m_editPending) return true;
    if (swallowed || consumed || ch == 0) return true;
    const int col = m_model.ColumnOrder[size_t(m_editCol)];
    if (ch == 8) {
        // Backspace passes every input filter; the screen still hears of it and may drop it.
        editKeyFilter(col, ch);
        if (ch == 0) return true;
        // A focused box removes the character itself once the event goes on to it; without focus
        // it never sees the key, so the grid does it.
        if (QApplication::focusWidget() == m_edit) return false;
        m_edit->backspace();
        return true;
    }
    if (ch < 32) return QApplication::focusWidget() != m_edit;   // the control keys are the box's own
    editKeyFilter(col, ch);
    if (ch == 0) return true;
    // The converted character is inserted here, over any selected text, and true keeps the box
    // from adding the raw one as well.
    m_edit->insert(editCase(QString(QChar(char16_t(ch)))));
    return true;
}

void EditGrid::keyPressEvent(QKeyEvent* e) {
    // While the box is open, a key that reaches the grid is typed into the box.
    const bool toEditor = m_editPending && m_edit->isVisible();
    if (handleKey(e, toEditor)) e->accept();
    else e->ignore();
}

void EditGrid::keyReleaseEvent(QKeyEvent* e) {
    if (e->isAutoRepeat()) return;
    GridKeyUp(keyCodeOf(e), shiftState(e->modifiers()));
}

bool EditGrid::event(QEvent* e) {
    if (e->type() == QEvent::Show && m_fitWhenShown) ColForceFit();
    return QAbstractScrollArea::event(e);
}

bool EditGrid::leavesGrid(const QWidget* editor, Qt::FocusReason why) const {
    if (why == Qt::PopupFocusReason || why == Qt::ActiveWindowFocusReason || why == Qt::MenuBarFocusReason) return false;
    // By the time FocusOut arrives Qt already names the new focus widget. The grid, its children,
    // the editor and the editor's own parts count as staying; no focus widget at all counts as
    // leaving.
    const QWidget* to = QApplication::focusWidget();
    return !(to && (to == this || isAncestorOf(to) || to == editor || editor->isAncestorOf(to)));
}

bool EditGrid::eventFilter(QObject* watched, QEvent* e) {
    // A bound control is treated as an editor only while the open edit belongs to its column.
    const bool editor = watched == m_edit
        || (m_editPending && m_editCol >= 0 && m_editCol < m_model.columnCount()
            && watched == m_model.ColumnTable[size_t(m_model.ColumnOrder[size_t(m_editCol)])].BoundControl);
    if (editor) {
        switch (e->type()) {
        case QEvent::KeyPress:
            // The box's keys run through both handlers. A bound control gets the key-down handler
            // alone and keeps its characters, unless that handler consumes the key.
            if (watched == m_edit) return handleKey(static_cast<QKeyEvent*>(e), true);
            return GridKeyDown(keyCodeOf(static_cast<QKeyEvent*>(e)),
                               shiftState(static_cast<QKeyEvent*>(e)->modifiers()));
        case QEvent::KeyRelease: {
            auto* k = static_cast<QKeyEvent*>(e);
            if (!k->isAutoRepeat()) GridKeyUp(keyCodeOf(k), shiftState(k->modifiers()));
            return false;
        }
        case QEvent::MouseButtonDblClick:
            if (watched == m_edit) {
                gridDoubleClick();
                return true;
            }
            break;
        case QEvent::FocusOut:
            // An edit left for another control (a button, a box, Save) is kept as Enter keeps it;
            // a list or menu opening, or another window taking the focus, is no leaving.
            if (m_editPending && leavesGrid(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(e)->reason())) UpdateCell(false);
            break;
        default:
            break;
        }
    }
    return QAbstractScrollArea::eventFilter(watched, e);
}

// ---- files dropped on a cell --------------------------------------------------------------------

namespace {
// The first file name a drop carries; empty when it carries none.
QString droppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls()) return {};
    // Links that are not local files are passed over, so a drop of a web link and a file yields
    // the file.
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) return url.toLocalFile();
    return {};
}
} // namespace

void EditGrid::dragEnterEvent(QDragEnterEvent* e) {
    if (m_p.AllowEdit && !droppedFile(e->mimeData()).isEmpty()) e->acceptProposedAction();
}

void EditGrid::dragMoveEvent(QDragMoveEvent* e) {
    if (m_p.AllowEdit && !droppedFile(e->mimeData()).isEmpty()) e->acceptProposedAction();
}

void EditGrid::dropEvent(QDropEvent* e) {
    if (!m_p.AllowEdit) return;
    const QString path = droppedFile(e->mimeData());
    if (path.isEmpty()) return;
    const int pos = ColumnAtX(e->position().x());
    const int row = RowAtY(e->position().y());
    if (pos < 0 || row < 0 || pos >= m_model.columnCount()) return;
    // ColumnAtX gives a position in the shown order; the cell setters take the column's index.
    const int col = m_model.ColumnOrder[size_t(pos)];
    const int type = m_model.ColumnTable[size_t(col)].DataType;
    if (type == 1 || type == 3) setCellValue(row, col, path);
    else setCellText(row, col, path);
    e->acceptProposedAction();
}

} // namespace vantrel
