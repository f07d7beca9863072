#include "platform/LocalDisk.h"

#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <mutex>

#include <sys/vfs.h>

namespace vantrel {

namespace {

// File systems that keep their files on another machine, as the mount table names them.
const char* const kNetworkTypes[] = {"nfs",   "nfs4",   "cifs",   "smb3",  "smb2",    "smbfs",  "ncpfs",
                                     "ncp",   "afs",    "coda",   "9p",    "ceph",    "glusterfs", "lustre",
                                     "gfs2",  "ocfs2",  "davfs",  "orangefs", "beegfs", "gpfs"};
// FUSE file systems ("fuse.<name>") that reach another machine.
const char* const kNetworkFuse[] = {"sshfs", "glusterfs", "s3fs",    "rclone",  "davfs",    "curlftpfs", "smbnetfs",
                                    "ceph-fuse", "gcsfuse", "goofys", "juicefs", "lizardfs", "gvfsd-fuse"};
// The same file systems by the number statfs reports.
const unsigned long kNetworkMagic[] = {
    0x6969,      // NFS
    0x517B,      // SMB
    0xFF534D42,  // CIFS
    0xFE534D42,  // SMB2
    0x564C,      // NCP
    0x5346414F,  // AFS
    0x6B414653,  // kernel AFS
    0x73757245,  // Coda
    0x01021997,  // 9P
    0x00C36400,  // Ceph
    0x0BD00BD0,  // Lustre
    0x01161970,  // GFS2
    0x7461636F,  // OCFS2
};

// The mount table read in place of /proc/self/mountinfo, for the tests.
std::mutex tableMutex;
QString* mountTableFile = nullptr;  // never freed: read at any moment

QString mountTable() {
    const std::lock_guard lock(tableMutex);
    return mountTableFile ? *mountTableFile : QStringLiteral("/proc/self/mountinfo");
}

// A mount point as the mount table writes it: blanks, tabs, new lines and backslashes as \ooo.
QString unescaped(const QByteArray& field) {
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3') {
            bool ok = false;
            const int c = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += char(c);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return QFile::decodeName(out);
}

bool holds(const QString& mountPoint, const QString& path) {
    if (mountPoint == QLatin1String("/")) return path.startsWith(QLatin1Char('/'));
    return path == mountPoint || path.startsWith(mountPoint + QLatin1Char('/'));
}

} // namespace

bool isNetworkFileSystemType(const QString& type) {
    const QString t = type.toLower();
    for (const char* n : kNetworkTypes)
        if (t == QLatin1String(n)) return true;
    if (!t.startsWith(QLatin1String("fuse."))) return false;
    const QStringView sub = QStringView(t).mid(5);
    for (const char* n : kNetworkFuse)
        if (sub == QLatin1String(n)) return true;
    return false;
}

bool isNetworkFileSystemMagic(unsigned long magic) {
    for (const unsigned long m : kNetworkMagic)
        if (magic == m) return true;
    return false;
}

// A line: id, parent, device, root, mount point, options, optional fields, "-", type, source,
// options of the file system.
QString mountTypeOf(const QString& path, const QByteArray& mountInfo) {
    QString type;
    qsizetype longest = -1;
    for (const QByteArray& line : mountInfo.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype dash = fields.indexOf(QByteArray("-"));
        if (fields.size() < 5 || dash < 6 || dash + 1 >= fields.size()) continue;
        const QString point = unescaped(fields[4]);
        // A later mount on the same point covers the earlier one.
        if (!holds(point, path) || point.size() < longest) continue;
        longest = point.size();
        type = QString::fromUtf8(fields[dash + 1]);
    }
    return type;
}

QString networkFileSystemOf(const QString& path) {
    // The folder that exists nearest to the path: a file or folder not yet made lands there.
    QFileInfo at(QDir::cleanPath(QDir(path).absolutePath()));
    while (!at.exists() && !at.isRoot()) at = QFileInfo(at.absolutePath());
    const QString resolved = at.canonicalFilePath().isEmpty() ? at.absoluteFilePath() : at.canonicalFilePath();
    QFile table(mountTable());
    QString type;
    if (table.open(QIODevice::ReadOnly)) type = mountTypeOf(resolved, table.readAll());
    if (isNetworkFileSystemType(type)) return type;
    struct statfs fs {};
    if (::statfs(QFile::encodeName(resolved).constData(), &fs) == 0 && isNetworkFileSystemMagic(static_cast<unsigned long>(fs.f_type)))
        return type.isEmpty() ? QStringLiteral("0x%1").arg(static_cast<unsigned long>(fs.f_type), 0, 16) : type;
    return {};
}

QString networkShareText(const QString& folder, const QString& type) {
    return QStringLiteral("The folder '%1' is on a network share (%2). The program's files keep a log beside them that needs "
                          "the disk of the one machine every desk runs on: on a share they can be damaged, so nothing is "
                          "opened or saved there. Keep the program's home and its data on a disk of the machine that holds "
                          "them, and let the other desks work in sessions on that machine.")
        .arg(QDir::toNativeSeparators(folder), type);
}

void requireLocalDisk(const QString& path) {
    const QString type = networkFileSystemOf(path);
    if (!type.isEmpty()) throw DbError(75, networkShareText(path, type));
}

void useMountTable(const QString& file) {
    const std::lock_guard lock(tableMutex);
    if (!mountTableFile) mountTableFile = new QString;
    *mountTableFile = file.isEmpty() ? QStringLiteral("/proc/self/mountinfo") : file;
}

} // namespace vantrel
