#include "common/Application.h"

#include "common/GuardedAction.h"

namespace vantrel {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const Failure f = currentFailure();
        try {
            showFailure(f);
        } catch (...) {
        }
        return false;
    }
}

} // namespace vantrel
