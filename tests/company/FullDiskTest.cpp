// A full disk met by any step that writes a company's files is said as a full disk, in the one
// wording that names the folder: never as a missing template, a damaged backup, a file that is no
// backup, or a bad path. Each step is run with the disk filled to its edge (no room, a little, then
// room up to what the step takes); whatever it says, it is the full disk, and once there is room
// the step works.
#include "CompanyFixture.h"
#include "SmallDisk.h"

#include "admin/Backups.h"
#include "admin/Snapshot.h"
#include "company/CompanyRestore.h"
#include "company/FinancialYearRollover.h"
#include "platform/DiskFull.h"

#include <QDirIterator>

#include <functional>
#include <optional>

using namespace vantrel;

namespace {

class FullDiskTest : public CompanyHomeTest {
protected:
    void SetUp() override {
        CompanyHomeTest::SetUp();
        disk.emplace(dataRoot(), "size=6m");
        if (!disk->mounted()) GTEST_SKIP() << "no memory disk can be mounted here";
    }
    void TearDown() override {
        CompanyHomeTest::TearDown();
        disk.reset();
    }

    // Every file under the data root, the filler aside.
    QStringList files() const {
        QStringList all;
        QDirIterator it(dataRoot(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            // The engine's log and its index beside a company it opened are no work of the step's.
            if (!f.endsWith(QStringLiteral("/filler")) && !f.endsWith(QStringLiteral("-wal")) && !f.endsWith(QStringLiteral("-shm"))) all << f;
        }
        all.sort();
        return all;
    }

    // Runs `step` once with room to measure what it takes (`undo` removes what it made; a step that
    // only replaces a file takes `atLeast` on its way), then at each room from none up to that: it
    // works, or says the disk is full in the one wording and leaves the data root's files as they were.
    void atEveryEdge(const std::function<void()>& step, const std::function<void()>& undo, qint64 atLeast = 0) {
        const QStringList before = files();
        const qint64 free = disk->room();
        ASSERT_NO_THROW(step()) << "the step works with room";
        const qint64 takes = std::max(free - disk->room(), atLeast);
        undo();
        ASSERT_EQ(files(), before);
        ASSERT_GT(takes, 0);
        std::vector<qint64> rooms{0, 4096, 8 * 1024, 64 * 1024};
        for (int k = 1; k <= 12; ++k) rooms.push_back(takes * k / 12);
        int full = 0;
        for (const qint64 room : rooms) {
            SCOPED_TRACE(QStringLiteral("%1 bytes of room, %2 taken").arg(room).arg(takes).toStdString());
            disk->leave(room);
            bool worked = true;
            try {
                step();
            } catch (const Error& e) {
                worked = false;
                ++full;
                EXPECT_TRUE(e.description().startsWith(QStringLiteral("The disk holding the folder '") + dataRoot()))
                    << e.number() << " " << e.description().toStdString();
                EXPECT_EQ(e.description(), diskFullText(e.description().section(QLatin1Char('\''), 1, 1)));
            }
            disk->unfill();
            if (worked) undo();
            EXPECT_EQ(files(), before) << (worked ? "undone" : "left by the failed step");
        }
        EXPECT_GE(full, 2) << "the disk was never full for the step";
        ASSERT_NO_THROW(step()) << "the step works once there is room again";
    }

    std::optional<SmallDisk> disk;
};

} // namespace

TEST_F(FullDiskTest, NewCompany) {
    int n = 0;
    std::optional<CreatedCompany> made;
    atEveryEdge(
        [&] {
            made.reset();
            made = createCompany(RegisterDb, sampleCompany(QStringLiteral("Clinic %1").arg(++n)));
            made->db.close();
        },
        [&] {
            RegisterDb.exec(QStringLiteral("DELETE FROM Company WHERE CompanyID = ?"), {made->companyId});
            QDir(made->folder).removeRecursively();
        });
}

TEST_F(FullDiskTest, RollOver) {
    placeCompany(dataRoot() + QStringLiteral("/Data 1"), QStringLiteral("Roll Co")).close();
    RegisterDb.exec(QStringLiteral("INSERT INTO Company (CompanyID, CompanyName, path) VALUES (1, 'Roll Co', 'Data/Data 1')"));
    openCompanyFolder(dataRoot() + QStringLiteral("/Data 1")).close();  // its first opening's check stamped beside it
    std::optional<RolledYear> made;
    atEveryEdge(
        [&] {
            made.reset();
            made = rollOverFinancialYear(RegisterDb, PackageDb, dataRoot() + QStringLiteral("/Data 1"), QDate(2025, 4, 1), QDate(2026, 3, 31));
        },
        [&] {
            RegisterDb.exec(QStringLiteral("DELETE FROM Company WHERE CompanyID = ?"), {made->companyId});
            QDir(made->folder).removeRecursively();
        });
}

// The backup and the company it restores stand on the full disk's, the backup on another.
TEST_F(FullDiskTest, RestoreOfASoundBackup) {
    const QString folder = dataRoot() + QStringLiteral("/Data 1");
    placeCompany(folder, QStringLiteral("Restore Co")).close();
    const QString source = home.file(QStringLiteral("Source/Data 1"));
    placeCompany(source, QStringLiteral("Restore Co")).exec(QStringLiteral("INSERT INTO Voucher (VoucherID, EntryDate, TotalAmount) VALUES (7, '2024-06-01', 5)"));
    const QString archive = home.file(QStringLiteral("sound.zip"));
    takeSnapshot({companyDatabaseFile(source), commonDbPassword(), archive, CompanyDatabaseName, {}});
    openCompanyFolder(folder).close();
    atEveryEdge([&] { restoreCompany(folder, readBackup(archive, folder)); }, [] {}, 3 * QFileInfo(companyDatabaseFile(source)).size());
    EXPECT_EQ(Database::open(companyDatabaseFile(folder), commonDbPassword()).scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toInt(), 1);
}

// A backup taken onto the full disk (a stick), and an archive copied onto it.
TEST_F(FullDiskTest, BackupOntoIt) {
    const QString source = home.file(QStringLiteral("Source/Data 1"));
    placeCompany(source, QStringLiteral("Backup Co")).close();
    const QString target = dataRoot() + QStringLiteral("/day.bkp");
    atEveryEdge([&] { takeSnapshot({companyDatabaseFile(source), commonDbPassword(), target, {}, {}, SnapshotForm::DatabaseFile}); },
                [&] { QFile::remove(target); });
    const QString archive = home.file(QStringLiteral("auto.zip"));
    takeSnapshot({companyDatabaseFile(source), commonDbPassword(), archive, CompanyDatabaseName, {}});
    atEveryEdge([&] { copyArchiveInto(archive, dataRoot()); }, [&] { QFile::remove(dataRoot() + QStringLiteral("/auto.zip")); });
}
