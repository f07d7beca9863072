#include "platform/WorkLock.h"

#include "platform/OwnFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {

namespace {

// The name still names the file `fd` holds: a sweep that took a lock file before its maker locked it
// has removed it, and a name may have been made afresh since.
bool stillNamed(int fd, const QString& path) {
    struct stat held {}, named {};
    if (::fstat(fd, &held) != 0 || ::stat(QFile::encodeName(path).constData(), &named) != 0) return false;
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

bool lockNow(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

bool writeRecord(int fd, const QByteArray& text) {
    if (::ftruncate(fd, 0) != 0) return false;
    qsizetype done = 0;
    while (done < text.size()) {
        const ssize_t n = ::pwrite(fd, text.constData() + done, size_t(text.size() - done), off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return ::fdatasync(fd) == 0;
}

} // namespace

WorkLock::WorkLock(const QString& folder, const QString& prefix, const QString& suffix) {
    for (int attempt = 0; attempt < 10 && fd_ < 0; ++attempt) {
        QString path;
        const int fd = createUniqueFile(folder, prefix, suffix, &path);
        if (fd < 0) throw Error(75, QStringLiteral("Path/File access error: '%1'").arg(folder));
        if (lockNow(fd) && stillNamed(fd, path)) {
            fd_ = fd;
            path_ = path;
            token_ = workToken(QFileInfo(path).fileName(), prefix, suffix);
        } else {
            ::close(fd);
        }
    }
    if (fd_ < 0) throw Error(75, QStringLiteral("Path/File access error: '%1'").arg(folder));
}

WorkLock::~WorkLock() { release(); }

void WorkLock::release() {
    if (fd_ < 0) return;
    // Removed while still held, so no sweep can take the name for abandoned meanwhile.
    ::unlink(QFile::encodeName(path_).constData());
    ::close(fd_);
    fd_ = -1;
}

void WorkLock::leave() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
}

bool WorkLock::record(const QByteArray& text) { return fd_ >= 0 && writeRecord(fd_, text); }

QString workToken(const QString& fileName, const QString& prefix, const QString& suffix) {
    if (!fileName.startsWith(prefix) || !fileName.endsWith(suffix) || fileName.size() <= prefix.size() + suffix.size()) return {};
    const QString token = fileName.mid(prefix.size(), fileName.size() - prefix.size() - suffix.size());
    for (const QChar c : token)
        if (!(c.isLetterOrNumber() && c.unicode() < 128)) return {};
    return token;
}

void sweepAbandonedWork(const QString& folder, const QString& prefix, const QString& suffix,
                        const std::function<void(const QString& token, const QByteArray& record)>& clean) {
    sweepAbandonedWorkInPart(folder, prefix, suffix, [&clean](const QString& token, const QByteArray& record) {
        clean(token, record);
        return std::optional<QByteArray>();
    });
}

void sweepAbandonedWorkInPart(const QString& folder, const QString& prefix, const QString& suffix,
                              const std::function<std::optional<QByteArray>(const QString& token, const QByteArray& record)>& clean) {
    const QDir dir(folder);
    // The lock names as the folder lists them, unsorted: the order is of no account, and a sorted,
    // pattern-matched listing of a busy temporary folder would cost every start.
    QStringList names;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden); it.hasNext();) {
        it.next();
        if (!workToken(it.fileName(), prefix, suffix).isEmpty()) names << it.fileName();
    }
    for (const QString& name : names) {
        const QString token = workToken(name, prefix, suffix);
        const QString path = dir.filePath(name);
        // Only a lock file itself, never the file a link at its name reaches nor a pipe planted there:
        // what is left is written back as its record.
        const int fd = openExistingFile(path);
        if (fd < 0) continue;
        if (!lockNow(fd) || !stillNamed(fd, path)) {
            ::close(fd);  // its work is still running, or it is gone already
            continue;
        }
        QByteArray record;
        char buffer[4096];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0 && record.size() < (1 << 16);) record.append(buffer, n);
        const std::optional<QByteArray> left = clean(token, record);
        // Work left over keeps its lock file, with what is left, for the next sweep.
        if (left) writeRecord(fd, *left);
        else ::unlink(QFile::encodeName(path).constData());
        ::close(fd);
    }
}

} // namespace vantrel
