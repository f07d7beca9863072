// A file that cannot be written and a disk that is full are said in plain words, with the promise
// that nothing was saved; nothing is made beside a file that cannot be written, and nothing of a
// save cut short by a full disk is kept.
#include "SmallDisk.h"
#include "TempHome.h"
#include "Unchangeable.h"
#include "platform/Database.h"
#include "platform/SharedFiles.h"

#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace vantrel;

namespace {

const QString kKey = QStringLiteral("k");

bool systemRefusesWriting(const QString& path) {
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) != 0;
}

// Makes `path` read-only for this process, whoever runs it: its permissions for a user, the
// unchangeable mark for the administrator. Returns what undoes it, or nothing when neither works.
std::function<void()> makeReadOnly(const QString& path) {
    const QFile::Permissions before = QFile::permissions(path);
    QFile::setPermissions(path, before & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther));
    if (systemRefusesWriting(path)) return [path, before] { QFile::setPermissions(path, before); };
    QFile::setPermissions(path, before);
    if (markUnchangeable(path, true) && systemRefusesWriting(path)) return [path] { markUnchangeable(path, false); };
    return {};
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void expectPlainFailure(const std::function<void()>& run, int code, const QString& words, const std::string& what) {
    try {
        run();
        ADD_FAILURE() << what << ": no failure";
    } catch (const DbError& e) {
        EXPECT_EQ(e.code(), code) << what << ": " << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(words)) << what << ": " << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("Nothing was saved"))) << what << ": " << e.message().toStdString();
    }
}

// A company file as the program leaves it: keeping its log, a few rows in it.
void makeFile(const QString& path) {
    {
        Database db = Database::open(path, kKey, true);
        db.execScript(QStringLiteral("CREATE TABLE T (N INTEGER PRIMARY KEY, X BLOB); INSERT INTO T (X) VALUES (zeroblob(3000));"));
    }
    openChecked(path, kKey).close();
}

class UnwritableDiskTest : public TempHomeTest {
protected:
    QString folder = home.file(QStringLiteral("Data 1"));
    QString file = folder + QStringLiteral("/Ravodurevu12.mdb");
};

} // namespace

// A read-only file or folder is refused before the engine opens it, by either open, and left exactly
// as it was: no log or index made beside it.
TEST_F(UnwritableDiskTest, AReadOnlyFileOrFolderIsRefusedInPlainWordsAndLeftAsItWas) {
    QDir().mkpath(folder);
    makeFile(file);
    const QByteArray before = bytesOf(file);
    const QStringList listed = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    // The file, and the stamp of its clean close beside it: no log left.
    ASSERT_TRUE(listed.contains(QStringLiteral("Ravodurevu12.mdb")));
    ASSERT_TRUE(listed.filter(QStringLiteral("-wal")).isEmpty() && listed.filter(QStringLiteral("-shm")).isEmpty()) << listed.join(' ').toStdString();
    for (const QString& readOnly : {file, folder}) {
        const std::function<void()> undo = makeReadOnly(readOnly);
        if (!undo) GTEST_SKIP() << "this system lets this process write everything";
        const auto restore = qScopeGuard(undo);
        const std::string what = readOnly == file ? "read-only file" : "read-only folder";
        expectPlainFailure([&] { Database::open(file, kKey); }, SQLITE_READONLY, QStringLiteral("read-only"), what + ", open");
        expectPlainFailure([&] { openChecked(file, kKey); }, SQLITE_READONLY, QStringLiteral("read-only"), what + ", checked open");
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).join(QLatin1Char(' ')), listed.join(QLatin1Char(' '))) << what;
        EXPECT_EQ(bytesOf(file), before) << what;
    }
    EXPECT_EQ(openChecked(file, kKey).scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 1);
}

// A full disk: an open that cannot make the log's index, and a save that cannot be written, each say
// the disk is full; the save leaves nothing of itself, and once there is room the file works on.
TEST_F(UnwritableDiskTest, AFullDiskIsSaidPlainlyAndASaveCutShortLeavesNothing) {
    SmallDisk disk(folder);
    makeFile(file);

    disk.fill();
    expectPlainFailure([&] { openChecked(file, kKey); }, SQLITE_FULL, QStringLiteral("is full"), "open on a full disk");
    disk.unfill();

    Database db = openChecked(file, kKey);
    disk.fill();
    expectPlainFailure(
        [&] {
            Transaction tx(db);
            for (int i = 0; i < 20; ++i) db.exec(QStringLiteral("INSERT INTO T (X) VALUES (zeroblob(20000))"));
            tx.commit();
        },
        SQLITE_FULL, QStringLiteral("is full"), "save on a full disk");
    disk.unfill();
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 1);
    db.exec(QStringLiteral("INSERT INTO T (X) VALUES (zeroblob(100))"));
    db.close();
    Database again = openChecked(file, kKey);
    EXPECT_EQ(again.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt(), 2);
    EXPECT_EQ(again.scalar(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
}
