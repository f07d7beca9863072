#pragma once
// The consultation register and the patient book: lists read in one query each, staged for their
// layouts (PatientRegister.rpt) or exported.

#include "platform/Database.h"

#include <QDate>
#include <QString>

#include <vector>

namespace vantrel {

struct RegisterRow {
    qint64 voucherId = 0;
    QDate date;
    qint64 vchNo = 0;
    QString patientName, fatherName, city, mobile, doctor;
    QDate nextVisit;
};

// Consultations dated from..to, by date and number.
std::vector<RegisterRow> consultationRegister(Database& db, const QDate& from, const QDate& to);
// One Printing row per listed row with heading, period and company columns.
void stageConsultationRegister(Database& companyDb, Database& registerDb, const std::vector<RegisterRow>& rows,
                               const QDate& from, const QDate& to);

struct PatientBookRow {
    qint64 patientId = 0;
    QString patientIdText, name, guardian, address, city, mobile, gender, age, bloodGroup, registered;
};
// Registered patients whose name, guardian's name, city and mobile begin with the filters (typed *
// and ? keep their pattern meaning), by patient ID.
std::vector<PatientBookRow> patientBook(Database& db, const QString& name = {}, const QString& guardian = {},
                                        const QString& city = {}, const QString& mobile = {});

} // namespace vantrel
