/*
 * Turns a loaded ledger, statement or interest sheet into flat maps for a printed report, one map
 * per line with values under short column keys (C, T, M, N and a number). Each row builder copies
 * the header map it is given, of the kind bookHeader makes, into every row, then adds the line's
 * own cells and repeats the totals, account name and period. The T-ledger is first paired into two
 * sides by tLedgerRows. Nothing is kept between calls, and the same key can mean different things
 * in different builders, so a key must be read with its own builder.
 */
#include "reports/frmLogBookPrints.h"

#include "common/SharedRoutines.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "printing/Staging.h"

#include <algorithm>
#include <cmath>

namespace vantrel {

// Pairs debits and credits side by side by position, not by date or voucher. Step lines come
// first, each on a row of its own, wherever they stood in the ledger. The rows point into
// ledger.lines, so the ledger must outlive them and its lines must not change meanwhile.
std::vector<TLedgerRow> tLedgerRows(const AccountLedger& ledger) {
    std::vector<TLedgerRow> rows;
    std::vector<const LedgerLine*> dr, cr;
    for (const LedgerLine& l : ledger.lines) {
        if (l.step) rows.push_back({nullptr, nullptr, &l});
        else (l.isDebit ? dr : cr).push_back(&l);
    }
    // The paired part starts after the step rows and is as long as the longer side. With 2 steps,
    // 3 debits and 1 credit, first is 2 and there are 5 rows: the credit shares row 2 with the
    // first debit, and rows 3 and 4 have a null credit.
    const size_t first = rows.size();
    rows.resize(first + std::max(dr.size(), cr.size()));
    for (size_t i = 0; i < dr.size(); ++i) rows[first + i].debit = dr[i];
    for (size_t i = 0; i < cr.size(); ++i) rows[first + i].credit = cr[i];
    return rows;
}

// Gives the amount only when asked for the line's own side, else an empty string. A step of zero
// is blank on both sides, while an ordinary line of zero still shows its figure.
QString ledgerSideText(const LedgerLine& line, bool debit) {
    return line.isDebit == debit && !(line.step && line.amount == 0) ? money::text(line.amount) : QString();
}

// The lead is joined as it stands, so it must bring its own trailing space.
QString periodText(const QString& lead, const QDate& from, const QDate& to) {
    return lead + typedDate(from) + QStringLiteral(" To ") + typedDate(to);
}

// Adds further company columns to the common header, numbered from C7 in the order of `more`: two
// names fill C7 and C8. A name the company map lacks gives an empty cell and still uses up its
// number, so the later ones do not shift.
QVariantMap bookHeader(const QVariantMap& company, const QStringList& more) {
    QVariantMap h = companyHeader(company);
    auto text = [&](const QString& column) {
        // Keys are compared one by one because the map's own lookup is case-sensitive, and column
        // names may differ in case.
        for (auto it = company.constBegin(); it != company.constEnd(); ++it)
            if (it.key().compare(column, Qt::CaseInsensitive) == 0) return it.value().toString();
        return QString();
    };
    // Removed first so that an empty `more` leaves no C7 from the common header behind.
    h.remove(QStringLiteral("C7"));
    for (int i = 0; i < more.size(); ++i) h.insert(QStringLiteral("C%1").arg(7 + i), text(more.at(i)));
    return h;
}

// A ledger without lines gives no rows at all, and so no totals or opening balance either, since
// those travel only on the lines.
std::vector<QVariantMap> ledgerPrintRows(const QVariantMap& header, const AccountLedger& ledger, const LedgerPeriod& period) {
    std::vector<QVariantMap> out;
    qint64 n = 0;
    for (const LedgerLine& l : ledger.lines) {
        QVariantMap m = header;
        m.insert(QStringLiteral("T1"), typedDate(l.date));
        m.insert(QStringLiteral("T2"), ShortVoucherType(l.tranType.toString()));
        m.insert(QStringLiteral("T3"), l.name.toString());
        m.insert(QStringLiteral("M2"), l.remarks.toString());
        m.insert(QStringLiteral("T4"), l.isDebit ? money::text(l.amount) : QString());
        m.insert(QStringLiteral("T5"), l.isDebit ? QString() : money::text(l.amount));
        m.insert(QStringLiteral("T7"), balanceText(l.balance));
        // The totals go in as they are held, not as money text, unlike the same totals in
        // tLedgerPrintRows.
        m.insert(QStringLiteral("T8"), ledger.totalDebit);
        m.insert(QStringLiteral("T9"), ledger.totalCredit);
        m.insert(QStringLiteral("T10"), balanceText(ledger.closing));
        m.insert(QStringLiteral("T11"), balanceText(ledger.closing));
        m.insert(QStringLiteral("T12"), balanceText(ledger.opening));
        m.insert(QStringLiteral("M1"), QStringLiteral("Account of ") + ledger.accountName);
        m.insert(QStringLiteral("T17"), periodText(QStringLiteral("From "), period.from, period.to));
        // Counts from 1 in ledger order, so the rows can be put back in that order.
        m.insert(QStringLiteral("N1"), ++n);
        out.push_back(std::move(m));
    }
    return out;
}

std::vector<QVariantMap> statementPrintRows(const QVariantMap& header, const AccountStatement& statement, const LedgerPeriod& period) {
    std::vector<QVariantMap> out;
    qint64 n = 0;
    for (const StatementLine& l : statement.lines) {
        QVariantMap m = header;
        m.insert(QStringLiteral("T1"), typedDate(l.date));
        m.insert(QStringLiteral("T2"), l.type);
        m.insert(QStringLiteral("T3"), l.name);
        m.insert(QStringLiteral("M2"), l.items);
        // The line break is there even when one of the two parts is empty, so the narration always
        // starts after the quantities' own lines.
        m.insert(QStringLiteral("M3"), l.quantities + QLatin1Char('\n') + l.narration);
        m.insert(QStringLiteral("T4"), statementDebitText(l));
        m.insert(QStringLiteral("T5"), statementCreditText(l));
        m.insert(QStringLiteral("T7"), statementBalanceText(l));
        // The sale fields run on from T20, as many as the line has: three fill T20 to T22. A line
        // with none has no such keys, rather than empty ones.
        for (int i = 0; i < l.saleFields.size(); ++i) m.insert(QStringLiteral("T%1").arg(20 + i), l.saleFields[i]);
        m.insert(QStringLiteral("T8"), statement.totalDebit);
        m.insert(QStringLiteral("T9"), statement.totalCredit);
        m.insert(QStringLiteral("T10"), balanceText(statement.closing));
        m.insert(QStringLiteral("T11"), balanceText(statement.closing));
        m.insert(QStringLiteral("M1"), QStringLiteral("Account of ") + statement.accountName);
        m.insert(QStringLiteral("T17"), periodText(QStringLiteral("From "), period.from, period.to));
        m.insert(QStringLiteral("N1"), ++n);
        out.push_back(std::move(m));
    }
    return out;
}

// Here T1 to T4 are the debit side and T6 to T9 the credit side, so T7 is a voucher type and T9 an
// amount, where the ledger's rows hold a balance and a total. The totals move to T11 and T12 to
// make room.
std::vector<QVariantMap> tLedgerPrintRows(const QVariantMap& header, const AccountLedger& ledger, const LedgerPeriod& period) {
    std::vector<QVariantMap> out;
    qint64 n = 0;
    for (const TLedgerRow& r : tLedgerRows(ledger)) {
        QVariantMap m = header;
        // A step has one date and text, written on the debit side even when its amount falls on
        // the credit side. The debit block below writes the same keys, which does not clash
        // because tLedgerRows never puts a step and a debit on one row.
        if (r.step) {
            m.insert(QStringLiteral("T1"), typedDate(r.step->date));
            m.insert(QStringLiteral("T3"), r.step->remarks.toString());
            m.insert(QStringLiteral("T4"), ledgerSideText(*r.step, true));
            m.insert(QStringLiteral("T9"), ledgerSideText(*r.step, false));
        }
        if (r.debit) {
            m.insert(QStringLiteral("T1"), typedDate(r.debit->date));
            m.insert(QStringLiteral("T2"), ShortVoucherType(r.debit->tranType.toString()));
            m.insert(QStringLiteral("T3"), r.debit->narration.toString());
            m.insert(QStringLiteral("T4"), money::text(r.debit->amount));
        }
        // Where one side is shorter, its keys are simply absent from the row.
        if (r.credit) {
            m.insert(QStringLiteral("T6"), typedDate(r.credit->date));
            m.insert(QStringLiteral("T7"), ShortVoucherType(r.credit->tranType.toString()));
            m.insert(QStringLiteral("T8"), r.credit->narration.toString());
            m.insert(QStringLiteral("T9"), money::text(r.credit->amount));
        }
        m.insert(QStringLiteral("T10"), balanceText(ledger.opening));
        m.insert(QStringLiteral("T11"), money::text(ledger.totalDebit));
        m.insert(QStringLiteral("T12"), money::text(ledger.totalCredit));
        m.insert(QStringLiteral("T13"), balanceText(ledger.closing));
        m.insert(QStringLiteral("T16"), QStringLiteral("Account of ") + ledger.accountName);
        m.insert(QStringLiteral("T17"), periodText(QStringLiteral("From "), period.from, period.to));
        m.insert(QStringLiteral("N1"), ++n);
        out.push_back(std::move(m));
    }
    return out;
}

// The lines and figures come from the sheet; the ledger gives only the account name, so both must
// be of the same load.
std::vector<QVariantMap> interestPrintRows(const QVariantMap& header, const AccountLedger& ledger, const InterestSheet& sheet,
                                           const InterestTerms& terms, const LedgerPeriod& period) {
    static const char* const captions[] = {"Date", "Type", "Account", "Dr Amt", "Cr Amt", "Days", "Dr Int", "Cr Int"};
    std::vector<QVariantMap> out;
    qint64 n = 0;
    for (const InterestLine& l : sheet.lines) {
        QVariantMap m = header;
        m.insert(QStringLiteral("T1"), typedDate(l.date));
        // The opening line is no voucher, so its type stays blank.
        m.insert(QStringLiteral("T2"), l.opening ? QString() : ShortVoucherType(l.tranType));
        m.insert(QStringLiteral("T3"), l.name);
        // Numbers go into these text columns in their plain form: 1500, 12.5.
        m.insert(QStringLiteral("T4"), numberText(l.isDebit ? l.amount : 0.0));
        m.insert(QStringLiteral("T5"), numberText(l.isDebit ? 0.0 : l.amount));
        m.insert(QStringLiteral("T6"), numberText(l.days));
        // Interest is blank on the side the line is not on, whereas the amounts above put a zero
        // there.
        m.insert(QStringLiteral("T7"), l.isDebit ? money::text(l.interest) : QString());
        m.insert(QStringLiteral("T8"), l.isDebit ? QString() : money::text(l.interest));
        // The totals from their paise, in the same plain form.
        m.insert(QStringLiteral("T11"), money::plain(sheet.totalDebit));
        m.insert(QStringLiteral("T12"), money::plain(sheet.totalCredit));
        m.insert(QStringLiteral("T13"), money::plain(sheet.debitInterest));
        m.insert(QStringLiteral("T14"), money::plain(sheet.creditInterest));
        // The net without its side, as the box reads as a number.
        m.insert(QStringLiteral("T15"), money::plain(std::fabs(sheet.net)));
        m.insert(QStringLiteral("T16"), ledger.accountName);
        m.insert(QStringLiteral("T17"), periodText(QStringLiteral("From : "), period.from, period.to));
        m.insert(QStringLiteral("T18"), numberText(terms.debitRate));
        m.insert(QStringLiteral("T19"), numberText(terms.creditRate));
        // The column headings travel in every row as T23 to T30, in the order of the cells T1 to
        // T8.
        for (int i = 0; i < 8; ++i) m.insert(QStringLiteral("T%1").arg(23 + i), QString::fromLatin1(captions[i]));
        m.insert(QStringLiteral("N1"), ++n);
        out.push_back(std::move(m));
    }
    return out;
}

} // namespace vantrel
