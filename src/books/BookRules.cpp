/*
 * Builds the SQL text that decides which ledger lines belong to a book and which sign an amount
 * carries, and runs two updates that rewrite the stored signed columns. One debit test feeds the
 * typed opening, the typed line, the split by side and the ledger update, so a change to it moves
 * them all together. The builders only join strings: callers pass column names and expressions,
 * which go into the statement unescaped.
 */
#include "books/BookRules.h"

namespace vantrel {

namespace {

QString column(const QString& alias, const char* name) {
    return alias.isEmpty() ? QLatin1String(name) : alias + QLatin1Char('.') + QLatin1String(name);
}

QString typedOpeningSql(const QString& alias) {
    return QStringLiteral("(CASE WHEN %1 THEN IFNULL(%2, 0) ELSE -IFNULL(%2, 0) END)")
        .arg(debitSideSql(column(alias, "DC")), column(alias, "OpBal"));
}

} // namespace

// DC is a case-blind column, so the test names its own collation.
QString debitSideSql(const QString& dcColumn) { return QStringLiteral("(IFNULL(%1, '') = 'D' COLLATE BINARY)").arg(dcColumn); }

bool isDebitSide(const QString& dc) { return dc == QLatin1String("D"); }

// The CASE has no ELSE, so a line of the other side gives NULL, which a sum skips. NOT is enough
// for credits because the debit test turns a missing side into 0 or 1, never NULL.
QString sideAmountSql(bool debit, const QString& dcColumn, const QString& amount) {
    return QStringLiteral("(CASE WHEN %1%2 THEN %3 END)").arg(debit ? QString() : QStringLiteral("NOT "), debitSideSql(dcColumn), amount);
}

std::optional<Book> bookFromMode(const QString& mode) {
    if (mode == QLatin1String("1") || mode == QLatin1String("0")) return Book::Main;
    if (mode == QLatin1String("2")) return Book::Second;
    return std::nullopt;
}

QString ledgerBookCondition(Book book, const QString& alias) {
    const QString c = alias.isEmpty() ? kLedgerBookColumn : alias + QLatin1Char('.') + kLedgerBookColumn;
    switch (book) {
    // The parentheses keep the OR together when a caller joins this with AND. Testing = 0 alone
    // would drop lines whose column is NULL.
    case Book::Main: return QStringLiteral("(%1 = 0 OR %1 IS NULL)").arg(c);
    case Book::Second: return c + QStringLiteral(" = 1");
    case Book::Both: break;
    }
    return QStringLiteral("1 = 1");
}

QString trialKindCondition(const QString& alias) {
    return QStringLiteral("IFNULL(%1, '') NOT IN ('Stock Issue', 'Stock Receive', 'Simple Payment', 'Simple Receipt')")
        .arg(column(alias, "TranType"));
}

QString openingSql(Opening rule, Book book, const QString& alias) {
    // Both is turned into SignedElseTyped before the switch, so the OfBook case only has to choose
    // between Main and Second.
    if (rule == Opening::OfBook && book == Book::Both) rule = Opening::SignedElseTyped;
    switch (rule) {
    case Opening::OfBook:
        return QStringLiteral("IFNULL(%1, 0)").arg(column(alias, book == Book::Second ? "MyOpBal1" : "OpBal1"));
    case Opening::Typed: return typedOpeningSql(alias);
    case Opening::SignedElseTyped: break;
    }
    // A signed opening of 0 counts as not written: OpBal1 0 with OpBal 200 and DC "C" reads -200.
    const QString signedColumn = column(alias, "OpBal1");
    return QStringLiteral("(CASE WHEN IFNULL(%1, 0) <> 0 THEN %1 ELSE %2 END)").arg(signedColumn, typedOpeningSql(alias));
}

QString openingPaiseSql(Opening rule, Book book, const QString& alias) {
    // Most accounts open at nothing: their opening is 0 without a rounding, read off the columns
    // themselves (the account index holds them).
    const auto none = [&](const char* name) {
        const QString c = column(alias, name);
        return QStringLiteral("%1 = 0 OR %1 IS NULL").arg(c);
    };
    // A CASE body without its CASE and END, so that it can stand alone for Typed or follow the
    // OpBal1 branch for SignedElseTyped. The choices here must stay in step with openingSql.
    const QString typed = QStringLiteral("WHEN %1 THEN 0 ELSE %2").arg(none("OpBal"), money::paiseSql(typedOpeningSql(alias)));
    if (rule == Opening::OfBook && book == Book::Both) rule = Opening::SignedElseTyped;
    switch (rule) {
    case Opening::OfBook: {
        const QString c = column(alias, book == Book::Second ? "MyOpBal1" : "OpBal1");
        return QStringLiteral("(CASE WHEN %1 = 0 OR %1 IS NULL THEN 0 ELSE %2 END)").arg(c, money::paiseSql(c));
    }
    case Opening::Typed: return QStringLiteral("(CASE %1 END)").arg(typed);
    case Opening::SignedElseTyped: break;
    }
    const QString signedColumn = column(alias, "OpBal1");
    return QStringLiteral("(CASE WHEN IFNULL(%1, 0) <> 0 THEN %2 %3 END)").arg(signedColumn, money::paiseSql(signedColumn), typed);
}

money::Amount typedOpening(double opBal, const QString& dc) {
    const money::Amount typed = money::Amount::rounded(opBal);
    return isDebitSide(dc) ? typed : -typed;
}

QString typedLineSql(const QString& alias) {
    return QStringLiteral("(CASE WHEN %1 THEN %2 ELSE -%2 END)").arg(debitSideSql(column(alias, "DC")), column(alias, "Amount"));
}

QString paiseSumSql(const QString& expr) { return QStringLiteral("paise_sum(%1)").arg(expr); }

QString linesPaiseSql(const QString& alias) { return paiseSumSql(column(alias, "Amount1")); }

money::Amount paiseAt(Recordset& rs, int column) { return money::Amount::fromPaise(rs.integer(column)); }

int resignOpenings(Database& db) {
    return db.exec(QStringLiteral("UPDATE Account SET OpBal1 = ") + typedOpeningSql({}));
}

int resignLedgerLines(Database& db, const QStringList& alsoSet) {
    QStringList set = alsoSet;
    // The guard comes first because the debit test would read a NULL side as a credit and flip the
    // line's sign. An empty side is not NULL, so Amount 250 with DC "" becomes -250. SQLite works
    // out every right-hand side from the old row, so assignments in alsoSet do not affect this
    // one.
    set << QStringLiteral("Amount1 = CASE WHEN DC IS NULL OR Amount IS NULL THEN Amount1 ELSE "
                          "(CASE WHEN %1 THEN 1 ELSE -1 END) * vround(Amount, 2) END").arg(debitSideSql(QStringLiteral("DC")));
    return db.exec(QStringLiteral("UPDATE Ledger SET ") + set.join(QStringLiteral(", ")));
}

} // namespace vantrel
