#include "opd/ConsultationPrint.h"

#include "accounts/Posting.h"
#include "clinic/Medicines.h"
#include "common/Screens.h"
#include "opd/ConsultationWriter.h"
#include "printing/BillValues.h"
#include "printing/Designs.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "printing/frmPrintBill.h"

#include <QFileInfo>
#include <QVariantMap>

namespace vantrel {

void stageConsultationReceipt(Database& companyDb, Database& registerDb, qint64 voucherId) {
    const auto s = loadConsultation(companyDb, voucherId);
    if (!s) throw PostingRefused(QStringLiteral("Voucher not found (ID %1)").arg(voucherId));
    const Consultation& c = s->c;
    QVariantMap row = companyHeader(readCompanyRow(companyDb));
    row.insert(QStringLiteral("T11"), c.date.toString(QStringLiteral("dd-MM-yyyy")));
    row.insert(QStringLiteral("T12"), plainNumber(static_cast<double>(c.vchNo)));
    QString doctor;
    Recordset v = companyDb.query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ?"), {c.visitId});
    if (v.next()) {
        const std::pair<const char*, const char*> cols[] = {
            {"T1", "OT1"},   {"T2", "PatientName"},  {"T3", "OT2"},     {"T4", "FatherName"},   {"T5", "address"},
            {"T6", "city"},  {"T7", "ContactNo1"},   {"T8", "Age"},     {"T9", "Year"},         {"T10", "Gender"},
            {"T13", "MaritalStatus"}, {"T14", "DoctorName"}, {"T15", "PatientType"}, {"T16", "BloodGroup"},
            {"T20", "SupplierID"}, {"T21", "ON1"}};
        for (const auto& [to, from] : cols) row.insert(QString::fromLatin1(to), v.text(QString::fromLatin1(from)));
        doctor = v.text(QStringLiteral("DoctorName"));
    }
    row.insert(QStringLiteral("T22"), c.patientIdText);
    for (int i = 0; i < 6; ++i) row.insert(QStringLiteral("M%1").arg(i + 1), c.history.value(i));
    if (c.nextVisit.isValid()) row.insert(QStringLiteral("T17"), c.nextVisit.toString(QStringLiteral("dd-MM-yyyy")));
    for (int i = 0; i < 5; ++i) row.insert(QStringLiteral("OT%1").arg(i + 3), c.vitals.value(i));
    if (!doctor.isEmpty()) {
        Recordset d = companyDb.query(QStringLiteral("SELECT OM1 FROM Account WHERE AccountName = ? COLLATE NOCASE ORDER BY AccountID LIMIT 1"),
                                      {doctor});
        if (d.next()) row.insert(QStringLiteral("T34"), d.text(QStringLiteral("OM1")));
    }
    const QString two = QStringLiteral("\r\r"), one = QStringLiteral("\r");
    QString om[13];
    for (const PrescriptionLine& l : c.prescription) {
        const QString parts[] = {l.medicine, l.type, l.company, l.dosage(), plainNumber(l.days), plainNumber(l.total), l.remarks};
        for (int i = 0; i < 7; ++i) om[i + 1] += two + parts[i];
        if (const auto m = loadMedicine(companyDb, l.itemId)) {
            om[10] += two + m->medicineType;
            om[11] += two + m->saltName;
            om[12] += two + m->remarks;
        }
    }
    for (const ServiceLine& sv : c.charges.services) {
        om[8] += one + sv.name;
        om[9] += one + amountText(sv.amount);
    }
    for (int i = 1; i <= 12; ++i)
        if (!om[i].isEmpty()) row.insert(QStringLiteral("OM%1").arg(i), om[i]);
    const PaymentSplit& p = c.charges.split;
    const double numbers[] = {s->totals.subtotal, c.charges.discountPercentage, c.charges.discount, s->totals.total,
                              s->totals.adjusted, s->totals.balance, p.cash, p.card, p.eWallet, p.cheque, p.credit};
    for (int i = 0; i < 11; ++i) row.insert(QStringLiteral("ON%1").arg(i + 1), numbers[i]);
    stagePrintingRows(registerDb, {row});
}

QString consultationReceiptFile() {
    const QString own = programFile(QStringLiteral("TestReport.rpt"));
    return QFileInfo::exists(own) ? own : reportsFile(QStringLiteral("TestReport.rpt"));
}

void showConsultationReceipt(Database& registerDb) {
    if (!designsOfKind(registerDb, kPatientEntry).empty()) {
        PrintDocumentType = kPatientEntry;
        Screens::get<frmPrintBill>()->loadformat();
        return;
    }
    previewReport(consultationReceiptFile());
}

} // namespace vantrel
