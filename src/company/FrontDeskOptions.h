#pragma once
// The company-wide front-desk options kept in the one Options row.

#include <QString>

namespace vantrel {

class Database;

struct FrontDeskOptions {
    QString patientIdPrefix;            // OT9
    QString askForBillPrinting;         // AskForBillPrinting
    QString billNoFormat;               // OT13
    bool lockOpdNo = false;             // ON2
    bool optimizeLan = false;           // ON30
    bool disableSideMenuBar = false;    // OT5 "Y"/"N"
};

// Missing values read as the window shows them: empty prefix, "Dont Print", "0", boxes unticked.
FrontDeskOptions readFrontDeskOptions(Database& db);
// Writes the six columns, and nothing else, in one transaction, every value bound. False when the
// company has no Options row, so nothing was written.
bool saveFrontDeskOptions(Database& db, const FrontDeskOptions& o);

} // namespace vantrel
