// The row-number band and the totals line: how wide the band is, the line under its last cell,
// and a number column sized to its totals text.
#include "EditGridTestUtil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>

#include <cmath>

using namespace vantrel;
using vantrel::testing_grid::shownGrid;

namespace band_test {

// Measures against the viewport, so the font metrics use the resolution of the widget that is
// painted. The fraction is rounded to the nearest pixel, not cut off.
int textWidth(const EditGrid& g, const QString& text) {
    return int(std::nearbyint(QFontMetricsF(g.Font(), g.viewport()).horizontalAdvance(text)));
}

// The number's text plus 5 pixels, but at least 19: a text of 7 pixels gives 12 and so 19, one of
// 21 gives 26.
int bandFor(const EditGrid& g, int number) { return std::max(textWidth(g, QString::number(number)) + 5, 19); }

// Takes x and y in widget coordinates and scales them to the image: at a device pixel ratio of 2
// the point (1, 30) is read at (2, 60).
QColor pixelAt(EditGrid& g, int x, int y) {
    const QImage img = g.grabGrid();
    return img.pixelColor(QPoint(x, y) * img.devicePixelRatio());
}

} // namespace band_test

TEST(EditGridBand, WidthFollowsTheLargestNumberShownOrInTheGrid) {
    using namespace band_test;
    struct Case {
        const char* what;
        int firstHidden, lastHidden;   // display positions hidden by the screen
        bool vary;
        int widest;                    // the number the band must hold
    };
    // A widest of 0 means the number is worked out from the page once the grid is filled. Hiding
    // positions 5 to 199 leaves numbers 1 to 5; without the varying width the count of 200
    // decides, whatever is hidden.
    const Case cases[] = {
        {"rows hidden between: the numbers after them show", 1, 150, true, 0},
        {"every row after the fifth hidden", 5, 199, true, 5},
        {"the grid's count", 1, 150, false, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto g = shownGrid(300, 200);
        g->AddColumn(QStringLiteral("Patient"), 1500);
        for (int i = 0; i < 200; ++i) g->AddItem(QString::number(i));
        for (int r = c.firstHidden; r <= c.lastHidden; ++r) g->setRowVisible(r, false);
        g->setShowRowNumbers(true);
        g->setShowRowNumbersVary(c.vary);
        g->setRedraw(true);
        int widest = c.widest;
        if (widest == 0) {
            // If the page ended before the hidden block, the expected width would come from a
            // small number and the case would prove nothing.
            ASSERT_GT(g->RowLastVisible(), 150) << "the page reaches past the hidden rows";
            // Positions start at 0 and the numbers shown at 1.
            widest = g->RowLastVisible() + 1;
        }
        EXPECT_EQ(g->RowNumberWidth(), bandFor(*g, widest));
    }
}

TEST(EditGridBand, TheLastNumberCellHasItsLineUnderItInEveryStyle) {
    using namespace band_test;
    const OleColor from = Rgb(200, 40, 0), to = Rgb(0, 120, 250);
    const QColor face = QApplication::palette().color(QPalette::Button);
    // Each channel loses 40 and stops at 0: the mixed colour (100, 80, 125) becomes (60, 40, 85).
    auto darker = [](QColor c) { return QColor(std::max(c.red() - 40, 0), std::max(c.green() - 40, 0), std::max(c.blue() - 40, 0)); };
    // (128 x From + 127 x To) / 255 for each channel, rounded: (100, 80, 125).
    const QColor mixed(100, 80, 125);
    struct Case { int style; QColor fill; };
    const Case cases[] = {{3, mixed}, {5, mixed}, {6, QColor(50, 170, 255)}, {7, face}, {2, face}, {0, face}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        auto g = shownGrid(300, 200);
        g->setThemeColor(5);
        g->setThemeCustomColorFrom(from);
        g->setThemeCustomColorTo(to);
        g->setThemeStyle(c.style);
        // A colour that none of the expected values equals, so a band line drawn in the grid
        // colour would fail the checks.
        g->setGridColor(Rgb(1, 2, 3));
        g->AddColumn(QStringLiteral("Patient"), 1500);
        for (const char* name : {"Asha", "Ravi", "Meena"}) g->AddItem(QString::fromLatin1(name));
        g->setShowRowNumbers(true);
        g->setRedraw(true);
        // Half way down the first row, clear of the lines above and below it.
        const int middle = g->RowTop(0) + g->DefaultRowHeight() / 2;
        ASSERT_EQ(pixelAt(*g, 1, middle), c.fill) << "the band's own colour";
        EXPECT_EQ(pixelAt(*g, 1, g->RowTop(1)), darker(c.fill)) << "under the first number";
        // No row follows the last one to give a top, so the line's place is the row's own top plus
        // its height.
        const int underLast = g->RowTop(2) + int(g->RowHeight(2));
        EXPECT_EQ(pixelAt(*g, 1, underLast), darker(c.fill)) << "under the last number";
    }
}

TEST(EditGridBand, ANumberColumnSizedToItsContentsMeasuresItsTotalsTextAsShown) {
    using namespace band_test;
    auto g = shownGrid(400, 200);
    g->AddColumn(QStringLiteral("Fee"), 300, 6, GridType::Number);
    for (const char* v : {"10", "20", "30"}) g->AddItem(QString::fromLatin1(v));
    g->setTotalsLineShow(true);
    g->setTotalsLineCaption(0, QStringLiteral("Total"));
    g->setRedraw(true);
    // The expected slack is the number of twips in a pixel, used as a count of pixels: 15 at 96
    // dpi.
    const int slack = int(std::nearbyint(g->TwipsPerPixelX()));
    struct Case { bool average; const char* shown; };
    // The sum of 10, 20 and 30 is 60 and their average 20; with the caption in front either text
    // is longer than any cell's.
    for (const Case& c : {Case{false, "Total 60"}, Case{true, "Total 20"}}) {
        SCOPED_TRACE(c.shown);
        g->setTotalsLineColAvg(0, c.average);
        // Settles the text first, so that a failure below can only concern the width.
        ASSERT_EQ(g->TotalsLineText(0), QString::fromLatin1(c.shown));
        g->ColWidthAutoSize(0);
        EXPECT_EQ(g->model().ColumnTable[0].WidthPx, textWidth(*g, QString::fromLatin1(c.shown)) + slack);
    }
}
