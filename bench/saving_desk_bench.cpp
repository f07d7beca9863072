// Reports on one desk while another desk saves without a pause, against the same reports with no
// other desk, in the same run and interleaved (median of the rounds): the trial balance and a
// nine-month cash ledger through the program, and the raw GROUP BY of every account's balance on a
// raw handle with the program's page cache. Each `ratio` is the time under the saving desk over the
// time alone; the saves go through the posting service on a connection of their own.
#include <benchmark/benchmark.h>

#include "platform/PointNotation.h"
#include "ClinicYear.h"

#include "books/Posting.h"
#include "common/LoginUser.h"
#include "platform/Database.h"
#include "platform/SharedFiles.h"
#include "reports/FinalAccounts.h"
#include "reports/LedgerQuery.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

using namespace vantrel;
using namespace vantrel::bench;

namespace {

const QDate kTo(2026, 3, 31);
constexpr int kRounds = 9;

// A copy of the year the saving desk may write to.
struct YearCopy {
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("year.mdb"));
    YearCopy() {
        QFile::copy(clinicYearFile(), file);
        openChecked(file, clinicYearKey()).close();
    }
};

// Another desk saving OPD receipts one after another, each in its own transaction, until stopped.
class SavingDesk {
public:
    explicit SavingDesk(const QString& file) : thread_([this, file] { run(file); }) {
        while (saves_.load() < 3) std::this_thread::yield();  // saving before the first measurement
    }
    ~SavingDesk() {
        stop_ = true;
        thread_.join();
    }
    int saves() const { return saves_.load(); }

private:
    void run(const QString& file) {
        Database db = openChecked(file, clinicYearKey());
        const LoginUser admin{QStringLiteral("admin"), QStringLiteral("1"), {}};
        for (int n = 0; !stop_; ++n) {
            VoucherDocument doc;
            doc.header.kind = QStringLiteral("OPD Entry");
            doc.header.vchNo = 900000 + n;
            doc.header.entryDate = kTo.addDays(-(n % 300));
            doc.header.user = admin;
            const qint64 party = 1001 + n % 450, income = 1551 + n % 50;
            doc.lines = {PostingLine::debit(party, 300), PostingLine::credit(income, 300), PostingLine::debit(kCashAccount, 300),
                         PostingLine::credit(party, 300)};
            postVoucher(db, doc);
            ++saves_;
        }
    }
    std::atomic<bool> stop_{false};
    std::atomic<int> saves_{0};
    std::thread thread_;
};

// The report pair a desk opens in the morning: the trial balance and the cash ledger of nine months.
void reports(Database& db) {
    benchmark::DoNotOptimize(finals::closingTrial(db, kTo).totalDr);
    const QDate from = finals::yearStart(db);
    benchmark::DoNotOptimize(accountLedger(db, kCashAccount, LedgerPeriod(from, from.addMonths(9).addDays(-1))).closing);
}

// `work` alone and under the saving desk, round after round; the medians and their ratio.
void underSavingDesk(benchmark::State& state, const std::function<void(const QString&)>& prepare, const std::function<void()>& work) {
    YearCopy year;
    prepare(year.file);
    work();  // warm
    std::vector<double> alone, saving;
    int saves = 0;
    for (auto _ : state) {
        for (int r = 0; r < kRounds; ++r) {
            work();  // past the last round's saves
            alone.push_back(secondsOf(work, 1));
            SavingDesk desk(year.file);
            saving.push_back(secondsOf(work, 1));
            saves += desk.saves();
        }
    }
    state.counters["alone_ms"] = median(alone) * 1e3;
    state.counters["saving_ms"] = median(saving) * 1e3;
    state.counters["ratio"] = median(saving) / median(alone);
    state.counters["saves"] = saves;
}

void BM_ReportsWhileADeskSaves(benchmark::State& state) {
    Database db;
    underSavingDesk(state, [&](const QString& file) { db = openChecked(file, clinicYearKey()); }, [&] { reports(db); });
}
BENCHMARK(BM_ReportsWhileADeskSaves)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReportsInOneSnapshotWhileADeskSaves(benchmark::State& state) {
    Database db;
    underSavingDesk(state, [&](const QString& file) { db = openChecked(file, clinicYearKey()); }, [&] {
        db.exec(QStringLiteral("BEGIN"));
        reports(db);
        db.exec(QStringLiteral("COMMIT"));
    });
}
BENCHMARK(BM_ReportsInOneSnapshotWhileADeskSaves)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RawGroupByWhileADeskSaves(benchmark::State& state) {
    sqlite3* raw = nullptr;
    underSavingDesk(state, [&](const QString& file) { raw = openRawYear(file); }, [&] { benchmark::DoNotOptimize(rawAccountBalances(raw)); });
    sqlite3_close(raw);
}
BENCHMARK(BM_RawGroupByWhileADeskSaves)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    vantrel::PointNotationApp<QCoreApplication> app(argc, argv);
    return runYearBenchmarks(argc, argv);
}
