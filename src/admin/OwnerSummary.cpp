#include "admin/OwnerSummary.h"

#include "accounts/BalanceService.h"
#include "common/Session.h"
#include "common/Worker.h"
#include "platform/Database.h"
#include "printing/BillSending.h"

#include <QUrl>
#include <QtGlobal>

namespace vantrel {

namespace {

struct Sales {
    qint64 count = 0;
    double amount = 0;
};

Sales sales(Database& db, const QDate& day, const QString& terms) {
    const QString sql = QStringLiteral("SELECT COUNT(VchNo) AS a, SUM(TotalAmount) AS b FROM Voucher WHERE TransactionType = 'Sale'"
                                       " AND EntryDate >= ? AND EntryDate < ?%1")
                            .arg(terms.isEmpty() ? QString() : QStringLiteral(" AND PaymentTerms = ?"));
    Params p{day.toString(Qt::ISODate), day.addDays(1).toString(Qt::ISODate)};
    if (!terms.isEmpty()) p.push_back(terms);
    Recordset rs = db.query(sql, p);
    Sales s;
    if (rs.next()) {
        s.count = rs.integer(QStringLiteral("a"));
        s.amount = rs.number(QStringLiteral("b"));
    }
    return s;
}

QString amount(double v) { return QString::number(v, 'f', 2); }

} // namespace

OwnerFigures readOwnerFigures(Database& db, const QDate& day) {
    OwnerFigures f;
    const Sales cash = sales(db, day, QStringLiteral("Cash"));
    const Sales credit = sales(db, day, QStringLiteral("Credit"));
    const Sales total = sales(db, day, QString());
    f.cashCount = cash.count;
    f.cashAmount = cash.amount;
    f.creditCount = credit.count;
    f.creditAmount = credit.amount;
    f.totalCount = total.count;
    f.totalAmount = total.amount;
    f.openingCash = GetBalanceBefore(db, QStringLiteral("1"), QStringLiteral("1"), day).value_or(0);
    f.closingCash = GetBalanceAsOf(db, QStringLiteral("1"), QStringLiteral("1"), day).value_or(0);
    return f;
}

QString ownerSummaryText(const QString& company, const QDate& day, const OwnerFigures& f) {
    return QStringList{QStringLiteral("Co. Name ") + company,
                       QStringLiteral("Date : ") + day.toString(QStringLiteral("dd-MM-yyyy")),
                       QStringLiteral("Cash Sale (%1)  Amt : %2").arg(f.cashCount).arg(amount(f.cashAmount)),
                       QStringLiteral("Credit Sale (%1)  Amt : %2").arg(f.creditCount).arg(amount(f.creditAmount)),
                       QStringLiteral("Total Sale (%1)  Amt : %2").arg(f.totalCount).arg(amount(f.totalAmount)),
                       QStringLiteral(" Op. Bal. ") + amount(f.openingCash),
                       QStringLiteral(" Clo. Bal. ") + amount(f.closingCash)}
        .join(QLatin1Char('\n'));
}

OwnerSummaryJob ownerSummaryJob(Database& db, const QString& company, const QString& mobile, const QDate& day) {
    OwnerSummaryJob job;
    job.mobile = mobile;
    job.text = ownerSummaryText(company, day, readOwnerFigures(db, day));
    job.smsPart1 = Session.SmsUrlPart1;
    job.smsPart2 = Session.SmsUrlPart2;
    job.smsPart3 = Session.SmsUrlPart3;
    return job;
}

HttpResult sendOwnerSms(const OwnerSummaryJob& job) {
    Branding gateway;
    gateway.smsPart1 = job.smsPart1;
    gateway.smsPart2 = job.smsPart2;
    gateway.smsPart3 = job.smsPart3;
    const QString url = vendorSmsUrl(gateway, job.mobile, job.text);
    if (url.isEmpty()) return HttpResult{false, 0, {}, QStringLiteral("The SMS gateway is not configured.")};
    return httpGet(url, 30000);
}

bool gatewayAccepted(const HttpResult& r) { return r.ok && r.status >= 200 && r.status < 300; }

QString redactedAddress(const QString& url) {
    const QUrl u(url);
    return u.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemovePath).toString();
}

void sendOwnerSummaryInBackground(const OwnerSummaryJob& job) {
    const QString where = redactedAddress(job.smsPart1);
    Worker::start<HttpResult>([job] { return sendOwnerSms(job); },
                              [where](WorkResult<HttpResult> r) {
                                  if (r.ok() && gatewayAccepted(*r.value)) return;
                                  const QString why = !r.ok() ? r.error
                                                      : r.value->ok ? QStringLiteral("status %1").arg(r.value->status)
                                                                    : r.value->error;
                                  qWarning("Owner's summary not taken by the SMS gateway %s: %s", qPrintable(where), qPrintable(why));
                              },
                              WorkOptions{QString(), 60000, false, nullptr});
}

} // namespace vantrel
