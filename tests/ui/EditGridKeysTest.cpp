// Keys typed on the grid and into its edit box, in an active window so the focus really moves.
#include "EditGridTestUtil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace vantrel;

namespace keys_test {

// An editable grid with row check boxes, shown and active, the focus in it.
std::unique_ptr<EditGrid> checkedRowsGrid() {
    auto g = testing_grid::shownGrid(400, 200);
    g->AddColumn(QStringLiteral("Medicine"), 2000);
    g->AddColumn(QStringLiteral("Qty"), 1000, 6, GridType::Number);
    g->AddItem(QStringLiteral("Paracetamol\t10"));
    g->AddItem(QStringLiteral("Amoxicillin\t20"));
    g->setRowCheckBoxes(true);
    g->setAllowEdit(true);
    g->setRedraw(true);
    // The window has to be active before the focus is set, or the keys sent to the focus widget
    // would not reach the grid.
    g->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(g.get()));
    g->setFocus();
    return g;
}

// Looked up anew for each step, because the focus can move from the grid to its edit box once an
// edit opens.
QWidget* focusNow() { return QApplication::focusWidget(); }

} // namespace keys_test

TEST(EditGridKeys, SpaceTicksTheRowAndTypesNothingIntoACell) {
    using namespace keys_test;
    auto g = checkedRowsGrid();
    g->RowColSet(0, 0);
    QSignalSpy toggled(g.get(), &EditGrid::RowCheckToggled);
    // One key could do two things here, tick the row or start an edit with a blank. The checks
    // below allow only the first.
    QTest::keyClick(focusNow(), Qt::Key_Space);
    EXPECT_TRUE(g->RowChecked(0));
    EXPECT_EQ(toggled.count(), 1);
    EXPECT_FALSE(g->EditPending()) << "the space that ticked the row opens no edit";
    QTest::keyClick(focusNow(), Qt::Key_Space);
    EXPECT_FALSE(g->RowChecked(0));
    EXPECT_FALSE(g->EditPending());
    EXPECT_EQ(g->CellText(0, 0), QStringLiteral("Paracetamol"));
    QTest::keyClick(focusNow(), Qt::Key_X);
    ASSERT_TRUE(g->EditPending()) << "a letter still opens the editor";
    EXPECT_EQ(g->EditBox()->text(), QStringLiteral("x"));
}

TEST(EditGridKeys, BackspaceInTheBoxReachesTheScreenWhichMayDropIt) {
    using namespace keys_test;
    auto g = checkedRowsGrid();
    g->RowColSet(1, 1);
    QList<int> heard;
    bool dropBackspace = false;
    // The key comes by reference, so a handler can change it for the grid, and setting it to 0
    // drops it. It is noted before that, so a dropped key is still in the list. Code 8 is the
    // backspace.
    QObject::connect(g.get(), &EditGrid::EditKeyPress, [&](int col, int& key) {
        EXPECT_EQ(col, 1);
        heard << key;
        if (key == 8 && dropBackspace) key = 0;
    });
    QTest::keyClicks(focusNow(), QStringLiteral("45"));
    ASSERT_TRUE(g->EditPending());
    QTest::keyClick(focusNow(), Qt::Key_Backspace);
    EXPECT_EQ(g->EditBox()->text(), QStringLiteral("4"));
    // The handler holds this flag by reference, so the change applies from the next key on. The
    // first backspace took "45" to "4", and the second must leave it there.
    dropBackspace = true;
    QTest::keyClick(focusNow(), Qt::Key_Backspace);
    EXPECT_EQ(g->EditBox()->text(), QStringLiteral("4")) << "the screen dropped it";
    // The digit that opened the edit is heard as well, not only the keys typed once the box is
    // open.
    EXPECT_EQ(heard, (QList<int>{'4', '5', 8, 8}));
}
