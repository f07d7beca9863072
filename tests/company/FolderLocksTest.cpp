// A folder whose file system refuses the lock on a folder (a file system without it: ENOLCK,
// EOPNOTSUPP) cannot show which desks have its company open. The opening says so, and a restore or
// delete says so too, never "open at another desk" of desks that are not there.
#include "CompanyFixture.h"

#include "admin/Snapshot.h"
#include "company/CompanyDeletion.h"
#include "company/CompanyRestore.h"
#include "platform/SharedFiles.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <atomic>
#include <cerrno>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace vantrel;

namespace {

// The error the lock on a folder fails with while set; 0: the system's own answer.
std::atomic<int> folderLockError{0};

} // namespace

// Stands in for the system's lock in this test program: a folder's lock fails while asked to.
extern "C" int flock(int fd, int operation) noexcept {
    struct stat st{};
    if (const int error = folderLockError.load(); error != 0 && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        errno = error;
        return -1;
    }
    return static_cast<int>(::syscall(SYS_flock, fd, operation));
}

TEST_F(CompanyHomeTest, AFolderWhoseLocksFailIsSaidAsSuchNotAsDesksThatAreNotThere) {
    const QString folder = dataRoot() + QStringLiteral("/Data 1");
    placeCompany(folder, QStringLiteral("Lockless Clinic")).close();
    const QString backup = home.file(QStringLiteral("lockless.zip"));
    takeSnapshot({companyDatabaseFile(folder), commonDbPassword(), backup, CompanyDatabaseName, {}});
    const auto saysLocks = [](const QString& words) {
        return words.contains(QStringLiteral("does not keep the locks")) && !words.contains(QStringLiteral("another desk"));
    };
    for (const int error : {ENOLCK, EOPNOTSUPP}) {
        SCOPED_TRACE(error);
        const BackupContents contents = readBackup(backup, folder);  // read while the locks work
        folderLockError = error;
        const auto back = qScopeGuard([] { folderLockError = 0; });
        try {
            openCompanyFolder(folder);
            ADD_FAILURE() << "opened unheld";
        } catch (const DbError& e) {
            EXPECT_TRUE(saysLocks(e.message())) << e.message().toStdString();
        }
        try {
            restoreCompany(folder, contents);
            ADD_FAILURE() << "restored unheld";
        } catch (const Error& e) {
            EXPECT_TRUE(saysLocks(e.description())) << e.description().toStdString();
        }
        try {
            readBackup(backup, folder);
            ADD_FAILURE() << "a backup read unheld";
        } catch (const Error& e) {
            EXPECT_TRUE(saysLocks(e.description())) << e.description().toStdString();
        }
        try {
            deleteCompany(RegisterDb, folder, dataRoot(), QString());
            ADD_FAILURE() << "deleted unheld";
        } catch (const Error& e) {
            EXPECT_TRUE(saysLocks(e.description())) << e.description().toStdString();
        }
        EXPECT_TRUE(QFileInfo::exists(companyDatabaseFile(folder)));
    }
    // With the locks working again the company opens as ever.
    EXPECT_EQ(openCompanyFolder(folder).scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString(), QStringLiteral("Lockless Clinic"));
}
