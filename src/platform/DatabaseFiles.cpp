// The engine's own files. The engine opens the database file, the logs beside it and their folder by
// name, in folders the desks' group can write, and follows the links it meets as it makes a name
// whole. Each of those opens and links is held to the one writer's test (platform/OwnFiles): a link
// another desk user made in the home leads the engine nowhere; nothing waits on a pipe; what stands
// at a log's name and is no log is refused at the opening in words.
#include "platform/DatabaseConn.h"
#include "platform/OwnFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel::dbdetail {

namespace {

using EngineOpen = int (*)(const char*, int, int);
EngineOpen engineOpen = nullptr;

// The opening under way on this thread (LeaseWaits).
struct OpeningOnThread {
    const DeskWait* wait = nullptr;
    QString givenUp;
};
thread_local OpeningOnThread* openingOnThread = nullptr;

// A descriptor closed on leaving, errno kept.
struct Closing {
    int fd;
    ~Closing() {
        if (fd < 0) return;
        const int why = errno;
        ::close(fd);
        errno = why;
    }
};

// The folder a name the engine made whole stands in, and the name.
std::pair<QString, QByteArray> folderAndName(const char* path) {
    const char* slash = std::strrchr(path, '/');
    if (!slash) return {QDir::currentPath(), QByteArray(path)};
    const QByteArray folder(path, slash == path ? 1 : slash - path);
    return {QFile::decodeName(folder), QByteArray(slash + 1)};
}

// The name opened in its folder as the writers reach theirs, never itself followed when a link, and
// never waited on.
int openReached(const char* path, int flags, int mode) {
    const auto [folder, name] = folderAndName(path);
    const Closing at{reachFolderHandle(folder)};
    if (at.fd < 0) return -1;
    return ::openat(at.fd, name.isEmpty() ? "." : name.constData(), flags | O_NOFOLLOW | O_NONBLOCK, mode);
}

QString leaseWaitText(const QString& path) {
    return QStringLiteral("Waiting for another program (a file server or a sync tool) to let go of %1...").arg(QDir::toNativeSeparators(path));
}

// A lease on the file (a file server's hold for a client of the share, a sync tool's) refuses an
// open that does not wait while its break, begun by that very open, runs: tried again until the
// holder lets go, within the opening's wait, in the program's shared wait when the opening gives one.
// Given up, the file is not opened at all on this thread until the opening ends: the engine would
// fall back to reading it only, where every save fails.
int openWaitingForLease(const char* path, int flags, int mode) {
    const QString name = QFile::decodeName(path);
    if (openingOnThread && openingOnThread->givenUp == name) {
        errno = EWOULDBLOCK;
        return -1;
    }
    int fd = openReached(path, flags, mode);
    if (fd >= 0 || errno != EWOULDBLOCK) return fd;
    int why = EWOULDBLOCK;
    const auto letGo = [&] {
        fd = openReached(path, flags, mode);
        why = errno;
        return fd >= 0 || why != EWOULDBLOCK;
    };
    const DeskWait* wait = openingOnThread ? openingOnThread->wait : nullptr;
    const QDeadlineTimer until = wait ? wait->deadline : QDeadlineTimer(kReadWaitMs);
    bool ended = false;
    if (wait && wait->aside) {
        ended = wait->aside(leaseWaitText(name), until, letGo);
    } else {
        while (!(ended = letGo()) && !until.hasExpired()) {
            if (wait && wait->pulse) wait->pulse();
            ::usleep(10000);
        }
    }
    if (!ended) {
        if (fd >= 0) ::close(fd);
        if (openingOnThread) openingOnThread->givenUp = name;
        errno = EWOULDBLOCK;
        return -1;
    }
    errno = why;
    return fd;
}

// Every open of the engine: only the devices it opens itself are opened as they are (a company kept
// under /dev, in its shared memory folder, is guarded as anywhere else). Kept only for a regular file
// with no other name (when it is written), or a folder where the engine syncs one (it opens every
// file, never a folder, without following a link).
int openFileOrFolder(const char* path, int flags, int mode) {
    if (std::strcmp(path, "/dev/urandom") == 0 || std::strcmp(path, "/dev/null") == 0) return engineOpen(path, flags, mode);
    const int fd = openWaitingForLease(path, flags, mode);
    if (fd < 0) return fd;
    struct stat st{};
    const bool writes = (flags & O_ACCMODE) != O_RDONLY;
    const bool kept = ::fstat(fd, &st) == 0 &&
                      (S_ISREG(st.st_mode) ? !(writes && st.st_nlink > 1) : S_ISDIR(st.st_mode) && !(flags & O_NOFOLLOW));
    if (!kept) {
        ::close(fd);
        errno = ENXIO;
        return -1;
    }
    if (!(flags & O_NONBLOCK)) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Its logs take the group of their folder, as every file the program makes does.
    if ((flags & O_CREAT) && S_ISREG(st.st_mode)) takeFolderGroup(fd, QFile::decodeName(path));
    return fd;
}

// A link the engine meets as it makes a name whole is followed only as the writers follow one.
ssize_t readFollowableLink(const char* path, char* buffer, size_t size) {
    const auto [folder, name] = folderAndName(path);
    const Closing at{reachFolderHandle(folder)};
    if (at.fd < 0) return -1;
    struct stat st{};
    if (::fstatat(at.fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return -1;
    if (!followableLink(at.fd, st)) {
        errno = EACCES;
        return -1;
    }
    return ::readlinkat(at.fd, name.constData(), buffer, size);
}

// The first link on the way to `path` (a folder or its own name) that the writers would not
// follow; empty when there is none.
QString unfollowableLinkOn(const QString& path, int depth = 0) {
    const QStringList parts = QDir::cleanPath(QDir(path).absolutePath()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString at;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString above = at.isEmpty() ? QStringLiteral("/") : at;
        at += QLatin1Char('/') + parts.at(i);
        const Closing folder{reachFolderHandle(above)};
        struct stat st{};
        if (folder.fd < 0 || ::fstatat(folder.fd, QFile::encodeName(parts.at(i)).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return {};
        if (!S_ISLNK(st.st_mode)) continue;
        if (!followableLink(folder.fd, st)) return at;
        char target[PATH_MAX];
        const ssize_t n = ::readlinkat(folder.fd, QFile::encodeName(parts.at(i)).constData(), target, sizeof target);
        if (n <= 0 || depth > 40) return {};
        QString rest = QFile::decodeName(QByteArray(target, n));
        if (QDir::isRelativePath(rest)) rest = above + QLatin1Char('/') + rest;
        for (qsizetype j = i + 1; j < parts.size(); ++j) rest += QLatin1Char('/') + parts.at(j);
        return unfollowableLinkOn(rest, depth + 1);
    }
    return {};
}

// What `st` is when it stands where a file of the engine's belongs and is none; empty for a file.
QString notAFile(const struct stat& st) {
    if (S_ISLNK(st.st_mode)) return QStringLiteral("a link");
    if (S_ISDIR(st.st_mode)) return QStringLiteral("a folder");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return QStringLiteral("a device");
    if (!S_ISREG(st.st_mode)) return QStringLiteral("no file");
    if (st.st_nlink > 1) return QStringLiteral("a file that has another name too");
    return {};
}

} // namespace

bool guardEngineFiles() {
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    if (!vfs || vfs->iVersion < 3 || !vfs->xGetSystemCall || !vfs->xSetSystemCall) return false;
    engineOpen = reinterpret_cast<EngineOpen>(vfs->xGetSystemCall(vfs, "open"));
    return engineOpen && vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(&openFileOrFolder)) == SQLITE_OK &&
           vfs->xSetSystemCall(vfs, "readlink", reinterpret_cast<sqlite3_syscall_ptr>(&readFollowableLink)) == SQLITE_OK;
}

QString engineFilesRefusal(const QString& path) {
    const QString file = QDir::toNativeSeparators(path);
    const QString link = unfollowableLinkOn(path);
    if (!link.isEmpty())
        return QStringLiteral("Could not open '%1': the link '%2' on the way to it was made by another user of this machine, and "
                              "such a link is not followed. Remove the link, or have the system's administrator put it in place "
                              "(sudo).").arg(file, QDir::toNativeSeparators(link));
    struct stat own{};
    if (::stat(QFile::encodeName(path).constData(), &own) == 0 && S_ISREG(own.st_mode) && own.st_nlink > 1)
        return QStringLiteral("Could not open '%1': the file has another name too, and a file named twice is not written. Copy it "
                              "to a file of its own, then open it again.").arg(file);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const QString log = path + QLatin1String(suffix);
        const QByteArray name = QFile::encodeName(log);
        struct stat st{};
        if (::lstat(name.constData(), &st) != 0) continue;
        // A pipe or a socket holds no log any process wrote: it goes.
        if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) {
            ::unlink(name.constData());
            continue;
        }
        const QString what = notAFile(st);
        // One the engine cannot write it would open read only: the company opens, and every save fails.
        if (what.isEmpty() && ::faccessat(AT_FDCWD, name.constData(), R_OK | W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EPERM))
            return QStringLiteral("Could not open '%1': '%2', where its log belongs, is a file this user may not write. Have its "
                                  "owner or the system's administrator let the clinic's group write it, then open it again.")
                .arg(file, QDir::toNativeSeparators(log));
        if (!what.isEmpty())
            return QStringLiteral("Could not open '%1': '%2', where its log belongs, is %3. Nothing of this program is there: "
                                  "move it out of the way, then open it again.").arg(file, QDir::toNativeSeparators(log), what);
    }
    return {};
}

LeaseWaits::LeaseWaits(const DeskWait* wait) : before_(openingOnThread) {
    auto* now = new OpeningOnThread;
    now->wait = wait;
    openingOnThread = now;
}

LeaseWaits::~LeaseWaits() {
    delete openingOnThread;
    openingOnThread = static_cast<OpeningOnThread*>(before_);
}

QString LeaseWaits::givenUp() const { return openingOnThread ? openingOnThread->givenUp : QString(); }

QString leaseHeldText(const QString& path) {
    return QStringLiteral("Could not open '%1': another program (a file server or a sync tool) holds it and did not let it go "
                          "in time. Nothing was opened: try again once that program has let go of it.").arg(QDir::toNativeSeparators(path));
}

} // namespace vantrel::dbdetail
