#pragma once
// The day's visits out to a workbook and visits in from one. The sheet: the company in row 1, "OPD
// ENTRY LIST Date : dd-MM-yyyy" in row 2, the 40 headings in row 3, one visit a row from row 4; the
// import reads such a sheet back from row 4 until the first row without a serial number.

#include "common/LoginUser.h"
#include "common/Worker.h"
#include "opd/OpdVisit.h"
#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace vantrel {

// The export's 40 column headings, "Sr. No" to "Next Visit Date".
const QStringList& opdExportHeaders();
// One row per OPD visit of `day`, by slip number, every visit of the day: the serial, numbers and
// amounts as numbers, the dates as dates, the rest as text (empty where the visit has nothing).
std::vector<QVariantList> opdExportRows(Database& db, const QDate& day);
// Writes the sheet; throws AppError when the file cannot be written.
void exportOpdDay(Database& db, const QDate& day, const QString& companyName, const QString& path);

struct OpdImportResult {
    int saved = 0;
    qint64 lastVoucherId = 0;  // the last visit saved
    int failedRow = 0;   // the sheet's row (from 1) that ended the import, 0 when none did
    QString failure;     // why
};

// Saves each row from row 4 on as a new visit (the sheet's slip and OPD numbers, patient, fee and
// the rest; the series, payment mode, titles, gender, dates of birth and next visit from `base`),
// without the desk's checks and without activity rows, each row on its own. A row whose slip number
// a visit of the series has, or whose OPD number one of the series has on its date, is not saved; nor
// one whose number cell is no such number ("abc", 12.7, 0 or empty for the slip and OPD numbers; "abc"
// for an amount). A row without a patient number or ID is a new patient with an ID of his own.
// The first row that cannot be saved ends the import; the rows before it stay saved. Without the add right nothing is
// saved (MasterRefused). A file that is no workbook throws SheetError. `progress` hears the share of the rows done.
OpdImportResult importOpdVisits(Database& db, const QString& path, const OpdVisit& base, const LoginUser& user,
                                const WorkProgress& progress = {});

} // namespace vantrel
