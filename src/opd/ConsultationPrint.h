#pragma once
// The consultation print stager: one Printing row for the receipt (TestReport.rpt), prescription and
// service lines as per-line texts side by side, and the path of the receipt layout. What is printed
// is what the screen shows; only the visit's patient columns, the doctor's degree, the medicines'
// master columns and the company header are read from the database.

#include "opd/ConsultationVisits.h"
#include "opd/ConsultationWriter.h"
#include "common/LoginUser.h"
#include "platform/Database.h"

#include <QString>

#include <optional>

namespace vantrel {

// The amounts of the receipt (ON1..ON11 of the row).
struct ReceiptAmounts {
    double subtotal = 0, discountPercentage = 0, discount = 0, total = 0, adjusted = 0, balance = 0;
    double cash = 0, card = 0, eWallet = 0, cheque = 0, credit = 0;
};
// A consultation's charges as the receipt prints them: the figures the save stores (chargeTotals).
ReceiptAmounts receiptAmounts(const ChargesEntry& charges);

// The two consultation screens print the same consultation in different forms.
enum class ReceiptForm {
    PatientEntry,    // frmPatientEntry: dates "dd-MM-yyyy", the patient ID and vitals, lines in list order
    PatientEntry22,  // frmPatientEntry22: dates "dd-MMM-yy" or as stored, admission and discharge, lines
                     // newest first and the referring doctor at the end of the medicines
};

struct ConsultationReceipt {
    ReceiptForm form = ReceiptForm::PatientEntry;
    Consultation c;          // date, number, visit, history, vitals, next visit, lines
    QString patientIdText;   // T22 of the first form: the "Patient ID :" box
    qint64 doctorId = 0;     // the doctor's account of the visit last filled in: T34 is his degree
    ReceiptAmounts amounts;
    // What the first screen shows of the patient; stands in for the visit's columns when the visit
    // row is gone (a consultation begun from a patient with no visit). The second form needs the visit.
    std::optional<VisitDetails> shown;
};

// The receipt of a stored consultation, amounts as stored.
ConsultationReceipt storedReceipt(Database& companyDb, qint64 voucherId);

// Empties Printing and stages the receipt's one row. In the second form a visit or company row that
// is not there leaves Printing empty and throws DbError "No current record.".
void stageConsultationReceipt(Database& companyDb, Database& registerDb, const ConsultationReceipt& r);
// TestReport.rpt of the program folder, else the built-in one.
QString consultationReceiptFile();
// Whether the register holds print designs of "Patient Entry" (read when a screen opens).
bool consultationDesignsExist(Database& registerDb);
// Shows what is staged: the print bill window when `designed`, else the receipt's preview. UI thread.
// Both consultation screens print through it, by their Print and after a save: it asks `by`'s
// print right of the consultations first and refuses in words without it.
void showConsultationReceipt(Database& companyDb, const LoginUser& by, bool designed, qint64 voucherId);

} // namespace vantrel
