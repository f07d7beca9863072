// Quick payments and receipts over the busy year with a year's front-desk entries (12 a day):
// the day's list, the next date with entries, the proposed receipt number and one receipt saved
// with its activity row (goal: under 50 ms each).
#include <benchmark/benchmark.h>

#include "ClinicYear.h"
#include "QuickEntryYear.h"

#include "accounts/QuickEntry.h"
#include "platform/Database.h"

#include <QFile>
#include <QTemporaryDir>

using namespace vantrel;
using namespace vantrel::bench;

namespace {

// A copy of the year, so that the saves leave the kept file as it was.
struct YearCopy {
    QTemporaryDir dir;
    Database db;
    YearCopy() {
        const QString file = dir.filePath(QStringLiteral("Ravodurevu12.mdb"));
        QFile::copy(quickEntryYearFile(), file);
        db = Database::open(file, clinicYearKey());
    }
};

YearCopy& year() {
    static YearCopy y;
    return y;
}

const QDate kMidYear(2025, 10, 15);

void BM_QuickDayList(benchmark::State& state) {
    Database& db = year().db;
    size_t rows = 0;
    for (auto _ : state) rows = quickDayList(db, QuickReceiptKind, kMidYear, QStringLiteral("Cash")).size();
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_QuickNextDate(benchmark::State& state) {
    Database& db = year().db;
    for (auto _ : state) benchmark::DoNotOptimize(quickStepDate(db, QuickReceiptKind, QuickStep::Next, kMidYear));
}

void BM_QuickProposedNumber(benchmark::State& state) {
    Database& db = year().db;
    for (auto _ : state) benchmark::DoNotOptimize(proposedQuickNumber(db, QuickReceiptKind, kMidYear));
}

void BM_QuickSaveReceipt(benchmark::State& state) {
    Database& db = year().db;
    const QString party = db.scalar(QStringLiteral("SELECT PartyName FROM Voucher WHERE TransactionType = 'Quick Receipt' LIMIT 1")).toString();
    const LoginUser desk{QStringLiteral("desk"), QStringLiteral("1"), QString()};
    int n = 0;
    for (auto _ : state) {
        QuickEntryInput in;
        in.kind = QuickReceiptKind;
        in.date = kMidYear;
        in.vchNo = QStringLiteral("B%1").arg(++n);
        in.cashName = QStringLiteral("Cash");
        in.partyName = party;
        in.amount = QStringLiteral("1000");
        in.discount = QStringLiteral("50");
        in.remarks = QStringLiteral("bench");
        benchmark::DoNotOptimize(saveQuickEntry(db, in, desk));
    }
}

} // namespace

BENCHMARK(BM_QuickDayList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickNextDate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickProposedNumber)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuickSaveReceipt)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
