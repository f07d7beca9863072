#include "platform/OwnFiles.h"

#include "platform/Errors.h"
#include "platform/Log.h"
#include "platform/WorkLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QDateTime>
#include <QHash>
#include <QProcess>
#include <QSet>

#include <cerrno>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {

namespace {

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

// Sets a folder's set-group-id bit, through a handle that refuses a link at its name.
void shareWithGroup(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid()) ::fchmod(fd, (st.st_mode & 07777) | S_ISGID);
    ::close(fd);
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

bool makeFolders(const QString& path) {
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString at;
    for (const QString& part : parts) {
        at += QLatin1Char('/') + part;
        const QByteArray name = encoded(at);
        if (::mkdir(name.constData(), 0770) == 0) shareWithGroup(name);
        else if (errno != EEXIST) return false;
    }
    return QFileInfo(clean).isDir();
}

QString closeHomeToOthers(const QString& home) {
    struct stat st {};
    if (::stat(encoded(home).constData(), &st) != 0 || (st.st_mode & S_IRWXO) == 0) return {};
    if (st.st_uid == ::geteuid() && ::chmod(encoded(home).constData(), st.st_mode & 07770) == 0) return {};
    return QStringLiteral("The program home %1 is open to every user of this machine, and only its owner can close it. "
                          "Its owner should take the others' rights away (chmod o-rwx).")
        .arg(home);
}

int createNewFile(const QString& path, int mode) {
    return ::open(encoded(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_t(mode));
}

QString newFileIn(const QString& folder, const QString& base, const QString& extension, int mode) {
    for (int n = 1; n < 100000; ++n) {
        const QString path = folder + QLatin1Char('/') + base + (n == 1 ? QString() : QLatin1Char('_') + QString::number(n)) + extension;
        const int fd = createNewFile(path, mode);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST) break;
    }
    throw Error(75, QStringLiteral("Path/File access error: '%1'").arg(folder));
}

bool openMadeFile(QFile& file, const QString& path) {
    // Without waiting: a pipe planted at the name must not hold the program.
    const int fd = ::open(encoded(path).constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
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
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) return false;
    const int fd = createNewFile(target, mode);
    if (fd < 0) return false;
    QFile out;
    bool ok = out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle);
    while (ok && !in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        ok = !chunk.isEmpty() && out.write(chunk) == chunk.size();
    }
    ok = out.flush() && ok;
    out.close();
    if (!ok) ::unlink(encoded(target).constData());
    return ok;
}

bool replaceWithNewFile(const QString& path, const QByteArray& bytes, int mode) {
    QByteArray part = encoded(path) + ".XXXXXX";
    const int fd = ::mkostemp(part.data(), O_CLOEXEC);
    if (fd < 0) return false;
    qsizetype done = 0;
    bool ok = ::fchmod(fd, mode_t(mode) & 0770) == 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += n;
    }
    ok = ::close(fd) == 0 && ok;
    // rename() puts the new file in the name's place: a link standing there is replaced, not followed.
    if (!ok || ::rename(part.constData(), encoded(path).constData()) != 0) {
        ::unlink(part.constData());
        return false;
    }
    return true;
}

bool removeTree(const QString& path) { return removeAt(AT_FDCWD, encoded(path).constData()); }

QString temporaryFolder() {
    const QString folder = QDir::tempPath() + QStringLiteral("/vantrel-") + QString::number(::geteuid());
    const QByteArray name = encoded(folder);
    ::mkdir(name.constData(), 0700);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        throw Error(75, QStringLiteral("The temporary folder %1 is not this user's own.").arg(folder));
    if ((st.st_mode & 077) != 0 && ::chmod(name.constData(), 0700) != 0)
        throw Error(75, QStringLiteral("The temporary folder %1 cannot be closed to others.").arg(folder));
    return folder;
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
    QString userFolder;
    try {
        userFolder = temporaryFolder();
    } catch (const Error&) {
        logCaught(QStringLiteral("start: the temporary folder"));
        return;
    }
    sweepAbandonedWorkInPart(userFolder, kRunPrefix, kRunSuffix, [&](const QString& token, const QByteArray& record) {
        const QString folder = userFolder + QLatin1Char('/') + kRunPrefix + token;
        const QStringList left = removeRunFiles(folder, recordedNames(record));
        if (left.isEmpty() && (::rmdir(encoded(folder).constData()) == 0 || errno == ENOENT)) return std::optional<QByteArray>();
        return std::optional<QByteArray>(namesRecord(left));
    });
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

std::optional<QByteArray> readInstalledTool(const QString& toolFolder, const QString& fileName) {
    const int fd = openInstalledTool(toolFolder, fileName);
    if (fd < 0) return std::nullopt;
    QFile in;
    if (!in.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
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

bool isOwnTool(const QString& path) {
    struct stat st {};
    return ::lstat(encoded(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_uid == ::geteuid() || st.st_uid == 0) &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0 && (st.st_mode & S_IXUSR) != 0;
}

bool layToolAfresh(const QString& toolFolder, const QString& target) {
    const std::optional<QByteArray> bytes = readInstalledTool(toolFolder, QFileInfo(target).fileName());
    if (!bytes || !makeFolders(QFileInfo(target).absolutePath())) return false;
    return replaceWithNewFile(target, *bytes, 0750);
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
