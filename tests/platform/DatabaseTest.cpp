/*
 * Exercises the encrypted SQLite layer on real files: opening and keying, binding and reading
 * values, nested transactions, table rebuilds, rounding, and openings that meet pipes or leases.
 * The fixture's tests share one path and a small starter table; where the file itself is the
 * subject, a block ends first so that its connection is closed before the file is reopened or its
 * bytes are read. Raw sqlite3 calls stand beside the Database class where a test must see past it,
 * such as the statements a connection holds or the key the engine itself accepts. Refusals show up
 * as DbError, or as false from tryExec.
 */
#include "Leases.h"
#include "PlantedNames.h"
#include "TempHome.h"
#include "platform/Database.h"
#include "platform/Money.h"
#include "platform/SharedFiles.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <fcntl.h>
#include <limits>
#include <sys/wait.h>
#include <unistd.h>
#include <optional>
#include <thread>

using namespace vantrel;

namespace {
// Holds the path the tests share and builds the starting file. The path lies in the test's
// temporary home, so no test needs a file prepared beforehand.
class DatabaseTest : public TempHomeTest {
protected:
    QString dbPath = home.file(QStringLiteral("t.mdb"));
    // Creates the file under `key` and gives it the three-column Account table. The CREATE has no
    // IF NOT EXISTS, so call it once per file and reopen with Database::open afterwards. The
    // connection belongs to the caller and closes when the caller's object dies.
    Database make(const QString& key = QStringLiteral("secret")) {
        // The third argument allows a missing file to be created; without it, opening a missing
        // file throws and leaves nothing behind.
        Database db = Database::open(dbPath, key, true);
        db.execScript(QStringLiteral("CREATE TABLE Account (AccountID INTEGER PRIMARY KEY, AccountName TEXT, OpBal REAL);"));
        return db;
    }
};
} // namespace

TEST_F(DatabaseTest, EncryptedFileNeedsItsKey) {
    {
        // The block closes the connection before the raw bytes are read below, so the row has
        // reached the file by then.
        Database db = make();
        db.exec(QStringLiteral("INSERT INTO Account VALUES (?, ?, ?)"), {1, QStringLiteral("Cash"), 10.5});
    }
    QFile f(dbPath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray head = f.read(16);
    // The length is given because the plain SQLite header is 15 characters and a closing zero
    // byte, which a C string would drop.
    EXPECT_NE(head, QByteArray("SQLite format 3\0", 16)) << "a plain SQLite reader must not recognise the file";
    // Reading goes on from byte 16, so this covers the rest of the file. The stored name is plain
    // ASCII and would show up as it stands if pages were written unencrypted.
    EXPECT_FALSE(f.readAll().contains("Cash"));
    f.close();

    // A missing key has to fail with the same message as a wrong one, not open the file as if it
    // were plain.
    for (const QString& key : {QStringLiteral("wrong"), QString()}) {
        try {
            Database::open(dbPath, key);
            // Reached when open did not throw. FAIL also leaves the test, so the checks below
            // don't run on a file that let a wrong key in.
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
    // A failed open must not leave an empty file behind, which a later open would find in place of
    // the missing one.
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("none.mdb"))));
}

// The connection from make() is a temporary that dies at the end of its statement, so both
// openings below start from the closed file and depend on the key stored in it.
TEST_F(DatabaseTest, RekeyChangesThePassword) {
    { make().rekey(QStringLiteral("newer")); }
    EXPECT_THROW(Database::open(dbPath, QStringLiteral("secret")), DbError);
    EXPECT_NO_THROW(Database::open(dbPath, QStringLiteral("newer")));
}

// Another connection to an open file, made on another thread, reads it under the key the file has
// now (also after a password change) and waits for another desk as long as the first one does.
TEST_F(DatabaseTest, AnOpenerMadeFromAConnectionOpensTheFileOnAnotherThread) {
    Database db = make();
    db.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName) VALUES (1, 'Cash')"));
    // A value set by hand, so that the comparison of saveWaitMs() at the end shows the setting
    // travelled with the opener.
    db.setBusyTimeout(120);
    db.rekey(QStringLiteral("newer"));
    // Taken after the rekey, so it has to carry "newer"; the key that make() used would no longer
    // open the file.
    const std::function<Database()> open = db.opener();
    QString read;
    int saveWait = 0;
    // The thread is joined in the same statement, so `read` and `saveWait` need no lock: the test
    // looks at them only after the thread has ended.
    std::thread([&] {
        try {
            Database other = open();
            read = other.scalar(QStringLiteral("SELECT AccountName FROM Account")).toString();
            saveWait = other.saveWaitMs();
        } catch (const std::exception& e) {
            // An exception leaving a std::thread would end the whole process. Its text goes into
            // `read` instead, where the comparison with "Cash" fails and prints it.
            read = QString::fromUtf8(e.what());
        }
    }).join();
    EXPECT_EQ(read, QStringLiteral("Cash"));
    EXPECT_EQ(saveWait, db.saveWaitMs());
    // A Database that was never opened has no file or key to pass on, so asking it for an opener
    // throws at once rather than later on the other thread.
    EXPECT_THROW(Database().opener(), DbError);
}

TEST_F(DatabaseTest, ApostrophesAndNullsRoundTrip) {
    Database db = make();
    // Holds both kinds of quote, a semicolon and a comment mark, so it comes back whole only if it
    // is bound as a value and not pasted into the SQL.
    const QString name = QStringLiteral("D'Souza's \"Clinic\"; DROP TABLE Account;--");
    db.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, OpBal) VALUES (?, ?, ?)"), {1, name, QVariant()});
    // The name is searched for in capitals and found through NOCASE, which folds the ASCII
    // letters.
    Recordset rs = db.query(QStringLiteral("SELECT * FROM Account WHERE AccountName = ? COLLATE NOCASE"), {name.toUpper()});
    ASSERT_TRUE(rs.next());
    // The column is asked for in small letters although the table says AccountName: lookup by name
    // ignores case.
    EXPECT_EQ(rs.text(QStringLiteral("accountname")), name);
    EXPECT_TRUE(rs.isNull(QStringLiteral("OpBal")));
    // NULL reads as 0.0 through number(), so a caller who must tell NULL from zero has to ask
    // isNull() first.
    EXPECT_EQ(rs.number(QStringLiteral("OpBal")), 0.0);
    EXPECT_EQ(rs.integer(QStringLiteral("AccountID")), 1);
    // A misspelt column throws instead of reading as NULL, which would look like an empty field.
    EXPECT_THROW(rs.value(QStringLiteral("NoSuchColumn")), DbError);
    EXPECT_FALSE(rs.next());
}

TEST_F(DatabaseTest, WrongParameterCountIsRefused) {
    Database db = make();
    // One value for three placeholders. SQLite itself treats unbound parameters as NULL, so
    // without a count check the row would go in with two empty columns.
    EXPECT_THROW(db.exec(QStringLiteral("INSERT INTO Account VALUES (?, ?, ?)"), {1}), DbError);
    // tryExec turns the engine's refusal, here a column that already exists, into false, so the
    // caller needs no try block.
    EXPECT_FALSE(db.tryExec(QStringLiteral("ALTER TABLE Account ADD COLUMN AccountName TEXT")));
    EXPECT_TRUE(db.tryExec(QStringLiteral("ALTER TABLE Account ADD COLUMN Mobile TEXT")));
}

TEST_F(DatabaseTest, FailedTransactionLeavesNoRow) {
    Database db = make();
    try {
        // Declared inside the try, so an exception destroys it before the handler runs; destroyed
        // without commit(), it rolls back.
        Transaction t(db);
        db.exec(QStringLiteral("INSERT INTO Account VALUES (?, ?, ?)"), {1, QStringLiteral("A"), 1.0});
        // The same AccountID again breaks the primary key and throws, so commit() is not reached
        // and the first row must go too.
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
            // Row 3 is already inserted when this is thrown. `inner` dies uncommitted and takes
            // row 3 with it, while row 2 stays in `outer` and is committed below.
            throw std::runtime_error("abandon");
        } catch (const std::runtime_error&) {
        }
        outer.commit();
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT group_concat(AccountName) FROM Account")).toString(), QStringLiteral("kept"));
}

// A report reads inside work on the temporary tables, a save inside a transaction, again and again:
// neither may leave statements of its own behind each time, and nested ones undo only themselves.
TEST_F(DatabaseTest, RepeatedScopesKeepTheConnectionsStatementsAndNestedOnesUndoOnlyThemselves) {
    Database db = make();
    const auto statements = [&db] {
        int n = 0;
        // Walks every prepared statement the connection still holds, including ones kept for
        // reuse, so a statement left behind by a scope raises the count.
        for (sqlite3_stmt* s = sqlite3_next_stmt(db.handle(), nullptr); s; s = sqlite3_next_stmt(db.handle(), s)) ++n;
        return n;
    };
    // Opens all the scopes once and commits none, so each one leaves by its undo path, `inner`
    // before `save` and `read` last.
    const auto report = [&db] {
        TempTablesWork read(db);
        {
            Transaction save(db);
            Transaction inner(db);
        }
        db.scalar(QStringLiteral("SELECT count(*) FROM Account"));
    };
    // The first run prepares whatever the connection keeps for reuse. The count is taken after it,
    // so 100 further runs must add nothing.
    report();
    const int kept = statements();
    for (int i = 0; i < 100; ++i) report();
    EXPECT_EQ(statements(), kept);

    db.exec(QStringLiteral("CREATE TEMP TABLE w (x)"));
    {
        TempTablesWork outer(db);
        db.exec(QStringLiteral("INSERT INTO w VALUES (1)"));
        {
            // Not committed, so the 2 goes when the block ends, while the 1 that `outer` wrote
            // before it stays.
            TempTablesWork undone(db);
            db.exec(QStringLiteral("INSERT INTO w VALUES (2)"));
        }
        {
            TempTablesWork kept(db);
            db.exec(QStringLiteral("INSERT INTO w VALUES (3)"));
            {
                // A transaction nested in temporary work, left uncommitted: the 4 goes, and the 3
                // written just before it survives to be committed by `kept`.
                Transaction inner(db);
                db.exec(QStringLiteral("INSERT INTO w VALUES (4)"));
            }
            kept.commit();
        }
        // Four values went in and two were undone, leaving 1 and 3. The same is read again after
        // the outer commit, which must neither lose nor bring back a row.
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT group_concat(x) FROM (SELECT x FROM w ORDER BY x)")).toString(), QStringLiteral("1,3"));
        outer.commit();
    }
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT group_concat(x) FROM (SELECT x FROM w ORDER BY x)")).toString(), QStringLiteral("1,3"));
    EXPECT_FALSE(db.inTransaction());
}

TEST_F(DatabaseTest, RebuildDropsAndRenamesColumnsKeepingRowsAndIndexes) {
    Database db = make();
    // ADD COLUMN appends, so the order is AccountID, AccountName, OpBal, Old1, Mob, which the five
    // values of the insert below follow.
    db.execScript(QStringLiteral("ALTER TABLE Account ADD COLUMN Old1 TEXT; ALTER TABLE Account ADD COLUMN Mob TEXT;"
                                 "CREATE INDEX ixName ON Account(AccountName); CREATE INDEX ixMob ON Account(Mob);"
                                 "CREATE INDEX ixOld ON Account(Old1);"));
    db.exec(QStringLiteral("INSERT INTO Account VALUES (?, ?, ?, ?, ?)"), {5, QStringLiteral("O'Brien"), 2.5, QStringLiteral("x"), QStringLiteral("98")});
    // The column to drop is given as "old1" though the table has Old1, so a rebuild must match
    // names without regard to case.
    db.rebuildTable(QStringLiteral("Account"), {QStringLiteral("old1")}, {{QStringLiteral("Mob"), QStringLiteral("Mobile")}});
    EXPECT_EQ(db.columns(QStringLiteral("Account")),
              (QStringList{QStringLiteral("AccountID"), QStringLiteral("AccountName"), QStringLiteral("OpBal"), QStringLiteral("Mobile")}));
    Recordset rs = db.query(QStringLiteral("SELECT * FROM Account"));
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.text(QStringLiteral("AccountName")), QStringLiteral("O'Brien"));
    EXPECT_EQ(rs.text(QStringLiteral("Mobile")), QStringLiteral("98"));
    const QString indexes = db.scalar(QStringLiteral("SELECT group_concat(name) FROM (SELECT name FROM sqlite_master WHERE type='index' AND tbl_name='Account' ORDER BY name)")).toString();
    // ixOld goes with its only column, and ixMob lives on over the renamed one. An INTEGER PRIMARY
    // KEY has no index of its own, so no third name appears.
    EXPECT_EQ(indexes, QStringLiteral("ixMob,ixName"));
    // the primary key still refuses duplicates
    EXPECT_FALSE(db.tryExec(QStringLiteral("INSERT INTO Account (AccountID) VALUES (5)")));
}

// A rebuild keeps what the table's own text says of each column and of the table, the dropped and
// renamed columns aside: keys, checks, defaults, NOT NULL, a collation, the counter, WITHOUT ROWID.
TEST_F(DatabaseTest, RebuildKeepsTheTablesOwnDefinition) {
    Database db = make();
    // Asha gets VisitID 1 and Bina 2. Deleting Bina leaves the AUTOINCREMENT counter at 2, so the
    // rebuild must carry over the counter and not work it out from the rows left. Asha's Kind is
    // not given and becomes 'walk-in'.
    db.execScript(QStringLiteral(
        "CREATE TABLE Visit (VisitID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT NOT NULL UNIQUE COLLATE NOCASE,"
        " Kind TEXT DEFAULT 'walk-in' CHECK (Kind <> ''), [Mob No] TEXT, Old1 TEXT, Fee REAL CHECK (Fee >= 0) /* in rupees */,"
        " UNIQUE ([Mob No], Kind), CHECK ([Mob No] <> Name), FOREIGN KEY (Old1) REFERENCES Account (AccountName));"
        "CREATE TABLE Rate (Code TEXT PRIMARY KEY, Rate REAL, Old1 TEXT) WITHOUT ROWID;"
        "CREATE INDEX ixVisitMob ON Visit ([Mob No]) WHERE [Mob No] <> 'none';"
        "INSERT INTO Visit (Name, [Mob No], Old1, Fee) VALUES ('Asha', '98', 'x', 10), ('Bina', '97', NULL, 5);"
        "DELETE FROM Visit WHERE Name = 'Bina';"
        "INSERT INTO Rate VALUES ('A', 1.5, 'x');"));
    // [Mob No] is also named in a UNIQUE, a CHECK and the WHERE of a partial index, so the rename
    // has to reach each of those as well as the column.
    db.rebuildTable(QStringLiteral("Visit"), {QStringLiteral("Old1")}, {{QStringLiteral("Mob No"), QStringLiteral("Mobile")}});
    db.rebuildTable(QStringLiteral("Rate"), {QStringLiteral("Old1")});
    EXPECT_EQ(db.columns(QStringLiteral("Visit")), (QStringList{"VisitID", "Name", "Kind", "Mobile", "Fee"}));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Name || '/' || Kind || '/' || Mobile FROM Visit")).toString(), QStringLiteral("Asha/walk-in/98"));

    // Each refused insert breaks one rule the rebuild had to keep, and the sound one shows the
    // table still takes rows. For the repeated mobile, Kind falls back to 'walk-in', so ('98',
    // 'walk-in') clashes with Asha's row. The Rate insert gives two values, which fit now that
    // Old1 is gone, so it is the key that refuses it.
    const struct {
        const char* name;
        const char* insert;
        bool taken;
    } cases[] = {
        {"a name already there, in other letters", "INSERT INTO Visit (Name, Mobile) VALUES ('ASHA', '1')", false},
        {"no name", "INSERT INTO Visit (Mobile) VALUES ('2')", false},
        {"an empty kind", "INSERT INTO Visit (Name, Kind, Mobile) VALUES ('Cara', '', '3')", false},
        {"a fee below nothing", "INSERT INTO Visit (Name, Mobile, Fee) VALUES ('Cara', '4', -1)", false},
        {"a mobile and kind already there", "INSERT INTO Visit (Name, Mobile) VALUES ('Cara', '98')", false},
        {"a mobile like the name", "INSERT INTO Visit (Name, Mobile) VALUES ('Cara', 'Cara')", false},
        {"a sound visit", "INSERT INTO Visit (Name, Mobile) VALUES ('Cara', '99')", true},
        {"a rate code already there", "INSERT INTO Rate VALUES ('A', 2)", false},
    };
    // The sound visit is the only Cara stored, so the lookup by name below finds one row. Its
    // number is 3, so the refused inserts before it must not have used up any.
    for (const auto& c : cases) EXPECT_EQ(db.tryExec(QString::fromLatin1(c.insert)), c.taken) << c.name;
    // The counter goes on past the row deleted before; the key without row numbers stays so.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT VisitID FROM Visit WHERE Name = 'Cara'")).toInt(), 3);
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'Rate'")).toString().endsWith(QLatin1String("WITHOUT ROWID")));
    // The index text must name the new column, or the partial index would refer to one that no
    // longer exists.
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'ixVisitMob'")).toString().contains(QLatin1String("\"Mobile\" <> 'none'")));
    // The constraint on the dropped column went with it.
    EXPECT_FALSE(db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'Visit'")).toString().contains(QLatin1String("REFERENCES")));
}

// While a pulse lives, a long statement calls it; before and after, nothing does.
TEST_F(DatabaseTest, AWorkPulseComesThroughALongStatement) {
    Database db = make();
    // Counts to three million inside one statement, long enough for the pulse to come while the
    // engine is still working.
    const QString longCount = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000000) SELECT COUNT(*) FROM n");
    int pulses = 0;
    int inStatement = 0;
    {
        const WorkPulse pulse(db, [&] {
            ++pulses;
            // A statement is busy once it has been stepped and is neither finished nor reset, so
            // this counts those under way at the moment of the pulse.
            for (sqlite3_stmt* s = sqlite3_next_stmt(db.handle(), nullptr); s; s = sqlite3_next_stmt(db.handle(), s))
                if (sqlite3_stmt_busy(s)) ++inStatement;
        });
        // The full count has to come back: a pulse looks on and must not break off the statement.
        EXPECT_EQ(db.scalar(longCount).toInt(), 3000000);
    }
    EXPECT_GT(pulses, 0);
    // Equal totals mean one busy statement per pulse: the pulses came during the count and not
    // between statements.
    EXPECT_EQ(inStatement, pulses);
    const int before = pulses;
    // The same long statement after the pulse's block has ended. The callback refers to the test's
    // local variables, so it must be gone with the pulse.
    db.scalar(longCount);
    EXPECT_EQ(pulses, before);
}

TEST_F(DatabaseTest, DatesBindAsIsoText) {
    Database db = make();
    db.execScript(QStringLiteral("CREATE TABLE V (D TEXT, T TEXT)"));
    // A QDate and a QDateTime are bound directly to text columns. The date is checked both as ISO
    // text and read back as a date, the time of day down to the second.
    db.exec(QStringLiteral("INSERT INTO V VALUES (?, ?)"), {QDate(2026, 4, 1), QDateTime(QDate(2026, 4, 1), QTime(9, 5, 7))});
    Recordset rs = db.query(QStringLiteral("SELECT D, T FROM V"));
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.text(QStringLiteral("D")), QStringLiteral("2026-04-01"));
    EXPECT_EQ(rs.date(QStringLiteral("D")), QDate(2026, 4, 1));
    EXPECT_EQ(rs.dateTime(QStringLiteral("T")), QDateTime(QDate(2026, 4, 1), QTime(9, 5, 7)));
}

TEST_F(DatabaseTest, OnlyOneStatementRunsAtATime) {
    Database db = make();
    // SQLite prepares the first statement of a text and hands back the rest unread, so the rest
    // has to be looked at. Spaces, comments and bare semicolons may follow; a second statement may
    // not, even behind a comment. A text with no statement at all is refused too.
    const struct { const char* sql; bool runs; } cases[] = {
        {"INSERT INTO Account (AccountID) VALUES (1)", true},
        {"INSERT INTO Account (AccountID) VALUES (2);", true},
        {"INSERT INTO Account (AccountID) VALUES (3); ; -- the end\n /* note */ ;\n", true},
        {"INSERT INTO Account (AccountID) VALUES (4); DELETE FROM Account", false},
        {"INSERT INTO Account (AccountID) VALUES (5); /* c */ DELETE FROM Account", false},
        {"INSERT INTO Account (AccountID) VALUES (6) -- x\n; DROP TABLE Account", false},
        {"-- nothing but a comment", false},
    };
    for (const auto& c : cases) {
        if (c.runs) {
            EXPECT_NO_THROW(db.exec(QString::fromLatin1(c.sql))) << c.sql;
        } else {
            EXPECT_THROW(db.exec(QString::fromLatin1(c.sql)), DbError) << c.sql;
            EXPECT_THROW(db.query(QString::fromLatin1(c.sql)), DbError) << c.sql;
        }
    }
    // The refused texts ran neither part.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT group_concat(AccountID) FROM Account")).toString(), QStringLiteral("1,2,3"));
}

TEST_F(DatabaseTest, AStatementBeingReadIsNotHandedOutAgain) {
    Database db = make();
    for (int i = 1; i <= 3; ++i) db.exec(QStringLiteral("INSERT INTO Account VALUES (?, ?, ?)"), {i, QStringLiteral("A%1").arg(i), i});
    const QString sql = QStringLiteral("SELECT AccountID FROM Account WHERE AccountID >= ? ORDER BY AccountID");
    Recordset outer = db.query(sql, {1});
    ASSERT_TRUE(outer.next());
    EXPECT_EQ(outer.integer(QStringLiteral("AccountID")), 1);
    {
        // The same SQL text while `outer` still stands on its first row. Sharing one prepared
        // statement would rebind and reset it under the outer reader, so the inner query needs its
        // own.
        Recordset inner = db.query(sql, {3});
        ASSERT_TRUE(inner.next());
        EXPECT_EQ(inner.integer(QStringLiteral("AccountID")), 3);
        EXPECT_FALSE(inner.next());
    }
    // The outer reader moves on to 2 as if the inner one had never run.
    ASSERT_TRUE(outer.next());
    EXPECT_EQ(outer.integer(QStringLiteral("AccountID")), 2);
    // A statement that failed is reusable, with no leftover bindings.
    EXPECT_THROW(db.exec(QStringLiteral("INSERT INTO Account VALUES (?, ?, ?)"), {1, QStringLiteral("dup"), 0}), DbError);
    // The same text as the insert that just failed. exec returns the number of rows changed, here
    // 1.
    EXPECT_EQ(db.exec(QStringLiteral("INSERT INTO Account VALUES (?, ?, ?)"), {9, QStringLiteral("new"), 0}), 1);
    EXPECT_EQ(db.scalar(sql, {9}).toInt(), 9);
}

TEST_F(DatabaseTest, InsertBindsValuesAndAcceptsOnlyPlainNames) {
    Database db = make();
    // An empty table has no highest number, and numbering starts at 1.
    EXPECT_EQ(db.nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID")), 1);
    const QString name = QStringLiteral("x'); DROP TABLE Account; --");
    db.insert(QStringLiteral("Account"), {{QStringLiteral("AccountID"), 7}, {QStringLiteral("AccountName"), name}});
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = 7")).toString(), name);
    EXPECT_EQ(db.nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID")), 8);

    // Placeholders cannot stand for table or column names, so names end up in the SQL text and
    // must be plain identifiers. Even "main.Account", which the engine would accept, is refused.
    // Each one is tried as a table and as a column, in both methods.
    for (const char* bad : {"Account; DROP TABLE Account", "Account\"", "1Account", "", "Acc ount", "main.Account"}) {
        EXPECT_THROW(db.insert(QString::fromLatin1(bad), {{QStringLiteral("AccountID"), 1}}), DbError) << bad;
        EXPECT_THROW(db.insert(QStringLiteral("Account"), {{QString::fromLatin1(bad), 1}}), DbError) << bad;
        EXPECT_THROW(db.nextNumber(QStringLiteral("Account"), QString::fromLatin1(bad)), DbError) << bad;
        EXPECT_THROW(db.nextNumber(QString::fromLatin1(bad), QStringLiteral("AccountID")), DbError) << bad;
    }
    // The row with number 7 is still the only one: no refused call got as far as writing.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Account")).toInt(), 1);

    // A table named by one of the engine's keywords.
    db.exec(QStringLiteral("CREATE TABLE \"Transaction\" (VoucherID INTEGER, \"Date\" TEXT)"));
    // Transaction and Date pass as plain names, but the first is a keyword, so insert has to quote
    // it for the statement to parse.
    db.insert(QStringLiteral("Transaction"), {{QStringLiteral("VoucherID"), 3}, {QStringLiteral("Date"), QStringLiteral("2025-04-01")}});
    EXPECT_EQ(db.nextNumber(QStringLiteral("Transaction"), QStringLiteral("VoucherID")), 4);
}

// The number after a column's highest is always an integer that follows it; where none does (a
// figure beyond every integer in an old file) the engine says so rather than wrap round.
TEST_F(DatabaseTest, NextNumberNeverWraps) {
    Database db = make();
    // The column has no declared type, so each value keeps the type it was bound with: a real, a
    // text or an integer.
    db.exec(QStringLiteral("CREATE TABLE Slip (No)"));
    // 12.7 gives 13, the next integer above it, and the text "41" counts as a number. The largest
    // qint64 may still be handed out but not followed. 9.3e18 lies just past that limit of about
    // 9.22e18. An empty `next` means a throw is expected.
    const struct { QVariant highest; std::optional<qint64> next; } cases[] = {
        {12.7, 13},
        {QStringLiteral("41"), 42},
        {std::numeric_limits<qint64>::max() - 1, std::numeric_limits<qint64>::max()},
        {std::numeric_limits<qint64>::max(), std::nullopt},
        {1e30, std::nullopt},
        {9.3e18, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.highest.toString().toStdString());
        // Leaves one row per case, so the value under test is the highest.
        db.exec(QStringLiteral("DELETE FROM Slip"));
        db.exec(QStringLiteral("INSERT INTO Slip VALUES (?)"), {c.highest});
        if (c.next) EXPECT_EQ(db.nextNumber(QStringLiteral("Slip"), QStringLiteral("No")), *c.next);
        else EXPECT_THROW(db.nextNumber(QStringLiteral("Slip"), QStringLiteral("No")), DbError);
    }
}

TEST_F(DatabaseTest, SqlRoundsAsTheProgramDoes) {
    Database db = make();
    // Halves go away from zero: -2.5 becomes -3. The double nearest 1.005 lies slightly below it,
    // so rounding its exact binary value would give 1.00 where 1.01 is wanted. NULL in either
    // argument gives NULL.
    const struct { const char* expr; QVariant want; } cases[] = {
        {"vround(1.005, 2)", 1.01}, {"vround(-2.5, 0)", -3.0}, {"vround(2.345, 2)", 2.35}, {"vround(2.5, 0)", 3.0},
        {"vround(-1.005, 2)", -1.01}, {"vround(NULL, 2)", QVariant()}, {"vround(1.5, NULL)", QVariant()},
    };
    for (const auto& c : cases) {
        const QVariant got = db.scalar(QStringLiteral("SELECT ") + QString::fromLatin1(c.expr));
        // Compared first because a null QVariant converts to 0.0, which could pass for a real
        // result.
        EXPECT_EQ(got.isNull(), c.want.isNull()) << c.expr;
        if (!c.want.isNull()) EXPECT_EQ(got.toDouble(), c.want.toDouble()) << c.expr;
    }
    for (double a : {0.1, 0.1, 0.1}) db.exec(QStringLiteral("INSERT INTO Account (OpBal) VALUES (?)"), {a});
    // Shows that the raw sum is a hair off 0.3, so the next check passes through vround and not by
    // luck.
    EXPECT_NE(db.scalar(QStringLiteral("SELECT sum(OpBal) FROM Account")).toDouble(), 0.3);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT vround(sum(OpBal), 2) FROM Account")).toDouble(), 0.3);
}

TEST(Money, SumsCompareAfterRounding) {
    EXPECT_EQ(money::sum({0.1, 0.1, 0.1, 0.2}), 0.5);
    EXPECT_TRUE(money::same(0.1 * 3 + 0.2, 0.5));
    // Rounding takes away binary noise but not a real difference of 0.01.
    EXPECT_FALSE(money::same(0.1 * 3 + 0.2, 0.51));
    // The plain addition misses 3.3, which is what makes the following sum worth checking.
    EXPECT_NE(1.1 + 2.2, 3.3);
    EXPECT_EQ(money::sum({1.1, 2.2}), 3.3);
    EXPECT_TRUE(money::same(0.1 * 3, 0.3));
}

namespace {
// Whether the file opens under `key` handed to the engine as it stands (a passphrase or x'..').
bool opensWithEngineKey(const QString& path, const QByteArray& key) {
    sqlite3* h = nullptr;
    // Opens without the create flag, so a missing file counts as not opening. sqlite3_key accepts
    // a wrong key without complaint; the key is put to the test when the schema is first read,
    // hence the count on sqlite_master.
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              sqlite3_key(h, key.constData(), static_cast<int>(key.size())) == SQLITE_OK &&
              sqlite3_exec(h, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
    // Closed whatever the outcome, because SQLite can hand back a handle even when opening fails.
    sqlite3_close_v2(h);
    return ok;
}
} // namespace

TEST_F(DatabaseTest, FileKeyedWithThePasswordItselfOpensAndIsRekeyed) {
    {  // a file made the earlier way: the password handed to the engine to stretch
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(dbPath).constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_key(h, "secret", 6), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(h, "CREATE TABLE T (X TEXT); INSERT INTO T VALUES ('kept');", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close_v2(h);
    }
    // Makes sure the file really starts out under the password itself; otherwise the check after
    // the opening would prove nothing.
    ASSERT_TRUE(opensWithEngineKey(dbPath, "secret"));
    // A failed attempt comes first on purpose: it must leave the file as it was, still open to the
    // right password.
    EXPECT_THROW(Database::open(dbPath, QStringLiteral("wrong")), DbError);
    {
        // Opening with the right password reads the old kind of file and rekeys it on the way. The
        // block then closes it before the key is tried from outside.
        Database db = Database::open(dbPath, QStringLiteral("secret"));
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT X FROM T")).toString(), QStringLiteral("kept"));
    }
    EXPECT_FALSE(opensWithEngineKey(dbPath, "secret")) << "the file should now carry the stretched key";
    EXPECT_FALSE(opensWithEngineKey(dbPath, QByteArray()));
    // The second opening meets the file after its change of key, so both kinds of file have been
    // opened with the same password.
    Database again = Database::open(dbPath, QStringLiteral("secret"));
    EXPECT_EQ(again.scalar(QStringLiteral("SELECT X FROM T")).toString(), QStringLiteral("kept"));
}

TEST_F(DatabaseTest, PasswordChangeLeavesOnlyTheNewPassword) {
    {
        Database db = make();
        db.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName) VALUES (1, 'Cash')"));
        db.rekey(QStringLiteral("newer"));
        // An empty new password is refused, and the refusal must leave "newer" in force, as the
        // opening at the end shows.
        EXPECT_THROW(db.rekey(QString()), DbError);
    }
    for (const char* key : {"secret", ""}) EXPECT_FALSE(opensWithEngineKey(dbPath, key)) << key;
    EXPECT_THROW(Database::open(dbPath, QStringLiteral("secret")), DbError);
    Database db = Database::open(dbPath, QStringLiteral("newer"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT AccountName FROM Account")).toString(), QStringLiteral("Cash"));
}

TEST_F(DatabaseTest, AttachedFileIsReadUnderItsOwnPassword) {
    const QString other = home.file(QStringLiteral("other.mdb"));
    {
        Database o = Database::open(other, QStringLiteral("theirs"), true);
        o.exec(QStringLiteral("CREATE TABLE Old (N INTEGER)"));
        o.exec(QStringLiteral("INSERT INTO Old VALUES (42)"));
    }
    Database db = make();
    // The failed attach must leave the name `old` free, since the good attach below uses it again.
    EXPECT_THROW(db.attach(other, QStringLiteral("old"), QStringLiteral("wrong")), DbError);
    // The schema name becomes part of the SQL, so it must be a plain name; this one would bring a
    // second statement along.
    EXPECT_THROW(db.attach(other, QStringLiteral("old; DETACH main"), QStringLiteral("theirs")), DbError);
    db.attach(other, QStringLiteral("old"), QStringLiteral("theirs"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT N FROM old.Old")).toInt(), 42);
}

// A desk user of the clinic's group can put a pipe at any name beside a company's file: the log
// names read before the engine plays one back, and the stamp of a clean close. The opening never
// waits on one: a pipe at a log's name is no log and goes; one reached through a link is refused in
// words; the stamp is not taken.
TEST_F(DatabaseTest, APipeBesideTheFileNeverHoldsTheOpening) {
    {
        Database db = make();
        db.exec(QStringLiteral("INSERT INTO Account VALUES (?, ?, ?)"), {1, QStringLiteral("Cash"), 10.5});
    }
    const QFileInfo file(dbPath);
    const QString elsewhere = home.file(QStringLiteral("elsewhere"));
    // One planted name and what should come of it. With `throughLink` the pipe lies elsewhere and
    // a symbolic link stands at the name; `opens` says whether the opening should succeed.
    struct Case {
        QString name;
        bool throughLink;
        bool opens;
    };
    // The three log names beside the file, then a hidden name built from the file's own,
    // ".t.mdb.checked". The last case repeats the first through a link and is the one that must be
    // refused.
    const Case cases[] = {
        {dbPath + QStringLiteral("-journal"), false, true},
        {dbPath + QStringLiteral("-wal"), false, true},
        {dbPath + QStringLiteral("-shm"), false, true},
        {file.dir().filePath(QLatin1Char('.') + file.fileName() + QStringLiteral(".checked")), false, true},
        {dbPath + QStringLiteral("-journal"), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + (c.throughLink ? " (link)" : ""));
        // Clears whatever the earlier openings left at this name, so the pipe or link can be made
        // there.
        QFile::remove(c.name);
        planted::Pipe pipe(c.throughLink ? elsewhere : c.name);
        ASSERT_TRUE(pipe.made());
        if (c.throughLink) ASSERT_TRUE(QFile::link(elsewhere, c.name));
        QElapsedTimer took;
        took.start();
        try {
            Database db = Database::open(dbPath, QStringLiteral("secret"));
            // Both outcomes are checked: reaching this line is wrong for the refused case, and
            // landing in the handler is wrong for the others.
            EXPECT_TRUE(c.opens);
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT AccountName FROM Account")).toString(), QStringLiteral("Cash"));
        } catch (const std::exception& e) {
            EXPECT_FALSE(c.opens) << e.what();
        }
        // Opening a pipe for reading normally waits until someone opens it for writing, so the
        // opening must not have been caught as a reader.
        EXPECT_FALSE(pipe.heldAReader());
        EXPECT_LT(took.elapsed(), 1000);
        QFile::remove(c.name);
        QFile::remove(elsewhere);
    }
    // The engine itself, on any handle once the program opened a file: a pipe put at the log's name
    // after the opening looked is refused, never waited on.
    const QString journal = dbPath + QStringLiteral("-journal");
    planted::Pipe pipe(journal);
    ASSERT_TRUE(pipe.made());
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(dbPath).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const QByteArray key = rawKeyText(QStringLiteral("secret"));
    sqlite3_key(raw, key.constData(), static_cast<int>(key.size()));
    // Before its first read the engine looks for a journal left by a broken-off save, which leads
    // it to the pipe at that name.
    EXPECT_NE(sqlite3_exec(raw, "SELECT count(*) FROM Account", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close_v2(raw);
    EXPECT_FALSE(pipe.heldAReader());
}

// A company on a share the machine serves: the file server holds a lease on the file for a client
// of the share and lets it go when it is asked to. The desk on this machine opens the company for
// writing once the holder let go, as it did before its opens stopped waiting on pipes, never for
// reading only, where every save would fail.
TEST_F(DatabaseTest, AFileUnderAnotherHoldersLeaseOpensWhenTheHolderLetsGo) {
    {
        // Closed before the lease is asked for, so that no handle of this test stands in its way.
        Database db = make();
        db.exec(QStringLiteral("INSERT INTO Account VALUES (?, ?, ?)"), {1, QStringLiteral("Cash"), 10.5});
    }
    const pid_t holder = leases::hold(dbPath, 0);
    // A negative result means no lease could be had here. Without one there is nothing to test, so
    // the test is skipped and not failed.
    if (holder < 0) GTEST_SKIP() << "this file system takes no lease";
    QElapsedTimer took;
    took.start();
    try {
        Database db = Database::open(dbPath, QStringLiteral("secret"));
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT AccountName FROM Account")).toString(), QStringLiteral("Cash"));
        // Opened for writing, not fallen back to reading only.
        db.exec(QStringLiteral("INSERT INTO Account VALUES (?, ?, ?)"), {2, QStringLiteral("Bank"), 1.0});
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Account")).toInt(), 2);
    } catch (const std::exception& e) {
        // ADD_FAILURE records the failure and goes on, where FAIL would leave the test before the
        // holder is dealt with below.
        ADD_FAILURE() << e.what();
    }
    // A wider limit than for the pipes, since here the opening does wait, for as long as the
    // holder takes to let go.
    EXPECT_LT(took.elapsed(), 5000);
    EXPECT_TRUE(leases::letGoWhenAsked(holder)) << "the holder was never asked to let go";
}

// A company kept in the machine's shared memory folder under /dev, which any user can write: a pipe
// put at its log's name after the opening looked is refused there too, never waited on.
TEST_F(DatabaseTest, APipeBesideAFileUnderDevIsRefusedToo) {
    // The process number in the name keeps test runs going on at the same time apart.
    const QString folder = QStringLiteral("/dev/shm/vantrel-%1").arg(::getpid());
    if (!QDir().mkpath(folder)) GTEST_SKIP() << "no shared memory folder";
    const QString path = folder + QStringLiteral("/t.mdb");
    {
        // make() is tied to the path in the temporary home, so the file and its table are built by
        // hand here.
        Database db = Database::open(path, QStringLiteral("secret"), true);
        db.exec(QStringLiteral("CREATE TABLE Account (AccountID INTEGER, AccountName TEXT)"));
    }
    {
        // Put down after the opening above has closed, so what meets the pipe is the engine on a
        // raw handle and not the checks Database::open makes.
        planted::Pipe pipe(path + QStringLiteral("-journal"));
        ASSERT_TRUE(pipe.made());
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        const QByteArray key = rawKeyText(QStringLiteral("secret"));
        sqlite3_key(raw, key.constData(), static_cast<int>(key.size()));
        EXPECT_NE(sqlite3_exec(raw, "SELECT count(*) FROM Account", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close_v2(raw);
        EXPECT_FALSE(pipe.heldAReader());
    }
    // The folder lies outside the temporary home, so the test removes it itself.
    QDir(folder).removeRecursively();
}
