#pragma once
// Named calls from a lower floor into code a higher one owns (ending the session, showing the login,
// repainting the side bar). The shell sets them at start-up; a call nobody set does nothing and
// says so by returning false.

#include <QString>
#include <QVariant>

#include <functional>

namespace vantrel {

namespace hook {
// Ends the current session (log-out time, child windows closed, menus disabled).
inline const QString EndSession = QStringLiteral("EndSession");
// Registers the data source of the company database in the folder passed as the argument.
inline const QString RegisterDataSource = QStringLiteral("RegisterDataSource");
// Shows the login window for the company just opened.
inline const QString ShowLogin = QStringLiteral("ShowLogin");
// Asks the main window to close.
inline const QString CloseMainWindow = QStringLiteral("CloseMainWindow");
// Shows the backup window.
inline const QString ShowBackup = QStringLiteral("ShowBackup");
// Closes the connection the company picker keeps open.
inline const QString CloseCompanyPickerConnection = QStringLiteral("CloseCompanyPickerConnection");
// Repaints the main window's side bar from the stored theme.
inline const QString ApplySidebarTheme = QStringLiteral("ApplySidebarTheme");
// Runs before each change that brings a file up to date, on whichever thread does the work (tests
// hold the work there).
inline const QString UpgradeStep = QStringLiteral("UpgradeStep");
} // namespace hook

class Hooks {
public:
    using Call = std::function<void(const QVariant& argument)>;

    // Sets (or, with an empty function, clears) the call under `name`.
    static void set(const QString& name, Call call);
    static void set(const QString& name, std::function<void()> call);
    static void clear(const QString& name);
    static bool isSet(const QString& name);

    // Runs the call under `name`; false, doing nothing, when none is set.
    static bool run(const QString& name, const QVariant& argument = {});

    // Forgets every call (tests).
    static void resetForTests();
};

} // namespace vantrel
