// Opening a file: its key and page size found, another desk's hold waited for, the check before a
// file is worked in, the moves to today's pages and key, and the copies made of a file.
#include "platform/DatabaseConn.h"
#include "platform/FileRights.h"
#include "platform/LocalDisk.h"
#include "platform/OwnFiles.h"
#include "platform/SharedFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtEndian>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <future>
#include <initializer_list>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrel {

namespace {

// Whether the file the handle reads is no longer the one under its name: another desk moved a copy
// into its place (today's pages) while this handle waited for it.
bool movedAway(sqlite3* db) {
    int moved = 0;
    return db && sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

void closeHandle(sqlite3** db) {
    closeWithoutWriting(*db);
    *db = nullptr;
}

// Opens a handle and keys it; true when the schema can be read, which is what proves the key. The
// page sizes are tried in turn (a raw key costs nothing to give again).
bool openKeyed(const QString& path, int flags, const QByteArray& key, std::initializer_list<int> pageSizes,
               sqlite3** out, int* rc, const DeskWait& wait) {
    const auto openHandle = [&] {
        *rc = sqlite3_open_v2(QFile::encodeName(path).constData(), out, flags, nullptr);
        // The key check below reads the file: it waits for another process's commit like any read, in
        // short tries with the wait's pulse between them (the engine's own wait would hold the window
        // still). A file another desk moved away meanwhile is not read at all: the engine would take
        // the new file's journal, under the same name, for the old one's.
        if (*rc == SQLITE_OK) sqlite3_busy_timeout(*out, 0);
        return *rc == SQLITE_OK;
    };
    if (!openHandle()) return false;
    const auto readSchema = [&] {
        for (;;) {
            if (movedAway(*out)) return *rc = SQLITE_BUSY;
            *rc = sqlite3_exec(*out, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
            if (!isBusy(*rc) || wait.deadline.hasExpired()) return *rc;
            if (wait.pulse) wait.pulse();
            sqlite3_sleep(int(std::clamp<qint64>(wait.deadline.remainingTime(), 1, 20)));
        }
    };
    if (key.isEmpty()) return readSchema() == SQLITE_OK;  // an empty key would mean a plain file, which the reading refuses
    bool first = true;
    for (const int size : pageSizes) {
        // Each size on a handle of its own: a page that failed its read (at the wrong size, or a
        // damaged page of the schema) leaves the handle in error for good.
        if (!std::exchange(first, false)) {
            closeHandle(out);
            if (!openHandle()) return false;
        }
        *rc = sqlite3_key(*out, key.constData(), static_cast<int>(key.size()));
        if (*rc != SQLITE_OK) return false;
        *rc = sqlite3_exec(*out, QByteArray("PRAGMA cipher_page_size = " + QByteArray::number(size)).constData(), nullptr, nullptr, nullptr);
        if (*rc != SQLITE_OK) return false;
        if (readSchema() == SQLITE_OK) return true;
        // Its cipher short of memory, the file was not read at all: no other size is tried.
        if (cipherShortOfMemory(*out)) *rc = SQLITE_NOMEM;
        if (*rc != SQLITE_NOTADB && *rc != SQLITE_CORRUPT) return false;
    }
    return false;
}

// The page size of a log left beside `path`: a rollback journal a process did not finish, or a
// write-ahead log; 0 when there is none. Both keep it in a header the key does not cover. Read at
// another size first, the engine would play the journal back at the wrong size and crash.
int pageSizeOfLeftLog(const QString& path) {
    QFile journal(path + QStringLiteral("-journal"));
    if (openToRead(journal, journal.fileName())) {
        const QByteArray h = journal.read(28);
        if (h.size() == 28 && h.startsWith(QByteArrayView("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8)))
            return static_cast<int>(qFromBigEndian<quint32>(h.constData() + 24));
    }
    QFile wal(path + QStringLiteral("-wal"));
    if (openToRead(wal, wal.fileName())) {
        const QByteArray h = wal.read(32);
        const quint32 magic = h.size() == 32 ? qFromBigEndian<quint32>(h.constData()) : 0;
        if (magic == 0x377f0682 || magic == 0x377f0683) return static_cast<int>(qFromBigEndian<quint32>(h.constData() + 8));
    }
    return 0;
}

} // namespace

Database Database::open(const QString& path, const QString& key, bool create) { return openFile(path, key, create, nullptr); }

Database Database::openFile(const QString& path, const QString& key, bool create, const DeskWait* wait) {
    static const bool guarded = guardEngineFiles();
    Q_UNUSED(guarded);
    // Without a wait of its own, another desk's hold is waited for as a read waits.
    const DeskWait asRead{QDeadlineTimer(kReadWaitMs), {}, {}};
    const DeskWait& held = wait ? *wait : asRead;
    // A log that appeared after a clean close is moved aside before anything can play it.
    if (!create) setAsideForeignLogs(path);
    // The desk holds the file's folder before anything of it is read, for as long as it has it open.
    const std::shared_ptr<FolderHold> hold = holdFolder(QFileInfo(path).absolutePath(), held);
    if (const QString refusal = engineFilesRefusal(path); !refusal.isEmpty()) throw DbError(SQLITE_CANTOPEN, refusal);
    const QFileInfo file(path);
    if (!create && !file.isFile()) throwUnreadable<DbError>(path, SQLITE_CANTOPEN, QStringLiteral("Could not find file '%1'.").arg(path));
    const bool existed = file.isFile() && file.size() > 0;
    // An empty file would be taken for a new database and written: only a create may do that.
    if (!create && !existed) throw DbError(SQLITE_NOTADB, damagedText(path));
    // Refused before the engine opens it: it would make its log and index beside a file it then
    // cannot write, or fail in words of its own.
    if (!writable(path, file.exists())) {
        const PlainFailure plain = plainFailure(SQLITE_READONLY, 0, path);
        throw DbError(plain.code, plain.text);
    }
    // A new file is made here, new and open to the home's group (the engine would make it through
    // a link standing at the name, and closed to the other desks of the clinic); its log and index
    // take its rights.
    if (create && !file.exists() && !file.isSymLink()) {
        const int fd = createNewFile(path);
        if (fd >= 0) ::close(fd);
    }
    if (create && file.isSymLink() && !file.exists()) throw DbError(SQLITE_CANTOPEN, QStringLiteral("Could not make '%1': a link stands at its name.").arg(path));
    // A connection is only ever used by the thread that opened it (workers open their own), so the
    // engine's per-call lock on it is pure cost on every column read.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    const QByteArray raw = key.isEmpty() ? QByteArray() : rawKeyText(key);
    const LeaseWaits leases(wait);
    Database db;
    int rc = SQLITE_OK;
    bool passwordKeyed = false;
    // The handle opens the file under its name and may then wait for another desk's hold; if that
    // desk moved a copy into its place meanwhile, the handle reads a file that is gone: open again.
    for (;;) {
        db.c_ = std::make_shared<Conn>();
        db.c_->path = path;
        db.c_->key = key;
        if (hold) db.c_->holds.push_back(hold);
        passwordKeyed = false;
        // A new file gets today's pages; one that is there may have today's or the older ones, and one
        // with a log left behind is read first at the log's size.
        const bool olderFirst = existed && pageSizeOfLeftLog(path) == kOlderFilePageSize;
        bool opened = !existed    ? openKeyed(path, flags, raw, {kFilePageSize}, &db.c_->db, &rc, held)
                      : olderFirst ? openKeyed(path, flags, raw, {kOlderFilePageSize, kFilePageSize}, &db.c_->db, &rc, held)
                                   : openKeyed(path, flags, raw, {kFilePageSize, kOlderFilePageSize}, &db.c_->db, &rc, held);
        const bool moved = movedAway(db.c_->db);
        // The keys below are older than today's pages: their files have the older ones.
        if (!opened && !moved && rc == SQLITE_NOTADB && existed && isShippedPassword(key)) {
            // A file made while the shipped passwords were stretched too: it is read under that key
            // (openChecked re-keys it once no other desk has it open).
            closeHandle(&db.c_->db);
            opened = openKeyed(path, flags, stretchedKeyText(key), {kOlderFilePageSize}, &db.c_->db, &rc, held);
            db.c_->olderKey = opened;
        }
        if (!opened && !moved && rc == SQLITE_NOTADB && existed && !key.isEmpty()) {
            // A file keyed with the password itself, as files were before raw keys.
            closeHandle(&db.c_->db);
            opened = passwordKeyed = openKeyed(path, flags, key.toUtf8(), {kOlderFilePageSize}, &db.c_->db, &rc, held);
        }
        if (!moved && !movedAway(db.c_->db)) break;
        closeHandle(&db.c_->db);
        rc = SQLITE_BUSY;
        if (held.deadline.hasExpired()) throw DbError(SQLITE_BUSY, busyText(false));
    }
    if (passwordKeyed) {
        // Re-keyed in place, so that the next open costs no stretching.
        rc = sqlite3_rekey(db.c_->db, raw.constData(), static_cast<int>(raw.size()));
        if (rc != SQLITE_OK) db.fail(rc, QStringLiteral("re-key '%1'").arg(path));
    }
    if (rc != SQLITE_OK) {
        if (!leases.givenUp().isEmpty()) throw DbError(SQLITE_CANTOPEN, leaseHeldText(leases.givenUp()));
        if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) throw DbError(rc, refusedKeyText(path, key));
        // Something put in the way while the engine opened it, said as before it.
        if ((rc & 0xff) == SQLITE_CANTOPEN)
            if (const QString refusal = engineFilesRefusal(path); !refusal.isEmpty()) throw DbError(SQLITE_CANTOPEN, refusal);
        if (isBusy(rc)) throw DbError(rc, busyText(false));
        const QString msg = db.c_->db ? QString::fromUtf8(sqlite3_errmsg(db.c_->db)) : QString();
        const PlainFailure plain = plainFailure(rc, db.c_->db ? sqlite3_system_errno(db.c_->db) : 0, path);
        if (plain.code != SQLITE_OK) throw DbError(plain.code, plain.text);
        throw DbError(rc, QStringLiteral("Could not open '%1': %2").arg(path, msg));
    }
    sqlite3_busy_handler(db.c_->db, &Conn::busyWait, db.c_.get());
    // Sorts and temporary tables stay in memory (never on disk unencrypted); commits wait for the
    // disk; a 64 MiB page cache keeps a year's ledger decrypted once (measured in bench/).
    rc = sqlite3_exec(db.c_->db, QByteArray("PRAGMA temp_store = MEMORY; PRAGMA synchronous = FULL; PRAGMA cache_size = -" +
                                            QByteArray::number(kPageCacheKiB)).constData(),
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) db.fail(rc, QStringLiteral("set up '%1'").arg(path));
    rc = addSqlFunctions(db.c_->db);
    if (rc != SQLITE_OK) db.fail(rc, QStringLiteral("set up '%1'").arg(path));
    return db;
}

namespace {

// Whether the connection now holds its file alone, and it is still the file under its name (not
// another desk's copy moved into its place, which is read at the next open). Under the write-ahead
// log every open connection holds a shared lock on the file, so the file's exclusive lock, taken
// without waiting, proves there is none; once taken it is kept until the connection closes.
bool holdsAlone(sqlite3* db) {
    sqlite3_busy_timeout(db, 0);
    return sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE; BEGIN IMMEDIATE; COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK &&
           !movedAway(db);
}

// A file still under a shipped password's stretched key costs every open the stretching. It gets
// the key of today only while this desk alone has it open: a desk holding it would go on reading
// under the old key and find the file unreadable. Either way the connection is spent: it is closed
// afterwards. A re-key cut short leaves the file under its old key (the engine writes it in one
// transaction).
void rekeyAlone(sqlite3* db, const QByteArray& key) {
    if (!holdsAlone(db)) return;
    // Every page into the file first, then every page written again under the new key, and those
    // into the file too: no page is left under the old key in the file or in its log.
    if (sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr) != SQLITE_OK) return;
    if (sqlite3_rekey(db, key.constData(), static_cast<int>(key.size())) != SQLITE_OK) return;
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
}

// ATTACH of a file whose pages are `pageSize` bytes: the engine reads an attached file at its
// default page size, which is one for the whole process, so the default is set for the moment of the
// attach.
void attachAt(Database& db, const QString& path, const QString& schema, const QByteArray& rawKey, int pageSize) {
    static QMutex mutex;
    const QMutexLocker lock(&mutex);
    const QByteArray before = db.scalar(QStringLiteral("PRAGMA cipher_default_page_size")).toByteArray();
    db.execScript(QStringLiteral("PRAGMA cipher_default_page_size = %1").arg(pageSize));
    // Given back on a handle of its own (the default is the engine's, not a connection's): the
    // connection may have been put aside by a failed read meanwhile.
    const auto restore = qScopeGuard([&] {
        sqlite3* scratch = nullptr;
        if (sqlite3_open_v2(":memory:", &scratch, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
            sqlite3_exec(scratch, QByteArray("PRAGMA cipher_default_page_size = " + before).constData(), nullptr, nullptr, nullptr);
        sqlite3_close_v2(scratch);
    });
    db.exec(QStringLiteral("ATTACH DATABASE ? AS %1 KEY ?").arg(schema), {path, QString::fromLatin1(rawKey)});
}

// Whether the check's findings hold a page it could not get for want of memory ("unable to get the
// page. error code=7"): that says nothing of the file.
bool checkShortOfMemory(const QString& verdict) {
    static const QRegularExpression code(QStringLiteral("error code=(\\d+)"));
    for (QRegularExpressionMatchIterator it = code.globalMatch(verdict); it.hasNext();)
        if ((it.next().captured(1).toInt() & 0xff) == SQLITE_NOMEM) return true;
    return false;
}

// A file with the older, smaller pages pays on every page it reads (each is decrypted and
// authenticated on its own, and there are four times as many): it is copied once into a file with
// today's pages while this desk alone has it open, and the copy, checked, takes its place in one
// rename. Until then the file is untouched, so a move cut short at any point loses nothing (its
// partial copy is removed at the next try). The copy is under today's key. Either way the
// connection is spent: it is closed afterwards.
bool movePagesAlone(Database& db, const QString& key) {
    sqlite3* h = db.handle();
    const QString path = db.path();
    // Held alone, and still the file under its name: a desk that waited while another one moved the
    // file reads the old one, which must never be put back in the new one's place.
    if (!holdsAlone(h)) return false;
    // Every page into the file, then the rollback journal: this connection, closed after the rename,
    // must not remove a log by its name, which by then is the new file's.
    sqlite3_exec(h, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode = DELETE;", nullptr, nullptr, nullptr);
    if (db.scalar(QStringLiteral("PRAGMA journal_mode")).toString().compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
        return false;
    const QString copy = path + QStringLiteral(".pages");
    for (const char* suffix : {"", "-journal"}) QFile::remove(copy + QLatin1String(suffix));  // left by a move cut short
    try {
        exportCopy(db, copy, key, kFilePageSize);
    } catch (const DbError&) {
        logCaught(QStringLiteral("moving '%1' to today's pages").arg(path));
        return false;  // the file stays as it was; the next open tries again
    }
    if (::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(copy);
        return false;
    }
    syncFolder(path);
    return true;
}

} // namespace

void exportCopy(Database db, const QString& target, const QString& key, int pageSize) {
    if (!db.isOpen()) throw DbError(SQLITE_MISUSE, QStringLiteral("The database is not open."));
    if (QFileInfo(target).size() > 0) throw DbError(SQLITE_CANTOPEN, QStringLiteral("The file '%1' is there already.").arg(target));
    const QString schema = QStringLiteral("export_copy");
    const auto removeCopy = [&] {
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) QFile::remove(target + QLatin1String(suffix));
    };
    removeCopy();
    bool whole = false;
    const auto cleanUp = qScopeGuard([&] {
        if (!whole) removeCopy();
    });
    {  // an attach makes no file when the connection was opened without leave to create
        const int fd = createNewFile(target);
        if (fd < 0) throw DbError(SQLITE_CANTOPEN, QStringLiteral("Could not make '%1'.").arg(target));
        ::close(fd);
    }
    attachAt(db, target, schema, rawKeyText(key), pageSize);
    const auto detach = qScopeGuard([&] { db.tryExec(QStringLiteral("DETACH DATABASE ") + schema); });
    db.execScript(QStringLiteral("PRAGMA %1.cipher_page_size = %2").arg(schema).arg(pageSize));
    db.scalar(QStringLiteral("SELECT sqlcipher_export('%1')").arg(schema));
    // The engine's copy leaves the layout version behind, and counts its schema changes anew: the copy
    // takes the file's counter too, so that it stands to the layout stamp recorded in it as the file does.
    const qint64 version = db.scalar(QStringLiteral("PRAGMA main.user_version")).toLongLong();
    db.exec(QStringLiteral("PRAGMA %1.user_version = %2").arg(schema).arg(version));
    const qint64 counter = db.scalar(QStringLiteral("PRAGMA main.schema_version")).toLongLong();
    db.exec(QStringLiteral("PRAGMA %1.schema_version = %2").arg(schema).arg(counter));

    // The copy must hold what the file holds before anything relies on it.
    const QString entries = QStringLiteral("SELECT group_concat(type || ':' || name, ',') FROM (SELECT type, name FROM %1.sqlite_master "
                                           "WHERE name NOT LIKE 'sqlite_autoindex%' ORDER BY type, name)");
    bool same = db.scalar(entries.arg(QStringLiteral("main"))) == db.scalar(entries.arg(schema)) &&
                db.scalar(QStringLiteral("PRAGMA %1.user_version").arg(schema)).toLongLong() == version &&
                db.scalar(QStringLiteral("PRAGMA %1.schema_version").arg(schema)).toLongLong() == counter;
    QStringList tables;
    for (Recordset rs = db.query(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table'")); rs.next();)
        tables << rs.text(0);
    for (const QString& t : tables) {
        if (!same) break;
        const QString count = QStringLiteral("SELECT count(*) FROM %1.") + Database::quoteIdentifier(t);
        same = db.scalar(count.arg(QStringLiteral("main"))).toLongLong() == db.scalar(count.arg(schema)).toLongLong();
    }
    if (!same) throw DbError(SQLITE_CORRUPT, QStringLiteral("The copy of '%1' did not match it; it was not used.").arg(db.path()));
    whole = true;
}

Database openChecked(const QString& path, const QString& key, const std::function<void()>& pulse) {
    return openChecked(path, key, DeskWait{QDeadlineTimer(kReadWaitMs), pulse});
}

Database openChecked(const QString& path, const QString& key, const DeskWait& wait) {
    requireLocalDisk(QFileInfo(path).absolutePath());
    // Each step that meets another desk's hold (its save, or its own opening moving the file to
    // today's pages or renewing its key) waits until the one deadline, the window painting.
    const auto waiting = [&wait](Database& opened) { opened.c_->opening = &wait; };
    // The file under the name is another desk's copy now: this open starts again on it.
    const auto again = [&wait, &path](Database& opened) {
        opened.c_->refused = true;
        opened.close();
        if (wait.deadline.hasExpired()) throw DbError(SQLITE_BUSY, busyText(false));
        logCaught(QStringLiteral("'%1' was moved into place by another desk while it was opened").arg(path));
    };
    for (;;) {
        // Read before the open, which starts a log beside the file.
        const bool stampedClean = closedCleanSinceCheck(path);
        const bool clean = wait.checked || wait.checkedEarlier || stampedClean;
        Database db = Database::openFile(path, key, false, &wait);
        waiting(db);
        // The quick check reads every page, and reading a page checks its authentication code: a file
        // that fails is closed before anything is written to it. It reads through a small page cache:
        // the pages it reads once are no cause to hold a year's file in memory.
        // A file cut short within its last page passes the check (the engine reads by whole pages).
        QString verdict = QStringLiteral("ok");
        try {
            const qint64 pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
            if (!(pageSize > 0 && QFileInfo(path).size() % pageSize == 0)) {
                verdict = QStringLiteral("a part of a page");
            } else if (!clean) {
                db.execScript(QStringLiteral("PRAGMA cache_size = -%1").arg(kCheckCacheKiB));
                // The engine checks a whole tree in one step that no progress handler breaks into:
                // the check runs on a thread of its own, this one pulsing until it ends. What it
                // waits for there (another desk's hold) is waited for without the pulse, which
                // belongs to this thread.
                const auto check = [&db] { return db.scalar(QStringLiteral("PRAGMA quick_check(1)")).toString(); };
                if (!wait.pulse) {
                    verdict = check();
                } else {
                    const DeskWait quiet{wait.deadline, {}};
                    db.c_->opening = &quiet;
                    std::future<QString> checked = std::async(std::launch::async, check);
                    while (checked.wait_for(std::chrono::milliseconds(40)) != std::future_status::ready) {
                        try {
                            wait.pulse();
                        } catch (...) {
                            logCaught(QStringLiteral("a pulse while a file was checked"));
                        }
                    }
                    waiting(db);
                    verdict = checked.get();
                }
                db.execScript(QStringLiteral("PRAGMA cache_size = -%1").arg(kPageCacheKiB));
            }
        } catch (const DbError& e) {
            // Only the file's own fault is damage: a full or read-only disk, or memory run short, is
            // said as it is.
            if (isBusy(e.code()) || e.code() == SQLITE_FULL || e.code() == SQLITE_READONLY || e.code() == SQLITE_NOMEM) throw;
            verdict = e.message();
        }
        // Asked of the handle as it stands: a failed read of the check put it aside.
        if (movedAway(db.c_->db)) {
            again(db);
            continue;
        }
        if (verdict != QLatin1String("ok")) {
            // The log beside it is left as it is: a backup, or the log's removal, can still mend it.
            db.c_->refused = true;
            db.close();
            if (checkShortOfMemory(verdict)) throw DbError(SQLITE_NOMEM, memoryText());
            throw DbError(SQLITE_CORRUPT, damagedText(path));
        }
        if (filePageSize(db) != kFilePageSize) {
            {
                const WorkPulse working(db, wait.pulse);
                movePagesAlone(db, key);
            }
            db.close();
            db = Database::openFile(path, key, false, &wait);  // today's pages, or the older ones while another desk has it open
            waiting(db);
        }
        // Write-ahead log: readers (a report, a snapshot) never hold up a save, and a save never holds up
        // a reader. The mode stays with the file; switching needs a moment when no other desk reads it,
        // so a busy file is switched at a later open.
        const auto wal = [&db] {
            return db.scalar(QStringLiteral("PRAGMA journal_mode")).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
        };
        const bool hadLog = wal();
        if (!hadLog) {
            // Tried without waiting inside the engine, each try on the file still under the name: a
            // switch that waited through another desk's move would give the file that is gone a log
            // under the new one's name.
            const QDeadlineTimer until = std::min(wait.deadline, QDeadlineTimer(kReadWaitMs));
            bool moved = false;
            db.c_->opening = nullptr;
            db.c_->waitCapMs = 0;
            // The pragma answers with the mode the file has after it.
            const auto switched = [h = db.handle()] {
                QByteArray mode;
                sqlite3_exec(h, "PRAGMA journal_mode = WAL", [](void* out, int, char** values, char**) {
                    if (values && values[0]) *static_cast<QByteArray*>(out) = QByteArray(values[0]).toLower();
                    return 0;
                }, &mode, nullptr);
                return mode == "wal";
            };
            for (;;) {
                if ((moved = movedAway(db.handle()))) break;
                if (switched() || until.hasExpired()) break;
                if (wait.pulse) wait.pulse();
                sqlite3_sleep(20);
            }
            db.c_->waitCapMs = -1;
            db.c_->opening = &wait;
            if (moved) {
                again(db);
                continue;
            }
        }
        // A desk that opened the file before it kept a log holds no lock to tell of it: a re-key waits
        // for an open after the switch.
        if (hadLog && db.c_->olderKey) {
            rekeyAlone(db.handle(), rawKeyText(key));
            db.close();
            db = Database::openFile(path, key, false, &wait);  // the stretched key, if still needed, is made already
            waiting(db);
        }
        if (movedAway(db.handle())) {
            again(db);
            continue;
        }
        // The log is taken up at the first read: from then on the connection's lock on the file tells
        // every other desk that it has the file open (openAlone).
        db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        db.c_->opening = nullptr;
        // What this open leaves of the file and its log is what the check passed, written by the
        // engine alone.
        db.c_->leftLog = logState(path);
        if ((stampedClean || !wait.checkedEarlier) && statFile(path, &db.c_->left)) db.c_->checked = true;
        return db;
    }
}

int filePageSize(Database db) { return db.scalar(QStringLiteral("PRAGMA page_size")).toInt(); }

void Database::Conn::reopen() {
    Database fresh = Database::openFile(path, key, false, nullptr);
    std::swap(db, fresh.c_->db);
    sqlite3_busy_handler(db, &Conn::busyWait, this);
    olderKey = fresh.c_->olderKey;
    broken = false;
}

Database openAlone(const QString& path, const QString& key) {
    Database db = Database::open(path, key);
    if (!holdsAlone(db.handle())) db.close();
    return db;
}

Database createLike(const QString& path, const QString& key, Database model) {
    if (QFileInfo(path).size() > 0) throw DbError(SQLITE_CANTOPEN, QStringLiteral("The file '%1' is there already.").arg(path));
    const int pageSize = filePageSize(model);
    Database db = Database::open(path, key, true);
    // Nothing is written yet: the pages may still change.
    if (pageSize != kFilePageSize) db.execScript(QStringLiteral("PRAGMA cipher_page_size = %1").arg(pageSize));
    return db;
}

void Database::attach(const QString& path, const QString& schema, const QString& key) {
    requireIdentifier(schema);
    // Opening it first proves the key, brings a file keyed the earlier way to the raw key and one
    // with the older pages to today's when nobody else has it open.
    int pageSize = 0;
    {
        Database other = Database::open(path, key);
        pageSize = filePageSize(other);
        if (pageSize != kFilePageSize && movePagesAlone(other, key)) pageSize = kFilePageSize;
        // The attached file's folder is held by this connection from here on, as its own is.
        c_->holds.insert(c_->holds.end(), other.c_->holds.begin(), other.c_->holds.end());
    }
    attachAt(*this, path, schema, rawKeyText(key), pageSize);
    c_->attached.push_back(path);
}

// Makes a rename or removal in `path`'s folder last through a power cut.
bool dbdetail::syncFolder(const QString& path) {
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace vantrel
