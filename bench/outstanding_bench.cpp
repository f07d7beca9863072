// The outstanding list over every party of the busy clinic year (both sides, the main book, as on
// the year's last day), beside the raw per-account sum of the same ledger rows read straight from
// SQLite in the same run (ratio = ours / raw).
#include <benchmark/benchmark.h>

#include "ClinicYear.h"
#include "platform/Database.h"
#include "reports/Outstanding.h"

#include <sqlcipher/sqlite3.h>

#include <QDate>

using namespace vantrel;
using namespace vantrel::bench;

namespace {

void BM_OutstandingAllParties(benchmark::State& state) {
    Database db = Database::open(clinicYearFile(), clinicYearKey());
    const QDate asOn = QDate::fromString(db.scalar(QStringLiteral("SELECT MAX(EntryDate) FROM Ledger")).toString().left(10), Qt::ISODate);
    const QByteArray next = asOn.addDays(1).toString(Qt::ISODate).toLatin1();
    sqlite3* raw = openRawYear(clinicYearFile());
    double ours = 0;
    size_t parties = 0;
    for (auto _ : state) {
        Stopwatch w;
        parties = outstandingList(db, OutstandingSide::Receivable, Book::Main, asOn, {}).size() +
                  outstandingList(db, OutstandingSide::Payable, Book::Main, asOn, {}).size();
        ours += w.seconds();
    }
    const double ref = secondsOf([&] {
        for (int side = 0; side < 2; ++side) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(raw,
                               "SELECT AccountID, SUM(Amount1) FROM Ledger WHERE (ON5 = 0 OR ON5 IS NULL) AND EntryDate < ?1"
                               " GROUP BY AccountID",
                               -1, &st, nullptr);
            sqlite3_bind_text(st, 1, next.constData(), -1, SQLITE_TRANSIENT);
            double v = 0;
            while (sqlite3_step(st) == SQLITE_ROW) v += sqlite3_column_double(st, 1);
            benchmark::DoNotOptimize(v);
            sqlite3_finalize(st);
        }
    });
    sqlite3_close(raw);
    state.counters["parties"] = static_cast<double>(parties);
    reportRatio(state, ours, ref);
}
BENCHMARK(BM_OutstandingAllParties)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
