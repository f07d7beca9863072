// OPD visits: one save against a raw transaction writing the same rows (goal: ratio <= 3), the day
// list and the OPD register over a busy year written through the area's save (goal: under 50 ms
// each), and opening that year's company with its upgrade (goal: under 0.2 s). The patient search
// of the bill and admission screens runs once per keystroke: one letter typed, and every box empty.
#include <benchmark/benchmark.h>

#include "OpdYear.h"

#include "clinic/Doctors.h"
#include "clinic/PatientSearch.h"
#include "opd/OpdVisitSearch.h"
#include "clinic/Series.h"
#include "company/SchemaCatalogue.h"
#include "company/SchemaUpgrade.h"
#include "opd/OpdVisit.h"
#include "opd/OpdVisitLists.h"
#include "platform/Database.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QTemporaryDir>

#include <chrono>

using namespace vantrel;
using namespace vantrel::bench;

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// One throwaway company file with what a visit save looks up: a financial year, an income account,
// a series and a doctor. The folder is declared before the database because members are destroyed
// in reverse order, so the connection goes before the folder that holds its file.
struct Company {
    QTemporaryDir dir;
    Database db;
    Company() {
        const QString path = dir.filePath(QStringLiteral("Ravodurevu12.mdb"));
        createDatabase(path, QStringLiteral("k"), DbKind::Company);
        db = Database::open(path, QStringLiteral("k"));
        db.exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES ('2025-04-01', '2026-03-31')"));
        // The account goes in before the series below, which names it as its income account.
        // RawVisit posts its credit line to the same number, 900.
        db.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (900, 'OPD Income', 25)"));
        saveSeries(db, HeldRow(), SeriesEntry{QStringLiteral("General"), RowPick{0, QStringLiteral("OPD Income")}, QStringLiteral("200"), true, false});
        // The doctor's name must stay the same text as benchVisit gives, since a visit carries the
        // doctor by name only.
        saveDoctor(db, HeldRow(), DoctorEntry{QStringLiteral("Dr. Rao"), QStringLiteral("MD"), {}, {}, {}, {}, {}, {}});
    }
};

// Builds visit number i. The date cycles through 200 days, so i = 0 and i = 200 both fall on 1
// June 2025 and i = 199 falls on 17 December, all within the financial year that Company inserts.
// Each i gives a patient name of its own.
OpdVisit benchVisit(int i) {
    OpdVisit v;
    v.date = QDate(2025, 6, 1).addDays(i % 200);
    v.series = RowPick{0, QStringLiteral("General")};
    v.doctorName = QStringLiteral("Dr. Rao");
    v.paymentMode = QStringLiteral("Cash");
    v.patientName = QStringLiteral("Patient %1").arg(i);
    v.city = QStringLiteral("Pune");
    v.age = QStringLiteral("30");
    // A fee of 200 less a discount of 20 leaves 180, the same amounts that RawVisit writes, so
    // both sides of the ratio store a like visit.
    v.fee = QStringLiteral("200");
    v.discount = QStringLiteral("20");
    v.takeNumbers = true;
    v.takePatientId = true;
    return v;
}

// The rows one visit leaves (voucher, three ledger lines, patient, activity row) through prepared
// statements in one write transaction, numbers taken the same way.
struct RawVisit {
    // Borrowed from the Database that opened it and not closed here. That Database must outlive
    // this object, as the destructor still finalises statements on the connection.
    sqlite3* h;
    sqlite3_stmt* v = nullptr;
    sqlite3_stmt* l = nullptr;
    sqlite3_stmt* p = nullptr;
    sqlite3_stmt* t = nullptr;
    sqlite3_stmt* n = nullptr;
    // Prepares each statement once, so save() pays only for binding and stepping. The tables must
    // already exist on the handle, because SQLite resolves their names while preparing.
    explicit RawVisit(sqlite3* handle) : h(handle) {
        sqlite3_prepare_v2(h, "INSERT INTO Voucher (VoucherID, EntryDate, DueDate, VchNo, ON1, TransactionType, SaleTypeID, SaleTypeName,"
                              " PatientName, city, Age, SupplierID, SupplierName, DoctorID, DoctorName, StockID, BasicAmount,"
                              " MarginDiscount, TotalAmount, AccountID, AccountName, UserID, UserName)"
                              " VALUES (?1, '2025-06-01', '2025-06-01', ?2, ?3, 'OPD Entry', 1, 'General', 'Patient', 'Pune', '30',"
                              " ?4, ?4, 901, 'Dr. Rao', 0, 200, 20, 180, 1, 'Cash', 1, 'admin')", -1, &v, nullptr);
        // ?3 is the plain amount and ?5 the signed one, with ?4 naming the side. The statement
        // runs three times for each visit.
        sqlite3_prepare_v2(h, "INSERT INTO Ledger (VoucherID, TranType, EntryDate, AccountID, AccountName, UserID, UserName, Amount,"
                              " DC, Amount1, ShortNarration, OM6, OT5, AccountsGroupID, AccountsGroupName, UnderGroupID, UnderGroupName)"
                              " VALUES (?1, 'OPD Entry', '2025-06-01', ?2, 'Name', 1, 'admin', ?3, ?4, ?5, 'Pt. Name : Patient,Slip No.: 1',"
                              " 'Pt. Name : Patient,Slip No.: 1', 'Patient', 25, 'Income', 25, 'Income')", -1, &l, nullptr);
        sqlite3_prepare_v2(h, "INSERT INTO Patient (PatientID, PatientID1, PatientName, City, Age, EntryDate, TransactionType)"
                              " VALUES (?1, ?1, 'Patient', 'Pune', '30', '2025-06-01', 'OPD Entry')", -1, &p, nullptr);
        sqlite3_prepare_v2(h, "INSERT INTO TimeLine (VoucherID, EntryDate, OD1, EntryTime, UserID, UserName, LoginNo, TransactionType,"
                              " ActionTaken, VchNo, Description, TotalAmount, OT1, OT2) VALUES (?1, '2025-06-01', '2025-06-01',"
                              " '10:00:00 AM', 1, 'admin', 1, 'OPD', 'New', ?2, 'Patient,', 200, 'desk', ?2)", -1, &t, nullptr);
        // Takes all four next numbers in one step. IFNULL turns the NULL that MAX gives on an
        // empty table into 0, so the first visit gets 1 for each. VchNo counts within the series,
        // while ON1 counts within the series and the day.
        sqlite3_prepare_v2(h, "SELECT (SELECT IFNULL(MAX(VoucherID), 0) + 1 FROM Voucher),"
                              " (SELECT IFNULL(MAX(VchNo), 0) + 1 FROM Voucher WHERE TransactionType = 'OPD Entry' AND SaleTypeName = 'General'),"
                              " (SELECT IFNULL(MAX(ON1), 0) + 1 FROM Voucher WHERE TransactionType = 'OPD Entry' AND EntryDate = '2025-06-01'"
                              " AND SaleTypeName = 'General'), (SELECT IFNULL(MAX(PatientID), 0) + 1 FROM Patient)", -1, &n, nullptr);
    }
    // Finalising a null statement does nothing, so the loop needs no check for one that was not
    // prepared.
    ~RawVisit() {
        for (sqlite3_stmt* s : {v, l, p, t, n}) sqlite3_finalize(s);
    }
    void save() {
        // IMMEDIATE takes the write lock at once. The MAX + 1 numbers read next therefore cannot
        // be used by another connection before this visit's rows are committed.
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_step(n);
        // The columns are copied out before the reset, since the row they belong to is gone after
        // it.
        const qint64 id = sqlite3_column_int64(n, 0), vch = sqlite3_column_int64(n, 1), opd = sqlite3_column_int64(n, 2),
                     patient = sqlite3_column_int64(n, 3);
        sqlite3_reset(n);
        sqlite3_bind_int64(v, 1, id);
        sqlite3_bind_int64(v, 2, vch);
        sqlite3_bind_int64(v, 3, opd);
        sqlite3_bind_int64(v, 4, patient);
        sqlite3_step(v);
        sqlite3_reset(v);
        // One credit and two debits that balance: 180 + 20 = 200. A change to one amount needs the
        // matching change in the others and in the voucher's own figures.
        const struct { int account; const char* dc; double amount; } rows[] = {{900, "C", 200}, {1, "D", 180}, {42, "D", 20}};
        for (const auto& r : rows) {
            sqlite3_bind_int64(l, 1, id);
            sqlite3_bind_int(l, 2, r.account);
            sqlite3_bind_double(l, 3, r.amount);
            // SQLITE_STATIC makes no copy, which suits these string literals because they last for
            // the whole run.
            sqlite3_bind_text(l, 4, r.dc, -1, SQLITE_STATIC);
            // Debits are stored positive and credits negative, so the visit's signed amounts add
            // to -200 + 180 + 20 = 0.
            sqlite3_bind_double(l, 5, r.dc[0] == 'D' ? r.amount : -r.amount);
            sqlite3_step(l);
            sqlite3_reset(l);
        }
        sqlite3_bind_int64(p, 1, patient);
        sqlite3_step(p);
        sqlite3_reset(p);
        sqlite3_bind_int64(t, 1, id);
        sqlite3_bind_int64(t, 2, vch);
        sqlite3_step(t);
        sqlite3_reset(t);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
};

// Each iteration saves one visit on each side, in two separate files, so both files grow by the
// same number of visits and the ratio compares them at equal size. Only our save counts as the
// benchmark's time; the raw one shows up in the counters.
void BM_SaveOpdVisit(benchmark::State& state) {
    Company ours;
    Company reference;
    // Declared after the company it writes to, so its statements are finalised before that
    // connection closes.
    RawVisit raw(reference.db.handle());
    const LoginUser user{QStringLiteral("admin"), QStringLiteral("1"), {}};
    double oursSeconds = 0, rawSeconds = 0;
    int i = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(saveOpdVisit(ours.db, benchVisit(i), user));
        const auto t1 = Clock::now();
        raw.save();
        const auto t2 = Clock::now();
        oursSeconds += seconds(t0, t1);
        rawSeconds += seconds(t1, t2);
        // Hands over the time of our save alone. The library uses it because the benchmark is
        // registered with UseManualTime.
        state.SetIterationTime(seconds(t0, t1));
        ++i;
    }
    // Mean microseconds per raw visit: 0.5 seconds over 1000 iterations shows as 500.
    state.counters["raw_us"] = rawSeconds / state.iterations() * 1e6;
    state.counters["ratio"] = oursSeconds / rawSeconds;
}
BENCHMARK(BM_SaveOpdVisit)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The register and package files an upgrade reads.
struct Masters {
    QTemporaryDir dir;
    Database reg, pkg;
    Masters() {
        createDatabase(dir.filePath(QStringLiteral("register.mdb")), QStringLiteral("k"), DbKind::Register);
        createDatabase(dir.filePath(QStringLiteral("package.mdb")), QStringLiteral("k"), DbKind::Package);
        reg = Database::open(dir.filePath(QStringLiteral("register.mdb")), QStringLiteral("k"));
        pkg = Database::open(dir.filePath(QStringLiteral("package.mdb")), QStringLiteral("k"));
    }
};
// Made on the first call and kept for the whole run, so the upgrades in yearFile and
// BM_OpenOpdYearCompany share one pair of open files.
Masters& masters() {
    static Masters m;
    return m;
}

// A private copy of the shared year, upgraded once the way the program opens a company (so it has
// every index the catalogue names now); the shared file is only read.
const QString& yearFile() {
    static QTemporaryDir dir;
    static const QString file = [] {
        const QString copy = dir.filePath(QStringLiteral("opd-year.mdb"));
        QFile::copy(opdYearFile(), copy);
        Database db = Database::open(copy, opdYearKey());
        UpgradeCompanyDatabase(db, masters().reg, masters().pkg);
        return copy;
    }();
    return file;
}

// The database is built after yearFile() has made its static folder, and statics are destroyed in
// reverse order, so the connection goes before the folder does.
Database& year() {
    static Database db = Database::open(yearFile(), opdYearKey());
    return db;
}

void BM_OpdDayListOfTheYear(benchmark::State& state) {
    Database& db = year();
    int day = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(opdDayVisits(db, OpdYearStart.addDays(day)));
        // Steps 37 days so that neighbouring iterations ask for days far apart, and the remainder
        // keeps the day inside the year. In a year of 365 days, day 333 is followed by day 5.
        day = (day + 37) % OpdYearDays;
    }
}
BENCHMARK(BM_OpdDayListOfTheYear)->Unit(benchmark::kMillisecond);

// The register's SELECT stepped straight in the engine, every column read as the list reads it.
int rawRegister(sqlite3* h, const QDate& from, const QDate& to) {
    static const char* sql =
        "SELECT VoucherID, EntryDate, VchNo, ON1, SaleTypeName, SupplierID, SupplierName, PatientName, FatherName, address,"
        " ContactNo1, DoctorName, AccountName, BasicAmount, MarginDiscount, TotalAmount, StockID FROM Voucher"
        " WHERE TransactionType = 'OPD Entry' AND EntryDate BETWEEN ?1 AND ?2 ORDER BY EntryDate, VchNo, VoucherID";
    // These arrays must live until the statement is finalised, as SQLITE_STATIC binds them without
    // a copy. ISO dates sort as text in date order, which is what lets BETWEEN compare them.
    const QByteArray a = from.toString(Qt::ISODate).toLatin1(), b = to.toString(Qt::ISODate).toLatin1();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
    sqlite3_bind_text(st, 1, a.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, b.constData(), -1, SQLITE_STATIC);
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        // The three loops together read all 17 columns, each by its type: whole numbers, then
        // text, then amounts. The positions follow the SELECT above, so adding or moving a column
        // there means changing these lists.
        for (int c : {0, 2, 3, 5, 16}) benchmark::DoNotOptimize(sqlite3_column_int64(st, c));
        for (int c : {1, 4, 6, 7, 8, 9, 10, 11, 12}) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        for (int c : {13, 14, 15}) benchmark::DoNotOptimize(sqlite3_column_double(st, c));
        ++rows;
    }
    sqlite3_finalize(st);
    return rows;
}

void BM_OpdRegisterOfTheYear(benchmark::State& state) {
    Database& db = year();
    // Both ends are included in the range, so it stops one day short of the same date next year.
    const QDate from = OpdYearStart, to = OpdYearStart.addYears(1).addDays(-1);
    // The first pass reads and decrypts the year's pages from the file; the register is timed in a
    // company already in use.
    std::size_t rows = opdVisits(db, from, to).size();
    double raw = 0;
    for (auto _ : state) {
        const auto list = opdVisits(db, from, to);
        rows = list.size();
        benchmark::DoNotOptimize(&list.back());
        // The raw pass runs inside the loop but with the clock stopped, so it stays out of the
        // time shown while raw_ms is still averaged over the same iterations.
        state.PauseTiming();
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(rawRegister(db.handle(), from, to));
        raw += seconds(t0, Clock::now());
        state.ResumeTiming();
    }
    state.counters["rows"] = double(rows);
    state.counters["raw_ms"] = raw / state.iterations() * 1e3;
}
BENCHMARK(BM_OpdRegisterOfTheYear)->Unit(benchmark::kMillisecond);

void BM_PatientSearchOfTheYear(benchmark::State& state) {
    Database& db = year();
    // Arg 0 passes no texts at all. Arg 1 leaves the first box empty and puts a name in the
    // second, since a text's place in the list decides which box it stands for.
    const QStringList typed = state.range(0) == 0 ? QStringList{} : QStringList{QString(), QStringLiteral("Patient 12")};
    std::size_t rows = 0;
    for (auto _ : state) {
        const auto hits = findPatients(db, opdVisitsForBill(), typed);
        rows = hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_PatientSearchOfTheYear)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OpenOpdYearCompany(benchmark::State& state) {
    // Fetched before the loop so that the copy and its first upgrade are not timed. Each iteration
    // then opens a file that has already been upgraded.
    const QString file = yearFile();
    for (auto _ : state) {
        Database db = Database::open(file, opdYearKey());
        UpgradeCompanyDatabase(db, masters().reg, masters().pkg);
        // Reads from the company through an actual query, so the time covers a file that has been
        // used and not merely opened.
        benchmark::DoNotOptimize(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE EntryDate = ?"), {OpdYearStart}));
        db.close();
    }
}
BENCHMARK(BM_OpenOpdYearCompany)->Unit(benchmark::kMillisecond);

// Writing the OPD year through the area's own saves, as the fixture is made: a quarter, a year and
// two years. Each prints its time per visit and, as `x_quarter`, that time as a ratio to the
// quarter's in the same run: 1 when the saves cost the same at any size of the file.
double quarterPerVisit = 0;
// Each iteration writes into a new file, as the result depends on how large the file grows. The
// counters use only the time spent in writeOpdYear; the benchmark's own time also includes making
// and opening the file.
void BM_WriteOpdDays(benchmark::State& state) {
    const int days = static_cast<int>(state.range(0));
    double written = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Ravodurevu12.mdb"));
        createDatabase(path, opdYearKey(), DbKind::Company);
        Database db = Database::open(path, opdYearKey());
        const auto start = Clock::now();
        writeOpdYear(db, days);
        written += seconds(start, Clock::now());
    }
    // Seconds per visit. Multiplying by 1e5 below gives milliseconds per 100 visits, so 0.002
    // seconds a visit shows as 200.
    const double perVisit = written / double(state.iterations()) / double(days * OpdVisitsPerDay);
    // The quarter's run leaves its figure here for the longer runs, so Arg(91) must stay first in
    // the registration. If a filter skips it, the value remains 0 and x_quarter is not printed.
    if (days == 91) quarterPerVisit = perVisit;
    state.counters["ms_per_100_visits"] = perVisit * 1e5;
    if (quarterPerVisit > 0) state.counters["x_quarter"] = perVisit / quarterPerVisit;
}
BENCHMARK(BM_WriteOpdDays)->Arg(91)->Arg(365)->Arg(730)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
