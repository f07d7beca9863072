#pragma once
// What the activity log, record history and login summary screens read, and the clearing of the log.
// Every typed filter is matched through a bound pattern; no typed text becomes SQL.

#include "common/LoginUser.h"
#include "platform/Database.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vantrel {

// The activity log's filters. An empty kind, user or action means every value; the four boxes
// match from the start of the column's value, "*" and "?" acting as wildcards.
struct TimeLineFilter {
    QDate from{};
    QDate to{};
    QString kind{};
    QString user{};
    QString action{};
    QString amount{};
    QString machine{};
    QString description{};
    QString number{};  // OT2; an empty box filters nothing
};

struct TimeLineRow {
    qint64 voucherId = 0;
    QDate entryDate;
    QString entryTime;
    QString kind;
    QString action;
    QString userName;
    QString machine;
    QString vchNo;
    QString number;  // OT2
    QString description;
    double amount = 0.0;
};

// One login with its rows, oldest document date first (rows of one date in the order written).
struct TimeLineGroup {
    qint64 loginNo = 0;
    QString userName;  // the name the log rows kept when the user is gone
    QDateTime loginAt;
    QDateTime logoutAt;  // invalid while the login has no log-out time
    std::vector<TimeLineRow> rows;
};

// The logins owning a row of the range that passes the filter, newest login first, each with those
// rows only. A range ending before it starts gives nothing.
std::vector<TimeLineGroup> loadTimeLine(Database& db, const TimeLineFilter& filter);

// The column a filter list is filled from.
enum class TimeLineColumn { Kind, User, Action };
// Distinct values of the column, sorted, without empty ones.
QStringList timeLineValues(Database& db, TimeLineColumn column);

// Every row of one document, in the order of its date (then of writing).
std::vector<TimeLineRow> documentHistory(Database& db, qint64 voucherId);

// The code that must be typed to empty the log: a setting, never shown.
QString timeLineClearCode();
enum class ClearOutcome { Cleared, WrongCode };
// Empties TimeLine when `typed` is exactly the code, whoever is logged in; otherwise deletes nothing.
// Throws DbError when the delete fails.
ClearOutcome clearTimeLine(Database& db, const QString& typed);

struct LoginSummaryRow {
    qint64 loginNo = 0;
    QString userName;  // empty when the user is gone
    QDateTime loginAt;
    QDateTime logoutAt;
    double sale = 0.0;  // the user's quick sales
};

// Logins from the start of `from` to the start of the day after `to` (inclusive), oldest first.
// With a user pattern, only the logins of the last user (by number) whose name matches it; nullopt
// when no user matches.
std::optional<std::vector<LoginSummaryRow>> loginSummary(Database& db, const QDate& from, const QDate& to,
                                                         const std::optional<QString>& userPattern = std::nullopt);

} // namespace vantrel
