#pragma once
// Simple interest on an account's lines: rate / 100 x amount x days / the days a rate covers (the
// year's days, or 30 where the rates are charged per 30 days), each line charged at the rate of its
// side from its date to the period's end, less the grace days of its side.
// Shared by the account book's interest view and the outstanding list's interest.

#include "reports/LedgerQuery.h"

#include <QDate>
#include <QString>

#include <vector>

namespace vantrel {

struct InterestTerms {
    double debitRate = 0;      // percent per annum
    double creditRate = 0;
    double debitGraceDays = 0;  // as typed: a negative grace adds days, a fraction stays
    double creditGraceDays = 0;
    int yearDays = 365;        // 365 or 360
    int rateDays = 0;          // the days a rate's percent covers; 0: the year's days
    bool countEndDay = false;  // the end-day option: every line counts one day more
};

// The boxes as typed: rates and grace days by their leading number ("12%" is 12, "abc" 0); a rate
// that would be read as another figure ("12,5") is refused as typedAmount refuses it, naming
// txtInterestRate or txtInterestRate1; a negative or fractional grace is taken as it stands; year
// days 360 when the text says so, else 365.
InterestTerms interestTermsFromText(const QString& debitRate, const QString& creditRate, const QString& yearDays,
                                    const QString& debitGrace, const QString& creditGrace, bool countEndDay);

// Days from `date` to `to` less the grace days, one more with the end day; may be 0 or negative.
double interestDays(const QDate& date, const QDate& to, double graceDays, bool countEndDay);
// Rounded to paise; negative days give negative interest.
double simpleInterest(double amount, double ratePercent, double days, int yearDays);

// The account book's interest view charges its rates per 30 days, whatever its Year Days box shows.
inline constexpr int kInterestViewRateDays = 30;

struct InterestLine {
    bool opening = false;      // the balance at From, dated From
    QDate date;
    QString tranType;
    qint64 voucherId = 0;
    QString name;              // "Opening Balance" on the opening line
    bool isDebit = false;
    double amount = 0;
    double days = 0;
    double interest = 0;
};

struct InterestSheet {
    std::vector<InterestLine> lines;
    double totalDebit = 0;
    double totalCredit = 0;
    double debitInterest = 0;
    double creditInterest = 0;
    double net = 0;            // debitInterest - creditInterest; above 0 a debit
};

// The ledger's opening (a debit line above zero, else a credit line) and its lines, charged to
// `to` under the terms.
InterestSheet interestSheet(const AccountLedger& ledger, const QDate& from, const QDate& to, const InterestTerms& terms);

} // namespace vantrel
