#include "company/CompanyDeletion.h"

#include "company/CompanyFiles.h"
#include "company/CompanyRegister.h"
#include "platform/Dates.h"
#include "platform/OwnFiles.h"
#include "platform/Settings.h"
#include "platform/SharedFiles.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <memory>

#include <cstdio>
#include <fcntl.h>

namespace vantrel {

QString deleteConfirmationWord() {
    return Settings::get(QStringLiteral("Company/DeleteConfirmationWord"), QStringLiteral("jqw")).toString();
}

namespace {
bool isEngineFileBeside(const QString& name) {
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        if (name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive)) return true;
    return false;
}
} // namespace

std::vector<PickedCompany> pickerCompanies(const QString& root) {
    std::vector<PickedCompany> rows;
    for (const QString& folder : scanCompanyFolders(root, {})) {
        std::vector<PickedCompany> in = pickerCompaniesIn(folder);
        rows.insert(rows.end(), in.begin(), in.end());
    }
    return rows;
}

std::vector<PickedCompany> pickerCompaniesIn(const QString& folder) {
    std::vector<PickedCompany> rows;
    {
        const QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
        for (const QString& f : files) {
            // The engine's log and index beside an open database are no copies of it.
            if (!f.contains(CompanyDatabaseName, Qt::CaseInsensitive) || isEngineFileBeside(f)) continue;
            try {
                Database db = readCompanyFolder(folder);
                Recordset rs = db.query(QStringLiteral("SELECT CompanyName FROM Company ORDER BY CompanyName COLLATE NOCASE"));
                // Each company is listed before its year is read: a year that cannot be read leaves
                // the first company listed without it, and the file's other companies out.
                while (rs.next()) {
                    rows.push_back({rs.text(QStringLiteral("CompanyName")), folder + QLatin1Char('/') + f, folder, QString()});
                    Recordset y = db.query(QStringLiteral("SELECT StartDate FROM FinancialYear ORDER BY rowid LIMIT 1"));
                    if (!y.next()) throw DbError(3021, QStringLiteral("No current record."));
                    rows.back().startDate = typedDate(y.date(QStringLiteral("StartDate")));
                }
            } catch (const DbError&) {
                logCaught(QStringLiteral("delete company: '%1' left out of the list").arg(folder));
            }
        }
    }
    return rows;
}

namespace {

QString canonical(const QString& path) {
    const QFileInfo fi(path);
    const QString c = fi.canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : c;
}

bool isSameOrInside(const QString& inner, const QString& outer) {
    return inner == outer || inner.startsWith(outer + QLatin1Char('/'));
}

// The name a folder moved aside takes in its mark: 32 hexadecimal digits.
QString asideName() { return QUuid::createUuid().toString(QUuid::Id128); }
bool isAsideName(const QString& name) {
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{32}$"));
    return hex.match(name).hasMatch();
}

// Moves a company's folder into its deleted-folder mark, under a name of its own there, while no desk
// has the company open: refused in words when one has. `alone` holds the folder from then until it
// is let go (a desk opening the company meanwhile is told it was deleted). Returns where it went.
QString moveAside(const QString& folder, std::shared_ptr<FolderHold>& alone) {
    const QString opened = QStringLiteral("The company is open at another desk and cannot be deleted. Close it there first.");
    // Every desk that has the company open holds its folder, whatever its connection is doing.
    alone = holdFolderAlone(folder);
    if (!alone) throw DbError(70, opened);
    Database held;
    try {
        // A desk of an earlier build holds only the engine's lock.
        held = holdCompanyFolderAlone(folder);
        if (!held.isOpen()) throw DbError(70, opened);
    } catch (const DbError& e) {
        const int code = e.code() & 0xff;
        // A file no desk can open (damaged, or not a company's) is held by none.
        if (code != SQLITE_NOTADB && code != SQLITE_CORRUPT) throw;
        logCaught(QStringLiteral("delete company: '%1' is deleted unread").arg(folder));
    }
    const QString mark = deletedFolderMark(folder);
    if (!makeFolders(mark)) throw DbError(75, QStringLiteral("Path/File access error: '%1'").arg(mark));
    const QString aside = mark + QLatin1Char('/') + asideName();
    if (!moveToNewName(folder, aside)) throw DbError(75, QStringLiteral("Path/File access error: '%1' could not be removed.").arg(folder));
    // Closed at once, while nothing can stand at the old name: the engine removes its log by name.
    held.close();
    return aside;
}

bool moveBack(const QString& aside, const QString& folder) { return moveToNewName(aside, folder); }

bool holdsOtherCompany(const QString& folder) {
    const QStringList folders = scanCompanyFolders(folder, {});
    for (const QString& f : folders)
        if (f != folders.value(0) && QFileInfo(companyDatabaseFile(f)).isFile()) return true;
    return false;
}

} // namespace

QString deletionRefusal(const QString& folder, const QString& dataRoot, const QString& openFolder) {
    if (folder.trimmed().isEmpty()) return QStringLiteral("Pls Select the Company");
    const QString f = canonical(folder);
    if (!dataRoot.isEmpty() && isSameOrInside(canonical(dataRoot), f))
        return QStringLiteral("The data folder itself cannot be deleted.");
    if (!openFolder.isEmpty() && isSameOrInside(canonical(openFolder), f))
        return QStringLiteral("The company in use cannot be deleted. Close it first.");
    if (QFileInfo(f).isDir() && holdsOtherCompany(f))
        return QStringLiteral("This folder holds other companies and cannot be deleted.");
    // Only a company's own folder under the data root goes: nothing else is ever removed.
    if (dataRoot.isEmpty() || !f.startsWith(canonical(dataRoot) + QLatin1Char('/')))
        return QStringLiteral("Only a company folder inside the data folder can be deleted.");
    if (!QFileInfo(companyDatabaseFile(f)).isFile())
        return QStringLiteral("This folder holds no company and cannot be deleted.");
    return {};
}

void deleteCompany(Database& registerDb, const QString& folder, const QString& dataRoot, const QString& openFolder) {
    const QString refusal = deletionRefusal(folder, dataRoot, openFolder);
    if (!refusal.isEmpty()) throw DbError(70, refusal);
    const QString target = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    Transaction tx(registerDb);
    Recordset rs = registerDb.query(QStringLiteral("SELECT CompanyID, path FROM Company"));
    std::vector<std::pair<QVariant, QString>> matches;
    while (rs.next())
        if (resolveStoredPath(rs.text(QStringLiteral("path"))) == target)
            matches.emplace_back(rs.value(QStringLiteral("CompanyID")), rs.text(QStringLiteral("path")));
    for (const auto& [id, path] : matches)
        // Folder names differ by case on this disk: only the row of this very folder goes.
        registerDb.exec(QStringLiteral("DELETE FROM Company WHERE CompanyID IS ? AND path = ? COLLATE BINARY"), {id, path});
    // The folder goes aside in one rename while no desk has the company open, and none can open it
    // meanwhile; the register's write lock keeps any other company from its name until the commit.
    std::shared_ptr<FolderHold> alone;
    const QString aside = moveAside(target, alone);
    try {
        tx.commit();
    } catch (...) {
        if (!moveBack(aside, target)) logCaught(QStringLiteral("delete company: '%1' stays at '%2'").arg(target, aside));
        throw;
    }
    // Gone from the register and the list: what cannot be removed now stays out of sight.
    if (!removeFolder(aside)) logCaught(QStringLiteral("delete company: '%1' could not be removed completely").arg(aside));
}

namespace {

const QString kDeletionMarkEnd = QStringLiteral(".deleted");

// The folders the register names (into `listed`) and the folders they stand in, where a deletion
// leaves its mark.
QSet<QString> deletionParents(Database& registerDb, QSet<QString>& listed) {
    for (Recordset rs = registerDb.query(QStringLiteral("SELECT path FROM Company")); rs.next();)
        listed.insert(resolveStoredPath(rs.text(QStringLiteral("path"))));
    QSet<QString> parents;
    const QString root = resolveDataRoot(storedDataRoot(registerDb));
    if (!root.isEmpty()) parents.insert(QDir::cleanPath(root));
    for (const QString& f : listed)
        if (!f.isEmpty()) parents.insert(QFileInfo(f).absolutePath());
    return parents;
}

QStringList deletionMarks(const QDir& parent) {
    return parent.entryList(QStringList{QStringLiteral(".*") + kDeletionMarkEnd}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
}

// What deletions left aside in one mark: only the names a deletion gives, a folder of anyone else's
// there is left alone.
QFileInfoList setAside(const QDir& mark) {
    QFileInfoList aside;
    for (const QFileInfo& a : mark.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot))
        if (isAsideName(a.fileName())) aside << a;
    return aside;
}

} // namespace

void finishCutShortDeletions(Database& registerDb) {
    const QString markEnd = kDeletionMarkEnd;
    {
        // Almost every start finds nothing set aside (a deletion that ended leaves only its mark): it
        // only reads the register, which then stays as it was last closed, and takes no write lock
        // another desk would wait for.
        QSet<QString> listed;
        const QSet<QString> parents = deletionParents(registerDb, listed);
        const auto nothingAside = [](const QString& p) {
            const QDir dir(p);
            const QStringList marks = deletionMarks(dir);
            return std::none_of(marks.begin(), marks.end(), [&dir](const QString& m) { return !setAside(QDir(dir.filePath(m))).isEmpty(); });
        };
        if (std::all_of(parents.begin(), parents.end(), nothingAside)) return;
    }
    QStringList leftovers;
    {
        Transaction tx(registerDb);
        QSet<QString> listed;  // the folders the register names
        const QSet<QString> parents = deletionParents(registerDb, listed);
        for (const QString& parent : parents) {
            const QDir dir(parent);
            for (const QString& markName : deletionMarks(dir)) {
                const QString folder = dir.filePath(markName.mid(1, markName.size() - 1 - markEnd.size()));
                QFileInfoList aside = setAside(QDir(dir.filePath(markName)));
                // The one moved last is the deletion cut short; any other is an earlier one's remains.
                std::sort(aside.begin(), aside.end(),
                          [](const QFileInfo& a, const QFileInfo& b) { return a.metadataChangeTime() > b.metadataChangeTime(); });
                bool back = listed.contains(folder) && !QFileInfo::exists(folder) && !QFileInfo(folder).isSymLink();
                for (const QFileInfo& a : aside) {
                    if (back && QFileInfo(companyDatabaseFile(a.filePath())).isFile()) {
                        back = false;
                        if (moveToNewName(a.filePath(), folder))
                            logCaught(QStringLiteral("delete company: '%1' was cut short and is whole again").arg(folder));
                        else
                            // Still the register's company: kept aside for a later start, never removed.
                            logCaught(QStringLiteral("delete company: '%1' was cut short and stays at '%2'").arg(folder, a.filePath()));
                        continue;
                    }
                    leftovers << a.filePath();
                }
            }
        }
        tx.commit();
    }
    for (const QString& a : leftovers)
        if (!removeFolder(a)) logCaught(QStringLiteral("delete company: '%1' could not be removed completely").arg(a));
}

} // namespace vantrel
