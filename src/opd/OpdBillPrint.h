#pragma once
// Printing an OPD bill: one staged row per service line, each with the bill header, its totals, the
// company header, the other charges as two memo columns and the patient's contact from his visit.
// Read by "OPD Bill.rpt" and by every "OPD Billing" design.

#include "opd/OpdBill.h"

#include <QVariantMap>
#include <vector>

namespace vantrel {

std::vector<QVariantMap> opdBillPrintRows(Database& companyDb, const OpdBillInput& bill, const QString& userName);
// Empties Printing and stages the bill (nothing for a bill without lines).
void stageOpdBill(Database& registerDb, Database& companyDb, const OpdBillInput& bill, const QString& userName);
// "OPD Bill.rpt" of the program folder, else the layout the program carries.
QString opdBillReportPath();

} // namespace vantrel
