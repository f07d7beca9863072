#pragma once
// The program's start: lays out the home at the first start, opens the shared databases into the
// program-wide handles and decides whether the program goes on.

#include <QString>

namespace vantrel {

struct StartupOptions {
    // Folder holding the stand-in programs the home receives at the first start (each in a folder
    // of its own name, or directly). Empty: the folder set before (setToolsFolder), else the "tools"
    // folder next to the running program.
    QString toolsFolder;
};

enum class StartupOutcome { GoOn, End };

// Opens RegisterDb, PackageDb, SmsDb and WhatsAppDb (the last two only when their files exist) and
// InfoDb (when it opens). Ends with a message when a shared database cannot be opened or the
// updater is missing; messages go through showMessageBox.
StartupOutcome RunStartup(const StartupOptions& options = {});

} // namespace vantrel
