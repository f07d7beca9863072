/*
 * Turns a filter into party balances. Conditions and their bound values are gathered in a Where,
 * readParties runs them as one query over accounts and ledger sums, and the sign of each balance
 * then puts the party on one side or drops it. outstandingList adds the amount bounds after that,
 * while groupedOutstanding first reads the groups and then sorts the parties into them. Values are
 * bound by position, so the text of a query and its values must be put together in the same order.
 */
#include "reports/Outstanding.h"

#include "books/BalanceService.h"
#include "accounts/GroupAccounts.h"
#include "books/MasterChecks.h"
#include "books/MonthTotals.h"
#include "ipd/Admission.h"
#include "platform/SearchPatterns.h"
#include "platform/Money.h"
#include "reports/LedgerQuery.h"

#include <QRegularExpression>

#include <map>

namespace vantrel {

namespace {

// Conditions joined by AND, each with its own bound values.
struct Where {
    // The conditions and the values must grow in step: the third "?" of the joined text takes the
    // third value. Add a condition and its values in one call, never to one of the two alone.
    QStringList conds;
    Params params;
    void add(const QString& cond, const Params& p = {}) {
        conds << cond;
        params.insert(params.end(), p.begin(), p.end());
    }
    void add(const LikeCondition& c) { add(c.sql, {c.param}); }
    // With no condition "1" keeps the text after WHERE valid and admits every row.
    QString sql() const { return conds.isEmpty() ? QStringLiteral("1") : conds.join(QStringLiteral(" AND ")); }
};

QString placeholders(qsizetype n) {
    QStringList q;
    for (qsizetype i = 0; i < n; ++i) q << QStringLiteral("?");
    return q.join(QLatin1Char(','));
}

// The groups given and those filed directly under them (program numbers, never typed).
QString groupsUnder(const std::vector<qint64>& roots) {
    QStringList ids;
    for (qint64 g : roots) ids << QString::number(g);
    const QString list = ids.join(QLatin1Char(','));
    // arg fills both places of %1 with the same list, so root 16 gives "IN (16) OR UnderGroupID IN
    // (16)". Only one level is followed: a group filed under a subgroup of 16 is not found.
    return QStringLiteral("SELECT AccountsGroupID FROM AccountsGroup WHERE AccountsGroupID IN (%1) OR UnderGroupID IN (%1)").arg(list);
}

// Both boxes ticked mean the same as none: all three roots, patients included. Patients drop out
// as soon as just one box is ticked.
std::vector<qint64> partyRoots(const OutstandingFilter& f) {
    if (f.customers && !f.suppliers) return {kSundryDebtorsGroup};
    if (f.suppliers && !f.customers) return {kSundryCreditorsGroup};
    return {kSundryDebtorsGroup, kSundryCreditorsGroup, kPatientGroup};
}

// A city or area choice: an empty entry also takes the parties that never had one.
void addNameChoice(Where& w, const QString& column, const QStringList& names) {
    Params p;
    for (const QString& n : names) p.push_back(n);
    // A NULL column is compared as '', which is how an empty name finds the parties with none.
    // choiceEntries selects the same expression, so keep the two alike or a chosen entry may no
    // longer match its own rows.
    w.add(QStringLiteral("%1 IN (%2)").arg(caseBlindText(QStringLiteral("IFNULL(%1, '')").arg(column)), placeholders(names.size())), p);
}

// A group choice adds nothing here; both callers turn it into a condition themselves.
void addAccountChoice(Where& w, const OutstandingChoice& c) {
    if (c.isEmpty()) return;
    if (c.kind == ChoiceKind::City) addNameChoice(w, QStringLiteral("a.city"), c.names);
    if (c.kind == ChoiceKind::Area) addNameChoice(w, QStringLiteral("a.OT20"), c.names);
}

// Every account the condition admits with its balance at the end of `asOn`: one aggregate over
// Ledger grouped by AccountID, joined to the accounts, by name.
std::vector<OutstandingParty> readParties(Database& db, Book book, const QDate& asOn, const Where& where) {
    // The second book opens from its own opening; the main book from OpBal1, else the typed one
    // (an account whose signed opening was never written still shows what it owes).
    const Opening opening = book == Book::Second ? Opening::OfBook : Opening::SignedElseTyped;
    // Each account's lines up to the day from the month totals and the lines of the day's month,
    // where the file keeps them; a line with a time of day on the date counts.
    LinesBefore lines;
    lines.book = book;
    Params p;
    // The sum is asked for up to the next day: for 2024-03-31 the limit is "2024-04-01", and a
    // line stored as "2024-03-31 18:20" still sorts before it.
    const QString sums = paiseBeforeSql(keepsMonthTotals(db), lines, asOn.addDays(1).toString(Qt::ISODate), p);
    // The LEFT JOIN keeps an account without ledger lines, whose whole balance is its opening; an
    // inner join would lose it from the lists.
    const QString sql = QStringLiteral(
                            "SELECT a.AccountID, a.AccountName, a.city, a.mobile, a.OT20, a.AccountsGroupID, a.AccountsGroupName,"
                            " %1 AS op, s.Paise AS bal FROM Account a LEFT JOIN (%2) s ON s.AccountID = a.AccountID"
                            " WHERE %3 ORDER BY a.AccountName COLLATE NOCASE, a.AccountID")
                            .arg(openingPaiseSql(opening, book, QStringLiteral("a")), sums, where.sql());
    // The marks of the sums stand in the join, ahead of those in WHERE, so their values must
    // already be in `p` when the conditions' values are added.
    p.insert(p.end(), where.params.begin(), where.params.end());
    std::vector<OutstandingParty> out;
    Recordset rs = db.query(sql, p);
    const int op = rs.columnIndex(QStringLiteral("op")), bal = rs.columnIndex(QStringLiteral("bal"));
    while (rs.next()) {
        OutstandingParty party;
        party.accountId = rs.integer(QStringLiteral("AccountID"));
        party.name = rs.text(QStringLiteral("AccountName"));
        party.city = rs.text(QStringLiteral("city"));
        party.mobile = rs.text(QStringLiteral("mobile"));
        party.area = rs.text(QStringLiteral("OT20"));
        party.groupId = rs.integer(QStringLiteral("AccountsGroupID"));
        party.groupName = rs.text(QStringLiteral("AccountsGroupName"));
        // Opening and movement are added as paise before they become a double, so an opening of
        // 300.10 against lines of -300.10 gives exactly 0 and onSide drops the party from both
        // sides.
        party.balance = (paiseAt(rs, op) + paiseAt(rs, bal)).value();
        out.push_back(std::move(party));
    }
    return out;
}

bool onSide(const OutstandingParty& p, OutstandingSide side) {
    return side == OutstandingSide::Receivable ? p.balance > 0 : p.balance < 0;
}

} // namespace

const QStringList& outstandingViews() {
    // outstandingMode pairs its modes with these titles by position, so a view added or moved here
    // needs the same change there.
    static const QStringList v{QStringLiteral("OUTSTANDING ANALYSIS"), QStringLiteral("MY OUTSTANDING"),
                               QStringLiteral("FULL OUTSTANDING")};
    return v;
}

QString outstandingMode(const QString& view) {
    static const QStringList modes{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("0")};
    const qsizetype i = outstandingViews().indexOf(view);
    // "MY OUTSTANDING" is at index 1 and gives "2"; a title not in the list has index -1 and falls
    // back to "1".
    return i < 0 ? modes.first() : modes[i];
}

QString nextOutstandingView(const QString& view) {
    const qsizetype i = outstandingViews().indexOf(view);
    // The last view, index 2, gives 3 % 3 = 0 and wraps to the first; an unknown title, index -1,
    // also lands on the first.
    return outstandingViews()[(i + 1) % outstandingViews().size()];
}

Book outstandingBook(const QString& view) { return bookFromMode(outstandingMode(view)).value_or(Book::Main); }

std::optional<double> amountBound(const QString& typed, const QString& field, const QString& focus) {
    // The amount as every typed amount is read; 0 (empty, 0, or no number at its start) sets no bound.
    const double v = typedAmount(typed, field, focus);
    // No bound must differ from a bound of 0: amounts are compared as positive numbers, so "less
    // than 0" would empty the list.
    if (v == 0) return std::nullopt;
    return v;
}

std::vector<OutstandingParty> outstandingList(Database& db, OutstandingSide side, Book book, const QDate& asOn,
                                              const OutstandingFilter& f) {
    Where w;
    // The party set holds whatever else is chosen, so a popup group outside it, say a supplier
    // group while only customers is ticked, lists nobody.
    w.add(QStringLiteral("a.AccountsGroupID IN (%1)").arg(groupsUnder(partyRoots(f))));
    const OutstandingChoice& c = f.choice;
    // A popup choice replaces the three typed prefixes altogether; they are read only while the
    // choice is empty.
    if (c.isEmpty()) {
        if (!f.group.isEmpty()) w.add(prefixCondition(QStringLiteral("a.AccountsGroupName"), f.group));
        if (!f.account.isEmpty()) w.add(prefixCondition(QStringLiteral("a.AccountName"), f.account));
        if (!f.city.isEmpty()) w.add(prefixCondition(QStringLiteral("a.city"), f.city));
    } else if (c.kind == ChoiceKind::Group) {
        Params p(c.groupIds.begin(), c.groupIds.end());
        w.add(QStringLiteral("a.AccountsGroupID IN (%1)").arg(placeholders(static_cast<qsizetype>(p.size()))), p);
    } else {
        addAccountChoice(w, c);
    }
    std::vector<OutstandingParty> out;
    for (OutstandingParty& p : readParties(db, book, asOn, w)) {
        if (!onSide(p, side)) continue;
        // The bounds are checked here since the balance exists only after the query. They take the
        // unsigned amount: a payable of -500 passes "greater than 400" but not "greater than 500".
        const double shown = p.amount();
        if (f.lessThan && !(shown < *f.lessThan)) continue;
        if (f.greaterThan && !(shown > *f.greaterThan)) continue;
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<OutstandingGroup> groupedOutstanding(Database& db, OutstandingSide side, Book book, const QDate& asOn,
                                                 const OutstandingFilter& typed) {
    const std::vector<qint64> roots{kSundryDebtorsGroup, kSundryCreditorsGroup, kPatientGroup};
    // The grouped payable list lists every group and account in credit, whatever the boxes hold.
    const OutstandingFilter f = side == OutstandingSide::Payable ? OutstandingFilter{} : typed;
    Where gw;
    gw.add(QStringLiteral("g.AccountsGroupID IN (%1)").arg(groupsUnder(roots)));
    const OutstandingChoice& c = f.choice;
    // A city or area choice enters neither branch: every group under the roots is listed and the
    // choice narrows the accounts further down, so a group can come out with no parties. Payables
    // have an empty filter and also pass by both.
    if (c.isEmpty() && side == OutstandingSide::Receivable) {
        if (!f.group.isEmpty()) gw.add(prefixCondition(QStringLiteral("g.AccountsGroupName"), f.group));
        // A group is listed when it holds an account whose name begins with the account box's text
        // (any account while the box is empty); the payable list shows every group.
        if (!f.account.isEmpty()) {
            // The typed name only decides which groups are listed. It is not applied to the
            // accounts read below, so "Ra" brings in a group holding Ram together with its other
            // accounts on this side.
            const LikeCondition name = prefixCondition(QStringLiteral("x.AccountName"), f.account);
            gw.add(QStringLiteral("EXISTS (SELECT 1 FROM Account x WHERE x.AccountsGroupID = g.AccountsGroupID AND %1)").arg(name.sql),
                   {name.param});
        } else {
            gw.add(QStringLiteral("EXISTS (SELECT 1 FROM Account x WHERE x.AccountsGroupID = g.AccountsGroupID)"));
        }
    } else if (c.kind == ChoiceKind::Group) {
        Params p(c.groupIds.begin(), c.groupIds.end());
        gw.add(QStringLiteral("g.AccountsGroupID IN (%1)").arg(placeholders(static_cast<qsizetype>(p.size()))), p);
    }
    std::vector<OutstandingGroup> groups;
    // Maps a group id to its position in `groups`; a position stays right while the vector grows,
    // where a pointer would not.
    std::map<qint64, size_t> index;
    Recordset rs = db.query(QStringLiteral("SELECT g.AccountsGroupID, g.AccountsGroupName FROM AccountsGroup g WHERE %1"
                                           " ORDER BY g.AccountsGroupID, g.AccountsGroupName")
                                .arg(gw.sql()),
                            gw.params);
    while (rs.next()) {
        const qint64 id = rs.integer(QStringLiteral("AccountsGroupID"));
        // A repeated id keeps its first row, so parties are not split over two headers.
        if (index.count(id)) continue;
        index[id] = groups.size();
        groups.push_back({id, rs.text(QStringLiteral("AccountsGroupName")), {}});
    }
    // Without a group there is no account to look for, and the ledger is not read.
    if (groups.empty()) return groups;

    Where aw;
    Params ids;
    for (const OutstandingGroup& g : groups) ids.push_back(g.groupId);
    aw.add(QStringLiteral("a.AccountsGroupID IN (%1)").arg(placeholders(static_cast<qsizetype>(ids.size()))), ids);
    addAccountChoice(aw, c);
    // readParties returns the accounts by name, and appending them in that order keeps each group
    // sorted without another sort.
    for (OutstandingParty& p : readParties(db, book, asOn, aw)) {
        if (!onSide(p, side)) continue;
        const auto it = index.find(p.groupId);
        if (it != index.end()) groups[it->second].parties.push_back(std::move(p));
    }
    return groups;
}

std::vector<ChoiceEntry> choiceEntries(Database& db, ChoiceKind kind) {
    const std::vector<qint64> roots{kSundryDebtorsGroup, kSundryCreditorsGroup, kPatientGroup};
    std::vector<ChoiceEntry> out;
    if (kind == ChoiceKind::Group) {
        Recordset rs = db.query(QStringLiteral("SELECT AccountsGroupID, AccountsGroupName FROM AccountsGroup WHERE AccountsGroupID IN (%1)"
                                               " ORDER BY AccountsGroupName COLLATE NOCASE")
                                    .arg(groupsUnder(roots)));
        while (rs.next()) out.push_back({rs.text(QStringLiteral("AccountsGroupName")), rs.integer(QStringLiteral("AccountsGroupID"))});
        return out;
    }
    if (kind != ChoiceKind::City && kind != ChoiceKind::Area) return out;
    // The column goes into the query as text, not as a bound value, so it must stay one of these
    // fixed names.
    const QString column = kind == ChoiceKind::City ? QStringLiteral("city") : QStringLiteral("OT20");
    Recordset rs = db.query(QStringLiteral("SELECT DISTINCT %1 AS t FROM Account WHERE AccountsGroupID IN (%2) ORDER BY t")
                                .arg(caseBlindText(QStringLiteral("IFNULL(%1, '')").arg(column)), groupsUnder(roots)));
    while (rs.next()) out.push_back({rs.text(QStringLiteral("t")), 0});
    return out;
}

} // namespace vantrel
