/*
 * Fetches release notes and help videos from the online service and keeps them in two local
 * tables. The address comes from releaseNotesUrl or helpVideosUrl, askService fetches it, and
 * serviceFailure tells whether the exchange went well. The body then goes to addReleaseNotes or
 * storeHelpVideos, which read it as JSON rows and write them; listReleaseNotes and listHelpVideos
 * read them back. Release notes are emptied by a separate call, help videos inside the store call.
 */
#include "messaging/MakerService.h"

#include "common/Worker.h"
#include "messaging/Json.h"
#include "platform/Database.h"
#include "platform/Dates.h"
#include "platform/Http.h"
#include "platform/Numbers.h"
#include "platform/Settings.h"

#include <optional>

namespace vantrel {

QString makerServiceAddress() { return Settings::get(QStringLiteral("Service/Address")).toString().trimmed(); }

QString makerProductCode() {
    return Settings::get(QStringLiteral("Service/ProductCode"), QStringLiteral("VANTREL12")).toString();
}

// The slashes come off the address because the paths bring their own: "x//" with "/p" and "a=1"
// gives "x/p?a=1".
QString makerServiceUrl(const QString& address, const QString& path, const QString& query) {
    QString base = address;
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    return base + path + QLatin1Char('?') + query;
}

// Keys go in as they are; only values are encoded. The i + 1 test drops a last key that has no
// value.
QString queryOf(const QStringList& pairs) {
    QStringList out;
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) out << pairs.at(i) + QLatin1Char('=') + percentEncode(pairs.at(i + 1));
    return out.join(QLatin1Char('&'));
}

HttpResult askService(QWidget* parent, const QString& url, const QString& status, const QStringList& headers, int timeoutMs) {
    // The exchange stops itself at its bound; the window's wait ends a little later.
    const WorkOptions options{status, timeoutMs + 5000, true, parent};
    // One message serves both ways of running out of time: the exchange's own bound, 25000 ms by
    // default, and the window's wait of 30000 ms.
    const QString givenUp = Worker::timeoutMessage(options);
    // The work copies what it uses, because it can still be running after this function has
    // returned.
    const auto work = Worker::wait<HttpResult>(
        [url, headers, timeoutMs, givenUp] {
            try {
                return httpGet(url, timeoutMs, headers, 4 * 1024 * 1024);
            } catch (const ExchangeGivenUp& e) {
                // Given up: whether the request had left is kept for what the window says.
                HttpResult r;
                r.error = givenUp;
                r.timedOut = true;
                r.requestLeft = e.requestLeft;
                return r;
            }
        },
        options);
    if (work.ok()) return *work.value;
    HttpResult r;
    r.error = work.timedOut ? givenUp : work.error;
    r.timedOut = work.timedOut;
    // Under way and not stopped, it may still do what it was for.
    r.requestLeft = work.leftRunning;
    return r;
}

// The tests go from the least progress to the most: nothing left, no complete answer, a bad
// status, then empty text for success. Success speaks only of the exchange; whether the body holds
// rows is found out by addReleaseNotes and storeHelpVideos.
QString serviceFailure(const HttpResult& r) {
    // Only a request none of which left never reached the service.
    if (!r.ok && !r.requestLeft) return QStringLiteral("The online service could not be reached (%1).").arg(r.error);
    if (!r.ok) return QStringLiteral("The online service gave no complete answer (%1).").arg(r.error);
    if (!r.succeeded())
        return QStringLiteral("The online service answered with status %1 (%2).").arg(r.status).arg(serviceWords(r.body.trimmed()));
    return {};
}

namespace {

// The rows of a good answer: "null" is an empty list; otherwise an array of objects.
std::optional<std::vector<JsonValue>> answerRows(const QString& answer) {
    // ParseJson takes only an object or array at the top, so the bare word has to be caught before
    // it. No value means a bad answer; an empty list means a good one with nothing to store.
    if (answer.trimmed() == QLatin1String("null")) return std::vector<JsonValue>{};
    const auto doc = ParseJson(answer);
    if (!doc || !doc->isArray()) return std::nullopt;
    // One row that is not an object makes the whole answer bad, so none of its rows are stored.
    for (const JsonValue& row : doc->items())
        if (!row.isObject()) return std::nullopt;
    return doc->items();
}

QVariant isoOrNull(const QDate& d) { return d.isValid() ? QVariant(isoDate(d)) : QVariant(); }

} // namespace

// The formats are tried in turn and the first valid date wins. The last try takes the text only up
// to its first space, so a time written after the date does not spoil it.
QDate serviceDate(const QString& text) {
    const QString t = text.trimmed();
    QDate d = fromIsoDate(t);
    if (!d.isValid()) d = fromShortDate(t);
    if (!d.isValid()) d = parseTypedDate(t.section(QLatin1Char(' '), 0, 0));
    return d;
}

const QStringList& releaseNotePeriods() {
    static const QStringList periods{QStringLiteral("All Updates"), QStringLiteral("Today Updates"), QStringLiteral("Last 7 Days"),
                                     QStringLiteral("Last 15 Days"), QStringLiteral("Last Month")};
    return periods;
}

std::vector<ReleaseNote> listReleaseNotes(Database& infoDb, const QString& period, const QDate& date) {
    QString sql = QStringLiteral("SELECT releaseid, version, title, whatsnew, releasedate FROM dailyupdates");
    Params params;
    // The days to go back: with the 10th as the date, Last 7 Days starts at the 3rd. All Updates,
    // and a period not named here, stay at -1 and get no date condition; Today Updates is tested
    // by itself.
    const int back = period == QLatin1String("Last 7 Days") ? 7 : period == QLatin1String("Last 15 Days") ? 15
                   : period == QLatin1String("Last Month")   ? 30 : -1;
    // A note stored without a date meets neither condition, since a comparison with NULL is not
    // true in SQL, so it shows only when no condition is added.
    if (period == QLatin1String("Today Updates")) {
        sql += QStringLiteral(" WHERE releasedate = ?");
        params.push_back(isoDate(date));
    } else if (back > 0) {
        sql += QStringLiteral(" WHERE releasedate >= ?");
        params.push_back(isoDate(date.addDays(-back)));
    }
    sql += QStringLiteral(" ORDER BY version DESC");
    std::vector<ReleaseNote> out;
    Recordset rs = infoDb.query(sql, params);
    while (rs.next())
        out.push_back({rs.text(QStringLiteral("releaseid")), rs.text(QStringLiteral("version")), rs.text(QStringLiteral("title")),
                       rs.text(QStringLiteral("whatsnew")), rs.date(QStringLiteral("releasedate"))});
    return out;
}

QString releaseNotesUrl(const QString& address, const QString& code) {
    return makerServiceUrl(address, QStringLiteral("/test/json.php"),
                           queryOf({QStringLiteral("type"), QStringLiteral("dailyupdates"), QStringLiteral("software"), code}));
}

void clearReleaseNotes(Database& infoDb) { infoDb.exec(QStringLiteral("DELETE FROM dailyupdates")); }

// Nothing is removed here, so the rows join those already stored unless clearReleaseNotes ran
// first. The answer is read in full before the transaction opens.
bool addReleaseNotes(Database& infoDb, const QString& answer) {
    const auto rows = answerRows(answer);
    if (!rows) return false;
    Transaction t(infoDb);
    for (const JsonValue& r : *rows) {
        ColumnValues values;
        // A member the row lacks is stored as empty text, while a missing or unreadable date
        // becomes NULL.
        for (const char* name : {"releaseid", "software", "version", "whatsnew", "httplink", "downloadlink", "title"})
            values.push_back({QLatin1String(name), r[QLatin1String(name)].text()});
        values.push_back({QStringLiteral("releasedate"), isoOrNull(serviceDate(r[QStringLiteral("releasedate")].text()))});
        infoDb.insert(QStringLiteral("dailyupdates"), values);
    }
    t.commit();
    return true;
}

std::vector<HelpVideo> listHelpVideos(Database& packageDb) {
    std::vector<HelpVideo> out;
    Recordset rs = packageDb.query(QStringLiteral("SELECT SerialNo, Title, VideoLink FROM VideosLink ORDER BY SerialNo"));
    // A NULL SerialNo shows as empty text, which keeps it apart from a real 0.
    while (rs.next())
        out.push_back({rs.isNull(QStringLiteral("SerialNo")) ? QString() : numberText(rs.number(QStringLiteral("SerialNo"))),
                       rs.text(QStringLiteral("Title")), rs.text(QStringLiteral("VideoLink"))});
    return out;
}

QString partnerNumber(Database& packageDb) {
    Recordset rs = packageDb.query(QStringLiteral("SELECT ON10 FROM Develop ORDER BY rowid LIMIT 1"));
    if (!rs.next()) return {};
    return rs.isNull(QStringLiteral("ON10")) ? QStringLiteral("0") : rs.text(QStringLiteral("ON10"));
}

// The partner text passes through Val and back, so only its number goes into the query.
QString helpVideosUrl(const QString& address, const QString& code, const QString& partner) {
    return makerServiceUrl(address, QStringLiteral("/test/json.php"),
                           queryOf({QStringLiteral("type"), QStringLiteral("videolinks"), QStringLiteral("software"), code,
                                    QStringLiteral("partnerid"), numberText(Val(partner))}));
}

namespace {

// A row's id as the service sends it; one no integer holds is stored empty.
QVariant remoteRowId(double id) {
    // JSON numbers are held as doubles, so the id needs a checked way back to an integer.
    const std::optional<qint64> whole = wholeNumber(id);
    return whole ? QVariant(*whole) : QVariant();
}

} // namespace

bool storeHelpVideos(Database& packageDb, const QString& answer) {
    packageDb.exec(QStringLiteral("DELETE FROM VideosLink"));
    const auto rows = answerRows(answer);
    if (!rows) return false;
    for (const JsonValue& r : *rows)
        packageDb.insert(QStringLiteral("VideosLink"),
                         {{QStringLiteral("id"), remoteRowId(r[QStringLiteral("id")].number())},
                          {QStringLiteral("SerialNo"), r[QStringLiteral("serialno")].number()},
                          {QStringLiteral("Title"), r[QStringLiteral("title")].text()},
                          {QStringLiteral("VideoLink"), r[QStringLiteral("videolink")].text()},
                          {QStringLiteral("Description"), r[QStringLiteral("Description")].text()},
                          {QStringLiteral("ReleaseDate"), isoOrNull(serviceDate(r[QStringLiteral("releasedate")].text()))}});
    return true;
}

} // namespace vantrel
