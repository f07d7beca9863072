// What the editing grid looks like: an open editor, a combo cell, every header theme, the pop-up text.
#include "EditGridTestUtil.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace vantrel;

namespace {

// The tests rely on these texts: at 2000 twips the first column is too narrow for the Amoxicillin
// text in row 1 but wide enough for Cetirizine in row 2. Painting is switched on last, once the
// columns and rows are in.
void fill(EditGrid& g) {
    g.AddColumn(QStringLiteral("Medicine"), 2000);
    g.AddColumn(QStringLiteral("Dose"), 1300);
    g.AddColumn(QStringLiteral("Days"), 900, 6, GridType::Number);
    g.AddItem(QStringLiteral("Paracetamol 500 mg\t1-0-1\t5"));
    g.AddItem(QStringLiteral("Amoxicillin 250 mg capsules, after food\t1-1-1\t7"));
    g.AddItem(QStringLiteral("Cetirizine\t0-0-1\t3"));
    g.setRedraw(true);
}

} // namespace

TEST(EditGridLooks, OpenEditorAndComboCell) {
    QTemporaryDir shots;  // pictures to look at, in this test's own folder
    QWidget screen;
    auto* layout = new QVBoxLayout(&screen);
    auto* g = new EditGrid(&screen);
    layout->addWidget(g);
    auto* combo = new QComboBox(&screen);
    combo->addItems({QStringLiteral("1-0-1"), QStringLiteral("1-1-1"), QStringLiteral("0-0-1")});
    combo->hide();
    screen.resize(460, 220);
    screen.show();
    // The checks below ask for visible widgets and grab the screen, so the window has to be
    // exposed first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    fill(*g);
    g->setAllowEdit(true);
    g->setThemeStyle(6);
    // Binding ties the combo to column 1, so editing a cell there opens the combo instead of the
    // text box. It stays a child of the screen and is not moved into the grid.
    g->BindControl(1, combo, 15);
    g->ForceCellEdit(1, 1);
    ASSERT_TRUE(g->EditPending());
    EXPECT_TRUE(combo->isVisible());
    EXPECT_EQ(combo->parentWidget(), &screen);
    EXPECT_EQ(combo->height(), int(g->RowHeight(1)) - 2 * g->GridLineWidth()) << "the selection field fits the row";
    QRect ext;
    g->ColumnExtent(1, ext);
    EXPECT_EQ(combo->width(), g->model().ColumnTable[1].WidthPx - g->GridLineWidth());
    // Closes the list if the edit has opened it, so that the picture shows the field alone.
    combo->hidePopup();
    const QImage withCombo = screen.grab().toImage();
    ASSERT_TRUE(withCombo.save(shots.filePath(QStringLiteral("editgrid_combo.png"))));

    // The host hands the chosen value back in AfterEdit.
    QObject::connect(g, &EditGrid::AfterEdit, [combo](int, int, QString& v, bool&) { v = combo->currentText(); });
    // Entry 2 is "0-0-1", while the cell holds "1-1-1", so the change can be seen. UpdateCell
    // raises AfterEdit, the handler overwrites the value through its reference, and that value is
    // what lands in the cell; the combo is hidden again.
    combo->setCurrentIndex(2);
    ASSERT_TRUE(g->UpdateCell(false));
    EXPECT_EQ(g->CellText(1, 1), QStringLiteral("0-0-1"));
    EXPECT_FALSE(combo->isVisible());

    // Column 0 has no bound control, so the same call opens the grid's own text box.
    g->ForceCellEdit(0, 0);
    g->EditBox()->setText(QStringLiteral("Paracetamol 650"));
    const QImage withBox = screen.grab().toImage();
    ASSERT_TRUE(withBox.save(shots.filePath(QStringLiteral("editgrid_editor.png"))));
    EXPECT_TRUE(g->EditBox()->isVisible());
}

TEST(EditGridLooks, EveryHeaderTheme) {
    QTemporaryDir shots;  // pictures to look at, in this test's own folder
    // One strip of 90 pixels for each of the eight styles: style 7 is drawn at 630 and ends at the
    // sheet's last row, 719.
    QImage sheet(460, 8 * 90, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    // Starts as a null image, which differs from any real picture, so style 0 passes its
    // comparison.
    QImage previous;
    for (int style = 0; style <= 7; ++style) {
        auto g = testing_grid::shownGrid(460, 90);
        g->setCaption(QStringLiteral("ThemeStyle %1").arg(style));
        g->setThemeColor(1);
        g->setThemeStyle(style);
        g->setAllowColumnSort(true);
        g->setShowRowNumbers(true);
        fill(*g);
        g->Sort(0, 2);
        const QImage shot = g->grab().toImage();
        p.drawImage(0, style * 90, shot);
        // Only the header is cut out, so the rows below have no part in the comparison. Each style
        // is compared with the one just before it, not with all the others.
        const QImage band = shot.copy(0, 0, shot.width(), g->Metrics().HeaderHeight);
        EXPECT_NE(band, previous) << "ThemeStyle " << style << " looks like the one before";
        previous = band;
    }
    // The painter has to be finished before the sheet it draws on is saved.
    p.end();
    ASSERT_TRUE(sheet.save(shots.filePath(QStringLiteral("editgrid_themes.png"))));
}

TEST(EditGridLooks, TruncatedCellShowsItsWholeTextAfterTheWait) {
    QTemporaryDir shots;  // pictures to look at, in this test's own folder
    auto g = testing_grid::shownGrid(460, 200);
    fill(*g);
    g->activateWindow();
    // The tip is tested with the pointer over an active window, so the test waits for the window
    // system to activate it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(g.get()));
    QLabel* tip = g->ToolTipBox();
    QRect ext;
    g->ColumnExtent(0, ext);
    QTest::mouseMove(g->viewport(), QPoint(ext.left() + 10, g->RowTop(2) + 5));
    // Asks for the tip directly, without the wait, so a hidden box here means that the text fits
    // and not that the time is still running.
    g->ShowCellTip(2, 0);
    EXPECT_FALSE(tip->isVisible()) << "a text that fits shows no box";
    QTest::mouseMove(g->viewport(), QPoint(ext.left() + 10, g->RowTop(1) + 5));
    EXPECT_FALSE(tip->isVisible()) << "nothing shows before the wait";
    // The wait runs in the grid's own time after the mouse move. qWaitFor keeps handling events
    // and gives up after four seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tip->isVisible(); }, 4000));
    EXPECT_EQ(tip->text(), QStringLiteral("Amoxicillin 250 mg capsules, after food"));
    EXPECT_GE(tip->height(), int(g->RowHeight(1)));
    ASSERT_TRUE(tip->grab().toImage().save(shots.filePath(QStringLiteral("editgrid_tip.png"))));
}

TEST(EditGridLooks, WrappedCellInATallRowLeavesRoomForTheExpandPicture) {
    auto g = testing_grid::shownGrid(460, 200);
    // ScaleUnits 3 makes the column widths pixels, so the loop below can go through them one pixel
    // at a time.
    g->setScaleUnits(3);
    g->AddColumn(QStringLiteral("Notes"), 200);
    g->AddItem(QStringLiteral("Fever and cold"));
    g->setAllowWordWrap(true);
    g->setCellWordWrap(0, 0, true);
    g->setRowHeight(0, 60);
    g->setRedraw(true);
    QLabel* tip = g->ToolTipBox();
    bool onlyWithPicture = false;
    // A visible tip means the wrapped text did not fit. Both answers are taken from the same
    // label, so each is stored before the next call changes it.
    for (int width = 30; width < 200; ++width) {
        g->setColWidth(0, float(width));
        g->setExpandRowImage(0);
        g->ShowCellTip(0, 0);
        const bool without = tip->isVisible();
        g->setExpandRowImage(1);
        g->ShowCellTip(0, 0);
        const bool with = tip->isVisible();
        // The picture can only take room away: a text that does not fit without it must not fit
        // with it.
        EXPECT_FALSE(without && !with) << width;
        if (!without && with) onlyWithPicture = true;
    }
    EXPECT_TRUE(onlyWithPicture) << "some width fits the text but not the text and the picture";
}
