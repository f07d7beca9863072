#include "reports/Depreciation.h"

#include "accounts/Posting.h"
#include "platform/Money.h"

namespace vantrel {

namespace {

constexpr qint64 kDepreciationAccount = 18;
const QString kJournal = QStringLiteral("Journal");
const QString kDepreciationMark = QStringLiteral("Depriciation");

QString plain(double v) { return QString::number(v, 'g', 15); }

} // namespace

QString DepreciationRow::opText() const {
    return plain(opBal) + (debitOpening ? QStringLiteral(" Dr.") : QStringLiteral(" Cr."));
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

int postDepreciation(Database& db, const std::vector<DepreciationRow>& rows, const QDate& asOn, const LoginUser& user) {
    if (!db.scalar(QStringLiteral("SELECT 1 FROM Account WHERE AccountID = ?"), {kDepreciationAccount}).isValid())
        throw PostingRefused(QStringLiteral("Depreciation account (18) not found. No entry posted."));
    for (const DepreciationRow& r : rows)
        if (money::round(r.depreciation) < 0)
            throw PostingRefused(QStringLiteral("Dep. Amt of %1 is negative. No entry posted.").arg(r.account));
    const QString date = asOn.toString(Qt::ISODate);
    Transaction tx(db);
    int posted = 0;
    for (const DepreciationRow& r : rows) {
        if (money::round(r.depreciation) == 0) continue;
        if (db.scalar(QStringLiteral("SELECT 1 FROM Ledger WHERE AccountID = ? AND TranType = ? AND OT5 = ?"
                                     " AND EntryDate >= ? AND EntryDate < ?"),
                      {r.accountId, kJournal, kDepreciationMark, date, asOn.addDays(1).toString(Qt::ISODate)})
                .isValid())
            throw PostingRefused(QStringLiteral("Depreciation of %1 is already posted for %2. No entry posted.")
                                     .arg(r.account, asOn.toString(QStringLiteral("dd-MM-yyyy"))));
        const QString narration = QStringLiteral("Dep @ ") + plain(r.rate);
        VoucherDocument doc;
        doc.header.kind = kJournal;
        doc.header.vchNo = db.scalar(QStringLiteral("SELECT IFNULL(MAX(VchNo), 0) + 1 FROM Voucher WHERE TransactionType = ?"),
                                     {kJournal}).toLongLong();
        doc.header.entryDate = asOn;
        doc.header.user = user;
        doc.lines.push_back(PostingLine::credit(r.accountId, r.depreciation).withNarration(narration).withOtherSide(kDepreciationMark));
        doc.lines.push_back(PostingLine::debit(kDepreciationAccount, r.depreciation).withNarration(narration).withOtherSide(r.account));
        postVoucher(db, doc);
        ++posted;
    }
    tx.commit();
    return posted;
}

} // namespace vantrel
