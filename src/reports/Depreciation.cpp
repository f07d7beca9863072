/*
 * Works out the depreciation of each account of group 4. depreciationCheckDate gives the day that
 * splits the additions, depreciationChart reads openings and ledger sums in one query and computes
 * a row per account, and depreciationEntries turns those rows into entries for posting. Sums are
 * added as money amounts, so the columns of a row agree to the paisa.
 */
#include "reports/Depreciation.h"

#include "books/BookRules.h"
#include "platform/Money.h"
#include "platform/Numbers.h"

namespace vantrel {

QString DepreciationRow::opText() const {
    return (opBalEmpty ? QString() : numberText(opBal)) + (debitOpening ? QStringLiteral(" Dr.") : QStringLiteral(" Cr."));
}

QDate depreciationCheckDate(Database& db) {
    QDate start = db.scalar(QStringLiteral("SELECT MIN(StartDate) FROM FinancialYear")).toDate();
    // Without a readable start date the current calendar year serves. A year starting 1 April 2023
    // gives 1 October 2023.
    if (!start.isValid()) start = QDate::currentDate();
    return QDate(start.year(), 10, 1);
}

std::vector<DepreciationRow> depreciationChart(Database& db, const QDate& asOn, const QDate& checkDate) {
    // ISO text sorts as dates do, so the query can compare it. The bound values fill the
    // placeholders in the order B, A, S; the last is the day after asOn, so sales on asOn itself
    // count even with a time of day. asOn limits the sales alone.
    const QString check = checkDate.toString(Qt::ISODate);
    // The chart starts from the opening as typed and reads the lines as typed (DC and Amount).
    Recordset rs = db.query(
        QStringLiteral("SELECT a.AccountID, a.AccountName, a.OpBal, a.DC, a.AnnualDR, %1 AS op, %2 AS b, %3 AS a2, %4 AS s"
                       " FROM Account a LEFT JOIN Ledger l ON l.AccountID = a.AccountID"
                       " WHERE a.AccountsGroupID = 4 GROUP BY a.AccountID ORDER BY a.AccountName COLLATE NOCASE")
            .arg(openingPaiseSql(Opening::Typed, Book::Main, QStringLiteral("a")),
                 paiseSumSql(sideAmountSql(true, QStringLiteral("l.DC"), QStringLiteral("CASE WHEN l.EntryDate < ? THEN l.Amount END"))),
                 paiseSumSql(sideAmountSql(true, QStringLiteral("l.DC"), QStringLiteral("CASE WHEN l.EntryDate >= ? THEN l.Amount END"))),
                 paiseSumSql(sideAmountSql(false, QStringLiteral("l.DC"), QStringLiteral("CASE WHEN l.EntryDate < ? THEN l.Amount END")))),
        {check, check, asOn.addDays(1).toString(Qt::ISODate)});
    const int op = rs.columnIndex(QStringLiteral("op")), before = rs.columnIndex(QStringLiteral("b")),
              after = rs.columnIndex(QStringLiteral("a2")), sold = rs.columnIndex(QStringLiteral("s"));
    std::vector<DepreciationRow> out;
    while (rs.next()) {
        DepreciationRow r;
        r.accountId = rs.integer(QStringLiteral("AccountID"));
        r.account = rs.text(QStringLiteral("AccountName"));
        r.opBal = rs.amount(QStringLiteral("OpBal")).value();
        r.opBalEmpty = rs.isNull(QStringLiteral("OpBal"));
        r.debitOpening = isDebitSide(rs.text(QStringLiteral("DC")));
        // The sums below use the opening signed by DC, not the unsigned opBal.
        const money::Amount o = paiseAt(rs, op), b = paiseAt(rs, before), a = paiseAt(rs, after), s = paiseAt(rs, sold);
        r.rate = rs.number(QStringLiteral("AnnualDR"));
        r.before = b.value();
        r.after = a.value();
        r.sold = s.value();
        const money::Amount total = b + o + a;
        r.total = total.value();
        r.net = (total - s).value();
        // The allotment: each part at its rate rounded half away from zero to the paisa, the
        // additions after the check date at half the rate.
        const auto part = [&](double rate, money::Amount base) { return money::Amount::rounded(rate * base.value() / 100); };
        // With O 100000, B 20000, A 10000, S 5000 and rate 10 the parts are 10000, 2000 and 500:
        // depreciation 12500, net 125000, balance 112500. Sales do not lower the base. Rounding
        // each part matters: 33.34 as both O and B gives 3.33 twice, 6.66, where 66.68 at once
        // would give 6.67.
        const money::Amount depreciation = part(r.rate, o) + part(r.rate, b) + part(r.rate / 2, a);
        r.depreciation = depreciation.value();
        r.balance = (total - s - depreciation).value();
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
