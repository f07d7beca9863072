#include "opd/OpdVisitExcel.h"

#include "common/SharedRoutinesExport.h"
#include "platform/Dates.h"
#include "platform/Numbers.h"
#include "platform/SheetReader.h"
#include "users/Rights.h"

#include <QStandardItemModel>

namespace vantrel {

namespace {

constexpr int kColumns = 40;

QString plain(double v) {
    QString t = QString::number(v, 'f', 2);
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.')))) t.chop(1);
    return t;
}

QDate sheetDate(const QString& text) {
    for (const QDate d : {fromShortDate(text), parseTypedDate(text), fromIsoDate(text)})
        if (d.isValid()) return d;
    return {};
}

} // namespace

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

std::vector<QStringList> opdExportRows(Database& db, const QDate& day) {
    Recordset rs = db.query(QStringLiteral("SELECT * FROM Voucher WHERE EntryDate = ? AND TransactionType = ? ORDER BY EntryDate, VchNo"),
                            {day, kOpdKind});
    std::vector<QStringList> out;
    int serial = 0;
    while (rs.next()) {
        auto t = [&](const char* c) { return rs.text(QLatin1String(c)); };
        auto n = [&](const char* c) { return rs.isNull(QLatin1String(c)) ? QString() : plain(rs.number(QLatin1String(c))); };
        const QDate dob = rs.date(QStringLiteral("DOB"));
        QStringList row = {QString::number(++serial), shortDate(rs.date(QStringLiteral("EntryDate"))), n("VchNo"), n("ON1"),
                           t("SaleTypeName"), t("PatientName"), t("FatherName"), t("address"), t("city"), t("ContactNo1"), t("Age"),
                           t("Year"), t("MaritalStatus"), n("SupplierID"), t("SupplierName"), t("DoctorName"), t("OM1"), t("OM2"),
                           dob.isValid() ? typedDate(dob) : QString(), n("BasicAmount"), n("MarginDiscount"), t("AccountName"),
                           t("BloodGroup"), t("OT3"), t("OT4"), t("OT5"), t("OT6"), t("OT7"), t("OT8")};
        for (int i = 11; i <= 20; ++i) row << rs.text(QStringLiteral("OT%1").arg(i));
        const QDate next = rs.date(QStringLiteral("DueDate"));
        row << (next.isValid() ? typedDate(next) : QString());
        out.push_back(row);
    }
    return out;
}

void exportOpdDay(Database& db, const QDate& day, const QString& path) {
    const std::vector<QStringList> rows = opdExportRows(db, day);
    QStandardItemModel model(int(rows.size()), kColumns);
    model.setHorizontalHeaderLabels(opdExportHeaders());
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < kColumns; ++c) model.setItem(r, c, new QStandardItem(rows[r].value(c)));
    writeListToXlsx(model, path);
}

OpdImportResult importOpdVisits(Database& db, const QString& path, const OpdVisit& base, const LoginUser& user) {
    if (!mayDo(db, RightArea::Sales, user.position, RightAction::Add))
        throw MasterRefused(QStringLiteral("You are not allowed to do this"));
    const Sheet sheet = readFirstSheet(path);
    int header = -1;
    for (int r = 0; r <= sheet.lastRow() && header < 0; ++r)
        if (sheet.text(r, 0).trimmed() == QLatin1String("Sr. No")) header = r;
    OpdImportResult result;
    if (header < 0) return result;
    int r = header + 1;
    while (r <= sheet.lastRow() && sheet.text(r, 0).trimmed().isEmpty()) ++r;  // the blank row under the headers

    Transaction t(db);
    for (; r <= sheet.lastRow() && !sheet.text(r, 0).trimmed().isEmpty(); ++r) {
        auto cell = [&](int column) { return sheet.text(r, column - 1); };
        OpdVisit v = base;
        v.voucherId = 0;
        v.takeNumbers = false;
        v.takePatientId = false;
        v.date = sheetDate(cell(2).trimmed());
        v.vchNo = cell(3);
        v.opdNo = cell(4);
        v.patientName = cell(6);
        v.fatherName = cell(7);
        v.address = cell(8);
        v.city = cell(9);
        v.mobile = cell(10);
        v.age = cell(11);
        v.patientId = qint64(Val(cell(14)));
        v.patientId1 = cell(15);
        v.doctorName = cell(16);
        v.refBy = cell(17);
        v.remarks = cell(18);
        v.fee = cell(20);
        v.discount = cell(21);
        v.bloodGroup = cell(23);
        v.bloodPressure = cell(24);
        v.pulse = cell(25);
        v.temperature = cell(26);
        v.weight = cell(27);
        v.oxygen = cell(28);
        v.department = cell(29);
        v.additional.clear();
        for (int c = 30; c <= 39; ++c) v.additional << cell(c);
        if (!v.date.isValid()) {
            result.refused.push_back({r + 1, QStringLiteral("Date not valid!!!")});
            continue;
        }
        try {
            saveOpdVisit(db, v, user);  // its own savepoint: a refused row leaves nothing behind
            ++result.saved;
        } catch (const Error& e) {
            result.refused.push_back({r + 1, e.description()});
        }
    }
    t.commit();
    return result;
}

} // namespace vantrel
