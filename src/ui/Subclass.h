#pragma once
// Puts an owner in front of an object's own event handling, for chosen event types only: before
// the object's event(), after it, or both. A before-call may handle the event (the object never
// sees it), set the result or hand over another event in its place; an after-call sees the
// object's result and may replace it. An event filter with two tables of event types.

#include <QEvent>
#include <QObject>
#include <QPointer>

#include <vector>

namespace vantrel {

// One table of event types: a count (-1: every type) and its entries, an entry freed by del taken
// again by the following add. With a limit the table holds at most that many entries.
class MessageTable {
public:
    static constexpr int Every = -1;
    explicit MessageTable(int limit = 0) : limit_(limit) {}
    // Adds a type; -1 takes every type, and a type added to such a table becomes its only one.
    // False when the type is new and the table is full: the table stays as it was.
    bool add(int msg);
    // Frees the type's entry (-1 empties the table); false when the table does not hold it.
    bool del(int msg);
    bool matches(int msg) const;
    void empty() { count_ = 0; }

private:
    int limit_;
    int count_ = 0;
    std::vector<int> entries_; // -1: free
};

// The handler that a hooked window's watched messages reach, before the window's own handling
// and/or after it. Before, it may handle the message (the window and the after-call never see it)
// and give its result; after, it sees the window's result and may change it. `userValue` is the
// hook's own value, kept from message to message.
class WindowMessageHandler {
public:
    virtual ~WindowMessageHandler() = default;
    virtual void OnWindowMessage(bool bBefore, bool& bHandled, qintptr& lReturn, QObject* hWnd, int uMsg, QEvent* event,
                                 qintptr& userValue) = 0;
};

// The classic message number a window's event stands for (WM_SETFOCUS 7, WM_MOUSEWHEEL 522, ...),
// 0 for an event that is no message of a window. The entry of the mouse is its first move (512), a
// tool tip's wait its hover (673), a change of style or theme a theme change (794).
int windowMessageOf(const QEvent* event);

class ISubclass {
public:
    virtual ~ISubclass() = default;
    // Everything but `before` may be changed: the object's own handling then runs for the object
    // and the event as they stand (an event the owner hands over is kept alive by it until the
    // call returns to it), and an after-call may replace the result.
    virtual void Proc(bool before, bool& handled, qintptr& result, QObject*& target, QEvent*& event) = 0;
};

class cSubclass : public QObject {
    Q_OBJECT
public:
    enum When { After = 1, Before = 2, Both = 3 };
    static constexpr int AllMessages = -1;

    explicit cSubclass(QObject* parent = nullptr);
    ~cSubclass() override;

    // `msg` is an event type, or -1 for every event.
    void AddMsg(int msg, int when);
    void DelMsg(int msg, int when);
    // The program never runs hosted in the environment it was made with.
    static bool InIDE() { return false; }
    // Starts routing `target`'s events to `owner`. False when already routing (the old object
    // stays), and when the object cannot be watched from here (it lives in another thread): the
    // object is kept then, so UnSubclass still resets the instance.
    bool Subclass(QObject* target, ISubclass* owner);
    // Stops routing; true when it was routing.
    bool UnSubclass();
    // The object's own handling of an event; 0 when not routing.
    qintptr CallOrigWndProc(QEvent* event);
    // The result the last routed event ended with.
    qintptr lastResult() const { return lastResult_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MessageTable before_, after_;
    QPointer<QObject> target_;
    bool active_ = false;
    bool installed_ = false;
    ISubclass* owner_ = nullptr;
    qintptr lastResult_ = 0;
};

// Watches one MDI child window through a cSubclass: its activation, caption and state changes,
// each after the window's own handling, reported with the value given to Attach.
class MDIChildWindow : public QObject, public ISubclass {
    Q_OBJECT
public:
    explicit MDIChildWindow(QObject* parent = nullptr) : QObject(parent) {}
    ~MDIChildWindow() override { Detach(); }
    QObject* hWnd() const { return hWnd_; }
    void Attach(QObject* window, qintptr lPtr);
    void Detach();
    void Proc(bool before, bool& handled, qintptr& result, QObject*& target, QEvent*& event) override;

signals:
    void watched(int eventType, qintptr lPtr);

private:
    cSubclass* subclasser_ = nullptr;
    QPointer<QObject> hWnd_;
    qintptr lPtr_ = 0;
};

} // namespace vantrel
