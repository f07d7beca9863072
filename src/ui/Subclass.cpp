/*
 * Offers a QObject's events to an owner's Proc by means of an event filter, with one MessageTable
 * choosing the events it gets ahead of the object's event() and another those it gets behind it.
 * AddMsg fills the tables and Subclass installs the filter; UnSubclass removes it and empties both
 * tables, so types must be added again for the next target. MDIChildWindow builds on this to turn
 * after-calls into its watched signal. The tables hold Qt event types, not the numbers
 * windowMessageOf gives.
 */
#include "ui/Subclass.h"

#include <QMouseEvent>

#include <algorithm>

namespace vantrel {

bool MessageTable::add(int msg) {
    if (msg == Every) {
        count_ = -1;
        return true;
    }
    if (count_ < 0) {
        // From every event to this one alone.
        entries_.assign(1, msg);
        count_ = 1;
        return true;
    }
    // The first freed entry is taken before the table grows: after add(5), add(6) and del(5),
    // add(8) goes into the first place and count_ stays 2. This is also how a full table can take
    // a new type.
    for (int i = 0; i < count_; ++i) {
        if (entries_[size_t(i)] == -1) {
            entries_[size_t(i)] = msg;
            return true;
        }
        if (entries_[size_t(i)] == msg) return true;
    }
    if (limit_ > 0 && count_ >= limit_) return false;
    // Emptying the table changes only count_, so entries_ may be longer than it. The cut makes the
    // new type land at index count_: after three adds and del(-1), add(7) leaves one entry, not
    // four.
    entries_.resize(size_t(count_));
    entries_.push_back(msg);
    count_ = int(entries_.size());
    return true;
}

bool MessageTable::del(int msg) {
    if (msg == Every) {
        count_ = 0;
        return true;
    }
    // While the table takes every type, count_ is -1 and the loop does not run, so a single type
    // cannot be taken out of it.
    for (int i = 0; i < count_; ++i)
        if (entries_[size_t(i)] == msg) {
            entries_[size_t(i)] = -1;
            return true;
        }
    return false;
}

bool MessageTable::matches(int msg) const {
    if (count_ < 0) return true;
    const auto end = entries_.begin() + std::max(count_, 0);
    return std::find(entries_.begin(), end, msg) != end;
}

int windowMessageOf(const QEvent* event) {
    if (!event) return 0;
    // The cast holds only for mouse events, so this may be called from the mouse button cases
    // alone; a button other than these three gives 0.
    auto button = [event](int left, int right, int middle) {
        switch (static_cast<const QMouseEvent*>(event)->button()) {
        case Qt::LeftButton: return left;
        case Qt::RightButton: return right;
        case Qt::MiddleButton: return middle;
        default: return 0;
        }
    };
    switch (event->type()) {
    case QEvent::Move: return 3;
    case QEvent::Resize: return 5;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate: return 6;
    case QEvent::FocusIn: return 7;
    case QEvent::FocusOut: return 8;
    case QEvent::EnabledChange: return 10;
    case QEvent::WindowTitleChange: return 12;
    case QEvent::Paint: return 15;
    case QEvent::Close: return 16;
    case QEvent::Show:
    case QEvent::Hide: return 24;
    case QEvent::ContextMenu: return 123;
    case QEvent::KeyPress: return 256;
    case QEvent::KeyRelease: return 257;
    case QEvent::Timer: return 275;
    case QEvent::Enter:
    case QEvent::MouseMove: return 512;
    case QEvent::MouseButtonPress: return button(513, 516, 519);
    case QEvent::MouseButtonRelease: return button(514, 517, 520);
    case QEvent::MouseButtonDblClick: return button(515, 518, 521);
    case QEvent::Wheel: return 522;
    case QEvent::ToolTip: return 673;
    case QEvent::Leave: return 675;
    case QEvent::StyleChange:
    case QEvent::ThemeChange: return 794;
    default: return 0;
    }
}

cSubclass::cSubclass(QObject* parent) : QObject(parent) {}

cSubclass::~cSubclass() { UnSubclass(); }

void cSubclass::AddMsg(int msg, int when) {
    if (when & Before) before_.add(msg);
    if (when & After) after_.add(msg);
}

void cSubclass::DelMsg(int msg, int when) {
    if (when & Before) before_.del(msg);
    if (when & After) after_.del(msg);
}

bool cSubclass::Subclass(QObject* target, ISubclass* owner) {
    if (active_ || !target) return false;
    // Set before the thread check, so after a refusal another Subclass call fails until UnSubclass
    // has run; installed_ then tells it that there is no filter to remove.
    active_ = true;
    target_ = target;
    owner_ = owner;
    // A filter on an object of another thread is refused by Qt; the object stays named.
    if (target->thread() != thread()) return false;
    target->installEventFilter(this);
    installed_ = true;
    return true;
}

bool cSubclass::UnSubclass() {
    if (!active_) return false;
    if (target_ && installed_) target_->removeEventFilter(this);
    target_ = nullptr;
    owner_ = nullptr;
    active_ = false;
    installed_ = false;
    before_.empty();
    after_.empty();
    return true;
}

qintptr cSubclass::CallOrigWndProc(QEvent* event) {
    if (!active_ || !target_ || !event) return 0;
    // QObject::event is public; the object's own override runs, no filter sees it again.
    return static_cast<QObject*>(target_)->event(event) ? 1 : 0;
}

bool cSubclass::eventFilter(QObject* watched, QEvent* event) {
    if (!active_ || watched != target_ || !owner_) return QObject::eventFilter(watched, event);
    const int msg = int(event->type());
    const bool wantBefore = before_.matches(msg);
    const bool wantAfter = after_.matches(msg);
    if (!wantBefore && !wantAfter) return false;

    bool handled = false;
    qintptr result = 0;
    QObject* target = watched;
    QEvent* e = event;
    if (wantBefore) {
        owner_->Proc(true, handled, result, target, e);
        if (handled) {
            lastResult_ = result;
            return true;
        }
    }
    // The object's own handling, with the object and event as the before-call left them. An event
    // that no after-call wants and that nobody replaced goes on through the normal dispatch.
    if (!wantAfter && e == event && target == watched) {
        lastResult_ = 0;
        return false;
    }
    // Called directly because an after-call needs the result, or because the owner put another
    // object or event in place. Returning true below keeps Qt from delivering the event a second
    // time.
    result = target && e ? (target->event(e) ? 1 : 0) : 0;
    // The owner is tested again because a handler run in between may have called UnSubclass, which
    // clears it.
    if (wantAfter && owner_) owner_->Proc(false, handled, result, target, e);
    lastResult_ = result;
    return true;
}

void MDIChildWindow::Attach(QObject* window, qintptr lPtr) {
    // Must run before the new value is stored, since Detach sets lPtr_ to 0.
    Detach();
    lPtr_ = lPtr;
    subclasser_ = new cSubclass(this);
    // Activation (one message on the classic desktop, two events here), caption and state changes.
    for (QEvent::Type t : {QEvent::WindowActivate, QEvent::WindowDeactivate, QEvent::WindowTitleChange,
                           QEvent::WindowStateChange})
        subclasser_->AddMsg(int(t), cSubclass::After);
    subclasser_->Subclass(window, this);
    hWnd_ = window;
}

void MDIChildWindow::Detach() {
    if (subclasser_) {
        subclasser_->UnSubclass();
        delete subclasser_;
        subclasser_ = nullptr;
    }
    lPtr_ = 0;
}

void MDIChildWindow::Proc(bool before, bool&, qintptr&, QObject*&, QEvent*& event) {
    if (!before && event) emit watched(int(event->type()), lPtr_);
}

} // namespace vantrel
