// The mouse on the cells and the header: the expand picture of a wrapped row, and the header row
// after a click and after a redraw.
#include "EditGridTestUtil.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace vantrel;

namespace press_test {

std::shared_ptr<GridImageList> expandPicture() {
    auto list = std::make_shared<GridImageList>(QSize(12, 12));
    QPixmap p(12, 12);
    p.fill(Qt::green);
    list->add(p, QStringLiteral("expand"));
    return list;
}

} // namespace press_test

TEST(EditGridPress, TheExpandPictureTogglesBetweenOneTextLineAndTheWholeText) {
    auto g = testing_grid::shownGrid(400, 300);
    g->setMinRowHeight(600);   // rows taller than one line of text
    g->AddColumn(QStringLiteral("Remarks"), 1500, 4, 0, {}, {}, 0, true);
    g->setAllowWordWrap(true);
    g->AddItem(QStringLiteral("A long remark that needs several lines in a narrow column"));
    g->AddItem(QStringLiteral("Short"));
    g->setImageList(press_test::expandPicture());
    g->setExpandRowImage(1);
    g->setRedraw(true);
    g->Refresh();
    const int oneLine = 2 * g->MinVerticalOffset() + g->Metrics().TextHeight + 2;
    ASSERT_LT(oneLine, g->DefaultRowHeight());
    const int fitted = int(g->RowHeight(0));
    ASSERT_GT(fitted, oneLine);
    auto click = [&] {
        const QRect image = g->CellElementRect(0, 0, g->RowTop(0), 2);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, image.center());
    };
    click();
    EXPECT_EQ(int(g->RowHeight(0)), oneLine) << "a row of any other height goes to one text line";
    click();
    EXPECT_EQ(int(g->RowHeight(0)), fitted) << "one line goes back to the whole text";
}

TEST(EditGridPress, AfterAHeaderClickNoHeaderCellStaysHot) {
    auto g = testing_grid::shownGrid(400, 200);
    g->AddColumn(QStringLiteral("Name"), 1500);
    g->AddColumn(QStringLiteral("Fee"), 1500, 6, GridType::Number);
    g->AddItem(QStringLiteral("Mehta\t300"));
    g->AddItem(QStringLiteral("Anand\t150"));
    g->setAllowColumnSort(true);
    g->setRedraw(true);
    QRect ext;
    g->ColumnExtent(1, ext);
    const QPoint header(ext.center().x(), g->Metrics().HeaderHeight / 2);
    QTest::mouseMove(g->viewport(), header);
    ASSERT_EQ(g->HotHeaderCol(), 1);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, header);
    EXPECT_EQ(g->CellText(0, 0), QStringLiteral("Anand")) << "the click sorted";
    EXPECT_EQ(g->HotHeaderCol(), -1) << "the header row is drawn normal";
}

// The hover draws the header under the pointer hot; any later drawing of the header row draws it
// normal again, until the pointer moves over it once more.
TEST(EditGridPress, ARedrawOfTheHeaderRowEndsTheHotLook) {
    auto g = testing_grid::shownGrid(400, 200);
    g->setThemeStyle(4);  // a hand-drawn look whose hot header is plainly another colour
    g->AddColumn(QStringLiteral("Name"), 1500);
    g->AddColumn(QStringLiteral("Fee"), 1500, 6, GridType::Number);
    g->AddItem(QStringLiteral("Mehta\t300"));
    g->setAllowColumnSort(true);
    g->setRedraw(true);
    QRect ext;
    g->ColumnExtent(1, ext);
    const QRect cell(ext.left(), g->Metrics().CaptionHeight, ext.width(), g->Metrics().HeaderHeight - g->Metrics().CaptionHeight);
    const QPoint header = cell.center();
    const QImage normal = g->grabGrid().copy(cell);

    QTest::mouseMove(g->viewport(), header);
    const QImage hot = g->grabGrid().copy(cell);
    EXPECT_EQ(g->HotHeaderCol(), 1);
    EXPECT_NE(hot, normal);

    g->Refresh();
    EXPECT_EQ(g->grabGrid().copy(cell), normal);
    EXPECT_EQ(g->HotHeaderCol(), -1);

    QTest::mouseMove(g->viewport(), header + QPoint(1, 0));
    EXPECT_EQ(g->grabGrid().copy(cell), hot);
    EXPECT_EQ(g->HotHeaderCol(), 1);
}
