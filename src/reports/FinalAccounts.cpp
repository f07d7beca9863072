#include "reports/FinalAccounts.h"

#include "books/BalanceService.h"
#include "books/MonthTotals.h"
#include "platform/Log.h"
#include "platform/SharedFiles.h"
#include "platform/Money.h"
#include "platform/SearchPatterns.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <map>

namespace vantrel::finals {

namespace {

using money::Amount;

// A figure of the pass (already whole paise) as an amount.
Amount figureOf(double figure) { return Amount::rounded(figure); }

constexpr qint64 kCapital = 1;
constexpr qint64 kCurrentLiabilities = 3;
constexpr qint64 kFixedAssets = 4;
constexpr qint64 kProfitAndLoss = 9;
constexpr qint64 kDebtors = 16;
constexpr qint64 kCreditors = 17;

// The tree read once: each group's chain from itself up to its primary group. An empty chain marks
// a group whose tree is broken (a cycle or a deleted parent).
struct GroupTree {
    QHash<qint64, QString> names;
    QHash<qint64, std::vector<qint64>> chains;
    QHash<qint64, QString> ot1;

    bool under(qint64 group, qint64 head) const {
        const auto it = chains.constFind(group);
        return it != chains.cend() && std::find(it->begin(), it->end(), head) != it->end();
    }
    bool underAny(qint64 group, std::initializer_list<qint64> heads) const {
        for (qint64 h : heads)
            if (under(group, h)) return true;
        return false;
    }
};

GroupTree readTree(Database& db) {
    GroupTree t;
    QHash<qint64, qint64> parent;
    Recordset rs = db.query(QStringLiteral("SELECT AccountsGroupID, AccountsGroupName, UnderGroupID, OT1 FROM AccountsGroup"));
    while (rs.next()) {
        const qint64 id = rs.integer(0);
        t.names.insert(id, rs.text(1));
        t.ot1.insert(id, rs.text(3));
        parent.insert(id, rs.integer(2));
    }
    for (auto it = parent.cbegin(); it != parent.cend(); ++it) {
        std::vector<qint64> chain;
        qint64 g = it.key();
        bool ok = true;
        while (true) {
            // A chain is a few groups long: the groups met so far are looked through, not hashed.
            if (std::find(chain.begin(), chain.end(), g) != chain.end() || !parent.contains(g)) {
                ok = false;
                break;
            }
            chain.push_back(g);
            const qint64 up = parent.value(g);
            if (up == 0) break;
            g = up;
        }
        t.chains.insert(it.key(), ok ? chain : std::vector<qint64>{});
    }
    return t;
}

struct Pass {
    GroupTree tree;
    std::vector<AccountLine> lines;
    bool months = false;  // the file keeps month totals
    // Each group's signed openings (OpBal1) in paise, by the group id the accounts hold (none for an
    // account without one): read with the accounts, so the grouped trial balance reads no row of them.
    QHash<qint64, qint64> bookOpenings;
    QSet<qint64> unreadOpenings;  // groups holding an opening no integer of paise holds
};

// "Up to and including a day" is "before the following day", so the (AccountID, EntryDate) index
// bounds the range and a line carrying a time of day still counts.
QString isoDayAfter(const QDate& d) { return d.addDays(1).toString(Qt::ISODate); }

// Which ledger rows a statement counts.
enum class Rows {
    Trial,     // the trial balance: neither the second book's kinds nor the older stock kinds
    MainBook,  // the balance sheet: every kind of the ordinary books (ON5 0 or empty)
    All,       // trading and profit and loss: every row of both books
};

// Whether a pass sums the lines From..To, or only those up to To (the closing balances).
enum class Sums { Closing, ClosingAndPeriod };

// Whether the accounts' cities are read: the closing trial balances show none.
enum class Cities { Read, Left };

// Whether every account's name is read, or only those of a balance other than 0 at To (the closing
// trial balances list no other).
enum class Names { All, NonZero };

// What else of each account is read: the opening as stored (OpBal) and the signed openings (OpBal1)
// that make the groups' figures, only the latter, or neither (the closing trial balance's rows).
enum class Extras { All, GroupOpenings, None };

// Reads the pass into `p` (all but its lines) and hands each account to `visit` as it is read: one
// line reused from account to account, which `visit` may take the name of.
template <class Visit>
void scanPass(Pass& p, Database& db, const QDate& from, const QDate& to, Rows rows, Sums sums, Cities cities, Names names,
              Extras extras, Visit&& visit) {
    p.tree = readTree(db);
    // Each account's lines before a day, summed in paise by the month totals where the file keeps them:
    // up to To, and for the period also before From (the period is their difference, nothing when
    // From lies after To).
    const bool months = p.months = keepsMonthTotals(db);
    const Book book = rows == Rows::All ? Book::Both : Book::Main;
    const bool trialKinds = rows == Rows::Trial;
    const QString upper = isoDayAfter(to), lower = from.toString(Qt::ISODate);
    const bool period = sums == Sums::ClosingAndPeriod && lower < upper;
    Params params;
    QString joins = QStringLiteral(" LEFT JOIN (%1) u ON u.AccountID = a.AccountID").arg(paiseBeforeSql(months, book, trialKinds, upper, params));
    if (period)
        joins += QStringLiteral(" LEFT JOIN (%1) f ON f.AccountID = a.AccountID").arg(paiseBeforeSql(months, book, trialKinds, lower, params));
    // The final accounts open from the opening as typed (OpBal by DC), whatever the books' signed
    // openings hold. The accounts come in list order from an index that holds what is read of them.
    Recordset rs = db.query(QStringLiteral("SELECT a.AccountID, a.AccountName, %4, a.AccountsGroupID, %1, %5, u.Paise, %2, %6"
                                           " FROM Account a%3 ORDER BY a.AccountName COLLATE NOCASE, a.AccountID")
                                .arg(openingPaiseSql(Opening::Typed, Book::Main, QStringLiteral("a")),
                                     period ? QStringLiteral("f.Paise") : QStringLiteral("NULL"), joins,
                                     cities == Cities::Read ? QStringLiteral("a.city") : QStringLiteral("NULL"),
                                     extras == Extras::All ? QStringLiteral("a.OpBal") : QStringLiteral("NULL"),
                                     extras != Extras::None ? QStringLiteral("a.OpBal1") : QStringLiteral("NULL")),
                            params);
    enum { cId, cName, cCity, cGroup, cOpening, cOpBal, cUpTo, cBefore, cBookOpening };
    // Each group's place in the tree, resolved once for all its accounts.
    struct Filed {
        qint64 groupId = 0, headId = 0;
        QString groupName = kNoGroup, headName = kNoGroup;
    };
    QHash<qint64, Filed> filed;
    const auto fileUnder = [&](qint64 g) {
        Filed f;
        if (p.tree.names.contains(g)) {
            f.groupId = g;
            f.groupName = p.tree.names.value(g);
        }
        const auto chain = p.tree.chains.constFind(g);
        if (chain != p.tree.chains.cend() && !chain->empty()) {
            f.headId = chain->back();
            f.headName = p.tree.names.value(f.headId);
        }
        return f;
    };
    auto at = filed.cend();
    qint64 lastGroup = 0;
    bool lastNoGroup = false;
    AccountLine l;
    while (rs.next()) {
        l.accountId = rs.integer(cId);
        l.city = cities == Cities::Read ? rs.text(cCity) : QString();
        const qint64 g = rs.integer(cGroup);
        const bool noGroup = rs.isNull(cGroup);
        // Accounts in list order often follow one another in one group (a clinic's patients): the
        // line keeps its group's fields until the group changes.
        if (g != lastGroup || noGroup != lastNoGroup || at == filed.cend()) {
            at = filed.constFind(g);
            if (at == filed.cend()) at = filed.insert(g, fileUnder(g));
            lastGroup = g;
            lastNoGroup = noGroup;
            // An account without a group files under no group, whatever group 0 may be.
            l.groupId = noGroup ? 0 : at->groupId;
            l.groupName = noGroup ? kNoGroup : at->groupName;
            l.headId = at->headId;
            l.headName = at->headName;
        }
        const Amount opening = paiseAt(rs, cOpening), upTo = paiseAt(rs, cUpTo);
        l.opening = opening.value();
        if (extras == Extras::All) {
            const double opBal = rs.amount(cOpBal).value();
            l.opBal = opBal == 0 ? 0 : figureOf(opBal).value();
        }
        l.toBalance = (opening + upTo).value();
        if (period) l.period = (upTo - paiseAt(rs, cBefore)).value();
        if (names == Names::All || l.toBalance != 0)
            l.name = rs.text(cName);
        else
            l.name.clear();
        // An opening of 0 adds nothing to its group.
        if (const double bookOpening = extras == Extras::None ? 0 : rs.number(cBookOpening); bookOpening != 0 && !noGroup) {
            const std::optional<qint64> paise = money::roundedPaise(bookOpening);
            qint64& sum = p.bookOpenings[g];
            if (!paise || __builtin_add_overflow(sum, *paise, &sum)) p.unreadOpenings.insert(g);
        }
        visit(l);
    }
}

Pass runPass(Database& db, const QDate& from, const QDate& to, Rows rows, Sums sums, Cities cities = Cities::Read) {
    Pass p;
    scanPass(p, db, from, to, rows, sums, cities, Names::All, Extras::All, [&p](const AccountLine& l) { p.lines.push_back(l); });
    return p;
}

enum class Head { Trading, ProfitLoss, Stock, Sheet };

Head headOf(const GroupTree& t, const AccountLine& l) {
    if (t.underAny(l.groupId, {22, 23, 24, 26})) return Head::Trading;
    if (t.under(l.groupId, kProfitAndLoss)) return Head::ProfitLoss;
    // The stock accounts are those of groups 15 and 31 themselves: a group under them holds
    // accounts of its own, which the opening stock does not count.
    if (l.groupId == 15 || l.groupId == 31) return Head::Stock;
    return Head::Sheet;
}

void addToSide(TrialRow& r, double balance) {
    if (balance > 0)
        r.debit = balance;
    else
        r.credit = -balance;
}

// Totals of the rows, and the difference row on the side that makes them agree.
template <class Rows>
void closeTrial(Rows& rows, double& totalDr, double& totalCr, double& difference, std::vector<TrialRow>* out) {
    money::Total dr, cr;
    // Each row holds one side; the other, 0, adds nothing.
    for (const TrialRow& r : rows) {
        if (r.debit != 0) dr += r.debit;
        if (r.credit != 0) cr += r.credit;
    }
    difference = (dr.amount() - cr.amount()).value();
    totalDr = dr.value();
    totalCr = cr.value();
    if (difference != 0 && out) {
        TrialRow d;
        d.name = kDifferenceRow;
        if (difference > 0)
            d.credit = difference;
        else
            d.debit = -difference;
        out->push_back(d);
        totalDr = std::max(totalDr, totalCr);
        totalCr = totalDr;
    }
}

// A search box holds the start of the value as a pattern, as the other lists read theirs: "*", "?",
// "#" and "[ab]" act as patterns, and the names rule compares.
bool startsWith(const QString& value, const QString& box) {
    return box.isEmpty() || patternStartMatch(value, box);
}

// Each group's figure in paise, which decides whether the grouped trial balance lists it: the signed
// openings (OpBal1) of the accounts of the group, read by the pass, and the counted lines up to `to`
// filed under it by the group copied into each line when it was posted (read from the month totals
// where the file keeps them). Only the groups asked for are read.
QHash<qint64, qint64> groupFigures(Database& db, const QDate& to, const Pass& pass, const std::vector<qint64>& groups) {
    QHash<qint64, qint64> out;
    if (groups.empty()) return out;
    for (qint64 g : groups) {
        // As the engine's paise sum fails it.
        if (pass.unreadOpenings.contains(g)) throw DbError(1, QStringLiteral("paise_sum: the amounts are too large to add up exactly"));
        if (const auto it = pass.bookOpenings.constFind(g); it != pass.bookOpenings.cend()) out.insert(g, *it);
    }
    LinesBefore counted;
    counted.book = Book::Main;
    counted.trialKinds = true;
    counted.by = LinesBefore::By::Group;
    // Ids read from the file as integers, never typed text.
    QStringList ids;
    for (qint64 g : groups) ids << QString::number(g);
    counted.groupsIn = ids.join(QLatin1Char(','));
    Params params;
    Recordset rs = db.query(paiseBeforeSql(pass.months, counted, isoDayAfter(to), params), params);
    while (rs.next()) out[rs.integer(0)] += rs.integer(1);
    return out;
}

// Whether the account is filed under a group of the tree (else under "(No Group)").
bool inKnownGroup(const Pass& p, const AccountLine& l) {
    return p.tree.names.contains(l.groupId) && !(l.groupId == 0 && l.groupName == kNoGroup);
}

QString optionText(Database& db, const QString& column) {
    // A fixed column name from this file, never user text.
    return db.scalar(QStringLiteral("SELECT %1 FROM Options LIMIT 1").arg(column)).toString();
}

double scalarNumber(Database& db, const QString& sql, const Params& params = {}) {
    return db.scalar(sql, params).toDouble();
}

double averagePurchasePrice(Database& db, const QDate& from, const QDate& to) {
    Recordset rs = db.query(
        QStringLiteral("SELECT b.OpStockQty AS q0, b.OpStockValue AS v0, b.ConversionFactor AS f,"
                       " SUM(i.RDFRate) AS d, SUM(i.MarketFeesRate) AS n,"
                       " SUM(CASE WHEN i.TransactionType = 'Purchase' THEN i.TaxableAmt END) AS v,"
                       " SUM(CASE WHEN i.TransactionType = 'Purchase Return' THEN i.TaxableAmt END) AS vr"
                       " FROM Batch b LEFT JOIN Inventory i ON i.BatchID = b.BatchID AND i.EntryDate >= ? AND i.EntryDate < ?"
                       " GROUP BY b.rowid ORDER BY b.ItemName"),
        {from.toString(Qt::ISODate), isoDayAfter(to)});
    money::Total total;
    while (rs.next()) {
        const double q0 = rs.number(QStringLiteral("q0")), v0 = rs.number(QStringLiteral("v0"));
        const double f = rs.isNull(QStringLiteral("f")) ? 1 : rs.number(QStringLiteral("f"));
        const double d = rs.number(QStringLiteral("d")), n = rs.number(QStringLiteral("n"));
        const double q = money::round(f == 1 ? q0 + d : q0 * f + d);
        double rate = 0;
        // A batch with a value but no quantity is worth nothing rather than a division by zero.
        if (n != 0)
            rate = (rs.number(QStringLiteral("v")) - rs.number(QStringLiteral("vr"))) / n;
        else if (q0 != 0 && f != 0)
            rate = f == 1 ? v0 / q0 : v0 / q0 / f;
        total += money::round(money::round(rate) * q);
    }
    return total.value();
}

double openingNetPurchase(Database& db) {
    Recordset rs = db.query(QStringLiteral(
        "SELECT b.OpStock AS q0, SUM(i.RDFRate) AS d,"
        " SUM(CASE WHEN i.TransactionType = 'Purchase' THEN i.TaxableAmt END) AS v,"
        " SUM(CASE WHEN i.TransactionType = 'Purchase' THEN i.MarketFeesRate END) AS n"
        " FROM Batch b LEFT JOIN Inventory i ON i.BatchID = b.BatchID GROUP BY b.rowid"));
    money::Total total;
    while (rs.next()) {
        const double n = rs.number(QStringLiteral("n")), v = rs.number(QStringLiteral("v"));
        const double rate = (v == 0 || n == 0) ? 0 : money::round(v / n);
        total += money::round(rate * (rs.number(QStringLiteral("q0")) + rs.number(QStringLiteral("d"))));
    }
    return total.value();
}

double openingAverageSelf(Database& db, const QDate& from, const QDate& to) {
    Recordset rs = db.query(
        QStringLiteral("SELECT it.OpStockQty AS q0, it.OpStockValue AS v0, SUM(i.RDFValue) AS d,"
                       " SUM(CASE WHEN i.TransactionType = 'Purchase' THEN i.Qty END) AS n,"
                       " SUM(CASE WHEN i.TransactionType = 'Purchase' THEN i.TaxableAmt END) AS v"
                       " FROM Items it LEFT JOIN Inventory i ON i.ItemID = it.ItemID AND i.EntryDate >= ? AND i.EntryDate < ?"
                       " GROUP BY it.rowid"),
        {from.toString(Qt::ISODate), isoDayAfter(to)});
    money::Total total;
    while (rs.next()) {
        const double q0 = rs.isNull(QStringLiteral("q0")) ? 1 : rs.number(QStringLiteral("q0"));
        const double v0 = rs.number(QStringLiteral("v0")), n = rs.number(QStringLiteral("n"));
        const double q = std::nearbyint(rs.number(QStringLiteral("q0")) + rs.number(QStringLiteral("d")));
        const double rp = n != 0 ? std::nearbyint(rs.number(QStringLiteral("v")) / n) : 0;
        if (v0 == 0)
            total += std::nearbyint(q * rp);
        else if (q0 != 0)
            total += std::nearbyint(q * (v0 / q0));
    }
    return total.value();
}

// Titles of TradingSettings valued at their gross-profit ratio. A title is a pair of TitleID and
// TitleName; it takes every line of its TitleID, so an ID under two names counts twice. Each line's
// account is read at its stored balance, which refreshTitleBalances has just brought up to date.
double gpRatioStock(Database& db) {
    struct Line {
        QVariant titleId;
        QString side;
        double ratio = 0;
        double balance = 0;
    };
    std::vector<Line> lines;
    Recordset rs = db.query(QStringLiteral("SELECT t.TitleID, t.Side, t.GPRatio, a.Amount1 FROM TradingSettings t"
                                           " LEFT JOIN Account a ON a.AccountID = t.AccountID ORDER BY t.TitleID, t.AccountName, t.rowid"));
    while (rs.next())
        lines.push_back({rs.value(QStringLiteral("TitleID")), rs.text(QStringLiteral("Side")), rs.number(QStringLiteral("GPRatio")),
                         rs.amount(QStringLiteral("Amount1")).value()});
    money::Total total;
    Recordset titles = db.query(QStringLiteral("SELECT DISTINCT TitleID, TitleName FROM TradingSettings ORDER BY TitleID, TitleName"));
    while (titles.next()) {
        const QVariant id = titles.value(QStringLiteral("TitleID"));
        money::Total purchases, sales;
        double ratio = 0;  // the last purchase line's, in the order of the account names
        for (const Line& l : lines) {
            if (id.isNull() || l.titleId.isNull() || l.titleId.toString().compare(id.toString(), Qt::CaseInsensitive) != 0) continue;
            // Each balance counts by its size.
            if (l.side == QLatin1String("Left")) {
                ratio = l.ratio;
                purchases += std::fabs(l.balance);
            } else if (l.side == QLatin1String("Right")) {
                sales += std::fabs(l.balance);
            }
        }
        const double gross = money::round(ratio * sales.value() / 100);
        total += money::round(gross + purchases.value() - sales.value());
    }
    return total.value();
}

// The gross-profit-ratio valuation reads the stored balances of its title lines' accounts, each
// brought up to date first (all dates, the ordinary books), and leaves them so. Done before a
// statement opens its moment of the file, whose reads roll back; a balance that cannot be written
// is read as it stood.
void refreshTitleBalances(Database& db, const StockSettings& settings) {
    if (settings.closingMethod != QLatin1String("GP Ratio Wise")) return;
    std::vector<qint64> ids;
    Recordset rs = db.query(QStringLiteral("SELECT DISTINCT AccountID FROM TradingSettings WHERE AccountID IS NOT NULL"));
    while (rs.next()) ids.push_back(rs.integer(0));
    for (qint64 id : ids) {
        try {
            UpdateAccountBalance(db, id);
        } catch (...) {
            logCaught(QStringLiteral("refreshing the stored balance of account %1 for the stock valuation").arg(id));
        }
    }
}

StockValues valueStock(Database& db, const Pass& pass, const QDate& from, const QDate& to, const StockSettings& settings) {
    StockValues s;
    const QString& source = settings.openingSource;
    const QString& method = settings.closingMethod;
    // The stock accounts' openings, the same for any period.
    money::Total stockAccounts;
    for (const AccountLine& l : pass.lines)
        if (headOf(pass.tree, l) == Head::Stock) stockAccounts += l.opening;
    const double itemsOpening = scalarNumber(db, QStringLiteral("SELECT SUM(OpStockValue) FROM Items"));
    if (source == QLatin1String("Items Opening Value"))
        s.opening = money::round(itemsOpening);
    else if (source == QLatin1String("Manual"))
        s.opening = stockAccounts.value();
    if (method == QLatin1String("Manual")) {
        s.closing = Amount::fromPaise(db.scalar(QStringLiteral("SELECT %1 FROM ClosingStock WHERE CAST(Month AS INTEGER) = ?")
                                                    .arg(paiseSumSql(QStringLiteral("ClosingStockValue"))),
                                                {to.month()})
                                          .toLongLong())
                        .value();
        s.closingValued = true;
    } else if (method == QLatin1String("GP Ratio Wise")) {
        s.closing = gpRatioStock(db);
        s.closingValued = true;
    } else if (method == QLatin1String("Automatic")) {
        const QString& price = settings.priceBasis;
        s.closingGrouped = true;
        if (price == QLatin1String("Average Purchase Price")) {
            s.closing = averagePurchasePrice(db, from, to);
        } else if (price == QLatin1String("Opening + Net + Purchase Price")) {
            s.closing = openingNetPurchase(db);
        } else if (price == QLatin1String("Opening + Average + SelfVal")) {
            s.closing = openingAverageSelf(db, from, to);
        } else {
            s.closingGrouped = false;
            const double base = source == QLatin1String("Manual") ? stockAccounts.value() : itemsOpening;
            const double moved = scalarNumber(
                db, QStringLiteral("SELECT SUM(CASE WHEN TransactionType = 'Purchase' THEN TaxableAmt ELSE -TaxableAmt END)"
                                   " FROM Inventory WHERE TransactionType IN ('Purchase', 'Sale')"));
            s.closing = money::sum({base, moved});
        }
        s.closingValued = true;
    }
    return s;
}

TradingAccount trading(Database& db, const Pass& pass, const QDate& from, const QDate& to, const StockSettings& settings) {
    TradingAccount t;
    t.stock = valueStock(db, pass, from, to, settings);
    money::Total r;
    t.debit.push_back({0, QStringLiteral("Opening Stock"), t.stock.opening, true});
    for (const AccountLine& l : pass.lines) {
        if (headOf(pass.tree, l) != Head::Trading) continue;
        const double amount = (figureOf(l.opening) + figureOf(l.period)).value();
        r += amount;
        if (amount == 0) continue;
        if (pass.tree.underAny(l.groupId, {22, 24}))
            t.debit.push_back({l.accountId, l.name, amount});
        else
            t.credit.push_back({l.accountId, l.name, -amount});
    }
    if (t.stock.closingValued) t.credit.push_back({0, QStringLiteral("Closing Stock"), t.stock.closing, !t.stock.closingGrouped});
    r += t.stock.opening;
    r += -t.stock.closing;
    t.gross = r.value();
    if (t.gross > 0)
        t.credit.push_back({0, QStringLiteral("Gross Loss for the Period"), t.gross});
    else if (t.gross < 0)
        t.debit.push_back({0, QStringLiteral("Gross Profit for the Period"), -t.gross});
    money::Total dr, cr;
    for (const auto& row : t.debit) dr += row.amount;
    for (const auto& row : t.credit) cr += row.amount;
    t.totalDr = dr.value();
    t.totalCr = cr.value();
    return t;
}

ProfitLoss profitAndLoss(Database& db, const Pass& pass, const QDate& from, const QDate& to, const StockSettings& settings) {
    ProfitLoss p;
    p.gross = trading(db, pass, from, to, settings).gross;
    if (p.gross > 0)
        p.debit.push_back({0, QStringLiteral("Gross Loss for the Period"), p.gross});
    else
        p.credit.push_back({0, QStringLiteral("Gross Profit for the Period"), -p.gross});
    money::Total net;
    net += p.gross;
    for (const AccountLine& l : pass.lines) {
        if (headOf(pass.tree, l) != Head::ProfitLoss) continue;
        const double amount = (figureOf(l.opening) + figureOf(l.period)).value();
        net += amount;
        if (amount > 0)
            p.debit.push_back({l.accountId, l.name, amount});
        else if (amount < 0)
            p.credit.push_back({l.accountId, l.name, -amount});
    }
    p.net = net.value();
    if (p.net >= 0)
        p.credit.push_back({0, QStringLiteral("Net Loss for the Period"), p.net});
    else
        p.debit.push_back({0, QStringLiteral("Net Profit for the Period"), -p.net});
    money::Total dr, cr;
    for (const auto& row : p.debit) dr += row.amount;
    for (const auto& row : p.credit) cr += row.amount;
    p.totalDr = dr.value();
    p.totalCr = cr.value();
    return p;
}

std::vector<CapitalShare> shares(const Pass& pass, double net) {
    std::vector<CapitalShare> out;
    for (const AccountLine& l : pass.lines)
        if (l.groupId == kCapital && l.toBalance != 0) out.push_back({l.accountId, 0});
    // With no capital balance yet (a new company whose owner typed no capital), the result still
    // has to land on the capital accounts, or the capital ledger and the sheet's rows would lose it.
    if (out.empty())
        for (const AccountLine& l : pass.lines)
            if (l.groupId == kCapital) out.push_back({l.accountId, 0});
    if (out.empty()) return out;
    // The allotment: equal shares, each rounded half away from zero to the paisa, the remainder on the last.
    const Amount each = figureOf(net / static_cast<double>(out.size()));
    money::Total given;
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        out[i].share = each.value();
        given += each;
    }
    out.back().share = (figureOf(net) - given.amount()).value();
    return out;
}

} // namespace

std::optional<QString> accountNameOf(Database& db, qint64 id) {
    const QVariant name = db.scalar(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {id});
    if (!name.isValid() || name.isNull()) return std::nullopt;
    return name.toString();
}

QDate yearStart(Database& db) {
    QDate d = db.scalar(QStringLiteral("SELECT MIN(StartDate) FROM FinancialYear")).toDate();
    if (!d.isValid()) d = QDate::fromString(db.scalar(QStringLiteral("SELECT MIN(EntryDate) FROM Ledger")).toString().left(10), Qt::ISODate);
    return d.isValid() ? d : QDate(1900, 1, 1);
}

std::vector<AccountLine> accountLines(Database& db, const QDate& from, const QDate& to) {
    TempTablesWork moment(db);
    return runPass(db, from, to, Rows::Trial, Sums::ClosingAndPeriod).lines;
}

TrialBalance closingTrial(Database& db, const QDate& to, const TrialFilter& filter) {
    TempTablesWork moment(db);
    Pass pass;
    TrialBalance t;
    // Each account goes straight into its row: a list of thousands of patients is read once, not
    // kept whole beside the rows made of it.
    scanPass(pass, db, to, to, Rows::Trial, Sums::Closing, Cities::Left, filter.hideZero ? Names::NonZero : Names::All,
             Extras::None,
             [&](AccountLine& l) {
                 if (filter.hideZero && l.toBalance == 0) return;
                 if (!startsWith(l.name, filter.account) || !startsWith(l.groupName, filter.group)) return;
                 TrialRow& r = t.rows.emplace_back();
                 r.accountId = l.accountId;
                 r.name = std::move(l.name);
                 addToSide(r, l.toBalance);
             });
    closeTrial(t.rows, t.totalDr, t.totalCr, t.difference, &t.rows);
    return t;
}

TrialBalance openingTrial(Database& db, const TrialFilter& filter) {
    TempTablesWork moment(db);
    const QDate start = yearStart(db);
    const Pass pass = runPass(db, start, start.addDays(-1), Rows::Trial, Sums::Closing);
    TrialBalance t;
    for (const AccountLine& l : pass.lines) {
        // Only a positive stored opening is listed, on the side its DC names.
        if (l.opBal <= 0) continue;
        if (!startsWith(l.name, filter.account) || !startsWith(l.groupName, filter.group) ||
            !startsWith(l.city, filter.city))
            continue;
        TrialRow r{l.accountId, l.name, 0, 0};
        addToSide(r, l.opening);
        t.rows.push_back(r);
    }
    closeTrial(t.rows, t.totalDr, t.totalCr, t.difference, &t.rows);
    return t;
}

GroupedTrial closingTrialGrouped(Database& db, const QDate& to) {
    TempTablesWork moment(db);
    Pass pass;
    // Only the accounts with a balance are listed or counted, so only they are kept (with their names).
    struct Held {
        TrialRow row;
        qint64 groupId = 0;
        bool known = false;
    };
    std::vector<Held> held;
    scanPass(pass, db, to, to, Rows::Trial, Sums::Closing, Cities::Left, Names::NonZero, Extras::GroupOpenings, [&](AccountLine& l) {
        if (l.toBalance == 0) return;
        Held& h = held.emplace_back();
        h.row.accountId = l.accountId;
        h.row.name = std::move(l.name);
        addToSide(h.row, l.toBalance);
        h.groupId = l.groupId;
        h.known = inKnownGroup(pass, l);
    });
    std::map<QString, TrialGroup> byName;  // case-blind order of the group's name
    const auto groupNamed = [&byName](qint64 id, const QString& name) -> TrialGroup& {
        TrialGroup& g = byName[name.toUpper() + QChar(0) + QString::number(id)];
        g.groupId = id;
        g.name = name;
        return g;
    };
    // A group is listed by its figure (its openings and the lines filed under it when they were
    // posted), with no account rows when none of its accounts has a balance, and by the net of the
    // balances of the accounts it holds now, so an account moved in since its lines were posted is
    // never dropped. A group where both are 0 is left out with its accounts, which cancel out.
    QHash<qint64, money::Total> present;
    for (const Held& h : held)
        if (h.known) present[h.groupId] += h.row.debit - h.row.credit;
    // A group the net of its accounts lists needs no figure.
    std::vector<qint64> unsettled;
    for (auto it = pass.tree.names.cbegin(); it != pass.tree.names.cend(); ++it)
        if (present.value(it.key()).amount() == money::Amount()) unsettled.push_back(it.key());
    const QHash<qint64, qint64> figures = groupFigures(db, to, pass, unsettled);
    QHash<qint64, TrialGroup*> listed;
    for (auto it = pass.tree.names.cbegin(); it != pass.tree.names.cend(); ++it)
        if (figures.value(it.key()) != 0 || present.value(it.key()).amount() != money::Amount())
            listed.insert(it.key(), &groupNamed(it.key(), it.value()));
    std::vector<TrialRow> all;
    for (Held& h : held) {
        TrialGroup* g = nullptr;
        if (h.known) {
            g = listed.value(h.groupId);
            if (!g) continue;
        } else {
            // An account of no known group stands under "(No Group)", so the totals hold every balance.
            g = &groupNamed(0, kNoGroup);
        }
        all.push_back(h.row);
        g->accounts.push_back(std::move(h.row));
    }
    GroupedTrial out;
    for (auto& [key, g] : byName) {
        money::Total dr, cr;
        for (const TrialRow& r : g.accounts) {
            dr += r.debit;
            cr += r.credit;
        }
        g.debit = dr.value();
        g.credit = cr.value();
        out.groups.push_back(std::move(g));
    }
    closeTrial(all, out.totalDr, out.totalCr, out.difference, nullptr);
    if (out.difference != 0) out.totalDr = out.totalCr = std::max(out.totalDr, out.totalCr);
    return out;
}

std::vector<TrialRow> trialGroupAccounts(Database& db, const QDate& to, qint64 groupId) {
    TempTablesWork moment(db);
    Pass pass;
    std::vector<TrialRow> out;
    scanPass(pass, db, to, to, Rows::Trial, Sums::Closing, Cities::Left, Names::NonZero, Extras::None, [&](AccountLine& l) {
        if (l.toBalance != 0 && l.groupId == groupId && inKnownGroup(pass, l)) {
            TrialRow& r = out.emplace_back();
            r.accountId = l.accountId;
            r.name = std::move(l.name);
            addToSide(r, l.toBalance);
        }
    });
    return out;
}

StockSettings readStockSettings(Database& db) {
    StockSettings s;
    s.openingSource = optionText(db, QStringLiteral("BillFooter1"));
    s.closingMethod = optionText(db, QStringLiteral("ClosingStockValuation"));
    s.priceBasis = optionText(db, QStringLiteral("ItemValuationPrice"));
    return s;
}

StockValues stockValues(Database& db, const QDate& from, const QDate& to) {
    const StockSettings settings = readStockSettings(db);
    refreshTitleBalances(db, settings);
    TempTablesWork moment(db);
    return valueStock(db, runPass(db, from, to, Rows::All, Sums::ClosingAndPeriod), from, to, settings);
}

TradingAccount tradingAccount(Database& db, const QDate& from, const QDate& to, const std::optional<StockSettings>& given) {
    const StockSettings settings = given ? *given : readStockSettings(db);
    refreshTitleBalances(db, settings);
    TempTablesWork moment(db);
    return trading(db, runPass(db, from, to, Rows::All, Sums::ClosingAndPeriod), from, to, settings);
}

ProfitLoss profitLoss(Database& db, const QDate& from, const QDate& to, const std::optional<StockSettings>& given) {
    const StockSettings settings = given ? *given : readStockSettings(db);
    refreshTitleBalances(db, settings);
    TempTablesWork moment(db);
    return profitAndLoss(db, runPass(db, from, to, Rows::All, Sums::ClosingAndPeriod), from, to, settings);
}

double netResult(Database& db, const QDate& from, const QDate& to) {
    const StockSettings settings = readStockSettings(db);
    refreshTitleBalances(db, settings);
    TempTablesWork moment(db);
    return profitAndLoss(db, runPass(db, from, to, Rows::MainBook, Sums::ClosingAndPeriod), from, to, settings).net;
}

std::vector<CapitalShare> capitalShares(Database& db, const QDate& to, double net) {
    TempTablesWork moment(db);
    return shares(runPass(db, yearStart(db), to, Rows::MainBook, Sums::Closing), net);
}

BalanceSheet balanceSheet(Database& db, const QDate& to, bool final, const std::optional<StockSettings>& given) {
    const StockSettings settings = given ? *given : readStockSettings(db);
    refreshTitleBalances(db, settings);
    TempTablesWork moment(db);
    const Pass pass = runPass(db, yearStart(db), to, Rows::MainBook, Sums::ClosingAndPeriod);
    const GroupTree& tree = pass.tree;
    BalanceSheet bs;
    const ProfitLoss pl = profitAndLoss(db, pass, yearStart(db), to, settings);
    bs.net = pl.net;
    bs.stock = valueStock(db, pass, yearStart(db), to, settings);

    auto accountRow = [](const AccountLine& l, double amount) {
        return SheetRow{l.accountId, QStringLiteral("     ") + l.name, amount, 0, SheetRowKind::Account};
    };
    auto groupRow = [](qint64 id, const QString& caption, double amount) {
        return SheetRow{id, caption, 0, amount, SheetRowKind::Group};
    };

    // Capital: every account of the subtree of 1, zero balances too; with Final, group 1's own
    // accounts carry the shares.
    std::vector<CapitalShare> capital = final ? shares(pass, bs.net) : std::vector<CapitalShare>{};
    QHash<qint64, double> shareOf;
    for (const CapitalShare& c : capital) shareOf.insert(c.accountId, c.share);
    {
        money::Total s;
        std::vector<SheetRow> rows;
        for (const AccountLine& l : pass.lines) {
            if (!tree.under(l.groupId, kCapital)) continue;
            s += l.toBalance;
            rows.push_back(accountRow(l, (-figureOf(l.toBalance) - figureOf(shareOf.value(l.accountId))).value()));
        }
        const Amount net = final ? figureOf(bs.net) : Amount{};
        bs.liabilities.push_back(groupRow(kCapital, tree.names.value(kCapital), (-s.amount() - net).value()));
        bs.liabilities.insert(bs.liabilities.end(), rows.begin(), rows.end());
    }

    // Groups listed by their own group, in order of name: current liabilities and the rest.
    struct Section {
        qint64 id = 0;
        QString name;
        money::Total sum;
        std::vector<std::pair<const AccountLine*, double>> accounts;  // each with its amount on the sheet
    };
    std::map<QString, Section> current, rest;
    std::vector<const AccountLine*> fixed, debtors, creditors;
    for (const AccountLine& l : pass.lines) {
        const Head head = headOf(tree, l);
        if (head == Head::Trading || head == Head::ProfitLoss) continue;
        double amount = l.toBalance;
        // Stock accounts (their openings replaced by the stock of the result) and groups 99 and 100
        // stay off the sheet; what nothing else accounts for stays on it, or the two sides would
        // part by it: what was posted to a stock account, any balance of groups 99 and 100.
        if (head == Head::Stock) amount = (figureOf(l.toBalance) - figureOf(l.opening)).value();
        if ((head == Head::Stock || l.groupId == 99 || l.groupId == 100) && amount == 0) continue;
        if (tree.under(l.groupId, kCapital)) continue;
        if (tree.under(l.groupId, kFixedAssets)) {
            fixed.push_back(&l);
        } else if (tree.under(l.groupId, kDebtors)) {
            debtors.push_back(&l);
        } else if (tree.under(l.groupId, kCreditors)) {
            creditors.push_back(&l);
        } else {
            auto& map = tree.under(l.groupId, kCurrentLiabilities) ? current : rest;
            Section& s = map[l.groupName.toUpper() + QChar(0) + QString::number(l.groupId)];
            s.id = l.groupId;
            s.name = l.groupName;
            s.sum += amount;
            s.accounts.emplace_back(&l, amount);
        }
    }
    auto listSection = [&](std::vector<SheetRow>& side, const Section& s, bool liability, bool remaining) {
        const double sign = liability ? -1 : 1;
        side.push_back(groupRow(s.id, s.name, sign * s.sum.value()));
        side.back().markedAmount = liability && remaining;
        for (const auto& [l, amount] : s.accounts)
            if (amount != 0) side.push_back(accountRow(*l, sign * amount));
    };
    for (const auto& [key, s] : current) listSection(bs.liabilities, s, true, false);
    {
        money::Total s;
        for (const AccountLine* l : fixed) s += l->toBalance;
        bs.assets.push_back(groupRow(kFixedAssets, tree.names.value(kFixedAssets), s.value()));
        for (const AccountLine* l : fixed)
            if (l->toBalance != 0) bs.assets.push_back(accountRow(*l, l->toBalance));
    }
    // A remaining group that turns out a liability has its amount marked like its caption.
    for (const auto& [key, s] : rest) listSection(s.sum.value() < 0 ? bs.liabilities : bs.assets, s, s.sum.value() < 0, true);

    // Debtors and creditors split by each account's own sign.
    auto split = [&](std::vector<SheetRow>& side, const std::vector<const AccountLine*>& accounts, qint64 group,
                     const QString& caption, bool credits, bool keepZero) {
        money::Total s;
        std::vector<SheetRow> rows;
        for (const AccountLine* l : accounts) {
            if (credits ? l->toBalance >= 0 : l->toBalance <= 0) continue;
            s += l->toBalance;
            rows.push_back(accountRow(*l, credits ? -l->toBalance : l->toBalance));
        }
        const double amount = credits ? -s.value() : s.value();
        if (amount == 0 && !keepZero) return;
        side.push_back(groupRow(group, caption, amount));
        if (tree.ot1.value(group) == QLatin1String("Annexure"))
            side.push_back({0, QStringLiteral("     (As Per Annexure)"), 0, 0, SheetRowKind::Other});
        else
            side.insert(side.end(), rows.begin(), rows.end());
    };
    split(bs.assets, debtors, kDebtors, tree.names.value(kDebtors), false, true);
    split(bs.liabilities, creditors, kCreditors, tree.names.value(kCreditors), true, false);
    split(bs.liabilities, debtors, kDebtors, QStringLiteral("Advance From Customers"), true, true);
    split(bs.assets, creditors, kCreditors, QStringLiteral("Advance to Suplliers"), false, false);

    if (bs.stock.closing > 0)
        bs.assets.push_back({0, QStringLiteral("Closing Stock"), 0, bs.stock.closing, SheetRowKind::Other});
    else if (bs.stock.closing < 0)
        bs.liabilities.push_back({0, QStringLiteral("Closing Stock"), 0, -bs.stock.closing, SheetRowKind::Other});
    if (!final && bs.net > 0)
        bs.assets.push_back({0, QStringLiteral("Net Loss for the Period"), 0, bs.net, SheetRowKind::Other});
    else if (!final && bs.net < 0)
        bs.liabilities.push_back({0, QStringLiteral("Net Profit for the Period"), 0, -bs.net, SheetRowKind::Other});

    money::Total openings;
    for (const AccountLine& l : pass.lines) openings += l.opening;
    bs.difference = openings.value();
    if (bs.difference > 0)
        bs.liabilities.push_back({0, QStringLiteral("Differcence In Op. Bal"), 0, bs.difference, SheetRowKind::Other});
    else if (bs.difference < 0)
        bs.assets.push_back({0, QStringLiteral("Differcence In Op. Bal"), 0, -bs.difference, SheetRowKind::Other});

    money::Total l, a;
    for (const SheetRow& r : bs.liabilities) l += r.amount;
    for (const SheetRow& r : bs.assets) a += r.amount;
    bs.liabilitiesTotal = l.value();
    bs.assetsTotal = a.value();
    return bs;
}

} // namespace vantrel::finals
