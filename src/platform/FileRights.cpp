#include "platform/FileRights.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {

namespace {

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

// A path as a shell command takes it, whatever it holds.
QString quoted(const QString& path) { return QLatin1Char('\'') + QString(path).replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\''); }

std::vector<gid_t> ownGroups() {
    const int n = ::getgroups(0, nullptr);
    std::vector<gid_t> groups(size_t(n > 0 ? n : 0));
    if (n > 0 && ::getgroups(n, groups.data()) != n) groups.clear();
    return groups;
}

QString thisUser() { return userName(::geteuid()); }

// The names of this user's groups, for the command that gives a folder the clinic's.
QString ownGroupNames() {
    QStringList names{groupName(::getegid())};
    for (const gid_t g : ownGroups()) names << groupName(g);
    names.removeDuplicates();
    return names.join(QStringLiteral(", "));
}

QString subjectOf(SharedFolder kind) {
    switch (kind) {
    case SharedFolder::Home: return QStringLiteral("The program home");
    case SharedFolder::DataFolder: return QStringLiteral("The data folder");
    case SharedFolder::CompanyFolder: return QStringLiteral("The company folder");
    }
    return {};
}

// How deep the program's own folders go: the whole home; a data folder and the company folders in
// it; a company folder alone. Below them lie folders of the users' own, which the program leaves.
int depthOf(SharedFolder kind) {
    switch (kind) {
    case SharedFolder::Home: return 32;
    case SharedFolder::DataFolder: return 1;
    case SharedFolder::CompanyFolder: return 0;
    }
    return 0;
}

// Sets the set-group-id bit on every folder of the tree at `fd`, down to `depth` folders below it,
// that the desks' group may use and that stands in a group of this user's; a folder of someone
// else's that lacks it goes into `lacking`. Links are not followed.
void markFolders(int fd, const QString& path, int depth, QStringList& lacking, QString& firstOwner) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)) return;
    if ((st.st_mode & S_IRWXG) != 0 && (st.st_mode & S_ISGID) == 0 && isOwnGroup(st.st_gid) &&
        !(st.st_uid == ::geteuid() && ::fchmod(fd, (st.st_mode & 07777) | S_ISGID) == 0)) {
        if (lacking.isEmpty()) firstOwner = userName(st.st_uid);
        lacking << path;
    }
    if (depth <= 0) return;
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    DIR* dir = copy >= 0 ? ::fdopendir(copy) : nullptr;
    if (!dir) {
        if (copy >= 0) ::close(copy);
        return;
    }
    std::vector<QByteArray> names;
    while (const dirent* e = ::readdir(dir)) {
        const QByteArray n(e->d_name);
        if (n != "." && n != ".." && (e->d_type == DT_DIR || e->d_type == DT_UNKNOWN)) names.push_back(n);
    }
    for (const QByteArray& n : names) {
        const int sub = ::openat(::dirfd(dir), n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub < 0) continue;
        markFolders(sub, path + QLatin1Char('/') + QFile::decodeName(n), depth - 1, lacking, firstOwner);
        ::close(sub);
    }
    ::closedir(dir);
}

// What stops this user: the entry, its state, and the right it lacks.
struct Refusal {
    QString path;
    struct stat st {};
    int want = 0;  // R_OK, W_OK, X_OK as access(2) takes them
};

bool refuses(const QString& path, int want) {
    return ::faccessat(AT_FDCWD, encoded(path).constData(), want, AT_EACCESS) != 0 && errno == EACCES;
}

bool refusal(const QString& path, int want, Refusal* out) {
    if (!refuses(path, want)) return false;
    out->path = path;
    out->want = want;
    return ::stat(encoded(path).constData(), &out->st) == 0;
}

// The verb for the rights `want`, as its owner, group or others may hold them.
QString doing(int want) {
    if (want & W_OK) return QStringLiteral("write");
    if (want & X_OK) return QStringLiteral("pass through");
    return QStringLiteral("read");
}

} // namespace

bool isOwnGroup(gid_t gid) {
    if (::geteuid() == 0 || gid == ::getegid()) return true;
    for (const gid_t g : ownGroups())
        if (g == gid) return true;
    return false;
}

QString userName(uid_t uid) {
    std::vector<char> buffer(16384);
    struct passwd pw {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(uid, &pw, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QStringLiteral("number %1").arg(uid);
}

QString groupName(gid_t gid) {
    std::vector<char> buffer(65536);
    struct group gr {};
    struct group* found = nullptr;
    if (::getgrgid_r(gid, &gr, buffer.data(), buffer.size(), &found) == 0 && found && found->gr_name)
        return QString::fromLocal8Bit(found->gr_name);
    return QStringLiteral("number %1").arg(gid);
}

QStringList holdSharedFolder(const QString& folder, SharedFolder kind) {
    QStringList words;
    if (folder.isEmpty()) return words;
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    const QString subject = subjectOf(kind);
    // The folder the clinic named (a link there included) is the one held.
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return words;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return words;
    }
    if ((st.st_mode & S_IRWXO) != 0 && !(st.st_uid == ::geteuid() && ::fchmod(fd, st.st_mode & 07770) == 0))
        words << QStringLiteral("%1 %2 is open to every user of this machine, and only its owner (the user %3) can close it. "
                                "Its owner should take the others' rights away: chmod o-rwx %4")
                     .arg(subject, path, userName(st.st_uid), quoted(path));
    if (!isOwnGroup(st.st_gid)) {
        words << QStringLiteral("%1 %2 belongs to the group %3, which the user %4 is not in: the users of that group may read "
                                "the clinic's files there, and what this desk makes there meanwhile is kept from that group. "
                                "Give it the clinic's group: sudo chgrp -R GROUP %5 (GROUP being the clinic's group; the user "
                                "%4 is in %6).")
                     .arg(subject, path, groupName(st.st_gid), thisUser(), quoted(path), ownGroupNames());
        ::close(fd);
        return words;
    }
    QStringList lacking;
    QString firstOwner;
    markFolders(fd, path, depthOf(kind), lacking, firstOwner);
    ::close(fd);
    if (lacking.size() == 1)
        words << QStringLiteral("The folder %1 lacks the set-group-id bit, and only its owner (the user %2) can set it: what is "
                                "made in it would not take its group. Its owner should run: chmod g+s %3")
                     .arg(lacking.first(), firstOwner, quoted(lacking.first()));
    else if (lacking.size() > 1)
        words << QStringLiteral("%1 folders of %2 lack the set-group-id bit (%3 among them), and only their owners can set it: "
                                "what is made in them would not take their group. Their owners should run: "
                                "sudo find %4 -type d -exec chmod g+s {} +")
                     .arg(QString::number(lacking.size()), path, lacking.first(), quoted(path));
    return words;
}

QString refusedTo(const QString& path, FileUse use) {
    if (path.isEmpty()) return {};
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    const QString folder = QDir::cleanPath(clean + QStringLiteral("/.."));
    Refusal r;
    bool found = false;
    // Each folder on the way must let this user pass.
    QString at;
    const QStringList parts = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        at += QLatin1Char('/') + part;
        if ((found = refusal(at, X_OK, &r))) break;
        if (::faccessat(AT_FDCWD, encoded(at).constData(), F_OK, AT_EACCESS) != 0) return {};  // missing
    }
    if (!found && ::faccessat(AT_FDCWD, encoded(clean).constData(), F_OK, AT_EACCESS) == 0)
        found = refusal(clean, use == FileUse::Write ? R_OK | W_OK : R_OK, &r);
    // The engine writes its logs beside the file, and makes a new one there.
    if (!found && use == FileUse::Write) found = refusal(folder, W_OK, &r);
    if (!found) return {};
    const struct stat& st = r.st;
    const uid_t me = ::geteuid();
    const int granted = st.st_uid == me ? int((st.st_mode >> 6) & 7) : isOwnGroup(st.st_gid) ? int((st.st_mode >> 3) & 7) : int(st.st_mode & 7);
    // What the rights say of a file of the user's own is the caller's: a read-only file or folder.
    if (st.st_uid == me && use == FileUse::Write) return {};
    QString why;
    if (st.st_uid == me)
        why = QStringLiteral("and its rights do not let its owner %1 it").arg(doing(r.want & ~granted));
    else if (isOwnGroup(st.st_gid))
        why = (r.want & W_OK) && (granted & R_OK) ? QStringLiteral("and that group may only read it")
                                                   : QStringLiteral("and that group may not %1 it").arg(doing(r.want & ~granted));
    else
        why = QStringLiteral("and the user %1 is not in that group").arg(thisUser());
    const QString whose = r.path == clean ? QStringLiteral("it belongs") : QStringLiteral("its folder %1 belongs").arg(r.path);
    return QStringLiteral("'%1' cannot be %2 by the user %3: %4 to the user %5 and the group %6, %7.")
        .arg(clean, use == FileUse::Write ? QStringLiteral("written") : QStringLiteral("read"), thisUser(), whose, userName(st.st_uid),
             groupName(st.st_gid), why);
}

FileFailure unreadable(const QString& path, int missingNumber, const QString& missingText) {
    const QString refused = refusedTo(path, FileUse::Read);
    return refused.isEmpty() ? FileFailure{missingNumber, missingText} : FileFailure{70, refused};
}

} // namespace vantrel
