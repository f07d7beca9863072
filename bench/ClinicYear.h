#pragma once
// A busy clinic's year for the benchmarks: 36,000 OPD visits with their 144,000 ledger rows posted
// through the posting service, 600 accounts and 5,000 patients (each with its own account), in a
// company file made by the program's own creation code. Built once and kept in the temp folder under
// a version, so repeated runs reuse it.

#include <QString>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <vector>

struct sqlite3;

namespace vantrel {
class Database;
}

namespace vantrel::bench {

inline constexpr int YearVouchers = 36000;
inline constexpr int YearLedgerRows = 4 * YearVouchers;
inline constexpr int YearAccounts = 600;
inline constexpr int YearPatients = 5000;

// Writes the year's masters, its financial year and `vouchers` visits (100 a day) into a new company
// (more than a year's in one longer financial year).
void writeClinicYear(Database& company, int vouchers = YearVouchers);

// The year's company file (built when missing) and the key it is encrypted under.
QString clinicYearFile();
// The same clinic with `vouchers` visits, more than a year's in one longer financial year (a
// quarter's: YearVouchers / 4; two years': 2 * YearVouchers), kept beside the year.
QString clinicYearFile(int vouchers);
QString clinicYearKey();

// A raw engine handle on the year's file under its key, for the reference measurements; close it
// with sqlite3_close.
sqlite3* openRawYear(const QString& file);
void rawExec(sqlite3* db, const char* sql);

// The least work that gives every account's closing balance of the year: its opening and its
// main-book sum, one grouped read on a raw handle; returns the sum of the balances.
double rawAccountBalances(sqlite3* raw);

// The main of a benchmark program over the year (its application made by the caller): the year is
// built before any timing, then the benchmarks run.
int runYearBenchmarks(int argc, char** argv);

// Seconds one call of `work` takes, as the best of `runs` calls.
double secondsOf(const std::function<void()>& work, int runs = 3);
// The same in seconds of this thread's processor time: the work itself, not the time other programs
// on a busy machine take the processor from it (the file's pages come from the system's cache).
double cpuSecondsOf(const std::function<void()>& work, int runs = 3);

// The middle of the figures (the upper one of the two middle ones for an even count).
double median(std::vector<double> v);

// Puts the path's mean time per iteration and its ratio to the reference beside the figure.
void reportRatio(benchmark::State& state, double pathSeconds, double referenceSeconds);

class Stopwatch {
public:
    double seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count(); }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

} // namespace vantrel::bench
