#pragma once
// The document the print bill window prints and sends: its kind of design, and, for one stored
// document, the values its messages carry, read from what was saved.

#include <QString>

namespace vantrel {

class Database;

inline QString PrintDocumentType;  // one of the design kinds

struct BillToSend {
    QString kind;          // the design kind
    qint64 voucherId = 0;  // 0: no one document (a register, an entry not saved)
    QString billNo;        // the number the document prints: its bill, slip or registration number, else its voucher number
    QString billDate;      // dd-MM-yyyy
    QString amount;        // "450.50"
    QString mobile;        // the patient's, as stored
    QString email;         // the e-mail address kept on the party's account
};

// The values of the stored document `voucherId`, printed with designs of `kind`; only the kind when
// the id names no voucher.
BillToSend storedBill(Database& companyDb, const QString& kind, qint64 voucherId);

// Hands the one print bill window the document: its designs and everything it sends, nothing of a
// document before.
void showPrintBill(const BillToSend& bill);

} // namespace vantrel
