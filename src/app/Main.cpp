/*
 * Takes the program from process start to the event loop, whose result becomes the exit code.
 */
#include "app/Main.h"

#include "app/ProgramFlow.h"
#include "app/Startup.h"
#include "common/Application.h"
#include "platform/FreedMemory.h"
#include "platform/ProgramHome.h"
#include "platform/OwnFiles.h"

#include <QApplication>
#include <QDir>

namespace vantrel {

int runProgram(int argc, char** argv) {
    keepFreedMemory();
    Application app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Vantrel"));
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    // Needs the application object, which supplies the arguments. A home folder that cannot be
    // made is only logged.
    ProgramHome::set(ProgramHome::resolve(QApplication::arguments()));
    restrictFileMask();
    if (!makeFolders(ProgramHome::path())) qWarning("Could not make the home folder %s", qPrintable(ProgramHome::path()));

    // Ending here returns 0 before any screen is registered.
    if (RunStartup() == StartupOutcome::End) return 0;

    wireProgram();
    showFirstWindows();
    // The run's temporary files go as the application ends, once its tasks are done.
    return QApplication::exec();
}

} // namespace vantrel
