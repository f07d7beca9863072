#pragma once
// The pending-visit source of the consultation screens: OPD visits ("OPD Entry" vouchers) that no
// consultation has taken yet (StockID 0), each with the line the visit list shows and the
// consultation keeps in OM7.

#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vantrel {

inline const QString kNoVisit = QStringLiteral(" N.A.");

struct VisitEntry {
    qint64 voucherId = 0;
    QString line;
};

// "7 ( Vch No 7 Dt : 05-03) Ravi Kumar": the OPD number twice, the visit date, the patient's name.
QString visitLine(const QVariant& opdNo, const QDate& date, const QString& patientName);
// New mode: every pending visit by VchNo. Modify mode (linkedVisit given): only that visit.
std::vector<VisitEntry> visitEntries(Database& db, std::optional<qint64> linkedVisit = std::nullopt);

// What a picked visit fills on the screen.
struct VisitDetails {
    qint64 voucherId = 0;
    QDate date;
    QString opdNo;
    QString patientName, guardianName, city, referredBy, doctorName, bloodGroup, gender, age, mobile;
    QStringList vitals;  // blood pressure, pulse, temperature, weight, oxygen
    qint64 patientId = 0;
    QString patientIdText;
};
std::optional<VisitDetails> visitDetails(Database& db, qint64 visitId);
// The nine patient labels of the second layout, three by three: OPD number, date, patient,
// guardian, city, mobile, age with gender, referred by, doctor ("Age : 30 (Male)").
QStringList personLabels(const VisitDetails& d);

// A row of the patient search: any OPD visit, taken up or not.
struct VisitSearchRow {
    qint64 voucherId = 0;
    QDate date;
    qint64 vchNo = 0;
    QString patientName, city, age, mobile, doctorName;
};
// Visits whose patient name, guardian's name and mobile begin with the typed texts (a typed * or ?
// keeps its pattern meaning; letter case ignored), by date and number.
std::vector<VisitSearchRow> searchVisits(Database& db, const QString& name, const QString& guardian, const QString& mobile);

// The patient's newest visit (taken or not) by patient ID text, for the look-up by ID.
std::optional<qint64> newestVisitOf(Database& db, const QString& patientIdText);
bool patientExists(Database& db, const QString& patientIdText);

} // namespace vantrel
