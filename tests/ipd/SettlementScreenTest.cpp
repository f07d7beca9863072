/*
 * Drives the treatment, discharge, discharge book and treatment register screens by keys, clicks
 * and direct calls, and compares what they show with the books, the staged print rows and the
 * exported files. Tests start from the one admitted patient of the settlement fixture, whose
 * package of 15000 less the advance of 5000 leaves 10000 owing, and the expected amounts build on
 * that. Records come either through the screens or straight from the save functions, which also
 * play the part of another desk. Message boxes are met by a DialogScript, whose answers are lined
 * up before the action that raises them and whose record of boxes grows through the test. Printing
 * goes through rows staged in RegisterDb, which are read directly or rendered to PDF and searched
 * as text.
 */
#include "Books.h"
#include "DialogScript.h"
#include "IpdScreenFixture.h"
#include "ScreenDriver.h"
#include "SettlementFixture.h"

#include "common/Documents.h"
#include "common/RowsList.h"
#include "common/Screens.h"
#include "common/SharedRoutines.h"
#include "company/SchemaCatalogue.h"
#include "ipd/DischargePrint.h"
#include "ipd/SettlementScreens.h"
#include "ipd/TreatmentPrint.h"
#include "ipd/frmAdmission.h"
#include "ipd/frmDischarge.h"
#include "ipd/frmDischargeList.h"
#include "ipd/frmTreatment.h"
#include "ipd/frmTreatmentRegister.h"
#include "platform/SheetReader.h"
#include "printing/PdfFiles.h"
#include "printing/Staging.h"
#include "ui/FaceButton.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QTreeWidget>

#include <functional>

using namespace vantrel;

namespace {

// Joins the settlement fixture's patient and accounts to the screen fixture, and reads controls by
// object name. The lookups use the found pointer unchecked, so a name passed here must belong to
// an existing control of the right class.
class SettlementScreenTest : public IpdScreenFixture<SettlementFixture> {
protected:
    // The screen's type is a template parameter, so findChild needs the template keyword before
    // its own type argument. The form classes pass as they are, and so does a plain QWidget, as
    // for a master found by name.
    template <class S>
    QString boxText(S* s, const char* name) {
        return s->template findChild<QLineEdit*>(QLatin1String(name))->text();
    }
    template <class S>
    QString labelText(S* s, const char* name) {
        return s->template findChild<QLabel*>(QLatin1String(name))->text();
    }
    // Runs the external pdftotext tool, where -layout keeps words placed as on the page and the
    // last dash sends the text to standard output. If the tool is not installed or does not finish
    // within 30 seconds, the text comes back empty or cut short, and the checks on it fail there.
    static QString pdfText(const QString& pdf) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

// Walks the patient's whole stay through the keyboard: bills of 360 and 315 join the package of
// 15000, the advance of 5000 comes off, and 10675 is settled by a discount of 175, cash of 8000
// and a card payment of 2500.
TEST_F(SettlementScreenTest, TwoTreatmentBillsAndADischargeByKeysLeaveThePatientsAccountAtZero) {
    DialogScript dialogs;
    auto* t = new frmTreatment;
    ScreenDriver d(t);
    ASSERT_TRUE(d.active());
    const auto enter = [&] { d.press(Qt::Key_Return); };
    // Types into whatever holds the focus, so each call relies on the Enter before it having moved
    // on to the expected box.
    const auto typeAndEnter = [&](const QString& text) {
        QTest::keyClicks(QApplication::focusWidget(), text);
        enter();
    };
    // One bill of one line: the date, the proposed number, the only patient, a treatment with its rate.
    const auto billOneLine = [&](const QString& item, const QString& qty, const QString& rate) {
        // Alt+N turns the New button into Save, so the same button later stores the bill under
        // Alt+S.
        d.press(Qt::Key_N, Qt::AltModifier);
        EXPECT_EQ(t->cmdNew->Caption(), QStringLiteral("&Save"));
        EXPECT_TRUE(d.waitForFocus(QStringLiteral("txtDate")));
        // Ctrl+A selects the date already in the box, so the typed one replaces it instead of
        // being added to it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        typeAndEnter(QStringLiteral("06-06-2025"));
        EXPECT_TRUE(d.waitForFocus(QStringLiteral("txtVchNo")));
        // Enter alone accepts the proposed number, and two lines down the patient the list already
        // stands on.
        enter();
        EXPECT_TRUE(d.waitForFocus(QStringLiteral("cboAccountName")));
        enter();
        EXPECT_TRUE(d.waitForFocus(QStringLiteral("cboItemName")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        typeAndEnter(item);
        EXPECT_TRUE(d.waitForFocus(QStringLiteral("txtDescriptions")));
        typeAndEnter(QStringLiteral("Ward round"));
        typeAndEnter(qty);
        EXPECT_TRUE(d.waitForFocus(QStringLiteral("txtPrice")));
        EXPECT_EQ(boxText(t, "txtPrice"), rate);  // proposed by the service head
        enter();
        enter();  // basic amount
        // A discount of 10 per cent. On 2 x 200 it takes 40 from 400 and leaves 360; on 1 x 350 it
        // takes 35 and leaves 315.
        typeAndEnter(QStringLiteral("10"));
        enter();  // discount amount
        EXPECT_TRUE(d.waitForFocus(QStringLiteral("txtSubTotal")));
        enter();
        // Enter on the subtotal finishes the line and returns to the treatment box, ready for
        // another line; the bill itself is not saved yet.
        EXPECT_TRUE(d.waitForFocus(QStringLiteral("cboItemName")));
    };

    billOneLine(QStringLiteral("Dressing"), QStringLiteral("2"), QStringLiteral("200"));
    EXPECT_EQ(boxText(t, "txtVchNo"), QStringLiteral("1"));
    EXPECT_EQ(boxText(t, "txtStudent3"), QStringLiteral("General-B-1"));
    EXPECT_EQ(labelText(t, "lblBillAmt"), QStringLiteral("360.00"));
    // One answer for each box in the order they come: Ok to the saved message, No to the print
    // question.
    dialogs.answer(QMessageBox::Ok);
    dialogs.answer(QMessageBox::No);
    d.press(Qt::Key_S, Qt::AltModifier);
    // The boxes come up in the course of the save, so the test waits for both before it reads
    // them; on a timeout the texts seen so far go into the failure message.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.shown.size() >= 2; })) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Treatment Entry Saved"), QStringLiteral("Do You Want to Print")}));
    EXPECT_EQ(t->cmdNew->Caption(), QStringLiteral("&New"));

    billOneLine(QStringLiteral("Lab Test"), QStringLiteral("1"), QStringLiteral("350"));
    EXPECT_EQ(boxText(t, "txtVchNo"), QStringLiteral("2"));
    EXPECT_EQ(labelText(t, "lblBillAmt"), QStringLiteral("315.00"));
    dialogs.answer(QMessageBox::Ok);
    dialogs.answer(QMessageBox::No);
    d.press(Qt::Key_S, Qt::AltModifier);
    // The script keeps the boxes of the first bill, so the second bill's two bring the count to 4.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.shown.size() >= 4; }));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Treatment'")), 2);
    t->close();

    // The bill staged by the last save renders as the treatment bill.
    const QString billPdf = home.file(QStringLiteral("treatment.pdf"));
    // The print question was answered No, yet the save has staged its rows, so the report can be
    // rendered without opening a preview.
    exportStagedReport(RegisterDb, treatmentBillFile(), billPdf);
    EXPECT_TRUE(pdfText(billPdf).contains(QStringLiteral("Lab Test"))) << pdfText(billPdf).toStdString();

    auto* s = new frmDischarge;
    ScreenDriver dd(s);
    ASSERT_TRUE(dd.active());
    dd.press(Qt::Key_N, Qt::AltModifier);
    ASSERT_TRUE(dd.waitForFocus(QStringLiteral("txtDate")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("09-06-2025"));
    dd.press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->findChild<QWidget*>(QStringLiteral("dtpDischargeTime"))->hasFocus(); }))
        << dd.focused().toStdString();
    dd.press(Qt::Key_Return);
    ASSERT_TRUE(dd.waitForFocus(QStringLiteral("txtPurchaseBillNo")));
    EXPECT_EQ(boxText(s, "txtPurchaseBillNo"), QStringLiteral("1"));
    dd.press(Qt::Key_Return);
    ASSERT_TRUE(dd.waitForFocus(QStringLiteral("cboAccountName")));
    EXPECT_EQ(s->findChild<QComboBox*>(QStringLiteral("cboAccountName"))->currentText(), patient);  // the first one listed
    // The box already shows this patient, but nothing is loaded until its text changes. Retyping
    // the name passes through beginnings that match nobody and ends on the full name, which loads
    // the bill.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("007 - Asha Devi"));
    dd.press(Qt::Key_Return);
    ASSERT_TRUE(dd.waitForFocus(QStringLiteral("txtDiscount")));
    // Package 15000, bills 360 and 315, advance 5000.
    EXPECT_EQ(boxText(s, "txtDrAmt"), QStringLiteral("15675"));
    EXPECT_EQ(boxText(s, "txtCrAmt"), QStringLiteral("5000"));
    EXPECT_EQ(boxText(s, "txtBalanceAmt"), QStringLiteral("10675.00"));
    // The running bill has one row for the package and one for the single line of each treatment
    // bill.
    EXPECT_EQ(s->findChild<QTreeWidget*>(QStringLiteral("Lv1"))->topLevelItemCount(), 3);
    EXPECT_EQ(labelText(s, "lblTotal"), QStringLiteral("Total : 15675"));
    // The net balance follows as the discount is typed: 10675 - 175 = 10500.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("175"));
    EXPECT_EQ(boxText(s, "txtNetBal"), QStringLiteral("10500"));
    EXPECT_EQ(boxText(s, "txtBalanceAmt1"), QString());  // follows the payments, not the discount
    QTest::mouseClick(s->findChild<QWidget*>(QStringLiteral("cmdPaymentOptions")), Qt::LeftButton);
    // The payment boxes are reached through the payment options button, and the focus lands on the
    // cash box when they open.
    ASSERT_TRUE(dd.waitForFocus(QStringLiteral("txtCashAmt")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("8000"));
    dd.press(Qt::Key_Return);
    ASSERT_TRUE(dd.waitForFocus(QStringLiteral("txtCardAmt")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2500"));
    dd.press(Qt::Key_Return);
    ASSERT_TRUE(dd.waitForFocus(QStringLiteral("cboCardAccountName1")));
    // The picker already stands on the card account the fixture made, so the card payment has an
    // account without a choice being made.
    EXPECT_EQ(s->findChild<QComboBox*>(QStringLiteral("cboCardAccountName1"))->currentText(), QStringLiteral("Card Bank"));
    // Receipt is 8000 + 2500 = 10500, which equals the net balance, so nothing remains.
    EXPECT_EQ(boxText(s, "txtReceiptAmt"), QStringLiteral("10500.00"));
    EXPECT_EQ(boxText(s, "txtBalanceAmt1"), QStringLiteral("0.00"));
    QTest::mouseClick(s->findChild<QWidget*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    ASSERT_TRUE(dd.waitForFocus(QStringLiteral("cmdNew")));

    dialogs.answer(QMessageBox::Ok);
    dialogs.answer(QMessageBox::No);
    dd.press(Qt::Key_S, Qt::AltModifier);
    // Four boxes belong to the two bills, so the discharge's message is number 4 counted from zero
    // and its print question number 5.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.shown.size() >= 6; })) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialogs.shown[4].text, QStringLiteral("Discharge Saved"));
    EXPECT_EQ(s->cmdNew->Caption(), QStringLiteral("&New"));

    // Amount1 carries the sign of the entry, so a settled account sums to zero: 15675 owed, less
    // 5000 advance, 10500 received and 175 discount. Rounding to two places keeps a floating point
    // residue from failing the comparison.
    EXPECT_EQ(number(QStringLiteral("SELECT ROUND(SUM(Amount1), 2) FROM Ledger WHERE AccountID = ?"), {ids.accountId}), 0);
    EXPECT_EQ(status(), QStringLiteral("Close"));
    // TRANSACTION is an SQL keyword, so the table name has to stand in quotes.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"Transaction\"")), 3);
    expectBooksBalanced(db());

    const QString pdf = home.file(QStringLiteral("discharge.pdf"));
    exportStagedReport(RegisterDb, dischargeSlipFile(), pdf);
    const QString slip = pdfText(pdf);
    EXPECT_TRUE(slip.contains(QStringLiteral("DISCHARGE SLIP"))) << slip.toStdString();
    EXPECT_TRUE(slip.contains(QStringLiteral("Asha Devi"))) << slip.toStdString();
    EXPECT_TRUE(slip.contains(QStringLiteral("10500.00"))) << slip.toStdString();
    EXPECT_TRUE(slip.contains(QStringLiteral("Lab Test"))) << slip.toStdString();
    s->close();
}

// Each number box proposes the next number; another desk saves a bill or a discharge under it before
// this one saves: the proposal left as it is takes the next one free at the save, and the print
// carries it. A number typed over the proposal is kept as typed.
TEST_F(SettlementScreenTest, AProposalLeftAsItIsIsTakenAtTheSaveAndATypedNumberIsKept) {
    DialogScript dialogs;
    // A column name cannot be bound as a parameter, so it is put into the statement; callers pass
    // fixed names only.
    const auto staged = [](const char* column) {
        return RegisterDb.scalar(QStringLiteral("SELECT %1 FROM Printing LIMIT 1").arg(QLatin1String(column))).toString();
    };
    // Lists one expression per voucher of a kind as a comma separated text. The inner query orders
    // by VoucherID so that the list follows the order of saving; the expression is put into the
    // statement, while the kind is bound.
    const auto numbers = [&](const char* kind, const char* column) {
        return text(QStringLiteral("SELECT group_concat(n, ',') FROM (SELECT %1 AS n FROM Voucher WHERE TransactionType = ? ORDER BY VoucherID)")
                        .arg(QLatin1String(column)),
                    {QLatin1String(kind)});
    };
    auto* t = new frmTreatment;
    ScreenDriver d(t);
    ASSERT_TRUE(d.active());
    // The first round leaves the proposal 1, which the other desk takes, so the screen saves as 2.
    // The second is offered 3, types 12A over it and keeps that, although the other desk has taken
    // 3 meanwhile.
    for (const char* typed : {"", "12A"}) {
        SCOPED_TRACE(typed);
        d.press(Qt::Key_N, Qt::AltModifier);
        ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtDate")));
        d.press(Qt::Key_Return);
        ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtVchNo")));
        const qint64 proposed = boxText(t, "txtVchNo").toLongLong();
        // Count plus one equals the next number only because the bills saved up to here are
        // numbered without gaps: none in the first round, 1 and 2 in the second.
        EXPECT_EQ(proposed, count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Treatment'")) + 1);
        if (*typed) QTest::keyClicks(QApplication::focusWidget(), QLatin1String(typed));  // the box's text is selected
        // The other desk's bill has to be saved after the screen showed its proposal and before
        // the screen saves, otherwise the two would not meet on the same number.
        TreatmentBillInput other = bill({line(QStringLiteral("Dressing"), 1, 200)});
        other.vchNo = proposed;
        saveTreatmentBill(db(), other, user());
        d.press(Qt::Key_Return);
        ASSERT_TRUE(d.waitForFocus(QStringLiteral("cboAccountName")));
        d.press(Qt::Key_Return);
        ASSERT_TRUE(d.waitForFocus(QStringLiteral("cboItemName")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Lab Test"));
        d.press(Qt::Key_Return);
        ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtDescriptions")));
        // The description is left as it stands, and the focus goes on to the quantity, where 1 is
        // typed.
        d.press(Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
        for (int i = 0; i < 5; ++i) d.press(Qt::Key_Return);  // quantity, price, basic, discount %, discount amount
        ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtSubTotal"))) << d.focused().toStdString();
        d.press(Qt::Key_Return);
        dialogs.answer(QMessageBox::Ok);
        dialogs.answer(QMessageBox::No);
        // The count is taken before the save because boxes of the earlier round are still in the
        // record; the two new ones are awaited on top of it.
        const qsizetype before = dialogs.shown.size();
        d.press(Qt::Key_S, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.shown.size() >= before + 2; })) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        // T10 holds the printed bill number. For the untouched proposal it must be the number
        // really taken, 2 in the first round, and not the 1 the box first showed.
        EXPECT_EQ(staged("T10"), *typed ? QLatin1String(typed) : QString::number(proposed + 1));
    }
    // A typed bill number keeps its text and is the bill's number.
    EXPECT_EQ(numbers("Treatment", "VchNo || ' ' || PurchaseBillNo"), QStringLiteral("1 1,2 2,3 3,12 12A"));
    t->close();

    // A second patient, whom another desk discharges under the proposed slip number.
    AdmissionEntry second = entry(1000, 0);
    second.name = QStringLiteral("Meena Rao");
    second.regdNoText = QStringLiteral("8");
    // The first patient lies in B-1, so the second is given another bed.
    second.bed = RowPick{0, QStringLiteral("B-2")};
    saveAdmission(db(), second, user());
    auto* s = new frmDischarge;
    ScreenDriver dd(s);
    ASSERT_TRUE(dd.active());
    dd.press(Qt::Key_N, Qt::AltModifier);
    ASSERT_TRUE(dd.focus(QStringLiteral("txtPurchaseBillNo")));
    // No discharge has been saved yet, so slip number 1 is proposed, the very number the other
    // desk uses next.
    EXPECT_EQ(boxText(s, "txtPurchaseBillNo"), QStringLiteral("1"));
    DischargeInput other;
    other.date = QDate(2025, 6, 9);
    other.time = QStringLiteral("10:00:00");
    other.slipNo = QStringLiteral("1");
    other.patientName = QStringLiteral("8 - Meena Rao");
    // Her package is 1000 with no advance, so debit, balance and net are all 1000, and the cash
    // below settles it in full.
    other.debit = other.balance = other.net = 1000;  // her balance, as her screen shows it
    other.pay.cash = other.receipt = 1000;
    other.lines = runningBill(db(), db().scalar(QStringLiteral("SELECT AccountID FROM Account WHERE RegdNo = 8")).toLongLong());
    // Saved while the open screen still proposes slip 1, which leaves the screen to find the next
    // free number at its own save.
    saveDischarge(db(), other, user());
    auto* patientBox = s->findChild<QComboBox*>(QStringLiteral("cboAccountName"));
    // The box already holds this patient's name, and setting the same text again would signal no
    // change. Emptying it first makes the next line a real change.
    patientBox->setEditText(QString());
    patientBox->setEditText(patient);  // loads the patient's bill
    // 10000 from the admission, two bills of 200 from the other desk and two of 350 from the
    // screen make 11100.
    EXPECT_EQ(boxText(s, "txtBalanceAmt"), QStringLiteral("11100.00"));  // with the four bills above
    s->findChild<QLineEdit*>(QStringLiteral("txtCashAmt"))->setText(QStringLiteral("11100"));
    dialogs.answer(QMessageBox::Ok);
    dialogs.answer(QMessageBox::No);
    const qsizetype before = dialogs.shown.size();
    dd.press(Qt::Key_S, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.shown.size() >= before + 2; })) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dialogs.shown[before].text, QStringLiteral("Discharge Saved"));
    // Slip 1 is the other desk's discharge of the second patient; this screen's discharge was
    // moved to 2.
    EXPECT_EQ(numbers("Discharge", "VchNo || ' ' || PurchaseBillNo"), QStringLiteral("1 1,2 2"));
    // T22 holds the printed slip number, which must be the one taken at the save and not the one
    // proposed.
    EXPECT_EQ(staged("T22"), QStringLiteral("2"));
    EXPECT_EQ(status(), QStringLiteral("Close"));
    s->close();
    expectBooksBalanced(db());
}

// Works the boxes directly, without saving, to pin down which figure follows which: patient text
// to bill and balance, discount to net balance, payments to receipt and remainder.
TEST_F(SettlementScreenTest, DischargeBillFollowsThePatientBoxAndEmptiesWhenNothingMatches) {
    auto* s = new frmDischarge;
    ScreenDriver d(s);
    ASSERT_TRUE(d.active());
    auto* patientBox = s->findChild<QComboBox*>(QStringLiteral("cboAccountName"));
    auto* bill = s->findChild<QTreeWidget*>(QStringLiteral("Lv1"));
    // The screen opens on the first patient of the list without loading him.
    EXPECT_EQ(patientBox->currentText(), patient);
    EXPECT_EQ(bill->topLevelItemCount(), 0);
    EXPECT_EQ(labelText(s, "lblParty(0)"), QString());
    EXPECT_EQ(boxText(s, "txtBalanceAmt"), QString());
    // The name is taken as typed: nothing completes a beginning to a patient's name.
    EXPECT_EQ(patientBox->completer(), nullptr);
    // Besides showing that a beginning loads nothing, this changes the text, so that setting the
    // full name next counts as a change and loads the bill.
    patientBox->setEditText(QStringLiteral("007"));
    EXPECT_EQ(bill->topLevelItemCount(), 0);
    patientBox->setEditText(patient);
    EXPECT_EQ(bill->topLevelItemCount(), 1);  // the package
    EXPECT_EQ(boxText(s, "txtBalanceAmt"), QStringLiteral("10000.00"));
    EXPECT_EQ(boxText(s, "txtNetBal"), QStringLiteral("10000.00"));
    // The discount changes the net balance alone, as a plain number; a payment then the receipt and the rest.
    s->findChild<QLineEdit*>(QStringLiteral("txtDiscount"))->setText(QStringLiteral("50.5"));
    // 10000 - 50.5 gives 9949.5 without padding to two decimals, unlike the figures that payments
    // produce.
    EXPECT_EQ(boxText(s, "txtNetBal"), QStringLiteral("9949.5"));
    EXPECT_EQ(boxText(s, "txtBalanceAmt1"), QString());
    s->findChild<QLineEdit*>(QStringLiteral("txtCashAmt"))->setText(QStringLiteral("9000"));
    EXPECT_EQ(boxText(s, "txtReceiptAmt"), QStringLiteral("9000.00"));
    // The remainder takes the discount in: 9949.5 - 9000 = 949.50.
    EXPECT_EQ(boxText(s, "txtBalanceAmt1"), QStringLiteral("949.50"));
    s->findChild<QLineEdit*>(QStringLiteral("txtDiscount"))->clear();
    // Without the discount 1000 would remain, but the box is worked out again only when a payment
    // changes, so the earlier 949.50 stands.
    EXPECT_EQ(boxText(s, "txtBalanceAmt1"), QStringLiteral("949.50"));
    // The remainder may be typed over; the settlement carries it as typed.
    auto* remainder = s->findChild<QLineEdit*>(QStringLiteral("txtBalanceAmt1"));
    EXPECT_FALSE(remainder->isReadOnly());
    remainder->setText(QStringLiteral("900"));
    // settlement() takes the final balance from the box itself and does not work it out again,
    // which would give 949.50 or 1000.
    EXPECT_EQ(s->settlement().finalBalance, 900);
    // A name that matches no patient leaves nothing of the one before to be saved or printed.
    patientBox->setEditText(QStringLiteral("007 - Asha Dev"));
    EXPECT_EQ(bill->topLevelItemCount(), 0);
    EXPECT_EQ(boxText(s, "txtDrAmt"), QString());
    EXPECT_EQ(boxText(s, "txtBalanceAmt"), QString());
    EXPECT_EQ(labelText(s, "lblParty(0)"), QString());
    // The lines to be saved must go with the rows on the screen, or a save could carry the former
    // patient's bill.
    EXPECT_EQ(s->settlement().lines.size(), 0u);
    s->close();
}

// The patient's bill cannot be read: the error text in a plain box without an icon, under the
// program's title; the balance is still shown.
TEST_F(SettlementScreenTest, ABillThatCannotBeReadShowsThePlainErrorBox) {
    auto* s = new frmDischarge;
    ScreenDriver d(s);
    ASSERT_TRUE(d.active());
    auto* patientBox = s->findChild<QComboBox*>(QStringLiteral("cboAccountName"));
    // Moving the Inventory table away makes the bill's query fail while the patient and the ledger
    // can still be read.
    db().exec(QStringLiteral("ALTER TABLE Inventory RENAME TO InventoryKept"));
    DialogScript dialogs;
    patientBox->setEditText(QStringLiteral("007"));
    patientBox->setEditText(patient);
    // The table is put back before the first ASSERT, which may end the test at once.
    db().exec(QStringLiteral("ALTER TABLE InventoryKept RENAME TO Inventory"));
    // Exactly one box: the text 007 matches nobody and reads no bill, so only the full name runs
    // into the failing query.
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("Error "))) << dialogs.shown[0].text.toStdString();
    EXPECT_EQ(dialogs.shown[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(dialogs.shown[0].title, applicationTitle());
    EXPECT_EQ(boxText(s, "txtBalanceAmt"), QStringLiteral("10000.00"));
    s->close();
}

// Checks the treatment screen's two lists and the discharge screen's four payment pickers: each
// opens the right master, carries its own tag, and has the new record once the master is closed
// without losing what was chosen.
TEST_F(SettlementScreenTest, F3OpensTheMasterWithTheTagAndClosingItReloadsTheLists) {
    // F3 on a list opens its master tagged for this screen; what is made there is listed once it closes.
    const auto openAndClose = [&](ScreenDriver& d, const QString& list, const QString& master, const QString& tag,
                                  const std::function<void()>& make) {
        EXPECT_TRUE(d.focus(list));
        d.press(Qt::Key_F3);
        // A QPointer turns null when its widget is destroyed, which is how the wait further down
        // learns that the master has really gone.
        QPointer<QWidget> m = Screens::find(master);
        if (!m) {
            ADD_FAILURE() << "F3 on " << list.toStdString() << " opened no " << master.toStdString();
            return;
        }
        EXPECT_TRUE(m->isVisible());
        EXPECT_EQ(boxText(m.data(), "txtEntryFocus"), tag) << list.toStdString();
        // The new record is written straight to the database while the master is open, so the list
        // can only learn of it by reloading after the close.
        make();
        Screens::close(m);
        // An ASSERT inside the lambda leaves the lambda only; the test goes on with its next
        // statement.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m.isNull(); }));
        // The master stood as a window of its own here; the screen takes the keys again.
        QWidget* screen = d.control(list)->window();
        screen->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    };

    auto* t = new frmTreatment;
    ScreenDriver d(t);
    ASSERT_TRUE(d.active());
    d.press(Qt::Key_N, Qt::AltModifier);
    auto* items = t->findChild<QComboBox*>(QStringLiteral("cboItemName"));
    auto* sundries = t->findChild<QComboBox*>(QStringLiteral("cboBillSundryName"));
    // A charge is chosen beforehand so that a reload which lost the choice would show up in the
    // comparisons below.
    sundries->setCurrentIndex(1);
    const QString sundry = sundries->currentText();
    openAndClose(d, QStringLiteral("cboItemName"), QStringLiteral("frmServicesHead"), QStringLiteral("Treatment"),
                 [&] { saveServiceHead(db(), HeldRow(), QStringLiteral("Physiotherapy"), RowPick{0, QStringLiteral("IPD Income")}, QStringLiteral("500")); });
    EXPECT_GE(items->findText(QStringLiteral("Physiotherapy")), 0);
    EXPECT_EQ(sundries->currentText(), sundry);  // the service heads' master leaves the other charge chosen
    openAndClose(d, QStringLiteral("cboBillSundryName"), QStringLiteral("frmBillSundry"), QStringLiteral("Treatment"), [&] {
        // Straight into a new entry.
        auto* master = Screens::find(QStringLiteral("frmBillSundry"));
        EXPECT_EQ(master->findChild<FaceButton*>(QStringLiteral("cmdNew"))->Caption(), QStringLiteral("&Save"));
        EXPECT_TRUE(master->findChild<QWidget*>(QStringLiteral("fraInformation"))->isEnabled());
        BillSundryEntry oxygen;
        oxygen.name = QStringLiteral("Oxygen");
        oxygen.account.name = QStringLiteral("Party Interest Received");
        saveBillSundry(db(), HeldRow(), oxygen);
    });
    EXPECT_GE(sundries->findText(QStringLiteral("Oxygen")), 0);
    EXPECT_EQ(sundries->currentText(), sundry);  // the reloaded list keeps the charge chosen: none was added for it
    t->close();

    auto* s = new frmDischarge;
    ScreenDriver dd(s);
    ASSERT_TRUE(dd.active());
    dd.press(Qt::Key_N, Qt::AltModifier);
    // The four pickers belong to the payment options, which are opened first so that the pickers
    // can take the focus.
    QTest::mouseClick(s->findChild<QWidget*>(QStringLiteral("cmdPaymentOptions")), Qt::LeftButton);
    ASSERT_TRUE(dd.waitForFocus(QStringLiteral("txtCashAmt")));
    const QStringList pickers{QStringLiteral("cboBankAccountName"), QStringLiteral("cboCardAccountName1"),
                              QStringLiteral("cboCardAccountName2"), QStringLiteral("cboeWalletAccountName")};
    // Runs in step with the pickers above: entry i is the tag the master must receive from picker
    // i, so the first card picker goes with DischargeBank1.
    const QStringList tags{QStringLiteral("DischargeBank"), QStringLiteral("DischargeBank1"), QStringLiteral("DischargeBank2"),
                           QStringLiteral("DischargeeWallet")};
    for (int i = 0; i < pickers.size(); ++i) {
        // The names A0 to A3 sort ahead of Card Bank, so a picker that fell back to its first
        // entry after the reload would show the new wallet and fail the check.
        const QString wallet = QStringLiteral("A%1 Wallet").arg(i);  // listed before "Card Bank"
        QStringList shown;
        // What all four pickers show is noted before each round, because closing one master
        // refills every picker and not just the one it was opened from.
        for (const QString& p : pickers) shown << s->findChild<QComboBox*>(p)->currentText();
        openAndClose(dd, pickers[i], QStringLiteral("frmAccounts"), tags[i], [&] {
            auto* groups = Screens::find(QStringLiteral("frmAccounts"))->findChild<QComboBox*>(QStringLiteral("cboAccountsGroupName"));
            EXPECT_EQ(groups->currentText(), QStringLiteral("Bank Accounts"));
            account(db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID")), wallet, 12, 0, QStringLiteral("D"), 0);
        });
        // Every picker is refilled and offers the new account; each keeps the account it showed (the
        // account was not added through the master the picker opened).
        for (int j = 0; j < pickers.size(); ++j) {
            auto* picker = s->findChild<QComboBox*>(pickers[j]);
            EXPECT_GE(picker->findText(wallet), 0) << pickers[j].toStdString();
            EXPECT_EQ(picker->currentText(), shown[j]) << pickers[j].toStdString();
        }
    }
    s->close();
}

// Follows a saved discharge through reopening, a refused delete and a confirmed one, with the
// patient's account going from Close back to Active.
TEST_F(SettlementScreenTest, ReopenedDischargeDeletesAndOpensTheAccountAgain) {
    DialogScript dialogs;
    // Registers the openers for Discharge and Treatment documents, which the two canOpen checks
    // below depend on.
    registerSettlementScreens();
    // Package less advance is 10000, and cash of 10000 without discount settles it, so the account
    // is closed from the start of the test.
    const SavedDischarge saved = saveDischarge(db(), discharge(0, 10000), user());
    EXPECT_TRUE(Documents::canOpen(QStringLiteral("Discharge")));
    EXPECT_TRUE(Documents::canOpen(QStringLiteral("Treatment")));
    auto* s = new frmDischarge;
    ScreenDriver d(s);
    ASSERT_TRUE(d.active());
    s->LoadDischargeForEdit(saved.voucherId);
    EXPECT_EQ(s->cmdNew->Caption(), QStringLiteral("&Update"));
    EXPECT_EQ(s->findChild<QComboBox*>(QStringLiteral("cboAccountName"))->currentText(), patient);
    EXPECT_FALSE(s->findChild<QComboBox*>(QStringLiteral("cboAccountName"))->isEnabled());
    // The stored figures as plain numbers, the receipt and final balance too, until a payment changes.
    const std::pair<const char*, const char*> stored[] = {{"txtCashAmt", "10000"}, {"txtBalanceAmt", "10000"}, {"txtNetBal", "10000"},
                                                         {"txtReceiptAmt", "10000"}, {"txtBalanceAmt1", "0"}};
    for (const auto& [box, shown] : stored) EXPECT_EQ(boxText(s, box), QLatin1String(shown)) << box;
    // A change in a payment box makes the screen work the figures out again. The sum stays 10000
    // and the rest 0, but both now appear with two decimals.
    s->findChild<QLineEdit*>(QStringLiteral("txtCardAmt"))->clear();
    EXPECT_EQ(boxText(s, "txtReceiptAmt"), QStringLiteral("10000.00"));
    EXPECT_EQ(boxText(s, "txtBalanceAmt1"), QStringLiteral("0.00"));
    dialogs.answer(QMessageBox::No);
    QTest::mouseClick(s->cmdDelete, Qt::LeftButton);
    EXPECT_FALSE(s->cmdDelete->isEnabled());  // a No leaves the discharge and disables Delete
    EXPECT_EQ(status(), QStringLiteral("Close"));
    // Loading the discharge again makes Delete usable after the No disabled it.
    s->LoadDischargeForEdit(saved.voucherId);
    dialogs.answer(QMessageBox::Yes);
    QTest::mouseClick(s->cmdDelete, Qt::LeftButton);
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("Entry Delete"))) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(status(), QStringLiteral("Active"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Discharge'")), 0);
    // The expected 0 is the patient's place at the head of the list; findText would give -1 for a
    // name that is not listed.
    EXPECT_EQ(s->findChild<QComboBox*>(QStringLiteral("cboAccountName"))->findText(patient), 0);  // listed again
    expectBooksBalanced(db());
    s->close();
}

// The book checks no rights: a role whose discharge rights deny printing still prints.
TEST_F(SettlementScreenTest, DischargeBookPrintsAndExportsWhateverTheRole) {
    DialogScript dialogs;
    saveDischarge(db(), discharge(0, 10000), user());
    // The position is held in the global Session, so it is cleared at the end of the test to keep
    // the role from reaching the tests that follow.
    Session.LoginUserPosition = QStringLiteral("CLERK");
    db().exec(QStringLiteral("INSERT INTO UserProfile (Entry, Position1, ADD1, Modify1, Delete1, Print1) VALUES ('Discharge', 'CLERK', 'Y', 'Y', 'Y', 'N')"));
    auto* s = new frmDischargeList;
    ScreenDriver d(s);
    ASSERT_TRUE(d.active());
    // The period is set before the list is loaded and takes in the discharge of 9 June.
    s->dtpFromDate->setDate(QDate(2025, 6, 1));
    s->dtpToDate->setDate(QDate(2025, 6, 30));
    s->LvLoad1();
    ASSERT_EQ(s->Lv1->count(), 1);
    EXPECT_EQ(s->txtV2->text(), QStringLiteral("10000.00"));
    EXPECT_EQ(s->txtV4->text(), QStringLiteral("0.00"));
    // The staging table is emptied, so the row read below can only come from the book's own print.
    RegisterDb.exec(QStringLiteral("DELETE FROM Printing"));
    // The list as it shows renders through its layout.
    const QDate from(2025, 6, 1), to(2025, 6, 30);
    s->cmdPrint_Click();
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
    // N1 numbers the staged rows, so this is the first and only settlement, with its 10000 in N9.
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT N9 FROM Printing WHERE N1 = 1")).toDouble(), 10000);
    const QString pdf = home.file(QStringLiteral("book.pdf"));
    exportStagedReport(RegisterDb, dischargeBookFile(), pdf);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("DISCHARGE BOOK"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Asha Devi"))) << text.toStdString();
    // The workbook reads the period again: title rows, the 32 headings, the settlement's figures as numbers.
    const QString book = home.file(QStringLiteral("book.xlsx"));
    // The export is given the database and the period, not the list, so it is independent of what
    // the screen shows.
    exportDischargeSheet(db(), from, to, QStringLiteral("Sunrise Clinic"), book);
    const Sheet sheet = readFirstSheet(book);
    EXPECT_EQ(sheet.text(0, 0), QStringLiteral("Sunrise Clinic"));
    EXPECT_EQ(sheet.text(1, 0), QStringLiteral("DISCHARGE BOOK FROM 01-06-2025 To 30-06-2025"));
    EXPECT_EQ(sheet.text(2, 1), QStringLiteral("Discharge Date"));
    // Columns count from zero, so 31 is the last of the 32 headings and 32 must be empty.
    EXPECT_EQ(sheet.text(2, 31), QStringLiteral("Remarks"));
    EXPECT_EQ(sheet.text(2, 32), QString());
    // Rows count from zero as well: clinic name, title, headings, then the one settlement in row
    // 3.
    ASSERT_EQ(sheet.lastRow(), 3);
    EXPECT_EQ(sheet.text(3, 5), QStringLiteral("Asha Devi"));
    EXPECT_TRUE(sheet.date(3, 1).isValid());
    EXPECT_EQ(sheet.date(3, 3), QDate(2025, 6, 5));  // admitted
    // A workbook keeps a date as a number with a date format, so the discharge date must be a
    // number cell and not text.
    EXPECT_TRUE(sheet.cell(3, 1)->number);
    for (int c : {4, 25, 26, 27, 28, 29, 30}) EXPECT_TRUE(sheet.cell(3, c) && sheet.cell(3, c)->number) << c;
    EXPECT_EQ(sheet.text(3, 29).toDouble(), 10000);
    s->close();
    Session.LoginUserPosition.clear();
}

// A reopened bill shows its stored numbers as they are, a discharged patient's bill its patient.
TEST_F(SettlementScreenTest, AReopenedTreatmentBillShowsItsStoredAmountsAsPlainNumbers) {
    // Three at 500 without discount, so basic and net amount are both 1500.
    const SavedTreatment saved = saveTreatmentBill(db(), bill({line("Dressing", 3, 500)}), user());
    // The account is closed directly, without a discharge voucher; that is enough to make the
    // patient a discharged one for the screen.
    db().exec(QStringLiteral("UPDATE Account SET Status = 'Close' WHERE AccountID = ?"), {ids.accountId});
    auto* t = new frmTreatment;
    ScreenDriver d(t);
    ASSERT_TRUE(d.active());
    t->LoadTreatmentForEdit(saved.voucherId);
    EXPECT_EQ(t->cmdNew->Caption(), QStringLiteral("&Update"));
    EXPECT_EQ(t->findChild<QComboBox*>(QStringLiteral("cboAccountName"))->currentText(), patient);
    auto* lines = t->findChild<QTreeWidget*>(QStringLiteral("Lv1"));
    ASSERT_EQ(lines->topLevelItemCount(), 1);
    EXPECT_EQ(lines->topLevelItem(0)->text(5), QStringLiteral("1500"));  // Basic Amt
    EXPECT_EQ(lines->topLevelItem(0)->text(8), QStringLiteral("1500"));  // Net Amt.
    // The total label shows two decimals, while the stored line amounts above appear as plain
    // numbers.
    EXPECT_EQ(labelText(t, "lblBasic"), QStringLiteral("1500.00"));
    // Its panels carry their captions.
    const std::pair<const char*, const char*> panels[] = {{"fraMain", "Item Entry"}, {"fraItems", "Frame1"}, {"fraTotal", "Information Section"}};
    for (const auto& [name, caption] : panels) EXPECT_EQ(t->findChild<QGroupBox*>(QLatin1String(name))->title(), QLatin1String(caption));
    // The patient, treatment and charge names are taken as typed.
    for (const char* box : {"cboAccountName", "cboItemName", "cboBillSundryName"})
        EXPECT_EQ(t->findChild<QComboBox*>(QLatin1String(box))->completer(), nullptr) << box;
    t->close();
}

// Every way to an in-patient document's print asks the print right of its area, as its Print
// button does: the button (pressed however it was reached) and the question after a save. A role
// without the right is told so in words and nothing is shown; a role with it gets the preview.
TEST_F(SettlementScreenTest, EveryWayToPrintAnInPatientDocumentAsksThePrintRight) {
    // This bill adds 1500 to the 10000 owing, which is why the discharge further down is settled
    // with 11500.
    const SavedTreatment treatment = saveTreatmentBill(db(), bill({line("Dressing", 3, 500)}), user());
    // The discharge is saved only once the bill was printed: a discharged patient's bill is not saved again.
    std::optional<SavedDischarge> settled;
    // Everything but printing, in the three areas.
    db().exec(QStringLiteral("INSERT INTO UserProfile (Entry, Position1, ADD1, Modify1, Delete1, Print1) VALUES"
                             " ('Customer', 'CLERK', 'Y', 'Y', 'Y', 'N'), ('Items', 'CLERK', 'Y', 'Y', 'Y', 'N'),"
                             " ('Discharge', 'CLERK', 'Y', 'Y', 'Y', 'N')"));
    // The guard clears the global position however the test ends, a failed ASSERT included, so the
    // role cannot leak into the next test.
    const auto anyPosition = qScopeGuard([] { Session.LoginUserPosition.clear(); });
    // One document with the means to put it on a fresh screen, the button that saves it again and
    // the words that refuse its print.
    struct Document {
        const char* name;
        std::function<QWidget*()> reopen;  // the saved document shown on its screen
        const char* save;
        const char* refusal;
    };
    // Each document is reopened four times, for two roles and two ways to print. The discharge
    // stands last because it closes the account, and the bill before it has to be saved again
    // while the account is still open.
    const Document documents[] = {
        {"admission",
         [&] {
             auto* s = new frmAdmission;
             s->show();
             s->LoadAdmissionForEdit(ids.accountId);
             return static_cast<QWidget*>(s);
         },
         "cmdSave", "You have no right to print admissions"},
        {"treatment bill",
         [&] {
             auto* s = new frmTreatment;
             s->show();
             s->LoadTreatmentForEdit(treatment.voucherId);
             return static_cast<QWidget*>(s);
         },
         "cmdNew", "You have no right to print treatment bills"},
        {"discharge",
         [&] {
             // Saved on the first call only; the later three reopen the same voucher, because
             // settled lives outside the lambda.
             if (!settled) settled = saveDischarge(db(), discharge(0, 11500), user());
             auto* s = new frmDischarge;
             s->show();
             s->LoadDischargeForEdit(settled->voucherId);
             return static_cast<QWidget*>(s);
         },
         "cmdNew", "You have no right to print discharges"},
    };
    const struct {
        const char* way;
        const char* button;  // nullptr: the document's save button
    } ways[] = {{"its Print button", "cmdPrint"}, {"Yes to the question after a save", nullptr}};
    for (const Document& doc : documents) {
        // CLERK has rows that withhold printing in all three areas. SUPER USER has no row here and
        // must still be allowed to print.
        for (const char* position : {"CLERK", "SUPER USER"}) {
            Session.LoginUserPosition = QLatin1String(position);
            const bool withheld = Session.LoginUserPosition == QLatin1String("CLERK");
            for (const auto& way : ways) {
                SCOPED_TRACE(std::string(position) + ", " + doc.name + ", " + way.way);
                // A fresh script for every run keeps the refusal of one run from being found in
                // the texts of the next.
                DialogScript dialogs;  // every question answered Yes
                QPointer<QWidget> s = doc.reopen();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(s));
                auto* button = s->findChild<FaceButton*>(QLatin1String(way.button ? way.button : doc.save));
                ASSERT_NE(button, nullptr);
                // The Print button must be hidden exactly when the right is withheld; the save
                // button is not checked, as it stays in use either way.
                if (way.button) EXPECT_EQ(button->isHidden(), withheld) << "the right shows or hides the button";
                // Pressed by a direct call and not by the mouse, because for CLERK the Print
                // button is hidden and must still refuse when it is triggered.
                button->click();
                if (!way.button)
                    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("Do You Want to Print"))) << dialogs.texts().join('|').toStdString();
                EXPECT_EQ(dialogs.texts().contains(QLatin1String(doc.refusal)), withheld) << dialogs.texts().join('|').toStdString();
                // The refusal and the preview exclude each other: CLERK gets the words and no
                // preview, SUPER USER the preview and no refusal.
                EXPECT_EQ(Screens::find(QStringLiteral("frmPrint1")) != nullptr, !withheld) << "the preview";
                // The preview is removed so that the next run's search by name cannot find it;
                // deleting a null pointer does nothing when none was opened.
                delete Screens::find(QStringLiteral("frmPrint1"));
                if (s) s->close();
            }
        }
    }
    expectBooksBalanced(db());
}

// The discharge screen: a decorative picture across its top, the four buttons on a coloured band
// under it, the party strip under them.
TEST_F(SettlementScreenTest, TheDischargeScreenShowsItsPictureAboveTheButtonBand) {
    auto* s = new frmDischarge;
    ScreenDriver d(s);
    ASSERT_TRUE(d.active());
    auto* picture = s->findChild<QLabel*>(QStringLiteral("imgBanner"));
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->isVisible());
    const QImage shown = picture->grab().toImage();
    // A picture, not a blank strip: its left and right ends differ in colour.
    EXPECT_NE(shown.pixelColor(shown.width() - 3, 3), shown.pixelColor(3 + shown.height(), 3));
    auto* band = s->findChild<QWidget*>(QStringLiteral("fraButtons"));
    ASSERT_NE(band, nullptr);
    // The picture, the buttons and the band have different parents or origins, so their positions
    // are all mapped to the screen before they are compared.
    const int pictureBottom = picture->mapTo(s, QPoint(0, picture->height())).y();
    for (const char* b : {"cmdNew", "cmdPrint", "cmdDelete", "cmdClose"}) {
        QWidget* button = d.control(QLatin1String(b));
        EXPECT_EQ(button->parentWidget(), band) << b;
        EXPECT_GE(button->mapTo(s, QPoint(0, 0)).y(), pictureBottom) << b;
    }
    EXPECT_LT(band->mapTo(s, QPoint(0, 0)).y(), s->findChild<QWidget*>(QStringLiteral("fraParty"))->mapTo(s, QPoint(0, 0)).y());
    s->close();
}

// The register prints the rows its list shows: a search typed without OK changes nothing printed.
TEST_F(SettlementScreenTest, TreatmentRegisterPrintsTheRowsAsTheListShowsThem) {
    // Two lines here and one in the next bill give three register rows, since the register lists
    // bill lines and not bills.
    saveTreatmentBill(db(), bill({line("Dressing", 2, 200), line("Lab Test", 1, 350)}), user());
    saveTreatmentBill(db(), bill({line("Dressing", 1, 300)}), user());
    auto* r = new frmTreatmentRegister;
    ScreenDriver d(r);
    ASSERT_TRUE(d.active());
    // Its OK and Close are pictures without captions.
    EXPECT_EQ(r->cmdOK->text(), QString());
    EXPECT_EQ(r->cmdclose->text(), QString());
    r->dtpFromDate->setDate(QDate(2025, 6, 1));
    r->dtpToDate->setDate(QDate(2025, 6, 30));
    r->Lvwload();
    ASSERT_EQ(r->lv1->count(), 3);
    // Empties the staging table, prints, and returns the treatment names in row order, so each
    // call shows the rows of that one print.
    const auto printed = [&] {
        RegisterDb.exec(QStringLiteral("DELETE FROM Printing"));
        QTest::mouseClick(r->cmdPrint, Qt::LeftButton);
        return RegisterDb.scalar(QStringLiteral("SELECT group_concat(T4, ',') FROM (SELECT T4 FROM Printing ORDER BY N1)")).toString();
    };
    r->txtSearch1->setText(QStringLiteral("lab"));
    // The search text is typed but not applied, so all three rows are still listed and printed.
    EXPECT_EQ(printed(), QStringLiteral("Dressing,Lab Test,Dressing"));
    QTest::mouseClick(r->cmdOK, Qt::LeftButton);
    // OK applies the search, which finds Lab Test from a lower case beginning, and the print
    // follows the list down to that one row.
    EXPECT_EQ(printed(), QStringLiteral("Lab Test"));
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT T16 FROM Printing")).toString(), QStringLiteral("01-06-2025 To 30-06-2025"));
    r->close();
    expectBooksBalanced(db());
}

// Loads the register once, then makes the reading fail, to show that a failed reload leaves the
// former rows and total in place.
TEST_F(SettlementScreenTest, TreatmentRegisterThatCannotBeReadSaysSoInAPlainBoxAndKeepsItsRows) {
    saveTreatmentBill(db(), bill({line("Dressing", 2, 200)}), user());
    auto* r = new frmTreatmentRegister;
    ScreenDriver d(r);
    ASSERT_TRUE(d.active());
    r->dtpFromDate->setDate(QDate(2025, 6, 1));
    r->dtpToDate->setDate(QDate(2025, 6, 30));
    r->Lvwload();
    ASSERT_EQ(r->lv1->count(), 1);
    DialogScript dialogs;
    // Without the Inventory table the next OK cannot read the register; the table is put back
    // straight after, before any check can end the test.
    db().exec(QStringLiteral("ALTER TABLE Inventory RENAME TO InventoryAway"));
    QTest::mouseClick(r->cmdOK, Qt::LeftButton);
    db().exec(QStringLiteral("ALTER TABLE InventoryAway RENAME TO Inventory"));
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_TRUE(dialogs.shown[0].text.startsWith(QStringLiteral("Error "))) << dialogs.shown[0].text.toStdString();
    EXPECT_EQ(dialogs.shown[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(dialogs.shown[0].title, applicationTitle());
    EXPECT_EQ(r->lv1->count(), 1);
    // The total of the first load, 2 x 200 = 400, still goes with the one row kept.
    EXPECT_EQ(r->txtTotalAmt->text(), QStringLiteral("400"));
    r->close();
}

// The pick lists that drop open as they take the focus (by a click, or by Enter in the box before);
// Escape then closes only the list.
TEST_F(SettlementScreenTest, PickListsDropOpenOnFocus) {
    DialogScript dialogs;
    // With enteredFrom set, the list is reached by Enter from that box; otherwise the focus is put
    // on it directly.
    struct List {
        const char* name;
        const char* enteredFrom = nullptr;
    };
    struct Screen {
        std::function<QWidget*()> make;
        std::vector<List> lists;
        bool newEntry = false;  // Alt+N opens the boxes first
    };
    // The admission screen's boxes are open as soon as it is shown, while the treatment and
    // discharge screens need Alt+N first.
    const Screen screens[] = {
        {[] { return new frmAdmission; },
         {{"cboDoctorName"}, {"cboWardName"}, {"cboTreatmentBy"}, {"cboPackageName"}, {"cboGender"}, {"cboBedName", "cboWardName"}}},
        {[] { return new frmTreatment; }, {{"cboItemName", "cboAccountName"}}, true},
        {[] { return new frmDischarge; }, {{"cboAccountName"}}, true},
    };
    for (const Screen& screen : screens) {
        QWidget* w = screen.make();
        ScreenDriver d(w);
        ASSERT_TRUE(d.active());
        if (screen.newEntry) d.press(Qt::Key_N, Qt::AltModifier);
        for (const List& l : screen.lists) {
            SCOPED_TRACE(l.name);
            auto* list = w->findChild<QComboBox*>(QLatin1String(l.name));
            ASSERT_NE(list, nullptr);
            if (l.enteredFrom) {
                ASSERT_TRUE(d.focus(QLatin1String(l.enteredFrom)));
                QCoreApplication::processEvents();
                // The box before may itself have dropped open on taking the focus, as cboWardName
                // does, and an open list would take the Enter meant to move on.
                if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
                d.press(Qt::Key_Return);
            } else {
                ASSERT_TRUE(d.focus(QLatin1String(l.name)));
            }
            // The bed list is the one that must stay shut when it takes the focus.
            const bool drops = QString::fromLatin1(l.name) != QLatin1String("cboBedName");
            // Up to 5 seconds are allowed for a list that should open, but only 300 ms for the one
            // that should not, because that wait always runs its full length when all is well.
            EXPECT_EQ(QTest::qWaitFor([&] { return list->view()->isVisible(); }, drops ? 5000 : 300), drops);
            if (!list->view()->isVisible()) continue;
            list->hidePopup();
            EXPECT_TRUE(QTest::qWaitFor([&] { return !list->view()->isVisible(); }));
            // Closing the list must leave the screen itself open.
            EXPECT_TRUE(w->isVisible());
        }
        // Each screen is destroyed before the next is made, so only one at a time holds the focus
        // and the keys.
        delete w;
    }
    // No message box may have come up on any of the three screens while focus moved between their
    // boxes.
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

} // namespace
