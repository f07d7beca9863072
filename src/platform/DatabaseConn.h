#pragma once
// What the units of the database layer share and no caller sees: the connection behind a Database,
// a Recordset's cursor, and the helpers one unit gives another (errors, keys, stamps, SQL functions).
// Included only by platform/Database*.cpp, CleanCloseStamp.cpp, Recordset.cpp, SqlFunctions.cpp and
// TableRebuild.cpp.

#include "platform/Database.h"

#include <sqlcipher/sqlite3.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QString>

#include <algorithm>
#include <list>
#include <memory>
#include <vector>
#include <sys/stat.h>

namespace vantrel {

namespace dbdetail {
constexpr int kReadWaitMs = 5000;
constexpr int kSaveWaitFactor = 6;  // a save waits six times as long as a read: 30 s by default
constexpr int kPageCacheKiB = 65536;
constexpr int kCheckCacheKiB = 2048;

// ---- errors (DatabaseErrors.cpp) ----
QString busyText(bool writing);
bool isBusy(int rc);
QString damagedText(const QString& path);
// A page of an open file that failed its read.
QString damagedReadText(const QString& path);
// Whether a statement's failure means a page of the file failed its read. Out of memory is no damage:
// a handle whose page failed its read answers so for good, which readFailed tells apart.
bool isDamage(int rc);
// The engine ran short of memory: the work stopped, the file is whole.
QString memoryText();
// Whether a page of one of the handle's files failed its read: the engine hands that page on zeroed
// and keeps the handle failing, in words ("SQL logic error") that do not say it.
bool readFailed(sqlite3* db);
// The file attached to the handle whose page failed its read; empty when none failed or the
// handle's own did.
QString failedReadFile(sqlite3* db);
// Whether the cipher of one of the handle's files failed for want of memory, no page of it: the
// handle fails from then on all the same.
bool cipherShortOfMemory(sqlite3* db);
// Under a password of the program's own nobody typed a wrong one: the file is at fault.
QString refusedKeyText(const QString& path, const QString& key);
// Whether the engine may write `path` (and make its log beside it): the file, when it is there, and
// its folder.
bool writable(const QString& path, bool exists);
// A disk that is full, a file that cannot be written or memory run short, in plain words (see
// DatabaseErrors.cpp).
struct PlainFailure {
    int code = SQLITE_OK;  // SQLITE_FULL, SQLITE_READONLY or SQLITE_NOMEM; SQLITE_OK for any other failure
    QString text;
};
PlainFailure plainFailure(int rc, int os, const QString& path);
[[noreturn]] void throwFailure(sqlite3* db, int rc, const QString& words);

// ---- the engine's own files (DatabaseFiles.cpp) ----
// Holds every open and link the engine makes to the one writer's test; once, before the first open.
bool guardEngineFiles();
// Why the engine may not open `path` (a link on the way that the writers would not follow, a file
// with another name, something at a log's name that is no log), in words that name it and say what
// to do; empty when nothing stands in the way. A pipe or a socket at a log's name is removed.
QString engineFilesRefusal(const QString& path);
// While it lives, the engine's opens on this thread wait for another program's lease on a file as
// `wait` says (none: as a read waits, unpainted); a lease not let go in time stops the opening.
class LeaseWaits {
public:
    explicit LeaseWaits(const DeskWait* wait);
    ~LeaseWaits();
    LeaseWaits(const LeaseWaits&) = delete;
    LeaseWaits& operator=(const LeaseWaits&) = delete;
    // The file whose lease was not let go in time; empty when none.
    QString givenUp() const;

private:
    void* before_;
};
QString leaseHeldText(const QString& path);

// ---- folder holds (FolderHold.cpp) ----
// The hold every connection takes on the folder of its file before the engine reads anything
// (shared, joined by this desk's other connections there), waiting for work that holds the folder
// alone as `wait` says. Null where the folder cannot be held (it cannot be read). Throws DbError when
// it is held alone beyond the wait, went from its name meanwhile (deleted), or its file system
// refuses the lock (the desks could not tell one another's holds).
std::shared_ptr<FolderHold> holdFolder(const QString& folder, const DeskWait& wait);

// ---- keys (DatabaseKeys.cpp) ----
// A password stretched as a user's password is (never the shipped passwords' key of today).
QByteArray stretchedKeyText(const QString& password);

// ---- clean-close stamps (CleanCloseStamp.cpp) ----
bool statFile(const QString& path, struct stat* st);
// The write-ahead log beside `path` as it stands; all zero when there is none.
struct stat logState(const QString& path);
// Whether two looks at a log found the same log, as written: the same file, size and time of its
// last write.
bool sameLogState(const struct stat& a, const struct stat& b);
// Whether two looks at a file found the same file with the same size and times.
bool sameFileState(const struct stat& a, const struct stat& b);
// Stamps `path` after its last connection closed, when it is still the file `left` saw and no log is
// left.
void stampCleanClose(const QString& path, const struct stat& left);
// Takes the stamp away, lasting through a power cut, before every write: a log standing beside a
// stamped file is then known to be none of this program's.
void dropCleanCloseStamp(const QString& path);
// Makes a rename or removal in `path`'s folder last through a power cut; false when it cannot.
bool syncFolder(const QString& path);
// Moves aside a log beside `path` that appeared after its clean close, before the engine opens it
// (see CleanCloseStamp.cpp). Throws DbError when such a log cannot be moved.
void setAsideForeignLogs(const QString& path);
// Closes a handle without emptying its log into the file: a handle that refused the file, met a
// failed read or reads a file moved from its name writes nothing on its way out.
void closeWithoutWriting(sqlite3* db);

// ---- SQL functions (SqlFunctions.cpp) ----
// Registers the program's SQL functions on a new handle; the engine's code.
int addSqlFunctions(sqlite3* db);

// ---- the recordset (Recordset.cpp) ----
int bindValue(sqlite3_stmt* stmt, int index, const QVariant& v);

} // namespace dbdetail

using namespace dbdetail;

struct Database::Conn {
    sqlite3* db = nullptr;
    QString path;
    QString key;  // the password it was opened under, for another connection to the file (opener)
    // How long a busy file is waited for: a save waits longer than a read, so that a desk's entry
    // goes through while another desk commits a long one.
    int readWaitMs = kReadWaitMs;
    bool inWriteTransaction = false;  // from BEGIN IMMEDIATE to its COMMIT or ROLLBACK
    bool stepWrites = false;          // a writing statement runs
    int waitCapMs = -1;               // while set, a busy file is waited for this long at most
    const DeskWait* opening = nullptr; // while set (a checked open), a busy file is waited for as it says
    QElapsedTimer busySince;
    QElapsedTimer pulsedAt;
    // Opened under a shipped password's stretched key: openChecked re-keys it. Kept here, not in a
    // set beside the connections, since a global database is closed as the program ends.
    bool olderKey = false;
    // The holds on the folders of its file and the files attached to it, kept until it closes,
    // whatever its handle does meanwhile (put aside after a failed read, opened afresh).
    std::vector<std::shared_ptr<FolderHold>> holds;
    // The files attached to it: a write may go into any of them, and takes their stamps away too.
    std::vector<QString> attached;

    // Waits with short sleeps until the connection's limit, the longer one while it writes.
    static int busyWait(void* conn, int count) {
        auto* c = static_cast<Conn*>(conn);
        if (c->opening) return c->openingWait(count);
        if (count == 0) c->busySince.start();
        const int limit = c->waitCapMs >= 0                          ? c->waitCapMs
                          : c->inWriteTransaction || c->stepWrites ? c->readWaitMs * kSaveWaitFactor
                                                                   : c->readWaitMs;
        if (c->busySince.elapsed() >= limit) return 0;
        sqlite3_sleep(count < 20 ? 2 : 20);
        return 1;
    }
    // An opening's wait: until its deadline, the window kept painting.
    int openingWait(int count) {
        if (opening->deadline.hasExpired()) return 0;
        if (opening->pulse && (count == 0 || !pulsedAt.isValid() || pulsedAt.elapsed() >= 40)) {
            try {
                opening->pulse();
            } catch (...) {
                logCaught(QStringLiteral("a pulse while a file was waited for"));
            }
            pulsedAt.start();
        }
        sqlite3_sleep(int(std::clamp<qint64>(opening->deadline.remainingTime(), 1, 20)));
        return 1;
    }

    // Idle prepared statements by SQL text, least recently used first. A statement is taken out
    // while it runs or while a Recordset reads it, so it is never handed to two users at once.
    static constexpr size_t kMaxIdle = 64;
    using Idle = std::list<std::pair<QByteArray, sqlite3_stmt*>>;
    Idle idle;
    QHash<QByteArray, Idle::iterator> idleBySql;

    sqlite3_stmt* take(const QByteArray& sql) {
        const auto it = idleBySql.constFind(sql);
        if (it == idleBySql.constEnd()) return nullptr;
        sqlite3_stmt* stmt = it.value()->second;
        idle.erase(it.value());
        idleBySql.erase(it);
        return stmt;
    }
    void giveBack(const QByteArray& sql, sqlite3_stmt* stmt) {
        if (sqlite3_db_handle(stmt) != db) {  // of a handle put aside after a failed read
            sqlite3_finalize(stmt);
            return;
        }
        sqlite3_reset(stmt);  // the step's error, if any, was already reported
        sqlite3_clear_bindings(stmt);
        if (idleBySql.contains(sql)) {  // a second copy of a statement in use meanwhile
            sqlite3_finalize(stmt);
            return;
        }
        idle.emplace_back(sql, stmt);
        idleBySql.insert(sql, std::prev(idle.end()));
        if (idle.size() > kMaxIdle) {
            idleBySql.remove(idle.front().first);
            sqlite3_finalize(idle.front().second);
            idle.pop_front();
        }
    }
    void clearIdle() {
        for (auto& [sql, stmt] : idle) sqlite3_finalize(stmt);
        idle.clear();
        idleBySql.clear();
    }

    // A page that fails its read leaves the engine's handle in error for good. The handle is put
    // aside at once (what its open transaction wrote is not kept), and every statement of the work
    // under way (a Transaction or TempTablesWork begun before) says the file is damaged; the first
    // statement after that work opens the file afresh.
    bool broken = false;
    int scopes = 0;            // Transactions and TempTablesWorks open on the connection
    quint64 generation = 0;    // moves on each time the handle is put aside
    // The handle to run a statement on, opened afresh when the last one was put aside.
    sqlite3* live();
    void reopen();             // DatabaseOpening.cpp
    // Puts the handle aside after a failed read: nothing it holds is committed.
    void breakOff();
    // A statement of `handle` failed: a failed read (or any failure of a handle put aside) is said as
    // damage, anything else in plain words.
    [[noreturn]] void failed(sqlite3* handle, int rc, const QString& words);

    // Set when the file passed the full check (or was stamped clean after one) at this open. The
    // file is stamped at the close only while it and its log stand as the check and this
    // connection's own writes left them (`left`, `leftLog`): another program's write into either
    // while it was open spoils the stamp for good, since the close empties the log into the file.
    bool checked = false;
    bool writtenElsewhere = false;
    // Refused at its opening (the file failed its check): its close writes nothing into the file.
    bool refused = false;
    struct stat left{};
    struct stat leftLog{};  // all zero while no log stands beside the file
    bool unchangedSinceLeft() const;
    void noteBeforeWrite();
    void noteAfterWrite();
    ~Conn();
};

struct Recordset::Impl {
    std::shared_ptr<Database::Conn> conn;   // keeps the connection alive while rows are read
    sqlite3_stmt* stmt = nullptr;
    QByteArray sql;
    QHash<QString, int> names;               // lower-case name -> index
    QHash<QString, int> written;             // name as written -> the index its lower case finds
    QStringList columnNames;
    // Per column, the last text read and its length in UTF-8: a long list repeats values row after
    // row, and a repeat is handed out shared instead of decoded and allocated again; a text of
    // another length (most names in a list of accounts) is no repeat and is not compared.
    std::vector<QString> lastText;
    std::vector<int> lastBytes;
    bool hasRow = false;
    bool done = false;
    ~Impl() {
        if (stmt) conn->giveBack(sql, stmt);
    }
};

} // namespace vantrel
