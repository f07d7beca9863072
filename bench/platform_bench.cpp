/*
 * Measures the database layer and the number parser, mostly against the SQLite engine doing the
 * same work directly. Each database benchmark prepares its files and tables before its timed loop,
 * then either times itself or hands two callables to versus, which runs them in turn and reports
 * our time with the ratio between them. Because versus sets the iteration time itself, a benchmark
 * that uses it must be registered with UseManualTime. The ledger benchmarks share one set of
 * files, built on first use, while the others work in temporary folders of their own.
 */
#include <benchmark/benchmark.h>

#include "platform/Database.h"
#include "platform/Numbers.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <random>

using namespace vantrel;

namespace {

using Clock = std::chrono::steady_clock;

double secondsOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs `ours` and `reference` in turn each iteration; the time shown is ours, the counter the ratio.
void versus(benchmark::State& state, const std::function<void()>& ours, const std::function<void()>& reference,
            const char* counter = "x_plain") {
    double oursTotal = 0, refTotal = 0;
    for (auto _ : state) {
        // The two sides alternate within each iteration, so a slow spell on the machine tends to
        // touch both and disturbs the ratio less than two separate runs would.
        const double t = secondsOf(ours);
        refTotal += secondsOf(reference);
        oursTotal += t;
        state.SetIterationTime(t);
    }
    // Divides the totals, so long iterations weigh more than short ones: 3 seconds against 2 gives
    // 1.5. A reference that took no measurable time gives 0 instead of a division by zero.
    state.counters[counter] = refTotal > 0 ? oursTotal / refTotal : 0;
}

// Opens or creates a file directly in the engine and throws if that fails. An empty key leaves the
// file unencrypted. The caller owns the handle and must close it.
sqlite3* rawOpen(const QString& path, const QByteArray& key = {}) {
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        throw std::runtime_error("open");
    // The key has to be given before the first statement touches the file. Setting it does not
    // test it, so a wrong key shows only when something is read.
    if (!key.isEmpty()) sqlite3_key(h, key.constData(), static_cast<int>(key.size()));
    return h;
}

// Runs one or more statements separated by semicolons, drops any rows, and throws with the
// engine's message on failure.
void rawExec(sqlite3* h, const char* sql) {
    if (sqlite3_exec(h, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(h));
}

} // namespace

// Bound inserts inside one transaction: the cost every document save pays per ledger line.
static void BM_InsertLedgerRows(benchmark::State& state) {
    QTemporaryDir dir;
    Database db = Database::open(dir.filePath(QStringLiteral("b.mdb")), QStringLiteral("k"), true);
    db.execScript(QStringLiteral("CREATE TABLE Ledger (ID INTEGER PRIMARY KEY, AccountID INTEGER, Amount REAL, EntryDate TEXT)"));
    // Kept outside the loop so that the primary key goes on rising. Starting again at 1 in the
    // second iteration would collide with rows already committed.
    qint64 id = 0;
    for (auto _ : state) {
        // One transaction covers the whole batch, and its commit falls inside the timed part.
        Transaction t(db);
        for (int i = 0; i < state.range(0); ++i)
            db.exec(QStringLiteral("INSERT INTO Ledger VALUES (?, ?, ?, ?)"), {++id, i % 50, 100.25, QStringLiteral("2026-04-01")});
        t.commit();
    }
    // Makes the report show rows per second: 3 iterations of 1000 rows count as 3000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InsertLedgerRows)->Arg(1000);

// Opening an existing file and reading from it, as start-up and every company open do; the
// reference is a plain SQLite file opened and read the same way. x_passphrase is the engine
// stretching the password itself on each open, as files were opened before raw keys.
static void BM_OpenEncryptedFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString ours = dir.filePath(QStringLiteral("ours.mdb"));
    const QString plain = dir.filePath(QStringLiteral("plain.db"));
    const QString legacy = dir.filePath(QStringLiteral("legacy.mdb"));
    {
        Database db = Database::open(ours, QStringLiteral("password"), true);
        db.execScript(QStringLiteral("CREATE TABLE Company (CompanyID INTEGER, CompanyName TEXT); INSERT INTO Company VALUES (1, 'A');"));
    }
    // The same table and row go into a file without a key and into one keyed with the bare
    // password. The second is what x_passphrase and passphrase_ms measure.
    for (const auto& [path, key] : {std::pair{plain, QByteArray()}, std::pair{legacy, QByteArray("password")}}) {
        sqlite3* h = rawOpen(path, key);
        rawExec(h, "CREATE TABLE Company (CompanyID INTEGER, CompanyName TEXT); INSERT INTO Company VALUES (1, 'A');");
        sqlite3_close_v2(h);
    }
    // The SELECT matters, because opening alone does not read the file. The first read is what
    // makes the engine derive the key and decrypt a page.
    auto rawOpenRead = [](const QString& path, const QByteArray& key) {
        sqlite3* h = rawOpen(path, key);
        rawExec(h, "SELECT CompanyName FROM Company");
        sqlite3_close_v2(h);
    };
    Database::open(ours, QStringLiteral("password"));  // the key is stretched once per process
    // versus keeps its totals to itself, so our lambda adds up its own time for x_passphrase. That
    // sum stops before the database goes out of scope, whereas the time versus takes also includes
    // closing it.
    double legacyTotal = 0, oursTotal = 0;
    versus(state,
           [&] {
               const auto t = Clock::now();
               Database db = Database::open(ours, QStringLiteral("password"));
               benchmark::DoNotOptimize(db.scalar(QStringLiteral("SELECT CompanyName FROM Company")));
               oursTotal += std::chrono::duration<double>(Clock::now() - t).count();
           },
           [&] { rawOpenRead(plain, {}); });
    // Five passphrase opens are enough for a mean and run outside the loop, so they do not
    // lengthen each iteration. The counter divides that mean by our mean open: 0.2 seconds against
    // 0.004 gives 50.
    for (int i = 0; i < 5; ++i) legacyTotal += secondsOf([&] { rawOpenRead(legacy, "password"); });
    state.counters["x_passphrase"] = legacyTotal / 5 / (oursTotal / static_cast<double>(state.iterations()));
    state.counters["passphrase_ms"] = legacyTotal / 5 * 1000;
}
BENCHMARK(BM_OpenEncryptedFile)->UseManualTime()->Unit(benchmark::kMillisecond);

// Many rows through Database::exec against the engine with one statement prepared once and reused;
// x_prepare_each is the engine preparing and finalising on every row, as exec did before its cache.
static void BM_ExecManyRows(benchmark::State& state) {
    QTemporaryDir dir;
    Database db = Database::open(dir.filePath(QStringLiteral("e.mdb")), QStringLiteral("k"), true);
    db.execScript(QStringLiteral("CREATE TABLE Ledger (ID INTEGER PRIMARY KEY, AccountID INTEGER, Amount REAL, EntryDate TEXT)"));
    // The raw side uses the same connection, so both sides write to the same table in the same
    // encrypted file and differ only in how statements are handled.
    sqlite3* h = db.handle();
    const int rows = static_cast<int>(state.range(0));
    const char* sql = "INSERT INTO Ledger VALUES (?, ?, ?, ?)";
    // Shared by both lambdas, as they insert into one table and the primary key must not repeat
    // between them.
    qint64 id = 0;
    auto viaExec = [&] {
        Transaction t(db);
        for (int i = 0; i < rows; ++i)
            db.exec(QString::fromLatin1(sql), {++id, i % 50, 100.25, QStringLiteral("2026-04-01")});
        t.commit();
    };
    // With once set, the statement is prepared for the first row and reused for the rest. Without
    // it, each row finalises the statement and nulls the pointer, which makes the next row prepare
    // it again.
    auto engine = [&](bool once) {
        rawExec(h, "BEGIN");
        sqlite3_stmt* s = nullptr;
        for (int i = 0; i < rows; ++i) {
            if (!s) sqlite3_prepare_v2(h, sql, -1, &s, nullptr);
            sqlite3_bind_int64(s, 1, ++id);
            sqlite3_bind_int64(s, 2, i % 50);
            sqlite3_bind_double(s, 3, 100.25);
            const QByteArray d = QStringLiteral("2026-04-01").toUtf8();
            // The text is rebuilt for each row and dies at the end of the pass, so the engine is
            // told to take a copy.
            sqlite3_bind_text(s, 4, d.constData(), static_cast<int>(d.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(s) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(h));
            // A stepped statement must be reset before new values can be bound to it.
            sqlite3_reset(s);
            if (!once) {
                sqlite3_finalize(s);
                s = nullptr;
            }
        }
        // Closes the reused statement; in the other mode the pointer is already null and this does
        // nothing.
        sqlite3_finalize(s);
        rawExec(h, "COMMIT");
    };
    double eachTotal = 0, onceTotal = 0;
    versus(state, viaExec, [&] { onceTotal += secondsOf([&] { engine(true); }); }, "x_prepare_once");
    // Three batches prepared row by row, run after the loop. Each mean is per batch, so the
    // counter compares batches of the same number of rows.
    for (int i = 0; i < 3; ++i) eachTotal += secondsOf([&] { engine(false); });
    state.counters["x_prepare_each"] = (eachTotal / 3) / (onceTotal / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_ExecManyRows)->Arg(5000)->UseManualTime()->Unit(benchmark::kMillisecond);

// A year's ledger of 150,000 rows under connection settings: cipher page size (1 or 4 KiB) and page
// cache (2 MB or 64 MiB). Queries: sums grouped by account, and one account over a date range. The
// reference is a plain SQLite file with the same rows and the engine's default settings.
namespace {
// Writes the same ledger into three files: one for each cipher page size and a plain one. Page
// size 0 in the constructor's list stands for the plain file.
struct LedgerFiles {
    QTemporaryDir dir;
    QString path(int pageSize) const { return dir.filePath(QStringLiteral("l%1.db").arg(pageSize)); }
    QString plain() const { return dir.filePath(QStringLiteral("plain.db")); }
    // Written as x'...' with 64 hex digits, the key is taken by SQLCipher as the raw 32 bytes,
    // with no password stretching on open.
    static QByteArray key() { return QByteArray("x'") + QByteArray(64, 'a') + "'"; }

    LedgerFiles() {
        for (int pageSize : {1024, 4096, 0}) {
            sqlite3* h = rawOpen(pageSize ? path(pageSize) : plain(), pageSize ? key() : QByteArray());
            // Must come after the key and before the first table is created, since the page size
            // is fixed once pages are written. Whoever opens the file has to set the same size, as
            // BM_LedgerSettings does.
            if (pageSize) rawExec(h, QStringLiteral("PRAGMA cipher_page_size = %1").arg(pageSize).toUtf8().constData());
            rawExec(h, "CREATE TABLE Ledger (LedgerID INTEGER PRIMARY KEY, VoucherID INTEGER, AccountID INTEGER, "
                       "EntryDate TEXT, Amount1 REAL, Narration TEXT); BEGIN;");
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(h, "INSERT INTO Ledger VALUES (?, ?, ?, ?, ?, ?)", -1, &s, nullptr);
            // Seeded afresh for each file, so all three hold identical rows. The random draws
            // below must keep their order and number for that to stay true.
            std::mt19937 rng(7);
            for (int i = 1; i <= 150000; ++i) {
                const QByteArray date = QDate(2025, 4, 1).addDays(static_cast<int>(rng() % 365)).toString(Qt::ISODate).toUtf8();
                const QByteArray text = QStringLiteral("Being amount received against bill %1").arg(i).toUtf8();
                sqlite3_bind_int64(s, 1, i);
                // Integer division pairs the rows: 2 and 3 share voucher 1, while row 1 is alone
                // under 0.
                sqlite3_bind_int64(s, 2, i / 2);
                sqlite3_bind_int64(s, 3, static_cast<int>(rng() % 400));
                sqlite3_bind_text(s, 4, date.constData(), -1, SQLITE_TRANSIENT);
                // Two-decimal amounts from -5000.00 to 4999.99.
                sqlite3_bind_double(s, 5, static_cast<double>(rng() % 1000000) / 100.0 - 5000);
                sqlite3_bind_text(s, 6, text.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_step(s);
                sqlite3_reset(s);
            }
            sqlite3_finalize(s);
            // The indexes are built after the rows are loaded, which saves updating them on each
            // insert. The first serves the second query, which fixes an account and then ranges
            // over and sorts by date.
            rawExec(h, "COMMIT; CREATE INDEX ix_Ledger_AccountID_EntryDate ON Ledger (AccountID, EntryDate);"
                       "CREATE INDEX ix_Ledger_VoucherID ON Ledger (VoucherID);");
            sqlite3_close_v2(h);
        }
    }
};

const LedgerFiles& ledgerFiles() {
    static const LedgerFiles files;
    return files;
}

const char* const kLedgerQueries[] = {
    "SELECT AccountID, sum(Amount1) FROM Ledger GROUP BY AccountID",
    "SELECT EntryDate, Amount1, Narration FROM Ledger WHERE AccountID = 17 AND EntryDate BETWEEN '2025-06-01' AND '2025-11-30' ORDER BY EntryDate",
};

// Steps through all rows but reads only the second column, so a query added to the list must have
// its amount there.
void readAll(sqlite3* h, const char* sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, sql, -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_double(s, 1));
    sqlite3_finalize(s);
}
} // namespace

// Args: cipher page size, cache in KiB, query.
static void BM_LedgerSettings(benchmark::State& state) {
    const LedgerFiles& files = ledgerFiles();
    const int pageSize = static_cast<int>(state.range(0));
    // A negative cache_size is a size in KiB, where a positive one would count pages. This keeps
    // the memory equal for both page sizes: 65536 is 64 MiB either way.
    const QByteArray cache = "PRAGMA cache_size = -" + QByteArray::number(state.range(1));
    const char* sql = kLedgerQueries[state.range(2)];
    sqlite3* ours = rawOpen(files.path(pageSize), LedgerFiles::key());
    // The file cannot be decrypted with another page size, so this has to precede the first read.
    rawExec(ours, QStringLiteral("PRAGMA cipher_page_size = %1").arg(pageSize).toUtf8().constData());
    rawExec(ours, cache.constData());
    rawExec(ours, "PRAGMA temp_store = MEMORY");
    sqlite3* plain = rawOpen(files.plain());
    // Both connections stay open through all iterations, so pages cached by one pass are there for
    // the next.
    versus(state, [&] { readAll(ours, sql); }, [&] { readAll(plain, sql); });
    sqlite3_close_v2(ours);
    sqlite3_close_v2(plain);
}
BENCHMARK(BM_LedgerSettings)
    ->ArgNames({"page", "cacheKiB", "query"})
    ->ArgsProduct({{1024, 4096}, {2000, 65536}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A grouped book sum in whole paise (paise_sum) against the same GROUP BY with SUM() over doubles,
// both on one connection over 200,000 two-decimal amounts in 500 accounts.
static void BM_PaiseSum(benchmark::State& state) {
    QTemporaryDir dir;
    Database db = Database::open(dir.filePath(QStringLiteral("p.mdb")), QStringLiteral("k"), true);
    db.execScript(QStringLiteral("CREATE TABLE Ledger (AccountID INTEGER, Amount1 REAL)"));
    {
        Transaction tx(db);
        std::mt19937 random(7);
        // Gives each of the 500 accounts 400 rows, with amounts from -25000.00 to 24999.99. The
        // draw is made signed before the subtraction, as an unsigned one would wrap round below
        // zero.
        for (int i = 0; i < 200000; ++i)
            db.exec(QStringLiteral("INSERT INTO Ledger VALUES (?, ?)"),
                    {i % 500, static_cast<double>(static_cast<qint64>(random() % 5000000) - 2500000) / 100.0});
        tx.commit();
    }
    // The function's name is put into the SQL text because a bound parameter can stand only for a
    // value. Both sides otherwise run the same query through the same Recordset, so the ratio
    // shows the aggregate's cost.
    const auto total = [&](const char* aggregate) {
        qint64 n = 0;
        Recordset rs = db.query(QStringLiteral("SELECT AccountID, %1(Amount1) FROM Ledger GROUP BY AccountID").arg(QLatin1String(aggregate)));
        while (rs.next()) ++n;
        benchmark::DoNotOptimize(n);
    };
    versus(state, [&] { total("paise_sum"); }, [&] { total("SUM"); }, "x_double_sum");
}
BENCHMARK(BM_PaiseSum)->UseManualTime()->Unit(benchmark::kMillisecond);

static void BM_Val(benchmark::State& state) {
    // The text has blanks at both ends, a thousands comma and decimals, so the parser meets all
    // three in each call.
    const QString s = QStringLiteral(" 12,345.50 ");
    for (auto _ : state) benchmark::DoNotOptimize(Val(s));
}
BENCHMARK(BM_Val);

BENCHMARK_MAIN();
