#include "platform/Database.h"
#include "platform/DatabaseConn.h"
#include "platform/SharedFiles.h"

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QScopeGuard>

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace vantrel {

Database::Conn::~Conn() {
    // Looked at before the close, whose own emptying of the log into the file moves its times.
    const bool ownLast = checked && !writtenElsewhere && unchangedSinceLeft();
    clearIdle();
    if (db && refused) closeWithoutWriting(db);
    else if (db) sqlite3_close_v2(db);
    if (ownLast) stampCleanClose(path, left);
}

void dbdetail::closeWithoutWriting(sqlite3* db) {
    if (!db) return;
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(db);
}

sqlite3* Database::Conn::live() {
    if (db) return db;
    if (!broken) throw DbError(SQLITE_MISUSE, QStringLiteral("The database is not open."));
    // The work that met the failed read goes on failing until it has ended: none of it is saved.
    if (scopes > 0) throw DbError(SQLITE_CORRUPT, damagedReadText(path));
    reopen();
    return db;
}

void Database::Conn::breakOff() {
    if (!db) return;
    clearIdle();
    sqlite3_progress_handler(db, 0, nullptr, nullptr);  // a WorkPulse's, which lives no longer than its work
    // Lets go of the file's locks; whatever the transaction wrote into the log stays uncommitted.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    // Closed once the statements still out are finalized (their next step says damage too); what
    // its log holds stays there, for the next open's check.
    closeWithoutWriting(db);
    db = nullptr;
    broken = true;
    checked = false;  // a file that failed a read is checked in full at its next open
    inWriteTransaction = false;
    stepWrites = false;
    ++generation;
}

void Database::Conn::failed(sqlite3* handle, int rc, const QString& words) {
    if (handle && handle == db && !isDamage(rc) && !readFailed(handle)) throwFailure(handle, rc, words);
    const bool memory = handle && handle == db && cipherShortOfMemory(handle);
    if (handle == db) breakOff();
    if (memory) throw DbError(SQLITE_NOMEM, memoryText());
    // A file attached to the handle (last year's, say) may be the damaged one: it is the one named.
    const QString attached = handle ? failedReadFile(handle) : QString();
    const QString damaged = attached.isEmpty() ? path : attached;
    logCaught(QStringLiteral("a failed read of '%1' (%2)").arg(damaged, words));
    throw DbError(SQLITE_CORRUPT, damagedReadText(damaged));
}

bool Database::Conn::unchangedSinceLeft() const {
    struct stat now{};
    return statFile(path, &now) && sameFileState(now, left) && sameLogState(logState(path), leftLog);
}

void Database::Conn::noteBeforeWrite() {
    dropCleanCloseStamp(path);
    for (const QString& file : attached) dropCleanCloseStamp(file);
    if (checked && !writtenElsewhere && !unchangedSinceLeft()) writtenElsewhere = true;
}

void Database::Conn::noteAfterWrite() {
    if (checked && !writtenElsewhere) {
        statFile(path, &left);
        leftLog = logState(path);
    }
}

namespace {

// What sqlite3_prepare leaves after the first statement may hold only blanks, comments and
// semicolons; anything else is a second statement that would silently never run.
bool onlyBlanksAfter(const char* tail, const char* end) {
    const char* p = tail;
    while (p < end) {
        const char c = *p;
        if (c == ';' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
            ++p;
        } else if (c == '-' && p + 1 < end && p[1] == '-') {
            while (p < end && *p != '\n') ++p;
        } else if (c == '/' && p + 1 < end && p[1] == '*') {
            p += 2;
            while (p + 1 < end && !(p[0] == '*' && p[1] == '/')) ++p;
            p = p + 1 < end ? p + 2 : end;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

TempTablesWork::TempTablesWork(Database& db) : db_(db) {
    // Named by how deep it stands among the scopes open on the connection: one name at each depth
    // (nested scopes end in the reverse order they began), so its three statements are the
    // connection's kept ones, not fresh texts that push the reports' statements out of its cache.
    name_ = QStringLiteral("temp_work_%1").arg(db_.c_->scopes);
    // Outside a transaction a savepoint begins a deferred one, which locks nothing until the file is
    // read; inside one it nests.
    db_.exec(QStringLiteral("SAVEPOINT ") + name_);
    conn_ = db_.c_;
    generation_ = conn_->generation;
    ++conn_->scopes;
}

TempTablesWork::~TempTablesWork() {
    const auto leave = qScopeGuard([this] { --conn_->scopes; });
    // On a handle put aside after a failed read the work went with it.
    if (done_ || conn_->generation != generation_) return;
    try {
        db_.exec(QStringLiteral("ROLLBACK TO ") + name_);
        db_.exec(QStringLiteral("RELEASE ") + name_);
    } catch (...) {
        // The engine may already have rolled back after the error that brought us here; a work left
        // open is worth a line.
        if (db_.inTransaction()) logCaught(QStringLiteral("undoing work on temporary tables in '%1'").arg(db_.path()));
    }
}

void TempTablesWork::commit() {
    if (done_) return;
    if (conn_->generation != generation_) throw DbError(SQLITE_CORRUPT, damagedReadText(conn_->path));
    db_.exec(QStringLiteral("RELEASE ") + name_);
    done_ = true;
}

QString Database::path() const { return c_ ? c_->path : QString(); }
void Database::close() { c_.reset(); }

std::function<Database()> Database::opener() const {
    if (!c_) throw DbError(SQLITE_MISUSE, QStringLiteral("The database is not open."));
    return [path = c_->path, key = c_->key, readWaitMs = c_->readWaitMs] {
        Database db = Database::open(path, key);
        db.setBusyTimeout(readWaitMs);
        return db;
    };
}

sqlite3* Database::handle() const { return c_ ? c_->live() : nullptr; }

void Database::fail(int rc, const QString& context) const {
    sqlite3* db = c_ ? c_->db : nullptr;
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    const QString words = context.isEmpty() ? msg : QStringLiteral("%1 (%2)").arg(msg, context);
    if (!c_) throwFailure(db, rc, words);
    c_->failed(db, rc, words);
}

sqlite3_stmt* Database::prepare(const QString& sql, const Params& params, QByteArray* cacheKey) {
    if (!c_) throw DbError(SQLITE_MISUSE, QStringLiteral("The database is not open."));
    const QByteArray s = sql.toUtf8();
    sqlite3_stmt* stmt = c_->take(s);
    if (!stmt) {
        const char* tail = nullptr;
        const int rc = sqlite3_prepare_v2(c_->live(), s.constData(), static_cast<int>(s.size()), &stmt, &tail);
        if (rc != SQLITE_OK) {
            if (stmt) sqlite3_finalize(stmt);
            fail(rc, sql.simplified().left(200));
        }
        if (!stmt)
            throw DbError(SQLITE_MISUSE, QStringLiteral("There is no statement to run: '%1'").arg(sql.simplified().left(200)));
        if (!onlyBlanksAfter(tail, s.constData() + s.size())) {
            sqlite3_finalize(stmt);
            throw DbError(SQLITE_MISUSE, QStringLiteral("Only one statement may run at a time; refused: %1")
                                             .arg(sql.simplified().left(200)));
        }
    }
    const int expected = sqlite3_bind_parameter_count(stmt);
    if (expected != static_cast<int>(params.size())) {
        c_->giveBack(s, stmt);
        throw DbError(SQLITE_RANGE, QStringLiteral("The statement takes %1 parameters, %2 given: %3")
                                        .arg(expected).arg(params.size()).arg(sql.simplified().left(200)));
    }
    for (int i = 0; i < expected; ++i) {
        const int rc = bindValue(stmt, i + 1, params[static_cast<size_t>(i)]);
        if (rc != SQLITE_OK) {
            c_->giveBack(s, stmt);
            fail(rc, QStringLiteral("parameter %1 of %2").arg(i + 1).arg(sql.simplified().left(200)));
        }
    }
    *cacheKey = s;
    return stmt;
}

int Database::exec(const QString& sql, const Params& params) {
    QByteArray key;
    sqlite3_stmt* stmt = prepare(sql, params, &key);
    // BEGIN and COMMIT count as read-only to the engine, but they take and write a save.
    const bool wasWriting = c_->inWriteTransaction;
    if (key.startsWith("BEGIN IMMEDIATE") || key.startsWith("BEGIN EXCLUSIVE")) c_->inWriteTransaction = true;
    const bool writes = !sqlite3_stmt_readonly(stmt) || c_->inWriteTransaction;
    c_->stepWrites = !sqlite3_stmt_readonly(stmt);
    // A write of this connection's own begins on the file as its last one left it, or another
    // program wrote into it meanwhile.
    if (writes && !wasWriting) c_->noteBeforeWrite();
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    sqlite3* const db = c_->db;
    if (sqlite3_get_autocommit(db)) {
        if (wasWriting || c_->stepWrites) c_->noteAfterWrite();
        c_->inWriteTransaction = false;
    }
    c_->stepWrites = false;
    const int changes = sqlite3_changes(db);
    // A statement that read a page handed on zeroed ran on what is not the file's.
    if (rc == SQLITE_DONE && readFailed(db)) rc = SQLITE_CORRUPT;
    if (rc != SQLITE_DONE) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(db));
        c_->giveBack(key, stmt);
        if (isBusy(rc)) throw DbError(rc, busyText(writes));
        c_->failed(db, rc, QStringLiteral("%1 (%2)").arg(msg, sql.simplified().left(200)));
    }
    c_->giveBack(key, stmt);
    return changes;
}

void Database::execScript(const QString& sql) {
    if (!c_) throw DbError(SQLITE_MISUSE, QStringLiteral("The database is not open."));
    sqlite3* const db = c_->live();
    // Script text may write: as a write of exec.
    const bool alone = sqlite3_get_autocommit(db) != 0;
    if (alone) c_->noteBeforeWrite();
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (alone && sqlite3_get_autocommit(db)) c_->noteAfterWrite();
    if (rc == SQLITE_OK && readFailed(db)) rc = SQLITE_CORRUPT;
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : QString();
        sqlite3_free(err);
        c_->failed(db, rc, msg);
    }
}

namespace {

// Allows, as a statement is prepared, reading anything but writing only the temporary tables.
int onlyTemporaryWrites(void*, int action, const char*, const char*, const char* database, const char*) {
    switch (action) {
    case SQLITE_READ:
    case SQLITE_SELECT:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_TEMP_TRIGGER:
    case SQLITE_DROP_TEMP_VIEW:
        return SQLITE_OK;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        return database && std::strcmp(database, "temp") == 0 ? SQLITE_OK : SQLITE_DENY;
    default:
        return SQLITE_DENY;
    }
}

} // namespace

void Database::execTemporary(const QString& sql) {
    if (!c_) throw DbError(SQLITE_MISUSE, QStringLiteral("The database is not open."));
    sqlite3* const db = c_->live();
    // Prepared afresh under the rule (a kept statement was allowed under none), and run under it too:
    // one prepared again as it runs is held to it as well.
    sqlite3_set_authorizer(db, onlyTemporaryWrites, nullptr);
    sqlite3_stmt* stmt = nullptr;
    const auto end = qScopeGuard([&] {
        sqlite3_finalize(stmt);
        sqlite3_set_authorizer(db, nullptr, nullptr);
    });
    const QByteArray s = sql.toUtf8();
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db, s.constData(), static_cast<int>(s.size()), &stmt, &tail);
    if (rc == SQLITE_OK && !stmt) throw DbError(SQLITE_MISUSE, QStringLiteral("There is no statement to run: '%1'").arg(sql.simplified().left(200)));
    if (rc == SQLITE_OK && !onlyBlanksAfter(tail, s.constData() + s.size()))
        throw DbError(SQLITE_MISUSE, QStringLiteral("Only one statement may run at a time; refused: %1").arg(sql.simplified().left(200)));
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
    // A statement that read a page handed on zeroed ran on what is not the file's.
    if (rc == SQLITE_DONE && readFailed(db)) rc = SQLITE_CORRUPT;
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        const QString words = QStringLiteral("%1 (%2)").arg(QString::fromUtf8(sqlite3_errmsg(db)), sql.simplified().left(200));
        sqlite3_finalize(std::exchange(stmt, nullptr));
        sqlite3_set_authorizer(db, nullptr, nullptr);
        c_->failed(db, rc, words);
    }
}

bool Database::tryExec(const QString& sql, const Params& params) {
    try {
        exec(sql, params);
        return true;
    } catch (const DbError&) {
        return false;
    }
}

Recordset Database::query(const QString& sql, const Params& params) {
    Recordset rs;
    rs.d = std::make_shared<Recordset::Impl>();
    rs.d->conn = c_;
    rs.d->stmt = prepare(sql, params, &rs.d->sql);
    const int n = sqlite3_column_count(rs.d->stmt);
    for (int i = 0; i < n; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(rs.d->stmt, i));
        rs.d->columnNames << name;
        const QString lower = name.toLower();
        if (!rs.d->names.contains(lower)) rs.d->names.insert(lower, i);
        if (!rs.d->written.contains(name)) rs.d->written.insert(name, rs.d->names.value(lower));
    }
    rs.d->lastText.resize(static_cast<size_t>(n));
    rs.d->lastBytes.assign(static_cast<size_t>(n), -1);
    return rs;
}

QVariant Database::scalar(const QString& sql, const Params& params) {
    Recordset rs = query(sql, params);
    if (!rs.next() || rs.columnCount() == 0) return QVariant();
    return rs.value(0);
}

qint64 Database::lastInsertId() const { return c_ && c_->db ? sqlite3_last_insert_rowid(c_->db) : 0; }

void Database::setBusyTimeout(int ms) {
    if (c_) c_->readWaitMs = ms;
}

int Database::saveWaitMs() const { return c_ ? c_->readWaitMs * kSaveWaitFactor : kReadWaitMs * kSaveWaitFactor; }

void Database::rekey(const QString& newKey) {
    if (!c_) throw DbError(SQLITE_MISUSE, QStringLiteral("The database is not open."));
    if (newKey.isEmpty()) throw DbError(SQLITE_MISUSE, QStringLiteral("A database is never left without a password."));
    const QByteArray k = rawKeyText(newKey);
    c_->clearIdle();
    sqlite3* const db = c_->live();
    c_->noteBeforeWrite();
    const int rc = sqlite3_rekey(db, k.constData(), static_cast<int>(k.size()));
    c_->noteAfterWrite();
    if (rc != SQLITE_OK) fail(rc, QStringLiteral("change the password of '%1'").arg(c_->path));
    c_->key = newKey;
}


void Database::insert(const QString& table, const ColumnValues& values) {
    requireIdentifier(table);
    if (values.empty()) {
        exec(QStringLiteral("INSERT INTO \"%1\" DEFAULT VALUES").arg(table));
        return;
    }
    QString cols, marks;
    Params params;
    params.reserve(values.size());
    for (const auto& [column, value] : values) {
        requireIdentifier(column);
        if (!params.empty()) {
            cols += QLatin1Char(',');
            marks += QLatin1Char(',');
        }
        cols += QLatin1Char('"') + column + QLatin1Char('"');
        marks += QLatin1Char('?');
        params.push_back(value);
    }
    exec(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(table, cols, marks), params);
}

qint64 numberAfter(const QVariant& highest, const QString& table, const QString& column) {
    qint64 top = 0;
    if (highest.typeId() == QMetaType::LongLong) {
        top = highest.toLongLong();
    } else if (!highest.isNull()) {
        // A figure that no integer holds has no next number; checked before it is converted.
        const double d = highest.toDouble();
        top = std::fabs(d) < 9.2e18 ? static_cast<qint64>(d) : std::numeric_limits<qint64>::max();
    }
    if (top == std::numeric_limits<qint64>::max())
        throw DbError(SQLITE_FULL, QStringLiteral("The highest %1 of %2 has no number after it.").arg(column, table));
    return top + 1;
}

qint64 Database::nextNumber(const QString& table, const QString& column) {
    requireIdentifier(table);
    requireIdentifier(column);
    return numberAfter(scalar(QStringLiteral("SELECT MAX(%1) FROM \"%2\"").arg(column, table)), table, column);
}

bool Database::isPlainIdentifier(const QString& name) {
    if (name.isEmpty() || name.size() > 128) return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        if (!letter && !(i > 0 && c >= u'0' && c <= u'9')) return false;
    }
    return true;
}

void Database::requireIdentifier(const QString& name) {
    if (!isPlainIdentifier(name))
        throw DbError(SQLITE_MISUSE, QStringLiteral("'%1' is not a plain table or column name.").arg(name));
}

bool Database::inTransaction() const { return c_ && c_->db && sqlite3_get_autocommit(c_->db) == 0; }

bool Database::tableExists(const QString& table) {
    return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND name = ? COLLATE NOCASE"),
                  {table}).toLongLong() > 0;
}

QString Database::quoteIdentifier(const QString& name) {
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QStringList Database::columns(const QString& table) {
    QStringList out;
    Recordset rs = query(QStringLiteral("PRAGMA table_info(%1)").arg(quoteIdentifier(table)));
    while (rs.next()) out << rs.text(QStringLiteral("name"));
    return out;
}

bool ColumnInfo::textAffinity() const {
    // The engine's rule: INT first, then CHAR, CLOB or TEXT.
    const QString t = type.toUpper();
    return !t.contains(QLatin1String("INT")) &&
           (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")));
}

std::vector<ColumnInfo> Database::columnInfo(const QString& table, const QString& schema) {
    requireIdentifier(schema);
    std::vector<ColumnInfo> cols;
    {
        Recordset rs = query(QStringLiteral("PRAGMA %1.table_info(%2)").arg(schema, quoteIdentifier(table)));
        while (rs.next()) {
            ColumnInfo c;
            c.name = rs.text(QStringLiteral("name"));
            c.type = rs.text(QStringLiteral("type"));
            if (!rs.isNull(QStringLiteral("dflt_value"))) c.defaultValue = rs.text(QStringLiteral("dflt_value"));
            c.notNull = rs.integer(QStringLiteral("notnull")) != 0;
            c.pk = static_cast<int>(rs.integer(QStringLiteral("pk")));
            cols.push_back(std::move(c));
        }
    }
    const QByteArray s = schema.toUtf8(), t = table.toUtf8();
    for (ColumnInfo& c : cols) {
        const char* type = nullptr;
        const char* collation = nullptr;
        int notNull = 0, pk = 0, autoInc = 0;
        const int rc = sqlite3_table_column_metadata(c_->db, s.constData(), t.constData(), c.name.toUtf8().constData(), &type,
                                                     &collation, &notNull, &pk, &autoInc);
        if (rc != SQLITE_OK) fail(rc, QStringLiteral("columns of %1").arg(table));
        c.collation = collation ? QString::fromUtf8(collation) : QStringLiteral("BINARY");
        c.autoIncrement = autoInc != 0;
    }
    return cols;
}

// ---------------------------------------------------------------------------------------------
Transaction::Transaction(Database& db) : db_(db) {
    if (db_.inTransaction()) {
        savepoint_ = QStringLiteral("sp_%1").arg(db_.c_->scopes);  // as a TempTablesWork's name
        db_.exec(QStringLiteral("SAVEPOINT ") + savepoint_);
    } else {
        db_.exec(QStringLiteral("BEGIN IMMEDIATE"));
    }
    begun();
}

void Transaction::begun() {
    conn_ = db_.c_;
    generation_ = conn_->generation;
    ++conn_->scopes;
}

Transaction::Transaction(Database& db, const QDeadlineTimer& deadline, const std::function<void()>& pulse) : db_(db) {
    if (db_.inTransaction()) {
        savepoint_ = QStringLiteral("sp_%1").arg(db_.c_->scopes);  // as a TempTablesWork's name
        db_.exec(QStringLiteral("SAVEPOINT ") + savepoint_);
        begun();
        return;
    }
    // Short tries, so that the pulse comes between them and not from inside the engine.
    constexpr qint64 kTryMs = 50;
    Database::Conn& c = *db_.c_;
    const auto uncap = qScopeGuard([&c] { c.waitCapMs = -1; });
    for (;;) {
        c.waitCapMs = int(std::clamp<qint64>(deadline.remainingTime(), 0, kTryMs));
        try {
            db_.exec(QStringLiteral("BEGIN IMMEDIATE"));
            begun();
            return;
        } catch (const DbError& e) {
            if (!isBusy(e.code()) || deadline.hasExpired()) throw;
        }
        if (pulse) pulse();
    }
}

Transaction::~Transaction() {
    const auto leave = qScopeGuard([this] { --conn_->scopes; });
    // On a handle put aside after a failed read the transaction went with it.
    if (done_ || conn_->generation != generation_) return;
    try {
        if (savepoint_.isEmpty()) {
            db_.exec(QStringLiteral("ROLLBACK"));
        } else {
            db_.exec(QStringLiteral("ROLLBACK TO ") + savepoint_);
            db_.exec(QStringLiteral("RELEASE ") + savepoint_);
        }
    } catch (...) {
        // The engine may already have rolled back after the error that brought us here; a
        // transaction left open is worth a line.
        if (db_.inTransaction()) logCaught(QStringLiteral("rolling back in '%1'").arg(db_.path()));
    }
}

void Transaction::commit() {
    if (done_) return;
    if (conn_->generation != generation_) throw DbError(SQLITE_CORRUPT, damagedReadText(conn_->path));
    db_.exec(savepoint_.isEmpty() ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + savepoint_);
    done_ = true;
}

// ---------------------------------------------------------------------------------------------
struct WorkPulse::State {
    std::function<void()> pulse;
    sqlite3* handle = nullptr;  // the handle it was set on
    QElapsedTimer since;
    // Asked every so many steps of the engine; the clock decides whether the pulse is due.
    static int tick(void* state) {
        auto* s = static_cast<State*>(state);
        if (s->since.elapsed() < 40) return 0;
        try {
            s->pulse();
        } catch (...) {
            logCaught(QStringLiteral("a pulse while the database worked"));
        }
        s->since.restart();
        return 0;  // never stops the statement
    }
};

WorkPulse::WorkPulse(Database& db, std::function<void()> pulse) : db_(db) {
    if (!pulse || !db.isOpen()) return;
    state_ = std::make_unique<State>();
    state_->pulse = std::move(pulse);
    state_->since.start();
    state_->handle = db.handle();
    sqlite3_progress_handler(state_->handle, 10000, &State::tick, state_.get());
}

WorkPulse::~WorkPulse() {
    // Not on a handle put aside after a failed read (it is gone, or going).
    if (state_ && db_.c_ && db_.c_->db == state_->handle) sqlite3_progress_handler(state_->handle, 0, nullptr, nullptr);
}

} // namespace vantrel
