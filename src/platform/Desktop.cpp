#include "platform/Desktop.h"

#include "platform/OwnFiles.h"

#include <QDesktopServices>
#include <QFileInfo>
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

bool openExternal(const QString& target, bool allowFolder) {
    if (!isOpenableTarget(target, allowFolder)) return false;
    const QString t = target.trimmed();
    const QUrl url(t);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return QDesktopServices::openUrl(url);
    const QString path = QFileInfo(url.isLocalFile() ? url.toLocalFile() : t).absoluteFilePath();
    // The program it is handed to may read it after this run ends: the next start removes it.
    keepUntilNextStart(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace vantrel
