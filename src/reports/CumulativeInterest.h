#pragma once
// Interest by interest periods, compounded: the account's balance at From is carried period by
// period; each period bears interest on its daily closing balances (debit days at the debit rate,
// credit days at the credit rate, over a 365-day year), and its balance with that interest is what
// the next period starts from. The interest of the whole range is posted as one journal: the
// receivable total against account 990, the payable total against account 991.

#include "common/LoginUser.h"
#include "platform/Database.h"
#include "reports/SimpleInterest.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <vector>

namespace vantrel {

// Months in an interest period: "Monthly" 1, "Quarterly" 3, "Half Yearly" 6, "Yearly" 12; else 0.
int interestPeriodMonths(const QString& period);

struct InterestMovement {
    QDate date;
    double amount = 0;  // debit positive
};

struct CumulativeRow {
    QDate from;
    QDate to;
    int days = 0;             // both ends counted
    double balance = 0;       // at the period's end before its interest; debit positive
    double receivable = 0;    // interest of the period's debit days
    double payable = 0;       // interest of its credit days
    double interest() const;  // receivable less payable
    double net = 0;           // balance with the interest: the next period's start
};

struct CumulativeTerms {
    double debitRate = 0;   // percent per annum
    double creditRate = 0;
    int months = 1;
};

// Periods from `from`, each `months` long, the last cut at `to`. Movements outside the range are
// ignored. Refused (InterestRefused) when From is after To, a rate is below 0 or the period length is not one
// of the four.
std::vector<CumulativeRow> cumulativeRows(double opening, const std::vector<InterestMovement>& movements, const QDate& from,
                                          const QDate& to, const CumulativeTerms& terms);

struct CumulativeInterest {
    qint64 accountId = 0;
    QString accountName;
    QDate from;
    QDate to;
    QString period;           // as chosen: "Monthly" ...
    CumulativeTerms terms;
    std::vector<CumulativeRow> rows;
    double receivable = 0;    // totals of the rows
    double payable = 0;
};

// Over every row of both books of the account: the opening at From and the lines of the range.
CumulativeInterest cumulativeInterest(Database& db, qint64 accountId, const QDate& from, const QDate& to, const QString& period,
                                      double debitRate, double creditRate);

// The list's cells: "6000.00 Dr." / "45.50 Cr."; an amount of nil reads "0.00".
QString sidedText(double amount);

// One staging row per period, with the totals, the account, range, rates, period and company header.
std::vector<QVariantMap> cumulativeInterestPrintRows(const QVariantMap& header, const CumulativeInterest& calc);

// Posts the interest as one Journal dated To through the posting service: party Dr / 990 Cr with the
// receivable total, 991 Dr / party Cr with the payable total (a nil side leaves its pair out).
// Refused with nothing written when both totals are nil, 990 or 991 is missing where needed, or the
// same range of this account is already posted. Returns the voucher's id.
qint64 postCumulativeInterest(Database& db, const CumulativeInterest& calc, const LoginUser& user);

// The narration the journal carries, which also marks the range as posted.
QString cumulativeInterestNarration(const CumulativeInterest& calc);

} // namespace vantrel
