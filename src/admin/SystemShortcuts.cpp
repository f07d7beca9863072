#include "admin/SystemShortcuts.h"

#include "admin/Backups.h"
#include "platform/ProgramHome.h"

#include <QDir>

namespace vantrel {

std::vector<SystemShortcut> systemShortcuts(const QString& companyFolder) {
    auto home = [](const QString& sub) { return ProgramHome::file(sub); };
    return {
        {QStringLiteral("Open Main Data Folder"), home(QStringLiteral("Data"))},
        // With no company opened in this run, the file manager opens at its own default place.
        {QStringLiteral("Open Current Company Data Folder"), companyFolder.isEmpty() ? QDir::homePath() : companyFolder},
        {QStringLiteral("Open Barcode Setting Folder"), home(QStringLiteral("Report"))},
        {QStringLiteral("Open Reports Folder"), home(QStringLiteral("Reports"))},
        {QStringLiteral("Open GST Return Reports Folder"), home(QStringLiteral("gst returns"))},
        {QStringLiteral("Open JSON Folder"), home(QStringLiteral("JSON"))},
        {QStringLiteral("Open Main Backup Folder"), home(QStringLiteral("Backup"))},
        // The automatic backups of every company are written here, each named after its company.
        {QStringLiteral("Open Current Company Backup Folder"), defaultBackupFolder()},
        {QStringLiteral("Software Folder"), ProgramHome::path()},
        {QStringLiteral("Open D: Drive"), {}},
        {QStringLiteral("Open Control Panel"), {}},
        {QStringLiteral("Open Add or Remove Programs"), {}},
        {QStringLiteral("Open Date/Time Properties"), {}},
        {QStringLiteral("Open Network Settings"), {}},
        {QStringLiteral("Open Device and Printers"), {}},
        {QStringLiteral("Open Display Settings"), {}},
        {QStringLiteral("Open Regional & Language Settings"), {}},
    };
}

} // namespace vantrel
