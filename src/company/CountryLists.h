#pragma once
// The fixed state and country lists offered when a company's details are entered. Screens store the
// position of the chosen country entry, so the order of these lists never changes.

#include <QString>
#include <QStringList>

namespace vantrel {

// Every state name in the order offered when a company is created.
const QStringList& stateNames();
// The company information window offers only the first names of that list (all but the last).
inline constexpr int companyInfoStateCount = 37;

// Two-digit GST state code of a state name matched exactly (case and blanks count); empty when the
// name has no code.
QString gstStateCode(const QString& stateName);

// Every country entry: name, blanks, dialling code in braces ("India   {91}").
const QStringList& countryEntries();
inline constexpr int indiaCountryPosition = 95;
inline constexpr int pakistanCountryPosition = 161;

struct CountryParts {
    QString name;  // the text before "{" with every blank removed ("NewZealand")
    int code = 0;  // the number after "{" (0 when there is none)
};
CountryParts splitCountryEntry(const QString& entry);

} // namespace vantrel
