#include "admin/SystemShortcuts.h"

#include "admin/Backups.h"
#include "platform/ProgramHome.h"

#include <QDir>
#include <QLocale>

namespace vantrel {

std::vector<SystemShortcut> systemShortcuts(const QString& companyFolder, const QString& companyName, const QDate& today) {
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
        // The company's name and the day's name as they are: without a company the day's folder
        // follows the Backup folder directly.
        {QStringLiteral("Open Current Company Backup Folder"),
         defaultBackupFolder() + QLatin1Char('/') + companyName + QLatin1Char('/') + QLocale::c().toString(today, QStringLiteral("ddd"))},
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
