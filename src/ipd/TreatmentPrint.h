#pragma once
// What the treatment screens print: the bill (one staged row per treatment line, each with the
// patient, the bill amount in figures and words, the other charges as two memo columns and the
// company header; read by Treatment.rpt) and the register's list (TreatmentRegister.rpt).

#include "ipd/Treatment.h"

#include <QVariantMap>

#include <vector>

namespace vantrel {

std::vector<QVariantMap> treatmentBillRows(Database& companyDb, const TreatmentBillInput& bill, const QString& userName);
// Empties Printing and stages the bill (nothing for a bill without lines).
void stageTreatmentBill(Database& registerDb, Database& companyDb, const TreatmentBillInput& bill, const QString& userName);
// The same for the saved bill the screen holds, as it is stored; one gone or saved again since it was
// read is not printed (RowChangedElsewhere).
void stageSavedTreatmentBill(Database& registerDb, Database& companyDb, const HeldRow& voucher, const QString& userName);
QString treatmentBillFile();

std::vector<QVariantMap> treatmentRegisterRows(const std::vector<TreatmentRegisterRow>& rows, const QDate& from, const QDate& to,
                                               const QVariantMap& companyHeader);
QString treatmentRegisterFile();

} // namespace vantrel
