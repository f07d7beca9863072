/*
 * Works two settings screens the way a user would and checks what they leave behind. The options
 * tests prepare the Options row by SQL, reopen the window so that it loads that row, click Apply
 * and read the columns back as text. The shortcuts test presses the grid's buttons while
 * UrlCatcher collects what would be opened and DialogScript collects the boxes. Its counts are
 * running totals, so each step builds on the ones before. The last test calls systemShortcuts
 * directly with fixed days, without a window.
 */
#include "AdminFixture.h"
#include "DialogScript.h"
#include "ScreenDriver.h"

#include "admin/frmOptions.h"
#include "admin/Backups.h"
#include "admin/frmSystemSetting.h"
#include "admin/SystemShortcuts.h"
#include "DialogScript.h"
#include "UrlCatcher.h"
#include "ui/EditGrid.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTest>

using namespace vantrel;

namespace {

class OptionsTest : public AdminFixture {
protected:
    // Looks a control up by type and object name at any depth. findChild gives null when either
    // does not match, and the callers use the result unchecked, so both must agree with the
    // screen.
    template <class T>
    T* child(QWidget* w, const char* name) { return w->findChild<T*>(QString::fromLatin1(name)); }
    // A column name cannot be a bound parameter, so it is put into the SQL text; pass only fixed
    // names. There is no WHERE clause, as the table is expected to hold a single row.
    QString column(const char* name) {
        return CompanyDb.scalar(QStringLiteral("SELECT %1 FROM Options").arg(QString::fromLatin1(name))).toString();
    }
    // An open window is closed first, so that the new one loads the row as it stands now. Pointers
    // to the earlier window and its controls must not be used after this call.
    frmOptions* reopen() {
        if (auto* w = Screens::find<frmOptions>()) Screens::close(w);
        return Screens::get<frmOptions>();
    }
};

} // namespace

TEST_F(OptionsTest, EmptyRowOpensWithTheFirstEntries) {
    CompanyDb.exec(QStringLiteral("UPDATE Options SET OT5 = NULL, OT13 = NULL, ON2 = NULL, ON30 = NULL, OT9 = NULL, AskForBillPrinting = NULL"));
    DialogScript boxes;
    auto* w = reopen();
    EXPECT_FALSE(child<QCheckBox>(w, "chkLockOPDNo")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(w, "chkLan")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(w, "chkDisableMenuBar")->isChecked());
    EXPECT_EQ(child<QComboBox>(w, "cboBillNoFormat")->currentText(), QStringLiteral("0"));
    EXPECT_EQ(child<QComboBox>(w, "cboAskForPrinting")->currentText(), QStringLiteral("Dont Print"));
    EXPECT_EQ(child<QLineEdit>(w, "txtPrefix")->text(), QString());
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    // A stored text that is not among the box's entries falls back to the first entry, just as
    // NULL does.
    CompanyDb.exec(QStringLiteral("UPDATE Options SET AskForBillPrinting = 'Y'"));
    EXPECT_EQ(child<QComboBox>(reopen(), "cboAskForPrinting")->currentText(), QStringLiteral("Dont Print"));
}

TEST_F(OptionsTest, ApplyStoresTypedValuesAndTouchesNothingElse) {
    // These three columns are not this screen's to change. They get recognisable values so that an
    // Apply that rewrote the whole row would show up in the checks below.
    CompanyDb.exec(QStringLiteral("UPDATE Options SET OT10 = 'gateway part', OT11 = '9876543210', YN3 = 1"));
    DialogScript boxes;
    auto* w = reopen();
    ScreenDriver drive(w);
    ASSERT_TRUE(drive.active());
    // The apostrophe would end a quoted SQL text early, so the prefix comes back whole only if
    // Apply passes it on properly.
    ASSERT_TRUE(drive.type(QStringLiteral("txtPrefix"), QStringLiteral("O'P-")));
    child<QComboBox>(w, "cboAskForPrinting")->setCurrentText(QStringLiteral("Ask then Preview"));
    child<QComboBox>(w, "cboBillNoFormat")->setCurrentText(QStringLiteral("0000"));
    child<QCheckBox>(w, "chkLockOPDNo")->click();
    child<QCheckBox>(w, "chkDisableMenuBar")->click();
    // A click toggles. This box starts ticked, unlike the two above, so here the click clears it.
    child<QCheckBox>(w, "chkMobile")->click();
    child<QAbstractButton>(w, "cmdApply")->click();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Options Updated"));
    EXPECT_EQ(column("OT9"), QStringLiteral("O'P-"));
    EXPECT_EQ(column("AskForBillPrinting"), QStringLiteral("Ask then Preview"));
    EXPECT_EQ(column("OT13"), QStringLiteral("0000"));
    // Ticks are kept in two forms: 1 or 0 in the ON columns, the letter Y in OT5.
    EXPECT_EQ(column("ON2"), QStringLiteral("1"));
    EXPECT_EQ(column("ON30"), QStringLiteral("0"));
    EXPECT_EQ(column("OT5"), QStringLiteral("Y"));
    EXPECT_EQ(column("OT10"), QStringLiteral("gateway part"));
    EXPECT_EQ(column("OT11"), QStringLiteral("9876543210"));
    EXPECT_EQ(column("YN3"), QStringLiteral("1"));

    // A fresh window shows what was stored, not what the controls of the old one still held.
    auto* again = reopen();
    EXPECT_TRUE(child<QCheckBox>(again, "chkLockOPDNo")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(again, "chkDisableMenuBar")->isChecked());
    EXPECT_FALSE(child<QCheckBox>(again, "chkMobile")->isChecked());
    EXPECT_EQ(child<QLineEdit>(again, "txtPrefix")->text(), QStringLiteral("O'P-"));
    // The picture is for looking at only; nothing checks it, and each run overwrites the last.
    again->grab().save(QDir::tempPath() + QStringLiteral("/vantrel-frmOptions.png"));

    // Apply with no change still rewrites the row and says so; a company without its Options row has
    // nothing updated and is told nothing.
    boxes.shown.clear();
    child<QAbstractButton>(again, "cmdApply")->click();
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Options Updated")});
    // This step comes last because the row is gone for the rest of the test.
    CompanyDb.exec(QStringLiteral("DELETE FROM Options"));
    boxes.shown.clear();
    child<QAbstractButton>(again, "cmdApply")->click();
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(OptionsTest, SystemShortcutsOpenFoldersAndSayWhenOneIsMissing) {
    DialogScript boxes;
    UrlCatcher desktop;
    auto* w = Screens::get<frmSystemSetting>();
    auto* grid = child<EditGrid>(w, "L1");
    // Rows count from 0 while the first column shows numbers from 1, so the last row, 16, reads
    // "17". The check stops the test here if rows are missing, since later steps address them by
    // index.
    ASSERT_EQ(grid->ItemCount(), 17);
    EXPECT_EQ(grid->CellText(0, 1), QStringLiteral("Open Main Data Folder"));
    EXPECT_EQ(grid->CellText(16, 0), QStringLiteral("17"));
    EXPECT_EQ(grid->CellText(16, 1), QStringLiteral("Open Regional & Language Settings"));
    EXPECT_EQ(w->target(1), CompanyFolder);
    // The company's backup row: the Backup folder, the company's name, then the day's name.
    const QString today = defaultBackupFolder() + QStringLiteral("/A/B: C/") + QLocale::c().toString(QDate::currentDate(), QStringLiteral("ddd"));
    // The company's name goes into the path unchanged, so the slash in "A/B: C" adds a folder
    // level: "A", then "B: C", then the day.
    EXPECT_EQ(w->target(7), today);
    auto go = [&](int row) {
        // The row is made current before the signal, as a real click on the button in column 2
        // would do.
        grid->setRow(row);
        emit grid->CellButtonClick(row, 2);
    };
    // The company's folder exists: the file manager gets it, and nothing is said.
    go(1);
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened[0].toLocalFile(), CompanyFolder);
    EXPECT_EQ(boxes.shown.size(), 0);
    // The day's folder is missing, and the window says so; once there, it opens.
    ASSERT_FALSE(QFileInfo::exists(today));
    go(7);
    // Still one: a missing folder is not handed to the desktop at all.
    EXPECT_EQ(desktop.opened.size(), 1);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Error 76\r Path not found: ") + today + QLatin1Char(' '));
    // Several levels may be missing, which mkpath creates in one call where mkdir would fail.
    ASSERT_TRUE(QDir().mkpath(today));
    go(7);
    ASSERT_EQ(desktop.opened.size(), 2);
    EXPECT_EQ(desktop.opened[1].toLocalFile(), QDir::cleanPath(today));
    EXPECT_EQ(boxes.shown.size(), 1);
    // Rows without a counterpart on this desktop start nothing.
    for (int row = 9; row < 17; ++row) go(row);
    EXPECT_EQ(desktop.opened.size(), 2);
    EXPECT_EQ(boxes.shown.size(), 1);

    // No company opened in this run: the company's row opens the file manager at its own default place.
    Screens::close(w);
    // The company is cleared before the window is built again, so the new window works out its
    // rows without one. Both pointers are fetched anew because the old ones belong to the closed
    // window.
    CompanyFolder.clear();
    w = Screens::get<frmSystemSetting>();
    grid = child<EditGrid>(w, "L1");
    go(1);
    ASSERT_EQ(desktop.opened.size(), 3);
    EXPECT_EQ(desktop.opened[2].toLocalFile(), QDir::homePath());
    EXPECT_EQ(boxes.shown.size(), 1);
}

// The day's name of the company's backup row is the short English one; without a company it
// follows the Backup folder directly.
TEST(SystemShortcuts, TheCompanysBackupRowEndsInTheDaysName) {
    // With no company both separators stay, so the tail is "//Sun" and not "/Sun".
    const struct {
        QDate day;
        QString company;
        QString tail;
    } cases[] = {
        {QDate(2025, 3, 5), QStringLiteral("City Care"), QStringLiteral("/City Care/Wed")},
        {QDate(2025, 3, 10), QStringLiteral("City Care"), QStringLiteral("/City Care/Mon")},
        {QDate(2025, 3, 9), QString(), QStringLiteral("//Sun")},
    };
    // Entry 7 is the same row as target(7) in the window. The "/x" passed in has no part in it:
    // the expected path starts from defaultBackupFolder().
    for (const auto& c : cases)
        EXPECT_EQ(systemShortcuts(QStringLiteral("/x"), c.company, c.day)[7].folder, defaultBackupFolder() + c.tail);
}
