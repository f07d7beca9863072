#include "ipd/TreatmentPrint.h"

#include "clinic/ClinicScreens.h"
#include "platform/Dates.h"
#include "printing/AmountInWords.h"
#include "printing/Staging.h"

#include <QFileInfo>

namespace vantrel {

std::vector<QVariantMap> treatmentBillRows(Database& companyDb, const TreatmentBillInput& b, const QString& userName) {
    const BillTotals t = billTotals(b.lines, b.charges);
    QVariantMap common;
    common[QStringLiteral("FromDate")] = isoDate(b.date);
    common[QStringLiteral("T9")] = typedDate(b.date);
    common[QStringLiteral("T10")] = b.billNo.isEmpty() ? QString::number(b.vchNo) : b.billNo;
    common[QStringLiteral("T30")] = amountText(t.bill);
    common[QStringLiteral("M7")] = AmountInWords(t.bill);
    if (const auto p = findAdmittedPatient(companyDb, b.patientName)) {
        common[QStringLiteral("T1")] = p->name;
        common[QStringLiteral("T2")] = p->address;
        common[QStringLiteral("T3")] = p->mother;
        common[QStringLiteral("T4")] = p->city;
        common[QStringLiteral("T5")] = p->state;
        common[QStringLiteral("OT22")] = p->mobile;
        common[QStringLiteral("OT23")] = p->marital;
        common[QStringLiteral("OT34")] = p->accountName;
        common[QStringLiteral("OT10")] = p->gender;
        common[QStringLiteral("OT11")] = p->age;
        common[QStringLiteral("OT12")] = p->regdNo;
        common[QStringLiteral("OT13")] = p->doctor;
        common[QStringLiteral("OT14")] = p->admitted.isValid() ? typedDate(p->admitted) : QString();
    }
    const QVariantMap company = readCompanyRow(companyDb);
    const QStringList companyCols{QStringLiteral("CompanyName"), QStringLiteral("address"),  QStringLiteral("Address2"),
                                  QStringLiteral("city"),        QStringLiteral("phone"),    QStringLiteral("mobile"),
                                  QStringLiteral("EnableSED"),   QStringLiteral("DutyType"), QStringLiteral("ITPAN"),
                                  QStringLiteral("email")};
    for (int i = 0; i < companyCols.size(); ++i) common[QStringLiteral("C%1").arg(i + 1)] = company.value(companyCols.at(i)).toString();
    common[QStringLiteral("C11")] = userName;
    QString names, amounts;
    for (const BillCharge& c : b.charges) {
        names += QStringLiteral("\r(%1) %2").arg(c.type, c.name);
        amounts += QLatin1Char('\r') + amountText(c.amount);
    }
    if (!b.charges.empty()) {
        common[QStringLiteral("M2")] = names;
        common[QStringLiteral("M3")] = amounts;
    }
    std::vector<QVariantMap> rows;
    int n = 0;
    for (const BillLine& l : b.lines) {
        QVariantMap r = common;
        r[QStringLiteral("N1")] = ++n;
        r[QStringLiteral("T15")] = l.itemName;
        r[QStringLiteral("OM1")] = l.description;
        r[QStringLiteral("T16")] = plainNumber(l.qty);
        r[QStringLiteral("T17")] = plainNumber(l.price);
        r[QStringLiteral("T18")] = plainNumber(l.basic);
        r[QStringLiteral("T19")] = plainNumber(l.discountRate);
        r[QStringLiteral("T20")] = plainNumber(l.discountAmt);
        r[QStringLiteral("T21")] = plainNumber(l.net);
        rows.push_back(r);
    }
    return rows;
}

void stageTreatmentBill(Database& registerDb, Database& companyDb, const TreatmentBillInput& bill, const QString& userName) {
    stagePrintingRows(registerDb, treatmentBillRows(companyDb, bill, userName));
}

QString treatmentBillFile() {
    const QString own = programFile(QStringLiteral("Treatment.rpt"));
    return QFileInfo::exists(own) ? own : reportsFile(QStringLiteral("Treatment.rpt"));
}

std::vector<QVariantMap> treatmentRegisterRows(const std::vector<TreatmentRegisterRow>& rows, const QDate& from, const QDate& to,
                                               const QVariantMap& companyHeader) {
    std::vector<QVariantMap> out;
    int n = 0;
    for (const TreatmentRegisterRow& r : rows) {
        QVariantMap m = companyHeader;
        m[QStringLiteral("T1")] = r.date;
        m[QStringLiteral("T2")] = r.vchNo;
        m[QStringLiteral("T3")] = r.party;
        m[QStringLiteral("T4")] = r.treatment;
        m[QStringLiteral("T5")] = r.remarks;
        m[QStringLiteral("N6")] = r.amount;
        m[QStringLiteral("T16")] = typedDate(from) + QStringLiteral(" To ") + typedDate(to);
        m[QStringLiteral("N1")] = ++n;
        out.push_back(m);
    }
    return out;
}

QString treatmentRegisterFile() { return reportsFile(QStringLiteral("TreatmentRegister.rpt")); }

} // namespace vantrel
