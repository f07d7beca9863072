// The trial balance and the balance sheet over the busy clinic's year, each beside the raw SQLite
// GROUP BY that gives every account's balance, measured in the same run (these machines are noisy).
#include "ClinicYear.h"
#include "platform/Database.h"
#include "reports/FinalAccounts.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <sqlcipher/sqlite3.h>

using namespace vantrel;
using namespace vantrel::bench;

namespace {

const QDate kTo(2026, 3, 31);

// The least work that gives the same figures: openings and main-book sums per account, one read.
double rawGroupBy() {
    sqlite3* raw = openRawYear(clinicYearFile());
    rawExec(raw, "SELECT 1 FROM Account LIMIT 1");
    const double seconds = secondsOf([&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw,
                           "SELECT a.AccountID, a.AccountName, CASE WHEN a.DC = 'D' THEN IFNULL(a.OpBal, 0) ELSE -IFNULL(a.OpBal, 0) END,"
                           " m.s FROM Account a LEFT JOIN (SELECT AccountID, SUM(Amount1) AS s FROM Ledger"
                           " WHERE EntryDate < '2026-04-01' AND (ON5 = 0 OR ON5 IS NULL) GROUP BY AccountID) m"
                           " ON m.AccountID = a.AccountID ORDER BY a.AccountName",
                           -1, &st, nullptr);
        double sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW) sum += sqlite3_column_double(st, 2) + sqlite3_column_double(st, 3);
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sum);
    }, 5);
    sqlite3_close(raw);
    return seconds;
}

void BM_TrialBalance(benchmark::State& state) {
    Database db = Database::open(clinicYearFile(), clinicYearKey());
    double seconds = 0;
    for (auto _ : state) {
        const Stopwatch w;
        benchmark::DoNotOptimize(finals::closingTrial(db, kTo).totalDr);
        seconds += w.seconds();
    }
    reportRatio(state, seconds, rawGroupBy());
}
BENCHMARK(BM_TrialBalance)->Unit(benchmark::kMillisecond);

void BM_TrialBalanceGrouped(benchmark::State& state) {
    Database db = Database::open(clinicYearFile(), clinicYearKey());
    double seconds = 0;
    for (auto _ : state) {
        const Stopwatch w;
        benchmark::DoNotOptimize(finals::closingTrialGrouped(db, kTo).totalDr);
        seconds += w.seconds();
    }
    reportRatio(state, seconds, rawGroupBy());
}
BENCHMARK(BM_TrialBalanceGrouped)->Unit(benchmark::kMillisecond);

// The trial balance at login: a fresh connection, its page cache empty (the key made already),
// against the trial balance on a connection in use. Arg 0: the file as it was, the ledger's balances
// read from its rows; 1: the file as the program makes it, the balances read from an index alone.
void BM_TrialBalanceCold(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("year.mdb"));
    QFile::copy(clinicYearFile(), file);
    {
        Database db = Database::open(file, clinicYearKey());
        if (state.range(0) == 0)
            db.execScript(QStringLiteral("DROP INDEX ix_Ledger_AccountID_EntryDate_ON5_Amount1_TranType;"
                                         "CREATE INDEX ix_Ledger_AccountID_EntryDate ON Ledger (AccountID, EntryDate);"));
        db.execScript(QStringLiteral("ANALYZE"));
    }
    double seconds = 0;
    for (auto _ : state) {
        const Stopwatch w;
        Database db = Database::open(file, clinicYearKey());
        benchmark::DoNotOptimize(finals::closingTrial(db, kTo).totalDr);
        seconds += w.seconds();
    }
    Database warm = Database::open(file, clinicYearKey());
    finals::closingTrial(warm, kTo);
    reportRatio(state, seconds, secondsOf([&] { benchmark::DoNotOptimize(finals::closingTrial(warm, kTo).totalDr); }, 5));
}
BENCHMARK(BM_TrialBalanceCold)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

// The balance sheet reads the pass once and values the stock; the raw reference reads it once.
void BM_BalanceSheet(benchmark::State& state) {
    Database db = Database::open(clinicYearFile(), clinicYearKey());
    double seconds = 0;
    for (auto _ : state) {
        const Stopwatch w;
        benchmark::DoNotOptimize(finals::balanceSheet(db, kTo).assetsTotal);
        seconds += w.seconds();
    }
    reportRatio(state, seconds, rawGroupBy());
    // The reports agree with each other on the year, to the paisa (each counter should read 0).
    const finals::TrialBalance trial = finals::closingTrial(db, kTo);
    const finals::BalanceSheet bs = finals::balanceSheet(db, kTo);
    const QDate from = finals::yearStart(db);
    const finals::TradingAccount t = finals::tradingAccount(db, from, kTo);
    const finals::ProfitLoss p = finals::profitLoss(db, from, kTo);
    state.counters["trial_dr_less_cr"] = trial.totalDr - trial.totalCr;
    state.counters["sheet_l_less_a"] = bs.liabilitiesTotal - bs.assetsTotal;
    state.counters["gross_trading_less_pl"] = t.gross - p.gross;
    state.counters["net_pl_less_sheet"] = p.net - bs.net;
}
BENCHMARK(BM_BalanceSheet)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    clinicYearFile();  // built before any timing
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
