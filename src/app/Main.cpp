#include "app/Main.h"

#include "app/Startup.h"
#include "platform/ProgramHome.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>

namespace vantrel {

int runProgram(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Vantrel"));
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    ProgramHome::set(ProgramHome::resolve(QApplication::arguments()));
    QDir().mkpath(ProgramHome::path());

    if (RunStartup() == StartupOutcome::End) return 0;

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vantrel"));
    window.resize(1024, 700);
    window.show();
    return QApplication::exec();
}

} // namespace vantrel
