// Where the editor of a cell lies: the grid's own box, and a screen's control bound to a column.
#include "EditGridTestUtil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

using namespace vantrel;

namespace {

// A shown parent with the grid and a line edit as siblings, so the geometry of both is in the
// coordinates of the screen. The screen owns both children and deletes them; the raw pointers only
// reach them. The line edit starts hidden, so its being visible later shows that an edit opened
// it.
struct PlacementScreen {
    QWidget screen;
    EditGrid* grid = nullptr;
    QLineEdit* bound = nullptr;
    PlacementScreen() {
        grid = new EditGrid(&screen);
        grid->setGeometry(10, 20, 400, 200);
        bound = new QLineEdit(&screen);
        bound->setGeometry(300, 250, 50, 30);
        bound->hide();
        screen.resize(460, 300);
        screen.show();
        grid->AddColumn(QStringLiteral("Name"), 1500);
        grid->AddColumn(QStringLiteral("Dose"), 1200);
        grid->AddItem(QStringLiteral("Ravi\t1-0-1"));
        grid->AddItem(QStringLiteral("Sita\t0-0-1"));
        grid->setRedraw(true);
        grid->setAllowEdit(true);
        grid->Refresh();
    }
};

} // namespace

// The third argument of BindControl is a set of bits: 0 leaves the control where it is, 2 gives it
// the width of the cell, 15 all four dimensions. Each stage ends its edit with UpdateCell before
// the control is bound again.
TEST(EditGridPlacement, ABoundControlTakesOnlyTheDimensionsItsBitsAllow) {
    PlacementScreen s;
    EditGrid& g = *s.grid;
    const QRect untouched = s.bound->geometry();
    g.BindControl(1, s.bound, 0);
    g.ForceCellEdit(1, 1);
    ASSERT_TRUE(g.EditPending());
    EXPECT_EQ(s.bound->geometry(), untouched) << "MoveControl 0 moves and sizes nothing";
    EXPECT_TRUE(s.bound->isVisible());
    ASSERT_TRUE(g.UpdateCell(false));

    g.BindControl(1, s.bound, 15);
    g.ForceCellEdit(1, 1);
    QRect ext;
    g.ColumnExtent(1, ext);
    const int glw = g.GridLineWidth();
    // The column extent and row top are in viewport coordinates, the control's geometry in those
    // of the screen, hence the mapping. The line width is added to the position and taken off the
    // size, which keeps the control off the grid lines.
    const QPoint cell = g.viewport()->mapTo(&s.screen, QPoint(ext.left() + glw, g.RowTop(1) + glw));
    EXPECT_EQ(s.bound->geometry(),
              QRect(cell, QSize(g.model().ColumnTable[1].WidthPx - glw, int(g.RowHeight(1)) - glw)));
    ASSERT_TRUE(g.UpdateCell(false));

    g.BindControl(1, s.bound, 2);   // the width only
    // The stage before left the control on the cell, so it is put back first; otherwise an
    // unwanted move could not be told from none.
    s.bound->setGeometry(untouched);
    g.ForceCellEdit(0, 1);
    EXPECT_EQ(s.bound->geometry(), QRect(untouched.topLeft(), QSize(g.model().ColumnTable[1].WidthPx - glw,
                                                                      untouched.height())));
}

TEST(EditGridPlacement, TheEditorFollowsItsColumnWhileItIsResized) {
    PlacementScreen s;
    EditGrid& g = *s.grid;
    g.ForceCellEdit(0, 1);
    ASSERT_TRUE(g.EditPending());
    QWidget* vp = g.viewport();
    // Right border of column 1 in the viewport; it holds only while the grid is not scrolled
    // sideways.
    const int border = g.RowNumberWidth() + g.model().ColumnTable[1].LeftPx + g.model().ColumnTable[1].WidthPx;
    const int y = g.Metrics().HeaderHeight / 2;
    const int before = g.model().ColumnTable[1].WidthPx;
    QTest::mouseMove(vp, QPoint(border + 2, y));
    QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, QPoint(border + 2, y));
    // Both distances count from the press, not from the move before: the second step expects
    // before + 25, not before + 35.
    for (int dx : {10, 25}) {
        // A move changes no button, hence NoButton, while the held left button marks it as a drag.
        // sendEvent delivers it at once, so the widths can be read right after.
        QMouseEvent move(QEvent::MouseMove, QPointF(border + 2 + dx, y), vp->mapToGlobal(QPointF(border + 2 + dx, y)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &move);
        EXPECT_EQ(g.model().ColumnTable[1].WidthPx, before + dx);
        EXPECT_EQ(g.EditBox()->width(), before + dx - g.GridLineWidth()) << dx;
    }
    // 27 is the press offset 2 plus the last distance 25, so the release adds no further width.
    QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, QPoint(border + 27, y));
    EXPECT_TRUE(g.EditPending()) << "a resize does not end the edit";
}
