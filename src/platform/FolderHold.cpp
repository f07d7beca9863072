// A desk's hold on the folder of a file it has open, apart from the engine's locks: a lock on the
// folder itself, which moves with it and is let go by the system however the process ends. A desk
// holds it shared from before the engine reads anything until its connection closes; a deletion or
// a restore holds it alone. The engine's own locks are no such hold: a handle put aside after a
// failed read holds nothing, and a test of them and a move of the folder are never one step.
#include "platform/DatabaseConn.h"
#include "platform/OwnFiles.h"
#include "platform/SharedFiles.h"

#include <QDir>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {

class FolderHold {
public:
    FolderHold(int fd, dev_t dev, ino_t ino) : fd_(fd), dev_(dev), ino_(ino) {}
    ~FolderHold() { ::close(fd_); }
    FolderHold(const FolderHold&) = delete;
    FolderHold& operator=(const FolderHold&) = delete;
    std::pair<dev_t, ino_t> key() const { return {dev_, ino_}; }

private:
    int fd_;
    dev_t dev_;
    ino_t ino_;
};

namespace {

// The holds of this process, one a folder: the system would set a second lock of the process on the
// folder against its first. The desk's own work joins the hold it has.
std::mutex holdsMutex;
std::map<std::pair<dev_t, ino_t>, std::weak_ptr<FolderHold>>& heldFolders() {
    static auto& held = *new std::map<std::pair<dev_t, ino_t>, std::weak_ptr<FolderHold>>;
    return held;
}

// The folder opened to be locked, reached as the writers reach theirs; -1 when it cannot be.
int openFolder(const QString& folder, struct stat* st) {
    const int at = reachFolderHandle(folder);
    if (at < 0) return -1;
    const int fd = ::openat(at, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(at);
    if (fd >= 0 && ::fstat(fd, st) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::shared_ptr<FolderHold> heldHere(const struct stat& st) {
    const auto it = heldFolders().find({st.st_dev, st.st_ino});
    return it == heldFolders().end() ? nullptr : it->second.lock();
}

// A folder whose file system refuses the lock itself (ENOLCK, EOPNOTSUPP) cannot show which desks
// have the company open: said as that, never taken for desks that are not there.
[[noreturn]] void throwLocksFail(const QString& folder, int error) {
    throw DbError(75, QStringLiteral("The folder '%1' does not keep the locks by which the desks share a company (%2). "
                                     "Nothing is opened, restored or deleted there: keep the company on a disk of the "
                                     "machine that holds the program's home.")
                          .arg(QDir::toNativeSeparators(folder), QString::fromLocal8Bit(std::strerror(error))));
}

std::shared_ptr<FolderHold> keptHold(int fd, const struct stat& st) {
    auto& held = heldFolders();
    std::erase_if(held, [](const auto& entry) { return entry.second.expired(); });
    auto hold = std::make_shared<FolderHold>(fd, st.st_dev, st.st_ino);
    held[hold->key()] = hold;
    return hold;
}

} // namespace

namespace dbdetail {

std::shared_ptr<FolderHold> holdFolder(const QString& folder, const DeskWait& wait) {
    struct stat st{};
    const int fd = openFolder(folder, &st);
    if (fd < 0) return nullptr;
    {
        const std::lock_guard guard(holdsMutex);
        if (auto hold = heldHere(st)) {
            ::close(fd);
            return hold;
        }
    }
    for (;;) {
        if (::flock(fd, LOCK_SH | LOCK_NB) == 0) break;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) {
            const int error = errno;
            ::close(fd);
            throwLocksFail(folder, error);
        }
        if (wait.deadline.hasExpired()) {
            ::close(fd);
            throw DbError(SQLITE_LOCKED, QStringLiteral("Another desk is restoring or deleting the company in '%1', and did not finish "
                                                        "in time. Try again in a moment.").arg(QDir::toNativeSeparators(folder)));
        }
        if (wait.pulse) wait.pulse();
        QThread::msleep(20);
    }
    // Held, but moved from its name meanwhile: the work that held it alone deleted it.
    struct stat named{};
    if (::stat(QFile::encodeName(folder).constData(), &named) != 0 || named.st_dev != st.st_dev || named.st_ino != st.st_ino) {
        ::close(fd);
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("The company in '%1' was deleted at another desk while this desk opened it.")
                                           .arg(QDir::toNativeSeparators(folder)));
    }
    const std::lock_guard guard(holdsMutex);
    if (auto hold = heldHere(st)) {  // another thread of the desk held it meanwhile
        ::close(fd);
        return hold;
    }
    return keptHold(fd, st);
}

} // namespace dbdetail

std::shared_ptr<FolderHold> holdFolderShared(const QString& folder, const DeskWait& wait) { return holdFolder(folder, wait); }

std::shared_ptr<FolderHold> holdFolderAlone(const QString& folder) {
    struct stat st{};
    const int fd = openFolder(folder, &st);
    if (fd < 0) return nullptr;
    const std::lock_guard guard(holdsMutex);
    if (heldHere(st)) {
        ::close(fd);
        return nullptr;
    }
    int rc;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK) throwLocksFail(folder, error);
        return nullptr;
    }
    return keptHold(fd, st);
}

} // namespace vantrel
