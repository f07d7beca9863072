// The finer points of the treatment bill and the discharge: whose name and user the rows carry, the
// order of a bill's income postings, what the screens show after a reopening, a reset or a failed
// step, and the prints of a company without its own row.
#include "Books.h"
#include "DialogScript.h"
#include "SettlementDeskFixture.h"

#include "ipd/DischargePrint.h"
#include "ipd/frmDischarge.h"
#include "ipd/frmDischargeList.h"
#include "ipd/frmTreatment.h"
#include "ui/FaceButton.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

using namespace vantrel;

namespace settlementDetailsTest {

class SettlementDetailsTest : public SettlementDeskFixture {
protected:
    template <class S>
    static QString shown(S* s, const char* box) {
        return s->template findChild<QLineEdit*>(QLatin1String(box))->text();
    }
    template <class S>
    static QLineEdit* edit(S* s, const char* box) {
        return s->template findChild<QLineEdit*>(QLatin1String(box));
    }
    qint64 stagedRows() { return RegisterDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Printing")).toLongLong(); }
};

// The patient's name as it was typed (letter case and all) goes into the voucher, its lines and the
// other side of its postings; the user goes on every line of the bill and on none of its postings;
// the income postings follow their accounts' ids, as a grouping by account gives them.
TEST_F(SettlementDetailsTest, ATreatmentBillNamesThePatientAsTypedAndKeepsItsUserOnItsLinesOnly) {
    const QString typed = QStringLiteral("007 - ASHA DEVI");
    ASSERT_LT(income, lab);
    TreatmentBillInput b = bill({line("Lab Test", 1, 350), line("Dressing", 2, 200)}, {charge("Room Rent", "+", 100)});
    b.patientName = typed;
    const SavedTreatment s = saveTreatmentBill(db(), b, user());
    b.vchNo = s.vchNo;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "saved" : "saved again");
        EXPECT_EQ(ledger(s.voucherId), (QStringList{QStringLiteral("%1 D 850 | Lab Test").arg(ids.accountId),
                                                     QStringLiteral("%1 C 400 | %2").arg(income).arg(typed),
                                                     QStringLiteral("%1 C 350 | %2").arg(lab).arg(typed),
                                                     QStringLiteral("990 C 100 | %1").arg(typed)}));
        EXPECT_EQ(text(QStringLiteral("SELECT AccountName FROM Voucher WHERE VoucherID = ?"), {s.voucherId}), typed);
        EXPECT_EQ(text(QStringLiteral("SELECT group_concat(AccountName || '|' || UserID || '|' || UserName, ',') FROM Inventory"
                                      " WHERE VoucherID = ?"),
                       {s.voucherId}),
                  QStringLiteral("%1|1|admin,%1|1|admin").arg(typed));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ? AND (UserID IS NOT NULL OR UserName IS NOT NULL)"),
                        {s.voucherId}),
                  0);
        EXPECT_EQ(text(QStringLiteral("SELECT UserName FROM Voucher WHERE VoucherID = ?"), {s.voucherId}), QStringLiteral("admin"));
        rewriteTreatmentBill(db(), HeldRow::asItStands(s.voucherId), b, user());
    }
    expectBooksBalanced(db());
}

TEST_F(SettlementDetailsTest, ADischargeNamesThePatientAsTyped) {
    DischargeInput in = discharge(100, 9900);
    in.patientName = QStringLiteral("007 - asha devi");
    const SavedDischarge s = saveDischarge(db(), in, user());
    EXPECT_EQ(text(QStringLiteral("SELECT AccountName || '|' || PartyName || '|' || PartyID FROM Voucher WHERE VoucherID = ?"), {s.voucherId}),
              QStringLiteral("007 - asha devi|007 - asha devi|%1").arg(ids.accountId));
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(DISTINCT OT5) FROM Ledger WHERE VoucherID = ?"), {s.voucherId}),
              QStringLiteral("007 - asha devi"));
    EXPECT_EQ(status(), QStringLiteral("Close"));
    expectBooksBalanced(db());
}

// A reopened bill shows its number as it was typed, and an update with nothing changed keeps it.
// Next and Previous read an empty number box as the number a new bill would get and show it there.
TEST_F(SettlementDetailsTest, AReopenedBillShowsItsNumberAndPagingFromAnEmptyBoxShowsTheProposal) {
    DialogScript dialogs;
    TreatmentBillInput typed = bill({line("Dressing", 1, 200)}, {charge("Room Rent", "+", 100)});
    typed.vchNo = 12;
    typed.billNo = QStringLiteral("12A");
    const SavedTreatment s = saveTreatmentBill(db(), typed, user());
    auto* t = new frmTreatment;
    ScreenDriver d(t);
    ASSERT_TRUE(d.active());
    t->LoadTreatmentForEdit(s.voucherId);
    EXPECT_EQ(shown(t, "txtVchNo"), QStringLiteral("12A"));
    // The charge's sign stands centred, its amount to the right.
    const QTreeWidgetItem* rent = t->findChild<QTreeWidget*>(QStringLiteral("Lv2"))->topLevelItem(0);
    ASSERT_NE(rent, nullptr);
    EXPECT_EQ(rent->textAlignment(2) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(rent->textAlignment(3) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    dialogs.answer(QMessageBox::Ok);
    dialogs.answer(QMessageBox::No);
    t->cmdNew_Click();
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Treatment Entry Saved"), QStringLiteral("Do You Want to Print")}));
    EXPECT_EQ(text(QStringLiteral("SELECT VchNo || ' ' || PurchaseBillNo FROM Voucher WHERE VoucherID = ?"), {s.voucherId}),
              QStringLiteral("12 12A"));
    // A number past the integers' range is no bill number: refused in words, the bill as it was.
    t->LoadTreatmentForEdit(s.voucherId);
    edit(t, "txtVchNo")->setText(QStringLiteral("99999999999999999999"));
    dialogs.answer(QMessageBox::Ok);
    t->cmdNew_Click();
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Enter Valid Bill No."));
    EXPECT_EQ(t->cmdNew->Caption(), QStringLiteral("&Update"));
    EXPECT_EQ(text(QStringLiteral("SELECT VchNo || ' ' || PurchaseBillNo FROM Voucher WHERE VoucherID = ?"), {s.voucherId}),
              QStringLiteral("12 12A"));
    t->CleanBox();

    t->cmdNew_Click();  // a new bill: the number box stays empty until it is entered
    ASSERT_EQ(t->cmdNew->Caption(), QStringLiteral("&Save"));
    ASSERT_EQ(shown(t, "txtVchNo"), QString());
    t->findChild<FaceButton*>(QStringLiteral("cmdNext"))->click();
    EXPECT_EQ(shown(t, "txtVchNo"), QStringLiteral("13"));  // nothing after it: the screen stays on the new bill
    EXPECT_EQ(t->cmdNew->Caption(), QStringLiteral("&Save"));
    edit(t, "txtVchNo")->setText(QStringLiteral("0"));
    t->findChild<FaceButton*>(QStringLiteral("cmdPrev"))->click();
    EXPECT_EQ(t->cmdNew->Caption(), QStringLiteral("&Update"));
    EXPECT_EQ(shown(t, "txtVchNo"), QStringLiteral("12A"));
    t->close();
    expectBooksBalanced(db());
}

// A delete the database refuses shows the failure's description alone, without an icon; the bill
// stays as it was and on the screen.
TEST_F(SettlementDetailsTest, AFailedDeleteOfATreatmentBillShowsTheDescriptionAlone) {
    DialogScript dialogs;
    const SavedTreatment s = saveTreatmentBill(db(), bill({line("Dressing", 1, 200)}), user());
    db().exec(QStringLiteral("CREATE TEMP TRIGGER keepLines BEFORE DELETE ON Inventory BEGIN SELECT RAISE(ABORT, 'lines are locked'); END"));
    auto* t = new frmTreatment;
    ScreenDriver d(t);
    ASSERT_TRUE(d.active());
    t->LoadTreatmentForEdit(s.voucherId);
    dialogs.answer(QMessageBox::Yes);
    t->cmdDelete_Click();
    ASSERT_EQ(dialogs.shown.size(), 2);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("Are you sure you want to Delete this Sale Transaction"));
    EXPECT_EQ(dialogs.shown[1].icon, QMessageBox::NoIcon);
    EXPECT_TRUE(dialogs.shown[1].text.contains(QStringLiteral("lines are locked"))) << dialogs.shown[1].text.toStdString();
    EXPECT_FALSE(dialogs.shown[1].text.startsWith(QStringLiteral("Error "))) << dialogs.shown[1].text.toStdString();
    EXPECT_EQ(t->cmdNew->Caption(), QStringLiteral("&Update"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ?"), {s.voucherId}), 2);
    db().exec(QStringLiteral("DROP TRIGGER keepLines"));
    t->close();
    expectBooksBalanced(db());
}

// Every entry box of the treatment screen rests in the pale colour; its two lists are striped white
// and pale, its search list is not. The discharge screen's search list is striped.
TEST_F(SettlementDetailsTest, TheScreensBoxesAndListsShowTheirColours) {
    auto* t = new frmTreatment;
    ScreenDriver d(t);
    ASSERT_TRUE(d.active());
    t->beginNewBill();
    const QColor pale(237, 243, 243);
    for (const char* box : {"txtDescriptions", "txtQty", "txtBillSundryType", "txtAmount", "txtStudent1", "txtStudent2", "txtStudent3"}) {
        QLineEdit* e = edit(t, box);
        ASSERT_NE(e, nullptr) << box;
        const QImage face = e->grab().toImage();
        EXPECT_EQ(face.pixelColor(face.width() - 6, face.height() / 2), pale) << box;
    }
    const auto striped = [&](QWidget* screen, const char* list) {
        auto* l = screen->findChild<QTreeWidget*>(QLatin1String(list));
        return l->alternatingRowColors() && l->palette().color(QPalette::Base) == QColor(Qt::white) &&
               l->palette().color(QPalette::AlternateBase) == pale;
    };
    EXPECT_TRUE(striped(t, "Lv1"));
    EXPECT_TRUE(striped(t, "Lv2"));
    EXPECT_FALSE(t->findChild<QTreeWidget*>(QStringLiteral("LvSearch"))->alternatingRowColors());
    t->close();
    auto* s = new frmDischarge;
    ScreenDriver dd(s);
    ASSERT_TRUE(dd.active());
    EXPECT_TRUE(striped(s, "Lv1"));
    EXPECT_TRUE(striped(s, "LvSearch"));
    s->close();
}

// A charge name that finds no bill sundry leaves the sign box as it was; Enter in the patient box
// shows the details of the account it names, whatever its group.
TEST_F(SettlementDetailsTest, NamesThatFindNothingOrAnotherAccountLeaveOrFillTheBoxesAsTheyName) {
    DialogScript dialogs;
    auto* t = new frmTreatment;
    ScreenDriver d(t);
    ASSERT_TRUE(d.active());
    t->beginNewBill();
    const auto enter = [&](const char* box, const QString& typed) { enterIn(d, t, box, typed); };
    enter("cboBillSundryName", QStringLiteral("Room Rent"));
    EXPECT_EQ(shown(t, "txtBillSundryType"), QStringLiteral("+"));
    enter("cboBillSundryName", QStringLiteral("No Such Charge"));
    EXPECT_EQ(shown(t, "txtBillSundryType"), QStringLiteral("+"));
    edit(t, "txtAmount")->setText(QStringLiteral("50"));
    ASSERT_TRUE(d.focus(QStringLiteral("txtAmount")));
    d.press(Qt::Key_Return);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Select BillSundry"));
    EXPECT_EQ(t->findChild<QTreeWidget*>(QStringLiteral("Lv2"))->topLevelItemCount(), 0);

    enter("cboAccountName", patient);
    EXPECT_EQ(shown(t, "txtStudent1"), QStringLiteral("Asha Devi"));
    EXPECT_EQ(shown(t, "txtStudent3"), QStringLiteral("General-B-1"));
    db().exec(QStringLiteral("UPDATE Account SET PrintName = 'Cash in hand' WHERE AccountID = 1"));
    enter("cboAccountName", QStringLiteral("cash"));
    EXPECT_EQ(shown(t, "txtStudent1"), QStringLiteral("Cash in hand"));
    EXPECT_EQ(shown(t, "txtStudent3"), QStringLiteral("-"));
    enter("cboAccountName", QStringLiteral("Nobody"));
    EXPECT_EQ(shown(t, "txtStudent1"), QStringLiteral("Cash in hand"));  // nothing found: the boxes stay
    t->close();
}

// The save's checks come in their order before any amount is read: the patient, the slip number, a
// payment without its account (an amount read by its leading number), and only then a typed amount
// that would lose digits.
TEST_F(SettlementDetailsTest, TheDischargeSaveChecksPatientSlipAndAccountsBeforeReadingTheAmounts) {
    struct Case {
        const char* patient;
        const char* slip;
        const char* cash;
        const char* card;
        QString message;
    };
    const QString noAccount = QStringLiteral("No Account has been Selected against Card Payment\r\n"
                                             "Select Your Bank Account in which card Payment will be deposited");
    const Case cases[] = {
        {"", "1", "1,000", "", QStringLiteral("Party Name is not Valid")},
        {"007 - Asha Devi", "", "1,000", "", QStringLiteral("Enter Slip No.")},
        {"007 - Asha Devi", "1", "1,000", "1,000", noAccount},
        {"007 - Asha Devi", "1", "1,000", "", QStringLiteral("Enter Valid Cash Amt.")},
        {"007 - Asha Devi", "  ", "1,000", "", QStringLiteral("Enter Valid Cash Amt.")},  // a slip of blanks is a slip
    };
    auto* s = new frmDischarge;
    ScreenDriver d(s);
    ASSERT_TRUE(d.active());
    s->GetSaveRecord();  // opens a new entry
    auto* patientBox = s->findChild<QComboBox*>(QStringLiteral("cboAccountName"));
    s->findChild<QComboBox*>(QStringLiteral("cboCardAccountName1"))->setCurrentIndex(-1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        DialogScript dialogs;
        patientBox->setEditText(QLatin1String(c.patient));
        edit(s, "txtPurchaseBillNo")->setText(QLatin1String(c.slip));
        edit(s, "txtCashAmt")->setText(QLatin1String(c.cash));
        edit(s, "txtCardAmt")->setText(QLatin1String(c.card));
        s->GetSaveRecord();
        ASSERT_EQ(dialogs.shown.size(), 1);
        EXPECT_EQ(dialogs.shown[0].text, c.message);
        EXPECT_EQ(s->cmdNew->Caption(), QStringLiteral("&Save"));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Discharge'")), 0);
    s->close();
}

// The box shows the first patient when an entry opens, his bill not yet loaded. A save (or an access
// key, which leaves no box) settles the patient the box names: his bill, balance and stay, as leaving
// the box would have shown them.
TEST_F(SettlementDetailsTest, ADischargeSavedWithoutLeavingThePatientBoxSettlesThePatientItNames) {
    DialogScript dialogs;
    dialogs.answer(QMessageBox::Ok);
    dialogs.answer(QMessageBox::No);
    auto* s = new frmDischarge;
    ScreenDriver d(s);
    ASSERT_TRUE(d.active());
    s->GetSaveRecord();  // opens a new entry
    ASSERT_EQ(s->findChild<QComboBox*>(QStringLiteral("cboAccountName"))->currentText(), patient);
    ASSERT_EQ(s->findChild<QTreeWidget*>(QStringLiteral("Lv1"))->topLevelItemCount(), 0);
    s->findChild<QDateEdit*>(QStringLiteral("dtpDate"))->setDate(QDate(2025, 6, 9));
    edit(s, "txtPurchaseBillNo")->setText(QStringLiteral("1"));
    s->GetSaveRecord();
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Discharge Saved"), QStringLiteral("Do You Want to Print")}));
    const auto saved = loadDischarge(db(), count(QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = 'Discharge'")));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->lines.size(), runningBill(db(), ids.accountId).size());
    EXPECT_EQ(saved->lines.size(), 1u);
    EXPECT_EQ(saved->balance, 10000);
    EXPECT_EQ(saved->date, QDate(2025, 6, 9));
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT MAX(ON7) FROM Printing")).toDouble(), 4);  // admitted on 5 June
    EXPECT_EQ(status(), QStringLiteral("Close"));
    s->close();
    expectBooksBalanced(db());
}

// Cancelling an entry empties the receipt before the payments: payments already empty leave it
// empty. The date's weekday label stands beside its caption, empty.
TEST_F(SettlementDetailsTest, ACancelledDischargeEmptiesTheReceiptWithThePayments) {
    DialogScript dialogs;
    auto* s = new frmDischarge;
    ScreenDriver d(s);
    ASSERT_TRUE(d.active());
    auto* day = s->findChild<QLabel*>(QStringLiteral("lblDay"));
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->text(), QString());
    s->GetSaveRecord();
    edit(s, "txtCashAmt")->setText(QStringLiteral("100"));
    EXPECT_EQ(shown(s, "txtReceiptAmt"), QStringLiteral("100.00"));
    edit(s, "txtCashAmt")->clear();
    EXPECT_EQ(shown(s, "txtReceiptAmt"), QStringLiteral("0.00"));
    dialogs.answer(QMessageBox::Yes);
    ASSERT_TRUE(d.focus(QStringLiteral("txtLongNarration")));
    d.press(Qt::Key_Escape);
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Do You Want to Cancel Entry?"));
    EXPECT_EQ(s->cmdNew->Caption(), QStringLiteral("&New"));
    EXPECT_EQ(shown(s, "txtReceiptAmt"), QString());
    EXPECT_EQ(day->text(), QString());
    s->close();
}

// A reopened discharge shows the admission date it was saved with and the total of the bill stored
// with it, whatever the patient's account says today.
TEST_F(SettlementDetailsTest, AReopenedDischargeShowsItsOwnAdmissionDateAndBillTotal) {
    saveTreatmentBill(db(), bill({line("Dressing", 1, 200)}), user());
    const SavedDischarge saved = saveDischarge(db(), discharge(0, 10200), user());
    // A charge after the settlement, as an older build let one through.
    db().exec(QStringLiteral("UPDATE Account SET Status = 'Active' WHERE AccountID = ?"), {ids.accountId});
    saveTreatmentBill(db(), bill({line("Lab Test", 1, 350)}), user());
    db().exec(QStringLiteral("UPDATE Account SET Status = 'Close' WHERE AccountID = ?"), {ids.accountId});
    db().exec(QStringLiteral("UPDATE Account SET OD1 = '2025-06-04' WHERE AccountID = ?"), {ids.accountId});
    auto* s = new frmDischarge;
    ScreenDriver d(s);
    ASSERT_TRUE(d.active());
    s->LoadDischargeForEdit(saved.voucherId);
    EXPECT_EQ(shown(s, "txtDOA"), QStringLiteral("05-06-2025"));
    EXPECT_EQ(s->findChild<QTreeWidget*>(QStringLiteral("Lv1"))->topLevelItemCount(), 2);
    EXPECT_EQ(s->findChild<QLabel*>(QStringLiteral("lblTotal"))->text(), QStringLiteral("Total : 15200"));
    // The patient is fixed: Enter in the slip number passes on to the discount.
    ASSERT_TRUE(d.focus(QStringLiteral("txtPurchaseBillNo")));
    d.press(Qt::Key_Return);
    EXPECT_TRUE(d.waitForFocus(QStringLiteral("txtDiscount"))) << d.focused().toStdString();
    EXPECT_EQ(s->findChild<QTreeWidget*>(QStringLiteral("Lv1"))->topLevelItemCount(), 2);
    s->close();
    expectBooksBalanced(db());
}

// Whether the slip goes to the print designs: a design of its kind, or a look-up that fails.
TEST_F(SettlementDetailsTest, TheSlipGoesToTheDesignsWhenOneIsThereOrTheLookUpFails) {
    EXPECT_FALSE(dischargeSlipDesigned(RegisterDb));
    RegisterDb.exec(QStringLiteral("INSERT INTO Design (DesignID, DesignName, TransactionType) VALUES (1, 'Book', 'Discharge Book')"));
    EXPECT_FALSE(dischargeSlipDesigned(RegisterDb));
    RegisterDb.exec(QStringLiteral("INSERT INTO Design (DesignID, DesignName, TransactionType) VALUES (2, 'Slip', 'Discharge Entry')"));
    EXPECT_TRUE(dischargeSlipDesigned(RegisterDb));
    RegisterDb.exec(QStringLiteral("DELETE FROM Design"));
    RegisterDb.exec(QStringLiteral("ALTER TABLE Design RENAME TO DesignGone"));
    EXPECT_TRUE(dischargeSlipDesigned(RegisterDb));
    RegisterDb.exec(QStringLiteral("ALTER TABLE DesignGone RENAME TO Design"));
}

// The slip reads the patient's own account, whatever its group; without the company's own row the
// slip and the discharge book stop with the error box, the staging table emptied.
TEST_F(SettlementDetailsTest, SlipAndBookPrintsWithoutTheCompanysRowStopAfterEmptyingTheStaging) {
    DialogScript dialogs;
    DischargeInput in = discharge(0, 10000);
    db().exec(QStringLiteral("UPDATE Account SET PrintName = 'Cash in hand', city = 'Pune' WHERE AccountID = 1"));
    in.patientName = QStringLiteral("Cash");
    in.patientId = 1;
    stageDischargeSlip(RegisterDb, db(), in, 4);
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT T2 || '|' || T5 FROM Printing WHERE N1 = 1")).toString(),
              QStringLiteral("Cash in hand|Pune"));

    in = discharge(0, 10000);
    saveDischarge(db(), in, user());
    auto* book = new frmDischargeList;
    ScreenDriver d(book);
    ASSERT_TRUE(d.active());
    book->dtpFromDate->setDate(QDate(2025, 6, 1));
    book->dtpToDate->setDate(QDate(2025, 6, 30));
    book->LvLoad1();
    ASSERT_EQ(book->Lv1->count(), 1);
    db().exec(QStringLiteral("DELETE FROM Company"));

    EXPECT_THROW(stageDischargeSlip(RegisterDb, db(), in, 4), DbError);
    EXPECT_EQ(stagedRows(), 0);
    stageDischargeSlip(RegisterDb, db(), DischargeInput{}, 0);  // nothing to print: no failure
    EXPECT_EQ(stagedRows(), 0);

    RegisterDb.exec(QStringLiteral("INSERT INTO Printing (T1) VALUES ('an earlier report')"));
    book->cmdPrint_Click();
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("Error 3021"))) << dialogs.shown[0].text.toStdString();
    EXPECT_EQ(stagedRows(), 0);
    book->close();
}

} // namespace settlementDetailsTest
