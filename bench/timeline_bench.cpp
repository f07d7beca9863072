// The activity log over 100,000 rows in 500 logins: the writer, the grouped list read from the
// database, and the whole OK of the log screen (read, group, fill the grid). Each prints
// ratio = ours / the same rows read straight from SQLite in the same run.
#include <benchmark/benchmark.h>

#include "platform/PointNotation.h"
#include "common/Globals.h"
#include "common/Session.h"
#include "company/SchemaCatalogue.h"
#include "platform/Database.h"
#include "ui/EditGrid.h"
#include "users/TimeLine.h"
#include "users/TimeLineQueries.h"
#include "users/frmTimeline.h"

#include <sqlcipher/sqlite3.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QTemporaryDir>

#include <chrono>

using namespace vantrel;

namespace {

// The two counts divide evenly to 200 rows a login, and the loop in Log relies on that: rows 0 to
// 199 go to login 1, row 200 starts login 2. Counts that leave a remainder would push the last
// rows to a login number past kLogins.
constexpr int kRows = 100000;
constexpr int kLogins = 500;

// Builds the database in a temporary folder that lasts as long as this object, and leaves it open
// in the global CompanyDb, where both benchmarks and rawList read it.
struct Log {
    QTemporaryDir dir;
    Log() {
        const QString path = dir.filePath(QStringLiteral("Ravodurevu12.mdb"));
        createDatabase(path, QStringLiteral("k"), DbKind::Company);
        CompanyDb = Database::open(path, QStringLiteral("k"));
        Database& db = CompanyDb;
        db.exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES ('2025-04-01', '2026-03-31')"));
        // One transaction spans the whole fill, so the inserts below do not each pay for a commit
        // of their own.
        Transaction tx(db);
        for (int u = 1; u <= 10; ++u)
            db.exec(QStringLiteral("INSERT INTO Users (UserID, UserName, UserPosition) VALUES (?, ?, 'CASHIER')"),
                    {u, QStringLiteral("User %1").arg(u)});
        const QDate start(2025, 4, 1);
        // Integer division spreads the logins over the year: login 250 gives 250 * 365 / 500 = 182
        // days, so 2025-09-30. The users rotate, login 9 going to user 10 and login 10 to user 1.
        for (int l = 1; l <= kLogins; ++l)
            db.exec(QStringLiteral("INSERT INTO Login (LoginNo, UserID, LoginDateTime) VALUES (?, ?, ?)"),
                    {l, l % 10 + 1, start.addDays(l * 365 / kLogins).toString(Qt::ISODate) + QStringLiteral(" 09:00:00")});
        const QString kinds[] = {QStringLiteral("OPD"), QStringLiteral("OPD Billing"), QStringLiteral("Quick Payment")};
        const QString actions[] = {TimeLineAction::New, TimeLineAction::Modify, TimeLineAction::Print, TimeLineAction::Delete};
        // Three rows in a row share one voucher, one of each kind: i = 0, 1, 2 give voucher 1 and
        // i = 3 starts voucher 2. Kinds repeat every 3 rows and actions every 4, so 12 rows cover
        // each pairing once.
        for (int i = 0; i < kRows; ++i) {
            const int login = i / (kRows / kLogins) + 1;
            // The entry passed to GetAddTimeLine names no login or user, so the session is set
            // first, with the same user formula as the Login rows above.
            Session.SessionLoginNo = login;
            Session.LoginUserID = QString::number(login % 10 + 1);
            Session.LoginUserName = QStringLiteral("User %1").arg(login % 10 + 1);
            GetAddTimeLine(db, {.voucherId = i / 3 + 1, .entryDate = start.addDays(login * 365 / kLogins), .kind = kinds[i % 3],
                                .action = actions[i % 4], .number = QString::number(i / 3 + 1),
                                .description = QStringLiteral("Patient %1,").arg(i % 5000), .amount = (i % 4000) * 1.25,
                                .quickEntry = i % 3 == 2});
        }
        tx.commit();
        // Run after the fill, so that SQLite's planner has statistics for the full tables.
        db.execScript(QStringLiteral("ANALYZE"));
    }
};

// The static is built on the first call and shared from then on, so the fill happens once however
// often the library calls a benchmark function.
Log& theLog() {
    static Log l;
    return l;
}

// Must cover the same days as the literals in rawList, which writes the end as "before
// 2026-04-01"; change one without the other and the ratio compares different rows.
const TimeLineFilter kYear{.from = QDate(2025, 4, 1), .to = QDate(2026, 3, 31)};

// The same rows, joined and ordered as the list reads them, stepped through in raw SQLite.
int rawList() {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(CompanyDb.handle(),
                       "SELECT t.LoginNo, l.LoginDateTime, l.LogOut, u.UserName, t.VoucherID, t.EntryDate, t.EntryTime,"
                       " t.TransactionType, t.ActionTaken, t.UserName, t.OT1, t.VchNo, t.OT2, t.Description, t.TotalAmount"
                       " FROM TimeLine t JOIN Login l ON l.LoginNo = t.LoginNo LEFT JOIN Users u ON u.UserID = l.UserID"
                       " WHERE t.EntryDate >= '2025-04-01' AND t.EntryDate < '2026-04-01' AND t.TransactionType IS NOT NULL"
                       " AND t.UserName IS NOT NULL AND t.ActionTaken IS NOT NULL AND t.TotalAmount IS NOT NULL"
                       " AND t.OT1 IS NOT NULL AND t.Description IS NOT NULL"
                       " ORDER BY t.LoginNo DESC, t.EntryDate, t.rowid",
                       -1, &st, nullptr);
    int n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        // 15 is the number of columns selected above. Each is fetched as text, and DoNotOptimize
        // keeps the compiler from dropping the unused reads.
        for (int c = 0; c < 15; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        ++n;
    }
    sqlite3_finalize(st);
    return n;
}

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// Each pass times our read and then the raw one, back to back. Only ours is reported as the
// iteration's time, the raw read going to the counters.
void BM_LoadTimeLine100k(benchmark::State& state) {
    theLog();
    double ours = 0, raw = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(loadTimeLine(CompanyDb, kYear).size());
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(rawList());
        const auto t2 = Clock::now();
        ours += seconds(t0, t1);
        raw += seconds(t1, t2);
        state.SetIterationTime(seconds(t0, t1));
    }
    state.counters["raw_ms"] = raw / state.iterations() * 1e3;
    // A ratio of the summed times, not a mean of ratios: 0.9 s against 0.6 s over the run gives
    // 1.5.
    state.counters["ratio"] = ours / raw;
}
BENCHMARK(BM_LoadTimeLine100k)->UseManualTime()->Unit(benchmark::kMillisecond);

// The window is built, dated and shown before the loop, so that a pass measures the click on OK
// and not the opening of the screen.
void BM_ScreenOK100k(benchmark::State& state) {
    theLog();
    frmTimeline w;
    w.findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(kYear.from);
    w.findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(kYear.to);
    w.show();
    QApplication::processEvents();
    auto* ok = w.findChild<QAbstractButton*>(QStringLiteral("cmdOK"));
    auto* grid = w.findChild<EditGrid*>(QStringLiteral("Grid"));
    double ours = 0, raw = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ok->click();
        // Events queued by the click are handled before the clock stops, so their cost counts as
        // ours.
        QApplication::processEvents();
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(rawList());
        const auto t2 = Clock::now();
        ours += seconds(t0, t1);
        raw += seconds(t1, t2);
        state.SetIterationTime(seconds(t0, t1));
    }
    state.counters["rows"] = grid->ItemCount();
    state.counters["raw_ms"] = raw / state.iterations() * 1e3;
    state.counters["ratio"] = ours / raw;
}
BENCHMARK(BM_ScreenOK100k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    // Set before the application object exists, because Qt picks its platform plugin while
    // constructing it. A platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    vantrel::PointNotationApp<QApplication> app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
