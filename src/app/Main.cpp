#include "app/Main.h"

#include "app/ProgramFlow.h"
#include "app/Startup.h"
#include "common/Application.h"
#include "platform/FreedMemory.h"
#include "platform/ProgramHome.h"

#include <QApplication>
#include <QDir>

namespace vantrel {

int runProgram(int argc, char** argv) {
    keepFreedMemory();
    Application app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Vantrel"));
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    ProgramHome::set(ProgramHome::resolve(QApplication::arguments()));
    if (!QDir().mkpath(ProgramHome::path())) qWarning("Could not make the home folder %s", qPrintable(ProgramHome::path()));

    if (RunStartup() == StartupOutcome::End) return 0;

    wireProgram();
    showFirstWindows();
    return QApplication::exec();
}

} // namespace vantrel
