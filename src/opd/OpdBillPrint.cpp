/*
 * Turns an OPD bill into the rows its printed layout reads, and stages them in place of what was
 * staged before. opdBillPrintRows fills one header map from the bill, its totals and the patient's
 * earliest voucher, and hands it to billPrintRows, which works out the rows from the lines and
 * charges. stageOpdBill checks for a company row first and then stages that result.
 */
#include "opd/OpdBillPrint.h"

#include "common/VoucherColumns.h"
#include "opd/BillPrint.h"
#include "platform/Database.h"
#include "printing/Staging.h"

namespace vantrel {

std::vector<QVariantMap> opdBillPrintRows(Database& companyDb, const OpdBillInput& b, const QString& userName) {
    const BillTotals t = billTotals(b.lines, b.charges);
    QVariantMap header;
    header[QStringLiteral("T1")] = b.patientName;
    header[QStringLiteral("T2")] = b.guardian;
    header[QStringLiteral("T3")] = b.address;
    header[QStringLiteral("T4")] = b.age;
    header[QStringLiteral("T5")] = b.gender;
    header[QStringLiteral("T6")] = b.bloodGroup;
    header[QStringLiteral("T7")] = b.paymentMode;
    header[QStringLiteral("T8")] = b.doctorName;
    header[QStringLiteral("T10")] = b.billNo;
    header[QStringLiteral("T11")] = b.patientId;
    header[QStringLiteral("N5")] = t.bill;
    header[QStringLiteral("N6")] = t.basic;
    header[QStringLiteral("N7")] = t.discount;
    // T20 to T29 are set on every bill: value(i) gives an empty text past the end of a shorter
    // list.
    for (int i = 0; i < 10; ++i) header[QStringLiteral("T%1").arg(20 + i)] = b.additional.value(i);
    header[QStringLiteral("T61")] = userName;
    if (!b.patientId.isEmpty()) {
        namespace patientCol = voucherColumns::patient;
        // The voucher with the lowest VoucherID for this patient ID is read, whatever its
        // transaction type. When none matches, OT2 to OT4 and OM1 stay out of the header.
        Recordset visit = companyDb.query(QStringLiteral("SELECT ContactNo1, %1, %2, %3 FROM Voucher WHERE %4 = ?"
                                                         " ORDER BY VoucherID LIMIT 1")
                                              .arg(patientCol::Title, patientCol::GuardianTitle, voucherColumns::opdVisit::RefBy, patientCol::IdText),
                                          {b.patientId});
        if (visit.next()) {
            header[QStringLiteral("OT2")] = visit.text(QStringLiteral("ContactNo1"));
            header[QStringLiteral("OT3")] = visit.text(patientCol::Title);
            header[QStringLiteral("OT4")] = visit.text(patientCol::GuardianTitle);
            header[QStringLiteral("OM1")] = visit.text(voucherColumns::opdVisit::RefBy);
        }
    }
    return billPrintRows(companyDb, header, b.date, b.lines, b.charges, userName,
                         {.description = QStringLiteral("OT10"), .discountAmt = QStringLiteral("OT11"), .net = QStringLiteral("OT12")});
}

void stageOpdBill(Database& registerDb, Database& companyDb, const OpdBillInput& bill, const QString& userName) {
    // The staging is emptied before the throw, so rows of an earlier print cannot come out under
    // this bill. A bill without lines skips this check.
    if (!bill.lines.empty() && readCompanyRow(companyDb).isEmpty()) {
        // A bill is never printed without the clinic's own header: the staging is left empty.
        stagePrintingRows(registerDb, {});
        throw DbError(3021, QStringLiteral("No current record."));
    }
    stagePrintingRows(registerDb, opdBillPrintRows(companyDb, bill, userName));
}

QString opdBillReportPath() { return billLayoutFile(QStringLiteral("OPD Bill.rpt")); }

} // namespace vantrel
