#include "company/FinancialYearRollover.h"

#include "app/Globals.h"
#include "company/CompanyFiles.h"
#include "platform/Dates.h"
#include "platform/Numbers.h"

#include <QDir>
#include <QFile>

namespace vantrel {

const QStringList& rolloverMasterTables() {
    static const QStringList tables = {
        QStringLiteral("Account"),     QStringLiteral("AccountsGroup"), QStringLiteral("Users"),
        QStringLiteral("UserProfile"), QStringLiteral("Company"),       QStringLiteral("Items"),
        QStringLiteral("Batch"),       QStringLiteral("ItemCompany"),   QStringLiteral("ServiceHead"),
        QStringLiteral("SaleType"),    QStringLiteral("Additional"),    QStringLiteral("Options")};
    return tables;
}

namespace {

void say(const RolloverProgress& progress, const QString& text, int done = 0, int total = 0) {
    if (progress) progress(text, done, total);
}

// Replaces table `t` of the new file by the old year's table: its layout, its indexes and its rows.
void copyMasterTable(Database& db, const QString& t) {
    QString createSql;
    QStringList indexSql;
    {
        Recordset def = db.query(QStringLiteral("SELECT sql FROM old.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), {t});
        if (!def.next()) throw DbError(3078, QStringLiteral("The old year has no table '%1'.").arg(t));
        createSql = def.text(QStringLiteral("sql"));
        Recordset idx = db.query(QStringLiteral("SELECT sql FROM old.sqlite_master WHERE type = 'index' AND tbl_name = ? COLLATE NOCASE AND sql IS NOT NULL"), {t});
        while (idx.next()) indexSql << idx.text(QStringLiteral("sql"));
    }

    const QString q = Database::quoteIdentifier(t);
    // Drop the new file's own indexes of the table with it, then lay it out as the old one was.
    db.exec(QStringLiteral("DROP TABLE IF EXISTS main.%1").arg(q));
    db.exec(createSql);
    for (const QString& s : indexSql) db.exec(s);
    db.exec(QStringLiteral("INSERT INTO main.%1 SELECT * FROM old.%1").arg(q));
}

} // namespace

void carryBalances(Database& db, const RolloverProgress& progress) {
    struct Carry {
        qint64 id;
        QString name;
        double balance;
    };
    std::vector<Carry> carries;
    {
    // Old opening (signed by its side) plus every ordinary-book posting of the old year, whatever its date.
    Recordset rs = db.query(QStringLiteral(
        "SELECT a.AccountID AS AccountID, a.AccountName AS AccountName, "
        "  (SELECT CASE WHEN o.DC = 'D' THEN IFNULL(o.OpBal, 0) ELSE -IFNULL(o.OpBal, 0) END "
        "     FROM old.Account o WHERE o.AccountID = a.AccountID LIMIT 1) AS Opening, "
        "  (SELECT SUM(CASE WHEN l.DC = 'D' THEN IFNULL(l.Amount, 0) ELSE -IFNULL(l.Amount, 0) END) "
        "     FROM old.Ledger l WHERE (l.ON5 = 0 OR l.ON5 IS NULL) AND l.AccountID = a.AccountID) AS Posted "
        "FROM main.Account a WHERE IFNULL(a.AccountsGroupID, -1) NOT IN (22, 23, 24, 25, 26, 27) "
        "ORDER BY a.AccountID"));
    while (rs.next())
        carries.push_back({rs.integer(QStringLiteral("AccountID")), rs.text(QStringLiteral("AccountName")),
                           roundHalfAway(rs.number(QStringLiteral("Opening")) + rs.number(QStringLiteral("Posted")), 2)});
    }

    const int total = static_cast<int>(carries.size());
    int done = 0;
    for (const Carry& c : carries) {
        say(progress, QStringLiteral("Account Update : ") + c.name, done, total);
        const bool debit = c.balance > 0;
        const double signedBalance = c.balance == 0 ? 0.0 : c.balance;  // no "-0"
        db.exec(QStringLiteral("UPDATE main.Account SET OpBal = ?, DC = ?, OpBal1 = ?, Amount1 = ? WHERE AccountID = ?"),
                {debit ? signedBalance : -signedBalance + 0.0, debit ? QStringLiteral("D") : QStringLiteral("C"),
                 signedBalance, signedBalance, c.id});
        ++done;
    }
    say(progress, QString(), done, total);
}

RolledYear rollOverFinancialYear(Database& registerDb, const QString& oldFolder, const QDate& start,
                                 const QDate& end, const RolloverProgress& progress) {
    endCurrentSession();
    CompanyDb = Database();
    CompanyFolder.clear();

    const QString stored = storedDataRoot(registerDb);
    const QString root = resolveDataRoot(stored);
    if (!QDir(root).exists()) throw DbError(76, QStringLiteral("Path not found: '%1'").arg(root));
    const QString oldFile = companyDatabaseFile(oldFolder);

    // Read the old year first: a folder that is not a company stops before anything is made.
    QHash<QString, QString> details;
    {
        Database old = openCompanyFolder(oldFolder);
        Recordset rs = old.query(QStringLiteral("SELECT * FROM Company"));
        if (rs.next())
            for (const char* col : {"CompanyName", "address", "Address2", "city", "phone", "mobile", "email", "Website"})
                details[QString::fromLatin1(col)] = rs.hasColumn(QString::fromLatin1(col)) ? rs.text(QString::fromLatin1(col)) : QString();
    }

    RolledYear made;
    made.companyId = nextCompanyNumber(registerDb, root);
    const QString folderName = QStringLiteral("Data ") + QString::number(made.companyId);
    made.registeredPath = storedCompanyPath(stored, folderName);
    made.folder = QDir::cleanPath(root + QLatin1Char('/') + folderName);

    bool rowWritten = false;
    try {
        if (!QDir().mkpath(made.folder))
            throw DbError(75, QStringLiteral("Path/File access error: '%1'").arg(made.folder));
        const QString newFile = companyDatabaseFile(made.folder);
        if (!QFile::copy(companyTemplatePath(), newFile))
            throw DbError(53, QStringLiteral("File not found: '%1'").arg(companyTemplatePath()));
        QFile::setPermissions(newFile, QFile::permissions(newFile) | QFileDevice::WriteOwner);

        registerDb.exec(QStringLiteral("INSERT INTO Company (CompanyID, CompanyName, address, Address2, city, phone, "
                                       "mobile, email, Website, path, StartDate, EndDate) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {made.companyId, details.value(QStringLiteral("CompanyName")), details.value(QStringLiteral("address")),
                         details.value(QStringLiteral("Address2")), details.value(QStringLiteral("city")),
                         details.value(QStringLiteral("phone")), details.value(QStringLiteral("mobile")),
                         details.value(QStringLiteral("email")), details.value(QStringLiteral("Website")),
                         made.registeredPath, isoDate(start), isoDate(end)});
        rowWritten = true;

        say(progress, QStringLiteral("Switching to New Financial Year"));
        Database db = openCompanyFolder(made.folder);
        db.exec(QStringLiteral("ATTACH DATABASE ? AS old KEY ?"), {oldFile, commonDbPassword()});
        {
            Transaction tx(db);
            say(progress, QStringLiteral("Checking New Masters"));
            for (const QString& t : rolloverMasterTables()) copyMasterTable(db, t);
            // A template without a year row still gets the new year's dates.
            if (db.exec(QStringLiteral("UPDATE main.FinancialYear SET StartDate = ?, EndDate = ?"), {isoDate(start), isoDate(end)}) == 0)
                db.exec(QStringLiteral("INSERT INTO main.FinancialYear (StartDate, EndDate) VALUES (?, ?)"), {isoDate(start), isoDate(end)});
            db.exec(QStringLiteral("UPDATE main.Company SET OM1 = ?"), {oldFolder});
            carryBalances(db, progress);
            tx.commit();
        }
        db.exec(QStringLiteral("DETACH DATABASE old"));
        say(progress, QStringLiteral("Checking Database"));
        upgradeCompany(db);
    } catch (const DbError&) {
        // A year left half made would be listed and numbered past: take it away again.
        if (rowWritten)
            registerDb.tryExec(QStringLiteral("DELETE FROM Company WHERE CompanyID = ? AND path = ?"),
                               {made.companyId, made.registeredPath});
        removeFolder(made.folder);
        throw;
    }
    return made;
}

} // namespace vantrel
