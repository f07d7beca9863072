// The books at three sizes of the same clinic — a quarter, a busy year and four busy years in one
// file — each path beside the least raw work that gives its figures, on a raw handle with the
// program's key, pages and page cache, measured in the same run (ratio = ours / raw). A report that
// shows a month or a year should cost what that month or year holds, whatever lies before it. The
// books of one account are measured again while another program reads and writes (underLoad<...>).
// Arg 0 is the number of visits in the file.
#include <benchmark/benchmark.h>

#include "platform/PointNotation.h"
#include "ClinicYear.h"

#include "books/Posting.h"
#include "company/SchemaCatalogue.h"
#include "platform/Database.h"
#include "platform/Dates.h"
#include "reports/CashBook.h"
#include "reports/DayBook.h"
#include "reports/FinalAccounts.h"
#include "reports/LedgerQuery.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <sqlcipher/sqlite3.h>

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <thread>

using namespace vantrel;
using namespace vantrel::bench;

namespace {

struct Clinic {
    QString file;
    Database db;
    sqlite3* raw = nullptr;
    QDate first, last, monthStart, monthEnd, yearStart;
    explicit Clinic(const QString& f) : file(f) {
        db = Database::open(file, clinicYearKey());
        raw = openRawYear(file);
        first = fromIsoDate(db.scalar(QStringLiteral("SELECT MIN(EntryDate) FROM Ledger")).toString());
        last = fromIsoDate(db.scalar(QStringLiteral("SELECT MAX(EntryDate) FROM Ledger")).toString());
        monthStart = QDate(last.year(), last.month(), 1);
        monthEnd = monthStart.addMonths(1).addDays(-1);
        // The last twelve months, or the whole file where it holds less.
        yearStart = std::max(first, monthStart.addMonths(-11));
    }
};

Clinic& clinic(const benchmark::State& state) {
    static std::map<int, std::unique_ptr<Clinic>> files;
    const int vouchers = static_cast<int>(state.range(0));
    auto& c = files[vouchers];
    if (!c) c = std::make_unique<Clinic>(clinicYearFile(vouchers));
    return *c;
}

class Raw {
public:
    Raw(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &st_, nullptr); }
    ~Raw() { sqlite3_finalize(st_); }
    Raw& bind(const QString& text) {
        const QByteArray b = text.toUtf8();
        sqlite3_bind_text(st_, ++n_, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Raw& bind(qint64 v) {
        sqlite3_bind_int64(st_, ++n_, v);
        return *this;
    }
    // Steps to the end reading every column, as a list would; returns the rows.
    long rows() {
        long n = 0;
        const int columns = sqlite3_column_count(st_);
        while (sqlite3_step(st_) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st_, c));
            ++n;
        }
        return n;
    }

private:
    sqlite3_stmt* st_ = nullptr;
    int n_ = 0;
};

QString monthAfter(const QDate& d) { return isoDate(QDate(d.year(), d.month(), 1).addMonths(1)).left(7); }

// Every account's closing balance at a month's end from the month totals, in list order: the
// least raw work behind the trial balance.
void rawBalances(sqlite3* raw, const QDate& to) {
    Raw(raw, "SELECT a.AccountID, a.AccountName, a.AccountsGroupID, CASE WHEN a.DC = 'D' THEN IFNULL(a.OpBal, 0) ELSE -IFNULL(a.OpBal, 0) END,"
             " m.s FROM Account a LEFT JOIN (SELECT AccountID, SUM(Paise) AS s FROM LedgerMonth WHERE Month < ?1 AND Book = 0"
             " AND Trial = 1 GROUP BY AccountID) m ON m.AccountID = a.AccountID ORDER BY a.AccountName")
        .bind(monthAfter(to))
        .rows();
}

// The grouped trial balance's figures by the least raw work: the groups' names and places, every
// account's closing balance as above with its signed opening, and, for the groups whose accounts
// net to 0, the lines posted under them from the month totals by group (which decide whether such a
// group is listed at all).
void rawGroupedBalances(sqlite3* raw, const QDate& to) {
    std::map<qint64, double> net;
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, "SELECT AccountsGroupID, AccountsGroupName, UnderGroupID FROM AccountsGroup", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
            net[sqlite3_column_int64(st, 0)] = 0;
            benchmark::DoNotOptimize(sqlite3_column_int64(st, 2));
        }
        sqlite3_finalize(st);
    }
    const QByteArray month = monthAfter(to).toUtf8();
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw,
                           "SELECT a.AccountID, a.AccountName, a.AccountsGroupID, CASE WHEN a.DC = 'D' THEN IFNULL(a.OpBal, 0) ELSE -IFNULL(a.OpBal, 0) END,"
                           " m.s, a.OpBal1 FROM Account a LEFT JOIN (SELECT AccountID, SUM(Paise) AS s FROM LedgerMonth WHERE Month < ?1 AND Book = 0"
                           " AND Trial = 1 GROUP BY AccountID) m ON m.AccountID = a.AccountID ORDER BY a.AccountName",
                           -1, &st, nullptr);
        sqlite3_bind_text(st, 1, month.constData(), static_cast<int>(month.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
            benchmark::DoNotOptimize(sqlite3_column_double(st, 5));
            const auto g = net.find(sqlite3_column_int64(st, 2));
            if (g != net.end()) g->second += sqlite3_column_double(st, 3) + sqlite3_column_int64(st, 4) / 100.0;
        }
        sqlite3_finalize(st);
    }
    QByteArray groups;
    for (const auto& [id, sum] : net)
        if (std::abs(sum) < 0.005) groups += (groups.isEmpty() ? "" : ",") + QByteArray::number(id);
    if (groups.isEmpty()) return;
    Raw(raw, QByteArray("SELECT GroupID, SUM(Paise) FROM LedgerMonth WHERE GroupID IN (" + groups +
                        ") AND Grouped = 1 AND Book = 0 AND Trial = 1 AND Month < ?1 GROUP BY GroupID")
                 .constData())
        .bind(monthAfter(to))
        .rows();
}

// One account's opening at the first of a month from the month totals, and its lines of the period
// by day and voucher as the account's index holds them (no sort by the engine): the least raw work
// behind its cash book or its ledger.
void rawBook(sqlite3* raw, qint64 account, const QDate& from, const QDate& to) {
    Raw(raw, "SELECT SUM(Paise) FROM LedgerMonth WHERE AccountID = ?1 AND Month < ?2").bind(account).bind(isoDate(from).left(7)).rows();
    Raw(raw, "SELECT VoucherID, EntryDate, TranType, OT5, OM6, Amount, DC FROM Ledger WHERE AccountID = ?1 AND EntryDate >= ?2"
             " AND EntryDate < ?3 ORDER BY EntryDate, VoucherID")
        .bind(account)
        .bind(isoDate(from))
        .bind(isoDate(to.addDays(1)))
        .rows();
}

void rawDayBook(sqlite3* raw, const QDate& from, const QDate& to) {
    Raw(raw, "SELECT VoucherID, EntryDate, TranType, AccountName, Amount, DC FROM Ledger WHERE EntryDate >= ?1"
             " AND EntryDate < ?2 ORDER BY EntryDate, VoucherID, DC, rowid")
        .bind(isoDate(from))
        .bind(isoDate(to.addDays(1)))
        .rows();
}

// Another program's work on the same machine while a book is read: a connection reading every
// voucher of the largest file, again and again, and one writing rows to a file of its own and
// committing each batch to the disk. Both run on the cores VANTREL_BENCH_LOAD_CPUS names ("0-5"),
// else on those the measured thread is not given, while the benchmark that holds it runs.
class CompetingLoad {
public:
    CompetingLoad() {
        const QString file = clinicYearFile(4 * YearVouchers);
        reader_ = openRawYear(file);
        QFile::remove(scratch_);
        QFile::remove(scratch_ + QStringLiteral("-journal"));
        sqlite3_open_v2(scratch_.toUtf8().constData(), &writer_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        const QByteArray key = clinicYearKey().toUtf8();
        sqlite3_key(writer_, key.constData(), static_cast<int>(key.size()));
        rawExec(writer_, "PRAGMA synchronous = FULL");
        rawExec(writer_, "CREATE TABLE Work (n INTEGER PRIMARY KEY, at TEXT, words TEXT, amount REAL)");
        const cpu_set_t cores = loadCores();
        threads_.emplace_back([this, cores] { onCores(cores); readVouchers(); });
        threads_.emplace_back([this, cores] { onCores(cores); writeRows(); });
    }
    ~CompetingLoad() {
        stop_ = true;
        for (std::thread& t : threads_) t.join();
        sqlite3_close(reader_);
        sqlite3_close(writer_);
        QFile::remove(scratch_);
    }
    CompetingLoad(const CompetingLoad&) = delete;
    CompetingLoad& operator=(const CompetingLoad&) = delete;

private:
    static cpu_set_t loadCores() {
        cpu_set_t set;
        CPU_ZERO(&set);
        if (const char* named = std::getenv("VANTREL_BENCH_LOAD_CPUS")) {
            for (const QString& part : QString::fromLatin1(named).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                const QStringList ends = part.split(QLatin1Char('-'));
                for (int c = ends.front().toInt(); c <= ends.back().toInt(); ++c) CPU_SET(c, &set);
            }
            return set;
        }
        cpu_set_t measured;
        sched_getaffinity(0, sizeof measured, &measured);
        for (int c = 0; c < static_cast<int>(std::thread::hardware_concurrency()); ++c)
            if (!CPU_ISSET(c, &measured)) CPU_SET(c, &set);
        return CPU_COUNT(&set) > 0 ? set : measured;
    }
    static void onCores(const cpu_set_t& cores) { pthread_setaffinity_np(pthread_self(), sizeof cores, &cores); }

    void readVouchers() {
        while (!stop_) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(reader_, "SELECT * FROM Voucher", -1, &st, nullptr);
            const int columns = sqlite3_column_count(st);
            while (!stop_ && sqlite3_step(st) == SQLITE_ROW)
                for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            sqlite3_finalize(st);
        }
    }
    void writeRows() {
        sqlite3_stmt* add = nullptr;
        sqlite3_prepare_v2(writer_, "INSERT INTO Work (at, words, amount) VALUES (datetime('now'), printf('%.*c', 120, 'x'), ?1)", -1, &add, nullptr);
        for (qint64 batch = 0; !stop_; ++batch) {
            rawExec(writer_, "BEGIN");
            for (int k = 0; k < 500; ++k) {
                sqlite3_bind_double(add, 1, batch * 500 + k);
                sqlite3_step(add);
                sqlite3_reset(add);
            }
            // The file stays about as large as it is: the oldest rows go as new ones come.
            rawExec(writer_, "DELETE FROM Work WHERE n <= (SELECT MAX(n) FROM Work) - 50000");
            rawExec(writer_, "COMMIT");
        }
        sqlite3_finalize(add);
    }

    const QString scratch_ = QFileInfo(clinicYearFile()).absolutePath() + QStringLiteral("/competing-writer.mdb");
    sqlite3* reader_ = nullptr;
    sqlite3* writer_ = nullptr;
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

// A benchmark while the load above runs.
template <void (*measured)(benchmark::State&)>
void underLoad(benchmark::State& state) {
    const CompetingLoad load;
    measured(state);
}

// Runs `ours` and the reference in turn, each past its first (cold) run; medians of the rounds. The
// ratio is of the processor time each takes (the work; other programs on a busy machine take turns
// on the processor), the wall clock's beside it.
void compare(benchmark::State& state, const std::function<void()>& ours, const std::function<void()>& reference) {
    ours();
    reference();
    std::vector<double> o, r, wallO, wallR;
    for (auto _ : state) {
        r.push_back(cpuSecondsOf(reference, 1));
        o.push_back(cpuSecondsOf(ours, 1));
        wallR.push_back(secondsOf(reference, 1));
        wallO.push_back(secondsOf(ours, 1));
    }
    state.counters["ms"] = median(o) * 1e3;
    state.counters["ref_ms"] = median(r) * 1e3;
    state.counters["ratio"] = median(o) / median(r);
    state.counters["wall_ratio"] = median(wallO) / median(wallR);
}

void BM_TrialBalance(benchmark::State& state) {
    Clinic& c = clinic(state);
    compare(state, [&] { benchmark::DoNotOptimize(finals::closingTrial(c.db, c.monthEnd).totalDr); },
            [&] { rawBalances(c.raw, c.monthEnd); });
}

void BM_TrialBalanceGrouped(benchmark::State& state) {
    Clinic& c = clinic(state);
    compare(state, [&] { benchmark::DoNotOptimize(finals::closingTrialGrouped(c.db, c.monthEnd).totalDr); },
            [&] { rawGroupedBalances(c.raw, c.monthEnd); });
}

// The grouped trial balance as the first report after login: on a connection just made (its page
// cache empty), against the reference on a raw handle just made; the opens themselves not timed.
void BM_FirstOpeningAfterLogin(benchmark::State& state) {
    Clinic& c = clinic(state);
    std::vector<double> o, r;
    for (auto _ : state) {
        {
            sqlite3* raw = openRawYear(c.file);
            r.push_back(secondsOf([&] { rawGroupedBalances(raw, c.monthEnd); }, 1));
            sqlite3_close(raw);
        }
        Database db = Database::open(c.file, clinicYearKey());
        o.push_back(secondsOf([&] { benchmark::DoNotOptimize(finals::closingTrialGrouped(db, c.monthEnd).totalDr); }, 1));
    }
    state.counters["ms"] = median(o) * 1e3;
    state.counters["ref_ms"] = median(r) * 1e3;
    state.counters["ratio"] = median(o) / median(r);
}

void BM_CashBookOfAMonth(benchmark::State& state) {
    Clinic& c = clinic(state);
    compare(state, [&] { benchmark::DoNotOptimize(loadCashBankBook(c.db, kCashAccount, c.monthStart, c.monthEnd).closing); },
            [&] { rawBook(c.raw, kCashAccount, c.monthStart, c.monthEnd); });
}

void BM_CashBookOfAYear(benchmark::State& state) {
    Clinic& c = clinic(state);
    compare(state, [&] { benchmark::DoNotOptimize(loadCashBankBook(c.db, kCashAccount, c.yearStart, c.monthEnd).closing); },
            [&] { rawBook(c.raw, kCashAccount, c.yearStart, c.monthEnd); });
}

// The book of the whole file, its first day to its last: what it costs should grow as its lines do.
void BM_CashBookOfTheWholeSpan(benchmark::State& state) {
    Clinic& c = clinic(state);
    compare(state, [&] { benchmark::DoNotOptimize(loadCashBankBook(c.db, kCashAccount, c.first, c.last).closing); },
            [&] { rawBook(c.raw, kCashAccount, c.first, c.last); });
    state.counters["lines"] = static_cast<double>(loadCashBankBook(c.db, kCashAccount, c.first, c.last).lines.size());
}

// The ledger of the same account and span, which reads its lines from the account's index alone.
void BM_LedgerOfTheWholeSpan(benchmark::State& state) {
    Clinic& c = clinic(state);
    compare(state, [&] { benchmark::DoNotOptimize(accountLedger(c.db, kCashAccount, LedgerPeriod(c.first, c.last)).closing); },
            [&] { rawBook(c.raw, kCashAccount, c.first, c.last); });
}

void BM_LedgerOfAMonth(benchmark::State& state) {
    Clinic& c = clinic(state);
    compare(state, [&] { benchmark::DoNotOptimize(accountLedger(c.db, kCashAccount, LedgerPeriod(c.monthStart, c.monthEnd)).closing); },
            [&] { rawBook(c.raw, kCashAccount, c.monthStart, c.monthEnd); });
}

void BM_LedgerOfAYear(benchmark::State& state) {
    Clinic& c = clinic(state);
    compare(state, [&] { benchmark::DoNotOptimize(accountLedger(c.db, kCashAccount, LedgerPeriod(c.yearStart, c.monthEnd)).closing); },
            [&] { rawBook(c.raw, kCashAccount, c.yearStart, c.monthEnd); });
}

// The day book from `from` to the last month's end.
void dayBook(benchmark::State& state, const QDate Clinic::*from) {
    Clinic& c = clinic(state);
    DayBookFilter f;
    f.from = c.*from;
    f.to = c.monthEnd;
    compare(state, [&] { benchmark::DoNotOptimize(loadDayBook(c.db, f).lines.size()); }, [&] { rawDayBook(c.raw, f.from, f.to); });
}

void BM_DayBookOfAMonth(benchmark::State& state) { dayBook(state, &Clinic::monthStart); }
void BM_DayBookOfAYear(benchmark::State& state) { dayBook(state, &Clinic::yearStart); }

// One voucher's lines of one account on one day, `lines` of them, that the account's index holds in
// the reverse of the order they were written (by their amounts): the book puts them back in that
// order, which should cost what a sort of them does, however many there are. A file of its own.
struct LongVoucher {
    QString file;
    Database db;
    sqlite3* raw = nullptr;
    explicit LongVoucher(int lines) {
        file = QFileInfo(clinicYearFile()).absolutePath() + QStringLiteral("/long-voucher-%1.mdb").arg(lines);
        QFile::remove(file);
        createDatabase(file, clinicYearKey(), DbKind::Company);
        db = Database::open(file, clinicYearKey());
        db.exec(QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
                               "INSERT INTO Ledger (VoucherID, EntryDate, AccountID, Amount, DC, Amount1, ON5, TranType, AccountName) "
                               "SELECT 77, '2025-05-10', ?, ? - i, 'D', ? - i, 0, 'Journal', 'Cash' FROM k"),
                {lines, kCashAccount, lines + 1, lines + 1});
        raw = openRawYear(file);
    }
};

LongVoucher& longVoucher(const benchmark::State& state) {
    static std::map<int, std::unique_ptr<LongVoucher>> files;
    const int lines = static_cast<int>(state.range(0));
    auto& v = files[lines];
    if (!v) v = std::make_unique<LongVoucher>(lines);
    return *v;
}

const QDate kLongFrom(2025, 5, 1), kLongTo(2025, 5, 31);

void BM_LedgerOfOneLongVoucher(benchmark::State& state) {
    LongVoucher& v = longVoucher(state);
    compare(state, [&] { benchmark::DoNotOptimize(accountLedger(v.db, kCashAccount, LedgerPeriod(kLongFrom, kLongTo)).closing); },
            [&] { rawBook(v.raw, kCashAccount, kLongFrom, kLongTo); });
}

void BM_CashBookOfOneLongVoucher(benchmark::State& state) {
    LongVoucher& v = longVoucher(state);
    compare(state, [&] { benchmark::DoNotOptimize(loadCashBankBook(v.db, kCashAccount, kLongFrom, kLongTo).closing); },
            [&] { rawBook(v.raw, kCashAccount, kLongFrom, kLongTo); });
}

void longVouchers(benchmark::internal::Benchmark* b) {
    b->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond)->Iterations(3);
}
BENCHMARK(BM_LedgerOfOneLongVoucher)->Apply(longVouchers);
BENCHMARK(BM_CashBookOfOneLongVoucher)->Apply(longVouchers);

void sizes(benchmark::internal::Benchmark* b) {
    b->Arg(YearVouchers / 4)->Arg(YearVouchers)->Arg(4 * YearVouchers)->Unit(benchmark::kMillisecond)->Iterations(5);
}
BENCHMARK(BM_TrialBalance)->Apply(sizes);
BENCHMARK(BM_TrialBalanceGrouped)->Apply(sizes);
BENCHMARK(BM_FirstOpeningAfterLogin)->Apply(sizes);
BENCHMARK(BM_CashBookOfAMonth)->Apply(sizes);
BENCHMARK(BM_CashBookOfAYear)->Apply(sizes);
BENCHMARK(BM_CashBookOfTheWholeSpan)->Apply(sizes);
BENCHMARK(BM_LedgerOfTheWholeSpan)->Apply(sizes);
BENCHMARK(BM_LedgerOfAMonth)->Apply(sizes);
BENCHMARK(BM_LedgerOfAYear)->Apply(sizes);
// The books of one account beside the raw read while another program reads and writes.
BENCHMARK(underLoad<BM_CashBookOfAMonth>)->Apply(sizes);
BENCHMARK(underLoad<BM_CashBookOfAYear>)->Apply(sizes);
BENCHMARK(underLoad<BM_CashBookOfTheWholeSpan>)->Apply(sizes);
BENCHMARK(underLoad<BM_LedgerOfAMonth>)->Apply(sizes);
BENCHMARK(underLoad<BM_LedgerOfAYear>)->Apply(sizes);
BENCHMARK(underLoad<BM_LedgerOfTheWholeSpan>)->Apply(sizes);
BENCHMARK(BM_DayBookOfAMonth)->Apply(sizes);
BENCHMARK(BM_DayBookOfAYear)->Apply(sizes);

} // namespace

int main(int argc, char** argv) {
    vantrel::PointNotationApp<QCoreApplication> app(argc, argv);
    for (int vouchers : {YearVouchers / 4, YearVouchers, 4 * YearVouchers}) clinicYearFile(vouchers);
    return runYearBenchmarks(argc, argv);
}
