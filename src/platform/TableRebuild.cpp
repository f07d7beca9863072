// Remaking a table without some columns, with others renamed or in another collation: its text cut
// and written again as the engine reads it, its rows, indexes, triggers and counter kept.
#include "platform/DatabaseConn.h"

#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <array>
#include <optional>

namespace vantrel {

// ---- table and index text ---------------------------------------------------------------------
namespace {

// One piece of SQL text as the engine's tokenizer cuts it; the pieces joined give the text back.
struct SqlToken {
    enum Kind { Blank, Word, Quoted, Literal, Mark } kind;
    QString text;
};
using Tokens = std::vector<SqlToken>;

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c.unicode() > 0x7f; }

// Just past the quote that closes the one at `open` (a doubled quote stays inside).
qsizetype pastClosing(const QString& sql, qsizetype open, QChar quote) {
    for (qsizetype j = open + 1; j < sql.size(); ++j) {
        if (sql.at(j) != quote) continue;
        if (j + 1 < sql.size() && sql.at(j + 1) == quote) {
            ++j;
            continue;
        }
        return j + 1;
    }
    return sql.size();
}

Tokens tokenizeSql(const QString& sql) {
    Tokens out;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql.at(i);
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
        SqlToken::Kind kind = SqlToken::Mark;
        qsizetype j = i + 1;
        if (c.isSpace()) {
            kind = SqlToken::Blank;
            while (j < n && sql.at(j).isSpace()) ++j;
        } else if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            kind = SqlToken::Blank;
            while (j < n && sql.at(j) != QLatin1Char('\n')) ++j;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            kind = SqlToken::Blank;
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            j = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('\'')) {
            kind = SqlToken::Literal;
            j = pastClosing(sql, i, c);
        } else if (c == QLatin1Char('"') || c == QLatin1Char('`')) {
            kind = SqlToken::Quoted;
            j = pastClosing(sql, i, c);
        } else if (c == QLatin1Char('[')) {
            kind = SqlToken::Quoted;
            const qsizetype end = sql.indexOf(QLatin1Char(']'), i + 1);
            j = end < 0 ? n : end + 1;
        } else if (isWordChar(c)) {
            kind = SqlToken::Word;
            while (j < n && isWordChar(sql.at(j))) ++j;
        }
        out.push_back({kind, sql.mid(i, j - i)});
        i = j;
    }
    return out;
}

QString joined(const Tokens& tokens) {
    QString out;
    for (const SqlToken& t : tokens) out += t.text;
    return out;
}

bool isWord(const SqlToken& t, const char* word) { return t.kind == SqlToken::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; }
bool isMark(const SqlToken& t, char mark) { return t.kind == SqlToken::Mark && t.text == QLatin1Char(mark); }

// The name a word or quoted token stands for; empty for any other token.
QString nameOf(const SqlToken& t) {
    if (t.kind == SqlToken::Word) return t.text;
    if (t.kind != SqlToken::Quoted) return {};
    const QChar q = t.text.at(0);
    QString inner = t.text.mid(1, t.text.size() - 2);
    if (q != QLatin1Char('[')) inner.replace(QString(2, q), QString(q));
    return inner;
}

// The next (or, with step -1, the previous) token that is not blank, from `i` on; -1 when none.
int significant(const Tokens& t, int i, int step = 1) {
    for (; i >= 0 && i < int(t.size()); i += step)
        if (t[size_t(i)].kind != SqlToken::Blank) return i;
    return -1;
}

// The bracket that closes the one at `open`.
int closingBracket(const Tokens& t, int open) {
    int depth = 0;
    for (int i = open; i < int(t.size()); ++i) {
        if (isMark(t[size_t(i)], '(')) ++depth;
        else if (isMark(t[size_t(i)], ')') && --depth == 0) return i;
    }
    return int(t.size());
}

// The pieces of `t` between its commas outside brackets.
std::vector<Tokens> splitAtCommas(const Tokens& t) {
    std::vector<Tokens> out(1);
    int depth = 0;
    for (const SqlToken& k : t) {
        if (isMark(k, '(')) ++depth;
        else if (isMark(k, ')')) --depth;
        else if (depth == 0 && isMark(k, ',')) {
            out.emplace_back();
            continue;
        }
        out.back().push_back(k);
    }
    return out;
}

struct ListTokens {
    Tokens head, tail;
    std::vector<Tokens> items;
};

ListTokens splitList(const Tokens& t) {
    ListTokens out;
    int open = 0;
    while (open < int(t.size()) && !isMark(t[size_t(open)], '(')) ++open;
    if (open == int(t.size())) {
        out.head = t;
        return out;
    }
    const int close = closingBracket(t, open);
    out.head.assign(t.begin(), t.begin() + open + 1);
    out.items = splitAtCommas(Tokens(t.begin() + open + 1, t.begin() + std::min(close, int(t.size()))));
    out.tail.assign(t.begin() + std::min(close, int(t.size())), t.end());
    return out;
}

QString joinedList(const Tokens& head, const std::vector<Tokens>& items, const Tokens& tail) {
    QStringList parts;
    for (const Tokens& i : items) parts << joined(i);
    return joined(head) + parts.join(QLatin1Char(',')) + joined(tail);
}

// Words that are the language's own where a column could stand: never taken for a column's name.
bool isKeyword(const SqlToken& t) {
    static const QSet<QString> words = {
        QStringLiteral("ABORT"), QStringLiteral("AND"), QStringLiteral("AS"), QStringLiteral("ASC"), QStringLiteral("AUTOINCREMENT"),
        QStringLiteral("BETWEEN"), QStringLiteral("CASE"), QStringLiteral("CAST"), QStringLiteral("CHECK"), QStringLiteral("COLLATE"),
        QStringLiteral("CONFLICT"), QStringLiteral("CONSTRAINT"), QStringLiteral("DEFAULT"), QStringLiteral("DESC"), QStringLiteral("ELSE"),
        QStringLiteral("END"), QStringLiteral("ESCAPE"), QStringLiteral("EXISTS"), QStringLiteral("FAIL"), QStringLiteral("FOREIGN"),
        QStringLiteral("GLOB"), QStringLiteral("IGNORE"), QStringLiteral("IN"), QStringLiteral("IS"), QStringLiteral("KEY"),
        QStringLiteral("LIKE"), QStringLiteral("NOT"), QStringLiteral("NULL"), QStringLiteral("ON"), QStringLiteral("OR"),
        QStringLiteral("PRIMARY"), QStringLiteral("REFERENCES"), QStringLiteral("REGEXP"), QStringLiteral("REPLACE"),
        QStringLiteral("ROLLBACK"), QStringLiteral("THEN"), QStringLiteral("UNIQUE"), QStringLiteral("WHEN"), QStringLiteral("WHERE")};
    return t.kind == SqlToken::Word && words.contains(t.text.toUpper());
}

// The places in `t` from `from` on where a column is named: not a function, a collation, a
// constraint's name, a qualifier or what a foreign key refers to.
std::vector<int> columnPlaces(const Tokens& t, int from = 0) {
    std::vector<int> out;
    for (int i = from; i < int(t.size()); ++i) {
        const SqlToken& k = t[size_t(i)];
        if (isWord(k, "REFERENCES")) {  // the other table and its columns
            const int table = significant(t, i + 1);
            if (table < 0) break;
            const int open = significant(t, table + 1);
            i = open >= 0 && isMark(t[size_t(open)], '(') ? closingBracket(t, open) : table;
            continue;
        }
        if (nameOf(k).isEmpty() || isKeyword(k)) continue;
        const int before = significant(t, i - 1, -1), after = significant(t, i + 1);
        if (before >= 0 && (isWord(t[size_t(before)], "COLLATE") || isWord(t[size_t(before)], "CONSTRAINT") || isMark(t[size_t(before)], '.')))
            continue;
        if (after >= 0 && (isMark(t[size_t(after)], '(') || isMark(t[size_t(after)], '.'))) continue;
        out.push_back(i);
    }
    return out;
}

SqlToken collateTokens(const QString& collation) {
    return {SqlToken::Blank, QStringLiteral(" COLLATE ") + (Database::isPlainIdentifier(collation) ? collation : Database::quoteIdentifier(collation))};
}

// Where a column's definition ends, before blanks and comments, for what is added to it.
int endOfDefinition(const Tokens& t) { return significant(t, int(t.size()) - 1, -1) + 1; }

// Whether `t` has a COLLATE of its own outside brackets.
bool collatesOutside(const Tokens& t) {
    int depth = 0;
    for (const SqlToken& k : t) {
        if (isMark(k, '(')) ++depth;
        else if (isMark(k, ')')) --depth;
        else if (depth == 0 && isWord(k, "COLLATE")) return true;
    }
    return false;
}

// An indexed term given `collation` unless it names its own; its ASC or DESC stays last.
void pinTerm(Tokens& term, const QString& collation) {
    if (collation.isEmpty() || collatesOutside(term)) return;
    int at = endOfDefinition(term);
    const int last = at - 1;
    if (last >= 0 && (isWord(term[size_t(last)], "ASC") || isWord(term[size_t(last)], "DESC"))) at = significant(term, last - 1, -1) + 1;
    term.insert(term.begin() + at, collateTokens(collation));
}

// The columns of a table being remade, by the name the text gives them now.
struct Remake {
    QHash<QString, QString> renamed;  // lower-case old name -> new name
    QSet<QString> gone;               // lower-case: dropped, and no other column takes the name
    QHash<QString, QString> pinned;   // lower-case old name -> the collation it had, where it changes

    QString key(const SqlToken& t) const { return nameOf(t).toLower(); }
    bool mentionsGone(const Tokens& t, int from = 0) const {
        for (int i : columnPlaces(t, from))
            if (gone.contains(key(t[size_t(i)]))) return true;
        return false;
    }
    void rename(Tokens& t, int from = 0) const {
        for (int i : columnPlaces(t, from)) {
            const auto it = renamed.constFind(key(t[size_t(i)]));
            if (it != renamed.constEnd()) t[size_t(i)] = {SqlToken::Quoted, Database::quoteIdentifier(it.value())};
        }
    }
    // Each column of `t` whose collation changes is read in the one it had (a CHECK, a WHERE). The
    // places are those of the text before its renames.
    void pinExpression(Tokens& t, const std::vector<int>& places) const {
        for (auto p = places.rbegin(); p != places.rend(); ++p) {
            const auto it = pinned.constFind(key(t[size_t(*p)]));
            const int after = significant(t, *p + 1);
            if (it == pinned.constEnd() || (after >= 0 && isWord(t[size_t(after)], "COLLATE"))) continue;
            t.insert(t.begin() + *p + 1, collateTokens(it.value()));
        }
    }
    // The expressions in brackets after each CHECK of `t`.
    void pinChecks(Tokens& t, int from = 0) const {
        for (int i = int(t.size()) - 1; i >= from; --i) {
            if (!isWord(t[size_t(i)], "CHECK")) continue;
            const int open = significant(t, i + 1);
            if (open < 0 || !isMark(t[size_t(open)], '(')) continue;
            const int close = closingBracket(t, open);
            std::vector<int> places;
            for (int p : columnPlaces(t, open + 1))
                if (p < close) places.push_back(p);
            pinExpression(t, places);
        }
    }
};

// Where the constraints of the column defined by `item` begin, past its name at `name` and its type.
int constraintsOf(const Tokens& item, int name) {
    int depth = 0;
    for (int i = name + 1; i < int(item.size()); ++i) {
        const SqlToken& k = item[size_t(i)];
        if (isMark(k, '(')) ++depth;
        else if (isMark(k, ')')) --depth;
        else if (depth == 0 && (isWord(k, "CONSTRAINT") || isWord(k, "PRIMARY") || isWord(k, "NOT") || isWord(k, "NULL") ||
                                isWord(k, "UNIQUE") || isWord(k, "CHECK") || isWord(k, "DEFAULT") || isWord(k, "COLLATE") ||
                                isWord(k, "REFERENCES") || isWord(k, "GENERATED") || isWord(k, "AS")))
            return i;
    }
    return int(item.size());
}

bool isTableConstraint(const Tokens& item) {
    const int first = significant(item, 0);
    if (first < 0) return false;
    const SqlToken& k = item[size_t(first)];
    return isWord(k, "CONSTRAINT") || isWord(k, "PRIMARY") || isWord(k, "UNIQUE") || isWord(k, "CHECK") || isWord(k, "FOREIGN");
}

// A key written on a column (UNIQUE, PRIMARY KEY, with its name and conflict clause) taken out of
// its definition and written as the table's own, its column in `collation`.
std::optional<Tokens> takeColumnKey(Tokens& def, const QString& column, const QString& collation) {
    int depth = 0;
    for (int i = 0; i < int(def.size()); ++i) {
        if (isMark(def[size_t(i)], '(')) ++depth;
        else if (isMark(def[size_t(i)], ')')) --depth;
        const bool primary = isWord(def[size_t(i)], "PRIMARY");
        if (depth != 0 || !(primary || isWord(def[size_t(i)], "UNIQUE"))) continue;
        int start = i, end = primary ? significant(def, i + 1) + 1 : i + 1;  // past KEY
        const int name = significant(def, i - 1, -1), constraint = name >= 0 ? significant(def, name - 1, -1) : -1;
        if (constraint >= 0 && isWord(def[size_t(constraint)], "CONSTRAINT")) start = constraint;
        QString order;
        if (const int o = significant(def, end); primary && o >= 0 && (isWord(def[size_t(o)], "ASC") || isWord(def[size_t(o)], "DESC"))) {
            order = QLatin1Char(' ') + def[size_t(o)].text;
            end = o + 1;
        }
        QString conflict;
        if (const int on = significant(def, end); on >= 0 && isWord(def[size_t(on)], "ON")) {
            const int what = significant(def, significant(def, on + 1) + 1);
            conflict = QStringLiteral(" ON CONFLICT ") + def[size_t(what)].text;
            end = what + 1;
        }
        QString named = start < i ? joined(Tokens(def.begin() + start, def.begin() + i)) : QString();
        def.erase(def.begin() + start, def.begin() + end);
        return Tokens{{SqlToken::Blank, QStringLiteral(" %1%2 (%3%4%5)%6")
                                            .arg(named, primary ? QStringLiteral("PRIMARY KEY") : QStringLiteral("UNIQUE"),
                                                 Database::quoteIdentifier(column), collateTokens(collation).text, order, conflict)}};
    }
    return std::nullopt;
}

// A key written after the table's columns (UNIQUE, PRIMARY KEY), each of its columns in the collation
// it had; nothing when `item` is no such key.
std::optional<Tokens> pinnedTableKey(const Tokens& item, const Remake& remake) {
    const int first = significant(item, 0);
    const int word = first >= 0 && isWord(item[size_t(first)], "CONSTRAINT") ? significant(item, significant(item, first + 1) + 1) : first;
    if (word < 0 || !(isWord(item[size_t(word)], "UNIQUE") || isWord(item[size_t(word)], "PRIMARY"))) return std::nullopt;
    int open = word;
    while (open < int(item.size()) && !isMark(item[size_t(open)], '(')) ++open;
    const int close = closingBracket(item, open);
    if (close >= int(item.size())) return std::nullopt;
    std::vector<Tokens> terms = splitAtCommas(Tokens(item.begin() + open + 1, item.begin() + close));
    for (Tokens& term : terms) {
        if (const int c = significant(term, 0); c >= 0) pinTerm(term, remake.pinned.value(remake.key(term[size_t(c)])));
        remake.rename(term);
    }
    Tokens head(item.begin(), item.begin() + open + 1), tail(item.begin() + close, item.end());
    remake.rename(head);
    return Tokens{{SqlToken::Blank, joinedList(head, terms, tail)}};
}

// Takes out of a column's definition, from `from` on, the COLLATE clauses it has outside brackets.
void dropCollations(Tokens& item, int from) {
    int depth = 0;
    for (int i = from; i < int(item.size()); ++i) {
        if (isMark(item[size_t(i)], '(')) ++depth;
        else if (isMark(item[size_t(i)], ')')) --depth;
        else if (depth == 0 && isWord(item[size_t(i)], "COLLATE")) {
            const int what = significant(item, i + 1);
            item.erase(item.begin() + i, item.begin() + (what < 0 ? int(item.size()) : what + 1));
            --i;
        }
    }
}

} // namespace

SqlList splitSqlList(const QString& createSql) {
    const ListTokens parts = splitList(tokenizeSql(createSql));
    SqlList out{joined(parts.head), {}, joined(parts.tail)};
    for (const Tokens& i : parts.items) out.items << joined(i);
    return out;
}

namespace {

// Whether `sql` names `column` as a word of its own (quoted or not).
bool namesColumn(const QString& sql, const QString& column) {
    for (const SqlToken& t : tokenizeSql(sql))
        if ((t.kind == SqlToken::Word || t.kind == SqlToken::Quoted) && nameOf(t).compare(column, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Whether statement text prepares on `db`: a view's or a trigger's columns are looked up only then.
bool prepares(sqlite3* db, const QString& sql) {
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &stmt, nullptr);
    sqlite3_finalize(stmt);
    return rc == SQLITE_OK;
}

// Sets a view or trigger aside: dropped, with a line in the log that says why and keeps its text.
void setAside(Database& db, const QString& type, const QString& name, const QString& sql, const QString& why) {
    db.exec(QStringLiteral("DROP %1 %2").arg(type.toUpper(), Database::quoteIdentifier(name)));
    log(QStringLiteral("bringing '%1' up to date").arg(db.path()), QStringLiteral("the %1 %2 %3, and was set aside: %4").arg(type, name, why, sql));
}

// Whether the trigger `name` on `table` compiles: the statements on its table compile it, with the
// table's other triggers out of the way for the moment.
bool triggerReads(Database& db, const QString& name, const QString& table) {
    db.exec(QStringLiteral("SAVEPOINT trigger_alone"));
    bool reads = false;
    try {
        QStringList others;
        for (Recordset rs = db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ? AND name <> ?"),
                                     {table, name});
             rs.next();)
            others << rs.text(0);
        for (const QString& other : others) db.exec(QStringLiteral("DROP TRIGGER ") + Database::quoteIdentifier(other));
        QStringList sets;
        for (Recordset rs = db.query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table}); rs.next();)
            sets << Database::quoteIdentifier(rs.text(0)) + QStringLiteral(" = ") + Database::quoteIdentifier(rs.text(0));
        const QString on = Database::quoteIdentifier(table);
        sqlite3* h = db.handle();
        reads = prepares(h, QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(on)) &&
                (sets.isEmpty() || prepares(h, QStringLiteral("UPDATE %1 SET %2").arg(on, sets.join(QStringLiteral(", "))))) &&
                prepares(h, QStringLiteral("DELETE FROM %1").arg(on));
    } catch (...) {
        db.tryExec(QStringLiteral("ROLLBACK TO trigger_alone"));
        throw;
    }
    // The other triggers back, or the whole remaking fails.
    db.exec(QStringLiteral("ROLLBACK TO trigger_alone"));
    db.exec(QStringLiteral("RELEASE trigger_alone"));
    return reads;
}

// Every view and trigger that names one of `columns` and no longer reads the file's tables (a column
// it names went, or a rename that could not reach it) is set aside. Left in place, every statement
// on its table would fail.
void setAsideWhatNoLongerReads(Database& db, const QStringList& columns) {
    struct Object {
        QString type, name, table, sql;
    };
    std::vector<Object> objects;
    for (Recordset rs = db.query(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE type IN ('view', 'trigger') "
                                                "AND sql IS NOT NULL ORDER BY type DESC, name"));
         rs.next();) {
        const Object o{rs.text(0), rs.text(1), rs.text(2), rs.text(3)};
        if (std::any_of(columns.begin(), columns.end(), [&](const QString& c) { return namesColumn(o.sql, c); })) objects.push_back(o);
    }
    for (const Object& o : objects) {
        const bool reads = o.type == QLatin1String("view") ? prepares(db.handle(), QStringLiteral("SELECT * FROM ") + Database::quoteIdentifier(o.name))
                                                           : triggerReads(db, o.name, o.table);
        if (!reads) setAside(db, o.type, o.name, o.sql, QStringLiteral("named a column that was taken away or renamed"));
    }
}

// The engine's own rename of a column, which renames it in every index, trigger and view naming it.
// It first reads every view and trigger of the file: one it cannot read (it names what was gone
// already, and so never worked) is set aside, and the rename tried again.
void renameColumnEverywhere(Database& db, const QString& table, const QString& from, const QString& to) {
    const QString rename = QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
                               .arg(Database::quoteIdentifier(table), Database::quoteIdentifier(from), Database::quoteIdentifier(to));
    for (;;) {
        try {
            db.exec(rename);
            return;
        } catch (const DbError& e) {
            // "error in trigger <name>: ..." or "error in view <name> after rename: ..."
            std::optional<std::array<QString, 3>> stopping;
            for (Recordset rs = db.query(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type IN ('view', 'trigger')"));
                 rs.next() && !stopping;) {
                const QString head = QStringLiteral("error in %1 %2").arg(rs.text(0), rs.text(1));
                if (e.message().startsWith(head + QLatin1Char(':')) || e.message().startsWith(head + QLatin1Char(' ')))
                    stopping = std::array<QString, 3>{rs.text(0), rs.text(1), rs.text(2)};
            }
            if (!stopping) throw;
            setAside(db, (*stopping)[0], (*stopping)[1], (*stopping)[2],
                     QStringLiteral("could not be read when %1.%2 was renamed (%3)").arg(table, from, e.message()));
        }
    }
}

} // namespace

void Database::rebuildTable(const QString& table, const QStringList& dropColumns,
                            const QHash<QString, QString>& renameColumns,
                            const std::function<void(ColumnInfo&)>& adjust) {
    const auto findIn = [](const QStringList& names, const QString& c) {
        for (const QString& d : names)
            if (d.compare(c, Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    Transaction whole(*this);
    QStringList touched = dropColumns;  // the names views and triggers may still use
    // A column renamed to a free name is renamed by the engine, which renames it in every index,
    // trigger and view that names it, whichever table they are on; one that takes a dropped
    // column's place is renamed below, as the table is made again.
    QHash<QString, QString> renames;
    {
        QStringList names;
        for (const ColumnInfo& c : columnInfo(table)) names << c.name;
        for (auto it = renameColumns.begin(); it != renameColumns.end(); ++it) {
            touched << it.key() << it.value();
            if (!findIn(names, it.key()) || findIn(names, it.value()) || findIn(dropColumns, it.key())) {
                renames.insert(it.key(), it.value());
                continue;
            }
            renameColumnEverywhere(*this, table, it.key(), it.value());
        }
    }
    const std::vector<ColumnInfo> cols = columnInfo(table);
    const QVariant createSql = scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), {table});
    if (cols.empty() || !createSql.isValid()) throw DbError(SQLITE_ERROR, QStringLiteral("No such table: %1").arg(table));

    // Each column as the table will hold it.
    Remake remake;
    struct Change {
        QString newName, collation, addedDefault;
    };
    QHash<QString, Change> changes;  // lower-case old name
    QStringList from, to;
    for (const ColumnInfo& c : cols) {
        if (findIn(dropColumns, c.name)) {
            if (!findIn(renames.values(), c.name)) remake.gone.insert(c.name.toLower());
            continue;
        }
        ColumnInfo now = c;
        for (auto it = renames.begin(); it != renames.end(); ++it)
            if (it.key().compare(c.name, Qt::CaseInsensitive) == 0) now.name = it.value();
        if (now.name != c.name) remake.renamed.insert(c.name.toLower(), now.name);
        if (adjust) adjust(now);
        Change change{now.name, {}, {}};
        if (now.collation.compare(c.collation, Qt::CaseInsensitive) != 0) {
            change.collation = now.collation;
            remake.pinned.insert(c.name.toLower(), c.collation);
        }
        if (c.defaultValue.isNull() && !now.defaultValue.isNull()) change.addedDefault = now.defaultValue;
        changes.insert(c.name.toLower(), change);
        from << quoteIdentifier(c.name);
        to << quoteIdentifier(now.name);
    }

    const QString tmp = table + QStringLiteral("_rebuild_tmp");
    const ListTokens parts = splitList(tokenizeSql(createSql.toString()));
    // The new table's text; `pinned`: its keys and checks read each column in the collation it had.
    const auto tableSql = [&](bool pinned) {
        std::vector<Tokens> items;
        std::vector<Tokens> keys;  // keys taken off their columns
        for (Tokens item : parts.items) {
            if (isTableConstraint(item)) {
                if (remake.mentionsGone(item)) continue;
                if (pinned) {
                    if (std::optional<Tokens> key = pinnedTableKey(item, remake)) {
                        items.push_back(std::move(*key));
                        continue;
                    }
                    remake.pinChecks(item);
                }
                remake.rename(item);
                items.push_back(std::move(item));
                continue;
            }
            const int first = significant(item, 0);
            const QString name = first >= 0 ? remake.key(item[size_t(first)]) : QString();
            if (remake.gone.contains(name) || (first >= 0 && findIn(dropColumns, nameOf(item[size_t(first)])))) continue;
            const auto change = changes.constFind(name);
            if (change == changes.constEnd()) {
                items.push_back(std::move(item));
                continue;
            }
            const int constraints = constraintsOf(item, first);
            if (pinned) remake.pinChecks(item, constraints);
            remake.rename(item, constraints);
            if (change->newName != nameOf(item[size_t(first)])) item[size_t(first)] = {SqlToken::Quoted, quoteIdentifier(change->newName)};
            if (!change->collation.isEmpty()) {
                dropCollations(item, first + 1);  // they give way to the new one
                if (pinned)
                    if (auto key = takeColumnKey(item, change->newName, remake.pinned.value(name))) keys.push_back(std::move(*key));
                item.insert(item.begin() + endOfDefinition(item), collateTokens(change->collation));
            }
            if (!change->addedDefault.isEmpty())
                item.insert(item.begin() + endOfDefinition(item), SqlToken{SqlToken::Blank, QStringLiteral(" DEFAULT ") + change->addedDefault});
            items.push_back(std::move(item));
        }
        items.insert(items.end(), keys.begin(), keys.end());
        return joinedList({{SqlToken::Word, QStringLiteral("CREATE TABLE ")}, {SqlToken::Quoted, quoteIdentifier(tmp)}, {SqlToken::Mark, QStringLiteral("(")}},
                          items, parts.tail);
    };

    // The indexes on what stays are made again on the new table. A unique one whose rows would clash
    // under the new collations has its terms and its WHERE read in the ones they had.
    struct Index {
        QString sql, pinned;
    };
    std::vector<Index> indexes;
    {
        Recordset rs = query(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type='index' AND tbl_name = ? COLLATE NOCASE"
                                            " AND sql IS NOT NULL"),
                             {table});
        while (rs.next()) {
            const QString name = rs.text(0);
            ListTokens index = splitList(tokenizeSql(rs.text(1)));
            if (std::any_of(index.items.begin(), index.items.end(), [&](const Tokens& t) { return remake.mentionsGone(t); }) ||
                remake.mentionsGone(index.tail))
                continue;
            QStringList used;  // each term's collation in the index as it stands
            for (Recordset ic = query(QStringLiteral("PRAGMA index_xinfo(%1)").arg(quoteIdentifier(name))); ic.next();)
                if (ic.integer("key") != 0) used << ic.text("coll");
            ListTokens pinned = index;
            const bool unique = std::any_of(index.head.begin(), index.head.end(), [](const SqlToken& t) { return isWord(t, "UNIQUE"); });
            if (unique && used.size() == qsizetype(index.items.size())) {
                for (size_t i = 0; i < pinned.items.size(); ++i) pinTerm(pinned.items[i], used[qsizetype(i)]);
                remake.pinExpression(pinned.tail, columnPlaces(pinned.tail));
            }
            for (ListTokens* l : {&index, &pinned}) {
                for (Tokens& t : l->items) remake.rename(t);
                remake.rename(l->tail);
            }
            const QString sql = joinedList(index.head, index.items, index.tail);
            const QString pinnedSql = joinedList(pinned.head, pinned.items, pinned.tail);
            indexes.push_back({sql, pinnedSql != sql ? pinnedSql : QString()});
        }
    }
    QStringList triggers;
    {
        Recordset rs = query(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='trigger' AND tbl_name = ? COLLATE NOCASE"
                                            " AND sql IS NOT NULL"),
                             {table});
        while (rs.next()) triggers << rs.text(0);
    }
    // The counter goes on from where it stood, not from the highest key left.
    const bool counters = tableExists(QStringLiteral("sqlite_sequence"));
    const QVariant sequence =
        counters ? scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ? COLLATE NOCASE"), {table}) : QVariant();

    const QString copy = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                             .arg(quoteIdentifier(tmp), to.join(QStringLiteral(", ")), from.join(QStringLiteral(", ")), quoteIdentifier(table));
    Transaction t(*this);
    exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoteIdentifier(tmp)));
    const QString plain = tableSql(false);
    exec(plain);
    try {
        exec(copy);
    } catch (const DbError& e) {
        const QString pinned = tableSql(true);
        if (e.code() != SQLITE_CONSTRAINT || pinned == plain) throw;
        exec(QStringLiteral("DROP TABLE %1").arg(quoteIdentifier(tmp)));
        exec(pinned);
        exec(copy);
    }
    exec(QStringLiteral("DROP TABLE %1").arg(quoteIdentifier(table)));
    {
        // From the drop to the rename, a view or a trigger of another table that names the table
        // names nothing, and the engine checks every one of them at a rename. Renamed the older way,
        // none is checked or rewritten: once the copy takes the name they name it again.
        const bool older = scalar(QStringLiteral("PRAGMA legacy_alter_table")).toInt() != 0;
        if (!older) exec(QStringLiteral("PRAGMA legacy_alter_table = ON"));
        const auto checkAgain = qScopeGuard([&] {
            if (!older) tryExec(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
        });
        exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteIdentifier(tmp), quoteIdentifier(table)));
    }
    for (const Index& i : indexes) {
        try {
            exec(i.sql);
        } catch (const DbError& e) {
            if (e.code() != SQLITE_CONSTRAINT || i.pinned.isEmpty()) throw;
            exec(i.pinned);
        }
    }
    for (const QString& s : triggers) exec(s);
    if (sequence.isValid() && tableExists(QStringLiteral("sqlite_sequence"))) {
        exec(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ? COLLATE NOCASE"), {table});
        exec(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {table, sequence});
    }
    setAsideWhatNoLongerReads(*this, touched);
    t.commit();
    whole.commit();
}

} // namespace vantrel
