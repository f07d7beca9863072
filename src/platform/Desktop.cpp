#include "platform/Desktop.h"

#include "platform/OwnFiles.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace vantrel {

bool isOpenableTarget(const QString& target, bool allowFolder) {
    const QString t = target.trimmed();
    if (t.isEmpty()) return false;
    const QUrl url(t, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return url.isValid() && !url.host().isEmpty();
    const QFileInfo fi(url.isLocalFile() ? url.toLocalFile() : t);
    if (!fi.isAbsolute() && scheme.size() > 1) return false;  // some other scheme
    if (fi.isFile()) return true;
    return allowFolder && fi.isDir();
}

bool openExternal(const QString& target, bool allowFolder) { return openExternal(target, allowFolder, {}); }

namespace {

// The desktop's opener run as a process of its own, so that its answer is heard: it exits non-zero
// when no program takes the file. (The toolkit starts it detached and hears only that it started.)
bool openWatched(const QString& path, std::function<void()> notOpened) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) return false;
    auto* p = new QProcess(QCoreApplication::instance());
    p->setProgram(opener);
    p->setArguments({path});
    p->setStandardInputFile(QProcess::nullDevice());
    p->setStandardOutputFile(QProcess::nullDevice());
    p->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(p, &QProcess::finished, p, [p, notOpened](int code, QProcess::ExitStatus status) {
        p->deleteLater();
        if (code != 0 || status != QProcess::NormalExit) notOpened();
    });
    p->start();
    if (p->waitForStarted(5000)) return true;
    delete p;
    return false;
}

} // namespace

bool openExternal(const QString& target, bool allowFolder, std::function<void()> notOpened) {
    if (!isOpenableTarget(target, allowFolder)) return false;
    const QString t = target.trimmed();
    const QUrl url(t);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return QDesktopServices::openUrl(url);
    const QString path = QFileInfo(url.isLocalFile() ? url.toLocalFile() : t).absoluteFilePath();
    // The program it is handed to may read it after this run ends: the next start removes it.
    keepUntilNextStart(path);
    // A desk without a display hands files to the toolkit alone (its handlers stand in for a desktop).
    if (notOpened && QGuiApplication::platformName() != QLatin1String("offscreen") && openWatched(path, notOpened)) return true;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace vantrel
