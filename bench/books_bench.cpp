// The account books over the busy clinic year: the busiest account's ledger and the continuous
// ledger of every account, each beside the same opening sums and ordered rows read straight from
// SQLite in the same run (ratio = ours / raw).
#include <benchmark/benchmark.h>

#include "ClinicYear.h"
#include "platform/Database.h"
#include "platform/Money.h"
#include "reports/FinalAccounts.h"
#include "reports/LedgerQuery.h"

#include <sqlcipher/sqlite3.h>

#include <QDate>

#include <unordered_map>

using namespace vantrel;
using namespace vantrel::bench;

namespace {

// The members are initialised in the order they are declared, so db has to stay first: the three
// below it query through it. left(10) keeps only the date part, so "2025-04-01 00:00:00" is parsed
// as "2025-04-01".
struct Year {
    Database db = Database::open(clinicYearFile(), clinicYearKey());
    qint64 busiest = db.scalar(QStringLiteral("SELECT AccountID FROM Ledger GROUP BY AccountID ORDER BY COUNT(*) DESC LIMIT 1")).toLongLong();
    QDate from = QDate::fromString(db.scalar(QStringLiteral("SELECT MIN(EntryDate) FROM Ledger")).toString().left(10), Qt::ISODate);
    QDate to = QDate::fromString(db.scalar(QStringLiteral("SELECT MAX(EntryDate) FROM Ledger")).toString().left(10), Qt::ISODate);
    // The period starts a quarter into the year, so the opening sums real rows.
    QDate start() const { return from.addDays(90); }
};

// The file is opened and the three queries run on the first call only. Both benchmarks call this
// before their timed loop, so that cost stays out of the figures.
Year& year() {
    static Year y;
    return y;
}

// Steps a statement to its end, summing the columns a ledger reads.
double stepAll(sqlite3* h, const char* sql, const std::vector<QByteArray>& texts, qint64 id) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
    int i = 1;
    // The texts take parameters 1 upwards and the id takes the next number, so a statement has to
    // number its account last: {from, toNext} fill ?1 and ?2, and the id fills ?3.
    for (const QByteArray& t : texts) sqlite3_bind_text(st, i++, t.constData(), -1, SQLITE_TRANSIENT);
    // An id of 0 means the statement has no account parameter, as in the reads over every account.
    if (id) sqlite3_bind_int64(st, i, id);
    double v = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        // The first column must be the amount. A NULL, such as the sum of no rows, reads as 0.
        v += sqlite3_column_double(st, 0);
        for (int c = 1; c < sqlite3_column_count(st); ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
    }
    sqlite3_finalize(st);
    return v;
}

void BM_BusiestAccountLedger(benchmark::State& state) {
    Year& y = year();
    const LedgerPeriod period{y.start(), y.to, Book::Main};
    const QByteArray from = period.from.toString(Qt::ISODate).toLatin1();
    // Dates are compared as text, so the end is the next day, exclusive: "2026-03-31 18:30:00"
    // sorts below "2026-04-01" and stays in, which a bound of <= "2026-03-31" would lose.
    const QByteArray toNext = period.to.addDays(1).toString(Qt::ISODate).toLatin1();
    sqlite3* raw = openRawYear(clinicYearFile());
    double ours = 0;
    for (auto _ : state) {
        Stopwatch w;
        benchmark::DoNotOptimize(accountLedger(y.db, y.busiest, period).closing);
        ours += w.seconds();
    }
    // The two statements split the ledger at the start date, < for the opening sum and >= for the
    // rows, so no entry is read in both.
    const double ref = secondsOf([&] {
        stepAll(raw, "SELECT SUM(Amount1) FROM Ledger WHERE EntryDate < ?1 AND (ON5 = 0 OR ON5 IS NULL) AND AccountID = ?2", {from},
                y.busiest);
        stepAll(raw,
                "SELECT Amount1, EntryDate, TranType, VoucherID, OT5, OM6, ShortNarration, DC FROM Ledger"
                " WHERE EntryDate >= ?1 AND EntryDate < ?2 AND (ON5 = 0 OR ON5 IS NULL) AND AccountID = ?3"
                " ORDER BY EntryDate, VoucherID",
                {from, toNext}, y.busiest);
    });
    sqlite3_close(raw);
    reportRatio(state, ours, ref);
}
BENCHMARK(BM_BusiestAccountLedger)->Unit(benchmark::kMillisecond);

void BM_ContinuousLedgerAllAccounts(benchmark::State& state) {
    Year& y = year();
    const LedgerPeriod period{y.start(), y.to, Book::Main};
    const std::vector<qint64> ids = allAccountIds(y.db);
    const QByteArray from = period.from.toString(Qt::ISODate).toLatin1();
    const QByteArray toNext = period.to.addDays(1).toString(Qt::ISODate).toLatin1();
    sqlite3* raw = openRawYear(clinicYearFile());
    double ours = 0;
    // Declared outside the loop because the last pass's ledgers are checked against the trial
    // balance afterwards.
    std::vector<AccountLedger> ledgers;
    for (auto _ : state) {
        Stopwatch w;
        ledgers = accountLedgers(y.db, ids, period);
        benchmark::DoNotOptimize(ledgers.size());
        ours += w.seconds();
    }
    // Every account closes at its trial balance figure: the accounts that do not are counted.
    std::unordered_map<qint64, double> trial;
    // Debit is positive here: a debit of 500 and a credit of 200 give 300.
    for (const finals::TrialRow& r : finals::closingTrial(y.db, y.to).rows) trial[r.accountId] = r.debit - r.credit;
    int differ = 0;
    // An account missing from the trial is inserted by [] with 0, so it counts as differing unless
    // its ledger closes at zero.
    for (const AccountLedger& l : ledgers) differ += money::same(l.closing, trial[l.accountId]) ? 0 : 1;
    state.counters["accounts"] = static_cast<double>(ledgers.size());
    state.counters["differ_from_trial"] = differ;
    const double ref = secondsOf([&] {
        // The ledger conditions sit in the ON clause, so an account with no earlier entries still
        // gives a row, with a NULL sum. In a WHERE clause they would drop it.
        stepAll(raw,
                "SELECT SUM(l.Amount1), a.AccountID FROM Account a LEFT JOIN Ledger l ON l.AccountID = a.AccountID"
                " AND (l.ON5 = 0 OR l.ON5 IS NULL) AND l.EntryDate < ?1 GROUP BY a.AccountID",
                {from}, 0);
        stepAll(raw,
                "SELECT l.Amount1, l.EntryDate, l.TranType, l.VoucherID, l.OT5, l.OM6, l.ShortNarration, l.DC FROM Account a"
                " JOIN Ledger l ON l.AccountID = a.AccountID WHERE (l.ON5 = 0 OR l.ON5 IS NULL) AND l.EntryDate >= ?1"
                " AND l.EntryDate < ?2 ORDER BY a.AccountName, l.EntryDate, l.VoucherID",
                {from, toNext}, 0);
    });
    sqlite3_close(raw);
    reportRatio(state, ours, ref);
}
BENCHMARK(BM_ContinuousLedgerAllAccounts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
