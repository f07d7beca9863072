#pragma once
// What the admission screen and the register print: the slip's one staged row and the register's
// rows, each with the company header, staged in the register database's Printing table.

#include "ipd/Admission.h"

#include <QDate>
#include <QVariantMap>

#include <vector>

namespace vantrel {

// The slip's staged row for an admission (T1 "regd - name", T2 date, ... ON1..ON7 amounts, OM1 notes).
QVariantMap admissionSlipRow(const AdmissionEntry& e, const QVariantMap& companyHeader);
// Empties Printing and stages the slip of `e`; the slip layout is Reports/Admission.rpt.
void stageAdmissionSlip(Database& registerDb, Database& companyDb, const AdmissionEntry& e);
QString admissionSlipFile();

// One line of the admission register: the group-56 accounts admitted in a date range.
struct AdmissionListRow {
    qint64 accountId = 0;
    QDate date;
    double regdNo = 0;
    QString name, city, mobile, package, ward, bed, status;
    double net = 0, advance = 0, balance = 0;
};
// Admissions with an admit date from `from` to `to`, by date then registration number.
std::vector<AdmissionListRow> admissionRegister(Database& db, const QDate& from, const QDate& to);
// The register's staged rows for Reports/WalkInList.rpt ("RESERVATION LIST", the period, N1 the line).
std::vector<QVariantMap> admissionRegisterRows(const std::vector<AdmissionListRow>& rows, const QDate& from, const QDate& to,
                                               const QVariantMap& companyHeader);
QString admissionRegisterFile();

} // namespace vantrel
