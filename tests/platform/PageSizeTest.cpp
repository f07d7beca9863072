// Files made with the older 1 KiB pages: read and written as they are, moved to today's pages by the
// checked open while one desk alone has them, never lost by a move cut short; a wrong key is still
// refused in plain words.
#include "KillLoop.h"
#include "TempHome.h"
#include "common/Globals.h"
#include "platform/Database.h"
#include "platform/SharedFiles.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>

#include <cstdio>
#include <sys/stat.h>

using namespace vantrel;

namespace {

class PageSizeTest : public TempHomeTest {
protected:
    QString path = home.file(QStringLiteral("older.mdb"));
    const QString key = QStringLiteral("k");

    // A raw handle on `path` under the program's key, read with `pageSize`-byte pages.
    sqlite3* rawOpen(int pageSize, int flags = SQLITE_OPEN_READWRITE) {
        sqlite3* h = nullptr;
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &h, flags, nullptr), SQLITE_OK);
        const QByteArray k = rawKeyText(key);
        sqlite3_key(h, k.constData(), static_cast<int>(k.size()));
        sqlite3_exec(h, QByteArray("PRAGMA cipher_page_size = " + QByteArray::number(pageSize)).constData(), nullptr, nullptr, nullptr);
        return h;
    }
    // The rows of T a raw handle with `pageSize`-byte pages reads, or -1 when it cannot read the file.
    int rowsAt(int pageSize) {
        sqlite3* h = rawOpen(pageSize);
        const auto close = qScopeGuard([&] { sqlite3_close_v2(h); });
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, "SELECT COUNT(*) FROM T", -1, &st, nullptr) != SQLITE_OK) return -1;
        const int rows = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        sqlite3_finalize(st);
        return rows;
    }

    void SetUp() override { makeOlderFile(3000); }

    // A file as the program made it before: 1 KiB pages, a log, an index, a layout version.
    void makeOlderFile(int rows) {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(path + QLatin1String(suffix));
        const QByteArray script = "PRAGMA journal_mode = WAL; PRAGMA user_version = 12;"
                                  "CREATE TABLE T (N INTEGER PRIMARY KEY, X TEXT); CREATE INDEX ix_T_X ON T (X);"
                                  "CREATE TABLE L (N INTEGER PRIMARY KEY AUTOINCREMENT, Y TEXT);"
                                  "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < " +
                                  QByteArray::number(rows) +
                                  ") INSERT INTO T (N, X) SELECT i, printf('row %05d of the older file', i) FROM c;"
                                  "INSERT INTO L (Y) VALUES ('a'), ('b');";
        sqlite3* h = rawOpen(kOlderFilePageSize, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        ASSERT_EQ(sqlite3_exec(h, script.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close_v2(h);
        ASSERT_EQ(rowsAt(kOlderFilePageSize), rows);
    }

    QStringList leftovers() const { return QDir(home.path()).entryList({QStringLiteral("older.mdb.*")}, QDir::Files); }
};

} // namespace

TEST_F(PageSizeTest, OlderPagesAreReadWrittenAndMovedOnceWithEverythingKept) {
    {  // a plain open reads and writes the file as it is
        Database db = Database::open(path, key);
        EXPECT_EQ(filePageSize(db), kOlderFilePageSize);
        db.exec(QStringLiteral("INSERT INTO T (N, X) VALUES (3001, 'written at 1 KiB')"));
    }
    EXPECT_EQ(rowsAt(kOlderFilePageSize), 3001);

    {  // the checked open, alone on it, moves it
        Database db = openChecked(path, key);
        EXPECT_EQ(filePageSize(db), kFilePageSize);
        EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA page_size")).toInt(), kFilePageSize);
        EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 12);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT X FROM T WHERE N = 3001")).toString(), QStringLiteral("written at 1 KiB"));
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'ix_T_X'")).toInt(), 1);
        // The numbering of an AUTOINCREMENT table goes on where it was.
        db.exec(QStringLiteral("INSERT INTO L (Y) VALUES ('c')"));
        EXPECT_EQ(db.lastInsertId(), 3);
        EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
    }
    EXPECT_EQ(rowsAt(kFilePageSize), 3001);
    EXPECT_EQ(rowsAt(kOlderFilePageSize), -1);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(filePageSize(openChecked(path, key)), kFilePageSize);
}

// Another desk reading the file holds it at its pages: this desk works in it as it is, both see each
// other's saves, and the move waits for an open while this desk is alone.
TEST_F(PageSizeTest, AFileAnotherDeskHasOpenKeepsItsPagesUntilADeskIsAlone) {
    {
        sqlite3* desk = rawOpen(kOlderFilePageSize);
        const auto closeDesk = qScopeGuard([&] { sqlite3_close_v2(desk); });
        ASSERT_EQ(sqlite3_exec(desk, "SELECT COUNT(*) FROM T", nullptr, nullptr, nullptr), SQLITE_OK);
        Database db = openChecked(path, key);
        EXPECT_EQ(filePageSize(db), kOlderFilePageSize);
        db.exec(QStringLiteral("INSERT INTO T (N, X) VALUES (3001, 'from this desk')"));
        ASSERT_EQ(sqlite3_exec(desk, "INSERT INTO T (N, X) VALUES (3002, 'from the other desk')", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 3002);
        // An attach while it is held reads it at its own pages.
        Database other = Database::open(home.file(QStringLiteral("new.mdb")), key, true);
        other.attach(path, QStringLiteral("old"), key);
        EXPECT_EQ(other.scalar(QStringLiteral("SELECT X FROM old.T WHERE N = 3002")).toString(), QStringLiteral("from the other desk"));
    }
    EXPECT_EQ(filePageSize(openChecked(path, key)), kFilePageSize);
    EXPECT_EQ(rowsAt(kFilePageSize), 3002);
}

// A move cut short leaves the file whole: a partial copy (here a half-written one and a whole one
// that never took the file's place) is set aside at the next open, which reads every row and moves
// the file.
TEST_F(PageSizeTest, AMoveCutShortLosesNothing) {
    const QString copy = path + QStringLiteral(".pages");
    {
        Database db = Database::open(path, key);
        exportCopy(db, copy, key, kFilePageSize);
    }
    for (const qint64 cut : {qint64(-1), qint64(5000)}) {
        if (cut > 0) {
            ASSERT_TRUE(QFile::resize(copy, cut));
        }
        ASSERT_TRUE(QFile::exists(copy));
        EXPECT_EQ(Database::open(path, key).scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 3000);
        EXPECT_EQ(rowsAt(kOlderFilePageSize), 3000) << "the file itself is untouched while the copy lies beside it";
        if (cut < 0) continue;
        Database db = openChecked(path, key);
        EXPECT_EQ(filePageSize(db), kFilePageSize);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 3000);
    }
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(QLatin1Char(' ')).toStdString();
}

// A wrong key is refused with its message whatever the pages, and the file is left as it was.
TEST_F(PageSizeTest, AWrongKeyIsRefusedAtEitherPageSize) {
    const QString moved = home.file(QStringLiteral("moved.mdb"));
    exportCopy(Database::open(path, key), moved, key, kFilePageSize);
    for (const QString& file : {path, moved}) {
        for (const auto& open : {+[](const QString& f) { Database::open(f, QStringLiteral("wrong")); },
                                 +[](const QString& f) { openChecked(f, QStringLiteral("wrong")); }}) {
            try {
                open(file);
                ADD_FAILURE() << "opened " << file.toStdString() << " under a wrong key";
            } catch (const DbError& e) {
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("Not a valid password"))) << e.message().toStdString();
            }
        }
    }
    EXPECT_EQ(rowsAt(kOlderFilePageSize), 3000);
    EXPECT_TRUE(leftovers().isEmpty());
}

// A process killed while it wrote a file with the older pages leaves a journal of that size beside
// it: the next open reads the file at the journal's pages, plays it back and finds the file as it
// was before the write (read at today's size first, the engine crashed).
TEST_F(PageSizeTest, AJournalLeftByAKilledWriteIsPlayedBackAtItsOwnPages) {
    const QString left = home.file(QStringLiteral("left.mdb"));
    {
        sqlite3* h = rawOpen(kOlderFilePageSize);
        const auto close = qScopeGuard([&] { sqlite3_close_v2(h); });
        // A small cache spills the write into the file before it is committed.
        ASSERT_EQ(sqlite3_exec(h, "PRAGMA journal_mode = DELETE; PRAGMA cache_size = 10; BEGIN;"
                                  "UPDATE T SET X = 'changed ' || N;", nullptr, nullptr, nullptr), SQLITE_OK);
        ASSERT_TRUE(QFile::exists(path + QStringLiteral("-journal")));
        // The files as a kill at this moment leaves them.
        ASSERT_TRUE(QFile::copy(path, left));
        ASSERT_TRUE(QFile::copy(path + QStringLiteral("-journal"), left + QStringLiteral("-journal")));
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    ASSERT_GT(QFileInfo(left + QStringLiteral("-journal")).size(), 0);
    {
        Database db = Database::open(left, key);
        EXPECT_EQ(filePageSize(db), kOlderFilePageSize);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM T WHERE X LIKE 'row %'")).toInt(), 3000);
    }
    EXPECT_FALSE(QFile::exists(left + QStringLiteral("-journal")));
    Database moved = openChecked(left, key);
    EXPECT_EQ(filePageSize(moved), kFilePageSize);
    EXPECT_EQ(moved.scalar(QStringLiteral("SELECT COUNT(*) FROM T WHERE X LIKE 'row %'")).toInt(), 3000);
}

// A copy for a page-by-page backup has the pages of what it copies.
TEST_F(PageSizeTest, ACopyIsMadeWithThePagesOfItsSource) {
    Database older = Database::open(path, key);
    const QString copy = home.file(QStringLiteral("copy.mdb"));
    EXPECT_EQ(filePageSize(createLike(copy, key, older)), kOlderFilePageSize);
    EXPECT_THROW(createLike(path, key, older), DbError) << "a file that is there is never made afresh";
    EXPECT_EQ(filePageSize(Database::open(home.file(QStringLiteral("new.mdb")), key, true)), kFilePageSize);
}

const char* const kMoveDb = "VANTREL_PAGE_MOVE_DB";

ino_t inodeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// A desk opening a file with the older pages as the program does, which moves them; the kill loop
// kills it at a random moment, and runs it again as the next start. Skipped unless that test starts it.
TEST(PageMoveDesk, OpensTheFile) {
    const QString path = qEnvironmentVariable(kMoveDb);
    if (path.isEmpty()) GTEST_SKIP() << "started only by the kill loop";
    rawKeyText(QStringLiteral("k"));  // the key is stretched before the moment the kill aims at
    std::fputs("opening\n", stdout);
    std::fflush(stdout);
    CompanyDb = openChecked(path, QStringLiteral("k"));
    EXPECT_EQ(filePageSize(CompanyDb), kFilePageSize);
}

// Moves killed at random moments: at the next start every table keeps every row, the file ends at
// today's pages with nothing left beside it, and the next start ends cleanly.
TEST_F(PageSizeTest, AMoveKilledAtAnyMomentLosesNothingAndLeavesNothing) {
    constexpr int kRows = 40000;
    makeOlderFile(kRows);
    QElapsedTimer took;
    took.start();
    openChecked(path, key).close();
    const int moveMs = static_cast<int>(took.elapsed());
    ASSERT_EQ(rowsAt(kFilePageSize), kRows);

    int kills = 0, late = 0, midCopy = 0, moved = 0, losses = 0, leftoverRounds = 0, crashes = 0;
    const int rounds = killloop::rounds();
    // Rounds until the kills that found the desk still opening the file are as many as asked.
    killloop::Moment moment(moveMs * 3 / 2);
    for (int round = 0; kills < rounds && round < 3 * rounds; ++round) {
        makeOlderFile(kRows);
        const ino_t before = inodeOf(path);
        const bool running = killloop::killDuringWork(QStringLiteral("PageMoveDesk.OpensTheFile"), {{QLatin1String(kMoveDb), path}},
                                                       "opening", moment);
        ++(running ? kills : late);
        if (running && QFile::exists(path + QStringLiteral(".pages"))) ++midCopy;
        else if (running && inodeOf(path) != before) ++moved;  // the copy was renamed onto it

        if (!killloop::runToTheEnd(QStringLiteral("PageMoveDesk.OpensTheFile"), {{QLatin1String(kMoveDb), path}})) ++crashes;
        {
            Database db = Database::open(path, key);
            EXPECT_EQ(filePageSize(db), kFilePageSize) << "round " << round;
            const int rows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt();
            const QString last = db.scalar(QStringLiteral("SELECT group_concat(Y, '') FROM L")).toString();
            if (rows != kRows || last != QStringLiteral("ab")) {
                ++losses;
                ADD_FAILURE() << "round " << round << ": " << rows << " rows, L holds " << last.toStdString();
            }
            EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 12) << "round " << round;
            EXPECT_EQ(db.scalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok")) << "round " << round;
        }
        const QStringList beside = QDir(home.path()).entryList({QStringLiteral("older.mdb*")}, QDir::Files | QDir::Hidden);
        if (beside != QStringList{QStringLiteral("older.mdb")}) {
            ++leftoverRounds;
            ADD_FAILURE() << "round " << round << " left " << beside.join(QLatin1Char(' ')).toStdString();
        }
    }
    std::printf("Page moves: %d kills (%d during the copy, %d after it took the file's place; %d more found it ended), "
                "%d files with rows lost, %d rounds with leftovers, %d unclean next starts\n",
                kills, midCopy, moved, late, losses, leftoverRounds, crashes);
    EXPECT_EQ(kills, rounds);
}
