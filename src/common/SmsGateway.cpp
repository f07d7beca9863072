#include "common/SmsGateway.h"

#include "common/Globals.h"
#include "common/Session.h"
#include "common/Worker.h"
#include "platform/Database.h"
#include "platform/Http.h"
#include "platform/HtmlText.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <vector>

namespace vantrel {

namespace {

bool isWebAddress(const QUrl& u) {
    return u.isValid() && !u.host().isEmpty() &&
           (u.scheme() == QLatin1String("http") || u.scheme() == QLatin1String("https"));
}

// The hexadecimal digits of `value` (at least `width` of them), each letter in either case.
QString caselessHex(uint value, int width) {
    QString out;
    for (const QChar d : QString::number(value, 16).rightJustified(width, QLatin1Char('0')))
        out += d.isLetter() ? QLatin1Char('[') + d + d.toUpper() + QLatin1Char(']') : QString(d);
    return out;
}

// A pattern for one character as a server may write it back: as it is, percent-encoded (either
// case; '+' for a blank, and a blank for a '+') or JSON-escaped ("\/", "\u002f"); its HTML
// spellings are read as an HTML reader reads them (decodeHtmlReferences). A secret's pattern is
// its characters' in a row, so any mixture of spellings matches.
QString anySpelling(char32_t c) {
    const QString text = QString::fromUcs4(&c, 1);
    QStringList ways{QRegularExpression::escape(text)};
    QString percent, json;
    for (const char byte : text.toUtf8()) percent += QLatin1Char('%') + caselessHex(static_cast<uchar>(byte), 2);
    for (const QChar unit : text) json += QStringLiteral("\\\\u") + caselessHex(unit.unicode(), 4);
    ways << percent << json;
    if (c == U' ') ways << QStringLiteral("\\+");
    // A server that reads a query as a form takes a '+' of it for a blank.
    if (c == U'+') ways << anySpelling(U' ');
    if (c == U'/' || c == U'"' || c == U'\\') ways << QStringLiteral("\\\\") + QRegularExpression::escape(text);
    return QStringLiteral("(?:") + ways.join(QLatin1Char('|')) + QLatin1Char(')');
}

QString spelledAnyWay(const QString& secret) {
    QString pattern;
    for (const char32_t c : secret.toUcs4()) pattern += anySpelling(c);
    return pattern;
}

// Shorter secrets are blanked only as the value of their own name ("pwd=ab12"), not wherever the
// letters stand: a gateway's answer holds words like "sms" or "send" that a short value may be.
constexpr int kShortestSecret = 6;

} // namespace

QString blankCredentials(QString text, const QStringList& parts) {
    if (text.isEmpty()) return text;
    QStringList secrets;
    QList<std::pair<QString, QString>> shortPairs;  // name and value, the value shorter than kShortestSecret
    auto both = [&secrets](const QString& s) { secrets << s << QUrl::fromPercentEncoding(s.toUtf8()); };
    static const QRegularExpression pair(QStringLiteral("[?&]([^=&#]*)=([^&#]*)"));
    static const QRegularExpression query(QStringLiteral("[?&#]"));
    for (const QString& part : parts) {
        const QString typed = part.trimmed();
        const QUrl u(typed);
        both(typed);
        both(u.userName(QUrl::FullyEncoded));
        both(u.password(QUrl::FullyEncoded));
        // Basic authentication sends the user and password in base64; a server may show it back.
        if (!u.userName().isEmpty() || !u.password().isEmpty()) {
            const QByteArray login = (u.userName() + QLatin1Char(':') + u.password()).toUtf8();
            for (const auto options : {QByteArray::Base64Encoding, QByteArray::Base64UrlEncoding}) {
                const QString coded = QString::fromLatin1(login.toBase64(options));
                secrets << coded << coded.section(QLatin1Char('='), 0, 0);
            }
        }
        // After the host, up to the query: the path and each of its segments (a part without a
        // host is all path).
        const qsizetype authority = typed.indexOf(QStringLiteral("://"));
        const qsizetype from = authority < 0 ? 0 : typed.indexOf(QLatin1Char('/'), authority + 3);
        if (from >= 0) {
            QString path = typed.mid(from);
            if (const qsizetype end = path.indexOf(query); end >= 0) path.truncate(end);
            both(path);
            for (const QString& piece : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) both(piece);
        }
        auto it = pair.globalMatch(typed);
        while (it.hasNext()) {
            const auto m = it.next();
            both(m.captured(2));
            const QString value = QUrl::fromPercentEncoding(m.captured(2).toUtf8());
            if (!value.isEmpty() && value.size() < kShortestSecret)
                shortPairs << std::pair{QUrl::fromPercentEncoding(m.captured(1).toUtf8()), value};
        }
    }
    secrets.removeDuplicates();
    secrets.erase(std::remove_if(secrets.begin(), secrets.end(), [](const QString& s) { return s.size() < kShortestSecret; }),
                  secrets.end());
    // The longest go first, so a secret never leaves a part of itself behind.
    std::sort(secrets.begin(), secrets.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QStringList patterns;
    for (const QString& s : secrets) patterns << spelledAnyWay(s);
    // Each value shorter than kShortestSecret with its name, captured first: as a query or an XML
    // attribute gives it back ("pwd=1234", pwd="1234"), as JSON ("pwd":"1234", "pwd": 1234) or as
    // XML (<pwd>1234</pwd>), its quotes and brackets spelled any way too (a JSON string's \");
    // the whole value only: "to=98" is not blanked out of "to=9876".
    std::vector<QRegularExpression> named;
    for (const auto& [name, value] : shortPairs) {
        if (name.isEmpty()) continue;
        const QString quote = QStringLiteral("(?:%1|')").arg(anySpelling(U'"'));
        named.emplace_back(QStringLiteral("(%1%2%3?|%3%1%3\\s*:\\s*%3?|%4%1%5)%6(?![\\p{L}\\p{N}])")
                               .arg(spelledAnyWay(name), anySpelling(U'='), quote, anySpelling(U'<'), anySpelling(U'>'),
                                    spelledAnyWay(value)));
    }
    const QRegularExpression anySecret(patterns.isEmpty() ? QString() : patterns.join(QLatin1Char('|')));
    // Looked for in the text as it stands and as an HTML reader reads it ("&lowbar;" is "_"); what
    // is found in either is blanked in the text as it stands, every spelling of it whole.
    std::vector<std::pair<qsizetype, qsizetype>> spans;
    std::vector<qsizetype> spelledAt;
    const QString read = decodeHtmlReferences(text, &spelledAt);
    for (const bool decoded : {false, true}) {
        if (decoded && read == text) break;
        const QString& in = decoded ? read : text;
        auto original = [&](qsizetype at) {
            return !decoded ? at : at < in.size() ? spelledAt[static_cast<std::size_t>(at)] : text.size();
        };
        auto found = [&](qsizetype start, qsizetype end) {
            if (end > start) spans.emplace_back(original(start), original(end));
        };
        if (!patterns.isEmpty())
            for (auto it = anySecret.globalMatch(in); it.hasNext();) {
                const auto m = it.next();
                found(m.capturedStart(), m.capturedEnd());
            }
        for (const QRegularExpression& nameAndValue : named)
            for (auto it = nameAndValue.globalMatch(in); it.hasNext();) {
                const auto m = it.next();
                found(m.capturedEnd(1), m.capturedEnd());
            }
    }
    // Overlapping finds taken as one, then blanked from the end.
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<qsizetype, qsizetype>> whole;
    for (const auto& span : spans) {
        if (!whole.empty() && span.first <= whole.back().second) whole.back().second = std::max(whole.back().second, span.second);
        else whole.push_back(span);
    }
    for (auto it = whole.rbegin(); it != whole.rend(); ++it) text.replace(it->first, it->second - it->first, QStringLiteral("****"));
    return text;
}

namespace {

QString keptAnswer(const QString& clean) {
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

namespace {
const QString kMayHaveBeenSent = QStringLiteral("The SMS may have been sent: please check before sending it again.");
} // namespace

SmsResult sendSmsUrl(const QString& url, const QString& credentials, int timeoutMs) {
    if (!isWebAddress(QUrl(url.trimmed())))
        return refused(QStringLiteral("The SMS API address must begin with http:// or https:// and a host name."));
    HttpResult http;
    bool givenUp = false;
    try {
        http = httpGet(url, timeoutMs);
    } catch (const ExchangeGivenUp& e) {
        // Given up before any of the request left: nothing was sent, and the worker says so.
        if (!e.requestLeft) throw;
        givenUp = true;
        http.requestLeft = true;
    }
    SmsResult r;
    QString words;
    if (http.ok) {
        const QString clean = blankCredentials(http.body, {credentials});
        r.status = http.status;
        r.answer = keptAnswer(clean);
        words = serviceWords(clean);
    }
    const Delivery delivery = http.delivery(http.succeeded());
    r.ok = delivery == Delivery::Sent;
    r.maybeSent = delivery == Delivery::MaybeSent;
    const int seconds = (timeoutMs + 999) / 1000;
    const QString within = QStringLiteral("%1 %2").arg(seconds).arg(seconds == 1 ? QStringLiteral("second") : QStringLiteral("seconds"));
    // The client's texts name no address; what a server put in them is blanked all the same.
    const QString error = blankCredentials(http.error, {credentials});
    if (r.ok)
        r.message = words;
    else if (givenUp)
        r.message = QStringLiteral("Sending was given up after the SMS gateway had the request. ");
    else if (http.ok)
        r.message = QStringLiteral("The SMS gateway answered with status %1 (%2).").arg(http.status).arg(words) +
                    (delivery == Delivery::NotSent ? QStringLiteral(" The SMS was not sent.") : QString());
    else if (http.timedOut)
        r.message = QStringLiteral("The SMS gateway did not answer within %1.").arg(within);
    else if (r.maybeSent)
        r.message = QStringLiteral("The SMS gateway gave no complete answer (%1).").arg(error);
    else
        r.message = QStringLiteral("The SMS gateway could not be reached (%1).").arg(error);
    if (r.maybeSent) r.message = r.message.trimmed() + QLatin1Char(' ') + kMayHaveBeenSent;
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

namespace {

// A send on a worker while the window waits with a progress dialog.
SmsResult waitForSms(QWidget* parent, std::function<SmsResult()> send) {
    const WorkOptions options{QStringLiteral("Sending SMS..."), kSmsTimeoutMs + 5000, true, parent};
    const auto work = Worker::wait<SmsResult>(std::move(send), options);
    if (work.ok()) return *work.value;
    // Under way and not stopped, its request may have left and no answer has come: it may yet send the SMS.
    if (work.leftRunning) {
        SmsResult r = refused(Worker::overdueText(options) + QStringLiteral(". ") + kMayHaveBeenSent);
        r.maybeSent = judgeDelivery(true, false, false) == Delivery::MaybeSent;
        return r;
    }
    return refused(work.timedOut ? Worker::timeoutMessage(options) : work.error);
}

} // namespace

SmsResult sendSmsWaiting(QWidget* parent, const SmsGateway& g, const QString& mobile, const QString& message) {
    return waitForSms(parent, [g, mobile, message] { return sendSms(g, mobile, message); });
}

SmsResult sendSmsUrlWaiting(QWidget* parent, const QString& url, const QString& credentials) {
    return waitForSms(parent, [url, credentials] { return sendSmsUrl(url, credentials); });
}

SmsResult sendSmsFromScreen(QWidget* parent, const QString& mobile, const QString& message) {
    const SmsGateway g = currentSmsGateway();
    const SmsResult r = sendSmsWaiting(parent, g, mobile, message);
    logSms(SmsDb, g, mobile, message, r);
    return r;
}

} // namespace vantrel
