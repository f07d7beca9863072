#include "reports/DayBook.h"

#include "accounts/BalanceService.h"
#include "accounts/MasterChecks.h"
#include "common/SharedRoutines.h"
#include "platform/Dates.h"
#include "platform/JetLike.h"
#include "platform/Money.h"
#include "printing/Staging.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace vantrel {

namespace {

bool isAmount(const QString& t) {
    static const QRegularExpression re(QStringLiteral("^(\\d+(\\.\\d*)?|\\.\\d+)$"));
    return re.match(t).hasMatch();
}

AmountCondition refused() { return {{}, {}, kAmountRangeMessage}; }

// The amount as its digits read: whole amounts without ".0", so "1000" is a prefix of 1000.
const QString kAmountText = QStringLiteral(
    "(CASE WHEN Amount = CAST(Amount AS INTEGER) THEN CAST(CAST(Amount AS INTEGER) AS TEXT) ELSE CAST(Amount AS TEXT) END)");

QString dayBound(const QDate& d) { return isoDate(d); }
QString afterDay(const QDate& d) { return isoDate(d.addDays(1)); }

QString amountText(double v) { return QString::number(money::round(v), 'f', 2); }

} // namespace

AmountCondition dayBookAmountCondition(const QString& box) {
    const QString t = box.trimmed();
    if (t.isEmpty()) return {QStringLiteral("Amount IS NOT NULL"), {}, {}};
    if (t.contains(QLatin1Char('-'))) {
        const QStringList parts = t.split(QLatin1Char('-'));
        if (parts.size() != 2) return refused();
        const QString a = parts[0].trimmed(), b = parts[1].trimmed();
        if (!isAmount(a) || !isAmount(b)) return refused();
        return {QStringLiteral("Amount BETWEEN ? AND ?"), {a.toDouble(), b.toDouble()}, {}};
    }
    if (t.contains(QLatin1Char(','))) {
        Params values;
        QStringList marks;
        for (const QString& part : t.split(QLatin1Char(','))) {
            const QString v = part.trimmed();
            if (!isAmount(v)) return refused();
            values.push_back(v.toDouble());
            marks << QStringLiteral("?");
        }
        return {QStringLiteral("Amount IN (%1)").arg(marks.join(QStringLiteral(", "))), values, {}};
    }
    static const char* const ops[] = {"<>", ">=", "<=", ">", "<"};
    for (const char* op : ops) {
        const QString o = QLatin1String(op);
        if (!t.startsWith(o)) continue;
        const QString rest = t.mid(o.size()).trimmed();
        if (!isAmount(rest)) return refused();
        return {QStringLiteral("Amount %1 ?").arg(o), {rest.toDouble()}, {}};
    }
    if (t.contains(QLatin1Char('<')) || t.contains(QLatin1Char('>'))) return refused();
    const LikeCondition c = prefixCondition(kAmountText, t);
    return {c.sql, {c.param}, {}};
}

DayBookResult loadDayBook(Database& db, const DayBookFilter& f) {
    const AmountCondition amount = dayBookAmountCondition(f.amount);
    if (!amount.error.isEmpty())
        throw MasterRefused(amount.error, kAmountRangeTitle, QMessageBox::Information, QStringLiteral("txtSearch3"));
    Params p{dayBound(f.from), afterDay(f.to), dayBound(f.from), afterDay(f.to)};
    QStringList inner{QStringLiteral("EntryDate >= ?"), QStringLiteral("EntryDate < ?")};
    auto prefix = [&](const QString& column, const QString& text) {
        if (text.isEmpty()) return;
        const LikeCondition c = prefixCondition(column, text);
        inner << c.sql;
        p.push_back(c.param);
    };
    prefix(QStringLiteral("AccountName"), f.account);
    prefix(QStringLiteral("TranType"), f.kind);
    prefix(QStringLiteral("OM6"), f.narration);
    inner << amount.sql;
    p.insert(p.end(), amount.params.begin(), amount.params.end());
    const QString sql = QStringLiteral(
                            "SELECT VoucherID, EntryDate, TranType, AccountName, OM6, Amount, DC FROM Ledger"
                            " WHERE EntryDate >= ? AND EntryDate < ? AND VoucherID IN (SELECT VoucherID FROM Ledger WHERE %1)"
                            " ORDER BY EntryDate, VoucherID, DC, rowid")
                            .arg(inner.join(QStringLiteral(" AND ")));
    DayBookResult out;
    out.from = f.from;
    out.to = f.to;
    Recordset rs = db.query(sql, p);
    qint64 previous = -1;
    double dr = 0, cr = 0;
    while (rs.next()) {
        DayBookLine l;
        l.voucherId = rs.integer(QStringLiteral("VoucherID"));
        l.first = l.voucherId != previous;
        previous = l.voucherId;
        l.date = rs.date(QStringLiteral("EntryDate"));
        l.kind = rs.text(QStringLiteral("TranType"));
        l.account = rs.text(QStringLiteral("AccountName"));
        l.narration = rs.text(QStringLiteral("OM6"));
        l.amount = money::round(rs.number(QStringLiteral("Amount")));
        l.debit = rs.text(QStringLiteral("DC")) == QLatin1String("D");
        (l.debit ? dr : cr) += l.amount;
        out.lines.push_back(std::move(l));
    }
    out.totalDr = money::round(dr);
    out.totalCr = money::round(cr);
    return out;
}

void stageDayBook(Database& companyDb, Database& registerDb, const DayBookResult& book) {
    QVariantMap header = companyHeader(readCompanyRow(companyDb));
    header.insert(QStringLiteral("C7"), readCompanyRow(companyDb).value(QStringLiteral("DutyType")));
    header.insert(QStringLiteral("T16"), QStringLiteral("DAY BOOK"));
    header.insert(QStringLiteral("T17"), typedDate(book.from) + QStringLiteral(" To ") + typedDate(book.to));
    header.insert(QStringLiteral("T11"), FormatIndianAmount(book.totalDr));
    header.insert(QStringLiteral("T12"), FormatIndianAmount(book.totalCr));
    std::vector<QVariantMap> rows;
    rows.reserve(book.lines.size());
    qint64 n = 0;
    for (const DayBookLine& l : book.lines) {
        QVariantMap m = header;
        m.insert(QStringLiteral("T1"), l.first ? typedDate(l.date) : QString());
        m.insert(QStringLiteral("T2"), l.first ? ShortVoucherType(l.kind) : QString());
        m.insert(QStringLiteral("T3"), l.account);
        m.insert(QStringLiteral("T4"), l.debit ? amountText(l.amount) : QString());
        m.insert(QStringLiteral("T5"), l.debit ? QString() : amountText(l.amount));
        m.insert(QStringLiteral("T6"), l.narration);
        m.insert(QStringLiteral("N1"), ++n);
        rows.push_back(std::move(m));
    }
    stagePrintingRows(registerDb, rows);
}

// ---- day book cum cash book ----------------------------------------------------------------------

namespace {

struct PeriodLine {
    qint64 rowId = 0, voucherId = 0, accountId = 0;
    QString day, account, kind;
    bool debit = false, credit = false, mainBook = true;
    double amount = 0;
};

struct ItemLine {
    QString name, figures;
};

const QString kSeparator = QStringLiteral("  | ");

DetailedRow blankRow() {
    DetailedRow r;
    r[5] = kSeparator;
    return r;
}

void ruleRows(std::vector<DetailedRow>& rows) {
    DetailedRow u = blankRow();
    u[3] = u[8] = QString(17, QLatin1Char('-'));
    u[4] = u[9] = QString(16, QLatin1Char('-'));
    rows.push_back(u);
}

DetailedRow doubleRule() {
    DetailedRow d = blankRow();
    d[1] = d[6] = QString(18, QLatin1Char('='));
    d[2] = d[3] = d[7] = d[8] = QString(11, QLatin1Char('='));
    d[4] = d[9] = QString(9, QLatin1Char('='));
    return d;
}

QString plainNumber(double v) { return QString::number(v, 'g', 15); }

} // namespace

DayBookDetailedResult loadDayBookDetailed(Database& db, const QDate& from, const QDate& to, const DetailedOptions& options) {
    DayBookDetailedResult out;
    out.from = from;
    out.to = to;
    if (from > to) return out;
    const Params period{dayBound(from), afterDay(to)};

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
                 QStringLiteral("(%1 x %2 = %3)").arg(plainNumber(rs.number(QStringLiteral("Qty"))),
                                                     plainNumber(rs.number(QStringLiteral("SelectedPrice"))),
                                                     plainNumber(rs.number(QStringLiteral("BasicAmount"))))});
    }
    QHash<QString, std::pair<double, double>> salePurchase;  // day -> sales, purchases
    if (options.dailySalePurchase) {
        Recordset rs = db.query(QStringLiteral(
            "SELECT substr(EntryDate, 1, 10) AS Day, SUM(CASE WHEN TransactionType = 'Sale' THEN TotalAmount ELSE 0 END) AS S,"
            " SUM(CASE WHEN TransactionType = 'Purchase' THEN TotalAmount ELSE 0 END) AS P FROM Voucher"
            " WHERE TransactionType IN ('Sale', 'Purchase') AND EntryDate >= ? AND EntryDate < ? GROUP BY Day"), period);
        while (rs.next())
            salePurchase.insert(rs.text(QStringLiteral("Day")), {rs.number(QStringLiteral("S")), rs.number(QStringLiteral("P"))});
    }

    // Room for the whole book at once (at most a row per line and a dozen more per day that has
    // lines): growing a year's rows step by step moves them over and over.
    const qint64 lineCount =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE EntryDate >= ? AND EntryDate < ?"), period).toLongLong();
    out.rows.reserve(static_cast<size_t>(lineCount + 12 * std::min(lineCount, from.daysTo(to) + 1)));
    double balance = GetBalanceBefore(db, QStringLiteral("1"), QStringLiteral("0"), from).value_or(0);
    Recordset rs = db.query(QStringLiteral(
        "SELECT rowid AS R, substr(EntryDate, 1, 10) AS Day, VoucherID, AccountID, AccountName, TranType, DC, Amount, ON5"
        " FROM Ledger WHERE EntryDate >= ? AND EntryDate < ? ORDER BY EntryDate, VoucherID, rowid"), period);
    std::vector<PeriodLine> day;
    bool more = rs.next();
    while (more) {
        day.clear();
        const QString key = rs.text(QStringLiteral("Day"));
        do {
            PeriodLine l;
            l.rowId = rs.integer(QStringLiteral("R"));
            l.day = key;
            l.voucherId = rs.integer(QStringLiteral("VoucherID"));
            l.accountId = rs.integer(QStringLiteral("AccountID"));
            l.account = rs.text(QStringLiteral("AccountName"));
            l.kind = rs.text(QStringLiteral("TranType"));
            const QString dc = rs.text(QStringLiteral("DC"));
            l.debit = dc == QLatin1String("D");
            l.credit = dc == QLatin1String("C");
            l.amount = money::round(rs.number(QStringLiteral("Amount")));
            l.mainBook = rs.number(QStringLiteral("ON5")) != 1;
            day.push_back(std::move(l));
            more = rs.next();
        } while (more && rs.text(QStringLiteral("Day")) == key);

        // Each voucher's net main-book cash (debit positive) and its number of lines.
        QHash<qint64, double> net;
        QHash<qint64, int> lines;
        double movement = 0;
        for (const PeriodLine& l : day) {
            ++lines[l.voucherId];
            if (l.accountId == 1 && l.mainBook) {
                const double s = l.debit ? l.amount : -l.amount;
                net[l.voucherId] += s;
                movement += s;
            }
        }
        QHash<qint64, double> cashIn, cashOut;  // what is left to place on each side
        for (auto it = net.cbegin(); it != net.cend(); ++it) {
            const double v = money::round(it.value());
            if (v > 0) cashIn.insert(it.key(), v);
            if (v < 0) cashOut.insert(it.key(), -v);
        }
        std::vector<const PeriodLine*> receipts, payments;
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
        cd.opening = money::round(balance);
        auto place = [&](const PeriodLine& l, DetailedRow& row, int first, QHash<qint64, double>& left, double& cashSum,
                         double& otherSum) {
            row[first] = l.account;
            row[first + 1] = ShortVoucherType(l.kind);
            if (lines.value(l.voucherId) >= 2) {
                double& remaining = left[l.voucherId];
                const double cash = std::min(l.amount, remaining);
                remaining = money::round(remaining - cash);
                const double other = money::round(l.amount - cash);
                if (cash > 0) {
                    row[first + 2] = FormatIndianAmount(cash);
                    cashSum += cash;
                }
                if (other > 0 || cash <= 0) {
                    row[first + 3] = FormatIndianAmount(other);
                    otherSum += other;
                }
            }
            if (options.itemDetails && (l.kind == QLatin1String("Sale") || l.kind == QLatin1String("Purchase"))) {
                const int names = first == 1 ? 10 : 12;
                for (const ItemLine& it : items.value(l.voucherId)) {
                    row[names] = it.name + QLatin1Char('\r') + row[names];
                    row[names + 1] = it.figures + QLatin1Char('\r') + row[names + 1];
                }
            }
        };

        std::vector<DetailedRow>& rows = out.rows;
        DetailedRow head = blankRow();
        head[1] = head[6] = QStringLiteral("Date : ") + typedDate(cd.day);
        rows.push_back(head);
        rows.push_back(blankRow());
        DetailedRow open = blankRow();
        if (cd.opening >= 0) {
            open[1] = QStringLiteral("Opening Balance");
            open[3] = FormatIndianAmount(cd.opening);
        } else {
            open[6] = QStringLiteral("Opening Balance");
            open[8] = FormatIndianAmount(-cd.opening);
        }
        rows.push_back(open);
        size_t target = rows.size();
        for (const PeriodLine* l : receipts) {
            DetailedRow r = blankRow();
            place(*l, r, 1, cashIn, cd.cashReceipts, cd.otherReceipts);
            rows.push_back(std::move(r));
        }
        for (const PeriodLine* l : payments) {
            if (rows.size() <= target) rows.push_back(blankRow());
            place(*l, rows[target], 6, cashOut, cd.cashPayments, cd.otherPayments);
            ++target;
        }
        cd.cashReceipts = money::round(cd.cashReceipts);
        cd.otherReceipts = money::round(cd.otherReceipts);
        cd.cashPayments = money::round(cd.cashPayments);
        cd.otherPayments = money::round(cd.otherPayments);
        balance = money::round(balance + movement);
        cd.closing = balance;

        rows.push_back(blankRow());
        ruleRows(rows);
        DetailedRow total = blankRow();
        total[2] = total[7] = QStringLiteral("Total :");
        total[3] = FormatIndianAmount(cd.cashReceipts + (cd.opening > 0 ? cd.opening : 0));
        total[4] = FormatIndianAmount(cd.otherReceipts);
        total[8] = FormatIndianAmount(cd.cashPayments + (cd.opening < 0 ? -cd.opening : 0));
        total[9] = FormatIndianAmount(cd.otherPayments);
        rows.push_back(total);
        DetailedRow close = blankRow();
        if (cd.closing >= 0) {
            close[6] = QStringLiteral("Closing Balance");
            close[8] = FormatIndianAmount(cd.closing);
        } else {
            close[1] = QStringLiteral("Closing Balance");
            close[3] = FormatIndianAmount(-cd.closing);
        }
        rows.push_back(close);
        ruleRows(rows);
        rows.push_back(doubleRule());
        if (options.dailySalePurchase) {
            const auto sp = salePurchase.value(key);
            DetailedRow s;
            s[1] = QStringLiteral("Sales = ") + amountText(sp.first);
            if (money::round(sp.second) != 0) s[1] += QStringLiteral("Purchase = ") + amountText(sp.second);
            rows.push_back(s);
            rows.push_back(doubleRule());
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
    std::vector<QVariantMap> rows;
    rows.reserve(book.rows.size());
    qint64 n = 0;
    for (const DetailedRow& r : book.rows) {
        QVariantMap m = header;
        for (const auto& [column, index] : columns) m.insert(QLatin1String(column), r[index]);
        m.insert(QStringLiteral("N1"), ++n);
        rows.push_back(std::move(m));
    }
    stagePrintingRows(registerDb, rows);
}

} // namespace vantrel
