/*
 * Composes a MIME mail, sends it by SMTP through libcurl and tells the user how it went.
 * SendMailmod checks the addresses and runs sendMail on a worker; that composes the whole text
 * first, makes one watched exchange and judges from what was written and answered whether the mail
 * went, may have gone or did not go. mailTrouble puts the outcome into words, an empty text
 * meaning success. The doubtful outcome is kept apart all the way, because sending again could
 * then deliver the mail twice.
 */
#include "printing/Mail.h"

#include "common/Session.h"
#include "common/SmsGateway.h"
#include "common/Worker.h"
#include "platform/Http.h"
#include "platform/OwnFiles.h"
#include "platform/Settings.h"
#include "printing/Prompts.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QUuid>
#include <curl/curl.h>
#include <cstdlib>

namespace vantrel {

namespace {

// Header values never carry line breaks: a typed address cannot add headers of its own.
QString headerSafe(QString v) {
    v.remove(QLatin1Char('\r'));
    v.remove(QLatin1Char('\n'));
    return v;
}

// Callers put the address between angle brackets, and one inside it would end it early. The
// headers and the SMTP envelope both use this form, so they name the same address.
QString addressSafe(QString v) {
    v = headerSafe(v);
    v.remove(QLatin1Char('<'));
    v.remove(QLatin1Char('>'));
    return v.trimmed();
}

// For display names and file names. Plain ASCII stays readable; characters with a meaning in an
// address header force the encoded form as well, so "A, B" is encoded because its comma would
// separate two addresses.
QByteArray encodedWord(const QString& text) {
    const QString t = headerSafe(text);
    bool plain = true;
    for (QChar c : t)
        if (c.unicode() < 32 || c.unicode() > 126 || QStringLiteral("\"<>()[]:;@\\,=?").contains(c)) plain = false;
    if (plain) return t.toLatin1();
    return "=?UTF-8?B?" + t.toUtf8().toBase64() + "?=";
}

// A subject is free text, so punctuation may stay: "Invoice No. : 12" goes out as typed. Only
// control characters and those beyond ASCII force the encoding.
QByteArray subjectWord(const QString& text) {
    const QString t = headerSafe(text);
    bool ascii = true;
    for (QChar c : t)
        if (c.unicode() < 32 || c.unicode() > 126) ascii = false;
    return ascii ? t.toLatin1() : "=?UTF-8?B?" + t.toUtf8().toBase64() + "?=";
}

// MIME allows at most 76 characters on a base64 line, which is 57 bytes of data: 58 bytes make 80
// characters, so one full line and one of 4. Empty data gives no line.
QByteArray base64Lines(const QByteArray& data) {
    const QByteArray b64 = data.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < b64.size(); i += 76) out += b64.mid(i, 76) + "\r\n";
    return out;
}

QString providerDomain() { return Settings::get(QStringLiteral("Mail/ProviderDomain"), QStringLiteral("@gmail.com")).toString(); }
QString exampleAddress() { return Settings::get(QStringLiteral("Mail/ExampleAddress"), QStringLiteral("yourname@gmail.com")).toString(); }

} // namespace

MailMessage billMail(const QString& billNo, const QString& partyEmail, const QString& companyName, const QString& sender,
                     const QString& attachment, const QString& makerWebsite) {
    // Line breaks of the body are single carriage returns.
    return {QStringLiteral("Hello"), partyEmail, companyName, sender, QStringLiteral("Kindly Find Attached herewith Invoice No. :") + billNo,
            QStringLiteral("Kindly Find Attached herewith Invoice No. :\r\r......Mail Sent Via Quorvix |   A Complete Business Solution  By ") +
                makerWebsite,
            attachment};
}

MailMessage reportMail(const QString& toAddress, const QString& companyName, const QString& sender, const QString& attachment) {
    return {QStringLiteral("Hello"), toAddress, companyName, sender, QStringLiteral("Kindly Find Attached herewith "),
            QStringLiteral("Kindly Find Attached here with\r\r......"), attachment};
}

// The sender's address is also the login name. sendMail speaks TLS from the first byte, so a port
// set here must be one that expects this, as 465 does.
MailTransport companyMailTransport(const QString& sender, const QString& password) {
    MailTransport t;
    t.host = Settings::get(QStringLiteral("Mail/SmtpServer"), QStringLiteral("smtp.gmail.com")).toString();
    t.port = Settings::get(QStringLiteral("Mail/SmtpPort"), 465).toInt();
    t.userName = sender;
    t.password = password;
    return t;
}

// Builds the whole message in memory. An attachment that cannot be read throws, so no mail goes
// out without one of its files. The boundary must not occur in the contents; every part is base64,
// which has no "_" or "-", so the one sendMail makes cannot.
QByteArray composeMail(const MailMessage& m, const QByteArray& boundary) {
    QByteArray out;
    out += "From: " + encodedWord(m.fromName) + "<" + addressSafe(m.fromAddress).toUtf8() + ">\r\n";
    out += "To: " + encodedWord(m.toName) + "<" + addressSafe(m.toAddress).toUtf8() + ">\r\n";
    out += "Subject: " + subjectWord(m.subject) + "\r\n";
    const QDateTime now = QDateTime::currentDateTime();
    // In minutes: India's 19800 seconds give 330, written +0530. Sign and size are split, so that
    // -210 becomes -0330.
    const int offset = now.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'));
    // The C locale keeps day and month names English, as mail headers require, whatever language
    // the system uses.
    out += "Date: " + QLocale::c().toString(now, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1() + zone.toLatin1() + "\r\n";
    out += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@vantrel>\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + "\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    out += base64Lines(m.body.toUtf8());
    QStringList files = m.moreAttachments;
    // The main attachment comes before the further ones.
    if (!m.attachment.isEmpty()) files.prepend(m.attachment);
    for (const QString& path : files) {
        QFile f(path);
        if (!openToRead(f, path))
            throw MailError(MailError::FileNotFound, QStringLiteral("The attachment cannot be read: %1").arg(path));
        const QByteArray name = encodedWord(QFileInfo(path).fileName());
        const bool pdf = path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
        out += "--" + boundary + "\r\n";
        out += QByteArray("Content-Type: ") + (pdf ? "application/pdf" : "application/octet-stream") + "; name=\"" + name + "\"\r\n";
        out += "Content-Disposition: attachment; filename=\"" + name + "\"\r\n";
        out += "Content-Transfer-Encoding: base64\r\n\r\n";
        out += base64Lines(f.readAll());
    }
    // The two dashes at the end mark the last boundary; without them the message would look cut
    // off.
    out += "--" + boundary + "--\r\n";
    return out;
}

// Meant for a worker thread: it shows nothing and reports trouble in the result. The one exception
// it throws itself is ExchangeGivenUp.
MailResult sendMail(const MailTransport& t, const MailMessage& m) {
    MailResult r;
    QByteArray message;
    try {
        // Composed before any connection is opened, so an unreadable attachment fails without the
        // server hearing of it.
        message = composeMail(m, "=_vantrel_" + QUuid::createUuid().toString(QUuid::Id128).toLatin1());
    } catch (const std::exception& e) {
        r.error = QString::fromUtf8(e.what());
        return r;
    }
    if (t.host.trimmed().isEmpty()) {
        r.error = QStringLiteral("No mail server is configured.");
        return r;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = QStringLiteral("The mail client could not start.");
        return r;
    }
    const QByteArray url = QStringLiteral("smtps://%1:%2").arg(t.host.trimmed()).arg(t.port).toUtf8();
    const QByteArray user = t.userName.toUtf8();
    const QByteArray password = t.password.toUtf8();
    const QByteArray from = "<" + addressSafe(m.fromAddress).toUtf8() + ">";
    const QByteArray to = "<" + addressSafe(m.toAddress).toUtf8() + ">";
    const QByteArray ca = t.caFile.toLocal8Bit();
    // curl keeps a pointer to this list and does not copy it, so it may be freed only after the
    // exchange.
    curl_slist* recipients = curl_slist_append(nullptr, to.constData());
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    // Rules out every other protocol, so the login cannot travel over an unencrypted one.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtps");
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    // Without a file of its own, curl uses its default certificates.
    if (!ca.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    // Tells curl that there is data to send, which for SMTP is the message itself.
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(t.connectTimeoutSeconds));
    QBuffer bodyBuffer(&message);
    bodyBuffer.open(QIODevice::ReadOnly);
    // The exchange stops itself at its bound, the server's confirmation awaited or not; the window's
    // wait ends a little later. The farewell (QUIT) is not waited for.
    const WatchedExchange x = performWatched(curl, t.totalTimeoutSeconds * 1000, &bodyBuffer);
    curl_slist_free_all(recipients);
    // A server delivers only a message whose end came: once the whole of it was written, the
    // final dot follows, and the server may have it whatever becomes of the connection, unless
    // it answers the end with a refusal (4xx, 5xx): then it took nothing.
    const ServerReply end = firstReply(x.afterBody);
    // An error reply counts as a refusal of the mail only once the whole body was written.
    const bool refused = x.bodyEnded && end.code >= 400;
    const Delivery delivery = judgeDelivery(x.bodyEnded, refused, x.code == CURLE_OK);
    r.ok = delivery == Delivery::Sent;
    r.maybeSent = delivery == Delivery::MaybeSent;
    if (r.ok) return r;
    r.refused = refused;
    // A server's words may repeat what it was sent, so the password is blanked out of them before
    // they can be shown.
    r.error = refused ? blankCredentials(end.words, {t.password}) : QString::fromUtf8(curl_easy_strerror(static_cast<CURLcode>(x.code)));
    r.timedOut = x.stopped;
    // Only a send known not to have gone is dropped as given up; one that may have gone must still
    // come back as a result, so that the user is warned.
    if (delivery == Delivery::NotSent && x.stopped && exchangeGivenUp()) throw ExchangeGivenUp();
    return r;
}

// Three seconds more than the exchange's own bound, so that sendMail can normally return its
// judgement before the wait ends: a bound of 60 seconds gives 63000.
int mailWaitMs(const MailTransport& t) { return t.totalTimeoutSeconds * 1000 + 3000; }

// Two levels are asked: `sent.ok()` tells that the worker brought a result, `value->ok` that the
// mail went. The value is read only after the first holds.
QString mailTrouble(const WorkResult<MailResult>& sent, const MailTransport& t) {
    if (sent.ok() && sent.value->ok) return {};
    const WorkOptions work{QStringLiteral("Sending mail..."), t.totalTimeoutSeconds * 1000};
    // Either the wait ran out or the exchange stopped itself at its bound.
    const bool stopped = sent.timedOut || (sent.ok() && sent.value->timedOut);
    // A send given up while under way and not yet stopped may still finish.
    if ((sent.ok() && sent.value->maybeSent) || (sent.timedOut && sent.leftRunning)) {
        const QString mayHave = QStringLiteral("may have the whole mail and deliver it. "
                                               "Please check the receiver's inbox before sending it again.");
        return stopped ? Worker::overdueText(work) + QStringLiteral(", but the server ") + mayHave
                       : QStringLiteral("The mail server did not confirm the mail, but it ") + mayHave;
    }
    if (stopped) return Worker::timeoutMessage(work);
    if (sent.ok() && sent.value->refused)
        return QStringLiteral("The mail server refused the mail (%1). It was not sent.").arg(serviceWords(sent.value->error));
    return QStringLiteral("An error occoured when sending email. Please try again.\r\n"
                          "And please also check for right gmail address & password.");
}

// Returns true only when the mail is confirmed as sent; each way out tells the user why.
bool SendMailmod(const MailMessage& m, const MailTransport& transport) {
    const QString title = applicationTitle();
    if (m.toAddress.isEmpty())
        showMessageBox(QMessageBox::NoIcon, title,
                            QStringLiteral("No Email ID given for ") + m.toAddress +
                                QStringLiteral("\rWould you like to define Email ID in Account master....?"));
    // The domain may stand in any letter case; without a setting it is "@gmail.com".
    if (!m.fromAddress.contains(providerDomain(), Qt::CaseInsensitive)) {
        showMessageBox(QMessageBox::Critical, title,
                            QStringLiteral("Email address is not a valid gmail address. Please enter correct gmail address like ") +
                                exampleAddress() + QStringLiteral("."));
        return false;
    }
    if (!m.toAddress.contains(QLatin1Char('@'))) {
        showMessageBox(QMessageBox::Critical, title,
                            QStringLiteral("Receiver's email address is not a valid email address. Please enter correct address like ") +
                                exampleAddress() + QStringLiteral("."));
        return false;
    }
    // Sent on a worker so the window keeps painting; a server that never answers is given up.
    const WorkOptions work{QStringLiteral("Sending mail..."), mailWaitMs(transport)};
    // The worker gets copies of the transport and the message, because a send left running after
    // the wait may outlive the caller's own.
    const auto sent = Worker::wait<MailResult>([transport, m] { return sendMail(transport, m); }, work);
    if (const QString trouble = mailTrouble(sent, transport); !trouble.isEmpty()) {
        showMessageBox(QMessageBox::Critical, QStringLiteral("Error"), trouble);
        return false;
    }
    showMessageBox(QMessageBox::Information, QStringLiteral("Sucess"), QStringLiteral("Email(s) sent sucessfully."));
    return true;
}

} // namespace vantrel
