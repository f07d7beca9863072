// The posting service against raw SQLite: saving one voucher of four lines (ratio = ours / a raw
// transaction inserting the same rows), the same save with and without the month totals, and
// reopening a voucher in a company of 50,000 vouchers.
#include <benchmark/benchmark.h>

#include "books/MonthTotals.h"
#include "books/Posting.h"
#include "accounts/VoucherEntry.h"
#include "company/SchemaCatalogue.h"
#include "platform/Database.h"

#include <sqlcipher/sqlite3.h>

#include <QTemporaryDir>

#include <chrono>

using namespace vantrel;

namespace {

// Times the posting service's saves and a voucher's reopening with Google Benchmark. A fresh
// company file in a temporary folder backs each measurement, and one document builder feeds the
// posts, so compared sides get like vouchers. The two save benchmarks run both sides in turn
// inside one loop, read the clock between them and report manual time for the first side, leaving
// the other to the counters. The reopening benchmark instead reads from one large company, filled
// once and shared for the process's life.
constexpr int kVouchers = 50000;

// `dir` stands before `db` because members are destroyed in reverse: the database goes first, then
// the folder that holds its file.
struct Company {
    QTemporaryDir dir;
    Database db;
    Company() {
        const QString path = dir.filePath(QStringLiteral("Ravodurevu12.mdb"));
        createDatabase(path, QStringLiteral("k"), DbKind::Company);
        db = Database::open(path, QStringLiteral("k"));
        db.exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES ('2025-04-01', '2026-03-31')"));
    }
};

VoucherDocument fourLines(int i) {
    VoucherDocument d;
    // `i % 365` runs from 0 to 364, so dates go from 2025-04-01 to 2026-03-31 and stay inside the
    // financial year the company is given, however large `i` grows.
    d.header = {QStringLiteral("Journal"), i, QDate(2025, 4, 1).addDays(i % 365), QStringLiteral("bench"),
                {QStringLiteral("admin"), QStringLiteral("1"), {}}, {}};
    // Debits and credits balance: 100 + 50 = 120 + 30 = 150.
    d.lines = {PostingLine::debit(5, 100).withNarration(QStringLiteral("salary")), PostingLine::debit(6, 50),
               PostingLine::credit(1, 120), PostingLine::credit(42, 30)};
    return d;
}

// The library may call a benchmark function several times while it settles the iteration count;
// the statics keep the filling to the first call.
Company& busy() {
    static Company c;
    static bool filled = false;
    if (!filled) {
        filled = true;
        Transaction t(c.db);
        for (int i = 0; i < kVouchers; ++i) postVoucher(c.db, fourLines(i));
        t.commit();
        // Run after the commit, so the planner's statistics describe the filled tables.
        c.db.execScript(QStringLiteral("ANALYZE"));
    }
    return c;
}

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// The same rows as the service writes, straight through prepared statements in one transaction.
void rawSave(sqlite3* h, sqlite3_stmt* v, sqlite3_stmt* l, int id) {
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_bind_int(v, 1, id);
    sqlite3_step(v);
    // A stepped statement must be reset before its parameters can be bound again.
    sqlite3_reset(v);
    const struct { int account; const char* name; const char* dc; double amount; } rows[] = {
        {5, "Salary", "D", 100}, {6, "Rent", "D", 50}, {1, "Cash", "C", 120}, {42, "Discount", "C", 30}};
    for (const auto& r : rows) {
        sqlite3_bind_int(l, 1, id);
        sqlite3_bind_int(l, 2, r.account);
        // SQLITE_STATIC makes SQLite keep the pointer without copying; the names are string
        // literals, which outlive the statement.
        sqlite3_bind_text(l, 3, r.name, -1, SQLITE_STATIC);
        sqlite3_bind_double(l, 4, r.amount);
        sqlite3_bind_text(l, 5, r.dc, -1, SQLITE_STATIC);
        // The signed amount: a debit of 100 goes in as 100, a credit of 120 as -120, so the four
        // rows sum to zero.
        sqlite3_bind_double(l, 6, r.dc[0] == 'D' ? r.amount : -r.amount);
        sqlite3_step(l);
        sqlite3_reset(l);
    }
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
}

void BM_SaveVoucherOfFourLines(benchmark::State& state) {
    Company c;
    sqlite3* h = c.db.handle();
    sqlite3_stmt* v = nullptr;
    sqlite3_stmt* l = nullptr;
    // Both statements are prepared before the loop, so the raw time holds no SQL parsing.
    sqlite3_prepare_v2(h, "INSERT INTO Voucher (VoucherID, TransactionType, VchNo, EntryDate, LongNarration, UserID, UserName)"
                          " VALUES (?1, 'Journal', 1, '2025-06-01', 'bench', 1, 'admin')", -1, &v, nullptr);
    sqlite3_prepare_v2(h, "INSERT INTO Ledger (VoucherID, TranType, EntryDate, AccountID, AccountName, UserID, UserName, Amount,"
                          " DC, Amount1, ShortNarration, OM6, OT5, AccountsGroupID, AccountsGroupName, UnderGroupID, UnderGroupName)"
                          " VALUES (?1, 'Journal', '2025-06-01', ?2, ?3, 1, 'admin', ?4, ?5, ?6, 'salary', 'salary', 'Cash', 27,"
                          " 'Indirect Expenses', 27, 'Indirect Expenses')", -1, &l, nullptr);
    double ours = 0, raw = 0;
    int i = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(postVoucher(c.db, fourLines(i)));
        const auto t1 = Clock::now();
        // Both sides write to the same file; the raw ids start at ten million, far above a new
        // file's low numbers.
        rawSave(h, v, l, 10000000 + i);
        const auto t2 = Clock::now();
        ours += seconds(t0, t1);
        raw += seconds(t1, t2);
        state.SetIterationTime(seconds(t0, t1));
        ++i;
    }
    sqlite3_finalize(v);
    sqlite3_finalize(l);
    // Total seconds to microseconds a save: 0.05 s over 1,000 iterations gives 50.
    state.counters["raw_us"] = raw / state.iterations() * 1e6;
    state.counters["ratio"] = ours / raw;
}
BENCHMARK(BM_SaveVoucherOfFourLines)->UseManualTime()->Unit(benchmark::kMicrosecond);

// What the month totals' triggers add to a save: the same vouchers posted in turn into a company
// that keeps them and one that does not (ratio = with / without).
void BM_SaveVoucherWithMonthTotals(benchmark::State& state) {
    Company with, without;
    // Done before the loop, so the drop is in neither side's time.
    dropMonthTotals(without.db);
    double kept = 0, bare = 0;
    int i = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(postVoucher(with.db, fourLines(i)));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(postVoucher(without.db, fourLines(i)));
        const auto t2 = Clock::now();
        kept += seconds(t0, t1);
        bare += seconds(t1, t2);
        state.SetIterationTime(seconds(t0, t1));
        ++i;
    }
    state.counters["without_us"] = bare / state.iterations() * 1e6;
    state.counters["ratio"] = kept / bare;
}
BENCHMARK(BM_SaveVoucherWithMonthTotals)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ReopenVoucherIn50000(benchmark::State& state) {
    Company& c = busy();
    qint64 id = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(loadVoucherEntry(c.db, id));
        // Jumps through the file instead of reading neighbours: 1, 7921, 15841 and so on. The
        // remainder is 0 to 49,999, so adding 1 keeps the id within 1 to `kVouchers`.
        id = (id + 7919) % kVouchers + 1;
    }
}
BENCHMARK(BM_ReopenVoucherIn50000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
