#pragma once
// Slow work (HTTP, mail, FTP, SMS) off the UI thread. The task runs on a thread pool and its result
// comes back on the UI thread by a queued call; meanwhile a busy cursor and, when asked, a small
// progress dialog show; a time-out stops waiting and reports a clear message (a late result is
// dropped). A task must not touch widgets, the open databases or the settings store: read what it
// needs before it starts.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace vantrel {

struct WorkOptions {
    QString status;            // what the progress dialog says, e.g. "Sending mail..."
    int timeoutMs = 60000;
    bool dialog = true;        // show the progress dialog (the busy cursor shows always)
    QWidget* parent = nullptr; // the window the dialog belongs to
};

// What a task brings back: its value, or why there is none (time-out, or the task threw).
template <class R>
struct WorkResult {
    std::optional<R> value;
    bool timedOut = false;
    QString error;
    bool ok() const { return value.has_value(); }
};

class Worker {
public:
    // Starts `task` on the pool and returns at once. `done` runs later on the UI thread, exactly
    // once, unless `context` is destroyed first.
    template <class R>
    static void start(std::function<R()> task, std::function<void(WorkResult<R>)> done, const WorkOptions& options = {},
                      QObject* context = nullptr) {
        auto slot = std::make_shared<std::optional<R>>();
        startTask([task = std::move(task), slot] { *slot = task(); },
                  [slot, done = std::move(done)](Ending ending, const QString& error) {
                      WorkResult<R> r;
                      if (ending == Ending::Finished) r.value = std::move(*slot);
                      r.timedOut = ending == Ending::TimedOut;
                      r.error = error;
                      if (done) done(std::move(r));
                  },
                  options, context);
    }

    // Runs `task` and waits for it in a local event loop: painting, timers and queued calls go on
    // meanwhile; the modal progress dialog keeps the user from starting the same work twice.
    template <class R>
    static WorkResult<R> wait(std::function<R()> task, const WorkOptions& options = {}) {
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

    // The message of a time-out: what was given up and after how long.
    static QString timeoutMessage(const WorkOptions& options);

private:
    enum class Ending { Finished, Failed, TimedOut };
    static void startTask(std::function<void()> task, std::function<void(Ending, const QString&)> done,
                          const WorkOptions& options, QObject* context);
    static void runWaiting(const std::function<void(QObject* loop, const std::function<void()>& quit)>& begin,
                           const bool& ended);
};

} // namespace vantrel
