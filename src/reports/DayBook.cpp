#include "reports/DayBook.h"

#include "books/BalanceService.h"
#include "books/BookRules.h"
#include "books/MasterChecks.h"
#include "books/Posting.h"
#include "common/SharedRoutines.h"
#include "platform/Dates.h"
#include "platform/Errors.h"
#include "platform/SearchPatterns.h"
#include "platform/SharedFiles.h"
#include "platform/Money.h"
#include "platform/RowChunks.h"
#include "printing/Staging.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace vantrel {

namespace {

bool isAmount(const QString& t) {
    static const QRegularExpression re(QStringLiteral("^(\\d+(\\.\\d*)?|\\.\\d+)$"));
    return re.match(t).hasMatch();
}

AmountCondition amountSql(const QString& sql, const Params& params = {}) {
    AmountCondition c;
    c.sql = sql;
    c.params = params;
    return c;
}
AmountCondition emptyRangeEnd() {
    AmountCondition c;
    c.error = kAmountRangeMessage;
    return c;
}
// `condition` is what the database would be asked to read.
AmountCondition noCondition(const QString& condition) {
    AmountCondition c;
    c.noCondition = true;
    c.unread = condition;
    return c;
}

// A line's amount at the paisa the book shows it, so that a box finds a line by the figure it shows
// (33.34 of a stored 33.335), and never by the stored one.
const QString kShownAmount = QStringLiteral("vround(Amount, 2)");

// The amount as its digits read: whole amounts without ".0", so "1000" is a prefix of 1000.
const QString kAmountText = QStringLiteral("(CASE WHEN %1 = CAST(%1 AS INTEGER) THEN CAST(CAST(%1 AS INTEGER) AS TEXT) ELSE CAST(%1 AS TEXT) END)")
                                .arg(kShownAmount);

QString dayBound(const QDate& d) { return isoDate(d); }
QString afterDay(const QDate& d) { return isoDate(d.addDays(1)); }


} // namespace

AmountCondition dayBookAmountCondition(const QString& box) {
    AmountCondition c = [&box]() -> AmountCondition {
        const QString t = box.trimmed();
        if (t.isEmpty()) return amountSql(QStringLiteral("Amount IS NOT NULL"));
        // The first rule the text fits decides: a range, a list, an operator, else the start of the digits.
        if (t.contains(QLatin1Char('-'))) {
            // From the text before the first "-" to the text up to the second "-" (or the end).
            const QStringList parts = t.split(QLatin1Char('-'));
            const QString a = parts[0].trimmed(), b = parts[1].trimmed();
            if (a.isEmpty() || b.isEmpty()) return emptyRangeEnd();
            if (!isAmount(a) || !isAmount(b)) return noCondition(QStringLiteral("Amount Between %1 And  %2").arg(parts[0], parts[1]));
            return amountSql(kShownAmount + QStringLiteral(" BETWEEN ? AND ?"), {a.toDouble(), b.toDouble()});
        }
        if (t.contains(QLatin1Char(','))) {
            Params values;
            QStringList marks;
            for (const QString& part : t.split(QLatin1Char(','))) {
                const QString v = part.trimmed();
                if (!isAmount(v)) return noCondition(QStringLiteral("Amount In(%1)").arg(t));
                values.push_back(v.toDouble());
                marks << QStringLiteral("?");
            }
            return amountSql(kShownAmount + QStringLiteral(" IN (%1)").arg(marks.join(QStringLiteral(", "))), values);
        }
        // The text carries its operator, which must open it and be followed by an amount.
        auto compared = [&t](const QString& op, int length) -> AmountCondition {
            const QString rest = t.mid(length).trimmed();
            if (!t.startsWith(op) || !isAmount(rest)) return noCondition(QStringLiteral("Amount  ") + t);
            return amountSql(kShownAmount + QStringLiteral(" %1 ?").arg(op), {rest.toDouble()});
        };
        if (t.contains(QLatin1String("<>"))) return compared(QStringLiteral("<>"), 2);
        if (t.contains(QLatin1Char('>'))) {
            // What is left once every ">" is gone is compared as it stands: ">=500" leaves "=500".
            const QString rest = QString(t).remove(QLatin1Char('>')).trimmed();
            if (!isAmount(rest)) return noCondition(QStringLiteral("Amount > ") + rest);
            return amountSql(kShownAmount + QStringLiteral(" > ?"), {rest.toDouble()});
        }
        if (t.contains(QLatin1Char('<'))) return t.startsWith(QLatin1String("<=")) ? compared(QStringLiteral("<="), 2) : compared(QStringLiteral("<"), 1);
        const LikeCondition like = prefixCondition(kAmountText, t);
        return amountSql(like.sql, {like.param});
    }();
    // A ">" is taken out of the box itself, once the earlier rules have passed the text by.
    c.box = box;
    const QString t = box.trimmed();
    if (c.error.isEmpty() && !t.contains(QLatin1Char('-')) && !t.contains(QLatin1Char(',')) && !t.contains(QLatin1String("<>")))
        c.box.remove(QLatin1Char('>'));
    return c;
}

void readDayBookLines(Recordset& rs, std::vector<DayBookLine>& lines, double& totalDr, double& totalCr) {
    const int voucher = rs.columnIndex(QStringLiteral("VoucherID")), date = rs.columnIndex(QStringLiteral("EntryDate")),
              kind = rs.columnIndex(QStringLiteral("TranType")), account = rs.columnIndex(QStringLiteral("AccountName")),
              amount = rs.columnIndex(QStringLiteral("Amount")), dc = rs.columnIndex(QStringLiteral("DC"));
    const int narration = rs.hasColumn(QStringLiteral("OM6")) ? rs.columnIndex(QStringLiteral("OM6")) : -1;
    const int hit = rs.hasColumn(QStringLiteral("Hit")) ? rs.columnIndex(QStringLiteral("Hit")) : -1;
    // The lines gathered as read and laid into the list once: no count read first, no list regrown
    // line by line. Which lines met the filters is kept apart until one is seen that did not.
    RowChunks<DayBookLine> read;
    std::vector<bool> hitLines;
    bool allHit = true;
    while (rs.next()) {
        DayBookLine& l = read.add();
        l.voucherId = rs.integer(voucher);
        l.date = rs.date(date);
        l.kind = rs.text(kind);
        l.account = rs.text(account);
        if (narration >= 0) l.narration = rs.text(narration);
        l.amount = money::Amount::rounded(rs.number(amount)).value();
        l.debit = isDebitSide(rs.text(dc));
        if (hit >= 0) {
            const bool met = rs.integer(hit) != 0;
            allHit = allHit && met;
            hitLines.push_back(met);
        }
    }
    const std::size_t start = lines.size();
    read.moveInto(lines);
    // A voucher's lines may stand apart in the order (lines of other times between them), so the
    // vouchers kept are known only at the end; where every line met the filters, all are kept.
    if (!allHit) {
        QSet<qint64> hits;
        for (std::size_t i = 0; i < hitLines.size(); ++i)
            if (hitLines[i]) hits.insert(lines[start + i].voucherId);
        lines.erase(std::remove_if(lines.begin() + static_cast<std::ptrdiff_t>(start), lines.end(),
                                   [&](const DayBookLine& l) { return !hits.contains(l.voucherId); }),
                    lines.end());
    }
    qint64 previous = -1;
    money::Total dr, cr;
    for (DayBookLine& l : lines) {
        l.first = l.voucherId != previous;
        previous = l.voucherId;
        (l.debit ? dr : cr) += l.amount;
    }
    totalDr = dr.value();
    totalCr = cr.value();
}

DayBookResult loadDayBook(Database& db, const DayBookFilter& f) {
    const AmountCondition amount = dayBookAmountCondition(f.amount);
    if (!amount.error.isEmpty())
        throw MasterRefused(amount.error, kAmountRangeTitle, Refused::Information, QStringLiteral("txtSearch3"));
    // A text that reads as no condition fails the search as a statement the database cannot read.
    if (amount.noCondition)
        throw Error(kAmountNoConditionError,
                    QStringLiteral("Syntax error (missing operator) in query expression '%1'.").arg(amount.unread));
    // The filters are one condition read beside each line of the period: a single pass over the
    // period, where a sub-select of the matching vouchers would read it twice.
    Params p;
    QStringList hit;
    auto prefix = [&](const QString& column, const QString& text) {
        if (text.isEmpty()) return;
        const LikeCondition c = prefixCondition(column, text);
        hit << c.sql;
        p.push_back(c.param);
    };
    prefix(QStringLiteral("AccountName"), f.account);
    prefix(QStringLiteral("TranType"), f.kind);
    prefix(QStringLiteral("OM6"), f.narration);
    hit << amount.sql;
    p.insert(p.end(), amount.params.begin(), amount.params.end());
    p.push_back(dayBound(f.from));
    p.push_back(afterDay(f.to));
    const QString sql = QStringLiteral(
                            "SELECT VoucherID, EntryDate, TranType, AccountName, OM6, Amount, DC, (%1) AS Hit FROM Ledger"
                            " WHERE EntryDate >= ? AND EntryDate < ? ORDER BY EntryDate, VoucherID, DC, rowid")
                            .arg(hit.join(QStringLiteral(" AND ")));
    DayBookResult out;
    out.from = f.from;
    out.to = f.to;
    Recordset rs = db.query(sql, p);
    readDayBookLines(rs, out.lines, out.totalDr, out.totalCr);
    return out;
}

void stageDayBook(Database& companyDb, Database& registerDb, const DayBookResult& book) {
    QVariantMap header = companyHeader(readCompanyRow(companyDb));
    header.insert(QStringLiteral("C7"), readCompanyRow(companyDb).value(QStringLiteral("DutyType")));
    header.insert(QStringLiteral("T16"), QStringLiteral("DAY BOOK"));
    header.insert(QStringLiteral("T17"), typedDate(book.from) + QStringLiteral(" To ") + typedDate(book.to));
    header.insert(QStringLiteral("T11"), money::indian(book.totalDr));
    header.insert(QStringLiteral("T12"), money::indian(book.totalCr));
    stagePrintingRows(registerDb, header, book.lines.size(), [&](size_t i) {
        const DayBookLine& l = book.lines[i];
        QVariantMap m;
        m.insert(QStringLiteral("T1"), l.first ? typedDate(l.date) : QString());
        m.insert(QStringLiteral("T2"), l.first ? ShortVoucherType(l.kind) : QString());
        m.insert(QStringLiteral("T3"), l.account);
        m.insert(QStringLiteral("T4"), l.debit ? money::text(l.amount) : QString());
        m.insert(QStringLiteral("T5"), l.debit ? QString() : money::text(l.amount));
        m.insert(QStringLiteral("T6"), l.narration);
        m.insert(QStringLiteral("N1"), static_cast<qint64>(i + 1));
        return m;
    });
}

// ---- day book cum cash book ----------------------------------------------------------------------

namespace {

struct PeriodLine {
    qint64 rowId = 0, voucherId = 0, accountId = 0;
    QStringView account;  // in the book's pool; empty on cash lines, which are not listed
    QString kind;
    bool debit = false, credit = false, mainBook = true;
    money::Amount amount;
    int voucher = 0;  // its voucher's place in the day's list of vouchers
};

// A voucher's share of one day: whether its lines name more than one account (a line with no other
// account beside it shows no amount), and its net main-book cash (debit positive) with what is left
// of it to place on the receipt and payment sides.
struct VoucherCash {
    qint64 firstAccount = 0;
    bool seen = false, severalAccounts = false;
    money::Amount net, in, out;
};

struct ItemLine {
    QString name, figures;
};

const QString kSeparator = QStringLiteral("  | ");

QString dashes(int n) { return QString(n, QLatin1Char('-')); }
QString equals(int n) { return QString(n, QLatin1Char('=')); }

} // namespace

QString DetailedRow::operator[](int column) const {
    using K = Kind;
    if (column < 0 || column >= kDetailedColumns) return {};
    if (column == 5) return kind == K::SalePurchase ? QString() : kSeparator;
    switch (kind) {
    case K::Blank:
        return {};
    case K::Head:
        return column == 1 || column == 6 ? QStringLiteral("Date : ") + typedDate(day) : QString();
    case K::Opening:
    case K::Closing: {
        // An opening in hand stands with the receipts, a closing in hand with the payments.
        const bool left = (amount[0] >= 0) == (kind == K::Opening);
        const int first = left ? 1 : 6;
        if (column == first) return kind == K::Opening ? QStringLiteral("Opening Balance") : QStringLiteral("Closing Balance");
        if (column == first + 2) return money::indian(amount[0] >= 0 ? amount[0] : -amount[0]);
        return {};
    }
    case K::Entries: {
        const bool items = column >= 10;
        const Side& s = side[items ? (column >= 12 ? 1 : 0) : (column >= 6 ? 1 : 0)];
        if (!s.shown) return {};
        if (items) return ((column % 2 == 0) ? s.itemNames : s.itemFigures).toString();
        switch (column % 5) {
        case 1: return s.account.toString();
        case 2: return s.type.toString();
        case 3: return s.showCash ? money::indian(s.cash) : QString();
        case 4: return s.showOther ? money::indian(s.other) : QString();
        default: return {};
        }
    }
    case K::Total:
        switch (column) {
        case 2:
        case 7: return QStringLiteral("Total :");
        case 3: return money::indian(amount[0]);
        case 4: return money::indian(amount[1]);
        case 8: return money::indian(amount[2]);
        case 9: return money::indian(amount[3]);
        default: return {};
        }
    case K::Rule:
        return column == 3 || column == 8 ? dashes(17) : column == 4 || column == 9 ? dashes(16) : QString();
    case K::DoubleRule:
        if (column == 1 || column == 6) return equals(18);
        if (column == 2 || column == 3 || column == 7 || column == 8) return equals(11);
        return column == 4 || column == 9 ? equals(9) : QString();
    case K::SalePurchase:
        if (column != 1) return {};
        return QStringLiteral("Sales = ") + money::text(amount[0]) +
               (!money::Amount::rounded(amount[1]).isZero() ? QStringLiteral("Purchase = ") + money::text(amount[1]) : QString());
    }
    return {};
}

DayBookDetailedResult loadDayBookDetailed(Database& db, const QDate& from, const QDate& to, const DetailedOptions& options) {
    DayBookDetailedResult out;
    out.from = from;
    out.to = to;
    if (from > to) return out;
    const Params period{dayBound(from), afterDay(to)};
    TextPool& pool = out.rows.texts();
    // The opening balance, the items and the lines from one moment of the file: another desk's save
    // between them that moves a voucher across the From date would count it twice or not at all. One
    // read transaction also takes the engine's refill of its page cache after a save only once.
    TempTablesWork oneMoment(db);

    // Items of the period's sale and purchase vouchers, by voucher, in stored order.
    QHash<qint64, std::vector<ItemLine>> items;
    if (options.itemDetails) {
        Recordset rs = db.query(QStringLiteral(
            "SELECT VoucherID, ItemName, Qty, SelectedPrice, BasicAmount FROM Inventory WHERE VoucherID IN"
            " (SELECT VoucherID FROM Voucher WHERE TransactionType IN ('Sale', 'Purchase') AND EntryDate >= ? AND EntryDate < ?)"
            " ORDER BY VoucherID, rowid"), period);
        while (rs.next())
            items[rs.integer(QStringLiteral("VoucherID"))].push_back(
                {rs.text(QStringLiteral("ItemName")),
                 QStringLiteral("(%1 x %2 = %3)").arg(numberText(rs.number(QStringLiteral("Qty"))),
                                                     numberText(rs.number(QStringLiteral("SelectedPrice"))),
                                                     money::plain(rs.amount(QStringLiteral("BasicAmount"))))});
    }
    QHash<QString, std::pair<double, double>> salePurchase;  // day -> sales, purchases
    if (options.dailySalePurchase) {
        Recordset rs = db.query(QStringLiteral("SELECT substr(EntryDate, 1, 10) AS Day, %1 AS S, %2 AS P FROM Voucher"
                                               " WHERE TransactionType IN ('Sale', 'Purchase') AND EntryDate >= ? AND EntryDate < ? GROUP BY Day")
                                    .arg(paiseSumSql(QStringLiteral("CASE WHEN TransactionType = 'Sale' THEN TotalAmount ELSE 0 END")),
                                         paiseSumSql(QStringLiteral("CASE WHEN TransactionType = 'Purchase' THEN TotalAmount ELSE 0 END"))),
                                period);
        while (rs.next()) salePurchase.insert(rs.text(0), {paiseAt(rs, 1).value(), paiseAt(rs, 2).value()});
    }

    money::Amount balance = accountBalance(db, kCashAccount, Book::Main, BalanceSpan::Before, from).value_or(money::Amount{});
    Recordset rs = db.query(QStringLiteral(
        "SELECT rowid AS R, substr(EntryDate, 1, 10) AS Day, VoucherID, AccountID, AccountName, TranType, DC, Amount, %1"
        " FROM Ledger WHERE EntryDate >= ? AND EntryDate < ? ORDER BY EntryDate, VoucherID, rowid").arg(kLedgerBookColumn), period);
    const int rowAt = rs.columnIndex(QStringLiteral("R")), dayAt = rs.columnIndex(QStringLiteral("Day")),
              voucherIdAt = rs.columnIndex(QStringLiteral("VoucherID")), accountIdAt = rs.columnIndex(QStringLiteral("AccountID")),
              accountAt = rs.columnIndex(QStringLiteral("AccountName")), kindAt = rs.columnIndex(QStringLiteral("TranType")),
              dcAt = rs.columnIndex(QStringLiteral("DC")), amountAt = rs.columnIndex(QStringLiteral("Amount")),
              bookAt = rs.columnIndex(kLedgerBookColumn);
    QHash<QString, QStringView> shortTypes;  // each kind's short name once, in the pool
    const auto shortType = [&](const QString& kind) {
        auto it = shortTypes.constFind(kind);
        if (it == shortTypes.constEnd()) it = shortTypes.insert(kind, pool.add(ShortVoucherType(kind)));
        return it.value();
    };
    std::vector<PeriodLine> day;
    std::vector<VoucherCash> vouchers;
    QHash<qint64, int> voucherAt;
    std::vector<const PeriodLine*> receipts, payments;
    std::vector<DetailedRow> entries;  // the day's lines of receipts and payments side by side
    using K = DetailedRow::Kind;
    const auto add = [&out](K kind) -> DetailedRow& {
        DetailedRow& r = out.rows.add();
        r.kind = kind;
        return r;
    };
    bool more = rs.next();
    while (more) {
        day.clear();
        vouchers.clear();
        voucherAt.clear();
        receipts.clear();
        payments.clear();
        entries.clear();
        const QString key = rs.text(dayAt);
        // Each voucher's net main-book cash (debit positive) and its number of lines.
        money::Amount movement;
        qint64 current = -1;
        int at = -1;
        do {
            PeriodLine l;
            l.rowId = rs.integer(rowAt);
            l.voucherId = rs.integer(voucherIdAt);
            l.accountId = rs.integer(accountIdAt);
            if (l.accountId != 1) l.account = rs.text(accountAt, pool);
            l.kind = rs.text(kindAt);
            const QString dc = rs.text(dcAt);
            l.debit = isDebitSide(dc);
            l.credit = !l.debit;
            l.amount = money::Amount::rounded(rs.number(amountAt));
            l.mainBook = rs.number(bookAt) != 1;
            if (l.voucherId != current) {
                current = l.voucherId;
                auto it = voucherAt.constFind(current);
                if (it == voucherAt.constEnd()) {
                    it = voucherAt.insert(current, static_cast<int>(vouchers.size()));
                    vouchers.emplace_back();
                }
                at = it.value();
            }
            l.voucher = at;
            VoucherCash& v = vouchers[static_cast<size_t>(at)];
            if (!v.seen) v.firstAccount = l.accountId;
            v.seen = true;
            v.severalAccounts = v.severalAccounts || l.accountId != v.firstAccount;
            if (l.accountId == 1 && l.mainBook) {
                const money::Amount s = l.debit ? l.amount : -l.amount;
                v.net += s;
                movement += s;
            }
            day.push_back(std::move(l));
            more = rs.next();
        } while (more && rs.text(dayAt) == key);

        for (VoucherCash& v : vouchers) {  // what is left to place on each side
            v.in = v.net > money::Amount{} ? v.net : money::Amount{};
            v.out = v.net < money::Amount{} ? -v.net : money::Amount{};
        }
        for (const PeriodLine& l : day) {
            if (l.accountId == 1) continue;
            if (l.credit) receipts.push_back(&l);
            else if (l.debit) payments.push_back(&l);
        }
        auto order = [](const PeriodLine* a, const PeriodLine* b) {
            if (a->kind != b->kind) return a->kind < b->kind;
            if (a->voucherId != b->voucherId) return a->voucherId < b->voucherId;
            if (a->amount != b->amount) return a->amount > b->amount;
            return a->rowId < b->rowId;
        };
        std::sort(receipts.begin(), receipts.end(), order);
        std::sort(payments.begin(), payments.end(), order);

        CashDay cd;
        cd.day = fromIsoDate(key);
        cd.opening = balance.value();
        money::Total cashReceipts, otherReceipts, cashPayments, otherPayments;
        auto place = [&](const PeriodLine& l, DetailedRow::Side& side, money::Amount VoucherCash::* left, money::Total& cashSum,
                         money::Total& otherSum) {
            side.shown = true;
            side.account = l.account;
            side.type = shortType(l.kind);
            VoucherCash& v = vouchers[static_cast<size_t>(l.voucher)];
            if (v.severalAccounts) {
                money::Amount& remaining = v.*left;
                const money::Amount cash = std::min(l.amount, remaining);
                remaining -= cash;
                const money::Amount other = l.amount - cash;
                if (cash > money::Amount{}) {
                    side.showCash = true;
                    side.cash = cash.value();
                    cashSum += cash;
                }
                if (other > money::Amount{} || cash <= money::Amount{}) {
                    side.showOther = true;
                    side.other = other.value();
                    otherSum += other;
                }
            }
            if (options.itemDetails && (l.kind == QLatin1String("Sale") || l.kind == QLatin1String("Purchase"))) {
                const auto found = items.constFind(l.voucherId);
                if (found != items.constEnd()) {
                    QString names, figures;  // the last item first, each ended by a line break
                    for (const ItemLine& it : found.value()) {
                        names = it.name + QLatin1Char('\r') + names;
                        figures = it.figures + QLatin1Char('\r') + figures;
                    }
                    side.itemNames = pool.add(names);
                    side.itemFigures = pool.add(figures);
                }
            }
        };

        add(K::Head).day = cd.day;
        add(K::Blank);
        add(K::Opening).amount[0] = cd.opening;
        entries.resize(std::max(receipts.size(), payments.size()));
        for (size_t i = 0; i < receipts.size(); ++i) place(*receipts[i], entries[i].side[0], &VoucherCash::in, cashReceipts, otherReceipts);
        for (size_t i = 0; i < payments.size(); ++i) place(*payments[i], entries[i].side[1], &VoucherCash::out, cashPayments, otherPayments);
        for (DetailedRow& e : entries) {
            e.kind = K::Entries;
            out.rows.add() = e;
        }
        cd.cashReceipts = cashReceipts.value();
        cd.otherReceipts = otherReceipts.value();
        cd.cashPayments = cashPayments.value();
        cd.otherPayments = otherPayments.value();
        balance += movement;
        cd.closing = balance.value();

        add(K::Blank);
        add(K::Rule);
        DetailedRow& total = add(K::Total);
        const money::Amount opening = money::Amount::rounded(cd.opening);
        total.amount[0] = (cashReceipts.amount() + std::max(opening, money::Amount{})).value();
        total.amount[1] = cd.otherReceipts;
        total.amount[2] = (cashPayments.amount() + std::max(-opening, money::Amount{})).value();
        total.amount[3] = cd.otherPayments;
        add(K::Closing).amount[0] = cd.closing;
        add(K::Rule);
        add(K::DoubleRule);
        if (options.dailySalePurchase) {
            const auto sp = salePurchase.value(key);
            DetailedRow& line = add(K::SalePurchase);
            line.amount[0] = sp.first;
            line.amount[1] = sp.second;
            add(K::DoubleRule);
        }
        out.days.push_back(cd);
    }
    return out;
}

void stageDayBookDetailed(Database& companyDb, Database& registerDb, const DayBookDetailedResult& book) {
    QVariantMap header = companyHeader(readCompanyRow(companyDb));
    header.remove(QStringLiteral("C7"));
    header.insert(QStringLiteral("T16"), QStringLiteral("DAY BOOK CUM CASH BOOK From  ") + typedDate(book.from) +
                                             QStringLiteral(" To  ") + typedDate(book.to));
    static const std::pair<const char*, int> columns[] = {{"M8", 1}, {"T2", 2},  {"T3", 3},  {"T4", 4},
                                                          {"M9", 6}, {"T7", 7},  {"T8", 8},  {"T9", 9},
                                                          {"M2", 10}, {"M3", 11}, {"M6", 12}, {"M7", 13}};
    stagePrintingRows(registerDb, header, book.rows.size(), [&](size_t i) {
        QVariantMap m;
        for (const auto& [column, index] : columns) m.insert(QLatin1String(column), book.rows[i][index]);
        m.insert(QStringLiteral("N1"), static_cast<qint64>(i + 1));
        return m;
    });
}

} // namespace vantrel
