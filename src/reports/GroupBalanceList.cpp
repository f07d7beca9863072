#include "reports/GroupBalanceList.h"

#include "platform/Dates.h"
#include "platform/Money.h"

namespace vantrel {

std::vector<BalanceLine> tranGroupBalances(Database& db, const QString& groupName, const QDate& upTo) {
    // Tran.Date may carry a time of day: "on or before" is "before the day after".
    Recordset rs = db.query(
        QStringLiteral("SELECT a.AccountID, a.AccountName,"
                       " CASE WHEN a.DC = 'D' THEN IFNULL(a.OpBal, 0) ELSE -IFNULL(a.OpBal, 0) END AS op, m.moved"
                       " FROM Account a LEFT JOIN (SELECT AccountID,"
                       " SUM(CASE WHEN DC = 'D' THEN IFNULL(Amount, 0) ELSE -IFNULL(Amount, 0) END) AS moved FROM Tran"
                       " WHERE Date < ? AND PostType = 'Posted' COLLATE NOCASE GROUP BY AccountID) m ON m.AccountID = a.AccountID"
                       " WHERE a.AccountsGroupName = ? COLLATE NOCASE ORDER BY a.AccountName COLLATE NOCASE, a.AccountID"),
        {isoDate(upTo.addDays(1)), groupName.trimmed()});
    std::vector<BalanceLine> out;
    while (rs.next()) {
        const double balance = money::sum({rs.number(QStringLiteral("op")), rs.number(QStringLiteral("moved"))});
        if (balance == 0) continue;
        out.push_back({rs.integer(QStringLiteral("AccountID")), rs.text(QStringLiteral("AccountName")), balance});
    }
    return out;
}

std::vector<QVariantMap> balanceListPrintRows(const QVariantMap& header, const std::vector<BalanceLine>& lines, const QString& heading,
                                              const QDate& asOn) {
    std::vector<QVariantMap> out;
    const QString title = heading + QStringLiteral(" AS ON Date : ") + typedDate(asOn);
    for (const BalanceLine& l : lines) {
        const double balance = money::round(l.balance);
        if (balance == 0) continue;
        QVariantMap m = header;
        m.insert(QStringLiteral("T1"), l.name);
        m.insert(QStringLiteral("N2"), balance > 0 ? balance : 0.0);
        m.insert(QStringLiteral("N3"), balance < 0 ? -balance : 0.0);
        m.insert(QStringLiteral("T17"), title);
        m.insert(QStringLiteral("N1"), static_cast<qint64>(out.size()) + 1);
        out.push_back(std::move(m));
    }
    return out;
}

} // namespace vantrel
