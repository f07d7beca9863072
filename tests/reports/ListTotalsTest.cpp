// The totals beside the lists over hundreds of rows with paise and fractions: each is the exact sum
// of the figures its rows show (money in paise, quantities at their six decimals), where sums of
// doubles showed 35009.9999999999 for a hundred lines of 350.10 and 9.99999999999998 for a hundred
// quantities of 0.1.
#include "../accounts/AccountsFixture.h"
#include "ListReads.h"
#include "ScreenDriver.h"

#include "common/RowsList.h"
#include "common/Screens.h"
#include "ipd/Treatment.h"
#include "ipd/frmTreatmentRegister.h"
#include "opd/OpdBill.h"
#include "opd/OpdVisit.h"
#include "opd/frmOPDBillRegister.h"
#include "opd/frmTransactionRegister.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "reports/SaleSummary.h"
#include "reports/frmSaleSummary.h"

#include <QDateEdit>
#include <QLineEdit>

#include <functional>
#include <utility>
#include <vector>

using namespace vantrel;

namespace list_totals {

// Fills the tables with hundreds of rows of a few repeated figures and compares the totals of four
// lists, and of one print, with sums worked out by hand. rows() clears the tables and calls the
// case's own writer once for each row, and the writers build on voucher() and inventory(), which
// put one figure into a column of the caller's choice. Each case writes its rows before its window
// is opened and read, so a total speaks of that case's figures alone.
class ListTotalsTest : public AccountsFixture {
protected:
    // `times` rows of each figure, dated 10 July 2025, one document each.
    void rows(const std::function<void(qint64 id, double figure)>& add, const std::vector<std::pair<double, int>>& figures) {
        // One transaction spans the clearing and the inserts, and the commit at the end makes them
        // stand. Both tables are emptied because the ids start from 1 again in each case and rows
        // left over would enter the next totals. The ids run on from one figure to the next: 300,
        // 200 and 3 rows take 1 to 503.
        Transaction t(db());
        db().exec(QStringLiteral("DELETE FROM Inventory"));
        db().exec(QStringLiteral("DELETE FROM Voucher"));
        qint64 id = 1;
        for (const auto& [figure, times] : figures)
            for (int i = 0; i < times; ++i) add(id++, figure);
        t.commit();
    }
    // A document whose every searched column holds a value (a register's empty search asks for one).
    void voucher(const QString& kind, qint64 id, const QString& column, double figure) {
        // The column is written into the statement, since a name cannot be bound, and the figure
        // is bound. The column must be one the statement does not name already.
        db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, VchNo, EntryDate, TransactionType, PatientName, address, city, ContactNo1,"
                                 " AccountName, DoctorName, SaleTypeName, Age, %1) VALUES (?, ?, '2025-07-10', ?, 'Asha Devi', 'Mall Road',"
                                 " 'Pune', '98', 'Cash', 'Dr. Rao', 'General', '34', ?)")
                      .arg(column),
                  {id, id, kind, figure});
    }
    // Writes a single line with its own id as VoucherID, so a bill's line and its voucher meet
    // when both are given the same id.
    void inventory(const QString& kind, qint64 id, const QString& column, double figure) {
        db().exec(QStringLiteral("INSERT INTO Inventory (VoucherID, VchNo, EntryDate, TransactionType, ItemID, ItemName, AccountName,"
                                 " MasterPlanName, %1) VALUES (?, ?, '2025-07-10', ?, 1, 'Dressing', 'Asha Devi', 'Dressing', ?)")
                      .arg(column),
                  {id, id, kind, figure});
    }
};

TEST_F(ListTotalsTest, EveryTotalIsTheExactSumOfItsRows) {
    const auto treatment = [this](qint64 id, double amount) { inventory(kTreatmentKind, id, QStringLiteral("Subtotal"), amount); };
    // A sale of an item of its own (a row of the summary each), valued at ten rupees and ten paise a unit.
    const auto sale = [this](qint64 id, double qty) {
        // The amount is rounded for each row before it is stored: 0.333 x 10.1 = 3.3633 becomes
        // 3.36 and 1.125 x 10.1 = 11.3625 becomes 11.36. The total expected is that of the rounded
        // rows, 300 x 3.36 + 200 x 11.36 = 3280.00; the unrounded products would come to 3281.49.
        db().exec(QStringLiteral("INSERT INTO Inventory (VoucherID, VchNo, EntryDate, TransactionType, ItemID, ItemName, Qty, Free, BasicAmount,"
                                 " Subtotal) VALUES (?, ?, '2025-07-10', 'Sale', ?, ?, ?, 0, ?, ?)"),
                  {id, id, id, QStringLiteral("Item %1").arg(id, 4, 10, QLatin1Char('0')), qty, money::round(qty * 10.1),
                   money::round(qty * 10.1)});
    };
    const auto visit = [this](qint64 id, double fee) {
        voucher(kOpdKind, id, QStringLiteral("TotalAmount"), fee);
    };
    // The line and the voucher are written first and then completed from their own amounts, as the
    // shared writers fill one figure each. The 0.05 discount is not taken off the subtotal, so the
    // basic, subtotal and net totals are all the same sum.
    const auto bill = [this](qint64 id, double amount) {
        inventory(kOpdBillKind, id, QStringLiteral("Subtotal"), amount);
        db().exec(QStringLiteral("UPDATE Inventory SET Qty = 0.1, BasicAmount = Subtotal, DiscountAmt = 0.05 WHERE VoucherID = ?"), {id});
        voucher(kOpdBillKind, id, QStringLiteral("TotalAmount"), amount);
        db().exec(QStringLiteral("UPDATE Voucher SET Subtotal = TotalAmount WHERE VoucherID = ?"), {id});
    };
    struct Case {
        const char* label;
        std::function<QWidget*()> open;
        std::function<void(qint64, double)> add;
        std::vector<std::pair<double, int>> figures;
        // Totals are compared as text, so the way a box writes its number counts as well: 35010
        // without decimals in one list, 101.00 with two in another.
        std::vector<std::pair<const char*, const char*>> totals;  // box, text
    };
    // Wraps a getter so that the window comes with July 2025 in its pickers, the month that holds
    // the rows' one date.
    const auto july = [](auto open) {
        return [open] {
            QWidget* w = open();
            w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(QDate(2025, 7, 1));
            w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(QDate(2025, 7, 31));
            return w;
        };
    };
    const auto treatmentRegister = july([] { return Screens::get<frmTreatmentRegister>(false); });
    const auto saleSummary = july([] { return Screens::get<frmSaleSummary>(false); });
    const auto transactionRegister = july([] { return Screens::get<frmTransactionRegister>(false); });
    const auto billRegister = july([] { return Screens::get<frmOPDBillRegister>(false); });
    // The sums by hand: 300 x 0.07 + 200 x 10.1 + 3 x 0.35 = 21 + 2020 + 1.05 = 2042.05 for the
    // mixed treatments, and 300 x 350.10 + 100 x 0.07 = 105037 for the bills, whose 400 discounts
    // of 0.05 make 20. The charges total is 0 because no bill is given any.
    const Case cases[] = {
        {"treatment register, 100 of 350.10", treatmentRegister, treatment, {{350.10, 100}}, {{"txtTotalAmt", "35010"}}},
        {"treatment register, 500 of 120.30", treatmentRegister, treatment, {{120.30, 500}}, {{"txtTotalAmt", "60150"}}},
        {"treatment register, 1000 of 1250.70", treatmentRegister, treatment, {{1250.70, 1000}}, {{"txtTotalAmt", "1250700"}}},
        {"treatment register, paise and tenths", treatmentRegister, treatment, {{0.07, 300}, {10.1, 200}, {0.35, 3}},
         {{"txtTotalAmt", "2042.05"}}},
        // 100 x 0.1, each valued 1.01.
        {"sale summary, tenths", saleSummary, sale, {{0.1, 100}},
         {{"txtV1", "10"}, {"txtV2", "101.00"}, {"txtV5", "10"}, {"txtV6", "101.00"}}},
        // 300 x 0.333 valued 3.36 each and 200 x 1.125 valued 11.36 each.
        {"sale summary, thousandths and eighths", saleSummary, sale, {{0.333, 300}, {1.125, 200}},
         {{"txtV1", "324.9"}, {"txtV2", "3280.00"}, {"txtV5", "324.9"}, {"txtV6", "3280.00"}}},
        {"OPD visits, 400 of 350.10", transactionRegister, visit, {{350.10, 400}}, {{"txtTotal", "140040"}}},
        {"OPD visits, paise", transactionRegister, visit, {{0.07, 300}, {120.3, 500}}, {{"txtTotal", "60171"}}},
        // Each bill: one line of 0.1 at the amount, 0.05 off.
        {"OPD bill register", billRegister, bill, {{350.10, 300}, {0.07, 100}},
         {{"txtV1", "105037"}, {"txtV2", "20"}, {"txtV3", "105037"}, {"txtV4", "105037"}, {"txtV5", "0"}, {"txtV6", "105037"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The rows go in before the window is opened, and the window is closed at the end, so the
        // next case reads its own rows in a window opened for it.
        rows(c.add, c.figures);
        QWidget* w = c.open();
        ScreenDriver s(w);
        ASSERT_TRUE(s.active());
        w->findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
        for (const auto& [box, text] : c.totals) EXPECT_EQ(shownText(w, box), QLatin1String(text)) << box;
        Screens::close(w);
    }
}

// The sale summary's print carries the totals of its rows as exactly as its boxes show them.
TEST_F(ListTotalsTest, TheSaleSummaryPrintCarriesTheExactTotals) {
    // A hundred items, each with a name of its own and so a row of its own, at 0.1 in both
    // quantity and amount. Both columns must come to exactly 10.
    for (int i = 0; i < 100; ++i)
        db().exec(QStringLiteral("INSERT INTO Inventory (VoucherID, ItemID, ItemName, TransactionType, EntryDate, Qty, Free, BasicAmount)"
                                 " VALUES (?, ?, ?, 'Sale', '2025-07-10', 0.1, 0, 0.1)"),
                  {i + 1, i + 1, QStringLiteral("Gauze %1").arg(i + 1, 3, 10, QLatin1Char('0'))});
    SaleSummaryQuery q{QStringLiteral("SALE SUMMARY"), QDate(2025, 7, 1), QDate(2025, 7, 31), {"ItemName", ""}, {"ItemName", ""},
                       QStringLiteral("Itemname Wise (A-Z)"), QStringLiteral("Actual Amount (Basic)")};
    const auto rows = saleSummary(db(), q);
    // Stops the test on a wrong count, as the checks below take the first staged row.
    ASSERT_EQ(rows.size(), 100u);
    const auto staged = saleSummaryPrintRows({}, QStringLiteral("T"), rows);
    // The totals are read from the first staged row. The number is compared for exact equality, so
    // a sum that falls short in its last digits fails, and then its text is compared as well.
    for (const char* column : {"T21", "T25", "T22", "T26"}) {
        EXPECT_EQ(staged.front().value(QLatin1String(column)).toDouble(), 10.0) << column;
        EXPECT_EQ(numberText(staged.front().value(QLatin1String(column)).toDouble()), QStringLiteral("10")) << column;
    }
}

} // namespace list_totals
