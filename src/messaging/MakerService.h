#pragma once
// The maker's online service: release notes, help videos, feedback (and the release check at
// start-up). Its address is a setting, empty by default: then nothing goes online and each window
// says the service is not set up.

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

class QWidget;

namespace vantrel {

class Database;
struct HttpResult;

QString makerServiceAddress();   // setting "Service/Address", empty = not set up
QString makerProductCode();      // setting "Service/ProductCode"
inline const QString kServiceNotSetUp = QStringLiteral("The online service is not set up.");
// The number the error box gives a request of the service that brought no good answer.
inline constexpr int kServiceFailure = 5;

// address + path + "?" + query, the address's trailing slashes dropped. Values in `query` must
// already be percent-encoded (use queryOf).
QString makerServiceUrl(const QString& address, const QString& path, const QString& query);
// "k1=v1&k2=v2" with every value percent-encoded; `pairs` holds keys and values in turn.
QString queryOf(const QStringList& pairs);

// A GET of the service on a worker while the window waits (progress dialog, time-out), with
// request headers of its own when given, bounded by `timeoutMs`.
HttpResult askService(QWidget* parent, const QString& url, const QString& status, const QStringList& headers = {},
                      int timeoutMs = 25000);
// What a window says when the service's answer was not a good one ("" when it was), with the
// service's own words cut to what a box shows.
QString serviceFailure(const HttpResult& r);

// Release notes (dailyupdates of the info database).
struct ReleaseNote {
    QString releaseid;
    QString version;
    QString title;
    QString whatsnew;
    QDate releasedate;
};
// The five periods of the release-notes window, in list order.
const QStringList& releaseNotePeriods();
// The stored notes of `period` counted back from `date` (no upper bound), newest version first.
std::vector<ReleaseNote> listReleaseNotes(Database& infoDb, const QString& period, const QDate& date);
QString releaseNotesUrl(const QString& address, const QString& productCode);
// Empties the stored notes: a refresh does so before it asks the service.
void clearReleaseNotes(Database& infoDb);
// Adds the rows of the service's answer (an array of objects, or "null" for none), in one
// transaction. Any other answer adds nothing and returns false.
bool addReleaseNotes(Database& infoDb, const QString& answer);

// Help videos (VideosLink of the package database).
struct HelpVideo {
    QString serialNo;
    QString title;
    QString link;
};
std::vector<HelpVideo> listHelpVideos(Database& packageDb);
// The partner number of the Develop row: its ON10, "0" when empty, empty without a row.
QString partnerNumber(Database& packageDb);
QString helpVideosUrl(const QString& address, const QString& productCode, const QString& partner);
// Empties the video list, then adds the service's answer (an array of objects, or "null" for none)
// row by row; any other answer leaves the list empty and returns false.
bool storeHelpVideos(Database& packageDb, const QString& answer);

// A date as the service writes it (ISO, day first, or dd-MMM-yy); invalid when it is none of them.
QDate serviceDate(const QString& text);

} // namespace vantrel
