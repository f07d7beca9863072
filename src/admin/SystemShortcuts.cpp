#include "admin/SystemShortcuts.h"

#include "platform/ProgramHome.h"

#include <QLocale>

namespace vantrel {

std::vector<SystemShortcut> systemShortcuts(const QString& companyFolder, const QString& company, const QDate& day) {
    auto home = [](const QString& sub) { return ProgramHome::file(sub); };
    return {
        {QStringLiteral("Open Main Data Folder"), home(QStringLiteral("Data"))},
        {QStringLiteral("Open Current Company Data Folder"), companyFolder},
        {QStringLiteral("Open Barcode Setting Folder"), home(QStringLiteral("Report"))},
        {QStringLiteral("Open Reports Folder"), home(QStringLiteral("Reports"))},
        {QStringLiteral("Open GST Return Reports Folder"), home(QStringLiteral("gst returns"))},
        {QStringLiteral("Open JSON Folder"), home(QStringLiteral("JSON"))},
        {QStringLiteral("Open Main Backup Folder"), home(QStringLiteral("Backup"))},
        {QStringLiteral("Open Current Company Backup Folder"),
         home(QStringLiteral("Backup/") + company + QLatin1Char('/') + QLocale().toString(day, QStringLiteral("ddd")))},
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
