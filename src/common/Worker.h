#pragma once
// Slow work (HTTP, mail, FTP, SMS, a backup, a long import) off the UI thread. The task runs on a
// thread pool and its result comes back on the UI thread by a queued call; meanwhile a busy cursor
// and, when asked, a small progress dialog show. A time-out gives the task up: one still waiting for
// a thread never runs, and one under way has its network exchanges stopped (platform/Http.h) and is
// waited for until it has ended, so what the desk is told was given up did not happen; only a task
// that does not stop within a few seconds is left to end alone (its result dropped; `leftRunning`
// says so, for it may still do what it was for). A task must not touch widgets, the open databases
// or the settings store: read what it needs before it starts (a task that writes a file opens a
// connection of its own).
//
// Work nobody waits for (a download at login) runs apart, `background`, one at a time, so it never
// holds the threads a desk's own work needs.
//
// Waiting for a task (`wait`) holds the windows from the first moment (ui/InputHold.h): they keep
// painting, but no key, click or close request acts on them until the task has ended, so the window
// that started it is still there, as it was, when `wait` returns. A long task with progress:
//
//   const auto r = Worker::wait<int>(
//       [rows](const WorkProgress& progress) {           // on the pool
//           for (size_t i = 0; i < rows.size(); ++i) { ...; progress(int(100 * (i + 1) / rows.size())); }
//           return int(rows.size());
//       },
//       WorkOptions{QStringLiteral("Importing..."), 0, true, this});   // 0: no time-out
//   if (!r.ok()) ... r.error ...

#include "common/Refused.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QWidget;
class QProgressDialog;

namespace vantrel {

class InputHold;

// What a long task tells as it goes: the share done, 0 to 100. Callable from the task's thread, as
// often as it likes; the UI thread sees each new share once.
using WorkProgress = std::function<void(int percent)>;

struct WorkOptions {
    QString status;            // what the progress dialog says, e.g. "Sending mail..."
    int timeoutMs = 60000;     // 0: wait until the task ends (work that must not be given up half way)
    bool dialog = true;        // show the progress dialog (the busy cursor shows always)
    QWidget* parent = nullptr; // the window the dialog belongs to (none: the one that has the keyboard)
    // Runs on the UI thread with each new share the task reports (a progress bar of the window's own).
    std::function<void(int percent)> onProgress = {};
    bool background = false;   // work nobody waits for: a thread of its own, one task at a time
};

// What a task brings back: its value, or why there is none (time-out, or the task threw).
template <class R>
struct WorkResult {
    std::optional<R> value;
    bool timedOut = false;
    bool leftRunning = false;  // given up while under way and still not stopped: it may yet finish
    QString error;
    bool ok() const { return value.has_value(); }
};

class Worker {
public:
    // Starts `task` on the pool and returns at once. `done` runs later on the UI thread, exactly
    // once, unless `context` is destroyed first. Nothing is held: the windows go on taking input.
    template <class R>
    static void start(std::function<R()> task, std::function<void(WorkResult<R>)> done, const WorkOptions& options = {},
                      QObject* context = nullptr) {
        start<R>([task = std::move(task)](const WorkProgress&) { return task(); }, std::move(done), options, context);
    }
    template <class R>
    static void start(std::function<R(const WorkProgress&)> task, std::function<void(WorkResult<R>)> done,
                      const WorkOptions& options = {}, QObject* context = nullptr) {
        auto slot = std::make_shared<std::optional<R>>();
        startTask([task = std::move(task), slot](const WorkProgress& progress) { *slot = task(progress); },
                  [slot, done = std::move(done)](Ending ending, const QString& error) {
                      WorkResult<R> r;
                      if (ending == Ending::Finished) r.value = std::move(*slot);
                      r.timedOut = ending == Ending::TimedOut || ending == Ending::LeftRunning;
                      r.leftRunning = ending == Ending::LeftRunning;
                      r.error = error;
                      if (done) done(std::move(r));
                  },
                  options, context);
    }

    // Runs `task` and waits for it in a local event loop: painting, timers and queued calls go on
    // meanwhile, while the windows are held (see above).
    template <class R>
    static WorkResult<R> wait(std::function<R()> task, const WorkOptions& options = {}) {
        return wait<R>([task = std::move(task)](const WorkProgress&) { return task(); }, options);
    }
    template <class R>
    static WorkResult<R> wait(std::function<R(const WorkProgress&)> task, const WorkOptions& options = {}) {
        WorkResult<R> out;
        out.timedOut = true;
        bool ended = false;
        runWaiting(
            [&](QObject* loop, const std::function<void()>& quit) {
                start<R>(std::move(task),
                         [&out, &ended, quit](WorkResult<R> r) {
                             out = std::move(r);
                             ended = true;
                             quit();
                         },
                         options, loop);
            },
            ended);
        return out;
    }

    // The wait for something outside the program (another program letting go of a file): the
    // progress dialog says `status` while `done`, called on the pool now and then, answers false;
    // true once it answers true, false when `until` passed first and the wait was given up.
    static bool waitUntil(const QString& status, const QDeadlineTimer& until, const std::function<bool()>& done);

    // The program's end (the application object's): no task still waiting for a thread runs, the
    // exchanges of those under way are stopped, and those are waited for, so that none is still
    // reading or writing a file as the engine and its libraries are torn down after it. One that does
    // not end within a few seconds is left, as at a time-out.
    static void endAll();

    // The message of a time-out: what was given up and after how long.
    static QString timeoutMessage(const WorkOptions& options);
    // Its first words: what did not finish and within how long ("Sending mail did not finish within 2 seconds").
    static QString overdueText(const WorkOptions& options);

private:
    enum class Ending { Finished, Failed, TimedOut, LeftRunning };
    static void startTask(std::function<void(const WorkProgress&)> task, std::function<void(Ending, const QString&)> done,
                          const WorkOptions& options, QObject* context);
    static void runWaiting(const std::function<void(QObject* loop, const std::function<void()>& quit)>& begin,
                           const bool& ended);
};

// Work the desk gave up with Escape in the shared wait: nothing more of it is done, and the box
// says so.
class WorkGivenUp : public Refused {
public:
    explicit WorkGivenUp(const QString& what) : Refused(what + QStringLiteral(" was given up.")) {}
};

// The shared wait for long work that stays in part on the window's thread (it uses a connection
// only that thread may use) and hands the rest to the pool: while it stands the windows are held and
// keep painting, its dialog says `status` after a moment, and Escape gives the work up. Work on the
// window's thread calls step() between short pieces; a task that run() hands to the pool calls the
// step it is given as often. Both throw WorkGivenUp (`what` was given up) once Escape was pressed.
//
//   WaitingWork wait(QStringLiteral("Preparing the print..."), QStringLiteral("The print"));
//   for (...) { ...; wait.step(); }
//   const Pages pages = wait.run<Pages>([rows](const std::function<void()>& step) { ...; step(); ... });
class WaitingWork {
public:
    WaitingWork(const QString& status, const QString& what, QWidget* parent = nullptr);
    ~WaitingWork();
    WaitingWork(const WaitingWork&) = delete;
    WaitingWork& operator=(const WaitingWork&) = delete;

    void step();
    // Keeps the windows painting, as step() does, but never gives the work up: for work whose part
    // done can no longer be withdrawn (pages already handed to a printer).
    void pulse();
    template <class R>
    R run(std::function<R(const std::function<void()>& step)> task) {
        struct Outcome {
            std::optional<R> value;
            std::exception_ptr failure;
        };
        const std::function<void()> step = [stop = stop_, what = what_] {
            if (*stop) throw WorkGivenUp(what);
        };
        WorkResult<Outcome> r = Worker::wait<Outcome>(
            [task = std::move(task), step] {
                Outcome o;
                try {
                    o.value = task(step);
                } catch (...) {
                    o.failure = std::current_exception();
                }
                return o;
            },
            WorkOptions{status_, 0, false, parent_});
        if (r.ok() && r.value->failure) std::rethrow_exception(r.value->failure);
        if (!r.ok() || !r.value->value) throw WorkGivenUp(what_);
        step();
        return std::move(*r.value->value);
    }

private:
    class EscapeWatch;
    QString status_, what_;
    QWidget* parent_ = nullptr;
    std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
    std::unique_ptr<InputHold> hold_;
    std::unique_ptr<EscapeWatch> escape_;
    QPointer<QProgressDialog> dialog_;
    bool cursor_ = false;
    QElapsedTimer sincePulse_;
};

} // namespace vantrel
