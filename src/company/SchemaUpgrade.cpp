#include "company/SchemaUpgrade.h"

#include "books/MonthTotals.h"
#include "common/VoucherColumns.h"
#include "company/SchemaCatalogue.h"
#include "printing/DeskStaging.h"

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <functional>
#include <memory>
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
    bool failed(Database& db) const { return std::find(files.begin(), files.end(), db.handle()) != files.end(); }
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

// The layout a file stands at, kept in the file's header: an open reads it, and only a file behind
// the program's layout takes the layout changes. Raised whenever a layout change is added below.
constexpr int kLayoutVersion = 5;

bool behind(Database& db) { return db.isOpen() && db.scalar(QStringLiteral("PRAGMA user_version")).toInt() < kLayoutVersion; }

// All steps on one file are written together: one write to the disk instead of one per change.
class Batch {
public:
    Batch(Failures& failures, Database& db) : failures_(failures), db_(db) {
        if (!db.isOpen()) return;
        try {
            tx_ = std::make_unique<Transaction>(db);
        } catch (const DbError& e) {
            failures_.add(db, e);
        }
    }
    // Writes the batch, stamped with the layout when `stamp` holds and every change of the file went
    // through; a failure is kept for the report.
    void commit(bool stamp) {
        if (!tx_) return;
        try {
            if (stamp && !failures_.failed(db_)) db_.exec(QStringLiteral("PRAGMA user_version = %1").arg(kLayoutVersion));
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

// The names of a file's tables, read at once: the repairs' checks ask for several.
class TableNames {
public:
    explicit TableNames(Database& db) {
        Recordset rs = db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
        while (rs.next()) names_ << rs.text(0).toLower();
    }
    bool has(const QString& table) const { return names_.contains(table.toLower()); }

private:
    QStringList names_;
};

// One change of the upgrade. A layout change is made once, while the file's layout is behind; a
// repair (a table, a row or the patient register the file should hold) is checked at every open by
// `needed`, a read, and made only when the file lacks it.
struct Change {
    Database* db;
    std::function<bool(const TableNames&)> needed;  // empty for a layout change
    std::function<void()> make;
};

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

// The catalogue's indexes that an older file lacks; one whose table or columns are missing is passed
// over. Each index on its own: a unique one that the rows already break (the engine's constraint
// error) is left for the repairs without keeping the company from opening; any other failure is
// kept for the report. Returns whether every index could be made (one left out is tried again at
// the next open).
bool createIndexes(Failures& failures, Database& db) {
    if (!db.isOpen()) return true;
    bool all = true;
    for (const IndexDef& index : catalogueIndexes(DbKind::Company)) {
        try {
            Transaction tx(db);
            if (!db.tableExists(index.table)) continue;
            bool present = true;
            for (const QString& c : index.columns) present = present && hasColumn(db, index.table, IndexDef::columnOf(c));
            if (!present) continue;
            db.exec(createIndexSql(index));
            tx.commit();
        } catch (const DbError& e) {
            all = false;
            if (!(index.unique && e.code() == SQLITE_CONSTRAINT)) failures.add(db, e);
        }
    }
    return all;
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

void UpgradeCompanyDatabase(Database& company, Database& registerDb, Database& packageDb) {
    Database& c = company;
    Database& r = registerDb;
    Database& p = packageDb;
    const DbKind C = DbKind::Company;
    std::vector<Change> changes;  // in the order they are made
    // A layout change (made once, while the file is behind) and a repair (made whenever its read finds it due).
    const auto step = [&changes](Database& db, std::function<void()> make) { changes.push_back({&db, {}, std::move(make)}); };
    const auto repair = [&changes](Database& db, std::function<bool(const TableNames&)> needed, std::function<void()> make) {
        changes.push_back({&db, std::move(needed), std::move(make)});
    };
    const auto table = [&repair](Database& db, DbKind kind, const QString& name) {
        repair(db, [name](const TableNames& t) { return !t.has(name); }, [&db, kind, name] { createTable(db, kind, name); });
    };

    step(c, [&] { addColumns(c, C, QStringLiteral("Ref"), {"AccountsGroupID", "AccountsGroupName", "UnderGroupID", "UnderGroupName"}); });
    table(c, C, QStringLiteral("Diary"));
    step(c, [&] { addColumns(c, C, QStringLiteral("VatSlab"), {"SpecialCess", "AsPer"}); });
    table(c, C, QStringLiteral("State"));
    step(r, [&] { addColumns(r, DbKind::Register, QStringLiteral("Printing"), family(QStringLiteral("T"), 61, 70)); });
    step(r, [&] {
        addColumns(r, DbKind::Register, QStringLiteral("Printing"),
                   family(QStringLiteral("T"), 71, 80) + family(QStringLiteral("OM"), 21, 28));
    });
    step(c, [&] {
        addColumns(c, C, QStringLiteral("Company"),
                   {"State", "StateCode", "GSTNo", "Pincode", "Distt", "Area", "ISDCode", "Country", "CountryIndex"});
    });
    step(c, [&] {
        dropColumns(c, QStringLiteral("Account"), {"UserID1", "UserName1", "Batti", "Batti1", "Batti2", "Batti3", "Batti4"});
    });
    step(c, [&] { dropColumns(c, QStringLiteral("Account"), {"EntryDate"}); });
    step(c, [&] {
        addColumns(c, C, QStringLiteral("Account"),
                   {"BedID", "BedName", "WardID", "WardName", "ServiceID", "ServiceName", "RegdNo", "DoctorID", "DoctorName"});
    });
    step(c, [&] { addColumns(c, C, QStringLiteral("Voucher"), family(QStringLiteral("OM"), 6, 15)); });
    table(c, C, QStringLiteral("Ward"));
    table(c, C, QStringLiteral("Bed"));
    const auto lacksPatientGroup = [&c] {
        return !c.scalar(QStringLiteral("SELECT 1 FROM AccountsGroup WHERE AccountsGroupID = ?"), {56}).isValid();
    };
    repair(c, [&](const TableNames& t) { return t.has(QStringLiteral("AccountsGroup")) && lacksPatientGroup(); },
           [&] {
               if (lacksPatientGroup()) AddPatientGroup(c);
           });
    step(c, [&] { addColumns(c, C, QStringLiteral("Account"), {"Status"}); });
    step(p, [&] { addColumns(p, DbKind::Package, QStringLiteral("Develop"), {"VideoLink"}); });
    table(c, C, QStringLiteral("Appointment"));
    step(c, [&] { retypeColumn(c, QStringLiteral("Voucher"), QStringLiteral("DOB")); });
    table(c, C, QStringLiteral("Patient"));
    // An empty register is filled from the visits; with no visit there is nothing to write.
    repair(c,
           [&](const TableNames& t) {
               return t.has(QStringLiteral("Voucher")) &&
                      (!t.has(QStringLiteral("Patient")) || !c.scalar(QStringLiteral("SELECT 1 FROM Patient LIMIT 1")).isValid()) &&
                      c.scalar(QStringLiteral("SELECT 1 FROM Voucher WHERE TransactionType = ? LIMIT 1"), {QStringLiteral("OPD Entry")}).isValid();
           },
           [&] { fillPatients(c); });
    repair(c, [](const TableNames& t) { return t.has(QStringLiteral("Warning")); },
           [&] { c.exec(QStringLiteral("DROP TABLE IF EXISTS \"Warning\"")); });
    step(c, [&] { dropColumns(c, QStringLiteral("Company"), {"ON2"}); });
    step(c, [&] { renameLoginTime(c); });
    table(p, DbKind::Package, QStringLiteral("VideosLink"));
    table(r, DbKind::Register, QStringLiteral("VendorSecret"));
    step(c, [&] {
        // The SMS gateway's second part leaves OT9 to the patient-ID prefix; until now both were OT9.
        if (!c.tableExists(QStringLiteral("Options")) || hasColumn(c, QStringLiteral("Options"), QStringLiteral("SMSPart2"))) return;
        addColumns(c, C, QStringLiteral("Options"), {"SMSPart2"});
        c.exec(QStringLiteral("UPDATE Options SET SMSPart2 = OT9"));
    });
    step(c, [&] { addColumns(c, C, QStringLiteral("Inventory"), {"Specification"}); });

    // Which files are written: one behind the layout takes every change; any other only the repairs
    // its reads find due, and one that needs none is only read (a desk opens the company while
    // another one saves into it).
    struct File {
        Database* db;
        bool layout = false;
        bool write = false;
    };
    File files[] = {{&c}, {&r}, {&p}};
    std::vector<bool> due(changes.size(), false);
    for (File& f : files) {
        if (!f.db->isOpen()) continue;
        f.layout = f.write = behind(*f.db);
        if (f.layout) continue;
        const TableNames tables(*f.db);
        for (std::size_t i = 0; i < changes.size(); ++i) {
            if (changes[i].db != f.db || !changes[i].needed) continue;
            try {
                due[i] = changes[i].needed(tables);
            } catch (const DbError&) {
                // A check that cannot be made (its table lacks a column) leaves the file as it is.
            }
            f.write = f.write || due[i];
        }
    }
    const auto fileOf = [&files](const Database* db) -> const File& {
        for (const File& f : files)
            if (f.db == db) return f;
        return files[0];
    };
    if (!files[0].write && !files[1].write && !files[2].write) return;

    // The register's changes reach the shared staging table, not this desk's own copy of it.
    const bool deskStaging = files[1].write && r.scalar(QStringLiteral("SELECT 1 FROM sqlite_temp_master WHERE name = 'Printing'")).isValid();
    if (deskStaging) dropDeskStaging(r);
    Failures failures;
    Database untouched;
    Batch bc(failures, files[0].write ? c : untouched), br(failures, files[1].write ? r : untouched),
        bp(failures, files[2].write ? p : untouched);
    for (std::size_t i = 0; i < changes.size(); ++i)
        if (fileOf(changes[i].db).layout || due[i]) vantrel::step(failures, *changes[i].db, changes[i].make);
    bool indexes = true;
    if (files[0].layout) {
        indexes = createIndexes(failures, c);
        // An index that covers more begins with what the narrower one held: the narrower one goes.
        constexpr const char* kDates = "ix_Ledger_EntryDate_DC_AccountID_ON5_Amount1_TranType";
        for (const auto& [wider, narrower] : {std::pair{"ix_Ledger_AccountID_EntryDate_ON5_Amount1_TranType", "ix_Ledger_AccountID_EntryDate"},
                                              std::pair{kDates, "ix_Ledger_EntryDate"}, std::pair{kDates, "ix_Ledger_EntryDate_DC_AccountID"}})
            vantrel::step(failures, c, [&] {
                if (c.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?"), {QString::fromLatin1(wider)}).isValid())
                    c.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(QString::fromLatin1(narrower)));
            });
        // A file that cannot keep month totals (a line no integer of paise holds) still opens and reads
        // its lines; the "Update Groups" repair tries again.
        if (!keepsMonthTotals(c)) tryBuildMonthTotals(c);
    }
    bc.commit(files[0].layout && indexes);
    br.commit(files[1].layout);
    bp.commit(files[2].layout);
    if (deskStaging) useDeskStaging(r);
    if (failures.errors.empty()) return;
    QStringList messages;
    for (const DbError& e : failures.errors) messages << e.message();
    throw DbError(failures.errors.front().code(), QStringLiteral("The database could not be brought up to date: ") +
                                                      messages.join(QStringLiteral("; ")));
}

} // namespace vantrel
