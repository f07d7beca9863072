#pragma once
// What the outstanding list prints and sends: the staged rows of Outstanding.rpt and
// Outstanding Grouped.rpt, the reminder texts from the 'Outstanding Receivable' template and their
// sending. The program sends the reminders itself, off the screen's thread, and writes each result
// to the SMS log; no queue row is written, since no sender reads one and a request would carry the
// gateway's credentials.

#include "common/SmsGateway.h"
#include "platform/Database.h"
#include "reports/Outstanding.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <vector>

namespace vantrel {

// ---- printing ---------------------------------------------------------------------------------
// "OUTSTANDING RECEIVABLE REPORT AS ON : dd-MM-yyyy" (or PAYABLE).
QString outstandingPrintTitle(OutstandingSide side, const QDate& asOn);


// Stages one row per party, in the order given, under the company's `header` and the title.
// Receivables carry the city (T20), the group shown (T31) and the account's area (T22) and stored
// group (T23): as `accounts` holds them when it prints, when given (for an account no longer there
// both stay unwritten), else the party's own; payables the name, mobile and amount.
void stageOutstanding(Database& registerDb, const QVariantMap& header, OutstandingSide side, const QDate& asOn,
                      const std::vector<OutstandingParty>& parties, Database* accounts = nullptr);
// The grouped receivable list: one row per account (group headers are not staged), T31 the group
// it is listed under.
void stageGroupedOutstanding(Database& registerDb, const QVariantMap& header, OutstandingSide side, const QDate& asOn,
                             const std::vector<OutstandingGroup>& groups);

// ---- reminders --------------------------------------------------------------------------------
// The text of the 'Outstanding Receivable' template when it is switched on, else empty.
QString outstandingSmsTemplate(Database& companyDb);

// "Dear <name> Your Balance is 300.00. Kindly Pay on time. ..." for the WhatsApp window.
QString outstandingWhatsappText(const QString& partyName, double amount, const QString& companyName);

struct PartyReminder {
    qint64 accountId = 0;
    double amount = 0;   // the balance as listed
};

struct SmsReminder {
    QString mobile;      // as the gateway takes it
    QString message;
};

struct ReminderBatch {
    std::vector<SmsReminder> messages;  // in the order given
    int withoutMobile = 0;              // parties left out: no usable mobile number
};

// Fills the template for each party ({Date} the as-on date, {Balance as on Date} its amount, the
// account's address, contact and bank columns, {Name of Company}, {Current Date}); placeholders
// are case-sensitive and filled one after the other in a fixed order, each on the text the one
// before left. A party whose account is gone is left out.
ReminderBatch outstandingReminders(Database& companyDb, const QString& text, const std::vector<PartyReminder>& parties,
                                   const QDate& asOn, const QString& companyName, const QDate& today = QDate::currentDate());

// What the screen says when the SMS gateway is not set up (nothing is sent then).
inline const QString kSmsNotSetUpText =
    QStringLiteral("To Enable sending SMS, make sure you have correctly entered SMS API in Options");

// What the screen says when Send SMS is pressed while its last batch is still being sent (a second
// batch would send every message of the first again).
inline const QString kSmsStillSendingText =
    QStringLiteral("SMS Sending process is still running in the background. Send SMS again when it has finished.");

// Sends each message through the gateway, in order. Safe on a worker thread.
std::vector<SmsResult> sendReminders(const SmsGateway& gateway, const std::vector<SmsReminder>& messages);

} // namespace vantrel
