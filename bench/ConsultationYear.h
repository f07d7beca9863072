#pragma once
// The busy OPD year with its consultations: four visits in five are taken up by a consultation
// (3 prescription lines, 1 or 2 services, cash or bank), written through the consultation writer.
// Built once into the temp folder from the OPD year and reused; the fifth visits stay pending.

#include <QString>

namespace vantrel {
class Database;
}

namespace vantrel::bench {

// Takes four visits in five of the OPD year in `db` up into consultations, with their masters.
void writeConsultations(Database& db);

// The year's company file (built when missing); its key is opdYearKey().
QString consultationYearFile();

} // namespace vantrel::bench
