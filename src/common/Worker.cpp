#include "common/Worker.h"

#include "common/Dialogs.h"

#include "platform/Http.h"
#include "platform/Log.h"
#include "ui/InputHold.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMutex>
#include <QEventLoop>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <exception>
#include <limits>
#include <memory>

namespace vantrel {

namespace {

// What the task's thread and the UI thread share: whether the task began, and the stop flag its
// network exchanges watch.
struct TaskState {
    enum { Queued, Running, Skipped };
    std::atomic<int> phase{Queued};
    std::atomic<bool> stop{false};
};

// The wait is gone before its answer is shown: the box that follows finds it neither on the screen
// nor holding the keyboard, and no deletion of it is left pending under that box.
void closeWaitDialog(QPointer<QProgressDialog>& dialog) {
    if (!dialog) return;
    QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    const bool hadKeyboard = dialog->isActiveWindow();
    dialog->hide();
    delete dialog.data();
    if (hadKeyboard && owner && owner->isVisible()) owner->activateWindow();
}

// How long a task under way is waited for once given up: a network exchange stops within a second.
constexpr int kStopGraceMs = 5000;

// The UI-thread side of one task; only the UI thread reads or writes it.
struct Job {
    std::function<void(int ending, const QString& error)> done;
    std::function<void(int percent)> onProgress;
    QPointer<QObject> context;
    bool hasContext = false;
    bool ended = false;
    QPointer<QTimer> timer;
    QPointer<QProgressDialog> dialog;
    QPointer<QProgressBar> bar;  // the dialog's, moved directly: the dialog's own setValue runs the event loop
    bool cursor = false;

    void progress(int percent) {
        if (ended) return;
        if (bar) {
            bar->setMaximum(100);
            bar->setValue(percent);
        }
        if (onProgress && !(hasContext && context.isNull())) onProgress(percent);
    }

    void end(int ending, const QString& error) {
        if (ended) return;
        ended = true;
        // Later: the time-out may end the job from the timer's own signal.
        if (timer) timer->deleteLater();
        closeWaitDialog(dialog);
        if (cursor) QApplication::restoreOverrideCursor();
        if (hasContext && context.isNull()) return;
        if (done) done(ending, error);
    }
};

// The wait's dialog: over the window the work is for (a box that follows belongs to that window),
// shown only when the work lasts.
QProgressDialog* waitDialog(const QString& status, QWidget* parent) {
    auto* d = new QProgressDialog(status, QString(), 0, 0, parent ? parent : askingWindow());
    showsWorkOnly(d);
    auto* bar = new QProgressBar(d);
    bar->setRange(0, 0);
    d->setBar(bar);
    d->setObjectName(QStringLiteral("WorkProgress"));
    d->setWindowTitle(QCoreApplication::applicationName());
    d->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    // Quick work ends before the dialog would flash up.
    d->setMinimumDuration(300);
    QTimer::singleShot(300, d, [d] { d->show(); });
    d->setAutoClose(false);
    d->setAutoReset(false);
    // The dialog shows the work; it is no way out of a wait.
    InputHold::holdAlso(d);
    return d;
}

// The tasks not yet ended, for the program's end (Worker::endAll).
struct Unended {
    QMutex mutex;
    std::vector<std::weak_ptr<TaskState>> states;
};
Unended& unended() {
    static auto& u = *new Unended;
    return u;
}

QThreadPool* pool(bool background) {
    // Network calls wait most of their time; their own pool keeps them from starving other work.
    static QThreadPool* desk = [] {
        auto* tp = new QThreadPool;
        tp->setMaxThreadCount(4);
        return tp;
    }();
    static QThreadPool* apart = [] {
        auto* tp = new QThreadPool;
        tp->setMaxThreadCount(1);
        return tp;
    }();
    return background ? apart : desk;
}

} // namespace

QString Worker::overdueText(const WorkOptions& options) {
    const int seconds = (options.timeoutMs + 999) / 1000;
    const QString what = options.status.isEmpty() ? QStringLiteral("The operation") : options.status;
    return QStringLiteral("%1 did not finish within %2 %3")
        .arg(what.endsWith(QStringLiteral("...")) ? what.chopped(3) : what)
        .arg(seconds)
        .arg(seconds == 1 ? QStringLiteral("second") : QStringLiteral("seconds"));
}

bool Worker::waitUntil(const QString& status, const QDeadlineTimer& until, const std::function<bool()>& done) {
    if (done()) return true;
    if (until.hasExpired()) return false;
    WorkOptions options;
    options.status = status;
    options.timeoutMs = until.isForever() ? 0 : int(std::clamp<qint64>(until.remainingTime(), 1, std::numeric_limits<int>::max()));
    const WorkResult<bool> r = wait<bool>(
        [done] {
            // Given up at the time-out: the stop flag of this thread's exchanges says so.
            while (!done()) {
                if (exchangeGivenUp()) return false;
                QThread::msleep(10);
            }
            return true;
        },
        options);
    return r.ok() && *r.value;
}

QString Worker::timeoutMessage(const WorkOptions& options) {
    return overdueText(options) + QStringLiteral(" and was given up. Please check the connection and try again.");
}

void Worker::startTask(std::function<void(const WorkProgress&)> task, std::function<void(Ending, const QString&)> done,
                       const WorkOptions& options, QObject* context) {
    auto job = std::make_shared<Job>();
    job->done = [done = std::move(done)](int ending, const QString& error) { done(static_cast<Ending>(ending), error); };
    job->onProgress = options.onProgress;
    job->context = context;
    job->hasContext = context != nullptr;

    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        job->cursor = true;
        if (options.dialog) {
            job->dialog = waitDialog(options.status, options.parent);
            job->bar = job->dialog->findChild<QProgressBar*>();
        }
    }
    auto state = std::make_shared<TaskState>();
    {
        Unended& u = unended();
        const QMutexLocker lock(&u.mutex);
        std::erase_if(u.states, [](const std::weak_ptr<TaskState>& s) { return s.expired(); });
        u.states.push_back(state);
    }
    const QString givenUp = timeoutMessage(options);
    if (options.timeoutMs > 0) {
        auto* timer = new QTimer;
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, timer, [job, state, givenUp, timer] {
            state->stop = true;
            int queued = TaskState::Queued;
            // Not begun: it never will.
            if (state->phase.compare_exchange_strong(queued, TaskState::Skipped)) {
                job->end(static_cast<int>(Ending::TimedOut), givenUp);
                return;
            }
            // Under way: its end comes soon and says whether it was given up; a task that does not
            // stop is left to end alone, and may still do what it was for.
            QTimer::singleShot(kStopGraceMs, timer, [job, givenUp] { job->end(static_cast<int>(Ending::LeftRunning), givenUp); });
        });
        job->timer = timer;
        timer->start(options.timeoutMs);
    }

    // Each new share once: a task may report far more often than a window can show.
    auto lastShare = std::make_shared<std::atomic<int>>(-1);
    WorkProgress progress = [job, lastShare](int percent) {
        const int share = std::clamp(percent, 0, 100);
        if (lastShare->exchange(share) == share) return;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [job, share] { job->progress(share); }, Qt::QueuedConnection);
    };
    pool(options.background)->start([task = std::move(task), job, state, givenUp, progress = std::move(progress)]() mutable {
        int queued = TaskState::Queued;
        if (!state->phase.compare_exchange_strong(queued, TaskState::Running)) return;
        Ending ending = Ending::Finished;
        QString error;
        try {
            const ExchangeWatch watch(&state->stop);
            task(progress);
        } catch (const ExchangeGivenUp&) {
            ending = Ending::TimedOut;
            error = givenUp;
        } catch (const std::exception& e) {
            ending = Ending::Failed;
            error = QString::fromUtf8(e.what());
        } catch (...) {
            ending = Ending::Failed;
            error = QStringLiteral("The operation failed.");
        }
        // Back on the UI thread; the job is read only there.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [job, ending, error] { job->end(static_cast<int>(ending), error); },
            Qt::QueuedConnection);
    });
}

void Worker::endAll() {
    {
        Unended& u = unended();
        const QMutexLocker lock(&u.mutex);
        for (const std::weak_ptr<TaskState>& weak : u.states)
            if (const std::shared_ptr<TaskState> state = weak.lock()) {
                int queued = TaskState::Queued;
                state->phase.compare_exchange_strong(queued, TaskState::Skipped);
                state->stop = true;
            }
        u.states.clear();
    }
    for (const bool background : {false, true})
        if (!pool(background)->waitForDone(kStopGraceMs))
            log(QStringLiteral("end"), QStringLiteral("a task was still under way as the program ended"));
}

void Worker::runWaiting(const std::function<void(QObject*, const std::function<void()>&)>& begin, const bool& ended) {
    // From the first moment, not only once the progress dialog shows: a key typed ahead would
    // otherwise close the window whose work this is.
    const InputHold hold;
    QEventLoop loop;
    QPointer<QEventLoop> guard(&loop);
    begin(&loop, [guard] {
        if (guard) guard->quit();
    });
    if (!ended) loop.exec();
}

// Escape, wherever the held windows would drop it, gives the work up. Installed after the wait's
// hold, it sees each event before the hold does.
class WaitingWork::EscapeWatch : public QObject {
public:
    explicit EscapeWatch(std::shared_ptr<std::atomic<bool>> stop) : stop_(std::move(stop)) { qApp->installEventFilter(this); }
    ~EscapeWatch() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier))) return false;
        if (event->type() == QEvent::KeyPress) *stop_ = true;
        event->accept();
        return true;
    }

private:
    std::shared_ptr<std::atomic<bool>> stop_;
};

WaitingWork::WaitingWork(const QString& status, const QString& what, QWidget* parent) : status_(status), what_(what), parent_(parent) {
    sincePulse_.start();
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    hold_ = std::make_unique<InputHold>();
    escape_ = std::make_unique<EscapeWatch>(stop_);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    cursor_ = true;
    dialog_ = waitDialog(status, parent);
}

WaitingWork::~WaitingWork() {
    closeWaitDialog(dialog_);
    escape_.reset();
    if (cursor_) QApplication::restoreOverrideCursor();
}

void WaitingWork::step() {
    pulse();
    if (*stop_) throw WorkGivenUp(what_);
}

void WaitingWork::pulse() {
    // A few times a second is enough to paint and to hear Escape.
    if (hold_ && sincePulse_.elapsed() >= 30) {
        InputHold::pulse();
        sincePulse_.restart();
    }
}

} // namespace vantrel
