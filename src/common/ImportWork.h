#pragma once
// An import's long work off the window's thread: reading the workbook and saving its rows.
//
// Work on the open company (`companyWork`) runs on a connection of its own to the company file,
// opened and closed on the worker; meanwhile the windows keep painting and are held
// (common/Worker.h), and a progress dialog says `status` and the share done. What the work throws is thrown again on the window's thread, as it was thrown, so a screen
// shows a refusal or an error exactly as when the work ran on its own thread.
//
//   runGuarded(this, [&] {
//       r = companyWork<Result>(this, QStringLiteral("Importing..."),
//                               [path](Database& company, const WorkProgress& progress) { return import(company, path, progress); });
//   });

#include "common/Globals.h"
#include "common/Worker.h"
#include "platform/Errors.h"

#include <exception>
#include <functional>
#include <optional>

namespace vantrel {

// What a company task brings back: its value, or what it threw.
template <class R>
struct CompanyOutcome {
    std::optional<R> value;
    std::exception_ptr failure;
    // The value, or the failure thrown again; `given` says why a task ended without either.
    R take(const QString& given) {
        if (failure) std::rethrow_exception(failure);
        if (!value) throw ProgramError(QStringLiteral("the company's work ended without its outcome: ") + given);
        return std::move(*value);
    }
};

// `work` on a connection of its own to the company file, opened and closed on the worker. The
// opener is taken here: the task must not touch the shared connection.
template <class R>
std::function<CompanyOutcome<R>(const WorkProgress&)> companyTask(std::function<R(Database& company, const WorkProgress& progress)> work) {
    return [open = CompanyDb.opener(), work = std::move(work)](const WorkProgress& progress) {
        CompanyOutcome<R> o;
        try {
            Database company = open();
            o.value = work(company, progress);
        } catch (...) {
            o.failure = std::current_exception();
        }
        return o;
    };
}

template <class R>
R companyWork(QWidget* window, const QString& status, std::function<R(Database& company, const WorkProgress& progress)> work) {
    // No time-out: rows saved so far stay saved, and the rest must not go on unseen.
    WorkResult<CompanyOutcome<R>> r = Worker::wait<CompanyOutcome<R>>(companyTask<R>(std::move(work)), WorkOptions{status, 0, true, window});
    if (!r.ok()) return CompanyOutcome<R>{}.take(r.error);
    return r.value->take(r.error);
}

// A window's list read from the open company the same way, its wait saying "Reading...". The read
// returns the rows with every figure and label shown beside them, and the window sets none of them
// (rows, totals, captions, what its print stages) before it returns: a read that fails leaves the
// window whole on its last read.
template <class R>
R readCompany(QWidget* window, std::function<R(Database& company)> read) {
    return companyWork<R>(window, QStringLiteral("Reading..."),
                          [read = std::move(read)](Database& company, const WorkProgress&) { return read(company); });
}

// A read that must not hold the windows (a search run at each keystroke, whose keys must all reach
// the box): it runs like companyWork with only the busy cursor, and `done` gets, on the window's
// thread, a call that returns its value or throws what it threw; never once the window has gone.
// Reads started one after the other may end in any order: the window keeps the answer of its latest.
template <class R>
void readCompanyLater(QWidget* window, std::function<R(Database& company)> read, std::function<void(const std::function<R()>& take)> done) {
    Worker::start<CompanyOutcome<R>>(
        companyTask<R>([read = std::move(read)](Database& company, const WorkProgress&) { return read(company); }),
        [done = std::move(done)](WorkResult<CompanyOutcome<R>> r) {
            done([&r]() -> R { return r.ok() ? r.value->take(r.error) : CompanyOutcome<R>{}.take(r.error); });
        },
        WorkOptions{QString(), 0, false, window}, window);
}

// The number of the last used row of the first sheet of `path` (0 for an empty sheet), the sheet read
// off the window's thread with the windows held; nothing for a file that is no workbook (logged
// under `where`).
std::optional<int> readSheetRowCount(QWidget* window, const QString& path, const QString& where);

} // namespace vantrel
