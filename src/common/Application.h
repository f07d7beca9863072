#pragma once
// The program's application object. Its last safety net: a failure that escapes an event handler
// (a slot, a paint, a timer) is shown in the error box and the program goes on.

#include <QApplication>

namespace vantrel {

class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace vantrel
