#pragma once
// Lists of OPD visits: the day list of the visit screen, the OPD register, and the recall of a
// patient from the last visit. Filters are prefixes of the typed text (taken literally, letter case
// ignored); an empty filter adds no condition, so a visit with an empty column is never hidden by it.

#include "opd/OpdVisit.h"
#include "platform/Database.h"
#include "platform/TextPool.h"

#include <QDate>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace vantrel {

// One visit of a list; its texts are views into the list's pool.
struct OpdVisitRow {
    qint64 voucherId = 0;
    QDate date;
    qint64 vchNo = 0;
    qint64 opdNo = 0;
    QStringView series;
    QStringView patientId;   // the shown ID, or the number when none was kept
    QStringView patientName;
    QStringView guardianName;
    QStringView address;
    QStringView mobile;
    QStringView doctor;
    QStringView paymentMode;
    double fee = 0;
    double discount = 0;
    double amount = 0;       // fee less discount
    qint64 stockId = 0;
};
using OpdVisitList = PooledRows<OpdVisitRow>;

struct OpdListFilter {
    QString patientName;
    QString opdNo;
    QString doctor;
    QString series;
};

// The visits of `from`..`to` (one day for the day list), by date and slip number.
OpdVisitList opdVisits(Database& db, const QDate& from, const QDate& to, const OpdListFilter& filter = {});
inline OpdVisitList opdDayVisits(Database& db, const QDate& day, const OpdListFilter& filter = {}) {
    return opdVisits(db, day, day, filter);
}
double totalCollection(const OpdVisitList& rows);

struct PatientSearch {
    QString name;
    QString guardian;
    QString address;
    QString mobile;
    QString patientId1;
};
struct PatientRow {
    qint64 patientId = 0;
    QString patientId1;
    QDate firstVisit;
    QString name;
    QString address;
    QString age;
    QString mobile;
};
// Patients whose columns begin with the five texts, by name; at most `limit` rows.
std::vector<PatientRow> searchPatients(Database& db, const PatientSearch& search, int limit = 500);

// Consultations ("Patient Entry") whose next-visit date lies in `from`..`to`, by date and number.
struct DueVisitRow {
    qint64 voucherId = 0;
    QDate dueDate;
    QDate date;
    qint64 vchNo = 0;
    QString patientName, address, city, mobile, ageSex, doctor;
};
std::vector<DueVisitRow> visitsDue(Database& db, const QDate& from, const QDate& to);

// The patient's last visit as a new visit's starting point (patient's fields only), found by the
// shown ID; nullopt when the patient has none. Falls back on the Patient row.
std::optional<OpdVisit> recallPatient(Database& db, const QString& patientId1);

} // namespace vantrel
