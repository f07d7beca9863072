#pragma once
// What the print service says of a printer's queue and of a job handed to it, asked through the
// service's own client library: a print that cannot happen is said in words, never passed over.

#include <QString>

namespace vantrel {

struct QueueState {
    enum Kind {
        Ready,        // takes prints and prints them
        Stopped,      // takes prints and keeps them until it is started again
        Unconnected,  // takes prints and keeps them until the printer it sends them to prints again
        MembersStopped, // a class that takes prints while none of its printers can print them
        Rejecting,    // takes no print
        Gone,         // no such printer (any more)
        Unreachable,  // the print service does not answer
    } kind = Ready;
    QString reason;   // the service's own words for a printer that does not print, when it gave some;
                      // for a class, how each of its printers stands
};

// The queue of `printer` as the print service has it now, and the far printer it sends to. An
// exchange over the network, each bounded: asked off the window's thread.
QueueState queueState(const QString& printer);

// The service's answer to the job this thread handed to it last (a printer's end() hands it over):
// empty when the service took it, else its words for the refusal.
QString jobRefusal();

} // namespace vantrel
