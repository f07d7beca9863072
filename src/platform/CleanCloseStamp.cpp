// The clean-close stamp: a file the program checked in full and then closed cleanly is not read in
// full again at its next open while it stands as stamped (see docs/ARCHITECTURE.md).
#include "platform/DatabaseConn.h"
#include "platform/Log.h"
#include "platform/OwnFiles.h"
#include "platform/SharedFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <cerrno>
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

// Whether the stamp beside `path` still describes the file, whatever stands beside it.
bool standsAsStamped(const QString& path) {
    struct stat st{};
    if (!statFile(path, &st)) return false;
    const std::optional<QByteArray> stamp = readWholeFile(stampPath(path), 256);
    return stamp && *stamp == stampOf(st);
}

// The logs beside `path` that hold anything (a reader's empty log plays nothing); what is no plain
// file is left to the opening's own refusal.
QStringList logsWithContent(const QString& path) {
    QStringList logs;
    for (const char* suffix : {"-wal", "-journal"}) {
        const QString log = path + QLatin1String(suffix);
        struct stat st{};
        if (::lstat(QFile::encodeName(log).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) logs << log;
    }
    return logs;
}

QMutex setAsideMutex;
QHash<QString, QStringList>& setAsideWords() {
    static auto& words = *new QHash<QString, QStringList>;
    return words;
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
    // Only read since its stamp stood (as every open after a clean close reads it): the stamp it has
    // still says all a new one would, and its change's tick was waited out when it was made.
    if (standsAsStamped(path)) return;
    for (int waited = 0; waited < 100; ++waited) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (now.tv_sec > st.st_ctim.tv_sec || (now.tv_sec == st.st_ctim.tv_sec && now.tv_nsec > st.st_ctim.tv_nsec)) break;
        ::usleep(1000);
    }
    if (!statFile(path, &st) || logLeft(path)) return;
    // A read-only folder keeps no stamp: the next open checks in full.
    if (!replaceWithNewFile(stampPath(path), stampOf(st))) {
        logCaught(QStringLiteral("no clean-close stamp beside '%1'").arg(path));
        return;
    }
    // A desk that opened it since the look above, and wrote before the stamp stood, found no stamp
    // to take away: a log standing now takes it away again. One that opens later finds the stamp
    // and takes it away itself before it writes.
    if (logLeft(path)) dropCleanCloseStamp(path);
}

void dropCleanCloseStamp(const QString& path) {
    if (::unlink(QFile::encodeName(stampPath(path)).constData()) != 0) {
        if (errno != ENOENT) logCaught(QStringLiteral("the clean-close stamp beside '%1' could not be taken away").arg(path));
        return;
    }
    // The write about to follow is synced into the log: a stamp that came back after a power cut
    // would have that log, the program's own, taken for a stranger's and kept out of the file.
    if (!syncFolder(path)) logCaught(QStringLiteral("the removal of the clean-close stamp beside '%1' was not synced").arg(path));
}

// A file stamped at a clean close left no log, and every desk takes the stamp away before its first
// write: a log beside a file that still stands as stamped came from elsewhere (a sync or backup tool
// putting back what it copied while a desk worked). Played in, it would undo later saves or wreck
// pages; it is moved to a name of its own, told in words, and the file opens as it was closed. Only
// while no desk has the folder: a desk at work may have a log of its own beside an unchanged file.
void setAsideForeignLogs(const QString& path) {
    if (logsWithContent(path).isEmpty() || !standsAsStamped(path)) return;
    const std::shared_ptr<FolderHold> alone = holdFolderAlone(QFileInfo(path).absolutePath());
    if (!alone || !standsAsStamped(path)) return;
    const QString when = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    for (const QString& log : logsWithContent(path)) {
        const QString kept = log + QStringLiteral(".not-played-") + when;
        if (!moveToNewName(log, kept)) {
            // Left where it is, it would be played: the file is not opened.
            throw DbError(SQLITE_CANTOPEN, QStringLiteral("A log that this program did not leave stands beside '%1' (%2), which was "
                                                          "closed cleanly without one. It could not be moved aside, so the company "
                                                          "was not opened: move that file elsewhere, then open the company again.")
                                               .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(log)));
        }
        const QString words = QStringLiteral("A log that this program did not leave was found beside '%1' after it had been "
                                             "closed cleanly (put back by another program, such as a copying or backup tool). "
                                             "It was not played into the file, which is as it was last closed; it was kept "
                                             "as '%2'.").arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(kept));
        vantrel::log(QStringLiteral("opening"), words);
        const QMutexLocker lock(&setAsideMutex);
        setAsideWords()[QFileInfo(path).absoluteFilePath()] << words;
    }
}

} // namespace dbdetail

QStringList takeLogsSetAside(const QString& path) {
    const QMutexLocker lock(&setAsideMutex);
    return setAsideWords().take(QFileInfo(path).absoluteFilePath());
}

bool closedCleanSinceCheck(const QString& path) {
    struct stat st{};
    if (logLeft(path) || !statFile(path, &st)) return false;
    const std::optional<QByteArray> stamp = readWholeFile(stampPath(path), 256);
    return stamp && *stamp == stampOf(st);
}

} // namespace vantrel
