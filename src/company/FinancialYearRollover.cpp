#include "company/FinancialYearRollover.h"

#include "books/BookRules.h"
#include "books/CarriedAccounts.h"
#include "common/Globals.h"
#include "common/VoucherColumns.h"
#include "company/CompanyFiles.h"
#include "platform/DiskFull.h"
#include "platform/FileRights.h"
#include "platform/Dates.h"
#include "platform/Numbers.h"
#include "platform/WorkLock.h"
#include "platform/OwnFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlcipher/sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <optional>

#include <fcntl.h>

namespace vantrel {

const QStringList& rolloverMasterTables() {
    static const QStringList tables = {
        QStringLiteral("Account"),     QStringLiteral("AccountsGroup"), QStringLiteral("Users"),
        QStringLiteral("UserProfile"), QStringLiteral("Company"),       QStringLiteral("Items"),
        QStringLiteral("Batch"),       QStringLiteral("ItemCompany"),   QStringLiteral("ServiceHead"),
        QStringLiteral("SaleType"),    QStringLiteral("Additional"),    QStringLiteral("Options"),
        // A patient still in bed keeps his ward and bed, and their ids, in the new year.
        QStringLiteral("Ward"),        QStringLiteral("Bed")};
    return tables;
}

namespace {

// A roll-over holds a lock in the data root while it runs. Its new year is put together in a folder
// named by the lock's token, with a mark of the same name inside, and only then given its "Data N"
// name; the lock records that name. A roll-over that never ended is known by its free lock, and its
// folder by the mark, so a folder of anyone else's is never taken for one.
const QString kNewYearPrefix = QStringLiteral(".new-year-");
const QString kLockSuffix = QStringLiteral(".lock");

QString stagingFolder(const QString& root, const QString& token) { return QDir(root).filePath(kNewYearPrefix + token); }
QString markIn(const QString& folder, const QString& token) { return QDir(folder).filePath(kNewYearPrefix + token); }

bool registered(Database& registerDb, const QString& folder) {
    Recordset rs = registerDb.query(QStringLiteral("SELECT path FROM Company"));
    while (rs.next())
        if (resolveStoredPath(rs.text(QStringLiteral("path"))) == folder) return true;
    return false;
}

// Gives the staged folder its name; never over a folder that is there already, empty or not.
void nameFolder(const QString& staged, const QString& folder) {
    if (!moveToNewName(staged, folder)) throw DbError(75, QStringLiteral("Path/File access error: '%1'").arg(folder));
}

void say(const RolloverProgress& progress, const QString& text, int done = 0, int total = 0) {
    if (progress) progress(text, done, total);
}

// The engine type for a column type read from a file: only the four kinds the program uses.
QString safeType(const QString& declared) {
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("INT"))) return QStringLiteral("INTEGER");
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return QStringLiteral("REAL");
    if (t.contains(QLatin1String("BLOB"))) return QStringLiteral("BLOB");
    return QStringLiteral("TEXT");
}

// A column made from one read from a file; its text ordered without regard to case, as every text is.
QString safeColumn(const QString& name, const QString& declared) {
    const QString type = safeType(declared);
    return Database::quoteIdentifier(name) + QLatin1Char(' ') + type +
           (type == QLatin1String("TEXT") ? QStringLiteral(" COLLATE NOCASE") : QString());
}

// Columns of a table of schema `schema` with their declared types, in table order.
QList<QPair<QString, QString>> tableColumns(Database& db, const QString& schema, const QString& table) {
    QList<QPair<QString, QString>> cols;
    Recordset rs = db.query(QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, Database::quoteIdentifier(table)));
    while (rs.next()) cols.append({rs.text(QStringLiteral("name")), rs.text(QStringLiteral("type"))});
    return cols;
}

} // namespace

// Fills table `t` of the new file with the old year's rows. The new file keeps its own layout and
// indexes; a column only the old year has is added first, so every old value comes along. Nothing
// read from the old file is run as SQL: names are quoted and types are one of the engine's four.
void copyMasterTable(Database& db, const QString& t) {
    const auto oldCols = tableColumns(db, QStringLiteral("old"), t);
    if (oldCols.isEmpty()) throw DbError(3078, QStringLiteral("The old year has no table '%1'.").arg(t));
    const QString q = Database::quoteIdentifier(t);
    auto newCols = tableColumns(db, QStringLiteral("main"), t);
    if (newCols.isEmpty()) {
        QStringList defs;
        for (const auto& [name, type] : oldCols) defs << safeColumn(name, type);
        db.exec(QStringLiteral("CREATE TABLE main.%1 (%2)").arg(q, defs.join(QStringLiteral(", "))));
        newCols = oldCols;
    }
    QStringList have;
    for (const auto& c : newCols) have << c.first.toLower();
    QStringList copied;
    for (const auto& [name, type] : oldCols) {
        if (!have.contains(name.toLower()))
            db.exec(QStringLiteral("ALTER TABLE main.%1 ADD COLUMN %2").arg(q, safeColumn(name, type)));
        copied << Database::quoteIdentifier(name);
    }
    const QString list = copied.join(QStringLiteral(", "));
    db.exec(QStringLiteral("DELETE FROM main.%1").arg(q));
    db.exec(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM old.%1").arg(q, list));
}

void carryBalances(Database& db, const RolloverProgress& progress) {
    struct Carry {
        qint64 id;
        QString name;
        money::Amount balance;
    };
    std::vector<Carry> carries;
    {
    // Old opening as typed plus every main-book posting of the old year as typed, whatever its date.
    Recordset rs = db.query(QStringLiteral(
        "SELECT a.AccountID AS AccountID, a.AccountName AS AccountName, "
        "  (SELECT %1 FROM old.Account o WHERE o.AccountID = a.AccountID LIMIT 1) AS Opening, "
        "  (SELECT %2 FROM old.Ledger l WHERE %3 AND l.AccountID = a.AccountID) AS Posted "
        "FROM main.Account a WHERE NOT %4 "
        "ORDER BY a.AccountID")
                                .arg(openingPaiseSql(Opening::Typed, Book::Main, QStringLiteral("o")), paiseSumSql(typedLineSql(QStringLiteral("l"))),
                                     ledgerBookCondition(Book::Main), closesIntoTheYearSql(QStringLiteral("a.AccountsGroupID"), QStringLiteral("main"))));
    while (rs.next())
        carries.push_back({rs.integer(QStringLiteral("AccountID")), rs.text(QStringLiteral("AccountName")), paiseAt(rs, 2) + paiseAt(rs, 3)});
    }

    const int total = static_cast<int>(carries.size());
    int done = 0;
    for (const Carry& c : carries) {
        say(progress, QStringLiteral("Account Update : ") + c.name, done, total);
        // The typed opening with its side, and the signed one in step with it.
        const bool debit = c.balance > money::Amount{};
        db.exec(QStringLiteral("UPDATE main.Account SET OpBal = ?, DC = ?, OpBal1 = ?, Amount1 = ? WHERE AccountID = ?"),
                {c.balance.abs().value(), debit ? QStringLiteral("D") : QStringLiteral("C"), c.balance.value(), c.balance.value(), c.id});
        ++done;
    }
    say(progress, QString(), done, total);
}

void removeAbandonedYears(Database& registerDb) {
    const QString root = resolveDataRoot(storedDataRoot(registerDb));
    if (root.isEmpty() || !QDir(root).exists()) return;
    sweepAbandonedWork(root, kNewYearPrefix, kLockSuffix, [&](const QString& token, const QByteArray& record) {
        removeFolder(stagingFolder(root, token));
        const QString folder = QDir::cleanPath(QString::fromUtf8(record));
        if (folder.isEmpty() || QFileInfo(folder).absolutePath() != QDir::cleanPath(root) || !QFileInfo::exists(markIn(folder, token)))
            return;
        // Killed after its register row was kept: the year is whole, only the mark goes.
        if (registered(registerDb, folder)) QFile::remove(markIn(folder, token));
        else removeFolder(folder);
    });
}

RolledYear rollOverFinancialYear(Database& registerDb, Database& packageDb, const QString& oldFolder, const QDate& start,
                                 const QDate& end, const RolloverProgress& progress) {
    endCurrentSession();

    const QString stored = storedDataRoot(registerDb);
    const QString root = resolveDataRoot(stored);
    if (!QDir(root).exists()) throwUnreadable<DbError>(root, 76, QStringLiteral("Path not found: '%1'").arg(root));
    const QString oldFile = companyDatabaseFile(oldFolder);

    // Read the old year first: a folder that is not a company stops before anything is made. Open, it
    // is held until the new year is made: no desk restores or deletes it meanwhile. The roll-over
    // writes in it (its accounts' stamps), so it is brought up to date first, as its own opening
    // would: an older file never opened here takes its first opening's mends before that.
    QHash<QString, QString> details;
    // Its full check, where it needs one, reads the whole year: the windows paint meanwhile.
    const std::function<void()> pulse = [&progress] {
        if (progress) progress(QStringLiteral("Checking last year's file..."), 0, 0);
    };
    Database old = openCompanyFolder(oldFolder, pulse);
    upgradeCompany(old, registerDb, packageDb);
    {
        Recordset rs = old.query(QStringLiteral("SELECT * FROM Company"));
        if (rs.next())
            for (const char* col : {"CompanyName", "address", "Address2", "city", "phone", "mobile", "email", "Website"})
                details[QString::fromLatin1(col)] = rs.hasColumn(QString::fromLatin1(col)) ? rs.text(QString::fromLatin1(col)) : QString();
    }

    removeAbandonedYears(registerDb);
    std::optional<WorkLock> held;
    try {
        held.emplace(root, kNewYearPrefix, kLockSuffix);
    } catch (const Error&) {
        throw DbError(75, QStringLiteral("Path/File access error: '%1'").arg(root));
    }
    WorkLock& lock = *held;
    const QString staged = stagingFolder(root, lock.token());

    // The register row is written inside this transaction and kept only when the new year is whole.
    Transaction registerTx(registerDb);
    RolledYear made;
    made.companyId = nextCompanyNumber(registerDb, root);
    const QString folderName = QStringLiteral("Data ") + QString::number(made.companyId);
    made.registeredPath = storedCompanyPath(stored, folderName);
    made.folder = QDir::cleanPath(root + QLatin1Char('/') + folderName);

    try {
        if (!lock.record(made.folder.toUtf8()) || !makeNewFolder(staged)) {
            throwIfDiskFull<DbError>(errno, root, SQLITE_FULL);
            throw DbError(75, QStringLiteral("Path/File access error: '%1'").arg(root));
        }
        QFile mark;  // made new: a link planted in the staged folder is never written through
        if (!openNewFile(mark, markIn(staged, lock.token()))) throw DbError(75, QStringLiteral("Path/File access error: '%1'").arg(staged));
        mark.close();
        const QString stagedFile = companyDatabaseFile(staged);
        copyCompanyTemplate(stagedFile);
        nameFolder(staged, made.folder);

        registerDb.exec(QStringLiteral("INSERT INTO Company (CompanyID, CompanyName, address, Address2, city, phone, "
                                       "mobile, email, Website, path, StartDate, EndDate) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {made.companyId, details.value(QStringLiteral("CompanyName")), details.value(QStringLiteral("address")),
                         details.value(QStringLiteral("Address2")), details.value(QStringLiteral("city")),
                         details.value(QStringLiteral("phone")), details.value(QStringLiteral("mobile")),
                         details.value(QStringLiteral("email")), details.value(QStringLiteral("Website")),
                         made.registeredPath, isoDate(start), isoDate(end)});

        say(progress, QStringLiteral("Switching to New Financial Year"));
        Database db = openCompanyFolder(made.folder);
        // The new year's own layout is brought up to date before the old year's masters come in.
        say(progress, QStringLiteral("Checking Database"));
        upgradeCompany(db, registerDb, packageDb);
        db.attach(oldFile, QStringLiteral("old"), commonDbPassword());
        {
            Transaction tx(db);
            say(progress, QStringLiteral("Checking New Masters"));
            // Last year's accounts made before the stamps take one, which the copies carry over.
            stampLastYearsAccounts(db);
            for (const QString& t : rolloverMasterTables()) copyMasterTable(db, t);
            // Each account copied is last year's own: an account made later in either year is not.
            recordCarriedAccounts(db);
            // A patient carried in bed has no admission voucher in the new file: his link to last
            // year's is cleared, so that no voucher the new year numbers alike passes for it.
            db.exec(QStringLiteral("UPDATE main.Account SET %1 = NULL WHERE AccountsGroupID = ?").arg(voucherColumns::admittedPatient::Admission),
                    {voucherColumns::admittedPatient::Group});
            // A template without a year row still gets the new year's dates.
            if (db.exec(QStringLiteral("UPDATE main.FinancialYear SET StartDate = ?, EndDate = ?"), {isoDate(start), isoDate(end)}) == 0)
                db.exec(QStringLiteral("INSERT INTO main.FinancialYear (StartDate, EndDate) VALUES (?, ?)"), {isoDate(start), isoDate(end)});
            db.exec(QStringLiteral("UPDATE main.Company SET OM1 = ?"), {oldFolder});
            carryBalances(db, progress);
            tx.commit();
        }
        db.exec(QStringLiteral("DETACH DATABASE old"));
        registerTx.commit();
    } catch (...) {
        // A year left half made would be listed and numbered past: its register row goes with the
        // transaction, its folder is taken away here.
        removeFolder(staged);
        if (QFileInfo::exists(markIn(made.folder, lock.token()))) removeFolder(made.folder);
        throw;
    }
    QFile::remove(markIn(made.folder, lock.token()));
    return made;
}

} // namespace vantrel
