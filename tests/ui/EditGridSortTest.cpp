// Sorting permutes the display order only: header cycle, column types, the secondary key.
#include "EditGridTestUtil.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QSignalSpy>

#include <cstdlib>
#include <functional>
#include <optional>

using namespace vantrel;
using vantrel::testing_grid::columnTexts;

namespace {

// Sorts small grids and compares the column texts, read back in display order, with lists written
// by hand. A grid is filled first, then Sort gets a column and perhaps a state, where 2 puts the
// smallest first and 1 the largest. Effects beyond the texts are read from the model and from a
// spy on SortComplete. Where rows with equal keys have to be told apart, a second column or
// RowOrder itself shows which record went where, checked in the last test against a plain quick
// sort.
QStringList list(std::initializer_list<const char*> items) {
    QStringList out;
    for (const char* s : items) out << QString::fromUtf8(s);
    return out;
}

// A tab in a row text starts the next cell, so "B\t9" gives the key B and the second text 9. The
// type applies to the key column alone.
std::unique_ptr<EditGrid> grid(int dataType, std::initializer_list<const char*> rows) {
    auto g = std::make_unique<EditGrid>();
    g->AddColumn(QStringLiteral("key"), 1000, 4, dataType);
    g->AddColumn(QStringLiteral("second"), 1000);
    for (const char* r : rows) g->AddItem(QString::fromUtf8(r));
    return g;
}

} // namespace

TEST(EditGridSort, HeaderCycleSmallestLargestThenInsertionOrder) {
    auto g = grid(GridType::Number, {"10", "2", "33", "2.5"});
    QSignalSpy done(g.get(), &EditGrid::SortComplete);
    const int rowsBefore = g->model().RowTable[0].Cells.size();
    // Without a state, repeated calls on one column step through three orders. Compared as text,
    // 10 would come before 2.
    g->Sort(0);
    EXPECT_EQ(columnTexts(*g, 0), list({"2", "2.5", "10", "33"}));
    g->Sort(0);
    EXPECT_EQ(columnTexts(*g, 0), list({"33", "10", "2.5", "2"}));
    g->Sort(0);
    EXPECT_EQ(columnTexts(*g, 0), list({"10", "2", "33", "2.5"}));
    EXPECT_EQ(g->model().SortCol1, -1);
    EXPECT_EQ(g->model().SortCol2, -1);
    EXPECT_EQ(done.count(), 3);
    EXPECT_EQ(int(g->model().RowTable[0].Cells.size()), rowsBefore) << "records never move";
    EXPECT_DOUBLE_EQ(g->TotalsCol(0), 47.5);
}

TEST(EditGridSort, ComparisonFollowsTheColumnType) {
    struct Case { int type; int state; std::initializer_list<const char*> in; std::initializer_list<const char*> out; };
    // Text ignores case, so Apple comes before apple2. Numbers are read past separators, signs and
    // units: 1,200 counts as 1200 and 5 kg as 5. Dates compare as days whatever their notation,
    // and a text that is no date is smaller than any date: first in state 2, last in state 1.
    const Case cases[] = {
        {GridType::Text, 2, {"pear", "Apple", "banana", "apple2"}, {"Apple", "apple2", "banana", "pear"}},
        {GridType::Text, 1, {"b", "C", "a"}, {"C", "b", "a"}},
        {GridType::Number, 2, {"1,200", "$ 30", "5 kg", "-1"}, {"-1", "5 kg", "$ 30", "1,200"}},
        {GridType::Date, 2, {"05-04-2026", "none", "01-Apr-26", "31-12-2025"}, {"none", "31-12-2025", "01-Apr-26", "05-04-2026"}},
        {GridType::Date, 1, {"05-04-2026", "none", "2026-04-06"}, {"2026-04-06", "05-04-2026", "none"}},
    };
    for (const Case& c : cases) {
        QStringList in;
        auto g = std::make_unique<EditGrid>();
        g->AddColumn(QStringLiteral("k"), 1000, 4, c.type);
        for (const char* s : c.in) g->AddItem(QString::fromUtf8(s));
        g->Sort(0, c.state);
        QStringList expected;
        for (const char* s : c.out) expected << QString::fromUtf8(s);
        EXPECT_EQ(columnTexts(*g, 0), expected) << c.type << "/" << c.state;
    }
}

TEST(EditGridSort, CheckBoxColumnPutsCheckedRowsFirstSmallestFirst) {
    auto g = grid(GridType::CheckBox, {"0\ta", "1\tb", "0\tc", "1\td"});
    // A checked cell counts as the smaller value, so state 2 brings the two rows with 1 to the
    // top. CellChecked takes the displayed row, not the inserted one.
    g->Sort(0, 2);
    EXPECT_TRUE(g->CellChecked(0, 0));
    EXPECT_TRUE(g->CellChecked(1, 0));
    EXPECT_FALSE(g->CellChecked(2, 0));
    g->Sort(0, 1);
    EXPECT_FALSE(g->CellChecked(0, 0));
}

TEST(EditGridSort, SecondaryKeyOrdersOnlyRunsOfEqualPrimaryTexts) {
    auto g = grid(GridType::Text, {"C\t1", "B\t9", "A\t5", "B\t2"});
    // The arguments are the primary column and its state, then the secondary ones. The two B rows
    // tie, so 2 comes before 9 there, while 5 stays with A and 1 with C.
    g->Sort(0, 2, 1, 2);
    EXPECT_EQ(columnTexts(*g, 0), list({"A", "B", "B", "C"}));
    EXPECT_EQ(columnTexts(*g, 1), list({"5", "2", "9", "1"}));

    // The tie lies at the end, where no different text follows to close the run. Code that orders
    // a run only when the text changes would miss it.
    auto last = grid(GridType::Text, {"Z\t2", "A\t1", "Z\t1"});
    last->Sort(0, 2, 1, 2);
    EXPECT_EQ(columnTexts(*last, 1), list({"1", "1", "2"})) << "the last run of two is ordered";

    // abc and ABC are equal for the primary key but form two runs for the secondary one.
    auto cased = grid(GridType::Text, {"abc\t2", "ABC\t1", "abc\t0"});
    cased->Sort(0, 2, 1, 2);
    const QStringList firsts = columnTexts(*cased, 0);
    const QStringList seconds = columnTexts(*cased, 1);
    for (int i = 0; i + 1 < firsts.size(); ++i) {
        if (firsts[i] == firsts[i + 1]) {
            EXPECT_LE(seconds[i], seconds[i + 1]);
        }
    }
    EXPECT_EQ(cased->model().ColumnTable[1].SortState, 2);

    // The secondary column takes the primary state when none is given.
    auto inherit = grid(GridType::Text, {"A\t1", "A\t3", "A\t2"});
    inherit->Sort(0, 1, 1, -1);
    EXPECT_EQ(columnTexts(*inherit, 1), list({"3", "2", "1"}));
}

TEST(EditGridSort, ResortingByTypeAfterColumnsWereReordered) {
    EditGrid g;
    g.AddColumn(QStringLiteral("n"), 1000, 4, GridType::Number);
    g.AddColumn(QStringLiteral("t"), 1000, 4, 0, {}, {}, 4, false, 0);
    g.AddColumn(QStringLiteral("front"), 1000, 4, 0, {}, {}, 4, false, 1);
    for (const char* r : {"3\tx\tq", "1\ty\tr", "2\tz\ts"}) g.AddItem(QString::fromLatin1(r));
    g.Sort(0);
    // Column -1 keeps the key in use, so state 1 turns 1, 2, 3 round to 3, 2, 1. Falling back to
    // insertion order would give 3, 1, 2.
    g.Sort(-1, 1, -1, -1);
    EXPECT_EQ(columnTexts(g, 0), list({"3", "2", "1"}));
}

TEST(EditGridSort, TheCurrentRowFollowsItsRecord) {
    auto g = grid(GridType::Number, {"30", "10", "20"});
    // Row() is a display index, so it has to move from 0 to 2 for the current cell to read 30
    // again.
    g->RowColSet(0, 1);
    g->Sort(0, 2);
    EXPECT_EQ(g->CellText(g->Row(), 0), QStringLiteral("30"));
    EXPECT_EQ(g->Col(), -1);

    auto none = grid(GridType::Number, {"30", "10", "20"});
    none->Sort(0, 2);
    EXPECT_EQ(none->CellText(none->Row(), 0), QStringLiteral("30")) << "the row inserted first becomes current";

    auto one = grid(GridType::Number, {"7"});
    QSignalSpy done(one.get(), &EditGrid::SortComplete);
    one->Sort(0, 2);
    EXPECT_EQ(one->Row(), 0);
    EXPECT_EQ(done.count(), 1);

    EditGrid empty;
    empty.AddColumn(QStringLiteral("a"));
    QSignalSpy never(&empty, &EditGrid::SortComplete);
    empty.Sort(0);
    empty.Sort();
    EXPECT_EQ(never.count(), 0);
}

TEST(EditGridSort, CustomColumnsAskTheScreen) {
    auto g = grid(GridType::Custom, {"bb", "a", "ccc"});
    int asked = 0;
    // The answer comes back through the reference swap, so the slot must run inside the emit; a
    // queued one would answer too late.
    QObject::connect(g.get(), &EditGrid::CustomSort, g.get(),
                     [&asked](bool& ascending, int& col, QString& v1, QString& v2, bool& swap) {
                         ++asked;
                         EXPECT_EQ(col, 0);
                         // by length, longest first when ascending is set
                         swap = ascending ? v1.size() > v2.size() : v1.size() < v2.size();
                     },
                     Qt::DirectConnection);
    g->Sort(0, 2);
    EXPECT_EQ(columnTexts(*g, 0), list({"a", "bb", "ccc"}));
    g->Sort(0, 1);
    EXPECT_EQ(columnTexts(*g, 0), list({"ccc", "bb", "a"}));
    EXPECT_GT(asked, 0);
}

TEST(EditGridSort, ManyEqualKeysSortWithoutDeepRecursion) {
    GridModel m;
    m.addColumn(QStringLiteral("flag"), 100, 4, GridType::CheckBox, {}, {}, 4, false, 0, true, false);
    // Equal keys are the worst case for a plain quick sort: each partition takes off a single row,
    // so the recursion would go about 3000 calls deep.
    const int n = 3000;
    for (int i = 0; i < n; ++i) m.addRow(QStringLiteral("0"), -1, false, false, false, true, i, 18);
    m.sortRange(0, m.LastRow, 0, 2);
    std::vector<int> sorted(m.RowOrder.begin(), m.RowOrder.begin() + n);
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < n; ++i) ASSERT_EQ(sorted[size_t(i)], i) << "still a permutation";
}

TEST(EditGridSort, EqualKeysEndWhereTheMiddlePivotPartitioningLeavesThem) {
    // Four equal keys: the pivot of 0..3 is 2 (a half to the even neighbour), then 2 of 1..3.
    auto g = grid(GridType::Number, {"5\ta", "5\tb", "5\tc", "5\td"});
    // Swapping places 0 and 2 gives c b a d, then the range 1..3 swaps 1 and 2 to give c a b d.
    // The range 2..3 picks its own first place and changes nothing.
    g->Sort(0, 2);
    EXPECT_EQ(columnTexts(*g, 1), list({"c", "a", "b", "d"}));
    // Two texts that are no dates: under smaller-first the placed one always goes before.
    auto d = grid(GridType::Date, {"x\ta", "y\tb", "z\tc"});
    // The pivot y moves to the front, both others count as before it, and it ends last: z x y. In
    // 0..1 the pivot z likewise ends behind x, which leaves x z y.
    d->Sort(0, 2);
    EXPECT_EQ(columnTexts(*d, 1), list({"a", "c", "b"}));
}

namespace {

// The partitioning written out plainly, recursing both ways, as the order of equal keys is defined.
void plainQuickSort(std::vector<int>& order, int first, int last, const std::function<bool(int, int)>& before) {
    if (first >= last) return;
    const int sum = first + last;
    // A remainder of one half goes to the even neighbour: 1.5 and 2.5 both give 2. Plain integer
    // division would pick 1 for 0..3 and leave equal keys in another order.
    const int mid = (sum % 2 == 0 || (sum / 2) % 2 == 0) ? sum / 2 : sum / 2 + 1;
    std::swap(order[size_t(first)], order[size_t(mid)]);
    // Places first + 1 to boundary hold the rows that go before the pivot, which waits at first.
    int boundary = first;
    for (int i = first + 1; i <= last; ++i)
        if (before(order[size_t(i)], order[size_t(first)])) std::swap(order[size_t(++boundary)], order[size_t(i)]);
    // Puts the pivot in its final place. Both calls leave it out, so the ranges shrink until they
    // are empty or hold one row.
    std::swap(order[size_t(first)], order[size_t(boundary)]);
    plainQuickSort(order, first, boundary - 1, before);
    plainQuickSort(order, boundary + 1, last, before);
}

} // namespace

TEST(EditGridSort, RunsOfEqualKeysEndAsThePlainPartitioningLeavesThem) {
    // Few distinct keys, many repeats: the shortcuts over runs of equal pivots must agree.
    std::srand(7);
    for (int state : {1, 2}) {
        for (int kind : {0, 1, 2}) {
            EditGrid g;
            g.AddColumn(QStringLiteral("k"), 1000, 4, kind == 0 ? GridType::Number : kind == 1 ? GridType::Date : GridType::CheckBox);
            std::vector<std::optional<int>> keys;
            for (int i = 0; i < 400; ++i) {
                // With r from 0 to 9, numbers are 1 in eight of ten values, half of the date
                // values give no date, and check boxes alternate between 0 and 1.
                const int r = std::rand() % 10;
                std::optional<int> key;
                if (kind == 1 && r < 5) key = std::nullopt;  // no date
                else key = (kind == 2 ? r % 2 : r < 8 ? 1 : r);
                keys.push_back(key);
                QString text = !key ? QStringLiteral("none")
                             : kind == 1 ? QDate(2026, 4, *key).toString(QStringLiteral("dd-MM-yyyy"))
                             : kind == 2 ? QStringLiteral("0")
                                         : QString::number(*key);
                g.AddItem(text);
                if (kind == 2 && *key == 0) g.setCellChecked(i, 0, true);
            }
            auto before = [&](int a, int b) {
                std::optional<int> x = keys[size_t(a)], y = keys[size_t(b)];
                if (kind == 2) {  // checked is the smaller value
                    x = *x == 0 ? 0 : 1;
                    y = *y == 0 ? 0 : 1;
                }
                // In state 2 two missing dates each go before the other. That is no strict
                // ordering, so std::sort could not take this function, but the partitioning above
                // can.
                if (!x && !y) return state != 1;
                const bool smaller = !x || (y && *x < *y);
                const bool larger = !y || (x && *x > *y);
                return state == 1 ? (x && larger) : (smaller && !(x && y && *x == *y));
            };
            std::vector<int> expected(400);
            for (int i = 0; i < 400; ++i) expected[size_t(i)] = i;
            plainQuickSort(expected, 0, 399, before);
            g.Sort(0, state);
            // RowOrder holds record numbers, so this tells apart rows whose texts are the same.
            std::vector<int> got(g.model().RowOrder.begin(), g.model().RowOrder.begin() + 400);
            EXPECT_EQ(got, expected) << "kind " << kind << " state " << state;
        }
    }
}
