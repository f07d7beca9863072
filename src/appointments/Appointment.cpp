#include "appointments/Appointment.h"

#include "accounts/MasterChecks.h"
#include "appointments/GroupAccounts.h"
#include "platform/Dates.h"

namespace vantrel {

namespace {

const QString kColumns = QStringLiteral(
    "AppointmentID, AppointmentNo, EntryDate, PatientName, Address, City, Mobile, Purpose, DoctorID, DoctorName,"
    " AppointmentDate, AppointmentTime, Status");

AppointmentRow rowOf(const Recordset& r) {
    AppointmentRow a;
    a.id = r.integer(QStringLiteral("AppointmentID"));
    a.number = r.integer(QStringLiteral("AppointmentNo"));
    a.entryDate = r.date(QStringLiteral("EntryDate"));
    a.patientName = r.text(QStringLiteral("PatientName"));
    a.address = r.text(QStringLiteral("Address"));
    a.city = r.text(QStringLiteral("City"));
    a.mobile = r.text(QStringLiteral("Mobile"));
    a.purpose = r.text(QStringLiteral("Purpose"));
    if (!r.isNull(QStringLiteral("DoctorID"))) a.doctorId = r.integer(QStringLiteral("DoctorID"));
    a.doctorName = r.text(QStringLiteral("DoctorName"));
    a.appointmentDate = r.date(QStringLiteral("AppointmentDate"));
    a.appointmentTime = QTime::fromString(r.text(QStringLiteral("AppointmentTime")).right(8), QStringLiteral("HH:mm:ss"));
    a.status = r.text(QStringLiteral("Status"));
    return a;
}

void checkTexts(const AppointmentEntry& e) {
    if (e.patientName.trimmed().isEmpty()) throw MasterRefused(QStringLiteral("Fill Up Patient Name"), {}, QMessageBox::Information, QStringLiteral("txtName"));
    checkLength(e.patientName, QStringLiteral("Name"), QStringLiteral("txtName"));
    checkLength(e.address, QStringLiteral("Address"), QStringLiteral("cboAddress"));
    checkLength(e.city, QStringLiteral("City"), QStringLiteral("cboCity"));
    checkLength(e.mobile, QStringLiteral("Mobile"), QStringLiteral("txtContactNo"));
    checkLength(e.purpose, QStringLiteral("Purpose"), QStringLiteral("cboPurpose"));
}

} // namespace

qint64 proposeAppointmentNo(Database& db) { return db.nextNumber(QStringLiteral("Appointment"), QStringLiteral("AppointmentNo")); }

qint64 saveAppointment(Database& db, const AppointmentEntry& e) {
    checkTexts(e);
    QVariant doctorId, doctorName;
    if (!e.doctorName.trimmed().isEmpty()) {
        const auto doctor = findAccountUnderGroups(db, {kDoctorsGroup}, e.doctorName);
        if (!doctor)
            throw MasterRefused(QStringLiteral("Doctor Name not found: %1").arg(e.doctorName), {}, QMessageBox::Information,
                                QStringLiteral("cboDoctorName"));
        doctorId = doctor->id;
        doctorName = doctor->name;
    }
    const QString status = e.cleared ? kStatusDone : kStatusActive;

    Transaction t(db);
    const qint64 number = e.numberProposed ? proposeAppointmentNo(db) : e.number;
    const Params values{number,     e.entryDate, e.patientName, e.address,           e.city,
                        e.mobile,   e.purpose,   doctorId,      doctorName,          e.appointmentDate,
                        e.appointmentTime.isValid() ? QVariant(e.appointmentTime.toString(QStringLiteral("HH:mm:ss"))) : QVariant(),
                        status};
    qint64 id = e.id;
    if (id == 0) {
        id = db.nextNumber(QStringLiteral("Appointment"), QStringLiteral("AppointmentID"));
        Params p{id};
        p.insert(p.end(), values.begin(), values.end());
        db.exec(QStringLiteral("INSERT INTO Appointment (") + kColumns + QStringLiteral(") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"), p);
    } else {
        Params p = values;
        p.push_back(id);
        const int changed = db.exec(
            QStringLiteral("UPDATE Appointment SET AppointmentNo = ?, EntryDate = ?, PatientName = ?, Address = ?, City = ?,"
                           " Mobile = ?, Purpose = ?, DoctorID = ?, DoctorName = ?, AppointmentDate = ?, AppointmentTime = ?,"
                           " Status = ? WHERE AppointmentID = ?"),
            p);
        if (changed == 0)
            throw MasterRefused(QStringLiteral("This appointment has been deleted meanwhile"), {}, QMessageBox::Information);
    }
    t.commit();
    return id;
}

void deleteAppointment(Database& db, qint64 id) {
    Transaction t(db);
    db.exec(QStringLiteral("DELETE FROM Appointment WHERE AppointmentID = ?"), {id});
    t.commit();
}

std::optional<AppointmentRow> loadAppointment(Database& db, qint64 id) {
    Recordset r = db.query(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM Appointment WHERE AppointmentID = ?"), {id});
    if (!r.next()) return std::nullopt;
    return rowOf(r);
}

std::vector<AppointmentRow> listAppointments(Database& db, AppointmentFilter filter, const QDate& from, const QDate& to) {
    // The column is chosen here, never typed; both ends are whole days, a stored time of day included.
    const QString column = filter == AppointmentFilter::EntryDate ? QStringLiteral("EntryDate") : QStringLiteral("AppointmentDate");
    Recordset r = db.query(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM Appointment WHERE ") + column +
                               QStringLiteral(" >= ? AND ") + column + QStringLiteral(" < ? ORDER BY EntryDate, AppointmentNo"),
                           {from, to.addDays(1)});
    std::vector<AppointmentRow> out;
    while (r.next()) out.push_back(rowOf(r));
    return out;
}

QDate latestAppointmentEntryDate(Database& db) {
    return fromIsoDate(db.scalar(QStringLiteral("SELECT MAX(EntryDate) FROM Appointment")).toString());
}

qint64 remainingDays(const QDate& appointmentDate, const QDate& today) {
    if (!appointmentDate.isValid()) return 0;
    return today.daysTo(appointmentDate);
}

QString appointmentTimeText(const QTime& time) {
    if (!time.isValid()) return {};
    const int h12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1: %2: %3 %4")
        .arg(h12, 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.second(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

} // namespace vantrel
