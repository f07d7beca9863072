#include "ClinicYear.h"

#include "books/Posting.h"
#include "common/Globals.h"
#include "company/SchemaCatalogue.h"
#include "company/SchemaUpgrade.h"
#include "platform/Database.h"
#include "platform/FreedMemory.h"
#include "platform/SharedFiles.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <algorithm>
#include <ctime>
#include <sqlcipher/sqlite3.h>
#include <stdexcept>

namespace vantrel::bench {

namespace {

// Raise the version whenever the rows written here change, so stale files are not reused.
constexpr int FixtureVersion = 14;  // 2: keyed with the raw key; 3: catalogue indexes of the ledger; 4: books posted by the program; 5: balances covered by an index;
                                   // 6: a day's lines covered by the date index, searched columns by their folded text; 7: today's page size; 8: the OPD number's index;
                                   // 9: month totals, an account's ledger lines and the accounts in list order covered by indexes;
                                   // 10: month totals by the group copied onto the lines, and as typed;
                                   // 11: the accounts in list order carry their signed openings;
                                   // 12: month totals indexed by group; 13: an account's ledger lines with the name they were posted under;
                                   // 14: and with the amount as typed
// A file kept of this version, whose rows are the same, is brought up to date by the program's own
// upgrade (as a clinic's file is at its first open by a newer program): seconds, where a build takes minutes.
constexpr int UpgradedVersion = 13;

constexpr int FirstAccount = 1001;          // the 600 accounts: 1001..1600
constexpr int FirstPatientAccount = 10001;  // one account per patient
constexpr int Customers = 450, Doctors = 100, Incomes = 50;
constexpr qint64 CapitalAccount = 2;

class Insert {
public:
    Insert(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Insert() { sqlite3_finalize(stmt_); }
    Insert& i(qint64 v) { sqlite3_bind_int64(stmt_, ++n_, v); return *this; }
    Insert& d(double v) { sqlite3_bind_double(stmt_, ++n_, v); return *this; }
    Insert& t(const QString& v) {
        const QByteArray b = v.toUtf8();
        sqlite3_bind_text(stmt_, ++n_, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        return *this;
    }
    void run() {
        if (sqlite3_step(stmt_) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(sqlite3_db_handle(stmt_)));
        sqlite3_reset(stmt_);
        n_ = 0;
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int n_ = 0;
};

struct Acc {
    qint64 id;
    QString name;
    int group;
    QString groupName;
    int under;
    QString underName;
};

} // namespace

void writeClinicYear(Database& company, int vouchers) {
    const QDate start(2025, 4, 1);
    // More than a year's visits go into one longer financial year: the same clinic, a bigger file.
    company.exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES (?, ?)"),
                 {start, std::max(start.addYears(1), start.addDays((vouchers + 99) / 100)).addDays(-1)});
    sqlite3* db = company.handle();
    Transaction t(company);
    // The masters by raw inserts (they are not the books): 600 accounts, and 5,000 patients each
    // with an account of their own.
    Insert account(db, "INSERT INTO Account (AccountID, AccountName, AccountsGroupID, AccountsGroupName, UnderGroupID, "
                       "UnderGroupName, OpBal, DC, OpBal1, city, mobile, Tag) VALUES (?,?,?,?,?,?,?,?,?,?,?,'N')");
    std::vector<Acc> accounts;
    double openings = 0;
    auto addAccount = [&](const Acc& a, double opBal, const QString& city, const QString& mobile) {
        account.i(a.id).t(a.name).i(a.group).t(a.groupName).i(a.under).t(a.underName).d(opBal)
            .t(QStringLiteral("D")).d(opBal).t(city).t(mobile).run();
        accounts.push_back(a);
        openings += opBal;
    };
    for (int k = 0; k < YearAccounts; ++k) {
        const qint64 id = FirstAccount + k;
        if (k < Customers)
            addAccount({id, QStringLiteral("Panel %1").arg(k + 1), 16, QStringLiteral("CUSTOMERS"), 16, QStringLiteral("CUSTOMERS")},
                       k % 4 == 0 ? 500 : 0, QStringLiteral("City %1").arg(k % 40), QString());
        else if (k < Customers + Doctors)
            addAccount({id, QStringLiteral("Dr. %1").arg(k + 1), 55, QStringLiteral("Doctors"), 3, QStringLiteral("Current Liabilities")},
                       0, QStringLiteral("City %1").arg(k % 40), QString());
        else
            addAccount({id, QStringLiteral("OPD Department %1").arg(k + 1), 26, QStringLiteral("Direct Incomes"), 9,
                        QStringLiteral("Profit & Loss")},
                       0, QString(), QString());
    }
    // The panels' opening debits stand against the capital, so the opening trial balance agrees.
    company.exec(QStringLiteral("UPDATE Account SET OpBal = ?, DC = 'C', OpBal1 = ? WHERE AccountID = ?"),
                 {openings, -openings, CapitalAccount});
    Insert patient(db, "INSERT INTO Patient (PatientID, PatientNo, PatientID1, PatientName, FName, Address, City, Mobile, "
                       "Gender, Age, EntryDate, TransactionType) VALUES (?,?,?,?,?,?,?,?,?,?,?,'OPD Entry')");
    for (int p = 1; p <= YearPatients; ++p) {
        const QString name = QStringLiteral("Patient %1").arg(p);
        const QString mobile = QStringLiteral("98%1").arg(p, 8, 10, QLatin1Char('0'));
        const QString city = QStringLiteral("City %1").arg(p % 40);
        patient.i(p).i(p).t(QStringLiteral("P-%1").arg(p, 5, 10, QLatin1Char('0'))).t(name).t(QStringLiteral("Father %1").arg(p))
            .t(QStringLiteral("House %1").arg(p)).t(city).t(mobile).t(p % 2 ? QStringLiteral("Male") : QStringLiteral("Female"))
            .t(QString::number(20 + p % 60)).t(start.addDays(p % 365).toString(Qt::ISODate)).run();
        addAccount({FirstPatientAccount + p, name, 56, QStringLiteral("Patient"), 2, QStringLiteral("Current Assets")}, 0, city, mobile);
    }

    // The books through the posting service: each visit charges its fee to the patient's (or a
    // panel's) account and takes what was paid in cash.
    const LoginUser admin{QStringLiteral("admin"), QStringLiteral("1"), {}};
    for (int v = 1; v <= vouchers; ++v) {
        const int p = 1 + (v * 7919) % YearPatients;
        // Two visits in three are on the patient's own account, the rest on a panel's.
        const Acc& party = v % 3 ? accounts[static_cast<size_t>(YearAccounts + p - 1)] : accounts[static_cast<size_t>(v % Customers)];
        const Acc& doctor = accounts[static_cast<size_t>(Customers + v % Doctors)];
        const Acc& income = accounts[static_cast<size_t>(Customers + Doctors + v % Incomes)];
        const double fee = 100 + 50 * (v % 9);
        const double paid = v % 3 ? fee : fee - 50;
        VoucherDocument doc;
        doc.header.kind = QStringLiteral("OPD Entry");
        doc.header.vchNo = v;
        doc.header.entryDate = start.addDays((v - 1) / 100);
        doc.header.user = admin;
        doc.header.extra = {{QStringLiteral("AccountID"), party.id},
                            {QStringLiteral("AccountName"), party.name},
                            {QStringLiteral("DoctorID"), doctor.id},
                            {QStringLiteral("DoctorName"), doctor.name},
                            {QStringLiteral("SupplierID"), p},
                            {QStringLiteral("SupplierName"), QString::number(p)},
                            {QStringLiteral("PatientName"), QStringLiteral("Patient %1").arg(p)},
                            {QStringLiteral("ContactNo1"), QStringLiteral("98%1").arg(p, 8, 10, QLatin1Char('0'))},
                            {QStringLiteral("city"), QStringLiteral("City %1").arg(p % 40)},
                            {QStringLiteral("Gender"), p % 2 ? QStringLiteral("Male") : QStringLiteral("Female")},
                            {QStringLiteral("Age"), QString::number(20 + p % 60)},
                            {QStringLiteral("TotalAmount"), fee}};
        doc.lines = {PostingLine::debit(party.id, fee), PostingLine::credit(income.id, fee), PostingLine::debit(kCashAccount, paid),
                     PostingLine::credit(party.id, paid)};
        postVoucher(company, doc);
    }
    t.commit();
}

QString clinicYearKey() { return commonDbPassword(); }

QString clinicYearFile() { return clinicYearFile(YearVouchers); }

QString clinicYearFile(int vouchers) {
    const QString dir = QDir::tempPath() + QStringLiteral("/vantrel-bench");
    const auto named = [&](int version) {
        return dir + (vouchers == YearVouchers ? QStringLiteral("/clinic-year-v%1.mdb").arg(version)
                                               : QStringLiteral("/clinic-year-v%1-%2.mdb").arg(version).arg(vouchers));
    };
    const QString file = named(FixtureVersion);
    if (QFileInfo(file).isFile()) return file;
    QDir().mkpath(dir);
    // Built under a name of its own and renamed when whole: a run that stops leaves no half file.
    const QString part = dir + QStringLiteral("/building-%1.mdb").arg(QUuid::createUuid().toString(QUuid::Id128));
    if (QFile::copy(named(UpgradedVersion), part)) {
        Database db = Database::open(part, clinicYearKey());
        Database none;
        UpgradeCompanyDatabase(db, none, none);
    } else {
        createDatabase(part, clinicYearKey(), DbKind::Company);
        Database db = Database::open(part, clinicYearKey());
        writeClinicYear(db, vouchers);
    }
    if (!QFile::rename(part, file)) QFile::remove(part);  // another run finished first
    return file;
}

sqlite3* openRawYear(const QString& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot open the year");
    const QByteArray key = rawKeyText(clinicYearKey());
    sqlite3_key(db, key.constData(), static_cast<int>(key.size()));
    // The pages the program reads the file with.
    rawExec(db, QByteArray("PRAGMA cipher_page_size = " + QByteArray::number(filePageSize(Database::open(file, clinicYearKey())))).constData());
    // The program's own page cache, as its connections have it: with the engine's small default
    // the reference would read pages the program keeps.
    static const QByteArray cache = QByteArrayLiteral("PRAGMA cache_size = ") +
                                    Database::open(file, clinicYearKey()).scalar(QStringLiteral("PRAGMA cache_size")).toString().toLatin1();
    rawExec(db, cache.constData());
    rawExec(db, "PRAGMA temp_store = MEMORY");
    return db;
}

void rawExec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "error";
        sqlite3_free(error);
        throw std::runtime_error(message + " in " + sql);
    }
}

double rawAccountBalances(sqlite3* raw) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw,
                       "SELECT a.AccountID, a.AccountName, CASE WHEN a.DC = 'D' THEN IFNULL(a.OpBal, 0) ELSE -IFNULL(a.OpBal, 0) END,"
                       " m.s FROM Account a LEFT JOIN (SELECT AccountID, SUM(Amount1) AS s FROM Ledger"
                       " WHERE EntryDate < '2026-04-01' AND (ON5 = 0 OR ON5 IS NULL) GROUP BY AccountID) m"
                       " ON m.AccountID = a.AccountID ORDER BY a.AccountName",
                       -1, &st, nullptr);
    double sum = 0;
    while (sqlite3_step(st) == SQLITE_ROW) sum += sqlite3_column_double(st, 2) + sqlite3_column_double(st, 3);
    sqlite3_finalize(st);
    return sum;
}

int runYearBenchmarks(int argc, char** argv) {
    keepFreedMemory();
    clinicYearFile();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

double secondsOf(const std::function<void()>& work, int runs) {
    double best = 1e99;
    for (int r = 0; r < runs; ++r) {
        const Stopwatch w;
        work();
        best = std::min(best, w.seconds());
    }
    return best;
}

double cpuSecondsOf(const std::function<void()>& work, int runs) {
    const auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
    };
    double best = 1e99;
    for (int r = 0; r < runs; ++r) {
        const double start = now();
        work();
        best = std::min(best, now() - start);
    }
    return best;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void reportRatio(benchmark::State& state, double pathSeconds, double referenceSeconds) {
    const double mean = state.iterations() > 0 ? pathSeconds / static_cast<double>(state.iterations()) : 0;
    state.counters["ms"] = mean * 1e3;
    state.counters["ref_ms"] = referenceSeconds * 1e3;
    state.counters["ratio"] = referenceSeconds > 0 ? mean / referenceSeconds : 0;
}

} // namespace vantrel::bench
