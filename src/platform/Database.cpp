#include "platform/Database.h"
#include "platform/OwnFiles.h"

#include "platform/SearchPatterns.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "platform/LikeUtf8.h"
#include "platform/LocalDisk.h"
#include "platform/SharedFiles.h"
#include "platform/TextPool.h"

#include <sodium.h>
#include <sqlcipher/sqlite3.h>

#include <QAnyStringView>
#include <QAtomicInt>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QtEndian>
#include <QMutex>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QUtf8StringView>

#include <QDir>

#include <algorithm>
#include <cstdio>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <functional>
#include <future>
#include <chrono>
#include <limits>
#include <list>
#include <map>
#include <optional>

namespace vantrel {

namespace {
constexpr int kReadWaitMs = 5000;
constexpr int kSaveWaitFactor = 6;  // a save waits six times as long as a read: 30 s by default
constexpr int kPageCacheKiB = 65536;
constexpr int kCheckCacheKiB = 2048;

// A file the program checked in full and then closed cleanly (its log emptied into it and gone)
// is left a stamp beside it: which file it is on the disk, its size and when it last changed. An
// open that finds the file still as stamped and no log beside it skips the full check, so the
// check's price is paid once per change made outside a clean close, not at every open.
QString stampPath(const QString& path) {
    const QFileInfo f(path);
    return f.dir().filePath(QLatin1Char('.') + f.fileName() + QStringLiteral(".checked"));
}

bool statFile(const QString& path, struct stat* st) { return ::stat(QFile::encodeName(path).constData(), st) == 0; }

QByteArray stampOf(const struct stat& st) {
    return QByteArray::number(quint64(st.st_dev)) + ' ' + QByteArray::number(quint64(st.st_ino)) + ' ' +
           QByteArray::number(qint64(st.st_size)) + ' ' + QByteArray::number(qint64(st.st_ctim.tv_sec)) + '.' +
           QByteArray::number(qint64(st.st_ctim.tv_nsec)) + ' ' + QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' +
           QByteArray::number(qint64(st.st_mtim.tv_nsec));
}

bool logLeft(const QString& path) {
    return QFileInfo::exists(path + QStringLiteral("-wal")) || QFileInfo::exists(path + QStringLiteral("-journal"));
}

// Stamps `path` after its last connection closed, when it is the file that was checked and no log
// is left. A change to a file always moves its change time to the clock's current tick, so the stamp
// waits until the tick of the file's last change has passed: a change right after it cannot then
// leave the same time behind.
void stampCleanClose(const QString& path, dev_t dev, ino_t ino) {
    struct stat st{};
    if (logLeft(path) || !statFile(path, &st) || st.st_dev != dev || st.st_ino != ino) return;
    for (int waited = 0; waited < 100; ++waited) {
        timespec now{};
        clock_gettime(CLOCK_REALTIME_COARSE, &now);
        if (now.tv_sec > st.st_ctim.tv_sec || (now.tv_sec == st.st_ctim.tv_sec && now.tv_nsec > st.st_ctim.tv_nsec)) break;
        ::usleep(1000);
    }
    if (!statFile(path, &st) || logLeft(path)) return;
    const QString stamp = stampPath(path), part = stamp + QStringLiteral(".part");
    QFile f(part);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;  // a read-only folder: the next open checks in full
    const bool written = f.write(stampOf(st)) > 0 && f.flush();
    f.close();
    if (!written || ::rename(QFile::encodeName(part).constData(), QFile::encodeName(stamp).constData()) != 0) QFile::remove(part);
}

} // namespace

bool closedCleanSinceCheck(const QString& path) {
    struct stat st{};
    if (logLeft(path) || !statFile(path, &st)) return false;
    QFile f(stampPath(path));
    return f.open(QIODevice::ReadOnly) && f.read(256) == stampOf(st);
}

// ---------------------------------------------------------------------------------------------
struct Database::Conn {
    sqlite3* db = nullptr;
    QString path;
    QString key;  // the password it was opened under, for another connection to the file (opener)
    int savepointSeq = 0;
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
    // Set when the file passed the full check (or was stamped clean after one) at this open.
    bool checked = false;
    dev_t checkedDev = 0;
    ino_t checkedIno = 0;
    ~Conn() {
        clearIdle();
        if (db) sqlite3_close_v2(db);
        if (checked) stampCleanClose(path, checkedDev, checkedIno);
    }
};

struct Recordset::Impl {
    std::shared_ptr<Database::Conn> conn;   // keeps the connection alive while rows are read
    sqlite3_stmt* stmt = nullptr;
    QByteArray sql;
    QHash<QString, int> names;               // lower-case name -> index
    QHash<QString, int> written;             // name as written -> the index its lower case finds
    QStringList columnNames;
    // Per column, the last text read: a long list repeats values row after row, and a repeat is
    // handed out shared instead of decoded and allocated again.
    std::vector<QString> lastText;
    bool hasRow = false;
    bool done = false;
    ~Impl() {
        if (stmt) conn->giveBack(sql, stmt);
    }
};

namespace {

int bindValue(sqlite3_stmt* stmt, int index, const QVariant& v) {
    if (!v.isValid() || v.isNull()) return sqlite3_bind_null(stmt, index);
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return sqlite3_bind_int64(stmt, index, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(stmt, index, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob64(stmt, index, b.constData(), static_cast<sqlite3_uint64>(b.size()),
                                   SQLITE_TRANSIENT);
    }
    case QMetaType::QDate: {
        const QByteArray t = v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
        return sqlite3_bind_text(stmt, index, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QDateTime: {
        const QByteArray t =
            v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        return sqlite3_bind_text(stmt, index, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        return sqlite3_bind_text(stmt, index, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
    }
}

QVariant columnValue(sqlite3_stmt* stmt, int i) {
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                          sqlite3_column_bytes(stmt, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)),
                                   sqlite3_column_bytes(stmt, i)));
    default:
        return QVariant();
    }
}

bool digitsAt(const char* p, int count) {
    for (int k = 0; k < count; ++k)
        if (p[k] < '0' || p[k] > '9') return false;
    return true;
}
int twoDigits(const char* p) { return (p[0] - '0') * 10 + (p[1] - '0'); }
// "yyyy-MM-dd" at p (at least ten bytes there).
bool isoDayAt(const char* p) { return digitsAt(p, 4) && p[4] == '-' && digitsAt(p + 5, 2) && p[7] == '-' && digitsAt(p + 8, 2); }
QDate isoDay(const char* p) { return QDate(twoDigits(p) * 100 + twoDigits(p + 2), twoDigits(p + 5), twoDigits(p + 8)); }

// The search-pattern match as an SQL function: search_pattern(pattern, value).
void searchPatternFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString pattern = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])));
    const QString value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[1])));
    sqlite3_result_int(ctx, searchPatternMatch(value, pattern) ? 1 : 0);
}

// LIKE with case ignored for every letter: like(pattern, value[, escape]).
void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    char32_t escape = 0;
    if (argc == 3) {
        const QString e = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[2])));
        if (e.toUcs4().size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = e.toUcs4().front();
    }
    const char* pattern = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int patternBytes = sqlite3_value_bytes(argv[0]);
    const char* value = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const int valueBytes = sqlite3_value_bytes(argv[1]);
    sqlite3_result_int(ctx, likeMatchUtf8(pattern, patternBytes, value, valueBytes, escape) ? 1 : 0);
}

// casefold(text): the text folded as LIKE folds it (for indexes a typed prefix can use).
void casefoldFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const char* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    std::string folded = casefoldUtf8(text, sqlite3_value_bytes(argv[0]));
    sqlite3_result_text64(ctx, folded.data(), folded.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// The program's rounding as an SQL function, so that set-based statements round as the C++ code
// does: vround(x, digits), half away from zero; NULL in, NULL out.
void vroundFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_double(ctx, roundHalfAway(sqlite3_value_double(argv[0]), sqlite3_value_int(argv[1])));
}

// paise_sum(x): the sum of each row's amount in whole paise (rounded as money::roundedPaise), added
// as integers, so a book sum of any length is exact. NULL rows are passed over and no row at all
// gives NULL, as SUM does; a total or a row beyond what an integer of paise holds fails the
// statement rather than giving a wrong figure.
struct PaiseSum {
    qint64 total;
    bool any;
};

// One row's amount in whole paise, as paise_sum adds it; empty when no integer of paise holds it.
std::optional<qint64> rowPaise(sqlite3_value* value, int type) {
    if (type == SQLITE_INTEGER) {
        qint64 p = 0;
        if (__builtin_mul_overflow(sqlite3_value_int64(value), qint64{100}, &p)) return std::nullopt;
        return p;
    }
    return money::roundedPaise(sqlite3_value_double(value));
}

void paiseSumStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int type = sqlite3_value_numeric_type(argv[0]);
    if (type == SQLITE_NULL) return;
    auto* s = static_cast<PaiseSum*>(sqlite3_aggregate_context(ctx, sizeof(PaiseSum)));
    if (!s) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    const std::optional<qint64> paise = rowPaise(argv[0], type);
    if (!paise || __builtin_add_overflow(s->total, *paise, &s->total)) {
        sqlite3_result_error(ctx, "paise_sum: the amounts are too large to add up exactly", -1);
        return;
    }
    s->any = true;
}

// paise(x): one amount in whole paise, as paise_sum counts it (NULL stays NULL); an amount beyond
// what an integer of paise holds fails the statement.
void paiseFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const int type = sqlite3_value_numeric_type(argv[0]);
    if (type == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::optional<qint64> paise = rowPaise(argv[0], type);
    if (!paise) {
        sqlite3_result_error(ctx, "paise: the amount is too large to hold exactly", -1);
        return;
    }
    sqlite3_result_int64(ctx, *paise);
}

void paiseSumFinal(sqlite3_context* ctx) {
    auto* s = static_cast<PaiseSum*>(sqlite3_aggregate_context(ctx, 0));
    if (!s || !s->any) sqlite3_result_null(ctx);
    else sqlite3_result_int64(ctx, s->total);
}

// What sqlite3_prepare leaves after the first statement may hold only blanks, comments and
// semicolons; anything else is a second statement that would silently never run.
bool onlyBlanksAfter(const char* tail, const char* end) {
    const char* p = tail;
    while (p < end) {
        const char c = *p;
        if (c == ';' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            ++p;
        } else if (c == '-' && p + 1 < end && p[1] == '-') {
            while (p < end && *p != '\n') ++p;
        } else if (c == '/' && p + 1 < end && p[1] == '*') {
            p += 2;
            while (p + 1 < end && !(p[0] == '*' && p[1] == '/')) ++p;
            p = p + 1 < end ? p + 2 : end;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

// ---- keys ----------------------------------------------------------------------------------------
namespace {

const bool& sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw DbError(SQLITE_ERROR, QStringLiteral("The key library could not start."));
    return ready;
}

QByteArray keyText(const unsigned char* key, size_t size) {
    return "x'" + QByteArray(reinterpret_cast<const char*>(key), static_cast<qsizetype>(size)).toHex() + "'";
}

// The program's own salt: the key must be known before a new file exists; the engine still gives
// every file its own random salt for the page authentication keys.
const unsigned char kSalt[crypto_pwhash_SALTBYTES] = {'V', 'a', 'n', 't', 'r', 'e', 'l', ' ',
                                                       'd', 'a', 't', 'a', 'k', 'e', 'y', '1'};

// Keys made once per password per process, found by a hash of the password (never the password).
QByteArray cachedKey(const QString& password, char kind, const std::function<QByteArray(const QByteArray&)>& make) {
    static QMutex mutex;
    static QHash<QByteArray, QByteArray> keys;
    sodiumReady();
    const QByteArray p = password.toUtf8();
    QByteArray id(crypto_generichash_BYTES, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char*>(id.data()), static_cast<size_t>(id.size()),
                       reinterpret_cast<const unsigned char*>(p.constData()), static_cast<unsigned long long>(p.size()),
                       nullptr, 0);
    id += kind;
    QMutexLocker lock(&mutex);
    const auto it = keys.constFind(id);
    if (it != keys.constEnd()) return it.value();
    const QByteArray text = make(p);
    keys.insert(id, text);
    return text;
}

// A password a user sets is stretched with Argon2id (the login hash's interactive limits):
// memory-hard, so each guess at a stolen file costs at least what the engine's own stretching cost.
QByteArray stretchedKeyText(const QString& password) {
    return cachedKey(password, 's', [](const QByteArray& p) {
        unsigned char key[32];
        if (crypto_pwhash(key, sizeof key, p.constData(), static_cast<unsigned long long>(p.size()), kSalt,
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                          crypto_pwhash_ALG_ARGON2ID13) != 0)
            throw DbError(SQLITE_NOMEM, QStringLiteral("Out of memory while preparing a database key."));
        const QByteArray text = keyText(key, sizeof key);
        sodium_memzero(key, sizeof key);
        return text;
    });
}

// A password the program ships with is no secret: stretching it would only cost every start its
// time and memory. Its key is a keyed hash, so it still differs from any other program's.
QByteArray shippedKeyText(const QString& password) {
    return cachedKey(password, 'h', [](const QByteArray& p) {
        unsigned char key[32];
        crypto_generichash(key, sizeof key, reinterpret_cast<const unsigned char*>(p.constData()),
                           static_cast<unsigned long long>(p.size()), kSalt, sizeof kSalt);
        const QByteArray text = keyText(key, sizeof key);
        sodium_memzero(key, sizeof key);
        return text;
    });
}

} // namespace

QByteArray rawKeyText(const QString& password) {
    return isShippedPassword(password) ? shippedKeyText(password) : stretchedKeyText(password);
}

namespace {

QString busyText(bool writing) {
    return writing ? QStringLiteral("Another desk is busy with this company and did not finish in time. "
                                    "The entry was not saved: save it again in a moment.")
                   : QStringLiteral("Another desk is busy with this company and did not finish in time. "
                                    "Try again in a moment.");
}

bool isBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY; }

// Whether the file the handle reads is no longer the one under its name: another desk moved a copy
// into its place (today's pages) while this handle waited for it.
bool movedAway(sqlite3* db) {
    int moved = 0;
    return db && sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

// Opens a handle and keys it; true when the schema can be read, which is what proves the key. The
// page sizes are tried in turn on the one handle (a raw key costs nothing to give again, and the
// handle keeps reading the file it opened).
bool openKeyed(const QString& path, int flags, const QByteArray& key, std::initializer_list<int> pageSizes,
               sqlite3** out, int* rc, const DeskWait& wait) {
    *rc = sqlite3_open_v2(QFile::encodeName(path).constData(), out, flags, nullptr);
    if (*rc != SQLITE_OK) return false;
    // The key check below reads the file: it waits for another process's commit like any read, in
    // short tries with the wait's pulse between them (the engine's own wait would hold the window
    // still). A file another desk moved away meanwhile is not read at all: the engine would take the
    // new file's journal, under the same name, for the old one's.
    sqlite3_busy_timeout(*out, 0);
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
    for (const int size : pageSizes) {
        // Keyed afresh for each size: a read that failed leaves the engine's cipher in an error state
        // that a new page size alone does not clear.
        *rc = sqlite3_key(*out, key.constData(), static_cast<int>(key.size()));
        if (*rc != SQLITE_OK) return false;
        *rc = sqlite3_exec(*out, QByteArray("PRAGMA cipher_page_size = " + QByteArray::number(size)).constData(), nullptr, nullptr, nullptr);
        if (*rc != SQLITE_OK) return false;
        if (readSchema() == SQLITE_OK) return true;
        if (*rc != SQLITE_NOTADB && *rc != SQLITE_CORRUPT) return false;
    }
    return false;
}

// The page size of a log left beside `path`: a rollback journal a process did not finish, or a
// write-ahead log; 0 when there is none. Both keep it in a header the key does not cover. Read at
// another size first, the engine would play the journal back at the wrong size and crash.
int pageSizeOfLeftLog(const QString& path) {
    QFile journal(path + QStringLiteral("-journal"));
    if (journal.open(QIODevice::ReadOnly)) {
        const QByteArray h = journal.read(28);
        if (h.size() == 28 && h.startsWith(QByteArrayView("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8)))
            return static_cast<int>(qFromBigEndian<quint32>(h.constData() + 24));
    }
    QFile wal(path + QStringLiteral("-wal"));
    if (wal.open(QIODevice::ReadOnly)) {
        const QByteArray h = wal.read(32);
        const quint32 magic = h.size() == 32 ? qFromBigEndian<quint32>(h.constData()) : 0;
        if (magic == 0x377f0682 || magic == 0x377f0683) return static_cast<int>(qFromBigEndian<quint32>(h.constData() + 8));
    }
    return 0;
}

void closeHandle(sqlite3** db) {
    sqlite3_close_v2(*db);
    *db = nullptr;
}

QString damagedText(const QString& path) {
    return QStringLiteral("The file '%1' is damaged or is not a database of this program. It was left as it is: "
                          "restore it from a backup.").arg(QDir::toNativeSeparators(path));
}

// Under a password of the program's own nobody typed a wrong one: the file is at fault.
QString refusedKeyText(const QString& path, const QString& key) {
    if (isShippedPassword(key)) return damagedText(path);
    return QStringLiteral("Not a valid password, or ") + damagedText(path).replace(0, 1, QLatin1Char('t'));
}

// Whether the engine may write `path` (and make its log beside it): the file, when it is there, and
// its folder. Asked of the system, which also refuses the administrator a file marked unchangeable
// or a read-only disk.
bool writable(const QString& path, bool exists) {
    const auto refused = [](const QByteArray& p) {
        return ::faccessat(AT_FDCWD, p.constData(), W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EPERM || errno == EROFS);
    };
    return !(exists && refused(QFile::encodeName(path))) && !refused(QFile::encodeName(QFileInfo(path).absolutePath()));
}

// A disk that is full or a file that cannot be written, in plain words: the engine's own ("disk I/O
// error", "unable to open database file") say neither what is wrong nor that nothing was saved.
// `os` is the system's error behind the engine's, consulted only where the engine's is that vague.
struct PlainFailure {
    int code = SQLITE_OK;  // SQLITE_FULL or SQLITE_READONLY; SQLITE_OK for any other failure
    QString text;
};
PlainFailure plainFailure(int rc, int os, const QString& path) {
    const int primary = rc & 0xff;
    const bool vague = primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN;
    if (path.isEmpty()) return {};
    const QString file = QDir::toNativeSeparators(path);
    if (primary == SQLITE_FULL || (vague && (os == ENOSPC || os == EDQUOT || os == EFBIG)))
        return {SQLITE_FULL, QStringLiteral("The disk holding '%1' is full. Nothing was saved: free some space on that disk, "
                                            "then try again.").arg(file)};
    // The engine also says read-only of a file moved away beneath it: only a file the system will not
    // let be written is called so.
    const bool refused = primary == SQLITE_READONLY || primary == SQLITE_PERM ? !writable(path, QFileInfo::exists(path))
                                                                              : vague && (os == EROFS || os == EACCES || os == EPERM);
    if (refused)
        return {SQLITE_READONLY, QStringLiteral("'%1' cannot be written: the file or its folder is read-only. Nothing was "
                                                "saved: make both writable, then try again.").arg(file)};
    return {};
}

[[noreturn]] void throwFailure(sqlite3* db, int rc, const QString& words) {
    const PlainFailure plain = plainFailure(rc, db ? sqlite3_system_errno(db) : 0,
                                            db ? QString::fromUtf8(sqlite3_db_filename(db, "main")) : QString());
    if (plain.code != SQLITE_OK) throw DbError(plain.code, plain.text);
    throw DbError(rc, words);
}

} // namespace

// ---------------------------------------------------------------------------------------------
bool Recordset::next() {
    if (!d || d->done) return false;
    const int rc = sqlite3_step(d->stmt);
    if (rc == SQLITE_ROW) {
        d->hasRow = true;
        return true;
    }
    d->hasRow = false;
    d->done = true;
    if (isBusy(rc)) throw DbError(rc, busyText(false));
    if (rc != SQLITE_DONE) {
        sqlite3* db = sqlite3_db_handle(d->stmt);
        throwFailure(db, rc, QString::fromUtf8(sqlite3_errmsg(db)));
    }
    return false;
}

int Recordset::columnIndex(const QString& column) const {
    if (!d) throw DbError(SQLITE_MISUSE, QStringLiteral("No recordset is open."));
    // The name as the caller writes it is found without lower-casing it (no allocation per read).
    const auto it = d->written.constFind(column);
    if (it != d->written.constEnd()) return it.value();
    const auto lower = d->names.constFind(column.toLower());
    if (lower == d->names.constEnd())
        throw DbError(SQLITE_ERROR, QStringLiteral("Item not found in this collection: %1").arg(column));
    return lower.value();
}

int Recordset::indexOf(const QString& column) const {
    const int i = columnIndex(column);
    if (!d->hasRow) throw DbError(SQLITE_ERROR, QStringLiteral("No current record."));
    return i;
}

int Recordset::checkedIndex(int index) const {
    if (!d || !d->hasRow || index < 0 || index >= columnCount())
        throw DbError(SQLITE_RANGE, QStringLiteral("Column %1 is out of range.").arg(index));
    return index;
}

bool Recordset::hasColumn(const QString& column) const {
    return d && d->names.contains(column.toLower());
}
int Recordset::columnCount() const { return d ? static_cast<int>(d->columnNames.size()) : 0; }
QString Recordset::columnName(int index) const { return d ? d->columnNames.value(index) : QString(); }

bool Recordset::isNull(const QString& column) const { return isNull(indexOf(column)); }
bool Recordset::isNull(int index) const { return sqlite3_column_type(d->stmt, checkedIndex(index)) == SQLITE_NULL; }
QVariant Recordset::value(const QString& column) const { return columnValue(d->stmt, indexOf(column)); }
QVariant Recordset::value(int index) const { return columnValue(d->stmt, checkedIndex(index)); }
QString Recordset::text(const QString& column) const { return text(indexOf(column)); }
// The cell is read through its value: one look-up of the column instead of one per question asked
// of it (kind, text, length), which a long list pays on every cell.
QString Recordset::text(int index) const {
    const int i = checkedIndex(index);
    sqlite3_value* v = sqlite3_column_value(d->stmt, i);
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        return QString();
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return QString::number(sqlite3_value_double(v), 'g', 15);
    case SQLITE_BLOB:
        return columnValue(d->stmt, i).toString();
    default:
        break;
    }
    const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    const int n = sqlite3_value_bytes(v);
    if (n == 0) return QStringLiteral("");  // empty, but not Null
    QString& last = d->lastText[static_cast<size_t>(i)];
    // UTF-8 never takes fewer bytes than UTF-16 takes units, so a shorter byte count cannot match.
    if (n >= last.size() && QAnyStringView(QUtf8StringView(p, n)) == QAnyStringView(last)) return last;
    last = QString::fromUtf8(p, n);
    return last;
}
QStringView Recordset::text(int index, TextPool& pool) const {
    const int i = checkedIndex(index);
    sqlite3_value* v = sqlite3_column_value(d->stmt, i);
    if (sqlite3_value_type(v) != SQLITE_TEXT) return pool.add(text(i));
    const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return pool.addUtf8(QByteArrayView(p, sqlite3_value_bytes(v)));
}
double Recordset::number(const QString& column) const { return number(indexOf(column)); }
double Recordset::number(int index) const {
    sqlite3_value* v = sqlite3_column_value(d->stmt, checkedIndex(index));
    const int t = sqlite3_value_type(v);
    if (t == SQLITE_NULL) return 0.0;
    if (t == SQLITE_TEXT) return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v))).trimmed().toDouble();
    return sqlite3_value_double(v);
}
qint64 Recordset::integer(const QString& column) const { return integer(indexOf(column)); }
qint64 Recordset::integer(int index) const {
    sqlite3_value* v = sqlite3_column_value(d->stmt, checkedIndex(index));
    const int t = sqlite3_value_type(v);
    if (t == SQLITE_NULL) return 0;
    // The engine's own conversion: toward zero, held at the ends of the range.
    if (t == SQLITE_FLOAT) return sqlite3_value_int64(v);
    if (t == SQLITE_TEXT) return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v))).trimmed().toLongLong();
    return sqlite3_value_int64(v);
}
QDate Recordset::date(const QString& column) const { return date(indexOf(column)); }
QDate Recordset::date(int index) const {
    const int i = checkedIndex(index);
    // Stored dates are ISO text: read straight from the bytes, the format parser only for anything else.
    sqlite3_value* v = sqlite3_column_value(d->stmt, i);
    if (sqlite3_value_type(v) == SQLITE_TEXT && sqlite3_value_bytes(v) >= 10) {
        const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        if (isoDayAt(p)) return isoDay(p);
    }
    return QDate::fromString(text(i).left(10), QStringLiteral("yyyy-MM-dd"));
}
QDateTime Recordset::dateTime(const QString& column) const { return dateTime(indexOf(column)); }
QDateTime Recordset::dateTime(int index) const {
    const int i = checkedIndex(index);
    if (sqlite3_column_type(d->stmt, i) == SQLITE_TEXT) {
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(d->stmt, i));
        const int n = sqlite3_column_bytes(d->stmt, i);
        if (n == 10 && isoDayAt(p)) return QDateTime(isoDay(p), QTime(0, 0));
        if (n == 19 && isoDayAt(p) && p[10] == ' ' && p[13] == ':' && p[16] == ':' && digitsAt(p + 11, 2) &&
            digitsAt(p + 14, 2) && digitsAt(p + 17, 2)) {
            const QTime t(twoDigits(p + 11), twoDigits(p + 14), twoDigits(p + 17));
            if (t.isValid()) return QDateTime(isoDay(p), t);
        }
    }
    const QString t = text(i);
    QDateTime dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) dt = QDateTime(QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    return dt;
}
QByteArray Recordset::blob(const QString& column) const { return value(column).toByteArray(); }

// ---------------------------------------------------------------------------------------------
Database Database::open(const QString& path, const QString& key, bool create) { return openFile(path, key, create, nullptr); }

Database Database::openFile(const QString& path, const QString& key, bool create, const DeskWait* wait) {
    const QFileInfo file(path);
    if (!create && !file.isFile())
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("Could not find file '%1'.").arg(path));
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
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW : 0);
    const QByteArray raw = key.isEmpty() ? QByteArray() : rawKeyText(key);
    // Without a wait of its own, another desk's hold is waited for as a read waits.
    const DeskWait asRead{QDeadlineTimer(kReadWaitMs), {}};
    const DeskWait& held = wait ? *wait : asRead;
    Database db;
    int rc = SQLITE_OK;
    bool passwordKeyed = false;
    // The handle opens the file under its name and may then wait for another desk's hold; if that
    // desk moved a copy into its place meanwhile, the handle reads a file that is gone: open again.
    for (;;) {
        db.c_ = std::make_shared<Conn>();
        db.c_->path = path;
        db.c_->key = key;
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
        if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) throw DbError(rc, refusedKeyText(path, key));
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
    rc = sqlite3_create_function_v2(db.c_->db, "search_pattern", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                        searchPatternFunction, nullptr, nullptr, nullptr);
    for (const int args : {2, 3})
        if (rc == SQLITE_OK)
            rc = sqlite3_create_function_v2(db.c_->db, "like", args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                            likeFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db.c_->db, "vround", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                        vroundFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db.c_->db, "casefold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                        casefoldFunction, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db.c_->db, "paise_sum", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr,
                                        paiseSumStep, paiseSumFinal, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_create_function_v2(db.c_->db, "paise", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, paiseFunction,
                                        nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) db.fail(rc, QStringLiteral("set up '%1'").arg(path));
    return db;
}

bool isShippedPassword(const QString& password) {
    return password == kShippedDatabasePassword || password == kShippedInfoPassword;
}

namespace {

// A file still under a shipped password's stretched key costs every open the stretching. It gets
// the key of today only while this desk alone has it open: a desk holding it would go on reading
// under the old key and find the file unreadable. Under the write-ahead log every open connection
// holds a shared lock on the file, so the file's exclusive lock, taken without waiting, proves
// there is none. Either way the connection is spent: it is closed afterwards. A re-key cut short
// leaves the file under its old key (the engine writes it in one transaction).
void rekeyAlone(sqlite3* db, const QByteArray& key) {
    sqlite3_busy_timeout(db, 0);
    if (sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE; BEGIN IMMEDIATE; COMMIT;", nullptr, nullptr, nullptr) != SQLITE_OK) return;
    if (movedAway(db)) return;  // another desk's copy stands under the name: it is read at the next open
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
    const auto restore = qScopeGuard([&] {
        sqlite3_exec(db.handle(), QByteArray("PRAGMA cipher_default_page_size = " + before).constData(), nullptr, nullptr, nullptr);
    });
    db.exec(QStringLiteral("ATTACH DATABASE ? AS %1 KEY ?").arg(schema), {path, QString::fromLatin1(rawKey)});
}

// Makes a rename in `path`'s folder last through a power cut.
void syncFolder(const QString& path) {
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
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
    sqlite3_busy_timeout(h, 0);
    if (sqlite3_exec(h, "PRAGMA locking_mode = EXCLUSIVE; BEGIN IMMEDIATE; COMMIT;", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    // Held alone, and still the file under its name: a desk that waited while another one moved the
    // file reads the old one, which must never be put back in the new one's place.
    if (movedAway(h)) return false;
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
    // The engine's copy leaves the layout version behind.
    const qint64 version = db.scalar(QStringLiteral("PRAGMA main.user_version")).toLongLong();
    db.exec(QStringLiteral("PRAGMA %1.user_version = %2").arg(schema).arg(version));

    // The copy must hold what the file holds before anything relies on it.
    const QString entries = QStringLiteral("SELECT group_concat(type || ':' || name, ',') FROM (SELECT type, name FROM %1.sqlite_master "
                                           "WHERE name NOT LIKE 'sqlite_autoindex%' ORDER BY type, name)");
    bool same = db.scalar(entries.arg(QStringLiteral("main"))) == db.scalar(entries.arg(schema)) &&
                db.scalar(QStringLiteral("PRAGMA %1.user_version").arg(schema)).toLongLong() == version;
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
        opened.close();
        if (wait.deadline.hasExpired()) throw DbError(SQLITE_BUSY, busyText(false));
        logCaught(QStringLiteral("'%1' was moved into place by another desk while it was opened").arg(path));
    };
    for (;;) {
        // Read before the open, which starts a log beside the file.
        const bool clean = closedCleanSinceCheck(path);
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
            // Only the file's own fault is damage: a full or read-only disk is said as it is.
            if (isBusy(e.code()) || e.code() == SQLITE_FULL || e.code() == SQLITE_READONLY) throw;
            verdict = e.message();
        }
        if (movedAway(db.handle())) {
            again(db);
            continue;
        }
        if (verdict != QLatin1String("ok")) {
            db.close();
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
        db.c_->opening = nullptr;
        // What this open leaves of the file is what the check passed, written by the engine alone.
        if (struct stat st{}; statFile(path, &st)) {
            db.c_->checked = true;
            db.c_->checkedDev = st.st_dev;
            db.c_->checkedIno = st.st_ino;
        }
        return db;
    }
}

int filePageSize(Database db) { return db.scalar(QStringLiteral("PRAGMA page_size")).toInt(); }

Database createLike(const QString& path, const QString& key, Database model) {
    if (QFileInfo(path).size() > 0) throw DbError(SQLITE_CANTOPEN, QStringLiteral("The file '%1' is there already.").arg(path));
    const int pageSize = filePageSize(model);
    Database db = Database::open(path, key, true);
    // Nothing is written yet: the pages may still change.
    if (pageSize != kFilePageSize) db.execScript(QStringLiteral("PRAGMA cipher_page_size = %1").arg(pageSize));
    return db;
}

TempTablesWork::TempTablesWork(Database& db) : db_(db) {
    static QAtomicInt seq;
    name_ = QStringLiteral("temp_work_%1").arg(seq.fetchAndAddRelaxed(1));
    // Outside a transaction a savepoint begins a deferred one, which locks nothing until the file is
    // read; inside one it nests.
    db_.exec(QStringLiteral("SAVEPOINT ") + name_);
}

TempTablesWork::~TempTablesWork() {
    if (done_) return;
    try {
        db_.exec(QStringLiteral("ROLLBACK TO ") + name_);
        db_.exec(QStringLiteral("RELEASE ") + name_);
    } catch (...) {
        // The engine may already have rolled back after the error that brought us here; a work left
        // open is worth a line.
        if (db_.inTransaction()) logCaught(QStringLiteral("undoing work on temporary tables in '%1'").arg(db_.path()));
    }
}

void TempTablesWork::commit() {
    if (done_) return;
    db_.exec(QStringLiteral("RELEASE ") + name_);
    done_ = true;
}

QString Database::path() const { return c_ ? c_->path : QString(); }
void Database::close() { c_.reset(); }

std::function<Database()> Database::opener() const {
    if (!c_) throw DbError(SQLITE_MISUSE, QStringLiteral("The database is not open."));
    return [path = c_->path, key = c_->key, readWaitMs = c_->readWaitMs] {
        Database db = Database::open(path, key);
        db.setBusyTimeout(readWaitMs);
        return db;
    };
}

sqlite3* Database::handle() const { return c_ ? c_->db : nullptr; }

void Database::fail(int rc, const QString& context) const {
    sqlite3* db = c_ ? c_->db : nullptr;
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    throwFailure(db, rc, context.isEmpty() ? msg : QStringLiteral("%1 (%2)").arg(msg, context));
}

sqlite3_stmt* Database::prepare(const QString& sql, const Params& params, QByteArray* cacheKey) {
    if (!c_) throw DbError(SQLITE_MISUSE, QStringLiteral("The database is not open."));
    const QByteArray s = sql.toUtf8();
    sqlite3_stmt* stmt = c_->take(s);
    if (!stmt) {
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v2(c_->db, s.constData(), static_cast<int>(s.size()), &stmt, &tail);
        if (rc != SQLITE_OK) {
            if (stmt) sqlite3_finalize(stmt);
            fail(rc, sql.simplified().left(200));
        }
        if (!stmt)
            throw DbError(SQLITE_MISUSE, QStringLiteral("There is no statement to run: '%1'").arg(sql.simplified().left(200)));
        if (!onlyBlanksAfter(tail, s.constData() + s.size())) {
            sqlite3_finalize(stmt);
            throw DbError(SQLITE_MISUSE, QStringLiteral("Only one statement may run at a time; refused: %1")
                                             .arg(sql.simplified().left(200)));
        }
    }
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != static_cast<int>(params.size())) {
        c_->giveBack(s, stmt);
        throw DbError(SQLITE_RANGE, QStringLiteral("The statement takes %1 parameters, %2 given: %3")
                                        .arg(expected).arg(params.size()).arg(sql.simplified().left(200)));
    }
    for (int i = 0; i < expected; ++i) {
        const int rc = bindValue(stmt, i + 1, params[static_cast<size_t>(i)]);
        if (rc != SQLITE_OK) {
            c_->giveBack(s, stmt);
            fail(rc, QStringLiteral("parameter %1 of %2").arg(i + 1).arg(sql.simplified().left(200)));
        }
    }
    *cacheKey = s;
    return stmt;
}

int Database::exec(const QString& sql, const Params& params) {
    QByteArray key;
    sqlite3_stmt* stmt = prepare(sql, params, &key);
    // BEGIN and COMMIT count as read-only to the engine, but they take and write a save.
    if (key.startsWith("BEGIN IMMEDIATE") || key.startsWith("BEGIN EXCLUSIVE")) c_->inWriteTransaction = true;
    const bool writes = !sqlite3_stmt_readonly(stmt) || c_->inWriteTransaction;
    c_->stepWrites = !sqlite3_stmt_readonly(stmt);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    c_->stepWrites = false;
    if (sqlite3_get_autocommit(c_->db)) c_->inWriteTransaction = false;
    const int changes = sqlite3_changes(c_->db);
    if (rc != SQLITE_DONE) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(c_->db));
        const PlainFailure plain = plainFailure(rc, sqlite3_system_errno(c_->db), c_->path);
        c_->giveBack(key, stmt);
        if (isBusy(rc)) throw DbError(rc, busyText(writes));
        if (plain.code != SQLITE_OK) throw DbError(plain.code, plain.text);
        throw DbError(rc, QStringLiteral("%1 (%2)").arg(msg, sql.simplified().left(200)));
    }
    c_->giveBack(key, stmt);
    return changes;
}

void Database::execScript(const QString& sql) {
    if (!c_) throw DbError(SQLITE_MISUSE, QStringLiteral("The database is not open."));
    char* err = nullptr;
    const int rc = sqlite3_exec(c_->db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : QString();
        sqlite3_free(err);
        throwFailure(c_->db, rc, msg);
    }
}

bool Database::tryExec(const QString& sql, const Params& params) {
    try {
        exec(sql, params);
        return true;
    } catch (const DbError&) {
        return false;
    }
}

Recordset Database::query(const QString& sql, const Params& params) {
    Recordset rs;
    rs.d = std::make_shared<Recordset::Impl>();
    rs.d->conn = c_;
    rs.d->stmt = prepare(sql, params, &rs.d->sql);
    const int n = sqlite3_column_count(rs.d->stmt);
    for (int i = 0; i < n; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(rs.d->stmt, i));
        rs.d->columnNames << name;
        const QString lower = name.toLower();
        if (!rs.d->names.contains(lower)) rs.d->names.insert(lower, i);
        if (!rs.d->written.contains(name)) rs.d->written.insert(name, rs.d->names.value(lower));
    }
    rs.d->lastText.resize(static_cast<size_t>(n));
    return rs;
}

QVariant Database::scalar(const QString& sql, const Params& params) {
    Recordset rs = query(sql, params);
    if (!rs.next() || rs.columnCount() == 0) return QVariant();
    return rs.value(0);
}

qint64 Database::lastInsertId() const { return c_ ? sqlite3_last_insert_rowid(c_->db) : 0; }

void Database::setBusyTimeout(int ms) {
    if (c_) c_->readWaitMs = ms;
}

int Database::saveWaitMs() const { return c_ ? c_->readWaitMs * kSaveWaitFactor : kReadWaitMs * kSaveWaitFactor; }

void Database::rekey(const QString& newKey) {
    if (!c_) throw DbError(SQLITE_MISUSE, QStringLiteral("The database is not open."));
    if (newKey.isEmpty()) throw DbError(SQLITE_MISUSE, QStringLiteral("A database is never left without a password."));
    const QByteArray k = rawKeyText(newKey);
    c_->clearIdle();
    const int rc = sqlite3_rekey(c_->db, k.constData(), static_cast<int>(k.size()));
    if (rc != SQLITE_OK) fail(rc, QStringLiteral("change the password of '%1'").arg(c_->path));
    c_->key = newKey;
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
    }
    attachAt(*this, path, schema, rawKeyText(key), pageSize);
}

void Database::insert(const QString& table, const ColumnValues& values) {
    requireIdentifier(table);
    if (values.empty()) {
        exec(QStringLiteral("INSERT INTO \"%1\" DEFAULT VALUES").arg(table));
        return;
    }
    QString cols, marks;
    Params params;
    params.reserve(values.size());
    for (const auto& [column, value] : values) {
        requireIdentifier(column);
        if (!params.empty()) {
            cols += QLatin1Char(',');
            marks += QLatin1Char(',');
        }
        cols += QLatin1Char('"') + column + QLatin1Char('"');
        marks += QLatin1Char('?');
        params.push_back(value);
    }
    exec(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(table, cols, marks), params);
}

qint64 numberAfter(const QVariant& highest, const QString& table, const QString& column) {
    qint64 top = 0;
    if (highest.typeId() == QMetaType::LongLong) {
        top = highest.toLongLong();
    } else if (!highest.isNull()) {
        // A figure that no integer holds has no next number; checked before it is converted.
        const double d = highest.toDouble();
        top = std::fabs(d) < 9.2e18 ? static_cast<qint64>(d) : std::numeric_limits<qint64>::max();
    }
    if (top == std::numeric_limits<qint64>::max())
        throw DbError(SQLITE_FULL, QStringLiteral("The highest %1 of %2 has no number after it.").arg(column, table));
    return top + 1;
}

qint64 Database::nextNumber(const QString& table, const QString& column) {
    requireIdentifier(table);
    requireIdentifier(column);
    return numberAfter(scalar(QStringLiteral("SELECT MAX(%1) FROM \"%2\"").arg(column, table)), table, column);
}

bool Database::isPlainIdentifier(const QString& name) {
    if (name.isEmpty() || name.size() > 128) return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        if (!letter && !(i > 0 && c >= u'0' && c <= u'9')) return false;
    }
    return true;
}

void Database::requireIdentifier(const QString& name) {
    if (!isPlainIdentifier(name))
        throw DbError(SQLITE_MISUSE, QStringLiteral("'%1' is not a plain table or column name.").arg(name));
}

bool Database::inTransaction() const { return c_ && sqlite3_get_autocommit(c_->db) == 0; }

bool Database::tableExists(const QString& table) {
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name = ? COLLATE NOCASE"),
                  {table}).toLongLong() > 0;
}

QString Database::quoteIdentifier(const QString& name) {
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QStringList Database::columns(const QString& table) {
    QStringList out;
    Recordset rs = query(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(table)));
    while (rs.next()) out << rs.text(QStringLiteral("name"));
    return out;
}

bool ColumnInfo::textAffinity() const {
    // The engine's rule: INT first, then CHAR, CLOB or TEXT.
    const QString t = type.toUpper();
    return !t.contains(QLatin1String("INT")) &&
           (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")));
}

std::vector<ColumnInfo> Database::columnInfo(const QString& table, const QString& schema) {
    requireIdentifier(schema);
    std::vector<ColumnInfo> cols;
    {
        Recordset rs = query(QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, quoteIdentifier(table)));
        while (rs.next()) {
            ColumnInfo c;
            c.name = rs.text(QStringLiteral("name"));
            c.type = rs.text(QStringLiteral("type"));
            if (!rs.isNull(QStringLiteral("dflt_value"))) c.defaultValue = rs.text(QStringLiteral("dflt_value"));
            c.notNull = rs.integer(QStringLiteral("notnull")) != 0;
            c.pk = static_cast<int>(rs.integer(QStringLiteral("pk")));
            cols.push_back(std::move(c));
        }
    }
    const QByteArray s = schema.toUtf8(), t = table.toUtf8();
    for (ColumnInfo& c : cols) {
        const char* type = nullptr;
        const char* collation = nullptr;
        int notNull = 0, pk = 0, autoInc = 0;
        const int rc = sqlite3_table_column_metadata(c_->db, s.constData(), t.constData(), c.name.toUtf8().constData(), &type,
                                                     &collation, &notNull, &pk, &autoInc);
        if (rc != SQLITE_OK) fail(rc, QStringLiteral("columns of %1").arg(table));
        c.collation = collation ? QString::fromUtf8(collation) : QStringLiteral("BINARY");
        c.autoIncrement = autoInc != 0;
    }
    return cols;
}

// ---- table and index text ---------------------------------------------------------------------
namespace {

// One piece of SQL text as the engine's tokenizer cuts it; the pieces joined give the text back.
struct SqlToken {
    enum Kind { Blank, Word, Quoted, Literal, Mark } kind;
    QString text;
};
using Tokens = std::vector<SqlToken>;

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c.unicode() > 0x7f; }

// Just past the quote that closes the one at `open` (a doubled quote stays inside).
qsizetype pastClosing(const QString& sql, qsizetype open, QChar quote) {
    for (qsizetype j = open + 1; j < sql.size(); ++j) {
        if (sql.at(j) != quote) continue;
        if (j + 1 < sql.size() && sql.at(j + 1) == quote) {
            ++j;
            continue;
        }
        return j + 1;
    }
    return sql.size();
}

Tokens tokenize(const QString& sql) {
    Tokens out;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
        SqlToken::Kind kind = SqlToken::Mark;
        qsizetype j = i + 1;
        if (c.isSpace()) {
            kind = SqlToken::Blank;
            while (j < n && sql.at(j).isSpace()) ++j;
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            kind = SqlToken::Blank;
            while (j < n && sql.at(j) != QLatin1Char('\n')) ++j;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            kind = SqlToken::Blank;
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            j = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('\'')) {
            kind = SqlToken::Literal;
            j = pastClosing(sql, i, c);
        } else if (c == QLatin1Char('"') || c == QLatin1Char('`')) {
            kind = SqlToken::Quoted;
            j = pastClosing(sql, i, c);
        } else if (c == QLatin1Char('[')) {
            kind = SqlToken::Quoted;
            const qsizetype end = sql.indexOf(QLatin1Char(']'), i + 1);
            j = end < 0 ? n : end + 1;
        } else if (isWordChar(c)) {
            kind = SqlToken::Word;
            while (j < n && isWordChar(sql.at(j))) ++j;
        }
        out.push_back({kind, sql.mid(i, j - i)});
        i = j;
    }
    return out;
}

QString joined(const Tokens& tokens) {
    QString out;
    for (const SqlToken& t : tokens) out += t.text;
    return out;
}

bool isWord(const SqlToken& t, const char* word) { return t.kind == SqlToken::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; }
bool isMark(const SqlToken& t, char mark) { return t.kind == SqlToken::Mark && t.text == QLatin1Char(mark); }

// The name a word or quoted token stands for; empty for any other token.
QString nameOf(const SqlToken& t) {
    if (t.kind == SqlToken::Word) return t.text;
    if (t.kind != SqlToken::Quoted) return {};
    const QChar q = t.text.at(0);
    QString inner = t.text.mid(1, t.text.size() - 2);
    if (q != QLatin1Char('[')) inner.replace(QString(2, q), QString(q));
    return inner;
}

// The next (or, with step -1, the previous) token that is not blank, from `i` on; -1 when none.
int significant(const Tokens& t, int i, int step = 1) {
    for (; i >= 0 && i < int(t.size()); i += step)
        if (t[size_t(i)].kind != SqlToken::Blank) return i;
    return -1;
}

// The bracket that closes the one at `open`.
int closingBracket(const Tokens& t, int open) {
    int depth = 0;
    for (int i = open; i < int(t.size()); ++i) {
        if (isMark(t[size_t(i)], '(')) ++depth;
        else if (isMark(t[size_t(i)], ')') && --depth == 0) return i;
    }
    return int(t.size());
}

// The pieces of `t` between its commas outside brackets.
std::vector<Tokens> splitAtCommas(const Tokens& t) {
    std::vector<Tokens> out(1);
    int depth = 0;
    for (const SqlToken& k : t) {
        if (isMark(k, '(')) ++depth;
        else if (isMark(k, ')')) --depth;
        else if (depth == 0 && isMark(k, ',')) {
            out.emplace_back();
            continue;
        }
        out.back().push_back(k);
    }
    return out;
}

struct ListTokens {
    Tokens head, tail;
    std::vector<Tokens> items;
};

ListTokens splitList(const Tokens& t) {
    ListTokens out;
    int open = 0;
    while (open < int(t.size()) && !isMark(t[size_t(open)], '(')) ++open;
    if (open == int(t.size())) {
        out.head = t;
        return out;
    }
    const int close = closingBracket(t, open);
    out.head.assign(t.begin(), t.begin() + open + 1);
    out.items = splitAtCommas(Tokens(t.begin() + open + 1, t.begin() + std::min(close, int(t.size()))));
    out.tail.assign(t.begin() + std::min(close, int(t.size())), t.end());
    return out;
}

QString joinedList(const Tokens& head, const std::vector<Tokens>& items, const Tokens& tail) {
    QStringList parts;
    for (const Tokens& i : items) parts << joined(i);
    return joined(head) + parts.join(QLatin1Char(',')) + joined(tail);
}

// Words that are the language's own where a column could stand: never taken for a column's name.
bool isKeyword(const SqlToken& t) {
    static const QSet<QString> words = {
        QStringLiteral("ABORT"), QStringLiteral("AND"), QStringLiteral("AS"), QStringLiteral("ASC"), QStringLiteral("AUTOINCREMENT"),
        QStringLiteral("BETWEEN"), QStringLiteral("CASE"), QStringLiteral("CAST"), QStringLiteral("CHECK"), QStringLiteral("COLLATE"),
        QStringLiteral("CONFLICT"), QStringLiteral("CONSTRAINT"), QStringLiteral("DEFAULT"), QStringLiteral("DESC"), QStringLiteral("ELSE"),
        QStringLiteral("END"), QStringLiteral("ESCAPE"), QStringLiteral("EXISTS"), QStringLiteral("FAIL"), QStringLiteral("FOREIGN"),
        QStringLiteral("GLOB"), QStringLiteral("IGNORE"), QStringLiteral("IN"), QStringLiteral("IS"), QStringLiteral("KEY"),
        QStringLiteral("LIKE"), QStringLiteral("NOT"), QStringLiteral("NULL"), QStringLiteral("ON"), QStringLiteral("OR"),
        QStringLiteral("PRIMARY"), QStringLiteral("REFERENCES"), QStringLiteral("REGEXP"), QStringLiteral("REPLACE"),
        QStringLiteral("ROLLBACK"), QStringLiteral("THEN"), QStringLiteral("UNIQUE"), QStringLiteral("WHEN"), QStringLiteral("WHERE")};
    return t.kind == SqlToken::Word && words.contains(t.text.toUpper());
}

// The places in `t` from `from` on where a column is named: not a function, a collation, a
// constraint's name, a qualifier or what a foreign key refers to.
std::vector<int> columnPlaces(const Tokens& t, int from = 0) {
    std::vector<int> out;
    for (int i = from; i < int(t.size()); ++i) {
        const SqlToken& k = t[size_t(i)];
        if (isWord(k, "REFERENCES")) {  // the other table and its columns
            const int table = significant(t, i + 1);
            if (table < 0) break;
            const int open = significant(t, table + 1);
            i = open >= 0 && isMark(t[size_t(open)], '(') ? closingBracket(t, open) : table;
            continue;
        }
        if (nameOf(k).isEmpty() || isKeyword(k)) continue;
        const int before = significant(t, i - 1, -1), after = significant(t, i + 1);
        if (before >= 0 && (isWord(t[size_t(before)], "COLLATE") || isWord(t[size_t(before)], "CONSTRAINT") || isMark(t[size_t(before)], '.')))
            continue;
        if (after >= 0 && (isMark(t[size_t(after)], '(') || isMark(t[size_t(after)], '.'))) continue;
        out.push_back(i);
    }
    return out;
}

SqlToken collateTokens(const QString& collation) {
    return {SqlToken::Blank, QStringLiteral(" COLLATE ") + (Database::isPlainIdentifier(collation) ? collation : Database::quoteIdentifier(collation))};
}

// Where a column's definition ends, before blanks and comments, for what is added to it.
int endOfDefinition(const Tokens& t) { return significant(t, int(t.size()) - 1, -1) + 1; }

// Whether `t` has a COLLATE of its own outside brackets.
bool collatesOutside(const Tokens& t) {
    int depth = 0;
    for (const SqlToken& k : t) {
        if (isMark(k, '(')) ++depth;
        else if (isMark(k, ')')) --depth;
        else if (depth == 0 && isWord(k, "COLLATE")) return true;
    }
    return false;
}

// An indexed term given `collation` unless it names its own; its ASC or DESC stays last.
void pinTerm(Tokens& term, const QString& collation) {
    if (collation.isEmpty() || collatesOutside(term)) return;
    int at = endOfDefinition(term);
    const int last = at - 1;
    if (last >= 0 && (isWord(term[size_t(last)], "ASC") || isWord(term[size_t(last)], "DESC"))) at = significant(term, last - 1, -1) + 1;
    term.insert(term.begin() + at, collateTokens(collation));
}

// The columns of a table being remade, by the name the text gives them now.
struct Remake {
    QHash<QString, QString> renamed;  // lower-case old name -> new name
    QSet<QString> gone;               // lower-case: dropped, and no other column takes the name
    QHash<QString, QString> pinned;   // lower-case old name -> the collation it had, where it changes

    QString key(const SqlToken& t) const { return nameOf(t).toLower(); }
    bool mentionsGone(const Tokens& t, int from = 0) const {
        for (int i : columnPlaces(t, from))
            if (gone.contains(key(t[size_t(i)]))) return true;
        return false;
    }
    void rename(Tokens& t, int from = 0) const {
        for (int i : columnPlaces(t, from)) {
            const auto it = renamed.constFind(key(t[size_t(i)]));
            if (it != renamed.constEnd()) t[size_t(i)] = {SqlToken::Quoted, Database::quoteIdentifier(it.value())};
        }
    }
    // Each column of `t` whose collation changes is read in the one it had (a CHECK, a WHERE). The
    // places are those of the text before its renames.
    void pinExpression(Tokens& t, const std::vector<int>& places) const {
        for (auto p = places.rbegin(); p != places.rend(); ++p) {
            const auto it = pinned.constFind(key(t[size_t(*p)]));
            const int after = significant(t, *p + 1);
            if (it == pinned.constEnd() || (after >= 0 && isWord(t[size_t(after)], "COLLATE"))) continue;
            t.insert(t.begin() + *p + 1, collateTokens(it.value()));
        }
    }
    // The expressions in brackets after each CHECK of `t`.
    void pinChecks(Tokens& t, int from = 0) const {
        for (int i = int(t.size()) - 1; i >= from; --i) {
            if (!isWord(t[size_t(i)], "CHECK")) continue;
            const int open = significant(t, i + 1);
            if (open < 0 || !isMark(t[size_t(open)], '(')) continue;
            const int close = closingBracket(t, open);
            std::vector<int> places;
            for (int p : columnPlaces(t, open + 1))
                if (p < close) places.push_back(p);
            pinExpression(t, places);
        }
    }
};

// Where the constraints of the column defined by `item` begin, past its name at `name` and its type.
int constraintsOf(const Tokens& item, int name) {
    int depth = 0;
    for (int i = name + 1; i < int(item.size()); ++i) {
        const SqlToken& k = item[size_t(i)];
        if (isMark(k, '(')) ++depth;
        else if (isMark(k, ')')) --depth;
        else if (depth == 0 && (isWord(k, "CONSTRAINT") || isWord(k, "PRIMARY") || isWord(k, "NOT") || isWord(k, "NULL") ||
                                isWord(k, "UNIQUE") || isWord(k, "CHECK") || isWord(k, "DEFAULT") || isWord(k, "COLLATE") ||
                                isWord(k, "REFERENCES") || isWord(k, "GENERATED") || isWord(k, "AS")))
            return i;
    }
    return int(item.size());
}

bool isTableConstraint(const Tokens& item) {
    const int first = significant(item, 0);
    if (first < 0) return false;
    const SqlToken& k = item[size_t(first)];
    return isWord(k, "CONSTRAINT") || isWord(k, "PRIMARY") || isWord(k, "UNIQUE") || isWord(k, "CHECK") || isWord(k, "FOREIGN");
}

// A key written on a column (UNIQUE, PRIMARY KEY, with its name and conflict clause) taken out of
// its definition and written as the table's own, its column in `collation`.
std::optional<Tokens> takeColumnKey(Tokens& def, const QString& column, const QString& collation) {
    int depth = 0;
    for (int i = 0; i < int(def.size()); ++i) {
        if (isMark(def[size_t(i)], '(')) ++depth;
        else if (isMark(def[size_t(i)], ')')) --depth;
        const bool primary = isWord(def[size_t(i)], "PRIMARY");
        if (depth != 0 || !(primary || isWord(def[size_t(i)], "UNIQUE"))) continue;
        int start = i, end = primary ? significant(def, i + 1) + 1 : i + 1;  // past KEY
        const int name = significant(def, i - 1, -1), constraint = name >= 0 ? significant(def, name - 1, -1) : -1;
        if (constraint >= 0 && isWord(def[size_t(constraint)], "CONSTRAINT")) start = constraint;
        QString order;
        if (const int o = significant(def, end); primary && o >= 0 && (isWord(def[size_t(o)], "ASC") || isWord(def[size_t(o)], "DESC"))) {
            order = QLatin1Char(' ') + def[size_t(o)].text;
            end = o + 1;
        }
        QString conflict;
        if (const int on = significant(def, end); on >= 0 && isWord(def[size_t(on)], "ON")) {
            const int what = significant(def, significant(def, on + 1) + 1);
            conflict = QStringLiteral(" ON CONFLICT ") + def[size_t(what)].text;
            end = what + 1;
        }
        QString named = start < i ? joined(Tokens(def.begin() + start, def.begin() + i)) : QString();
        def.erase(def.begin() + start, def.begin() + end);
        return Tokens{{SqlToken::Blank, QStringLiteral(" %1%2 (%3%4%5)%6")
                                            .arg(named, primary ? QStringLiteral("PRIMARY KEY") : QStringLiteral("UNIQUE"),
                                                 Database::quoteIdentifier(column), collateTokens(collation).text, order, conflict)}};
    }
    return std::nullopt;
}

// A key written after the table's columns (UNIQUE, PRIMARY KEY), each of its columns in the collation
// it had; nothing when `item` is no such key.
std::optional<Tokens> pinnedTableKey(const Tokens& item, const Remake& remake) {
    const int first = significant(item, 0);
    const int word = first >= 0 && isWord(item[size_t(first)], "CONSTRAINT") ? significant(item, significant(item, first + 1) + 1) : first;
    if (word < 0 || !(isWord(item[size_t(word)], "UNIQUE") || isWord(item[size_t(word)], "PRIMARY"))) return std::nullopt;
    int open = word;
    while (open < int(item.size()) && !isMark(item[size_t(open)], '(')) ++open;
    const int close = closingBracket(item, open);
    if (close >= int(item.size())) return std::nullopt;
    std::vector<Tokens> terms = splitAtCommas(Tokens(item.begin() + open + 1, item.begin() + close));
    for (Tokens& term : terms) {
        if (const int c = significant(term, 0); c >= 0) pinTerm(term, remake.pinned.value(remake.key(term[size_t(c)])));
        remake.rename(term);
    }
    Tokens head(item.begin(), item.begin() + open + 1), tail(item.begin() + close, item.end());
    remake.rename(head);
    return Tokens{{SqlToken::Blank, joinedList(head, terms, tail)}};
}

// Takes out of a column's definition, from `from` on, the COLLATE clauses it has outside brackets.
void dropCollations(Tokens& item, int from) {
    int depth = 0;
    for (int i = from; i < int(item.size()); ++i) {
        if (isMark(item[size_t(i)], '(')) ++depth;
        else if (isMark(item[size_t(i)], ')')) --depth;
        else if (depth == 0 && isWord(item[size_t(i)], "COLLATE")) {
            const int what = significant(item, i + 1);
            item.erase(item.begin() + i, item.begin() + (what < 0 ? int(item.size()) : what + 1));
            --i;
        }
    }
}

} // namespace

SqlList splitSqlList(const QString& createSql) {
    const ListTokens parts = splitList(tokenize(createSql));
    SqlList out{joined(parts.head), {}, joined(parts.tail)};
    for (const Tokens& i : parts.items) out.items << joined(i);
    return out;
}

void Database::rebuildTable(const QString& table, const QStringList& dropColumns,
                            const QHash<QString, QString>& renameColumns,
                            const std::function<void(ColumnInfo&)>& adjust) {
    const auto findIn = [](const QStringList& names, const QString& c) {
        for (const QString& d : names)
            if (d.compare(c, Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    const std::vector<ColumnInfo> cols = columnInfo(table);
    const QVariant createSql = scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), {table});
    if (cols.empty() || !createSql.isValid()) throw DbError(SQLITE_ERROR, QStringLiteral("No such table: %1").arg(table));

    // Each column as the table will hold it.
    Remake remake;
    struct Change {
        QString newName, collation, addedDefault;
    };
    QHash<QString, Change> changes;  // lower-case old name
    QStringList from, to;
    for (const ColumnInfo& c : cols) {
        if (findIn(dropColumns, c.name)) {
            if (!findIn(renameColumns.values(), c.name)) remake.gone.insert(c.name.toLower());
            continue;
        }
        ColumnInfo now = c;
        for (auto it = renameColumns.begin(); it != renameColumns.end(); ++it)
            if (it.key().compare(c.name, Qt::CaseInsensitive) == 0) now.name = it.value();
        if (now.name != c.name) remake.renamed.insert(c.name.toLower(), now.name);
        if (adjust) adjust(now);
        Change change{now.name, {}, {}};
        if (now.collation.compare(c.collation, Qt::CaseInsensitive) != 0) {
            change.collation = now.collation;
            remake.pinned.insert(c.name.toLower(), c.collation);
        }
        if (c.defaultValue.isNull() && !now.defaultValue.isNull()) change.addedDefault = now.defaultValue;
        changes.insert(c.name.toLower(), change);
        from << quoteIdentifier(c.name);
        to << quoteIdentifier(now.name);
    }

    const QString tmp = table + QStringLiteral("_rebuild_tmp");
    const ListTokens parts = splitList(tokenize(createSql.toString()));
    // The new table's text; `pinned`: its keys and checks read each column in the collation it had.
    const auto tableSql = [&](bool pinned) {
        std::vector<Tokens> items;
        std::vector<Tokens> keys;  // keys taken off their columns
        for (Tokens item : parts.items) {
            if (isTableConstraint(item)) {
                if (remake.mentionsGone(item)) continue;
                if (pinned) {
                    if (std::optional<Tokens> key = pinnedTableKey(item, remake)) {
                        items.push_back(std::move(*key));
                        continue;
                    }
                    remake.pinChecks(item);
                }
                remake.rename(item);
                items.push_back(std::move(item));
                continue;
            }
            const int first = significant(item, 0);
            const QString name = first >= 0 ? remake.key(item[size_t(first)]) : QString();
            if (remake.gone.contains(name) || (first >= 0 && findIn(dropColumns, nameOf(item[size_t(first)])))) continue;
            const auto change = changes.constFind(name);
            if (change == changes.constEnd()) {
                items.push_back(std::move(item));
                continue;
            }
            const int constraints = constraintsOf(item, first);
            if (pinned) remake.pinChecks(item, constraints);
            remake.rename(item, constraints);
            if (change->newName != nameOf(item[size_t(first)])) item[size_t(first)] = {SqlToken::Quoted, quoteIdentifier(change->newName)};
            if (!change->collation.isEmpty()) {
                dropCollations(item, first + 1);  // they give way to the new one
                if (pinned)
                    if (auto key = takeColumnKey(item, change->newName, remake.pinned.value(name))) keys.push_back(std::move(*key));
                item.insert(item.begin() + endOfDefinition(item), collateTokens(change->collation));
            }
            if (!change->addedDefault.isEmpty())
                item.insert(item.begin() + endOfDefinition(item), SqlToken{SqlToken::Blank, QStringLiteral(" DEFAULT ") + change->addedDefault});
            items.push_back(std::move(item));
        }
        items.insert(items.end(), keys.begin(), keys.end());
        return joinedList({{SqlToken::Word, QStringLiteral("CREATE TABLE ")}, {SqlToken::Quoted, quoteIdentifier(tmp)}, {SqlToken::Mark, QStringLiteral("(")}},
                          items, parts.tail);
    };

    // The indexes on what stays are made again on the new table. A unique one whose rows would clash
    // under the new collations has its terms and its WHERE read in the ones they had.
    struct Index {
        QString sql, pinned;
    };
    std::vector<Index> indexes;
    {
        Recordset rs = query(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='index' AND tbl_name = ? COLLATE NOCASE"
                                            " AND sql IS NOT NULL"),
                             {table});
        while (rs.next()) {
            const QString name = rs.text(0);
            ListTokens index = splitList(tokenize(rs.text(1)));
            if (std::any_of(index.items.begin(), index.items.end(), [&](const Tokens& t) { return remake.mentionsGone(t); }) ||
                remake.mentionsGone(index.tail))
                continue;
            QStringList used;  // each term's collation in the index as it stands
            for (Recordset ic = query(QStringLiteral("PRAGMA index_xinfo(%1)").arg(quoteIdentifier(name))); ic.next();)
                if (ic.integer("key") != 0) used << ic.text("coll");
            ListTokens pinned = index;
            const bool unique = std::any_of(index.head.begin(), index.head.end(), [](const SqlToken& t) { return isWord(t, "UNIQUE"); });
            if (unique && used.size() == qsizetype(index.items.size())) {
                for (size_t i = 0; i < pinned.items.size(); ++i) pinTerm(pinned.items[i], used[qsizetype(i)]);
                remake.pinExpression(pinned.tail, columnPlaces(pinned.tail));
            }
            for (ListTokens* l : {&index, &pinned}) {
                for (Tokens& t : l->items) remake.rename(t);
                remake.rename(l->tail);
            }
            const QString sql = joinedList(index.head, index.items, index.tail);
            const QString pinnedSql = joinedList(pinned.head, pinned.items, pinned.tail);
            indexes.push_back({sql, pinnedSql != sql ? pinnedSql : QString()});
        }
    }
    QStringList triggers;
    {
        Recordset rs = query(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='trigger' AND tbl_name = ? COLLATE NOCASE"
                                            " AND sql IS NOT NULL"),
                             {table});
        while (rs.next()) triggers << rs.text(0);
    }
    // The counter goes on from where it stood, not from the highest key left.
    const bool counters = tableExists(QStringLiteral("sqlite_sequence"));
    const QVariant sequence =
        counters ? scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ? COLLATE NOCASE"), {table}) : QVariant();

    const QString copy = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                             .arg(quoteIdentifier(tmp), to.join(QStringLiteral(", ")), from.join(QStringLiteral(", ")), quoteIdentifier(table));
    Transaction t(*this);
    exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoteIdentifier(tmp)));
    const QString plain = tableSql(false);
    exec(plain);
    try {
        exec(copy);
    } catch (const DbError& e) {
        const QString pinned = tableSql(true);
        if (e.code() != SQLITE_CONSTRAINT || pinned == plain) throw;
        exec(QStringLiteral("DROP TABLE %1").arg(quoteIdentifier(tmp)));
        exec(pinned);
        exec(copy);
    }
    exec(QStringLiteral("DROP TABLE %1").arg(quoteIdentifier(table)));
    exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteIdentifier(tmp), quoteIdentifier(table)));
    for (const Index& i : indexes) {
        try {
            exec(i.sql);
        } catch (const DbError& e) {
            if (e.code() != SQLITE_CONSTRAINT || i.pinned.isEmpty()) throw;
            exec(i.pinned);
        }
    }
    for (const QString& s : triggers) exec(s);
    if (sequence.isValid() && tableExists(QStringLiteral("sqlite_sequence"))) {
        exec(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ? COLLATE NOCASE"), {table});
        exec(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {table, sequence});
    }
    t.commit();
}

// ---------------------------------------------------------------------------------------------
Transaction::Transaction(Database& db) : db_(db) {
    if (db_.inTransaction()) {
        savepoint_ = QStringLiteral("sp_%1").arg(++db_.c_->savepointSeq);
        db_.exec(QStringLiteral("SAVEPOINT ") + savepoint_);
    } else {
        db_.exec(QStringLiteral("BEGIN IMMEDIATE"));
    }
}

Transaction::Transaction(Database& db, const QDeadlineTimer& deadline, const std::function<void()>& pulse) : db_(db) {
    if (db_.inTransaction()) {
        savepoint_ = QStringLiteral("sp_%1").arg(++db_.c_->savepointSeq);
        db_.exec(QStringLiteral("SAVEPOINT ") + savepoint_);
        return;
    }
    // Short tries, so that the pulse comes between them and not from inside the engine.
    constexpr qint64 kTryMs = 50;
    Database::Conn& c = *db_.c_;
    const auto uncap = qScopeGuard([&c] { c.waitCapMs = -1; });
    for (;;) {
        c.waitCapMs = int(std::clamp<qint64>(deadline.remainingTime(), 0, kTryMs));
        try {
            db_.exec(QStringLiteral("BEGIN IMMEDIATE"));
            return;
        } catch (const DbError& e) {
            if (!isBusy(e.code()) || deadline.hasExpired()) throw;
        }
        if (pulse) pulse();
    }
}

Transaction::~Transaction() {
    if (done_) return;
    try {
        if (savepoint_.isEmpty()) {
            db_.exec(QStringLiteral("ROLLBACK"));
        } else {
            db_.exec(QStringLiteral("ROLLBACK TO ") + savepoint_);
            db_.exec(QStringLiteral("RELEASE ") + savepoint_);
        }
    } catch (...) {
        // The engine may already have rolled back after the error that brought us here; a
        // transaction left open is worth a line.
        if (db_.inTransaction()) logCaught(QStringLiteral("rolling back in '%1'").arg(db_.path()));
    }
}

void Transaction::commit() {
    if (done_) return;
    db_.exec(savepoint_.isEmpty() ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + savepoint_);
    done_ = true;
}

// ---------------------------------------------------------------------------------------------
struct WorkPulse::State {
    std::function<void()> pulse;
    QElapsedTimer since;
    // Asked every so many steps of the engine; the clock decides whether the pulse is due.
    static int tick(void* state) {
        auto* s = static_cast<State*>(state);
        if (s->since.elapsed() < 40) return 0;
        try {
            s->pulse();
        } catch (...) {
            logCaught(QStringLiteral("a pulse while the database worked"));
        }
        s->since.restart();
        return 0;  // never stops the statement
    }
};

WorkPulse::WorkPulse(Database& db, std::function<void()> pulse) : db_(db) {
    if (!pulse || !db.isOpen()) return;
    state_ = std::make_unique<State>();
    state_->pulse = std::move(pulse);
    state_->since.start();
    sqlite3_progress_handler(db.handle(), 10000, &State::tick, state_.get());
}

WorkPulse::~WorkPulse() {
    if (state_ && db_.isOpen()) sqlite3_progress_handler(db_.handle(), 0, nullptr, nullptr);
}

} // namespace vantrel
