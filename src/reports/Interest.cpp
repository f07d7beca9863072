/*
 * Turns the typed terms into figures and charges simple interest on a ledger, line by line.
 * interestSheet sends the opening balance and then each ledger line through one step that finds
 * the days, then the interest, and adds both to the totals of the line's side.
 */
#include "reports/Interest.h"

#include "books/MasterChecks.h"
#include "platform/Money.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

// Days as typed, read as the rates are: a figure that would be read as another is refused.
double graceDays(const QString& text, const QString& field, const QString& focus) {
    // Held within 100000 days either way: 250000 typed counts as 100000.
    return std::clamp(typedAmount(text, field, focus, Figure::Rate), -100000.0, 100000.0);
}

double rate(const QString& text, const QString& field, const QString& focus) { return typedAmount(text, field, focus, Figure::Rate); }

} // namespace

InterestTerms interestTermsFromText(const QString& debitRate, const QString& creditRate, const QString& yearDays,
                                    const QString& debitGrace, const QString& creditGrace, bool countEndDay) {
    // rateDays is not set here and stays 0, so the rates cover yearDays unless the caller sets it.
    InterestTerms t;
    t.debitRate = rate(debitRate, QStringLiteral("Dr. Interest %"), QStringLiteral("txtInterestRate"));
    t.creditRate = rate(creditRate, QStringLiteral("Cr. Interest %"), QStringLiteral("txtInterestRate1"));
    t.yearDays = Val(yearDays) == 360 ? 360 : 365;
    t.debitGraceDays = graceDays(debitGrace, QStringLiteral("Grace Days (Dr.)"), QStringLiteral("txtGraceDays"));
    t.creditGraceDays = graceDays(creditGrace, QStringLiteral("Grace Days(Cr.)"), QStringLiteral("txtGraceDays1"));
    t.countEndDay = countEndDay;
    return t;
}

double interestDays(const QDate& date, const QDate& to, double graceDays, bool countEndDay) {
    // From 1 to 30 April is 29 days; 5 grace days leave 24, or 25 with the end day.
    return static_cast<double>(date.daysTo(to)) - graceDays + (countEndDay ? 1 : 0);
}

double simpleInterest(double amount, double ratePercent, double days, int yearDays) {
    // Guards the division below. As an example, 10000 at 12 percent for 30 days of 365 gives
    // 98.63.
    if (yearDays <= 0) return 0;
    // The allotment: each line's interest rounded half away from zero to the paisa.
    return money::round(ratePercent / 100.0 * amount * days / yearDays);
}

InterestSheet interestSheet(const AccountLedger& ledger, const QDate& from, const QDate& to, const InterestTerms& terms) {
    InterestSheet sheet;
    money::Total dr, cr, idr, icr;
    // The totals add interest already rounded per line, so they agree with the lines listed: three
    // lines of 0.33 make 0.99.
    auto charge = [&](InterestLine line) {
        const double grace = line.isDebit ? terms.debitGraceDays : terms.creditGraceDays;
        line.days = interestDays(line.date, to, grace, terms.countEndDay);
        // A positive rateDays replaces the year: 2 percent per 30 days on 10000 for 45 days is
        // 300.
        line.interest = simpleInterest(line.amount, line.isDebit ? terms.debitRate : terms.creditRate, line.days,
                                       terms.rateDays > 0 ? terms.rateDays : terms.yearDays);
        (line.isDebit ? dr : cr) += line.amount;
        (line.isDebit ? idr : icr) += line.interest;
        sheet.lines.push_back(std::move(line));
    };
    InterestLine open;
    open.opening = true;
    open.date = from;
    open.name = QStringLiteral("Opening Balance");
    // The side carries the sign and the amount stays positive: -500 becomes a credit of 500. A
    // zero opening still gets its line, on the credit side.
    open.isDebit = ledger.opening > 0;
    open.amount = std::fabs(ledger.opening);
    charge(open);
    for (const LedgerLine& l : ledger.lines) {
        InterestLine line;
        line.date = l.date;
        // toString copies the text out of the ledger's pool, so the sheet does not depend on the
        // ledger staying alive.
        line.tranType = l.tranType.toString();
        line.voucherId = l.voucherId;
        line.name = l.name.toString();
        line.isDebit = l.isDebit;
        line.amount = l.amount;
        charge(line);
    }
    sheet.totalDebit = dr.value();
    sheet.totalCredit = cr.value();
    sheet.debitInterest = idr.value();
    sheet.creditInterest = icr.value();
    sheet.net = (idr.amount() - icr.amount()).value();
    return sheet;
}

} // namespace vantrel
