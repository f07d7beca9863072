/*
 * Registers the backup and options windows and ties the ShowBackup hook to the manual one.
 */
#include "admin/AdminScreens.h"

#include "admin/frmAutoBackup.h"
#include "admin/frmBackup.h"
#include "admin/frmBackupEmail.h"
#include "admin/frmOptions.h"
#include "common/Hooks.h"
#include "common/Screens.h"

namespace vantrel {

void registerAdminScreens() {
    Screens::registerScreen<frmAutoBackup>();
    Screens::registerScreen<frmBackupEmail>();
    Screens::registerScreen<frmBackup>();
    Screens::registerScreen<frmOptions>();
    // Opens the window by name, so the string must match the name frmBackup is registered under.
    Hooks::set(hook::ShowBackup, [] { Screens::show(QStringLiteral("frmBackup")); });
}

} // namespace vantrel
