#include "common/SmsGateway.h"

#include "common/Globals.h"
#include "common/Session.h"
#include "common/Worker.h"
#include "platform/Database.h"
#include "platform/Http.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace vantrel {

namespace {

bool isWebAddress(const QUrl& u) {
    return u.isValid() && !u.host().isEmpty() &&
           (u.scheme() == QLatin1String("http") || u.scheme() == QLatin1String("https"));
}

// Whatever the configured address holds beyond its host, which the log names (user, password, a
// key in the path, query values), is blanked out of a text that is kept or shown, in case the
// gateway echoes the request: the address itself, each path segment and each value, as typed and
// as decoded. The longest go first, so a secret never leaves a part of itself behind.
QString blankCredentials(QString text, const QStringList& parts) {
    QStringList secrets;
    auto both = [&secrets](const QString& s) { secrets << s << QUrl::fromPercentEncoding(s.toUtf8()); };
    static const QRegularExpression pair(QStringLiteral("[?&][^=&#]*=([^&#]*)"));
    static const QRegularExpression query(QStringLiteral("[?&#]"));
    for (const QString& part : parts) {
        const QString typed = part.trimmed();
        const QUrl u(typed);
        both(typed);
        both(u.password());
        both(u.userName());
        // After the host, up to the query: every path segment (a part without a host is all path).
        const qsizetype authority = typed.indexOf(QStringLiteral("://"));
        const qsizetype from = authority < 0 ? 0 : typed.indexOf(QLatin1Char('/'), authority + 3);
        if (from >= 0) {
            QString path = typed.mid(from);
            if (const qsizetype end = path.indexOf(query); end >= 0) path.truncate(end);
            for (const QString& piece : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) both(piece);
        }
        auto it = pair.globalMatch(typed);
        while (it.hasNext()) both(it.next().captured(1));
    }
    std::sort(secrets.begin(), secrets.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& s : secrets)
        if (s.size() >= 3) text.replace(s, QStringLiteral("****"));
    return text;
}

QString keptAnswer(const QString& body, const QStringList& credentials) {
    const QString clean = blankCredentials(body, credentials);
    if (clean.size() <= kSmsAnswerKept) return clean;
    return clean.left(kSmsAnswerKept) + QStringLiteral("... (%1 characters in all)").arg(clean.size());
}

SmsResult refused(const QString& why) {
    SmsResult r;
    r.message = why;
    return r;
}

} // namespace

QString SmsGateway::host() const {
    const QUrl u(part1.trimmed());
    if (!isWebAddress(u)) return {};
    QString h = u.scheme() + QStringLiteral("://") + u.host();
    if (u.port() != -1) h += QLatin1Char(':') + QString::number(u.port());
    return h;
}

SmsGateway currentSmsGateway() {
    // The company's own row is the one truth; the session keeps the parts only when no company is open.
    if (CompanyDb.isOpen()) return readSmsGateway(CompanyDb);
    return {Session.SmsUrlPart1, Session.SmsUrlPart2, Session.SmsUrlPart3};
}

SmsGateway readSmsGateway(Database& companyDb) {
    Recordset rs = companyDb.query(QStringLiteral("SELECT * FROM Options ORDER BY rowid LIMIT 1"));
    if (!rs.next()) return {};
    SmsGateway g;
    g.part1 = rs.text(QStringLiteral("OM1"));
    if (rs.hasColumn(QStringLiteral("SMSPart2"))) g.part2 = rs.text(QStringLiteral("SMSPart2"));
    g.part3 = rs.text(QStringLiteral("OT10"));
    return g;
}

QString readOwnerMobile(Database& companyDb) {
    return companyDb.scalar(QStringLiteral("SELECT OT11 FROM Options ORDER BY rowid LIMIT 1")).toString();
}

void saveSmsGateway(Database& companyDb, const SmsGateway& g, const QString& ownerMobile) {
    Transaction t(companyDb);
    const Params values{g.part1, g.part2, g.part3, ownerMobile};
    // A company without its Options row gets one: otherwise the save would be reported and lost.
    if (companyDb.exec(QStringLiteral("UPDATE Options SET OM1 = ?, SMSPart2 = ?, OT10 = ?, OT11 = ?"), values) == 0)
        companyDb.exec(QStringLiteral("INSERT INTO Options (OM1, SMSPart2, OT10, OT11) VALUES (?, ?, ?, ?)"), values);
    t.commit();
    Session.SmsUrlPart1 = g.part1;
    Session.SmsUrlPart2 = g.part2;
    Session.SmsUrlPart3 = g.part3;
}

QString smsMobile(const QString& typed) {
    QString m = typed;
    static const QRegularExpression dropped(QStringLiteral("[\\s\\-\\.\\(\\)]"));
    m.remove(dropped);
    static const QRegularExpression numbers(QStringLiteral("^\\+?\\d+(,\\+?\\d+)*$"));
    return numbers.match(m).hasMatch() ? m : QString();
}

QString smsRequestUrl(const SmsGateway& g, const QString& mobile, const QString& message) {
    // Several numbers stay separated by plain commas, as the providers' samples write them.
    QStringList numbers = mobile.split(QLatin1Char(','));
    for (QString& n : numbers) n = percentEncode(n);
    return g.part1 + g.part2 + numbers.join(QLatin1Char(',')) + g.part3 + percentEncode(message);
}

SmsResult sendSms(const SmsGateway& g, const QString& mobile, const QString& message, int timeoutMs) {
    if (!g.configured()) return refused(QStringLiteral("The SMS gateway is not set up (SMS Templates, Configure SMS API)."));
    if (!isWebAddress(QUrl(g.part1.trimmed())))
        return refused(QStringLiteral("The first part of the SMS API must begin with http:// or https:// and a host name."));
    const QString number = smsMobile(mobile);
    if (number.isEmpty()) return refused(QStringLiteral("The mobile number \"%1\" is not valid.").arg(mobile));
    return sendSmsUrl(smsRequestUrl(g, number, message), g.part1 + g.part2 + g.part3, timeoutMs);
}

SmsResult sendSmsUrl(const QString& url, const QString& credentials, int timeoutMs) {
    static const QString mayHaveBeenSent = QStringLiteral("The SMS may have been sent: please check before sending it again.");
    if (!isWebAddress(QUrl(url.trimmed())))
        return refused(QStringLiteral("The SMS API address must begin with http:// or https:// and a host name."));
    HttpResult http;
    SmsResult r;
    try {
        http = httpGet(url, timeoutMs);
    } catch (const ExchangeGivenUp& e) {
        // Given up once the gateway had the request: it may still send the SMS.
        if (!e.requestSent) throw;
        r.maybeSent = true;
        r.message = QStringLiteral("Sending was given up after the SMS gateway had the request. ") + mayHaveBeenSent;
        return r;
    }
    if (!http.ok) {
        // The client's texts name no address; the URL itself is never quoted.
        if (http.error.contains(QLatin1String("imeout"))) {
            const int seconds = (timeoutMs + 999) / 1000;
            r.message = QStringLiteral("The SMS gateway did not answer within %1 %2.")
                            .arg(seconds)
                            .arg(seconds == 1 ? QStringLiteral("second") : QStringLiteral("seconds"));
            // Once the gateway has the request it may send it whatever it answers.
            r.maybeSent = http.requestSent;
            if (r.maybeSent) r.message += QLatin1Char(' ') + mayHaveBeenSent;
        } else {
            r.message = QStringLiteral("The SMS gateway could not be reached (%1).")
                            .arg(http.error.contains(QLatin1String("://")) ? QStringLiteral("bad address") : http.error);
        }
        return r;
    }
    r.status = http.status;
    r.answer = keptAnswer(http.body, {credentials});
    r.ok = http.status >= 200 && http.status < 300;
    r.message = r.ok ? r.answer
                     : QStringLiteral("The SMS gateway answered with status %1: %2").arg(http.status).arg(r.answer.left(300));
    return r;
}

void logSms(Database& smsDb, const SmsGateway& g, const QString& mobile, const QString& message, const SmsResult& result,
            const QDateTime& when) {
    if (!smsDb.isOpen()) return;
    smsDb.insert(QStringLiteral("Printing1"),
                 {{QStringLiteral("FromDate"), when.date().toString(Qt::ISODate)},
                  {QStringLiteral("ToDate"), when.time().toString(QStringLiteral("HH:mm"))},
                  {QStringLiteral("M1"), g.host()},
                  {QStringLiteral("M2"), result.ok          ? result.answer
                                        : (result.maybeSent ? QStringLiteral("Not confirmed: ") : QStringLiteral("Not sent: ")) +
                                              result.message},
                  {QStringLiteral("M3"), mobile},
                  {QStringLiteral("M4"), message}});
}

SmsResult sendSmsWaiting(QWidget* parent, const SmsGateway& g, const QString& mobile, const QString& message) {
    const WorkOptions options{QStringLiteral("Sending SMS..."), kSmsTimeoutMs + 5000, true, parent};
    const auto work = Worker::wait<SmsResult>([g, mobile, message] { return sendSms(g, mobile, message); }, options);
    return work.ok() ? *work.value : refused(work.timedOut ? Worker::timeoutMessage(options) : work.error);
}

SmsResult sendSmsFromScreen(QWidget* parent, const QString& mobile, const QString& message) {
    const SmsGateway g = currentSmsGateway();
    const SmsResult r = sendSmsWaiting(parent, g, mobile, message);
    logSms(SmsDb, g, mobile, message, r);
    return r;
}

} // namespace vantrel
