#pragma once
// Mail with attachments from the company's own account, over SMTP with TLS from the first byte.

#include "common/Worker.h"
#include "platform/Errors.h"

#include <QString>
#include <QStringList>

namespace vantrel {

// A message that cannot be put together (its attachment cannot be read).
class MailError : public Error {
public:
    using Error::Error;

    static constexpr int FileNotFound = 53;
};

struct MailTransport {
    QString host;                 // setting Mail/SmtpServer
    int port = 465;               // setting Mail/SmtpPort
    QString userName;             // the company's mail address
    QString password;
    int connectTimeoutSeconds = 40;
    QString caFile;               // extra trusted certificate; empty: the system's store
    int totalTimeoutSeconds = 120;  // the whole exchange, from connecting to the server's confirmation
};

// How long a window waits for a send: a little past the exchange's own bound, which stops it.
int mailWaitMs(const MailTransport& transport);

struct MailMessage {
    QString toName, toAddress;
    QString fromName, fromAddress;
    QString subject;
    QString body;                 // sent byte for byte (line breaks as they are)
    QString attachment;           // full path; empty: none
    QStringList moreAttachments;  // further files, each a part of its own after `attachment`
};

struct MailResult {
    bool ok = false;         // the server confirmed the mail (its answer to the final dot)
    QString error;
    bool timedOut = false;   // stopped at its bound, or given up, before the server confirmed it
    bool maybeSent = false;  // the whole message went and no confirmation came back: the server may have it
    bool refused = false;    // the server answered the message's end with a refusal (`error`, its words): not sent
};

// What a sending window says of a send that did not go through, waited for on a worker; empty when
// it was sent.
QString mailTrouble(const WorkResult<MailResult>& sent, const MailTransport& transport);

// The bill window's mail of a bill: to the party's address, the number in the subject, the
// maker's footer after the body.
MailMessage billMail(const QString& billNo, const QString& partyEmail, const QString& companyName, const QString& sender,
                     const QString& attachment, const QString& makerWebsite);
// The preview window's mail of a report: to the address typed once, a subject without a number.
MailMessage reportMail(const QString& toAddress, const QString& companyName, const QString& sender, const QString& attachment);

// The transport of a company: server and port from the settings, the login its mail address and password.
MailTransport companyMailTransport(const QString& sender, const QString& password);

// The message as it goes on the wire (headers with CR LF, body and attachment in base64).
// Throws MailError when an attachment cannot be read.
QByteArray composeMail(const MailMessage& message, const QByteArray& boundary);

MailResult sendMail(const MailTransport& transport, const MailMessage& message);

// The checks, the send and the messages every sending window shows; returns whether it was sent.
bool SendMailmod(const MailMessage& message, const MailTransport& transport);

} // namespace vantrel
