/*
 * Turns admissions into print rows and an exported sheet. For a slip, an entry and the company row
 * are merged into one map of layout keys and staged in the register database; a saved admission is
 * first checked against the held rows and loaded again. The register takes two steps: a query
 * returns typed rows for a date range, and the staging step receives rows of text that the caller
 * has already laid out. The sheet export runs its own query over the same patient group and range,
 * with one field table giving both its headings and its cells.
 */
#include "ipd/AdmissionPrint.h"

#include "common/VoucherColumns.h"
#include "ipd/PatientLists.h"
#include "opd/BillPrint.h"
#include "platform/Dates.h"
#include "platform/Numbers.h"
#include "platform/SharedFiles.h"
#include "printing/Staging.h"


namespace vantrel {

// Builds the slip's single row from the entry as passed: company cells go under C keys and
// admission values under T, OT, ON and OM keys. Nothing is read from a database here, so an entry
// that is not yet saved can be printed too, with whatever voucherId it holds.
QVariantMap admissionSlipRow(const AdmissionEntry& e, const QVariantMap& companyRow) {
    const auto company = [&](const char* column) {
        // QVariantMap keys are case-sensitive, so the map is scanned instead of looked up: "City"
        // in the row still answers for "city". A column that is absent gives an empty string, not
        // an error.
        for (auto it = companyRow.constBegin(); it != companyRow.constEnd(); ++it)
            if (it.key().compare(QLatin1String(column), Qt::CaseInsensitive) == 0) return it.value().toString();
        return QString();
    };
    QVariantMap r;
    // The position decides the key: CompanyName becomes C1, Address2 becomes C3 and SubName C11.
    // Inserting a name in the middle shifts every later C key, and the loop's bound of 11 must
    // follow the length of this array.
    const char* header[] = {"CompanyName", "address", "Address2", "city",  "phone",  "mobile",
                            "EnableSED",   "DutyType", "ITPAN",   "email", "SubName"};
    for (int i = 0; i < 11; ++i) r.insert(QStringLiteral("C%1").arg(i + 1), company(header[i]));
    r.insert(QStringLiteral("T1"), admissionAccountName(e.regdNoText, e.name));
    r.insert(QStringLiteral("T2"), shortDate(e.date));
    r.insert(QStringLiteral("T3"), e.time);
    // T1 carries the registration number as typed, inside the account name; here the text is
    // converted to a number and back, so the two can differ in form.
    r.insert(QStringLiteral("T4"), numberText(Val(e.regdNoText)));
    r.insert(QStringLiteral("T5"), e.name);
    r.insert(QStringLiteral("T6"), e.address);
    r.insert(QStringLiteral("T7"), e.father);
    r.insert(QStringLiteral("T8"), e.mother);
    r.insert(QStringLiteral("T9"), e.city);
    r.insert(QStringLiteral("T10"), e.state);
    r.insert(QStringLiteral("T11"), e.mobile);
    r.insert(QStringLiteral("T12"), e.marital);
    r.insert(QStringLiteral("T13"), e.refBy);
    r.insert(QStringLiteral("T14"), e.doctor.name);
    r.insert(QStringLiteral("T15"), e.bloodGroup);
    r.insert(QStringLiteral("OT3"), e.bp);
    r.insert(QStringLiteral("OT4"), e.adharCardNo);
    r.insert(QStringLiteral("OT5"), e.cardNo);
    r.insert(QStringLiteral("OT6"), e.gender);
    r.insert(QStringLiteral("OT7"), e.age);
    r.insert(QStringLiteral("OT8"), e.ward.name);
    r.insert(QStringLiteral("OT9"), e.bed.name);
    r.insert(QStringLiteral("OT10"), e.treatmentBy.name);
    r.insert(QStringLiteral("OT11"), e.package.name);
    r.insert(QStringLiteral("OT12"), e.weight);
    // The amounts go in as the entry's own doubles, not as text, and are not recomputed, so the
    // slip shows what the entry holds.
    r.insert(QStringLiteral("ON1"), e.amount);
    r.insert(QStringLiteral("ON2"), e.discountPercent);
    r.insert(QStringLiteral("ON3"), e.discountAmount);
    r.insert(QStringLiteral("ON4"), e.net);
    r.insert(QStringLiteral("ON5"), e.advance);
    r.insert(QStringLiteral("ON6"), e.balance);
    r.insert(QStringLiteral("ON7"), static_cast<double>(e.voucherId));
    r.insert(QStringLiteral("OM1"), e.notes);
    return r;
}

// Reads the company row that heads a print. When it is empty, an empty row list is staged and
// error 3021 is thrown, so a caller never goes on with a blank heading.
QVariantMap companyRowToPrint(Database& registerDb, Database& companyDb) {
    QVariantMap row = readCompanyRow(companyDb);
    if (row.isEmpty()) {
        stagePrintingRows(registerDb, {});
        throw DbError(3021, QStringLiteral("No current record."));
    }
    return row;
}

// The company row is fetched while the argument is being built, so its failure leaves this
// function before the slip itself is staged.
void stageAdmissionSlip(Database& registerDb, Database& companyDb, const AdmissionEntry& e) {
    stagePrintingRows(registerDb, {admissionSlipRow(e, companyRowToPrint(registerDb, companyDb))});
}

// Prints what is stored, not what the screen holds: both held rows must pass their checks, then
// the admission is loaded by account id and staged. The order matters, since loading first could
// put on paper a record the checks would have refused.
void stageSavedAdmissionSlip(Database& registerDb, Database& companyDb, const HeldRow& account, const HeldRow& voucher) {
    TempTablesWork read(companyDb);
    // In the order its save checks them.
    requireHeldToPrint(registerDb, companyDb, kVoucherRows, voucher);
    requireHeldToPrint(registerDb, companyDb, kAccountRows, account);
    const auto saved = loadAdmission(companyDb, account.id);
    // The loader returns nullopt when there is no such patient account; this must be caught before
    // the dereference below.
    if (!saved) throw DbError(3021, QStringLiteral("No current record."));
    stageAdmissionSlip(registerDb, companyDb, *saved);
}

QString admissionSlipFile() { return billLayoutFile(QStringLiteral("Admission.rpt")); }

QStringList admissionSearchFields() {
    return {QStringLiteral("Full Name"),     QStringLiteral("Company"),    QStringLiteral("Business Source"), QStringLiteral("Booking No."),
            QStringLiteral("Contact No."),   QStringLiteral("City"),       QStringLiteral("State"),           QStringLiteral("Email"),
            QStringLiteral("Package"),       QStringLiteral("Room Type"),  QStringLiteral("Room No."),        QStringLiteral("Document Type"),
            QStringLiteral("Department"),    QStringLiteral("Designation"), QStringLiteral("UserName")};
}

// Lists the patient group's accounts admitted from one day to the other, both included. Column
// names are put into the text by arg, while the group and the dates are bound in the order of the
// question marks.
std::vector<AdmissionListRow> admissionRegister(Database& db, const QDate& from, const QDate& to, AdmissionOrder order) {
    namespace registerCol = voucherColumns::admittedPatient;
    QString sql = QStringLiteral("SELECT AccountID, %1, RegdNo, PrintName, city, mobile, ServiceName, WardName, BedName, %2, %3, %4"
                                 " FROM Account WHERE AccountsGroupID = ? AND %1 >= ? AND %1 <= ?")
                      .arg(registerCol::AdmitDate, registerCol::Net, registerCol::Advance, registerCol::Balance);
    // The bounds are compared as text. With a last day of 2024-03-31 the upper bound is
    // "2024-03-31 99", which sorts after "2024-03-31 18:30:00", so a value with a time on the last
    // day is kept. Without the suffix it would drop out.
    const Params p{kPatientGroup, isoDate(from), isoDate(to) + QStringLiteral(" 99")};
    // AccountID breaks ties, so accounts with the same number or admission date come out in the
    // same order on each run.
    sql += order == AdmissionOrder::ByRegdNo ? QStringLiteral(" ORDER BY RegdNo, AccountID")
                                             : QStringLiteral(" ORDER BY %1, AccountID").arg(registerCol::AdmitDate);
    std::vector<AdmissionListRow> out;
    Recordset rs = db.query(sql, p);
    while (rs.next()) {
        AdmissionListRow r;
        r.accountId = rs.integer(QStringLiteral("AccountID"));
        r.date = rs.date(registerCol::AdmitDate);
        r.regdNo = rs.number(QStringLiteral("RegdNo"));
        r.name = rs.text(QStringLiteral("PrintName"));
        r.city = rs.text(QStringLiteral("city"));
        r.mobile = rs.text(QStringLiteral("mobile"));
        r.package = rs.text(QStringLiteral("ServiceName"));
        r.ward = rs.text(QStringLiteral("WardName"));
        r.bed = rs.text(QStringLiteral("BedName"));
        r.net = rs.amount(registerCol::Net);
        r.advance = rs.amount(registerCol::Advance);
        r.balance = rs.amount(registerCol::Balance);
        out.push_back(r);
    }
    return out;
}

void stageAdmissionRegister(Database& registerDb, const std::vector<QStringList>& shown, const QDate& from, const QDate& to,
                            const QVariantMap& companyHeader) {
    // The company and the titles are staged once for the whole print.
    QVariantMap header = companyHeader;
    header.insert(QStringLiteral("T16"), QStringLiteral("RESERVATION LIST"));
    header.insert(QStringLiteral("T17"), QStringLiteral("FROM ") + typedDate(from) + QStringLiteral(" To ") + typedDate(to));
    // The callback gets a zero-based index, so the first row is printed with N1 = 1. The serial
    // follows the order of the rows passed in.
    stagePrintingRows(registerDb, header, shown.size(), [&](size_t n) {
        const QStringList& r = shown[n];
        QVariantMap m;
        // At most eleven cells are taken, which keeps the row's keys T1 to T11 clear of the
        // header's T16 and T17. A row of nine cells fills T1 to T9 and leaves T10 and T11 out.
        for (int i = 0; i < 11 && i < r.size(); ++i) m.insert(QStringLiteral("T%1").arg(i + 1), r.at(i));
        m.insert(QStringLiteral("N1"), static_cast<qint64>(n + 1));
        return m;
    });
}

QString admissionRegisterFile() { return reportsFile(QStringLiteral("WalkInList.rpt")); }

namespace {

// Columns C to AC: the patient, then the admission's amounts and its status.
const std::vector<SheetField>& admissionFields() {
    // Built once, on first use, and then shared by the headings, the SELECT list and the cell
    // values. A field added here reaches all three in the same position.
    static const std::vector<SheetField> fields = [] {
        std::vector<SheetField> f = patientSheetFields();
        namespace sheetAdmissionCol = voucherColumns::admittedPatient;
        f.insert(f.end(), {{"Discount [%]", sheetAdmissionCol::DiscountPercent, SheetCellKind::Number},
                           {"Discount Amt", sheetAdmissionCol::DiscountAmount, SheetCellKind::Number, true},
                           {"Net Bill Amt.", sheetAdmissionCol::Net, SheetCellKind::Number, true},
                           {"Advance", sheetAdmissionCol::Advance, SheetCellKind::Number, true},
                           {"Balance Amt", sheetAdmissionCol::Balance, SheetCellKind::Number, true},
                           {"Status", QStringLiteral("Status")}});
        return f;
    }();
    return fields;
}

std::vector<SheetColumn> admissionSheetColumns() {
    // These two leading columns are not in the field table; admissionSheetRows must start each row
    // with the same two values, or the cells shift against their headings.
    std::vector<SheetColumn> out{{QStringLiteral("Sr. No"), SheetCellKind::Number, {}},
                                 {QStringLiteral("Date"), SheetCellKind::Date, QStringLiteral("dd-mmm-yy")}};
    addSheetColumns(out, admissionFields());
    return out;
}

// Reads the export's rows, each one a serial, the admission date and then the table's fields in
// order. The date range works as in admissionRegister, with the same " 99" suffix on the upper
// bound.
std::vector<QVariantList> admissionSheetRows(Database& db, const QDate& from, const QDate& to) {
    const QString& admitted = voucherColumns::admittedPatient::AdmitDate;
    QStringList fields{admitted};
    for (const SheetField& f : admissionFields()) fields << f.field;
    // The columns come from the fixed table above.
    Recordset rs = db.query(QStringLiteral("SELECT ") + fields.join(QStringLiteral(", ")) +
                                QStringLiteral(" FROM Account WHERE AccountsGroupID = ? AND %1 >= ? AND %1 <= ? ORDER BY %1, RegdNo, AccountID")
                                    .arg(admitted),
                            {kPatientGroup, isoDate(from), isoDate(to) + QStringLiteral(" 99")});
    std::vector<QVariantList> out;
    int serial = 0;
    while (rs.next()) {
        const QDate date = rs.date(admitted);
        // An invalid date becomes an empty QVariant, so the cell stays blank while the row keeps
        // its place and its serial number.
        QVariantList row{++serial, date.isValid() ? QVariant(date) : QVariant()};
        addSheetValues(row, rs, admissionFields());
        out.push_back(row);
    }
    return out;
}

} // namespace

void exportAdmissionSheet(Database& db, const QDate& from, const QDate& to, const QString& company, const QString& path) {
    // The rows are all read into memory before the writer is called, so a failing query throws
    // before writeRegisterSheet is given the path.
    writeRegisterSheet(path, company, QStringLiteral("PATIENT BOOK"), from, to, admissionSheetColumns(), admissionSheetRows(db, from, to));
}

} // namespace vantrel
