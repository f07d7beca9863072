#pragma once
// What the discharge screens print: the slip (one staged row per bill line, each with the patient,
// the stay, the settlement and the company header; DischargeSlip.rpt or a "Discharge Entry" design)
// and the discharge book's list (DischargeList.rpt or a "Discharge Book" design).

#include "ipd/Discharge.h"

#include <QStringList>
#include <QVariantMap>

#include <vector>

namespace vantrel {

// `days` is the length of the stay the screen shows.
std::vector<QVariantMap> dischargeSlipRows(Database& companyDb, const DischargeInput& in, double days);
// A slip of at least one line needs the company's own row (requireCompanyRow).
void stageDischargeSlip(Database& registerDb, Database& companyDb, const DischargeInput& in, double days);
// The slip of the saved discharge the screen holds, as it is stored, the stay counted from its
// admission date to its date; one gone or saved again since it was read is not printed.
void stageSavedDischargeSlip(Database& registerDb, Database& companyDb, const HeldRow& voucher);
// Without the company's row the staging table is emptied and DbError 3021 "No current record." thrown.
void requireCompanyRow(Database& registerDb, Database& companyDb);
QString dischargeSlipFile();
// Whether the slip is printed through the "Discharge Entry" designs.
bool dischargeSlipDesigned(Database& registerDb);

// The book's rows as the list shows them (its twelve column texts), staged for DischargeList.rpt.
std::vector<QVariantMap> dischargeBookRows(const std::vector<QStringList>& shown, const QDate& from, const QDate& to,
                                           const QVariantMap& companyHeader);
QString dischargeBookFile();
// The book's workbook: every discharge of the period (the search does not narrow it) by date then
// number, 32 columns of settlement and patient data, below the company and "DISCHARGE BOOK FROM ...".
void exportDischargeSheet(Database& db, const QDate& from, const QDate& to, const QString& company, const QString& path);

} // namespace vantrel
