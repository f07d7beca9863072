#include "common/Application.h"

#include "common/Globals.h"
#include "common/GuardedAction.h"

namespace vantrel {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

Application::~Application() {
    for (Database* db : {&CompanyDb, &InfoDb, &WhatsAppDb, &SmsDb, &PackageDb, &RegisterDb}) db->close();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const Failure f = currentFailure();
        try {
            showFailure(f);
        } catch (...) {
            logCaught(QStringLiteral("showing a failure"));
        }
        return false;
    }
}

} // namespace vantrel
