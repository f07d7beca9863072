#pragma once
// A bill as a GST e-way bill bulk-generation JSON file (format version 1.0.1118), in the JSON folder
// of the program home.

#include "platform/Errors.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace vantrel {

class Database;

// Why a bill cannot be exported, with the number the error box shows: 94 for a bill without its
// number or date, 3021 for a missing company or account row, 75 for the JSON folder or file.
class EwayBillError : public Error {
public:
    EwayBillError(int number, const QString& description) : Error(number, description) {}
};

// The checks before an export: empty when the bill may go, else every failed check on a line of
// its own. A voucher that does not exist passes (`found` tells).
QString ewayValidationText(Database& companyDb, qint64 voucherId, bool* found = nullptr);

// Runs the checks and shows "E-Way Bill Data Validation" when one fails; true when the export may go on.
bool GetEwayValidation(Database& companyDb, qint64 voucherId);

struct EwayDocument {
    QString fileName;   // "ewb_<bill number without blanks>_0000.json" with "/" and "\" made "_"
    QByteArray text;    // one line, ending in CR LF
};

// Builds the document; nullopt when there is no such voucher. Throws EwayBillError when the bill
// has no number or date or the company or account row is missing. `companyStateCode` is the open
// company's state code as text; the buyer's code must equal it exactly for intra-state rates.
std::optional<EwayDocument> buildEwayBill(Database& companyDb, qint64 voucherId, const QString& companyStateCode);

// The whole export as the bill window runs it: folder, checks, file, closing question. Returns the
// written file's path, or an empty text when nothing was written.
QString exportEwayBill(Database& companyDb, qint64 voucherId, const QString& companyStateCode);

} // namespace vantrel
