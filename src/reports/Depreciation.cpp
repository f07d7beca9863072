#include "reports/Depreciation.h"

#include "platform/Money.h"
#include "platform/Numbers.h"

namespace vantrel {

QString DepreciationRow::opText() const {
    return numberText(opBal) + (debitOpening ? QStringLiteral(" Dr.") : QStringLiteral(" Cr."));
}

QDate depreciationCheckDate(Database& db) {
    QDate start = db.scalar(QStringLiteral("SELECT MIN(StartDate) FROM FinancialYear")).toDate();
    if (!start.isValid()) start = QDate::currentDate();
    return QDate(start.year(), 10, 1);
}

std::vector<DepreciationRow> depreciationChart(Database& db, const QDate& asOn, const QDate& checkDate) {
    const QString check = checkDate.toString(Qt::ISODate);
    Recordset rs = db.query(
        QStringLiteral("SELECT a.AccountID, a.AccountName, a.OpBal, a.DC, a.AnnualDR,"
                       " SUM(CASE WHEN l.Amount1 > 0 AND l.EntryDate < ? THEN l.Amount1 END) AS b,"
                       " SUM(CASE WHEN l.Amount1 > 0 AND l.EntryDate >= ? THEN l.Amount1 END) AS a2,"
                       " SUM(CASE WHEN l.Amount1 < 0 AND l.EntryDate < ? THEN -l.Amount1 END) AS s"
                       " FROM Account a LEFT JOIN Ledger l ON l.AccountID = a.AccountID"
                       " WHERE a.AccountsGroupID = 4 GROUP BY a.AccountID ORDER BY a.AccountName COLLATE NOCASE"),
        {check, check, asOn.addDays(1).toString(Qt::ISODate)});
    std::vector<DepreciationRow> out;
    while (rs.next()) {
        DepreciationRow r;
        r.accountId = rs.integer(QStringLiteral("AccountID"));
        r.account = rs.text(QStringLiteral("AccountName"));
        r.opBal = rs.number(QStringLiteral("OpBal"));
        r.debitOpening = rs.text(QStringLiteral("DC")) == QLatin1String("D");
        const double o = r.debitOpening ? r.opBal : -r.opBal;
        r.rate = rs.number(QStringLiteral("AnnualDR"));
        r.before = money::round(rs.number(QStringLiteral("b")));
        r.after = money::round(rs.number(QStringLiteral("a2")));
        r.sold = money::round(rs.number(QStringLiteral("s")));
        r.total = money::sum({r.before, o, r.after});
        r.net = money::round(r.total - r.sold);
        r.depreciation = money::sum({money::round(r.rate * o / 100), money::round(r.rate * r.before / 100),
                                     money::round(r.rate / 2 * r.after / 100)});
        r.balance = money::round(r.net - r.depreciation);
        out.push_back(r);
    }
    return out;
}

std::vector<DepreciationEntry> depreciationEntries(const std::vector<DepreciationRow>& rows) {
    std::vector<DepreciationEntry> out;
    out.reserve(rows.size());
    for (const DepreciationRow& r : rows) out.push_back({r.accountId, r.account, r.rate, r.depreciation});
    return out;
}

} // namespace vantrel
