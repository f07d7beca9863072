/*
 * Reads two lists, the consultations of a period and the registered patients by prefix, and turns
 * the first into print rows. stageConsultationRegister works from the rows it is handed and does
 * not query the consultations again, so the print follows the list the caller holds. The period
 * passed to it only fills the heading and filters nothing. patientBook stands apart, with its own
 * query and its own reading of dates.
 */
#include "opd/ConsultationRegister.h"

#include "opd/ConsultationWriter.h"
#include "platform/Dates.h"
#include "platform/SearchPatterns.h"
#include "printing/Staging.h"

#include <QVariantMap>

namespace vantrel {

// A stored number 0 still shows as "0"; only a missing one gives an empty cell.
QString registerVchNoText(const std::optional<qint64>& vchNo) { return vchNo ? QString::number(*vchNo) : QString(); }

std::vector<RegisterRow> consultationRegister(Database& db, const QDate& from, const QDate& to) {
    // Both end dates belong to the period, and a start later than the end lists nothing. VoucherID
    // comes last in the order so that consultations with the same date and number keep a fixed
    // sequence.
    Recordset rs = db.query(QStringLiteral("SELECT VoucherID, EntryDate, VchNo, PatientName, FatherName, city, ContactNo1, DoctorName,"
                                           " DueDate FROM Voucher WHERE TransactionType = ? AND EntryDate >= ? AND EntryDate <= ?"
                                           " ORDER BY EntryDate, VchNo, VoucherID"),
                            {kPatientEntry, isoDate(from), isoDate(to)});
    std::vector<RegisterRow> out;
    // Values are matched to RegisterRow by position, with DueDate becoming nextVisit. The null
    // test on VchNo keeps a missing number apart from a stored 0.
    while (rs.next())
        out.push_back({rs.integer(QStringLiteral("VoucherID")), rs.date(QStringLiteral("EntryDate")),
                       rs.isNull(QStringLiteral("VchNo")) ? std::nullopt : std::optional<qint64>(rs.integer(QStringLiteral("VchNo"))),
                       rs.text(QStringLiteral("PatientName")), rs.text(QStringLiteral("FatherName")), rs.text(QStringLiteral("city")),
                       rs.text(QStringLiteral("ContactNo1")), rs.text(QStringLiteral("DoctorName")), rs.date(QStringLiteral("DueDate"))});
    return out;
}

void stageConsultationRegister(Database& companyDb, Database& registerDb, const std::vector<RegisterRow>& rows,
                               const QDate& from, const QDate& to) {
    // A company row without one of the two columns used below yields an empty value for it, and
    // the print goes on.
    const QVariantMap company = readCompanyRow(companyDb);
    // The company, the title and the period are staged once for the whole print.
    const QVariantMap header{{QStringLiteral("T15"), QStringLiteral("PATIENT REGISTER")},
                             {QStringLiteral("T16"), QStringLiteral("FROM :%1 To %2").arg(typedDate(from), typedDate(to))},
                             {QStringLiteral("C1"), company.value(QStringLiteral("CompanyName"))},
                             {QStringLiteral("C2"), company.value(QStringLiteral("address"))}};
    // Each row is built from its index, and N1 counts from 1, so the row at index 0 is numbered 1.
    stagePrintingRows(registerDb, header, rows.size(), [&](size_t i) {
        const RegisterRow& r = rows[i];
        return QVariantMap{{QStringLiteral("T1"), typedDate(r.date)},
                           {QStringLiteral("T2"), registerVchNoText(r.vchNo)},
                           {QStringLiteral("T3"), r.patientName},
                           {QStringLiteral("T4"), r.fatherName},
                           {QStringLiteral("T5"), r.city},
                           {QStringLiteral("T6"), r.mobile},
                           {QStringLiteral("T7"), r.doctor},
                           {QStringLiteral("T8"), r.nextVisit.isValid() ? typedDate(r.nextVisit) : QString()},
                           {QStringLiteral("N1"), static_cast<qint64>(i + 1)}};
    });
}

namespace {
// Patient dates as the visit screen wrote them: ISO, or "dd-MM-yyyy" text.
QDate bookDate(const QVariant& v) {
    // Ten characters hold either form of date and cut off a time: "2024-03-05 10:30" becomes
    // "2024-03-05". A text such as "05-03-2024" fails as ISO and is read by the second pattern.
    // Text that fits neither gives an invalid date.
    const QString t = v.toString().left(10);
    const QDate iso = QDate::fromString(t, Qt::ISODate);
    return iso.isValid() ? iso : QDate::fromString(t, QStringLiteral("dd-MM-yyyy"));
}
} // namespace

std::vector<PatientBookRow> patientBook(Database& db, const QString& patientId, const QString& name, const QString& guardian,
                                        const QString& mobile) {
    // A column that holds no value matches no prefix, not even an empty one.
    const LikeCondition i = prefixCondition(QStringLiteral("PatientID1"), patientId);
    const LikeCondition n = prefixCondition(QStringLiteral("PatientName"), name);
    const LikeCondition g = prefixCondition(QStringLiteral("FName"), guardian);
    const LikeCondition m = prefixCondition(QStringLiteral("Mobile"), mobile);
    // All four conditions must hold. The parameters are bound by position, so their order has to
    // match the conditions from %1 to %4.
    Recordset rs = db.query(QStringLiteral("SELECT PatientID, PatientID1, PatientName, FName, City, Mobile, Age, Gender, DOB, EntryDate"
                                           " FROM Patient WHERE %1 AND %2 AND %3 AND %4 ORDER BY PatientID, rowid")
                                .arg(i.sql, n.sql, g.sql, m.sql),
                            {i.param, n.param, g.param, m.param});
    std::vector<PatientBookRow> out;
    // Both dates are fetched as raw values and go through bookDate, because the column may hold
    // either text form.
    while (rs.next())
        out.push_back({rs.integer(QStringLiteral("PatientID")), rs.text(QStringLiteral("PatientID1")), rs.text(QStringLiteral("PatientName")),
                       rs.text(QStringLiteral("FName")), rs.text(QStringLiteral("City")), rs.text(QStringLiteral("Mobile")),
                       rs.text(QStringLiteral("Age")), rs.text(QStringLiteral("Gender")), bookDate(rs.value(QStringLiteral("DOB"))),
                       bookDate(rs.value(QStringLiteral("EntryDate")))});
    return out;
}

} // namespace vantrel
