#pragma once
// The release check against the maker's update service and the hand-over to the updater.
// The service's address is a setting, empty by default: then the program is offline and asks nothing.

#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace vantrel {

// The identifier of this release and what the service announced (kept for the whole run).
inline QString ReleaseTag;
inline QString LatestReleaseVersion;
inline QString UpdatePictureName;
inline constexpr const char* kReleaseTag = "250324";

QString updateServiceAddress();   // setting "Service/Address", empty = offline
QString productCode();            // setting "Service/ProductCode"

struct ReleaseDetails {
    QString title;
    QString whatsnew;
    QString version;
    QString jpgfilename;   // a plain file name, or empty
    bool askUpdate = false;
};

// Reads the release's details from the service's answer: "null", a page that is not a JSON object
// (also inside a one-element array) and an empty answer give none.
std::optional<ReleaseDetails> parseReleaseDetails(const QString& answer);

// What one answer of the service says: anything but "null" announces a release, and the panel shows
// even when the answer does not read as a release (then with its fixed captions).
struct ReleaseAnswer {
    bool announced = false;
    std::optional<ReleaseDetails> details;
};
ReleaseAnswer readReleaseAnswer(const QString& answer);

QString releaseDetailsUrl(const QString& address, const QString& code);
QString autoUpdateUrl(const QString& address, const QString& mobile, const QString& code);

// Asks the service at `url` (releaseDetailsUrl) for the latest release, on any thread. Whatever text
// comes back is read, an error page's too; no answer at all announces nothing.
ReleaseAnswer askForRelease(const QString& url);

// The login's downloads: the picture the release announced (UpdatePictureName) into the home's
// Updates folder, where a later splash shows it, off the UI thread and silently. The updater itself
// is not downloaded: nothing downloaded is ever run. `done` (may be empty) gets whether a picture
// was stored.
void DownloadUpdaterFiles(const std::function<void(bool)>& done = {});

// The hand-over to the updater in the program home: writes software.txt and temp.txt, waits,
// starts AutoUp.exe (working in the home) and ends the program. Another running copy of the program
// stops it. What starts is a checked copy of the installed updater in the user's own temporary
// folder (readyTool); when none fit to run is installed, AppError 53 and nothing is written or
// started; when it does not start, AppError 53 and the program is not ended.
struct UpdaterHandOver {
    QString home;
    QString productCode;
    QString exeName;       // the program's file name, without extension
    int waitMs = 2000;
    std::function<int()> otherCopies;                   // other copies of this program now running
    std::function<bool(const QString& program)> start;  // starts the updater, does not wait
    std::function<void()> quit;                         // ends the program
};
enum class HandOverResult { Started, OtherCopyRunning };
HandOverResult handOverToUpdater(const UpdaterHandOver& h);
// The hand-over of the running program (real processes, real exit); `programFile` names the program
// whose copies are counted (empty: this one).
UpdaterHandOver programHandOver(const QString& programFile = {});

} // namespace vantrel
