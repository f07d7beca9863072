// What keeps a big grid quick: changes wait for one drawing, the summed row height follows every
// change of a row, and clearing the selection finds the rows that hold one.
#include "EditGridTestUtil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <functional>

using namespace vantrel;
using vantrel::testing_grid::shownGrid;

namespace {

int summedShownHeight(const EditGrid& g) {
    int sum = 0;
    for (int r = 0; r < g.Rows(); ++r)
        if (g.RowVisible(r)) sum += int(g.RowHeight(r));
    return sum;
}

} // namespace

TEST(EditGridPass, ManyChangesWaitForOneDrawing) {
    auto g = shownGrid();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g.get()));
    g->AddColumn(QStringLiteral("a"), 2000);
    for (int i = 0; i < 20; ++i) g->AddItem(QStringLiteral("row %1").arg(i));
    g->setRedraw(true);
    g->FlushPaint();
    const int drawn = g->DrawCount();
    for (int i = 0; i < 5; ++i) g->setCellText(i, 0, QStringLiteral("changed"));
    EXPECT_EQ(g->DrawCount(), drawn) << "nothing is drawn before the paint event";
    EXPECT_TRUE(g->DrawPending());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !g->DrawPending(); }));
    EXPECT_EQ(g->DrawCount(), drawn + 1) << "five changes, one drawing";
    EXPECT_FALSE(g->DrawPending());

    // The picture handed out is the current one even before the event comes.
    const QImage before = g->grabGrid();
    g->setCellText(0, 0, QStringLiteral("WWWWWWWWWWWW"));
    EXPECT_NE(g->grabGrid(), before);
}

TEST(EditGridPass, AHeldGridKeepsThePictureOfItsLastPass) {
    auto g = shownGrid();
    g->AddColumn(QStringLiteral("a"), 2000);
    g->AddItem(QStringLiteral("one"));
    g->setRedraw(true);
    g->FlushPaint();
    const QImage one = g->grabGrid();
    g->setCellText(0, 0, QStringLiteral("WWWWWWWWWWWW"));
    g->setRedraw(false);   // the pass above is drawn now, before painting stops
    const QImage changed = g->grabGrid();
    EXPECT_NE(changed, one);
    g->setCellText(0, 0, QStringLiteral("one"));
    QApplication::processEvents();
    EXPECT_EQ(g->grabGrid(), changed) << "painting is off: the picture stays";
}

TEST(EditGridPass, SummedRowHeightFollowsEveryChange) {
    using Step = std::function<void(EditGrid&)>;
    struct Case { const char* what; Step step; };
    const Case cases[] = {
        {"rows added", [](EditGrid& g) { g.AddItem(QStringLiteral("x\ty")); }},
        {"a hidden row added", [](EditGrid& g) { g.AddItem(QStringLiteral("h"), -1, false, false, false, false); }},
        {"a row hidden", [](EditGrid& g) { g.setRowVisible(2, false); }},
        {"a row shown again", [](EditGrid& g) { g.setRowVisible(2, true); }},
        {"a row made taller", [](EditGrid& g) { g.setRowHeight(1, 61); }},
        {"a filter", [](EditGrid& g) { g.FilterOn(QStringLiteral("1"), 0, 0); }},
        {"the filter off", [](EditGrid& g) { g.FilterOff(); }},
        {"a row removed", [](EditGrid& g) { g.RemoveItem(0); }},
        {"selected rows deleted", [](EditGrid& g) {
             g.setMultiSelect(1);
             g.setRowSelected(1, true);
             g.setRowSelected(3, true);
             g.DeleteSelected();
         }},
        {"cleared", [](EditGrid& g) { g.Clear(); }},
    };
    auto g = shownGrid();
    g->AddColumn(QStringLiteral("a"));
    g->AddColumn(QStringLiteral("b"));
    for (int i = 0; i < 12; ++i) g->AddItem(QString::number(i));
    g->setRedraw(true);
    for (const Case& c : cases) {
        c.step(*g);
        EXPECT_EQ(g->model().shownRowsHeight(), summedShownHeight(*g)) << c.what;
    }
}

TEST(EditGridPass, ClearingTheSelectionFindsEverySelectedRow) {
    struct Case { const char* what; int selectCount; bool removeBetween; };
    // Past a few thousand rows the list of candidates is dropped and every row is looked at.
    for (const Case& c : {Case{"a few rows", 3, false}, Case{"a few rows, one removed before them", 3, true},
                          Case{"more rows than the list keeps", 5000, false}}) {
        EditGrid g;
        g.AddColumn(QStringLiteral("a"));
        for (int i = 0; i < 6000; ++i) g.AddItem(QString::number(i));
        g.setMultiSelect(1);
        for (int i = 0; i < c.selectCount; ++i) g.setRowSelected(10 + i, true);
        if (c.removeBetween) g.RemoveItem(5);   // the selected rows' records move down by one
        EXPECT_EQ(g.SelectedCount(), c.selectCount) << c.what;
        g.setMultiSelect(0);   // single selection: only the current row stays selected
        EXPECT_EQ(g.SelectedCount(), 1) << c.what;
        g.RowColSet(100, -1);
        EXPECT_EQ(g.SelectedCount(), 1) << c.what;
        EXPECT_TRUE(g.RowSelected(100)) << c.what;
    }
}
