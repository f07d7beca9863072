#pragma once
// The owner's daily summary: the day's sales and the cash position, read while the company is still
// open, texted to the owner's mobile afterwards.

#include "common/SmsGateway.h"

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
    SmsGateway gateway;
};

OwnerSummaryJob ownerSummaryJob(Database& db, const QString& company, const QString& mobile, const QDate& day);

// Sends the job, only while the system reports an internet connection, and returns when the gateway
// has answered or the send has timed out (the windows keep painting meanwhile). A refusal or failure
// is logged with the gateway's host only, never the address with its credentials, and a send that
// got no answer also shows the error box in the sender's words.
void sendOwnerSummary(const OwnerSummaryJob& job);

} // namespace vantrel
