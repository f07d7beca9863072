/*
 * Builds one account's statement and its list of debit bills from set-based queries. For the
 * statement, accountLedger supplies the postings and running balances; voucherDetails and
 * cashBills are then read per file, and the lines are put together and totalled in one pass. When
 * the period starts before the open year, the work is split between two files, and a voucher id
 * means something only together with its file. The three text functions turn a finished line into
 * its Debit, Credit and Balance cells. billWiseLedger stands apart and reads the Ref table of the
 * given database only.
 */
#include "reports/AccountStatement.h"

#include "books/CarriedAccounts.h"
#include "clinic/ClinicScreens.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "platform/Names.h"
#include "reports/LedgerQuery.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace vantrel {

namespace {

// The vouchers behind the account's postings of the period, for the detail statements to join to.
const char* const kPeriodVouchers =
    "SELECT l.VoucherID FROM Ledger l WHERE l.AccountID = ? AND l.EntryDate >= ? AND l.EntryDate < ?";

// The query behind the row must select OT11 to OT18; the list keeps that order, so position 0 is
// OT11 and position 7 is OT18.
QStringList saleFields(const Recordset& rs) {
    QStringList out;
    for (int i = 11; i <= 18; ++i) out << rs.text(QStringLiteral("OT%1").arg(i));
    return out;
}

struct VoucherDetail {
    QString items, quantities, narration;
    QStringList saleFields;
};

// The same three values, account, first day and the day after the last, are bound to each of the
// three queries, because each embeds the same voucher subquery. The Voucher pass must come first:
// it assigns the narration, which the sundry pass then extends, so the other order would lose the
// sundries.
std::unordered_map<qint64, VoucherDetail> voucherDetails(Database& db, const Params& period) {
    std::unordered_map<qint64, VoucherDetail> out;
    const QString in = QString::fromLatin1(kPeriodVouchers);
    Recordset v = db.query(QStringLiteral("SELECT VoucherID, VatAmount, OT11, OT12, OT13, OT14, OT15, OT16, OT17, OT18 FROM Voucher"
                                          " WHERE VoucherID IN (%1)").arg(in), period);
    while (v.next()) {
        VoucherDetail& d = out[v.integer(QStringLiteral("VoucherID"))];
        d.narration = QStringLiteral("(+) Tax = ") + money::plain(v.amount(QStringLiteral("VatAmount")));
        d.saleFields = saleFields(v);
    }
    // Each item line goes in front of the ones before it: the last entered stands first.
    Recordset i = db.query(QStringLiteral("SELECT VoucherID, ItemName, AltQty, PerUnitName, Qty, SelectedPrice, BasicAmount"
                                          " FROM Inventory WHERE VoucherID IN (%1) ORDER BY VoucherID, rowid").arg(in), period);
    while (i.next()) {
        VoucherDetail& d = out[i.integer(QStringLiteral("VoucherID"))];
        // A null quantity leaves its place blank instead of printing a number, while the space,
        // bracket and unit around it still stand.
        const auto plain = [&](const char* column) {
            const QString name = QLatin1String(column);
            return i.isNull(name) ? QString() : numberText(i.number(name));
        };
        // Items and quantities are prepended in the same step, so the two texts stay in the same
        // order: lines entered as A then B give B, then A in both.
        d.items.prepend(i.text(QStringLiteral("ItemName")) + QLatin1Char('\n'));
        d.quantities.prepend(plain("AltQty") + QLatin1Char(' ') + i.text(QStringLiteral("PerUnitName")) + QLatin1Char('(') + plain("Qty") +
                        QStringLiteral(" x ") + numberText(i.number(QStringLiteral("SelectedPrice"))) + QStringLiteral(" = ") +
                        money::plain(i.amount(QStringLiteral("BasicAmount"))) + QStringLiteral(")\n"));
    }
    Recordset s = db.query(QStringLiteral("SELECT VoucherID, BillSundryType, BillSundryName, OnValue, Percentage, Amount"
                                          " FROM BillSundryTransaction WHERE VoucherID IN (%1) ORDER BY VoucherID, rowid").arg(in), period);
    while (s.next()) {
        VoucherDetail& d = out[s.integer(QStringLiteral("VoucherID"))];
        d.narration += QStringLiteral("\n(") + s.text(QStringLiteral("BillSundryType")) + QStringLiteral(") ") +
                       s.text(QStringLiteral("BillSundryName")) + QStringLiteral(" (") + money::plain(s.amount(QStringLiteral("OnValue"))) +
                       QStringLiteral(" x ") + numberText(s.number(QStringLiteral("Percentage"))) + QStringLiteral(")  = ") +
                       money::text(s.number(QStringLiteral("Amount")));
    }
    return out;
}

// Gives the cash-terms bills of the party between both dates inclusive, in date and then voucher
// order. A bill belongs to the account by its PartyID; the name is tried only where PartyID is
// null.
std::vector<StatementLine> cashBills(Database& db, qint64 accountId, const QString& accountName, const QDate& from, const QDate& to) {
    // A bill that keeps no party id names its party: the account's own spelling, or another spelling
    // of the name by the rule while no other account has it (an older file's twin keeps its own bills).
    const NameLookup accounts{QStringLiteral("Account"), QStringLiteral("AccountID"), QStringLiteral("AccountName")};
    const NameCondition named = nameTaken(db, accounts, accountName, accountId) ? speltNameCondition(QStringLiteral("PartyName"), accountName)
                                                                                : sameNameCondition(QStringLiteral("PartyName"), accountName);
    // Values are bound by position, so they go in as the SQL reads: party id, whatever the name
    // condition needs, then the two dates.
    Params params{accountId};
    params.insert(params.end(), named.params.begin(), named.params.end());
    params.push_back(isoDate(from));
    // The upper bound is the next day, exclusive: a period to 31 March asks for dates below 1
    // April, which also takes in an entry on the 31st stored with a time of day.
    params.push_back(isoDate(to.addDays(1)));
    Recordset rs = db.query(
        QStringLiteral("SELECT VoucherID, EntryDate, TransactionType, PurchaseBillNo, TotalAmount, OT11, OT12, OT13, OT14, OT15, OT16,"
                       " OT17, OT18 FROM Voucher WHERE (PartyID = ? OR (PartyID IS NULL AND %1))"
                       " AND TransactionType IN ('Purchase', 'Sale', 'Purchase Return', 'Sale Return', 'Debit.Note', 'Credit.Note',"
                       " 'Sale Challan', 'Purchase Challan', 'Sale Return Challan', 'Purchase Return Challan', 'Stock Issue',"
                       " 'Stock Receive') AND PaymentTerms = 'Cash' AND EntryDate >= ? AND EntryDate < ?"
                       " ORDER BY EntryDate, VoucherID")
            .arg(named.sql),
        params);
    std::vector<StatementLine> out;
    while (rs.next()) {
        StatementLine l;
        l.kind = StatementLine::CashBill;
        l.voucherId = rs.integer(QStringLiteral("VoucherID"));
        l.date = fromIsoDate(rs.text(QStringLiteral("EntryDate")));
        l.type = rs.text(QStringLiteral("TransactionType"));
        l.name = QStringLiteral("Cash  [Bill No.: ") + rs.text(QStringLiteral("PurchaseBillNo")) + QLatin1Char(']');
        l.cashBill = rs.amount(QStringLiteral("TotalAmount")).value();
        if (l.type == QLatin1String("Sale")) l.saleFields = saleFields(rs);
        out.push_back(std::move(l));
    }
    return out;
}

} // namespace

// Matches the whole text, case included; a kind outside the table comes back unchanged. So "Sale"
// stays "Sale", which the statement relies on when it picks the lines that carry sale fields.
QString statementTypeLabel(const QString& tranType) {
    static const std::pair<const char*, const char*> labels[] = {{"Quick Receipt", "Rect"}, {"Quick Payment", "Pmnt"},
                                                                 {"AMC Bill", "Bill"},      {"Chq Issd", "Chq Issd"},
                                                                 {"Credit.Note", "Cr.Note"}, {"Purchase Return", "Pr Rt"}};
    for (const auto& [kind, label] : labels)
        if (tranType == QLatin1String(kind)) return QString::fromLatin1(label);
    return tranType;
}

AccountStatement accountStatement(Database& db, qint64 accountId, const QDate& from, const QDate& to) {
    return accountStatement(db, accountId, LedgerPeriod{from, to, Book::Both});
}

// The book asked for is overridden, so the balances cover both books whatever the caller set.
AccountStatement accountStatement(Database& db, qint64 accountId, const LedgerPeriod& asked) {
    LedgerPeriod period = asked;
    period.book = Book::Both;
    const QDate from = period.from, to = period.to;
    const AccountLedger ledger = accountLedger(db, accountId, period);
    AccountStatement out;
    out.accountId = accountId;
    out.accountName = ledger.accountName;
    out.opening = ledger.opening;
    out.closing = ledger.closing;

    StatementLine opening;
    opening.kind = StatementLine::Opening;
    opening.date = from;
    opening.name = QStringLiteral("Opening Balance");
    // Balances are signed with debit positive: an opening of -500 becomes a credit line of 500
    // with balance -500. Zero counts as credit.
    opening.isDebit = ledger.opening > 0;
    opening.amount = std::fabs(ledger.opening);
    opening.balance = ledger.opening;
    out.lines.push_back(opening);

    // Each file answers for its own dates and under the account's own id there: voucher and account
    // ids are only unique within one file, so the detail and the postings are kept per file and a
    // line finds its file by where it was read. Last year's file is read only for an account it held
    // as this one (books/CarriedAccounts.h).
    struct Source {
        Database* db;
        QDate from, to;
        qint64 account;
        std::unordered_map<qint64, VoucherDetail> details;
    };
    std::vector<Source> sources;
    // Needs a previous file, valid dates and a start before the open year; otherwise the open file
    // alone answers for the whole period.
    const bool reachesBack = period.previousYear && period.yearStart.isValid() && from.isValid() && from < period.yearStart;
    std::vector<StatementLine> bills;
    try {
        if (reachesBack) {
            const auto lastYear = lastYearAccounts(db, *period.previousYear, {accountId});
            // With a year start of 1 April, a period from 1 January to 30 June is read here up to
            // 31 March and from the open file after that. The smaller date is taken because the
            // period may end before the open year begins.
            if (const auto it = lastYear.find(accountId); it != lastYear.end())
                sources.push_back({period.previousYear, from, std::min(to, period.yearStart.addDays(-1)), it->second.id, {}});
        }
        // The open file is added last, even when the period ends before its year, because sourceOf
        // takes the last entry as the open file. Its range is then reversed and the loop below
        // skips it.
        sources.push_back({&db, reachesBack ? period.yearStart : from, to, accountId, {}});
        for (Source& src : sources) {
            if (src.to < src.from) continue;
            // Details are attached only to postings, so without postings these queries are spared.
            if (!ledger.lines.empty()) src.details = voucherDetails(*src.db, {src.account, isoDate(src.from), isoDate(src.to.addDays(1))});
            for (StatementLine& b : cashBills(*src.db, src.account, ledger.accountName, src.from, src.to)) bills.push_back(std::move(b));
        }
    } catch (const DbError& e) {
        if (!reachesBack) throw;
        throw LedgerError(QStringLiteral("The previous year's books cannot be read: %1").arg(e.description()));
    }
    // Last year's file, when present, is the first entry. With a single source, both answers are
    // the open file.
    auto sourceOf = [&](bool lastYear) -> Source& { return lastYear && sources.size() > 1 ? sources.front() : sources.back(); };
    // The period's cash bills follow the first posting, all of them, except the first posting's own
    // document; a period without postings shows none.
    bool billsAdded = false;
    for (const LedgerLine& l : ledger.lines) {
        StatementLine s;
        s.voucherId = l.voucherId;
        s.date = l.date;
        s.type = statementTypeLabel(l.tranType.toString());
        s.name = l.name.toString() + QStringLiteral(" [") + l.remarks.toString() + QLatin1Char(']');
        s.isDebit = l.isDebit;
        s.amount = l.amount;
        s.balance = l.balance;
        const Source& src = sourceOf(l.lastYear);
        if (const auto d = src.details.find(l.voucherId); d != src.details.end()) {
            s.items = d->second.items;
            s.quantities = d->second.quantities;
            s.narration = d->second.narration;
            // This tests the label, not the stored kind; it works because the label table leaves
            // "Sale" as it is.
            if (s.type == QLatin1String("Sale")) s.saleFields = d->second.saleFields;
        }
        out.lines.push_back(std::move(s));
        if (billsAdded) continue;
        billsAdded = true;
        // A bill is left out only when both voucher id and file match the first posting. Bill 57
        // of last year therefore stays beside a posting of voucher 57 in the open year; the bill's
        // file is told from its date.
        for (const StatementLine& b : bills)
            if (b.voucherId != l.voucherId || &sourceOf(reachesBack && b.date < period.yearStart) != &src) out.lines.push_back(b);
    }
    // Cash bills go to their own total and never touch debit or credit. An opening of 100 debit
    // and a posting of 40 credit give 100 and 40, whose difference of 60 is the closing balance.
    money::Total dr, cr, cash;
    for (const StatementLine& l : out.lines) {
        if (l.kind == StatementLine::CashBill) cash += l.cashBill;
        else (l.isDebit ? dr : cr) += l.amount;
    }
    out.totalDebit = dr.value();
    out.totalCredit = cr.value();
    out.totalCash = cash.value();
    return out;
}

// Together with statementCreditText this fills exactly one of the two cells for an opening or
// posting line, the side being chosen by isDebit alone.
QString statementDebitText(const StatementLine& line) {
    return line.kind != StatementLine::CashBill && line.isDebit ? money::text(line.amount) : QString();
}

QString statementCreditText(const StatementLine& line) {
    return line.kind != StatementLine::CashBill && !line.isDebit ? money::text(line.amount) : QString();
}

QString statementBalanceText(const StatementLine& line) {
    return line.kind == StatementLine::CashBill ? QString() : balanceText(line.balance);
}

// The end date only counts the days; it filters no bills. Adjustments are summed per RefID and
// RefNo before the join, so a bill settled in two parts is still one row, and the left join keeps
// bills with no adjustment.
std::vector<BillWiseLine> billWiseLedger(Database& db, qint64 accountId, const QDate& to) {
    Recordset rs = db.query(
        QStringLiteral("SELECT r.RefID, r.EntryDate, r.TransactionType, r.OT1, r.VoucherID, r.RefAmount, r.DueDate, a.adjusted"
                       " FROM Ref r LEFT JOIN (SELECT RefID, RefNo, %1 AS adjusted FROM Ref"
                       " WHERE Method = 'Adjustment' AND DC = 'C' GROUP BY RefID, RefNo) a"
                       " ON a.RefID = r.RefID AND a.RefNo = r.RefNo"
                       " WHERE r.AccountID = ? AND r.Method = 'New Ref' AND r.DC = 'D'"
                       " ORDER BY r.VoucherID, r.RefNo, r.rowid")
            .arg(paiseSumSql(QStringLiteral("RefAmount"))),
        {accountId});
    std::vector<BillWiseLine> out;
    while (rs.next()) {
        BillWiseLine b;
        b.refId = rs.integer(QStringLiteral("RefID"));
        b.date = fromIsoDate(rs.text(QStringLiteral("EntryDate")));
        b.type = rs.text(QStringLiteral("TransactionType"));
        b.billNo = rs.text(QStringLiteral("OT1"));
        b.voucherId = rs.integer(QStringLiteral("VoucherID"));
        const money::Amount amount = money::Amount::rounded(rs.number(QStringLiteral("RefAmount")));
        // The sum arrives in whole paise: 40000 is 400 adjusted, which leaves 600 pending on a
        // bill of 1000.
        const money::Amount adjusted = money::Amount::fromPaise(rs.integer(QStringLiteral("adjusted")));
        b.amount = amount.value();
        b.adjusted = adjusted.value();
        b.pending = (amount - adjusted).value();
        b.dueDate = fromIsoDate(rs.text(QStringLiteral("DueDate")));
        // Positive days are overdue and negative ones still to run: with an end date of 25 June, a
        // due date of 10 June gives 15 and one of 30 June gives -5. If either date is invalid,
        // days stays unset.
        if (b.dueDate.isValid() && to.isValid()) b.days = b.dueDate.daysTo(to);
        out.push_back(std::move(b));
    }
    return out;
}

} // namespace vantrel
