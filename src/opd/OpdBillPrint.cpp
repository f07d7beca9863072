#include "opd/OpdBillPrint.h"

#include "clinic/ClinicScreens.h"
#include "printing/AmountInWords.h"
#include "printing/Staging.h"
#include "platform/Dates.h"

#include <QFileInfo>

namespace vantrel {

std::vector<QVariantMap> opdBillPrintRows(Database& companyDb, const OpdBillInput& b, const QString& userName) {
    const BillTotals t = billTotals(b.lines, b.charges);
    QVariantMap common;
    common[QStringLiteral("FromDate")] = isoDate(b.date);
    common[QStringLiteral("T1")] = b.patientName;
    common[QStringLiteral("T2")] = b.guardian;
    common[QStringLiteral("T3")] = b.address;
    common[QStringLiteral("T4")] = b.age;
    common[QStringLiteral("T5")] = b.gender;
    common[QStringLiteral("T6")] = b.bloodGroup;
    common[QStringLiteral("T7")] = b.paymentMode;
    common[QStringLiteral("T8")] = b.doctorName;
    common[QStringLiteral("T9")] = typedDate(b.date);
    common[QStringLiteral("T10")] = b.billNo;
    common[QStringLiteral("T11")] = b.patientId;
    common[QStringLiteral("T30")] = amountText(t.bill);
    common[QStringLiteral("N5")] = t.bill;
    common[QStringLiteral("N6")] = t.basic;
    common[QStringLiteral("N7")] = t.discount;
    common[QStringLiteral("N8")] = t.charges;
    for (int i = 0; i < 10; ++i) common[QStringLiteral("T%1").arg(20 + i)] = b.additional.value(i);
    common[QStringLiteral("T61")] = userName;
    common[QStringLiteral("M7")] = AmountInWords(t.bill);
    const QVariantMap company = readCompanyRow(companyDb);
    const QStringList companyCols{QStringLiteral("CompanyName"), QStringLiteral("address"), QStringLiteral("Address2"),
                                  QStringLiteral("city"),        QStringLiteral("phone"),   QStringLiteral("mobile"),
                                  QStringLiteral("EnableSED"),   QStringLiteral("DutyType"), QStringLiteral("ITPAN"),
                                  QStringLiteral("email")};
    for (int i = 0; i < companyCols.size(); ++i)
        common[QStringLiteral("C%1").arg(i + 1)] = company.value(companyCols.at(i)).toString();
    common[QStringLiteral("C11")] = userName;
    if (!b.patientId.isEmpty()) {
        Recordset visit = companyDb.query(QStringLiteral("SELECT ContactNo1, OT1, OT2, OM1 FROM Voucher WHERE SupplierName = ?"
                                                         " ORDER BY VoucherID LIMIT 1"),
                                          {b.patientId});
        if (visit.next()) {
            common[QStringLiteral("OT2")] = visit.text(QStringLiteral("ContactNo1"));
            common[QStringLiteral("OT3")] = visit.text(QStringLiteral("OT1"));
            common[QStringLiteral("OT4")] = visit.text(QStringLiteral("OT2"));
            common[QStringLiteral("OM1")] = visit.text(QStringLiteral("OM1"));
        }
    }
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
        r[QStringLiteral("OT10")] = l.description;
        r[QStringLiteral("T16")] = plainNumber(l.qty);
        r[QStringLiteral("T17")] = plainNumber(l.price);
        r[QStringLiteral("T18")] = plainNumber(l.basic);
        r[QStringLiteral("T19")] = plainNumber(l.discountRate);
        r[QStringLiteral("OT11")] = plainNumber(l.discountAmt);
        r[QStringLiteral("OT12")] = plainNumber(l.net);
        rows.push_back(r);
    }
    return rows;
}

void stageOpdBill(Database& registerDb, Database& companyDb, const OpdBillInput& bill, const QString& userName) {
    stagePrintingRows(registerDb, opdBillPrintRows(companyDb, bill, userName));
}

QString opdBillReportPath() {
    const QString own = programFile(QStringLiteral("OPD Bill.rpt"));
    return QFileInfo::exists(own) ? own : reportsFile(QStringLiteral("OPD Bill.rpt"));
}

} // namespace vantrel
