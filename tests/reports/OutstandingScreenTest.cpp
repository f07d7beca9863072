/*
 * Drives the outstanding-balances window through its own buttons, boxes and keys, then checks its
 * grids, its message boxes, the print staging tables, the SMS log and the windows it opens. Each
 * test gets the window from Screens::get, asserts that it is active, and reaches controls by
 * object name. The grids start empty and are filled by OK or by the popup's Continue, so a load
 * has to come before any check of rows. The window and the tests meet in the globals Session,
 * RegisterDb and SmsDb, which SetUp fills and TearDown empties again.
 */
#include "DialogScript.h"
#include "LocalHttpServer.h"
#include "OutstandingFixture.h"
#include "ScreenDriver.h"
#include "StagedRows.h"

#include "common/Globals.h"
#include "common/Session.h"
#include "company/SchemaCatalogue.h"
#include "common/SmsGateway.h"
#include "reports/frmLogBook.h"
#include "reports/frmOutstanding.h"
#include "ui/EditGrid.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

using namespace vantrel;

namespace {

// Adds two databases and a current company to the base fixture, and gives the tests short helpers
// for pressing controls and reading grids. The helpers look names up afresh on each call, so they
// also work on a window that was closed and opened again.
class OutstandingScreenTest : public OutstandingFixture {
protected:
    void SetUp() override {
        OutstandingFixture::SetUp();
        // Dated 31 May 2025, the day that the print caption and {Date} in a message show when a
        // test leaves the date picker alone.
        db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, EntryDate, TransactionType) VALUES (1, '2025-05-31', 'Journal')"));
        // The name has to match Session.CurrentCompanyName below. A receivables print then carries
        // the name in C1 and this email in C7 on every staged row.
        db().exec(QStringLiteral("INSERT INTO Company (CompanyName, city, email) VALUES ('Sunrise Clinic', 'Pune', 'desk@sunrise.in')"));
        Session.CurrentCompanyName = QStringLiteral("Sunrise Clinic");
        RegisterDb = open(QStringLiteral("Rirurizur12.mdb"), DbKind::Register);
        SmsDb = open(QStringLiteral("SMS.mdb"), DbKind::Sms);
    }
    void TearDown() override {
        // Session is global and outlives a test. A gateway address left in it would carry over,
        // and the SMS test starts by checking what happens when none is set.
        Session.SmsUrlPart1 = Session.SmsUrlPart2 = Session.SmsUrlPart3 = QString();
        OutstandingFixture::TearDown();
        RegisterDb.close();
        SmsDb.close();
        // Fresh Database objects replace the closed ones, so the globals do not go into the next
        // test still tied to files of this test's home folder.
        RegisterDb = Database();
        SmsDb = Database();
    }
    // Creates the file under the test's home folder before opening it, with the same second
    // argument for both calls. The caller owns the returned handle and TearDown closes it.
    Database open(const QString& name, DbKind kind) {
        createDatabase(home.file(name), QStringLiteral("k"), kind);
        return Database::open(home.file(name), QStringLiteral("k"));
    }
    // Finds a control by type and object name. It uses EXPECT because gtest's ASSERT macros need a
    // function returning void. A wrong name or type therefore records a failure and still returns
    // null, so a caller that wants to carry on must test the pointer, as the label loop in the SMS
    // test does.
    template <class W = QWidget>
    W* child(QWidget* screen, const QString& name) {
        W* w = screen->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // QAbstractButton::click works without focus or a mouse position, but it does nothing on a
    // disabled button.
    void click(QWidget* screen, const QString& name) { child<QAbstractButton>(screen, name)->click(); }
    // Joins column 0 and the amount column of each row as "name=amount", in grid order. The amount
    // sits in column 4 of GridReceivableAlphabetical and in column 3 of the other grids read here.
    // A group header has a blank amount, so it reads "CUSTOMERS=".
    QStringList rows(QWidget* screen, const char* grid, int amountCol) {
        auto* g = child<EditGrid>(screen, QLatin1String(grid));
        QStringList out;
        for (int r = 0; r < g->Rows(); ++r) out << g->CellText(r, 0) + QLatin1Char('=') + g->CellText(r, amountCol);
        return out;
    }
    // Names the page the stack shows now. Side and grouping each pick a page with its own grid, so
    // a page can come to the front with old rows or with none.
    QString visiblePanel(QWidget* screen) { return child<QStackedWidget>(screen, QStringLiteral("panels"))->currentWidget()->objectName(); }
};

// Walks one window through its views (F9), its sides (receivable and payable) and its grouping.
// The steps build on each other: each grid keeps the rows of its last load, and several checks
// below rely on that.
TEST_F(OutstandingScreenTest, DrivenByItsControlsItListsEachViewAndSide) {
    DialogScript boxes;
    auto* w = Screens::get<frmOutstanding>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    EXPECT_EQ(child<QLabel>(w, QStringLiteral("lblHeader"))->text(), QStringLiteral("OUTSTANDING ANALYSIS"));
    EXPECT_EQ(visiblePanel(w), QStringLiteral("fraReceivableAlphabetical"));
    EXPECT_EQ(child<QDateEdit>(w, QStringLiteral("dtpDate"))->date(), asOn);  // the latest voucher
    // Opening the window does not load anything; the first rows come with OK.
    EXPECT_EQ(child<EditGrid>(w, QStringLiteral("GridReceivableAlphabetical"))->Rows(), 0);

    click(w, QStringLiteral("cmdOK"));
    EXPECT_EQ(rows(w, "GridReceivableAlphabetical", 4),
              (QStringList{"Apex Stores=400.00", "Bharat Traders=1000.00", "Chandra Medical=123456.50"}));
    // 400.00 + 1000.00 + 123456.50 = 124856.50. The total box groups digits in the Indian way,
    // giving 1,24,856.50, while the grid cells have no separators.
    EXPECT_EQ(child<QLineEdit>(w, QStringLiteral("txtBalance"))->text(), QStringLiteral("1,24,856.50"));

    // F9 changes the view and nothing else until OK.
    ASSERT_TRUE(s.focus(QStringLiteral("txtSearch")));
    s.press(Qt::Key_F9);
    EXPECT_EQ(child<QLabel>(w, QStringLiteral("lblHeader"))->text(), QStringLiteral("MY OUTSTANDING"));
    // Still the three rows of the first view under the new title. The new view has two, so the
    // count shows that F9 did not reload.
    EXPECT_EQ(rows(w, "GridReceivableAlphabetical", 4).size(), 3);
    click(w, QStringLiteral("cmdOK"));
    EXPECT_EQ(rows(w, "GridReceivableAlphabetical", 4), (QStringList{"Apex Stores=1000.00", "Eastern Supplies=300.00"}));
    EXPECT_EQ(child<QLineEdit>(w, QStringLiteral("txtBalance"))->text(), QStringLiteral("1,300.00"));
    // With the press above this makes three, which brings the first title back: F9 goes round the
    // views in a circle. The grid still holds the MY OUTSTANDING rows, as OK is not pressed here.
    s.press(Qt::Key_F9);
    s.press(Qt::Key_F9);
    EXPECT_EQ(child<QLabel>(w, QStringLiteral("lblHeader"))->text(), QStringLiteral("OUTSTANDING ANALYSIS"));

    // Payable, grouped: group headers, then the parties in credit.
    click(w, QStringLiteral("cmdPayable"));
    EXPECT_EQ(visiblePanel(w), QStringLiteral("fraPaybleAlphabetical"));
    click(w, QStringLiteral("chkGroups"));
    EXPECT_EQ(visiblePanel(w), QStringLiteral("fraPaybleGrouped"));
    click(w, QStringLiteral("cmdOK"));
    // A group with no party in credit still gets its header: CUSTOMERS is followed at once by
    // SUPPLIERS, and CUSTOMERS NORTH ends the list with nothing below it.
    EXPECT_EQ(rows(w, "GridPaybleGrouped", 3), (QStringList{"CUSTOMERS=", "SUPPLIERS=", "Eastern Supplies=2000.00", "Patient=",
                                                           "Devi Patient=750.00", "CUSTOMERS NORTH="}));
    {
        // Header rows carry the group picture, account rows none.
        auto* g = child<EditGrid>(w, QStringLiteral("GridPaybleGrouped"));
        ASSERT_NE(g->ImageList(), nullptr);
        EXPECT_EQ(g->ImageList()->count(), 1);
        QList<int> pictures;
        for (int r = 0; r < g->Rows(); ++r) pictures << g->RowImage(r).toInt();
        // One entry for each row listed above: 1 is the header picture and 0 means none, so the
        // two zeros are Eastern Supplies and Devi Patient.
        EXPECT_EQ(pictures, (QList<int>{1, 1, 0, 1, 0, 1}));
    }
    click(w, QStringLiteral("chkGroups"));
    EXPECT_EQ(visiblePanel(w), QStringLiteral("fraPaybleAlphabetical"));
    EXPECT_EQ(rows(w, "GridPaybleAlphabetical", 3), QStringList{});  // never loaded
    // With cmdStandard chosen OK loads nothing. The grid stays empty although two parties are in
    // credit, and the page does not change.
    click(w, QStringLiteral("cmdStandard"));
    click(w, QStringLiteral("cmdOK"));
    EXPECT_EQ(visiblePanel(w), QStringLiteral("fraPaybleAlphabetical"));
    EXPECT_EQ(rows(w, "GridPaybleAlphabetical", 3), QStringList{});

    // A bound whose leading number would leave digits out ("1,000" would be 1) is refused: the list
    // is not loaded again.
    click(w, QStringLiteral("cmdReceivable"));
    // These are the two MY OUTSTANDING rows, the last load this grid had. An accepted OK would now
    // load the first view instead, so finding the same rows afterwards shows that the load was
    // refused.
    const QStringList listed = rows(w, "GridReceivableAlphabetical", 4);
    child<QLineEdit>(w, QStringLiteral("txtMin"))->setText(QStringLiteral("1,000"));
    click(w, QStringLiteral("cmdOK"));
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Enter Valid Show Amount Less than"));
    EXPECT_EQ(rows(w, "GridReceivableAlphabetical", 4), listed);
    // The bounds do not apply to grouped lists: a grouped OK does not read them.
    const auto shownBefore = boxes.shown.size();
    click(w, QStringLiteral("chkGroups"));
    click(w, QStringLiteral("cmdOK"));
    EXPECT_EQ(boxes.shown.size(), shownBefore);
    EXPECT_TRUE(rows(w, "GridRecivableGroup", 3).contains(QStringLiteral("CUSTOMERS=")));
    click(w, QStringLiteral("chkGroups"));
    // Both bounds are plain numbers, so this load runs. No row passes the pair, and the total must
    // drop to 0.00 instead of keeping the sum of the load before.
    child<QLineEdit>(w, QStringLiteral("txtMin"))->setText(QStringLiteral("1000"));
    child<QLineEdit>(w, QStringLiteral("txtMax"))->setText(QStringLiteral("400"));
    click(w, QStringLiteral("cmdOK"));
    EXPECT_EQ(rows(w, "GridReceivableAlphabetical", 4), QStringList{});
    EXPECT_EQ(child<QLineEdit>(w, QStringLiteral("txtBalance"))->text(), QStringLiteral("0.00"));

    // The picture goes to the folder named in VANTREL_SHOTS, or to the test's home folder when
    // that is not set. The bounds are cleared and the list loaded again first, so that the picture
    // shows a filled grid.
    const QString shots = qEnvironmentVariable("VANTREL_SHOTS", home.path());
    child<QLineEdit>(w, QStringLiteral("txtMin"))->clear();
    child<QLineEdit>(w, QStringLiteral("txtMax"))->clear();
    click(w, QStringLiteral("cmdOK"));
    EXPECT_TRUE(w->grab().save(shots + QStringLiteral("/frmOutstanding.png")));
}

// Ticks in the popup list build a choice that the window keeps and that the next load filters by.
// The two sides treat it differently afterwards, so the test follows the same SUPPLIERS choice
// through a receivable load and then through payable ones.
TEST_F(OutstandingScreenTest, PopupChoiceServesOneReceivableLoadAndEveryPayableLoadAndEscapeHidesOnlyThePopup) {
    auto* w = Screens::get<frmOutstanding>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    // cmdEdit(1) fills lv1 with the account groups and cmdEdit(2) fills the same list with cities.
    click(w, QStringLiteral("cmdEdit(1)"));
    auto* popup = child<QWidget>(w, QStringLiteral("fraSearch"));
    ASSERT_TRUE(popup->isVisible());
    auto* lv = child<QTreeWidget>(w, QStringLiteral("lv1"));
    ASSERT_EQ(lv->topLevelItemCount(), 4);
    // Finds the entry by its text, so its place in the list does not matter. setCheckState emits
    // itemChanged just as a tick by hand does, and that is how the window hears of it.
    const auto tickSuppliers = [&] {
        for (int i = 0; i < lv->topLevelItemCount(); ++i)
            if (lv->topLevelItem(i)->text(0) == QLatin1String("SUPPLIERS")) lv->topLevelItem(i)->setCheckState(0, Qt::Checked);
    };
    tickSuppliers();
    // Continue hides the popup and runs the load itself, so no OK follows before the rows are
    // checked.
    click(w, QStringLiteral("cmdContine"));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(rows(w, "GridReceivableAlphabetical", 4), QStringList{"Bharat Traders=1000.00"});
    EXPECT_TRUE(w->choice().isEmpty());  // the receivable load used the choice up
    click(w, QStringLiteral("cmdOK"));
    // With the choice used up, the same button lists all three parties again.
    EXPECT_EQ(rows(w, "GridReceivableAlphabetical", 4).size(), 3);
    click(w, QStringLiteral("cmdPayable"));
    click(w, QStringLiteral("cmdEdit(1)"));
    tickSuppliers();
    click(w, QStringLiteral("cmdContine"));
    EXPECT_EQ(rows(w, "GridPaybleAlphabetical", 3), QStringList{"Eastern Supplies=2000.00"});
    click(w, QStringLiteral("cmdOK"));  // every payable load keeps it
    EXPECT_EQ(rows(w, "GridPaybleAlphabetical", 3), QStringList{"Eastern Supplies=2000.00"});
    EXPECT_FALSE(w->choice().isEmpty());

    // Escape with the popup open hides only the popup.
    click(w, QStringLiteral("cmdEdit(2)"));
    ASSERT_TRUE(popup->isVisible());
    ASSERT_TRUE(s.focus(QStringLiteral("lv1")));
    s.press(Qt::Key_Escape);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(w->isVisible());
    // Opened again, the list shows nothing ticked while the choice stays in force until a tick
    // rebuilds it: Continue at once lists by it again.
    auto* index = child<QLineEdit>(w, QStringLiteral("txtIndex"));
    EXPECT_FALSE(index->isVisible());
    click(w, QStringLiteral("cmdEdit(1)"));
    int ticked = 0;
    for (int i = 0; i < lv->topLevelItemCount(); ++i) ticked += lv->topLevelItem(i)->checkState(0) == Qt::Checked;
    EXPECT_EQ(ticked, 0);
    EXPECT_EQ(index->text(), QStringLiteral("17"));
    click(w, QStringLiteral("cmdContine"));
    EXPECT_EQ(rows(w, "GridPaybleAlphabetical", 3), QStringList{"Eastern Supplies=2000.00"});
    // Each tick rebuilds the choice from every entry ticked, in the list's order; nothing ticked
    // leaves no choice.
    click(w, QStringLiteral("cmdEdit(1)"));
    // Sets one entry on or off by its text. It is captured over lv, so it serves the group list
    // and, after cmdEdit(2), the city list as well.
    auto tick = [&](const char* entry, bool on) {
        for (int i = 0; i < lv->topLevelItemCount(); ++i)
            if (lv->topLevelItem(i)->text(0) == QLatin1String(entry)) lv->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    };
    tick("SUPPLIERS", true);
    tick("CUSTOMERS", true);
    EXPECT_EQ(index->text(), QStringLiteral("16,17"));  // by the list's order (by name), not the order of ticking
    tick("SUPPLIERS", false);
    EXPECT_EQ(index->text(), QStringLiteral("16"));
    tick("CUSTOMERS", false);
    EXPECT_EQ(index->text(), QString());
    click(w, QStringLiteral("cmdContine"));
    EXPECT_TRUE(w->choice().isEmpty());
    // An empty choice means no filter, so both parties in credit are back.
    EXPECT_EQ(rows(w, "GridPaybleAlphabetical", 3), (QStringList{"Devi Patient=750.00", "Eastern Supplies=2000.00"}));
    // Cities go in apostrophes; a click anywhere on the title closes the popup.
    click(w, QStringLiteral("cmdEdit(2)"));
    tick("East", true);
    tick("North", true);
    EXPECT_EQ(index->text(), QStringLiteral("'East','North'"));
    tick("East", false);
    tick("North", false);
    EXPECT_EQ(index->text(), QStringLiteral("'"));
    auto* title = child<QLabel>(w, QStringLiteral("lblClose1"));
    EXPECT_EQ(title->text(), QString(44, QLatin1Char(' ')) + QStringLiteral("SELECT") + QString(50, QLatin1Char(' ')) + QStringLiteral("X"));
    // The click lands five pixels from the left edge, away from the X that ends the text, to show
    // that the whole label closes the popup.
    QTest::mouseClick(title, Qt::LeftButton, {}, QPoint(5, title->height() / 2));
    EXPECT_FALSE(popup->isVisible());
}

// A choice may be used up only by a load that succeeds. The test makes one load fail, then repairs
// the database and presses OK without ticking anything again.
TEST_F(OutstandingScreenTest, AFailedReceivableLoadKeepsThePopupChoiceForTheNextOk) {
    DialogScript boxes;
    auto* w = Screens::get<frmOutstanding>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    click(w, QStringLiteral("chkGroups"));
    click(w, QStringLiteral("cmdOK"));
    const QStringList first = rows(w, "GridRecivableGroup", 3);
    ASSERT_FALSE(first.isEmpty());
    // Renaming the table makes the load fail while its rows stay intact, so the rename further
    // down restores everything.
    db().exec(QStringLiteral("ALTER TABLE Ledger RENAME TO LedgerAway"));
    click(w, QStringLiteral("cmdEdit(1)"));
    auto* lv = child<QTreeWidget>(w, QStringLiteral("lv1"));
    for (int i = 0; i < lv->topLevelItemCount(); ++i)
        if (lv->topLevelItem(i)->text(0) == QLatin1String("SUPPLIERS")) lv->topLevelItem(i)->setCheckState(0, Qt::Checked);
    click(w, QStringLiteral("cmdContine"));
    // The grouped OK at the start showed no box, so this single one comes from the failed load.
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_FALSE(w->choice().isEmpty());
    EXPECT_EQ(rows(w, "GridRecivableGroup", 3), first);  // the load before stays whole
    db().exec(QStringLiteral("ALTER TABLE LedgerAway RENAME TO Ledger"));
    click(w, QStringLiteral("cmdOK"));  // the same choice serves this load, then goes
    // The kept choice limits the groups as well as the parties: only the SUPPLIERS header is
    // listed, without the empty headers an unfiltered grouped list shows.
    EXPECT_EQ(rows(w, "GridRecivableGroup", 3), (QStringList{"SUPPLIERS=", "Bharat Traders=1000.00"}));
    EXPECT_TRUE(w->choice().isEmpty());
}

TEST_F(OutstandingScreenTest, PrintStagesTheTickedRowsOfTheLastLoadAndDoubleClickOpensTheLedger) {
    auto* w = Screens::get<frmOutstanding>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    click(w, QStringLiteral("cmdOK"));
    auto* g = child<EditGrid>(w, QStringLiteral("GridReceivableAlphabetical"));
    // Rows are ticked after a load. Row 1 is Bharat Traders, which must then be absent from the
    // staged rows.
    g->setRowChecked(1, false);
    child<QDateEdit>(w, QStringLiteral("dtpDate"))->setDate(QDate(2025, 6, 30));  // after the load: not the print's date
    click(w, QStringLiteral("cmdPrint"));
    viewStagedRows(RegisterDb);
    Recordset rs = RegisterDb.query(QStringLiteral("SELECT T1, N1, T17, T20, T22, C1, C7 FROM Staged ORDER BY rowid"));
    QStringList staged;
    // Twelve significant digits keep 123456.5 whole; the default of six would give 1.23457e+05.
    while (rs.next())
        staged << QStringList{rs.text("T1"), QString::number(rs.number("N1"), 'g', 12), rs.text("T20"), rs.text("T22"), rs.text("C1"), rs.text("C7")}.join('|');
    // O'Neil is there for its apostrophe, which must reach the staging table unchanged.
    EXPECT_EQ(staged, (QStringList{"Apex Stores|400|North|Ward 1|Sunrise Clinic|desk@sunrise.in",
                                   "Chandra Medical|123456.5|O'Neil|Ward 2|Sunrise Clinic|desk@sunrise.in"}));
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT DISTINCT T17 FROM Staged")).toString(),
              QStringLiteral("OUTSTANDING RECEIVABLE REPORT AS ON : 31-05-2025"));

    // Grouped receivables as on the new date (Apex is in credit by then) stage the account rows, not the headers.
    click(w, QStringLiteral("chkGroups"));
    click(w, QStringLiteral("cmdOK"));
    click(w, QStringLiteral("cmdPrint"));
    viewStagedRows(RegisterDb);
    // T31 is the group the party is listed under. The last ten characters of the caption in T17
    // are the date, which now follows the picker because OK was pressed after it changed.
    Recordset gr = RegisterDb.query(QStringLiteral("SELECT T1, T31, T17 FROM Staged ORDER BY rowid"));
    QStringList groupedRows;
    while (gr.next()) groupedRows << gr.text("T1") + QLatin1Char('/') + gr.text("T31") + QLatin1Char('/') + gr.text("T17").right(10);
    EXPECT_EQ(groupedRows, (QStringList{"Bharat Traders/SUPPLIERS/30-06-2025", "Chandra Medical/CUSTOMERS NORTH/30-06-2025"}));

    click(w, QStringLiteral("chkGroups"));
    // Leaving the grouped view did not reload this grid, so row 2 is still Chandra Medical from
    // the first load. The double click opens the ledger of the current row, which has to be set
    // before the signal is emitted.
    g->RowColSet(2, 0);
    emit g->DblClick();
    auto* book = Screens::find<frmLogBook>();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->findChild<QComboBox*>(QStringLiteral("cboAccountName"))->currentText(), QStringLiteral("Chandra Medical"));
    EXPECT_EQ(book->findChild<QTreeView*>(QStringLiteral("lv1"))->model()->rowCount(), 1);
}

// The receivable print reads each party's area and group from its account as it prints; the payable
// print stages every row, ticked or not.
TEST_F(OutstandingScreenTest, PrintReadsTheAccountWhenItPrintsAndThePayablesPrintEveryRow) {
    auto* w = Screens::get<frmOutstanding>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    click(w, QStringLiteral("cmdOK"));
    // Changed after the load and before the print. Area and group name in T22 and T23 must show
    // the new values, while T31 keeps what was loaded.
    db().exec(QStringLiteral("UPDATE Account SET OT20 = 'Ward 9', AccountsGroupName = 'Moved Debtors' WHERE AccountID = ?"), {Apex});
    click(w, QStringLiteral("cmdPrint"));
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT T22 || '|' || T23 || '|' || T31 FROM Printing WHERE T1 = 'Apex Stores'")).toString(),
              QStringLiteral("Ward 9|Moved Debtors|CUSTOMERS"));  // T31: the group the list shows

    click(w, QStringLiteral("cmdPayable"));
    click(w, QStringLiteral("cmdOK"));
    auto* g = child<EditGrid>(w, QStringLiteral("GridPaybleAlphabetical"));
    ASSERT_EQ(g->Rows(), 2);
    g->setRowChecked(0, false);
    click(w, QStringLiteral("cmdPrint"));
    // Two payables although row 0 is unticked. The receivables print before had staged rows too,
    // so a count of two also shows that a print replaces the earlier rows.
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Printing")).toInt(), 2);
    // A payables print leaves the area and group columns null.
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Printing WHERE T22 IS NOT NULL OR T23 IS NOT NULL")).toInt(), 0);
}

// Follows a message from the panel to a local HTTP server and into the log. It goes through four
// states in order: no gateway, nobody ticked, a real batch, and no SMS database.
TEST_F(OutstandingScreenTest, SmsGoesToTheGatewayPercentEncodedAndOnlyTheLogKeepsIt) {
    LocalHttpServer gateway(LocalHttpServer::response("200 OK", "queued"), 0);
    DialogScript boxes;
    auto* w = Screens::get<frmOutstanding>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    EXPECT_TRUE(child<QPlainTextEdit>(w, QStringLiteral("txtMessage"))->toPlainText().isEmpty());  // the template is off
    click(w, QStringLiteral("cmdOK"));

    // No gateway set up yet: the user is told where it is set, and nothing is sent or written.
    click(w, QStringLiteral("cmdSMS"));
    {
        // The panel's fixed texts.
        const std::pair<const char*, const char*> labels[] = {
            {"Label11", "SEND SMS TO SELECTED PARTIES"},
            {"Label12", "Send this message to the selected parties"},
            {"lblSelect", "Select SMS Template to Send"},
            {"lblDefine", "Define a New SMS Template"},
            {"lblStatus", "To Enable sending SMS, make sure you have correctly entered SMS API in Options"},
            {"Label14", "No. of SMS"},
            {"lblSMS", ""},
            {"lblLength", ""},
        };
        for (const auto& [name, text] : labels) {
            auto* l = child<QLabel>(w, QLatin1String(name));
            if (l) EXPECT_EQ(l->text(), QString::fromUtf8(text)) << name;
        }
        EXPECT_EQ(child<QTreeWidget>(w, QStringLiteral("GridSMS"))->topLevelItemCount(), 0);
    }
    click(w, QStringLiteral("cmdSendSMS"));
    EXPECT_EQ(boxes.lastText(), QStringLiteral("To Enable sending SMS, make sure you have correctly entered SMS API in Options"));
    // Sending runs in the background, so the event loop gets 200 ms in which a stray request could
    // arrive before the count is trusted to be zero.
    QTest::qWait(200);
    EXPECT_TRUE(gateway.requestLines().isEmpty());
    EXPECT_EQ(SmsDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Printing1")).toLongLong(), 0);

    // The mobile number follows the first part and the message follows the third, giving
    // "to=9876543210&text=...". The login values in the first part are made up, and the loop over
    // both tables below searches for them.
    saveSmsGateway(db(), {gateway.url(QStringLiteral("/send?user=clinic&pass=SeCrEt99&to=")), QString(), QStringLiteral("&text=")},
                   QString());

    // Nothing ticked: the same confirmation, and nothing is queued.
    click(w, QStringLiteral("chkSelectAll"));
    click(w, QStringLiteral("cmdSendSMS"));
    EXPECT_EQ(boxes.lastText(), QStringLiteral("SMS Sending process has been started in the background."));
    EXPECT_EQ(SmsDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Printing")).toLongLong(), 0);

    // Apex and Bharat (no mobile) and Chandra ticked: two messages, one party counted out.
    click(w, QStringLiteral("chkSelectAll"));
    // The text mixes characters that have a meaning in a URL (&, #, %, =) with Devanagari letters.
    // {Date} is filled in, but {date} in lower case is not a known field and stays as typed.
    child<QPlainTextEdit>(w, QStringLiteral("txtMessage"))
        ->setPlainText(QStringLiteral("{Party Name} & #1: {Balance as on Date} = 100% {date} \u0928\u092E\u0938\u094D\u0924\u0947 {Date}"));
    click(w, QStringLiteral("cmdSendSMS"));
    EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("SMS Sending process has been started in the background.")));
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("1 of the selected parties have no mobile number")));
    // No queue row: nothing reads one, and a request would hold the gateway's credentials.
    EXPECT_EQ(SmsDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Printing")).toLongLong(), 0);

    // Three parties are ticked and one has no mobile number, so two requests are due. They leave
    // in the background, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gateway.requestLines().size() == 2; }, 20000));
    const QString first = gateway.requestLines().first();
    // A space becomes %20, & becomes %26, # becomes %23, : becomes %3A, = becomes %3D and %
    // becomes %25. An unencoded & would end the text parameter early.
    EXPECT_TRUE(first.contains(QStringLiteral("to=9876543210&text=Apex%20Stores%20%26%20%231%3A%20400.00%20%3D%20100%25"))) << first.toStdString();
    // The first two Devanagari letters, U+0928 and U+092E, as UTF-8 bytes: E0 A4 A8 and E0 A4 AE.
    EXPECT_TRUE(first.contains(QStringLiteral("%E0%A4%A8%E0%A4%AE"))) << first.toStdString();
    // The log rows follow; neither they nor the queue hold any part of the gateway's address.
    ASSERT_TRUE(QTest::qWaitFor([&] { return SmsDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Printing1")).toLongLong() == 2; }, 20000));
    Recordset logged = SmsDb.query(QStringLiteral("SELECT * FROM Printing1 ORDER BY rowid"));
    QStringList messages;
    // Looks in every column for the "#1:" marker instead of naming one. The log must hold the
    // readable text, not its percent-encoded form.
    while (logged.next())
        for (int c = 0; c < logged.columnCount(); ++c)
            if (logged.value(c).toString().contains(QStringLiteral("#1:"))) messages << logged.value(c).toString();
    EXPECT_EQ(messages, (QStringList{QString::fromUtf8("Apex Stores & #1: 400.00 = 100% {date} नमस्ते 31-05-2025"),
                                     QString::fromUtf8("Chandra Medical & #1: 123456.50 = 100% {date} नमस्ते 31-05-2025")}));
    for (const char* table : {"Printing", "Printing1"}) {
        Recordset all = SmsDb.query(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
        while (all.next())
            for (int c = 0; c < all.columnCount(); ++c) {
                const QString v = all.value(c).toString();
                EXPECT_FALSE(v.contains(QStringLiteral("SeCrEt99")) || v.contains(QStringLiteral("pass=")) || v.contains(QStringLiteral("/send")))
                    << table << ": " << v.toStdString();
            }
    }

    // Without the SMS database nothing is sent: the error box says so.
    SmsDb.close();
    SmsDb = Database();
    // Counted before the click, because the server already holds the two requests of the batch
    // above.
    const auto sent = gateway.requestLines().size();
    click(w, QStringLiteral("cmdSendSMS"));
    EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("Error 91\r "))) << boxes.lastText().toStdString();
    EXPECT_EQ(boxes.shown.last().icon, QMessageBox::Information);
    QTest::qWait(200);
    EXPECT_EQ(gateway.requestLines().size(), sent);
}

// Send SMS pressed again while a slow gateway still takes the first batch, from the same window or
// from the list opened anew: refused in words, and each party gets its message once. Once the batch
// has gone, Send SMS sends again.
TEST_F(OutstandingScreenTest, SendSmsWhileABatchStillSendsIsRefusedAndNoMessageGoesTwice) {
    // This server is slow to answer, which leaves time to press Send SMS again in the middle of a
    // batch.
    LocalHttpServer gateway(LocalHttpServer::response("200 OK", "queued"), 0, false, 300);
    saveSmsGateway(db(), {gateway.url(QStringLiteral("/send?to=")), QString(), QStringLiteral("&text=")}, QString());
    DialogScript boxes;
    auto* w = Screens::get<frmOutstanding>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    click(w, QStringLiteral("cmdOK"));
    click(w, QStringLiteral("cmdSMS"));
    child<QPlainTextEdit>(w, QStringLiteral("txtMessage"))->setPlainText(QStringLiteral("{Party Name} owes {Balance as on Date}"));
    click(w, QStringLiteral("cmdSendSMS"));
    EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("SMS Sending process has been started in the background.")));

    // The same window, then the list closed and opened again, while the first message is still sent.
    ASSERT_LT(gateway.requestLines().size(), 2);
    click(w, QStringLiteral("cmdSendSMS"));
    EXPECT_EQ(boxes.lastText(), QStringLiteral("SMS Sending process is still running in the background. Send SMS again when it has finished."));
    Screens::close(w);
    // Lets the event loop finish closing the old window before a new one is asked for. The old
    // pointer must not be used after this, so w is assigned again.
    QTest::qWait(0);
    w = Screens::get<frmOutstanding>(false);
    click(w, QStringLiteral("cmdOK"));
    click(w, QStringLiteral("cmdSMS"));
    child<QPlainTextEdit>(w, QStringLiteral("txtMessage"))->setPlainText(QStringLiteral("{Party Name} owes {Balance as on Date}"));
    click(w, QStringLiteral("cmdSendSMS"));
    // The new window refuses as well, so the mark of a running batch cannot live in the window
    // that started it.
    EXPECT_EQ(boxes.lastText(), QStringLiteral("SMS Sending process is still running in the background. Send SMS again when it has finished."));

    const auto logged = [] { return SmsDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Printing1")).toLongLong(); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return logged() == 2; }, 20000));
    // Both messages are logged by now. The extra wait gives a wrongly queued second batch time to
    // show up before the counts are checked.
    QTest::qWait(700);
    EXPECT_EQ(gateway.requestLines().size(), 2) << gateway.requestLines().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(logged(), 2);

    click(w, QStringLiteral("cmdSendSMS"));
    EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("SMS Sending process has been started in the background.")));
    // The log is never cleared, so a second full batch takes it from 2 rows to 4.
    ASSERT_TRUE(QTest::qWaitFor([&] { return logged() == 4; }, 20000));
    EXPECT_EQ(gateway.requestLines().size(), 4);
}

TEST_F(OutstandingScreenTest, WhatsAppButtonFillsTheWhatsAppWindow) {
    auto* w = Screens::get<frmOutstanding>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    click(w, QStringLiteral("cmdOK"));
    auto* g = child<EditGrid>(w, QStringLiteral("GridReceivableAlphabetical"));
    // The signal is emitted by hand with row and column. Only column 5 opens the window, so column
    // 4 is tried first, while no such window exists yet.
    emit g->CellButtonClick(0, 4);  // another column: nothing
    EXPECT_EQ(Screens::find(QStringLiteral("frmWhatsapp")), nullptr);
    emit g->CellButtonClick(0, 5);
    QWidget* wa = Screens::find(QStringLiteral("frmWhatsapp"));
    ASSERT_NE(wa, nullptr);
    // The number appears with its space, as stored; the SMS request sends the same one as
    // 9876543210.
    EXPECT_EQ(wa->findChild<QLineEdit*>(QStringLiteral("txtMobile"))->text(), QStringLiteral("98765 43210"));
    EXPECT_EQ(wa->findChild<QPlainTextEdit*>(QStringLiteral("txtMessage"))->toPlainText(),
              QStringLiteral("Dear Apex Stores Your Balance is 400.00. Kindly Pay on time. Ignore this message if already paid.  From: "
                             "Sunrise Clinic"));
}

TEST_F(OutstandingScreenTest, AsOnDateTakesADayAndMonthTypedAsAUserTypesThem) {
    // The box takes its year from these two values: 15 June falls in 2025 and 15 February in 2026.
    Session.FYStartYear = QStringLiteral("2025");
    Session.FYEndYear = QStringLiteral("2026");
    DialogScript boxes;
    auto* w = Screens::get<frmOutstanding>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto* box = child<QLineEdit>(w, QStringLiteral("txtDate"));
    auto* picker = child<QDateEdit>(w, QStringLiteral("dtpDate"));
    struct Case {
        const char* typed;
        const char* shown;  // the box after Enter
        QDate picked;
        const char* focus;
        const char* message;
    };
    // The order counts: a refused entry leaves the picker alone, so the date expected in the last
    // case is the one the case before it picked.
    const Case cases[] = {
        {"15.06", "15-06-2025", QDate(2025, 6, 15), "cmdOK", ""},
        {"15-02", "15-02-2026", QDate(2026, 2, 15), "cmdOK", ""},
        {"15-02-1999", "15-02-2026", QDate(2026, 2, 15), "cmdOK", ""},  // a typed year is not used
        {"ab1x5.0y6", "15-06-2025", QDate(2025, 6, 15), "cmdOK", ""},  // letters never reach the box
        {"--", "--", QDate(2025, 6, 15), "txtDate", "Date not valid!!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A case with an empty message must not raise a box. Comparing the counts tells a new box
        // from one left by an earlier case.
        const qsizetype before = boxes.shown.size();
        ASSERT_TRUE(s.focus(QStringLiteral("txtDate")));
        box->selectAll();
        QTest::keyClicks(box, QString::fromLatin1(c.typed));
        s.press(Qt::Key_Return);
        EXPECT_EQ(box->text(), QLatin1String(c.shown));
        EXPECT_EQ(picker->date(), c.picked);
        EXPECT_TRUE(s.waitForFocus(QLatin1String(c.focus))) << s.focused().toStdString();
        EXPECT_EQ(boxes.shown.size() > before ? boxes.lastText() : QString(), QLatin1String(c.message));
    }
    // A date chosen in the picker is written back into the box when the picker is left.
    picker->setDate(QDate(2025, 7, 1));
    // Setting the date in code leaves the box as it was, still with the refused "--" of the last
    // case.
    EXPECT_EQ(box->text(), QStringLiteral("--"));
    picker->setFocus();
    // The write-back happens when the picker loses focus, so focus must really have arrived there
    // before it is moved away.
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->hasFocus(); }));
    ASSERT_TRUE(s.focus(QStringLiteral("txtDate")));
    EXPECT_EQ(box->text(), QStringLiteral("01-07-2025"));
}

TEST_F(OutstandingScreenTest, EscapeClosesThePanelsFirstAndStandardRegisterActsOnNothing) {
    auto* w = Screens::get<frmOutstanding>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    click(w, QStringLiteral("cmdOK"));
    auto* popup = child<QWidget>(w, QStringLiteral("fraSearch"));
    auto* sms = child<QWidget>(w, QStringLiteral("fraSMS"));
    // With "Standard Reg." chosen, OK, Print, Slips and Select All leave the list and the staging table alone.
    click(w, QStringLiteral("cmdStandard"));
    // Outside the standard register this click would clear all the ticks; the loop below finds
    // every row still ticked.
    click(w, QStringLiteral("chkSelectAll"));
    for (const char* b : {"cmdOK", "cmdPrint", "cmdSlips"}) click(w, QLatin1String(b));
    EXPECT_EQ(visiblePanel(w), QStringLiteral("fraReceivableAlphabetical"));
    auto* g = child<EditGrid>(w, QStringLiteral("GridReceivableAlphabetical"));
    ASSERT_EQ(g->Rows(), 3);
    for (int r = 0; r < g->Rows(); ++r) EXPECT_TRUE(g->RowChecked(r)) << r;
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Printing")).toLongLong(), 0);
    EXPECT_EQ(Screens::find(QStringLiteral("frmPrint1")), nullptr);

    // One press of Escape for each step. The order matters, as the last step closes the window and
    // no control can be used after it.
    struct Step {
        const char* open;  // the button pressed first, or none
        bool popupAfter, smsAfter, screenAfter;
    };
    // A QPointer turns null when its widget is deleted, so a window that is only hidden and one
    // already destroyed both count as closed below.
    const QPointer<QWidget> screen = w;
    const Step steps[] = {
        {"cmdEdit(3)", false, false, true},  // the popup goes, the screen stays
        {"cmdSMS", false, false, true},      // then the SMS panel
        {nullptr, false, false, false},      // then the screen
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.open ? st.open : "nothing open");
        ASSERT_TRUE(screen);
        if (st.open) click(w, QLatin1String(st.open));
        // Focus is put in the search box, outside the popup and the SMS panel, so Escape must
        // close them from there too.
        ASSERT_TRUE(s.focus(QStringLiteral("txtSearch")));
        s.press(Qt::Key_Escape);
        EXPECT_EQ(popup->isVisible(), st.popupAfter);
        EXPECT_EQ(sms->isVisible(), st.smsAfter);
        EXPECT_TRUE(QTest::qWaitFor([&] { return (screen && screen->isVisible()) == st.screenAfter; }, 2000));
    }
}

} // namespace
