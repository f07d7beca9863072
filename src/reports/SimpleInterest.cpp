/*
 * Works out simple interest on one account's ledger and shapes it for the screen, the printed
 * report and a journal. simpleInterestCalc reads the ledger and returns the interest lines with
 * the running balances beside them; the cell texts and print rows look up that result by line
 * index. interestTotals sums the ticked lines, and the sign of a net interest decides the sides of
 * the journal's two lines.
 */
#include "reports/SimpleInterest.h"

#include "platform/Money.h"
#include "platform/Numbers.h"
#include "reports/frmLogBookPrints.h"

#include <cmath>

namespace vantrel {

SimpleInterestCalc simpleInterestCalc(Database& db, qint64 accountId, const QDate& from, const QDate& to, const InterestTerms& terms,
                                      bool endDayOption, bool lastDateOnOpening) {
    SimpleInterestCalc c;
    c.accountId = accountId;
    // Every row of the account counts, the second book's too, as in the account book's interest view.
    c.period = LedgerPeriod(from, to, Book::Both);
    c.terms = terms;
    // The rates are charged per 30 days, whatever the Year Days box shows.
    c.terms.yearDays = kSimpleInterestRateDays;
    // With the option on and lastDateOnOpening set, the sheet is made without the end day, and the
    // opening line alone is worked out again below with it.
    c.terms.countEndDay = endDayOption && !lastDateOnOpening;
    AccountLedger ledger = accountLedger(db, accountId, c.period);
    c.accountName = ledger.accountName;
    c.sheet = interestSheet(ledger, from, to, c.terms);
    // The opening counts the To date whenever the option is on.
    if (endDayOption && lastDateOnOpening && !c.sheet.lines.empty()) {
        InterestLine& open = c.sheet.lines.front();
        // The side's total already holds this interest, so it is taken out as the new one goes in.
        // A debit side of 243.33 whose opening goes from 193.33 to 200.00 becomes 243.33 + 200.00
        // - 193.33 = 250.00. The net has to be taken again afterwards, as it was made from the old
        // total.
        const double before = open.interest;
        open.days = interestDays(open.date, to, open.isDebit ? terms.debitGraceDays : terms.creditGraceDays, true);
        open.interest = simpleInterest(open.amount, open.isDebit ? terms.debitRate : terms.creditRate, open.days, c.terms.yearDays);
        double& side = open.isDebit ? c.sheet.debitInterest : c.sheet.creditInterest;
        side = (money::Amount::rounded(side) + money::Amount::rounded(open.interest) - money::Amount::rounded(before)).value();
        c.sheet.net = (money::Amount::rounded(c.sheet.debitInterest) - money::Amount::rounded(c.sheet.creditInterest)).value();
    }
    // The opening balance goes in first and one balance per ledger line follows, so that
    // running[i] belongs to sheet.lines[i]. The balance texts below rely on that pairing.
    c.running.push_back(ledger.opening);
    for (const LedgerLine& l : ledger.lines) c.running.push_back(l.balance);
    return c;
}

// The line's days already have the grace taken off, so the opening's is added back: 20 days left
// after a grace of 10 read 30. An index past the last line gives 0.
double daysCell(const SimpleInterestCalc& calc, size_t i) {
    if (i >= calc.sheet.lines.size()) return 0;
    const InterestLine& l = calc.sheet.lines[i];
    if (!l.opening) return l.days;
    return l.days + (l.isDebit ? calc.terms.debitGraceDays : calc.terms.creditGraceDays);
}

// A credit balance is negative, so -45.5 reads "45.50 Cr.". sideText cannot stand in for this, as
// it puts nil on the credit side.
QString ledgerBalText(const SimpleInterestCalc& calc, size_t i) {
    if (i >= calc.sheet.lines.size() || i >= calc.running.size() || calc.sheet.lines[i].opening) return {};
    // A running balance of nil reads as a debit here.
    const money::Amount b = money::Amount::rounded(calc.running[i]);
    return money::text(b.abs()) + (b < money::Amount{} ? QStringLiteral(" Cr.") : QStringLiteral(" Dr."));
}

// A debit balance of 1000 with a credit interest of 12.50 reads "987.50 Dr.". Both parts are
// rounded to paise before they are added, so a balance that the interest cancels comes to exactly
// 0 and gives no text.
QString balanceWithInterestText(const SimpleInterestCalc& calc, size_t i) {
    if (i >= calc.sheet.lines.size() || i >= calc.running.size() || calc.sheet.lines[i].opening) return {};
    const InterestLine& l = calc.sheet.lines[i];
    const double x = (money::Amount::rounded(calc.running[i]) + money::Amount::rounded(l.isDebit ? l.interest : -l.interest)).value();
    return x == 0 ? QString() : sideText(x);
}

double InterestTotals::net() const { return (money::Amount::rounded(debitInterest) - money::Amount::rounded(creditInterest)).value(); }
double InterestTotals::ledger() const { return (money::Amount::rounded(totalDebit) - money::Amount::rounded(totalCredit)).value(); }
double InterestTotals::withInterest() const { return (money::Amount::rounded(ledger()) + money::Amount::rounded(net())).value(); }

// When `ticked` is the shorter list, the lines beyond its end count as not ticked. `any` tells
// ticked lines that sum to nil from no tick at all.
InterestTotals interestTotals(const InterestSheet& sheet, const std::vector<bool>& ticked) {
    InterestTotals t;
    money::Total dr, cr, idr, icr;
    for (size_t i = 0; i < sheet.lines.size() && i < ticked.size(); ++i) {
        if (!ticked[i]) continue;
        t.any = true;
        const InterestLine& l = sheet.lines[i];
        (l.isDebit ? dr : cr) += l.amount;
        (l.isDebit ? idr : icr) += l.interest;
    }
    t.totalDebit = dr.value();
    t.totalCredit = cr.value();
    t.debitInterest = idr.value();
    t.creditInterest = icr.value();
    return t;
}

QString sideText(double v) { return money::text(std::fabs(v)) + (v > 0 ? QStringLiteral(" Dr.") : QStringLiteral(" Cr.")); }

// The net is rounded before the side is chosen: 0.004 becomes 0 and goes to the credit side.
// interestAccountLine must round in the same way, or the two lines could land on the same side or
// differ in amount.
VoucherEntryLine interestPartyLine(Database& db, qint64 partyId, double net) {
    const double n = money::round(net);
    const QVariant party = db.scalar(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {partyId});
    if (!party.isValid() || party.isNull())
        throw DbError(3021, QStringLiteral("No current record: the account %1 no longer exists.").arg(partyId));
    return {partyId, n > 0 ? QStringLiteral("D") : QStringLiteral("C"), party.toString(), std::fabs(n), {}};
}

// A net of 120.456 credits account 990 with 120.46; a net of -45.5 debits account 991 with 45.5.
VoucherEntryLine interestAccountLine(Database& db, double net) {
    // A nil interest makes a nil journal on the sides of a credit interest.
    const double n = money::round(net);
    const qint64 id = n > 0 ? kInterestIncomeAccount : kInterestExpenseAccount;
    const QVariant name = db.scalar(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {id});
    if (!name.isValid() || name.isNull()) throw DbError(3021, QStringLiteral("No current record: the account %1 no longer exists.").arg(id));
    return {id, n > 0 ? QStringLiteral("C") : QStringLiteral("D"), name.toString(), std::fabs(n), {}};
}

std::vector<VoucherEntryLine> interestJournalLines(Database& db, qint64 partyId, double net) {
    VoucherEntryLine party = interestPartyLine(db, partyId, net);
    return {std::move(party), interestAccountLine(db, net)};
}

QString interestJournalAmountText(double net) { return numberText(std::fabs(money::round(net))); }

// isNull is also true for an invalid QVariant, so this one test covers what the journal lines
// check with two. Here the refusal is a message of its own and not the database's error.
QString interestAccountName(Database& db, qint64 interestId) {
    const QVariant name = db.scalar(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {interestId});
    if (name.isNull())
        throw InterestRefused(QStringLiteral("Account %1 (%2) does not exist: the interest journal cannot be made.")
                                  .arg(interestId)
                                  .arg(interestId == kInterestIncomeAccount ? QStringLiteral("interest received")
                                                                            : QStringLiteral("interest paid")));
    return name.toString();
}

// interestPrintRows makes the rows, and the cells that this screen shows differently are then
// written over them. Row i must stand for sheet line i, as the cell functions are asked by row
// index. The ledger passed in has just the account's name filled in.
std::vector<QVariantMap> simpleInterestPrintRows(const QVariantMap& header, const SimpleInterestCalc& calc, const InterestTotals& totals) {
    AccountLedger named;
    named.accountName = calc.accountName;
    std::vector<QVariantMap> rows = interestPrintRows(header, named, calc.sheet, calc.terms, calc.period);
    for (size_t i = 0; i < rows.size(); ++i) {
        QVariantMap& m = rows[i];
        m.insert(QStringLiteral("T6"), numberText(daysCell(calc, i)));
        m.insert(QStringLiteral("T9"), ledgerBalText(calc, i));
        m.insert(QStringLiteral("T10"), balanceWithInterestText(calc, i));
        m.insert(QStringLiteral("T11"), money::plain(totals.totalDebit));
        m.insert(QStringLiteral("T12"), money::plain(totals.totalCredit));
        m.insert(QStringLiteral("T13"), money::plain(totals.debitInterest));
        m.insert(QStringLiteral("T14"), money::plain(totals.creditInterest));
        m.insert(QStringLiteral("T15"), money::plain(std::fabs(totals.net())));
    }
    return rows;
}

} // namespace vantrel
