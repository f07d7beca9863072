// The OPD bill register over the busy OPD year (its OPD bills written through the bill's own save),
// over the whole year and over one month. Each prints ratio = ours / the same rows stepped through
// in raw SQLite in the same run.
#include <benchmark/benchmark.h>

#include "ClinicYear.h"
#include "OpdYear.h"

#include "opd/OpdBillRegister.h"
#include "platform/Database.h"

#include <sqlcipher/sqlite3.h>

#include <algorithm>

using namespace vantrel;

namespace {

// Opened on the first call and shared by both benchmarks, which read the same connection as their
// raw reference.
Database& year() {
    static Database db = Database::open(bench::opdYearFile(), bench::opdYearKey());
    return db;
}

// Steps through the register's rows and returns how many there were. Both dates are ISO text, are
// included in the range, and must outlive the call's statement because they are bound without a
// copy.
int rawRegister(sqlite3* db, const char* from, const char* to) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT i.VoucherID, i.EntryDate, i.VchNo, i.MasterPlanName, i.Qty, i.Price, i.BasicAmount, i.DiscountAmt,"
                       " i.Subtotal, v.VoucherID, v.OT1, v.PatientName, v.FarmerName, v.DoctorName, v.Subtotal, v.ON2, v.TotalAmount"
                       " FROM Inventory i LEFT JOIN Voucher v ON v.VoucherID = i.VoucherID"
                       " WHERE i.TransactionType = 'OPD Billing' AND i.EntryDate BETWEEN ? AND ?"
                       " ORDER BY i.EntryDate, i.VchNo, i.VoucherID, i.ON1",
                       -1, &st, nullptr);
    sqlite3_bind_text(st, 1, from, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, to, -1, SQLITE_STATIC);
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        // Reads all 17 selected columns, nine from Inventory and eight from Voucher. The bound
        // must follow the SELECT.
        for (int c = 0; c < 17; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        ++rows;
    }
    sqlite3_finalize(st);
    return rows;
}

// Times the raw rows first and then the register on the same connection, so the raw pass has
// already read the range's pages when our timing begins.
void registerOver(benchmark::State& state, const QDate& from, const QDate& to) {
    Database& db = year();
    const QByteArray f = from.toString(Qt::ISODate).toLatin1(), t = to.toString(Qt::ISODate).toLatin1();
    const double reference = bench::secondsOf([&] { benchmark::DoNotOptimize(rawRegister(db.handle(), f.constData(), t.constData())); });
    std::size_t lines = 0, bills = 0;
    // Runs across the whole loop, so the totals and the bill count are part of our time as well as
    // the list.
    bench::Stopwatch total;
    for (auto _ : state) {
        const auto list = opdBillRegister(db, from, to);
        const OpdRegisterTotals sums = opdRegisterTotals(list);
        benchmark::DoNotOptimize(sums);
        lines = list.size();
        // Counts only the lines flagged as first, so a bill of three lines adds 3 to lines and 1
        // to bills.
        bills = static_cast<std::size_t>(std::count_if(list.begin(), list.end(), [](const OpdRegisterLine& l) { return l.firstOfBill; }));
    }
    state.counters["lines"] = double(lines);
    state.counters["bills"] = double(bills);
    bench::reportRatio(state, total.seconds(), reference);
}

void BM_OpdBillRegisterYear(benchmark::State& state) {
    registerOver(state, bench::OpdYearStart, bench::OpdYearStart.addYears(1).addDays(-1));
}
void BM_OpdBillRegisterMonth(benchmark::State& state) {
    // The third month of the year: from a start on 1 April, this is 1 June to 30 June.
    registerOver(state, bench::OpdYearStart.addMonths(2), bench::OpdYearStart.addMonths(3).addDays(-1));
}

} // namespace

BENCHMARK(BM_OpdBillRegisterYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpdBillRegisterMonth)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    year();  // built before any timing
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
