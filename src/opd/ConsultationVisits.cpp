/*
 * Reads OPD visits, registered patients and saved consultations for the consultation screens, and
 * writes nothing. visitEntries supplies the pick list, a chosen id goes to visitDetails, and
 * personLabels turns the result into captions; keptPatient fills the same structure from the
 * consultation's own copy. Visits and consultations are both Voucher rows told apart by
 * TransactionType, so each lookup there also names the kind. The visitCol::Consultation column of
 * a visit carries its state: 0 is pending, another number is the consultation that holds it.
 */
#include "opd/ConsultationVisits.h"

#include "accounts/VoucherLoaders.h"
#include "common/VoucherColumns.h"
#include "opd/OpdVisitLists.h"
#include "platform/SearchPatterns.h"
#include "platform/Numbers.h"

namespace vantrel {

namespace visitCol = voucherColumns::opdVisit;
namespace patientCol = voucherColumns::patient;

namespace {

// searchVisits spells this same kind inside its SQL instead of binding it; change both together,
// or the search and the pending list would look at different vouchers.
const QString kVisitKind = QStringLiteral("OPD Entry");

// Null becomes blank text rather than "0", so a missing number can be told from a stored zero.
QString numberCell(const QVariant& v) { return v.isNull() || !v.isValid() ? QString() : numberText(v.toDouble()); }

} // namespace

// OPD number 7, middle 12, 5 March and Ravi Kumar join to "7 ( Vch No 12 Dt : 05-03) Ravi Kumar".
// Captions and brackets stay when a value is missing, and the year is not shown.
QString visitLine(const QVariant& opdNo, const QVariant& middle, const QDate& date, const QString& patientName) {
    const QString day = date.isValid() ? date.toString(QStringLiteral("dd-MM")) : QString();
    return numberCell(opdNo) + QStringLiteral(" (") + QStringLiteral(" Vch No ") + numberCell(middle) + QStringLiteral(" Dt : ") + day +
           QStringLiteral(") ") + patientName;
}

// A linked visit is fetched without the pending test: it already carries its consultation's
// number, so the test for 0 would leave the list empty in modify mode.
std::vector<VisitEntry> visitEntries(Database& db, std::optional<qint64> linkedVisit, VisitLineNumber middle) {
    const QString columns = QStringLiteral("SELECT VoucherID, %1, VchNo, EntryDate, PatientName FROM Voucher WHERE TransactionType = ?").arg(visitCol::OpdNo);
    Recordset rs = linkedVisit ? db.query(columns + QStringLiteral(" AND VoucherID = ? ORDER BY VchNo"), {kVisitKind, *linkedVisit})
                               : db.query(columns + QStringLiteral(" AND %1 = 0 ORDER BY VchNo, VoucherID").arg(visitCol::Consultation), {kVisitKind});
    // The SELECT already returns both columns, so the layout only decides which one is read back:
    // OPD number 7 with VchNo 12 shows 7 or 12 in the middle.
    const QString middleColumn = middle == VisitLineNumber::OpdNo ? visitCol::OpdNo : QStringLiteral("VchNo");
    std::vector<VisitEntry> out;
    while (rs.next())
        out.push_back({rs.integer(QStringLiteral("VoucherID")), visitLine(rs.value(visitCol::OpdNo), rs.value(middleColumn),
                                                                          rs.date(QStringLiteral("EntryDate")), rs.text(QStringLiteral("PatientName")))});
    return out;
}

// Gives nothing when no voucher of the visit kind is found for the id, so the result must be
// tested before it is used.
std::optional<VisitDetails> visitDetails(Database& db, qint64 visitId) {
    Recordset v = documentVoucher(db, visitId, kVisitKind);
    if (!v.next()) return std::nullopt;
    VisitDetails d;
    d.voucherId = visitId;
    d.date = v.date(QStringLiteral("EntryDate"));
    d.opdNo = numberText(v.number(visitCol::OpdNo));
    d.patientName = v.text(QStringLiteral("PatientName"));
    d.guardianName = v.text(QStringLiteral("FatherName"));
    d.city = v.text(QStringLiteral("city"));
    d.referredBy = v.text(visitCol::RefBy);
    d.doctorName = v.text(QStringLiteral("DoctorName"));
    d.bloodGroup = v.text(QStringLiteral("BloodGroup"));
    d.gender = v.text(QStringLiteral("Gender"));
    d.age = v.text(QStringLiteral("Age"));
    d.mobile = v.text(QStringLiteral("ContactNo1"));
    // Only the position tells one vital from another (temperature is entry 2), so keptPatient has
    // to append its five in this same order.
    for (const QString& c : {patientCol::BloodPressure, visitCol::Pulse, visitCol::Temperature, visitCol::Weight, visitCol::Oxygen}) d.vitals << v.text(c);
    d.patientId = v.integer(patientCol::Id);
    d.patientIdText = v.text(patientCol::IdText);
    d.doctorId = v.integer(QStringLiteral("DoctorID"));
    return d;
}

std::optional<VisitDetails> keptPatient(Database& db, qint64 consultationId) {
    Recordset v = documentVoucher(db, consultationId, QStringLiteral("Patient Entry"));
    if (!v.next()) return std::nullopt;
    // voucherId stays 0, and the OPD number, date and referrer stay empty; personLabels then shows
    // those captions with nothing after them.
    VisitDetails d;
    d.patientName = v.text(QStringLiteral("PatientName"));
    d.guardianName = v.text(QStringLiteral("FatherName"));
    d.city = v.text(QStringLiteral("city"));
    d.doctorName = v.text(QStringLiteral("DoctorName"));
    d.bloodGroup = v.text(QStringLiteral("BloodGroup"));
    d.gender = v.text(QStringLiteral("Gender"));
    d.age = v.text(QStringLiteral("Age"));
    d.mobile = v.text(QStringLiteral("ContactNo1"));
    for (int i = 0; i < 5; ++i) d.vitals << v.text(voucherColumns::consultation::vital(i));
    d.patientId = v.integer(patientCol::Id);
    d.patientIdText = v.text(patientCol::IdText);
    d.doctorId = v.integer(QStringLiteral("DoctorID"));
    return d;
}

// The list has nine entries whatever is missing, so a fixed index is valid even for an empty
// VisitDetails. Age and gender share one entry, which reads "Age :  ()" when both are empty.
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

// The added star makes each box a starts-with test: "Ra" becomes "Ra*", and an empty box becomes
// "*". Without IFNULL a NULL column would match no pattern, and a visit lacking a guardian would
// be missing even from a blank search.
std::vector<VisitSearchRow> searchVisits(Database& db, const QString& name, const QString& guardian, const QString& mobile) {
    const QString star = QStringLiteral("*");
    const LikeCondition n = likeCondition(QStringLiteral("IFNULL(PatientName, '')"), name + star);
    const LikeCondition g = likeCondition(QStringLiteral("IFNULL(FatherName, '')"), guardian + star);
    const LikeCondition m = likeCondition(QStringLiteral("IFNULL(ContactNo1, '')"), mobile + star);
    // One arg() call with three values fills the places in a single pass, so text inside one
    // condition is not taken for another placeholder. The parameters bind by position and must
    // keep the order name, guardian, mobile.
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

// Should several rows carry the same ID text, the lowest rowid answers, which keeps repeated
// lookups on the same patient.
std::optional<RegisteredPatient> patientByIdText(Database& db, const QString& patientIdText) {
    Recordset rs = db.query(QStringLiteral("SELECT PatientID, PatientID1, PatientName, FName, City, Mobile, Age, Gender FROM Patient"
                                           " WHERE PatientID1 = ? ORDER BY rowid LIMIT 1"),
                            {patientIdText});
    if (!rs.next()) return std::nullopt;
    return RegisteredPatient{rs.integer(QStringLiteral("PatientID")), rs.text(QStringLiteral("PatientID1")), rs.text(QStringLiteral("PatientName")),
                      rs.text(QStringLiteral("FName")),        rs.text(QStringLiteral("City")),       rs.text(QStringLiteral("Mobile")),
                      rs.text(QStringLiteral("Age")),          rs.text(QStringLiteral("Gender"))};
}

// An unknown number and a row whose PatientID1 is NULL both give empty text; the caller cannot
// tell them apart.
QString patientIdTextOf(Database& db, qint64 patientId) {
    return db.scalar(QStringLiteral("SELECT PatientID1 FROM Patient WHERE PatientID = ? ORDER BY rowid LIMIT 1"), {patientId}).toString();
}

// Newest means the highest VoucherID, not the latest EntryDate: of visit 40 dated 5 March and
// visit 41 dated 1 March, 41 is returned.
std::optional<qint64> newestVisitOf(Database& db, const QString& patientIdText) {
    const QVariant id = db.scalar(QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = ? AND %1 = ?"
                                                 " ORDER BY VoucherID DESC LIMIT 1")
                                      .arg(patientCol::IdText),
                                  {kVisitKind, patientIdText});
    if (!id.isValid()) return std::nullopt;
    return id.toLongLong();
}

qint64 visitTakenBy(Database& db, qint64 visitId) {
    const QVariant stock =
        db.scalar(QStringLiteral("SELECT %1 FROM Voucher WHERE VoucherID = ? AND TransactionType = ?").arg(visitCol::Consultation), {visitId, kVisitKind});
    if (!stock.isValid()) return 0;  // no such visit: nothing to take
    // NULL must not read as 0, which would mean pending; -1 agrees with visitEntries, whose "= 0"
    // test never matches NULL.
    return stock.isNull() ? -1 : stock.toLongLong();
}

// The "1 = ?" term is bound to 1 and so holds for every row; only the four NOT NULL tests limit
// the list. They let an empty string through, so a blank city is still listed while a NULL one is
// not.
PatientSource registeredPatientsForConsultation() {
    // Each box is the start of its column's value, its pattern characters kept ("*" any run); an
    // empty box matches every value, never a column that holds none. The "OPD No." box narrows nothing.
    return {QStringLiteral("Patient"),
            QStringLiteral("PatientName IS NOT NULL AND FName IS NOT NULL AND City IS NOT NULL AND Mobile IS NOT NULL AND 1 = ?"),
            1,
            QStringLiteral("PatientID"),
            {{QStringLiteral("PatientID1")},
             {QStringLiteral("PatientName")},
             {QStringLiteral("FName")},
             {QStringLiteral("IFNULL(Address, '') || ',' || IFNULL(City, '')")},
             {QStringLiteral("Age")},
             {QStringLiteral("Mobile")}},
            {QStringLiteral("PatientName"), QStringLiteral("FName"), QStringLiteral("City"), QString(), QStringLiteral("Mobile")},
            QStringLiteral("PatientID, PatientName"),
            QString(),
            true};
}

// Matches on the patient number, not the ID text, so passing 0 would list the consultations stored
// with number 0. Oldest come first, with VoucherID settling ties, and a NULL VchNo shows as blank
// through numberCell.
std::vector<HistoryRow> consultationHistory(Database& db, qint64 patientId) {
    Recordset rs = db.query(QStringLiteral("SELECT VoucherID, EntryDate, VchNo, PatientName, FatherName, address, city, Age, ContactNo1"
                                           " FROM Voucher WHERE TransactionType = 'Patient Entry' AND %1 = ?"
                                           " ORDER BY EntryDate, VchNo, VoucherID")
                                .arg(patientCol::Id),
                            {patientId});
    std::vector<HistoryRow> out;
    while (rs.next())
        out.push_back({rs.integer(QStringLiteral("VoucherID")), rs.date(QStringLiteral("EntryDate")), numberCell(rs.value(QStringLiteral("VchNo"))),
                       rs.text(QStringLiteral("PatientName")), rs.text(QStringLiteral("FatherName")), rs.text(QStringLiteral("address")),
                       rs.text(QStringLiteral("city")), rs.text(QStringLiteral("Age")), rs.text(QStringLiteral("ContactNo1"))});
    return out;
}

} // namespace vantrel
