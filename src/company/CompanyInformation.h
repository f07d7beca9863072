#pragma once
// The open company's details: its one Company row, and the session values taken from it.

#include "books/HeldRows.h"
#include "common/Session.h"
#include "platform/Database.h"

#include <QString>

namespace vantrel {

// The company's row, held as every master is: a save acts only on the row the window loaded.
inline const StampedTable kCompanyRow{QStringLiteral("Company"), QStringLiteral("rowid"), QStringLiteral("company")};

struct CompanyInfo {
    QString name, address, address2, city, pinCode, state, stateCode;
    int countryPosition = 0;  // position in the country list
    QString mobile, phone, email, mailPassword, website;
    QString gstNo, itPan, tinNo, cstNo, dlNo1, dlNo2, dealsIn, bank;
    QString previousYearFolder;  // kept unchanged by the window
    QString taxSystem = QStringLiteral("GST");
    double hiddenNumber = 0;     // kept unchanged by the window
    HeldRow held;                // the row a save writes (the first), as the load read it
};

// Reads the Company row (the last one when there are several). Throws DbError when there is none or
// a row has no name.
CompanyInfo loadCompanyInfo(Database& db);

// The dialling code of a country entry: the number after "{" ("New Zealand  {64}" gives 64).
int countryCodePart(const QString& entry);

// Saves the first Company row in one transaction, then the values `session` takes from the row, the
// sending mail address of `infoDb` and the mail account of `session`. An empty mail password keeps the
// stored one. The row must be the one `info.held` names, as loaded: saved again at another desk
// since, it is refused (RowChangedElsewhere) and nothing is written. Returns the row as the saver now
// holds it. Throws DbError: before the row is saved it stays unchanged; a failure of `infoDb` leaves
// the saved row and the session's mail account as it was.
HeldRow saveCompanyInfo(Database& db, Database& infoDb, SessionState& session, const CompanyInfo& info,
                        const QString& countryEntry);

} // namespace vantrel
