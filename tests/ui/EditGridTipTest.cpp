// The pop-up box of a cell whose text does not fit: where it lies, how big it is, how its text runs,
// and the wait before it shows.
#include "EditGridTestUtil.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

using namespace vantrel;

namespace {

std::unique_ptr<EditGrid> tipGrid() {
    auto g = testing_grid::shownGrid(360, 200);
    g->setScaleUnits(3);
    g->AddColumn(QStringLiteral("Code"), 60);
    g->AddColumn(QStringLiteral("Narration"), 90, 6);
    g->AddItem(QStringLiteral("A1\tReceived from Ravi Kumar against bill 12"));
    g->AddItem(QStringLiteral("A2\tFirst line\r\nsecond line"));
    g->AddItem(QStringLiteral("A3\tshort"));
    g->setRedraw(true);
    g->Refresh();
    return g;
}

QPoint cellOnScreen(const EditGrid& g, int row, int pos) {
    QRect ext;
    g.ColumnExtent(pos, ext);
    return g.viewport()->mapToGlobal(QPoint(ext.left(), g.RowTop(row)));
}

} // namespace

TEST(EditGridTip, TheBoxLiesOnTheCellAndTakesItsAlignment) {
    auto g = tipGrid();
    QLabel* tip = g->ToolTipBox();
    g->ShowCellTip(0, 1);
    ASSERT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->geometry().topLeft(), cellOnScreen(*g, 0, 1)) << "on the cell's top left";
    EXPECT_EQ(tip->height(), int(g->RowHeight(0))) << "a single line is as tall as its row";
    EXPECT_GT(tip->width(), g->model().ColumnTable[1].WidthPx);
    EXPECT_FALSE(tip->wordWrap());
    EXPECT_EQ(tip->alignment(), Qt::AlignRight | Qt::AlignVCenter) << "the cell's own alignment (6)";
    EXPECT_EQ(tip->contentsMargins().left(), 2) << "3 pixels right of the box's left of -1";

    // A text with a carriage return is drawn with word breaks, taller than its row.
    g->ShowCellTip(1, 1);
    ASSERT_TRUE(tip->isVisible());
    EXPECT_TRUE(tip->wordWrap());
    EXPECT_EQ(tip->alignment(), Qt::AlignLeft | Qt::AlignTop);
    EXPECT_GT(tip->height(), int(g->RowHeight(1)));

    // A text that fits hides a box left from another cell.
    g->ShowCellTip(2, 1);
    EXPECT_FALSE(tip->isVisible());
}

TEST(EditGridTip, ACellNearTheScreensRightEdgeWrapsToTheRoomLeft) {
    auto g = tipGrid();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QRect ext;
    g->ColumnExtent(1, ext);
    // The cell starts 70 pixels before the screen's right edge.
    g->move(g->pos() + QPoint(screen.right() + 1 - 70 - cellOnScreen(*g, 0, 1).x(), 0));
    QLabel* tip = g->ToolTipBox();
    g->ShowCellTip(0, 1);
    ASSERT_TRUE(tip->isVisible());
    EXPECT_TRUE(tip->wordWrap()) << "forced to wrap";
    EXPECT_LE(tip->geometry().right(), screen.right() + 3) << "the box keeps to the room left, with its margins";
    EXPECT_GT(tip->height(), int(g->RowHeight(0)));
}

namespace {

// The middle of a cell, and of a column's header, in the viewport.
QPoint cellMiddle(const EditGrid& g, int row, int pos) {
    QRect ext;
    g.ColumnExtent(pos, ext);
    return QPoint(ext.center().x(), g.RowTop(row) + int(g.RowHeight(row)) / 2);
}

QPoint headerMiddle(const EditGrid& g, int pos) {
    QRect ext;
    g.ColumnExtent(pos, ext);
    return QPoint(ext.center().x(), (g.Metrics().CaptionHeight + g.Metrics().HeaderHeight) / 2);
}

// The pointer moved onto the second row's cell waits the whole time of its own, then shows the tip.
void expectOwnWaitOnSecondCell(EditGrid& g) {
    QTest::mouseMove(g.viewport(), cellMiddle(g, 1, 1));
    QElapsedTimer waited;
    waited.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return g.ToolTipBox()->isVisible(); }, 4000));
    EXPECT_GE(waited.elapsed(), 1400) << "the whole wait of its own";
    EXPECT_TRUE(g.ToolTipBox()->text().startsWith(QStringLiteral("First line")));
}

} // namespace

// Crossing the header cancels a wait; the cancel left standing ends the next wait unshown, and the
// wait after that shows again.
TEST(EditGridTip, ACancelLeftByTheHeaderEndsTheNextWait) {
    auto g = tipGrid();
    QLabel* tip = g->ToolTipBox();
    QTest::mouseMove(g->viewport(), headerMiddle(*g, 1));
    QTest::mouseMove(g->viewport(), cellMiddle(*g, 0, 1));
    QTest::qWait(1800);
    EXPECT_FALSE(tip->isVisible()) << "the wait on the first cell ended at once";

    expectOwnWaitOnSecondCell(*g);
}

// A press during the wait ends it there and then: the cell the pointer goes to next waits anew and
// shows its text.
TEST(EditGridTip, APressEndsTheWaitAndTheNextCellWaitsAnew) {
    auto g = tipGrid();
    QTest::mouseMove(g->viewport(), cellMiddle(*g, 0, 1));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellMiddle(*g, 0, 1));
    QTest::qWait(50);
    expectOwnWaitOnSecondCell(*g);
}
