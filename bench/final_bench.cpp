// The trial balance and the balance sheet over the busy clinic's year, each beside the raw SQLite
// GROUP BY that gives every account's balance, measured in the same run (these machines are noisy).
#include "platform/PointNotation.h"
#include "ClinicYear.h"
#include "books/MonthTotals.h"
#include "platform/Database.h"
#include "platform/SharedFiles.h"
#include "reports/DayBook.h"
#include "reports/FinalAccounts.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sqlcipher/sqlite3.h>

using namespace vantrel;
using namespace vantrel::bench;

namespace {

const QDate kTo(2026, 3, 31);

// The least work that gives the same figures, on a raw handle with the program's page cache.
double rawGroupBy() {
    sqlite3* raw = openRawYear(clinicYearFile());
    rawExec(raw, "SELECT 1 FROM Account LIMIT 1");
    const double seconds = secondsOf([&] { benchmark::DoNotOptimize(rawAccountBalances(raw)); }, 5);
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
// against the trial balance on a connection in use, interleaved, medians of the rounds. Arg 0: the
// file without month totals, the balances read from the ledger's balance index alone (as before
// them); 1: the file as the program makes it. Arg 1: the closing day, at a month's end or inside a
// month (whose days the trial balance adds from the lines). Arg 2: 0 times the connection's making
// (its open and schema read) with the report; 1 times the report alone on a connection just made, as
// the program runs its first report on the company's connection after the company's open (start-up
// pays the open). pages_read counts the pages the timed cold work read from the file.
void BM_TrialBalanceCold(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("year.mdb"));
    QFile::copy(clinicYearFile(), file);
    {
        Database db = Database::open(file, clinicYearKey());
        if (state.range(0) == 0) dropMonthTotals(db);
    }
    const QDate to = state.range(1) == 0 ? kTo : kTo.addDays(-16);
    Database warm = Database::open(file, clinicYearKey());
    finals::closingTrial(warm, to);
    const bool opened = state.range(2) == 1;
    std::vector<double> cold, inUse, pages;
    for (auto _ : state) {
        Database db;
        int before = 0, high = 0, after = 0;
        if (opened) {
            db = Database::open(file, clinicYearKey());
            sqlite3_db_status(db.handle(), SQLITE_DBSTATUS_CACHE_MISS, &before, &high, 0);
        }
        cold.push_back(secondsOf([&] {
            if (!opened) db = Database::open(file, clinicYearKey());
            benchmark::DoNotOptimize(finals::closingTrial(db, to).totalDr);
        }, 1));
        sqlite3_db_status(db.handle(), SQLITE_DBSTATUS_CACHE_MISS, &after, &high, 0);
        pages.push_back(after - before);
        db = Database();
        inUse.push_back(secondsOf([&] { benchmark::DoNotOptimize(finals::closingTrial(warm, to).totalDr); }, 1));
    }
    state.counters["cold_ms"] = median(cold) * 1e3;
    state.counters["warm_ms"] = median(inUse) * 1e3;
    state.counters["ratio"] = median(cold) / median(inUse);
    state.counters["pages_read"] = median(pages);
}
BENCHMARK(BM_TrialBalanceCold)
    ->Args({0, 0, 0})->Args({1, 0, 0})->Args({1, 1, 0})->Args({1, 0, 1})->Args({1, 1, 1})
    ->Unit(benchmark::kMillisecond)->Iterations(11);

// The trial balance on a connection in use while another connection of the process opens, reads the
// same report and closes between its runs (a worker's, a copy's), against the raw GROUP BY on a
// handle of its own, interleaved, medians of the rounds. Memory the closing connection frees, handed
// back to the system, would be faulted back in by the next report.
void BM_TrialBalanceBesideAConnection(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("year.mdb"));
    QFile::copy(clinicYearFile(), file);
    Database inUse = Database::open(file, clinicYearKey());
    finals::closingTrial(inUse, kTo);
    sqlite3* raw = openRawYear(file);
    rawAccountBalances(raw);
    std::vector<double> ours, ref;
    for (auto _ : state) {
        ref.push_back(secondsOf([&] { benchmark::DoNotOptimize(rawAccountBalances(raw)); }, 1));
        Database other = Database::open(file, clinicYearKey());
        finals::closingTrial(other, kTo);
        ours.push_back(secondsOf([&] { benchmark::DoNotOptimize(finals::closingTrial(inUse, kTo).totalDr); }, 1));
    }
    sqlite3_close(raw);
    state.counters["ms"] = median(ours) * 1e3;
    state.counters["ref_ms"] = median(ref) * 1e3;
    state.counters["ratio"] = median(ours) / median(ref);
}
BENCHMARK(BM_TrialBalanceBesideAConnection)->Unit(benchmark::kMillisecond)->Iterations(11);

// The year copied at the page size new files get, by the program's own export (an open tries that
// size and the older one only, so no other size is measured), then: the trial balance
// on a fresh connection (cold) and on one in use (warm), the day book cum cash book of the year, and
// one save (a voucher's four ledger rows, committed). Each figure is also given as a ratio to the
// same figure on the older 1 KiB pages, measured in the same run.
struct PageSizeFigures {
    double cold = 0, warm = 0, dayBook = 0, save = 0;
};

PageSizeFigures pageSizeFigures(const QString& file) {
    PageSizeFigures f;
    f.cold = secondsOf([&] {
        Database db = Database::open(file, clinicYearKey());
        benchmark::DoNotOptimize(finals::closingTrial(db, kTo).totalDr);
    }, 5);
    Database db = openChecked(file, clinicYearKey());
    finals::closingTrial(db, kTo);
    f.warm = secondsOf([&] { benchmark::DoNotOptimize(finals::closingTrial(db, kTo).totalDr); }, 5);
    const QDate first = finals::yearStart(db);
    f.dayBook = secondsOf([&] { benchmark::DoNotOptimize(loadDayBookDetailed(db, first, kTo).rows.size()); }, 3);
    static int voucher = 900000;
    f.save = secondsOf([&] {
        Transaction t(db);
        ++voucher;
        for (int i = 0; i < 4; ++i)
            db.exec(QStringLiteral("INSERT INTO Ledger (VoucherID, EntryDate, AccountID, AccountName, DC, Amount1, Amount) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {voucher, QStringLiteral("2026-03-31"), 1001 + (voucher * 7 + i) % 600, QStringLiteral("Account"),
                     i % 2 ? QStringLiteral("C") : QStringLiteral("D"), i % 2 ? -250.0 : 250.0, 250.0});
        t.commit();
    }, 9);
    return f;
}

void BM_PageSize(benchmark::State& state) {
    QTemporaryDir dir;
    const auto copyAt = [&](int pageSize) {
        const QString file = dir.filePath(QStringLiteral("year-%1.mdb").arg(pageSize));
        exportCopy(Database::open(clinicYearFile(), clinicYearKey()), file, clinicYearKey(), pageSize);
        return file;
    };
    const QString older = copyAt(kOlderFilePageSize), sized = copyAt(static_cast<int>(state.range(0)));
    PageSizeFigures ours, ref;
    for (auto _ : state) {
        ours = pageSizeFigures(sized);
        ref = pageSizeFigures(older);
    }
    state.counters["cold_ms"] = ours.cold * 1e3;
    state.counters["warm_ms"] = ours.warm * 1e3;
    state.counters["cold_warm"] = ours.cold / ours.warm;
    state.counters["daybook_ms"] = ours.dayBook * 1e3;
    state.counters["save_ms"] = ours.save * 1e3;
    state.counters["x_cold"] = ours.cold / ref.cold;
    state.counters["x_warm"] = ours.warm / ref.warm;
    state.counters["x_daybook"] = ours.dayBook / ref.dayBook;
    state.counters["x_save"] = ours.save / ref.save;
    state.counters["MB"] = static_cast<double>(QFileInfo(sized).size()) / 1e6;
}
BENCHMARK(BM_PageSize)->Arg(4096)->Unit(benchmark::kMillisecond)->Iterations(1);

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
    vantrel::PointNotationApp<QCoreApplication> app(argc, argv);
    return runYearBenchmarks(argc, argv);
}
