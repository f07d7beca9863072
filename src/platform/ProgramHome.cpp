/*
 * Works out the home folder from the arguments and the environment, and holds the chosen one for
 * the rest of the program. resolve() only returns a path; nothing is kept until set() is given it.
 * Before that the home is empty, and file("x") would give "/x".
 */
#include "platform/ProgramHome.h"

#include <QDir>
#include <QStandardPaths>

namespace vantrel {

namespace {
// Never destroyed: the log reads it at any moment, the program's end included.
QString& current() {
    static QString& home = *new QString;
    return home;
}
} // namespace

QString ProgramHome::resolve(const QStringList& arguments) {
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // A "--home" that is the last argument names no folder and is passed over.
        if (a == QLatin1String("--home") && i + 1 < arguments.size()) return QDir(arguments[i + 1]).absolutePath();
        if (a.startsWith(QLatin1String("--home="))) return QDir(a.mid(7)).absolutePath();
    }
    const QByteArray env = qgetenv("VANTREL_HOME");
    if (!env.isEmpty()) return QDir(QString::fromLocal8Bit(env)).absolutePath();
    QString xdg = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
    if (xdg.isEmpty()) xdg = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir(xdg).absoluteFilePath(QStringLiteral("vantrel"));
}

void ProgramHome::set(const QString& dir) {
    // "/data/vantrel/" is kept as "/data/vantrel", so file() can add its own slash.
    QString d = QDir::cleanPath(QDir(dir).absolutePath());
    current() = d;
}

QString ProgramHome::path() { return current(); }

QString ProgramHome::file(const QString& relative) { return current() + QLatin1Char('/') + relative; }

} // namespace vantrel
