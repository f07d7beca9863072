/*
 * Turns a discharge into rows for the printed slip, the shown list into rows for the printed book,
 * and a period of stored discharges into a workbook. The slip and book builders start each row
 * from a set of common values and add that line's own under short field names such as T1 or N1.
 * Slip rows are staged in the register database once the company row is known to exist; a saved
 * discharge is first checked against the held row and loaded again. The workbook runs its own
 * query.
 */
#include "ipd/DischargePrint.h"

#include "accounts/AccountMaster.h"
#include "clinic/ClinicScreens.h"
#include "common/VoucherColumns.h"
#include "ipd/PatientLists.h"
#include "ipd/Treatment.h"
#include "opd/BillPrint.h"
#include "platform/Dates.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "platform/SharedFiles.h"
#include "printing/AmountInWords.h"
#include "printing/Designs.h"
#include "printing/Staging.h"


namespace vantrel {

// Fills `common` once, then copies it for each bill line, so a discharge with no lines gives no
// rows at all, whatever its amounts. The debit, credit, net and receipt are taken as they stand in
// `in`, not worked out again.
std::vector<QVariantMap> dischargeSlipRows(Database& companyDb, const DischargeInput& in, double days) {
    const DischargePayments& p = in.pay;
    QVariantMap common = companyHeader(readCompanyRow(companyDb));
    common[QStringLiteral("T1")] = in.patientName;
    // The patient's own account: the one the discharge posted to, or the one the screen loaded.
    Recordset rs = companyDb.query(QStringLiteral("SELECT * FROM Account WHERE AccountID = ?"), {in.patientId});
    // When the account is not found these fields are skipped, and the slip still carries T1 and
    // the settlement from `in`.
    if (rs.next()) {
        namespace slipPatientCol = voucherColumns::admittedPatient;
        const auto t = [&](const char* col) { return rs.text(QLatin1String(col)); };
        common[QStringLiteral("T2")] = t("PrintName");
        common[QStringLiteral("T3")] = t("address");
        common[QStringLiteral("T4")] = rs.text(slipPatientCol::Mother);
        common[QStringLiteral("T5")] = t("city");
        common[QStringLiteral("T6")] = t("State");
        common[QStringLiteral("T7")] = t("mobile");
        common[QStringLiteral("T24")] = rs.text(slipPatientCol::Father);
        const QString regd = rs.isNull(QStringLiteral("RegdNo")) ? QString() : numberText(rs.number(QStringLiteral("RegdNo")));
        // A patient without a RegdNo prints as "0" in T8, while OT12 keeps the empty text.
        common[QStringLiteral("T8")] = regd.isEmpty() ? QStringLiteral("0") : regd;
        common[QStringLiteral("T9")] = typedDate(rs.date(slipPatientCol::AdmitDate));
        common[QStringLiteral("T30")] = rs.text(slipPatientCol::AdmitTime);
        common[QStringLiteral("T10")] = t("BedName");
        common[QStringLiteral("T11")] = t("WardName");
        common[QStringLiteral("T12")] = t("DoctorName");
        common[QStringLiteral("T13")] = t("ServiceName");
        common[QStringLiteral("T14")] = t("PayeeName");
        common[QStringLiteral("T32")] = rs.text(slipPatientCol::CardNo);
        common[QStringLiteral("T34")] = rs.text(slipPatientCol::RefBy);
        common[QStringLiteral("OT10")] = rs.text(slipPatientCol::Gender);
        common[QStringLiteral("OT11")] = rs.text(slipPatientCol::Age);
        common[QStringLiteral("OT12")] = regd;
    }
    common[QStringLiteral("T22")] = QString::number(in.vchNo);
    common[QStringLiteral("T23")] = shortDate(in.date);
    common[QStringLiteral("T31")] = in.time;
    common[QStringLiteral("M1")] = in.narration;
    // M7 is not set for a zero or negative receipt, so a slip with nothing received gets no amount
    // in words.
    if (in.receipt > 0) common[QStringLiteral("M7")] = AmountInWords(in.receipt);
    common[QStringLiteral("ON1")] = in.debit;
    common[QStringLiteral("ON2")] = in.credit;
    common[QStringLiteral("ON3")] = in.balance;
    common[QStringLiteral("ON4")] = in.discount;
    common[QStringLiteral("ON5")] = in.net;
    common[QStringLiteral("ON6")] = in.receipt;
    common[QStringLiteral("ON7")] = days;
    common[QStringLiteral("ON12")] = p.cash;
    common[QStringLiteral("ON13")] = p.card1;
    common[QStringLiteral("ON14")] = p.card2;
    common[QStringLiteral("ON15")] = p.eWallet;
    common[QStringLiteral("ON16")] = p.cheque;
    std::vector<QVariantMap> rows;
    int n = 0;
    for (const RunningBillLine& l : in.lines) {
        // Each row repeats the common values, so the header and the totals can be read from any
        // one of them; N1 numbers the rows from 1 in the order of in.lines.
        QVariantMap r = common;
        r[QStringLiteral("N1")] = ++n;
        r[QStringLiteral("T15")] = typedDate(l.date);
        r[QStringLiteral("T16")] = QString::number(l.vchNo);
        r[QStringLiteral("T17")] = l.item;
        r[QStringLiteral("T18")] = l.description;
        r[QStringLiteral("T19")] = numberText(l.qty);
        r[QStringLiteral("T20")] = numberText(l.price);
        r[QStringLiteral("T21")] = numberText(l.amount);
        rows.push_back(r);
    }
    return rows;
}

void stageDischargeSlip(Database& registerDb, Database& companyDb, const DischargeInput& in, double days) {
    // The company row is demanded only when there is a line to print; with no lines the staging
    // call is still made, with an empty list.
    if (!in.lines.empty()) requireCompanyRow(registerDb, companyDb);
    stagePrintingRows(registerDb, dischargeSlipRows(companyDb, in, days));
}

void stageSavedDischargeSlip(Database& registerDb, Database& companyDb, const HeldRow& voucher) {
    TempTablesWork read(companyDb);
    // The check comes before the load, so the slip is built only once the discharge is known to be
    // the one the screen holds.
    requireHeldToPrint(registerDb, companyDb, kVoucherRows, voucher);
    const auto saved = loadDischarge(companyDb, voucher.id);
    if (!saved) throw DbError(3021, QStringLiteral("No current record."));
    // daysTo counts the nights: admitted on 3 March and discharged on 8 March gives 5, and the
    // same day gives 0. Without a valid admission date the stay is 0 too.
    stageDischargeSlip(registerDb, companyDb, *saved, saved->admitted.isValid() ? saved->admitted.daysTo(saved->date) : 0);
}

void requireCompanyRow(Database& registerDb, Database& companyDb) {
    if (!readCompanyRow(companyDb).isEmpty()) return;
    // No slip or list is printed without the clinic's own header: the staging is left empty.
    stagePrintingRows(registerDb, {});
    throw DbError(3021, QStringLiteral("No current record."));
}

QString dischargeSlipFile() { return billLayoutFile(QStringLiteral("DischargeSlip.rpt")); }

bool dischargeSlipDesigned(Database& registerDb) {
    // Designs that cannot be looked for leave the choice to the design window.
    try {
        // A closed register answers true without a look-up; only an open one with no design of
        // this kind gives false.
        return !registerDb.isOpen() || !designsOfKind(registerDb, QStringLiteral("Discharge Entry")).empty();
    } catch (const std::exception&) {
        logCaught(QStringLiteral("discharge: the slip's designs"));
        return true;
    }
}

std::vector<QVariantMap> dischargeBookRows(const std::vector<QStringList>& shown, const QDate& from, const QDate& to,
                                           const QVariantMap& companyHeader) {
    std::vector<QVariantMap> out;
    int n = 0;
    for (const QStringList& r : shown) {
        // Rows with fewer than 12 texts are dropped, because indexes up to 11 are read below; they
        // take no serial number.
        if (r.size() < 12) continue;
        QVariantMap m = companyHeader;
        // The list's columns but its hidden voucher id: Date, No., AccountID, Pat.ID, Name, City, Mobile, DoctorName.
        const int texts[] = {0, 2, 3, 4, 5, 6, 7, 8};
        // Index 1, the hidden id, is passed over: T1 comes from text 0, T2 from text 2, and so on
        // to T8 from text 8.
        for (int i = 0; i < 8; ++i) m[QStringLiteral("T%1").arg(i + 1)] = r.at(texts[i]);
        m[QStringLiteral("N9")] = Val(r.at(9));
        m[QStringLiteral("N10")] = Val(r.at(10));
        m[QStringLiteral("N11")] = Val(r.at(11));
        m[QStringLiteral("T16")] = QStringLiteral("DISCHARGE BOOK");
        m[QStringLiteral("T17")] = QStringLiteral("FROM ") + typedDate(from) + QStringLiteral(" To ") + typedDate(to);
        m[QStringLiteral("N1")] = ++n;
        out.push_back(m);
    }
    return out;
}

QString dischargeBookFile() { return reportsFile(QStringLiteral("DischargeList.rpt")); }

namespace {

// Columns 26 to 31: the settlement's amounts.
const std::vector<SheetField> kSettlementFields{
    {"Total Dr. Amt", QStringLiteral("VDebit"), SheetCellKind::Number, true},
    {"Total Cr. Amt", QStringLiteral("VCredit"), SheetCellKind::Number, true},
    {"Balance", QStringLiteral("VBalance"), SheetCellKind::Number, true},
    {"Discount", QStringLiteral("MarginDiscount"), SheetCellKind::Number, true},
    {"Net Balance", QStringLiteral("VNet"), SheetCellKind::Number, true},
    {"Rect Amt", QStringLiteral("VRect"), SheetCellKind::Number, true}};

// The order must match the cells dischargeSheetRows writes: four fixed columns, the patient fields
// in 5 to 25, the settlement amounts, then Remarks as column 32. A column added here needs its
// value at the same place there.
std::vector<SheetColumn> dischargeSheetColumns() {
    const QString shortDate = QStringLiteral("dd-mmm-yy");
    std::vector<SheetColumn> out{{QStringLiteral("Sr. No"), SheetCellKind::Number, {}},
                                 {QStringLiteral("Discharge Date"), SheetCellKind::Date, shortDate},
                                 {QStringLiteral("Discharge Time"), SheetCellKind::Text, {}},
                                 {QStringLiteral("Admit Date"), SheetCellKind::Date, shortDate}};
    addSheetColumns(out, patientSheetFields());
    addSheetColumns(out, kSettlementFields);
    out.push_back({QStringLiteral("Remarks"), SheetCellKind::Text, {}});
    return out;
}

std::vector<QVariantList> dischargeSheetRows(Database& db, const QDate& from, const QDate& to) {
    namespace col = voucherColumns::discharge;
    namespace sheetPatientCol = voucherColumns::admittedPatient;
    // Column names cannot be bound as parameters, so they go into the text as %1 to %17, in the
    // order of the arguments to arg; the kind and the two dates are bound. Aliases such as VDebit
    // give the voucher's columns the names kSettlementFields reads. Both end dates are included,
    // and the LEFT JOIN keeps a discharge whose account row is missing.
    Recordset rs = db.query(QStringLiteral(
        "SELECT v.EntryDate, v.%1 AS VTime, v.%2 AS VAdmit, v.%3 AS VDebit, v.%4 AS VCredit, v.%5 AS VBalance, v.MarginDiscount,"
        " v.%6 AS VNet, v.%7 AS VRect, v.LongNarration, a.AccountID AS Aid, a.RegdNo, a.PrintName, a.%8, a.%9, a.address,"
        " a.city, a.State, a.%10, a.%11, a.mobile, a.%12, a.DoctorName, a.%13, a.%14, a.%15, a.WardName, a.BedName, a.PayeeName,"
        " a.%16, a.ServiceName, a.%17 FROM Voucher v LEFT JOIN Account a ON a.AccountID = v.AccountID"
        " WHERE v.TransactionType = ? AND v.EntryDate >= ? AND v.EntryDate <= ? ORDER BY v.EntryDate, v.VchNo")
            .arg(col::Time, col::AdmissionDate, col::Debit, col::Credit, col::Balance, col::Net, col::Receipt, sheetPatientCol::Father,
                 sheetPatientCol::Mother, sheetPatientCol::Gender, sheetPatientCol::Age, sheetPatientCol::RefBy, sheetPatientCol::BloodGroup,
                 sheetPatientCol::BloodPressure, sheetPatientCol::AdharCardNo, sheetPatientCol::CardNo, sheetPatientCol::Amount),
        {kDischargeKind, isoDate(from), isoDate(to)});
    // An invalid date becomes an empty QVariant, so the cell gets no value instead of an invalid
    // date.
    const auto date = [&](const char* c) {
        const QDate d = rs.date(QLatin1String(c));
        return d.isValid() ? QVariant(d) : QVariant();
    };
    std::vector<QVariantList> out;
    int serial = 0;
    while (rs.next()) {
        QVariantList row{++serial, date("EntryDate"), rs.text(QStringLiteral("VTime")), date("VAdmit")};
        // A settlement whose patient account is gone leaves the patient's columns empty.
        addSheetValues(row, rs, patientSheetFields(), !rs.isNull(QStringLiteral("Aid")));
        // The field names are aliases or columns of the SELECT above, so a new settlement field
        // must be added in both places.
        for (const SheetField& f : kSettlementFields) row << rs.amount(f.field).value();
        row << rs.text(QStringLiteral("LongNarration"));
        out.push_back(row);
    }
    return out;
}

} // namespace

void exportDischargeSheet(Database& db, const QDate& from, const QDate& to, const QString& company, const QString& path) {
    writeRegisterSheet(path, company, QStringLiteral("DISCHARGE BOOK"), from, to, dischargeSheetColumns(), dischargeSheetRows(db, from, to));
}

} // namespace vantrel
