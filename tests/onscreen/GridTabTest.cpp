// The grid between two boxes on the real platform: Tab is the window's key, so it takes the focus
// out of the grid to the following control, and Shift+Tab to the one before.
#include "RealPlatform.h"

#include "ui/EditGrid.h"

#include <QSignalSpy>
#include <QVBoxLayout>

using namespace vantrel;

namespace {

// Stacks a line edit, an editable grid and a second line edit in one window, then sends real Tab
// keys from the grid. Qt's default focus chain follows the order in which the children are
// created, so the members' declaration order decides where Tab goes; the layout only places them.
struct GridBetweenBoxes {
    QWidget window;
    QLineEdit* before = new QLineEdit(&window);
    EditGrid* grid = new EditGrid(&window);
    QLineEdit* after = new QLineEdit(&window);

    GridBetweenBoxes() {
        window.setObjectName(QStringLiteral("frmGridHost"));
        before->setObjectName(QStringLiteral("txtBefore"));
        grid->setObjectName(QStringLiteral("Grid"));
        after->setObjectName(QStringLiteral("txtAfter"));
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(grid);
        layout->addWidget(after);
        grid->AddColumn(QStringLiteral("Item"), 1800);
        grid->AddColumn(QStringLiteral("Qty"), 1000, 6, GridType::Number);
        // The tab character parts the cells: "Paracetamol" goes to column 0, "10" to column 1.
        grid->AddItem(QStringLiteral("Paracetamol\t10"));
        grid->AddItem(QStringLiteral("Amoxicillin\t20"));
        grid->setRedraw(true);
        grid->setAllowEdit(true);
        window.resize(420, 300);
    }
};

} // namespace

TEST(GridTab, TabLeavesTheGridForTheNextControl) {
    ASSERT_REAL_PLATFORM();
    GridBetweenBoxes host;
    RealWindow win(&host.window);
    ASSERT_TRUE(win.active());
    host.grid->setFocus();
    ASSERT_TRUE(waitForFocusIn(&host.window, QStringLiteral("Grid")));
    // Column 0 leaves column 1 free to the right, so a Tab taken as a cell move would show in
    // Col().
    host.grid->RowColSet(0, 0);

    // Connected after RowColSet, so that placing the cell is not counted.
    QSignalSpy moved(host.grid, &EditGrid::RowColChanged);
    win.key(Qt::Key_Tab);
    EXPECT_TRUE(waitForFocusIn(&host.window, QStringLiteral("txtAfter"))) << "the focus is in " << focusedName(&host.window).toStdString();
    EXPECT_EQ(host.grid->Col(), 0) << "the grid's current cell stays";
    EXPECT_EQ(moved.count(), 0);

    // Shift+Tab has to start from the grid again; from txtAfter it would only lead back here.
    host.grid->setFocus();
    ASSERT_TRUE(waitForFocusIn(&host.window, QStringLiteral("Grid")));
    win.key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(waitForFocusIn(&host.window, QStringLiteral("txtBefore"))) << "the focus is in " << focusedName(&host.window).toStdString();
    EXPECT_EQ(host.grid->Col(), 0);
}
