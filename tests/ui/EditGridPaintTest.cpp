// The paint pass: held while Redraw is off, the row-number strip, even rows, the totals line,
// and a picture of a filled grid.
#include "EditGridTestUtil.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <functional>
#include <vector>

using namespace vantrel;
using vantrel::testing_grid::shownGrid;

namespace {

QColor pixel(EditGrid& g, int x, int y) { return g.grabGrid().pixelColor(QPoint(x, y) * g.grabGrid().devicePixelRatio()); }

} // namespace

TEST(EditGridPaint, NothingNewIsShownWhileRedrawIsOff) {
    auto g = shownGrid();
    g->Clear();
    EXPECT_FALSE(g->Redraw());
    const int before = g->PaintCount();
    g->AddColumn(QStringLiteral("a"));
    for (int i = 0; i < 50; ++i) g->AddItem(QString::number(i));
    g->setCellText(0, 0, QStringLiteral("changed"));
    EXPECT_EQ(g->PaintCount(), before);
    EXPECT_TRUE(g->MetricsPending());
    EXPECT_TRUE(g->ScrollPending());

    g->setRedraw(true);
    EXPECT_EQ(g->PaintCount(), before + 1) << "one recomputation and one paint";
    EXPECT_FALSE(g->MetricsPending());

    g->setRedraw(false);
    g->setRedraw(true);
    EXPECT_EQ(g->PaintCount(), before + 1) << "off and on again without a change paints nothing";
}

TEST(EditGridPaint, TheEndOfAPassMayAskForAnother) {
    auto g = shownGrid();
    g->AddColumn(QStringLiteral("a"));
    g->AddItem(QStringLiteral("x"));
    int nested = 0;
    QObject::connect(g.get(), &EditGrid::RequestRowData, g.get(), [&](int) {
        ++nested;
        if (nested == 1) g->Refresh();   // the pass is over when the event comes: this one paints
    });
    const int before = g->PaintCount();
    g->setRedraw(true);
    EXPECT_EQ(nested, 2);
    EXPECT_EQ(g->PaintCount(), before + 2);
}

TEST(EditGridPaint, ChangesWithPaintingOnAreDrawnByTheNextPaintEvent) {
    // However many changes come between two paint events, the paint event after them draws them.
    auto g = shownGrid();
    g->AddColumn(QStringLiteral("a"));
    g->setRedraw(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g.get()));
    struct Case { const char* what; std::function<void()> change; };
    const std::vector<Case> cases = {
        {"rows added", [&] { for (int i = 0; i < 5; ++i) g->AddItem(QString::number(i)); }},
        {"a cell changed", [&] { g->setCellText(0, 0, QStringLiteral("x")); }},
        {"a paint event while painting was held", [&] {
             g->AddItem(QStringLiteral("before"));
             g->setRedraw(false);
             g->viewport()->repaint();
             g->setRedraw(true);
             g->AddItem(QStringLiteral("after"));
         }},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !g->DrawPending(); })) << c.what;
        const int drawn = g->DrawCount();
        c.change();
        ASSERT_TRUE(g->DrawPending()) << c.what;
        EXPECT_TRUE(QTest::qWaitFor([&] { return g->DrawCount() > drawn && !g->DrawPending(); })) << c.what;
    }
}

TEST(EditGridPaint, EmptyGridAsksForRowDataWithMinusOne) {
    auto g = shownGrid();
    g->AddColumn(QStringLiteral("a"));
    QSignalSpy asked(g.get(), &EditGrid::RequestRowData);
    g->setRedraw(true);
    g->Refresh();
    ASSERT_GE(asked.count(), 1);
    EXPECT_EQ(asked.last().at(0).toInt(), -1);
}

TEST(EditGridPaint, RowNumberStripWidth) {
    struct Case { int rows; bool vary; };
    for (const Case& c : {Case{5, false}, Case{12000, false}, Case{12000, true}}) {
        auto g = shownGrid(300, 200);
        g->AddColumn(QStringLiteral("a"));
        g->setShowRowNumbers(true);
        g->setShowRowNumbersVary(c.vary);
        for (int i = 0; i < c.rows; ++i) g->AddItem(QString::number(i));
        g->setRedraw(true);
        const int shownLast = c.vary ? g->RowLastVisible() + 1 : c.rows;   // the largest number on screen
        const int text = int(std::nearbyint(QFontMetricsF(g->Font(), g->viewport()).horizontalAdvance(QString::number(shownLast))));
        EXPECT_EQ(g->RowNumberWidth(), std::max(text + 5, 19)) << c.rows << c.vary;
    }
}

TEST(EditGridPaint, EvenRowsAndHiddenRows) {
    auto g = shownGrid(300, 300);
    g->setThemeColor(5);
    g->setBackColor(Rgb(255, 255, 255));
    g->setBackColorEvenRows(Rgb(200, 0, 0));
    g->setGridLines(0);
    g->AddColumn(QStringLiteral("a"), 3000);
    for (int i = 0; i < 4; ++i) g->AddItem(QString());
    g->setRedraw(true);
    auto colourOf = [&](int row) {
        const int y = g->RowTop(row, 0) + g->DefaultRowHeight() / 2;
        return pixel(*g, 150, y);
    };
    EXPECT_EQ(colourOf(0), QColor(255, 255, 255));
    EXPECT_EQ(colourOf(1), QColor(200, 0, 0));
    EXPECT_EQ(colourOf(2), QColor(255, 255, 255));
    EXPECT_EQ(colourOf(3), QColor(200, 0, 0));
    g->setRowVisible(1, false);
    EXPECT_NE(colourOf(0), colourOf(2)) << "a hidden row does not count";
}

TEST(EditGridPaint, TotalsLineOnlyUnderTheLastRow) {
    auto g = shownGrid(300, 150);
    g->AddColumn(QStringLiteral("Amount"), 2000, 6, GridType::Number);
    g->setTotalsLineShow(true);
    for (int i = 0; i < 40; ++i) g->AddItem(QString::number(i));
    QSignalSpy asked(g.get(), &EditGrid::RequestRowData);
    g->setRedraw(true);
    EXPECT_LT(g->RowLastVisible(), g->Rows() - 1);
    EXPECT_EQ(asked.count(), 0) << "the end is not reached while the last row is off screen";
    g->setSBValue(1, g->SBMax(1));
    g->Refresh();
    EXPECT_EQ(g->RowLastVisible(), g->Rows() - 1);
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.last().at(0).toInt(), g->Rows() - 1);
}

TEST(EditGridPaint, ScreenshotWithHeaderTotalsAndRowNumbers) {
    QTemporaryDir shots;  // pictures to look at, in this test's own folder
    auto g = shownGrid(520, 260);
    g->setBorderStyle(1);
    g->Clear();
    g->AddColumn(QStringLiteral("Patient"), 2200);
    g->AddColumn(QStringLiteral("Visit"), 1300, 5, GridType::Date);
    g->AddColumn(QStringLiteral("Paid"), 700, 5, GridType::CheckBox);
    g->AddColumn(QStringLiteral("Amount"), 1300, 6, GridType::Number, QStringLiteral("0.00"));
    g->AddColumn(QStringLiteral("Done"), 1200, 4, GridType::Progress);
    const char* rows[] = {"Asha Verma\t01-04-2026\t1\t350\t", "Ravi Kumar\t02-04-2026\t0\t1200.5\t",
                          "Meena Iyer\t02-04-2026\t1\t75\t", "John D'Souza\t03-04-2026\t1\t500\t",
                          "Fatima Khan\t04-04-2026\t0\t220\t"};
    for (const char* r : rows) g->AddItem(QString::fromLatin1(r));
    for (int r = 0; r < 5; ++r) g->setCellProgressValue(r, 4, 20 * (r + 1));
    g->setCellFontBold(1, 0, true);
    g->setCellForeColor(2, 3, Rgb(200, 0, 0));
    g->setShowRowNumbers(true);
    g->setTotalsLineShow(true);
    g->setTotalsLineCaption(3, QStringLiteral("Total"));
    g->setTotalsLineCaption(0, QStringLiteral("5 patients"));
    g->setThemeStyle(5);
    g->setFocusRectMode(1);
    g->setRedraw(true);
    g->ColForceFit();
    g->RowColSet(1, -1);

    const QString out = shots.filePath(QStringLiteral("editgrid_screenshot.png"));
    const QImage shot = g->grab().toImage();
    ASSERT_TRUE(shot.save(out));
    EXPECT_FALSE(shot.isNull());
    EXPECT_EQ(g->RowNumberWidth(), 19);
    EXPECT_EQ(g->TotalsLineText(3), QStringLiteral("Total 2345.50"));
    EXPECT_TRUE(g->RowSelected(1));
}

TEST(EditGridPaint, CellsShowTheirOwnStyleWhateverTheGridFont) {
    // Bold, italic and underline come from each cell's flags: a plain cell draws plain even when
    // the grid's font is bold, and a styled cell differs from a plain one.
    auto rows = [](bool gridFontBold) {
        auto g = shownGrid(300, 160);
        QFont f = g->Font();
        f.setBold(gridFontBold);
        g->setFont(f);
        g->setBackColorEvenRowsEnabled(false);
        g->AddColumn(QStringLiteral("a"), 3000);
        for (int i = 0; i < 3; ++i) g->AddItem(QStringLiteral("Same text"));
        g->setCellFontBold(1, 0, true);
        g->setCellFontItalic(2, 0, true);
        g->setRedraw(true);
        g->FlushPaint();
        const QImage shot = g->grabGrid();
        const qreal dpr = shot.devicePixelRatio();
        if (!gridFontBold) shot.save(QStringLiteral("/tmp/editgrid_cell_styles.png"));
        std::vector<QImage> out;
        for (int r = 0; r < 3; ++r) {
            const QRect cell(0, g->RowTop(r), g->viewport()->width(), int(g->RowHeight(r)));
            out.push_back(shot.copy(QRectF(QRectF(cell).topLeft() * dpr, QRectF(cell).size() * dpr).toRect()));
        }
        return out;
    };
    const std::vector<QImage> plainGrid = rows(false);
    const std::vector<QImage> boldGrid = rows(true);
    EXPECT_NE(plainGrid[0], plainGrid[1]) << "a bold cell shows bold";
    EXPECT_NE(plainGrid[0], plainGrid[2]) << "an italic cell shows italic";
    EXPECT_EQ(boldGrid[0], plainGrid[0]) << "a plain cell shows plain under a bold grid font";
    EXPECT_EQ(boldGrid[1], plainGrid[1]);
}

TEST(EditGridPaint, RowNumberStripFollowsAChangeOfFont) {
    auto g = shownGrid(300, 200);
    g->AddColumn(QStringLiteral("a"));
    g->setShowRowNumbers(true);
    for (int i = 0; i < 12000; ++i) g->AddItem(QString::number(i));
    g->setRedraw(true);
    const int before = g->RowNumberWidth();
    QFont bigger = g->Font();
    bigger.setPointSizeF(bigger.pointSizeF() * 2);
    g->setFont(bigger);
    g->Refresh();
    const int text = int(std::nearbyint(QFontMetricsF(bigger, g->viewport()).horizontalAdvance(QStringLiteral("12000"))));
    EXPECT_EQ(g->RowNumberWidth(), std::max(text + 5, 19));
    EXPECT_GT(g->RowNumberWidth(), before);
}

TEST(EditGridPaint, TextTooWideForItsCellEndsInAnEllipsis) {
    // Around the width where each text stops fitting, the cell shows what eliding it to that width
    // gives, never the text cut off; Latin text with kerning pairs, narrow letters and accents is
    // judged without shaping, the Greek letter by shaping.
    const QString texts[] = {QStringLiteral("Patient 123"), QStringLiteral("AVAVAVAV WAVE To"),
                             QStringLiteral("iiiiiiiiiiiiiiiiiiii"), QStringLiteral("Dr. M\u00fcller's clinic"),
                             QStringLiteral("\u03a9mega ward")};
    auto g = shownGrid(600, 200);
    g->AddColumn(QStringLiteral("a"), 600);
    g->AddColumn(QStringLiteral("b"));
    g->AddItem(QStringLiteral("x\t"));
    g->setRedraw(true);
    const QFontMetrics fm(g->Font(), g->viewport());
    int elided = 0;
    for (const QString& text : texts) {
        const int advance = fm.horizontalAdvance(text);
        for (int room = advance - 4; room <= advance + 4; ++room) {
            // The text's rectangle is three pixels in from either edge of the cell.
            g->setColWidth(1, float(room + 6) * float(g->TwipsPerPixelX()));
            const QString expected = advance > room ? fm.elidedText(text, Qt::ElideRight, room) : text;
            g->setCellText(0, 1, expected);
            const QImage want = g->grabGrid();
            g->setCellText(0, 1, text);
            EXPECT_EQ(g->grabGrid(), want) << qPrintable(text) << " in " << room << " pixels";
            if (expected != text) ++elided;
        }
    }
    EXPECT_GT(elided, 0);
}

namespace {

// How many separate bands of dark (text) pixels lie in the rectangle, counted from the top.
int textBands(const QImage& shot, const QRect& r) {
    const qreal dpr = shot.devicePixelRatio();
    int bands = 0;
    bool inBand = false;
    for (int y = int(r.top() * dpr); y < int(r.bottom() * dpr); ++y) {
        bool dark = false;
        for (int x = int(r.left() * dpr); x < int(r.right() * dpr) && !dark; ++x) dark = shot.pixelColor(x, y).lightness() < 110;
        if (dark && !inBand) ++bands;
        inBand = dark;
    }
    return bands;
}

} // namespace

TEST(EditGridPaint, HeaderCaptionIsWrappedInTheHeaderFont) {
    // A caption that fits one line in the small cell font takes three in the large header font:
    // two header lines show two lines of it, the second cut short, not three.
    auto g = shownGrid(400, 300);
    QFont small = g->Font();
    small.setPixelSize(7);
    g->setFont(small);
    QFont large = small;
    large.setPixelSize(24);
    g->setFontHeader(large);
    g->setColumnHeaderLines(2);
    const QString caption = QStringLiteral("AB CD EF GH IK");
    const int width = 110;
    const int room = width - 5 - 6;
    ASSERT_LT(QFontMetricsF(small, g->viewport()).horizontalAdvance(caption), room);
    ASSERT_GT(QFontMetricsF(large, g->viewport()).horizontalAdvance(QStringLiteral("AB CD EF")), room);
    g->AddColumn(caption, float(width) * float(g->TwipsPerPixelX()));
    g->AddItem(QStringLiteral("x"));
    g->setRedraw(true);
    g->FlushPaint();
    EXPECT_EQ(g->WrapText(caption, room, 2, &large).count(QStringLiteral("\r\n")), 1);
    EXPECT_EQ(textBands(g->grabGrid(), QRect(5, 0, room, g->Metrics().HeaderHeight)), 2);
}

TEST(EditGridPaint, WrappedCellBreaksWhereItsOwnFontNoLongerFits) {
    // With a minimum row height the grid looks for a break in the text as the cell draws it: a
    // bold text too wide for its cell wraps although it would fit in the grid's plain font.
    auto shot = [](int minRowHeight, bool bold) {
        auto g = shownGrid(300, 160);
        g->setAllowWordWrap(true);
        g->setMinRowHeight(minRowHeight);
        g->setBackColorEvenRowsEnabled(false);
        const QString text = QStringLiteral("Wide Wide Wide Wide");
        QFont font = g->Font();
        const int plain = int(std::ceil(QFontMetricsF(font, g->viewport()).horizontalAdvance(text)));
        font.setBold(true);
        const int heavy = int(std::floor(QFontMetricsF(font, g->viewport()).horizontalAdvance(text)));
        EXPECT_GT(heavy, plain + 4);
        // The text may take W - 15 pixels: between the plain and the bold width.
        const int W = (plain + heavy) / 2 + 15;
        g->AddColumn(QStringLiteral("a"), float(W) * float(g->TwipsPerPixelX()), 4, 0, QString(), QString(), 4, true);
        g->AddItem(text);
        g->setCellWordWrap(0, 0, true);
        g->setCellFontBold(0, 0, bold);
        g->setRedraw(true);
        g->FlushPaint();
        const QImage all = g->grabGrid();
        const qreal dpr = all.devicePixelRatio();
        const QRect cell(0, g->RowTop(0), W, int(g->RowHeight(0)));
        return all.copy(QRectF(QRectF(cell).topLeft() * dpr, QRectF(cell).size() * dpr).toRect());
    };
    // One twip: the rows keep their height, only the search for a break is switched on.
    EXPECT_EQ(shot(1, false), shot(0, false)) << "the plain text fits: drawn on one line either way";
    EXPECT_NE(shot(1, true), shot(0, true)) << "the bold text does not fit: it wraps";
}
