// Keys on an editable grid with row check boxes, on the real platform: Space ticks the current row
// and types nothing into a cell; Backspace in the edit box is the screen's to hear and to drop.
#include "RealPlatform.h"

#include "ui/EditGrid.h"

#include <QLineEdit>
#include <QVBoxLayout>

using namespace vantrel;

namespace grid_keys_test {

struct CheckedGridWindow {
    QWidget window;
    EditGrid* grid = new EditGrid(&window);

    CheckedGridWindow() {
        window.setObjectName(QStringLiteral("frmGridKeys"));
        grid->setObjectName(QStringLiteral("Grid"));
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        grid->AddColumn(QStringLiteral("Medicine"), 1800);
        grid->AddColumn(QStringLiteral("Qty"), 1000, 6, GridType::Number);
        grid->AddItem(QStringLiteral("Paracetamol\t10"));
        grid->AddItem(QStringLiteral("Amoxicillin\t20"));
        grid->setRowCheckBoxes(true);
        grid->setAllowEdit(true);
        grid->setRedraw(true);
        window.resize(420, 240);
    }
};

} // namespace grid_keys_test

TEST(GridKeys, SpaceTicksTheRowAndBackspaceReachesTheScreen) {
    ASSERT_REAL_PLATFORM();
    grid_keys_test::CheckedGridWindow host;
    EditGrid* grid = host.grid;
    RealWindow win(&host.window);
    ASSERT_TRUE(win.active());
    grid->setFocus();
    ASSERT_TRUE(waitForFocusIn(&host.window, QStringLiteral("Grid")));
    grid->RowColSet(1, 0);

    win.key(Qt::Key_Space);
    EXPECT_TRUE(grid->RowChecked(1));
    EXPECT_FALSE(grid->EditPending()) << "the space ticked the row; no edit opens with it";
    EXPECT_EQ(grid->CellText(1, 0), QStringLiteral("Amoxicillin"));

    QList<int> heard;
    QObject::connect(grid, &EditGrid::EditKeyPress, [&heard](int, int& key) {
        heard << key;
        if (key == 8 && heard.count(8) > 1) key = 0;   // the screen takes the second Backspace away
    });
    grid->RowColSet(1, 1);
    win.type(QStringLiteral("45"));
    ASSERT_TRUE(grid->EditPending());
    EXPECT_TRUE(waitForFocusIn(&host.window, QStringLiteral("txtEdit")));
    win.key(Qt::Key_Backspace);
    EXPECT_EQ(grid->EditBox()->text(), QStringLiteral("4"));
    win.key(Qt::Key_Backspace);
    EXPECT_EQ(grid->EditBox()->text(), QStringLiteral("4")) << "dropped by the screen";
    EXPECT_EQ(heard, (QList<int>{'4', '5', 8, 8}));
    win.key(Qt::Key_Return);
    EXPECT_EQ(grid->CellText(1, 1), QStringLiteral("4"));
    EXPECT_DOUBLE_EQ(grid->TotalsCol(1), 14);
}
