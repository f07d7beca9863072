/*
 * Gathers one consultation into a single row of the Printing table and opens the window that shows
 * it. The receipt is either loaded by storedReceipt or filled by a caller, and
 * stageConsultationReceipt then spreads it over numbered columns in one of two forms, chosen by
 * its form field. Multi-line columns are collected in LineColumns first and join the row once all
 * lines are in. Staging must come before showConsultationReceipt, because the report preview is
 * handed no voucher to read from.
 */
#include "opd/ConsultationPrint.h"

#include "accounts/AccountMaster.h"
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
#include "users/Rights.h"
#include "platform/Dates.h"
#include "platform/Money.h"

#include <QVariantMap>

namespace vantrel {

ReceiptAmounts receiptAmounts(const ChargesEntry& e) {
    const ChargeTotals t = chargeTotals(e);
    const PaymentSplit& p = e.split;
    // Filled by position: the order must follow the fields of ReceiptAmounts. All eleven are
    // doubles, so a swapped pair would still compile and print under the wrong heading.
    return {t.subtotal, e.discountPercentage, e.discount, t.total, t.adjusted, t.balance, p.cash, p.card, p.eWallet, p.cheque, p.credit};
}

// The form stays PatientEntry and the on-screen patient stays unset, so a caller that wants the
// second form must set it before staging. When the visit is gone the doctor's id stays 0, and
// staging then leaves out T34.
ConsultationReceipt storedReceipt(Database& companyDb, qint64 voucherId) {
    const auto s = loadConsultation(companyDb, voucherId);
    if (!s) throw PostingRefused(QStringLiteral("Voucher not found (ID %1)").arg(voucherId));
    ConsultationReceipt r;
    r.c = s->c;
    r.patientIdText = s->c.patientIdText;
    const auto visit = visitDetails(companyDb, s->c.visitId);
    if (visit) r.doctorId = visit->doctorId;
    const PaymentSplit& p = s->c.charges.split;
    // The totals come from the loaded consultation and do not pass through chargeTotals again, so
    // a reprint shows the saved figures.
    r.amounts = {s->totals.subtotal, s->c.charges.discountPercentage, s->c.charges.discount, s->totals.total, s->totals.adjusted,
                 s->totals.balance, p.cash, p.card, p.eWallet, p.cheque, p.credit};
    return r;
}

namespace {

// A visit column as stored: null stays null, a number in its plain form.
QVariant storedValue(const Recordset& v, const QString& column) { return v.isNull(column) ? QVariant() : QVariant(v.text(column)); }

// The multi-line columns: the first form appends each line after its separator, the second puts
// each line, with its carriage return, in front of the lines before it.
class LineColumns {
public:
    explicit LineColumns(bool newestFirst) : newestFirst_(newestFirst) {}
    void add(int column, const QString& line, const QString& separator) {
        QString& text = om_[column];
        // With lines A and B and a separator of two returns, the first form gives two returns, A,
        // two returns, B. The second form ignores the separator and gives B, return, A, return.
        text = newestFirst_ ? line + QLatin1Char('\r') + text : text + separator + line;
    }
    // A column that is staged even while empty, beginning with `text`.
    void start(int column, const QString& text) {
        // Replaces whatever the column holds, so it must be called before the first add to that
        // column.
        om_[column] = text;
        started_[column] = true;
    }
    void stageInto(QVariantMap& row) const {
        for (int i = 1; i <= 12; ++i)
            if (started_[i] || !om_[i].isEmpty()) row.insert(QStringLiteral("OM%1").arg(i), om_[i]);
    }

private:
    bool newestFirst_;
    // Index 0 is unused, so that index n is column OMn.
    QString om_[13];
    bool started_[13] = {};
};

} // namespace

void stageConsultationReceipt(Database& companyDb, Database& registerDb, const ConsultationReceipt& r) {
    const Consultation& c = r.c;
    const bool second = r.form == ReceiptForm::PatientEntry22;
    const QVariantMap company = readCompanyRow(companyDb);
    Recordset v = documentVoucher(companyDb, c.visitId, kOpdKind);
    const bool visitFound = v.next();
    // The second form reads the visit and the company row without looking: without them it prints
    // nothing, and the staging table is left empty.
    if (second && (!visitFound || company.isEmpty())) {
        // Staging no rows clears what an earlier print left, so that it cannot be shown as this
        // receipt after the throw.
        stagePrintingRows(registerDb, {});
        throw DbError(3021, QStringLiteral("No current record."));
    }
    // The header goes in first because a later insert under the same key replaces the earlier
    // value.
    QVariantMap row = companyHeader(company);
    row.insert(QStringLiteral("T11"), second ? shortDate(c.date) : typedDate(c.date));
    row.insert(QStringLiteral("T12"), numberText(static_cast<double>(c.vchNo)));
    LineColumns om(second);
    if (visitFound) {
        namespace patientCol = voucherColumns::patient;
        const std::pair<const char*, QString> titles[] = {
            {"T1", patientCol::Title}, {"T2", "PatientName"}, {"T3", patientCol::GuardianTitle}, {"T4", "FatherName"}};
        // These four are staged as plain text, while the columns below go through storedValue and
        // keep a null apart from an empty text.
        for (const auto& [to, from] : titles) row.insert(QString::fromLatin1(to), v.text(from));
        const std::pair<const char*, QString> cols[] = {
            {"T5", "address"},        {"T6", "city"},          {"T7", "ContactNo1"}, {"T8", "Age"},
            {"T9", "Year"},           {"T10", "Gender"},       {"T13", "MaritalStatus"}, {"T14", "DoctorName"},
            {"T15", "PatientType"},   {"T16", "BloodGroup"},   {"T20", patientCol::Id}, {"T21", voucherColumns::opdVisit::OpdNo}};
        for (const auto& [to, from] : cols) row.insert(QString::fromLatin1(to), storedValue(v, from));
        // Set before the medicines are added. Each of them is put in front, so this text ends up
        // last: after A and B the column reads B, A, then the referring doctor.
        if (second) om.start(1, v.text(voucherColumns::opdVisit::RefBy));
    } else if (r.shown) {
        // No visit row: the receipt carries the patient as the screen shows him.
        const VisitDetails& d = *r.shown;
        // Reached in the first form only, since the second has already thrown without a visit.
        // Columns with no counterpart here, such as the address in T5, stay out of the row.
        const std::pair<const char*, QString> cols[] = {{"T2", d.patientName}, {"T4", d.guardianName}, {"T6", d.city},
                                                        {"T7", d.mobile},      {"T8", d.age},          {"T10", d.gender},
                                                        {"T14", d.doctorName}, {"T16", d.bloodGroup}};
        for (const auto& [to, value] : cols) row.insert(QString::fromLatin1(to), value);
    }
    // T22 has two uses: the patient ID here, the admission date in the second form. Both inserts
    // depend on the form, so they never meet.
    if (!second) row.insert(QStringLiteral("T22"), r.patientIdText);
    for (int i = 0; i < 6; ++i) row.insert(QStringLiteral("M%1").arg(i + 1), c.history.value(i));
    if (c.nextVisit.isValid()) row.insert(QStringLiteral("T17"), second ? isoDate(c.nextVisit) : typedDate(c.nextVisit));
    // Vitals 0 to 4 land in OT3 to OT7.
    if (!second)
        for (int i = 0; i < 5; ++i) row.insert(QStringLiteral("OT%1").arg(i + 3), c.vitals.value(i));
    // The doctor by the account the visit keeps, whatever was renamed or added under his old name since.
    if (r.doctorId != 0) {
        Recordset d = companyDb.query(QStringLiteral("SELECT OM1 FROM Account WHERE AccountID = ?"), {r.doctorId});
        if (d.next()) row.insert(QStringLiteral("T34"), d.text(QStringLiteral("OM1")));
    }
    const QString two = QStringLiteral("\r\r"), one = QStringLiteral("\r");
    for (const PrescriptionLine& l : c.prescription) {
        const QString parts[] = {l.medicine, l.type, l.company, l.dosage(), numberText(l.days), quantityText(l.total), l.remarks};
        // Parts 0 to 6 go to OM1 to OM7. An empty part is added as well, because its separator
        // keeps the nth medicine at the same height in all seven columns.
        for (int i = 0; i < 7; ++i) om.add(i + 1, parts[i], two);
        // An item that cannot be loaded still prints in OM1 to OM7 from the line itself; only
        // columns 10 to 12 go without it.
        if (const auto m = loadMedicine(companyDb, l.itemId, ItemKinds::All)) {
            om.add(10, m->medicineType, two);
            om.add(11, m->saltName, two);
            om.add(12, m->remarks, two);
        }
    }
    for (const ServiceLine& sv : c.charges.services) {
        om.add(8, sv.name, one);
        om.add(9, money::text(sv.amount), one);
    }
    om.stageInto(row);
    const ReceiptAmounts& a = r.amounts;
    // The order fixes the column: subtotal is ON1 and credit is ON11.
    const double numbers[] = {a.subtotal, a.discountPercentage, a.discount, a.total, a.adjusted, a.balance,
                              a.cash,     a.card,               a.eWallet,  a.cheque, a.credit};
    for (int i = 0; i < 11; ++i) row.insert(QStringLiteral("ON%1").arg(i + 1), numbers[i]);
    // Admission and discharge are the second form's: each date formatted, each time as stored.
    if (second && c.admission.isValid()) {
        row.insert(QStringLiteral("T22"), shortDate(c.admission.date()));
        row.insert(QStringLiteral("T23"), isoDateTime(c.admission));
    }
    if (second && c.discharge.isValid()) {
        row.insert(QStringLiteral("T24"), shortDate(c.discharge.date()));
        row.insert(QStringLiteral("T25"), isoDateTime(c.discharge));
    }
    stagePrintingRows(registerDb, {row});
}

QString consultationReceiptFile() { return programFile(QStringLiteral("TestReport.rpt")); }

// The open check comes first, so a closed register is answered with false and is not queried.
bool consultationDesignsExist(Database& registerDb) { return registerDb.isOpen() && !designsOfKind(registerDb, kPatientEntry).empty(); }

void showConsultationReceipt(Database& companyDb, const LoginUser& by, bool designed, qint64 voucherId) {
    // Asked before either window is chosen, so the designed bill and the preview are both covered.
    requireRight(companyDb, RightArea::Purchase, by, RightAction::Print, QStringLiteral("print consultations"));
    if (designed) {
        // Only this path uses voucherId: the bill is looked up by it in the company's database.
        showPrintBill(storedBill(companyDb, kPatientEntry, voucherId));
        return;
    }
    previewReport(consultationReceiptFile(), 115);
}

} // namespace vantrel
