// A year of OPD bills (10 a day, one to three lines, some with other charges) written through the
// bill's own save, then the OPD bill register over the whole year and over one month. Each prints
// ratio = ours / the same rows stepped through in raw SQLite in the same run.
#include <benchmark/benchmark.h>

#include "ClinicYear.h"

#include "accounts/BillSundries.h"
#include "clinic/Doctors.h"
#include "clinic/Series.h"
#include "clinic/ServiceHeads.h"
#include "common/Globals.h"
#include "company/SchemaCatalogue.h"
#include "opd/OpdBill.h"
#include "opd/OpdBillRegister.h"
#include "platform/Database.h"

#include <sqlcipher/sqlite3.h>

#include <QTemporaryDir>

using namespace vantrel;

namespace {

constexpr int kBillsPerDay = 10;

struct BillYear {
    QTemporaryDir dir;
    int bills = 0;
    BillYear() {
        const QString path = dir.filePath(QStringLiteral("Ravodurevu12.mdb"));
        createDatabase(path, QStringLiteral("k"), DbKind::Company);
        CompanyDb = Database::open(path, QStringLiteral("k"));
        Database& db = CompanyDb;
        db.exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES ('2025-04-01', '2026-03-31')"));
        saveSeries(db, 0, SeriesEntry{QStringLiteral("General"), QStringLiteral("OPD Fees"), QStringLiteral("100"), true, true});
        const QString heads[] = {QStringLiteral("Consultation"), QStringLiteral("Dressing"), QStringLiteral("ECG"), QStringLiteral("Injection")};
        for (const QString& h : heads) saveServiceHead(db, 0, h, QStringLiteral("OPD Fees"), QStringLiteral("250"));
        QStringList doctors;
        for (int d = 1; d <= 8; ++d) {
            doctors << QStringLiteral("Dr. %1").arg(d);
            saveDoctor(db, 0, DoctorEntry{doctors.last(), {}, {}, {}, {}, {}, {}, QStringLiteral("10")});
        }
        BillSundryEntry plus;
        plus.name = QStringLiteral("Service Charge");
        plus.accountName = QStringLiteral("Interest Received");
        saveBillSundry(db, 0, plus);
        const LoginUser user{QStringLiteral("admin"), QStringLiteral("1"), QStringLiteral("SUPER USER")};
        Transaction tx(db);
        const QDate start(2025, 4, 1);
        for (int day = 0; day < 365; ++day) {
            for (int b = 0; b < kBillsPerDay; ++b) {
                const int n = bills++;
                OpdBillInput in;
                in.date = start.addDays(day);
                in.seriesName = QStringLiteral("General");
                in.patientId = QStringLiteral("P-%1").arg(n % 5000);
                in.patientName = QStringLiteral("Patient %1").arg(n % 5000);
                in.age = QString::number(20 + n % 60);
                in.doctorName = doctors.at(n % doctors.size());
                in.paymentMode = QStringLiteral("Cash");
                for (int l = 0; l <= n % 3; ++l) {
                    BillLine line;
                    line.itemName = heads[(n + l) % 4];
                    line.qty = 1 + l;
                    line.price = 150 + (n % 7) * 50;
                    in.lines.push_back(withDiscountRate(line, (n % 5) * 2.5));
                }
                if (n % 4 == 0) in.charges.push_back(BillCharge{0, QStringLiteral("Service Charge"), {}, 20, 0, {}});
                saveOpdBill(db, in, user);
            }
        }
        tx.commit();
        db.execScript(QStringLiteral("ANALYZE"));
    }
};

BillYear& theYear() {
    static BillYear y;
    return y;
}

int rawRegister(const char* from, const char* to) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(CompanyDb.handle(),
                       "SELECT i.VoucherID, i.EntryDate, i.VchNo, i.MasterPlanName, i.Qty, i.Price, i.BasicAmount, i.DiscountAmt,"
                       " i.Subtotal, v.VoucherID, v.OT1, v.PatientName, v.FarmerName, v.DoctorName, v.Subtotal, v.ON2, v.TotalAmount"
                       " FROM Inventory i LEFT JOIN Voucher v ON v.VoucherID = i.VoucherID"
                       " WHERE i.TransactionType = 'OPD Billing' AND i.EntryDate BETWEEN ? AND ?"
                       " ORDER BY i.EntryDate, i.VchNo, i.VoucherID, i.ON1",
                       -1, &st, nullptr);
    sqlite3_bind_text(st, 1, from, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, to, -1, SQLITE_STATIC);
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < 17; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        ++rows;
    }
    sqlite3_finalize(st);
    return rows;
}

void registerOver(benchmark::State& state, const QDate& from, const QDate& to) {
    theYear();
    const QByteArray f = from.toString(Qt::ISODate).toLatin1(), t = to.toString(Qt::ISODate).toLatin1();
    const double reference = bench::secondsOf([&] { benchmark::DoNotOptimize(rawRegister(f.constData(), t.constData())); });
    size_t lines = 0;
    bench::Stopwatch total;
    for (auto _ : state) {
        const auto list = opdBillRegister(CompanyDb, from, to);
        const OpdRegisterTotals sums = opdRegisterTotals(list);
        benchmark::DoNotOptimize(sums);
        lines = list.size();
    }
    state.counters["lines"] = double(lines);
    bench::reportRatio(state, total.seconds() / double(state.iterations()), reference);
}

void BM_OpdBillRegisterYear(benchmark::State& state) { registerOver(state, QDate(2025, 4, 1), QDate(2026, 3, 31)); }
void BM_OpdBillRegisterMonth(benchmark::State& state) { registerOver(state, QDate(2025, 6, 1), QDate(2025, 6, 30)); }

} // namespace

BENCHMARK(BM_OpdBillRegisterYear)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpdBillRegisterMonth)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
