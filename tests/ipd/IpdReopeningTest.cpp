// Reopening and stepping through saved in-patient documents: a treatment bill or discharge that
// cannot be shown whole leaves its screen on a new entry; the admission's Next and Previous on an
// empty number box; the typed sign of a treatment bill's other charge; a discharge that settles
// nothing still credits its patient with a line of 0.
#include "Books.h"
#include "DialogScript.h"
#include "FailedLoads.h"
#include "IpdScreenFixture.h"
#include "ScreenDriver.h"
#include "SettlementFixture.h"

#include "ipd/frmAdmission.h"
#include "ipd/frmDischarge.h"
#include "ipd/frmTreatment.h"
#include "reports/DayBook.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

using namespace vantrel;

namespace {

class IpdReopeningTest : public IpdScreenFixture<SettlementFixture> {
protected:
    void SetUp() override {
        IpdScreenFixture<SettlementFixture>::SetUp();
        Session.LoginUserName = QStringLiteral("admin");
        Session.LoginUserID = QStringLiteral("1");
        Session.LoginUserPosition = QStringLiteral("SUPER USER");
    }
    // A second patient admitted beside the fixture's own, in bed B-2.
    AdmissionIds admitRavi() {
        AdmissionEntry e = entry(15000, 5000);
        e.regdNoText = QStringLiteral("008");
        e.name = QStringLiteral("Ravi Kumar");
        e.bed = RowPick{0, QStringLiteral("B-2")};
        return saveAdmission(db(), e, user());
    }
    // The fixture's settlement of the patient `who` names, on `date`.
    DischargeInput dischargeOf(const AdmissionIds& who, const QString& name, const QDate& date, double cash) {
        const AdmissionIds keptIds = ids;
        const QString keptName = patient;
        ids = who;
        patient = name;
        DischargeInput in = discharge(0, cash);
        in.date = date;
        ids = keptIds;
        patient = keptName;
        return in;
    }
    void yearBeginsOn(const QDate& start) {
        db().exec(QStringLiteral("UPDATE FinancialYear SET StartDate = ?"), {start.toString(Qt::ISODate)});
    }
};

const LoadingScreen kTreatmentScreen{"treatment bill", [] { return static_cast<QWidget*>(new frmTreatment); },
                                     [](QWidget* w, qint64 id) { static_cast<frmTreatment*>(w)->LoadTreatmentForEdit(id); },
                                     "cmdNew", "&New", "cmdDelete", nullptr, "cmdPrint"};
const LoadingScreen kDischargeScreen{"discharge", [] { return static_cast<QWidget*>(new frmDischarge); },
                                     [](QWidget* w, qint64 id) { static_cast<frmDischarge*>(w)->LoadDischargeForEdit(id); },
                                     "cmdNew", "&New", "cmdDelete", nullptr, "cmdPrint"};

// A bill and a discharge dated before the year's first day (the year's dates written again after
// they were saved) stop their loaders with the error box.
TEST_F(IpdReopeningTest, ADocumentDatedBeforeTheYearStopsItsLoaderOnANewEntry) {
    const qint64 billInYear = [&] {
        TreatmentBillInput b = bill({line("Dressing", 1, 200)});
        b.date = QDate(2025, 8, 1);
        return saveTreatmentBill(db(), b, user()).voucherId;
    }();
    const qint64 billBefore = saveTreatmentBill(db(), bill({line("Lab Test", 1, 350)}), user()).voucherId;  // 6 June
    const AdmissionIds ravi = admitRavi();
    const qint64 dischargeInYear = saveDischarge(db(), dischargeOf(ids, patient, QDate(2025, 8, 1), 1000), user()).voucherId;
    const qint64 dischargeBefore =
        saveDischarge(db(), dischargeOf(ravi, QStringLiteral("008 - Ravi Kumar"), QDate(2025, 6, 9), 2000), user()).voucherId;
    yearBeginsOn(QDate(2025, 7, 1));
    expectFailedLoadLeavesANewEntry(db(), kTreatmentScreen, billInYear, billBefore);
    expectFailedLoadLeavesANewEntry(db(), kDischargeScreen, dischargeInYear, dischargeBefore);
    yearBeginsOn(QDate(2025, 4, 1));
    expectBooksBalanced(db());
}

// A discharge whose patient the patient list no longer holds (the account moved out of the patients'
// group since; a renamed one is found by its id and shown under its new name).
TEST_F(IpdReopeningTest, ADischargeWhosePatientLeftTheListLeavesANewEntry) {
    const AdmissionIds ravi = admitRavi();
    const qint64 a = saveDischarge(db(), dischargeOf(ids, patient, QDate(2025, 6, 9), 1000), user()).voucherId;
    const qint64 b = saveDischarge(db(), dischargeOf(ravi, QStringLiteral("008 - Ravi Kumar"), QDate(2025, 6, 9), 2000), user()).voucherId;
    db().exec(QStringLiteral("UPDATE Account SET AccountsGroupID = 26 WHERE AccountID = ?"), {ravi.accountId});
    expectFailedLoadLeavesANewEntry(db(), kDischargeScreen, a, b);
    expectBooksBalanced(db());
}

// Next and Previous read an empty or 0 number box as the number a new admission would get, and show
// it there first; First and Last leave the box alone.
TEST_F(IpdReopeningTest, NextAndPreviousFromAnEmptyNumberBoxStepFromTheProposedNumber) {
    const AdmissionIds ravi = admitRavi();  // numbers 7 and 8: a new admission gets 9
    struct Case {
        const char* box;
        const char* button;
        const char* boxAfter;
        qint64 shown;  // the admission opened, 0 for none
    };
    const Case cases[] = {
        {"", "cmdNext", "9", 0},
        {"0", "cmdNext", "9", 0},
        {"abc", "cmdNext", "9", 0},
        {"", "cmdPrev", "008", ravi.accountId},  // an admission shows its number as typed
        {"0", "cmdPrev", "008", ravi.accountId},
        {"", "cmdFirst", "007", ids.accountId},
        {"", "cmdLast", "008", ravi.accountId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " from '" + c.box + "'");
        DialogScript boxes;
        auto* s = new frmAdmission;
        s->show();
        s->findChild<QLineEdit*>(QStringLiteral("txtPatientRegdNo"))->setText(QLatin1String(c.box));
        s->findChild<QAbstractButton*>(QLatin1String(c.button))->click();
        EXPECT_EQ(s->findChild<QLineEdit*>(QStringLiteral("txtPatientRegdNo"))->text(), QLatin1String(c.boxAfter));
        EXPECT_EQ(s->findChild<QLineEdit*>(QStringLiteral("txtAccountID"))->text(), c.shown ? QString::number(c.shown) : QString());
        EXPECT_EQ(s->findChild<QAbstractButton*>(QStringLiteral("cmdSave"))->text(),
                  c.shown ? QStringLiteral("&Update") : QStringLiteral("&Save"));
        EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
        delete s;
    }
    expectBooksBalanced(db());
}

// The "+/-" box of an other charge is typed: "+" adds the charge, anything else takes it off, on the
// screen, in the stored charge and in the posting.
TEST_F(IpdReopeningTest, TheTypedSignOfAnOtherChargeAddsOnlyWhenItIsPlus) {
    struct Case {
        QString typed;
        const char* charges;  // lblCharges
        const char* side;     // the charge's account in the ledger
    };
    const Case cases[] = {{QStringLiteral("+"), "50.00", "C"},
                          {QStringLiteral("-"), "-50.00", "D"},
                          {QString(), "-50.00", "D"},
                          {QStringLiteral("x"), "-50.00", "D"}};
    DialogScript dialogs;
    auto* t = new frmTreatment;
    ScreenDriver d(t);
    ASSERT_TRUE(d.active());
    const auto enter = [&] { d.press(Qt::Key_Return); };
    const auto retype = [&](const QString& text) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QTest::keyClicks(QApplication::focusWidget(), text);
    };
    const qint64 rent = count(QStringLiteral("SELECT AccountID FROM Account WHERE AccountName = 'Party Interest Received'"));
    for (const Case& c : cases) {
        SCOPED_TRACE("typed '" + c.typed.toStdString() + "'");
        d.press(Qt::Key_N, Qt::AltModifier);
        ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtDate")));
        retype(QStringLiteral("06-06-2025"));
        enter();
        ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtVchNo")));
        enter();
        ASSERT_TRUE(d.waitForFocus(QStringLiteral("cboAccountName")));
        enter();
        ASSERT_TRUE(d.waitForFocus(QStringLiteral("cboItemName")));
        retype(QStringLiteral("Dressing"));
        enter();
        ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtDescriptions")));
        enter();
        retype(QStringLiteral("1"));
        enter();
        ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtPrice")));
        for (int i = 0; i < 4; ++i) enter();  // rate, basic, discount per cent, discount amount
        ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtSubTotal")));
        enter();
        ASSERT_TRUE(d.waitForFocus(QStringLiteral("cboItemName")));
        ASSERT_TRUE(d.focus(QStringLiteral("cboBillSundryName")));
        retype(QStringLiteral("Room Rent"));
        enter();
        ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtAmount")));
        EXPECT_EQ(t->findChild<QLineEdit*>(QStringLiteral("txtBillSundryType"))->text(), QStringLiteral("+"));  // the sundry's own
        ASSERT_TRUE(d.focus(QStringLiteral("txtBillSundryType")));
        retype(c.typed);
        ASSERT_TRUE(d.focus(QStringLiteral("txtAmount")));
        retype(QStringLiteral("50"));
        enter();
        auto* charges = t->findChild<QTreeWidget*>(QStringLiteral("Lv2"));
        ASSERT_EQ(charges->topLevelItemCount(), 1);
        EXPECT_EQ(charges->topLevelItem(0)->text(2), c.typed);
        EXPECT_EQ(t->findChild<QLabel*>(QStringLiteral("lblCharges"))->text(), QLatin1String(c.charges));
        dialogs.answer(QMessageBox::Ok);
        dialogs.answer(QMessageBox::No);
        d.press(Qt::Key_S, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.lastText() == QStringLiteral("Do You Want to Print"); }))
            << dialogs.texts().join(QLatin1Char('|')).toStdString();
        const qint64 saved = count(QStringLiteral("SELECT MAX(VoucherID) FROM Voucher WHERE TransactionType = 'Treatment'"));
        EXPECT_EQ(text(QStringLiteral("SELECT BillSundryType FROM BillSundryTransaction WHERE VoucherID = ?"), {saved}), c.typed);
        EXPECT_EQ(text(QStringLiteral("SELECT DC FROM Ledger WHERE VoucherID = ? AND AccountID = ?"), {saved, rent}),
                  QLatin1String(c.side));
        expectBooksBalanced(db());
    }
    delete t;
}

// Neither discount nor receipt: the patient's credit line is written all the same, at 0, and the
// books and the day book take it as any other line.
TEST_F(IpdReopeningTest, ADischargeSettlingNothingCreditsThePatientWithNought) {
    const SavedDischarge s = saveDischarge(db(), discharge(0, 0), user());
    EXPECT_EQ(ledger(s.voucherId), QStringList{QStringLiteral("%1 C 0 | 007 - Asha Devi").arg(ids.accountId)});
    EXPECT_EQ(text(QStringLiteral("SELECT Amount1 || '|' || OM6 FROM Ledger WHERE VoucherID = ?"), {s.voucherId}),
              QStringLiteral("0.0|Vch No. = %1").arg(s.vchNo));
    const PatientBalance before = patientBalance(db(), ids.accountId);
    EXPECT_EQ(before.balance, 10000);  // the package less the advance, untouched
    DayBookFilter f;
    f.from = f.to = QDate(2025, 6, 9);
    const DayBookResult book = loadDayBook(db(), f);
    ASSERT_EQ(book.lines.size(), 1u);
    EXPECT_EQ(book.lines[0].voucherId, s.voucherId);
    EXPECT_EQ(book.lines[0].amount, 0);
    EXPECT_FALSE(book.lines[0].debit);
    EXPECT_EQ(book.totalDr, 0);
    EXPECT_EQ(book.totalCr, 0);
    EXPECT_NO_THROW(loadDayBookDetailed(db(), f.from, f.to));
    expectBooksBalanced(db());
    // Saved again, the line is written again; deleted, it goes with the discharge.
    rewriteDischarge(db(), HeldRow::asItStands(s.voucherId), discharge(0, 0), user());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ?"), {s.voucherId}), 1);
    deleteDischarge(db(), HeldRow::asItStands(s.voucherId), user());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ?"), {s.voucherId}), 0);
    expectBooksBalanced(db());
}

} // namespace
