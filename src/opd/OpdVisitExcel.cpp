/*
 * Turns one day's OPD visits into a spreadsheet and reads a sheet with the same column order back
 * in as new visits. Headings, column kinds, export rows and the import's cell numbers all rest on
 * one 40-column order, matched by position, so a moved column has to move in each of them. Export
 * runs one query and hands its rows to the sheet writer. Import goes row by row through
 * saveOpdVisit, each visit in its own transaction, and stops at the first row that fails, keeping
 * those before it.
 */
#include "opd/OpdVisitExcel.h"

#include "books/CellFigures.h"
#include "clinic/Doctors.h"
#include "common/VoucherColumns.h"
#include "common/SharedRoutinesExport.h"
#include "platform/Dates.h"
#include "platform/Numbers.h"
#include "platform/SheetReader.h"
#include "users/Rights.h"

#include <cmath>

namespace vantrel {

namespace {

// Counted from 0, as the sheet reader counts rows and columns.
constexpr int kFirstDataRow = 3;  // the sheet's row 4

// Columns count from 1 here, as in the headings: 14 is the numeric patient ID. The default matters
// for Contact No. (10), which goes out as text and so keeps leading zeros.
SheetCellKind kindOf(int column) {
    switch (column) {
    case 1: case 3: case 4: case 14: return SheetCellKind::Number;
    case 2: case 19: case 40: return SheetCellKind::Date;
    case 20: case 21: return SheetCellKind::Amount;
    default: return SheetCellKind::Text;
    }
}

// A whole-number column (the slip, OPD and patient numbers): 0 for an empty cell; a cell that is no
// whole number from 0 up, within what an integer column holds exactly, is refused by its heading.
qint64 wholeCell(const QString& text, const QString& heading) {
    if (text.trimmed().isEmpty()) return 0;
    // Text that is no number becomes -1, so the range test below refuses it along with real
    // negatives. Comparing the whole number with the original catches fractions: 12.5 equals no
    // whole number, so it is refused rather than rounded.
    const double v = isCellNumber(text) ? Val(text) : -1;
    const std::optional<qint64> n = wholeNumber(v);
    if (!n || *n < 0 || double(*n) != v) throw MasterRefused(QStringLiteral("Enter Valid %1").arg(heading));
    return *n;
}

// The slip and OPD numbers a row is saved under: its own, from 1 up (the save refuses one that
// another visit holds).
QString visitNumberCell(const QString& text, const QString& heading) {
    const qint64 n = wholeCell(text, heading);
    // An empty cell and a typed 0 both arrive as 0, and both are refused here.
    if (n == 0) throw MasterRefused(QStringLiteral("Enter Valid %1").arg(heading));
    return QString::number(n);
}

} // namespace

// Built once on the first call and shared by reference afterwards. The import does not read these
// headings, so changing a text here does not change which cell it takes.
const QStringList& opdExportHeaders() {
    static const QStringList headers = [] {
        QStringList h = {QStringLiteral("Sr. No"), QStringLiteral("Date"), QStringLiteral("Vch No."), QStringLiteral("OPD No."),
                         QStringLiteral("Series"), QStringLiteral("Patient Name"), QStringLiteral("S/W/D Name"), QStringLiteral("Address"),
                         QStringLiteral("City"), QStringLiteral("Contact No."), QStringLiteral("Age"), QStringLiteral("Year"),
                         QStringLiteral("Marital Status"), QStringLiteral("Patient ID Numberic"), QStringLiteral("Patient ID"),
                         QStringLiteral("DoctorName"), QStringLiteral("Ref By"), QStringLiteral("Remarks"), QStringLiteral("D.O.B"),
                         QStringLiteral("Amount"), QStringLiteral("Discount"), QStringLiteral("Account Name"), QStringLiteral("Blood Group"),
                         QStringLiteral("BP"), QStringLiteral("Pulse"), QStringLiteral("Temprature"), QStringLiteral("Weight"),
                         QStringLiteral("Oxygen"), QStringLiteral("Department")};
        for (int i = 1; i <= 10; ++i) h << QStringLiteral("Add. %1").arg(i);
        h << QStringLiteral("Next Visit Date");
        return h;
    }();
    return headers;
}

// Slip numbers run per series, so two series can hold the same VchNo on one day; the query leaves
// the order between those two open.
std::vector<QVariantList> opdExportRows(Database& db, const QDate& day) {
    Recordset rs = db.query(QStringLiteral("SELECT * FROM Voucher WHERE EntryDate = ? AND TransactionType = ? ORDER BY EntryDate, VchNo"),
                            {day, kOpdKind});
    std::vector<QVariantList> out;
    int serial = 0;
    while (rs.next()) {
        auto t = [&](const QString& c) { return rs.text(c); };
        // A null stays an empty cell in the sheet instead of showing as 0.
        auto n = [&](const QString& c) { return rs.isNull(c) ? QVariant() : QVariant(rs.number(c)); };
        auto m = [&](const QString& c) { return rs.isNull(c) ? QVariant() : QVariant(rs.amount(c).value()); };
        auto d = [&](const char* c) {
            const QDate date = rs.date(QLatin1String(c));
            return date.isValid() ? QVariant(date) : QVariant();
        };
        namespace col = voucherColumns::opdVisit;
        namespace patientCol = voucherColumns::patient;
        QVariantList row = {++serial, d("EntryDate"), n("VchNo"), n(col::OpdNo), t("SaleTypeName"), t("PatientName"), t("FatherName"),
                            t("address"), t("city"), t("ContactNo1"), t("Age"), t("Year"), t("MaritalStatus"), n(patientCol::Id),
                            t(patientCol::IdText), t("DoctorName"), t(col::RefBy), t(col::Remarks), d("DOB"), m("BasicAmount"),
                            m("MarginDiscount"), t("AccountName"), t("BloodGroup"), t(patientCol::BloodPressure), t(col::Pulse),
                            t(col::Temperature), t(col::Weight), t(col::Oxygen), t(col::Department)};
        // The index runs 0 to 9 for the headings "Add. 1" to "Add. 10", columns 30 to 39.
        for (int i = 0; i < 10; ++i) row << rs.text(voucherColumns::additional(i));
        row << d("DueDate");
        out.push_back(row);
    }
    return out;
}

void exportOpdDay(Database& db, const QDate& day, const QString& companyName, const QString& path) {
    std::vector<SheetColumn> columns;
    for (int c = 1; c <= opdExportHeaders().size(); ++c) {
        // Column B and the date of birth show as "dd-MMM-yy", the next visit as "dd-MM-yyyy".
        const QString format = c == 2 || c == 19 ? QStringLiteral("dd-mmm-yy") : c == 40 ? QStringLiteral("dd-mm-yyyy") : QString();
        columns.push_back({opdExportHeaders().at(c - 1), kindOf(c), format});
    }
    // Qt's date format needs capital MM for the month, as mm means minutes there; the column
    // formats above are spreadsheet codes, where lowercase is right.
    const SheetTitles titles{companyName, QStringLiteral("OPD ENTRY LIST Date : ") + day.toString(QStringLiteral("dd-MM-yyyy")), 17};
    SheetStyle style;
    style.headerFill = QColor(255, 255, 192);
    style.widths = {{1, 11}};
    writeSheet(path, columns, opdExportRows(db, day), titles, style);
}

OpdImportResult importOpdVisits(Database& db, const QString& path, const OpdVisit& base, const LoginUser& user,
                                const WorkProgress& progress) {
    // Asked before the file is opened, so a user without the right gets the refusal itself and not
    // a failure reported against the first row.
    if (!mayDo(db, RightArea::Sales, user.position, RightAction::Add))
        throw MasterRefused(QStringLiteral("You are not allowed to do this"));
    const Sheet sheet = readFirstSheet(path);
    // Counted ahead only for the percentage. An empty first column ends the data, so rows below a
    // gap are neither counted nor imported. With no rows the loop below does not run, and nothing
    // divides by zero.
    int rows = 0;
    while (!sheet.text(kFirstDataRow + rows, 0).isEmpty()) ++rows;
    OpdImportResult result;
    for (int r = kFirstDataRow; !sheet.text(r, 0).isEmpty(); ++r) {
        // Reports the share done before this row: the third of four rows gives 2 * 100 / 4 = 50.
        if (progress) progress(int(qint64(r - kFirstDataRow) * 100 / rows));
        auto cell = [&](int column) { return sheet.text(r, column - 1); };
        try {
            // A fresh copy for each row, so nothing carries over from the row before. Series,
            // Year, Marital Status, D.O.B, Account Name and Next Visit Date are not read from the
            // sheet; those fields keep what base holds.
            OpdVisit v = base;
            v.voucherId = 0;
            v.imported = true;
            v.takeNumbers = false;
            v.takePatientId = false;
            // Column index from 0, unlike cell(): this is the second column, Date.
            v.date = sheet.date(r, 1);
            if (!v.date.isValid()) throw MasterRefused(QStringLiteral("Date not valid!!!"));
            v.vchNo = visitNumberCell(cell(3), QStringLiteral("Vch No."));
            v.opdNo = visitNumberCell(cell(4), QStringLiteral("OPD No."));
            v.patientName = cell(6);
            v.fatherName = cell(7);
            v.address = cell(8);
            v.city = cell(9);
            v.mobile = cell(10);
            v.age = cell(11);
            // No number and no ID: a new patient with an ID of his own, as the screen gives one.
            v.patientId = wholeCell(cell(14), QStringLiteral("Patient ID Numberic"));
            v.patientId1 = cell(15);
            // The doctor is picked from the doctors' list: another name is not taken.
            if (!findDoctor(db, cell(16))) throw MasterRefused(QStringLiteral("Select a Doctor from the list"));
            v.doctorName = cell(16);
            v.refBy = cell(17);
            v.remarks = cell(18);
            // The returned figures are not kept, since the visit carries fee and discount as text.
            cellFigure(cell(20), QStringLiteral("Charges"), QStringLiteral("txtAmount"));
            cellFigure(cell(21), QStringLiteral("Discount"), QStringLiteral("txtDiscount"));
            v.fee = cell(20);
            v.discount = cell(21);
            v.bloodGroup = cell(23);
            v.bloodPressure = cell(24);
            v.pulse = cell(25);
            v.temperature = cell(26);
            v.weight = cell(27);
            v.oxygen = cell(28);
            v.department = cell(29);
            // Drops what base brought, so the ten cells below land in the ten fields and not
            // behind older entries.
            v.additional.clear();
            for (int c = 30; c <= 39; ++c) v.additional << cell(c);
            // The save checks the row's numbers under its write lock: another desk cannot take them in between.
            const qint64 id = saveOpdVisit(db, v, user).voucherId;
            result.lastVoucherId = id;
            ++result.saved;
        } catch (const Error& e) {
            // The row as a spreadsheet numbers it, so index 5 is reported as 6. Rows saved earlier
            // stay in the books, with result.saved and lastVoucherId describing them.
            result.failedRow = r + 1;
            result.failure = e.description();
            break;
        }
    }
    // Zero means no row failed, as real rows start at 4. After a failure the progress stays where
    // it stopped.
    if (progress && result.failedRow == 0) progress(100);
    return result;
}

} // namespace vantrel
