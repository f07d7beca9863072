// The whole in-patient road by keys alone, through the screens as a desk walks it: the admission
// register's New, an admission with a package, a discount and an advance; the treatment register's
// New, two treatment bills; the discharge book's New, a discharge with a discount settled part in
// cash and part by cheque into the bank. Afterwards the patient's account is 0 and every voucher
// balances.
#include "Books.h"
#include "DialogScript.h"
#include "IpdFixture.h"
#include "IpdScreenFixture.h"
#include "ScreenDriver.h"

#include "common/Screens.h"
#include "company/SchemaCatalogue.h"
#include "ipd/frmAdmission.h"
#include "ipd/frmAdmissionList.h"
#include "ipd/frmDischarge.h"
#include "ipd/frmDischargeList.h"
#include "ipd/frmTreatment.h"
#include "ipd/frmTreatmentRegister.h"
#include "platform/Dates.h"
#include "ui/FaceButton.h"

#include <QApplication>
#include <QLineEdit>

using namespace vantrel;

namespace {

// One key of the walk: the control that must have the focus, what is typed there, the key pressed,
// and what a box shows afterwards (when named).
struct Step {
    const char* focus;
    const char* typed = "";
    Qt::Key key = Qt::Key_Return;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    const char* box = nullptr;
    const char* shows = nullptr;
};

// The control a focused inner widget (the line box of a combo, of a time picker) belongs to.
QString focusedControl() {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) return w->objectName();
    return {};
}

class InPatientRoadTest : public IpdScreenFixture<IpdFixture> {
protected:
    void SetUp() override {
        IpdScreenFixture::SetUp();
        // The clinic's own row, which the slip staged at each save prints.
        db().exec(QStringLiteral("INSERT INTO Company (CompanyName) VALUES ('Sunrise Clinic')"));
        incomeAccount(QStringLiteral("Lab Income"));
        saveServiceHead(db(), HeldRow(), QStringLiteral("Dressing"), RowPick{0, QStringLiteral("IPD Income")}, QStringLiteral("200"));
        saveServiceHead(db(), HeldRow(), QStringLiteral("Lab Test"), RowPick{0, QStringLiteral("Lab Income")}, QStringLiteral("350"));
        bank = db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID"));
        account(bank, QStringLiteral("State Bank"), 12, 0, QStringLiteral("D"), 0);
    }

    // Walks the steps on `screen`, which must be the active window.
    void walk(QWidget* screen, const std::vector<Step>& steps) {
        ScreenDriver d(screen);
        ASSERT_TRUE(d.active()) << screen->objectName().toStdString();
        for (const Step& s : steps) {
            const QString want = QLatin1String(s.focus);
            ASSERT_TRUE(QTest::qWaitFor([&] { return focusedControl() == want; }, 2000))
                << "expected the focus in " << s.focus << ", it is in " << focusedControl().toStdString();
            QCoreApplication::processEvents();  // what the focus' arrival does (a box selecting its text)
            if (*s.typed) QTest::keyClicks(QApplication::focusWidget(), QLatin1String(s.typed));
            d.press(s.key, s.modifiers);
            if (s.box) {
                auto* box = screen->findChild<QLineEdit*>(QLatin1String(s.box));
                ASSERT_NE(box, nullptr) << s.box;
                EXPECT_EQ(box->text(), QLatin1String(s.shows)) << "after a key in " << s.focus;
            }
        }
    }

    // The day of this month that "d" typed alone stands for, as the date box shows it.
    static QString dayOfThisMonth(int day) {
        const QDate today = QDate::currentDate();
        // The fixture's year runs from April 2025 to March 2026.
        return typedDate(QDate(today.month() >= 4 ? 2025 : 2026, today.month(), day));
    }

    qint64 bank = 0;
};

TEST_F(InPatientRoadTest, AdmissionTwoTreatmentBillsAndADischargeByKeysLeaveThePatientAtZero) {
    DialogScript dialogs;

    // ---- the admission, from the register's New --------------------------------------------
    auto* book = new frmAdmissionList;
    {
        ScreenDriver d(book);
        ASSERT_TRUE(d.active());
        d.press(Qt::Key_N, Qt::AltModifier);
    }
    auto* admission = Screens::find<frmAdmission>();
    ASSERT_NE(admission, nullptr);
    dialogs.answer(QMessageBox::Ok);  // "New Patient Registration Saved "
    dialogs.answer(QMessageBox::No);  // "Do You Want to Print"
    const std::string admissionDate = dayOfThisMonth(5).toStdString();
    walk(admission, {
        {"txtDate", "5", Qt::Key_Return, {}, "txtDate", admissionDate.c_str()},  // a day alone
        {"dtpTime"},
        {"txtPatientRegdNo", "", Qt::Key_Return, {}, "txtPatientRegdNo", "1"},
        {"txtName", "asha devi"},
        {"cboFatherName", "ram lal"},
        {"cboMotherName"},
        {"cboAddress"},
        {"cboCity"},
        {"cboState"},
        {"cboGender"},
        {"txtAge", "30"},
        {"txtMobile", "9876543210"},
        {"cboMaritalStatus"},
        {"cboRefyBy"},
        {"cboDoctorName", "", Qt::Key_Down},  // from " N.A." to the doctor
        {"cboDoctorName"},
        {"txtBloodGroup"},
        {"txtWeight"},
        {"txtBP"},
        {"txtAdharCardNo"},
        {"cboWardName"},
        {"cboBedName"},
        {"cboTreatmentBy"},
        {"txtCardNo"},
        {"cboPackageName", "", Qt::Key_Return, {}, "txtAmount", "15000"},  // leaving the package proposes its price
        {"txtAmount"},
        {"txtDsicountPercentage", "10", Qt::Key_Return, {}, "txtDicsountAmt", "1500.00"},
        {"txtDicsountAmt", "", Qt::Key_Return, {}, "txtNetAmt", "13500"},
        {"txtNetAmt"},
        {"txtAdvance", "2000", Qt::Key_Return, {}, "txtBalAmt", "11500"},
        {"txtBalAmt"},
        {"txtNotes", "", Qt::Key_S, Qt::AltModifier},
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.shown.size() >= 2; }));
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("New Patient Registration Saved "), QStringLiteral("Do You Want to Print")}));
    const qint64 patient = db().scalar(QStringLiteral("SELECT AccountID FROM Account WHERE AccountsGroupID = 56")).toLongLong();
    ASSERT_GT(patient, 0);
    EXPECT_EQ(text(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {patient}), QStringLiteral("1 - asha devi"));
    EXPECT_EQ(number(QStringLiteral("SELECT SUM(Amount1) FROM Ledger WHERE AccountID = ?"), {patient}), 11500);
    admission->close();

    // ---- two treatment bills, from the treatment register's New ------------------------------
    const auto bill = [&](const char* day, const std::vector<Step>& lines) {
        std::vector<Step> steps{{"txtDate", day}, {"txtVchNo"}, {"cboAccountName"}};
        steps.insert(steps.end(), lines.begin(), lines.end());
        steps.push_back({"cboItemName", "", Qt::Key_S, Qt::AltModifier});
        return steps;
    };
    const auto line = [](const char* item, const char* description, const char* qty, const char* net) {
        return std::vector<Step>{{"cboItemName", "", Qt::Key_A, Qt::ControlModifier},
                                 {"cboItemName", item},
                                 {"txtDescriptions", description},
                                 {"txtQty", qty},
                                 {"txtPrice"},
                                 {"txtBasicAmount", "", Qt::Key_Return, {}, "txtSubTotal", net},
                                 {"txtDiscountRate"},
                                 {"txtDiscountAmt"},
                                 {"txtSubTotal"}};
    };
    const std::vector<std::vector<Step>> bills{
        bill("6", [&] {
            std::vector<Step> s = line("Dressing", "morning and evening", "2", "400.00");
            const std::vector<Step> lab = line("Lab Test", "", "1", "350.00");
            s.insert(s.end(), lab.begin(), lab.end());
            return s;
        }()),
        bill("7", line("Dressing", "", "1", "200.00")),
    };
    for (const std::vector<Step>& steps : bills) {
        dialogs.shown.clear();
        dialogs.answer(QMessageBox::Ok);  // "Treatment Entry Saved"
        dialogs.answer(QMessageBox::No);  // "Do You Want to Print"
        auto* treatments = new frmTreatmentRegister;
        {
            ScreenDriver d(treatments);
            ASSERT_TRUE(d.active());
            d.press(Qt::Key_N, Qt::AltModifier);
        }
        auto* t = Screens::find<frmTreatment>();
        ASSERT_NE(t, nullptr);
        walk(t, steps);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.shown.size() >= 2; }));
        EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Treatment Entry Saved"), QStringLiteral("Do You Want to Print")}));
        EXPECT_EQ(t->cmdNew->Caption(), QStringLiteral("&New"));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Treatment'")), 2);
    EXPECT_EQ(number(QStringLiteral("SELECT SUM(Amount1) FROM Ledger WHERE AccountID = ?"), {patient}), 12450);
    EXPECT_EQ(text(QStringLiteral("SELECT OM1 FROM Inventory WHERE AccountID = ? AND ON1 = 1 ORDER BY VoucherID LIMIT 1"), {patient}),
              QStringLiteral("morning and evening"));
    Screens::find<frmTreatment>()->close();

    // ---- the discharge, from the discharge book's New ----------------------------------------
    dialogs.shown.clear();
    dialogs.answer(QMessageBox::Ok);  // "Discharge Saved"
    dialogs.answer(QMessageBox::No);  // "Do You Want to Print"
    auto* discharges = new frmDischargeList;
    {
        ScreenDriver d(discharges);
        ASSERT_TRUE(d.active());
        d.press(Qt::Key_N, Qt::AltModifier);
    }
    auto* settle = Screens::find<frmDischarge>();
    ASSERT_NE(settle, nullptr);
    walk(settle, {
        {"cmdNew", "", Qt::Key_N, Qt::AltModifier},  // the screen opens idle: New opens an entry
        {"txtDate", "9"},
        {"dtpDischargeTime"},
        {"txtPurchaseBillNo", "", Qt::Key_Return, {}, "txtPurchaseBillNo", "1"},
        {"cboAccountName", "", Qt::Key_Return, {}, "txtBalanceAmt", "12450.00"},
        {"txtDiscount", "450", Qt::Key_Return, {}, "txtNetBal", "12000"},
        {"txtReceiptAmt", "", Qt::Key_Tab},
        {"cmdPaymentOptions", "", Qt::Key_Space},
        {"txtCashAmt", "5000"},
        {"txtCardAmt"},
        {"cboCardAccountName1"},
        {"txtCardAmt2"},
        {"cboCardAccountName2"},
        {"txteWalletAmt"},
        {"cboeWalletAccountName"},
        {"txtChequeAmt", "7000", Qt::Key_Return, {}, "txtReceiptAmt", "12000.00"},
        {"cboBankAccountName"},
        {"txtChequeNo", "123456"},
        {"txtBankName", "state bank"},
        {"dtpChequeDate"},
        {"cmdOK", "", Qt::Key_Space, {}, "txtBalanceAmt1", "0.00"},
        {"cmdNew", "", Qt::Key_S, Qt::AltModifier},
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.shown.size() >= 2; }));
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Discharge Saved"), QStringLiteral("Do You Want to Print")}));

    // The patient's account is settled and closed, and the books hold together.
    EXPECT_EQ(number(QStringLiteral("SELECT ROUND(SUM(Amount1), 2) FROM Ledger WHERE AccountID = ?"), {patient}), 0);
    EXPECT_EQ(text(QStringLiteral("SELECT Status FROM Account WHERE AccountID = ?"), {patient}), QStringLiteral("Close"));
    EXPECT_EQ(number(QStringLiteral("SELECT SUM(Amount1) FROM Ledger WHERE AccountID = ? AND TranType = 'Discharge'"), {bank}), 7000);
    EXPECT_EQ(number(QStringLiteral("SELECT SUM(Amount1) FROM Ledger WHERE AccountID = 1 AND TranType = 'Discharge'")), 5000);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM \"Transaction\" WHERE TransactionType = 'Discharge'")), 4);
    expectBooksBalanced(db());
    settle->close();
}

} // namespace
