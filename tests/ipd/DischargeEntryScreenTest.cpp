// The discharge screen and its prints as a desk uses them: the slip staged a row per bill line, the
// book printed under the period it listed, the opening date, the amounts, the slip number, the keys.
#include "Books.h"
#include "DialogScript.h"
#include "UrlCatcher.h"
#include "SettlementDeskFixture.h"

#include "common/Globals.h"
#include "common/Screens.h"
#include "ipd/DischargePrint.h"
#include "ipd/frmDischarge.h"
#include "ipd/frmDischargeList.h"
#include "platform/SheetReader.h"
#include "printing/AmountInWords.h"
#include "printing/BillValues.h"
#include "ui/FaceButton.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>

using namespace vantrel;

namespace dischargeEntryScreenTest {

class DischargeEntryScreenTest : public SettlementDeskFixture {
protected:
    // Every staged row's value of one column, in row order.
    static QStringList stagedColumn(const char* column) {
        QStringList out;
        Recordset rs = RegisterDb.query(QStringLiteral("SELECT %1 FROM Printing ORDER BY N1").arg(QLatin1String(column)));
        while (rs.next()) out << rs.text(QLatin1String(column));
        return out;
    }
};

TEST_F(DischargeEntryScreenTest, TheSlipStagesEveryBillLineWithThePatientSettlementAndHeader) {
    saveTreatmentBill(db(), bill({line("Dressing", 2, 200), line("Lab Test", 1, 350)}), user());
    DischargeInput in = discharge(0, 1500);
    in.vchNo = 4;
    in.narration = QStringLiteral("Home care");
    ASSERT_EQ(in.lines.size(), 3u);  // the package and the bill's two lines
    stageDischargeSlip(RegisterDb, db(), in, 4);

    EXPECT_EQ(stagedColumn("N1"), (QStringList{"1", "2", "3"}));
    // The same patient, stay, settlement and header on every line.
    const std::pair<const char*, const char*> everyRow[] = {
        {"T1", "007 - Asha Devi"}, {"T2", "Asha Devi"},  {"T8", "7"},          {"OT12", "7"},         {"T9", "05-06-2025"},
        {"T10", "B-1"},            {"T11", "General"},   {"T12", "Dr Rao"},    {"T13", "Delivery"},   {"T14", "Nurse Mary"},
        {"T22", "4"},              {"T23", "09-Jun-25"}, {"T31", "11:30:00"},  {"M1", "Home care"},   {"ON6", "1500"},
        {"ON7", "4"},              {"ON12", "1500"},     {"c1", "Sunrise Clinic"}, {"c7", "TIN-1"}};
    for (const auto& [column, value] : everyRow)
        EXPECT_EQ(stagedColumn(column), QStringList(3, QLatin1String(value))) << column;
    EXPECT_EQ(stagedColumn("M7"), QStringList(3, AmountInWords(1500)));
    EXPECT_FALSE(AmountInWords(1500).isEmpty());
    // The lines as the running bill lists them.
    EXPECT_EQ(stagedColumn("T15"), (QStringList{"05-06-2025", "06-06-2025", "06-06-2025"}));
    EXPECT_EQ(stagedColumn("T17").mid(1), (QStringList{"Dressing", "Lab Test"}));
    EXPECT_EQ(stagedColumn("T19").mid(1), (QStringList{"2", "1"}));
    EXPECT_EQ(stagedColumn("T21").mid(1), (QStringList{"400", "350"}));
    EXPECT_EQ(stagedColumn("ON8"), QStringList(3, QString()));

    // A second slip replaces the first: no receipt leaves the words out; a patient without an
    // admission number stages 0 as the number and nothing as its text.
    db().exec(QStringLiteral("UPDATE Account SET RegdNo = NULL WHERE AccountID = ?"), {ids.accountId});
    DischargeInput unpaid = discharge(0, 0);
    unpaid.lines.resize(1);
    stageDischargeSlip(RegisterDb, db(), unpaid, 4);
    EXPECT_EQ(stagedColumn("N1"), QStringList{QStringLiteral("1")});
    EXPECT_EQ(stagedColumn("M7"), QStringList{QString()});
    EXPECT_EQ(stagedColumn("T8"), QStringList{QStringLiteral("0")});
    EXPECT_EQ(stagedColumn("OT12"), QStringList{QString()});

    // A name that found no account stages the name alone.
    unpaid.patientName = QStringLiteral("Nobody Known");
    unpaid.patientId = 0;
    stageDischargeSlip(RegisterDb, db(), unpaid, 4);
    EXPECT_EQ(stagedColumn("T1"), QStringList{QStringLiteral("Nobody Known")});
    EXPECT_EQ(stagedColumn("T2"), QStringList{QString()});
    EXPECT_EQ(stagedColumn("c1"), QStringList{QStringLiteral("Sunrise Clinic")});

    // No bill line stages nothing.
    stageDischargeSlip(RegisterDb, db(), DischargeInput{}, 0);
    EXPECT_TRUE(stagedColumn("N1").isEmpty());
    expectBooksBalanced(db());
}

// The book prints the rows it shows under the period they were listed for, whatever the pickers
// were changed to since, through its fixed report or, when it has any, its own designs; an empty list
// stages nothing.
TEST_F(DischargeEntryScreenTest, TheBookPrintsItsListedRowsUnderTheListedPeriod) {
    DialogScript dialogs;
    saveDischarge(db(), discharge(0, 4000), user());
    auto* book = new frmDischargeList;
    ScreenDriver d(book);
    ASSERT_TRUE(d.active());
    book->dtpFromDate->setDate(QDate(2025, 6, 1));
    book->dtpToDate->setDate(QDate(2025, 6, 30));
    book->LvLoad1();
    ASSERT_EQ(book->Lv1->count(), 1);
    book->dtpFromDate->setDate(QDate(2025, 7, 1));
    book->dtpToDate->setDate(QDate(2025, 7, 31));
    book->cmdPrint_Click();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(stagedColumn("T17"), QStringList{QStringLiteral("FROM 01-06-2025 To 30-06-2025")});
    EXPECT_EQ(stagedColumn("T16"), QStringList{QStringLiteral("DISCHARGE BOOK")});
    const std::pair<const char*, const char*> row[] = {{"T1", "09-06-25"}, {"T4", "7"},      {"T5", "Asha Devi"}, {"N9", "10000"},
                                                       {"N10", "4000"},    {"N11", "6000"},  {"N1", "1"},         {"c1", "Sunrise Clinic"}};
    for (const auto& [column, value] : row) EXPECT_EQ(stagedColumn(column), QStringList{QLatin1String(value)}) << column;

    EXPECT_NE(Screens::find(QStringLiteral("frmPrint1")), nullptr);  // no design of its own: the fixed report
    EXPECT_EQ(Screens::find(QStringLiteral("frmPrintBill")), nullptr);
    // The sheet too: the listed period and its discharge, not July's.
    {
        UrlCatcher opened;
        book->cmdSendtoExcel_Click();
        ASSERT_EQ(opened.opened.size(), 1);
        const Sheet sheet = readFirstSheet(opened.opened.first().toLocalFile());
        EXPECT_EQ(sheet.text(1, 0), QStringLiteral("DISCHARGE BOOK FROM 01-06-2025 To 30-06-2025"));
        EXPECT_GE(sheet.lastRow(), 3);
    }

    book->LvLoad1();  // the July period: nothing listed
    ASSERT_EQ(book->Lv1->count(), 0);
    book->cmdPrint_Click();
    EXPECT_TRUE(stagedColumn("N1").isEmpty());
    book->close();
    Screens::resetForTests();

    // With a design of the book's own, a book opened afterwards prints through the designs.
    RegisterDb.exec(QStringLiteral("INSERT INTO Design (DesignID, DesignName, TransactionType) VALUES (1, 'Book', 'Discharge Book')"));
    auto* designed = new frmDischargeList;
    ScreenDriver dd(designed);
    ASSERT_TRUE(dd.active());
    designed->cmdPrint_Click();
    EXPECT_EQ(PrintDocumentType, QStringLiteral("Discharge Book"));
    EXPECT_NE(Screens::find(QStringLiteral("frmPrintBill")), nullptr);
    designed->close();
}

// The discharge screen's opening date by the company's option: the last discharge's, the latest of
// any voucher, or none at all.
TEST_F(DischargeEntryScreenTest, TheDischargeScreenOpensOnTheDateTheOptionNames) {
    TreatmentBillInput later = bill({line("Dressing", 1, 200)});
    later.date = QDate(2025, 6, 20);
    saveTreatmentBill(db(), later, user());
    saveDischarge(db(), discharge(0, 10000), user());  // 09-06-2025
    const struct {
        const char* option;
        const char* shown;
    } cases[] = {{"Show Last Voucher Date", "09-06-2025"}, {"Show Max Date", "20-06-2025"}, {"", ""}, {"Some Other Text", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        db().exec(QStringLiteral("UPDATE Options SET OT15 = ?"), {QString::fromLatin1(c.option)});
        auto* s = new frmDischarge;
        ScreenDriver d(s);
        ASSERT_TRUE(d.active());
        EXPECT_EQ(s->findChild<QLineEdit*>(QStringLiteral("txtDate"))->text(), QLatin1String(c.shown));
        s->close();
        delete s;
    }
    expectBooksBalanced(db());
}

// The patient's details are readable; the net balance follows the discount at once; the receipt and the final balance follow the
// payments, from the net balance as it then stands.
TEST_F(DischargeEntryScreenTest, TheDischargeAmountsFollowTheDiscountAndThePayments) {
    auto* s = new frmDischarge;
    ScreenDriver d(s);
    ASSERT_TRUE(d.active());
    s->cmdNew->click();
    enterIn(d, s, "cboAccountName", patient);
    const auto box = [&](const char* name) { return s->findChild<QLineEdit*>(QLatin1String(name)); };
    ASSERT_EQ(box("txtBalanceAmt")->text(), QStringLiteral("10000.00"));
    // The patient's name and ward stand whole on one line beside their captions.
    for (const char* name : {"lblParty(0)", "lblParty(6)"}) {
        const auto* l = s->findChild<QLabel*>(QLatin1String(name));
        ASSERT_FALSE(l->text().isEmpty()) << name;
        EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(l->text())) << name;
    }
    const struct {
        const char* box;
        const char* typed;
        const char* net;
        const char* receipt;
        const char* final;
    } steps[] = {
        {"txtDiscount", "50.5", "9949.5", "", ""},
        {"txtCashAmt", "9000", "9949.5", "9000.00", "949.50"},
        {"txtCardAmt", "949.5", "9949.5", "9949.50", "0.00"},
        {"txtDiscount", "100", "9900", "9949.50", "0.00"},  // the final balance waits for a payment
        {"txtCashAmt", "9100", "9900", "10049.50", "-149.50"},
        {"txtCardAmt", "", "9900", "9100.00", "800.00"},
        {"txtCashAmt", "", "9900", "0.00", "9900.00"},
        {"txtChequeAmt", "1,000", "9900", "1.00", "9899.00"},
    };
    for (const auto& st : steps) {
        SCOPED_TRACE(std::string(st.box) + " '" + st.typed + "'");
        box(st.box)->setText(QLatin1String(st.typed));
        EXPECT_EQ(box("txtNetBal")->text(), QLatin1String(st.net));
        EXPECT_EQ(box("txtReceiptAmt")->text(), QLatin1String(st.receipt));
        EXPECT_EQ(box("txtBalanceAmt1")->text(), QLatin1String(st.final));
    }
    s->close();
}

// The slip box proposes the next discharge number each time it takes the focus on a new entry,
// replacing what was typed in between; on a reopened discharge it keeps its number.
TEST_F(DischargeEntryScreenTest, TheSlipBoxProposesTheNumberOnEveryFocusOfANewEntryOnly) {
    DialogScript dialogs;
    auto* s = new frmDischarge;
    ScreenDriver d(s);
    ASSERT_TRUE(d.active());
    s->cmdNew->click();
    auto* slip = s->findChild<QLineEdit*>(QStringLiteral("txtPurchaseBillNo"));
    EXPECT_EQ(slip->text(), QString());  // New alone proposes nothing
    ASSERT_TRUE(d.focus(QStringLiteral("txtPurchaseBillNo")));
    EXPECT_EQ(slip->text(), QStringLiteral("1"));
    slip->setText(QStringLiteral("77"));
    ASSERT_TRUE(d.focus(QStringLiteral("txtLongNarration")));
    ASSERT_TRUE(d.focus(QStringLiteral("txtPurchaseBillNo")));
    EXPECT_EQ(slip->text(), QStringLiteral("1"));

    DischargeInput typed = discharge(0, 10000);
    typed.slipNo = QStringLiteral("S-9");
    const SavedDischarge saved = saveDischarge(db(), typed, user());
    s->LoadDischargeForEdit(saved.voucherId);
    ASSERT_TRUE(d.focus(QStringLiteral("txtLongNarration")));
    ASSERT_TRUE(d.focus(QStringLiteral("txtPurchaseBillNo")));
    EXPECT_EQ(slip->text(), QStringLiteral("S-9"));
    s->close();
}

// A slip number typed over the proposal is kept, and the discharge's voucher number, proposed with
// the slip, is taken at the save: another desk (a second connection) that discharged a patient
// under it meanwhile keeps its own.
TEST_F(DischargeEntryScreenTest, ATypedSlipNumberLeavesTheVoucherNumberToTheSave) {
    DialogScript dialogs;
    AdmissionEntry second = entry(1000, 0);
    second.name = QStringLiteral("Meena Rao");
    second.regdNoText = QStringLiteral("8");
    second.bed = RowPick{0, QStringLiteral("B-2")};
    saveAdmission(db(), second, user());
    auto* s = new frmDischarge;
    ScreenDriver d(s);
    ASSERT_TRUE(d.active());
    d.press(Qt::Key_N, Qt::AltModifier);
    ASSERT_TRUE(d.focus(QStringLiteral("txtPurchaseBillNo")));
    auto* slip = s->findChild<QLineEdit*>(QStringLiteral("txtPurchaseBillNo"));
    ASSERT_EQ(slip->text(), QStringLiteral("1"));
    slip->setText(QStringLiteral("S-9"));

    Database other = Database::open(db().path(), QStringLiteral("k"));
    DischargeInput theirs;
    theirs.date = QDate(2025, 6, 9);
    theirs.time = QStringLiteral("10:00:00");
    theirs.slipNo = QStringLiteral("1");
    theirs.patientName = QStringLiteral("8 - Meena Rao");
    theirs.debit = theirs.balance = theirs.net = 1000;
    theirs.pay.cash = theirs.receipt = 1000;
    theirs.lines = runningBill(other, other.scalar(QStringLiteral("SELECT AccountID FROM Account WHERE RegdNo = 8")).toLongLong());
    saveDischarge(other, theirs, user());

    auto* patientBox = s->findChild<QComboBox*>(QStringLiteral("cboAccountName"));
    patientBox->setEditText(QString());
    patientBox->setEditText(patient);  // loads the patient's bill
    s->findChild<QLineEdit*>(QStringLiteral("txtCashAmt"))->setText(s->findChild<QLineEdit*>(QStringLiteral("txtBalanceAmt"))->text());
    dialogs.answer(QMessageBox::Ok);
    dialogs.answer(QMessageBox::No);
    const qsizetype before = dialogs.shown.size();
    d.press(Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.shown.size() >= before + 2; })) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialogs.shown[before].text, QStringLiteral("Discharge Saved"));
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(VchNo || ' ' || PurchaseBillNo, ',') FROM"
                                  " (SELECT * FROM Voucher WHERE TransactionType = 'Discharge' ORDER BY VoucherID)")),
              QStringLiteral("1 1,2 S-9"));
    s->close();
    expectBooksBalanced(db());
}

// F2 shows the search even on an idle screen; the discharge time follows the clock on each focus of a
// new entry and keeps a reopened discharge's time; the delete asks about the discharge on screen;
// a cancelled entry leaves the patient's labels, the stay and the payment accounts as they were.
TEST_F(DischargeEntryScreenTest, SearchKeyTimeDeleteQuestionAndWhatACancelLeaves) {
    DialogScript dialogs;
    account(db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID")), QStringLiteral("Another Bank"), 28, 0,
            QStringLiteral("D"), 0);
    auto* s = new frmDischarge;
    ScreenDriver d(s);
    ASSERT_TRUE(d.active());
    d.press(Qt::Key_F2);
    EXPECT_TRUE(s->findChild<QWidget*>(QStringLiteral("fraSearch"))->isVisible());
    EXPECT_EQ(d.focused(), QStringLiteral("txtSearch"));
    d.press(Qt::Key_Escape);  // hides the search; an idle screen then closes
    EXPECT_FALSE(s->isVisible());

    DischargeInput in = discharge(0, 10000);
    in.time = QStringLiteral("08:05:00");
    const SavedDischarge saved = saveDischarge(db(), in, user());
    s = new frmDischarge;
    ScreenDriver d2(s);
    ASSERT_TRUE(d2.active());
    auto* time = s->findChild<QDateTimeEdit*>(QStringLiteral("dtpDischargeTime"));
    s->LoadDischargeForEdit(saved.voucherId);
    ASSERT_TRUE(d2.focus(QStringLiteral("dtpDischargeTime")));
    EXPECT_EQ(time->time(), QTime(8, 5));
    dialogs.answer(QMessageBox::No);
    QTest::mouseClick(s->cmdDelete, Qt::LeftButton);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Are You Sure To Delete Voucher\r\nVch No. = 1 Dated: 09-06-2025\r\n Party Name : "
                                                 "007 - Asha Devi\r\nDeleting this voucher will erase all information about this voucher"));
    EXPECT_EQ(dialogs.shown.last().icon, QMessageBox::Critical);
    const auto asked = dialogs.shown.size();
    dialogs.answer(QMessageBox::Yes);
    QTest::mouseClick(s->cmdDelete, Qt::LeftButton);  // disabled by the No: nothing asked, nothing deleted
    EXPECT_EQ(dialogs.shown.size(), asked);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Discharge'")), 1);
    db().exec(QStringLiteral("DELETE FROM Ledger WHERE VoucherID = ?"), {saved.voucherId});
    db().exec(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = ?"), {saved.voucherId});
    db().exec(QStringLiteral("UPDATE Account SET Status = 'Active' WHERE AccountID = ?"), {ids.accountId});
    s->close();

    s = new frmDischarge;
    ScreenDriver d3(s);
    ASSERT_TRUE(d3.active());
    time = s->findChild<QDateTimeEdit*>(QStringLiteral("dtpDischargeTime"));
    s->cmdNew->click();
    time->setTime(QTime(1, 0));
    ASSERT_TRUE(d3.focus(QStringLiteral("dtpDischargeTime")));
    EXPECT_NE(time->time(), QTime(1, 0));  // the clock's time on arrival
    enterIn(d3, s, "cboAccountName", patient);
    auto* card = s->findChild<QComboBox*>(QStringLiteral("cboCardAccountName1"));
    card->setCurrentText(QStringLiteral("Card Bank"));
    const QString days = s->findChild<QLineEdit*>(QStringLiteral("txtDays"))->text();
    ASSERT_FALSE(days.isEmpty());
    dialogs.answer(QMessageBox::Yes);
    ASSERT_TRUE(d3.focus(QStringLiteral("txtLongNarration")));
    d3.press(Qt::Key_Escape);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Do You Want to Cancel Entry?"));
    EXPECT_EQ(s->cmdNew->Caption(), QStringLiteral("&New"));
    EXPECT_EQ(s->findChild<QLabel*>(QStringLiteral("lblParty(0)"))->text(), patient);
    EXPECT_EQ(s->findChild<QLineEdit*>(QStringLiteral("txtDays"))->text(), days);
    EXPECT_EQ(card->currentText(), QStringLiteral("Card Bank"));
    EXPECT_EQ(s->findChild<QLineEdit*>(QStringLiteral("txtBalanceAmt"))->text(), QString());
    s->close();
}

// The book's workbook: a discharge whose patient account is gone keeps its own columns and leaves the
// patient's empty; stored amounts that are empty are 0, empty remarks empty; a period without
// discharges gives the titles and headings alone.
TEST_F(DischargeEntryScreenTest, TheWorkbookFillsWhatADischargeStillHas) {
    const SavedDischarge s = saveDischarge(db(), discharge(0, 4000), user());
    db().exec(QStringLiteral("UPDATE Voucher SET ON2 = NULL, MarginDiscount = NULL, LongNarration = NULL WHERE VoucherID = ?"), {s.voucherId});
    db().exec(QStringLiteral("UPDATE Voucher SET AccountID = 9999 WHERE VoucherID = ?"), {s.voucherId});
    const QString path = home.file(QStringLiteral("gone.xlsx"));
    exportDischargeSheet(db(), QDate(2025, 6, 1), QDate(2025, 6, 30), QStringLiteral("Sunrise Clinic"), path);
    const Sheet sheet = readFirstSheet(path);
    ASSERT_EQ(sheet.lastRow(), 3);
    EXPECT_EQ(sheet.text(3, 0), QStringLiteral("1"));
    EXPECT_EQ(sheet.date(3, 1), QDate(2025, 6, 9));
    EXPECT_EQ(sheet.text(3, 2), QStringLiteral("11:30:00"));
    for (int c = 4; c <= 24; ++c) EXPECT_EQ(sheet.text(3, c), QString()) << "column " << c + 1;
    EXPECT_EQ(sheet.text(3, 25).toDouble(), 15000);  // Total Dr. Amt
    for (int c : {28, 30}) {  // Discount, Rect Amt
        ASSERT_NE(sheet.cell(3, c), nullptr) << c;
        EXPECT_TRUE(sheet.cell(3, c)->number) << c;
        EXPECT_EQ(sheet.text(3, c).toDouble(), 0) << c;
    }
    EXPECT_EQ(sheet.text(3, 31), QString());

    exportDischargeSheet(db(), QDate(2025, 7, 1), QDate(2025, 7, 31), QStringLiteral("Sunrise Clinic"), path);
    const Sheet empty = readFirstSheet(path);
    EXPECT_EQ(empty.lastRow(), 2);
    EXPECT_EQ(empty.text(1, 0), QStringLiteral("DISCHARGE BOOK FROM 01-07-2025 To 31-07-2025"));
    expectBooksBalanced(db());
}

} // namespace dischargeEntryScreenTest
