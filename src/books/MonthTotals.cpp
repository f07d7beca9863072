#include "books/MonthTotals.h"

#include "platform/Log.h"

#include <iterator>

namespace vantrel {

namespace {

// The triggers in the order they are made: a line written, a line deleted, and a changed line taken
// out of its old month and put into its new one.
const char* const kTriggers[] = {"LedgerMonth_add", "LedgerMonth_take", "LedgerMonth_move_out", "LedgerMonth_move_in"};

// The month-total terms of one Ledger row; `row` is NEW, OLD or empty (the table's own columns).
struct RowTerms {
    QString account, counted, month, book, kind, paise;
};

RowTerms termsOf(const QString& row) {
    const auto c = [&row](const char* name) { return row.isEmpty() ? QLatin1String(name) : row + QLatin1Char('.') + QLatin1String(name); };
    RowTerms t;
    t.account = c("AccountID");
    // What a date bound can count: an account, a date as text (NULL and bytes sort outside every
    // bound), an amount.
    t.counted = QStringLiteral("(%1 IS NOT NULL AND typeof(%2) = 'text' AND %3 IS NOT NULL)").arg(c("AccountID"), c("EntryDate"), c("Amount1"));
    t.month = QStringLiteral("substr(%1, 1, 7)").arg(c("EntryDate"));
    t.book = QStringLiteral("(CASE WHEN %1 THEN 0 WHEN %2 THEN 1 ELSE 2 END)")
                 .arg(ledgerBookCondition(Book::Main, row), ledgerBookCondition(Book::Second, row));
    t.kind = QStringLiteral("(CASE WHEN %1 THEN 1 ELSE 0 END)").arg(trialKindCondition(row));
    t.paise = QStringLiteral("paise(%1)").arg(c("Amount1"));
    return t;
}

// Adds (sign "+") or takes away (sign "-") the row's paise in its month. The row is made first when
// the month has none (a month that had added up to nothing is gone), and goes when it comes to zero.
// No conflict clause: a statement's own clause would take its place inside a trigger.
QString moveSql(const RowTerms& t, const char* sign) {
    const QString key = QStringLiteral("AccountID = %1 AND Month = %2 AND Book = %3 AND Trial = %4").arg(t.account, t.month, t.book, t.kind);
    return QStringLiteral("INSERT INTO LedgerMonth (AccountID, Month, Book, Trial, Paise) SELECT %1, %2, %3, %4, 0"
                          " WHERE NOT EXISTS (SELECT 1 FROM LedgerMonth WHERE %5);"
                          " UPDATE LedgerMonth SET Paise = Paise %6 %7 WHERE %5;"
                          " DELETE FROM LedgerMonth WHERE %5 AND Paise = 0;")
        .arg(t.account, t.month, t.book, t.kind, key, QLatin1String(sign), t.paise);
}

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
                           " Trial INTEGER NOT NULL, Paise INTEGER NOT NULL CHECK (typeof(Paise) = 'integer'),"
                           " PRIMARY KEY (AccountID, Month, Book, Trial)) WITHOUT ROWID"));
    const RowTerms line = termsOf({});
    db.exec(QStringLiteral("INSERT INTO LedgerMonth (AccountID, Month, Book, Trial, Paise)"
                           " SELECT %1, %2, %3, %4, SUM(%5) AS p FROM Ledger WHERE %6 GROUP BY 1, 2, 3, 4 HAVING p <> 0")
                .arg(line.account, line.month, line.book, line.kind, line.paise, line.counted));
    const RowTerms added = termsOf(QStringLiteral("NEW")), taken = termsOf(QStringLiteral("OLD"));
    // A change of a column the totals do not read, or one that leaves the row's month and paise as
    // they were, moves nothing.
    const QString same = QStringLiteral("(%1 AND %2 AND %3 IS %4 AND %5 IS %6 AND %7 = %8 AND %9 = %10 AND %11 IS %12)")
                             .arg(taken.counted, added.counted, taken.account, added.account, taken.month, added.month, taken.book, added.book,
                                  taken.kind, added.kind, taken.paise)
                             .arg(added.paise);
    const QString changed = QStringLiteral(" OF AccountID, EntryDate, ON5, TranType, Amount1 ON Ledger WHEN %1 AND NOT ") + same;
    db.exec(QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON Ledger WHEN %2 BEGIN %3 END")
                .arg(QLatin1String(kTriggers[0]), added.counted, moveSql(added, "+")));
    db.exec(QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON Ledger WHEN %2 BEGIN %3 END")
                .arg(QLatin1String(kTriggers[1]), taken.counted, moveSql(taken, "-")));
    db.exec(QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE%2 BEGIN %3 END")
                .arg(QLatin1String(kTriggers[2]), changed.arg(taken.counted), moveSql(taken, "-")));
    db.exec(QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE%2 BEGIN %3 END")
                .arg(QLatin1String(kTriggers[3]), changed.arg(added.counted), moveSql(added, "+")));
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

bool keepsMonthTotals(Database& db) {
    QStringList names;
    for (const char* trigger : kTriggers) names << QLatin1String(trigger);
    return db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE (type = 'table' AND name = 'LedgerMonth')"
                                    " OR (type = 'trigger' AND tbl_name = 'Ledger' AND name IN ('%1'))")
                         .arg(names.join(QStringLiteral("', '"))))
               .toInt() == static_cast<int>(std::size(kTriggers)) + 1;
}

QString paiseBeforeSql(bool months, Book book, bool trialKinds, const QString& bound, Params& params) {
    QString lines = ledgerBookCondition(book, {});
    if (trialKinds) lines += QStringLiteral(" AND ") + trialKindCondition({});
    if (!months) {
        params.push_back(bound);
        return QStringLiteral("SELECT AccountID, %1 AS Paise FROM Ledger WHERE EntryDate < ? AND %2 GROUP BY AccountID")
            .arg(linesPaiseSql(), lines);
    }
    // A line's month sorts before the bound's month exactly when the line's date sorts before the
    // bound's month, so every line of such a month counts; the lines of the bound's own month are
    // those from its first seven characters up to the bound.
    QString classes;
    if (book == Book::Main) classes += QStringLiteral(" AND Book = 0");
    if (book == Book::Second) classes += QStringLiteral(" AND Book = 1");
    if (trialKinds) classes += QStringLiteral(" AND Trial = 1");
    const QString month = bound.left(7);
    params.push_back(month);
    params.push_back(month);
    params.push_back(bound);
    return QStringLiteral("SELECT AccountID, SUM(Paise) AS Paise FROM (SELECT AccountID, Paise FROM LedgerMonth WHERE Month < ?%1"
                          " UNION ALL SELECT AccountID, paise(Amount1) FROM Ledger WHERE EntryDate >= ? AND EntryDate < ? AND %2)"
                          " GROUP BY AccountID")
        .arg(classes, lines);
}

} // namespace vantrel
