// The mouse over the grid: header sort, column resize and swap by dragging, cell clicks, check boxes.
#include "EditGridTestUtil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

using namespace vantrel;
using vantrel::testing_grid::columnTexts;

namespace {

// Drives the grid with synthetic mouse and wheel events, then checks what changed: row order,
// column widths, cursor shape, selection, edit state and the signals sent. The fixture fills three
// columns and three rows first and turns Redraw on last, so that widths and row tops are computed
// before a test asks for them. Tests aim by the grid's own geometry through the point helpers,
// which must be asked again once a width has changed. Signal spies are attached after the setup
// and before the gesture they count. The wheel test alone builds a taller grid of its own.
std::unique_ptr<EditGrid> mouseGrid() {
    auto g = testing_grid::shownGrid(500, 300);
    g->AddColumn(QStringLiteral("Name"), 1500);
    g->AddColumn(QStringLiteral("Fee"), 1200, 6, GridType::Number);
    g->AddColumn(QStringLiteral("Paid"), 900, 4, GridType::CheckBox);
    g->AddItem(QStringLiteral("Mehta\t300\tFalse"));
    g->AddItem(QStringLiteral("Anand\t150\tFalse"));
    g->AddItem(QStringLiteral("Kumar\t500\tTrue"));
    g->setRedraw(true);
    g->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(g.get()));
    return g;
}

// A move with buttons held, as the pointer drags.
void drag(QWidget* w, QPoint at, Qt::MouseButtons held) {
    // A move has no button of its own, so the event's button is NoButton and the pressed ones go
    // in the held set. sendEvent delivers before it returns, so the grid has handled the move by
    // the next line.
    QMouseEvent e(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

QPoint headerPoint(const EditGrid& g, int pos, int dx = 0) {
    QRect ext;
    g.ColumnExtent(pos, ext);
    return QPoint(ext.left() + ext.width() / 2 + dx, g.Metrics().HeaderHeight / 2);
}

// The position on screen goes through ColumnOrder to an index into ColumnTable: with the order {1,
// 0, 2}, position 0 reads entry 1. LeftPx does not include the row-number strip, so its width is
// added.
int rightEdge(const EditGrid& g, int pos) {
    QRect ext;
    g.ColumnExtent(pos, ext);
    return g.RowNumberWidth() + g.model().ColumnTable[size_t(g.model().ColumnOrder[size_t(pos)])].LeftPx
        + g.model().ColumnTable[size_t(g.model().ColumnOrder[size_t(pos)])].WidthPx;
}

} // namespace

TEST(EditGridMouse, HeaderClicksCycleTheSort) {
    auto g = mouseGrid();
    g->setAllowColumnSort(true);
    QSignalSpy clicks(g.get(), &EditGrid::ColumnClick);
    QWidget* vp = g->viewport();
    // The rows were added as Mehta, Anand, Kumar, which is neither ascending nor descending, so
    // the three results below cannot be mistaken for one another.
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, headerPoint(*g, 0));
    EXPECT_EQ(columnTexts(*g, 0), (QStringList{"Anand", "Kumar", "Mehta"}));
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, headerPoint(*g, 0));
    EXPECT_EQ(columnTexts(*g, 0), (QStringList{"Mehta", "Kumar", "Anand"}));
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, headerPoint(*g, 0));
    EXPECT_EQ(columnTexts(*g, 0), (QStringList{"Mehta", "Anand", "Kumar"})) << "the third click restores the order";
    EXPECT_EQ(clicks.count(), 3);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 0);
}

TEST(EditGridMouse, DraggingAColumnBorderResizesIt) {
    auto g = mouseGrid();
    QSignalSpy sized(g.get(), &EditGrid::ColumnSizeChanged);
    QWidget* vp = g->viewport();
    const int before = g->model().ColumnTable[0].WidthPx;
    // Taken before the drag, because the border moves with the width.
    const int border = rightEdge(*g, 0);
    const int y = g->Metrics().HeaderHeight / 2;
    QTest::mouseMove(vp, QPoint(border + 4, y));
    EXPECT_NE(vp->cursor().shape(), Qt::SizeHorCursor) << "4 pixels away is off the border";
    QTest::mouseMove(vp, QPoint(border + 3, y));
    EXPECT_EQ(vp->cursor().shape(), Qt::SizeHorCursor);
    // The press lands 3 pixels right of the border and the release 43 right of it. The width must
    // grow by the 40 pixels travelled, not jump to where the pointer is.
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, QPoint(border + 3, y));
    drag(vp, QPoint(border + 43, y), Qt::LeftButton);
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, QPoint(border + 43, y));
    EXPECT_EQ(g->model().ColumnTable[0].WidthPx, before + 40);
    EXPECT_GE(sized.count(), 1);
    EXPECT_EQ(sized.last().at(0).toInt(), 0);

    // A width of 4 or less is never taken.
    QTest::mouseMove(vp, QPoint(rightEdge(*g, 0), y));
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, QPoint(rightEdge(*g, 0), y));
    // One single move asks for a width of about 3 pixels. With steps in between, the column would
    // have shrunk on the way and would not keep before + 40.
    drag(vp, QPoint(g->RowNumberWidth() + 3, y), Qt::LeftButton);
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, QPoint(g->RowNumberWidth() + 3, y));
    EXPECT_EQ(g->model().ColumnTable[0].WidthPx, before + 40);
}

TEST(EditGridMouse, DraggingAHeaderSwapsTwoColumns) {
    auto g = mouseGrid();
    g->setAllowColumnSwap(true);
    QSignalSpy order(g.get(), &EditGrid::ColumnOrderChanged);
    QSignalSpy clicks(g.get(), &EditGrid::ColumnClick);
    QWidget* vp = g->viewport();
    const QPoint from = headerPoint(*g, 0);
    const QPoint to = headerPoint(*g, 1);
    QTest::mouseMove(vp, from);
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, from);
    // Two moves: the first stays 5 pixels from the press, inside the same header, and the second
    // reaches the header at position 1, where the release makes the swap.
    drag(vp, from + QPoint(5, 0), Qt::LeftButton);
    drag(vp, to, Qt::LeftButton);
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_EQ(g->model().ColumnOrder, (std::vector<int>{1, 0, 2}));
    // ASSERT rather than EXPECT: the next lines index the first recorded signal, which must exist.
    ASSERT_EQ(order.count(), 1);
    EXPECT_EQ(order.at(0).at(0).toInt(), 1);
    EXPECT_EQ(order.at(0).at(1).toInt(), 0);
    EXPECT_EQ(clicks.count(), 0) << "a swap is no column click";
}

TEST(EditGridMouse, ClickingACellMakesItCurrentAndTogglesACheckBox) {
    auto g = mouseGrid();
    g->setAllowEdit(true);
    QWidget* vp = g->viewport();
    QSignalSpy click(g.get(), &EditGrid::CellClick);
    QRect ext;
    g->ColumnExtent(1, ext);
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, QPoint(ext.center().x(), g->RowTop(2) + 5));
    EXPECT_EQ(g->Row(), 2);
    EXPECT_EQ(g->Col(), 1);
    ASSERT_EQ(click.count(), 1);
    EXPECT_EQ(click.at(0).at(0).toInt(), 2);

    // Row 1 holds False in its check box column, so a single click in the middle of the box must
    // give True and mark the cell as changed.
    const QRect box = g->CellElementRect(1, 2, g->RowTop(1), 1);
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, box.center());
    EXPECT_EQ(g->CellText(1, 2), QStringLiteral("True"));
    EXPECT_TRUE(g->CellChanged(1, 2));

    // A double click (its first click included) opens the editor on the cell.
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, QPoint(ext.center().x(), g->RowTop(0) + 5));
    QTest::mouseDClick(vp, Qt::LeftButton, Qt::NoModifier, QPoint(ext.center().x(), g->RowTop(0) + 5));
    EXPECT_TRUE(g->EditPending());
    EXPECT_EQ(g->EditRow(), 0);
}

TEST(EditGridMouse, WheelScrollsThreeRowsAndClosesAnEdit) {
    auto g = testing_grid::shownGrid(300, 150);
    g->AddColumn(QStringLiteral("n"), 1500);
    for (int i = 0; i < 40; ++i) g->AddItem(QString::number(i));
    g->setRedraw(true);
    g->setAllowEdit(true);
    g->setSBValue(1, 10);
    ASSERT_EQ(g->SBValue(1), 10);
    QSignalSpy scrolled(g.get(), &EditGrid::Scroll);
    // The editor opens on row 10, the top row at this moment, so there is an edit for the wheel to
    // close.
    g->ForceCellEdit(10, 0);
    // An angle delta of 120 is one notch of an ordinary wheel, turned away from the user: the top
    // row goes from 10 to 7, with one Scroll signal for the whole step.
    QWheelEvent forward(QPointF(20, 60), g->viewport()->mapToGlobal(QPointF(20, 60)), QPoint(), QPoint(0, 120),
                        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(g->viewport(), &forward);
    EXPECT_EQ(g->SBValue(1), 7);
    EXPECT_FALSE(g->EditPending()) << "scrolling commits the edit";
    EXPECT_EQ(scrolled.count(), 1);
    // From top row 7 the next three visible rows upwards are 3, 2 and 1, so the same notch now
    // ends at 1 instead of 4.
    for (int r = 4; r <= 6; ++r) g->setRowVisible(r, false);
    QApplication::sendEvent(g->viewport(), &forward);
    EXPECT_EQ(g->SBValue(1), 1) << "hidden rows are passed by the same step";
}

TEST(EditGridMouse, AClickOnALockedRowIsReportedButOpensNoEdit) {
    auto g = mouseGrid();
    g->setAllowEdit(true);
    g->setEditTrigger(52 | 8);   // a single click opens the editor
    g->setRowLocked(1, true);
    QWidget* vp = g->viewport();
    QRect ext;
    g->ColumnExtent(0, ext);
    // A click on an open row first: it opens the editor there; Escape closes it again.
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, QPoint(ext.center().x(), g->RowTop(0) + 5));
    // Shows that this trigger does open an editor on a single click; otherwise the check on the
    // locked row would pass for the wrong reason.
    ASSERT_TRUE(g->EditPending());
    g->CancelEdit();

    // The spies start after the click on the open row, so they count the locked row's click alone.
    QSignalSpy clicks(g.get(), &EditGrid::Click);
    QSignalSpy cellClicks(g.get(), &EditGrid::CellClick);
    QSignalSpy ups(g.get(), &EditGrid::MouseUp);
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ShiftModifier, QPoint(ext.center().x(), g->RowTop(1) + 5));
    EXPECT_EQ(clicks.count(), 1);
    ASSERT_EQ(cellClicks.count(), 1);
    EXPECT_EQ(cellClicks.at(0).at(0).toInt(), 1) << "the row under the mouse";
    EXPECT_EQ(cellClicks.at(0).at(1).toInt(), 0);
    EXPECT_EQ(ups.count(), 0) << "the release over a locked row raises no MouseUp";
    EXPECT_FALSE(g->EditPending()) << "a locked row opens no editor";
    // Row 0 became current with the first click; the click on row 1 must not move it.
    EXPECT_EQ(g->Row(), 0) << "the current cell stays";
}

namespace {

QPoint rowPoint(const EditGrid& g, int row) {
    QRect ext;
    g.ColumnExtent(0, ext);
    return QPoint(ext.center().x(), g.RowTop(row) + g.DefaultRowHeight() / 2);
}

// The selected rows as a string of 0 and 1, top row first.
QString selectedRows(const EditGrid& g) {
    QString s;
    for (int r = 0; r < g.Rows(); ++r) s += g.RowSelected(r) ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

} // namespace

// A press selects by the selection mode and the keys held; a right press keeps a selection it falls
// in, so a menu acts on it.
TEST(EditGridMouse, PressesSelectByModeAndKeys) {
    // One click and what must hold after it: the selected rows as 0s and 1s, and how many
    // SelectionChanged signals this click alone sends.
    struct Press {
        Qt::MouseButton button;
        Qt::KeyboardModifiers keys;
        int row;
        const char* selected;
        int selectionEvents;
    };
    // The presses of a case run in order on one grid, each starting from the selection the last
    // one left. In mode 2, rows 0, 2 and 0 again give 100, 101 and 001.
    struct Case {
        const char* what;
        int multiSelect;
        std::vector<Press> presses;
    };
    const Qt::KeyboardModifiers none;
    const Case cases[] = {
        {"single: a plain press on the selected row changes nothing; Ctrl on it leaves none", 0,
         {{Qt::LeftButton, none, 1, "010", 1}, {Qt::LeftButton, none, 1, "010", 0},
          {Qt::LeftButton, Qt::ControlModifier, 1, "000", 1}}},
        {"multiple: Shift without a current row selects from the first row", 1,
         {{Qt::LeftButton, Qt::ShiftModifier, 2, "111", 1}}},
        {"multiple: Ctrl adds a row, a plain press keeps only its own", 1,
         {{Qt::LeftButton, none, 0, "100", 1}, {Qt::LeftButton, Qt::ControlModifier, 2, "101", 1},
          {Qt::LeftButton, none, 1, "010", 1}}},
        {"mode 2: every press inverts its row, Shift or not", 2,
         {{Qt::LeftButton, none, 0, "100", 1}, {Qt::LeftButton, none, 2, "101", 1},
          {Qt::LeftButton, Qt::ShiftModifier, 0, "001", 1}}},
        {"right press: inside the selection it stays, elsewhere its row alone", 1,
         {{Qt::LeftButton, none, 0, "100", 1}, {Qt::LeftButton, Qt::ControlModifier, 1, "110", 1},
          {Qt::RightButton, none, 0, "110", 0}, {Qt::RightButton, none, 2, "001", 1}}},
    };
    for (const Case& c : cases) {
        auto g = mouseGrid();
        g->setMultiSelect(c.multiSelect);
        // Cleared before the spy exists, so each case starts from 000 and the clearing itself is
        // not counted.
        g->RowUnSelect();
        QSignalSpy changed(g.get(), &EditGrid::SelectionChanged);
        for (const Press& p : c.presses) {
            // Without this the count would run on from press to press, and an expected 0 after an
            // earlier change would fail.
            changed.clear();
            QTest::mouseClick(g->viewport(), p.button, p.keys, rowPoint(*g, p.row));
            EXPECT_EQ(selectedRows(*g), QString::fromLatin1(p.selected)) << c.what << ", row " << p.row;
            EXPECT_EQ(changed.count(), p.selectionEvents) << c.what << ", row " << p.row;
        }
    }
}

// The row check box takes a press up to 15 pixels right of the row numbers, without moving the
// current cell; one pixel further the press selects the row.
TEST(EditGridMouse, RowCheckBoxZoneEndsFifteenPixelsRightOfTheRowNumbers) {
    auto g = mouseGrid();
    g->setRowCheckBoxes(true);
    g->Refresh();
    QSignalSpy toggled(g.get(), &EditGrid::RowCheckToggled);
    const int y = rowPoint(*g, 2).y();
    // Pixel 15 is the last one that belongs to the check box. Row() stays at -1, since no cell has
    // become current yet.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint(g->RowNumberWidth() + 15, y));
    EXPECT_EQ(toggled.count(), 1);
    EXPECT_TRUE(g->RowChecked(2));
    EXPECT_EQ(g->Row(), -1);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, QPoint(g->RowNumberWidth() + 16, y));
    // Still one toggle in all and the row still checked: the second press passed the box by and
    // only made row 2 current.
    EXPECT_EQ(toggled.count(), 1);
    EXPECT_TRUE(g->RowChecked(2));
    EXPECT_EQ(g->Row(), 2);
}
