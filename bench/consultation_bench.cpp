// One consultation save (5 prescription lines, 2 services, cash) against raw SQLite writing the same
// rows, in the busy year whose OPD visits mostly carry a consultation already.
#include <benchmark/benchmark.h>

#include "ConsultationYear.h"
#include "OpdYear.h"
#include "opd/ConsultationWriter.h"
#include "platform/Database.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QTemporaryDir>

#include <chrono>

using namespace vantrel;

namespace {

// Times the application's consultation save against hand-prepared SQLite statements, turn by turn
// on one connection to one temporary database. Opening that database also collects the visits
// still without a consultation, and each iteration picks one, builds a consultation for it, saves
// it through the writer, then writes comparable rows raw for the same visit. Both sides are timed
// separately; the writer's time becomes the benchmark's result and the raw time feeds the
// counters. The visit count serves as the offset at which new voucher numbers start.
constexpr int kVisits = bench::OpdYearVisits;

Consultation consultation(qint64 visit, int i) {
    Consultation c;
    c.vchNo = i;
    c.date = bench::OpdYearStart.addDays(i % bench::OpdYearDays);
    c.visitId = visit;
    c.patientIdText = QStringLiteral("P-%1").arg(i % 2000);
    // Only the first and sixth entries hold text, matching OM1 and OM6 in the raw voucher insert.
    c.history = {QStringLiteral("Fever"), {}, {}, {}, {}, QStringLiteral("Viral")};
    for (int m = 0; m < 5; ++m) {
        PrescriptionLine l;
        l.medicine = QStringLiteral("Medicine %1").arg(m);
        l.morning = 1;
        l.night = 1;
        l.days = 5;
        // One in the morning and one at night for 5 days: (1 + 1) * 5 = 10.
        l.total = 10;
        c.prescription.push_back(l);
    }
    c.charges.services = {{0, QStringLiteral("Consultation"), 300}, {0, QStringLiteral("Dressing"), 100}};
    // Equals the services' sum, 300 + 100, so the bill is paid in full.
    c.charges.split.cash = 400;
    return c;
}

// A copy of the busy year, so the saves measured here never reach the cached file.
struct Clinic {
    // Declared before db so that it is destroyed after it: the directory must outlive the database
    // opened inside it.
    QTemporaryDir dir;
    Database db;
    std::vector<qint64> pending;
    Clinic() {
        const QString path = dir.filePath(QStringLiteral("Ravodurevu12.mdb"));
        QFile::copy(bench::consultationYearFile(), path);
        db = Database::open(path, bench::opdYearKey());
        // StockID 0 marks a visit with no consultation linked yet; the raw side's last update
        // fills this same column.
        Recordset rs = db.query(QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = 'OPD Entry' AND StockID = 0"
                                               " ORDER BY VoucherID"));
        while (rs.next()) pending.push_back(rs.integer(QStringLiteral("VoucherID")));
    }
};

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// The rows the writer leaves, through prepared statements in one transaction.
struct Raw {
    // Borrowed from the Database, so the destructor finalizes the statements but leaves the
    // connection open.
    sqlite3* h;
    sqlite3_stmt *v = nullptr, *inv = nullptr, *tr = nullptr, *led = nullptr, *link = nullptr;
    explicit Raw(sqlite3* handle) : h(handle) {
        sqlite3_prepare_v2(h, "INSERT INTO Voucher (VoucherID, TransactionType, VchNo, EntryDate, PatientName, SupplierName, OM1, OM6,"
                              " StockID, TotalAmount, Subtotal, ON14, ON19, ON20) VALUES (?1, 'Patient Entry', 1, '2025-06-01', 'X', 'P-1',"
                              " 'Fever', 'Viral', ?2, 400, 400, 400, 400, 0)", -1, &v, nullptr);
        sqlite3_prepare_v2(h, "INSERT INTO Inventory (VoucherID, EntryDate, VchNo, TransactionType, ItemID, ItemName, UnitName,"
                              " ItemCompanyID, ItemCompanyName, Specification, Cases, OurPrice, ON2, ON5) VALUES (?1, '2025-06-01', 1,"
                              " 'Patient Entry', ?2, 'Medicine', 'Tablet', 1, 'Acme', '1-0-0-1', 5, 10, 1, 1)", -1, &inv, nullptr);
        sqlite3_prepare_v2(h, "INSERT INTO \"Transaction\" (VoucherID, ItemId, ItemName, Price, Subtotal, TransactionAccountID,"
                              " TransactionAccountName) VALUES (?1, ?2, 'Service', 100, 100, 900, 'Consultation Income')", -1, &tr, nullptr);
        sqlite3_prepare_v2(h, "INSERT INTO Ledger (VoucherID, TranType, EntryDate, AccountID, AccountName, Amount, DC, Amount1,"
                              " ShortNarration, OM6, OT5, SubType) VALUES (?1, 'Patient Entry', '2025-06-01', ?2, 'Cash', 400, ?3, ?4,"
                              " 'Bill No. = 1 Value: 400', 'Bill No. = 1 Value: 400', 'Sales', 'Quick')", -1, &led, nullptr);
        sqlite3_prepare_v2(h, "UPDATE Voucher SET StockID = ?1 WHERE VoucherID = ?2", -1, &link, nullptr);
    }
    ~Raw() {
        for (sqlite3_stmt* s : {v, inv, tr, led, link}) sqlite3_finalize(s);
    }
    void save(int id, qint64 visit) {
        // One transaction covers the ten inserts and the update, so the raw side pays for a single
        // commit.
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_bind_int(v, 1, id);
        sqlite3_bind_int64(v, 2, visit);
        sqlite3_step(v);
        // A stepped statement must be reset before it accepts new bindings.
        sqlite3_reset(v);
        for (int m = 0; m < 5; ++m) {
            sqlite3_bind_int(inv, 1, id);
            sqlite3_bind_int(inv, 2, m + 1);
            sqlite3_step(inv);
            sqlite3_reset(inv);
        }
        for (int s = 0; s < 2; ++s) {
            sqlite3_bind_int(tr, 1, id);
            sqlite3_bind_int(tr, 2, s + 1);
            sqlite3_step(tr);
            sqlite3_reset(tr);
        }
        for (int s = 0; s < 2; ++s) {
            sqlite3_bind_int(led, 1, id);
            // The first pass debits account 1 with 400, the second credits account 900 with -400,
            // so the signed amounts sum to zero.
            sqlite3_bind_int(led, 2, s == 0 ? 1 : 900);
            sqlite3_bind_text(led, 3, s == 0 ? "D" : "C", -1, SQLITE_STATIC);
            sqlite3_bind_double(led, 4, s == 0 ? 400 : -400);
            sqlite3_step(led);
            sqlite3_reset(led);
        }
        sqlite3_bind_int(link, 1, id);
        sqlite3_bind_int64(link, 2, visit);
        sqlite3_step(link);
        sqlite3_reset(link);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
};

void BM_SaveConsultation5Rx2Services(benchmark::State& state) {
    // Static because the library may call this function several times while settling the iteration
    // count; the copy and the query then run once.
    static Clinic c;
    // Shares the writer's connection, so the writer's transaction must have ended before save
    // begins its own.
    Raw raw(c.db.handle());
    double ours = 0, reference = 0;
    size_t i = 0;
    for (auto _ : state) {
        // Wraps round when iterations outnumber the pending visits: with 3 of them, i = 3 takes
        // the first again.
        const qint64 visit = c.pending[i % c.pending.size()];
        const auto t0 = Clock::now();
        // Building the consultation falls inside the timed span too.
        benchmark::DoNotOptimize(saveConsultation(c.db, consultation(visit, static_cast<int>(kVisits + i))));
        const auto t1 = Clock::now();
        raw.save(20000000 + static_cast<int>(i), visit);
        const auto t2 = Clock::now();
        ours += seconds(t0, t1);
        reference += seconds(t1, t2);
        // Reports the writer's share alone; this takes effect through UseManualTime in the
        // registration below.
        state.SetIterationTime(seconds(t0, t1));
        ++i;
    }
    // Mean microseconds per raw save: 0.5 s over 1000 iterations gives 500.
    state.counters["raw_us"] = reference / state.iterations() * 1e6;
    state.counters["ratio"] = ours / reference;
}
BENCHMARK(BM_SaveConsultation5Rx2Services)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
