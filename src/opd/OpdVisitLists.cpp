#include "opd/OpdVisitLists.h"

#include "platform/JetLike.h"
#include "platform/Money.h"

namespace vantrel {

namespace {

// A prefix of `column`, the typed text taken literally.
void addPrefix(QString& sql, Params& params, const QString& column, const QString& typed) {
    if (typed.isEmpty()) return;
    const LikeCondition c = prefixCondition(column, typed);
    sql += QStringLiteral(" AND ") + c.sql;
    params.push_back(c.param);
}

} // namespace

OpdVisitList opdVisits(Database& db, const QDate& from, const QDate& to, const OpdListFilter& f) {
    QString where = QStringLiteral(" FROM Voucher WHERE TransactionType = ? AND EntryDate BETWEEN ? AND ?");
    Params params{kOpdKind, from, to};
    addPrefix(where, params, QStringLiteral("PatientName"), f.patientName);
    addPrefix(where, params, QStringLiteral("ON1"), f.opdNo);
    addPrefix(where, params, QStringLiteral("DoctorName"), f.doctor);
    addPrefix(where, params, QStringLiteral("SaleTypeName"), f.series);
    Recordset rs = db.query(QStringLiteral("SELECT VoucherID, EntryDate, VchNo, ON1, SaleTypeName, SupplierID, SupplierName, PatientName,"
                                           " FatherName, address, ContactNo1, DoctorName, AccountName, BasicAmount, MarginDiscount,"
                                           " TotalAmount, StockID") +
                                where + QStringLiteral(" ORDER BY EntryDate, VchNo, VoucherID"),
                            params);
    OpdVisitList out;
    TextPool& texts = out.texts();
    while (rs.next()) {
        OpdVisitRow& r = out.add();
        r.voucherId = rs.integer(0);
        r.date = rs.date(1);
        r.vchNo = rs.integer(2);
        r.opdNo = rs.integer(3);
        r.series = rs.text(4, texts);
        r.patientId = rs.text(6, texts);
        if (r.patientId.isEmpty()) r.patientId = texts.add(QString::number(rs.integer(5)));
        r.patientName = rs.text(7, texts);
        r.guardianName = rs.text(8, texts);
        r.address = rs.text(9, texts);
        r.mobile = rs.text(10, texts);
        r.doctor = rs.text(11, texts);
        r.paymentMode = rs.text(12, texts);
        r.fee = rs.number(13);
        r.discount = rs.number(14);
        r.amount = rs.number(15);
        r.stockId = rs.integer(16);
    }
    return out;
}

double totalCollection(const OpdVisitList& rows) {
    double total = 0;
    for (const OpdVisitRow& r : rows) total = money::round(total + r.amount);
    return total;
}

std::vector<PatientRow> searchPatients(Database& db, const PatientSearch& f, int limit) {
    QString sql = QStringLiteral("SELECT PatientID, PatientID1, EntryDate, PatientName, Address, Age, Mobile FROM Patient WHERE 1 = 1");
    Params params;
    addPrefix(sql, params, QStringLiteral("PatientName"), f.name);
    addPrefix(sql, params, QStringLiteral("FName"), f.guardian);
    addPrefix(sql, params, QStringLiteral("Address"), f.address);
    addPrefix(sql, params, QStringLiteral("Mobile"), f.mobile);
    addPrefix(sql, params, QStringLiteral("PatientID1"), f.patientId1);
    sql += QStringLiteral(" ORDER BY PatientName COLLATE NOCASE, PatientID LIMIT ?");
    params.push_back(limit);
    Recordset rs = db.query(sql, params);
    std::vector<PatientRow> out;
    while (rs.next())
        out.push_back({rs.integer(QStringLiteral("PatientID")), rs.text(QStringLiteral("PatientID1")), rs.date(QStringLiteral("EntryDate")),
                       rs.text(QStringLiteral("PatientName")), rs.text(QStringLiteral("Address")), rs.text(QStringLiteral("Age")),
                       rs.text(QStringLiteral("Mobile"))});
    return out;
}

std::vector<DueVisitRow> visitsDue(Database& db, const QDate& from, const QDate& to) {
    Recordset rs = db.query(QStringLiteral("SELECT VoucherID, DueDate, EntryDate, VchNo, PatientName, address, city, ContactNo1, Age, Gender,"
                                           " DoctorName FROM Voucher WHERE TransactionType = 'Patient Entry' AND DueDate BETWEEN ? AND ?"
                                           " ORDER BY EntryDate, VchNo"),
                            {from, to});
    std::vector<DueVisitRow> out;
    while (rs.next()) {
        DueVisitRow r;
        r.voucherId = rs.integer(QStringLiteral("VoucherID"));
        r.dueDate = rs.date(QStringLiteral("DueDate"));
        r.date = rs.date(QStringLiteral("EntryDate"));
        r.vchNo = rs.integer(QStringLiteral("VchNo"));
        r.patientName = rs.text(QStringLiteral("PatientName"));
        r.address = rs.text(QStringLiteral("address"));
        r.city = rs.text(QStringLiteral("city"));
        r.mobile = rs.text(QStringLiteral("ContactNo1"));
        r.ageSex = rs.text(QStringLiteral("Age")) + QLatin1Char('/') + rs.text(QStringLiteral("Gender"));
        r.doctor = rs.text(QStringLiteral("DoctorName"));
        out.push_back(std::move(r));
    }
    return out;
}

std::optional<OpdVisit> recallPatient(Database& db, const QString& patientId1) {
    if (patientId1.trimmed().isEmpty()) return std::nullopt;
    const QVariant last = db.scalar(QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = ? AND SupplierName = ?"
                                                   " ORDER BY EntryDate DESC, VoucherID DESC LIMIT 1"),
                                    {kOpdKind, patientId1});
    if (last.isValid()) {
        std::optional<OpdVisit> v = loadOpdVisit(db, last.toLongLong());
        if (v) {
            // Only who the patient is; the visit's own numbers, fee and key stay the new visit's.
            OpdVisit p;
            p.patientId = v->patientId;
            p.patientId1 = v->patientId1;
            p.title = v->title;
            p.patientName = v->patientName;
            p.guardianTitle = v->guardianTitle;
            p.fatherName = v->fatherName;
            p.address = v->address;
            p.city = v->city;
            p.mobile = v->mobile;
            p.age = v->age;
            p.ageUnit = v->ageUnit;
            p.gender = v->gender;
            p.marital = v->marital;
            p.bloodGroup = v->bloodGroup;
            p.dob = v->dob;
            p.refBy = v->refBy;
            p.doctorName = v->doctorName;
            p.seriesName = v->seriesName;
            return p;
        }
    }
    Recordset rs = db.query(QStringLiteral("SELECT * FROM Patient WHERE PatientID1 = ? LIMIT 1"), {patientId1});
    if (!rs.next()) return std::nullopt;
    OpdVisit p;
    p.patientId = rs.integer(QStringLiteral("PatientID"));
    p.patientId1 = rs.text(QStringLiteral("PatientID1"));
    p.patientName = rs.text(QStringLiteral("PatientName"));
    p.fatherName = rs.text(QStringLiteral("FName"));
    p.address = rs.text(QStringLiteral("Address"));
    p.city = rs.text(QStringLiteral("City"));
    p.mobile = rs.text(QStringLiteral("Mobile"));
    p.gender = rs.text(QStringLiteral("Gender"));
    p.bloodGroup = rs.text(QStringLiteral("BGroup"));
    p.marital = rs.text(QStringLiteral("Marital"));
    p.age = rs.text(QStringLiteral("Age"));
    p.dob = rs.date(QStringLiteral("DOB"));
    return p;
}

} // namespace vantrel
