#pragma once
// Lists of OPD visits: the day list of the visit screen, the OPD register, the patient search and
// the recall of a registered patient. A filter is the typed text followed by "*" as a search pattern
// (letter case ignored; "*" typed matches any run, "?" one character, "#" one digit). A box left
// empty still compares: it takes every row whose column holds a value, an empty text included, and
// never one whose column holds none.

#include "opd/OpdVisit.h"
#include "platform/Database.h"
#include "platform/Money.h"
#include "platform/TextPool.h"

#include <QDate>
#include <QString>
#include <QStringView>

#include <array>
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
    QStringView city;
    QStringView gender;
    QStringView age;
    QStringView refBy;
    QStringView remarks;
    std::array<QStringView, 10> additional;
    money::Amount fee;
    money::Amount discount;
    money::Amount amount;    // fee less discount, as stored
    qint64 stockId = 0;
};
using OpdVisitList = PooledRows<OpdVisitRow>;

// The day list's four boxes (none given: no condition on that column) and the register's searches.
struct OpdListFilter {
    std::optional<QString> patientName;
    std::optional<QString> opdNo;
    std::optional<QString> doctor;
    std::optional<QString> series;
    // The register's searches: a column as its search list names it (opdRegisterSearchColumns) and
    // the text typed for it.
    std::vector<std::pair<QString, QString>> searches;
};

// The OPD number in `column` (a REAL) as the lists show it, a whole number's text: what is typed
// to find a visit by its number is matched against this, never against "7.0".
QString opdNoAsShown(const QString& column);

// The register's search columns, in the order its lists offer them.
const QStringList& opdRegisterSearchColumns();

// The visits of `from`..`to` (one day for the day list), by date and slip number.
OpdVisitList opdVisits(Database& db, const QDate& from, const QDate& to, const OpdListFilter& filter = {});
inline OpdVisitList opdDayVisits(Database& db, const QDate& day, const OpdListFilter& filter = {}) {
    return opdVisits(db, day, day, filter);
}
money::Amount totalCollection(const OpdVisitList& rows);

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
// The OPD patients whose name, guardian, address, mobile and patient ID begin with the five texts
// (each of the five compares, empty or not), by name; every record, one row each.
std::vector<PatientRow> searchPatients(Database& db, const PatientSearch& search);

// Consultations ("Patient Entry") whose next-visit date lies in `from`..`to`, by date and number.
struct DueVisitRow {
    qint64 voucherId = 0;
    QDate dueDate;
    QDate date;
    qint64 vchNo = 0;
    QString patientName, address, city, mobile, ageSex, doctor;
};
std::vector<DueVisitRow> visitsDue(Database& db, const QDate& from, const QDate& to);

// The distinct values earlier OPD visits hold in `column` (BloodGroup, OT8 the department, OM2 the
// remarks, OT11..OT13 the first additional fields), a missing value as one empty entry; in the order
// the visits were stored, or sorted. Throws AppError for any other column.
QStringList opdEarlierValues(Database& db, const QString& column, bool sorted = false);

// A registered patient's particulars for a new visit, from the Patient register: name, guardian,
// address, city, mobile, age, gender, marital status and both IDs (nothing else of the visit).
// By the whole shown ID, letter case aside (the first record), or by the number (the last record);
// nullopt for none.
std::optional<OpdVisit> recallPatient(Database& db, const QString& patientId1);
std::optional<OpdVisit> recallPatientById(Database& db, qint64 patientId);

} // namespace vantrel
