#pragma once
// While a window's work runs and the event loop goes on meanwhile (a worker, another desk's lock, a
// network answer, a long loop on this thread), the windows keep painting, timers and queued calls
// run, but no input of any kind acts (a key, a click, the wheel, touch, a pen, text an input method
// commits, a drop of dragged text, a close request): what comes meanwhile is dropped, and the input
// method is told that the held windows take no text. So no window is closed or deleted, no second
// action starts, and no box changes before the work ends.
//
//   InputHold hold;                          // from the first moment of the work
//   while (!done) { step(); InputHold::pulse(); }
//
// The program's own close of a window still closes it (a time-out, an answer that came meanwhile).
//
// Holds nest. A modal window opened while the hold stands (a message box) takes input as usual, so
// that it can be answered; `holdAlso` keeps one held all the same (the work's own progress box).

#include <QPointer>
#include <QWidget>

#include <vector>

namespace vantrel {

class InputHold {
public:
    InputHold();
    ~InputHold();
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

    // Whether any hold stands.
    static bool active();
    // Keeps `window`, opened after the innermost hold began, held too.
    static void holdAlso(QWidget* window);
    // Runs what is pending (painting, timers, queued calls) under a hold: work done on the window's
    // own thread calls it now and then. Outside a hold it drops nothing.
    static void pulse();

private:
    friend class InputHolder;
    std::vector<QPointer<QWidget>> windows_;  // the windows standing when it began, and those held on purpose
};

} // namespace vantrel
