// The balance service against the same sums written straight in SQLite, over a year of 200,000
// ledger lines and 5,000 accounts. Each benchmark prints ratio = ours / raw, both timed in the run.
#include <benchmark/benchmark.h>

#include "books/BalanceService.h"
#include "company/SchemaCatalogue.h"
#include "platform/Database.h"

#include <sqlcipher/sqlite3.h>

#include <QTemporaryDir>

#include <chrono>
#include <random>

using namespace vantrel;

namespace {

constexpr int kAccounts = 5000;
constexpr int kLines = 200000;

// The directory is declared before the connection, so on destruction the connection goes first and
// the directory with its file is removed after it.
struct Books {
    QTemporaryDir dir;
    Database db;
    Books() {
        const QString path = dir.filePath(QStringLiteral("Ravodurevu12.mdb"));
        createDatabase(path, QStringLiteral("k"), DbKind::Company);
        db = Database::open(path, QStringLiteral("k"));
        Transaction tx(db);
        // OpBal is the size, DC the side and OpBal1 the signed value, debit positive: party 703
        // opens with 3, D, 3 and party 702 with 2, C, -2.
        for (int a = 0; a < kAccounts; ++a)
            db.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID, OpBal, DC, OpBal1)"
                                   " VALUES (?, ?, 16, ?, ?, ?)"),
                    {1000 + a, QStringLiteral("Party %1").arg(a), a % 700, a % 2 ? "D" : "C", a % 2 ? a % 700 : -(a % 700)});
        // Prepared on the connection's own handle, so its inserts belong to the transaction opened
        // above.
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db.handle(),
                           "INSERT INTO Ledger (VoucherID, EntryDate, AccountID, Amount, DC, Amount1, ON5) VALUES (?,?,?,?,?,?,?)", -1,
                           &st, nullptr);
        // The fixed seed gives the same ledger in every run.
        std::mt19937 rng(7);
        const QDate start(2025, 4, 1);
        for (int i = 0; i < kLines; ++i) {
            // A quarter of the lines are cash; the rest fall on the parties.
            const int account = i % 4 == 0 ? 1 : 1000 + static_cast<int>(rng() % kAccounts);
            const double amount = (rng() % 100000) / 100.0;
            const bool debit = rng() % 2;
            const QByteArray date = start.addDays(static_cast<int>(rng() % 365)).toString(Qt::ISODate).toLatin1();
            sqlite3_bind_int(st, 1, i / 3 + 1);
            // SQLite must copy the date, as its buffer ends with this pass of the loop; the D or C
            // below is a literal and needs no copy.
            sqlite3_bind_text(st, 2, date.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 3, account);
            sqlite3_bind_double(st, 4, amount);
            sqlite3_bind_text(st, 5, debit ? "D" : "C", -1, SQLITE_STATIC);
            sqlite3_bind_double(st, 6, debit ? amount : -amount);
            // Every twentieth line is marked, and the raw sums skip it. Since 20 is a multiple of
            // 4 these all fall on cash, leaving 40,000 of its 50,000 lines to add.
            sqlite3_bind_int(st, 7, i % 20 == 0 ? 1 : 0);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        tx.commit();
        db.execScript(QStringLiteral("ANALYZE"));
    }
};

Books& books() {
    static Books b;
    return b;
}

// Steps a raw statement to its end; returns the last first-column value.
double runRaw(sqlite3* h, const char* sql, const char* date, int account) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
    // A null date or an account of 0 leaves its parameter unbound. The account is bound as number
    // 2, so a statement that takes one must name it ?2.
    if (date) sqlite3_bind_text(st, 1, date, -1, SQLITE_STATIC);
    if (account) sqlite3_bind_int(st, 2, account);
    // Values add up over the rows, so a grouped statement gives the total of its groups; a NULL
    // sum reads as 0.
    double v = 0;
    while (sqlite3_step(st) == SQLITE_ROW) v += sqlite3_column_double(st, 0);
    sqlite3_finalize(st);
    return v;
}

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void BM_BalanceOfCashAccount(benchmark::State& state) {
    Database& db = books().db;
    double ours = 0, raw = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(GetBalanceAsOf(db, QStringLiteral("1"), QStringLiteral("1"), QDate(2025, 12, 31)));
        const auto t1 = Clock::now();
        // The raw bound is the day after the balance date, exclusive, so 31 December is counted in
        // full.
        benchmark::DoNotOptimize(runRaw(db.handle(),
                                        "SELECT SUM(Amount1) FROM Ledger WHERE EntryDate < ?1 AND AccountID = ?2"
                                        " AND (ON5 = 0 OR ON5 IS NULL)",
                                        "2026-01-01", 1));
        const auto t2 = Clock::now();
        ours += seconds(t0, t1);
        raw += seconds(t1, t2);
        // With UseManualTime the reported time is ours alone; the raw run shows only in the
        // counters.
        state.SetIterationTime(seconds(t0, t1));
    }
    state.counters["raw_us"] = raw / state.iterations() * 1e6;
    state.counters["ratio"] = ours / raw;
}
BENCHMARK(BM_BalanceOfCashAccount)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_UpdateAllAccountBalances(benchmark::State& state) {
    Database& db = books().db;
    double ours = 0, raw = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(UpdateAllAccountBalances(db, QDate(2025, 12, 31)));
        const auto t1 = Clock::now();
        // No account is passed, and stepping through all the rows makes SQLite work out every
        // group.
        benchmark::DoNotOptimize(runRaw(db.handle(),
                                        "SELECT SUM(Amount1) FROM Ledger WHERE (ON5 = 0 OR ON5 IS NULL) AND EntryDate < ?1"
                                        " GROUP BY AccountID",
                                        "2026-01-01", 0));
        const auto t2 = Clock::now();
        ours += seconds(t0, t1);
        raw += seconds(t1, t2);
        state.SetIterationTime(seconds(t0, t1));
    }
    state.counters["raw_ms"] = raw / state.iterations() * 1e3;
    state.counters["ratio"] = ours / raw;
}
BENCHMARK(BM_UpdateAllAccountBalances)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
