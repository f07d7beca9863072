#pragma once
// The consultation register and the patient book: lists read in one query each, staged for their
// layouts (PatientRegister.rpt) or exported.

#include "platform/Database.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace vantrel {

struct RegisterRow {
    qint64 voucherId = 0;
    QDate date;
    std::optional<qint64> vchNo;  // none when the consultation has no number
    QString patientName, fatherName, city, mobile, doctor;
    QDate nextVisit;
};

// The "Vch No." cell of a listed row, which the print stages as it stands: empty for no number.
QString registerVchNoText(const std::optional<qint64>& vchNo);
// Consultations dated from..to, by date and number.
std::vector<RegisterRow> consultationRegister(Database& db, const QDate& from, const QDate& to);
// One Printing row per listed row with heading, period and company columns.
void stageConsultationRegister(Database& companyDb, Database& registerDb, const std::vector<RegisterRow>& rows,
                               const QDate& from, const QDate& to);

struct PatientBookRow {
    qint64 patientId = 0;
    QString patientIdText, name, guardian, city, mobile, age, gender;
    QDate dob, visitDate;
};
// Registered patients whose patient ID, name, guardian's name and mobile begin with the filters
// (taken literally, letter case ignored), by patient number. A patient whose ID text, name,
// guardian's name or mobile holds no value is never listed; an empty text counts as a value.
std::vector<PatientBookRow> patientBook(Database& db, const QString& patientId = {}, const QString& name = {},
                                        const QString& guardian = {}, const QString& mobile = {});

} // namespace vantrel
