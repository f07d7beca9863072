// Shared main of every test program: the program's offscreen application object and private settings.
#include "common/Application.h"
#include "common/Screens.h"
#include "platform/OwnFiles.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings written by tests go to a folder of their own, never the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    // Opening a company registers its data source: that entry goes there too, never to ~/.odbc.ini.
    qputenv("ODBCINI", (config.path() + QStringLiteral("/odbc.ini")).toLocal8Bit());
    // The temporary folder is one in the system's (TMPDIR, which tests give their own), never the
    // user's runtime folder, unless a test names one.
    qunsetenv("XDG_RUNTIME_DIR");
    // No helper program is at hand unless a test lays one out: none is started by accident.
    vantrel::setToolsFolder(config.path() + QStringLiteral("/no-tools"));
    vantrel::Application app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Vantrel"));
    QApplication::setApplicationName(QStringLiteral("VantrelTests"));
    // An area's screens stand alone in its tests, as they do whichever test runs first; only the
    // shell's own tests put them into the main window (which needs the program's databases open).
    if (!QCoreApplication::applicationFilePath().endsWith(QLatin1String("/test_app"))) vantrel::Screens::setMainArea({});
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
