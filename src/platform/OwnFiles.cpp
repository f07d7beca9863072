#include "platform/OwnFiles.h"

#include "platform/Errors.h"
#include "platform/FileRights.h"
#include "platform/Log.h"
#include "platform/WorkLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QDateTime>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {

namespace {

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

// A descriptor, closed with the object.
class Handle {
public:
    explicit Handle(int fd = -1) : fd_(fd) {}
    ~Handle() {
        if (fd_ >= 0) {
            const int why = errno;  // what failed stays said
            ::close(fd_);
            errno = why;
        }
    }
    Handle(Handle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    int fd() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// Gives what this user made a moment ago (`fd`) the group of the folder it stands in (`folder`),
// whatever that folder's set-group-id bit says: a home copied or unpacked loses the bit, and each
// desk's files would go to that desk's own primary group. In a folder whose group this user is not in
// (a home from another machine), what is made takes the user's own group and is kept from it:
// nothing new is made for a group of strangers.
void takeGroupOf(int folder, int fd) {
    struct stat in {}, made {};
    if (::fstat(folder, &in) != 0 || ::fstat(fd, &made) != 0 || made.st_uid != ::geteuid()) return;
    const bool own = isOwnGroup(in.st_gid);
    const gid_t group = own ? in.st_gid : ::getegid();
    const mode_t mode = own ? made.st_mode & 07777 : made.st_mode & 07777 & ~mode_t(S_ISGID | S_IRWXG);
    if (made.st_gid != group && ::fchown(fd, uid_t(-1), group) != 0) return;
    // A change of group may take a set-group-id bit with it.
    if (made.st_gid != group || mode != (made.st_mode & 07777)) ::fchmod(fd, mode);
}

// Sets the set-group-id bit of the folder `name` just made in `parent`, so that what other programs
// make in it takes its group, and gives it the group of `parent` (takeGroupOf), through a handle that
// refuses a link.
void shareWithGroup(int parent, const char* name) {
    const Handle folder(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!folder.ok() || ::fstat(folder.fd(), &st) != 0 || st.st_uid != ::geteuid()) return;
    ::fchmod(folder.fd(), (st.st_mode & 07777) | S_ISGID);
    takeGroupOf(parent, folder.fd());
}

// Whether a link found on the way to a folder may be followed: one of this user's or the system's,
// or one standing in a folder no one but its owner may write. A link another desk user put in a
// folder the desks' group shares (the home, a company's folder) is never followed: the program's
// writes would land in a folder of the user's own outside the home.
bool followable(int parent, const struct stat& link) {
    if (link.st_uid == ::geteuid() || link.st_uid == 0) return true;
    struct stat st {};
    return ::fstat(parent, &st) == 0 && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The mode a missing folder at the path's `place` (its index among the path's folders) is made
// with, or -1 when it is not made.
using MakeMode = std::function<int(int place)>;

// A handle (O_PATH) on the folder `path`, reached one folder at a time from the root, following only
// links that may be followed (followable). What it holds stays the folder that was reached, whatever
// is swapped in at its name afterwards: the writers below act through it. With `make`, folders of
// the path missing on the way are made (never those a link names). -1 with errno set when it cannot
// be reached.
int reachFolder(const QString& path, const MakeMode& make = {}) {
    const QStringList parts = QDir::cleanPath(QDir(path).absolutePath()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    struct Step {
        QByteArray name;
        int place;  // among the path's own folders; -1 for one a link names
    };
    std::vector<Step> todo;  // the next one last
    for (qsizetype i = parts.size() - 1; i >= 0; --i) todo.push_back({encoded(parts.at(i)), int(i)});
    Handle at(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (int links = 0; at.ok() && !todo.empty();) {
        const Step part = todo.back();
        todo.pop_back();
        if (part.name.isEmpty() || part.name == ".") continue;
        Handle next(::openat(at.fd(), part.name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!next.ok() && errno == ENOENT && make && part.place >= 0) {
            const int mode = make(part.place);
            if (mode < 0) return -1;
            if (::mkdirat(at.fd(), part.name.constData(), mode_t(mode & 0777)) == 0) {
                if (mode & S_ISGID) shareWithGroup(at.fd(), part.name.constData());
            } else if (errno != EEXIST) {
                return -1;
            }
            next = Handle(::openat(at.fd(), part.name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        }
        struct stat st {};
        if (!next.ok() || ::fstat(next.fd(), &st) != 0) return -1;
        if (S_ISDIR(st.st_mode)) {
            at = std::move(next);
            continue;
        }
        if (!S_ISLNK(st.st_mode)) {
            errno = ENOTDIR;
            return -1;
        }
        if (!followable(at.fd(), st) || ++links > 40) {
            errno = ELOOP;
            return -1;
        }
        char target[PATH_MAX];
        const ssize_t n = ::readlinkat(next.fd(), "", target, sizeof target);
        if (n <= 0 || size_t(n) >= sizeof target) {
            errno = ENAMETOOLONG;
            return -1;
        }
        const QByteArray to(target, n);
        if (to.startsWith('/')) at = Handle(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        const QList<QByteArray> names = to.split('/');
        for (qsizetype i = names.size() - 1; i >= 0; --i) todo.push_back({names.at(i), -1});
    }
    return at.release();
}

// The folder of `path`, reached as reachFolder does, and the name within it.
struct Place {
    Handle folder;
    QByteArray name;
};
Place placeOf(const QString& path) {
    const QFileInfo info(path);
    return {Handle(reachFolder(info.absolutePath())), encoded(info.fileName())};
}

// A name no file in `folder` has yet: `before`, six letters or digits chosen at random, `after`.
QByteArray randomName(const QByteArray& before, const QByteArray& after) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = before;
    for (int i = 0; i < 6; ++i) name += letters[QRandomGenerator::system()->bounded(int(sizeof letters) - 1)];
    return name + after;
}

// A new file in `folder` under a random name made as randomName makes it, opened to write; -1 with
// errno set when none can be made.
int createRandomFile(int folder, const QByteArray& before, const QByteArray& after, int flags, mode_t mode, QByteArray* name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = randomName(before, after);
        const int fd = ::openat(folder, name->constData(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Opens a folder `name` of `parent` to its owner: its entries can then be listed and removed.
void openToOwner(int parent, const char* name, mode_t mode) {
    const int fd = ::openat(parent, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    // The handle's own entry: a change through it reaches the folder itself, never a link's target.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    ::chmod(self.constData(), (mode & 07777) | S_IRWXU);
    ::close(fd);
}

bool removeAt(int parent, const char* name) {
    struct stat st {};
    if (::fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
    if (!S_ISDIR(st.st_mode)) return ::unlinkat(parent, name, 0) == 0 || errno == ENOENT;
    if ((st.st_mode & S_IRWXU) != S_IRWXU) openToOwner(parent, name, st.st_mode);
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    bool ok = true;
    for (const std::string& n : names) ok = removeAt(::dirfd(dir), n.c_str()) && ok;
    ::closedir(dir);
    return ok && (::unlinkat(parent, name, AT_REMOVEDIR) == 0 || errno == ENOENT);
}

// ---- this run's temporary files ----
struct TemporaryRun {
    QString userFolder;  // the temporary folder the run was made in
    QString folder;      // "<userFolder>/run-<token>"
    std::unique_ptr<WorkLock> lock;
    QStringList made;    // the names the program made there, which alone it removes
    QSet<QString> kept;
    QHash<QString, QString> tools;  // a helper's file name, and its checked copy of this run
};

std::mutex runMutex;

TemporaryRun& run() {
    static TemporaryRun& r = *new TemporaryRun;  // never destroyed: the end of the program reads it
    return r;
}

const QString kRunPrefix = QStringLiteral("run-");
const QString kRunSuffix = QStringLiteral(".lock");

// The lock file keeps the names a run made, one a line: a run that ended without its end (killed,
// crashed) is cleaned by the next start from them, and nothing else in its folder is touched.
QByteArray namesRecord(const QStringList& names) { return QFile::encodeName(names.join(QLatin1Char('\n'))); }
QStringList recordedNames(const QByteArray& record) {
    QStringList names;
    for (const QByteArray& line : record.split('\n')) {
        const QString name = QFile::decodeName(line);
        // Only a plain name in the run's own folder.
        if (!name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") && name != QLatin1String("..")) names << name;
    }
    return names;
}

// A spreadsheet program holds a file it has open with a lock file beside it; one left by a program
// that died is taken as gone after a day, so that a sheet is not kept for good.
bool heldByAnotherProgram(const QString& folder, const QString& name) {
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (const QString& lock : {QStringLiteral("~$") + name, QStringLiteral(".~lock.") + name + QLatin1Char('#')}) {
        struct stat st {};
        if (::lstat(encoded(folder + QLatin1Char('/') + lock).constData(), &st) == 0 && now - qint64(st.st_mtime) < 24 * 60 * 60) return true;
    }
    return false;
}

// Removes the named files of a run that has ended, but those another program still holds; the
// folder goes when nothing is left in it. The names still there; empty when all went.
QStringList removeRunFiles(const QString& folder, const QStringList& names) {
    QStringList left;
    for (const QString& name : names) {
        const QString path = folder + QLatin1Char('/') + name;
        if (heldByAnotherProgram(folder, name)) left << name;
        else if (::unlink(encoded(path).constData()) != 0 && errno != ENOENT) {
            log(QStringLiteral("temporary files"), path);
            left << name;
        }
    }
    return left;
}

QString& toolsFolderSetting() {
    static QString& folder = *new QString;
    return folder;
}

} // namespace

void restrictFileMask() { ::umask(007); }

bool makeFolders(const QString& path, const QString& top) {
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    const QString from = top.isEmpty() ? clean : QDir::cleanPath(QDir(top).absolutePath());
    const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    std::vector<bool> programs;
    QString at;
    for (const QString& part : parts) {
        at += QLatin1Char('/') + part;
        programs.push_back(at == clean || at == from || at.startsWith(from + QLatin1Char('/')));
    }
    const Handle made(reachFolder(clean, [&programs](int place) { return programs.at(size_t(place)) ? 0770 | S_ISGID : 0700; }));
    return made.ok();
}

bool makePrivateFolders(const QString& path) {
    const Handle made(reachFolder(path, [](int) { return 0700; }));
    return made.ok();
}

bool makeNewFolder(const QString& path) {
    const Place place = placeOf(path);
    if (!place.folder.ok() || ::mkdirat(place.folder.fd(), place.name.constData(), 0770) != 0) return false;
    shareWithGroup(place.folder.fd(), place.name.constData());
    return true;
}

void takeFolderGroup(int fd, const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash > 0 ? path.left(slash) : slash == 0 ? QStringLiteral("/") : QStringLiteral(".");
    const Handle in(::open(encoded(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (in.ok()) takeGroupOf(in.fd(), fd);
}

int reachFolderHandle(const QString& path) { return reachFolder(path); }

bool followableLink(int folder, const struct stat& link) { return followable(folder, link); }

namespace {

int createNewFileAt(int folder, const QByteArray& name, int mode) {
    const int fd = ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_t(mode));
    if (fd >= 0) takeGroupOf(folder, fd);
    return fd;
}

} // namespace

int createNewFile(const QString& path, int mode) {
    const Place place = placeOf(path);
    return place.folder.ok() ? createNewFileAt(place.folder.fd(), place.name, mode) : -1;
}

bool openNewFile(QFile& file, const QString& path, int mode) {
    const Place place = placeOf(path);
    const int fd = place.folder.ok() ? createNewFileAt(place.folder.fd(), place.name, mode) : -1;
    if (fd < 0) return false;
    if (file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) return true;
    ::close(fd);
    ::unlinkat(place.folder.fd(), place.name.constData(), 0);
    return false;
}

QString newFileIn(const QString& folder, const QString& base, const QString& extension, int mode) {
    const Handle in(reachFolder(folder));
    for (int n = 1; in.ok() && n < 100000; ++n) {
        const QString name = base + (n == 1 ? QString() : QLatin1Char('_') + QString::number(n)) + extension;
        const int fd = createNewFileAt(in.fd(), encoded(name), mode);
        if (fd >= 0) {
            ::close(fd);
            return folder + QLatin1Char('/') + name;
        }
        if (errno != EEXIST) break;
    }
    throw Error(75, QStringLiteral("Path/File access error: '%1'").arg(folder));
}

bool openMadeFile(QFile& file, const QString& path) {
    // Without waiting: a pipe planted at the name must not hold the program.
    const Place place = placeOf(path);
    const int fd = place.folder.ok() ? ::openat(place.folder.fd(), place.name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) : -1;
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1 ||
        ::fcntl(fd, F_SETFL, 0) != 0 || ::ftruncate(fd, 0) != 0 || !file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool copyAsNewFile(const QString& source, const QString& target, int mode) {
    QFile in;
    if (!openToRead(in, source)) return false;
    const Place place = placeOf(target);
    const int fd = place.folder.ok() ? createNewFileAt(place.folder.fd(), place.name, mode) : -1;
    if (fd < 0) return false;
    QFile out;
    bool ok = out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    while (ok && !in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        ok = !chunk.isEmpty() && out.write(chunk) == chunk.size();
    }
    ok = ok && out.flush();
    const int why = errno;  // what failed stays said (a full disk)
    out.close();
    if (!ok) ::unlinkat(place.folder.fd(), place.name.constData(), 0);
    errno = why;
    return ok;
}

FileInPlace::FileInPlace(const QString& path, int mode) {
    Place place = placeOf(path);
    if (!place.folder.ok()) return;
    name_ = place.name;
    // A file at the name that this user may not write is not replaced either.
    struct stat st {};
    const bool there = ::fstatat(place.folder.fd(), name_.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (there && S_ISREG(st.st_mode) && ::faccessat(place.folder.fd(), name_.constData(), W_OK, 0) != 0) return;
    const int fd = createRandomFile(place.folder.fd(), name_ + '.', QByteArray(), O_WRONLY, 0600, &part_);
    if (fd < 0) {
        part_.clear();
        return;
    }
    folder_ = place.folder.release();
    // Never more open than a file of this user's it replaces.
    mode_t m = mode_t(mode) & 0770;
    if (there && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()) m &= st.st_mode;
    const bool modeSet = ::fchmod(fd, m) == 0;
    if (modeSet) takeGroupOf(folder_, fd);
    if (!modeSet || !file_.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ::unlinkat(folder_, part_.constData(), 0);
        part_.clear();
    }
}

FileInPlace::~FileInPlace() {
    const int why = errno;  // what failed stays said
    if (file_.isOpen()) file_.close();
    if (!part_.isEmpty()) ::unlinkat(folder_, part_.constData(), 0);
    if (folder_ >= 0) ::close(folder_);
    errno = why;
}

bool FileInPlace::commit() {
    if (!file_.isOpen()) return false;
    bool ok = file_.flush() && ::fsync(file_.handle()) == 0;
    file_.close();
    ok = ok && file_.error() == QFileDevice::NoError;
    // The rename puts the new file in the name's place, in the folder it was written in: a link
    // standing there is replaced, not followed.
    if (!ok || ::renameat(folder_, part_.constData(), folder_, name_.constData()) != 0) return false;  // the destructor removes it
    part_.clear();
    return true;
}

bool replaceWithNewFile(const QString& path, const QByteArray& bytes, int mode) {
    FileInPlace out(path, mode);
    return out.isOpen() && out.file().write(bytes) == bytes.size() && out.commit();
}

bool replaceWithCopy(const QString& source, const QString& path, int mode) {
    QFile in;
    if (!openToRead(in, source)) return false;
    FileInPlace out(path, mode);
    if (!out.isOpen()) return false;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() || out.file().write(chunk) != chunk.size()) return false;
    }
    return in.error() == QFileDevice::NoError && out.commit();
}

bool moveIntoPlace(const QString& from, const QString& to) {
    const Place a = placeOf(from), b = placeOf(to);
    return a.folder.ok() && b.folder.ok() && ::renameat(a.folder.fd(), a.name.constData(), b.folder.fd(), b.name.constData()) == 0;
}

bool moveToNewName(const QString& from, const QString& to) {
    const Place a = placeOf(from), b = placeOf(to);
    if (!a.folder.ok() || !b.folder.ok()) return false;
    if (::renameat2(a.folder.fd(), a.name.constData(), b.folder.fd(), b.name.constData(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace rename: moved only to a name that nothing holds, a link
    // neither.
    struct stat st {};
    if (::fstatat(b.folder.fd(), b.name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) return false;
    return ::renameat(a.folder.fd(), a.name.constData(), b.folder.fd(), b.name.constData()) == 0;
}

namespace {

// Short, so that the engine's and the libraries' paths through it stay well within their limits.
const QString kStagedPrefix = QStringLiteral(".vantrel-");

// Whether `name` is one a StagedFile gives its folder: the prefix and six letters or digits.
bool stagedFolderName(const QString& name) {
    if (name.size() != kStagedPrefix.size() + 6 || !name.startsWith(kStagedPrefix)) return false;
    for (int i = kStagedPrefix.size(); i < name.size(); ++i)
        if (!(name.at(i).isLetterOrNumber() && name.at(i).unicode() < 128)) return false;
    return true;
}

// A folder of this user's own alone, not a link: what a private folder of the program must be.
bool ownPrivateFolder(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

} // namespace

StagedFile::StagedFile(const QString& target) : target_(QFileInfo(target).absoluteFilePath()) {
    const QFileInfo info(target_);
    fileName_ = encoded(info.fileName());
    Handle parent(reachFolder(info.absolutePath()));
    bool made = false;
    for (int attempt = 0; parent.ok() && !made && attempt < 100; ++attempt) {
        folderName_ = randomName(encoded(kStagedPrefix), QByteArray());
        made = ::mkdirat(parent.fd(), folderName_.constData(), 0700) == 0;
        if (!made && errno != EEXIST) break;
    }
    if (!made) throw Error(75, QStringLiteral("Path/File access error: '%1'").arg(info.absolutePath()));
    folder_ = info.absolutePath() + QLatin1Char('/') + QFile::decodeName(folderName_);
    folderFd_ = ::openat(parent.fd(), folderName_.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folderFd_ < 0 || !ownPrivateFolder(folderFd_)) {
        if (folderFd_ >= 0) ::close(folderFd_);
        folderFd_ = -1;
        ::unlinkat(parent.fd(), folderName_.constData(), AT_REMOVEDIR);
        throw Error(75, QStringLiteral("Path/File access error: '%1'").arg(folder_));
    }
    parentFd_ = parent.release();
}

StagedFile::~StagedFile() {
    if (folderFd_ < 0) return;
    // What is left in it goes through the handle; the folder then goes from the folder it was made in.
    DIR* dir = ::fdopendir(::dup(folderFd_));
    if (dir) {
        std::vector<std::string> names;
        while (const dirent* e = ::readdir(dir)) {
            const std::string n = e->d_name;
            if (n != "." && n != "..") names.push_back(n);
        }
        for (const std::string& n : names) removeAt(folderFd_, n.c_str());
        ::closedir(dir);
    }
    ::close(folderFd_);
    ::unlinkat(parentFd_, folderName_.constData(), AT_REMOVEDIR);
    ::close(parentFd_);
}

QByteArray StagedFile::name() const { return "/proc/self/fd/" + QByteArray::number(folderFd_) + '/' + fileName_; }

QString StagedFile::path() const { return folder_ + QLatin1Char('/') + QFile::decodeName(fileName_); }

QString StagedFile::pathOf(const QString& fileName) const { return folder_ + QLatin1Char('/') + fileName; }

bool StagedFile::place(bool replace) {
    if (folderFd_ < 0) return false;
    // Open to the owner and the group, but never more than a file of this user's it replaces (a
    // temporary file made for it, say).
    mode_t m = 0660;
    struct stat st {};
    if (::fstatat(parentFd_, fileName_.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
        m &= st.st_mode;
    if (::fchmodat(folderFd_, fileName_.constData(), m, 0) != 0) return false;
    // A rename keeps a file's group: it takes the group of the folder it goes into now.
    const Handle made(::openat(folderFd_, fileName_.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!made.ok()) return false;
    takeGroupOf(parentFd_, made.fd());
    // Whole on its disk (a stick taken out at once keeps it) before its name says it is there.
    if (::fsync(made.fd()) != 0) return false;
    // Into the folder the staged one was made in, whatever stands at that folder's name by now.
    if (replace) return ::renameat(folderFd_, fileName_.constData(), parentFd_, fileName_.constData()) == 0;
    if (::renameat2(folderFd_, fileName_.constData(), parentFd_, fileName_.constData(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace rename: a second name that is refused when taken.
    if (::linkat(folderFd_, fileName_.constData(), parentFd_, fileName_.constData(), 0) != 0) return false;
    ::unlinkat(folderFd_, fileName_.constData(), 0);
    return true;
}

void removeStagedFolder(const QString& folder) {
    if (!stagedFolderName(QFileInfo(folder).fileName())) return;
    const Place place = placeOf(folder);
    if (!place.folder.ok()) return;
    const Handle staged(::openat(place.folder.fd(), place.name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (staged.ok() && ownPrivateFolder(staged.fd())) removeAt(place.folder.fd(), place.name.constData());
}

namespace {

// `fd` as a regular file, to read and write it waiting as any file does; else it is closed and -1.
// One to be written has no other name: a hard link planted at the name (to a file of the user's own
// outside the home) is never written.
int regularOnly(int fd, bool toWrite = false) {
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (toWrite && st.st_nlink != 1) ||
                    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

int openToAppend(const QString& path) {
    const Place place = placeOf(path);
    if (!place.folder.ok()) return -1;
    const int fd = regularOnly(::openat(place.folder.fd(), place.name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0660), true);
    if (fd >= 0) takeGroupOf(place.folder.fd(), fd);
    return fd;
}

int createUniqueFile(const QString& folder, const QString& prefix, const QString& suffix, QString* path) {
    const Handle in(reachFolder(folder));
    QByteArray name;
    const int fd = in.ok() ? createRandomFile(in.fd(), encoded(prefix), encoded(suffix), O_RDWR, 0600, &name) : -1;
    if (fd >= 0) takeGroupOf(in.fd(), fd);
    if (fd >= 0 && path) *path = QDir(folder).filePath(QFile::decodeName(name));
    return fd;
}

int openExistingFile(const QString& path) {
    const Place place = placeOf(path);
    if (!place.folder.ok()) return -1;
    return regularOnly(::openat(place.folder.fd(), place.name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC), true);
}

bool openToRead(QFile& file, const QString& path) {
    // One of the program's own resources (a layout it ships) is no file on the disk.
    if (path.startsWith(QLatin1Char(':'))) {
        file.setFileName(path);
        return file.open(QIODevice::ReadOnly);
    }
    const int fd = regularOnly(::open(encoded(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd < 0) return false;
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return true;
    ::close(fd);
    return false;
}

std::optional<QByteArray> readWholeFile(const QString& path, qint64 limit) {
    QFile f;
    if (!openToRead(f, path) || f.size() > limit) return std::nullopt;
    QByteArray bytes = f.read(limit + 1);
    if (f.error() != QFileDevice::NoError || bytes.size() > limit) return std::nullopt;
    return bytes;
}

bool removeTree(const QString& path) {
    const Place place = placeOf(path);
    if (!place.folder.ok()) return errno == ENOENT;
    return removeAt(place.folder.fd(), place.name.constData());
}

namespace {

std::mutex folderMutex;

QString userPrefix() { return QStringLiteral("vantrel-") + QString::number(::geteuid()); }

// `path` as a folder of this user's alone, not a link (closed to others when it was open to them);
// made first when `make`. False when it is not, or cannot be made so.
bool privateFolder(const QString& path, bool make) {
    const Place place = placeOf(path);
    if (!place.folder.ok()) return false;
    if (make && ::mkdirat(place.folder.fd(), place.name.constData(), 0700) != 0 && errno != EEXIST) return false;
    const int fd = ::openat(place.folder.fd(), place.name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool own = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
    if (own && (st.st_mode & 077) != 0) own = ::fchmod(fd, st.st_mode & 07700) == 0;
    ::close(fd);
    return own;
}

// "vantrel" in the user's runtime folder, when the environment names one that is the user's alone.
QString runtimeFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty() || !QDir::isAbsolutePath(runtime)) return {};
    // Reached as every folder written in is: a link another user made on the way is not followed.
    const Handle folder(reachFolder(runtime));
    struct stat st {};
    if (!folder.ok() || ::fstat(folder.fd(), &st) != 0 || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) return {};
    return QDir::cleanPath(runtime) + QStringLiteral("/vantrel");
}

// The folders "vantrel-<uid>-XXXXXX" in the system's temporary folder that are this user's own, in
// the order of their names. A name another user made, a link or a file, is passed over.
QStringList ownTemporaryFoldersIn(const QString& tmp) {
    const QString prefix = userPrefix() + QLatin1Char('-');
    QStringList found;
    DIR* dir = ::opendir(encoded(tmp).constData());
    if (!dir) return found;
    while (const dirent* e = ::readdir(dir)) {
        const QString name = QFile::decodeName(e->d_name);
        if (name.size() == prefix.size() + 6 && name.startsWith(prefix) && privateFolder(tmp + QLatin1Char('/') + name, false))
            found << tmp + QLatin1Char('/') + name;
    }
    ::closedir(dir);
    found.sort();
    return found;
}

} // namespace

bool closeFolderToOthers(const QString& path) { return privateFolder(path, false); }

QString temporaryFolder() {
    const QString runtime = runtimeFolder();
    const QString tmp = QDir::cleanPath(QDir::tempPath());
    const std::lock_guard guard(folderMutex);
    // Found once per run, and again when the environment names other folders (or it went).
    static QString& key = *new QString;
    static QString& folder = *new QString;
    const QString now = runtime + QLatin1Char('\n') + tmp;
    if (key == now && !folder.isEmpty() && privateFolder(folder, false)) return folder;
    key = now;
    folder.clear();
    if (!runtime.isEmpty() && privateFolder(runtime, true)) return folder = runtime;
    const QStringList own = ownTemporaryFoldersIn(tmp);
    if (!own.isEmpty()) return folder = own.first();
    QByteArray made = encoded(tmp + QLatin1Char('/') + userPrefix() + QStringLiteral("-XXXXXX"));
    if (!::mkdtemp(made.data()) || !privateFolder(QFile::decodeName(made), false))
        throw Error(75, QStringLiteral("No temporary folder of this user's own can be made in %1.").arg(tmp));
    return folder = QFile::decodeName(made);
}

QStringList temporaryFolders() {
    QStringList folders;
    try {
        folders << temporaryFolder();
    } catch (const Error&) {
        logCaught(QStringLiteral("the temporary folder"));
    }
    const QString runtime = runtimeFolder();
    if (!runtime.isEmpty() && privateFolder(runtime, false)) folders << runtime;
    const QString tmp = QDir::cleanPath(QDir::tempPath());
    folders << ownTemporaryFoldersIn(tmp);
    // Earlier builds' one name, when it is this user's own folder.
    if (privateFolder(tmp + QLatin1Char('/') + userPrefix(), false)) folders << tmp + QLatin1Char('/') + userPrefix();
    folders.removeDuplicates();
    return folders;
}

QString newTemporaryFile(const QString& base, const QString& extension) {
    const QString userFolder = temporaryFolder();
    const std::lock_guard guard(runMutex);
    TemporaryRun& r = run();
    if (r.folder.isEmpty() || r.userFolder != userFolder) {
        // Held while the program runs: the next start takes a folder whose lock is free for one
        // that a run which ended left behind.
        auto lock = std::make_unique<WorkLock>(userFolder, kRunPrefix, kRunSuffix);
        const QString folder = userFolder + QLatin1Char('/') + kRunPrefix + lock->token();
        if (::mkdir(encoded(folder).constData(), 0700) != 0) throw Error(75, QStringLiteral("Path/File access error: '%1'").arg(folder));
        r = TemporaryRun{userFolder, folder, std::move(lock), {}, {}, {}};
    }
    const QString path = newFileIn(r.folder, base, extension, 0600);
    r.made << QFileInfo(path).fileName();
    r.lock->record(namesRecord(r.made));
    return path;
}

void keepUntilNextStart(const QString& path) {
    const std::lock_guard guard(runMutex);
    TemporaryRun& r = run();
    if (!r.folder.isEmpty() && QFileInfo(path).absolutePath() == r.folder) r.kept.insert(QFileInfo(path).fileName());
}

void removeTemporaryFiles() {
    const std::lock_guard guard(runMutex);
    TemporaryRun& r = run();
    if (r.folder.isEmpty()) return;
    QStringList gone, kept;
    for (const QString& name : r.made) (r.kept.contains(name) ? kept : gone) << name;
    kept += removeRunFiles(r.folder, gone);
    // The folder goes once empty; while it holds what another program made, the lock stays for the
    // next start's sweep.
    if (kept.isEmpty() && ::rmdir(encoded(r.folder).constData()) == 0) {
        r.lock->release();
    } else {
        r.lock->record(namesRecord(kept));
        r.lock->leave();
    }
    r = TemporaryRun{};
}

void removeAbandonedTemporaryFiles() {
    const QStringList folders = temporaryFolders();
    for (const QString& userFolder : folders) {
        sweepAbandonedWorkInPart(userFolder, kRunPrefix, kRunSuffix, [&](const QString& token, const QByteArray& record) {
            const QString folder = userFolder + QLatin1Char('/') + kRunPrefix + token;
            const QStringList left = removeRunFiles(folder, recordedNames(record));
            // A file still being written when its run was killed: the folder it was staged in.
            for (const QString& staged : QDir(folder).entryList({kStagedPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden))
                removeStagedFolder(folder + QLatin1Char('/') + staged);
            if (left.isEmpty() && (::rmdir(encoded(folder).constData()) == 0 || errno == ENOENT)) return std::optional<QByteArray>();
            return std::optional<QByteArray>(namesRecord(left));
        });
        // A folder of an earlier run that this run does not use goes once nothing is left in it.
        if (userFolder != folders.first()) ::rmdir(encoded(userFolder).constData());
    }
}

void setToolsFolder(const QString& folder) { toolsFolderSetting() = folder; }

QString toolsFolder() {
    const QString& set = toolsFolderSetting();
    return set.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/tools") : set;
}

namespace {

// Opens the installed copy of a helper and checks it on the handle that is then read, so what is
// checked is what is copied: a regular file (never a link) of this user or of the system that no one
// else, its group included, may write. -1 when none fit is at hand.
int openInstalledTool(const QString& toolFolder, const QString& fileName, QString* found = nullptr) {
    const QString folder = toolsFolder();
    for (const QString& candidate : {folder + QLatin1Char('/') + toolFolder + QLatin1Char('/') + fileName, folder + QLatin1Char('/') + fileName}) {
        const int fd = ::open(encoded(candidate).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_uid == ::geteuid() || st.st_uid == 0) &&
            (st.st_mode & (S_IWGRP | S_IWOTH)) == 0) {
            if (found) *found = candidate;
            return fd;
        }
        ::close(fd);
    }
    return -1;
}

// `in` opened on the installed copy of a helper (openInstalledTool); false when none fit is at hand.
bool openInstalledTool(QFile& in, const QString& toolFolder, const QString& fileName) {
    const int fd = openInstalledTool(toolFolder, fileName);
    if (fd < 0) return false;
    if (in.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) return true;
    ::close(fd);
    return false;
}

std::optional<QByteArray> readAllOf(QFile& in) {
    QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
}

std::optional<QByteArray> readInstalledTool(const QString& toolFolder, const QString& fileName) {
    QFile in;
    if (!openInstalledTool(in, toolFolder, fileName)) return std::nullopt;
    return readAllOf(in);
}

// Whether the regular file at `path` holds what `installed` (at its start) holds, the two read side
// by side a piece at a time: a helper laid at an earlier start is found the same
// without either being held whole (on a busy machine the fresh memory for two whole copies cost more
// than the reading).
bool holdsTheSame(QFile& installed, const QString& path) {
    QFile laid;
    if (!openToRead(laid, path) || laid.size() != installed.size()) return false;
    constexpr qint64 kPiece = 256 * 1024;
    QByteArray ours(kPiece, Qt::Uninitialized), theirs(kPiece, Qt::Uninitialized);
    for (;;) {
        const qint64 n = installed.read(ours.data(), kPiece);
        if (n <= 0) return n == 0 && laid.read(theirs.data(), 1) == 0;
        if (laid.read(theirs.data(), n) != n || std::memcmp(ours.constData(), theirs.constData(), size_t(n)) != 0) return false;
    }
}

// Writes a helper's bytes into a file of this run made for it a moment ago, runnable by its user
// alone.
bool fillTool(const QString& path, const QByteArray& bytes) {
    QFile out;
    if (!openMadeFile(out, path)) return false;
    const bool ok = out.write(bytes) == bytes.size() && ::fchmod(out.handle(), 0700) == 0 && out.flush();
    out.close();
    return ok;
}

} // namespace

QString installedTool(const QString& toolFolder, const QString& fileName) {
    QString found;
    const int fd = openInstalledTool(toolFolder, fileName, &found);
    if (fd >= 0) ::close(fd);
    return found;
}

bool isUsersOwnFile(const QString& path) {
    struct stat st {};
    return ::lstat(encoded(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

bool isOwnTool(const QString& path) {
    struct stat st {};
    return ::lstat(encoded(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_uid == ::geteuid() || st.st_uid == 0) &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0 && (st.st_mode & S_IXUSR) != 0;
}

bool layToolAfresh(const QString& toolFolder, const QString& target) {
    QFile installed;
    if (!openInstalledTool(installed, toolFolder, QFileInfo(target).fileName()) || !makeFolders(QFileInfo(target).absolutePath()))
        return false;
    // One this desk or another laid from the same install is kept: another desk user's copy is
    // theirs, which this user may not replace.
    struct stat st {};
    if (::lstat(encoded(target).constData(), &st) == 0 && S_ISREG(st.st_mode) && holdsTheSame(installed, target)) return true;
    if (!installed.seek(0)) return false;
    const std::optional<QByteArray> bytes = readAllOf(installed);
    return bytes && replaceWithNewFile(target, *bytes, 0750);
}

QString readyTool(const QString& toolFolder, const QString& fileName) {
    {
        const std::lock_guard guard(runMutex);
        const QString copy = run().tools.value(fileName);
        if (!copy.isEmpty() && isOwnTool(copy)) return copy;
    }
    const std::optional<QByteArray> bytes = readInstalledTool(toolFolder, fileName);
    if (!bytes) return {};
    const QFileInfo name(fileName);
    const QString suffix = name.suffix().isEmpty() ? QString() : QLatin1Char('.') + name.suffix();
    QString copy;
    try {
        copy = newTemporaryFile(name.completeBaseName(), suffix);
    } catch (const Error&) {
        logCaught(QStringLiteral("helper %1").arg(fileName));
        return {};
    }
    if (!fillTool(copy, *bytes) || !isOwnTool(copy)) return {};
    // The helper may go on after this run ends (the updater does): its copy stays for the next start.
    keepUntilNextStart(copy);
    const std::lock_guard guard(runMutex);
    run().tools.insert(fileName, copy);
    return copy;
}

bool startOwnTool(const QString& toolFolder, const QString& fileName, const QStringList& arguments, const QString& workingFolder) {
    const QString tool = readyTool(toolFolder, fileName);
    return !tool.isEmpty() && QProcess::startDetached(tool, arguments, workingFolder);
}

} // namespace vantrel
