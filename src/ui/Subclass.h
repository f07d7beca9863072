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
    MessageTable before_, after_;
    QPointer<QObject> target_;
    bool active_ = false;
    ISubclass* owner_ = nullptr;
    qintptr lastResult_ = 0;
};

} // namespace vantrel
