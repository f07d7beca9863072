// The side of an opening or a line is a debit only when it holds "D" exactly, letter case counting,
// although DC is a case-blind column: "d" is a credit for the balance service, the repair of the
// signed figures and the trial balances alike.
#include "../accounts/AccountsFixture.h"

#include "Books.h"

#include "books/BalanceService.h"
#include "books/BookRules.h"
#include "company/RepairActions.h"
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
