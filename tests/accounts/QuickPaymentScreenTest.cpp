#include "AccountsFixture.h"
#include "Books.h"
#include "DialogScript.h"
#include "LocalHttpServer.h"
#include "ScreenDriver.h"
#include "StageServer.h"

#include "accounts/AccountMaster.h"
#include "accounts/AccountScreens.h"
#include "accounts/QuickEntry.h"
#include "accounts/VoucherEntry.h"
#include "accounts/frmAccounts.h"
#include "accounts/frmQuickPayment.h"
#include "common/Documents.h"
#include "common/EntryBehaviours.h"
#include "common/SharedRoutines.h"
#include "platform/Http.h"
#include "platform/Settings.h"
#include "printing/ReportEngine.h"
#include "printing/frmPrint1.h"
#include "ui/EditGrid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMdiArea>
#include <QMainWindow>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QUrl>

#include <algorithm>

#include <xlsxwriter.h>

#include <vector>

using namespace vantrel;

namespace {

// The import's first worksheet with its headings in row 1.
lxw_worksheet* receiptsSheet(lxw_workbook* wb) {
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    const char* heads[] = {"Date", "Account", "Rec No", "Party", "Total", "Discount", "Cash", "Remarks"};
    for (lxw_col_t c = 0; c < 8; ++c) worksheet_write_string(ws, 0, c, heads[c], nullptr);
    return ws;
}

class QuickPaymentScreenTest : public AccountScreensFixture {
protected:
    void SetUp() override {
        AccountScreensFixture::SetUp();
        account(200, QStringLiteral("Ramesh"), 26, 0, QStringLiteral("D"), 0);
        account(201, QStringLiteral("Ravi Medicals"), 26, 0, QStringLiteral("D"), 0);
        db().exec(QStringLiteral("UPDATE Account SET mobile = '9810000001' WHERE AccountID = 200"));
        // The front desk offers only its cash and bank accounts as the payment mode.
        db().exec(QStringLiteral("UPDATE Options SET AllowRestrictedEntries = 'Y'"));
        if (count(QStringLiteral("SELECT COUNT(*) FROM Company")) == 0)
            db().exec(QStringLiteral("INSERT INTO Company (CompanyName) VALUES ('Sunrise Clinic')"));
        db().exec(QStringLiteral("UPDATE Company SET CompanyName = 'Sunrise Clinic'"));
        const QString regPath = home.file(QStringLiteral("Rirurizur12.mdb"));
        createDatabase(regPath, QStringLiteral("r"), DbKind::Register);
        RegisterDb = Database::open(regPath, QStringLiteral("r"));
        // The party's messages go out only while the computer is online: here it is, unless a test says not.
        setInternetConnectedForTests(true);
    }
    void TearDown() override {
        setInternetConnectedForTests(std::nullopt);
        AccountScreensFixture::TearDown();
        RegisterDb.close();
        RegisterDb = Database();
    }
    template <class W = QWidget>
    W* child(QWidget* screen, const char* name) {
        W* w = screen->findChild<W*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // A bank payment of 300 to Ramesh on 5 June, reopened on the screen, its line ticked in the list;
    // null when the screen never came to the front or the list does not hold the one line.
    frmQuickPayment* tickedBankPayment(const QString& chequeNo = {}) {
        QuickEntryInput in;
        in.kind = QuickPaymentKind;
        in.date = QDate(2025, 6, 5);
        in.cashName = QStringLiteral("State Bank");
        in.partyName = QStringLiteral("Ramesh");
        in.amount = QStringLiteral("300");
        in.chequeNo = chequeNo;
        saveQuickEntry(db(), in, loggedInUser());
        auto* w = Screens::get<frmQuickPayment>(false);
        if (!ScreenDriver(w).active()) return nullptr;
        child<QLineEdit>(w, "txtTranType")->setText(QuickPaymentKind);
        w->LoadQuickPaymentForEdit(count(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher")));
        w->Lv1Load();
        auto* list = child<EditGrid>(w, "Lv1");
        if (list->Rows() != 1) return nullptr;
        list->setRowChecked(0, true);
        return w;
    }
    // Party messages go out through `gateway`.
    void sendMessagesThrough(const LocalHttpServer& gateway) {
        db().exec(QStringLiteral("UPDATE Options SET OM1 = ?, SMSPart2 = '', OT10 = '&text='"), {gateway.url(QStringLiteral("/send?to="))});
    }
    QString shoot(QWidget* w, const QString& name = {}) {
        const QString file = qEnvironmentVariable("VANTREL_SHOTS", home.path()) + QLatin1Char('/') + (name.isEmpty() ? w->objectName() : name)
                             + QStringLiteral(".png");
        EXPECT_TRUE(w->grab().save(file));
        return file;
    }
    // A cash receipt of 5 June 2025, as the screen would hand it to the save.
    static QuickEntryInput cashReceipt(const QString& party = QStringLiteral("Ramesh"), const QString& amount = QStringLiteral("100")) {
        QuickEntryInput in;
        in.date = QDate(2025, 6, 5);
        in.cashName = QStringLiteral("Cash");
        in.partyName = party;
        in.amount = amount;
        return in;
    }
    // A quick receipt from Ramesh, typed key by key from the date box to the save button.
    void typeReceipt(ScreenDriver& s, QWidget* w) {
        ASSERT_TRUE(s.focus(QStringLiteral("txtDate")));
        child<QLineEdit>(w, "txtDate")->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("05-06-2025"));
        s.press(Qt::Key_Return);
        ASSERT_TRUE(s.waitForFocus(QStringLiteral("cboAccountName1")));
        s.press(Qt::Key_Return);                             // "Cash", the first in the list
        ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtVchNo")));
        s.press(Qt::Key_Return);                             // the proposed number
        ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtAccountName")));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ram"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return child(w, "fraAccount")->isVisible(); }));
        EXPECT_EQ(child<EditGrid>(w, "LvAccount")->Rows(), 1);   // Ravi Medicals does not begin with "ram"
        s.press(Qt::Key_Down);
        ASSERT_TRUE(QTest::qWaitFor([&] { return child(w, "LvAccount")->isAncestorOf(QApplication::focusWidget())
                                                 || s.focused() == QLatin1String("LvAccount"); }));
        s.press(Qt::Key_Return);
        ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtAmount")));
        EXPECT_EQ(child<QLineEdit>(w, "txtAccountName")->text(), QStringLiteral("Ramesh"));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1000"));
        s.press(Qt::Key_Return);
        ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtDiscountAmount")));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("50"));
        EXPECT_EQ(child<QLineEdit>(w, "txtPaymentAmount")->text(), QStringLiteral("950"));
        s.press(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return child<QComboBox>(w, "cboShortNarration")->isAncestorOf(QApplication::focusWidget())
                                                 || s.focused() == QLatin1String("cboShortNarration"); }));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("rent"));
        s.press(Qt::Key_Return);
        ASSERT_TRUE(s.waitForFocus(QStringLiteral("cmdSave")));
    }
};

TEST_F(QuickPaymentScreenTest, QuickReceiptTypedByKeysIsSavedListedAndPrintedAsReceipt) {
    DialogScript boxes;
    auto* w = Screens::get<frmQuickPayment>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    EXPECT_TRUE(boxes.shown.isEmpty()) << "at opening: " << boxes.texts().join(QStringLiteral(" / ")).toStdString();
    typeReceipt(s, w);
    if (HasFatalFailure()) return;
    const QString shot = shoot(w);
    s.press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.shown.isEmpty(); }));
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Quick Receipt Entry Saved")) << boxes.texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Quick Receipt'")), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(l, '; ') FROM (SELECT AccountID || ' ' || Amount1 AS l FROM Ledger ORDER BY rowid)")),
              QStringLiteral("200 -1000.0; 1 950.0; 42 50.0"));
    EXPECT_EQ(text(QStringLiteral("SELECT ActionTaken || '|' || Description FROM TimeLine")), QStringLiteral("New|Ramesh (1000+50)"));
    // After the save: a new entry, the number box proposes the following number, the day's list shows the entry.
    EXPECT_EQ(child<QAbstractButton>(w, "cmdSave")->text(), QStringLiteral("&Save"));
    EXPECT_TRUE(child<QLineEdit>(w, "txtAmount")->text().isEmpty());
    EXPECT_EQ(child<QLineEdit>(w, "txtAccountName")->text(), QStringLiteral("Ramesh"));
    auto* list = child<EditGrid>(w, "Lv1");
    ASSERT_EQ(list->Rows(), 1);
    EXPECT_EQ(list->CellText(0, 2), QStringLiteral("Ramesh"));
    EXPECT_EQ(list->CellText(0, 8), QStringLiteral("950.00"));
    EXPECT_EQ(child<QLineEdit>(w, "txtTotalPaymentAmt")->text(), QStringLiteral("950.00"));
    expectBooksBalanced(db());

    // Ticked and printed: the receipt layout renders the staged row to PDF.
    list->setRowChecked(0, true);
    child<QAbstractButton>(w, "cmdPrint")->click();
    EXPECT_TRUE(child(w, "fraPrint")->isVisible());
    EXPECT_FALSE(child(w, "optCheque")->isVisible());
    EXPECT_TRUE(w->chosenReport().endsWith(QLatin1String("Tran.rpt")) || w->chosenReport().endsWith(QLatin1String("Receipt.rpt")));
    Report r = Report::open(QStringLiteral(VANTREL_SOURCE_DIR "/resources/Reports/Receipt.rpt"));
    r.readStagedRows(RegisterDb);
    ASSERT_EQ(r.rows().size(), 1u);
    const QString pdf = qEnvironmentVariable("VANTREL_SHOTS", home.path()) + QStringLiteral("/receipt.pdf");
    r.exportPdf(pdf);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    for (const char* expected : {"Sunrise Clinic", "RECEIPT", "Received With Thanks from : Ramesh", "950.00", "05-06-2025",
                                 "Nine Hundred Fifty", "Balance : 1000.00 Cr."})
        EXPECT_TRUE(out.contains(QLatin1String(expected), Qt::CaseInsensitive)) << expected << "\n" << out.toStdString();
    std::cout << "screenshot: " << shot.toStdString() << "\nreceipt: " << pdf.toStdString() << std::endl;
}

// The Enter order of the entry line, walked with keys only from the date to "Quick Receipt Entry Saved":
// Enter on a part of a name typed in small letters keeps the focus in the name; Down and Enter take
// the party the list offers for it.
TEST_F(QuickPaymentScreenTest, QuickReceiptWalkedByKeysFromTheDateToTheSave) {
    account(202, QStringLiteral("Mehta Traders"), 26, 0, QStringLiteral("D"), 0);
    account(203, QStringLiteral("Meena Stores"), 26, 0, QStringLiteral("D"), 0);
    // A standard narration that begins as the remarks typed: the remarks stay as typed.
    db().exec(QStringLiteral("INSERT INTO StdNarration (StdNarrationName, Entry) VALUES ('By Cash Sale of Stock', 'Receipt'),"
                             " ('advance Received', 'Receipt')"));
    DialogScript boxes;
    auto* w = Screens::get<frmQuickPayment>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    ASSERT_TRUE(s.focus(QStringLiteral("txtDate")));
    child<QLineEdit>(w, "txtDate")->selectAll();
    walkByKeys(w, {
                      {"txtDate", QStringLiteral("05-06"), "cboAccountName1"},
                      {"cboAccountName1", {}, "txtVchNo"},           // "Cash", the first of the dropped list
                      {"txtVchNo", {}, "txtAccountName"},            // the proposed number
                      {"txtAccountName", QStringLiteral("meh"), "txtAccountName"},
                  });
    if (HasFailure()) return;
    EXPECT_TRUE(child(w, "fraAccount")->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    walkByKeys(w, {
                      {"LvAccount", {}, "txtAmount"},
                      {"txtAmount", QStringLiteral("1000"), "txtDiscountAmount"},
                      {"txtDiscountAmount", QStringLiteral("50"), "cboShortNarration"},
                      {"cboShortNarration", QStringLiteral("by cash"), "cmdSave"},
                      {"cmdSave", {}, "txtVchNo"},
                  });
    if (HasFailure()) return;
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Quick Receipt Entry Saved")});
    EXPECT_EQ(child<QLineEdit>(w, "txtAccountName")->text(), QStringLiteral("Mehta Traders"));
    EXPECT_EQ(text(QStringLiteral("SELECT EntryDate || '|' || VchNo || '|' || PartyName || '|' || AccountName || '|' || LongNarration"
                                  " FROM Voucher")),
              QStringLiteral("2025-06-05|1|Mehta Traders|Cash|by cash"));
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(l, '; ') FROM (SELECT AccountID || ' ' || Amount1 AS l FROM Ledger ORDER BY rowid)")),
              QStringLiteral("202 -1000.0; 1 950.0; 42 50.0"));
    EXPECT_EQ(child<EditGrid>(w, "Lv1")->Rows(), 1);
    // The remarks list offers the standard narrations by name.
    auto* remarks = child<QComboBox>(w, "cboShortNarration");
    ASSERT_EQ(remarks->count(), 2);
    EXPECT_EQ(remarks->itemText(0), QStringLiteral("advance Received"));
    expectBooksBalanced(db());
}

// The message goes to the party the entry was saved for, with that party's balance, even when the
// party was typed and the total reached with the mouse; a template that is off sends nothing.
// A party settled bill by bill: Enter in the total spreads it over the open bills, oldest first, in
// plain numbers; an amount typed against a bill, and its balance, stand in "0.00"; the totals in "0.00".
TEST_F(QuickPaymentScreenTest, TheTotalIsSpreadOverThePartysBillsAndATypedAmountStandsInItsForm) {
    DialogScript boxes;
    db().exec(QStringLiteral("UPDATE Account SET BillByBill = 'True' WHERE AccountID = 201"));
    const char* bill = "INSERT INTO Ref (RefID, RefNo, OT1, EntryDate, TransactionType, AccountID, AccountName, Method, RefAmount, DC)"
                       " VALUES (?, ?, ?, ?, 'Sale', 201, 'Ravi Medicals', 'New Ref', ?, 'D')";
    db().exec(QLatin1String(bill), {1, QStringLiteral("3"), QStringLiteral("B-3"), QStringLiteral("2025-04-01"), 1000});
    db().exec(QLatin1String(bill), {2, QStringLiteral("4"), QStringLiteral("B-4"), QStringLiteral("2025-05-01"), 500});
    db().exec(QLatin1String(bill), {3, QStringLiteral("5"), QStringLiteral("B-5"), QStringLiteral("2025-05-02"), 250});
    auto* w = Screens::get<frmQuickPayment>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    ASSERT_TRUE(s.focus(QStringLiteral("txtDate")));
    child<QLineEdit>(w, "txtDate")->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("05-06-2025"));
    s.press(Qt::Key_Return);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("cboAccountName1")));
    s.press(Qt::Key_Return);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtVchNo")));
    s.press(Qt::Key_Return);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtAccountName")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("rav"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return child(w, "fraAccount")->isVisible(); }));
    s.press(Qt::Key_Down);
    s.press(Qt::Key_Return);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtAmount")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1200"));
    s.press(Qt::Key_Return);
    auto* bills = child<EditGrid>(w, "LvRef");
    ASSERT_TRUE(QTest::qWaitFor([&] { return child(w, "fraRef")->isVisible(); }));
    ASSERT_EQ(bills->Rows(), 3);
    const auto row = [&](int r) { return bills->CellText(r, 5) + QLatin1Char('|') + bills->CellText(r, 6) + QLatin1Char('|') + bills->CellText(r, 7); };
    EXPECT_EQ(row(0), QStringLiteral("1000.00|1000|0"));
    EXPECT_EQ(row(1), QStringLiteral("500.00|200|300"));
    EXPECT_EQ(row(2), QStringLiteral("250.00|0|250"));
    EXPECT_EQ(shownText(w, "lblRefBillAmt"), QStringLiteral("1750.00"));
    EXPECT_EQ(shownText(w, "lblRefRectAmt"), QStringLiteral("1200.00"));
    EXPECT_EQ(shownText(w, "lblRefBalAmt"), QStringLiteral("550.00"));

    // 150 typed against the second bill: that row in "0.00", the others as they were.
    bills->setRow(1);
    bills->setFocus();
    s.press(Qt::Key_Return);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtAdjAmt")));
    // The amount is typed over the row's "Adj. Amt." cell; the row is remembered counted from 1.
    auto* adj = child<QLineEdit>(w, "txtAdjAmt");
    QRect cell;
    bills->ColumnExtent(bills->ColDisplayPos(6), cell);
    const QPoint cellAt = bills->viewport()->mapTo(w, QPoint(cell.left(), bills->RowTop(1)));
    EXPECT_EQ(adj->mapTo(w, QPoint(0, 0)), cellAt);
    EXPECT_EQ(adj->width(), cell.width());
    EXPECT_EQ(adj->text(), QStringLiteral("200"));
    EXPECT_EQ(child<QLineEdit>(w, "txtIndex")->text(), QStringLiteral("2"));
    adj->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("150"));
    s.press(Qt::Key_Return);
    EXPECT_EQ(row(1), QStringLiteral("500.00|150.00|350.00"));
    EXPECT_EQ(row(0), QStringLiteral("1000.00|1000|0"));
    EXPECT_EQ(shownText(w, "lblRefRectAmt"), QStringLiteral("1150.00"));
    EXPECT_EQ(bills->Row(), 2);
    EXPECT_EQ(child<QLineEdit>(w, "txtIndex")->text(), QStringLiteral("3"));

    // Digits grouped by a comma are refused, not taken as 1: the bill keeps what it had.
    s.press(Qt::Key_Return);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtAdjAmt")));
    child<QLineEdit>(w, "txtAdjAmt")->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1,00"));
    s.press(Qt::Key_Return);
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Enter Valid Adj. Amt."));
    EXPECT_EQ(row(2), QStringLiteral("250.00|0|250"));
    EXPECT_EQ(shownText(w, "lblRefRectAmt"), QStringLiteral("1150.00"));
    EXPECT_TRUE(child(w, "txtAdjAmt")->isVisible());

    // 50 typed and Continue clicked without Enter: taken as Enter takes it, and the bills then add
    // up to the total, so the frame closes.
    child<QLineEdit>(w, "txtAdjAmt")->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("50"));
    auto* next = child<QWidget>(w, "cmdContinue");
    QTest::mouseClick(next, Qt::LeftButton, Qt::NoModifier, next->rect().center());
    EXPECT_EQ(row(2), QStringLiteral("250.00|50.00|200.00"));
    EXPECT_EQ(shownText(w, "lblRefRectAmt"), QStringLiteral("1200.00"));
    EXPECT_FALSE(child(w, "fraRef")->isVisible());
}

TEST_F(QuickPaymentScreenTest, TheMessageGoesToThePartySavedAndOnlyWhenItsTemplateIsOn) {
    account(202, QStringLiteral("Mehta Traders"), 26, 0, QStringLiteral("D"), 0);
    db().exec(QStringLiteral("UPDATE Account SET mobile = '9810000002' WHERE AccountID = 202"));
    // The switch follows the last of the rows read: the receipt's, which is on.
    db().exec(QStringLiteral("INSERT INTO Material (MaterialName, ON2, OM1) VALUES ('Cash Payment', 0, 'Paid {Party Name}')"));
    db().exec(QStringLiteral("INSERT INTO Material (MaterialName, ON2, OM1) VALUES ('Cash Receipt', 1, 'Dear {Party Name}, Bal {Current Ledger Balance}')"));
    LocalHttpServer gateway(LocalHttpServer::response("200 OK", "queued"), 0);
    sendMessagesThrough(gateway);
    DialogScript boxes;
    auto* w = Screens::get<frmQuickPayment>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    typeReceipt(s, w);  // Ramesh, by keys
    if (HasFatalFailure()) return;
    s.press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gateway.requestLines().size() == 1; }));

    // The next party typed, the total and the save reached with the mouse.
    ASSERT_TRUE(s.focus(QStringLiteral("txtAccountName")));
    child<QLineEdit>(w, "txtAccountName")->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Mehta Traders"));
    ASSERT_TRUE(s.type(QStringLiteral("txtAmount"), QStringLiteral("400")));
    child<QAbstractButton>(w, "cmdSave")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gateway.requestLines().size() == 2; }));
    const QString second = QUrl::fromPercentEncoding(gateway.requestLines().at(1).toLatin1());
    EXPECT_TRUE(second.contains(QLatin1String("to=9810000002"))) << second.toStdString();
    EXPECT_TRUE(second.contains(QLatin1String("Dear Mehta Traders, Bal 400.00 Cr."))) << second.toStdString();
    EXPECT_EQ(number(QStringLiteral("SELECT Amount1 FROM Ledger WHERE AccountID = 202")), -400);

    // A cash payment: its template is off, so nothing goes out, not even the receipt's template.
    child<QLineEdit>(w, "txtTranType")->setText(QuickPaymentKind);
    ASSERT_TRUE(s.type(QStringLiteral("txtAmount"), QStringLiteral("100")));
    child<QAbstractButton>(w, "cmdSave")->click();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Quick Payment Entry Saved"));
    QTest::qWait(200);
    EXPECT_EQ(gateway.requestLines().size(), 2);

    // The switch is read when the window becomes active: a row added meanwhile, now the last read and
    // off, turns the messages off from the following activation only.
    db().exec(QStringLiteral("INSERT INTO Material (MaterialName, ON2, OM1) VALUES ('Bank Payment', 0, 'Paid')"));
    const auto saveReceipt = [&] {
        child<QLineEdit>(w, "txtTranType")->setText(QuickReceiptKind);
        ASSERT_TRUE(s.focus(QStringLiteral("txtAccountName")));
        child<QLineEdit>(w, "txtAccountName")->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Mehta Traders"));
        ASSERT_TRUE(s.type(QStringLiteral("txtAmount"), QStringLiteral("50")));
        child<QAbstractButton>(w, "cmdSave")->click();
    };
    saveReceipt();
    ASSERT_TRUE(QTest::qWaitFor([&] { return gateway.requestLines().size() == 3; }));
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(w, &activate);
    saveReceipt();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Quick Receipt Entry Saved"));
    QTest::qWait(200);
    EXPECT_EQ(gateway.requestLines().size(), 3);
    expectBooksBalanced(db());
}

// The number box proposes 1; another desk saves receipt 1 before this one saves: the proposal left as
// it is takes 2 at the save, and the ledger's narration and the party's message carry 2. A number
// typed over the proposal is saved as typed.
TEST_F(QuickPaymentScreenTest, AProposalLeftAsItIsIsTakenAtTheSaveAndATypedNumberIsKept) {
    db().exec(QStringLiteral("INSERT INTO Material (MaterialName, ON2, OM1) VALUES ('Cash Receipt', 1, 'Rect {Receipt No.} of {Party Name}')"));
    LocalHttpServer gateway(LocalHttpServer::response("200 OK", "queued"), 0);
    sendMessagesThrough(gateway);
    DialogScript boxes;
    auto* w = Screens::get<frmQuickPayment>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    typeReceipt(s, w);  // the box proposed 1 on the way
    if (HasFatalFailure()) return;
    QuickEntryInput other;
    other.kind = QuickReceiptKind;
    other.date = QDate(2025, 6, 5);
    other.vchNo = QStringLiteral("1");
    other.cashName = QStringLiteral("Cash");
    other.partyName = QStringLiteral("Ravi Medicals");
    other.amount = QStringLiteral("300");
    saveQuickEntry(db(), other, LoginUser{QStringLiteral("desk 2"), QStringLiteral("1"), QStringLiteral("SUPER USER")}, {}, false);
    s.press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return gateway.requestLines().size() == 1; }));
    EXPECT_TRUE(boxes.lastText().startsWith(QStringLiteral("Quick Receipt Entry Saved"))) << boxes.lastText().toStdString();
    const QString receipts = QStringLiteral("SELECT group_concat(n, ',') FROM (SELECT VchNo || ' ' || PurchaseBillNo AS n FROM Voucher ORDER BY VoucherID)");
    EXPECT_EQ(text(receipts), QStringLiteral("1 1,2 2"));
    EXPECT_EQ(text(QStringLiteral("SELECT OM6 FROM Ledger WHERE AccountID = 200")), QStringLiteral("To Rect No. 2;rent"));
    const QString message = QUrl::fromPercentEncoding(gateway.requestLines().at(0).toLatin1());
    EXPECT_TRUE(message.contains(QLatin1String("Rect 2 of Ramesh"))) << message.toStdString();
    auto* number = child<QLineEdit>(w, "txtVchNo");
    EXPECT_EQ(number->text(), QStringLiteral("3"));  // the next entry's proposal

    number->setText(QStringLiteral("R-9"));
    EXPECT_EQ(child<QLineEdit>(w, "txtAccountName")->text(), QStringLiteral("Ramesh"));  // kept for the next entry
    ASSERT_TRUE(s.type(QStringLiteral("txtAmount"), QStringLiteral("40")));
    child<QAbstractButton>(w, "cmdSave")->click();
    EXPECT_EQ(text(receipts), QStringLiteral("1 1,2 2,0 R-9")) << boxes.texts().join(QStringLiteral(" / ")).toStdString();
    expectBooksBalanced(db());
}

// Receives what the screen hands the desktop to open.
class OpenedFiles : public QObject {
    Q_OBJECT
public:
    QStringList paths;
public slots:
    void open(const QUrl& url) { paths << url.toLocalFile(); }
};

// The attachment list: its seven columns, eleven blank rows, Go opening the attached file with the
// desktop's program (only a file that is there), the count on the attach button and the saved rows.
// A proposal belongs to the entry it was made for: the desk entered the number box, then reopened a
// receipt and deleted it; the new entry that follows, its box never entered, still takes its number
// at the save.
TEST_F(QuickPaymentScreenTest, AProposalOfAnEntryLeftBehindIsNoneOfTheNextEntry) {
    QuickEntryInput in;
    in.kind = QuickReceiptKind;
    in.date = QDate(2025, 6, 5);
    in.vchNo = QStringLiteral("7");
    in.cashName = QStringLiteral("Cash");
    in.partyName = QStringLiteral("Ramesh");
    in.amount = QStringLiteral("300");
    const qint64 id = saveQuickEntry(db(), in, loggedInUser());
    DialogScript boxes;
    auto* w = Screens::get<frmQuickPayment>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    ASSERT_TRUE(s.focus(QStringLiteral("txtVchNo")));
    ASSERT_FALSE(child<QLineEdit>(w, "txtVchNo")->text().isEmpty());  // proposed
    ASSERT_TRUE(Documents::open(QuickReceiptKind, id));
    ASSERT_EQ(child<QAbstractButton>(w, "cmdSave")->text(), QStringLiteral("&Update"));
    boxes.type(quickEntryDeletePassword());
    boxes.answer(QMessageBox::Yes);
    child<QAbstractButton>(w, "cmdDelete")->click();
    ASSERT_EQ(child<QAbstractButton>(w, "cmdSave")->text(), QStringLiteral("&Save"));
    ASSERT_TRUE(s.type(QStringLiteral("txtAccountName"), QStringLiteral("Ramesh")));
    ASSERT_TRUE(s.type(QStringLiteral("txtAmount"), QStringLiteral("100")));
    child<QAbstractButton>(w, "cmdSave")->click();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Quick Receipt Entry Saved")) << boxes.texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat('[' || PurchaseBillNo || ']', ',') FROM Voucher")), QStringLiteral("[1]"));
}

TEST_F(QuickPaymentScreenTest, AttachedFilesAreListedOpenedAndSavedWithTheEntry) {
    OpenedFiles opened;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    const QString scan = home.file(QStringLiteral("scan.jpg"));
    {
        QFile f(scan);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("jpg");
    }
    DialogScript boxes;
    auto* w = Screens::get<frmQuickPayment>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    child<QAbstractButton>(w, "cmdAttach")->click();
    EXPECT_TRUE(child(w, "fraAttachements")->isVisible());
    // The frame's add-row and close buttons are pictures without captions.
    for (const char* button : {"cmdEdit(6)", "cmdEdit(7)"}) EXPECT_EQ(child<QAbstractButton>(w, button)->text(), QString()) << button;
    auto* grid = child<EditGrid>(w, "Grid2");
    ASSERT_EQ(grid->Rows(), 11);
    QStringList heads;
    for (int c = 0; c < grid->Cols(); ++c) heads << grid->ColHeading(c);
    EXPECT_EQ(heads.join(QLatin1Char('|')), QStringLiteral("id|Title|Add|File Name & Path|See|Go|Del"));

    w->attachFile(0, scan);
    w->attachFile(1, home.file(QStringLiteral("gone.jpg")));
    EXPECT_EQ(grid->CellText(0, 1), QStringLiteral("scan.jpg"));
    w->Grid2_CellButtonClick(0, 5);  // Go
    w->Grid2_CellButtonClick(1, 5);  // a file that is not there: nothing opens
    w->Grid2_CellButtonClick(2, 4);  // See on a blank row
    EXPECT_EQ(opened.paths, QStringList{scan});
    w->Grid2_CellButtonClick(1, 6);  // Del
    EXPECT_EQ(grid->Rows(), 10);
    child<QAbstractButton>(w, "cmdEdit(7)")->click();
    EXPECT_FALSE(child(w, "fraAttachements")->isVisible());
    EXPECT_EQ(child<QAbstractButton>(w, "cmdAttach")->text(), QStringLiteral("Attach = 1"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    ASSERT_TRUE(s.type(QStringLiteral("txtAccountName"), QStringLiteral("Ramesh")));
    s.press(Qt::Key_Return);
    ASSERT_TRUE(s.type(QStringLiteral("txtAmount"), QStringLiteral("250")));
    child<QAbstractButton>(w, "cmdSave")->click();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Quick Receipt Entry Saved"));
    EXPECT_EQ(text(QStringLiteral("SELECT OT1 || '|' || CAST(ON1 AS INTEGER) || '|' || OM1 FROM Barcode")), QStringLiteral("scan.jpg|0|") + scan);
    EXPECT_EQ(child<QAbstractButton>(w, "cmdAttach")->text(), QStringLiteral("&Attach"));
    expectBooksBalanced(db());
}

// The import takes the workbook the chooser gives: Select File fills the path, Import Data saves its rows.
TEST_F(QuickPaymentScreenTest, TheWorkbookToImportComesFromTheFileChooser) {
    const QString book = home.file(QStringLiteral("receipts.xlsx"));
    lxw_workbook* wb = workbook_new(book.toUtf8().constData());
    lxw_worksheet* ws = receiptsSheet(wb);
    worksheet_write_string(ws, 1, 0, "2025-06-05", nullptr);
    worksheet_write_string(ws, 1, 1, "Cash", nullptr);
    worksheet_write_string(ws, 1, 2, "31", nullptr);
    worksheet_write_string(ws, 1, 3, "Ramesh", nullptr);
    worksheet_write_number(ws, 1, 4, 500, nullptr);
    worksheet_write_number(ws, 1, 5, 20, nullptr);
    worksheet_write_number(ws, 1, 6, 480, nullptr);
    worksheet_write_string(ws, 1, 7, "june fees", nullptr);
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);

    DialogScript boxes;
    auto* w = Screens::get<frmQuickPayment>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    child<QDateEdit>(w, "dtpDate")->setDate(QDate(2025, 6, 5));
    w->Lv1Load();
    s.press(Qt::Key_X, Qt::AltModifier);
    ASSERT_TRUE(child(w, "fraImport")->isVisible());
    boxes.type(book);
    child<QAbstractButton>(w, "cmdSelectExcelFile")->click();
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].kind, DialogCall::Kind::File);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Select Only Excel File"));
    EXPECT_EQ(boxes.shown[0].filter, QStringLiteral("Apps (*.xlsx);;All files (*)"));
    EXPECT_EQ(child<QLineEdit>(w, "txtExcelFilePath")->text(), book);
    child<QLineEdit>(w, "txtNoOfRecords")->setText(QStringLiteral("1"));
    child<QAbstractButton>(w, "cmdImportData")->click();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("1 records sucessfully fetched"));
    EXPECT_EQ(boxes.shown.last().icon, QMessageBox::NoIcon);
    EXPECT_EQ(boxes.shown.last().title, applicationTitle());
    // The frame closes; the day's list is not read again; the line keeps the last row's account and party.
    EXPECT_FALSE(child(w, "fraImport")->isVisible());
    EXPECT_EQ(child<EditGrid>(w, "Lv1")->Rows(), 0);
    EXPECT_EQ(child<QComboBox>(w, "cboAccountName1")->currentText(), QStringLiteral("Cash"));
    EXPECT_EQ(child<QLineEdit>(w, "txtAccountName")->text(), QStringLiteral("Ramesh"));
    EXPECT_EQ(child<QLineEdit>(w, "txtAccountID")->text(), QStringLiteral("200"));
    EXPECT_EQ(child<QAbstractButton>(w, "cmdSave")->text(), QStringLiteral("&Save"));
    EXPECT_EQ(text(QStringLiteral("SELECT TransactionType || '|' || PurchaseBillNo || '|' || PartyName || '|' || TotalAmount || '|'"
                                  " || BillSundryAmount || '|' || BasicAmount FROM Voucher")),
              QStringLiteral("Quick Receipt|31|Ramesh|500.0|20.0|480.0"));
    expectBooksBalanced(db());

    // A count past any whole number reads the sheet's one entry, nothing more.
    db().exec(QStringLiteral("DELETE FROM Ledger"));
    db().exec(QStringLiteral("DELETE FROM Voucher"));
    s.press(Qt::Key_X, Qt::AltModifier);
    child<QLineEdit>(w, "txtNoOfRecords")->setText(QStringLiteral("99999999999"));
    child<QAbstractButton>(w, "cmdImportData")->click();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("1 records sucessfully fetched"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 1);
}

// A row that cannot be imported ends the import there: the error box, the rows before it saved, no
// success message, no reset and the frame left open. An entry open for change is left before the
// rows are read and stays as saved.
TEST_F(QuickPaymentScreenTest, ABadRowEndsTheImportWithTheErrorBoxAndNoReset) {
    const QString book = home.file(QStringLiteral("receipts.xlsx"));
    lxw_workbook* wb = workbook_new(book.toUtf8().constData());
    lxw_worksheet* ws = receiptsSheet(wb);
    const char* dates[] = {"2025-06-05", "tomorrow", "2025-06-07"};
    for (lxw_row_t r = 1; r <= 3; ++r) {
        worksheet_write_string(ws, r, 0, dates[r - 1], nullptr);
        worksheet_write_string(ws, r, 1, "Cash", nullptr);
        worksheet_write_number(ws, r, 2, 40 + r, nullptr);
        worksheet_write_string(ws, r, 3, "Ramesh", nullptr);
        worksheet_write_number(ws, r, 4, 100 * r, nullptr);
        worksheet_write_number(ws, r, 6, 100 * r, nullptr);
    }
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);
    QuickEntryInput open;
    open.date = QDate(2025, 6, 1);
    open.vchNo = QStringLiteral("9");
    open.cashName = QStringLiteral("Cash");
    open.partyName = QStringLiteral("Ravi Medicals");
    open.amount = QStringLiteral("75");
    const qint64 opened = saveQuickEntry(db(), open, loggedInUser());
    const QString openedRow = text(QStringLiteral("SELECT EntryDate || PartyName || TotalAmount FROM Voucher WHERE VoucherID = ?"), {opened});

    DialogScript boxes;
    auto* w = Screens::get<frmQuickPayment>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    s.press(Qt::Key_X, Qt::AltModifier);
    ASSERT_TRUE(child(w, "fraImport")->isVisible());
    child<QLineEdit>(w, "txtExcelFilePath")->setText(book);
    child<QLineEdit>(w, "txtNoOfRecords")->setText(QStringLiteral("3"));
    child<QLineEdit>(w, "txtAmount")->setText(QStringLiteral("55"));
    child<QAbstractButton>(w, "cmdImportData")->click();
    ASSERT_EQ(boxes.shown.size(), 1) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Error 13\r Type mismatch"));
    EXPECT_EQ(boxes.shown.last().icon, QMessageBox::Information);
    EXPECT_TRUE(boxes.shown.last().title.isEmpty());
    // The row before it saved, the row after it not read.
    const QString importedSql = QStringLiteral("SELECT group_concat(EntryDate || '|' || PurchaseBillNo || '|' || TotalAmount, ',') FROM Voucher"
                                               " WHERE VoucherID <> ?");
    EXPECT_EQ(text(importedSql, {opened}), QStringLiteral("2025-06-05|41|100.0"));
    // No reset: the frame stays, the line keeps the saved row's date and party and what was typed.
    EXPECT_TRUE(child(w, "fraImport")->isVisible());
    EXPECT_EQ(child<QLineEdit>(w, "txtDate")->text(), QStringLiteral("05-06-2025"));
    EXPECT_EQ(child<QLineEdit>(w, "txtAccountName")->text(), QStringLiteral("Ramesh"));
    EXPECT_EQ(child<QLineEdit>(w, "txtAmount")->text(), QStringLiteral("55"));

    // From an entry open for change: it is left first, and stays as saved.
    w->LoadQuickPaymentForEdit(opened);
    ASSERT_EQ(child<QAbstractButton>(w, "cmdSave")->text(), QStringLiteral("&Update"));
    child<QAbstractButton>(w, "cmdImportData")->click();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Error 13\r Type mismatch"));
    EXPECT_EQ(text(importedSql, {opened}), QStringLiteral("2025-06-05|41|100.0,2025-06-05|41|100.0"));
    EXPECT_EQ(text(QStringLiteral("SELECT EntryDate || PartyName || TotalAmount FROM Voucher WHERE VoucherID = ?"), {opened}), openedRow);
    EXPECT_EQ(child<QAbstractButton>(w, "cmdSave")->text(), QStringLiteral("&Save"));
    EXPECT_TRUE(child<QLineEdit>(w, "txtVoucherID")->text().isEmpty());
    EXPECT_FALSE(child<QAbstractButton>(w, "cmdDelete")->isEnabled());
    expectBooksBalanced(db());
}

// The party's balance beside the name comes from the one balance service: up to the entry's day, a
// reopened entry left out, and the second book from its own opening balance.
TEST_F(QuickPaymentScreenTest, ThePartyBalanceLeavesTheOpenEntryOutAndKeepsTheBooksApart) {
    db().exec(QStringLiteral("UPDATE Account SET OpBal = 1000, DC = 'D', OpBal1 = 1000, MyOpBal1 = 300 WHERE AccountID = 200"));
    QuickEntryInput in;
    in.date = QDate(2025, 6, 5);
    in.cashName = QStringLiteral("Cash");
    in.partyName = QStringLiteral("Ramesh");
    in.amount = QStringLiteral("100");
    const qint64 quick = saveQuickEntry(db(), in, loggedInUser());
    in.kind = SimpleReceiptKind;
    in.amount = QStringLiteral("40");
    const qint64 simple = saveQuickEntry(db(), in, loggedInUser());
    in.kind = QuickReceiptKind;
    in.date = QDate(2025, 6, 6);  // the next day: not in the balance of the 5th
    in.amount = QStringLiteral("7");
    saveQuickEntry(db(), in, loggedInUser());

    auto* w = Screens::get<frmQuickPayment>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    struct Case {
        qint64 id;
        const char* balance;
    };
    for (const Case& c : {Case{quick, "(Bal. = 1000.00 Dr.)"}, Case{simple, "(Bal. = 300.00 Dr.)"}}) {
        w->LoadQuickPaymentForEdit(c.id);
        ASSERT_TRUE(s.focus(QStringLiteral("txtAccountName")));
        s.press(Qt::Key_Return);
        EXPECT_EQ(child<QLabel>(w, "lblBalance")->text(), QLatin1String(c.balance)) << c.id;
    }
    w->Clean();
    child<QLineEdit>(w, "txtTranType")->setText(QuickReceiptKind);
    ASSERT_TRUE(s.focus(QStringLiteral("txtAccountName")));
    s.press(Qt::Key_Return);
    EXPECT_EQ(child<QLabel>(w, "lblBalance")->text(), QStringLiteral("(Bal. = 900.00 Dr.)"));
}

// A message that failed is a warning after the save, and the entry is saved once: not sent when no
// gateway is set up; when the gateway read the request and broke off without an answer, it may
// have gone, and the desk is told so, never that it was not sent.
TEST_F(QuickPaymentScreenTest, AFailedMessageIsAWarningAfterTheSaveAndTheEntryIsSavedOnce) {
    db().exec(QStringLiteral("INSERT INTO Material (MaterialName, ON2, OM1) VALUES ('Cash Receipt', 1, 'Dear {Party Name}, received {Receipt Amount}')"));
    StageServer broken(HttpStage::CloseAfterRequest);
    const struct {
        QString gateway;
        const char* begins;
        const char* ends;
    } cases[] = {
        {QString(), "The entry is saved, but the SMS was not sent", ""},
        {broken.address() + QStringLiteral("/send?to="), "The entry is saved, but the SMS gateway did not confirm the SMS:\r",
         "The SMS may have been sent: please check before sending it again."},
    };
    int saved = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.begins);
        db().exec(QStringLiteral("UPDATE Options SET OM1 = ?, SMSPart2 = '', OT10 = '&text='"), {c.gateway});
        DialogScript boxes;
        auto* w = Screens::get<frmQuickPayment>(false);
        ScreenDriver s(w);
        ASSERT_TRUE(s.active());
        typeReceipt(s, w);
        if (HasFatalFailure()) return;
        s.press(Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.shown.size() >= 2; }));
        EXPECT_TRUE(boxes.shown[0].text.startsWith(QLatin1String(c.begins))) << boxes.shown[0].text.toStdString();
        EXPECT_TRUE(boxes.shown[0].text.endsWith(QLatin1String(c.ends))) << boxes.shown[0].text.toStdString();
        EXPECT_EQ(boxes.lastText(), QStringLiteral("Quick Receipt Entry Saved"));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), ++saved);
    }
    EXPECT_EQ(broken.requestLines().size(), 1);
    expectBooksBalanced(db());
}

TEST_F(QuickPaymentScreenTest, ReopenedThroughTheDispatcherAndDeletedWithThePassword) {
    QuickEntryInput in;
    in.kind = QuickPaymentKind;
    in.date = QDate(2025, 6, 5);
    in.vchNo = QStringLiteral("4");
    in.cashName = QStringLiteral("Cash");
    in.partyName = QStringLiteral("Ramesh");
    in.amount = QStringLiteral("300");
    const qint64 id = saveQuickEntry(db(), in, loggedInUser());
    DialogScript boxes;
    ASSERT_TRUE(Documents::open(QuickPaymentKind, id));
    auto* w = Screens::get<frmQuickPayment>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    EXPECT_EQ(child<QAbstractButton>(w, "cmdSave")->text(), QStringLiteral("&Update"));
    EXPECT_EQ(child<QLineEdit>(w, "txtTranType")->text(), QuickPaymentKind);
    EXPECT_EQ(child<QLineEdit>(w, "txtAmount")->text(), QStringLiteral("300"));

    boxes.type(QStringLiteral("wrong"));
    child<QAbstractButton>(w, "cmdDelete")->click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 1);
    boxes.type(quickEntryDeletePassword());
    boxes.answer(QMessageBox::Yes);
    child<QAbstractButton>(w, "cmdDelete")->click();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Quick Payment Delete Sucessfully"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
    EXPECT_EQ(text(QStringLiteral("SELECT ActionTaken FROM TimeLine ORDER BY rowid DESC LIMIT 1")), QStringLiteral("Delete"));
    EXPECT_EQ(child<QAbstractButton>(w, "cmdSave")->text(), QStringLiteral("&Save"));
    expectBooksBalanced(db());
}

// Only the Delete button's delete of the open entry leaves an activity row; the Delete key in the
// list and the delete of ticked rows leave none.
TEST_F(QuickPaymentScreenTest, TheDeleteKeyAndTickedRowsDeleteWithoutAnActivityRow) {
    QuickEntryInput in;
    in.date = QDate(2025, 6, 5);
    in.cashName = QStringLiteral("Cash");
    in.partyName = QStringLiteral("Ramesh");
    qint64 last = 0;
    for (const char* amount : {"100", "200", "300"}) {
        in.amount = QLatin1String(amount);
        last = saveQuickEntry(db(), in, loggedInUser());
    }
    const QString deleteRows = QStringLiteral("SELECT COUNT(*) FROM TimeLine WHERE ActionTaken = 'Delete'");
    auto* w = Screens::get<frmQuickPayment>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    DialogScript boxes;
    child<QDateEdit>(w, "dtpDate")->setDate(in.date);
    w->Lv1Load();
    auto* list = child<EditGrid>(w, "Lv1");
    ASSERT_EQ(list->Rows(), 3);

    list->setRow(0);
    list->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == list; }));
    boxes.answer(QMessageBox::Yes);
    s.press(Qt::Key_Delete);
    ASSERT_EQ(boxes.shown.size(), 2);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Confirm Delete"));
    EXPECT_EQ(boxes.shown[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Are you sure to delete this entry\rEntry No.: \rName : Ramesh"));
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Entry has been deleted sucessfully"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 2);
    EXPECT_EQ(count(deleteRows), 0);

    ASSERT_EQ(list->Rows(), 2);
    w->LoadQuickPaymentForEdit(last - 1);  // a reopened entry enables Delete
    list->setRowChecked(0, true);
    list->setRowChecked(1, true);
    boxes.type(quickEntryDeletePassword());
    boxes.answer(QMessageBox::Yes);
    child<QAbstractButton>(w, "cmdDelete")->click();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Quick Receipt Delete Sucessfully"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
    EXPECT_EQ(count(deleteRows), 0);
    expectBooksBalanced(db());
}

// The receipt print stages the firm's state code in C12; the screen then shows the last staged
// entry's balance and the preview offers that party's mobile.
TEST_F(QuickPaymentScreenTest, PrintStagesTheStateCodeAndLeavesTheLastEntrysBalanceAndMobile) {
    db().exec(QStringLiteral("UPDATE Company SET SubName = '27'"));
    db().exec(QStringLiteral("UPDATE Account SET mobile = '9820000002' WHERE AccountID = 201"));
    QuickEntryInput in;
    in.date = QDate(2025, 6, 5);
    in.cashName = QStringLiteral("Cash");
    const std::pair<const char*, const char*> entries[] = {{"Ramesh", "400"}, {"Ravi Medicals", "150"}};
    int no = 0;
    for (const auto& [party, amount] : entries) {
        in.partyName = QLatin1String(party);
        in.amount = QLatin1String(amount);
        in.vchNo = QString::number(++no);
        saveQuickEntry(db(), in, loggedInUser());
    }
    auto* w = Screens::get<frmQuickPayment>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    child<QDateEdit>(w, "dtpDate")->setDate(in.date);
    w->Lv1Load();
    auto* list = child<EditGrid>(w, "Lv1");
    ASSERT_EQ(list->Rows(), 2);
    EXPECT_EQ(list->CellText(1, 2), QStringLiteral("Ramesh"));  // highest number first: Ramesh is staged last
    list->setRowChecked(0, true);
    list->setRowChecked(1, true);
    child<QLabel>(w, "lblBalance")->clear();
    child<QAbstractButton>(w, "cmdPrint")->click();
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT group_concat(C12, ',') FROM Printing")).toString(), QStringLiteral("27,27"));
    const QString last = RegisterDb.scalar(QStringLiteral("SELECT M17 FROM Printing ORDER BY N1 DESC LIMIT 1")).toString();
    EXPECT_EQ(last, QStringLiteral("(Bal. = 0.00 Cr.)"));
    EXPECT_EQ(child<QLabel>(w, "lblBalance")->text(), last);
    DialogScript boxes;  // a missing layout is reported, not thrown
    child<QAbstractButton>(w, "cmdPreview")->click();
    auto* preview = Screens::find<frmPrint1>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->txtMobile->text(), QStringLiteral("9810000001"));
}

// A listed cash receipt, ticked after "Payment Mode" was changed to a bank and left by Tab and the
// date moved (the list reloads only on Enter): the print shows the mode and the date the entry was
// saved with, and its balances are taken on that date.
TEST_F(QuickPaymentScreenTest, APrintShowsTheModeAndDateTheEntryWasSavedWith) {
    saveQuickEntry(db(), cashReceipt(), loggedInUser());
    auto* w = Screens::get<frmQuickPayment>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    child<QDateEdit>(w, "dtpDate")->setDate(QDate(2025, 6, 5));
    w->Lv1Load();
    auto* list = child<EditGrid>(w, "Lv1");
    ASSERT_EQ(list->Rows(), 1);
    list->setRowChecked(0, true);
    ASSERT_TRUE(s.focus(QStringLiteral("cboAccountName1")));
    child<QComboBox>(w, "cboAccountName1")->setCurrentText(QStringLiteral("State Bank"));
    s.press(Qt::Key_Tab);
    ASSERT_FALSE(s.focused() == QLatin1String("cboAccountName1"));
    child<QDateEdit>(w, "dtpDate")->setDate(QDate(2025, 6, 9));
    ASSERT_EQ(list->Rows(), 1);
    child<QAbstractButton>(w, "cmdPrint")->click();
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT T34 || '|' || T9 || '|' || T21 || '|' || T31 || '|' || M15 FROM Printing")).toString(),
              QStringLiteral("Cash|05-06-2025|05-06-2025| Receipt|Balance : 100.00 Cr."));
}

// Preview after "Print Cheque" opens the cheque, not the payment voucher (the preview hides the
// panel before it asks which print was chosen): the layout the program ships, or the design chosen.
TEST_F(QuickPaymentScreenTest, PreviewAfterPrintChequeShowsTheCheque) {
    struct Case { const char* design; const char* opened; };
    const Case cases[] = {{nullptr, "/QuickCheque.rpt"}, {"SBI Cheque", "/SBICheque.rpt"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opened);
        db().exec(QStringLiteral("DELETE FROM Ledger"));
        db().exec(QStringLiteral("DELETE FROM Voucher"));
        delete Screens::find<frmQuickPayment>();
        if (c.design) {
            RegisterDb.exec(QStringLiteral("INSERT INTO Design (DesignID, DesignName, TransactionType, SetDefault, path)"
                                           " VALUES (1, ?, 'Cheque', 'N', 'SBICheque.rpt')"),
                            {QLatin1String(c.design)});
            ASSERT_TRUE(QFile::copy(QStringLiteral(VANTREL_SOURCE_DIR "/resources/Reports/QuickCheque.rpt"), home.file(QStringLiteral("SBICheque.rpt"))));
        }
        frmQuickPayment* w = tickedBankPayment(QStringLiteral("123"));
        ASSERT_TRUE(w);
        child<QAbstractButton>(w, "cmdPrint")->click();
        ASSERT_TRUE(child<QAbstractButton>(w, "optCheque")->isChecked());
        DialogScript boxes;
        child<QAbstractButton>(w, "cmdPreview")->click();
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QStringLiteral(" / ")).toStdString();
        EXPECT_FALSE(child(w, "fraPrint")->isVisible());
        auto* preview = Screens::find<frmPrint1>();
        ASSERT_NE(preview, nullptr);
        EXPECT_TRUE(preview->reportFilePath().endsWith(QLatin1String(c.opened))) << preview->reportFilePath().toStdString();
    }
}

TEST_F(QuickPaymentScreenTest, KeysOfTheScreenOpenItsFramesTheRegisterAndTheMasters) {
    // A stand-in register: what matters is that Ctrl+R opens it and hands it the header.
    Screens::registerFactory(QStringLiteral("frmQuickPaymentRegister"), [] {
        auto* r = new QWidget;
        r->setObjectName(QStringLiteral("frmQuickPaymentRegister"));
        (new QLabel(r))->setObjectName(QStringLiteral("lblHeader"));
        return r;
    }, false);
    DialogScript boxes;
    auto* w = Screens::get<frmQuickPayment>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());

    // Letters never reach the date box.
    ASSERT_TRUE(s.focus(QStringLiteral("txtDate")));
    child<QLineEdit>(w, "txtDate")->clear();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1a5x-06"));
    EXPECT_EQ(child<QLineEdit>(w, "txtDate")->text(), QStringLiteral("15-06"));

    s.press(Qt::Key_R, Qt::ControlModifier);
    QWidget* reg = Screens::find(QStringLiteral("frmQuickPaymentRegister"));
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg->findChild<QLabel*>(QStringLiteral("lblHeader"))->text(), QStringLiteral("QUICK RECEIPT REGISTER"));
    reg->close();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));

    // F3 in the name box opens the account master for a new party; in Payment Mode for a cash account.
    ASSERT_TRUE(s.focus(QStringLiteral("txtAccountName")));
    s.press(Qt::Key_F3);
    auto* master = Screens::find<frmAccounts>();
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->findChild<QLineEdit*>(QStringLiteral("txtEntryFocus"))->text(), QStringLiteral("QUICKENTRYACCOUNT"));
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    ASSERT_TRUE(s.focus(QStringLiteral("cboAccountName1")));
    s.press(Qt::Key_F3);
    EXPECT_EQ(master->findChild<QLineEdit*>(QStringLiteral("txtEntryFocus"))->text(), QStringLiteral("QUICKENTRYCASH"));
    EXPECT_EQ(master->findChild<QComboBox*>(QStringLiteral("cboAccountsGroupName"))->currentText(), QStringLiteral("Cash-in-hand"));
    master->close();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));

    // Esc with the party list open hides only the list.
    ASSERT_TRUE(s.focus(QStringLiteral("txtAccountName")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ra"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return child(w, "fraAccount")->isVisible(); }));
    s.press(Qt::Key_Escape);
    EXPECT_FALSE(child(w, "fraAccount")->isVisible());
    EXPECT_TRUE(w->isVisible());

    // F12: the tab settings. Unticking Remarks makes Tab pass it by.
    s.press(Qt::Key_F12);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("chkTab(0)")));
    EXPECT_TRUE(child(w, "fraSettings")->isVisible());
    child<QCheckBox>(w, "chkTab(7)")->setChecked(false);
    child<QAbstractButton>(w, "cmdApply")->click();
    EXPECT_FALSE(child(w, "fraSettings")->isVisible());
    EXPECT_FALSE(child(w, "cboShortNarration")->focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(child(w, "txtDiscountAmount")->focusPolicy() & Qt::TabFocus);

    // Esc while the settings frame is open closes the whole screen.
    s.press(Qt::Key_F12);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("chkTab(0)")));
    s.press(Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !Screens::find<frmQuickPayment>() || !w->isVisible(); }));
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QStringLiteral(" / ")).toStdString();
}

TEST_F(QuickPaymentScreenTest, AmountsTakeNumbersOnlyAndTheTotalWarnsOfNegativeCash) {
    db().exec(QStringLiteral("UPDATE Options SET ON7 = 1"));
    line(900, 1, QStringLiteral("2025-04-01"), -10);  // the cash account is 10 in credit
    DialogScript boxes;
    auto* w = Screens::get<frmQuickPayment>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    ASSERT_TRUE(s.focus(QStringLiteral("cboAccountName1")));
    s.press(Qt::Key_Return);                                   // "Cash" taken, its balance read
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtVchNo")));
    EXPECT_EQ(child<QLineEdit>(w, "txtAvailable")->text(), QStringLiteral("-10"));

    ASSERT_TRUE(s.focus(QStringLiteral("txtAmount")));
    // "-" is left of "5" taken away: the sign alone, which no key typed makes.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
    s.press(Qt::Key_Home);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("-"));
    s.press(Qt::Key_End);
    s.press(Qt::Key_Backspace);
    ASSERT_EQ(child<QLineEdit>(w, "txtAmount")->text(), QStringLiteral("-"));
    s.press(Qt::Key_Tab);                                      // a total that is no number keeps the focus
    EXPECT_TRUE(s.waitForFocus(QStringLiteral("txtAmount")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return s.focused() == QLatin1String("txtAmount") && child(w, "txtAmount")->hasFocus(); }));
    child<QLineEdit>(w, "txtAmount")->clear();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1,0a0.5.0"));
    EXPECT_EQ(child<QLineEdit>(w, "txtAmount")->text(), QStringLiteral("1,00.50"));
    // A Hindi keyboard's digits are digits too.
    child<QLineEdit>(w, "txtAmount")->selectAll();
    for (const QChar c : QString::fromUtf8("५०x०")) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(QApplication::focusWidget(), &key);
    }
    EXPECT_EQ(child<QLineEdit>(w, "txtAmount")->text(), QString::fromUtf8("५००"));
    EXPECT_EQ(child<QLineEdit>(w, "txtPaymentAmount")->text(), QStringLiteral("500"));
    child<QLineEdit>(w, "txtAmount")->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1000"));
    ASSERT_TRUE(s.focus(QStringLiteral("txtDiscountAmount")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1200"));
    EXPECT_EQ(child<QLineEdit>(w, "txtPaymentAmount")->text(), QStringLiteral("-200"));

    ASSERT_TRUE(s.focus(QStringLiteral("txtAmount")));
    s.press(Qt::Key_Return);
    ASSERT_EQ(boxes.shown.size(), 1);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Negative Cash Balance"));
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Cash is going negative\r\rYou can disable this warning from options"));
    EXPECT_TRUE(s.waitForFocus(QStringLiteral("txtDiscountAmount")));  // the entry goes on
}

TEST_F(QuickPaymentScreenTest, BankNameCompletesFromEarlierVouchersAndThePartyPanelShowsDetails) {
    for (const char* bank : {"State Bank", "Axis Bank", "State Bank"})
        db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, BankName) VALUES ((SELECT COALESCE(MAX(VoucherID), 0) + 1"
                                 " FROM Voucher), 'Bank Receipt', ?)"),
                  {QLatin1String(bank)});
    db().exec(QStringLiteral("UPDATE Account SET address = '12 Mall Road', Address2 = 'Near Clock Tower', phone = '0172-555',"
                             " mobile = '9810000001', OT21 = '03ABCDE1234F1Z5', ITPAN = 'ABCDE1234F', OT22 = '1234 5678 9012',"
                             " OT23 = '03' WHERE AccountID = 200"));
    auto* w = Screens::get<frmQuickPayment>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());

    ASSERT_TRUE(s.type(QStringLiteral("txtAccountName"), QStringLiteral("ram")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return child(w, "fraAccount")->isVisible(); }));
    struct Detail { const char* label; const char* shown; };
    for (const Detail& d : {Detail{"lblAddress(0)", "12 Mall Road"}, Detail{"lblAddress(1)", "Near Clock Tower"}, Detail{"lblAddress(2)", "0172-555"},
                            Detail{"lblAddress(3)", "9810000001"}, Detail{"lblAddress(4)", "1234 5678 9012"}, Detail{"lblAddress(5)", "03"},
                            Detail{"lblAddress(6)", "ABCDE1234F"}, Detail{"lblAddress(7)", "03ABCDE1234F1Z5"}})
        EXPECT_EQ(child<QLabel>(w, d.label)->text(), QLatin1String(d.shown)) << d.label;

    child(w, "fraCheque")->show();
    ASSERT_TRUE(s.focus(QStringLiteral("cboBankName")));
    auto* bank = child<QComboBox>(w, "cboBankName");
    // Every voucher's bank name, in name order, a repeated one as often as it was written.
    QStringList offered;
    for (int i = 0; i < bank->count(); ++i) offered << bank->itemText(i);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Axis Bank"), QStringLiteral("State Bank"), QStringLiteral("State Bank")}));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("st"));
    EXPECT_EQ(bank->currentText(), QStringLiteral("State Bank"));
    EXPECT_EQ(bank->lineEdit()->selectedText(), QStringLiteral("ate Bank"));
    s.press(Qt::Key_Backspace);                      // takes the completion away and does not complete again
    EXPECT_EQ(bank->currentText(), QStringLiteral("St"));
    s.press(Qt::Key_Down);                           // the arrows do not walk the list
    EXPECT_EQ(bank->currentText(), QStringLiteral("St"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("a"));
    EXPECT_EQ(bank->currentText(), QStringLiteral("State Bank"));
    s.press(Qt::Key_Return);
    EXPECT_FALSE(child(w, "fraCheque")->isVisible());
    EXPECT_TRUE(s.waitForFocus(QStringLiteral("txtAmount")));
}

// The screen opens on today (the year's nearest day when today lies outside it), whatever the
// company's default entry date and the vouchers saved.
TEST_F(QuickPaymentScreenTest, TheScreenOpensOnTodayWhateverTheDefaultEntryDate) {
    VoucherEntry earlier{QStringLiteral("Receipt"), 1, QDate(2025, 6, 1), {}, {}};
    earlier.lines = {{1, QStringLiteral("D"), QStringLiteral("Cash"), 80, {}}, {200, QStringLiteral("C"), QStringLiteral("Ramesh"), 80, {}}};
    saveVoucherEntry(db(), earlier, LoginUser{QStringLiteral("admin"), QStringLiteral("1"), QStringLiteral("SUPER USER")});
    const QDate today = std::clamp(QDate::currentDate(), QDate(2025, 4, 1), QDate(2026, 3, 31));
    for (const char* choice : {"Show Max Date", "Show Last Voucher Date", "Show Current Date", ""}) {
        SCOPED_TRACE(choice);
        db().exec(QStringLiteral("UPDATE Options SET OT15 = ?"), {QLatin1String(choice)});
        auto* w = new frmQuickPayment;
        EXPECT_EQ(child<QDateEdit>(w, "dtpDate")->date(), today);
        EXPECT_EQ(child<QLineEdit>(w, "txtDate")->text(), today.toString(QStringLiteral("dd-MM-yyyy")));
        delete w;
    }
    expectBooksBalanced(db());
}

// A full date of another year is moved into the picker's year only: when it still falls outside the
// year, the picker and the weekday keep their date and the box shows that date, the one a save takes.
TEST_F(QuickPaymentScreenTest, ATypedDateOfAnotherYearTakesOnlyThePickersYear) {
    struct Case { QDate picker; const char* typed; const char* box; QDate taken; const char* weekday; };
    const Case cases[] = {
        {QDate(2026, 1, 2), "10-05-2030", "02-01-2026", QDate(2026, 1, 2), "(Fri)"},
        {QDate(2025, 6, 15), "10-02-2024", "15-06-2025", QDate(2025, 6, 15), "(Sun)"},
        {QDate(2025, 6, 15), "15-06-2027", "15-06-2025", QDate(2025, 6, 15), "(Sun)"},
        {QDate(2025, 6, 15), "21.07.2025", "21-07-2025", QDate(2025, 7, 21), "(Mon)"},
        {QDate(2025, 6, 15), "17-02", "17-02-2026", QDate(2026, 2, 17), "(Tue)"},
    };
    auto* w = new frmQuickPayment;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        child<QDateEdit>(w, "dtpDate")->setDate(c.picker);
        child<QLineEdit>(w, "txtDate")->setText(QLatin1String(c.typed));
        EXPECT_TRUE(completeDateBox(child<QLineEdit>(w, "txtDate")));
        EXPECT_EQ(child<QLineEdit>(w, "txtDate")->text(), QLatin1String(c.box));
        EXPECT_EQ(child<QDateEdit>(w, "dtpDate")->date(), c.taken);
        EXPECT_EQ(child<QLabel>(w, "lblDay")->text(), QLatin1String(c.weekday));
    }
    delete w;
}

TEST_F(QuickPaymentScreenTest, PaymentModeListFollowsTheRestrictionSetting) {
    struct Case { const char* restrict; bool partiesOffered; };
    for (const Case& c : {Case{"Y", false}, Case{"N", true}}) {
        SCOPED_TRACE(c.restrict);
        db().exec(QStringLiteral("UPDATE Options SET AllowRestrictedEntries = ?"), {QLatin1String(c.restrict)});
        auto* w = new frmQuickPayment;
        auto* modes = child<QComboBox>(w, "cboAccountName1");
        EXPECT_EQ(modes->findText(QStringLiteral("Ramesh")) >= 0, c.partiesOffered);
        EXPECT_GE(modes->findText(QStringLiteral("State Bank")), 0);
        EXPECT_EQ(modes->currentIndex(), 0);
        delete w;
    }
}

TEST_F(QuickPaymentScreenTest, ABankPaymentPrintsAsAChequeWithTheChosenDesignInThePreviewOnly) {
    for (const auto& [design, file] : {std::pair{"SBI Cheque", "SBICheque.rpt"}, std::pair{"Axis Cheque", "AxisCheque.rpt"}})
        RegisterDb.exec(QStringLiteral("INSERT INTO Design (DesignID, DesignName, TransactionType, SetDefault, path)"
                                       " VALUES ((SELECT COALESCE(MAX(DesignID), 0) + 1 FROM Design), ?, 'Cheque', 'N', ?)"),
                        {QString::fromLatin1(design), QString::fromLatin1(file)});
    frmQuickPayment* w = tickedBankPayment(QStringLiteral("123"));
    ASSERT_TRUE(w);
    child<QAbstractButton>(w, "cmdPrint")->click();
    EXPECT_TRUE(child(w, "optCheque")->isVisible());
    EXPECT_TRUE(child<QAbstractButton>(w, "optCheque")->isChecked());
    auto* designs = child<QComboBox>(w, "cboPrint");
    EXPECT_TRUE(designs->isVisible());
    ASSERT_EQ(designs->count(), 2);
    EXPECT_EQ(designs->itemText(0), QStringLiteral("Axis Cheque"));
    designs->setCurrentIndex(1);
    EXPECT_TRUE(w->chosenReport(true).endsWith(QLatin1String("SBICheque.rpt"))) << w->chosenReport(true).toStdString();
    EXPECT_TRUE(w->chosenReport(false).endsWith(QuickChequeReport)) << w->chosenReport(false).toStdString();
    // A receipt never offers the cheque.
    child<QAbstractButton>(w, "cmdPrint")->click();
    child<QLineEdit>(w, "txtTranType")->setText(QuickReceiptKind);
    child<QAbstractButton>(w, "cmdPrint")->click();
    EXPECT_FALSE(child(w, "optCheque")->isVisible());
    EXPECT_FALSE(designs->isVisible());
}

// A cheque design list that cannot be read says so in a plain box under the program's title; the
// panel still opens and the ticked entry is staged.
TEST_F(QuickPaymentScreenTest, AChequeDesignListThatCannotBeReadSaysSoInAPlainBox) {
    RegisterDb.exec(QStringLiteral("INSERT INTO Design (DesignID, DesignName, TransactionType, SetDefault, path)"
                                   " VALUES ((SELECT COALESCE(MAX(DesignID), 0) + 1 FROM Design), 'SBI Cheque', 'Cheque', 'N', 'SBI.rpt')"));
    frmQuickPayment* w = tickedBankPayment();
    ASSERT_TRUE(w);
    RegisterDb.exec(QStringLiteral("ALTER TABLE Design RENAME TO DesignGone"));
    DialogScript boxes;
    child<QAbstractButton>(w, "cmdPrint")->click();
    RegisterDb.exec(QStringLiteral("ALTER TABLE DesignGone RENAME TO Design"));
    ASSERT_EQ(boxes.shown.size(), 1) << boxes.texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("Error "))) << boxes.shown[0].text.toStdString();
    EXPECT_EQ(boxes.shown[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(boxes.shown[0].title, applicationTitle());
    EXPECT_TRUE(child(w, "fraPrint")->isVisible());
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Printing")).toInt(), 1);
}

// A day's list that cannot be read reports it under the program's title and keeps the rows and
// totals it showed.
TEST_F(QuickPaymentScreenTest, ADayListThatCannotBeReadKeepsItsRowsAndSaysSoUnderTheProgramsTitle) {
    saveQuickEntry(db(), cashReceipt(), loggedInUser());
    auto* w = Screens::get<frmQuickPayment>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    child<QLineEdit>(w, "txtTranType")->setText(QuickReceiptKind);
    child<QDateEdit>(w, "dtpDate")->setDate(QDate(2025, 6, 5));
    child<QComboBox>(w, "cboAccountName1")->setCurrentText(QStringLiteral("Cash"));
    w->Lv1Load();
    auto* list = child<EditGrid>(w, "Lv1");
    ASSERT_EQ(list->Rows(), 1);
    const QString total = child<QLineEdit>(w, "txtTotalAmount")->text();
    db().exec(QStringLiteral("ALTER TABLE Voucher RENAME TO VoucherGone"));
    DialogScript boxes;
    w->Lv1Load();
    db().exec(QStringLiteral("ALTER TABLE VoucherGone RENAME TO Voucher"));
    ASSERT_EQ(boxes.shown.size(), 1) << boxes.texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("Error "))) << boxes.shown[0].text.toStdString();
    EXPECT_EQ(boxes.shown[0].icon, QMessageBox::Information);
    EXPECT_EQ(boxes.shown[0].title, applicationTitle());
    EXPECT_EQ(list->Rows(), 1);
    EXPECT_EQ(child<QLineEdit>(w, "txtTotalAmount")->text(), total);
}

TEST_F(QuickPaymentScreenTest, TheWindowFitsALaptopScreenWithTheListRightUnderTheEntryLine) {
    // 1366 x 768 less the main window's menu, tool bar and status bar.
    auto* w = Screens::get<frmQuickPayment>(false);
    w->resize(1366, 620);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    EXPECT_LE(w->minimumSizeHint().width(), 1366);
    EXPECT_LE(w->minimumSizeHint().height(), 620);
    auto bottomOf = [&](const char* name) { QWidget* c = child(w, name); return c->mapTo(w, QPoint(0, c->height())).y(); };
    auto topOf = [&](const char* name) { QWidget* c = child(w, name); return c->mapTo(w, QPoint(0, 0)).y(); };
    const int lineEnd = std::max(bottomOf("txtDiscountAmount"), bottomOf("cboShortNarration"));
    // The cash amount is a working box: neither it nor a caption for it shows.
    EXPECT_FALSE(child(w, "txtPaymentAmount")->isVisible());
    for (QLabel* label : w->findChildren<QLabel*>())
        EXPECT_FALSE(label->isVisible() && label->text() == QLatin1String("Cash Amount"));
    EXPECT_LT(topOf("cmdSave") - lineEnd, 30);
    EXPECT_LT(topOf("Lv1") - bottomOf("cmdSave"), 30);
    EXPECT_GT(child(w, "Lv1")->height(), 250);   // the day's list takes the room that is left
    // A pop-up frame opens over the list and moves nothing.
    const int listTop = topOf("Lv1");
    child(w, "fraCheque")->show();
    QApplication::processEvents();
    EXPECT_EQ(topOf("Lv1"), listTop);
    EXPECT_GT(topOf("fraCheque"), topOf("txtAccountName"));
    std::cout << "screenshot: " << shoot(w, QStringLiteral("frmQuickPayment-1366")).toStdString() << std::endl;
}

TEST_F(QuickPaymentScreenTest, F12WithAPartyShowsItsLedgerAndF9SwitchesToTheSecondBookOnlyWhereAllowed) {
    // A stand-in ledger: it is handed the party and the period.
    Screens::registerFactory(QStringLiteral("frmLogBook"), [] {
        auto* book = new QWidget;
        book->setObjectName(QStringLiteral("frmLogBook"));
        return book;
    }, false);
    auto* w = Screens::get<frmQuickPayment>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    ASSERT_TRUE(s.type(QStringLiteral("txtAccountName"), QStringLiteral("Ramesh")));
    s.press(Qt::Key_Return);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtAmount")));
    s.press(Qt::Key_F12);
    QWidget* book = Screens::find(QStringLiteral("frmLogBook"));
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->property("AccountID").toLongLong(), 200);
    EXPECT_EQ(book->property("FromDate").toDate(), QDate(2025, 4, 1));
    EXPECT_EQ(book->property("ToDate").toDate(), child<QDateEdit>(w, "dtpDate")->date());
    EXPECT_TRUE(child(w, "fraSettings")->isVisible());
    book->close();

    // Alt+X shows the import frame; a click on its title hides it.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    s.press(Qt::Key_X, Qt::AltModifier);
    EXPECT_TRUE(child(w, "fraImport")->isVisible());
    QTest::mouseClick(child(w, "lblClose1"), Qt::LeftButton);
    EXPECT_FALSE(child(w, "fraImport")->isVisible());

    struct Case { const char* allowed; const char* kindAfter; };
    for (const Case& c : {Case{"", "Quick Receipt"}, Case{"Y", "Simple Receipt"}}) {
        SCOPED_TRACE(c.allowed);
        Settings::set(QStringLiteral("Accounts/QuickEntrySimpleKinds"), QLatin1String(c.allowed));
        child<QLineEdit>(w, "txtTranType")->setText(QuickReceiptKind);
        ASSERT_TRUE(s.focus(QStringLiteral("txtDate")));
        s.press(Qt::Key_F9);
        EXPECT_EQ(child<QLineEdit>(w, "txtTranType")->text(), QLatin1String(c.kindAfter));
        EXPECT_EQ(child<QLabel>(w, "lblHeader")->text(), QString::fromLatin1(c.kindAfter).toUpper());
    }
    Settings::remove(QStringLiteral("Accounts/QuickEntrySimpleKinds"));
}

// Amount columns stand right, the bill number centred; the lists' rows alternate, white first.
TEST_F(QuickPaymentScreenTest, ListsAlignTheirFiguresAndStripeTheirRows) {
    auto* w = Screens::get<frmQuickPayment>(false);
    struct Align { const char* list; int col; int code; };
    for (const Align& a : {Align{"Lv1", 2, 4}, Align{"Lv1", 6, 6}, Align{"Lv1", 8, 6}, Align{"LvAccount", 1, 4},
                           Align{"LvAccount", 5, 6}, Align{"LvRef", 2, 5}, Align{"LvRef", 3, 4}, Align{"LvRef", 5, 6},
                           Align{"LvRef", 6, 6}, Align{"LvRef", 7, 6}})
        EXPECT_EQ(child<EditGrid>(w, a.list)->ColAlignment(a.col), a.code) << a.list << " " << a.col;
    struct Stripes { const char* list; OleColor first, second; };
    for (const Stripes& c : {Stripes{"Lv1", 0xFFFFFF, 0xF3F3ED}, Stripes{"LvAccount", 0xFFFFFF, 0xF3F3ED},
                             Stripes{"LvRef", 0xFFFFFF, 0xF5E8BA}}) {
        auto* list = child<EditGrid>(w, c.list);
        EXPECT_EQ(list->BackColor(), c.first) << c.list;
        EXPECT_EQ(list->BackColorEvenRows(), c.second) << c.list;
        EXPECT_TRUE(list->BackColorEvenRowsEnabled()) << c.list;
    }
}

// Nothing is taken when the screen opens. Leaving "Payment Mode" takes the account named there and
// shows its balance; only Enter lays the day's list out for a cash or a bank account.
TEST_F(QuickPaymentScreenTest, PaymentModeTakesItsAccountOnLeavingAndLaysTheListOutOnEnter) {
    line(900, 100, QStringLiteral("2025-04-01"), 250);  // State Bank, 250 in debit
    auto* w = Screens::get<frmQuickPayment>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto* list = child<EditGrid>(w, "Lv1");
    auto* modes = child<QComboBox>(w, "cboAccountName1");
    const auto chequeColumns = [&] { return list->ColVisible(3) && list->ColVisible(4) && list->ColVisible(5); };
    EXPECT_EQ(shownText(w, "lblBalance1"), QString());
    EXPECT_EQ(child<QLineEdit>(w, "txtAccountID1")->text(), QString());
    EXPECT_FALSE(list->ColVisible(3) || list->ColVisible(4) || list->ColVisible(5));
    EXPECT_EQ(child<EditGrid>(w, "LvAccount")->Rows(), count(QStringLiteral("SELECT COUNT(*) FROM Account")));

    ASSERT_TRUE(s.focus(QStringLiteral("cboAccountName1")));
    modes->setCurrentText(QStringLiteral("State Bank"));
    ASSERT_TRUE(s.focus(QStringLiteral("txtVchNo")));
    EXPECT_EQ(shownText(w, "lblBalance1"), QStringLiteral("(Bal = 250.00 Dr.)"));
    EXPECT_EQ(child<QLineEdit>(w, "txtAccountID1")->text(), QStringLiteral("100"));
    EXPECT_EQ(child<QLineEdit>(w, "txtAvailable")->text(), QStringLiteral("250"));
    EXPECT_FALSE(chequeColumns());

    ASSERT_TRUE(s.focus(QStringLiteral("cboAccountName1")));
    s.press(Qt::Key_Return);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtVchNo")));
    EXPECT_TRUE(chequeColumns());
    ASSERT_TRUE(s.focus(QStringLiteral("cboAccountName1")));
    modes->setCurrentText(QStringLiteral("Cash"));
    s.press(Qt::Key_Return);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtVchNo")));
    EXPECT_FALSE(chequeColumns());
    EXPECT_EQ(shownText(w, "lblBalance1"), QStringLiteral("(Bal = 0.00 Cr.)"));
}

// A desk with the mouse takes a party by a click on its row in the list, as Enter takes it; a click
// beside the rows takes none.
TEST_F(QuickPaymentScreenTest, AClickOnAPartyInTheListTakesIt) {
    auto* w = Screens::get<frmQuickPayment>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto* parties = child<EditGrid>(w, "LvAccount");
    ASSERT_TRUE(s.focus(QStringLiteral("txtAccountName")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ra"));
    ASSERT_EQ(parties->Rows(), 2);
    const int row = parties->CellText(0, 1) == QLatin1String("Ravi Medicals") ? 0 : 1;
    ASSERT_EQ(parties->CellText(row, 1), QStringLiteral("Ravi Medicals"));
    QRect name;
    parties->ColumnExtent(1, name);
    const auto at = [&](int r) { return QPoint(name.center().x(), parties->RowTop(r) + int(parties->RowHeight(r)) / 2); };
    QTest::mouseClick(parties->viewport(), Qt::LeftButton, {}, QPoint(name.center().x(), parties->viewport()->height() - 3));
    EXPECT_TRUE(child(w, "fraAccount")->isVisible());
    EXPECT_EQ(child<QLineEdit>(w, "txtAccountName")->text(), QStringLiteral("ra"));
    QTest::mouseClick(parties->viewport(), Qt::LeftButton, {}, at(row));
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtAmount")));
    EXPECT_EQ(child<QLineEdit>(w, "txtAccountName")->text(), QStringLiteral("Ravi Medicals"));
    EXPECT_EQ(child<QLineEdit>(w, "txtAccountID")->text(), text(QStringLiteral("SELECT AccountID FROM Account WHERE AccountName = 'Ravi Medicals'")));
    EXPECT_FALSE(child(w, "fraAccount")->isVisible());
}

// The party list opens when the name box is entered and follows every change of the name, the
// screen's own included; once Esc has hidden it, typing does not bring it back. Enter on a name of
// no account keeps the party taken before and works its balance out again for the screen's date.
TEST_F(QuickPaymentScreenTest, ThePartyListOpensOnEntryAndFollowsEveryChangeOfTheName) {
    QuickEntryInput in = cashReceipt();
    saveQuickEntry(db(), in, loggedInUser());
    auto* w = Screens::get<frmQuickPayment>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    child<QDateEdit>(w, "dtpDate")->setDate(in.date);
    auto* parties = child<EditGrid>(w, "LvAccount");
    auto* name = child<QLineEdit>(w, "txtAccountName");

    ASSERT_TRUE(s.focus(QStringLiteral("txtAccountName")));
    EXPECT_TRUE(child(w, "fraAccount")->isVisible());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ra"));
    EXPECT_EQ(parties->Rows(), 2);
    s.press(Qt::Key_Down);
    s.press(Qt::Key_Return);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtAmount")));
    EXPECT_EQ(name->text(), QStringLiteral("Ramesh"));
    ASSERT_EQ(parties->Rows(), 1);
    EXPECT_EQ(parties->CellText(0, 1), QStringLiteral("Ramesh"));
    EXPECT_EQ(shownText(w, "lblBalance"), QStringLiteral("(Bal. = 100.00 Cr.)"));

    ASSERT_TRUE(s.focus(QStringLiteral("txtAccountName")));
    EXPECT_EQ(name->selectedText(), QStringLiteral("Ramesh"));
    s.press(Qt::Key_Escape);
    EXPECT_FALSE(child(w, "fraAccount")->isVisible());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("zzz"));
    EXPECT_FALSE(child(w, "fraAccount")->isVisible());
    EXPECT_EQ(parties->Rows(), 0);
    s.press(Qt::Key_Down);
    EXPECT_EQ(s.focused(), QStringLiteral("txtAccountName"));

    child<QDateEdit>(w, "dtpDate")->setDate(QDate(2025, 6, 1));
    s.press(Qt::Key_Return);
    EXPECT_EQ(s.focused(), QStringLiteral("txtAccountName"));
    EXPECT_EQ(child<QLineEdit>(w, "txtAccountID")->text(), QStringLiteral("200"));
    EXPECT_EQ(shownText(w, "lblBalance"), QStringLiteral("(Bal. = 0.00 Cr.)"));
}

// The save takes the party and the cash or bank account by their names: the screen then holds them
// as they are stored, whether or not Enter took them. A bank account's cheque frame closes with the save.
TEST_F(QuickPaymentScreenTest, TheSaveLeavesThePartyAndAccountItPostedToOnTheScreen) {
    DialogScript boxes;
    auto* w = Screens::get<frmQuickPayment>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    struct Case { const char* cash; const char* id; bool chequeFrameAfter; };
    for (const Case& c : {Case{"Cash", "1", true}, Case{"State Bank", "100", false}}) {
        SCOPED_TRACE(c.cash);
        child<QComboBox>(w, "cboAccountName1")->setCurrentText(QLatin1String(c.cash));
        child<QLineEdit>(w, "txtAccountID")->setText(QStringLiteral("201"));
        child<QLineEdit>(w, "txtAccountName")->setText(QStringLiteral("ramesh"));
        child(w, "fraCheque")->show();
        child<QLineEdit>(w, "txtAmount")->setText(QStringLiteral("75"));
        child<QAbstractButton>(w, "cmdSave")->click();
        EXPECT_EQ(boxes.lastText(), QStringLiteral("Quick Receipt Entry Saved"));
        EXPECT_EQ(child<QLineEdit>(w, "txtAccountName")->text(), QStringLiteral("Ramesh"));
        EXPECT_EQ(child<QLineEdit>(w, "txtAccountID")->text(), QStringLiteral("200"));
        EXPECT_EQ(shownText(w, "lblPartyName"), QStringLiteral("Party Name : Ramesh"));
        EXPECT_EQ(child<QLineEdit>(w, "txtAccountID1")->text(), QLatin1String(c.id));
        EXPECT_EQ(child(w, "fraCheque")->isVisible(), c.chequeFrameAfter);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE AccountID = 200")), 2);
    expectBooksBalanced(db());
}

// Without the agent frame a new entry records no agent, even when the box still names the agent of
// an entry reopened before; the reopened entry itself keeps its agent when it is updated.
TEST_F(QuickPaymentScreenTest, TheAgentIsRecordedOnlyWhereTheAgentFrameIsInUse) {
    account(300, QStringLiteral("Agent One"), 50, 0, QStringLiteral("D"), 0);
    QuickEntryInput in = cashReceipt();
    in.recordAgent = true;
    in.agentName = QStringLiteral("Agent One");
    const qint64 id = saveQuickEntry(db(), in, loggedInUser());
    DialogScript boxes;
    auto* w = Screens::get<frmQuickPayment>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    w->LoadQuickPaymentForEdit(id);
    EXPECT_EQ(child<QComboBox>(w, "cboBrokerName")->currentText(), QStringLiteral("Agent One"));
    child<QAbstractButton>(w, "cmdSave")->click();
    EXPECT_EQ(text(QStringLiteral("SELECT BrokerName FROM Voucher WHERE VoucherID = ?"), {id}), QStringLiteral("Agent One"));
    EXPECT_EQ(child<QComboBox>(w, "cboBrokerName")->currentText(), QStringLiteral("Agent One"));  // kept by the reset
    child<QLineEdit>(w, "txtAmount")->setText(QStringLiteral("60"));
    child<QAbstractButton>(w, "cmdSave")->click();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Quick Receipt Entry Saved"));
    EXPECT_EQ(text(QStringLiteral("SELECT IFNULL(BrokerName, '') || '|' || IFNULL(BrokerID, '') FROM Voucher WHERE VoucherID <> ?"), {id}),
              QStringLiteral("|"));
    expectBooksBalanced(db());
}

// Offline the party gets no message: nothing reaches the gateway and the confirmation is the one line.
TEST_F(QuickPaymentScreenTest, OfflineNoMessageGoesOutAndTheConfirmationIsPlain) {
    db().exec(QStringLiteral("INSERT INTO Material (MaterialName, ON2, OM1) VALUES ('Cash Receipt', 1, 'Dear {Party Name}')"));
    LocalHttpServer gateway(LocalHttpServer::response("200 OK", "queued"), 0);
    sendMessagesThrough(gateway);
    setInternetConnectedForTests(false);
    DialogScript boxes;
    auto* w = Screens::get<frmQuickPayment>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    typeReceipt(s, w);
    if (HasFatalFailure()) return;
    s.press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.shown.isEmpty(); }));
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Quick Receipt Entry Saved")});
    EXPECT_TRUE(gateway.requestLines().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 1);
}

// The Delete button refreshes the day's list after it deleted or was answered No; a wrong password
// and a delete that failed leave the list as it was (an entry saved meanwhile does not show).
TEST_F(QuickPaymentScreenTest, TheDeleteButtonRefreshesTheListUnlessTheDeleteFailed) {
    QuickEntryInput in = cashReceipt();
    const qint64 first = saveQuickEntry(db(), in, loggedInUser());
    auto* w = Screens::get<frmQuickPayment>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    w->LoadQuickPaymentForEdit(first);  // enables Delete, which stays enabled for the new entry after the reset
    w->Clean();
    w->Lv1Load();
    auto* list = child<EditGrid>(w, "Lv1");
    ASSERT_EQ(list->Rows(), 1);
    in.amount = QStringLiteral("200");
    saveQuickEntry(db(), in, loggedInUser());  // a refresh would list it

    struct Case { const char* what; const char* password; QMessageBox::StandardButton answer; bool tick; bool failing; int rows; };
    for (const Case& c : {Case{"wrong password", "x", QMessageBox::Yes, false, false, 1},
                          Case{"no entry open", nullptr, QMessageBox::Yes, false, false, 1},
                          Case{"ticked, failing", nullptr, QMessageBox::Yes, true, true, 1},
                          Case{"answered No", nullptr, QMessageBox::No, false, false, 2}}) {
        SCOPED_TRACE(c.what);
        if (c.failing)
            db().exec(QStringLiteral("CREATE TEMP TRIGGER keep_voucher BEFORE DELETE ON Voucher BEGIN SELECT RAISE(ABORT, 'locked'); END"));
        list->setRowChecked(0, c.tick);
        DialogScript boxes;
        boxes.type(c.password ? QLatin1String(c.password) : quickEntryDeletePassword());
        boxes.answer(c.answer);
        child<QAbstractButton>(w, "cmdDelete")->click();
        if (c.failing) db().exec(QStringLiteral("DROP TRIGGER keep_voucher"));
        EXPECT_EQ(list->Rows(), c.rows);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 2);
        if (c.password) continue;
        ASSERT_GE(boxes.shown.size(), 2);
        EXPECT_EQ(boxes.shown[1].title, QStringLiteral("Confirm Delete"));
        // The confirmation of the open entry carries no icon; that of ticked entries the question mark.
        EXPECT_EQ(boxes.shown[1].icon, c.tick ? QMessageBox::Question : QMessageBox::NoIcon);
        EXPECT_FALSE(boxes.lastText().endsWith(QLatin1String("Delete Sucessfully")));
    }
}

// Reopening fills the line with the saved values as plain text and leaves the party's balance and
// the agent frame as they were.
TEST_F(QuickPaymentScreenTest, ReopeningFillsTheLineAndLeavesTheBalanceAndAgentFrameAlone) {
    db().exec(QStringLiteral("UPDATE Options SET OT78 = 'Y'"));
    const QuickEntryInput in = cashReceipt(QStringLiteral("Ravi Medicals"), QStringLiteral("120.5"));
    const qint64 id = saveQuickEntry(db(), in, loggedInUser());
    auto* w = Screens::get<frmQuickPayment>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    child<QLabel>(w, "lblBalance")->setText(QStringLiteral("(Bal. = 5.00 Dr.)"));
    w->LoadQuickPaymentForEdit(id);
    EXPECT_EQ(child<QLineEdit>(w, "txtAmount")->text(), QStringLiteral("120.5"));
    EXPECT_EQ(child<QLineEdit>(w, "txtDiscountAmount")->text(), QStringLiteral("0"));
    EXPECT_EQ(child<QLineEdit>(w, "txtPaymentAmount")->text(), QStringLiteral("120.5"));
    EXPECT_EQ(child<QLineEdit>(w, "txtAccountName")->text(), QStringLiteral("Ravi Medicals"));
    EXPECT_EQ(child<QLineEdit>(w, "txtAccountID")->text(), QStringLiteral("201"));
    EXPECT_EQ(shownText(w, "lblBalance"), QStringLiteral("(Bal. = 5.00 Dr.)"));
    EXPECT_FALSE(child(w, "fraBroker")->isVisible());
    EXPECT_EQ(s.focused(), QStringLiteral("txtDate"));
}

// Ramesh picked from the list and saved; another desk renames him and makes a new "Ramesh". The next
// receipt's party box, typed over with "Ramesh" and Enter, takes the account of that name: a name
// typed is no pick, so the last entry's pick of the renamed Ramesh neither holds the focus in the box
// nor refuses the save.
TEST_F(QuickPaymentScreenTest, ANameTypedOverTheLastEntrysPickIsTheAccountOfThatName) {
    auto* w = Screens::get<frmQuickPayment>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    DialogScript boxes;
    typeReceipt(s, w);
    if (HasFatalFailure()) return;
    w->cmdSave_Click();
    ASSERT_EQ(boxes.lastText(), QStringLiteral("Quick Receipt Entry Saved"));

    Database deskB = Database::open(db().path(), QStringLiteral("k"));
    const std::optional<AccountRow> ramesh = loadAccount(deskB, 200);
    ASSERT_TRUE(ramesh);
    updateAccount(deskB, ramesh->held, {QStringLiteral("Ramesh (Old)"), {ramesh->groupId, ramesh->groupName}, {}, ramesh->dc, {}, {}, {}});
    const qint64 namesake = addAccount(deskB, {QStringLiteral("Ramesh"), {ramesh->groupId, ramesh->groupName}, {}, QStringLiteral("D"), {}, {}, {}});
    deskB.close();

    ASSERT_TRUE(s.focus(QStringLiteral("txtVchNo")));
    s.press(Qt::Key_Return);  // the proposed number
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtAccountName")));
    child<QLineEdit>(w, "txtAccountName")->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Ramesh"));
    s.press(Qt::Key_Return);
    ASSERT_TRUE(s.waitForFocus(QStringLiteral("txtAmount")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("300"));
    w->cmdSave_Click();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Quick Receipt Entry Saved")) << boxes.texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE AccountID = ?"), {namesake}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE AccountID = 200")), 1);
    expectBooksBalanced(db());
}


// A print with no company row stages nothing: the error box, and the rows of an earlier report are gone.
TEST_F(QuickPaymentScreenTest, APrintWithoutTheCompanyRowStagesNothing) {
    QuickEntryInput in = cashReceipt();
    saveQuickEntry(db(), in, loggedInUser());
    db().exec(QStringLiteral("DELETE FROM Company"));
    auto* w = Screens::get<frmQuickPayment>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    child<QDateEdit>(w, "dtpDate")->setDate(in.date);
    w->Lv1Load();
    auto* list = child<EditGrid>(w, "Lv1");
    ASSERT_EQ(list->Rows(), 1);
    struct Case { bool tick; bool error; };
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.tick);
        RegisterDb.exec(QStringLiteral("INSERT INTO Printing (T1) VALUES ('an earlier report')"));
        list->setRowChecked(0, c.tick);
        DialogScript boxes;
        child<QAbstractButton>(w, "cmdPrint")->click();
        EXPECT_TRUE(child(w, "fraPrint")->isVisible());
        EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Printing")).toLongLong(), 0);
        EXPECT_EQ(boxes.lastText().startsWith(QLatin1String("Error 3021")), c.error) << boxes.lastText().toStdString();
        child<QAbstractButton>(w, "cmdPrint")->click();  // closes the panel
    }
}

// In the main window the screen is one child window among others: each time it comes to the front
// it reads the message switch again, and a message turned on meanwhile goes out.
TEST_F(QuickPaymentScreenTest, AsAChildWindowTheScreenReadsTheMessageSwitchWhenItComesToTheFront) {
    db().exec(QStringLiteral("INSERT INTO Material (MaterialName, ON2, OM1) VALUES ('Cash Receipt', 0, 'Dear {Party Name}')"));
    LocalHttpServer gateway(LocalHttpServer::response("200 OK", "queued"), 0);
    sendMessagesThrough(gateway);
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    main.resize(1300, 700);
    main.show();
    Screens::setMainArea([area](bool) { return area; });
    DialogScript boxes;
    auto* w = Screens::get<frmQuickPayment>();
    auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(frame, nullptr);
    QMdiSubWindow* other = area->addSubWindow(new QLabel(QStringLiteral("another screen")));
    other->show();
    const auto save = [&] {
        child<QLineEdit>(w, "txtAccountName")->setText(QStringLiteral("Ramesh"));
        child<QLineEdit>(w, "txtAmount")->setText(QStringLiteral("10"));
        child<QAbstractButton>(w, "cmdSave")->click();
    };
    area->setActiveSubWindow(frame);
    save();
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Quick Receipt Entry Saved"));
    db().exec(QStringLiteral("UPDATE Material SET ON2 = 1"));
    area->setActiveSubWindow(other);
    area->setActiveSubWindow(frame);
    save();
    EXPECT_TRUE(QTest::qWaitFor([&] { return gateway.requestLines().size() == 1; }));
    EXPECT_EQ(boxes.lastText(), QStringLiteral("Quick Receipt Entry Saved\rqueued"));
    Screens::resetForTests();
    Screens::setMainArea({});
}

} // namespace

#include "QuickPaymentScreenTest.moc"
