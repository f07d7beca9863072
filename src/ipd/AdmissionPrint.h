#pragma once
// What the admission screen and the register print: the slip's one staged row and the register's
// rows, each with the company header, staged in the register database's Printing table.

#include "ipd/Admission.h"

#include <QDate>
#include <QStringList>
#include <QVariantMap>

#include <vector>

namespace vantrel {

// The slip's staged row for an admission (T1 "regd - name", T2 date, ... ON1..ON7 amounts, OM1 notes)
// with the firm's header c1..c11 of the company row.
QVariantMap admissionSlipRow(const AdmissionEntry& e, const QVariantMap& companyRow);
// Empties Printing and stages the slip of `e`.
void stageAdmissionSlip(Database& registerDb, Database& companyDb, const AdmissionEntry& e);
// The same for the saved admission the screen holds (its patient's account and its voucher), as it is
// stored; one gone or saved again since it was read is not printed.
void stageSavedAdmissionSlip(Database& registerDb, Database& companyDb, const HeldRow& account, const HeldRow& voucher);
// The company row the admission's prints carry. Without one nothing can be printed: Printing is
// emptied and DbError 3021 thrown.
QVariantMap companyRowToPrint(Database& registerDb, Database& companyDb);
// Admission.rpt of the program folder, else the one the program carries.
QString admissionSlipFile();
// The print designs of the kind "Patient Admission" the slip can be printed with.
inline const QString AdmissionDesignKind = QStringLiteral("Patient Admission");

// One line of the admission register: the group-56 accounts admitted in a date range.
struct AdmissionListRow {
    qint64 accountId = 0;
    QDate date;
    double regdNo = 0;
    QString name, city, mobile, package, ward, bed;
    money::Amount net, advance, balance;
};
// The fields the search panel offers, in its order (the panel narrows nothing).
QStringList admissionSearchFields();
enum class AdmissionOrder { ByDate, ByRegdNo };
// Admissions with an admit date from `from` to `to` (whatever their status), in `order`.
std::vector<AdmissionListRow> admissionRegister(Database& db, const QDate& from, const QDate& to,
                                                AdmissionOrder order = AdmissionOrder::ByDate);
// Stages the list's rows as shown ("No.", "Amount" ... texts) for Reports/WalkInList.rpt
// ("RESERVATION LIST", the period, N1 the line): each row is the list's texts from "Date" to "Balance".
void stageAdmissionRegister(Database& registerDb, const std::vector<QStringList>& shown, const QDate& from, const QDate& to,
                            const QVariantMap& companyHeader);
QString admissionRegisterFile();
// The register's workbook: every admission of the period (any status) by admit date then number, 29
// columns of the admission record under their captions, below the company and "PATIENT BOOK FROM ...".
void exportAdmissionSheet(Database& db, const QDate& from, const QDate& to, const QString& company, const QString& path);

} // namespace vantrel
