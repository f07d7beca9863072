// The scheduler's floating panel: where it stands beside the clicked cell, and how many timer ticks
// it stays for.
#include "AppointmentsFixture.h"
#include "DialogScript.h"
#include "ScreenDriver.h"

#include "appointments/Reminders.h"
#include "appointments/frmCalMnth.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

using namespace vantrel;

namespace scheduler_panel_test {

class SchedulerPanelTest : public AppointmentsTest {
protected:
    void TearDown() override {
        delete Screens::find<frmCalMnth>();
        AppointmentsTest::TearDown();
    }
    // A cell's place in the screen's own coordinates.
    static QRect cellRect(frmCalMnth* w, int row, int col) {
        QWidget* box = w->cellBox(row, col);
        return {box->mapTo(w, QPoint(0, 0)), box->size()};
    }
};

// May 2027 begins on a Saturday: its 1st stands in the top row and its 29th in row 4 of that column.
TEST_F(SchedulerPanelTest, PanelStandsBelowUpperCellsAboveLowerOnesAndLinesUpWithTheSaturdayEdge) {
    addReminder(db(), {QStringLiteral("Rent"), {}, QStringLiteral("owner"), QDate(2027, 5, 1), false});
    addReminder(db(), {QStringLiteral("Audit"), {}, {}, QDate(2027, 5, 29), false});
    addReminder(db(), {QStringLiteral("Stock"), {}, {}, QDate(2027, 5, 10), false});
    DialogScript boxes;
    auto* w = Screens::get<frmCalMnth>();
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    w->resize(900, 650);
    w->showMonth(2027, 5);
    QFrame* panel = w->tooltipPanel();
    ASSERT_EQ(w->cellNumber(0, 6)->text(), QStringLiteral("1"));
    ASSERT_EQ(w->cellNumber(4, 6)->text(), QStringLiteral("29"));
    ASSERT_EQ(w->cellNumber(2, 1)->text(), QStringLiteral("10"));

    struct Case {
        int row, col;
        const char* text;
        bool below;       // under the cell, else above it
        bool rightEdge;   // right edges aligned, else left edges
    };
    const Case cases[] = {
        {0, 6, "Rent\nowner", true, true},
        {4, 6, "Audit\n", false, true},
        {2, 1, "Stock\n", true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.row * 10 + k.col);
        w->cellClicked(k.row, k.col);
        const QRect cell = cellRect(w, k.row, k.col);
        const QRect p = panel->geometry();
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(w->findChild<QPlainTextEdit*>(QStringLiteral("txtTooltip"))->toPlainText(), QLatin1String(k.text));
        if (k.below) EXPECT_EQ(p.top(), cell.bottom() + 2);  // one pixel (15 twips) under the cell
        else EXPECT_EQ(p.bottom(), cell.top() - 2);           // one pixel above it
        if (k.rightEdge) EXPECT_EQ(p.right(), cell.right());
        else EXPECT_EQ(p.left(), cell.left());
    }
}

// The panel goes on the sixth tick after the last click on a filled cell; a click on an empty cell,
// or another month chosen, leaves it and its count as they are.
TEST_F(SchedulerPanelTest, PanelStaysSixTicksAfterTheLastClick) {
    addReminder(db(), {QStringLiteral("Rent"), {}, {}, QDate(2027, 5, 1), false});
    DialogScript boxes;
    auto* w = Screens::get<frmCalMnth>();
    ScreenDriver d(w);
    ASSERT_TRUE(d.active());
    w->showMonth(2027, 5);
    QFrame* panel = w->tooltipPanel();
    auto* timer = w->findChild<QTimer*>(QStringLiteral("Timer1"));
    ASSERT_NE(timer, nullptr);
    // The ticks are given here, one by one; the clock's own are kept out.
    auto click = [&](int row, int col) {
        w->cellClicked(row, col);
        timer->stop();
    };
    auto ticks = [&](int n) {
        for (int i = 0; i < n; ++i) QMetaObject::invokeMethod(timer, "timeout");
    };
    // Given the ticks since the last click: still shown one tick short of six, gone on the sixth.
    auto goesOnTheSixthTick = [&](int since) {
        ticks(5 - since);
        EXPECT_TRUE(panel->isVisible());
        ticks(1);
        EXPECT_FALSE(panel->isVisible());
    };

    click(0, 6);
    goesOnTheSixthTick(0);

    click(0, 6);
    ticks(3);
    click(0, 6);
    goesOnTheSixthTick(0);

    click(0, 6);
    ticks(2);
    click(0, 0);  // empty: nothing shown, the count goes on
    w->showMonth(2027, 6);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(w->findChild<QPlainTextEdit*>(QStringLiteral("txtTooltip"))->toPlainText(), QStringLiteral("Rent\n"));
    goesOnTheSixthTick(2);
}

} // namespace scheduler_panel_test
