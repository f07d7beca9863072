/*
 * Runs a function when a screen becomes active, by way of an event filter that belongs to the
 * screen and is destroyed with it. A screen standing alone is watched through its own
 * WindowActivate event, one inside a QMdiSubWindow through the frame's state signal. A change of
 * parent moves the watch to the new frame.
 */
#include "common/Activation.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include <utility>

namespace vantrel {

namespace {

class ActivationWatch : public QObject {
public:
    ActivationWatch(QWidget* screen, std::function<void()> react) : QObject(screen), screen_(screen), react_(std::move(react)) {
        follow();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != screen_) return false;
        if (event->type() == QEvent::ParentChange) follow();
        // In a frame, the main window's own activation is not the screen's: the frame's state says it.
        else if (event->type() == QEvent::WindowActivate && !frame_) react_();
        return false;
    }

private:
    void follow() {
        auto* frame = qobject_cast<QMdiSubWindow*>(screen_->parentWidget());
        // Connecting twice to the same frame would run react_ twice for one activation.
        if (frame == frame_) return;
        if (frame_) disconnect(frame_, nullptr, this, nullptr);
        frame_ = frame;
        if (frame_)
            connect(frame_, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
                // Only the step from inactive to active counts: maximising a frame that is already
                // active also changes its state, but must not run react_.
                if (!(before & Qt::WindowActive) && (now & Qt::WindowActive)) react_();
            });
    }

    QWidget* screen_;
    std::function<void()> react_;
    QPointer<QMdiSubWindow> frame_;
};

} // namespace

void onActivation(QWidget* screen, std::function<void()> react) {
    if (screen) screen->installEventFilter(new ActivationWatch(screen, std::move(react)));
}

} // namespace vantrel
