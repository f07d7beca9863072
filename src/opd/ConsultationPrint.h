#pragma once
// The consultation print stager: one Printing row for the receipt (TestReport.rpt), prescription and
// service lines as per-line texts side by side, and the path of the receipt layout.

#include "platform/Database.h"

#include <QString>

namespace vantrel {

// Stages the stored consultation `voucherId` (its visit and doctor read as they stand now).
// Throws PostingRefused when no such consultation exists.
void stageConsultationReceipt(Database& companyDb, Database& registerDb, qint64 voucherId);
// TestReport.rpt of the program folder, else the built-in one.
QString consultationReceiptFile();
// Shows what is staged: the print bill window when the register holds designs of "Patient Entry",
// else the receipt's preview. UI thread.
void showConsultationReceipt(Database& registerDb);

} // namespace vantrel
