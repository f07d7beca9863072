/*
 * Works out the non-zero balances of one group's accounts and turns a list of balances into rows
 * for printing. The first step resolves the name to a group id and leaves the sums to
 * accountTotals; the second needs no database and takes lines from any source.
 */
#include "reports/GroupBalanceList.h"

#include "accounts/AccountMaster.h"
#include "books/MasterChecks.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "reports/LedgerQuery.h"

namespace vantrel {

std::vector<BalanceLine> groupNameBalances(Database& db, const QString& groupName, const QDate& upTo) {
    // The group spelt as given, else the one of the name by the rule; its accounts by its id, so an
    // older file's twin group ("Clinic Debtors", "CLINIC DEBTORS") keeps its own.
    const std::optional<NamedRow> group = namedRow(db, groupNames(), groupName, QStringLiteral("groups"));
    if (!group) return {};
    Recordset rs = db.query(QStringLiteral("SELECT AccountID FROM Account WHERE AccountsGroupID = ? ORDER BY AccountName COLLATE NOCASE, AccountID"),
                            {group->key});
    std::vector<qint64> ids;
    while (rs.next()) ids.push_back(rs.integer(QStringLiteral("AccountID")));
    std::vector<BalanceLine> out;
    // From and To are the same day: earlier lines fall into the opening, that day's into the
    // period, and the closing holds both. The totals come back in the order of `ids`, which keeps
    // the list by name.
    for (const AccountTotals& t : accountTotals(db, ids, LedgerPeriod(upTo, upTo, Book::Main)))
        if (t.closing != 0) out.push_back({t.accountId, t.accountName, t.closing});
    return out;
}

std::vector<QVariantMap> balanceListPrintRows(const QVariantMap& header, const std::vector<BalanceLine>& lines, const QString& heading,
                                              const QDate& asOn) {
    std::vector<QVariantMap> out;
    const QString title = heading + QStringLiteral(" AS ON Date : ") + typedDate(asOn);
    for (const BalanceLine& l : lines) {
        // Rounding comes before the test, so 0.004 prints no empty row; -250.50 gives N2 0 and N3
        // 250.50.
        const double balance = money::Amount::rounded(l.balance).value();
        if (balance == 0) continue;
        QVariantMap m = header;
        m.insert(QStringLiteral("T1"), l.name);
        m.insert(QStringLiteral("N2"), balance > 0 ? balance : 0.0);
        m.insert(QStringLiteral("N3"), balance < 0 ? -balance : 0.0);
        m.insert(QStringLiteral("T17"), title);
        // Counted from the rows already staged, so skipped lines leave no gap in the numbers.
        m.insert(QStringLiteral("N1"), static_cast<qint64>(out.size()) + 1);
        out.push_back(std::move(m));
    }
    return out;
}

} // namespace vantrel
