#pragma once
// Reading the SMS log (Printing1 of SMS.mdb); logSms in SmsGateway.h writes it.

#include <QDate>
#include <QString>

#include <vector>

namespace vantrel {

class Database;

struct SmsLogRow {
    QDate day;
    QString time;
    QString sentTo;
    QString message;
    QString result;
};

// The messages of the days from `from` to `to`, both included, in date order.
std::vector<SmsLogRow> listSmsLog(Database& smsDb, const QDate& from, const QDate& to);

} // namespace vantrel
