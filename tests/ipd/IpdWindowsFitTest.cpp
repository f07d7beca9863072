// Every in-patient window fits a 1366x768 desk (723 pixels of client height) with its buttons in
// view and keeps the whole of a 50-character name and of 12-digit amounts with paise in its labels
// and read-only boxes; its lists keep their given widths.
#include "DialogScript.h"
#include "IpdFixture.h"
#include "IpdScreenFixture.h"
#include "ScreenDriver.h"
#include "WindowFit.h"

#include "common/Screens.h"
#include "company/SchemaCatalogue.h"
#include "ipd/frmAdmission.h"
#include "ipd/frmAdmissionList.h"
#include "ipd/frmDischarge.h"
#include "ipd/frmDischargeList.h"
#include "ipd/frmTreatment.h"
#include "ipd/frmTreatmentRegister.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>

#include <functional>
#include <utility>
#include <vector>

using namespace vantrel;

namespace {

// Seeds one admission, one discharge and one treatment bill with very long values, then builds six
// in-patient windows over those rows and measures each. A table pairs every window with a function
// that creates and fills it and with the column widths its lists must have. The loop makes one
// window at a time, shows it through ScreenDriver, lets pending events run, checks size, text and
// lists, then deletes it. The rows must be in place before the loop, because the windows are
// filled from them by id or by date range.
const QString kLongName = QStringLiteral("Shrimati Venkatalakshmi Ramasubramanian Iyengar Ji");  // 50 characters
// Twelve digits before the point and two after make 14 significant digits, within the 15 a double
// keeps, so the paise survive.
constexpr double kLongAmount = 123456789012.34;

class IpdWindowsFitTest : public IpdScreenFixture<IpdFixture> {
protected:
};

} // namespace

TEST_F(IpdWindowsFitTest, EveryWindowFitsTheDeskAndShowsItsWholeText) {
    DialogScript dialogs;
    // An admission, a treatment bill line and a discharge with the longest values a desk meets.
    db().exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID, PrintName, city, mobile, ServiceName, WardName,"
                             " BedName, DoctorName, RegdNo, OD1, ON4, ON5, ON6, Status, address, OT1, OT2, OT5, OT6, OT7, PayeeName, ON1, ON2, ON3)"
                             " VALUES (900, ?, 56, ?, 'Pune', '+91 98765 43210', 'Maternity',"
                             " 'General', 'B-102', 'Dr Rao', 123456, '2025-06-05', ?, ?, ?, 'Close',"
                             " 'Flat 12, Sunrise Apartments, MG Road', 'Dr Self', 'AB+', 'CARD-12345678', 'Female', '34',"
                             " 'Nurse Annamma Kuriakose', ?, 10, ?)"),
              {QStringLiteral("123456 - ") + kLongName, kLongName, kLongAmount, kLongAmount, kLongAmount, kLongAmount, kLongAmount});
    // The discharge on account 900; its id 901 is what LoadDischargeForEdit is given below.
    db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, PurchaseBillNo, EntryDate, AccountID, PartyID,"
                             " OD1, ON1, ON2, ValueOfGoods, CommittedAmt, NetCommittedAmt, MarginDiscount, ON12, ON13, ON14)"
                             " VALUES (901, 'Discharge', 123456, '123456', '2025-06-09', 900, 900, '2025-06-05', ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {kLongAmount, kLongAmount, kLongAmount, kLongAmount, kLongAmount, kLongAmount, kLongAmount, kLongAmount, kLongAmount});
    // The discharge's bill line carries 902 and 123456, the id and number of the treatment voucher
    // inserted next, so those must change together. The table name is quoted because TRANSACTION
    // is an SQL keyword.
    db().exec(QStringLiteral("INSERT INTO \"Transaction\" (VoucherID, TransactionType, VchNo, ON1, ON2, Date, ItemName, Qty, Price, Subtotal)"
                             " VALUES (901, 'Discharge', 123456, 902, 123456, '2025-06-06', 'Physiotherapy', 1, ?, ?)"),
              {kLongAmount, kLongAmount});
    // The stored name has the number in front, "123456 - " and then the 50 characters, so 59 in
    // all.
    db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, PurchaseBillNo, EntryDate, AccountID, AccountName)"
                             " VALUES (902, 'Treatment', 123456, '123456', '2025-06-06', 900, ?)"),
              {QStringLiteral("123456 - ") + kLongName});
    db().exec(QStringLiteral("INSERT INTO Inventory (VoucherID, TransactionType, VchNo, EntryDate, AccountID, AccountName, MasterPlanName,"
                             " OM1, Qty, Price, BasicAmount, DiscountAmt, Subtotal, ON1) VALUES (902, 'Treatment', 123456, '2025-06-06', 900, ?,"
                             " 'Physiotherapy', 'Twice daily', 1, ?, ?, ?, ?, 1)"),
              {QStringLiteral("123456 - ") + kLongName, kLongAmount, kLongAmount, kLongAmount, kLongAmount});

    // The lists keep their given widths, long values and all.
    using GivenWidths = std::vector<std::pair<const char*, std::vector<int>>>;
    // Shared by the LvSearch lists of the treatment and discharge windows, so a change here alters
    // what both must show.
    const std::vector<int> search = {0, 3200, 1000, 1800, 0, 1000, 1300};
    struct Window {
        const char* name;
        // Runs only when the loop reaches its window. The caller owns the widget returned and
        // deletes it.
        std::function<QWidget*()> make;
        GivenWidths lists;
    };
    // The seeded dates, 5, 6 and 9 June, all lie inside this range, so the date-filtered lists
    // have rows to measure.
    const QDate from(2025, 6, 1), to(2025, 6, 30);
    const Window windows[] = {
        {"frmAdmission",
         [&] {
             auto* w = new frmAdmission;
             w->LoadAdmissionForEdit(900);
             return w;
         },
         {}},
        {"frmAdmissionList",
         [&] {
             auto* w = new frmAdmissionList;
             w->dtpFromDate->setDate(from);
             w->dtpToDate->setDate(to);
             w->LvLoad1();
             w->Lv1->setCurrentRow(0);
             // The signal is emitted by hand, so whatever the window connects to a click on the
             // first row runs without a mouse event.
             emit w->Lv1->clicked(w->Lv1->model()->index(0, 0));
             return w;
         },
         {{"Lv1", {900, 0, 700, 3000, 1500, 1500, 1800, 1000, 1000, 1200, 1200, 1200}}}},
        {"frmTreatment",
         [] {
             auto* w = new frmTreatment;
             w->LoadTreatmentForEdit(902);
             return w;
         },
         {{"Lv1", {0, 3900, 3190, 1000, 1150, 1300, 900, 1390, 1850, 0, 0}}, {"LvSearch", search}}},
        {"frmTreatmentRegister",
         [&] {
             auto* w = new frmTreatmentRegister;
             w->dtpFromDate->setDate(from);
             w->dtpToDate->setDate(to);
             w->Lvwload();
             return w;
         },
         {{"lv1", {0, 1500, 1400, 5000, 3000, 2000, 1800}}}},
        {"frmDischarge",
         [] {
             auto* w = new frmDischarge;
             w->LoadDischargeForEdit(901);
             return w;
         },
         {{"Lv1", {0, 1200, 900, 1800, 0, 0, 0, 950}}, {"LvSearch", search}}},
        {"frmDischargeList",
         [&] {
             auto* w = new frmDischargeList;
             w->dtpFromDate->setDate(from);
             w->dtpToDate->setDate(to);
             w->LvLoad1();
             emit w->Lv1->clicked(w->Lv1->model()->index(0, 0));
             return w;
         },
         {{"Lv1", {1000, 0, 900, 0, 1000, 3000, 2000, 1500, 2000, 1200, 1200, 1200}}}},
    };
    for (const Window& win : windows) {
        SCOPED_TRACE(win.name);
        QWidget* w = win.make();
        ScreenDriver d(w);
        ASSERT_TRUE(d.active());
        // Delivers queued show and layout events first, so the sizes below are the settled ones.
        QCoreApplication::processEvents();
        EXPECT_LE(w->width(), 1366);
        EXPECT_LE(w->height(), 723);
        // The least height the contents ask for must fit too, not just the height the window has
        // now.
        EXPECT_LE(w->minimumSizeHint().height(), 723) << w->minimumSizeHint().height();
        // With VANTREL_SHOTS set to an existing folder, each window is also saved there as a
        // picture, such as frmDischarge.png; unset or empty, nothing is written.
        if (!qEnvironmentVariableIsEmpty("VANTREL_SHOTS"))
            w->grab().save(qEnvironmentVariable("VANTREL_SHOTS") + QLatin1Char('/') + QLatin1String(win.name) + QStringLiteral(".png"));
        const QStringList f = windowFitFaults(w, nullptr, true);
        EXPECT_TRUE(f.isEmpty()) << f.join(QLatin1Char('\n')).toStdString();
        for (const auto& [list, twips] : win.lists) {
            // Looked up by object name, which is case-sensitive: the register's list is "lv1", the
            // others "Lv1".
            auto* view = w->findChild<QTreeView*>(QLatin1String(list));
            ASSERT_NE(view, nullptr) << list;
            EXPECT_EQ(givenWidthFaults(view, twips), QStringList()) << list;
        }
        w->close();
        // Deleted before the next window is made, so no two of them are open together.
        delete w;
    }
}
