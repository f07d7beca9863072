// The side of an opening or a line is a debit only when it holds "D" exactly, letter case counting,
// although DC is a case-blind column: "d" is a credit for the balance service, the repair of the
// signed figures and the trial balances alike.
#include "../accounts/AccountsFixture.h"

#include "Books.h"

#include "books/BalanceService.h"
#include "books/BookRules.h"
#include "company/RepairActions.h"
#include "ipd/Discharge.h"
#include "reports/CashBook.h"
#include "reports/Depreciation.h"
#include "reports/LedgerQuery.h"
#include "reports/FinalAccounts.h"

#include <algorithm>

using namespace vantrel;

namespace {

class ExactSideTest : public AccountsFixture {};

struct SideCase {
    QVariant dc;
    int sign;  // +1 a debit, -1 a credit
};

const finals::TrialRow* sideRowOf(const std::vector<finals::TrialRow>& rows, qint64 id) {
    const auto it = std::find_if(rows.begin(), rows.end(), [id](const finals::TrialRow& r) { return r.accountId == id; });
    return it == rows.end() ? nullptr : &*it;
}

} // namespace

TEST_F(ExactSideTest, OnlyCapitalDIsADebitInEveryBookFigure) {
    const SideCase sides[] = {{QStringLiteral("D"), 1},  {QStringLiteral("d"), -1}, {QStringLiteral("C"), -1},
                              {QStringLiteral(""), -1},  {QVariant(), -1},          {QStringLiteral("x"), -1}};
    const QDate day(2025, 6, 1);
    qint64 id = 700;
    for (const SideCase& s : sides) {
        // The opening 500 and a line of 40 on the same side; the signed figures written as if every
        // "d" were a debit, so that the repair has to put them right (a line without a side keeps
        // its signed amount: it holds the credit already).
        account(id, QStringLiteral("Side %1").arg(id), 16, 500, s.dc, 500);
        db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, VchNo, TransactionType, EntryDate) VALUES (?, ?, 'Journal', ?)"),
                  {id, id, day.toString(Qt::ISODate)});
        db().exec(QStringLiteral("INSERT INTO Ledger (VoucherID, EntryDate, AccountID, Amount, DC, Amount1, ON5) VALUES (?, ?, ?, 40, ?, ?, 0)"),
                  {id, day.toString(Qt::ISODate), id, s.dc, s.dc.isNull() ? -40 : 40});
        // The cash side of the same voucher, already as the repair will leave it.
        db().exec(QStringLiteral("INSERT INTO Ledger (VoucherID, EntryDate, AccountID, Amount, DC, Amount1, ON5) VALUES (?, ?, 1, 40, ?, ?, 0)"),
                  {id, day.toString(Qt::ISODate), s.sign > 0 ? "C" : "D", -40.0 * s.sign});
        ++id;
    }

    // The balance service signs the typed opening by its side.
    UpdateAllAccountBalances(db(), day.addDays(-1));
    // The repair signs the openings and the lines the same way.
    repairUpdateGroups(db());
    const finals::TrialBalance closing = finals::closingTrial(db(), day);
    const finals::TrialBalance opening = finals::openingTrial(db());
    const finals::GroupedTrial grouped = finals::closingTrialGrouped(db(), day);
    std::vector<finals::TrialRow> groupedRows;
    for (const finals::TrialGroup& g : grouped.groups) groupedRows.insert(groupedRows.end(), g.accounts.begin(), g.accounts.end());

    id = 700;
    for (const SideCase& s : sides) {
        SCOPED_TRACE(s.dc.isNull() ? std::string("Null") : '"' + s.dc.toString().toStdString() + '"');
        EXPECT_EQ(number(QStringLiteral("SELECT Amount1 FROM Account WHERE AccountID = ?"), {id}), 500.0 * s.sign);
        EXPECT_EQ(number(QStringLiteral("SELECT OpBal1 FROM Account WHERE AccountID = ?"), {id}), 500.0 * s.sign);
        EXPECT_EQ(number(QStringLiteral("SELECT Amount1 FROM Ledger WHERE AccountID = ?"), {id}), 40.0 * s.sign);
        EXPECT_EQ(*GetBalance(db(), QString::number(id), QStringLiteral("1")), 540.0 * s.sign);
        EXPECT_EQ(partyBalanceText(db(), QStringLiteral("Side %1").arg(id)),
                  s.sign > 0 ? QStringLiteral("(Bal = 540.00 Dr.)") : QStringLiteral("(Bal = 540.00 Cr.)"));
        const struct {
            const char* view;
            const std::vector<finals::TrialRow>& rows;
            double amount;
        } views[] = {{"closing", closing.rows, 540}, {"opening", opening.rows, 500}, {"grouped", groupedRows, 540}};
        for (const auto& v : views) {
            SCOPED_TRACE(v.view);
            const finals::TrialRow* r = sideRowOf(v.rows, id);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->debit, s.sign > 0 ? v.amount : 0);
            EXPECT_EQ(r->credit, s.sign > 0 ? 0 : v.amount);
        }
        ++id;
    }
    expectBooksBalanced(db());
}

// The reports that sum a book by side (the cash book's days and months, a patient's balance, the
// depreciation chart, the day-wise ledger) take the side by the same rule as the signed figures:
// a "d" or any other side is a credit, never a debit nor left out.
TEST_F(ExactSideTest, ReportsSummingBySideTakeOnlyCapitalDAsADebit) {
    const SideCase sides[] = {{QStringLiteral("D"), 1},  {QStringLiteral("d"), -1}, {QStringLiteral("C"), -1},
                              {QStringLiteral("c"), -1}, {QStringLiteral(""), -1},  {QStringLiteral("x"), -1}};
    constexpr qint64 asset = 750;
    account(asset, QStringLiteral("Machine"), 4, 0, QStringLiteral("D"), 0);
    db().exec(QStringLiteral("DELETE FROM Ledger WHERE AccountID = ?"), {kCashAccount});
    const double cashOpening = loadCashSummary(db(), QDate(2025, 6, 1), QDate(2025, 6, 30)).opening;
    QDate day(2025, 6, 1);
    qint64 voucher = 800;
    for (const SideCase& s : sides) {
        for (qint64 accountId : {kCashAccount, asset})
            db().exec(QStringLiteral("INSERT INTO Ledger (VoucherID, EntryDate, AccountID, Amount, DC, Amount1, ON5) VALUES (?, ?, ?, 40, ?, ?, 0)"),
                      {voucher, day.toString(Qt::ISODate), accountId, s.dc, 40.0 * s.sign});
        day = day.addDays(1);
        ++voucher;
    }
    const double debits = 40, credits = 40 * 5;

    const CashSummaryResult cash = loadCashSummary(db(), QDate(2025, 6, 1), QDate(2025, 6, 30));
    ASSERT_EQ(cash.days.size(), std::size(sides));
    for (size_t i = 0; i < cash.days.size(); ++i) {
        SCOPED_TRACE('"' + sides[i].dc.toString().toStdString() + '"');
        EXPECT_EQ(cash.days[i].receipt, sides[i].sign > 0 ? 40 : 0);
        EXPECT_EQ(cash.days[i].payment, sides[i].sign > 0 ? 0 : 40);
    }
    EXPECT_EQ(cash.closing, cashOpening + debits - credits);

    const MonthlySummaryResult months = loadMonthlySummary(db(), asset, QDate(2025, 4, 1), QDate(2026, 3, 31));
    ASSERT_EQ(months.months.size(), 12u);
    EXPECT_EQ(months.months[2].debit, debits);  // June
    EXPECT_EQ(months.months[2].credit, credits);

    const PatientBalance owed = patientBalance(db(), asset);
    EXPECT_EQ(owed.debit, debits);
    EXPECT_EQ(owed.credit, credits);

    const std::vector<DepreciationRow> chart = depreciationChart(db(), QDate(2025, 6, 30), QDate(2025, 9, 30));
    const auto machine = std::find_if(chart.begin(), chart.end(), [](const DepreciationRow& r) { return r.accountId == asset; });
    ASSERT_NE(machine, chart.end());
    EXPECT_EQ(machine->before, debits);
    EXPECT_EQ(machine->sold, credits);

    const AccountLedger days = dayWiseLedger(db(), asset, LedgerPeriod(QDate(2025, 6, 1), QDate(2025, 6, 30), Book::Both));
    ASSERT_EQ(days.lines.size(), std::size(sides));
    for (size_t i = 0; i < days.lines.size(); ++i) EXPECT_EQ(days.lines[i].isDebit, sides[i].sign > 0) << i;
    EXPECT_EQ(days.closing, debits - credits);
}
