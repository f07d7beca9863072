#pragma once
// The OPD slip: the visit the screen shows staged into the register's Printing table for
// OPDSlip.rpt, and the three ways the desk gets it out (direct, preview, the design chooser); the
// OPD register's lines staged for OPDRegister.rpt.
//
//   stageOpdSlip(CompanyDb, RegisterDb, visitOnScreen, Session.LoginUserName);
//   runOpdSlipOutput(opdSlipChoice(CompanyDb, RegisterDb));

#include "common/LoginUser.h"
#include "opd/OpdVisit.h"
#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <vector>

namespace vantrel {

inline const QString kOpdSlipReport = QStringLiteral("OPDSlip.rpt");
inline const QString kOpdRegisterReport = QStringLiteral("OPDRegister.rpt");

// The slip's staged row of a visit as the screen shows it (numbers and the patient number box's text
// as they read), with the degree and telephone of the doctor whose id the screen holds (`doctorId`),
// the user and the company header.
QVariantMap opdSlipRow(Database& companyDb, const OpdVisit& shown, const QString& userName);
void stageOpdSlip(Database& registerDb, const QVariantMap& row);
// Stages the slip of `shown`; when that fails Printing is left empty and the failure goes on to the
// caller (a company database without its Company row is one).
void stageOpdSlip(Database& companyDb, Database& registerDb, const OpdVisit& shown, const QString& userName);
// The slip file: the program folder's own, else the Reports folder's.
QString opdSlipFile();

// The print choice (Options.AskForBillPrinting) and whether designs of kind "OPD" exist, read when
// the screen opens.
struct SlipChoice {
    QString askForBillPrinting;
    bool designFound = false;
};
SlipChoice opdSlipChoice(Database& companyDb, Database& registerDb);
// The staged slip out: "Ask then Preview" previews it (or opens the design chooser when designs
// exist); any other choice prints it at once. Every way to the slip comes here: `by`'s print right
// of the visits is asked first, refused in words without it.
void runOpdSlipOutput(Database& companyDb, const LoginUser& by, const SlipChoice& choice, qint64 voucherId);
// After a save: nothing for "Dont Print" or no choice; otherwise "Do you want to Print" first.
// Returns whether the desk answered Yes.
bool offerOpdSlip(Database& companyDb, const LoginUser& by, const SlipChoice& choice, qint64 voucherId);

// One line of the OPD register as its list shows it.
struct OpdVisitRegisterLine {
    qint64 voucherId = 0;
    QString date, vchNo, series, patientName, address, mobile, genderAge, refBy, doctor;
    money::Amount amount;
    QString remarks, mode;
};
// Stages one row per line, in order, with the period as the pickers show it; each line's city and
// mobile come from its visit. Returns the number of rows staged.
int stageOpdRegister(Database& companyDb, Database& registerDb, const std::vector<OpdVisitRegisterLine>& lines, const QDate& from,
                     const QDate& to);

} // namespace vantrel
