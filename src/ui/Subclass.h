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

class ISubclass {
public:
    virtual ~ISubclass() = default;
    // `event` may be replaced by an event the owner keeps alive until the call returns to it.
    virtual void Proc(bool before, bool& handled, qintptr& result, QObject* target, QEvent*& event) = 0;
};

class Subclass : public QObject {
    Q_OBJECT
public:
    enum When { After = 1, Before = 2, Both = 3 };
    static constexpr int AllMessages = -1;

    explicit Subclass(QObject* parent = nullptr);
    ~Subclass() override;

    // `msg` is an event type, or -1 for every event.
    void AddMsg(int msg, int when);
    void DelMsg(int msg, int when);
    // Starts routing `target`'s events; false when already routing another object.
    bool route(QObject* target, ISubclass* owner);
    // Stops routing; true when it was routing.
    bool UnSubclass();
    // The object's own handling of an event; 0 when not routing.
    qintptr CallOrigWndProc(QEvent* event);
    // The result the last routed event ended with.
    qintptr lastResult() const { return lastResult_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Table {
        int count = 0; // -1: every event
        std::vector<int> entries; // -1: free
        void add(int msg);
        void del(int msg);
        bool matches(int msg) const;
    };
    Table before_, after_;
    QPointer<QObject> target_;
    bool active_ = false;
    ISubclass* owner_ = nullptr;
    qintptr lastResult_ = 0;
};

} // namespace vantrel
