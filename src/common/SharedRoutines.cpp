/*
 * Formats amounts and error texts, fetches web content, gives a database file a new password and
 * rewrites one section of the user's ODBC ini file. The platform helpers do the low-level work;
 * the functions here add the rules around it, such as which input is refused and which number a
 * failure carries. Failures thrown as AppError travel up to a screen, where showErrorBox turns the
 * exception back into its number and description. DownloadUrlToFile answers with a bool instead,
 * and ChangeDatabasePassword handles database errors itself.
 */
#include "common/SharedRoutines.h"

#include "platform/Database.h"
#include "platform/Http.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "platform/OwnFiles.h"
#include "platform/Processes.h"
#include "platform/TextLength.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSysInfo>

#include <cmath>

namespace vantrel {

QString errorBoxText(int number, const QString& description) {
    // The description is put in last, so a "%1" inside it stays as plain text and is not taken for
    // a placeholder.
    return QStringLiteral("Error %1\r %2").arg(number).arg(description);
}
QString errorBoxTextPlain(int number, const QString& description) {
    return QStringLiteral("Error %1\r%2").arg(number).arg(description);
}
QString errorBoxTextContactVendor(int number, const QString& description) {
    return errorBoxText(number, description) + QStringLiteral(" \r\n\rPlease Contact Your Programvendor");
}

void showErrorBox(int number, const QString& description) {
    showMessageBox(QMessageBox::Information, QString(), errorBoxText(number, description));
}

void showErrorBox(const std::exception& failure) {
    // An Error brings its own number and description; any other exception is shown as number 0
    // with its what() text.
    if (const auto* e = dynamic_cast<const Error*>(&failure)) return showErrorBox(e->number(), e->description());
    showErrorBox(0, QString::fromStdString(failure.what()));
}

// ---- amounts and labels ---------------------------------------------------------------------
QString FormatIndianAmount(double amount) {
    // Infinity and NaN have no digits to group, so they are refused before the formatter sees
    // them.
    if (!std::isfinite(amount)) throw AppError(6, QStringLiteral("Overflow"));
    return money::indian(amount);
}

QString FormatIndianAmount(const QString& amount) {
    // Text is read with the C locale, so the decimal sign is a point whatever the user's settings:
    // " 1,23,456.5 " becomes 123456.5 and comes back as "1,23,456.50". Commas are dropped wherever
    // they stand, without checking the grouping. Empty text does not read as a number and throws
    // the type mismatch.
    QString t = amount.trimmed();
    t.remove(QLatin1Char(','));  // digit grouping in typed amounts
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok) throw AppError(kTypeMismatch, QStringLiteral("Type mismatch"));
    return FormatIndianAmount(v);
}

QString ShortVoucherType(const QString& kind) {
    // Built once, on the first call. Kinds must match exactly, including case. Several kinds share
    // a label ("Payment" and "Quick Payment" both give "Pmnt"), so a label cannot be turned back
    // into its kind.
    static const QHash<QString, QString> labels = {
        {QStringLiteral("Quick Payment"), QStringLiteral("Pmnt")},
        {QStringLiteral("Quick Receipt"), QStringLiteral("Rect")},
        {QStringLiteral("Payment"), QStringLiteral("Pmnt")},
        {QStringLiteral("Receipt"), QStringLiteral("Rect")},
        {QStringLiteral("Journal"), QStringLiteral("Jrnl")},
        {QStringLiteral("Admission"), QStringLiteral("Admn.")},
        {QStringLiteral("Treatment"), QStringLiteral("Treat.")},
        {QStringLiteral("Purchase"), QStringLiteral("Prch")},
        {QStringLiteral("Purchase Return"), QStringLiteral("PRet")},
        {QStringLiteral("Sale Return"), QStringLiteral("SRet")},
        {QStringLiteral("Exp. Voucher"), QStringLiteral("E.Vch")},
        {QStringLiteral("Online Trf"), QStringLiteral("O Trf.")},
    };
    return labels.value(kind, kind);
}

// ---- web, machine, processes ----------------------------------------------------------------
QString HttpGetText(const QString& url) {
    const HttpResult r = httpGet(url);
    // kNoConnection is 0, so the error box for a failed transfer reads "Error 0" followed by the
    // transport's own text.
    if (!r.ok) throw AppError(kNoConnection, r.error);
    return r.body;
}

bool DownloadUrlToFile(const QString& url, const QString& targetFile) {
    // Whole or not at all, and never through a link at the name.
    FileInPlace file(targetFile);
    if (!file.isOpen()) return false;
    const HttpResult r = httpDownload(url, file.file(), 15000, 120000, 64 * 1024 * 1024);
    // The order matters: commit() runs only after a complete transfer with a status below 400, so
    // the body of a 404 answer never replaces the target file.
    return r.ok && r.status < 400 && file.commit();
}

QString BrowseForFolder(QWidget*, const QString& initialFolder, const QString& prompt) {
    // A folder that is missing, or a path that names a file, makes the picker start in the home
    // folder.
    const QString start = QFileInfo(initialFolder).isDir() ? initialFolder : QDir::homePath();
    return chooseFolder(prompt, start).value_or(QString());
}

QString GetComputerNameText() { return QSysInfo::machineHostName(); }

void TerminateProcessByName(const QString& imageName) { endProcessByName(imageName); }

// ---- database passwords -------------------------------------------------------------------------
void ChangeDatabasePassword(const QString& path, const QString& oldPassword, const QString& newPassword) {
    // Exactly 20 characters still pass and 21 are refused. The message spells the number out, so
    // it has to change together with the constant.
    if (visibleLength(newPassword) > kMaxDatabasePasswordLength) {
        showMessageBox(QMessageBox::Critical, QString(),
                       QStringLiteral("Your password is too long and must be 20 characters or less.") +
                           QStringLiteral("  Please try again with a new password"));
        return;
    }
    // An empty password would leave the file unencrypted; that is never wanted.
    if (newPassword.isEmpty()) return;
    // Only DbError is handled here; an exception of another type still reaches the caller.
    try {
        Database db = Database::open(path, oldPassword);
        db.rekey(newPassword);
    } catch (const DbError& e) {
        // A file that does not take the old password keeps the one it has; any other failure is noted.
        if (e.code() != 26) logCaught(QStringLiteral("changing the password of '%1'").arg(path));  // 26: not under that key
    }
}

// ---- data source --------------------------------------------------------------------------------
QString userDataSourceFile() {
    // A variable that is set but empty counts as not set.
    const QString env = qEnvironmentVariable("ODBCINI");
    return env.isEmpty() ? QDir::homePath() + QStringLiteral("/.odbc.ini") : env;
}

void RegisterCompanyDataSource(const QString& companyFolder, const QString& iniFile) {
    const QString iniPath = iniFile.isEmpty() ? userDataSourceFile() : iniFile;
    const QString database = (companyFolder + QStringLiteral("/Ravodurevu12.mdb")).trimmed();
    // The path is written on lines of its own in the ini file, and a line break inside it would
    // split the entry into stray lines. It is refused before the file is read or changed.
    if (database.contains(QLatin1Char('\n')) || database.contains(QLatin1Char('\r')))
        throw AppError(52, QStringLiteral("Bad file name or number"));
    const QString section = QStringLiteral("Ravelin 10");

    QStringList kept;
    QFile in(iniPath);
    QByteArray was;
    if (openToRead(in, iniPath)) {
        // Each section heading decides anew whether the lines after it are dropped. With "[A]",
        // "[ravelin 10]", "Driver=x", "[B]" only "[A]" and "[B]" are kept, since the name is
        // compared without regard to case. Lines before the first heading are kept.
        bool skipping = false;
        was = in.readAll();
        const QStringList lines = QString::fromUtf8(was).split(QLatin1Char('\n'));
        for (const QString& line : lines) {
            const QString t = line.trimmed();
            if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
                skipping = t.mid(1, t.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            if (!skipping) kept << line;
        }
        while (!kept.isEmpty() && kept.last().trimmed().isEmpty()) kept.removeLast();
    }
    // The password stays out of the file: the entry is for tools that ask for it themselves.
    if (!kept.isEmpty()) kept << QString();
    // The entry goes to the end of the file, after one empty line if anything stands before it.
    // Because trailing empty lines were trimmed first, a second run with the same folder gives the
    // same bytes, which the comparison below relies on.
    kept << QLatin1Char('[') + section + QLatin1Char(']') << QStringLiteral("Driver=SQLCipher")
         << QStringLiteral("UID=Admin") << QStringLiteral("DBQ=") + database << QStringLiteral("OemToAnsi=No")
         << QStringLiteral("Database=") + database;

    // The user's own file: kept to the user, as the system makes it. One that says so already, in a
    // file of the user's alone, is not written again at every opening.
    const QByteArray bytes = (kept.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    if (bytes == was && isUsersOwnFile(iniPath)) return;
    if (!replaceWithNewFile(iniPath, bytes, 0600))
        throw AppError(75, QStringLiteral("Path/File access error"));
}

QString applicationTitle() {
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Vantrel") : name;
}

} // namespace vantrel
