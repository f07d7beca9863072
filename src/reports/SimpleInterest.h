#pragma once
// The simple interest screen's figures: the shared interest routine over one account's lines of
// both books (rows by AccountID), the running balance beside each line, totals over the ticked
// lines only, and the two lines of the interest journal.

#include "accounts/VoucherEntry.h"
#include "platform/Database.h"
#include "platform/Errors.h"
#include "reports/Interest.h"
#include "reports/LedgerQuery.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

#include <vector>

namespace vantrel {

inline constexpr qint64 kInterestIncomeAccount = 990;   // credited with interest a party owes
inline constexpr qint64 kInterestExpenseAccount = 991;  // debited with interest owed to a party
inline constexpr int kSimpleInterestRateDays = 30;      // the days a rate's percent covers

// A calculation or posting of the interest by periods refused with a message (a period that ends
// before it starts, nil interest, no interest account).
class InterestRefused : public Error {
public:
    explicit InterestRefused(const QString& text) : Error(0, text) {}
};

struct SimpleInterestCalc {
    qint64 accountId = 0;
    QString accountName;
    LedgerPeriod period;
    InterestTerms terms;
    InterestSheet sheet;
    std::vector<double> running;  // per line: the balance after it (debit positive); the opening's is its own
};

// The interest of a line is rate / 100 x amount / 30 x days: a rate counts per 30 days. A From date
// after the To date is taken as it stands (the opening line alone, its days negative).
// `endDayOption` is the company's both-end-days option; with it, ledger lines count the To date only
// when `lastDateOnOpening` is clear, while the opening line always does.
SimpleInterestCalc simpleInterestCalc(Database& db, qint64 accountId, const QDate& from, const QDate& to, const InterestTerms& terms,
                                      bool endDayOption, bool lastDateOnOpening);

// The "Days" cell of line `i`: the opening's shows its days before its grace (which enters its
// interest only); a ledger line's shows them after.
double daysCell(const SimpleInterestCalc& calc, size_t i);

// The "Ledger Bal" and "Bal. + Interest" texts of line `i` (empty on the opening line; the second
// also when the balance with the line's interest is nil). Credit interest counts against the debit.
QString ledgerBalText(const SimpleInterestCalc& calc, size_t i);
QString balanceWithInterestText(const SimpleInterestCalc& calc, size_t i);

struct InterestTotals {
    bool any = false;              // some line ticked
    double totalDebit = 0;
    double totalCredit = 0;
    double debitInterest = 0;
    double creditInterest = 0;
    double net() const;            // debit interest less credit interest; above 0 a debit
    double ledger() const;         // debits less credits
    double withInterest() const;   // ledger + net
};
// Over the lines whose tick is set (`ticked` runs beside sheet.lines).
InterestTotals interestTotals(const InterestSheet& sheet, const std::vector<bool>& ticked);

// "620.00 Dr." / "45.50 Cr." (zero reads Cr.): the net interest and the balances of the totals bar.
QString sideText(double amount);

// The name of interest account 990 or 991; refused with a message when the account is missing.
QString interestAccountName(Database& db, qint64 interestId);

// The journal's two lines for a net interest N (rounded to paise): N > 0 the party Dr and 990 Cr,
// otherwise (a nil interest too) the party Cr and 991 Dr, each for |N|. The party line comes first
// and is made alone, so that a missing interest account fails after it: a missing account is the
// database's "no current record" (3021), shown in the error box.
VoucherEntryLine interestPartyLine(Database& db, qint64 partyId, double net);
VoucherEntryLine interestAccountLine(Database& db, double net);
std::vector<VoucherEntryLine> interestJournalLines(Database& db, qint64 partyId, double net);
// An amount of the journal's lines as the voucher screen shows it: plain number text (120, 45.5, 0).
QString interestJournalAmountText(double net);

// SimpleInterest.rpt rows: every line, ticked or not, with the totals given (those of the ticked
// lines), the running balance (T9), balance with interest (T10) and the net interest's side (T20).
std::vector<QVariantMap> simpleInterestPrintRows(const QVariantMap& header, const SimpleInterestCalc& calc, const InterestTotals& totals);

} // namespace vantrel
