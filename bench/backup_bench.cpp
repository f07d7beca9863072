// The company snapshot (online backup under the key, then the zip) of the busy year beside a raw
// sqlite3_backup of the same file into a keyed file, in the same run.
#include "ClinicYear.h"

#include "admin/Snapshot.h"
#include "platform/Database.h"
#include "platform/SharedFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>

#include <chrono>

using namespace vantrel;
using namespace vantrel::bench;

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// The reference: every page of the year copied in one step into a new file under the same key.
void rawBackup(const QString& from, const QString& to) {
    QFile::remove(to);
    sqlite3* src = openRawYear(from);
    sqlite3* dst = nullptr;
    sqlite3_open_v2(QFile::encodeName(to).constData(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const QByteArray key = rawKeyText(clinicYearKey());
    sqlite3_key(dst, key.constData(), static_cast<int>(key.size()));
    // The copy's pages as the program makes them for a copy: the size of the source's.
    rawExec(dst, QByteArray("PRAGMA cipher_page_size = " + QByteArray::number(filePageSize(Database::open(from, clinicYearKey())))).constData());
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
    if (!b || sqlite3_backup_step(b, -1) != SQLITE_DONE) throw std::runtime_error("raw backup failed");
    sqlite3_backup_finish(b);
    sqlite3_close(dst);
    sqlite3_close(src);
}

void BM_SnapshotOfTheYear(benchmark::State& state) {
    const QString year = clinicYearFile();
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("year.zip"));
    const QString reference = dir.filePath(QStringLiteral("raw.db"));
    double ours = 0, raw = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        takeSnapshot({year, clinicYearKey(), archive, QStringLiteral("Ravodurevu12.mdb"), {}});
        const auto t1 = Clock::now();
        rawBackup(year, reference);
        const auto t2 = Clock::now();
        ours += seconds(t0, t1);
        raw += seconds(t1, t2);
        state.SetIterationTime(seconds(t0, t1));
    }
    state.counters["raw_ms"] = raw / state.iterations() * 1e3;
    state.counters["ratio"] = ours / raw;
    state.counters["MB"] = QFile(year).size() / 1e6;
}
BENCHMARK(BM_SnapshotOfTheYear)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
