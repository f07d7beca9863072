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

template <class R>
R companyWork(QWidget* window, const QString& status, std::function<R(Database& company, const WorkProgress& progress)> work) {
    struct Outcome {
        std::optional<R> value;
        std::exception_ptr failure;
    };
    // Taken here: the task must not touch the shared connection.
    std::function<Database()> open = CompanyDb.opener();
    WorkResult<Outcome> r = Worker::wait<Outcome>(
        [open = std::move(open), work = std::move(work)](const WorkProgress& progress) {
            Outcome o;
            try {
                Database company = open();
                o.value = work(company, progress);
            } catch (...) {
                o.failure = std::current_exception();
            }
            return o;
        },
        // No time-out: rows saved so far stay saved, and the rest must not go on unseen.
        WorkOptions{status, 0, true, window});
    if (!r.ok()) throw ProgramError(QStringLiteral("the company's work ended without its outcome: ") + r.error);
    if (r.value->failure) std::rethrow_exception(r.value->failure);
    return std::move(*r.value->value);
}

// The number of the last used row of the first sheet of `path` (0 for an empty sheet), the sheet read
// off the window's thread with the windows held; nothing for a file that is no workbook (logged
// under `where`).
std::optional<int> readSheetRowCount(QWidget* window, const QString& path, const QString& where);

} // namespace vantrel
