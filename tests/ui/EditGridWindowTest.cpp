// The grid as a window: wrapping a text into lines, the arrows of its scroll bars and the wheel,
// and loading its stored settings.
#include "EditGridTestUtil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>

using namespace vantrel;
using vantrel::testing_grid::shownGrid;

namespace window_test {

// A grid taller than its window, with the rows from `firstHidden` to `lastHidden` hidden.
std::unique_ptr<EditGrid> longGrid(int firstHidden, int lastHidden) {
    auto g = shownGrid(300, 150);
    g->AddColumn(QStringLiteral("n"), 1500);
    for (int i = 0; i < 40; ++i) g->AddItem(QString::number(i));
    g->setRedraw(true);
    // Both ends are included; a first row greater than the last hides nothing.
    for (int r = firstHidden; r <= lastHidden; ++r) g->setRowVisible(r, false);
    return g;
}

// Sends one wheel turn straight to the viewport, with the angle in delta and no pixel distance. A
// negative delta turns towards the user. sendEvent returns after the event is handled, so a test
// can check the result at once.
void wheel(EditGrid& g, int delta) {
    QWheelEvent e(QPointF(20, 40), g.viewport()->mapToGlobal(QPointF(20, 40)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(g.viewport(), &e);
}

} // namespace window_test

TEST(EditGridWindow, WrapTextTrimsBlanksOnly) {
    EditGrid g;
    struct Case { const char* text; const char* wrapped; };
    const Case cases[] = {
        {"  alpha  ", "alpha"},
        {"alpha\t", "alpha\t"},           // a tab is no blank
        {"alpha\r\n", "alpha "},          // the line break becomes a blank after trimming
        {"\r\nalpha", " alpha"},
    };
    // The pair of carriage return and line feed becomes one blank, not two.
    for (const Case& c : cases)
        EXPECT_EQ(g.WrapText(QString::fromLatin1(c.text), 1000, -1), QString::fromLatin1(c.wrapped)) << c.text;
}

TEST(EditGridWindow, AnArrowOfTheVerticalBarStepsPastHiddenRows) {
    using namespace window_test;
    auto g = longGrid(9, 11);
    ASSERT_TRUE(g->SBVisible(1));
    // The first argument picks the bar: 1 is the vertical one, 0 the horizontal one. The spy is
    // made after this call, so that it counts the arrow steps alone.
    g->setSBValue(1, 12);
    QSignalSpy scrolled(g.get(), &EditGrid::Scroll);
    int topHeard = -1;
    // Reads the first visible row while the signal is being sent. A grid that reported the scroll
    // before its new layout would give the old row here, although the value checked afterwards
    // would be right.
    QObject::connect(g.get(), &EditGrid::Scroll, [&] { topHeard = g->RowFirstVisible(); });
    g->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(g->SBValue(1), 8) << "up from 12: 11, 10 and 9 are hidden";
    EXPECT_EQ(scrolled.count(), 1);
    EXPECT_EQ(topHeard, 8) << "the screen hears of the scroll with the grid laid out anew";
    g->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(g->SBValue(1), 12) << "and down again past them";
    EXPECT_EQ(scrolled.count(), 2);
    g->setSBValue(1, 0);
    // Forgets whatever the jump to row 0 may have reported, so the count below belongs to the
    // arrow alone.
    scrolled.clear();
    g->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(g->SBValue(1), 0);
    EXPECT_EQ(scrolled.count(), 0) << "no move at the top, no Scroll";
}

TEST(EditGridWindow, AnArrowOfTheHorizontalBarStepsPastLockedAndHiddenColumns) {
    auto g = shownGrid(300, 150);
    for (int c = 0; c < 6; ++c) g->AddColumn(QStringLiteral("c%1").arg(c), 1500);
    g->AddItem(QStringLiteral("a\tb\tc\td\te\tf"));
    g->setRedraw(true);
    g->setColLocked(1, true);
    g->setColVisible(2, false);
    g->Refresh();
    ASSERT_TRUE(g->SBVisible(0));
    QScrollBar* bar = g->horizontalScrollBar();
    // From column 0 a plain step would land on the locked column 1. The bar's value is a column
    // index, so 3 means that the fourth column now comes first in the scrolled part.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(g->SBValue(0), 3) << "column 1 is locked, column 2 hidden";
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(g->SBValue(0), 0) << "back to the first column";
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(g->SBValue(0), 0) << "the search wrapped to a later column: the first stays";
}

TEST(EditGridWindow, TheWheelHidesThePopUpTextAlsoWithoutABar) {
    using namespace window_test;
    auto g = shownGrid(300, 150);
    // The narrow column makes the text overflow, so that a tip can show, and the single row leaves
    // the vertical bar out. The wheel then has nothing to scroll but must still close the tip.
    g->AddColumn(QStringLiteral("Remarks"), 400);
    g->AddItem(QStringLiteral("a remark far too long for its narrow column"));
    g->setRedraw(true);
    ASSERT_FALSE(g->SBVisible(1));
    g->ShowCellTip(0, 0);
    ASSERT_TRUE(g->ToolTipBox()->isVisible());
    QSignalSpy scrolled(g.get(), &EditGrid::Scroll);
    wheel(*g, -120);
    EXPECT_FALSE(g->ToolTipBox()->isVisible());
    EXPECT_EQ(scrolled.count(), 0);
}

TEST(EditGridWindow, LoadingStoredSettingsChangesNoSetting) {
    GridPropertyBag bag;
    bag.writeAlways(QStringLiteral("ScrollTrack"), false);
    bag.writeAlways(QStringLiteral("ThemeColor"), 2);
    EditGrid g;
    // The spy listens before the load. Both stored values pass through ReadProperties, and neither
    // may be reported as if a user had changed it.
    QSignalSpy changed(&g, &EditGrid::PropertyChanged);
    g.ReadProperties(bag);
    EXPECT_FALSE(g.ScrollTrack());
    EXPECT_FALSE(g.verticalScrollBar()->hasTracking()) << "the bars follow the loaded setting";
    EXPECT_EQ(changed.count(), 0) << "a load notifies nothing";
}
