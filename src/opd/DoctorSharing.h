#pragma once
// What the clinic owes its doctors. The sharing report lists a doctor's OPD visits and OPD bills of
// a period with the doctor's fixed share per document (his doctor-wise rate, found by his account
// key); the commission report lists his visits and consultations with a percentage of each amount,
// and makes the commission journal (doctor Cr, doctor sharing expenses Dr) for the voucher screen.

#include "accounts/VoucherEntry.h"
#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <vector>

namespace vantrel {

inline constexpr qint64 kDoctorShareAccount = 14;

struct ShareRow {
    qint64 voucherId = 0;
    QDate date;
    qint64 vchNo = 0;
    QString patient, gender, series, guardian;  // guardian: the blood pressure, which the lists show under "Guardian"
    double amount = 0;
    std::optional<double> share;                // none when the doctor has no rate row
};

struct ShareReport {
    std::vector<ShareRow> rows;
    double totalCost = 0;
    double totalShare = 0;
};

// OPD visits and OPD bills of the doctor (by key; by name only where a document has no key) dated
// from..to, by date and number; each with the doctor's first rate row's share.
ShareReport doctorSharingReport(Database& db, qint64 doctorId, const QDate& from, const QDate& to);
// OPD visits and consultations of the doctor, each share = rate x amount / 100 to paise; the total
// share is the sum of the rounded shares.
ShareReport doctorCommissionReport(Database& db, qint64 doctorId, double ratePercent, const QDate& from, const QDate& to);

// The staged rows of DoctorSharing.rpt (both reports print through it); the commission report's
// percentage box, when given, stages its number in T18.
std::vector<QVariantMap> shareReportPrintRows(Database& companyDb, const ShareReport& report, const QString& doctorName,
                                              const QDate& from, const QDate& to, const std::optional<QString>& ratePercent = {});

// The doctor sharing summary: every doctor who has OPD visits dated from..to (by name, then key),
// each with those visits by date and number and the commission on each (his rate x the visit's
// amount / 100, to paise).
struct SummaryVisit {
    qint64 voucherId = 0;
    QDate date;
    qint64 vchNo = 0;
    QString patient, series;
    money::Amount amount;
    double commission = 0;  // of the amount shown, to paise
};
struct SummaryDoctor {
    qint64 accountId = 0;
    QString name;
    std::vector<SummaryVisit> visits;
};
std::vector<SummaryDoctor> doctorProfitSummary(Database& db, const QDate& from, const QDate& to);
// The staged rows of DoctorCommission.rpt: one per visit, doctors in order, with the heading, the
// period and the company columns C1..C8.
std::vector<QVariantMap> doctorProfitPrintRows(Database& companyDb, const std::vector<SummaryDoctor>& doctors, const QString& heading,
                                               const QDate& from, const QDate& to);

// The commission journal dated `to`: the doctor (by key) credited and account 14 debited with
// `totalShare`; no lines for a total below 0; nullopt for a total of nothing. Refused when the
// doctor's account is gone.
std::optional<VoucherEntry> commissionJournal(Database& db, qint64 doctorId, double totalShare, const QDate& to);

} // namespace vantrel
