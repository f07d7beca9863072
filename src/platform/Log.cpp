#include "platform/Log.h"

#include "platform/Database.h"
#include "platform/Errors.h"
#include "platform/OwnFiles.h"
#include "platform/ProgramHome.h"

#include <QDateTime>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <mutex>
#include <typeinfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {

namespace {

// Trivially destroyed: a line written while the program ends still finds it whole.
std::mutex logMutex;

constexpr qsizetype kMaxLineChars = 1000;

QByteArray rotatedName(const QByteArray& file, int n) { return file + '.' + QByteArray::number(n); }

// The log opened for appending, locked against the other desks of the home, and still the file of
// that name (another desk may have rotated it while this one waited for the lock); -1 on failure.
int openLocked(const QByteArray& file) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int fd = openToAppend(QFile::decodeName(file));
        if (fd < 0) return -1;
        struct stat opened {}, named {};
        if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &opened) == 0 && ::stat(file.constData(), &named) == 0 &&
            opened.st_ino == named.st_ino && opened.st_dev == named.st_dev)
            return fd;
        ::close(fd);
    }
    return -1;
}

// Writes the line into the log, rotating it first when the line would take it past its size.
bool append(const QByteArray& file, const QByteArray& line) {
    int fd = openLocked(file);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size + line.size() > kLogRotateBytes) {
        // Still under the lock: no other desk writes or rotates meanwhile.
        ::unlink(rotatedName(file, kLogKeptFiles).constData());
        for (int n = kLogKeptFiles - 1; n >= 1; --n) moveIntoPlace(QFile::decodeName(rotatedName(file, n)), QFile::decodeName(rotatedName(file, n + 1)));
        moveIntoPlace(QFile::decodeName(file), QFile::decodeName(rotatedName(file, 1)));
        const int fresh = openToAppend(QFile::decodeName(file));
        ::close(fd);  // lets a desk waiting on the old file go on to the new one
        if (fresh < 0) return false;
        fd = fresh;
        ::flock(fd, LOCK_EX);
    }
    qsizetype written = 0;
    while (written < line.size()) {
        const ssize_t n = ::write(fd, line.constData() + written, static_cast<size_t>(line.size() - written));
        if (n <= 0) break;
        written += n;
    }
    ::close(fd);
    return written == line.size();
}

// "vantrel::PostingRefused" for the family a failure belongs to.
QString familyOf(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const QString family = QString::fromLatin1(status == 0 && name ? name : type.name());
    std::free(name);
    return family;
}

} // namespace

QString logFile() {
    const QString home = ProgramHome::path();
    return home.isEmpty() ? QString() : home + QStringLiteral("/vantrel.log");
}

void log(const QString& where, const QString& what) {
    try {
        QString text = where + QStringLiteral(": ") + what;
        text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (text.size() > kMaxLineChars) text = text.left(kMaxLineChars) + QStringLiteral("...");
        const QByteArray line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toUtf8() +
                                " [" + QByteArray::number(static_cast<qint64>(::getpid())) + "] " + text.toUtf8() + '\n';
        const std::lock_guard lock(logMutex);
        const QString file = logFile();
        if (file.isEmpty() || !append(QFile::encodeName(file), line)) std::fputs(line.constData(), stderr);
    } catch (...) {
        // The log is the last resort: a line it cannot write has nowhere else to go.
    }
}

void logCaught(const QString& where) {
    const std::exception_ptr caught = std::current_exception();
    if (!caught) return log(where, QStringLiteral("(no failure)"));
    QString what;
    try {
        std::rethrow_exception(caught);
    } catch (const DbError& e) {
        what = QStringLiteral("Error %1 %2").arg(e.number()).arg(e.description());
    } catch (const Error& e) {
        // Their words may repeat what was typed (a name refused): the family and number only.
        what = QStringLiteral("%1 %2").arg(familyOf(typeid(e))).arg(e.number());
    } catch (const std::exception& e) {
        what = familyOf(typeid(e)) + QStringLiteral(": ") + QString::fromLocal8Bit(e.what());
    } catch (...) {
        what = QStringLiteral("an unknown failure");
    }
    log(where, what);
}

} // namespace vantrel
