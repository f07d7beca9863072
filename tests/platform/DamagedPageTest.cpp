// A page that fails its read is damage, said in the program's words: at an open (a page of the
// schema), and under an open connection, which then saves nothing and is opened afresh at its next
// use, so that one bad read never turns every later statement into another error. The stamp a clean
// close leaves is only for a file as the connection's own writes left it.
#include "TempHome.h"
#include "platform/Database.h"
#include "platform/SharedFiles.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <sqlcipher/sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vantrel;

namespace {

const QString kPageKey = QStringLiteral("k");

// Reads or writes `size` bytes at `offset` of the file in place, as a failing disk or another
// program would.
QByteArray bytesAt(const QString& path, qint64 offset, qint64 size) {
    QByteArray b(size, '\0');
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::pread(fd, b.data(), size_t(size), offset) == size;
    if (fd >= 0) ::close(fd);
    return ok ? b : QByteArray();
}
bool writeAt(const QString& path, qint64 offset, const QByteArray& b) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::pwrite(fd, b.constData(), size_t(b.size()), offset) == b.size();
    if (fd >= 0) ::close(fd);
    return ok;
}
QByteArray flipped(QByteArray b) {
    for (char& c : b) c = char(c ^ 0x5a);
    return b;
}

bool isDamageSaid(const DbError& e, const QString& path) {
    return e.message().contains(QDir::toNativeSeparators(path)) && e.message().contains(QStringLiteral("damaged")) &&
           e.message().contains(QStringLiteral("backup"));
}

class DamagedPageTest : public TempHomeTest {
protected:
    QString path = home.file(QStringLiteral("c.mdb"));
    int pageSize = 0;
    qint64 pages = 0;

    // A file whose last pages hold the rows of Lines (Kinds is read apart); `schemaLast`: the schema
    // grown after the rows, so that its last page is one of the schema's.
    void make(bool schemaLast) {
        Database db = Database::open(path, kPageKey, true);
        db.execScript(QStringLiteral("CREATE TABLE Kinds (Name TEXT); INSERT INTO Kinds VALUES ('Rent'), ('Fees');"
                                     "CREATE TABLE Lines (Amount REAL, Narration TEXT);"
                                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000)"
                                     " INSERT INTO Lines SELECT i, printf('line %06d of the year', i) FROM n;"));
        // Views take no pages of their own: only the schema grows.
        QStringList columns;
        for (int c = 0; c < 6; ++c) columns << QStringLiteral("Name AS A_long_column_name_%1").arg(c);
        if (schemaLast)
            for (int i = 0; i < 60; ++i) db.exec(QStringLiteral("CREATE VIEW Own_%1 AS SELECT %2 FROM Kinds").arg(i).arg(columns.join(QStringLiteral(", "))));
        pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toInt();
        pages = db.scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
    }
    qint64 lastPageMiddle() const { return (pages - 1) * pageSize + pageSize / 2; }
};

} // namespace

// 16 bytes changed in the last page, one of the schema's: the open says the file is damaged and
// points to the backups (not the engine's "out of memory" from its second try at the older pages).
TEST_F(DamagedPageTest, AFileDamagedInASchemaPageIsRefusedAsDamaged) {
    make(true);
    ASSERT_TRUE(writeAt(path, lastPageMiddle(), flipped(bytesAt(path, lastPageMiddle(), 16))));
    for (const auto& open : {std::function<void()>([&] { Database::open(path, kPageKey); }),
                             std::function<void()>([&] { openChecked(path, kPageKey); })}) {
        try {
            open();
            ADD_FAILURE() << "the damaged file was opened";
        } catch (const DbError& e) {
            EXPECT_TRUE(isDamageSaid(e, path)) << e.code() << " " << e.message().toStdString();
        }
    }
}

// A page that fails its read under an open connection: that statement, and every one of the work it
// belongs to, says the file is damaged, and nothing of the work is saved; the connection's next use
// reads the file afresh, so other tables, the schema and saves work again, and the bad page says the
// same once more (never "out of memory"). Good again, it reads. The close leaves no stamp.
TEST_F(DamagedPageTest, AFailedReadIsSaidAsDamageAndTheNextUseOpensTheFileAfresh) {
    make(false);
    Database db = openChecked(path, kPageKey);
    Database screen = db;  // another window's hold of the same connection
    // Another desk's save: this connection reads every page afresh afterwards.
    Database::open(path, kPageKey).exec(QStringLiteral("INSERT INTO Kinds VALUES ('Other desk')"));
    const QByteArray good = bytesAt(path, lastPageMiddle(), 16);
    ASSERT_TRUE(writeAt(path, lastPageMiddle(), flipped(good)));
    const QString lines = QStringLiteral("SELECT COUNT(*), SUM(Amount) FROM Lines");
    const auto damageSaid = [&](const std::function<void()>& work) {
        try {
            work();
            return false;
        } catch (const DbError& e) {
            EXPECT_EQ(e.code(), 11);
            EXPECT_TRUE(isDamageSaid(e, path)) << e.message().toStdString();
            return isDamageSaid(e, path);
        }
    };

    // A save that reads the bad page: it, and whatever its work does after, is refused; nothing saved.
    EXPECT_TRUE(damageSaid([&] {
        Transaction t(db);
        db.exec(QStringLiteral("INSERT INTO Kinds VALUES ('Saved before the read')"));
        db.tryExec(lines);  // a step that swallows its failure
        db.exec(QStringLiteral("INSERT INTO Kinds VALUES ('Saved after the read')"));
        t.commit();
    }));
    // The next use of each hold reads afresh.
    EXPECT_EQ(screen.scalar(QStringLiteral("SELECT group_concat(Name, ',') FROM Kinds")).toString(), QStringLiteral("Rent,Fees,Other desk"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")).toInt(), 2);
    {
        Transaction t(screen);
        screen.exec(QStringLiteral("INSERT INTO Kinds VALUES ('Saved afresh')"));
        t.commit();
    }
    EXPECT_EQ(Database::open(path, kPageKey).scalar(QStringLiteral("SELECT COUNT(*) FROM Kinds WHERE Name LIKE 'Saved%'")).toString(),
              QStringLiteral("1"));
    // The bad page says the same each time it is read.
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(damageSaid([&] { screen.scalar(lines); }));
    Recordset open = db.query(QStringLiteral("SELECT Amount FROM Lines"));
    EXPECT_TRUE(damageSaid([&] {
        while (open.next()) {
        }
    }));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Kinds")).toInt(), 4);

    ASSERT_TRUE(writeAt(path, lastPageMiddle(), good));
    EXPECT_EQ(db.scalar(lines).toInt(), 4000);
    EXPECT_NO_THROW(db.exec(QStringLiteral("INSERT INTO Kinds VALUES ('After the repair')")));
    db.close();
    screen.close();
    open = Recordset();
    EXPECT_FALSE(closedCleanSinceCheck(path)) << "a file that failed a read is checked in full at its next open";
}

// A page whose zeroed stand-in reads as sound (the last part of a long note, an overflow page): the
// read that met it says the file is damaged instead of handing on the zeros, and the connection's
// next use reads the file afresh (never "SQL logic error" for every statement after).
TEST_F(DamagedPageTest, APageWhoseBlankStandInReadsAsSoundIsSaidAsDamageToo) {
    make(false);
    Database db = openChecked(path, kPageKey);
    // A note of many pages, written last: its last page is the file's.
    db.exec(QStringLiteral("CREATE TABLE Notes (Text TEXT)"));
    db.exec(QStringLiteral("INSERT INTO Notes VALUES (?)"), {QString(pageSize * 6, QLatin1Char('n'))});
    db.execScript(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    pages = db.scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
    // Another desk's save: this connection reads every page afresh afterwards.
    Database::open(path, kPageKey).exec(QStringLiteral("INSERT INTO Kinds VALUES ('Other desk')"));
    ASSERT_TRUE(writeAt(path, lastPageMiddle(), flipped(bytesAt(path, lastPageMiddle(), 16))));

    for (const auto& read : {std::function<void()>([&] { db.scalar(QStringLiteral("SELECT Text FROM Notes")); }),
                             std::function<void()>([&] { db.exec(QStringLiteral("UPDATE Kinds SET Name = (SELECT substr(Text, -3) FROM Notes) WHERE Name = 'Fees'")); })}) {
        try {
            read();
            ADD_FAILURE() << "the note was read";
        } catch (const DbError& e) {
            EXPECT_TRUE(isDamageSaid(e, path)) << e.message().toStdString();
        }
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT group_concat(Name, ',') FROM Kinds")).toString(), QStringLiteral("Rent,Fees,Other desk"));
    }
}

// A damaged page in a file attached to a handle (last year's, read at a roll-over): the damage is said
// of that file, the one to restore, not of the handle's own, which is whole.
TEST_F(DamagedPageTest, ADamagedPageOfAnAttachedFileIsSaidOfThatFile) {
    make(false);
    ASSERT_TRUE(writeAt(path, lastPageMiddle(), flipped(bytesAt(path, lastPageMiddle(), 16))));
    const QString own = home.file(QStringLiteral("own.mdb"));
    Database db = Database::open(own, kPageKey, true);
    db.exec(QStringLiteral("CREATE TABLE T (N INTEGER)"));
    db.attach(path, QStringLiteral("old"), kPageKey);
    try {
        db.scalar(QStringLiteral("SELECT SUM(Amount) FROM old.Lines"));
        ADD_FAILURE() << "the damaged page was read as whole";
    } catch (const DbError& e) {
        EXPECT_TRUE(isDamageSaid(e, path)) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QDir::toNativeSeparators(own))) << e.message().toStdString();
    }
}

// Memory run short is no damage: a read that needs more than the engine may take is said as such,
// the file named as whole, and the connection goes on with the next read; an opening short of memory
// says the same, never that the file is damaged.
TEST_F(DamagedPageTest, MemoryRunShortIsSaidAsSuchAndTheConnectionKept) {
    make(false);
    openChecked(path, kPageKey).close();
    Database db = openChecked(path, kPageKey);
    sqlite3* const handle = db.handle();
    const QString sort = QStringLiteral("SELECT Narration || Narration || Narration AS n FROM Lines ORDER BY n DESC");
    const auto readAll = [&] {
        int rows = 0;
        for (Recordset rs = db.query(sort); rs.next();) ++rows;
        return rows;
    };
    const QString memory = QStringLiteral("There is not enough memory for this work, so it was stopped: the file is not damaged. "
                                          "Close other windows and programs, then try again.");
    {
        const sqlite3_int64 before = sqlite3_hard_heap_limit64(-1);
        const auto lift = qScopeGuard([before] { sqlite3_hard_heap_limit64(before); });
        sqlite3_hard_heap_limit64(sqlite3_memory_used() + 96 * 1024);
        try {
            readAll();
            ADD_FAILURE() << "the sort found the memory it needed";
        } catch (const DbError& e) {
            EXPECT_EQ(e.code(), SQLITE_NOMEM);
            EXPECT_EQ(e.message(), memory);
        }
        QFile::copy(path, path + QStringLiteral(".copy"));
        try {
            openChecked(path + QStringLiteral(".copy"), kPageKey);
            ADD_FAILURE() << "the opening found the memory it needed";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), memory);
        }
    }
    EXPECT_EQ(readAll(), 4000);
    EXPECT_EQ(db.handle(), handle) << "the connection was put aside as if the file were damaged";
}
