/*
 * Composes a mail that carries several files and sends it through libcurl. composeBackupMail
 * reopens the MIME text made by composeMail, adds a base64 part per file and closes it again.
 * sendBackupMail holds that whole text in memory and lets curl pull it through readUpload while
 * curl_easy_perform runs.
 */
#include "admin/BackupMail.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <curl/curl.h>

#include <cstring>

namespace vantrel {

namespace {

// Cuts the base64 text into lines of 76 characters, each ended by CRLF. 100 bytes become 136
// characters, so lines of 76 and 60; the reserve of 136 + 3 + 4 = 143 covers the 140 bytes
// written.
QByteArray base64Lines(const QByteArray& data) {
    const QByteArray b64 = data.toBase64();
    QByteArray out;
    out.reserve(b64.size() + b64.size() / 38 + 4);
    for (qsizetype i = 0; i < b64.size(); i += 76) out += b64.mid(i, 76) + "\r\n";
    return out;
}

// Printable ASCII without quotes or backslashes can stand inside the quoted header value as it is.
// Other names become an encoded word, which also keeps line breaks out of the header: "é.zip"
// gives =?UTF-8?B?w6kuemlw?=.
QByteArray quotedName(const QString& name) {
    bool plain = true;
    for (QChar c : name)
        if (c.unicode() < 32 || c.unicode() > 126 || c == QLatin1Char('"') || c == QLatin1Char('\\')) plain = false;
    return plain ? name.toLatin1() : "=?UTF-8?B?" + name.toUtf8().toBase64() + "?=";
}

// Line breaks would split the SMTP command, and angle brackets would clash with the pair
// sendBackupMail puts round the address.
QByteArray addressOnly(QString v) {
    for (QChar c : {QLatin1Char('\r'), QLatin1Char('\n'), QLatin1Char('<'), QLatin1Char('>')}) v.remove(c);
    return v.trimmed().toUtf8();
}

struct Upload {
    QByteArray data;
    qsizetype pos = 0;
};

// curl calls this repeatedly, and a return of 0 ends the mail. With a 16384-byte buffer, 40000
// bytes go out as 16384, 16384, 7232 and then 0.
size_t readUpload(char* buffer, size_t size, size_t n, void* user) {
    auto* u = static_cast<Upload*>(user);
    const size_t take = std::min(size * n, static_cast<size_t>(u->data.size() - u->pos));
    memcpy(buffer, u->data.constData() + u->pos, take);
    u->pos += static_cast<qsizetype>(take);
    return take;
}

} // namespace

QByteArray composeBackupMail(const MailMessage& message, const QStringList& attachments, const QByteArray& boundary) {
    MailMessage bare = message;
    bare.attachment.clear();
    // The headers and the body as every mail of the program has them; the closing boundary is put
    // back after the files.
    QByteArray out = composeMail(bare, boundary);
    const QByteArray closing = "--" + boundary + "--\r\n";
    if (out.endsWith(closing)) out.chop(closing.size());
    for (const QString& path : attachments) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw MailError(MailError::FileNotFound, QStringLiteral("The attachment cannot be read: %1").arg(path));
        const QByteArray name = quotedName(QFileInfo(path).fileName());
        out += "--" + boundary + "\r\n";
        out += "Content-Type: application/octet-stream; name=\"" + name + "\"\r\n";
        out += "Content-Disposition: attachment; filename=\"" + name + "\"\r\n";
        out += "Content-Transfer-Encoding: base64\r\n\r\n";
        // The encoded lines end in CRLF, so the next boundary starts on a line of its own, as MIME
        // requires.
        out += base64Lines(f.readAll());
    }
    out += closing;
    return out;
}

MailResult sendBackupMail(const MailTransport& t, const MailMessage& m, const QStringList& attachments) {
    MailResult r;
    Upload upload;
    try {
        // The random id makes a new boundary for each mail, and its underscores cannot occur in
        // the base64 lines. Composing comes before the server check, so an unreadable file is
        // reported first.
        upload.data = composeBackupMail(m, attachments, "=_vantrel_" + QUuid::createUuid().toString(QUuid::Id128).toLatin1());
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
    const QByteArray user = t.userName.toUtf8(), password = t.password.toUtf8();
    const QByteArray from = "<" + addressOnly(m.fromAddress) + ">", to = "<" + addressOnly(m.toAddress) + ">";
    const QByteArray ca = t.caFile.toLocal8Bit();
    curl_slist* recipients = curl_slist_append(nullptr, to.constData());
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtps");
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    if (!ca.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    // curl keeps only the pointer to this list, so it is freed after the transfer has run.
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readUpload);
    // Also kept as a bare pointer: upload must outlive curl_easy_perform.
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(t.connectTimeoutSeconds));
    // Keeps curl from using signals for time-outs, which matters when the call runs on a worker
    // thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    const CURLcode rc = curl_easy_perform(curl);
    if (rc == CURLE_OK)
        r.ok = true;
    else
        r.error = QString::fromUtf8(curl_easy_strerror(rc));
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    return r;
}

} // namespace vantrel
