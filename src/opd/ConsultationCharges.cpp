/*
 * Works out what a consultation costs, how far the receipt covers it and whether that split may be
 * saved. checkSplit takes its balance from chargeTotals, so it judges the same figures a panel
 * shows for the same entry. Both pick lists come from one account query run with different groups.
 */
#include "opd/ConsultationCharges.h"

#include "platform/Money.h"
#include "platform/Numbers.h"

namespace vantrel {

namespace {

const QString kNoCardAccount = QStringLiteral(
    "No Account has been Selected against Card Payment\r\nSelect Your Bank Account in which card Payment will be deposited");
const QString kNoCreditAccount = QStringLiteral("No Account has been Selected against credit amount");

// The two groups are bound twice: once for accounts directly in them, once for accounts in groups
// one level below. Accounts deeper in the tree are not found.
std::vector<IdName> accountsUnder(Database& db, qint64 groupA, qint64 groupB) {
    Recordset rs = db.query(QStringLiteral(
                                "SELECT AccountID, AccountName FROM Account WHERE AccountsGroupID IN (?, ?) OR AccountsGroupID IN"
                                " (SELECT AccountsGroupID FROM AccountsGroup WHERE UnderGroupID IN (?, ?))"
                                " ORDER BY AccountName COLLATE NOCASE, AccountID"),
                            {groupA, groupB, groupA, groupB});
    std::vector<IdName> out;
    while (rs.next()) out.push_back({rs.integer(QStringLiteral("AccountID")), rs.text(QStringLiteral("AccountName"))});
    return out;
}

} // namespace

ChargeTotals chargeTotals(const ChargesEntry& e) {
    ChargeTotals t;
    money::Total sub;
    for (const ServiceLine& l : e.services) sub += l.amount;
    t.subtotal = sub.value();
    t.count = static_cast<int>(e.services.size());
    t.total = money::sum({t.subtotal, -e.discount});
    const PaymentSplit& s = e.split;
    t.adjusted = money::sum({s.cash, s.card, s.eWallet, s.cheque, s.credit});
    // Lines of 500 with a discount of 50 give a total of 450; 300 cash and 100 by card then leave
    // 50.
    t.balance = money::sum({t.total, -t.adjusted});
    return t;
}

double discountForPercentage(double subtotal, double percentage) {
    return money::round(percentage * subtotal / 100.0);
}

std::optional<SplitProblem> checkSplit(const ChargesEntry& e) {
    const PaymentSplit& s = e.split;
    const ChargeTotals t = chargeTotals(e);
    if (s.card > 0 && s.cardAccount.name.isEmpty()) return SplitProblem{kNoCardAccount, QStringLiteral("txtCardAmt")};
    if (s.eWallet > 0 && s.eWalletAccount.name.isEmpty())
        return SplitProblem{kNoCardAccount, QStringLiteral("cboeWalletAccountName")};
    if (s.cheque > 0 && s.bankAccount.name.isEmpty()) return SplitProblem{kNoCardAccount, QStringLiteral("cboBankAccountName")};
    if (s.credit > 0 && s.creditAccount.name.isEmpty()) return SplitProblem{kNoCreditAccount, QStringLiteral("cboPaymentMode")};
    // An unpaid rest needs an account to owe it: 450 with 400 paid is refused until one is picked,
    // while change given back, a balance below 0, passes.
    if (t.balance > 0 && s.creditAccount.name.isEmpty()) return SplitProblem{kNoCreditAccount, QStringLiteral("cboPaymentMode")};
    return std::nullopt;
}

std::vector<IdName> bankTypeAccounts(Database& db) { return accountsUnder(db, 12, 28); }
std::vector<IdName> creditAccounts(Database& db) { return accountsUnder(db, 16, 17); }

} // namespace vantrel
