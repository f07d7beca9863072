// The check a file gets at its opening reads every page; on a large file (another desk bringing an
// older one up to date meanwhile) that takes seconds. The opening's pulse comes throughout the check,
// on the opening's own thread, so the window keeps painting.
#include "TempHome.h"
#include "platform/Database.h"
#include "platform/SharedFiles.h"

#include <sqlcipher/sqlite3.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <atomic>
#include <thread>
#include <vector>

using namespace vantrel;

namespace {

// A file system whose reads are slow and counted: a file the test can afford reads as a large one
// does on a busy disk.
namespace slowdisk {

// Atomic, as a read may come from another thread than the one that looks at the count.
std::atomic<int> reads{0};
// Switched on only around the measured opening, so building the file costs no delay.
std::atomic<bool> slow{false};
// The default file system found at installation. Forwarded calls pass this pointer, not the
// wrapper's, because its methods expect their own object.
sqlite3_vfs* real = nullptr;

// SQLite allocates one block per open file and hands it over as sqlite3_file*. The base must stay
// the first member, so that the same address serves as both types.
struct File {
    sqlite3_file base;
    sqlite3_file* inner;  // the real file, laid out after this one
};

sqlite3_file* in(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner; }

// An inner file without methods was never opened, so there is nothing to close.
int xClose(sqlite3_file* f) { return in(f)->pMethods ? in(f)->pMethods->xClose(in(f)) : SQLITE_OK; }
// Counts calls, not bytes, and counts before the delay. At a millisecond each, 200 reads take at
// least a fifth of a second.
int xRead(sqlite3_file* f, void* b, int n, sqlite3_int64 at) {
    ++reads;
    if (slow) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return in(f)->pMethods->xRead(in(f), b, n, at);
}
int xWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 at) { return in(f)->pMethods->xWrite(in(f), b, n, at); }
int xTruncate(sqlite3_file* f, sqlite3_int64 size) { return in(f)->pMethods->xTruncate(in(f), size); }
int xSync(sqlite3_file* f, int flags) { return in(f)->pMethods->xSync(in(f), flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return in(f)->pMethods->xFileSize(in(f), size); }
int xLock(sqlite3_file* f, int l) { return in(f)->pMethods->xLock(in(f), l); }
int xUnlock(sqlite3_file* f, int l) { return in(f)->pMethods->xUnlock(in(f), l); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return in(f)->pMethods->xCheckReservedLock(in(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return in(f)->pMethods->xFileControl(in(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return in(f)->pMethods->xSectorSize(in(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return in(f)->pMethods->xDeviceCharacteristics(in(f)); }
// Write-ahead logging needs the shared-memory calls, so these four are passed on as well.
int xShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** p) { return in(f)->pMethods->xShmMap(in(f), page, size, extend, p); }
int xShmLock(sqlite3_file* f, int offset, int n, int flags) { return in(f)->pMethods->xShmLock(in(f), offset, n, flags); }
void xShmBarrier(sqlite3_file* f) { in(f)->pMethods->xShmBarrier(in(f)); }
int xShmUnmap(sqlite3_file* f, int drop) { return in(f)->pMethods->xShmUnmap(in(f), drop); }
// No memory-mapped pages: every page is read through xRead.
int xFetch(sqlite3_file*, sqlite3_int64, int, void** p) {
    *p = nullptr;
    // Success with a null pointer tells SQLite that the page is not mapped, and it falls back to
    // an ordinary read.
    return SQLITE_OK;
}
int xUnfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

// Version 3 is what makes SQLite look at the fetch pair at the end. The entries are positional and
// must keep the order of the struct.
const sqlite3_io_methods methods = {3,       xClose,      xRead,   xWrite,       xTruncate,  xSync,    xFileSize,
                                    xLock,   xUnlock,     xCheckReservedLock,    xFileControl, xSectorSize, xDeviceCharacteristics,
                                    xShmMap, xShmLock,    xShmBarrier,           xShmUnmap,  xFetch,   xUnfetch};

// Opens the real file in the space behind the wrapper, which szOsFile has reserved.
int xOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    file->inner = reinterpret_cast<sqlite3_file*>(file + 1);
    // SQLite calls xClose after a failed open only if the methods are set, so they stay null until
    // the real open has succeeded.
    file->base.pMethods = nullptr;
    const int rc = real->xOpen(real, name, file->inner, flags, outFlags);
    if (rc == SQLITE_OK) file->base.pMethods = &methods;
    (void)vfs;
    return rc;
}
int xDelete(sqlite3_vfs*, const char* name, int sync) { return real->xDelete(real, name, sync); }
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return real->xAccess(real, name, flags, out); }
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return real->xFullPathname(real, name, n, out); }
void* xDlOpen(sqlite3_vfs*, const char* name) { return real->xDlOpen(real, name); }
void xDlError(sqlite3_vfs*, int n, char* out) { real->xDlError(real, n, out); }
void (*xDlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return real->xDlSym(real, h, sym); }
void xDlClose(sqlite3_vfs*, void* h) { real->xDlClose(real, h); }
int xRandomness(sqlite3_vfs*, int n, char* out) { return real->xRandomness(real, n, out); }
int xSleep(sqlite3_vfs*, int us) { return real->xSleep(real, us); }
int xCurrentTime(sqlite3_vfs*, double* t) { return real->xCurrentTime(real, t); }
int xGetLastError(sqlite3_vfs*, int n, char* out) { return real->xGetLastError(real, n, out); }
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return real->xCurrentTimeInt64(real, t); }

// SQLite keeps the pointer it is given at registration, not a copy, so this object has static
// life.
sqlite3_vfs vfs{};

// The slow disk is the default file system while it lives.
class Installed {
public:
    Installed() {
        // Must come before the registration below: afterwards the default would be the wrapper
        // itself, and every forwarded call would come back to it.
        real = sqlite3_vfs_find(nullptr);
        vfs = *real;
        // Version 2 includes xCurrentTimeInt64 but not the system-call methods of version 3, which
        // would still be the copied ones and would receive the wrapper's pointer.
        vfs.iVersion = 2;
        // Room for both files in one block: with 16 bytes for File and, say, 120 for the real one,
        // SQLite allocates 136.
        vfs.szOsFile = int(sizeof(File)) + real->szOsFile;
        vfs.zName = "slowdisk";
        vfs.pAppData = nullptr;
        vfs.xOpen = xOpen;
        vfs.xDelete = xDelete;
        vfs.xAccess = xAccess;
        vfs.xFullPathname = xFullPathname;
        vfs.xDlOpen = xDlOpen;
        vfs.xDlError = xDlError;
        vfs.xDlSym = xDlSym;
        vfs.xDlClose = xDlClose;
        vfs.xRandomness = xRandomness;
        vfs.xSleep = xSleep;
        vfs.xCurrentTime = xCurrentTime;
        vfs.xGetLastError = xGetLastError;
        vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
        // The 1 makes it the default, so an opening that names no file system goes through it.
        sqlite3_vfs_register(&vfs, 1);
    }
    // The real file system is made the default again. Connections opened through the wrapper must
    // be closed by then.
    ~Installed() {
        sqlite3_vfs_unregister(&vfs);
        sqlite3_vfs_register(real, 1);
    }
};

} // namespace slowdisk

class CheckPulseTest : public TempHomeTest {};

TEST_F(CheckPulseTest, TheOpeningsCheckPulsesThroughoutOnTheOpeningsThread) {
    const QString path = home.file(QStringLiteral("large.mdb"));
    {
        Database db = Database::open(path, QStringLiteral("k"), true);
        db.execScript(QStringLiteral("CREATE TABLE Patient (PatientID INTEGER PRIMARY KEY, PatientName TEXT, Address TEXT);"
                                     "CREATE INDEX PatientByName ON Patient (PatientName);"));
        // One transaction for all 6000 rows, instead of a commit for each.
        Transaction tx(db);
        for (int i = 0; i < 6000; ++i)
            db.exec(QStringLiteral("INSERT INTO Patient (PatientName, Address) VALUES (?, ?)"),
                    {QStringLiteral("Patient %1 of the year").arg(i), QStringLiteral("House %1, a long road of the old town").arg(i)});
        tx.commit();
    }
    // Never checked: the opening checks every page.
    ASSERT_FALSE(closedCleanSinceCheck(path));
    // 400 KiB is 100 pages of 4096 bytes, enough reads for the stretches between pulses to be
    // compared.
    ASSERT_GT(QFileInfo(path).size(), 400 * 1024);

    // Installed after the file is built, and declared before db, so that the connection is
    // destroyed first and closes while its file system is still registered.
    const slowdisk::Installed disk;
    std::vector<int> readsAtPulses;
    bool elsewhere = false;
    const QThread* opening = QThread::currentThread();
    slowdisk::reads = 0;
    slowdisk::slow = true;
    // The pulse only records. The thread is noted in a flag and judged after the opening has
    // returned.
    Database db = openChecked(path, QStringLiteral("k"), [&] {
        if (QThread::currentThread() != opening) elsewhere = true;
        readsAtPulses.push_back(slowdisk::reads);
    });
    slowdisk::slow = false;
    // Taken at once, so that later reads do not lengthen the last stretch.
    const int total = slowdisk::reads;
    ASSERT_TRUE(db.isOpen());
    EXPECT_FALSE(elsewhere) << "a pulse came on another thread";
    // The reads between one pulse and the next (and before the first, and after the last): none of
    // these stretches holds most of the check.
    int longest = 0, before = 0;
    // The end counts as one more pulse, which closes the last stretch; the message below takes it
    // off again.
    readsAtPulses.push_back(total);
    for (const int at : readsAtPulses) {
        // Pulses at 40, 90 and 130 of 160 reads give stretches of 40, 50, 40 and 30, so the
        // longest is 50.
        longest = std::max(longest, at - before);
        before = at;
    }
    EXPECT_GT(total, 100);
    // Without a pulse the one stretch is the whole total and this fails. As every stretch must
    // stay under a quarter, at least four pulses are needed.
    EXPECT_LT(longest, total / 4) << readsAtPulses.size() - 1 << " pulses over " << total << " reads";
}

} // namespace
