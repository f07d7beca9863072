#pragma once
// Thin layer over SQLCipher: every database file of the system is opened with a key, every value is
// a bound parameter, and rows are read by column name.

#include "platform/Errors.h"
#include "platform/Money.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QDate>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QHash>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace vantrel {

class TextPool;
class FolderHold;

// A database failure: the engine's code and a message fit for the program-wide error box.
class DbError : public Error {
public:
    DbError(int code, const QString& message) : Error(code, message) {}
    int code() const { return number(); }
    QString message() const { return description(); }
};

using Params = std::vector<QVariant>;

// The number after `highest`, a column's MAX() (null when the column is empty: 1); a DbError when
// no integer follows it, so a key or number never wraps.
qint64 numberAfter(const QVariant& highest, const QString& table, const QString& column);
// Column name -> value, in the order the columns are written.
using ColumnValues = std::vector<std::pair<QString, QVariant>>;

// One column of a table as the file declares it.
struct ColumnInfo {
    QString name;
    QString type;         // as declared; empty for none
    QString collation;    // the engine's name: BINARY, NOCASE, ...
    QString defaultValue; // the DEFAULT's SQL text; null for none
    bool notNull = false;
    int pk = 0;           // place in the primary key, 0 for none
    bool autoIncrement = false;

    bool textAffinity() const;
};

// A CREATE TABLE or CREATE INDEX text cut at its bracketed list: what comes before the list (its
// opening bracket included), each item of the list as written (a column with its constraints, a
// table constraint, an indexed term), and what follows (the closing bracket, WITHOUT ROWID, a WHERE).
// Quotes, literals, comments and inner brackets are read as the engine reads them.
struct SqlList {
    QString head;
    QStringList items;
    QString tail;
};
SqlList splitSqlList(const QString& createSql);

// One row-reading cursor over a prepared statement. Columns are looked up by name (case-insensitive)
// or by their place in the SELECT (from 0; the cheaper way for long lists); Null reads as empty
// text, 0 or an invalid date through the typed getters.
class Recordset {
public:
    Recordset() = default;
    bool next();                       // steps to the following row; false at the end
    bool isNull(const QString& column) const;
    bool isNull(int index) const;
    QVariant value(const QString& column) const;
    QVariant value(int index) const;
    QString text(const QString& column) const;
    QString text(int index) const;
    // The text decoded into `pool` (a long list's texts without an allocation each); Null stays null.
    QStringView text(int index, TextPool& pool) const;
    double number(const QString& column) const;
    double number(int index) const;
    // A stored money figure in whole paise (half away from zero): what a list shows, totals, exports
    // and prints, where an older file or an import left more than two decimals.
    money::Amount amount(const QString& column) const;
    money::Amount amount(int index) const;
    qint64 integer(const QString& column) const;
    qint64 integer(int index) const;
    QDate date(const QString& column) const;       // reads ISO text
    QDate date(int index) const;
    QDateTime dateTime(const QString& column) const;
    QDateTime dateTime(int index) const;
    QByteArray blob(const QString& column) const;
    int columnCount() const;
    QString columnName(int index) const;
    bool hasColumn(const QString& column) const;
    // The place of a named column, for a loop that reads it on every row; throws when there is none.
    int columnIndex(const QString& column) const;

private:
    friend class Database;
    struct Impl;
    std::shared_ptr<Impl> d;
    int indexOf(const QString& column) const;
    int checkedIndex(int index) const;
};

// One wait for another desk that holds a file, shared by every step of one piece of work (an
// opening): each step waits until `deadline` at the latest, `pulse` called between short tries so
// that a window keeps painting; then the busy DbError. `pulse` must not use the file waited for.
struct DeskWait {
    QDeadlineTimer deadline;
    std::function<void()> pulse;
    // Where given, a wait for another program (its lease on a file) is this: the program's shared
    // wait, saying `what`, until `done` (called now and then, off this thread) answers true, or
    // `until` passes (given up: false). Without it, such a wait is the pulse's.
    std::function<bool(const QString& what, const QDeadlineTimer& until, const std::function<bool()>& done)> aside = {};
    // The file passed its opening's check a moment ago on another connection of this desk (the worker
    // that brought it up to date): not read through again.
    bool checked = false;
    // The file passed its check earlier (once a login, say), not a moment ago: not read through
    // again, but the close leaves no clean-close stamp for what this open never read.
    bool checkedEarlier = false;
};

class Database {
public:
    Database() = default;

    // Opens (and with create, makes) the file under the key. A wrong key or a file that is not an
    // encrypted database of ours throws DbError with a readable message.
    static Database open(const QString& path, const QString& key, bool create = false);

    bool isOpen() const { return static_cast<bool>(c_); }
    QString path() const;
    void close();
    // What opens another connection to this file under its key, with the same waits: made here, it is
    // called on the thread that will use the connection (a connection serves only the thread that
    // opened it), so long work on the open company needs neither this connection nor the settings.
    std::function<Database()> opener() const;

    // Runs one statement with bound parameters; returns the number of rows it changed. Text holding a
    // second statement is refused. Statements are prepared once and kept for the next call.
    int exec(const QString& sql, const Params& params = {});
    // Runs a script of several statements without parameters (schema text written by the program).
    void execScript(const QString& sql);
    // Runs one statement that writes only the connection's temporary tables (makes, fills or drops
    // them): the file is not written, so the stamp of its clean close stays. A statement that would
    // write anything else is refused before it runs.
    void execTemporary(const QString& sql);
    // Runs one statement and swallows the engine's refusal; returns whether it ran.
    bool tryExec(const QString& sql, const Params& params = {});
    Recordset query(const QString& sql, const Params& params = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const Params& params = {});
    qint64 lastInsertId() const;
    // One row into `table`, every value bound; table and column names must be plain identifiers
    // (they are quoted, so a table named by a keyword such as Transaction works).
    void insert(const QString& table, const ColumnValues& values);
    // The highest `column` of `table` plus one (1 for an empty table).
    qint64 nextNumber(const QString& table, const QString& column);
    // Attaches another file of ours under `schema` (a plain identifier), keyed by its password.
    void attach(const QString& path, const QString& schema, const QString& key);

    void setBusyTimeout(int ms);
    // How long a save waits for another desk's write lock before it is refused.
    int saveWaitMs() const;
    void rekey(const QString& newKey);

    bool inTransaction() const;
    bool tableExists(const QString& table);
    QStringList columns(const QString& table);
    // The columns of `table` in `schema` ("main", "temp" or an attached name), in table order.
    std::vector<ColumnInfo> columnInfo(const QString& table, const QString& schema = QStringLiteral("main"));
    // Rebuilds a table without the dropped columns and with renamed ones. Every remaining column keeps
    // its definition as the file writes it (type, key, NOT NULL, DEFAULT, UNIQUE, CHECK, ...) and the
    // table its own constraints; rows, triggers, the counter's place and the indexes on the remaining
    // columns are kept. A renamed column is renamed in every index, trigger and view that names it,
    // on any table. A constraint or index on a dropped column goes with it (a column renamed to the
    // dropped one's name takes its place); a view or trigger that names a dropped column, or that
    // the rename could not read, is set aside with a line in the log that keeps its text. `adjust`, when given, may give a column (by its new name) another collation, and a
    // DEFAULT where it has none. A unique key that the rows would break under the new collations
    // keeps the order it had, so no row is lost and none that it took is refused afterwards.
    void rebuildTable(const QString& table, const QStringList& dropColumns,
                      const QHash<QString, QString>& renameColumns = {},
                      const std::function<void(ColumnInfo&)>& adjust = {});

    sqlite3* handle() const;

    static QString quoteIdentifier(const QString& name);
    // Letters, digits and underscores, not starting with a digit: safe to write into SQL text.
    static bool isPlainIdentifier(const QString& name);
    static void requireIdentifier(const QString& name);

private:
    friend class Transaction;
    friend class TempTablesWork;
    friend class WorkPulse;
    friend class Recordset;
    friend Database openChecked(const QString& path, const QString& key, const DeskWait& wait);
    struct Conn;
    std::shared_ptr<Conn> c_;
    // open(), waiting for another desk's hold as `wait` says when it is given.
    static Database openFile(const QString& path, const QString& key, bool create, const DeskWait* wait);
    // A statement from the idle cache or freshly prepared, with the parameters bound; `cacheKey`
    // receives the text under which it goes back to the cache.
    sqlite3_stmt* prepare(const QString& sql, const Params& params, QByteArray* cacheKey);
    [[noreturn]] void fail(int rc, const QString& context) const;
};

// The engine key text a password opens our files with (stretched once per process); for raw engine
// handles in the benchmarks' references.
QByteArray rawKeyText(const QString& password);

// RAII transaction: BEGIN IMMEDIATE (or a savepoint when one is already open); rolled back when it
// goes out of scope without commit(), so an exception leaves nothing half written.
class Transaction {
public:
    explicit Transaction(Database& db);
    // The same, waiting for another desk's write lock until `deadline` at the latest instead of the
    // connection's own limit, with `pulse` called between short tries (a window keeps painting);
    // throws the busy DbError at the deadline.
    Transaction(Database& db, const QDeadlineTimer& deadline, const std::function<void()>& pulse);
    ~Transaction();
    void commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Database& db_;
    QString savepoint_;
    bool done_ = false;
    // The connection and the handle it began on: a handle put aside after a failed read takes the
    // transaction with it, and it commits nothing.
    std::shared_ptr<Database::Conn> conn_;
    quint64 generation_ = 0;
    void begun();
};

// While it lives, a long statement on `db` calls `pulse` every few hundredths of a second, so that a
// window repaints while a large file is checked or rebuilt. `pulse` must not use `db`; what it throws
// is dropped.
class WorkPulse {
public:
    WorkPulse(Database& db, std::function<void()> pulse);
    ~WorkPulse();
    WorkPulse(const WorkPulse&) = delete;
    WorkPulse& operator=(const WorkPulse&) = delete;

private:
    struct State;
    Database& db_;
    std::unique_ptr<State> state_;
};

} // namespace vantrel
