/*
 * Sums Inventory lines per item for a view, a date range, two column filters, a sort and a
 * valuation. The view's caption picks an entry of a fixed table, which gives the transaction kinds
 * to read and the caption that comes next. saleSummary turns the choices into one grouped query;
 * saleSummaryTotals and saleSummaryPrintRows then work from the rows handed to them and do not go
 * back to the database. Nothing but constant lists is kept between calls, so the caller has to
 * hold the loaded rows.
 */
#include "reports/SaleSummary.h"

#include "books/BookRules.h"

#include "platform/Dates.h"
#include "platform/SearchPatterns.h"
#include "platform/Money.h"

namespace vantrel {

namespace {

// `next` must itself be a caption of the table, since nextSaleSummaryView hands it back as the new
// view and saleSummary refuses a caption it does not find.
struct View {
    const char* caption;
    QStringList kinds;
    const char* next;
};

// Built on the first call and never changed after it, so the pointers that findView gives into the
// vector stay valid.
const std::vector<View>& views() {
    static const std::vector<View> v{
        {"SALE SUMMARY", {QStringLiteral("Sale")}, "MY SALE SUMMARY"},
        {"MY SALE SUMMARY", {QStringLiteral("Stock Issue")}, "FULL SALE SUMMARY"},
        {"FULL SALE SUMMARY", {QStringLiteral("Stock Issue"), QStringLiteral("Sale")}, "SALE SUMMARY"},
        {"PURCHASE SUMMARY", {QStringLiteral("Purchase")}, "MY PURCHASE SUMMARY"},
        {"MY PURCHASE SUMMARY", {QStringLiteral("Stock Receive")}, "FULL PURCHASE SUMMARY"},
        {"FULL PURCHASE SUMMARY", {QStringLiteral("Stock Receive"), QStringLiteral("Purchase")}, "PURCHASE SUMMARY"},
    };
    return v;
}

const View* findView(const QString& caption) {
    for (const View& v : views())
        if (caption == QLatin1String(v.caption)) return &v;
    return nullptr;
}

// The sort text is looked up here and never pasted into the SQL. ItemID follows the chosen clause
// so that items with equal sums keep a fixed order: "Max Value Items First" gives " ORDER BY
// SUM(i.Subtotal) DESC, i.ItemID".
QString orderClause(const QString& sort) {
    static const std::pair<const char*, const char*> orders[] = {
        {"Itemname Wise (A-Z)", "i.ItemName COLLATE NOCASE"},
        {"Itemname Wise (Z-A)", "i.ItemName COLLATE NOCASE DESC"},
        {"Max Sold Items First", "SUM(i.Qty) DESC"},
        {"Minimum Sold Items First", "SUM(i.Qty)"},
        {"Max Value Items First", "SUM(i.Subtotal) DESC"},
        {"Minimum Value Items First", "SUM(i.Subtotal)"},
    };
    for (const auto& [caption, clause] : orders)
        if (sort == QLatin1String(caption)) return QStringLiteral(" ORDER BY %1, i.ItemID").arg(QLatin1String(clause));
    // An unknown or empty sort is no error, unlike an unknown view or filter column.
    return QStringLiteral(" ORDER BY i.ItemID");
}

} // namespace

const QStringList& saleSummaryViews() {
    static const QStringList v = [] {
        QStringList out;
        for (const View& x : views()) out << QLatin1String(x.caption);
        return out;
    }();
    return v;
}

// Goes round in a ring: "SALE SUMMARY", "MY SALE SUMMARY", "FULL SALE SUMMARY" and back to the
// first. A caption outside the table comes back unchanged.
QString nextSaleSummaryView(const QString& view) {
    const View* v = findView(view);
    return v ? QLatin1String(v->next) : view;
}

QStringList saleSummaryKinds(const QString& view) {
    const View* v = findView(view);
    return v ? v->kinds : QStringList{};
}

// These texts are also the keys of orderClause. One changed here alone would no longer be found
// there, and the rows would come in ItemID order with no message.
const QStringList& saleSummarySorts() {
    static const QStringList s{QStringLiteral("Itemname Wise (A-Z)"),     QStringLiteral("Itemname Wise (Z-A)"),
                               QStringLiteral("Max Sold Items First"),    QStringLiteral("Minimum Sold Items First"),
                               QStringLiteral("Max Value Items First"),   QStringLiteral("Minimum Value Items First")};
    return s;
}

const QStringList& saleSummaryValuations() {
    static const QStringList v{QStringLiteral("Actual Amount (Basic)"), QStringLiteral("Actual Amount (After Discount)"),
                               QStringLiteral("Net Amount"),            QStringLiteral("As Per Sale Price"),
                               QStringLiteral("As Per Basic Price"),    QStringLiteral("As Per M.R.P."),
                               QStringLiteral("As Per Purchase Price")};
    return v;
}

// saleSummary puts "i." before these names in its WHERE text, so an entry must be the exact name
// of an Inventory column.
const QStringList& saleSummaryFilterColumns() {
    static const QStringList c{QStringLiteral("ItemName"), QStringLiteral("ItemCompanyName"), QStringLiteral("VatSlabName"),
                               QStringLiteral("VatPercentage"), QStringLiteral("SaltName")};
    return c;
}

// Checks the view and both filter columns before the query runs, so a refused choice reads
// nothing. Both filters apply, joined by AND; one with no column set is refused even when its text
// is empty.
std::vector<SaleSummaryRow> saleSummary(Database& db, const SaleSummaryQuery& q) {
    const QStringList kinds = saleSummaryKinds(q.view);
    if (kinds.isEmpty()) throw SaleSummaryRefused(QStringLiteral("\"%1\" is not a summary this screen shows.").arg(q.view));
    // The upper bound is the day after To with a strict "<", so a line of the To date counts
    // whatever time its EntryDate carries: 31-03-2025 binds "2025-04-01". Values are pushed in the
    // order of the question marks in the WHERE text: dates, kinds, first filter, second filter.
    Params p{q.from.toString(Qt::ISODate), q.to.addDays(1).toString(Qt::ISODate)};
    QStringList marks;
    for (const QString& k : kinds) {
        marks << QStringLiteral("?");
        p.push_back(k);
    }
    QString where = QStringLiteral("i.EntryDate >= ? AND i.EntryDate < ? AND i.TransactionType IN (%1)").arg(marks.join(QLatin1Char(',')));
    for (const SaleSummaryFilter* f : {&q.first, &q.second}) {
        // The column comes from the fixed list, never from the text typed.
        const qsizetype c = saleSummaryFilterColumns().indexOf(f->column);
        if (c < 0) throw SaleSummaryRefused(QStringLiteral("\"%1\" is not a column to search in.").arg(f->column));
        // An empty text still asks the column for a value: a line whose column is empty never matches.
        const LikeCondition like = prefixCondition(QStringLiteral("i.") + saleSummaryFilterColumns()[c], f->text);
        where += QStringLiteral(" AND ") + like.sql;
        p.push_back(like.param);
    }
    const QString value = q.valuation == QLatin1String("Net Amount") ? QStringLiteral("i.Subtotal") : QStringLiteral("i.BasicAmount");
    // Each item's quantities in millionths and its values in paise, so that its row is the exact sum
    // of its lines.
    const QString sql = QStringLiteral("SELECT i.ItemID, i.ItemName, SUM(%3) AS q, SUM(%4) AS f, %1 AS v,"
                                       " (SELECT t.ItemCompanyName FROM Items t WHERE t.ItemID = i.ItemID) AS company,"
                                       " (SELECT t.ItemGroupName FROM Items t WHERE t.ItemID = i.ItemID) AS grp"
                                       " FROM Inventory i WHERE %2 GROUP BY i.ItemID, i.ItemName")
                            .arg(paiseSumSql(value), where, quantityUnitsSql(QStringLiteral("i.Qty")), quantityUnitsSql(QStringLiteral("i.Free"))) +
                        orderClause(q.sort);
    std::vector<SaleSummaryRow> out;
    // Grouping is by ItemID and ItemName together, so lines that carry one ItemID under two names
    // come out as two rows.
    Recordset rs = db.query(sql, p);
    while (rs.next()) {
        SaleSummaryRow r;
        r.itemId = rs.integer(QStringLiteral("ItemID"));
        r.itemName = rs.text(QStringLiteral("ItemName"));
        // Added as whole millionths and converted once: Qty 2.5 and Free 0.5 give 2500000 + 500000
        // = 3000000, which is 3.
        r.qty = fromMillionths(rs.integer(QStringLiteral("q")) + rs.integer(QStringLiteral("f")));
        r.value = money::Amount::fromPaise(rs.integer(QStringLiteral("v"))).value();
        r.companyName = rs.text(QStringLiteral("company"));
        r.groupName = rs.text(QStringLiteral("grp"));
        out.push_back(std::move(r));
    }
    return out;
}

SaleSummaryTotals saleSummaryTotals(const std::vector<SaleSummaryRow>& rows) {
    SaleSummaryTotals t;
    money::Total value;
    for (const SaleSummaryRow& r : rows) {
        t.qty += r.qty;
        value += r.value;
    }
    t.value = value.amount();
    return t;
}

QString saleSummaryTitle(const QString& view, const QDate& from, const QDate& to) {
    return view + QStringLiteral(" From Date : ") + typedDate(from) + QStringLiteral(" To : ") + typedDate(to);
}

// The title and the totals of the whole list are repeated on every row. With no rows the result is
// empty, and neither is passed on.
std::vector<QVariantMap> saleSummaryPrintRows(const QVariantMap& header, const QString& title, const std::vector<SaleSummaryRow>& rows) {
    const SaleSummaryTotals t = saleSummaryTotals(rows);
    std::vector<QVariantMap> out;
    qint64 n = 0;
    for (const SaleSummaryRow& r : rows) {
        // The header is copied first because insert replaces a value under the same key: where
        // both have one, the row's own field wins.
        QVariantMap m = header;
        m.insert(QStringLiteral("T1"), r.itemName);
        m.insert(QStringLiteral("T2"), r.qty);
        m.insert(QStringLiteral("T3"), r.value);
        m.insert(QStringLiteral("T4"), 0);
        m.insert(QStringLiteral("T5"), 0);
        m.insert(QStringLiteral("T6"), r.qty);
        m.insert(QStringLiteral("T7"), r.value);
        m.insert(QStringLiteral("T8"), r.companyName);
        m.insert(QStringLiteral("T9"), r.groupName);
        m.insert(QStringLiteral("T16"), title);
        m.insert(QStringLiteral("T21"), t.qty.value());
        m.insert(QStringLiteral("T22"), t.value.value());
        m.insert(QStringLiteral("T23"), 0);
        m.insert(QStringLiteral("T24"), 0);
        m.insert(QStringLiteral("T25"), t.qty.value());
        m.insert(QStringLiteral("T26"), t.value.value());
        m.insert(QStringLiteral("N1"), ++n);
        out.push_back(std::move(m));
    }
    return out;
}

} // namespace vantrel
