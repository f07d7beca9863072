/*
 * Turns a treatment bill, or the lines of the treatment register, into keyed rows for the report
 * layouts. For a bill, the number and the details of the patient's account go into one header map,
 * billPrintRows joins them to the lines and charges, and stagePrintingRows puts the result in the
 * register database. A saved bill is first checked against the held row and read again, then takes
 * the same path. The register's rows come from lines already read, so no database is touched for
 * them.
 */
#include "ipd/TreatmentPrint.h"

#include "opd/BillPrint.h"
#include "platform/Dates.h"
#include "platform/SharedFiles.h"
#include "printing/Staging.h"

namespace vantrel {

std::vector<QVariantMap> treatmentBillRows(Database& companyDb, const TreatmentBillInput& b, const QString& userName) {
    QVariantMap header;
    // The number as typed wins over the numeric one: a bill typed "12A" prints 12A although its
    // vchNo is 12, and an empty billNo prints 12.
    header[QStringLiteral("T10")] = b.billNo.isEmpty() ? QString::number(b.vchNo) : b.billNo;
    // The patient by his account (the one the bill charged, or the one the screen names), never by a copied name.
    if (const auto p = admittedPatient(companyDb, b.patientId)) {
        header[QStringLiteral("T1")] = p->name;
        header[QStringLiteral("T2")] = p->address;
        header[QStringLiteral("T3")] = p->mother;
        header[QStringLiteral("T4")] = p->city;
        header[QStringLiteral("T5")] = p->state;
        header[QStringLiteral("T6")] = p->ot23;
        header[QStringLiteral("T7")] = p->ot21;
        header[QStringLiteral("OT21")] = p->phone;
        header[QStringLiteral("OT22")] = p->mobile;
        header[QStringLiteral("OT23")] = p->marital;
        header[QStringLiteral("OT34")] = p->accountName;
        header[QStringLiteral("OT10")] = p->gender;
        header[QStringLiteral("OT11")] = p->age;
        header[QStringLiteral("OT12")] = p->regdNo;
        header[QStringLiteral("OT13")] = p->doctor;
        header[QStringLiteral("OT14")] = p->admitted.isValid() ? typedDate(p->admitted) : QString();
    }
    return billPrintRows(companyDb, header, b.date, b.lines, b.charges, userName,
                         {.description = QStringLiteral("OM1"), .discountAmt = QStringLiteral("T20"), .net = QStringLiteral("T21")});
}

void stageTreatmentBill(Database& registerDb, Database& companyDb, const TreatmentBillInput& bill, const QString& userName) {
    stagePrintingRows(registerDb, treatmentBillRows(companyDb, bill, userName));
}

void stageSavedTreatmentBill(Database& registerDb, Database& companyDb, const HeldRow& voucher, const QString& userName) {
    // This object lives to the end of the function, so the held check, the load and the staging
    // run while it exists.
    TempTablesWork read(companyDb);
    requireHeldToPrint(registerDb, companyDb, kVoucherRows, voucher);
    const auto saved = loadTreatmentBill(companyDb, voucher.id);
    if (!saved) throw DbError(3021, QStringLiteral("No current record."));
    stageTreatmentBill(registerDb, companyDb, *saved, userName);
}

QString treatmentBillFile() { return billLayoutFile(QStringLiteral("Treatment.rpt")); }

std::vector<QVariantMap> treatmentRegisterRows(const std::vector<TreatmentRegisterRow>& rows, const QDate& from, const QDate& to,
                                               const QVariantMap& companyHeader) {
    std::vector<QVariantMap> out;
    int n = 0;
    for (const TreatmentRegisterRow& r : rows) {
        // The row starts as a copy of the company header and its own keys are set afterwards, so
        // they replace header values of the same key.
        QVariantMap m = companyHeader;
        m[QStringLiteral("T1")] = r.date;
        m[QStringLiteral("T2")] = r.vchNo;
        m[QStringLiteral("T3")] = r.party;
        m[QStringLiteral("T4")] = r.treatment;
        m[QStringLiteral("T5")] = r.remarks;
        m[QStringLiteral("N6")] = r.amount.value();
        m[QStringLiteral("T16")] = typedDate(from) + QStringLiteral(" To ") + typedDate(to);
        // Numbers count lines, not bills: a bill of three lines takes three numbers.
        m[QStringLiteral("N1")] = ++n;
        out.push_back(m);
    }
    return out;
}

QString treatmentRegisterFile() { return reportsFile(QStringLiteral("TreatmentRegister.rpt")); }

} // namespace vantrel
