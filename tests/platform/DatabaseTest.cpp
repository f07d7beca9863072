#include "TempHome.h"
#include "platform/Database.h"

#include <QFile>

using namespace vantrel;

namespace {
class DatabaseTest : public TempHomeTest {
protected:
    QString dbPath = home.file(QStringLiteral("t.mdb"));
    Database make(const QString& key = QStringLiteral("secret")) {
        Database db = Database::open(dbPath, key, true);
        db.execScript(QStringLiteral("CREATE TABLE Account (AccountID INTEGER PRIMARY KEY, AccountName TEXT, OpBal REAL);"));
        return db;
    }
};
} // namespace

TEST_F(DatabaseTest, EncryptedFileNeedsItsKey) {
    {
        Database db = make();
        db.exec(QStringLiteral("INSERT INTO Account VALUES (?, ?, ?)"), {1, QStringLiteral("Cash"), 10.5});
    }
    QFile f(dbPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray head = f.read(16);
    EXPECT_NE(head, QByteArray("SQLite format 3\0", 16)) << "a plain SQLite reader must not recognise the file";
    EXPECT_FALSE(f.readAll().contains("Cash"));
    f.close();

    for (const QString& key : {QStringLiteral("wrong"), QString()}) {
        try {
            Database::open(dbPath, key);
            FAIL() << "opened with key '" << key.toStdString() << "'";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("Not a valid password"))) << e.what();
        }
    }
    Database again = Database::open(dbPath, QStringLiteral("secret"));
    EXPECT_EQ(again.scalar(QStringLiteral("SELECT AccountName FROM Account")).toString(), QStringLiteral("Cash"));
}

TEST_F(DatabaseTest, MissingFileIsAClearError) {
    EXPECT_THROW(Database::open(home.file(QStringLiteral("none.mdb")), QStringLiteral("k")), DbError);
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("none.mdb"))));
}

TEST_F(DatabaseTest, RekeyChangesThePassword) {
    { make().rekey(QStringLiteral("newer")); }
    EXPECT_THROW(Database::open(dbPath, QStringLiteral("secret")), DbError);
    EXPECT_NO_THROW(Database::open(dbPath, QStringLiteral("newer")));
}

TEST_F(DatabaseTest, ApostrophesAndNullsRoundTrip) {
    Database db = make();
    const QString name = QStringLiteral("D'Souza's \"Clinic\"; DROP TABLE Account;--");
    db.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, OpBal) VALUES (?, ?, ?)"), {1, name, QVariant()});
    Recordset rs = db.query(QStringLiteral("SELECT * FROM Account WHERE AccountName = ? COLLATE NOCASE"), {name.toUpper()});
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.text(QStringLiteral("accountname")), name);
    EXPECT_TRUE(rs.isNull(QStringLiteral("OpBal")));
    EXPECT_EQ(rs.number(QStringLiteral("OpBal")), 0.0);
    EXPECT_EQ(rs.integer(QStringLiteral("AccountID")), 1);
    EXPECT_THROW(rs.value(QStringLiteral("NoSuchColumn")), DbError);
    EXPECT_FALSE(rs.next());
}

TEST_F(DatabaseTest, WrongParameterCountIsRefused) {
    Database db = make();
    EXPECT_THROW(db.exec(QStringLiteral("INSERT INTO Account VALUES (?, ?, ?)"), {1}), DbError);
    EXPECT_FALSE(db.tryExec(QStringLiteral("ALTER TABLE Account ADD COLUMN AccountName TEXT")));
    EXPECT_TRUE(db.tryExec(QStringLiteral("ALTER TABLE Account ADD COLUMN Mobile TEXT")));
}

TEST_F(DatabaseTest, FailedTransactionLeavesNoRow) {
    Database db = make();
    try {
        Transaction t(db);
        db.exec(QStringLiteral("INSERT INTO Account VALUES (?, ?, ?)"), {1, QStringLiteral("A"), 1.0});
        db.exec(QStringLiteral("INSERT INTO Account VALUES (?, ?, ?)"), {1, QStringLiteral("dup"), 1.0});
        t.commit();
        FAIL() << "duplicate key accepted";
    } catch (const DbError&) {
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Account")).toInt(), 0);
    EXPECT_FALSE(db.inTransaction());

    {  // an inner failure rolls back only its own savepoint
        Transaction outer(db);
        db.exec(QStringLiteral("INSERT INTO Account VALUES (?, ?, ?)"), {2, QStringLiteral("kept"), 1.0});
        try {
            Transaction inner(db);
            db.exec(QStringLiteral("INSERT INTO Account VALUES (?, ?, ?)"), {3, QStringLiteral("lost"), 1.0});
            throw std::runtime_error("abandon");
        } catch (const std::runtime_error&) {
        }
        outer.commit();
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT group_concat(AccountName) FROM Account")).toString(), QStringLiteral("kept"));
}

TEST_F(DatabaseTest, RebuildDropsAndRenamesColumnsKeepingRowsAndIndexes) {
    Database db = make();
    db.execScript(QStringLiteral("ALTER TABLE Account ADD COLUMN Old1 TEXT; ALTER TABLE Account ADD COLUMN Mob TEXT;"
                                 "CREATE INDEX ixName ON Account(AccountName); CREATE INDEX ixMob ON Account(Mob);"
                                 "CREATE INDEX ixOld ON Account(Old1);"));
    db.exec(QStringLiteral("INSERT INTO Account VALUES (?, ?, ?, ?, ?)"), {5, QStringLiteral("O'Brien"), 2.5, QStringLiteral("x"), QStringLiteral("98")});
    db.rebuildTable(QStringLiteral("Account"), {QStringLiteral("old1")}, {{QStringLiteral("Mob"), QStringLiteral("Mobile")}});
    EXPECT_EQ(db.columns(QStringLiteral("Account")),
              (QStringList{QStringLiteral("AccountID"), QStringLiteral("AccountName"), QStringLiteral("OpBal"), QStringLiteral("Mobile")}));
    Recordset rs = db.query(QStringLiteral("SELECT * FROM Account"));
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.text(QStringLiteral("AccountName")), QStringLiteral("O'Brien"));
    EXPECT_EQ(rs.text(QStringLiteral("Mobile")), QStringLiteral("98"));
    const QString indexes = db.scalar(QStringLiteral("SELECT group_concat(name) FROM (SELECT name FROM sqlite_master WHERE type='index' AND tbl_name='Account' ORDER BY name)")).toString();
    EXPECT_EQ(indexes, QStringLiteral("ixMob,ixName"));
    // the primary key still refuses duplicates
    EXPECT_FALSE(db.tryExec(QStringLiteral("INSERT INTO Account (AccountID) VALUES (5)")));
}

TEST_F(DatabaseTest, DatesBindAsIsoText) {
    Database db = make();
    db.execScript(QStringLiteral("CREATE TABLE V (D TEXT, T TEXT)"));
    db.exec(QStringLiteral("INSERT INTO V VALUES (?, ?)"), {QDate(2026, 4, 1), QDateTime(QDate(2026, 4, 1), QTime(9, 5, 7))});
    Recordset rs = db.query(QStringLiteral("SELECT D, T FROM V"));
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.text(QStringLiteral("D")), QStringLiteral("2026-04-01"));
    EXPECT_EQ(rs.date(QStringLiteral("D")), QDate(2026, 4, 1));
    EXPECT_EQ(rs.dateTime(QStringLiteral("T")), QDateTime(QDate(2026, 4, 1), QTime(9, 5, 7)));
}
