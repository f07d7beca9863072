#pragma once
// The pending-visit source of the consultation screens: OPD visits ("OPD Entry" vouchers) that no
// consultation has taken yet (StockID 0), each with the line the visit list shows and the
// consultation keeps in OM7; the registered patients behind a patient ID, their search and the
// consultations saved for them.

#include "clinic/PatientSearch.h"
#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vantrel {

inline const QString kNoVisit = QStringLiteral(" N.A.");  // first entry of the consultation screen's list
inline const QString kNoVisit22 = QStringLiteral("N.A.");  // last entry of the second layout's list

// The number each layout shows in the middle of a visit's line.
enum class VisitLineNumber { OpdNo, VchNo };

struct VisitEntry {
    qint64 voucherId = 0;
    QString line;
};

// "7 ( Vch No 7 Dt : 05-03) Ravi Kumar": the OPD number, the OPD number again (or the visit's
// VchNo in the second layout), the visit date, the patient's name. A missing value adds nothing.
QString visitLine(const QVariant& opdNo, const QVariant& middle, const QDate& date, const QString& patientName);
// New mode: every pending visit by VchNo. Modify mode (linkedVisit given): only that visit.
std::vector<VisitEntry> visitEntries(Database& db, std::optional<qint64> linkedVisit = std::nullopt,
                                     VisitLineNumber middle = VisitLineNumber::OpdNo);

// What a picked visit fills on the screen.
struct VisitDetails {
    qint64 voucherId = 0;
    QDate date;
    QString opdNo;
    QString patientName, guardianName, city, referredBy, doctorName, bloodGroup, gender, age, mobile;
    QStringList vitals;  // blood pressure, pulse, temperature, weight, oxygen
    qint64 patientId = 0;
    QString patientIdText;
    qint64 doctorId = 0;  // the doctor's account the visit keeps (DoctorID)
};
std::optional<VisitDetails> visitDetails(Database& db, qint64 visitId);
// The patient as a stored consultation copied him from its visit (no OPD number, date or referrer):
// what it shows once it holds no visit.
std::optional<VisitDetails> keptPatient(Database& db, qint64 consultationId);
// The nine patient labels of the second layout, three by three: OPD number, date, patient,
// guardian, city, mobile, age with gender, referred by, doctor ("Age : 30 (Male)").
QStringList personLabels(const VisitDetails& d);

// A row of the second layout's patient search: any OPD visit, taken up or not.
struct VisitSearchRow {
    qint64 voucherId = 0;
    QDate date;
    qint64 vchNo = 0;
    QString patientName, city, age, mobile, doctorName;
};
// Visits whose patient name, guardian's name and mobile begin with the typed texts (a typed * or ?
// keeps its pattern meaning; letter case ignored), by date and number.
std::vector<VisitSearchRow> searchVisits(Database& db, const QString& name, const QString& guardian, const QString& mobile);

// The registered patient of a patient ID text, letter case ignored (the first row that carries it).
struct RegisteredPatient {
    qint64 patientId = 0;
    QString patientIdText, name, guardian, city, mobile, age, gender;
};
std::optional<RegisteredPatient> patientByIdText(Database& db, const QString& patientIdText);
// The patient ID text of a patient number; empty when no row has it.
QString patientIdTextOf(Database& db, qint64 patientId);
// The newest visit of a patient (by patient ID text, letter case ignored), whether a consultation
// has taken it or not.
std::optional<qint64> newestVisitOf(Database& db, const QString& patientIdText);
// The consultation that holds a visit, or 0 while it is pending (a visit holding no value counts
// as taken, by -1).
qint64 visitTakenBy(Database& db, qint64 visitId);

// The consultation screen's patient search: registered patients by name, guardian's name, city,
// OPD number (of the patient's newest visit) and mobile; cells Patient ID, Name, Gurdain Name,
// "address,city", Age, Mobile; by patient number and name. The boxes are search patterns ("*" any
// run of characters); a patient without a name, guardian's name, city or mobile is never listed.
PatientSource registeredPatientsForConsultation();

// A consultation saved for a patient number, as the history list shows it.
struct HistoryRow {
    qint64 voucherId = 0;
    QDate date;
    QString vchNo, patientName, guardian, address, city, age, mobile;
};
std::vector<HistoryRow> consultationHistory(Database& db, qint64 patientId);

} // namespace vantrel
