#include "opd/ConsultationVisits.h"

#include "opd/ConsultationCharges.h"
#include "platform/JetLike.h"

namespace vantrel {

QString visitLine(const QVariant& opdNo, const QDate& date, const QString& patientName) {
    const QString no = opdNo.isNull() || !opdNo.isValid() ? QString() : plainNumber(opdNo.toDouble());
    const QString day = date.isValid() ? date.toString(QStringLiteral("dd-MM")) : QString();
    return no + QStringLiteral(" (") + QStringLiteral(" Vch No ") + no + QStringLiteral(" Dt : ") + day + QStringLiteral(") ")
           + patientName;
}

std::vector<VisitEntry> visitEntries(Database& db, std::optional<qint64> linkedVisit) {
    Recordset rs = linkedVisit
                       ? db.query(QStringLiteral("SELECT VoucherID, ON1, EntryDate, PatientName FROM Voucher WHERE TransactionType ="
                                                 " 'OPD Entry' AND VoucherID = ? ORDER BY VchNo"),
                                  {*linkedVisit})
                       : db.query(QStringLiteral("SELECT VoucherID, ON1, EntryDate, PatientName FROM Voucher WHERE TransactionType ="
                                                 " 'OPD Entry' AND StockID = 0 ORDER BY VchNo, VoucherID"));
    std::vector<VisitEntry> out;
    while (rs.next())
        out.push_back({rs.integer(QStringLiteral("VoucherID")),
                       visitLine(rs.value(QStringLiteral("ON1")), rs.date(QStringLiteral("EntryDate")), rs.text(QStringLiteral("PatientName")))});
    return out;
}

std::optional<VisitDetails> visitDetails(Database& db, qint64 visitId) {
    Recordset v = db.query(QStringLiteral("SELECT * FROM Voucher WHERE VoucherID = ? AND TransactionType = 'OPD Entry'"), {visitId});
    if (!v.next()) return std::nullopt;
    VisitDetails d;
    d.voucherId = visitId;
    d.date = v.date(QStringLiteral("EntryDate"));
    d.opdNo = plainNumber(v.number(QStringLiteral("ON1")));
    d.patientName = v.text(QStringLiteral("PatientName"));
    d.guardianName = v.text(QStringLiteral("FatherName"));
    d.city = v.text(QStringLiteral("city"));
    d.referredBy = v.text(QStringLiteral("OM1"));
    d.doctorName = v.text(QStringLiteral("DoctorName"));
    d.bloodGroup = v.text(QStringLiteral("BloodGroup"));
    d.gender = v.text(QStringLiteral("Gender"));
    d.age = v.text(QStringLiteral("Age"));
    d.mobile = v.text(QStringLiteral("ContactNo1"));
    for (int i = 3; i <= 7; ++i) d.vitals << v.text(QStringLiteral("OT%1").arg(i));
    d.patientId = v.integer(QStringLiteral("SupplierID"));
    d.patientIdText = v.text(QStringLiteral("SupplierName"));
    return d;
}

QStringList personLabels(const VisitDetails& d) {
    return {QStringLiteral("OPD No. : ") + d.opdNo,
            QStringLiteral("Date : ") + (d.date.isValid() ? d.date.toString(QStringLiteral("dd-MM-yyyy")) : QString()),
            QStringLiteral("Patient Name : ") + d.patientName,
            QStringLiteral("Gurdian Name : ") + d.guardianName,
            QStringLiteral("City : ") + d.city,
            QStringLiteral("Mobile : ") + d.mobile,
            QStringLiteral("Age : ") + d.age + QStringLiteral(" (") + d.gender + QStringLiteral(")"),
            QStringLiteral("Ref By : ") + d.referredBy,
            QStringLiteral("Doctor Name : ") + d.doctorName};
}

std::vector<VisitSearchRow> searchVisits(Database& db, const QString& name, const QString& guardian, const QString& mobile) {
    const QString star = QStringLiteral("*");
    const LikeCondition n = likeCondition(QStringLiteral("IFNULL(PatientName, '')"), name + star);
    const LikeCondition g = likeCondition(QStringLiteral("IFNULL(FatherName, '')"), guardian + star);
    const LikeCondition m = likeCondition(QStringLiteral("IFNULL(ContactNo1, '')"), mobile + star);
    Recordset rs = db.query(QStringLiteral("SELECT VoucherID, EntryDate, VchNo, PatientName, city, Age, ContactNo1, DoctorName FROM Voucher"
                                           " WHERE TransactionType = 'OPD Entry' AND %1 AND %2 AND %3 ORDER BY EntryDate, VchNo, VoucherID")
                                .arg(n.sql, g.sql, m.sql),
                            {n.param, g.param, m.param});
    std::vector<VisitSearchRow> out;
    while (rs.next())
        out.push_back({rs.integer(QStringLiteral("VoucherID")), rs.date(QStringLiteral("EntryDate")), rs.integer(QStringLiteral("VchNo")),
                       rs.text(QStringLiteral("PatientName")), rs.text(QStringLiteral("city")), rs.text(QStringLiteral("Age")),
                       rs.text(QStringLiteral("ContactNo1")), rs.text(QStringLiteral("DoctorName"))});
    return out;
}

std::optional<qint64> newestVisitOf(Database& db, const QString& patientIdText) {
    const QVariant id = db.scalar(QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = 'OPD Entry' AND SupplierName = ?"
                                                 " ORDER BY VoucherID DESC LIMIT 1"),
                                  {patientIdText});
    if (!id.isValid()) return std::nullopt;
    return id.toLongLong();
}

bool patientExists(Database& db, const QString& patientIdText) {
    return db.scalar(QStringLiteral("SELECT 1 FROM Patient WHERE PatientID1 = ?"), {patientIdText}).isValid();
}

} // namespace vantrel
