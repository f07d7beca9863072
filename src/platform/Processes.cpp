/*
 * Finds this user's running processes by program name under /proc and can ask them to end. A
 * process's owner is checked before its name is read. The calling process is left out, so a
 * program can end others of its own name without ending itself.
 */
#include "platform/Processes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace vantrel {

namespace {
QString programName(const QString& pidDir) {
    // argv[0] keeps long names (comm is cut at 15 characters).
    QFile f(pidDir + QStringLiteral("/cmdline"));
    if (f.open(QIODevice::ReadOnly)) {
        const QByteArray all = f.readAll();
        // Arguments are separated by NUL bytes: "/opt/AutoUp.exe", NUL, "-q" gives
        // "/opt/AutoUp.exe", whose file name is "AutoUp.exe".
        const QByteArray arg0 = all.left(all.indexOf('\0'));
        if (!arg0.isEmpty()) return QFileInfo(QString::fromLocal8Bit(arg0)).fileName();
    }
    QFile c(pidDir + QStringLiteral("/comm"));
    if (c.open(QIODevice::ReadOnly)) return QString::fromLocal8Bit(c.readAll()).trimmed();
    return {};
}
} // namespace

QList<qint64> processesByName(const QString& name) {
    QList<qint64> out;
    const uid_t me = getuid();
    const QDir proc(QStringLiteral("/proc"));
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& e : entries) {
        bool isPid = false;
        const qint64 pid = e.toLongLong(&isPid);
        if (!isPid || pid == getpid()) continue;
        const QString dir = QStringLiteral("/proc/") + e;
        struct stat st {};
        // A process that ended after the folder was listed fails here and is skipped.
        if (::stat(QFile::encodeName(dir).constData(), &st) != 0 || st.st_uid != me) continue;
        if (programName(dir).compare(name, Qt::CaseInsensitive) == 0) out << pid;
    }
    return out;
}

int endProcessByName(const QString& name) {
    int n = 0;
    for (qint64 pid : processesByName(name))
        if (::kill(static_cast<pid_t>(pid), SIGTERM) == 0) ++n;
    return n;
}

} // namespace vantrel
