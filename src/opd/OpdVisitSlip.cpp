#include "opd/OpdVisitSlip.h"

#include "common/Dialogs.h"
#include "common/Screens.h"
#include "printing/BillValues.h"
#include "printing/Designs.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "printing/frmPrintBill.h"

namespace vantrel {

QVariantMap opdSlipRow(Database& companyDb, qint64 voucherId) {
    Recordset rs = companyDb.query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ? AND TransactionType = 'OPD Entry'"), {voucherId});
    if (!rs.next()) return {};
    QVariantMap row = companyHeader(readCompanyRow(companyDb));
    auto t = [&](const char* staged, const char* column) { row.insert(QLatin1String(staged), rs.text(QLatin1String(column))); };
    auto n = [&](const char* staged, const char* column) { row.insert(QLatin1String(staged), rs.number(QLatin1String(column))); };
    row.insert(QStringLiteral("T1"), rs.date(QStringLiteral("EntryDate")));
    n("N1", "VchNo");
    n("N2", "ON1");
    t("T2", "SaleTypeName");
    t("T3", "SupplierName");
    t("T4", "OT1");
    t("T5", "PatientName");
    t("T6", "OT2");
    t("T7", "FatherName");
    t("T8", "address");
    t("T9", "city");
    t("T10", "ContactNo1");
    t("T11", "Age");
    t("T12", "Year");
    t("T13", "Gender");
    t("T14", "DoctorName");
    t("T15", "AccountName");
    t("T16", "OM1");
    t("T17", "OM2");
    t("T18", "OT8");
    t("T19", "BloodGroup");
    row.insert(QStringLiteral("T20"), rs.date(QStringLiteral("DueDate")));
    t("T21", "OT3");
    t("T22", "OT4");
    t("T23", "OT5");
    t("T24", "OT6");
    t("T25", "OT7");
    t("T26", "UserName");
    n("N3", "BasicAmount");
    n("N4", "MarginDiscount");
    n("N5", "TotalAmount");
    return row;
}

void stageOpdSlip(Database& companyDb, Database& registerDb, qint64 voucherId) {
    const QVariantMap row = opdSlipRow(companyDb, voucherId);
    stagePrintingRows(registerDb, row.isEmpty() ? std::vector<QVariantMap>{} : std::vector<QVariantMap>{row});
}

int stageOpdRegister(Database& companyDb, Database& registerDb, const QDate& from, const QDate& to, const OpdListFilter& filter) {
    const QVariantMap header = companyHeader(readCompanyRow(companyDb));
    std::vector<QVariantMap> rows;
    for (const OpdVisitRow& r : opdVisits(companyDb, from, to, filter)) {
        QVariantMap row = header;
        row.insert(QStringLiteral("T1"), r.date);
        row.insert(QStringLiteral("N1"), r.vchNo);
        row.insert(QStringLiteral("N2"), r.opdNo);
        row.insert(QStringLiteral("T2"), r.series.toString());
        row.insert(QStringLiteral("T3"), r.patientId.toString());
        row.insert(QStringLiteral("T5"), r.patientName.toString());
        row.insert(QStringLiteral("T7"), r.guardianName.toString());
        row.insert(QStringLiteral("T10"), r.mobile.toString());
        row.insert(QStringLiteral("T14"), r.doctor.toString());
        row.insert(QStringLiteral("T15"), r.paymentMode.toString());
        row.insert(QStringLiteral("T16"), QStringLiteral("O.P.D Register"));
        row.insert(QStringLiteral("T17"), QStringLiteral("From %1 To %2").arg(from.toString(QStringLiteral("dd-MM-yyyy")), to.toString(QStringLiteral("dd-MM-yyyy"))));
        row.insert(QStringLiteral("N3"), r.fee);
        row.insert(QStringLiteral("N4"), r.discount);
        row.insert(QStringLiteral("N5"), r.amount);
        rows.push_back(std::move(row));
    }
    stagePrintingRows(registerDb, rows);
    return int(rows.size());
}

void offerOpdSlip(Database& companyDb, Database& registerDb) {
    const QString choice = companyDb.scalar(QStringLiteral("SELECT AskForBillPrinting FROM Options LIMIT 1")).toString();
    if (choice.isEmpty() || choice == QLatin1String("Dont Print")) return;
    if (!askYesNo(QStringLiteral("Receipt Preview"), QStringLiteral("Do you want to Print"))) return;
    if (choice != QLatin1String("Ask then Preview")) {
        printReportNow(reportsFile(kOpdSlipReport));
    } else if (!designsOfKind(registerDb, QStringLiteral("OPD")).empty()) {
        PrintDocumentType = QStringLiteral("OPD");
        Screens::get<frmPrintBill>()->loadformat();
    } else {
        previewReport(reportsFile(kOpdSlipReport), frmPrint1::ZoomDefault);
    }
}

} // namespace vantrel
