/*
 * Keeps the appointment book in the Appointment table: saves, deletes, loads one row whole and
 * lists rows between two dates. A save tests the texts, then in one transaction confirms that the
 * stored row is still the one the screen loaded, settles the doctor, takes the number and writes.
 * The HeldRow that loading or saving gives back is what a later edit or delete brings along, so
 * the screen has to keep the newest one. Rows are read by column place, which ties the SELECT
 * texts to the index numbers in the reading code.
 */
#include "appointments/Appointment.h"

#include "books/MasterChecks.h"
#include "clinic/Doctors.h"
#include "platform/Dates.h"

namespace vantrel {

namespace {

// Three places depend on this order: the indexes in readRow, the thirteen placeholders of the
// INSERT, and the values in saveAppointment, which follow it after the leading AppointmentID.
const QString kColumns = QStringLiteral(
    "AppointmentID, AppointmentNo, EntryDate, PatientName, Address, City, Mobile, Purpose, DoctorID, DoctorName,"
    " AppointmentDate, AppointmentTime, Status");

const StampedTable kAppointmentRows{QStringLiteral("Appointment"), QStringLiteral("AppointmentID"), QStringLiteral("appointment")};

// A stored time is "HH:mm:ss", or a date and time ending in it. The common shape is read off the
// characters; anything else goes through the ISO parser, which gives the same time for that shape.
QTime storedTime(QStringView text) {
    if (text.size() >= 8) {
        // Points at the last eight characters: for "2024-03-05 14:30:00" that is offset 11, so h,
        // m and s come out as 14, 30 and 0.
        const QChar* p = text.constData() + text.size() - 8;
        // Gives -1 when either character is no digit, which sends the text on to the parser below.
        const auto two = [](const QChar* c) {
            return c[0].unicode() >= u'0' && c[0].unicode() <= u'9' && c[1].unicode() >= u'0' && c[1].unicode() <= u'9'
                       ? (c[0].unicode() - u'0') * 10 + (c[1].unicode() - u'0')
                       : -1;
        };
        const int h = two(p), m = two(p + 3), s = two(p + 6);
        if (h >= 0 && m >= 0 && s >= 0 && p[2] == u':' && p[5] == u':') {
            const QTime t(h, m, s);
            if (t.isValid()) return t;
        }
    }
    return QTime::fromString(text.right(8).toString(), Qt::ISODate);
}

// Columns are read by their place in kColumns.
void readRow(const Recordset& r, AppointmentRow& a) {
    a.id = r.integer(0);
    a.number = r.integer(1);
    a.entryDate = r.date(2);
    a.patientName = r.text(3);
    a.address = r.text(4);
    a.city = r.text(5);
    a.mobile = r.text(6);
    a.purpose = r.text(7);
    if (!r.isNull(8)) a.doctorId = r.integer(8);
    a.doctorName = r.text(9);
    a.appointmentDate = r.date(10);
    a.appointmentTime = storedTime(r.text(11));
    a.status = r.text(12);
}

// The list reads only what it shows, by place in this SELECT; the rest of a row loads by id.
QString listStatement(const QString& dateColumn) {
    return QStringLiteral("SELECT AppointmentID, AppointmentNo, EntryDate, PatientName, City, Mobile, AppointmentDate,"
                          " AppointmentTime, DoctorName, Status FROM Appointment WHERE ") +
           dateColumn + QStringLiteral(" >= ? AND ") + dateColumn + QStringLiteral(" < ? ORDER BY EntryDate, AppointmentNo");
}

// Runs before the transaction opens, so a refused text costs no database work. The trim serves
// only the blank test; the name is stored as typed, spaces included.
void checkTexts(const AppointmentEntry& e) {
    if (e.patientName.trimmed().isEmpty()) throw MasterRefused(QStringLiteral("Fill Up Patient Name"), {}, Refused::Information, QStringLiteral("txtName"));
    checkLength(e.patientName, QStringLiteral("Name"), QStringLiteral("txtName"));
    checkLength(e.address, QStringLiteral("Address"), QStringLiteral("cboAddress"));
    checkLength(e.city, QStringLiteral("City"), QStringLiteral("cboCity"));
    checkLength(e.mobile, QStringLiteral("Mobile"), QStringLiteral("txtContactNo"));
    checkLength(e.purpose, QStringLiteral("Purpose"), QStringLiteral("cboPurpose"));
}

} // namespace

qint64 proposeAppointmentNo(Database& db) { return db.nextNumber(QStringLiteral("Appointment"), QStringLiteral("AppointmentNo")); }

qint64 saveAppointment(Database& db, const AppointmentEntry& e, HeldRow* saved) {
    checkTexts(e);
    const QString status = e.cleared ? kStatusDone : kStatusActive;

    Transaction t(db);
    // Both stay null when no doctor is chosen, which stores NULL in the two columns; an edit that
    // empties the doctor box therefore clears the old doctor.
    QVariant doctorId, doctorName;
    // A stored appointment whose doctor box still shows the doctor it was saved with keeps him as
    // stored, one deleted since included; any other doctor is one of the doctors' list.
    bool keptAsStored = false;
    if (e.id != 0) {
        // Ids are the highest plus one: a deleted appointment's id may hold another one by now.
        requireHeld(db, kAppointmentRows, heldOr(e.id, e.held), RowUse::Save);
        // With doctor 7 stored, his name with id 7 or with no pick keeps him; the same name picked
        // as id 9 goes on to pickedDoctor.
        Recordset stored = db.query(QStringLiteral("SELECT DoctorID, DoctorName FROM Appointment WHERE AppointmentID = ?"), {e.id});
        // A pick of another doctor under that name (a namesake) is that doctor.
        if (stored.next() && stored.text(1) == e.doctor.name && (!e.doctor.picked() || stored.integer(0) == e.doctor.id)) {
            keptAsStored = true;
            doctorId = stored.value(0);
            doctorName = stored.value(1);
        }
    }
    if (!keptAsStored && !e.doctor.name.trimmed().isEmpty()) {
        const auto doctor = pickedDoctor(db, e.doctor, QStringLiteral("cboDoctorName"));
        if (!doctor)
            throw MasterRefused(QStringLiteral("Select a Doctor from the list"), {}, Refused::Information, QStringLiteral("cboDoctorName"));
        doctorId = doctor->id;
        doctorName = doctor->name;
    }
    // Read inside the transaction, so a proposed number is the highest plus one at saving, not
    // when the form was filled.
    const qint64 number = e.numberProposed ? proposeAppointmentNo(db) : e.number;
    // Twelve values in kColumns order without AppointmentID: the UPDATE appends the id for its
    // WHERE, the INSERT puts it in front. An invalid time is stored as NULL.
    const Params values{number,     e.entryDate, e.patientName, e.address,           e.city,
                        e.mobile,   e.purpose,   doctorId,      doctorName,          e.appointmentDate,
                        e.appointmentTime.isValid() ? QVariant(e.appointmentTime.toString(QStringLiteral("HH:mm:ss"))) : QVariant(),
                        status};
    qint64 id = e.id;
    HeldRow held;
    if (id != 0) {
        Params p = values;
        p.push_back(id);
        db.exec(QStringLiteral("UPDATE Appointment SET AppointmentNo = ?, EntryDate = ?, PatientName = ?, Address = ?, City = ?,"
                               " Mobile = ?, Purpose = ?, DoctorID = ?, DoctorName = ?, AppointmentDate = ?, AppointmentTime = ?,"
                               " Status = ? WHERE AppointmentID = ?"),
                p);
        held = restampHeld(db, kAppointmentRows, heldOr(e.id, e.held));
    } else {
        id = db.nextNumber(QStringLiteral("Appointment"), QStringLiteral("AppointmentID"));
        Params p{id};
        p.insert(p.end(), values.begin(), values.end());
        db.exec(QStringLiteral("INSERT INTO Appointment (") + kColumns + QStringLiteral(") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"), p);
        held = heldRow(db, kAppointmentRows, id);
    }
    t.commit();
    // Filled only after the commit, so a save that throws leaves the caller's HeldRow as it was.
    if (saved) *saved = held;
    return id;
}

bool deleteAppointment(Database& db, const HeldRow& appointment) {
    Transaction t(db);
    if (!requireHeldUnlessGone(db, kAppointmentRows, appointment)) return false;
    db.exec(QStringLiteral("DELETE FROM Appointment WHERE AppointmentID = ?"), {appointment.id});
    t.commit();
    return true;
}

std::optional<AppointmentRow> loadAppointment(Database& db, qint64 id) {
    // RowStamp is selected after kColumns, so the places readRow uses do not shift.
    Recordset r =
        db.query(QStringLiteral("SELECT ") + kColumns + QStringLiteral(", RowStamp FROM Appointment WHERE AppointmentID = ?"), {id});
    if (!r.next()) return std::nullopt;
    AppointmentRow a;
    readRow(r, a);
    a.held = heldFrom(r, kAppointmentRows);
    return a;
}

AppointmentList listAppointments(Database& db, AppointmentFilter filter, const QDate& from, const QDate& to) {
    // The column is chosen here, never typed; both ends are whole days, a stored time of day included.
    static const QString byEntryDate = listStatement(QStringLiteral("EntryDate"));
    static const QString byAppointmentDate = listStatement(QStringLiteral("AppointmentDate"));
    const QString& sql = filter == AppointmentFilter::EntryDate ? byEntryDate : byAppointmentDate;
    AppointmentList out;
    TextPool& texts = out.texts();
    // The end is exclusive: with `to` 31 March the bound is 1 April, so a date stored with 18:00
    // on the 31st still counts.
    Recordset r = db.query(sql, {from, to.addDays(1)});
    while (r.next()) {
        AppointmentListRow& a = out.add();
        // Places follow listStatement, not kColumns: 4 is City here and Address there.
        a.id = r.integer(0);
        a.number = r.integer(1);
        a.entryDate = r.date(2);
        a.patientName = r.text(3, texts);
        a.city = r.text(4, texts);
        a.mobile = r.text(5, texts);
        a.appointmentDate = r.date(6);
        a.appointmentTime = storedTime(r.text(7, texts));
        a.doctorName = r.text(8, texts);
        a.status = r.text(9, texts);
    }
    return out;
}

QDate latestAppointmentEntryDate(Database& db) {
    return fromIsoDate(db.scalar(QStringLiteral("SELECT MAX(EntryDate) FROM Appointment")).toString());
}

// Negative once the day has passed: from 10 March, 13 March gives 3 and 8 March gives -2. A
// missing date gives 0, the same as today.
qint64 remainingDays(const QDate& appointmentDate, const QDate& today) {
    if (!appointmentDate.isValid()) return 0;
    return today.daysTo(appointmentDate);
}

QString appointmentTimeText(const QTime& time) {
    if (!time.isValid()) return {};
    // Hours 0 and 12 both show as 12, told apart by AM and PM; 15:05:09 gives "03: 05: 09 PM".
    const int h12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1: %2: %3 %4")
        .arg(h12, 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.second(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

} // namespace vantrel
