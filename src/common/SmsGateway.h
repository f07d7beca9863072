#pragma once
// The one SMS sender of the program. Every screen that texts someone goes through here.
//
// On the UI thread (a busy cursor and a small progress dialog while it waits; the SMS log row is
// written afterwards):
//     const SmsResult r = sendSmsFromScreen(this, mobile, message);      // gateway of the open company
//     if (!r.ok) showMessageBox(QMessageBox::Information, QString(), r.message);
//
// On a worker thread (no database, no settings, no widgets touched):
//     const SmsGateway g = currentSmsGateway();                           // read on the UI thread first
//     Worker::start<SmsResult>([g, mobile, text] { return sendSms(g, mobile, text); },
//                              [=](WorkResult<SmsResult> r) { logSms(SmsDb, mobile, text, ...); });
//
// The message is plain text: blanks, '&', '#', '+', '%', line breaks ('\n') and any script go as
// they are; the sender percent-encodes the number and the message. The request URL carries the
// gateway's credentials: it is never logged, shown or put into a result's message.

#include <QDateTime>
#include <QString>
#include <QStringList>

class QWidget;

namespace vantrel {

class Database;

// The three parts of the provider's URL, as the user typed them in the gateway frame. The request
// is part1 + part2 + number + part3 + message.
struct SmsGateway {
    QString part1;
    QString part2;
    QString part3;
    bool configured() const { return !part1.trimmed().isEmpty(); }
    // scheme://host[:port] of part 1, without user, path or query: what may be written down.
    QString host() const;
};

struct SmsResult {
    bool ok = false;     // the gateway answered with a 2xx status: sent
    QString message;     // for a box: the gateway's answer when ok (cut to what a box shows), else what became of the SMS
    QString answer;      // the gateway's answer for the log (credentials blanked, at most kSmsAnswerKept characters)
    long status = 0;     // HTTP status, 0 when none arrived
    bool maybeSent = false;  // some of the request left and no whole answer came back: it may have been sent
};

inline constexpr int kSmsTimeoutMs = 20000;
inline constexpr int kSmsAnswerKept = 1000;

// The gateway of the logged-in company (set at login and by the gateway frame's save).
SmsGateway currentSmsGateway();
// Reads and writes the gateway columns of the company's Options row; the save also makes it the
// current gateway. The second part has a column of its own (SMSPart2), apart from the patient-ID
// prefix in OT9.
SmsGateway readSmsGateway(Database& companyDb);
QString readOwnerMobile(Database& companyDb);
void saveSmsGateway(Database& companyDb, const SmsGateway& gateway, const QString& ownerMobile);

// The mobile number as the gateway gets it: blanks, dashes, dots and brackets dropped; a leading +
// and commas between several numbers kept. Empty when what remains is not digits.
QString smsMobile(const QString& typed);

// The request URL (holds the credentials: only for the HTTP call itself).
QString smsRequestUrl(const SmsGateway& gateway, const QString& mobile, const QString& message);

// Sends one message and waits for the answer (at most `timeoutMs`). Safe on a worker thread.
SmsResult sendSms(const SmsGateway& gateway, const QString& mobile, const QString& message, int timeoutMs = kSmsTimeoutMs);

// A request whose URL its caller laid out itself (the bill window's developer API). The query
// values and the user of `credentials`, the part of the URL that holds them, are blanked out of the
// answer. Safe on a worker thread.
SmsResult sendSmsUrl(const QString& url, const QString& credentials, int timeoutMs = kSmsTimeoutMs);

// `text` with every secret the gateway's address parts hold (the whole address, user and password,
// the path and its segments, the query values) blanked as "****", in whatever spelling the text
// holds it: as typed, percent-encoded or decoded, JSON-escaped, as HTML entities, and the base64 of
// user:password. A value shorter than a few characters is blanked only as the whole value of its
// name ("pwd=ab12", "pwd":"ab12", <pwd>ab12</pwd>), so the ordinary words of an answer stay.
QString blankCredentials(QString text, const QStringList& parts);

// One row of the SMS log (Printing1 of SMS.mdb): day, time ("15:07"), gateway host, result, number,
// message.
// Does nothing when the SMS database is not open.
void logSms(Database& smsDb, const SmsGateway& gateway, const QString& mobile, const QString& message,
            const SmsResult& result, const QDateTime& when = QDateTime::currentDateTime());

// sendSms on a worker while the window waits with a progress dialog (painting goes on). UI thread.
SmsResult sendSmsWaiting(QWidget* parent, const SmsGateway& gateway, const QString& mobile, const QString& message);
// sendSmsUrl on a worker while the window waits, as sendSmsWaiting. UI thread.
SmsResult sendSmsUrlWaiting(QWidget* parent, const QString& url, const QString& credentials);
// sendSmsWaiting with the gateway of the open company, then a row in the SMS log of SmsDb. UI thread.
SmsResult sendSmsFromScreen(QWidget* parent, const QString& mobile, const QString& message);

} // namespace vantrel
