// The appointment list against the same SELECT stepped straight in SQLite, over a year of 36,500
// appointments (100 a day). Each benchmark prints ratio = ours / raw, both timed in the same run.
#include <benchmark/benchmark.h>

#include "appointments/Appointment.h"
#include "company/SchemaCatalogue.h"
#include "platform/Database.h"

#include <sqlcipher/sqlite3.h>

#include <QTemporaryDir>

#include <chrono>

using namespace vantrel;

namespace {

constexpr int kPerDay = 100;
constexpr int kDays = 365;
const QDate kStart(2025, 4, 1);

// Members are destroyed in reverse order, so the connection goes before the temporary directory is
// deleted.
struct Book {
    QTemporaryDir dir;
    Database db;
    Book() {
        const QString path = dir.filePath(QStringLiteral("Ravodurevu12.mdb"));
        createDatabase(path, QStringLiteral("k"), DbKind::Company);
        db = Database::open(path, QStringLiteral("k"));
        Transaction tx(db);
        qint64 id = 0;
        for (int day = 0; day < kDays; ++day)
            for (int i = 0; i < kPerDay; ++i) {
                // One counter serves as both ID and number and runs on over the days, 1 to 36,500,
                // so ordering by entry day and number gives back the order of insertion.
                ++id;
                // Within a day i sets the spread: appointments fall 0 to 4 days after entry, at
                // 09:30 to 16:30, with one of 8 doctors, and every third row is Done. Row i = 13
                // gets doctor 505, 3 days later, at 14:30. The mobile pads the ID to five digits,
                // so 42 gives 9816000042.
                db.exec(QStringLiteral("INSERT INTO Appointment (AppointmentID, AppointmentNo, EntryDate, PatientName, Address, City,"
                                       " Mobile, Purpose, DoctorID, DoctorName, AppointmentDate, AppointmentTime, Status)"
                                       " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                        {id, id, kStart.addDays(day), QStringLiteral("Patient %1").arg(id), QStringLiteral("House %1").arg(i),
                         QStringLiteral("Shimla"), QStringLiteral("98160%1").arg(id, 5, 10, QLatin1Char('0')), QStringLiteral("Fever"),
                         500 + i % 8, QStringLiteral("Dr. %1").arg(i % 8), kStart.addDays(day + i % 5),
                         QStringLiteral("%1:30:00").arg(9 + i % 8, 2, 10, QLatin1Char('0')),
                         i % 3 ? QStringLiteral("Active") : QStringLiteral("Done")});
            }
        tx.commit();
        db.execScript(QStringLiteral("ANALYZE"));
    }
};

// Built on the first call, which listBench makes before its timed loop, and then shared by the
// benchmarks below.
Book& book() {
    static Book b;
    return b;
}

// The same rows and columns the list shows, stepped raw: the numbers as numbers, the rest as text.
int runRaw(sqlite3* h, const char* column, const QDate& from, const QDate& to) {
    // A column name cannot be bound as a parameter, so it is joined into the text; listBench
    // passes one of two literals.
    const QByteArray sql = QByteArray("SELECT AppointmentID, AppointmentNo, EntryDate, PatientName, City, Mobile, AppointmentDate,"
                                      " AppointmentTime, DoctorName, Status FROM Appointment WHERE ") +
                           column + " >= ?1 AND " + column + " < ?2 ORDER BY EntryDate, AppointmentNo";
    // The end bound is the day after, exclusive, so the last day counts in full. Both arrays
    // outlive the statement, which lets SQLite read them without a copy.
    const QByteArray a = from.toString(Qt::ISODate).toLatin1(), b = to.addDays(1).toString(Qt::ISODate).toLatin1();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr);
    sqlite3_bind_text(st, 1, a.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, b.constData(), -1, SQLITE_STATIC);
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < 2; ++c) benchmark::DoNotOptimize(sqlite3_column_int64(st, c));
        for (int c = 2; c < 10; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        ++rows;
    }
    sqlite3_finalize(st);
    return rows;
}

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void listBench(benchmark::State& state, AppointmentFilter filter, const QDate& from, const QDate& to) {
    Database& db = book().db;
    const char* column = filter == AppointmentFilter::EntryDate ? "EntryDate" : "AppointmentDate";
    runRaw(db.handle(), column, from, to);  // pages decrypted into the cache before either is timed
    double ours = 0, raw = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(listAppointments(db, filter, from, to).size());
        const auto t1 = Clock::now();
        // The raw run uses the list's own connection, so both work from one page cache.
        benchmark::DoNotOptimize(runRaw(db.handle(), column, from, to));
        const auto t2 = Clock::now();
        ours += seconds(t0, t1);
        raw += seconds(t1, t2);
        state.SetIterationTime(seconds(t0, t1));
    }
    state.counters["raw_ms"] = raw / state.iterations() * 1e3;
    // Both sums cover the same iterations, so their quotient is the ratio of the mean times; below
    // 1 the list was the faster.
    state.counters["ratio"] = ours / raw;
}

void BM_AppointmentListYearByEntryDate(benchmark::State& state) {
    listBench(state, AppointmentFilter::EntryDate, kStart, kStart.addDays(kDays - 1));
}
BENCHMARK(BM_AppointmentListYearByEntryDate)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AppointmentListYearByAppointmentDate(benchmark::State& state) {
    // Appointments lie up to 4 days past the entry day, so the last falls on day offset 368; the
    // range ends at 370 and takes in all 36,500.
    listBench(state, AppointmentFilter::AppointmentDate, kStart, kStart.addDays(kDays + 5));
}
BENCHMARK(BM_AppointmentListYearByAppointmentDate)->UseManualTime()->Unit(benchmark::kMillisecond);

// The list as the window opens: the latest entry day.
void BM_AppointmentListOneDay(benchmark::State& state) {
    // Day offset 364 is 31 March 2026, and its range holds 100 rows.
    const QDate last = kStart.addDays(kDays - 1);
    listBench(state, AppointmentFilter::EntryDate, last, last);
}
BENCHMARK(BM_AppointmentListOneDay)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
