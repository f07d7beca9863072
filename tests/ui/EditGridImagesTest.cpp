// Pictures of an image list beside row and cell texts, by number or key, and the expand picture
// of word-wrapped cells.
#include "EditGridTestUtil.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace vantrel;

namespace {

// Pictures are numbered from 1 in the order they are added, so "open" is 1 and red, "closed" is 2
// and blue. The tests tell them apart by these numbers and colours.
std::shared_ptr<GridImageList> twoPictures() {
    auto list = std::make_shared<GridImageList>(QSize(12, 12));
    QPixmap red(12, 12), blue(12, 12);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    list->add(red, QStringLiteral("open"));
    list->add(blue, QStringLiteral("closed"));
    return list;
}

// Only exact matches count, so blended edge pixels are left out. The area includes its bottom and
// right edges and is cut off where the image ends, but it must start inside the image.
int countColour(const QImage& img, const QRect& area, QRgb colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom() && y < img.height(); ++y)
        for (int x = area.left(); x <= area.right() && x < img.width(); ++x) n += img.pixel(x, y) == colour;
    return n;
}

} // namespace

TEST(EditGridImages, RowAndCellPicturesByNumberOrKey) {
    auto g = testing_grid::shownGrid(400, 200);
    g->AddColumn(QStringLiteral("Name"), 2400);
    g->AddColumn(QStringLiteral("Kind"), 2400);
    g->AddItem(QStringLiteral("Asha\tOPD"));
    g->AddItem(QStringLiteral("Ravi\tIPD"));
    g->setRedraw(true);

    // Without an image list a key names nothing.
    g->setRowImage(0, QStringLiteral("open"));
    EXPECT_EQ(g->RowImage(0).toInt(), 0);

    g->setImageList(twoPictures());
    g->setRowImage(0, QStringLiteral("closed"));
    EXPECT_EQ(g->RowImage(0).toString(), QStringLiteral("closed")) << "a key is read back as the key";
    g->setRowImage(1, 1);
    EXPECT_EQ(g->RowImage(1).toInt(), 1);
    // A cell turns the key into its number at once and gives back 2, whereas a row gives back the
    // key it was set with.
    g->setCellImage(1, 1, QStringLiteral("closed"));
    EXPECT_EQ(g->CellImage(1, 1), 2);
    // A key the list does not hold leaves the cell at 0, which means no picture.
    g->setCellImage(0, 1, QStringLiteral("no such key"));
    EXPECT_EQ(g->CellImage(0, 1), 0);
    g->Refresh();

    const QImage img = g->grabGrid();
    const int y0 = g->RowTop(0), y1 = g->RowTop(1);
    const int rowH = y1 - y0;
    // A whole picture is 12 by 12, or 144 pixels, so more than 100 of its colour means that most
    // of it was painted.
    EXPECT_GT(countColour(img, QRect(0, y0, 20, rowH), qRgb(0, 0, 255)), 100) << "row 0: the picture of key closed";
    EXPECT_GT(countColour(img, QRect(0, y1, 20, rowH), qRgb(255, 0, 0)), 100) << "row 1: picture number 1";
    EXPECT_GT(countColour(img, QRect(160, y1, 40, rowH), qRgb(0, 0, 255)), 100) << "the cell's own picture";
    // The same strip one row higher belongs to the cell with the unknown key, so no blue may
    // appear there.
    EXPECT_EQ(countColour(img, QRect(160, y0, 40, rowH), qRgb(0, 0, 255)), 0);
}

TEST(EditGridImages, ExpandPictureFitsAWrappedRowAndBack) {
    auto g = testing_grid::shownGrid(400, 300);
    g->AddColumn(QStringLiteral("Remarks"), 1500, 4, 0, {}, {}, 0, true);
    g->AddItem(QStringLiteral("A long remark that needs several lines in a narrow column"));
    g->AddItem(QStringLiteral("Short"));
    g->setAllowWordWrap(true);
    g->setImageList(twoPictures());
    // The setting is read back as a number: the key "open" gives 1.
    g->setExpandRowImage(QStringLiteral("open"));
    EXPECT_EQ(g->ExpandRowImage().toInt(), 1);
    g->setExpandRowImage(QStringLiteral("no such key"));
    EXPECT_EQ(g->ExpandRowImage().toInt(), 1) << "an unknown key leaves the setting";
    g->setRedraw(true);
    g->Refresh();

    // The height is the distance between the tops of two rows, which is why the short second row
    // is needed.
    const int oneLine = g->RowTop(1) - g->RowTop(0);
    // Element 2 of the cell is its expand picture. The rectangle is taken once and serves both
    // clicks, as row 0 keeps its top while its height changes.
    const QRect image = g->CellElementRect(0, 0, g->RowTop(0), 2);
    auto click = [&] { QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, image.center()); };
    click();
    const int fitted = g->RowTop(1) - g->RowTop(0);
    EXPECT_GT(fitted, oneLine) << "the row grows to its text";
    click();
    EXPECT_EQ(g->RowTop(1) - g->RowTop(0), oneLine) << "and goes back to one line";
}
