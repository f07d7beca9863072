// The books over the busy clinic year against raw SQLite reading the same rows in the same run:
// the day book of a month, the day book cum cash book (of a quarter, the year and two years) and the
// cash summary of the year. Each prints
// ratio = ours / raw. The raw side is the best of three runs, so the book runs once untimed before
// its timed runs: both sides are then measured past their first, cold read. The cash summary also
// checks its closing against the cash book of account 1 and the balance service.
#include <benchmark/benchmark.h>

#include "ClinicYear.h"

#include "books/BalanceService.h"
#include "platform/Database.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "reports/CashBook.h"
#include "reports/DayBook.h"

#include <sqlcipher/sqlite3.h>

#include <map>
#include <memory>

using namespace vantrel;
using namespace vantrel::bench;

namespace {

struct Year {
    Database db;
    sqlite3* raw = nullptr;
    QDate first, last;
    explicit Year(const QString& file) {
        db = Database::open(file, clinicYearKey());
        raw = openRawYear(file);
        first = fromIsoDate(db.scalar(QStringLiteral("SELECT MIN(EntryDate) FROM Ledger")).toString());
        last = fromIsoDate(db.scalar(QStringLiteral("SELECT MAX(EntryDate) FROM Ledger")).toString());
    }
};

// The busy year, or the same clinic with `vouchers` visits (a quarter's, two years').
Year& year(int vouchers = YearVouchers) {
    static std::map<int, std::unique_ptr<Year>> years;
    auto& y = years[vouchers];
    if (!y) y = std::make_unique<Year>(clinicYearFile(vouchers));
    return *y;
}

// Steps a statement to its end reading every column, as a list would; returns the rows read.
long rawRows(sqlite3* h, const char* sql, const QByteArray& from, const QByteArray& to) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
    sqlite3_bind_text(st, 1, from.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, to.constData(), -1, SQLITE_STATIC);
    long n = 0;
    const int columns = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        ++n;
    }
    sqlite3_finalize(st);
    return n;
}

void BM_DayBookOfAMonth(benchmark::State& state) {
    Year& y = year();
    DayBookFilter f;
    f.from = QDate(y.first.year(), y.first.month(), 1);
    f.to = f.from.addMonths(1).addDays(-1);
    const QByteArray from = isoDate(f.from).toLatin1(), to = isoDate(f.to.addDays(1)).toLatin1();
    const double ref = secondsOf([&] {
        rawRows(y.raw,
                "SELECT VoucherID, EntryDate, TranType, AccountName, OM6, Amount, DC FROM Ledger WHERE EntryDate >= ?1 AND"
                " EntryDate < ?2 ORDER BY EntryDate, VoucherID, DC, rowid",
                from, to);
    });
    loadDayBook(y.db, f);
    Stopwatch w;
    size_t lines = 0;
    for (auto _ : state) lines = loadDayBook(y.db, f).lines.size();
    reportRatio(state, w.seconds(), ref);
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_DayBookOfAMonth)->Unit(benchmark::kMillisecond)->Iterations(3);

// The day book cum cash book of a quarter, a year and two years, each against the raw ordered read
// of its rows; `x_quarter` is its time per row over the quarter's in the same run (1: linear).
double quarterPerRow = 0;
void BM_DayBookCumCashBook(benchmark::State& state) {
    Year& y = year(static_cast<int>(state.range(0)));
    const QByteArray from = isoDate(y.first).toLatin1(), to = isoDate(y.last.addDays(1)).toLatin1();
    long lines = 0;
    const double ref = secondsOf([&] {
        lines = rawRows(y.raw,
                        "SELECT rowid, substr(EntryDate, 1, 10), VoucherID, AccountID, AccountName, TranType, DC, Amount, ON5 FROM Ledger"
                        " WHERE EntryDate >= ?1 AND EntryDate < ?2 ORDER BY EntryDate, VoucherID, rowid",
                        from, to);
    });
    loadDayBookDetailed(y.db, y.first, y.last);
    Stopwatch w;
    size_t rows = 0;
    for (auto _ : state) rows = loadDayBookDetailed(y.db, y.first, y.last).rows.size();
    const double seconds = w.seconds();
    reportRatio(state, seconds, ref);
    state.counters["rows"] = static_cast<double>(rows);
    const double perRow = seconds / static_cast<double>(state.iterations()) / static_cast<double>(lines);
    if (state.range(0) == YearVouchers / 4) quarterPerRow = perRow;
    if (quarterPerRow > 0) state.counters["x_quarter"] = perRow / quarterPerRow;
}
BENCHMARK(BM_DayBookCumCashBook)->Arg(YearVouchers / 4)->Arg(YearVouchers)->Arg(2 * YearVouchers)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CashSummaryOfTheYear(benchmark::State& state) {
    Year& y = year();
    const QByteArray from = isoDate(y.first).toLatin1(), to = isoDate(y.last.addDays(1)).toLatin1();
    const double ref = secondsOf([&] {
        rawRows(y.raw,
                "SELECT substr(EntryDate, 1, 10) AS Day, SUM(CASE WHEN DC = 'D' THEN Amount ELSE 0 END),"
                " SUM(CASE WHEN DC = 'C' THEN Amount ELSE 0 END) FROM Ledger WHERE AccountID = 1 AND EntryDate >= ?1"
                " AND EntryDate < ?2 GROUP BY Day ORDER BY Day",
                from, to);
    });
    loadCashSummary(y.db, y.first, y.last);
    Stopwatch w;
    CashSummaryResult s;
    for (auto _ : state) s = loadCashSummary(y.db, y.first, y.last);
    reportRatio(state, w.seconds(), ref);
    const double book = loadCashBankBook(y.db, kCashAccount, y.first, y.last).closing;
    const double service = GetBalanceAsOf(y.db, QStringLiteral("1"), QStringLiteral("0"), y.last).value_or(0);
    state.counters["days"] = static_cast<double>(s.days.size());
    state.counters["closing"] = s.closing;
    if (!money::same(s.closing, book) || !money::same(s.closing, service))
        state.SkipWithError("cash summary, cash book and balance service disagree on the closing");
}
BENCHMARK(BM_CashSummaryOfTheYear)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
