#pragma once
// Making a new company: its number, register row, folder, database copied from the template, the
// firm's details, its first financial year and its first user.

#include "company/CountryLists.h"
#include "platform/Database.h"

#include <QDate>
#include <QString>

namespace vantrel {

inline constexpr int IndiaCountryPosition = indiaCountryPosition;
inline constexpr int PakistanCountryPosition = pakistanCountryPosition;

struct NewCompany {
    QString companyName, address, address2, city, pinCode;
    QString countryText;      // the country entry as shown, "India   {91}"
    int countryPosition = IndiaCountryPosition;
    QString state, stateCode, district;
    QString mobile, phone, email, website;
    QString gstNo, tinNo, itPan, cstNo, dlNo1, dlNo2, dealsIn;
    QDate startDate, endDate;
    QString bankDetails;
    QString userName, password;
    // The folder of an existing company whose masters the new one starts with; empty for none.
};

// The first check that fails: its message and the object name of the box to focus.
struct CreationCheck {
    QString message;   // empty when every check passes
    QString focus;
};
CreationCheck checkNewCompany(const NewCompany& c);

// The financial year proposed on `today`: 1 April to 31 March around it.
void proposedFinancialYear(const QDate& today, QDate& start, QDate& end);

// The name part of a country entry: the text before "{" with every blank removed.
QString countryNamePart(const QString& entry);

// Adds the columns the company rows are written into to the template (each one that is already
// there is passed over).
void prepareTemplate();

struct CreatedCompany {
    qint64 companyId = 0;
    QString registeredPath;  // as stored in the register: data root as stored, "/Data ", number
    QString folder;          // absolute folder
    Database db;             // the new company's database, open
};

// Creates the company under the register's data root and returns it open. All or nothing: on any
// failure (it throws) neither the register row nor the folder stays.
CreatedCompany createCompany(Database& registerDb, const NewCompany& c);

// The closing message naming the first user (never the password).
QString creationMessage(const NewCompany& c);

} // namespace vantrel
