// Files and backups are read both ways between this build and installations still on the engine's
// third version (the platform's own shell stands in for them), and a file an earlier build left with
// an index the full check refuses is mended at its opening, its backups restored.
#include "CompanyFixture.h"

#include "admin/Snapshot.h"
#include "company/CompanyRestore.h"
#include "company/SchemaUpgrade.h"
#include "platform/SharedFiles.h"

#include <QProcess>

using namespace vantrel;

namespace {

// Runs `sql` in the third-version engine's shell on `path` under `key` with `pageSize`-byte pages;
// what it printed, errors included.
QString olderEngine(const QString& path, const QString& key, int pageSize, const QString& sql) {
    QProcess shell;
    shell.setProcessChannelMode(QProcess::MergedChannels);
    shell.start(QStringLiteral("sqlcipher"), {path});
    if (!shell.waitForStarted(10000)) return QStringLiteral("the sqlcipher shell did not start");
    shell.write("PRAGMA key = \"" + rawKeyText(key) + "\";\nPRAGMA cipher_page_size = " + QByteArray::number(pageSize) +
                ";\n" + sql.toUtf8() + "\n.quit\n");
    shell.closeWriteChannel();
    shell.waitForFinished(60000);
    return QString::fromUtf8(shell.readAll()).trimmed();
}

QStringList fullCheck(Database& db) {
    QStringList out;
    Recordset rs = db.query(QStringLiteral("PRAGMA integrity_check"));
    while (rs.next()) out << rs.text(0);
    return out;
}

} // namespace

class EngineFormatTest : public CompanyHomeTest {};

TEST_F(EngineFormatTest, TheOlderEngineIsThePlatformsThirdVersion) {
    QProcess shell;
    shell.start(QStringLiteral("sqlcipher"), {QStringLiteral("-version")});
    ASSERT_TRUE(shell.waitForFinished(10000));
    EXPECT_TRUE(shell.readAll().startsWith("3.15.")) << "the peer these tests read files with is not the older engine";
    Database db = Database::open(home.file(QStringLiteral("probe.mdb")), QStringLiteral("k"), true);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT sqlite_version()")).toString(), QStringLiteral("3.49.2"));
    EXPECT_TRUE(db.scalar(QStringLiteral("PRAGMA cipher_version")).toString().startsWith(QStringLiteral("4.9.0")));
}

// Every kind of file the program writes, new and at the older page size, and a backup: the older
// engine reads every page of it (its quick check: the full one would call the program's own folding
// function, which the shell lacks) and writes to it, and this build reads that back and finds the
// file whole.
TEST_F(EngineFormatTest, EveryKindOfFileIsReadAndWrittenBothWays) {
    struct Case {
        const char* name;
        QString path;
        QString key;
    };
    std::vector<Case> cases;
    const auto made = [&](const char* name, const QString& file, DbKind kind, const QString& key) {
        createDatabase(home.file(file), key, kind);
        cases.push_back({name, home.file(file), key});
    };
    made("package", QStringLiteral("Package.mdb"), DbKind::Package, commonDbPassword());
    made("info", QStringLiteral("DBInfo.mdb"), DbKind::Info, infoDbPassword());
    made("SMS", QStringLiteral("SMS.mdb"), DbKind::Sms, commonDbPassword());
    QDir().mkpath(home.file(QStringLiteral("wa")));
    made("WhatsApp", QStringLiteral("wa/waDB.mdb"), DbKind::WhatsApp, commonDbPassword());
    cases.push_back({"register", home.file(QStringLiteral("Rirurizur12.mdb")), commonDbPassword()});
    cases.push_back({"template", companyTemplatePath(), commonDbPassword()});
    const QString folder = dataRoot() + QStringLiteral("/Data 1");
    {
        Database company = placeCompany(folder, QStringLiteral("Anand Hospital"));
        company.exec(QStringLiteral("INSERT INTO Voucher (VoucherID, EntryDate, TotalAmount) VALUES (1, '2024-05-01', 250.5)"));
        exportCopy(company, home.file(QStringLiteral("older-pages.mdb")), commonDbPassword(), kOlderFilePageSize);
    }
    cases.push_back({"company", companyDatabaseFile(folder), commonDbPassword()});
    cases.push_back({"company with 1 KiB pages", home.file(QStringLiteral("older-pages.mdb")), commonDbPassword()});
    takeSnapshot({companyDatabaseFile(folder), commonDbPassword(), home.file(QStringLiteral("backup.mdb")), {}, {},
                  SnapshotForm::DatabaseFile});
    cases.push_back({"backup", home.file(QStringLiteral("backup.mdb")), commonDbPassword()});
    RegisterDb = Database();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int pageSize = 0;
        {
            Database db = Database::open(c.path, c.key);
            pageSize = filePageSize(db);
        }
        EXPECT_EQ(pageSize, QByteArrayView(c.name).endsWith("1 KiB pages") ? kOlderFilePageSize : kFilePageSize);
        EXPECT_EQ(olderEngine(c.path, c.key, pageSize,
                              QStringLiteral("PRAGMA quick_check;\nCREATE TABLE OlderDesk (Note TEXT);\n"
                                             "INSERT INTO OlderDesk VALUES ('written by an older installation');")),
                  QStringLiteral("ok"));
        Database db = Database::open(c.path, c.key);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT Note FROM OlderDesk")).toString(), QStringLiteral("written by an older installation"));
        EXPECT_EQ(fullCheck(db), QStringList{QStringLiteral("ok")});
        db.exec(QStringLiteral("INSERT INTO OlderDesk VALUES ('and by this one')"));
        db.close();
        EXPECT_EQ(olderEngine(c.path, c.key, pageSize, QStringLiteral("SELECT group_concat(Note, ' | ') FROM OlderDesk;")),
                  QStringLiteral("written by an older installation | and by this one"));
    }
}

// A clinic that admitted patients on an earlier build: its registration numbers were indexed by their
// folded text, which the full check refuses. The opening mends the file; a backup taken before the
// mend restores, and the registration numbers are found.
TEST_F(EngineFormatTest, AnEarlierBuildsFileWithAdmissionsIsMendedAndItsBackupRestores) {
    const QString folder = dataRoot() + QStringLiteral("/Data 1");
    const QString file = companyDatabaseFile(folder);
    {
        Database company = placeCompany(folder, QStringLiteral("Anand Hospital"));
        // The shell lacks the program's folding function: the account's indexes that call it go, to be
        // made again by the opening.
        Recordset folded = company.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Account'"
                                                        " AND (name LIKE '%namefold' OR name = 'ix_Account_AccountsGroupID_RegdNo')"));
        QStringList drops;
        while (folded.next()) drops << QStringLiteral("DROP INDEX %1;").arg(Database::quoteIdentifier(folded.text(0)));
        company.execScript(drops.join(QString()));
    }
    // The earlier build's index and two admitted patients, written by the engine of that build.
    ASSERT_EQ(olderEngine(file, commonDbPassword(), kFilePageSize,
                          QStringLiteral("CREATE INDEX ix_Account_AccountsGroupID_RegdNo_folded ON Account (AccountsGroupID, lower(RegdNo));\n"
                                         "INSERT INTO Account (AccountID, AccountName, AccountsGroupID, RegdNo) VALUES (20, 'Asha Devi', 56, 20);\n"
                                         "INSERT INTO Account (AccountID, AccountName, AccountsGroupID, RegdNo) VALUES (21, 'Ravi Kumar', 56, 12.5);")),
              QString());
    {
        Database before = Database::open(file, commonDbPassword());
        const QStringList verdict = fullCheck(before);
        ASSERT_NE(verdict, QStringList{QStringLiteral("ok")}) << "the earlier build's file is not reproduced";
    }
    QDir().mkpath(home.file(QStringLiteral("Backup")));
    const QString backup = home.file(QStringLiteral("Backup/Anand_Hospital_before_the_mend.zip"));
    takeSnapshot({file, commonDbPassword(), backup, CompanyDatabaseName, {}});

    // The opening's upgrade mends the file.
    Database package = Database::open(home.file(QStringLiteral("Package.mdb")), commonDbPassword(), true);
    {
        Database company = Database::open(file, commonDbPassword());
        UpgradeCompanyDatabase(company, RegisterDb, package);
        EXPECT_EQ(fullCheck(company), QStringList{QStringLiteral("ok")});
        EXPECT_EQ(company.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'ix_Account_AccountsGroupID_RegdNo_folded'")).toInt(), 0);
        EXPECT_EQ(company.scalar(QStringLiteral("SELECT AccountID FROM Account WHERE AccountsGroupID = 56 AND RegdNo = 20")).toInt(), 20);
        company.exec(QStringLiteral("UPDATE Account SET AccountName = 'Changed after the backup' WHERE AccountID = 20"));
    }

    // The backup of the file as it was before the mend restores, whole.
    const BackupContents contents = readBackup(backup, folder);
    EXPECT_EQ(contents.companyName, QStringLiteral("Anand Hospital"));
    restoreCompany(folder, contents);
    Database restored = Database::open(file, commonDbPassword());
    EXPECT_EQ(restored.scalar(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = 20")).toString(), QStringLiteral("Asha Devi"));
    EXPECT_EQ(restored.scalar(QStringLiteral("SELECT count(*) FROM Account WHERE AccountsGroupID = 56")).toInt(), 2);
    EXPECT_EQ(fullCheck(restored), QStringList{QStringLiteral("ok")});
}

// Folded text serves typed prefixes; a number's text is not the same at every read, so no index
// folds a column that is not text.
TEST_F(EngineFormatTest, OnlyTextColumnsAreIndexedByTheirFoldedText) {
    for (const DbKind kind : {DbKind::Company, DbKind::Register, DbKind::Package, DbKind::Sms, DbKind::WhatsApp, DbKind::Info})
        for (const IndexDef& index : catalogueIndexes(kind))
            for (const QString& entry : index.columns) {
                if (!entry.startsWith(QLatin1Char('~'))) continue;
                const TableDef* table = catalogueTable(kind, index.table);
                ASSERT_NE(table, nullptr);
                const ColumnDef* column = table->column(IndexDef::columnOf(entry));
                ASSERT_NE(column, nullptr) << indexName(index).toStdString();
                EXPECT_TRUE(column->kind == ColumnKind::Text || column->kind == ColumnKind::Memo) << indexName(index).toStdString();
            }
}
