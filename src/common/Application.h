#pragma once
// The program's application object. Its last safety net: a failure that escapes an event handler
// (a slot, a paint, a timer) is shown in the error box and the program goes on. Its style masks every
// password box with "*". Every button first takes what its screen holds typed and not confirmed. Its
// figures are in the point notation whatever the desk's locale.

#include "platform/PointNotation.h"

#include <QApplication>

namespace vantrel {

class Application : public PointNotationApp<QApplication> {
public:
    Application(int& argc, char** argv);
    // Ends the tasks still under way (Worker::endAll), then closes the program-wide databases while
    // the engine and its cipher library still stand: left to the end of the process, their handles
    // would close after the libraries' own clean-up.
    ~Application() override;
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace vantrel
