#include "books/MonthTotals.h"

#include "platform/Log.h"

#include <sqlcipher/sqlite3.h>

#include <iterator>

namespace vantrel {

namespace {

// The triggers in the order they are made: a line written, a line deleted, and a changed line taken
// out of its old month and put into its new one.
const char* const kTriggers[] = {"LedgerMonth_add", "LedgerMonth_take", "LedgerMonth_move_out", "LedgerMonth_move_in"};

// The month-total terms of one Ledger row; `row` is NEW, OLD or empty (the table's own columns).
struct RowTerms {
    QString account, counted, month, book, kind, grouped, group, paise, typed;
};

RowTerms termsOf(const QString& row) {
    const auto c = [&row](const char* name) { return row.isEmpty() ? QLatin1String(name) : row + QLatin1Char('.') + QLatin1String(name); };
    RowTerms t;
    t.account = c("AccountID");
    // What a date bound can count: an account, a date as text (NULL and bytes sort outside every
    // bound), an amount, signed or typed.
    t.counted = QStringLiteral("(%1 IS NOT NULL AND typeof(%2) = 'text' AND (%3 IS NOT NULL OR %4 IS NOT NULL))")
                    .arg(c("AccountID"), c("EntryDate"), c("Amount1"), c("Amount"));
    t.month = QStringLiteral("substr(%1, 1, 7)").arg(c("EntryDate"));
    t.book = QStringLiteral("(CASE WHEN %1 THEN 0 WHEN %2 THEN 1 ELSE 2 END)")
                 .arg(ledgerBookCondition(Book::Main, row), ledgerBookCondition(Book::Second, row));
    t.kind = QStringLiteral("(CASE WHEN %1 THEN 1 ELSE 0 END)").arg(trialKindCondition(row));
    // The group copied onto the line at its posting, kept as it stands; a line without one is in no
    // group's figure (Grouped 0, GroupID 0 only to fill the key).
    t.grouped = QStringLiteral("(%1 IS NOT NULL)").arg(c("AccountsGroupID"));
    t.group = QStringLiteral("IFNULL(%1, 0)").arg(c("AccountsGroupID"));
    t.paise = QStringLiteral("IFNULL(paise(%1), 0)").arg(c("Amount1"));
    t.typed = QStringLiteral("IFNULL(paise(%1), 0)").arg(typedLineSql(row));
    return t;
}

// Adds (sign "+") or takes away (sign "-") the row's paise in its month. The row is made first when
// the month has none (a month that had added up to nothing is gone), and goes when it comes to zero.
// No conflict clause: a statement's own clause would take its place inside a trigger.
QString moveSql(const RowTerms& t, const char* sign) {
    const QString key = QStringLiteral("AccountID = %1 AND Month = %2 AND Book = %3 AND Trial = %4 AND Grouped = %5 AND GroupID IS %6")
                            .arg(t.account, t.month, t.book, t.kind, t.grouped, t.group);
    return QStringLiteral("INSERT INTO LedgerMonth (AccountID, Month, Book, Trial, Grouped, GroupID, Paise, Typed) SELECT %1, %2, %3, %4, %5, %6, 0, 0"
                          " WHERE NOT EXISTS (SELECT 1 FROM LedgerMonth WHERE %7);"
                          " UPDATE LedgerMonth SET Paise = Paise %8 %9, Typed = Typed %8 %10 WHERE %7;"
                          " DELETE FROM LedgerMonth WHERE %7 AND Paise = 0 AND Typed = 0;")
        .arg(t.account, t.month, t.book, t.kind, t.grouped, t.group, key, QLatin1String(sign), t.paise)
        .arg(t.typed);
}

// The columns a total is kept by, and those that hold its figures.
const char* const kKeyColumns[] = {"AccountID", "Month", "Book", "Trial", "Grouped", "GroupID"};
const char* const kFigureColumns[] = {"Paise", "Typed"};

} // namespace

void dropMonthTotals(Database& db) {
    for (const char* trigger : kTriggers) db.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QLatin1String(trigger)));
    db.exec(QStringLiteral("DROP TABLE IF EXISTS LedgerMonth"));
}

void buildMonthTotals(Database& db) {
    if (!db.tableExists(QStringLiteral("Ledger"))) return;
    dropMonthTotals(db);
    // A sum no integer of paise holds fails the write (the check) rather than turn into a double.
    db.exec(QStringLiteral("CREATE TABLE LedgerMonth (AccountID INTEGER NOT NULL, Month TEXT NOT NULL, Book INTEGER NOT NULL,"
                           " Trial INTEGER NOT NULL, Grouped INTEGER NOT NULL, GroupID NOT NULL,"
                           " Paise INTEGER NOT NULL CHECK (typeof(Paise) = 'integer'), Typed INTEGER NOT NULL CHECK (typeof(Typed) = 'integer'),"
                           " PRIMARY KEY (AccountID, Month, Book, Trial, Grouped, GroupID)) WITHOUT ROWID"));
    const RowTerms line = termsOf({});
    db.exec(QStringLiteral("INSERT INTO LedgerMonth (AccountID, Month, Book, Trial, Grouped, GroupID, Paise, Typed)"
                           " SELECT %1, %2, %3, %4, %5, %6, SUM(%7) AS p, SUM(%8) AS t FROM Ledger WHERE %9 GROUP BY 1, 2, 3, 4, 5, 6"
                           " HAVING p <> 0 OR t <> 0")
                .arg(line.account, line.month, line.book, line.kind, line.grouped, line.group, line.paise, line.typed, line.counted));
    indexMonthTotalsByGroup(db);
    const RowTerms added = termsOf(QStringLiteral("NEW")), taken = termsOf(QStringLiteral("OLD"));
    // A change of a column the totals do not read, or one that leaves the row's month, group and
    // figures as they were, moves nothing.
    const QString same = QStringLiteral("(%1 AND %2 AND %3 IS %4 AND %5 IS %6 AND %7 = %8 AND %9 = %10 AND %11 = %12 AND %13 IS %14")
                             .arg(taken.counted, added.counted, taken.account, added.account, taken.month, added.month, taken.book, added.book,
                                  taken.kind, added.kind, taken.grouped, added.grouped, taken.group, added.group) +
                         QStringLiteral(" AND %1 IS %2 AND %3 IS %4)").arg(taken.paise, added.paise, taken.typed, added.typed);
    const QString changed =
        QStringLiteral(" OF AccountID, EntryDate, ON5, TranType, AccountsGroupID, Amount1, Amount, DC ON Ledger WHEN %1 AND NOT ") + same;
    db.exec(QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON Ledger WHEN %2 BEGIN %3 END")
                .arg(QLatin1String(kTriggers[0]), added.counted, moveSql(added, "+")));
    db.exec(QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON Ledger WHEN %2 BEGIN %3 END")
                .arg(QLatin1String(kTriggers[1]), taken.counted, moveSql(taken, "-")));
    db.exec(QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE%2 BEGIN %3 END")
                .arg(QLatin1String(kTriggers[2]), changed.arg(taken.counted), moveSql(taken, "-")));
    db.exec(QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE%2 BEGIN %3 END")
                .arg(QLatin1String(kTriggers[3]), changed.arg(added.counted), moveSql(added, "+")));
}

void indexMonthTotalsByGroup(Database& db) {
    // Without the sums: a changed sum leaves the index as it was, so a posting writes no more to it
    // than a month's first line of an account.
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON LedgerMonth (GroupID, Grouped, Book, Trial, Month)").arg(kMonthTotalsGroupIndex));
}

bool tryBuildMonthTotals(Database& db) {
    try {
        Transaction tx(db);
        buildMonthTotals(db);
        tx.commit();
        return true;
    } catch (const DbError&) {
        logCaught(QStringLiteral("making the month totals of '%1'").arg(db.path()));
    }
    return false;
}

namespace {

// What a connection last found of its file's month totals, at which layout of the file.
struct MonthTotalsFact {
    int layout = 0;
    bool keeps = false;
};
constexpr const char* kMonthTotalsFact = "vantrel.monthTotals";

bool readKeepsMonthTotals(Database& db) {
    QStringList names;
    for (const char* trigger : kTriggers) names << QLatin1String(trigger);
    if (db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE (type = 'table' AND name = 'LedgerMonth')"
                                 " OR (type = 'trigger' AND tbl_name = 'Ledger' AND name IN ('%1'))")
                      .arg(names.join(QStringLiteral("', '"))))
            .toInt() != static_cast<int>(std::size(kTriggers)) + 1)
        return false;
    // Totals of an older layout (without the groups or the typed figures) are made again.
    const QStringList columns = db.columns(kMonthTotalsTable);
    for (const char* c : kKeyColumns)
        if (!columns.contains(QLatin1String(c))) return false;
    for (const char* c : kFigureColumns)
        if (!columns.contains(QLatin1String(c))) return false;
    return true;
}

} // namespace

bool keepsMonthTotals(Database& db) {
    // Every report asks before it reads; the answer stands while the file's layout does. Any change
    // of a table or trigger, by this connection or another desk's (an upgrade at open, a repair that
    // drops the totals), moves the layout counter, and the fact goes with the connection.
    sqlite3* handle = db.handle();
    const int layout = db.scalar(QStringLiteral("PRAGMA schema_version")).toInt();
    auto* fact = static_cast<MonthTotalsFact*>(sqlite3_get_clientdata(handle, kMonthTotalsFact));
    if (fact && fact->layout == layout) return fact->keeps;
    // Read after the counter: a change between the two is seen at the next call.
    const bool keeps = readKeepsMonthTotals(db);
    if (!fact) {
        fact = new MonthTotalsFact;
        if (sqlite3_set_clientdata(handle, kMonthTotalsFact, fact, [](void* p) { delete static_cast<MonthTotalsFact*>(p); }) != SQLITE_OK)
            return keeps;  // the engine has freed it
    }
    fact->layout = layout;
    fact->keeps = keeps;
    return keeps;
}

QString paiseBeforeSql(bool months, Book book, bool trialKinds, const QString& bound, Params& params) {
    LinesBefore which;
    which.book = book;
    which.trialKinds = trialKinds;
    return paiseBeforeSql(months, which, bound, params);
}

QString paiseBeforeSql(bool months, const LinesBefore& which, const QString& bound, Params& params) {
    const bool byGroup = which.by == LinesBefore::By::Group;
    const QString key = byGroup ? QStringLiteral("AccountsGroupID") : QStringLiteral("AccountID");
    const QString figure = which.typed ? typedLineSql() : QStringLiteral("Amount1");
    // The lines' own conditions; `bind` appends what they bind, in the order of their placeholders.
    QString lines = ledgerBookCondition(which.book, {});
    if (which.trialKinds) lines += QStringLiteral(" AND ") + trialKindCondition({});
    if (byGroup) lines += QStringLiteral(" AND AccountsGroupID IS NOT NULL");
    QString accounts;
    if (which.account) accounts += QStringLiteral(" AND AccountID = ?");
    if (!which.accountsIn.isEmpty()) accounts += QStringLiteral(" AND AccountID IN (%1)").arg(which.accountsIn);
    const auto groups = [&](const QString& column) {
        return byGroup && !which.groupsIn.isEmpty() ? QStringLiteral(" AND %1 IN (%2)").arg(column, which.groupsIn) : QString();
    };
    const auto bindAccount = [&] {
        if (which.account) params.push_back(*which.account);
    };
    if (!months) {
        bindAccount();
        params.push_back(bound);
        return QStringLiteral("SELECT %1 AS %1, %2 AS Paise FROM Ledger WHERE 1 = 1%3%5 AND EntryDate < ? AND %4 GROUP BY %1")
            .arg(key, paiseSumSql(figure), accounts, lines, groups(key));
    }
    // A line's month sorts before the bound's month exactly when the line's date sorts before the
    // bound's month, so every line of such a month counts; the lines of the bound's own month are
    // those from its first seven characters up to the bound. Each arm is summed by its key first, so
    // the outer sum sorts a row per key rather than every month's row.
    QString classes;
    if (which.book == Book::Main) classes += QStringLiteral(" AND Book = 0");
    if (which.book == Book::Second) classes += QStringLiteral(" AND Book = 1");
    if (which.trialKinds) classes += QStringLiteral(" AND Trial = 1");
    if (byGroup) classes += QStringLiteral(" AND Grouped = 1");
    const QString month = bound.left(7);
    bindAccount();
    params.push_back(month);
    bindAccount();
    params.push_back(month);
    params.push_back(bound);
    const QString monthKey = byGroup ? QStringLiteral("GroupID") : key;
    return QStringLiteral("SELECT %1 AS %1, SUM(p) AS Paise FROM (SELECT %2 AS %1, SUM(%3) AS p FROM LedgerMonth WHERE 1 = 1%4%8 AND Month < ?%5"
                          " GROUP BY %2 UNION ALL SELECT %1, SUM(paise(%6)) FROM Ledger WHERE 1 = 1%4%9 AND EntryDate >= ? AND EntryDate < ? AND %7"
                          " GROUP BY %1) GROUP BY %1")
        .arg(key, monthKey, which.typed ? QStringLiteral("Typed") : QStringLiteral("Paise"), accounts, classes, figure, lines,
             groups(monthKey), groups(key));
}

} // namespace vantrel
