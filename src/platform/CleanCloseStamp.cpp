// The clean-close stamp: a file the program checked in full and then closed cleanly is not read in
// full again at its next open while it stands as stamped (see docs/ARCHITECTURE.md).
#include "platform/DatabaseConn.h"
#include "platform/OwnFiles.h"
#include "platform/SharedFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <time.h>
#include <unistd.h>

namespace vantrel {

namespace {

// A file the program checked in full and then closed cleanly (its log emptied into it and gone)
// is left a stamp beside it: which file it is on the disk, its size and when it last changed. An
// open that finds the file still as stamped and no log beside it skips the full check, so the
// check's price is paid once per change made outside a clean close, not at every open.
QString stampPath(const QString& path) {
    const QFileInfo f(path);
    return f.dir().filePath(QLatin1Char('.') + f.fileName() + QStringLiteral(".checked"));
}

QByteArray stampOf(const struct stat& st) {
    return QByteArray::number(quint64(st.st_dev)) + ' ' + QByteArray::number(quint64(st.st_ino)) + ' ' +
           QByteArray::number(qint64(st.st_size)) + ' ' + QByteArray::number(qint64(st.st_ctim.tv_sec)) + '.' +
           QByteArray::number(qint64(st.st_ctim.tv_nsec)) + ' ' + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' +
           QByteArray::number(qint64(st.st_mtim.tv_nsec));
}

bool logLeft(const QString& path) {
    return QFileInfo::exists(path + QStringLiteral("-wal")) || QFileInfo::exists(path + QStringLiteral("-journal"));
}

} // namespace

namespace dbdetail {

bool statFile(const QString& path, struct stat* st) { return ::stat(QFile::encodeName(path).constData(), st) == 0; }

bool sameLogState(const struct stat& a, const struct stat& b) {
    // Not its change time: the engine, run by the administrator, gives the log its file's owner at
    // every open, which moves it.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

struct stat logState(const QString& path) {
    struct stat st{};
    if (::lstat(QFile::encodeName(path + QStringLiteral("-wal")).constData(), &st) != 0) st = {};
    return st;
}

bool sameFileState(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_ctim.tv_sec == b.st_ctim.tv_sec &&
           a.st_ctim.tv_nsec == b.st_ctim.tv_nsec && a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// Stamps `path` after its last connection closed, when it is the file that was checked and no log
// is left. A change to a file always moves its change time to the clock's current tick, so the stamp
// waits until the tick of the file's last change has passed: a change right after it cannot then
// leave the same time behind. The stamp is a new file that takes its name in one rename, whatever
// stood there: nothing is written through a link.
void stampCleanClose(const QString& path, const struct stat& left) {
    struct stat st{};
    if (logLeft(path) || !statFile(path, &st) || st.st_dev != left.st_dev || st.st_ino != left.st_ino) return;
    for (int waited = 0; waited < 100; ++waited) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (now.tv_sec > st.st_ctim.tv_sec || (now.tv_sec == st.st_ctim.tv_sec && now.tv_nsec > st.st_ctim.tv_nsec)) break;
        ::usleep(1000);
    }
    if (!statFile(path, &st) || logLeft(path)) return;
    // A read-only folder keeps no stamp: the next open checks in full.
    if (!replaceWithNewFile(stampPath(path), stampOf(st))) logCaught(QStringLiteral("no clean-close stamp beside '%1'").arg(path));
}

} // namespace dbdetail

bool closedCleanSinceCheck(const QString& path) {
    struct stat st{};
    if (logLeft(path) || !statFile(path, &st)) return false;
    const std::optional<QByteArray> stamp = readWholeFile(stampPath(path), 256);
    return stamp && *stamp == stampOf(st);
}

} // namespace vantrel
