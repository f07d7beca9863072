#pragma once
// Keeps the worker's threads busy until released, so that a window's work started meanwhile waits
// its turn: the work lasts as long as the test needs, whatever it is.
//
// `readWhileStalled` starts a window's read with the workers stalled and looks at the window while
// the read waits: what the list shows then, whether input is held, and whether the window stands
// through Escape and the window system's close; then it lets the read go on.
#include "common/Worker.h"
#include "ui/InputHold.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <atomic>
#include <functional>

class StalledWorkers {
public:
    StalledWorkers() {
        // Tasks are added until one does not start: every thread is then taken.
        for (int added = 1; added <= 64; ++added) {
            vantrel::Worker::start<int>(
                [this] {
                    ++running_;
                    while (!go_) QThread::msleep(5);
                    --running_;
                    return 0;
                },
                {}, vantrel::WorkOptions{QString(), 0, false, nullptr});
            ++added_;
            if (!QTest::qWaitFor([&] { return running_ == added; }, 300)) return;
        }
    }
    ~StalledWorkers() {
        go_ = true;
        (void)QTest::qWaitFor([&] { return running_ == 0; }, 5000);
    }
    StalledWorkers(const StalledWorkers&) = delete;
    StalledWorkers& operator=(const StalledWorkers&) = delete;
    bool full() const { return running_ > 0 && running_ < added_; }
    void release() { go_ = true; }

private:
    std::atomic<int> running_{0};
    std::atomic<bool> go_{false};
    int added_ = 0;
};

struct StalledRead {
    bool waited = false;     // the window's thread went on while the read waited for a worker
    bool held = false;       // meanwhile input was held
    int rowsMeanwhile = -1;  // and the list showed this many rows
    bool stood = false;      // the window stood through Escape and the window system's close
};

// `start` runs the window's read (its OK button, say); `rows` counts what the list shows.
inline StalledRead readWhileStalled(QWidget* window, const std::function<void()>& start, const std::function<int()>& rows) {
    StalledRead out;
    QPointer<QWidget> w(window);
    StalledWorkers stall;
    if (!stall.full()) return out;
    bool started = false, returned = false;
    QTimer::singleShot(0, [&] {
        out.waited = started && !returned;
        out.held = vantrel::InputHold::active();
        out.rowsMeanwhile = rows();
        if (w) QTest::keyClick(w, Qt::Key_Escape);
        if (w && w->window()->windowHandle()) {
            QCloseEvent e;
            QSpontaneKeyEvent::setSpontaneous(&e);
            QCoreApplication::sendEvent(w->window()->windowHandle(), &e);
        }
        QTest::qWait(50);
        out.stood = w && w->isVisible();
        stall.release();
    });
    started = true;
    start();
    returned = true;
    return out;
}
