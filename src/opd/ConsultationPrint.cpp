#include "opd/ConsultationPrint.h"

#include "books/Posting.h"
#include "accounts/VoucherLoaders.h"
#include "clinic/Medicines.h"
#include "common/Screens.h"
#include "opd/OpdVisit.h"
#include "common/VoucherColumns.h"
#include "printing/BillValues.h"
#include "printing/Designs.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "printing/frmPrintBill.h"
#include "platform/Money.h"

#include <QFileInfo>
#include <QVariantMap>

namespace vantrel {

ConsultationReceipt storedReceipt(Database& companyDb, qint64 voucherId) {
    const auto s = loadConsultation(companyDb, voucherId);
    if (!s) throw PostingRefused(QStringLiteral("Voucher not found (ID %1)").arg(voucherId));
    ConsultationReceipt r;
    r.c = s->c;
    r.patientIdText = s->c.patientIdText;
    const auto visit = visitDetails(companyDb, s->c.visitId);
    if (visit) r.doctorName = visit->doctorName;
    const PaymentSplit& p = s->c.charges.split;
    r.amounts = {s->totals.subtotal, s->c.charges.discountPercentage, s->c.charges.discount, s->totals.total, s->totals.adjusted,
                 s->totals.balance, p.cash, p.card, p.eWallet, p.cheque, p.credit};
    return r;
}

void stageConsultationReceipt(Database& companyDb, Database& registerDb, const ConsultationReceipt& r) {
    const Consultation& c = r.c;
    QVariantMap row = companyHeader(readCompanyRow(companyDb));
    row.insert(QStringLiteral("T11"), c.date.toString(QStringLiteral("dd-MM-yyyy")));
    row.insert(QStringLiteral("T12"), numberText(static_cast<double>(c.vchNo)));
    Recordset v = documentVoucher(companyDb, c.visitId, kOpdKind);
    if (v.next()) {
        namespace patientCol = voucherColumns::patient;
        const std::pair<const char*, QString> cols[] = {
            {"T1", patientCol::Title}, {"T2", "PatientName"},  {"T3", patientCol::GuardianTitle}, {"T4", "FatherName"},
            {"T5", "address"},         {"T6", "city"},         {"T7", "ContactNo1"},   {"T8", "Age"},  {"T9", "Year"},
            {"T10", "Gender"},         {"T13", "MaritalStatus"}, {"T14", "DoctorName"}, {"T15", "PatientType"},
            {"T16", "BloodGroup"},     {"T20", patientCol::Id}, {"T21", voucherColumns::opdVisit::OpdNo}};
        for (const auto& [to, from] : cols) row.insert(QString::fromLatin1(to), v.text(from));
    } else if (r.shown) {
        // No visit row: the receipt carries the patient as the screen shows him.
        const VisitDetails& d = *r.shown;
        const std::pair<const char*, QString> cols[] = {{"T2", d.patientName}, {"T4", d.guardianName}, {"T6", d.city},
                                                        {"T7", d.mobile},      {"T8", d.age},          {"T10", d.gender},
                                                        {"T14", d.doctorName}, {"T16", d.bloodGroup}};
        for (const auto& [to, value] : cols) row.insert(QString::fromLatin1(to), value);
    }
    row.insert(QStringLiteral("T22"), r.patientIdText);
    for (int i = 0; i < 6; ++i) row.insert(QStringLiteral("M%1").arg(i + 1), c.history.value(i));
    if (c.nextVisit.isValid()) row.insert(QStringLiteral("T17"), c.nextVisit.toString(QStringLiteral("dd-MM-yyyy")));
    for (int i = 0; i < 5; ++i) row.insert(QStringLiteral("OT%1").arg(i + 3), c.vitals.value(i));
    if (!r.doctorName.isEmpty()) {
        Recordset d = companyDb.query(QStringLiteral("SELECT OM1 FROM Account WHERE AccountName = ? COLLATE NOCASE ORDER BY AccountID LIMIT 1"),
                                      {r.doctorName});
        if (d.next()) row.insert(QStringLiteral("T34"), d.text(QStringLiteral("OM1")));
    }
    const QString two = QStringLiteral("\r\r"), one = QStringLiteral("\r");
    QString om[13];
    for (const PrescriptionLine& l : c.prescription) {
        const QString parts[] = {l.medicine, l.type, l.company, l.dosage(), numberText(l.days), numberText(l.total), l.remarks};
        for (int i = 0; i < 7; ++i) om[i + 1] += two + parts[i];
        if (const auto m = loadMedicine(companyDb, l.itemId)) {
            om[10] += two + m->medicineType;
            om[11] += two + m->saltName;
            om[12] += two + m->remarks;
        }
    }
    for (const ServiceLine& sv : c.charges.services) {
        om[8] += one + sv.name;
        om[9] += one + money::text(sv.amount);
    }
    for (int i = 1; i <= 12; ++i)
        if (!om[i].isEmpty()) row.insert(QStringLiteral("OM%1").arg(i), om[i]);
    const ReceiptAmounts& a = r.amounts;
    const double numbers[] = {a.subtotal, a.discountPercentage, a.discount, a.total, a.adjusted, a.balance,
                              a.cash,     a.card,               a.eWallet,  a.cheque, a.credit};
    for (int i = 0; i < 11; ++i) row.insert(QStringLiteral("ON%1").arg(i + 1), numbers[i]);
    // The second layout's admission and discharge; T22 stays the patient ID the layout prints.
    if (c.admission.isValid()) {
        row.insert(QStringLiteral("T26"), c.admission.toString(QStringLiteral("dd-MMM-yy")));
        row.insert(QStringLiteral("T23"), c.admission.toString(QStringLiteral("hh:mm AP")));
    }
    if (c.discharge.isValid()) {
        row.insert(QStringLiteral("T24"), c.discharge.toString(QStringLiteral("dd-MMM-yy")));
        row.insert(QStringLiteral("T25"), c.discharge.toString(QStringLiteral("hh:mm AP")));
    }
    stagePrintingRows(registerDb, {row});
}

QString consultationReceiptFile() {
    const QString own = programFile(QStringLiteral("TestReport.rpt"));
    return QFileInfo::exists(own) ? own : reportsFile(QStringLiteral("TestReport.rpt"));
}

bool consultationDesignsExist(Database& registerDb) { return registerDb.isOpen() && !designsOfKind(registerDb, kPatientEntry).empty(); }

void showConsultationReceipt(bool designed) {
    if (designed) {
        PrintDocumentType = kPatientEntry;
        Screens::get<frmPrintBill>()->loadformat();
        return;
    }
    previewReport(consultationReceiptFile(), 115);
}

} // namespace vantrel
