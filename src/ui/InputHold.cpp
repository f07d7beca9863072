#include "ui/InputHold.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QInputMethod>
#include <QInputMethodQueryEvent>
#include <QWindow>

#include <algorithm>

namespace vantrel {

// The one filter on the application while any hold stands; it sees every event before the windows
// and their own filters do.
class InputHolder : public QObject {
public:
    std::vector<InputHold*> holds;  // innermost last

    static InputHolder& instance() {
        static InputHolder* h = new InputHolder;
        return *h;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // Taken as the focus's own key, so no shortcut (a menu's, a button's letter) is looked for.
            if (held(watched)) {
                event->accept();
                return true;
            }
            return false;
        case QEvent::InputMethodQuery:
            // A held window takes no text: the input method is told so and composes nothing for it.
            if (auto* q = static_cast<QInputMethodQueryEvent*>(event); (q->queries() & Qt::ImEnabled) && held(watched)) {
                q->setValue(Qt::ImEnabled, false);
                q->accept();
                return true;
            }
            return false;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::NativeGesture:
        case QEvent::Gesture:
            if (!held(watched)) return false;
            event->ignore();
            return true;
        case QEvent::Close:
            // The window system's request (the frame's close button, Alt+F4); the program's own
            // closes are its business. At the platform's window both come as the window system's;
            // only the widget hears which it was.
            if (!event->spontaneous() || !watched->isWidgetType() || !held(watched)) return false;
            event->ignore();
            return true;
        default:
            return false;
        }
    }

private:
    // The top-level window an event for `o` lands in; null when it is no window's (an action).
    static QWidget* windowOf(QObject* o) {
        if (o->isWidgetType()) return static_cast<QWidget*>(o)->window();
        if (auto* w = qobject_cast<QWindow*>(o)) {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->windowHandle() == w) return top;
        }
        return nullptr;
    }

    // Input goes only to a modal window that opened while the holds stand and none of them keeps.
    bool held(QObject* o) const {
        QWidget* top = windowOf(o);
        if (!top || !top->isVisible() || !top->isModal()) return true;
        return std::any_of(holds.begin(), holds.end(), [top](const InputHold* h) {
            return std::any_of(h->windows_.begin(), h->windows_.end(), [top](const QPointer<QWidget>& w) { return w == top; });
        });
    }
};

InputHold::InputHold() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    for (QWidget* top : QApplication::topLevelWidgets()) windows_.emplace_back(top);
    InputHolder& h = InputHolder::instance();
    if (h.holds.empty()) qApp->installEventFilter(&h);
    h.holds.push_back(this);
    // The input method asks again whether the focus takes text: no longer, while the hold stands.
    if (h.holds.size() == 1) QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

InputHold::~InputHold() {
    InputHolder& h = InputHolder::instance();
    const auto it = std::find(h.holds.begin(), h.holds.end(), this);
    if (it == h.holds.end()) return;
    h.holds.erase(it);
    if (h.holds.empty() && qApp) {
        qApp->removeEventFilter(&h);
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
    }
}

bool InputHold::active() { return !InputHolder::instance().holds.empty(); }

void InputHold::holdAlso(QWidget* window) {
    InputHolder& h = InputHolder::instance();
    if (!h.holds.empty() && window) h.holds.back()->windows_.emplace_back(window->window());
}

void InputHold::pulse() {
    QCoreApplication::processEvents(active() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

} // namespace vantrel
