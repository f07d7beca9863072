#pragma once
// The program-wide database handles. Start-up opens the shared ones once; opening a company sets
// CompanyDb and CompanyFolder. An unset handle is a Database whose isOpen() is false.

#include "platform/Database.h"

#include <QString>

namespace vantrel {

inline Database RegisterDb;   // Rirurizur12.mdb: company register, paths, report staging
inline Database PackageDb;    // Package.mdb: branding, pictures, links
inline Database SmsDb;        // SMS.mdb: SMS queue and log (only when the file exists)
inline Database WhatsAppDb;   // wa/waDB.mdb: WhatsApp queue (only when the file exists)
inline Database InfoDb;       // DBInfo.mdb: release notes
inline Database CompanyDb;    // the open company's Ravodurevu12.mdb
inline QString CompanyFolder; // folder of the open company, without a trailing '/'

} // namespace vantrel

#include "platform/Settings.h"
#include "platform/SharedFiles.h"

namespace vantrel {
// The database passwords are settings; their defaults are the values every installation was made with.
inline QString commonDbPassword() { return Settings::get(QStringLiteral("Database/Password"), kShippedDatabasePassword).toString(); }
inline QString infoDbPassword() { return Settings::get(QStringLiteral("Database/InfoPassword"), kShippedInfoPassword).toString(); }
} // namespace vantrel
