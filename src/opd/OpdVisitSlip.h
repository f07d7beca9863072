#pragma once
// The OPD slip: the saved visit staged into the register's Printing table for OPDSlip.rpt, and the
// three ways the desk prints it (direct, preview, the design chooser).
//
//   stageOpdSlip(CompanyDb, RegisterDb, voucherId);
//   printReportNow(reportsFile(kOpdSlipReport));

#include "opd/OpdVisitLists.h"
#include "platform/Database.h"

#include <QString>
#include <QVariantMap>

namespace vantrel {

inline const QString kOpdSlipReport = QStringLiteral("OPDSlip.rpt");
inline const QString kOpdRegisterReport = QStringLiteral("OPDRegister.rpt");

// The staged row of a saved visit (the company header C1..C7 included); empty when there is none.
QVariantMap opdSlipRow(Database& companyDb, qint64 voucherId);
void stageOpdSlip(Database& companyDb, Database& registerDb, qint64 voucherId);

// The OPD register of `from`..`to` under the filter, one staged row per visit in the slip's columns,
// titled in T16 and T17; returns the number of visits staged.
int stageOpdRegister(Database& companyDb, Database& registerDb, const QDate& from, const QDate& to, const OpdListFilter& filter = {});

// The print choice (Options.AskForBillPrinting) after a save: "Dont Print" or none asks nothing;
// otherwise "Do you want to Print", then a direct print, the preview, or the design chooser when
// the choice is "Ask then Preview" and OPD designs exist.
void offerOpdSlip(Database& companyDb, Database& registerDb);

} // namespace vantrel
