#include "app/ReleaseCheck.h"

#include "common/SharedRoutines.h"
#include "common/Worker.h"
#include "messaging/Json.h"
#include "messaging/MakerService.h"
#include "platform/FileRights.h"
#include "platform/Http.h"
#include "platform/Processes.h"
#include "platform/OwnFiles.h"
#include "platform/ProgramHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace vantrel {

namespace {

// The release picture: a few seconds' download on any line; a server slower than this is given up.
constexpr int kPictureTimeoutMs = 60000;
constexpr qint64 kPictureLimit = 16 * 1024 * 1024;

// Only a plain file name may name a file of the program home.
QString plainFileName(const QString& name) {
    const QString n = name.trimmed();
    if (n.isEmpty() || n.contains(QLatin1Char('/')) || n.contains(QLatin1Char('\\')) || n == QLatin1String(".") ||
        n == QLatin1String(".."))
        return {};
    return n;
}

} // namespace

QString updateServiceAddress() { return makerServiceAddress(); }

QString productCode() { return makerProductCode(); }

std::optional<ReleaseDetails> parseReleaseDetails(const QString& answer) {
    if (answer.trimmed() == QLatin1String("null")) return std::nullopt;
    // A one-element array becomes its object; the brackets go everywhere, inside values too.
    QString text = answer;
    text.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    const auto doc = ParseJson(text);
    if (!doc || !doc->isObject()) return std::nullopt;
    const JsonValue& map = *doc;
    ReleaseDetails d;
    d.title = map[QStringLiteral("title")].text();
    d.whatsnew = map[QStringLiteral("whatsnew")].text();
    d.version = map[QStringLiteral("version")].text();
    d.askUpdate = map[QStringLiteral("askupdate")].number() == 1;
    d.jpgfilename = plainFileName(map[QStringLiteral("jpgfilename")].text());
    return d;
}

ReleaseAnswer readReleaseAnswer(const QString& answer) {
    return ReleaseAnswer{answer.trimmed() != QLatin1String("null"), parseReleaseDetails(answer)};
}

QString releaseDetailsUrl(const QString& address, const QString& code) {
    return makerServiceUrl(address, QStringLiteral("/test/json.php"),
                           queryOf({QStringLiteral("type"), QStringLiteral("releasedetails"), QStringLiteral("software"), code}));
}

QString autoUpdateUrl(const QString& address, const QString& mobile, const QString& code) {
    return makerServiceUrl(address, QStringLiteral("/test/json.php"),
                           queryOf({QStringLiteral("type"), QStringLiteral("getautoupdate"), QStringLiteral("mobile"), mobile,
                                    QStringLiteral("software"), code}));
}

ReleaseAnswer askForRelease(const QString& url) {
    const HttpResult r = httpGet(url, 5000);
    if (!r.ok) return {};
    return readReleaseAnswer(r.body);
}

void DownloadUpdaterFiles(const std::function<void(bool)>& done) {
    const QString name = plainFileName(UpdatePictureName);
    QString address = updateServiceAddress();
    while (address.endsWith(QLatin1Char('/'))) address.chop(1);
    if (name.isEmpty() || address.isEmpty()) {
        if (done) done(false);
        return;
    }
    const QString url = address + QStringLiteral("/Updates/") + percentEncode(name);
    const QString folder = ProgramHome::file(QStringLiteral("Updates"));
    Worker::start<bool>(
        [url, folder, name] {
            if (!makeFolders(folder)) return false;
            // Written whole or not at all: a broken download leaves any earlier picture as it was, and
            // a link standing at the name is replaced, never written through.
            FileInPlace f(folder + QLatin1Char('/') + name);
            if (!f.isOpen()) return false;
            const HttpResult r = httpDownload(url, f.file(), 15000, kPictureTimeoutMs, kPictureLimit);
            return r.ok && r.status == 200 && f.commit();
        },
        [done](WorkResult<bool> r) {
            if (done) done(r.ok() && *r.value);
        },
        WorkOptions{QString(), kPictureTimeoutMs + 5000, false, nullptr, {}, true});
}

HandOverResult handOverToUpdater(const UpdaterHandOver& h) {
    if (h.otherCopies && h.otherCopies() > 0) return HandOverResult::OtherCopyRunning;
    // Only the program's own updater runs: a checked copy of the installed one, in a folder no other
    // user can write (the home's copy stands where the desks' group could swap it before it starts).
    const QString updater = readyTool(QStringLiteral("AutoUp"), QStringLiteral("AutoUp.exe"));
    if (updater.isEmpty()) {
        const QString installed = toolsFolder() + QStringLiteral("/AutoUp/AutoUp.exe");
        const FileFailure missing = unreadable(installed, 53, QStringLiteral("File not found: '%1'").arg(installed));
        throw AppError(missing.number, missing.text);
    }
    // New files in the names' place: a link standing there is replaced, never written through.
    auto writeLine = [&h](const QString& name, const QString& line) {
        if (!replaceWithNewFile(h.home + QLatin1Char('/') + name, (line + QStringLiteral("\r\n")).toUtf8()))
            log(QStringLiteral("update hand-over"), QStringLiteral("%1 could not be written").arg(name));
    };
    writeLine(QStringLiteral("software.txt"), h.productCode);
    writeLine(QStringLiteral("temp.txt"), h.exeName);
    if (h.waitMs > 0) QThread::msleep(static_cast<unsigned long>(h.waitMs));
    // An updater that did not start leaves the program running: ending it would leave the desk with
    // neither the program nor an update.
    if (h.start && !h.start(updater)) throw AppError(53, QStringLiteral("The updater could not be started: '%1'").arg(updater));
    if (h.quit) h.quit();
    return HandOverResult::Started;
}

UpdaterHandOver programHandOver(const QString& programFile) {
    UpdaterHandOver h;
    h.home = ProgramHome::path();
    h.productCode = productCode();
    const QFileInfo self(programFile.isEmpty() ? QCoreApplication::applicationFilePath() : programFile);
    h.exeName = self.completeBaseName();
    const QString selfName = self.fileName();
    // The scan never lists this process itself: what it finds are the other copies.
    h.otherCopies = [selfName] { return static_cast<int>(processesByName(selfName).size()); };
    // The updater works in the home, where it finds the hand-over files.
    h.start = [home = h.home](const QString& program) { return QProcess::startDetached(program, {}, home); };
    h.quit = [] { QCoreApplication::exit(0); };
    return h;
}

} // namespace vantrel
