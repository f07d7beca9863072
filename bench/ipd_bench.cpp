// In-patient billing: one treatment bill's save against a raw transaction writing the same rows
// (goal: ratio <= 3); the discharge's running bill and balance, the treatment register of a month
// and the discharge book of the year over a busy year written through the area's saves, each
// against the same statements run on raw SQLite (goal: ratio <= 2).
#include <benchmark/benchmark.h>

#include "IpdYear.h"

#include "clinic/Doctors.h"
#include "clinic/ServiceHeads.h"
#include "clinic/Wards.h"
#include "company/SchemaCatalogue.h"
#include "ipd/Admission.h"
#include "ipd/Discharge.h"
#include "ipd/Treatment.h"
#include "platform/Database.h"
#include "platform/Dates.h"

#include <sqlcipher/sqlite3.h>

#include <QTemporaryDir>

#include <chrono>

using namespace vantrel;
using namespace vantrel::bench;

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// RawBill's statements spell this user out as literals, UserID 1 and 'admin', so a change here has
// to be made there too.
const LoginUser kUser{QStringLiteral("admin"), QStringLiteral("1"), {}};

// A company with one admitted patient and two treatments crediting one income account.
struct Company {
    // Members are destroyed in reverse order, so db closes its file before dir removes the folder;
    // keep dir declared first.
    QTemporaryDir dir;
    Database db;
    // The order of the steps matters: the income account comes before the service heads that
    // credit it, and the ward, bed, doctor, nurse and package come before the admission, which
    // refers to each of them by name.
    Company() {
        const QString path = dir.filePath(QStringLiteral("Ravodurevu12.mdb"));
        createDatabase(path, QStringLiteral("k"), DbKind::Company);
        db = Database::open(path, QStringLiteral("k"));
        db.exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES ('2025-04-01', '2026-03-31')"));
        // RawBill writes 900 and 'IPD Income' as literals for the credit side, so the number and
        // the name must stay in step with it.
        db.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (900, 'IPD Income', 25)"));
        db.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (901, 'Nurse Mary', 99)"));
        saveWard(db, HeldRow(), QStringLiteral("General"));
        saveBed(db, HeldRow(), QStringLiteral("B-1"));
        saveDoctor(db, HeldRow(), DoctorEntry{QStringLiteral("Dr. Rao"), QStringLiteral("MD"), {}, {}, {}, {}, {}, {}});
        saveServiceHead(db, HeldRow(), QStringLiteral("Delivery"), RowPick{0, QStringLiteral("IPD Income")}, QStringLiteral("15000"));
        // The second head saved; RawBill's Inventory insert gives Dressing MasterPlanID 2.
        saveServiceHead(db, HeldRow(), QStringLiteral("Dressing"), RowPick{0, QStringLiteral("IPD Income")}, QStringLiteral("200"));
        AdmissionEntry e;
        e.date = QDate(2025, 6, 1);
        // The registration number and the name together make '1 - Asha', the text by which
        // benchBill and RawBill name this patient.
        e.regdNoText = QStringLiteral("1");
        e.name = QStringLiteral("Asha");
        e.doctor.name = QStringLiteral("Dr. Rao");
        e.ward = RowPick{0, QStringLiteral("General")};
        e.bed = RowPick{0, QStringLiteral("B-1")};
        e.treatmentBy.name = QStringLiteral("Nurse Mary");
        e.package.name = QStringLiteral("Delivery");
        saveAdmission(db, e, kUser);
    }
};

// Each line is 2 x 200 = 400. The first takes 10 percent off, 40, and comes to 360; the second
// stays at 400. The bill is therefore quantity 4, items 800, discount 40 and total 760, the
// figures RawBill's voucher insert holds as literals.
TreatmentBillInput benchBill() {
    TreatmentBillInput b;
    b.date = QDate(2025, 6, 2);
    b.patientName = QStringLiteral("1 - Asha");
    BillLine l;
    l.itemName = QStringLiteral("Dressing");
    l.qty = 2;
    l.price = 200;
    b.lines = {withDiscountRate(l, 10), withDiscountRate(l, 0)};
    return b;
}

// The rows one bill leaves (voucher, two lines, patient debit and income credit) through prepared
// statements in one write transaction, numbers taken the same way.
struct RawBill {
    // Borrowed from the Database that opened it; this struct finalizes its statements but doesn't
    // close the handle.
    sqlite3* h;
    sqlite3_stmt *v = nullptr, *i = nullptr, *l = nullptr, *n = nullptr;
    // All four statements are prepared once here, outside the timed part, so save() only binds,
    // steps and resets them.
    explicit RawBill(sqlite3* handle) : h(handle) {
        // ?2 appears twice, so one bind fills both VchNo and PurchaseBillNo.
        sqlite3_prepare_v2(h, "INSERT INTO Voucher (VoucherID, TransactionType, VchNo, EntryDate, PurchaseBillNo, TotalQty, Subtotal,"
                              " TotalAmount, MarginDiscountAmount, ItemsAmount, AccountID, AccountName, ON2, UserID, UserName)"
                              " VALUES (?1, 'Treatment', ?2, '2025-06-02', ?2, 4, 760, 760, 40, 800, 1001, '1 - Asha', 0, 1, 'admin')",
                           -1, &v, nullptr);
        sqlite3_prepare_v2(h, "INSERT INTO Inventory (VoucherID, TransactionType, VchNo, AccountID, AccountName, MasterPlanID,"
                              " MasterPlanName, OT1, Qty, Price, BasicAmount, DiscountRate, DiscountAmt, Subtotal, TransactionAccountID,"
                              " TransactionAccountName, ON1, PurchaseBillNo, EntryDate) VALUES (?1, 'Treatment', ?2, 1001, '1 - Asha', 2,"
                              " 'Dressing', '', 2, 200, 400, 10, 40, 360, 900, 'IPD Income', ?3, ?2, '2025-06-02')",
                           -1, &i, nullptr);
        // Amount is 760 on both sides, while Amount1 (?4) carries the sign: positive on the debit,
        // negative on the credit.
        sqlite3_prepare_v2(h, "INSERT INTO Ledger (VoucherID, TranType, EntryDate, AccountID, AccountName, UserID, UserName, Amount,"
                              " DC, Amount1, ShortNarration, OM6, OT5, AccountsGroupID, AccountsGroupName, UnderGroupID, UnderGroupName)"
                              " VALUES (?1, 'Treatment', '2025-06-02', ?2, 'Name', 1, 'admin', 760, ?3, ?4, 'Vch : 1', 'Vch : 1',"
                              " 'Dressing', 56, 'Patient', 56, 'Patient')",
                           -1, &l, nullptr);
        // VoucherID runs over all vouchers, VchNo over the treatment ones alone. With a highest
        // VoucherID of 7 and no treatment bill yet, this gives 8 and 1; IFNULL makes an empty set
        // start at 1.
        sqlite3_prepare_v2(h, "SELECT (SELECT IFNULL(MAX(VoucherID), 0) + 1 FROM Voucher),"
                              " (SELECT IFNULL(MAX(VchNo), 0) + 1 FROM Voucher WHERE TransactionType = 'Treatment')",
                           -1, &n, nullptr);
    }
    ~RawBill() {
        // Must run while the connection is still open. Finalizing a null statement does nothing,
        // so one that was never prepared needs no test.
        for (sqlite3_stmt* s : {v, i, l, n}) sqlite3_finalize(s);
    }
    void save() {
        // IMMEDIATE takes the write lock before the numbers are read, so no other connection can
        // take the same numbers between the read and the inserts.
        sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_step(n);
        const qint64 id = sqlite3_column_int64(n, 0), vch = sqlite3_column_int64(n, 1);
        // The one-row query is still standing on its row. Without the reset, the next save's step
        // would only finish it instead of reading the new maximums, and its read would stay open
        // past the COMMIT.
        sqlite3_reset(n);
        sqlite3_bind_int64(v, 1, id);
        sqlite3_bind_int64(v, 2, vch);
        sqlite3_step(v);
        sqlite3_reset(v);
        for (int line = 1; line <= 2; ++line) {
            sqlite3_bind_int64(i, 1, id);
            sqlite3_bind_int64(i, 2, vch);
            sqlite3_bind_int(i, 3, line);
            sqlite3_step(i);
            sqlite3_reset(i);
        }
        // The patient is debited 760 and the income account credited 760, so the two signed
        // amounts add up to zero.
        const struct { int account; const char* dc; double sign; } rows[] = {{1001, "D", 1}, {900, "C", -1}};
        for (const auto& r : rows) {
            sqlite3_bind_int64(l, 1, id);
            sqlite3_bind_int(l, 2, r.account);
            // SQLITE_STATIC makes no copy, which holds because dc points to a string literal that
            // outlives the statement.
            sqlite3_bind_text(l, 3, r.dc, -1, SQLITE_STATIC);
            sqlite3_bind_double(l, 4, 760 * r.sign);
            sqlite3_step(l);
            sqlite3_reset(l);
        }
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    }
};

// Each side writes to a company of its own, built alike, so both grow by one bill a round and
// neither meets the other's rows or locks.
void BM_SaveTreatmentBill(benchmark::State& state) {
    Company ours;
    Company reference;
    // Declared after reference, so its statements are finalized before that database closes.
    RawBill raw(reference.db.handle());
    const TreatmentBillInput bill = benchBill();
    double oursSeconds = 0, rawSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(saveTreatmentBill(ours.db, bill, kUser));
        const auto t1 = Clock::now();
        raw.save();
        const auto t2 = Clock::now();
        oursSeconds += seconds(t0, t1);
        rawSeconds += seconds(t1, t2);
        // Only the program's save counts as the iteration's time; the raw one goes into the
        // counters alone. This needs UseManualTime on the registration below.
        state.SetIterationTime(seconds(t0, t1));
    }
    state.counters["raw_us"] = rawSeconds / state.iterations() * 1e6;
    state.counters["ratio"] = oursSeconds / rawSeconds;
}
BENCHMARK(BM_SaveTreatmentBill)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Opened at the first call and shared by the three benchmarks below, which call it before their
// loops, so the open is not timed. The raw statements use this same connection, so both sides read
// through one page cache.
Database& year() {
    static Database db = Database::open(ipdYearFile(), ipdYearKey());
    return db;
}

// Runs `sql` on the raw handle with integer/text parameters and steps through every row.
qint64 rawRows(sqlite3* h, const char* sql, const std::vector<QVariant>& params) {
    sqlite3_stmt* s = nullptr;
    // Prepared and finalized on every call, so the raw time includes compiling the SQL.
    sqlite3_prepare_v2(h, sql, -1, &s, nullptr);
    for (int k = 0; k < int(params.size()); ++k) {
        if (params[k].typeId() == QMetaType::QString) {
            const QByteArray b = params[k].toString().toUtf8();
            // SQLite numbers parameters from 1, hence k + 1. TRANSIENT makes it copy the text,
            // since b is gone at the end of this block, before the first step.
            sqlite3_bind_text(s, k + 1, b.constData(), b.size(), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(s, k + 1, params[k].toLongLong());
        }
    }
    qint64 rows = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        // Reading every column makes SQLite produce the values, as a report would need them,
        // rather than just move over the rows.
        for (int c = 0; c < sqlite3_column_count(s); ++c) benchmark::DoNotOptimize(sqlite3_column_text(s, c));
        ++rows;
    }
    sqlite3_finalize(s);
    return rows;
}

void BM_DischargeRunningBill(benchmark::State& state) {
    Database& db = year();
    const qint64 first = db.scalar(QStringLiteral("SELECT MIN(AccountID) FROM Account WHERE AccountsGroupID = 56")).toLongLong();
    double oursSeconds = 0, rawSeconds = 0;
    int k = 0;
    for (auto _ : state) {
        // Steps through the patients 37 apart (first, first + 37, first + 74 and so on), wrapping
        // at the number of admissions, so successive rounds don't ask for the same patient. It
        // relies on the patients' account numbers being consecutive from first.
        const qint64 id = first + (k * 37) % IpdYearAdmissions;
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(runningBill(db, id));
        benchmark::DoNotOptimize(patientBalance(db, id));
        const auto t1 = Clock::now();
        rawRows(db.handle(), "SELECT VoucherID, EntryDate, VchNo, ItemName, Qty, ON4 FROM Voucher WHERE TransactionType = ? AND PartyID = ?"
                             " ORDER BY EntryDate, VoucherID", {QStringLiteral("Admission"), id});
        rawRows(db.handle(), "SELECT VoucherID, EntryDate, VchNo, MasterPlanName, OT1, Qty, Price, Subtotal FROM Inventory"
                             " WHERE AccountID = ? ORDER BY EntryDate, VoucherID, ON1", {id});
        // One pass gives both sums: a CASE with no match is NULL, which SUM skips, and IFNULL
        // turns a side with no rows into 0. The 0 for VoucherID leaves out no voucher numbered
        // from 1 up.
        rawRows(db.handle(), "SELECT IFNULL(SUM(CASE WHEN DC = 'D' THEN Amount END), 0), IFNULL(SUM(CASE WHEN DC = 'C' THEN Amount END), 0)"
                             " FROM Ledger WHERE AccountID = ? AND VoucherID <> ?", {id, 0});
        const auto t2 = Clock::now();
        oursSeconds += seconds(t0, t1);
        rawSeconds += seconds(t1, t2);
        state.SetIterationTime(seconds(t0, t1));
        ++k;
    }
    state.counters["raw_us"] = rawSeconds / state.iterations() * 1e6;
    state.counters["ratio"] = oursSeconds / rawSeconds;
}
BENCHMARK(BM_DischargeRunningBill)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_TreatmentRegisterOfAMonth(benchmark::State& state) {
    Database& db = year();
    // One month on, less a day, is the month's last day whatever its length: a start on 1 October
    // ends on 31 October.
    const QDate from = IpdYearStart.addMonths(6), to = from.addMonths(1).addDays(-1);
    double oursSeconds = 0, rawSeconds = 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        // The three filters are empty, and the raw query passes '%' for each, so it still does the
        // LIKE tests on every row. The list lives to the end of the round, so freeing it falls
        // outside both timings.
        const auto list = treatmentRegister(db, from, to, {}, {}, {});
        const auto t1 = Clock::now();
        rawRows(db.handle(), "SELECT VoucherID, EntryDate, VchNo, AccountName, MasterPlanName, OT1, Subtotal FROM Inventory"
                             " WHERE TransactionType = ? AND EntryDate >= ? AND EntryDate <= ? AND MasterPlanName LIKE ? ESCAPE '\\'"
                             " AND AccountName LIKE ? ESCAPE '\\' AND CAST(VchNo AS TEXT) LIKE ? ESCAPE '\\'"
                             " ORDER BY EntryDate, VchNo, VoucherID, ON1",
                {QStringLiteral("Treatment"), isoDate(from), isoDate(to), QStringLiteral("%"), QStringLiteral("%"), QStringLiteral("%")});
        const auto t2 = Clock::now();
        rows = list.size();
        oursSeconds += seconds(t0, t1);
        rawSeconds += seconds(t1, t2);
        state.SetIterationTime(seconds(t0, t1));
    }
    state.counters["rows"] = double(rows);
    state.counters["ratio"] = oursSeconds / rawSeconds;
}
BENCHMARK(BM_TreatmentRegisterOfAMonth)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DischargeBookOfTheYear(benchmark::State& state) {
    Database& db = year();
    const QDate from = IpdYearStart, to = IpdYearStart.addYears(1).addDays(-1);
    // Blank text sets no restriction; it is passed for both conditions, which the raw query
    // mirrors with two LIKE '%' tests on PrintName.
    const DischargeBookCondition none{QStringLiteral("PatientName"), QString()};
    double oursSeconds = 0, rawSeconds = 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const auto list = dischargeBook(db, from, to, none, none);
        const auto t1 = Clock::now();
        // The join is a LEFT JOIN, yet a voucher without an account still drops out, because its
        // PrintName is NULL and NULL LIKE '%' is not true.
        rawRows(db.handle(), "SELECT v.VoucherID, v.EntryDate, v.VchNo, v.ON1, v.ON2, a.AccountID, a.RegdNo, a.PrintName, a.city,"
                             " a.mobile, a.DoctorName FROM Voucher v LEFT JOIN Account a ON a.AccountID = v.PartyID"
                             " WHERE v.TransactionType = ? AND v.EntryDate >= ? AND v.EntryDate <= ? AND a.PrintName LIKE ? ESCAPE '\\'"
                             " AND a.PrintName LIKE ? ESCAPE '\\' ORDER BY v.EntryDate, v.VchNo",
                {QStringLiteral("Discharge"), isoDate(from), isoDate(to), QStringLiteral("%"), QStringLiteral("%")});
        const auto t2 = Clock::now();
        rows = list.size();
        oursSeconds += seconds(t0, t1);
        rawSeconds += seconds(t1, t2);
        state.SetIterationTime(seconds(t0, t1));
    }
    // The size of the last round's list, which shows how many rows the timing covers.
    state.counters["rows"] = double(rows);
    state.counters["ratio"] = oursSeconds / rawSeconds;
}
BENCHMARK(BM_DischargeBookOfTheYear)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
