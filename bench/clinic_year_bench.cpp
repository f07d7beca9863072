// The paths a busy clinic's year strains, each beside a reference: raw SQLite doing the least work
// that gives the same result, measured in the same run (these machines are noisy).

#include "platform/PointNotation.h"
#include "ClinicYear.h"
#include "app/frmCalenderStatus.h"
#include "company/CompanyRegister.h"
#include "company/RepairActions.h"
#include "company/SchemaCatalogue.h"
#include "platform/Database.h"
#include "printing/ReportEngine.h"
#include "printing/Staging.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <malloc.h>
#include <sqlcipher/sqlite3.h>

using namespace vantrel;
using namespace vantrel::bench;

namespace {

// The field names and the {…} marks are staged column names, so they have to agree with the keys
// registerRows fills. The column widths add up to the printable width: 18 + 25 + 90 + 20 + 37 =
// 190, which is A4's 210 mm less two margins of 10.
const char* const kRegisterLayout = R"({
  "kind": "list",
  "page": {"size": "A4", "margins": [10, 10, 10, 10]},
  "pageHeader": {"height": 18, "items": [
    {"type": "text", "x": 0, "y": 0, "w": 190, "h": 7, "text": "{C1}", "align": "center", "font": {"size": 12, "bold": true}},
    {"type": "text", "x": 0, "y": 8, "w": 190, "h": 5, "text": "{T16} {T17}", "align": "center"}]},
  "pageFooter": {"height": 8, "items": [
    {"type": "text", "x": 0, "y": 2, "w": 190, "h": 5, "text": "Page {Page} of {Pages}", "align": "right"}]},
  "columns": [
    {"field": "N1", "title": "Vch", "width": 18, "align": "right"},
    {"field": "FromDate", "title": "Date", "width": 25, "format": "dd-MM-yyyy"},
    {"field": "T2", "title": "Account", "width": 90},
    {"field": "T3", "title": "Dr/Cr", "width": 20},
    {"field": "N2", "title": "Amount", "width": 37, "align": "right", "format": "indian"}],
  "groups": [{"field": "T1", "header": "{T1}", "footer": "Total of {T1}", "totals": ["N2"]}],
  "totals": {"label": "Grand Total", "fields": ["N2"]}
})";

constexpr int RegisterRows = 40000;
// This list gives both the column names of the reference insert and the order in which its values
// are bound. A name that a row lacks would be bound as null.
const char* const kStagedColumns[] = {"C1", "C2", "C3", "C4", "C5", "C6", "C7", "T16", "T17", "T1", "T2", "T3", "N1", "N2", "FromDate"};

// A year's ledger register as a screen stages it: the company header on every row.
std::vector<QVariantMap> registerRows(Database& year) {
    std::vector<QVariantMap> rows;
    rows.reserve(RegisterRows);
    Recordset rs = year.query(QStringLiteral("SELECT VoucherID, EntryDate, TranType, AccountName, DC, Amount FROM Ledger ORDER BY rowid"));
    while (static_cast<int>(rows.size()) < RegisterRows) {
        if (!rs.next()) rs = year.query(QStringLiteral("SELECT VoucherID, EntryDate, TranType, AccountName, DC, Amount FROM Ledger ORDER BY rowid"));
        if (!rs.next()) break;
        // TranType goes to T1, which the layout groups by, and Amount to N2, which it totals for
        // each group and for the whole report.
        rows.push_back({{QStringLiteral("C1"), QStringLiteral("Sunrise Clinic")}, {QStringLiteral("C2"), QStringLiteral("12 Park Road")},
                        {QStringLiteral("C3"), QStringLiteral("Near Bus Stand")}, {QStringLiteral("C4"), QStringLiteral("Pune")},
                        {QStringLiteral("C5"), QStringLiteral("020-5551234")},    {QStringLiteral("C6"), QStringLiteral("9800000001")},
                        {QStringLiteral("C7"), QStringLiteral("27ABCDE1234F1Z5")}, {QStringLiteral("T16"), QStringLiteral("Ledger Register")},
                        {QStringLiteral("T17"), QStringLiteral("01-04-2025 to 31-03-2026")},
                        {QStringLiteral("T1"), rs.value(QStringLiteral("TranType"))}, {QStringLiteral("T2"), rs.value(QStringLiteral("AccountName"))},
                        {QStringLiteral("T3"), rs.value(QStringLiteral("DC"))}, {QStringLiteral("N1"), rs.value(QStringLiteral("VoucherID"))},
                        {QStringLiteral("N2"), rs.value(QStringLiteral("Amount"))}, {QStringLiteral("FromDate"), rs.value(QStringLiteral("EntryDate"))}});
    }
    return rows;
}

// uordblks is glibc's count of allocated bytes in its arenas. Large blocks that malloc maps
// separately are not in it.
size_t heapInUse() { return mallinfo2().uordblks; }

// Numbers are bound as numbers so that SQLite gets them typed. Whatever is neither null, double
// nor integer, dates included, goes in as text.
void bindVariant(sqlite3_stmt* st, int i, const QVariant& v) {
    if (v.isNull()) sqlite3_bind_null(st, i);
    else if (v.typeId() == QMetaType::Double) sqlite3_bind_double(st, i, v.toDouble());
    else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) sqlite3_bind_int64(st, i, v.toLongLong());
    else {
        const QByteArray b = v.toString().toUtf8();
        // The bytes belong to a local that ends with this block, before the statement is stepped,
        // so SQLITE_TRANSIENT is needed to make SQLite take its own copy.
        sqlite3_bind_text(st, i, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
    }
}

// Staging and reading a year's register: rows written in one transaction, then read for the layout.
void BM_PrintRegister40k(benchmark::State& state) {
    QTemporaryDir dir;
    const QString regFile = dir.filePath(QStringLiteral("Rirurizur12.mdb"));
    createDatabase(regFile, clinicYearKey(), DbKind::Register);
    Database reg = Database::open(regFile, clinicYearKey());
    const QString layout = dir.filePath(QStringLiteral("Register.rpt"));
    {
        // The inner block ends the QFile, which flushes and closes it, before Report::open reads
        // the layout.
        QFile f(layout);
        f.open(QIODevice::WriteOnly);
        f.write(kRegisterLayout);
    }
    std::vector<QVariantMap> rows;
    {
        // The rows are built once, before any timing, and the year's connection ends with this
        // block.
        Database year = Database::open(clinicYearFile(), clinicYearKey());
        rows = registerRows(year);
    }
    double seconds = 0, staging = 0;
    double heldMb = 0;
    int pages = 0;
    for (auto _ : state) {
        const size_t before = heapInUse();
        // One stopwatch covers both steps and is read twice: 0.3 s after staging and 0.8 s after
        // reading add 0.3 to staging and 0.8 to seconds, so reading took 0.5.
        const Stopwatch w;
        stagePrintingRows(reg, rows);
        staging += w.seconds();
        Report report = Report::open(layout);
        report.readStagedRows(reg);
        seconds += w.seconds();
        // Taken while the report is still alive, so it includes what the report holds. Each pass
        // overwrites it, so the counter shows the last pass and not a mean.
        heldMb = static_cast<double>(heapInUse() - before) / (1024.0 * 1024.0);
        pages = report.pageCount();
    }
    // The raw connection below takes a write lock on this same file, so this one is closed first.
    reg.close();

    // Reference: one prepared insert of the staged columns, then the bound columns read back.
    sqlite3* raw = openRawYear(regFile);
    QStringList names, marks;
    for (const char* c : kStagedColumns) {
        names << QString::fromLatin1(c);
        marks << QStringLiteral("?");
    }
    // The marks are plain "?", numbered by position, and come from the same loop as the names: two
    // columns would give "(C1,C2) VALUES (?,?)".
    const QByteArray insertSql = QStringLiteral("INSERT INTO Printing (%1) VALUES (%2)").arg(names.join(','), marks.join(',')).toUtf8();
    const double reference = secondsOf([&] {
        // One transaction spares a commit for each row. The delete empties the table first, so the
        // work is the same however often the lambda runs.
        rawExec(raw, "BEGIN IMMEDIATE");
        rawExec(raw, "DELETE FROM Printing");
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(raw, insertSql.constData(), -1, &ins, nullptr);
        for (const QVariantMap& r : rows) {
            int i = 0;
            // Every parameter is bound again for each row. sqlite3_reset does not clear bindings,
            // so one skipped here would keep the previous row's value.
            for (const char* c : kStagedColumns) bindVariant(ins, ++i, r.value(QString::fromLatin1(c)));
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        rawExec(raw, "COMMIT");
        sqlite3_stmt* sel = nullptr;
        // These are the nine columns the layout uses, and the loop below counts to nine, so a
        // column added here needs that bound raised. Asking for a column's bytes also makes SQLite
        // turn numbers into text.
        sqlite3_prepare_v2(raw, "SELECT C1, T16, T17, T1, N1, FromDate, T2, T3, N2 FROM Printing", -1, &sel, nullptr);
        double sum = 0;
        while (sqlite3_step(sel) == SQLITE_ROW)
            for (int c = 0; c < 9; ++c) sum += sqlite3_column_bytes(sel, c);
        sqlite3_finalize(sel);
        benchmark::DoNotOptimize(sum);
    });
    sqlite3_close(raw);
    reportRatio(state, seconds, reference);
    state.counters["held_MB"] = heldMb;
    state.counters["pages"] = pages;
    // The mean for one pass, in milliseconds: 1.2 s over 2 iterations gives 600.
    state.counters["staging_ms"] = staging * 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PrintRegister40k)->Unit(benchmark::kMillisecond)->Iterations(2);

// Runs `path` on the year inside a transaction that is rolled back afterwards, so the shared file
// stays as built; `prepare` runs first, untimed, inside the same transaction.
template <class Path>
double timedAndRolledBack(benchmark::State& state, Database& db, Path path, const std::function<void()>& prepare = {}) {
    double seconds = 0;
    for (auto _ : state) {
        // Pausing keeps the library's own clock on the path alone, matching the stopwatch, which
        // also leaves out the begin, the preparation and the rollback.
        state.PauseTiming();
        // IMMEDIATE takes the write lock here, so the path does not wait for it while timed. The
        // path must not commit: its changes would then stay in the shared file and the ROLLBACK
        // below would fail.
        db.exec(QStringLiteral("BEGIN IMMEDIATE"));
        if (prepare) prepare();
        state.ResumeTiming();
        const Stopwatch w;
        path();
        seconds += w.seconds();
        state.PauseTiming();
        db.exec(QStringLiteral("ROLLBACK"));
        state.ResumeTiming();
    }
    // This is the sum over all iterations, not a mean.
    return seconds;
}

// Gives the fastest of three passes: 0.42, 0.40 and 0.45 s return 0.40. As in timedAndRolledBack,
// the preparation and the rollback are outside the timing, so neither side pays for a commit. A
// null prepareSql skips the preparation.
double rawRolledBack(const char* prepareSql, const char* sql) {
    sqlite3* raw = openRawYear(clinicYearFile());
    double best = 1e99;
    for (int r = 0; r < 3; ++r) {
        rawExec(raw, "BEGIN IMMEDIATE");
        if (prepareSql) rawExec(raw, prepareSql);
        const Stopwatch w;
        rawExec(raw, sql);
        best = std::min(best, w.seconds());
        rawExec(raw, "ROLLBACK");
    }
    sqlite3_close(raw);
    return best;
}

// Numbering the OPD visits' patients 1, 2, 3... over the year.
void BM_RepairOldPatientIds(benchmark::State& state) {
    Database db = Database::open(clinicYearFile(), clinicYearKey());
    const double seconds = timedAndRolledBack(state, db, [&] { repairOldPatientIds(db); });
    // Reference: one pass writing both columns of every visit.
    const double reference = rawRolledBack(nullptr, "UPDATE Voucher SET SupplierID = VoucherID, SupplierName = CAST(VoucherID AS TEXT) "
                                                    "WHERE TransactionType = 'OPD Entry'");
    reportRatio(state, seconds, reference);
}
BENCHMARK(BM_RepairOldPatientIds)->Unit(benchmark::kMillisecond)->Iterations(3);

// Accounts up to 6,000, as when patients are accounts.
const char* const kMoreAccounts =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6000 - (SELECT COUNT(*) FROM Account)) "
    "INSERT INTO Account (AccountID, AccountName, AccountsGroupID, AccountsGroupName, UnderGroupID, UnderGroupName, OpBal, DC) "
    "SELECT 50000 + i, 'Extra ' || i, 56, 'Patient', 2, 'Current Assets', 0, 'D' FROM n";

// Copying every account's groups onto its ledger lines and rebuilding the signed amounts.
void BM_RepairUpdateGroups(benchmark::State& state) {
    Database db = Database::open(clinicYearFile(), clinicYearKey());
    // The extra accounts go in as the preparation, so they are untimed and vanish with each
    // rollback. The insert tops the table up: with 700 accounts present, i runs from 1 to 5,300,
    // giving ids 50001 to 55300 and 6,000 accounts in all.
    const double seconds = timedAndRolledBack(state, db, [&] { repairUpdateGroups(db); },
                                              [&] { db.exec(QString::fromLatin1(kMoreAccounts)); });
    // A fixed figure, not a count. It holds as long as the year itself has fewer than 6,000
    // accounts.
    state.counters["accounts"] = static_cast<double>(6000);
    // Reference: one pass over the ledger writing the signed amount.
    const double reference = rawRolledBack(kMoreAccounts, "UPDATE Ledger SET Amount1 = CASE WHEN DC = 'D' THEN Amount ELSE -Amount END");
    reportRatio(state, seconds, reference);
}
BENCHMARK(BM_RepairUpdateGroups)->Unit(benchmark::kMillisecond)->Iterations(3);

// The receivables figures of the dashboard at login.
void BM_DashboardReceivables(benchmark::State& state) {
    // The connection is opened once, outside the loop, so these figures leave out the cost of
    // opening. BM_DashboardAtLogin measures the same text with the open included.
    Database db = Database::open(clinicYearFile(), clinicYearKey());
    double seconds = 0;
    for (auto _ : state) {
        const Stopwatch w;
        benchmark::DoNotOptimize(dashboardReceivablesText(db));
        seconds += w.seconds();
    }
    // Reference: the debtors' and creditors' debit and credit sums, one grouped read.
    sqlite3* raw = openRawYear(clinicYearFile());
    // SQLite puts off reading the schema until a statement needs it, so one small read here keeps
    // that work out of the timed part.
    rawExec(raw, "SELECT 1 FROM Account LIMIT 1");
    const double reference = secondsOf([&] {
        sqlite3_stmt* st = nullptr;
        // A CASE without ELSE gives NULL for the other side, which SUM ignores. An account with no
        // debits therefore has a NULL debit sum, read below as 0.
        sqlite3_prepare_v2(raw, "SELECT AccountID, SUM(CASE WHEN DC = 'D' THEN Amount END), SUM(CASE WHEN DC = 'C' THEN Amount END) "
                                "FROM Ledger WHERE AccountID IN (SELECT AccountID FROM Account WHERE AccountsGroupID IN (16, 17, 100, 99)) "
                                "GROUP BY AccountID", -1, &st, nullptr);
        double sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW) sum += sqlite3_column_double(st, 1);
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sum);
    }, 5);
    sqlite3_close(raw);
    reportRatio(state, seconds, reference);
}
BENCHMARK(BM_DashboardReceivables)->Unit(benchmark::kMillisecond);

// At login the page cache is cold: a fresh open of a copy of the year, then the figures. Arg 1: with
// a covering index on the ledger columns the figures read.
const char* const kCoveringIndex = "CREATE INDEX IF NOT EXISTS ix_Ledger_AccountID_DC_Amount ON Ledger (AccountID, DC, Amount)";

// Works on a copy so that the shared year keeps its own indexes. The index is dropped when not
// wanted, in case the year already has it, so the two cases always differ. QFile::copy does not
// overwrite, so the directory must not yet hold a year.mdb; each caller passes a new one.
QString yearCopy(QTemporaryDir& dir, bool covering) {
    const QString file = dir.filePath(QStringLiteral("year.mdb"));
    QFile::copy(clinicYearFile(), file);
    Database db = Database::open(file, clinicYearKey());
    db.exec(covering ? QString::fromLatin1(kCoveringIndex) : QStringLiteral("DROP INDEX IF EXISTS ix_Ledger_AccountID_DC_Amount"));
    return file;
}

void BM_DashboardAtLogin(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = yearCopy(dir, state.range(0) != 0);
    double seconds = 0;
    for (auto _ : state) {
        const Stopwatch w;
        // Opened inside the loop so that each pass starts with an empty SQLite page cache. The
        // operating system may still hold the file's pages, so this is not a cold disk. The
        // connection ends after the stopwatch is read, so closing it is not in seconds.
        Database db = Database::open(file, clinicYearKey());
        benchmark::DoNotOptimize(dashboardReceivablesText(db));
        seconds += w.seconds();
    }
    // Reference: the open alone.
    const double reference = secondsOf([&] { Database::open(file, clinicYearKey()).scalar(QStringLiteral("SELECT 1 FROM Account LIMIT 1")); }, 5);
    reportRatio(state, seconds, reference);
}
BENCHMARK(BM_DashboardAtLogin)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Posting: 10,000 ledger rows in one transaction (rolled back), without and with the covering index.
void BM_PostLedgerRows10k(benchmark::State& state) {
    QTemporaryDir dir;
    // dir is declared before db and so is destroyed after it: the connection ends before the
    // directory holding its file is removed.
    Database db = Database::open(yearCopy(dir, state.range(0) != 0), clinicYearKey());
    const QString sql = QStringLiteral("INSERT INTO Ledger (VoucherID, EntryDate, AccountID, AccountName, DC, Amount) VALUES (?, ?, ?, ?, ?, ?)");
    const double seconds = timedAndRolledBack(state, db, [&] {
        // Integer division puts four lines on each voucher, 100000 to 102499. Steps of 7 modulo
        // 600 visit all 600 accounts, 1001 to 1600, before repeating, because 7 and 600 share no
        // factor: 1001, 1008, 1015 and so on. That spreads the inserts across an index on
        // AccountID instead of adding at its end. Even lines are debits and odd ones credits, with
        // amounts from 100 to 196.
        for (int i = 0; i < 10000; ++i)
            db.exec(sql, {100000 + i / 4, QStringLiteral("2026-03-31"), 1001 + (i * 7) % 600, QStringLiteral("Account"),
                          i % 2 ? QStringLiteral("C") : QStringLiteral("D"), 100.0 + i % 97});
    });
    // There is no raw reference here. The two arguments are each other's comparison, showing what
    // the covering index costs on insert.
    state.counters["ms"] = seconds * 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PostLedgerRows10k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The company list: a folder holding the year as its company database.
struct YearFolder {
    QTemporaryDir dir;
    QString folder() const { return dir.path(); }
    // A link, so the year is not copied for each benchmark. A write through it would reach the
    // shared file, so code run on this folder should only read. Removing the temporary directory
    // removes the link and not its target.
    YearFolder() { QFile::link(clinicYearFile(), dir.filePath(QStringLiteral("Ravodurevu12.mdb"))); }
};

// A click on a row used to open the company file for its last entry; now the list reads it once.
void BM_CompanyListClickOpeningTheFile(benchmark::State& state) {
    YearFolder y;
    double seconds = 0;
    for (auto _ : state) {
        const Stopwatch w;
        // This overload is given only the folder, so the time includes opening the database as
        // well as reading the entry.
        benchmark::DoNotOptimize(lastEntryText(y.folder()));
        seconds += w.seconds();
    }
    // Opened before the timing starts, so the reference is the read alone and the ratio shows what
    // opening the file adds.
    sqlite3* raw = openRawYear(clinicYearFile());
    const double reference = secondsOf([&] { rawExec(raw, "SELECT EntryDate, TotalAmount FROM Voucher ORDER BY VoucherID DESC LIMIT 1"); }, 5);
    sqlite3_close(raw);
    reportRatio(state, seconds, reference);
}
BENCHMARK(BM_CompanyListClickOpeningTheFile)->Unit(benchmark::kMillisecond);

// What the list now adds per company while its file is open anyway (a click then reads nothing).
void BM_CompanyListLastEntryAtLoad(benchmark::State& state) {
    // The connection is already open when the loop starts, so the Database overload pays only for
    // the read. The gap to the benchmark above is the cost of opening.
    Database db = Database::open(clinicYearFile(), clinicYearKey());
    double seconds = 0;
    for (auto _ : state) {
        const Stopwatch w;
        benchmark::DoNotOptimize(lastEntryText(db));
        seconds += w.seconds();
    }
    sqlite3* raw = openRawYear(clinicYearFile());
    const double reference = secondsOf([&] { rawExec(raw, "SELECT EntryDate, TotalAmount FROM Voucher ORDER BY VoucherID DESC LIMIT 1"); }, 5);
    sqlite3_close(raw);
    reportRatio(state, seconds, reference);
}
BENCHMARK(BM_CompanyListLastEntryAtLoad)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while the application object is constructed, so this has to be
    // set before the next line. "offscreen" lets the benchmarks run on a machine with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object stays alive until runYearBenchmarks returns, so the reports made
    // inside the benchmarks have one throughout.
    vantrel::PointNotationApp<QApplication> app(argc, argv);
    return runYearBenchmarks(argc, argv);
}
