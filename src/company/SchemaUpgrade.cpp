#include "company/SchemaUpgrade.h"

#include "books/CarriedAccounts.h"
#include "books/CopiedNames.h"
#include "books/HeldRows.h"
#include "books/MonthTotals.h"
#include "books/RowLinks.h"
#include "common/Hooks.h"
#include "common/VoucherColumns.h"
#include "company/SchemaCatalogue.h"
#include "platform/Names.h"
#include "printing/DeskStaging.h"

#include <sqlcipher/sqlite3.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace vantrel {

namespace {

// The steps that failed, each with the engine's error and its file; reported together once every
// step has run.
struct Failures {
    std::vector<DbError> errors;
    std::vector<sqlite3*> files;
    void add(Database& db, const DbError& e) {
        errors.push_back(e);
        files.push_back(db.handle());
    }
};

// One step: a failure undoes what the step began, is kept for the report, and the next one runs.
void step(Failures& failures, Database& db, const std::function<void()>& change) {
    if (!db.isOpen()) return;
    try {
        Transaction tx(db);
        change();
        tx.commit();
    } catch (const DbError& e) {
        failures.add(db, e);
    }
}

// How the files of one opening wait for other desks, and what shows that the work goes on.
struct Working {
    QDeadlineTimer deadline;       // one wait for the whole opening, not one per file or step
    std::function<void()> pulse;   // between short waits, between steps and through long statements on `pulsed`
    Database* pulsed = nullptr;    // the file that nothing else of this desk uses meanwhile
};


// All steps on one file are written together: one write to the disk instead of one per change. The
// file's write lock is waited for until the opening's deadline; still held then, the opening is
// refused in its own words. Any other failure to begin is kept for the report.
class Batch {
public:
    Batch(Failures& failures, Database& db, const Working& working) : failures_(failures), db_(db) {
        try {
            tx_ = std::make_unique<Transaction>(db, working.deadline, working.pulse);
        } catch (const DbError& e) {
            if ((e.code() & 0xff) == SQLITE_BUSY) throw DbError(SQLITE_BUSY, busyOpeningText());
            failures_.add(db, e);
        }
    }
    bool begun() const { return static_cast<bool>(tx_); }
    // Writes the batch; a failure is kept for the report.
    void commit() {
        if (!tx_) return;
        try {
            tx_->commit();
        } catch (const DbError& e) {
            failures_.add(db_, e);
        }
        tx_.reset();
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

private:
    Failures& failures_;
    Database& db_;
    std::unique_ptr<Transaction> tx_;
};

// What a file holds, read once, at the first check that asks: the names of its tables and indexes
// and, as the checks ask for them, a table's columns. The checks read this, never the rows, so an
// open costs the same whatever the file's size.
class FileLayout {
public:
    explicit FileLayout(Database& db) : db_(db) {}
    bool has(const QString& table) const { return names().tables.contains(table.toLower()); }
    QString createSql(const QString& table) const { return names().tables.value(table.toLower()); }
    bool hasIndex(const QString& index) const { return names().indexes.contains(index.toLower()); }
    // A table's columns by name and declared type.
    const std::vector<ColumnInfo>& columns(const QString& table) const {
        const QString key = table.toLower();
        auto it = columns_.find(key);
        if (it == columns_.end()) {
            std::vector<ColumnInfo> cols;
            if (has(table)) {
                Recordset rs = db_.query(QStringLiteral("PRAGMA table_info(%1)").arg(Database::quoteIdentifier(table)));
                while (rs.next()) {
                    ColumnInfo c;
                    c.name = rs.text(1);
                    c.type = rs.text(2);
                    cols.push_back(std::move(c));
                }
            }
            it = columns_.emplace(key, std::move(cols)).first;
        }
        return it->second;
    }
    bool hasColumn(const QString& table, const QString& column) const {
        for (const ColumnInfo& c : columns(table))
            if (c.name.compare(column, Qt::CaseInsensitive) == 0) return true;
        return false;
    }
    // The table is there and lacks one of `wanted` / holds one of `unwanted`.
    bool lacksAny(const QString& table, const QStringList& wanted) const {
        if (!has(table)) return false;
        for (const QString& c : wanted)
            if (!hasColumn(table, c)) return true;
        return false;
    }
    bool holdsAny(const QString& table, const QStringList& unwanted) const {
        for (const QString& c : unwanted)
            if (hasColumn(table, c)) return true;
        return false;
    }

private:
    struct Names {
        QHash<QString, QString> tables;  // name -> its stored CREATE TABLE
        QSet<QString> indexes;
    };
    const Names& names() const {
        if (!names_) {
            names_.emplace();
            Recordset rs = db_.query(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type IN ('table', 'index')"));
            while (rs.next()) {
                if (rs.text(0) == QLatin1String("table")) names_->tables.insert(rs.text(1).toLower(), rs.text(2));
                else names_->indexes.insert(rs.text(1).toLower());
            }
        }
        return *names_;
    }
    Database& db_;
    mutable std::optional<Names> names_;
    mutable std::map<QString, std::vector<ColumnInfo>> columns_;
};

// One change of the upgrade: `needed` reads the file's layout (or, for a row the file should hold, one
// row) and `make` is run only where it finds the change due; `make` checks again as it writes.
struct Change {
    Database* db;
    std::function<bool(const FileLayout&)> needed;
    std::function<void()> make;
};

// A column under the rule that text is ordered without regard to case: text is ordered so, and a
// catalogue column of the catalogue's type that has no DEFAULT of its own takes the catalogue's.
void ruled(const TableDef* table, ColumnInfo& c) {
    if (c.textAffinity()) c.collation = QStringLiteral("NOCASE");
    const ColumnDef* def = table ? table->column(c.name) : nullptr;
    if (def && c.defaultValue.isNull() && !def->defaultText.isEmpty() && c.type.compare(columnSqlType(def->kind), Qt::CaseInsensitive) == 0)
        c.defaultValue = QLatin1Char('\'') + QString(def->defaultText).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// Whether every column of a stored CREATE TABLE whose declared type holds text orders it without
// regard to case: read from the text the file keeps (the engine appends an added column's
// definition to it), not asked of the engine column by column.
bool textIsCaseBlind(const QString& createSql) {
    const QStringList defs = splitSqlList(createSql).items;
    static const QRegularExpression tableConstraint(QStringLiteral("^\\s*(CONSTRAINT|PRIMARY|UNIQUE|CHECK|FOREIGN)\\b"),
                                                    QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression nameThenRest(QStringLiteral("^\\s*(\"(?:[^\"]|\"\")*\"|\\[[^\\]]*\\]|`[^`]*`|\\S+)(.*)$"),
                                                 QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression literal(QStringLiteral("'(?:[^']|'')*'"));
    static const QRegularExpression constraintWord(
        QStringLiteral("\\b(CONSTRAINT|PRIMARY|NOT|NULL|UNIQUE|CHECK|DEFAULT|COLLATE|REFERENCES|GENERATED|AS)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression caseBlind(QStringLiteral("\\bCOLLATE\\s+(\"?)NOCASE\\1(?!\\w)"), QRegularExpression::CaseInsensitiveOption);
    // A declared type holds text only by one of these words: an item without any (a number's or a
    // date's column) needs no closer reading.
    const auto mayHoldText = [](const QString& def) {
        return def.contains(QLatin1String("CHAR"), Qt::CaseInsensitive) || def.contains(QLatin1String("CLOB"), Qt::CaseInsensitive) ||
               def.contains(QLatin1String("TEXT"), Qt::CaseInsensitive);
    };
    for (const QString& def : std::as_const(defs)) {
        // The common case, as the catalogue writes it, read without a pattern.
        if (!mayHoldText(def) || def.contains(QLatin1String(" COLLATE NOCASE"), Qt::CaseInsensitive) || tableConstraint.match(def).hasMatch())
            continue;
        const auto m = nameThenRest.match(def);
        if (!m.hasMatch()) continue;
        QString rest = m.captured(2);
        rest.replace(literal, QStringLiteral("''"));
        const auto word = constraintWord.match(rest);
        ColumnInfo column;
        column.type = (word.hasMatch() ? rest.left(word.capturedStart()) : rest).trimmed();
        if (column.textAffinity() && !caseBlind.match(rest).hasMatch()) return false;
    }
    return true;
}

// The catalogue's tables of a file made before the rule are made again under it: every row, index and
// trigger is kept.
void ruleChanges(std::vector<Change>& changes, Database& db, DbKind kind) {
    for (const TableDef& t : catalogueTables(kind)) {
        const QString name = t.name;
        const TableDef* def = &t;
        changes.push_back({&db, [name](const FileLayout& f) { return f.has(name) && !textIsCaseBlind(f.createSql(name)); },
                           [&db, name, def] {
                               const QVariant sql = db.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), {name});
                               if (!sql.isValid() || textIsCaseBlind(sql.toString())) return;
                               db.rebuildTable(name, {}, {}, [def](ColumnInfo& c) { ruled(def, c); });
                           }});
    }
}

// What a file says of its layout: the layout number the upgrade left in it (0 in a file no build
// stamped), the engine's schema counter as it stands, and the counter recorded with the number. Any
// change to the file's tables, indexes or triggers, by any build, moves the counter past the one
// recorded.
struct Stamp {
    qint64 layout = 0;
    qint64 counter = 0;
    std::optional<qint64> recorded;
    bool current() const { return layout == kLayoutVersion && recorded == counter; }
};

Stamp readStamp(Database& db) {
    Stamp s;
    s.layout = db.scalar(QStringLiteral("PRAGMA main.user_version")).toLongLong();
    s.counter = db.scalar(QStringLiteral("PRAGMA main.schema_version")).toLongLong();
    if (s.layout == kLayoutVersion &&
        db.scalar(QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = ?"), {kLayoutStampTable}).isValid()) {
        const QVariant recorded = db.scalar(QStringLiteral("SELECT SchemaVersion FROM main.%1").arg(Database::quoteIdentifier(kLayoutStampTable)));
        if (recorded.isValid() && !recorded.isNull()) s.recorded = recorded.toLongLong();
    }
    return s;
}

// A file that needed no change but lacks its stamp takes it while no other desk writes it: the open
// of a sound file never waits for another desk's save. Held, or refused, it is stamped at a later open.
// It is stamped only at the counter its check read (`checkedAt`, read before the check): a file
// another desk altered since the check is left to a later open's.
void stampWhenFree(Database& db, qint64 checkedAt) {
    try {
        Transaction tx(db, QDeadlineTimer(0), {});
        if (db.scalar(QStringLiteral("PRAGMA main.schema_version")).toLongLong() != checkedAt) return;
        recordLayout(db);
        tx.commit();
    } catch (const DbError& e) {
        if ((e.code() & 0xff) != SQLITE_BUSY) logCaught(QStringLiteral("stamping the layout of '%1'").arg(db.path()));
    }
}

// Whether `change` is due in the file as `layout` reads it. A check that cannot be made (its table
// lacks a column, or the read failed) leaves the file as it is; `unread` says so, as such a file is
// not up to date for its stamp: what the check would have found is checked again at the next opening.
bool due(const Change& change, const FileLayout& layout, bool* unread = nullptr) {
    try {
        return change.needed(layout);
    } catch (const DbError&) {
        if (unread) *unread = true;
        return false;
    }
}

// Runs the changes each file's layout finds due, file after file, each file's in one batch of its
// own: a shared file is not held while the company is remade. A file that needs none is only read (a
// desk opens the company while another one saves into it). While a file is written, each check reads
// the layout as the changes before it left it: a table made by one change takes its indexes in the
// same open. The register's changes reach the shared staging table, not this desk's own copy of it.
// With `stamps` (each open file's, as read before any was written), a file whose stamp is current is
// passed over, and one that had every change it needed is stamped in its batch; one with a change
// still due (refused, or left for the repairs) stays unstamped and is checked in full again.
void applyChanges(const std::vector<Change>& changes, std::initializer_list<Database*> files, Database* registerDb,
                  const Working& working, const std::map<Database*, Stamp>* stamps = nullptr) {
    bool unchecked = false;
    const auto dueHere = [&unchecked](const Change& change, const FileLayout& layout) { return due(change, layout, &unchecked); };
    const auto anyDue = [&](Database* db, const FileLayout& layout) {
        return std::any_of(changes.begin(), changes.end(), [&](const Change& c) { return c.db == db && dueHere(c, layout); });
    };
    Failures failures;
    for (Database* db : files) {
        if (!db->isOpen()) continue;
        const bool stamped = stamps != nullptr;
        if (stamped && stamps->at(db).current()) continue;
        unchecked = false;
        auto layout = std::make_unique<FileLayout>(*db);
        if (!anyDue(db, *layout)) {
            if (stamped && !unchecked) stampWhenFree(*db, stamps->at(db).counter);
            continue;
        }

        const bool deskStaging =
            db == registerDb && db->scalar(QStringLiteral("SELECT 1 FROM sqlite_temp_master WHERE name = 'Printing'")).isValid();
        if (deskStaging) dropDeskStaging(*db);
        const auto staging = qScopeGuard([&] {
            if (deskStaging) useDeskStaging(*db);
        });
        Batch batch(failures, *db, working);
        if (!batch.begun()) continue;
        const bool pulsed = db == working.pulsed && working.pulse;
        const WorkPulse pulse(*db, pulsed ? working.pulse : std::function<void()>());
        const std::size_t failedBefore = failures.errors.size();
        for (const Change& change : changes) {
            if (change.db != db) continue;
            if (!layout) layout = std::make_unique<FileLayout>(*db);
            if (!dueHere(change, *layout)) continue;
            Hooks::run(hook::UpgradeStep);
            vantrel::step(failures, *db, change.make);
            layout.reset();
            if (pulsed) working.pulse();
        }
        unchecked = false;  // the checks of the layout the changes left count, not those read before them
        if (stamped && failures.errors.size() == failedBefore && !anyDue(db, FileLayout(*db)) && !unchecked)
            vantrel::step(failures, *db, [db] { recordLayout(*db); });
        batch.commit();
    }
    if (failures.errors.empty()) return;
    QStringList messages;
    for (const DbError& e : failures.errors) messages << e.message();
    throw DbError(failures.errors.front().code(), QStringLiteral("The database could not be brought up to date: ") +
                                                      messages.join(QStringLiteral("; ")));
}

bool hasColumn(Database& db, const QString& table, const QString& column) {
    for (const QString& c : db.columns(table))
        if (c.compare(column, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Adds the catalogue's columns that the table lacks, each on its own, so that a table which already
// has some of them still gets the rest.
void addColumns(Database& db, DbKind kind, const QString& table, const QStringList& columns) {
    if (!db.tableExists(table)) return;
    const TableDef* def = catalogueTable(kind, table);
    for (const QString& name : columns) {
        if (hasColumn(db, table, name)) continue;
        const ColumnDef* c = def ? def->column(name) : nullptr;
        db.tryExec(addColumnSql(table, c ? *c : ColumnDef{name, ColumnKind::Text}));
    }
}

QStringList family(const QString& prefix, int first, int last) {
    QStringList out;
    for (int i = first; i <= last; ++i) out << prefix + QString::number(i);
    return out;
}

void createTable(Database& db, DbKind kind, const QString& table) {
    if (db.tableExists(table)) return;
    db.exec(createTableSql(*catalogueTable(kind, table)));
}

void dropColumns(Database& db, const QString& table, const QStringList& columns) {
    if (!db.tableExists(table)) return;
    QStringList present;
    for (const QString& c : columns)
        if (hasColumn(db, table, c)) present << c;
    if (!present.isEmpty()) db.rebuildTable(table, present);
}

QString declaredType(Database& db, const QString& table, const QString& column) {
    Recordset rs = db.query(QStringLiteral("PRAGMA table_info(%1)").arg(Database::quoteIdentifier(table)));
    while (rs.next())
        if (rs.text(QStringLiteral("name")).compare(column, Qt::CaseInsensitive) == 0) return rs.text(QStringLiteral("type"));
    return {};
}

// Gives a column the catalogue's type; the engine cannot change a type in place, so the values move
// through a new column that then takes the old one's name.
void retypeColumn(Database& db, const QString& table, const QString& column) {
    if (!db.tableExists(table) || !hasColumn(db, table, column)) return;
    const ColumnDef* def = catalogueTable(DbKind::Company, table)->column(column);
    if (declaredType(db, table, column).compare(columnSqlType(def->kind), Qt::CaseInsensitive) == 0) return;
    const QString temp = column + QStringLiteral("_retype");
    Transaction tx(db);
    db.exec(addColumnSql(table, ColumnDef{temp, def->kind}));
    db.exec(QStringLiteral("UPDATE %1 SET %2 = %3")
                .arg(Database::quoteIdentifier(table), Database::quoteIdentifier(temp), Database::quoteIdentifier(column)));
    db.rebuildTable(table, {column}, {{temp, column}});
    tx.commit();
}

void fillPatients(Database& db) {
    if (!db.tableExists(QStringLiteral("Patient")) || !db.tableExists(QStringLiteral("Voucher"))) return;
    if (db.scalar(QStringLiteral("SELECT 1 FROM Patient LIMIT 1")).isValid()) return;
    // One row per OPD visit, as the visits stand.
    db.exec(QStringLiteral("INSERT INTO Patient (PatientID, PatientID1, PatientName, FName, Address, City, Mobile, "
                           "Gender, BGroup, Marital, Age, DOB, EntryDate, TransactionType) "
                           "SELECT %1, %2, PatientName, FatherName, address, city, ContactNo1, "
                           "Gender, BloodGroup, MaritalStatus, Age, DOB, EntryDate, TransactionType "
                           "FROM Voucher WHERE TransactionType = ? ORDER BY VoucherID")
                .arg(voucherColumns::patient::Id, voucherColumns::patient::IdText),
            {QStringLiteral("OPD Entry")});
}

// A catalogue index the file lacks. A unique one that the rows already break (the engine's
// constraint error) is left for the repairs without keeping the company from opening; any other
// failure is kept for the report.
void createIndex(Database& db, const IndexDef& index) {
    try {
        Transaction tx(db);
        db.exec(createIndexSql(index));
        tx.commit();
    } catch (const DbError& e) {
        if (!(index.unique && e.code() == SQLITE_CONSTRAINT)) throw;
        logCaught(QStringLiteral("the rows of '%1' break the key %2").arg(db.path(), indexName(index)));
    }
}

void placeChequeLeaves(Database& db, DbKind kind) {
    const QString books = QStringLiteral("ChequeBook"), leaves = QStringLiteral("ChequeStatus"), bank = QStringLiteral("AccountID"),
                  book = QStringLiteral("ChequeBookID");
    const NameLookup accounts{QStringLiteral("Account"), QStringLiteral("AccountID"), QStringLiteral("AccountName")};
    if (db.tableExists(books) && !hasColumn(db, books, bank)) {
        addColumns(db, kind, books, {bank});
        const NameCondition named = keyNamedBy(accounts, QStringLiteral("ChequeBook.AccountName"));
        db.exec(QStringLiteral("UPDATE ChequeBook SET AccountID = %1").arg(named.sql), named.params);
    }
    if (!db.tableExists(leaves)) return;
    if (!hasColumn(db, leaves, bank)) {
        addColumns(db, kind, leaves, {bank});
        const NameCondition named = keyNamedBy(accounts, QStringLiteral("ChequeStatus.AccountName"));
        db.exec(QStringLiteral("UPDATE ChequeStatus SET AccountID = %1").arg(named.sql), named.params);
    }
    if (!hasColumn(db, leaves, book)) {
        addColumns(db, kind, leaves, {book});
        if (!db.tableExists(books)) return;
        const NameCondition named = keyNamedBy({books, book, QStringLiteral("BookName"), QStringLiteral("AccountID = ChequeStatus.AccountID")},
                                               QStringLiteral("ChequeStatus.BookName"));
        db.exec(QStringLiteral("UPDATE ChequeStatus SET ChequeBookID = %1 WHERE AccountID IS NOT NULL").arg(named.sql), named.params);
    }
}

void renameLoginTime(Database& db) {
    const QString table = QStringLiteral("Login");
    if (!db.tableExists(table) || !hasColumn(db, table, QStringLiteral("LoginTime"))) return;
    if (hasColumn(db, table, QStringLiteral("LoginDateTime"))) return; // refused: the name is taken
    db.rebuildTable(table, {}, {{QStringLiteral("LoginTime"), QStringLiteral("LoginDateTime")}});
}

} // namespace

void AddPatientGroup(Database& db) {
    Recordset parent = db.query(QStringLiteral("SELECT * FROM AccountsGroup WHERE AccountsGroupID = ?"), {2});
    QVariant parentId, parentName;
    if (parent.next()) {
        parentId = parent.value(QStringLiteral("AccountsGroupID"));
        parentName = parent.value(QStringLiteral("AccountsGroupName"));
    }
    db.exec(QStringLiteral("INSERT INTO AccountsGroup (AccountsGroupID, AccountsGroupName, PrimaryGroup, Tag, "
                           "UnderGroupID, UnderGroup) VALUES (?, ?, ?, ?, ?, ?)"),
            {56, QStringLiteral("Patient"), QStringLiteral("N"), QStringLiteral("N"), parentId, parentName});
}

void recordFirstOpening(Database& company) {
    company.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (OpenedAt TEXT)").arg(Database::quoteIdentifier(kFirstOpeningTable)));
    if (!company.scalar(QStringLiteral("SELECT 1 FROM %1").arg(Database::quoteIdentifier(kFirstOpeningTable))).isValid())
        company.exec(QStringLiteral("INSERT INTO %1 (OpenedAt) VALUES (?)").arg(Database::quoteIdentifier(kFirstOpeningTable)),
                     {QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
}

QString busyOpeningText() {
    return QStringLiteral("Another desk is opening this company or bringing it up to date, and did not finish in time. "
                          "Try again in a moment.");
}

QString newerLayoutText() {
    return QStringLiteral("A newer version of the program at another desk brought this company to a newer layout. "
                          "Update the program at this desk first, then open the company again.");
}

void UpgradeCompanyDatabase(Database& company, Database& registerDb, Database& packageDb, const std::function<void()>& pulse) {
    UpgradeCompanyDatabase(company, registerDb, packageDb, DeskWait{QDeadlineTimer(company.saveWaitMs()), pulse});
}

namespace {

// The rows the upgrade gives a company, which a file can lose without any change to its layout (a
// row deleted moves no schema counter): checked at every opening, stamped or not. Each check reads the
// rows alone, so a sound stamped file is read for no more than that; a file that lacks their tables
// fails the read and is not due.
Change patientGroupMend(Database& c) {
    const auto lacksGroup = [&c] { return !c.scalar(QStringLiteral("SELECT 1 FROM AccountsGroup WHERE AccountsGroupID = ?"), {56}).isValid(); };
    return {&c, [lacksGroup](const FileLayout&) { return lacksGroup(); },
            [&c, lacksGroup] {
                if (lacksGroup()) AddPatientGroup(c);
            }};
}

// An empty register is filled from the visits; with no visit there is nothing to write.
Change patientRegisterMend(Database& c) {
    return {&c,
            [&c](const FileLayout&) {
                return !c.scalar(QStringLiteral("SELECT 1 FROM Patient LIMIT 1")).isValid() &&
                       c.scalar(QStringLiteral("SELECT 1 FROM Voucher WHERE TransactionType = ? LIMIT 1"), {QStringLiteral("OPD Entry")}).isValid();
            },
            [&c] { fillPatients(c); }};
}

std::vector<Change> rowMends(Database& c) { return {patientGroupMend(c), patientRegisterMend(c)}; }

// The upgrade's changes, in the order they are made. Any change added here, or to the catalogue the
// changes build from, takes the next kLayoutVersion: a file stamped with the one before is then
// checked in full once.
std::vector<Change> layoutChanges(Database& c, Database& r, Database& p) {
    constexpr DbKind C = DbKind::Company;
    std::vector<Change> changes;
    const auto change = [&changes](Database& db, std::function<bool(const FileLayout&)> needed, std::function<void()> make) {
        changes.push_back({&db, std::move(needed), std::move(make)});
    };
    // Columns the table lacks are added, each on its own; columns it should not hold go.
    const auto add = [&change](Database& db, DbKind kind, const QString& table, const QStringList& columns) {
        change(db, [table, columns](const FileLayout& f) { return f.lacksAny(table, columns); },
               [&db, kind, table, columns] { addColumns(db, kind, table, columns); });
    };
    const auto drop = [&change](Database& db, const QString& table, const QStringList& columns) {
        change(db, [table, columns](const FileLayout& f) { return f.holdsAny(table, columns); },
               [&db, table, columns] { dropColumns(db, table, columns); });
    };
    const auto table = [&change](Database& db, DbKind kind, const QString& name) {
        change(db, [name](const FileLayout& f) { return !f.has(name); }, [&db, kind, name] { createTable(db, kind, name); });
    };

    add(c, C, QStringLiteral("Ref"), {"AccountsGroupID", "AccountsGroupName", "UnderGroupID", "UnderGroupName"});
    table(c, C, QStringLiteral("Diary"));
    add(c, C, QStringLiteral("VatSlab"), {"SpecialCess", "AsPer"});
    table(c, C, QStringLiteral("State"));
    add(r, DbKind::Register, QStringLiteral("Printing"), family(QStringLiteral("T"), 61, 70));
    add(r, DbKind::Register, QStringLiteral("Printing"), family(QStringLiteral("T"), 71, 80) + family(QStringLiteral("OM"), 21, 28));
    add(c, C, QStringLiteral("Company"), {"State", "StateCode", "GSTNo", "Pincode", "Distt", "Area", "ISDCode", "Country", "CountryIndex"});
    drop(c, QStringLiteral("Account"), {"UserID1", "UserName1", "Batti", "Batti1", "Batti2", "Batti3", "Batti4"});
    drop(c, QStringLiteral("Account"), {"EntryDate"});
    add(c, C, QStringLiteral("Account"), {"BedID", "BedName", "WardID", "WardName", "ServiceID", "ServiceName", "RegdNo", "DoctorID", "DoctorName"});
    add(c, C, QStringLiteral("Voucher"), family(QStringLiteral("OM"), 6, 15));
    table(c, C, QStringLiteral("Ward"));
    table(c, C, QStringLiteral("Bed"));
    changes.push_back(patientGroupMend(c));
    add(c, C, QStringLiteral("Account"), {"Status"});
    add(p, DbKind::Package, QStringLiteral("Develop"), {"VideoLink"});
    table(c, C, QStringLiteral("Appointment"));
    change(c,
           [](const FileLayout& f) {
               for (const ColumnInfo& col : f.columns(QStringLiteral("Voucher")))
                   if (col.name.compare(QLatin1String("DOB"), Qt::CaseInsensitive) == 0)
                       return col.type.compare(columnSqlType(ColumnKind::Date), Qt::CaseInsensitive) != 0;
               return false;
           },
           [&c] { retypeColumn(c, QStringLiteral("Voucher"), QStringLiteral("DOB")); });
    table(c, C, QStringLiteral("Patient"));
    changes.push_back(patientRegisterMend(c));
    change(c, [](const FileLayout& f) { return f.has(QStringLiteral("Warning")); },
           [&c] { c.exec(QStringLiteral("DROP TABLE IF EXISTS \"Warning\"")); });
    drop(c, QStringLiteral("Company"), {"ON2"});
    change(c,
           [](const FileLayout& f) {
               return f.hasColumn(QStringLiteral("Login"), QStringLiteral("LoginTime")) &&
                      !f.hasColumn(QStringLiteral("Login"), QStringLiteral("LoginDateTime"));
           },
           [&c] { renameLoginTime(c); });
    table(p, DbKind::Package, QStringLiteral("VideosLink"));
    table(r, DbKind::Register, QStringLiteral("VendorSecret"));
    change(c, [](const FileLayout& f) { return f.lacksAny(QStringLiteral("Options"), {QStringLiteral("SMSPart2")}); },
           [&c] {
               // The SMS gateway's second part leaves OT9 to the patient-ID prefix; until now both were OT9.
               if (!c.tableExists(QStringLiteral("Options")) || hasColumn(c, QStringLiteral("Options"), QStringLiteral("SMSPart2"))) return;
               addColumns(c, C, QStringLiteral("Options"), {"SMSPart2"});
               c.exec(QStringLiteral("UPDATE Options SET SMSPart2 = OT9"));
           });
    add(c, C, QStringLiteral("Inventory"), {"Specification"});
    // An older file's first opening here mends it once, and records that it did in a table of its
    // own: no column a later step or a roll-over adds ever passes for that opening. A file without
    // the record that has both columns below was opened by a build that mended it before the record
    // was kept. The columns come only once the record stands, so a mend that fails is tried again.
    const QString lastYear = QStringLiteral("LastYearID");
    const QString account = QStringLiteral("Account");
    change(c,
           [account, lastYear](const FileLayout& f) {
               return !f.has(kFirstOpeningTable) && f.lacksAny(account, {lastYear, kLastYearStampColumn});
           },
           [&c, account, lastYear] {
               if (c.tableExists(kFirstOpeningTable)) return;
               // A file from before deletes let go of the ids they freed still keeps some, which the
               // next row given such an id would take over: emptied.
               if (!hasColumn(c, account, lastYear)) releaseDanglingLinks(c);
               // Documents that name their doctor only by name take the id of the one doctor of that
               // name, before any rename here can pass the name to another doctor: a name not placed
               // now is never handed later to a doctor made since, or to the twin a rename leaves alone.
               constexpr qint64 doctorsGroup = 55;  // the group SchemaRows makes for the doctors
               if (!hasColumn(c, account, kLastYearStampColumn) && hasColumn(c, QStringLiteral("Voucher"), QStringLiteral("DoctorID")) &&
                   hasColumn(c, QStringLiteral("Voucher"), QStringLiteral("DoctorName")))
                   fillDoctorIds(c, doctorsGroup);
               recordFirstOpening(c);
           });
    // Cheque books and leaves point at their bank, and a leaf at its book, by id: an older file's twin
    // banks (or books) no longer share them. Placed once, as the columns come: a name that names no
    // bank or book, or several, stays unplaced.
    change(c,
           [](const FileLayout& f) {
               return f.lacksAny(QStringLiteral("ChequeBook"), {QStringLiteral("AccountID")}) ||
                      f.lacksAny(QStringLiteral("ChequeStatus"), {QStringLiteral("AccountID"), QStringLiteral("ChequeBookID")});
           },
           [&c, C] { placeChequeLeaves(c, C); });
    // An account is known across years by the stamp it was made with; rows made before keep none.
    change(c,
           [account, lastYear](const FileLayout& f) {
               return f.has(kFirstOpeningTable) && f.lacksAny(account, {lastYear, kMadeStampColumn, kLastYearStampColumn});
           },
           [&c, C, account, lastYear] { addColumns(c, C, account, {lastYear, kMadeStampColumn, kLastYearStampColumn}); });
    change(c, [&c](const FileLayout& f) { return f.hasColumn(QStringLiteral("Account"), kMadeStampColumn) && !hasMadeStampTrigger(c); },
           [&c] { c.exec(madeStampTriggerSql()); });
    // Each document and master row carries a stamp that its saves compare; a row inserted without
    // one gets it from a trigger. Rows written before keep none until they are saved again.
    for (const auto& [file, kind] : {std::pair<Database*, DbKind>{&c, C}, {&r, DbKind::Register}}) {
        Database& db = *file;
        for (const QString& t : stampedTables(kind)) {
            add(db, kind, t, {kRowStamp});
            change(db, [&db, t](const FileLayout& f) { return f.hasColumn(t, kRowStamp) && !hasStampTrigger(db, t); },
                   [&db, t] { db.exec(stampTriggerSql(t)); });
        }
    }

    // Text in the order the system has always given it, then the indexes the books and lists read.
    ruleChanges(changes, c, C);
    ruleChanges(changes, r, DbKind::Register);
    ruleChanges(changes, p, DbKind::Package);
    // Indexes over the folded text of a number column: the engine of earlier builds wrote an entry
    // from a whole number's text ("20") and read the row back as 20.0, so such a file failed the full
    // check and a look-up through the index could miss the row. The plain indexes below take their place.
    // Visits number by their series' id, no longer by its name: the indexes by name go.
    QStringList retiredIndexes{QStringLiteral("ix_Account_AccountsGroupID_RegdNo_folded"), QStringLiteral("ix_Voucher_TransactionType_VchNo_folded"),
                               QStringLiteral("ix_Voucher_TransactionType_EntryDate_SaleTypeName_ON1"),
                               QStringLiteral("ix_Voucher_TransactionType_SaleTypeName_VchNo")};
    // The indexes over a name's folded text fold it by the names rule now (namefold): those an earlier
    // build made over casefold() go, and the loop below makes them again.
    for (const IndexDef& index : catalogueIndexes(C))
        if (const QString made = indexName(index); made.contains(QLatin1String("_namefold")))
            retiredIndexes << QString(made).replace(QStringLiteral("_namefold"), QStringLiteral("_folded"));
    for (const QString& retired : retiredIndexes)
        change(c, [retired](const FileLayout& f) { return f.hasIndex(retired); },
               [&c, retired] { c.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(Database::quoteIdentifier(retired))); });
    for (const IndexDef& index : catalogueIndexes(C)) {
        change(c,
               [index](const FileLayout& f) {
                   if (!f.has(index.table) || f.hasIndex(indexName(index))) return false;
                   for (const QString& col : index.columns)
                       if (!f.hasColumn(index.table, IndexDef::columnOf(col))) return false;
                   return true;
               },
               [&c, index] { createIndex(c, index); });
    }
    // An index that covers more begins with what the narrower one held: the narrower one goes.
    constexpr const char* kDates = "ix_Ledger_EntryDate_DC_AccountID_ON5_Amount1_TranType";
    constexpr const char* kBookLines = "ix_Ledger_AccountID_EntryDate_VoucherID_ON5_DC_Amount1_TranType_OT5_OM6_ShortNarration_AccountName_Amount";
    for (const auto& [wider, narrower] : {std::pair{"ix_Ledger_AccountID_EntryDate_ON5_Amount1_TranType", "ix_Ledger_AccountID_EntryDate"},
                                          std::pair{kDates, "ix_Ledger_EntryDate"}, std::pair{kDates, "ix_Ledger_EntryDate_DC_AccountID"},
                                          std::pair{"ix_Account_AccountName_nocase_AccountID_city_AccountsGroupID_OpBal_DC_OpBal1",
                                                    "ix_Account_AccountName_nocase_AccountID_city_AccountsGroupID_OpBal_DC"},
                                          std::pair{kBookLines, "ix_Ledger_AccountID_EntryDate_VoucherID_ON5_DC_Amount1_TranType_OT5_OM6_ShortNarration"},
                                          std::pair{kBookLines,
                                                    "ix_Ledger_AccountID_EntryDate_VoucherID_ON5_DC_Amount1_TranType_OT5_OM6_ShortNarration_AccountName"}}) {
        const QString w = QString::fromLatin1(wider), n = QString::fromLatin1(narrower);
        change(c, [w, n](const FileLayout& f) { return f.hasIndex(n) && f.hasIndex(w); },
               [&c, n] { c.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(Database::quoteIdentifier(n))); });
    }
    // A file that cannot keep month totals (a line no integer of paise holds) still opens and reads
    // its lines; the next open, or the "Update Groups" repair, tries again.
    change(c, [&c](const FileLayout& f) { return f.has(QStringLiteral("Ledger")) && !keepsMonthTotals(c); },
           [&c] { tryBuildMonthTotals(c); });
    change(c, [&c](const FileLayout& f) { return !f.hasIndex(kMonthTotalsGroupIndex) && keepsMonthTotals(c); },
           [&c] { indexMonthTotalsByGroup(c); });

    return changes;
}

// Every open file's stamp, read before any file is written: one that a newer build stamped is refused whole.
std::map<Database*, Stamp> readStamps(Database& company, Database& registerDb, Database& packageDb) {
    std::map<Database*, Stamp> stamps;
    for (Database* db : {&registerDb, &packageDb, &company}) {
        if (!db->isOpen()) continue;
        if (ofNewerLayout(*db)) throw DbError(SQLITE_CANTOPEN, newerLayoutText());
        stamps.emplace(db, readStamp(*db));
    }
    return stamps;
}

} // namespace

bool CompanyUpToDate(Database& company, Database& registerDb, Database& packageDb) {
    const std::map<Database*, Stamp> stamps = readStamps(company, registerDb, packageDb);
    if (!std::all_of(stamps.begin(), stamps.end(), [](const auto& s) { return s.second.current(); })) return false;
    if (!company.isOpen()) return true;
    const FileLayout layout(company);
    const std::vector<Change> mends = rowMends(company);
    bool unread = false;
    return std::none_of(mends.begin(), mends.end(), [&](const Change& c) { return due(c, layout, &unread); }) && !unread;
}

void UpgradeCompanyDatabase(Database& company, Database& registerDb, Database& packageDb, const DeskWait& wait) {
    std::map<Database*, Stamp> stamps = readStamps(company, registerDb, packageDb);
    const auto current = [&stamps](Database* db) { return !stamps.count(db) || stamps.at(db).current(); };
    const Working working{wait.deadline, wait.pulse, &company};
    // The shared files first, each apart: the company's own work may take a while.
    if (!current(&registerDb) || !current(&packageDb) || !current(&company))
        applyChanges(layoutChanges(company, registerDb, packageDb), {&registerDb, &packageDb, &company}, &registerDb, working, &stamps);
    // A company passed over for its stamp is still read for the rows it should hold.
    if (company.isOpen() && current(&company))
        applyChanges(rowMends(company), {&company}, nullptr, working);
}

bool ofNewerLayout(Database& db) { return db.scalar(QStringLiteral("PRAGMA main.user_version")).toLongLong() > kLayoutVersion; }

void recordLayout(Database& db) {
    const QString table = Database::quoteIdentifier(kLayoutStampTable);
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS main.%1 (SchemaVersion INTEGER)").arg(table));
    db.exec(QStringLiteral("PRAGMA main.user_version = %1").arg(kLayoutVersion));
    // Read after the last change to the layout, this table's making included; the rows written
    // below do not move it.
    const QVariant counter = db.scalar(QStringLiteral("PRAGMA main.schema_version"));
    if (db.exec(QStringLiteral("UPDATE main.%1 SET SchemaVersion = ?").arg(table), {counter}) == 0)
        db.exec(QStringLiteral("INSERT INTO main.%1 (SchemaVersion) VALUES (?)").arg(table), {counter});
}

QByteArray layoutDigest() {
    Database c, r, p;  // never opened: the changes are only counted
    const std::vector<Change> changes = layoutChanges(c, r, p);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (Database* db : {&c, &r, &p})
        hash.addData(QByteArray::number(std::count_if(changes.begin(), changes.end(), [db](const Change& k) { return k.db == db; })) + ' ');
    for (const DbKind kind : {DbKind::Company, DbKind::Register, DbKind::Package}) {
        for (const TableDef& t : catalogueTables(kind)) hash.addData(createTableSql(t).toUtf8());
        for (const IndexDef& i : catalogueIndexes(kind)) hash.addData(createIndexSql(i).toUtf8());
        for (const QString& t : stampedTables(kind)) hash.addData(stampTriggerSql(t).toUtf8());
    }
    hash.addData(madeStampTriggerSql().toUtf8());
    return hash.result().toHex().left(16);
}

void UpgradeSharedDatabase(Database& db, DbKind kind) {
    std::vector<Change> changes;
    ruleChanges(changes, db, kind);
    applyChanges(changes, {&db}, nullptr, {QDeadlineTimer(db.saveWaitMs()), {}, nullptr});
}

} // namespace vantrel
