/*
 * Builds and runs the queries behind the activity log, a document's history and the login summary,
 * and empties the log against a typed code. The add... helpers grow a list of conditions and a
 * list of bound values side by side, and loadTimeLine joins them into one statement. Log rows are
 * read by column position through readRow, so the column list, its order and the base offset given
 * by each caller must agree. Rows are grouped by login while reading, which depends on the sort
 * order of the query.
 */
#include "users/TimeLineQueries.h"

#include "books/BookRules.h"
#include "platform/Dates.h"
#include "platform/SearchPatterns.h"
#include "platform/Settings.h"
#include "users/Rights.h"

#include <QTime>

namespace vantrel {

namespace {

// One name per user number, however many rows Users holds for it.
const QString kUserNames = QStringLiteral("(SELECT UserID, MIN(UserName) AS UserName FROM Users GROUP BY UserID)");

// The condition and its value are appended together, because the placeholders are matched to the
// values by order alone. A condition added without its value would shift the values after it.
void addLike(QStringList& where, Params& params, const QString& column, const QString& pattern) {
    const LikeCondition c = likeCondition(column, pattern);
    where << c.sql;
    params.push_back(c.param);
}

// A chosen list value: empty means any row that has a value.
void addChoice(QStringList& where, Params& params, const QString& column, const QString& chosen) {
    if (chosen.isEmpty()) where << column + QStringLiteral(" IS NOT NULL");
    else addLike(where, params, column, chosen);
}

// The null test runs on the stored column, the pattern on the text as shown. For the amount, a
// typed "12" becomes "12*" and so finds 12.00 as well as 125.50.
void addStart(QStringList& where, Params& params, const QString& column, const QString& shown, const QString& typed) {
    where << column + QStringLiteral(" IS NOT NULL");
    if (!typed.isEmpty()) addLike(where, params, shown, typed + QLatin1Char('*'));
}

// Rows come in runs of one date: parse each date text once per run.
struct DateReader {
    QString last;
    QDate date;
    QDate operator()(const QString& text) {
        // The first call works without a special case: an empty text equals the initial `last` and
        // returns the initial invalid date.
        if (text != last) {
            last = text;
            date = fromIsoDate(text);
        }
        return date;
    }
};

// The columns of kRowColumns, read by position from `base` (a long list pays for every lookup by name).
void readRow(const Recordset& r, int base, DateReader& dates, TimeLineRow& row) {
    // The offsets 0 to 10 follow the order of kRowColumns. A column inserted or moved there must
    // be moved here too, or values land in the wrong fields without an error.
    row.voucherId = r.integer(base);
    row.entryDate = dates(r.text(base + 1));
    row.entryTime = r.text(base + 2);
    row.kind = r.text(base + 3);
    row.action = r.text(base + 4);
    row.userName = r.text(base + 5);
    row.machine = r.text(base + 6);
    row.vchNo = r.text(base + 7);
    row.number = r.text(base + 8);
    row.description = r.text(base + 9);
    row.amount = r.amount(base + 10).value();
}

// These names need the TimeLine table under the alias t in the query that uses them.
const QString kRowColumns = QStringLiteral(
    "t.VoucherID AS VoucherID, t.EntryDate AS EntryDate, t.EntryTime AS EntryTime, t.TransactionType AS TransactionType,"
    " t.ActionTaken AS ActionTaken, t.UserName AS UserName, t.OT1 AS OT1, t.VchNo AS VchNo, t.OT2 AS OT2,"
    " t.Description AS Description, t.TotalAmount AS TotalAmount");

} // namespace

std::vector<TimeLineGroup> loadTimeLine(Database& db, const TimeLineFilter& f) {
    std::vector<TimeLineGroup> groups;
    // An unset date or a reversed range ends here, before the database is asked.
    if (!f.from.isValid() || !f.to.isValid() || f.to < f.from) return groups;
    // Half-open on the day after To, so a date stored with a time of day still falls inside.
    QStringList where{QStringLiteral("t.EntryDate >= ?"), QStringLiteral("t.EntryDate < ?")};
    // These two values belong to the two date conditions above, so they must stay first. For a To
    // of 31 March the upper bound is 1 April, excluded.
    Params params{isoDate(f.from), isoDate(f.to.addDays(1))};
    addChoice(where, params, QStringLiteral("t.TransactionType"), f.kind);
    addChoice(where, params, QStringLiteral("t.UserName"), f.user);
    addChoice(where, params, QStringLiteral("t.ActionTaken"), f.action);
    // The boxes match from the start; an empty box, any value. The amount matches as the list shows it ("0.00"),
    // at its paisa rounded as the list rounds it: the engine's own "%.2f" takes 2.675 down to 2.67.
    addStart(where, params, QStringLiteral("t.TotalAmount"), QStringLiteral("printf('%.2f', vround(t.TotalAmount, 2))"), f.amount);
    addStart(where, params, QStringLiteral("t.OT1"), QStringLiteral("t.OT1"), f.machine);
    addStart(where, params, QStringLiteral("t.Description"), QStringLiteral("t.Description"), f.description);
    // Unlike the other boxes, an empty number adds no condition, so rows without a number stay in
    // the list.
    if (!f.number.isEmpty()) addLike(where, params, QStringLiteral("t.OT2"), f.number + QLatin1Char('*'));

    // The inner join to Login drops log rows whose login no longer exists, while the left join
    // keeps logins whose user is gone. The user names are reduced to one row per number first;
    // otherwise a number held twice in Users would list each log row twice.
    Recordset r = db.query(
        QStringLiteral("SELECT t.LoginNo AS LoginNo, l.LoginDateTime AS LoginDateTime, l.LogOut AS LogOut,"
                       " u.UserID AS KnownUser, u.UserName AS LoginUserName, ")
            + kRowColumns + QStringLiteral(" FROM TimeLine t JOIN Login l ON l.LoginNo = t.LoginNo LEFT JOIN ") + kUserNames
            + QStringLiteral(" u ON u.UserID = l.UserID WHERE ") + where.join(QStringLiteral(" AND "))
            + QStringLiteral(" ORDER BY t.LoginNo DESC, t.EntryDate, t.rowid"),
        params);
    DateReader dates;
    while (r.next()) {
        const qint64 loginNo = r.integer(0);
        // A new group starts when the login number changes. This gives one group per login only
        // because the query sorts by LoginNo first.
        if (groups.empty() || groups.back().loginNo != loginNo) {
            TimeLineGroup g;
            g.loginNo = loginNo;
            // A user deleted since is named as the log rows named him.
            g.userName = r.text(r.isNull(QStringLiteral("KnownUser")) ? QStringLiteral("UserName") : QStringLiteral("LoginUserName"));
            g.loginAt = r.dateTime(QStringLiteral("LoginDateTime"));
            g.logoutAt = r.dateTime(QStringLiteral("LogOut"));
            groups.push_back(std::move(g));
        }
        // The base is 5 because LoginNo, LoginDateTime, LogOut, KnownUser and LoginUserName take
        // positions 0 to 4. A column added before kRowColumns moves it.
        readRow(r, 5, dates, groups.back().rows.emplace_back());
    }
    return groups;
}

QStringList timeLineValues(Database& db, TimeLineColumn column) {
    // The order must follow TimeLineColumn, whose value is the index. A column name cannot be a
    // bound value, so it is put into the SQL text, and it comes only from this fixed list.
    static const QString names[] = {QStringLiteral("TransactionType"), QStringLiteral("UserName"), QStringLiteral("ActionTaken")};
    const QString& c = names[static_cast<int>(column)];
    QStringList out;
    Recordset r = db.query(QStringLiteral("SELECT DISTINCT %1 AS V FROM TimeLine WHERE %1 IS NOT NULL AND %1 <> ''"
                                          " ORDER BY %1 COLLATE NOCASE")
                               .arg(c));
    while (r.next()) out << r.text(QStringLiteral("V"));
    return out;
}

std::vector<TimeLineRow> documentHistory(Database& db, qint64 voucherId) {
    std::vector<TimeLineRow> rows;
    // Login is not joined here, so a document's rows appear even when the login that wrote them is
    // gone.
    Recordset r = db.query(QStringLiteral("SELECT ") + kRowColumns
                               + QStringLiteral(" FROM TimeLine t WHERE t.VoucherID = ? ORDER BY t.EntryDate, t.rowid"),
                           {voucherId});
    DateReader dates;
    while (r.next()) readRow(r, 0, dates, rows.emplace_back());
    return rows;
}

QString timeLineClearCode() { return Settings::get(QStringLiteral("Timeline/ClearCode"), QStringLiteral("864213579")).toString(); }

ClearOutcome clearTimeLine(Database& db, const QString& typed) {
    const QString code = timeLineClearCode();
    // An empty text and "0" are refused before the comparison counts, so a setting left empty or
    // set to "0" means the log cannot be cleared.
    if (typed.isEmpty() || typed == QLatin1String("0") || typed != code) return ClearOutcome::WrongCode;
    db.exec(QStringLiteral("DELETE FROM TimeLine"));
    return ClearOutcome::Cleared;
}

std::optional<std::vector<LoginSummaryRow>> loginSummary(Database& db, const QDate& from, const QDate& to,
                                                         const std::optional<QString>& userPattern) {
    // The sales are summed per user, not per login or date, so two logins of one user show the
    // same figure. The sum is divided by 100.0 to get from paise to rupees with the fraction kept:
    // 12345 gives 123.45. A user without quick sales gets 0 through IFNULL.
    QString sql = QStringLiteral(
        "SELECT l.LoginNo AS LoginNo, l.LoginDateTime AS LoginDateTime, l.LogOut AS LogOut, u.UserName AS LoginUserName,"
        " IFNULL(s.Sale, 0) / 100.0 AS Sale FROM Login l LEFT JOIN ")
        + kUserNames
        + QStringLiteral(" u ON u.UserID = l.UserID LEFT JOIN (SELECT UserID, ") + paiseSumSql(QStringLiteral("BasicAmount"))
        + QStringLiteral(" AS Sale FROM Inventory"
                         " WHERE TransactionType = 'Sale' AND SubType = 'Quick'"
                         " GROUP BY UserID) s ON s.UserID = l.UserID"
                         " WHERE l.LoginDateTime >= ? AND l.LoginDateTime <= ?");
    // The lower bound is a bare date, which as text sorts before the same date followed by a time,
    // so the whole first day is included.
    Params params{isoDate(from), isoDateTime(QDateTime(to.addDays(1), QTime(0, 0)))};
    if (userPattern) {
        const LikeCondition c = likeCondition(QStringLiteral("UserName"), *userPattern);
        // The pattern is settled to a single user before the logins are read: if it matches users
        // 3 and 7, only the logins of 7 are listed.
        const QVariant user = db.scalar(QStringLiteral("SELECT UserID FROM Users WHERE ") + c.sql
                                            + QStringLiteral(" ORDER BY UserID DESC, rowid DESC LIMIT 1"),
                                        {c.param});
        // This differs from an empty list, which means that the user exists but has no login in
        // the range.
        if (!user.isValid()) return std::nullopt;
        sql += QStringLiteral(" AND l.UserID = ?");
        // The user's number goes after the two dates, as its condition does in the SQL.
        params.push_back(user);
    }
    // The sort clause is added last because the user condition above still extends the WHERE part.
    sql += QStringLiteral(" ORDER BY l.LoginDateTime, l.LoginNo");
    std::vector<LoginSummaryRow> rows;
    Recordset r = db.query(sql, params);
    while (r.next()) {
        LoginSummaryRow row;
        row.loginNo = r.integer(QStringLiteral("LoginNo"));
        row.userName = r.text(QStringLiteral("LoginUserName"));  // a user deleted since: empty
        row.loginAt = r.dateTime(QStringLiteral("LoginDateTime"));
        row.logoutAt = r.dateTime(QStringLiteral("LogOut"));
        row.sale = r.amount(QStringLiteral("Sale")).value();
        rows.push_back(row);
    }
    return rows;
}

} // namespace vantrel
