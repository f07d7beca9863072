#pragma once
// Wards and beds: the two lists the admission screen picks from, and the ward report of who lies where.

#include "clinic/ClinicMaster.h"

#include <optional>
#include <QDate>

namespace vantrel {

const MasterShape& wardShape();
const MasterShape& bedShape();

// id 0 adds a ward (next key); otherwise renames it and the copies in admitted patients' accounts.
qint64 saveWard(Database& db, const HeldRow& row, const QString& name);
qint64 saveBed(Database& db, const HeldRow& row, const QString& name);
// Refused while any admission (open or discharged) names the ward or bed.
void deleteWard(Database& db, const HeldRow& row);
void deleteBed(Database& db, const HeldRow& row);

// For the admission screen: every ward / bed by name, with its key.
//   for (const IdName& w : wardList(CompanyDb)) cboWardName->addItem(w.name, w.id);
std::vector<IdName> wardList(Database& db);
std::vector<IdName> bedList(Database& db);
// The ward or bed a pick means (books/MasterChecks.h pickedRow): the one picked while it bears the
// name picked under, refused in words once renamed or deleted; typed text the one of that name.
std::optional<IdName> pickedWard(Database& db, const RowPick& pick, const QString& focus = {});
std::optional<IdName> pickedBed(Database& db, const RowPick& pick, const QString& focus = {});

// One line of the ward report: a ward's group line (patient empty) or one admitted patient.
struct WardReportLine {
    bool group = false;
    qint64 wardId = 0;
    QString wardName;     // the ward's own name on a group line, the patient's copy otherwise
    QString patient;
    QDate admitted;
    QString regdNo;
    QString bedName;
    QString treatment;
};
// Wards with active admissions by name, each followed by its admitted patients by registration number.
std::vector<WardReportLine> wardReport(Database& db);

} // namespace vantrel
