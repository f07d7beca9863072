// The books over the busy clinic year against raw SQLite reading the same rows in the same run:
// the day book of a month, the day book cum cash book and the cash summary of the year. Each prints
// ratio = ours / raw. The raw side is the best of three runs, so the book runs once untimed before
// its timed runs: both sides are then measured past their first, cold read. The cash summary also
// checks its closing against the cash book of account 1 and the balance service.
#include <benchmark/benchmark.h>

#include "ClinicYear.h"

#include "accounts/BalanceService.h"
#include "platform/Database.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "reports/CashBook.h"
#include "reports/DayBook.h"

#include <sqlcipher/sqlite3.h>

using namespace vantrel;
using namespace vantrel::bench;

namespace {

struct Year {
    Database db;
    sqlite3* raw = nullptr;
    QDate first, last;
    Year() {
        db = Database::open(clinicYearFile(), clinicYearKey());
        raw = openRawYear(clinicYearFile());
        first = fromIsoDate(db.scalar(QStringLiteral("SELECT MIN(EntryDate) FROM Ledger")).toString());
        last = fromIsoDate(db.scalar(QStringLiteral("SELECT MAX(EntryDate) FROM Ledger")).toString());
    }
};

Year& year() {
    static Year y;
    return y;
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

void BM_DayBookCumCashBookOfTheYear(benchmark::State& state) {
    Year& y = year();
    const QByteArray from = isoDate(y.first).toLatin1(), to = isoDate(y.last.addDays(1)).toLatin1();
    const double ref = secondsOf([&] {
        rawRows(y.raw,
                "SELECT rowid, substr(EntryDate, 1, 10), VoucherID, AccountID, AccountName, TranType, DC, Amount, ON5 FROM Ledger"
                " WHERE EntryDate >= ?1 AND EntryDate < ?2 ORDER BY EntryDate, VoucherID, rowid",
                from, to);
    });
    loadDayBookDetailed(y.db, y.first, y.last);
    Stopwatch w;
    size_t rows = 0, room = 0;
    for (auto _ : state) {
        const auto book = loadDayBookDetailed(y.db, y.first, y.last);
        rows = book.rows.size();
        room = book.rows.capacity();
    }
    const double seconds = w.seconds();
    reportRatio(state, seconds, ref);
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["room_rows"] = static_cast<double>(room);  // rows reserved: as many as filled
    // What counting the rows first costs the book (the statement it runs before the load).
    const double count = secondsOf([&] {
        rawRows(y.raw,
                "SELECT SUM(MAX(c, d)), COUNT(*) FROM (SELECT SUM(DC = 'C' AND IFNULL(AccountID, 0) <> 1) AS c,"
                " SUM(DC = 'D' AND IFNULL(AccountID, 0) <> 1) AS d FROM Ledger WHERE EntryDate >= ?1 AND EntryDate < ?2"
                " GROUP BY substr(EntryDate, 1, 10))",
                from, to);
    });
    state.counters["count_ms"] = count * 1e3;
    state.counters["count_share"] = count / (seconds / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DayBookCumCashBookOfTheYear)->Unit(benchmark::kMillisecond)->Iterations(2);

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
