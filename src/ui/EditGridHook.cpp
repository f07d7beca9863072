// The window hook: which messages of a window reach a handler, before or after the window's own
// handling. The grid's own window is routed by its own event handling; any other window of the
// program by an event filter that reads its events as messages.

#include "ui/EditGrid.h"

#include "platform/Log.h"

#include <QMessageBox>
#include <QWidget>
#include <QWindow>

namespace vantrel {

class EditGrid::HookFilter : public QObject {
public:
    explicit HookFilter(EditGrid* grid) : QObject(grid), grid_(grid) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override { return grid_->hookedEvent(watched, e); }

private:
    EditGrid* grid_;
};

bool EditGrid::sc_Subclass(QObject* window, qintptr userValue, int ordinal, WindowMessageHandler* owner) {
    const QString routine = QStringLiteral("sc_Subclass");
    if (!window || !(window->isWidgetType() || window->isWindowType())) {
        ReportSubclassError(routine, QStringLiteral("Invalid window handle"));
        return false;
    }
    // A window of another thread cannot be watched from here.
    if (window->thread() != thread()) {
        ReportSubclassError(routine, QStringLiteral("Window handle belongs to another process"));
        return false;
    }
    WindowMessageHandler* handler = owner ? owner : this;
    if (ordinal != 1) {
        ReportSubclassError(routine, QStringLiteral("Callback method not found"));
        return false;
    }
    m_hooksStarted = true;
    if (hookOf(window)) {
        ReportSubclassError(routine, QStringLiteral("Window handle is already subclassed"));
        return false;
    }
    auto hook = std::make_shared<WindowHook>();
    hook->window = window;
    hook->handler = handler;
    hook->userValue = userValue;
    m_hooks.push_back(hook);
    if (window != this) {
        if (!m_hookFilter) m_hookFilter = new HookFilter(this);
        window->installEventFilter(m_hookFilter);
        // A window that goes takes its hook along: its address may come back as another window's.
        connect(window, &QObject::destroyed, this, [this, window] { dropHook(window); });
    }
    return true;
}

void EditGrid::dropHook(QObject* window) {
    for (auto it = m_hooks.begin(); it != m_hooks.end(); ++it) {
        if ((*it)->window != window) continue;
        WindowHook& h = **it;
        h.released = true;
        h.before.del(MessageTable::Every);
        h.after.del(MessageTable::Every);
        m_hooks.erase(it);
        return;
    }
}

void EditGrid::sc_UnSubclass(QObject* window) {
    if (!m_hooksStarted) {
        ReportSubclassError(QStringLiteral("sc_UnSubclass"), QStringLiteral("Window handle isn't subclassed"));
        return;
    }
    // A window never hooked (or hooked and let go) is reported, whatever other windows are hooked.
    if (!zMap_hWnd(window)) return;
    // The window's own handling goes on alone from its next message; a message in dispatch ends
    // without its after-call.
    if (window != this && m_hookFilter) {
        window->removeEventFilter(m_hookFilter);
        disconnect(window, &QObject::destroyed, this, nullptr);
    }
    dropHook(window);
}

void EditGrid::sc_ReleaseAllWindows() {
    while (!m_hooks.empty()) sc_UnSubclass(m_hooks.back()->window);
    m_hooksStarted = false;
}

std::shared_ptr<EditGrid::WindowHook> EditGrid::hookOf(const QObject* window) const {
    for (const auto& h : m_hooks)
        if (h->window == window) return h;
    return nullptr;
}

std::shared_ptr<EditGrid::WindowHook> EditGrid::zMap_hWnd(QObject* window) {
    if (!m_hooksStarted) {
        ReportSubclassError(QStringLiteral("zMap_hWnd"), QStringLiteral("Subclassing hasn't been started"));
        return nullptr;
    }
    if (auto h = hookOf(window)) return h;
    ReportSubclassError(QStringLiteral("zMap_hWnd"), QStringLiteral("Window handle isn't subclassed"));
    return nullptr;
}

void EditGrid::sc_WatchMsg(QObject* window, int msg, int when) {
    const auto h = zMap_hWnd(window);
    if (!h) return;
    for (MessageTable* t : {(when & 1) ? &h->before : nullptr, (when & 2) ? &h->after : nullptr})
        if (t && !t->add(msg))
            ReportSubclassError(QStringLiteral("zAddMsg"),
                                QStringLiteral("Message table overflow. Either increase the value of Const MSG_ENTRIES or "
                                               "use ALL_MESSAGES instead of specific message values"));
}

void EditGrid::sc_UnwatchMsg(QObject* window, int msg, int when) {
    const auto h = zMap_hWnd(window);
    if (!h) return;
    for (MessageTable* t : {(when & 1) ? &h->before : nullptr, (when & 2) ? &h->after : nullptr})
        if (t && !t->del(msg))
            ReportSubclassError(QStringLiteral("zDelMsg"), QStringLiteral("Message &H%1 not found in table")
                                                               .arg(QString::number(quint32(msg), 16).toUpper()));
}

qintptr EditGrid::sc_CallOriginal(QObject* window, QEvent* event) {
    const auto h = zMap_hWnd(window);
    if (!h || !event) return 0;
    // QObject::event runs the window's own handling, which no filter sees; the grid's own window
    // passes it through routeMessage, which leaves this event to that handling alone.
    QEvent* const outer = m_originalEvent;
    m_originalEvent = event;
    const bool taken = window->event(event);
    m_originalEvent = outer;
    return taken ? 1 : 0;
}

qintptr EditGrid::sc_UserValue(QObject* window) {
    const auto h = zMap_hWnd(window);
    return h ? h->userValue : 0;
}

void EditGrid::setSc_UserValue(QObject* window, qintptr value) {
    if (const auto h = zMap_hWnd(window)) h->userValue = value;
}

void EditGrid::ReportSubclassError(const QString& routine, const QString& message) {
    const QString where = QStringLiteral("EditGrid.") + routine;
    log(where, message);
    // The grid keeps working without the failed registration: the box waits for nobody.
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Error in ") + where, message + QLatin1Char('.'),
                                QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

bool EditGrid::hookWants(int msg, bool before) const {
    const auto h = hookOf(this);
    return h && (before ? h->before : h->after).matches(msg);
}

qintptr EditGrid::runHooked(std::shared_ptr<WindowHook> hook, int msg, QEvent* e, const std::function<qintptr()>& own) {
    bool handled = false;
    qintptr result = 0;
    if (hook->handler && hook->before.matches(msg)) {
        hook->handler->OnWindowMessage(true, handled, result, hook->window, msg, e, hook->userValue);
        if (handled) return result;
    }
    result = own();
    // Unhooked meanwhile: the window's own handling was the last of this message.
    if (hook->released) return result;
    if (hook->handler && hook->after.matches(msg))
        hook->handler->OnWindowMessage(false, handled, result, hook->window, msg, e, hook->userValue);
    return result;
}

void EditGrid::routeMessage(int msg, QEvent* e, const std::function<void()>& own) {
    const auto h = hookOf(this);
    if (!h || (e && e == m_originalEvent)) {
        own();
        return;
    }
    runHooked(h, msg, e, [&own] {
        own();
        return qintptr(0);
    });
}

bool EditGrid::hookedEvent(QObject* window, QEvent* e) {
    if (window == this || e == m_originalEvent) return false;
    const int msg = windowMessageOf(e);
    if (msg == 0) return false;
    const auto h = hookOf(window);
    if (!h) return false;
    const bool before = h->before.matches(msg), after = h->after.matches(msg);
    if (!before && !after) return false;
    if (!after) {
        // Unhandled, the message goes on through the window's normal dispatch.
        bool handled = false;
        qintptr result = 0;
        if (h->handler) h->handler->OnWindowMessage(true, handled, result, window, msg, e, h->userValue);
        return handled;
    }
    // The window's own handling runs here, between the two calls; the dispatch that brought the
    // event ends with it (an event the window leaves unaccepted still goes on to its parent).
    runHooked(h, msg, e, [window, e] { return qintptr(window->event(e) ? 1 : 0); });
    return true;
}

} // namespace vantrel
