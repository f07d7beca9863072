#pragma once
// The owner's daily summary: the day's sales and the cash position, read while the company is still
// open, texted to the owner's mobile afterwards off the UI thread.

#include "platform/Http.h"

#include <QDate>
#include <QString>

namespace vantrel {

class Database;

struct OwnerFigures {
    qint64 cashCount = 0, creditCount = 0, totalCount = 0;
    double cashAmount = 0, creditAmount = 0, totalAmount = 0;
    double openingCash = 0, closingCash = 0;  // account 1; above 0 a debit (cash in hand)
};

OwnerFigures readOwnerFigures(Database& db, const QDate& day);

// The seven lines, joined by line feeds (not yet encoded).
QString ownerSummaryText(const QString& company, const QDate& day, const OwnerFigures& f);

// Everything the send needs (the gateway parts from the session), read on the UI thread: the send itself touches no setting or handle.
struct OwnerSummaryJob {
    QString mobile;
    QString text;
    QString smsPart1, smsPart2, smsPart3;
};

OwnerSummaryJob ownerSummaryJob(Database& db, const QString& company, const QString& mobile, const QDate& day);

// The one place that hands an owner's text to the SMS gateway. Returns the gateway's answer; a
// result with ok false when the gateway is not configured.
HttpResult sendOwnerSms(const OwnerSummaryJob& job);

// Whether the gateway took the message: it answered with a success status.
bool gatewayAccepted(const HttpResult& r);

// Sends the job on a worker; a refusal or failure is logged with the gateway's host only, never the
// address with its credentials. Returns at once.
void sendOwnerSummaryInBackground(const OwnerSummaryJob& job);

// The address with everything but scheme, host and path removed, for logs.
QString redactedAddress(const QString& url);

} // namespace vantrel
