#pragma once
// The appointment book: patients booked to doctors. A desk diary beside the accounts: no voucher and
// no ledger line. Every write is one transaction; new ids and proposed numbers are taken inside it.

#include "books/HeldRows.h"
#include "platform/Database.h"
#include "platform/RowPick.h"
#include "platform/TextPool.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>
#include <vector>

namespace vantrel {

inline const QString kStatusActive = QStringLiteral("Active");
inline const QString kStatusDone = QStringLiteral("Done");

struct AppointmentEntry {
    qint64 id = 0;             // 0: a new appointment
    qint64 number = 0;         // AppointmentNo as typed
    bool numberProposed = false;  // the number box still holds the system's proposal, or none: taken afresh at saving
    QDate entryDate;
    QString patientName;
    QString address;
    QString city;
    QString mobile;
    QString purpose;
    // As picked from the list, by id; empty name: no doctor. As stored (id and name): the stored doctor,
    // one deleted since included.
    RowPick doctor;
    QDate appointmentDate;
    QTime appointmentTime;
    bool cleared = false;      // "Appointment Clear": stored as "Done"
    HeldRow held;              // the stored appointment as the screen loaded it
};

struct AppointmentRow {
    qint64 id = 0;
    qint64 number = 0;
    QDate entryDate;
    QString patientName;
    QString address;
    QString city;
    QString mobile;
    QString purpose;
    std::optional<qint64> doctorId;
    QString doctorName;
    QDate appointmentDate;
    QTime appointmentTime;
    QString status;
    HeldRow held;  // the row as read
};

// One line of the appointment list: what the list shows and colours by; its texts are views into
// the list's pool. The details band and the entry panel load the whole row by id.
struct AppointmentListRow {
    qint64 id = 0;
    qint64 number = 0;
    QDate entryDate;
    QStringView patientName;
    QStringView city;
    QStringView mobile;
    QDate appointmentDate;
    QTime appointmentTime;
    QStringView doctorName;
    QStringView status;
};
using AppointmentList = PooledRows<AppointmentListRow>;

enum class AppointmentFilter { EntryDate, AppointmentDate };

// The number "&New" proposes: the highest AppointmentNo + 1 (1 for an empty book).
qint64 proposeAppointmentNo(Database& db);

// Saves a new appointment (entry.id 0) or modifies a stored one in place under its id, only as the
// screen loaded it (entry.held, books/HeldRows.h): one deleted meanwhile, saved again at another desk,
// or whose id now holds another appointment is refused, nothing written. Returns the id, and into
// `saved` the row as the screen now holds it. Refuses (MasterRefused) a blank patient name,
// texts over 255 characters and a doctor name that is no doctor's (group 55), unless it is the
// doctor the stored appointment names: he is kept as stored. A doctor picked is taken by his id, and
// refused in words once renamed or deleted at another desk (never another doctor of the name).
qint64 saveAppointment(Database& db, const AppointmentEntry& entry, HeldRow* saved = nullptr);
// False when the appointment is gone already (nothing to delete); one saved again or replaced since
// it was loaded is refused.
bool deleteAppointment(Database& db, const HeldRow& appointment);

std::optional<AppointmentRow> loadAppointment(Database& db, qint64 id);

// Appointments whose entry or appointment date lies in from..to, by entry date and number.
AppointmentList listAppointments(Database& db, AppointmentFilter filter, const QDate& from, const QDate& to);

// The latest entry date of the book (null without appointments).
QDate latestAppointmentEntryDate(Database& db);

// "Rem. Days": whole days from `today` to the appointment day.
qint64 remainingDays(const QDate& appointmentDate, const QDate& today);

// "hh: mm: ss AM" as the details band shows a time.
QString appointmentTimeText(const QTime& time);

} // namespace vantrel
