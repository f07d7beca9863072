/*
 * Reads one day's sales and cash position, sets them as a short text and sends it by SMS.
 * ownerSummaryJob does all the reading, so it needs the database open, and puts mobile number,
 * text and gateway into a job that holds no database handle. sendOwnerSummary works from that job
 * alone and can therefore run after the company is closed.
 */
#include "admin/OwnerSummary.h"

#include "books/Posting.h"
#include "common/GuardedAction.h"
#include "platform/Database.h"
#include "platform/Http.h"
#include "platform/Money.h"
#include "reports/LedgerQuery.h"

#include <QtGlobal>

namespace vantrel {

namespace {

struct Sales {
    qint64 count = 0;
    double amount = 0;
};

// An empty terms takes sales of every kind, otherwise only those with exactly that PaymentTerms.
// The day is a half-open range, so an entry with a time of day counts too: 7 March 2025 asks from
// 2025-03-07 up to, but not including, 2025-03-08.
Sales sales(Database& db, const QDate& day, const QString& terms) {
    const QString sql = QStringLiteral("SELECT COUNT(VchNo) AS a, %1 AS b FROM Voucher WHERE TransactionType = 'Sale'"
                                       " AND EntryDate >= ? AND EntryDate < ?%2")
                            .arg(paiseSumSql(QStringLiteral("TotalAmount")),
                                 terms.isEmpty() ? QString() : QStringLiteral(" AND PaymentTerms = ?"));
    // The order follows the question marks in the SQL; terms comes last, and only when its
    // condition was added.
    Params p{day.toString(Qt::ISODate), day.addDays(1).toString(Qt::ISODate)};
    if (!terms.isEmpty()) p.push_back(terms);
    Recordset rs = db.query(sql, p);
    Sales s;
    if (rs.next()) {
        s.count = rs.integer(QStringLiteral("a"));
        s.amount = money::Amount::fromPaise(rs.integer(QStringLiteral("b"))).value();
    }
    return s;
}

} // namespace

OwnerFigures readOwnerFigures(Database& db, const QDate& day) {
    OwnerFigures f;
    const Sales cash = sales(db, day, QStringLiteral("Cash"));
    const Sales credit = sales(db, day, QStringLiteral("Credit"));
    // Queried separately instead of adding cash and credit, so that sales with other payment terms
    // are in the total as well.
    const Sales total = sales(db, day, QString());
    f.cashCount = cash.count;
    f.cashAmount = cash.amount;
    f.creditCount = credit.count;
    f.creditAmount = credit.amount;
    f.totalCount = total.count;
    f.totalAmount = total.amount;
    // The cash in hand counts every row of the cash account, the second book's too.
    const std::vector<AccountTotals> cashBook = accountTotals(db, {kCashAccount}, LedgerPeriod(day, day, Book::Both));
    // When the query gives no row for the cash account, both balances are 0.
    f.openingCash = cashBook.empty() ? 0 : cashBook.front().opening;
    f.closingCash = cashBook.empty() ? 0 : cashBook.front().closing;
    return f;
}

QString ownerSummaryText(const QString& company, const QDate& day, const OwnerFigures& f) {
    return QStringList{QStringLiteral("Co. Name ") + company,
                       QStringLiteral("Date : ") + day.toString(QStringLiteral("dd-MM-yyyy")),
                       QStringLiteral("Cash Sale (%1)  Amt : %2").arg(f.cashCount).arg(money::text(f.cashAmount)),
                       QStringLiteral("Credit Sale (%1)  Amt : %2").arg(f.creditCount).arg(money::text(f.creditAmount)),
                       QStringLiteral("Total Sale (%1)  Amt : %2").arg(f.totalCount).arg(money::text(f.totalAmount)),
                       QStringLiteral(" Op. Bal. ") + money::text(f.openingCash),
                       QStringLiteral(" Clo. Bal. ") + money::text(f.closingCash)}
        .join(QLatin1Char('\n'));
}

OwnerSummaryJob ownerSummaryJob(Database& db, const QString& company, const QString& mobile, const QDate& day) {
    OwnerSummaryJob job;
    job.mobile = mobile;
    job.text = ownerSummaryText(company, day, readOwnerFigures(db, day));
    job.gateway = currentSmsGateway();
    return job;
}

void sendOwnerSummary(const OwnerSummaryJob& job) {
    if (!internetConnected()) return;  // no connection: nothing is sent, nothing is said
    const SmsResult r = sendSmsWaiting(nullptr, job.gateway, job.mobile, job.text);
    if (r.ok) return;
    // The sender's messages never carry the request address, so the host alone is named.
    qWarning("Owner's summary not taken by the SMS gateway %s: %s", qPrintable(job.gateway.host()), qPrintable(r.message));
    // A gateway's success alone is sent: its refusal, and a send that got no answer, are the error box.
    showFailure(Failure{0, r.message, std::nullopt});
}

} // namespace vantrel
