#include "ByteOrderFiles.h"
#include "TempHome.h"
#include "books/CarriedAccounts.h"
#include "books/HeldRows.h"
#include "books/MonthTotals.h"
#include "company/SchemaCatalogue.h"
#include "company/SchemaUpgrade.h"
#include "platform/Log.h"
#include "platform/SharedFiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>

#include <functional>
#include <map>
#include <tuple>

using namespace vantrel;

namespace {

const QString kUpgradeKey = QStringLiteral("k");

// Everything a file holds, as text: its schema and every row of every table.
QString dump(Database& db) {
    QString out;
    QStringList tables;
    Recordset m = db.query(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' ORDER BY type, name"));
    while (m.next()) {
        out += m.text(QStringLiteral("sql")) + QLatin1Char('\n');
        // A table keyed without row numbers is read in the order of its key.
        if (m.text(QStringLiteral("type")) == QLatin1String("table"))
            tables << QStringLiteral("SELECT * FROM %1").arg(Database::quoteIdentifier(m.text(QStringLiteral("name")))) +
                          (m.text(QStringLiteral("sql")).endsWith(QLatin1String("WITHOUT ROWID")) ? QString() : QStringLiteral(" ORDER BY rowid"));
    }
    for (const QString& t : tables) {
        Recordset rs = db.query(t);
        while (rs.next()) {
            out += t + QLatin1Char(':');
            for (int i = 0; i < rs.columnCount(); ++i) out += rs.value(i).toString() + QLatin1Char('|');
            out += QLatin1Char('\n');
        }
    }
    return out;
}

bool has(Database& db, const QString& table, const QString& column) {
    for (const QString& c : db.columns(table))
        if (c.compare(column, Qt::CaseInsensitive) == 0) return true;
    return false;
}

class SchemaUpgradeTest : public TempHomeTest {
protected:
    Database company, reg, pkg;

    // Files of an older layout: a few tables with their old columns and some rows.
    void makeOldFiles(const TempHome& where) {
        company = Database::open(where.file(QStringLiteral("Ravodurevu12.mdb")), kUpgradeKey, true);
        company.execScript(QStringLiteral(
            "CREATE TABLE Account (AccountID INTEGER, AccountName TEXT, AccountsGroupID INTEGER, UserID1 INTEGER, "
            "  UserName1 TEXT, Batti TEXT, Batti1 TEXT, Batti2 TEXT, Batti3 TEXT, Batti4 TEXT, EntryDate TEXT, OpBal REAL);"
            "CREATE UNIQUE INDEX ix_acc ON Account (AccountID);"
            "CREATE TABLE AccountsGroup (AccountsGroupID INTEGER, AccountsGroupName TEXT, PrimaryGroup TEXT, "
            "  UnderGroupID INTEGER, UnderGroup TEXT, Tag TEXT);"
            "CREATE TABLE Ref (RefID INTEGER, AccountID INTEGER);"
            "CREATE TABLE VatSlab (VatSlabID INTEGER, VatSlabName TEXT);"
            "CREATE TABLE Company (CompanyName TEXT, city TEXT, ON2 REAL);"
            "CREATE TABLE Voucher (VoucherID INTEGER, TransactionType TEXT, EntryDate TEXT, SupplierID INTEGER, "
            "  SupplierName TEXT, PatientName TEXT, FatherName TEXT, address TEXT, city TEXT, ContactNo1 TEXT, "
            "  Gender TEXT, BloodGroup TEXT, MaritalStatus TEXT, Age TEXT, DOB REAL, OM1 TEXT, OM2 TEXT);"
            "CREATE TABLE Login (LoginNo INTEGER, UserID INTEGER, LoginTime TEXT, LogOut TEXT);"
            "CREATE TABLE Warning (WarningID INTEGER, Msg TEXT);"
            "INSERT INTO Warning VALUES (1, 'old');"));
        company.exec(QStringLiteral("INSERT INTO Account VALUES (1, ?, 11, 3, 'u', 'b', 'b1', 'b2', 'b3', 'b4', '2024-04-01', 100)"),
                     {QStringLiteral("D'Souza \"Cash\"")});
        company.exec(QStringLiteral("INSERT INTO AccountsGroup VALUES (2, 'Current Assets', 'Y', 0, 'N.A.', 'N')"));
        company.exec(QStringLiteral("INSERT INTO Company VALUES ('Sai Clinic', 'Pune', 7)"));
        company.exec(QStringLiteral("INSERT INTO Login VALUES (1, 2, '2024-04-01 09:00:00', NULL)"));
        const char* visits[][4] = {{"1", "OPD Entry", "P-1", "Ann O'Neil"}, {"2", "Payment", "", ""}, {"3", "OPD Entry", "P-2", "Ravi"}};
        for (auto& v : visits)
            company.exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, EntryDate, SupplierID, SupplierName, "
                                        "PatientName, ContactNo1, BloodGroup, DOB) VALUES (?, ?, '2024-05-02', ?, ?, ?, '98', 'B+', NULL)"),
                         {QString::fromUtf8(v[0]).toInt(), QString::fromUtf8(v[1]), QString::fromUtf8(v[2]).mid(2).toInt(),
                          QString::fromUtf8(v[2]), QString::fromUtf8(v[3])});

        reg = Database::open(where.file(QStringLiteral("Rirurizur12.mdb")), kUpgradeKey, true);
        QStringList cols;
        for (int i = 1; i <= 70; ++i) cols << QStringLiteral("T%1 TEXT").arg(i); // already has T61..T70
        reg.exec(QStringLiteral("CREATE TABLE Printing (%1)").arg(cols.join(QStringLiteral(", "))));
        pkg = Database::open(where.file(QStringLiteral("Package.mdb")), kUpgradeKey, true);
        pkg.exec(QStringLiteral("CREATE TABLE Develop (Company TEXT, mobile TEXT)"));
    }
    void makeOldFiles() { makeOldFiles(home); }

    // The engine's plan for `sql`, every parameter 1.
    static QString plan(Database& db, const char* sql) {
        const QString text = QString::fromUtf8(sql);
        Recordset rs = db.query(QStringLiteral("EXPLAIN QUERY PLAN ") + text, Params(static_cast<size_t>(text.count(QLatin1Char('?'))), 1));
        QString out;
        while (rs.next()) out += rs.text(QStringLiteral("detail")) + QLatin1Char(' ');
        return out;
    }
    void makeCurrentFiles(const TempHome& where) {
        createDatabase(where.file(QStringLiteral("c.mdb")), kUpgradeKey, DbKind::Company);
        createDatabase(where.file(QStringLiteral("r.mdb")), kUpgradeKey, DbKind::Register);
        createDatabase(where.file(QStringLiteral("p.mdb")), kUpgradeKey, DbKind::Package);
        company = Database::open(where.file(QStringLiteral("c.mdb")), kUpgradeKey);
        reg = Database::open(where.file(QStringLiteral("r.mdb")), kUpgradeKey);
        pkg = Database::open(where.file(QStringLiteral("p.mdb")), kUpgradeKey);
    }
    void makeCurrentFiles() { makeCurrentFiles(home); }
    // Current files opened once, with two OPD visits and a payment.
    void makeStampedFiles(const TempHome& where) {
        makeCurrentFiles(where);
        for (const auto& [id, type, name] : {std::tuple{1, "OPD Entry", "Ann"}, std::tuple{2, "Payment", ""}, std::tuple{3, "OPD Entry", "Ravi"}})
            company.exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, SupplierID, PatientName) VALUES (?, ?, ?, ?)"),
                         {id, QString::fromLatin1(type), id, QString::fromLatin1(name)});
        UpgradeCompanyDatabase(company, reg, pkg);
    }
    // The stamped files made in `where`; of them, the one a case names (Company, Register, Package).
    Database& stampedFile(const TempHome& where, int which) {
        makeStampedFiles(where);
        Database* file[] = {&company, &reg, &pkg};
        return *file[which];
    }
};

} // namespace

TEST_F(SchemaUpgradeTest, OldLayoutIsBroughtToTheCurrentOne) {
    makeOldFiles();
    company.exec(QStringLiteral("CREATE TABLE Inventory (InventoryID INTEGER, ItemName TEXT)"));
    UpgradeCompanyDatabase(company, reg, pkg);

    struct Want { Database* db; const char* table; QStringList present; QStringList absent; };
    const Want wants[] = {
        {&company, "Ref", {"AccountsGroupID", "AccountsGroupName", "UnderGroupID", "UnderGroupName", "RefID"}, {}},
        {&company, "VatSlab", {"SpecialCess", "AsPer", "VatSlabName"}, {}},
        {&company, "Company", {"State", "StateCode", "GSTNo", "Pincode", "Distt", "Area", "ISDCode", "Country", "CountryIndex", "city"}, {"ON2"}},
        {&company, "Account", {"BedID", "BedName", "WardID", "WardName", "ServiceID", "ServiceName", "RegdNo", "DoctorID", "DoctorName", "Status", "OpBal"},
         {"UserID1", "UserName1", "Batti", "Batti1", "Batti2", "Batti3", "Batti4", "EntryDate"}},
        {&company, "Voucher", {"OM6", "OM10", "OM15", "DOB", "OM1"}, {}},
        {&company, "Login", {"LoginDateTime", "LogOut"}, {"LoginTime"}},
        {&reg, "Printing", {"T61", "T70", "T71", "T80", "OM21", "OM28"}, {}},
        {&pkg, "Develop", {"VideoLink", "mobile"}, {}},
        {&company, "Inventory", {"Specification", "ItemName"}, {}},
    };
    for (const Want& w : wants) {
        for (const QString& c : w.present) EXPECT_TRUE(has(*w.db, QString::fromUtf8(w.table), c)) << w.table << "." << c.toStdString();
        for (const QString& c : w.absent) EXPECT_FALSE(has(*w.db, QString::fromUtf8(w.table), c)) << w.table << "." << c.toStdString();
    }
    // New tables take the catalogue's layout.
    for (const char* t : {"Diary", "State", "Ward", "Bed", "Appointment", "Patient"}) {
        const TableDef* def = catalogueTable(DbKind::Company, QString::fromUtf8(t));
        EXPECT_EQ(company.columns(QString::fromUtf8(t)).size(), static_cast<qsizetype>(def->columns.size())) << t;
    }
    EXPECT_TRUE(pkg.tableExists(QStringLiteral("VideosLink")));
    EXPECT_FALSE(company.tableExists(QStringLiteral("Warning")));

    // Rows survive the rebuilt tables, quotes included, and the key stays unique.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = 1")).toString(), QStringLiteral("D'Souza \"Cash\""));
    EXPECT_DOUBLE_EQ(company.scalar(QStringLiteral("SELECT OpBal FROM Account")).toDouble(), 100.0);
    EXPECT_FALSE(company.tryExec(QStringLiteral("INSERT INTO Account (AccountID) VALUES (1)")));
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT LoginDateTime FROM Login")).toString(), QStringLiteral("2024-04-01 09:00:00"));
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT CompanyName FROM Company")).toString(), QStringLiteral("Sai Clinic"));
    Recordset dob = company.query(QStringLiteral("PRAGMA table_info(Voucher)"));
    while (dob.next()) {
        if (dob.text(QStringLiteral("name")) == QLatin1String("DOB")) {
            EXPECT_EQ(dob.text(QStringLiteral("type")), QStringLiteral("TEXT"));
        }
    }
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher")).toInt(), 3);

    // Group 56 under group 2, named as group 2 is named.
    Recordset g = company.query(QStringLiteral("SELECT * FROM AccountsGroup WHERE AccountsGroupID = 56"));
    ASSERT_TRUE(g.next());
    EXPECT_EQ(g.text(QStringLiteral("AccountsGroupName")), QStringLiteral("Patient"));
    EXPECT_EQ(g.integer(QStringLiteral("UnderGroupID")), 2);
    EXPECT_EQ(g.text(QStringLiteral("UnderGroup")), QStringLiteral("Current Assets"));
    EXPECT_EQ(g.text(QStringLiteral("PrimaryGroup")), QStringLiteral("N"));
    EXPECT_EQ(g.text(QStringLiteral("Tag")), QStringLiteral("N"));

    // One patient per OPD visit, mapped from the visit's columns.
    Recordset p = company.query(QStringLiteral("SELECT * FROM Patient ORDER BY PatientID"));
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.integer(QStringLiteral("PatientID")), 1);
    EXPECT_EQ(p.text(QStringLiteral("PatientID1")), QStringLiteral("P-1"));
    EXPECT_EQ(p.text(QStringLiteral("PatientName")), QStringLiteral("Ann O'Neil"));
    EXPECT_EQ(p.text(QStringLiteral("Mobile")), QStringLiteral("98"));
    EXPECT_EQ(p.text(QStringLiteral("BGroup")), QStringLiteral("B+"));
    EXPECT_EQ(p.text(QStringLiteral("EntryDate")), QStringLiteral("2024-05-02"));
    EXPECT_EQ(p.text(QStringLiteral("TransactionType")), QStringLiteral("OPD Entry"));
    EXPECT_TRUE(p.isNull(QStringLiteral("PatientNo")));
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.text(QStringLiteral("PatientName")), QStringLiteral("Ravi"));
    EXPECT_FALSE(p.next());
}

TEST_F(SchemaUpgradeTest, SecondRunChangesNothing) {
    makeOldFiles();
    UpgradeCompanyDatabase(company, reg, pkg);
    const QString c1 = dump(company), r1 = dump(reg), p1 = dump(pkg);
    UpgradeCompanyDatabase(company, reg, pkg);
    EXPECT_EQ(dump(company), c1);
    EXPECT_EQ(dump(reg), r1);
    EXPECT_EQ(dump(pkg), p1);
}

TEST_F(SchemaUpgradeTest, CurrentFilesPassThroughUnchanged) {
    makeCurrentFiles();
    company.exec(QStringLiteral("INSERT INTO Patient (PatientID, PatientName) VALUES (9, 'Kept')"));
    company.exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, SupplierID, PatientName) VALUES (1, 'OPD Entry', 4, 'Not copied')"));
    const QString c1 = dump(company), r1 = dump(reg), p1 = dump(pkg);
    UpgradeCompanyDatabase(company, reg, pkg);
    EXPECT_EQ(dump(company), c1);
    EXPECT_EQ(dump(reg), r1);
    EXPECT_EQ(dump(pkg), p1);
}

TEST_F(SchemaUpgradeTest, PatientGroupCases) {
    struct Case { const char* name; const char* setup; const char* wantName; };
    const Case cases[] = {
        {"no group 2: empty parent", "", "Patient"},
        {"group 56 under another name", "INSERT INTO AccountsGroup (AccountsGroupID, AccountsGroupName) VALUES (56, 'In-Patients')", "In-Patients"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome h;
        Database db = Database::open(h.file(QStringLiteral("x.mdb")), kUpgradeKey, true);
        db.exec(QStringLiteral("CREATE TABLE AccountsGroup (AccountsGroupID INTEGER, AccountsGroupName TEXT, PrimaryGroup TEXT, UnderGroupID INTEGER, UnderGroup TEXT, Tag TEXT)"));
        if (*c.setup) db.exec(QString::fromUtf8(c.setup));
        Database none;
        UpgradeCompanyDatabase(db, none, none); // shared files not open: passed over
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM AccountsGroup WHERE AccountsGroupID = 56")).toInt(), 1);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT AccountsGroupName FROM AccountsGroup WHERE AccountsGroupID = 56")).toString(),
                  QString::fromUtf8(c.wantName));
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM AccountsGroup WHERE AccountsGroupID = 56 "
                                           "AND UnderGroupID IS NULL AND UnderGroup IS NULL")).toInt(), 1);
    }
}

TEST_F(SchemaUpgradeTest, EmptyPatientTableIsFilledWhateverMadeIt) {
    makeOldFiles();
    company.exec(createTableSql(*catalogueTable(DbKind::Company, QStringLiteral("Patient"))));
    UpgradeCompanyDatabase(company, reg, pkg);
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT COUNT(*) FROM Patient")).toInt(), 2);
}

TEST_F(SchemaUpgradeTest, LoginAlreadyRenamedIsLeftAlone) {
    makeOldFiles();
    company.exec(QStringLiteral("ALTER TABLE Login ADD COLUMN LoginDateTime TEXT"));
    company.exec(QStringLiteral("UPDATE Login SET LoginDateTime = 'new'"));
    UpgradeCompanyDatabase(company, reg, pkg);
    EXPECT_TRUE(has(company, QStringLiteral("Login"), QStringLiteral("LoginTime")));
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT LoginDateTime FROM Login")).toString(), QStringLiteral("new"));
}

// A file that is not open is passed over; the open ones are brought up to date.
TEST_F(SchemaUpgradeTest, FilesNotOpenArePassedOverAndTheOpenOnesUpgraded) {
    makeOldFiles();
    reg.close();
    pkg.close();
    EXPECT_NO_THROW(UpgradeCompanyDatabase(company, reg, pkg));
    EXPECT_TRUE(company.tableExists(QStringLiteral("Diary")));
    EXPECT_FALSE(reg.isOpen());
    EXPECT_FALSE(pkg.isOpen());
}

// A change the engine refuses is reported, and the changes after it are still made and kept.
TEST_F(SchemaUpgradeTest, ARefusedChangeIsReportedAndTheOthersStay) {
    makeOldFiles();
    // A view of that name takes the place of the Diary table, which can then not be made.
    company.exec(QStringLiteral("CREATE VIEW Diary AS SELECT 1 AS x"));
    try {
        UpgradeCompanyDatabase(company, reg, pkg);
        ADD_FAILURE() << "the refused change went unreported";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Diary"))) << e.message().toStdString();
    }
    EXPECT_TRUE(company.tableExists(QStringLiteral("State")));
    EXPECT_TRUE(company.tableExists(QStringLiteral("Patient")));
    EXPECT_FALSE(company.inTransaction());
    EXPECT_TRUE(has(reg, QStringLiteral("Printing"), QStringLiteral("OM28")));
}

// The register and package files given are upgraded with the company.
TEST_F(SchemaUpgradeTest, RegisterAndPackageGoAlong) {
    makeOldFiles();
    UpgradeCompanyDatabase(company, reg, pkg);
    EXPECT_TRUE(has(reg, QStringLiteral("Printing"), QStringLiteral("OM28")));
    EXPECT_TRUE(pkg.tableExists(QStringLiteral("VideosLink")));
    EXPECT_TRUE(company.tableExists(QStringLiteral("Patient")));
}

// The clinic screens' lookups find their rows through an index, in new files and in upgraded ones.
TEST_F(SchemaUpgradeTest, ClinicLookupsUseIndexesInNewAndUpgradedFiles) {
    const char* const lookups[] = {
        "SELECT * FROM Patient WHERE Mobile = ?",
        "SELECT * FROM Patient WHERE PatientName = ?",
        "SELECT * FROM Patient WHERE PatientID1 = ?",
        "SELECT * FROM Appointment WHERE AppointmentDate = ?",
        "SELECT * FROM Reminder WHERE ReminderDate BETWEEN ? AND ?",
        "SELECT * FROM Items WHERE ItemID = ?",
        "SELECT * FROM Inventory WHERE ItemID = ? AND EntryDate <= ?",
        "SELECT * FROM Voucher WHERE TransactionType = ? AND EntryDate >= ?",
        "SELECT * FROM Inventory WHERE TransactionType = ? AND EntryDate BETWEEN ? AND ?",
    };
    // The OPD register reads a year in slip order straight off its index, with no sort of its own.
    const char* const inRegisterOrder =
        "SELECT * FROM Voucher WHERE TransactionType = ? AND EntryDate BETWEEN ? AND ? ORDER BY EntryDate, VchNo, VoucherID";
    makeCurrentFiles();
    for (const char* sql : lookups) EXPECT_TRUE(plan(company, sql).contains(QStringLiteral("USING INDEX"))) << "new: " << sql;
    EXPECT_FALSE(plan(company, inRegisterOrder).contains(QStringLiteral("TEMP B-TREE"))) << "new";

    company.close();
    makeOldFiles();
    // The old file lacks these tables (and the slip number): the upgrade makes them, then the indexes.
    company.execScript(QStringLiteral("ALTER TABLE Voucher ADD COLUMN VchNo INTEGER;"
                                      "CREATE TABLE Reminder (ReminderID INTEGER, ReminderDate TEXT);"
                                      "CREATE TABLE Items (ItemID INTEGER, ItemName TEXT);"
                                      "CREATE TABLE Inventory (VoucherID INTEGER, ItemID INTEGER, EntryDate TEXT, TransactionType TEXT,"
                                      " VchNo INTEGER, ON1 REAL);"));
    UpgradeCompanyDatabase(company, reg, pkg);
    for (const char* sql : lookups) EXPECT_TRUE(plan(company, sql).contains(QStringLiteral("USING INDEX"))) << "upgraded: " << sql;
    EXPECT_FALSE(plan(company, inRegisterOrder).contains(QStringLiteral("TEMP B-TREE"))) << "upgraded";
}

// The balances of the books (the trial balance's per-account sums, a balance as of a day) read an
// index alone, in new files and in files of the layout before it, which lose the narrower index it
// replaces.
TEST_F(SchemaUpgradeTest, BooksAndSearchesReadTheirIndexesInNewAndUpgradedFiles) {
    const char* const balances[] = {
        "SELECT AccountID, SUM(Amount1), SUM(CASE WHEN EntryDate >= ? THEN Amount1 END) FROM Ledger WHERE EntryDate < ?"
        " AND (ON5 = 0 OR ON5 IS NULL) AND IFNULL(TranType, '') NOT IN ('Stock Issue', 'Simple Payment') GROUP BY AccountID",
        "SELECT SUM(Amount1) FROM Ledger WHERE AccountID = ? AND (ON5 = 0 OR ON5 IS NULL) AND EntryDate < ?",
        "SELECT SUM(Amount1) FROM Ledger WHERE AccountID = ? AND ON5 = 1",
        // the day book cum cash book's count of its rows
        "SELECT SUM(MAX(c, d)), COUNT(*) FROM (SELECT SUM(DC = 'C' AND IFNULL(AccountID, 0) <> 1) AS c, SUM(DC = 'D'"
        " AND IFNULL(AccountID, 0) <> 1) AS d FROM Ledger WHERE EntryDate >= ? AND EntryDate < ? GROUP BY substr(EntryDate, 1, 10))",
        // an account's ledger lines, and the trial balance's days of a month begun
        "SELECT EntryDate, VoucherID, TranType, OT5, OM6, ShortNarration, AccountName, DC, Amount1 FROM Ledger WHERE AccountID = ?"
        " AND (ON5 = 0 OR ON5 IS NULL) AND EntryDate >= ? AND EntryDate < ? ORDER BY EntryDate, VoucherID",
        "SELECT AccountID, paise(Amount1) FROM Ledger WHERE EntryDate >= ? AND EntryDate < ? AND (ON5 = 0 OR ON5 IS NULL)"
        " AND IFNULL(TranType, '') NOT IN ('Stock Issue', 'Simple Payment')",
        // an account's cash and bank book, its amounts as typed
        "SELECT VoucherID, EntryDate, TranType, OT5, OM6, Amount, DC FROM Ledger WHERE AccountID = ? AND EntryDate >= ? AND EntryDate < ?"
        " ORDER BY EntryDate, VoucherID, rowid",
        // the accounts in list order, as the final accounts read them
        "SELECT AccountID, AccountName, city, AccountsGroupID, OpBal, DC, OpBal1 FROM Account ORDER BY AccountName COLLATE NOCASE, AccountID",
    };
    const char* const accountsInListOrder = balances[std::size(balances) - 1];
    // A visit's next OPD number, the day's highest of its series, goes straight to the day's entries of
    // the series (not through every visit of the series).
    const char* const nextOpdNo = "SELECT MAX(ON1) FROM Voucher WHERE TransactionType = ? AND EntryDate = ? AND SaleTypeID = ?";
    const QString toTheDay = QStringLiteral("(TransactionType=? AND EntryDate=? AND SaleTypeID=?)");
    const auto hasIndex = [](Database& db, const char* name) {
        return db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?"), {QString::fromUtf8(name)}).isValid();
    };
    makeCurrentFiles();
    UpgradeCompanyDatabase(company, reg, pkg);
    for (const char* sql : balances) EXPECT_TRUE(plan(company, sql).contains(QStringLiteral("COVERING INDEX"))) << "new: " << plan(company, sql).toStdString();
    EXPECT_FALSE(plan(company, accountsInListOrder).contains(QStringLiteral("TEMP B-TREE"))) << "new";
    EXPECT_TRUE(plan(company, nextOpdNo).contains(toTheDay)) << "new: " << plan(company, nextOpdNo).toStdString();

    // A file of the earlier layout: the narrow indexes, none over folded text.
    company.execScript(QStringLiteral("DROP INDEX ix_Ledger_AccountID_EntryDate_ON5_Amount1_TranType;"
                                      "CREATE INDEX ix_Ledger_AccountID_EntryDate ON Ledger (AccountID, EntryDate);"
                                      "DROP INDEX ix_Ledger_EntryDate_DC_AccountID_ON5_Amount1_TranType;"
                                      "CREATE INDEX ix_Ledger_EntryDate ON Ledger (EntryDate);"
                                      "CREATE INDEX ix_Ledger_EntryDate_DC_AccountID ON Ledger (EntryDate, DC, AccountID);"
                                      "DROP INDEX ix_Account_AccountName_nocase_AccountID_city_AccountsGroupID_OpBal_DC_OpBal1;"
                                      "CREATE INDEX ix_Account_AccountName_nocase_AccountID_city_AccountsGroupID_OpBal_DC"
                                      " ON Account (AccountName COLLATE NOCASE, AccountID, city, AccountsGroupID, OpBal, DC);"
                                      "DROP INDEX ix_Ledger_AccountID_EntryDate_VoucherID_ON5_DC_Amount1_TranType_OT5_OM6_ShortNarration_AccountName_Amount;"
                                      "CREATE INDEX ix_Ledger_AccountID_EntryDate_VoucherID_ON5_DC_Amount1_TranType_OT5_OM6_ShortNarration"
                                      " ON Ledger (AccountID, EntryDate, VoucherID, ON5, DC, Amount1, TranType, OT5, OM6, ShortNarration);"
                                      "DROP INDEX ix_Voucher_TransactionType_PatientName_namefold;"
                                      "DROP INDEX ix_Patient_PatientName_namefold;"
                                      "CREATE INDEX ix_Patient_PatientName_folded ON Patient (casefold(PatientName));"));
    UpgradeCompanyDatabase(company, reg, pkg);
    for (const char* sql : balances)
        EXPECT_TRUE(plan(company, sql).contains(QStringLiteral("COVERING INDEX"))) << "upgraded: " << plan(company, sql).toStdString();
    EXPECT_TRUE(hasIndex(company, "ix_Ledger_AccountID_EntryDate_ON5_Amount1_TranType"));
    EXPECT_FALSE(hasIndex(company, "ix_Ledger_AccountID_EntryDate"));
    EXPECT_FALSE(hasIndex(company, "ix_Ledger_EntryDate"));
    EXPECT_FALSE(hasIndex(company, "ix_Ledger_EntryDate_DC_AccountID"));
    EXPECT_TRUE(hasIndex(company, "ix_Account_AccountName_nocase_AccountID_city_AccountsGroupID_OpBal_DC_OpBal1"));
    EXPECT_FALSE(hasIndex(company, "ix_Account_AccountName_nocase_AccountID_city_AccountsGroupID_OpBal_DC"));
    EXPECT_FALSE(hasIndex(company, "ix_Ledger_AccountID_EntryDate_VoucherID_ON5_DC_Amount1_TranType_OT5_OM6_ShortNarration"));
    EXPECT_FALSE(plan(company, accountsInListOrder).contains(QStringLiteral("TEMP B-TREE"))) << "upgraded";
    EXPECT_TRUE(hasIndex(company, "ix_Voucher_TransactionType_PatientName_namefold"));
    // An earlier build's index over casefold() gives way to one over the names rule's fold.
    EXPECT_TRUE(hasIndex(company, "ix_Patient_PatientName_namefold"));
    EXPECT_FALSE(hasIndex(company, "ix_Patient_PatientName_folded"));

    // A file of the layout before the cash and bank book's amounts joined an account's ledger lines.
    company.execScript(QStringLiteral("DROP INDEX ix_Ledger_AccountID_EntryDate_VoucherID_ON5_DC_Amount1_TranType_OT5_OM6_ShortNarration_AccountName_Amount;"
                                      "CREATE INDEX ix_Ledger_AccountID_EntryDate_VoucherID_ON5_DC_Amount1_TranType_OT5_OM6_ShortNarration_AccountName"
                                      " ON Ledger (AccountID, EntryDate, VoucherID, ON5, DC, Amount1, TranType, OT5, OM6, ShortNarration, AccountName);"));
    UpgradeCompanyDatabase(company, reg, pkg);
    for (const char* sql : balances)
        EXPECT_TRUE(plan(company, sql).contains(QStringLiteral("COVERING INDEX"))) << "upgraded again: " << plan(company, sql).toStdString();
    EXPECT_FALSE(hasIndex(company, "ix_Ledger_AccountID_EntryDate_VoucherID_ON5_DC_Amount1_TranType_OT5_OM6_ShortNarration_AccountName"));

    // A file of the layouts before the OPD number's index, and before it went by the series' id, gains it.
    company.execScript(QStringLiteral("DROP INDEX ix_Voucher_TransactionType_EntryDate_SaleTypeID_ON1;"
                                      "DROP INDEX ix_Voucher_TransactionType_SaleTypeID_VchNo;"
                                      "CREATE INDEX ix_Voucher_TransactionType_EntryDate_SaleTypeName_ON1"
                                      " ON Voucher (TransactionType, EntryDate, SaleTypeName, ON1);"
                                      "CREATE INDEX ix_Voucher_TransactionType_SaleTypeName_VchNo ON Voucher (TransactionType, SaleTypeName, VchNo);"));
    UpgradeCompanyDatabase(company, reg, pkg);
    EXPECT_TRUE(plan(company, nextOpdNo).contains(toTheDay)) << "upgraded: " << plan(company, nextOpdNo).toStdString();
    EXPECT_FALSE(hasIndex(company, "ix_Voucher_TransactionType_EntryDate_SaleTypeName_ON1"));
    EXPECT_FALSE(hasIndex(company, "ix_Voucher_TransactionType_SaleTypeName_VchNo"));
}

// A file of the layout before month totals gets them, made from its lines; one holding a line no
// integer of paise holds is brought up to date without them and reads its lines.
TEST_F(SchemaUpgradeTest, MonthTotalsAreMadeFromTheLinesOfAnOlderFile) {
    makeCurrentFiles();
    dropMonthTotals(company);
    const struct { int account; const char* date; double amount; } lines[] = {
        {1, "2025-04-03", 10.10}, {2, "2025-04-03", -10.10}, {1, "2025-05-30", 2.5}, {2, "2025-06-01", -2.5}};
    for (const auto& l : lines)
        company.exec(QStringLiteral("INSERT INTO Ledger (AccountID, EntryDate, Amount1) VALUES (?, ?, ?)"), {l.account, QString::fromLatin1(l.date), l.amount});
    UpgradeCompanyDatabase(company, reg, pkg);
    ASSERT_TRUE(keepsMonthTotals(company));
    const auto months = [&] {
        QStringList out;
        Recordset rs = company.query(QStringLiteral("SELECT AccountID, Month, Book, Trial, Paise FROM LedgerMonth ORDER BY 1, 2"));
        while (rs.next()) out << QStringLiteral("%1 %2 %3 %4 %5").arg(rs.text(0), rs.text(1), rs.text(2), rs.text(3), rs.text(4));
        return out;
    };
    EXPECT_EQ(months(), (QStringList{"1 2025-04 0 1 1010", "1 2025-05 0 1 250", "2 2025-04 0 1 -1010", "2 2025-06 0 1 -250"}));

    // Totals of the layout before the groups and the typed figures are made again, with them.
    dropMonthTotals(company);
    company.exec(QStringLiteral("CREATE TABLE LedgerMonth (AccountID INTEGER NOT NULL, Month TEXT NOT NULL, Book INTEGER NOT NULL,"
                                " Trial INTEGER NOT NULL, Paise INTEGER NOT NULL, PRIMARY KEY (AccountID, Month, Book, Trial)) WITHOUT ROWID"));
    for (const char* t : {"LedgerMonth_add AFTER INSERT", "LedgerMonth_take AFTER DELETE", "LedgerMonth_move_out AFTER UPDATE",
                          "LedgerMonth_move_in AFTER UPDATE"})
        company.exec(QStringLiteral("CREATE TRIGGER %1 ON Ledger BEGIN SELECT 1; END").arg(QLatin1String(t)));
    company.exec(QStringLiteral("UPDATE Ledger SET Amount = abs(Amount1), DC = CASE WHEN Amount1 > 0 THEN 'D' ELSE 'C' END"));
    EXPECT_FALSE(keepsMonthTotals(company));
    UpgradeCompanyDatabase(company, reg, pkg);
    ASSERT_TRUE(keepsMonthTotals(company));
    EXPECT_EQ(months(), (QStringList{"1 2025-04 0 1 1010", "1 2025-05 0 1 250", "2 2025-04 0 1 -1010", "2 2025-06 0 1 -250"}));
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT SUM(Typed) FROM LedgerMonth WHERE AccountID = 1")).toLongLong(), 1260);

    dropMonthTotals(company);
    company.exec(QStringLiteral("INSERT INTO Ledger (AccountID, EntryDate, Amount1) VALUES (3, '2025-07-01', 1e17)"));
    EXPECT_NO_THROW(UpgradeCompanyDatabase(company, reg, pkg));
    EXPECT_FALSE(keepsMonthTotals(company));
}

// Once a file stands at the current layout, an open only reads it: another desk may be saving.
TEST_F(SchemaUpgradeTest, AnUpToDateFileIsOnlyReadAndAFailedOneIsTriedAgain) {
    makeOldFiles();
    company.exec(QStringLiteral("CREATE VIEW Diary AS SELECT 1 AS x"));
    EXPECT_THROW(UpgradeCompanyDatabase(company, reg, pkg), DbError);
    company.exec(QStringLiteral("DROP VIEW Diary"));
    UpgradeCompanyDatabase(company, reg, pkg);
    EXPECT_TRUE(company.tableExists(QStringLiteral("Diary")));

    // Other desks hold the write lock of every file: the open goes through without waiting.
    std::vector<Database> desks;
    for (Database* file : {&company, &reg, &pkg}) {
        desks.push_back(Database::open(file->path(), kUpgradeKey));
        desks.back().exec(QStringLiteral("BEGIN IMMEDIATE"));
        file->setBusyTimeout(100);
    }
    const QString c1 = dump(company);
    EXPECT_NO_THROW(UpgradeCompanyDatabase(company, reg, pkg));
    EXPECT_EQ(dump(company), c1);
    for (Database& d : desks) d.exec(QStringLiteral("ROLLBACK"));
}

// A key index the rows already break is left for the repairs and the file still opens; any other
// failure to make an index is reported, never passed over.
TEST_F(SchemaUpgradeTest, AnIndexTheRowsBreakIsLeftAndAnyOtherFailureReported) {
    makeOldFiles();
    company.exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType) VALUES (1, 'Payment')"));
    EXPECT_NO_THROW(UpgradeCompanyDatabase(company, reg, pkg));
    EXPECT_FALSE(company.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'ix_Voucher_VoucherID'")).isValid());
    EXPECT_TRUE(company.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'ix_Voucher_EntryDate'")).isValid());

    // A table standing under an index's name: the engine refuses the index, and the upgrade says so.
    company.exec(QStringLiteral("DROP INDEX ix_Voucher_EntryDate"));
    company.exec(QStringLiteral("CREATE TABLE ix_Voucher_EntryDate (x INTEGER)"));
    try {
        UpgradeCompanyDatabase(company, reg, pkg);
        ADD_FAILURE() << "the index that could not be made was passed over";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("ix_Voucher_EntryDate"))) << e.message().toStdString();
    }
}

// A file opened once that lost what the upgrade gives it (a row, a table, its patient register) is
// mended at its next open.
TEST_F(SchemaUpgradeTest, ADamagedUpToDateFileIsMendedAtItsOpen) {
    enum File { Company, Register, Package };
    struct Case {
        const char* name;
        File file;
        const char* damage;
        const char* check;  // 1 once mended
    };
    const Case cases[] = {
        {"group 56 deleted", Company, "DELETE FROM AccountsGroup WHERE AccountsGroupID = 56",
         "SELECT COUNT(*) FROM AccountsGroup WHERE AccountsGroupID = 56 AND AccountsGroupName = 'Patient' AND UnderGroupID = 2"},
        {"patient register emptied", Company, "DELETE FROM Patient",
         "SELECT COUNT(*) = 2 AND SUM(PatientName IN ('Ann', 'Ravi')) = 2 FROM Patient"},
        {"patient register dropped", Company, "DROP TABLE Patient", "SELECT COUNT(*) = 2 FROM Patient"},
        {"diary dropped", Company, "DROP TABLE Diary", "SELECT COUNT(*) FROM sqlite_master WHERE name = 'Diary'"},
        {"states dropped", Company, "DROP TABLE State", "SELECT COUNT(*) FROM sqlite_master WHERE name = 'State'"},
        {"wards dropped", Company, "DROP TABLE Ward", "SELECT COUNT(*) FROM sqlite_master WHERE name = 'Ward'"},
        {"beds dropped", Company, "DROP TABLE Bed", "SELECT COUNT(*) FROM sqlite_master WHERE name = 'Bed'"},
        {"appointments dropped", Company, "DROP TABLE Appointment", "SELECT COUNT(*) FROM sqlite_master WHERE name = 'Appointment'"},
        {"old warnings back", Company, "CREATE TABLE Warning (WarningID INTEGER, Msg TEXT); INSERT INTO Warning VALUES (1, 'old')",
         "SELECT COUNT(*) = 0 FROM sqlite_master WHERE name = 'Warning'"},
        {"video links dropped", Package, "DROP TABLE VideosLink", "SELECT COUNT(*) FROM sqlite_master WHERE name = 'VideosLink'"},
        {"vendor secret dropped", Register, "DROP TABLE VendorSecret", "SELECT COUNT(*) FROM sqlite_master WHERE name = 'VendorSecret'"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TempHome where;
        Database& db = stampedFile(where, k.file);
        const auto mended = [&] {
            try {
                return db.scalar(QString::fromLatin1(k.check)).toInt() == 1;
            } catch (const DbError&) {
                return false;  // the table is not there
            }
        };
        db.execScript(QString::fromLatin1(k.damage));
        ASSERT_FALSE(mended());
        EXPECT_NO_THROW(UpgradeCompanyDatabase(company, reg, pkg));
        EXPECT_TRUE(mended());
        EXPECT_FALSE(db.inTransaction());
        company.close();
        reg.close();
        pkg.close();
    }
}

// An up-to-date file that needs no repair is only read at its open: nothing is written, and no
// write lock is asked for, so another desk's save never holds up the open. An empty patient register
// with no visit to fill it from needs nothing, nor one that has rows while visits lack theirs.
TEST_F(SchemaUpgradeTest, ASoundUpToDateFileIsOnlyRead) {
    struct Case {
        const char* name;
        const char* setup;  // before the first open
        const char* after;  // after it
    };
    const Case cases[] = {
        {"new company", "", ""},
        {"payments only, no register", "INSERT INTO Voucher (VoucherID, TransactionType) VALUES (1, 'Payment')", ""},
        {"register with rows, a visit it lacks", "",
         "INSERT INTO Patient (PatientID, PatientName) VALUES (9, 'Kept');"
         "INSERT INTO Voucher (VoucherID, TransactionType, SupplierID) VALUES (5, 'OPD Entry', 4)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TempHome where;
        makeCurrentFiles(where);
        company.execScript(QString::fromLatin1(k.setup));
        UpgradeCompanyDatabase(company, reg, pkg);
        company.execScript(QString::fromLatin1(k.after));
        const QString c1 = dump(company), r1 = dump(reg), p1 = dump(pkg);

        // Another desk sees no change made to any file.
        std::vector<Database> desks;
        std::vector<qint64> versions;
        for (Database* file : {&company, &reg, &pkg}) {
            desks.push_back(Database::open(file->path(), kUpgradeKey));
            versions.push_back(desks.back().scalar(QStringLiteral("PRAGMA data_version")).toLongLong());
        }
        UpgradeCompanyDatabase(company, reg, pkg);
        for (std::size_t i = 0; i < desks.size(); ++i)
            EXPECT_EQ(desks[i].scalar(QStringLiteral("PRAGMA data_version")).toLongLong(), versions[i]) << i;

        // While those desks hold the write lock of every file, the open goes through all the same.
        for (Database& d : desks) d.exec(QStringLiteral("BEGIN IMMEDIATE"));
        for (Database* file : {&company, &reg, &pkg}) file->setBusyTimeout(100);
        EXPECT_NO_THROW(UpgradeCompanyDatabase(company, reg, pkg));
        for (Database& d : desks) d.exec(QStringLiteral("ROLLBACK"));
        EXPECT_EQ(dump(company), c1);
        EXPECT_EQ(dump(reg), r1);
        EXPECT_EQ(dump(pkg), p1);
        desks.clear();
        company.close();
        reg.close();
        pkg.close();
    }
}

// Whatever a file lost after its first open, the next open gives back (and takes away what it should
// not hold): the loss moved the file's schema counter past its stamp. The file is stamped again.
TEST_F(SchemaUpgradeTest, WhatAFileLostAfterItsFirstOpenComesBackAtTheNext) {
    enum File { Company, Register, Package };
    struct Case {
        const char* name;
        File file;
        std::function<void(Database&)> damage;
        std::function<bool(Database&)> mended;
    };
    const auto column = [](const char* table, const char* name) {
        return [=](Database& db) { return has(db, QString::fromLatin1(table), QString::fromLatin1(name)); };
    };
    const auto index = [](const char* name) {
        return [=](Database& db) {
            return db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?"), {QString::fromLatin1(name)}).isValid();
        };
    };
    const Case cases[] = {
        {"voucher without OM15", Company, [](Database& db) { db.rebuildTable(QStringLiteral("Voucher"), {QStringLiteral("OM15")}); },
         column("Voucher", "OM15")},
        {"account without Status", Company, [](Database& db) { db.rebuildTable(QStringLiteral("Account"), {QStringLiteral("Status")}); },
         column("Account", "Status")},
        {"account with EntryDate again", Company, [](Database& db) { db.exec(QStringLiteral("ALTER TABLE Account ADD COLUMN EntryDate TEXT")); },
         [](Database& db) { return !has(db, QStringLiteral("Account"), QStringLiteral("EntryDate")); }},
        {"a lookup index dropped", Company, [](Database& db) { db.exec(QStringLiteral("DROP INDEX ix_Voucher_EntryDate")); },
         index("ix_Voucher_EntryDate")},
        {"printing without T75", Register, [](Database& db) { db.rebuildTable(QStringLiteral("Printing"), {QStringLiteral("T75")}); },
         column("Printing", "T75")},
        {"develop without VideoLink", Package,
         [](Database& db) { db.rebuildTable(QStringLiteral("Develop"), {QStringLiteral("VideoLink")}); }, column("Develop", "VideoLink")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TempHome where;
        Database& db = stampedFile(where, k.file);
        k.damage(db);
        ASSERT_FALSE(k.mended(db));
        EXPECT_NO_THROW(UpgradeCompanyDatabase(company, reg, pkg));
        EXPECT_TRUE(k.mended(db));
        for (Database* f : {&company, &reg, &pkg}) {
            EXPECT_EQ(f->scalar(QStringLiteral("PRAGMA user_version")).toInt(), kLayoutVersion);
            EXPECT_EQ(f->scalar(QStringLiteral("SELECT SchemaVersion FROM LayoutStamp")), f->scalar(QStringLiteral("PRAGMA schema_version")));
        }
        company.close();
        reg.close();
        pkg.close();
    }
}

// A file made when text was ordered by bytes: the open remakes its tables under the case-blind
// rule and keeps everything it held (rows, indexes, a key its rows would break under the new order,
// the month totals' triggers, the counter's place); the next open only reads it.
TEST_F(SchemaUpgradeTest, AFileOfByteOrderedTextFollowsTheRuleWithAllItHeld) {
    makeCurrentFiles();
    const QStringList names = {"Bina", "asha", "IPD Charges", "Interest Paid", "Asha"};
    for (int i = 0; i < names.size(); ++i)
        company.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (?, ?, 99)"), {1001 + i, names[i]});
    company.exec(QStringLiteral("INSERT INTO Ledger (VoucherID, AccountID, EntryDate, Amount1) VALUES (1, 1001, '2025-04-03', 10)"));
    for (const char* t : {"one", "two", "three"}) pkg.exec(QStringLiteral("INSERT INTO VideosLink (Title) VALUES (?)"), {QString::fromLatin1(t)});
    pkg.exec(QStringLiteral("DELETE FROM VideosLink WHERE id = 3"));
    toByteOrder(company, DbKind::Company);
    toByteOrder(reg, DbKind::Register);
    toByteOrder(pkg, DbKind::Package);
    // A key of the file's own over names that differ only by case.
    company.exec(QStringLiteral("CREATE UNIQUE INDEX ix_own_names ON Account (AccountsGroupID, AccountName)"));
    ASSERT_FALSE(byteOrderColumns(company, DbKind::Company).isEmpty());
    ASSERT_TRUE(keepsMonthTotals(company));

    UpgradeCompanyDatabase(company, reg, pkg);
    EXPECT_EQ(byteOrderColumns(company, DbKind::Company), QStringList());
    EXPECT_EQ(byteOrderColumns(reg, DbKind::Register), QStringList());
    EXPECT_EQ(byteOrderColumns(pkg, DbKind::Package), QStringList());

    const auto list = [&](const char* sql) {
        QStringList out;
        Recordset rs = company.query(QString::fromLatin1(sql));
        while (rs.next()) out << rs.text(0);
        return out;
    };
    EXPECT_EQ(list("SELECT AccountName FROM Account WHERE AccountsGroupID = 99 ORDER BY AccountName, AccountID"),
              (QStringList{"asha", "Asha", "Bina", "Interest Paid", "IPD Charges"}));
    EXPECT_EQ(list("SELECT COUNT(*) FROM Account WHERE AccountName = 'BINA'"), QStringList{"1"});
    // The file's own key still stands, as it held before.
    EXPECT_FALSE(company.tryExec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (1009, 'Bina', 99)")));
    EXPECT_TRUE(company.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'ix_own_names'")).isValid());
    // The month totals follow a new line; the counter goes on past the row deleted before.
    ASSERT_TRUE(keepsMonthTotals(company));
    company.exec(QStringLiteral("INSERT INTO Ledger (VoucherID, AccountID, EntryDate, Amount1) VALUES (2, 1001, '2025-04-09', 5)"));
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT SUM(Paise) FROM LedgerMonth WHERE AccountID = 1001")).toLongLong(), 1500);
    pkg.exec(QStringLiteral("INSERT INTO VideosLink (Title) VALUES ('four')"));
    EXPECT_EQ(pkg.scalar(QStringLiteral("SELECT id FROM VideosLink WHERE Title = 'four'")).toInt(), 4);
    // The lists and look-ups still read their indexes.
    EXPECT_TRUE(plan(company, "SELECT * FROM Voucher WHERE TransactionType = ? AND EntryDate >= ?").contains(QStringLiteral("USING INDEX")));
    EXPECT_FALSE(plan(company, "SELECT AccountID, AccountName FROM Account ORDER BY AccountName COLLATE NOCASE, AccountID")
                     .contains(QStringLiteral("TEMP B-TREE")));

    // Once under the rule, an open writes nothing.
    Database desk = Database::open(company.path(), kUpgradeKey);
    const qint64 version = desk.scalar(QStringLiteral("PRAGMA data_version")).toLongLong();
    UpgradeCompanyDatabase(company, reg, pkg);
    EXPECT_EQ(desk.scalar(QStringLiteral("PRAGMA data_version")).toLongLong(), version);
}

// The files no company opening upgrades are brought under the rule on their own.
TEST_F(SchemaUpgradeTest, SharedFilesOfByteOrderedTextFollowTheRule) {
    for (const DbKind kind : {DbKind::Sms, DbKind::WhatsApp, DbKind::Info}) {
        SCOPED_TRACE(static_cast<int>(kind));
        TempHome where;
        const QString path = where.file(QStringLiteral("shared.mdb"));
        createDatabase(path, kUpgradeKey, kind);
        Database db = Database::open(path, kUpgradeKey);
        const TableDef& first = catalogueTables(kind).front();
        const QString table = Database::quoteIdentifier(first.name);
        QString textColumn;
        for (const ColumnDef& c : first.columns)
            if (c.kind == ColumnKind::Text && textColumn.isEmpty()) textColumn = Database::quoteIdentifier(c.name);
        for (const char* v : {"b", "A", "a"})
            db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, textColumn), {QString::fromLatin1(v)});
        toByteOrder(db, kind);
        ASSERT_FALSE(byteOrderColumns(db, kind).isEmpty());

        UpgradeSharedDatabase(db, kind);
        EXPECT_EQ(byteOrderColumns(db, kind), QStringList());
        Recordset rs = db.query(QStringLiteral("SELECT %2 FROM %1 ORDER BY %2, rowid").arg(table, textColumn));
        QStringList order;
        while (rs.next()) order << rs.text(0);
        EXPECT_EQ(order, (QStringList{"A", "a", "b"}));
    }
}

// Another desk holds the write lock of one of the files while an older company is opened: the
// opening waits once for all its changes, not once a change, keeps the window going meanwhile, then
// says in its own words what holds it up. The company is left as it was; once the lock is released
// the next opening brings everything up to date.
TEST_F(SchemaUpgradeTest, AnOlderFileUnderAnotherDesksLockWaitsOnceThenSaysSo) {
    enum File { Company, Register, Package };
    for (const File held : {Company, Register, Package}) {
        SCOPED_TRACE(held);
        TempHome where;
        makeOldFiles(where);
        Database* files[] = {&company, &reg, &pkg};
        for (Database* f : files) f->setBusyTimeout(100);  // a save waits 600 ms
        Database desk = Database::open(files[held]->path(), kUpgradeKey);
        desk.exec(QStringLiteral("BEGIN IMMEDIATE"));
        const QString before = dump(company), heldBefore = dump(*files[held]);

        int pulses = 0;
        QElapsedTimer waited;
        waited.start();
        try {
            UpgradeCompanyDatabase(company, reg, pkg, [&] { ++pulses; });
            ADD_FAILURE() << "the opening went through a held file";
        } catch (const DbError& e) {
            EXPECT_EQ(e.code(), 5);
            EXPECT_EQ(e.message(), QStringLiteral("Another desk is opening this company or bringing it up to date, and did not "
                                                  "finish in time. Try again in a moment."));
        }
        // One wait of 600 ms; a wait for each of the twenty-odd changes due would take well over 10 s.
        EXPECT_LT(waited.elapsed(), 5000);
        EXPECT_GT(pulses, 0);
        EXPECT_EQ(dump(company), before);
        EXPECT_EQ(dump(*files[held]), heldBefore);
        for (Database* f : files) EXPECT_FALSE(f->inTransaction());

        desk.exec(QStringLiteral("ROLLBACK"));
        EXPECT_NO_THROW(UpgradeCompanyDatabase(company, reg, pkg));
        EXPECT_TRUE(company.tableExists(QStringLiteral("Diary")));
        EXPECT_TRUE(has(company, QStringLiteral("Login"), QStringLiteral("LoginDateTime")));
        EXPECT_TRUE(has(reg, QStringLiteral("Printing"), QStringLiteral("OM28")));
        EXPECT_TRUE(pkg.tableExists(QStringLiteral("VideosLink")));
        desk.close();
        company.close();
        reg.close();
        pkg.close();
    }
}

// The register and package files are brought up to date apart from the company: while the company's
// tables are remade, another desk (opening another company) can write both.
TEST_F(SchemaUpgradeTest, TheSharedFilesAreNotHeldWhileTheCompanyIsRemade) {
    makeOldFiles();
    std::vector<Database> desks;
    for (Database* shared : {&reg, &pkg}) {
        desks.push_back(Database::open(shared->path(), kUpgradeKey));
        desks.back().setBusyTimeout(10);
    }
    int during = 0, refused = 0;
    UpgradeCompanyDatabase(company, reg, pkg, [&] {
        if (!company.inTransaction()) return;
        ++during;
        for (Database& d : desks) {
            if (!d.tryExec(QStringLiteral("BEGIN IMMEDIATE"))) ++refused;
            else d.exec(QStringLiteral("ROLLBACK"));
        }
    });
    EXPECT_GT(during, 0);
    EXPECT_EQ(refused, 0);
    EXPECT_TRUE(has(reg, QStringLiteral("Printing"), QStringLiteral("OM28")));
    EXPECT_TRUE(pkg.tableExists(QStringLiteral("VideosLink")));
}

// A column whose declared type holds text as the engine reads the type (CHAR, CLOB or TEXT in it, INT
// not), however the file spelled it, comes under the rule; a number's column is left as it is.
TEST_F(SchemaUpgradeTest, EveryDeclaredTypeThatHoldsTextComesUnderTheRule) {
    for (const char* type : {"VARCHAR(40)", "nchar(10)", "CLOB", "Character Varying(5)", "text", "NATIVE CHARACTER(70)"}) {
        SCOPED_TRACE(type);
        TempHome where;
        makeCurrentFiles(where);
        company.execScript(QStringLiteral("DROP TABLE Diary; CREATE TABLE Diary (Date REAL, Diary %1, T1 BIGINT, T2 TEXT COLLATE NOCASE);"
                                          "INSERT INTO Diary (Diary, T1) VALUES ('asha', 7);")
                               .arg(QLatin1String(type)));
        ASSERT_EQ(byteOrderColumns(company, DbKind::Company), QStringList{QStringLiteral("Diary.Diary")});
        UpgradeCompanyDatabase(company, reg, pkg);
        EXPECT_EQ(byteOrderColumns(company, DbKind::Company), QStringList());
        EXPECT_EQ(company.scalar(QStringLiteral("SELECT COUNT(*) FROM Diary WHERE Diary = 'ASHA' AND T1 = 7")).toInt(), 1);
    }
}

// A file made before text was ordered without regard to case, whose tables have constraints of their
// own: the remade tables keep every column's DEFAULT, NOT NULL, UNIQUE and CHECK and the table's own
// keys and checks, now under the rule.
TEST_F(SchemaUpgradeTest, TheRuleKeepsATablesOwnConstraints) {
    makeCurrentFiles();
    company.execScript(QStringLiteral(
        "DROP TABLE Account;"
        "CREATE TABLE Account (AccountID INTEGER PRIMARY KEY, AccountName TEXT NOT NULL UNIQUE,"
        " AccountsGroupID INTEGER CHECK (AccountsGroupID > 0), city TEXT DEFAULT 'Pune' CHECK (length(city) > 1),"
        " PrintName TEXT, OpBal REAL DEFAULT 0, UNIQUE (PrintName, AccountsGroupID), CHECK (PrintName <> AccountName));"
        "INSERT INTO Account (AccountID, AccountName, AccountsGroupID, city, PrintName) VALUES (1, 'Asha', 99, 'Delhi', 'A-1');"
        "INSERT INTO Account (AccountID, AccountName, AccountsGroupID, city, PrintName) VALUES (2, 'Bina', 99, 'Agra', 'B-1');"));
    ASSERT_FALSE(byteOrderColumns(company, DbKind::Company).isEmpty());
    UpgradeCompanyDatabase(company, reg, pkg);
    EXPECT_EQ(byteOrderColumns(company, DbKind::Company), QStringList());
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT group_concat(AccountName || '/' || city || '/' || PrintName, ' ') FROM Account")).toString(),
              QStringLiteral("Asha/Delhi/A-1 Bina/Agra/B-1"));

    const struct {
        const char* name;
        const char* insert;
        bool taken;
    } cases[] = {
        {"a name already there, in other letters", "INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (3, 'ASHA', 99)", false},
        {"no name", "INSERT INTO Account (AccountID, AccountsGroupID) VALUES (4, 99)", false},
        {"a group that breaks its check", "INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (5, 'Cara', 0)", false},
        {"a city that breaks its check", "INSERT INTO Account (AccountID, AccountName, AccountsGroupID, city) VALUES (6, 'Cara', 9, 'X')", false},
        {"a print name taken in the group", "INSERT INTO Account (AccountID, AccountName, AccountsGroupID, PrintName) VALUES (7, 'Cara', 99, 'a-1')", false},
        {"a print name like the name", "INSERT INTO Account (AccountID, AccountName, AccountsGroupID, PrintName) VALUES (8, 'Cara', 9, 'Cara')", false},
        {"a sound account", "INSERT INTO Account (AccountID, AccountName, AccountsGroupID, PrintName) VALUES (9, 'Cara', 99, 'C-1')", true},
    };
    for (const auto& c : cases) EXPECT_EQ(company.tryExec(QString::fromLatin1(c.insert)), c.taken) << c.name;
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT city FROM Account WHERE AccountID = 9")).toString(), QStringLiteral("Pune"));
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT OpBal FROM Account WHERE AccountID = 9")).toDouble(), 0.0);
    EXPECT_FALSE(company.scalar(QStringLiteral("SELECT OpBal FROM Account WHERE AccountID = 9")).isNull());
}

// A key of the file's own that is partial, has an expression for a term, or is written on its table,
// whose rows differ only by case: it keeps the order it had, so the file opens with every row and
// still takes a row the key took before (and refuses one it refused).
TEST_F(SchemaUpgradeTest, AKeyOfTheFilesOwnWhoseRowsDifferOnlyByCaseKeepsItsOrder) {
    const struct {
        const char* name;
        const char* setup;   // on the file in byte order
        const char* taken;   // a row the key took before
        const char* refused; // a row it refused
    } cases[] = {
        {"partial unique index",
         "CREATE UNIQUE INDEX ix_own ON Account (AccountName) WHERE AccountsGroupID = 99;"
         "INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (1001, 'Asha', 99), (1002, 'asha', 99);",
         "INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (1003, 'ASHA', 99)",
         "INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (1004, 'asha', 99)"},
        {"partial unique index on a text condition",
         "CREATE UNIQUE INDEX ix_own ON Account (AccountName) WHERE city = 'Pune';"
         "INSERT INTO Account (AccountID, AccountName, city) VALUES (1001, 'Asha', 'Pune'), (1002, 'Asha', 'pune');",
         "INSERT INTO Account (AccountID, AccountName, city) VALUES (1003, 'Asha', 'PUNE')",
         "INSERT INTO Account (AccountID, AccountName, city) VALUES (1004, 'Asha', 'Pune')"},
        {"unique index with an expression term",
         "CREATE UNIQUE INDEX ix_own ON Account (AccountName, abs(AccountsGroupID));"
         "INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (1001, 'Asha', 99), (1002, 'asha', -99);",
         "INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (1003, 'ASHA', 99)",
         "INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (1004, 'asha', 99)"},
        {"unique column and key written on the table",
         "DROP TABLE Diary;"
         "CREATE TABLE Diary (Date TEXT, Diary TEXT, T1 TEXT CONSTRAINT one UNIQUE ON CONFLICT ABORT, T2 TEXT, T3 TEXT, UNIQUE (T2, T3));"
         "INSERT INTO Diary (T1, T2, T3) VALUES ('Asha', 'a', 'x'), ('asha', 'A', 'x');",
         "INSERT INTO Diary (T1, T2, T3) VALUES ('ASHA', 'a', 'X')",
         "INSERT INTO Diary (T1, T2, T3) VALUES ('asha', 'b', 'y')"},
        {"text key of the table",
         "DROP TABLE Diary;"
         "CREATE TABLE Diary (Date TEXT, Diary TEXT PRIMARY KEY DESC, T1 TEXT);"
         "INSERT INTO Diary (Diary) VALUES ('Asha'), ('asha');",
         "INSERT INTO Diary (Diary) VALUES ('ASHA')", "INSERT INTO Diary (Diary) VALUES ('asha')"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempHome where;
        makeCurrentFiles(where);
        toByteOrder(company, DbKind::Company);
        company.execScript(QString::fromLatin1(c.setup));
        const QString table = QString::fromLatin1(c.taken).section(QLatin1Char(' '), 2, 2);
        const int rows = company.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();

        EXPECT_NO_THROW(UpgradeCompanyDatabase(company, reg, pkg));
        EXPECT_EQ(byteOrderColumns(company, DbKind::Company), QStringList());
        EXPECT_EQ(company.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(), rows);
        EXPECT_TRUE(company.tryExec(QString::fromLatin1(c.taken)));
        EXPECT_FALSE(company.tryExec(QString::fromLatin1(c.refused)));
        company.close();
        reg.close();
        pkg.close();
    }
}

// A file from before deletes let go of the ids they freed: at its first open under this layout the
// links that name no row any more are emptied (a consultation's visit, an appointment's doctor, a
// log-in's user), those that name a row are kept, and the names beside them stay.
TEST_F(SchemaUpgradeTest, AnOlderFileLetsGoOfTheIdsOfRowsDeletedBefore) {
    makeCurrentFiles();
    company.exec(QStringLiteral("DROP TABLE %1").arg(kFirstOpeningTable));  // never opened here
    company.rebuildTable(QStringLiteral("Account"), {QStringLiteral("LastYearID")});
    company.execScript(QStringLiteral(
        "INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (900, 'Dr. Rao', 55);"
        "INSERT INTO Appointment (AppointmentID, PatientName, DoctorID, DoctorName) VALUES (1, 'Asha', 900, 'Dr. Rao'), (2, 'Meena', 901, 'Dr. Kaur');"
        "INSERT INTO Voucher (VoucherID, TransactionType, StockID, PatientName) VALUES (5, 'Patient Entry', 6, 'Asha'), (7, 'OPD Entry', 5, 'Ravi'),"
        " (8, 'Patient Entry', 7, 'Ravi');"
        "INSERT INTO Login (LoginNo, UserID) VALUES (1, 44);"));
    UpgradeCompanyDatabase(company, reg, pkg);
    EXPECT_TRUE(has(company, QStringLiteral("Account"), QStringLiteral("LastYearID")));
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT group_concat(IFNULL(DoctorID, '-') || ' ' || DoctorName, ',') FROM Appointment")).toString(),
              QStringLiteral("900 Dr. Rao,- Dr. Kaur"));
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT group_concat(VoucherID || ':' || StockID, ',') FROM Voucher")).toString(),
              QStringLiteral("5:0,7:5,8:7"));
    EXPECT_TRUE(company.scalar(QStringLiteral("SELECT UserID FROM Login")).isNull());
}

// Documents of an older file that name their doctor without an id take the id of the one doctor of
// that name once, as the file is brought up to date, whether or not a roll-over from the company
// list gave its accounts the stamp column before that first opening. A name it could not place (no
// doctor of it, or two) stays unplaced at later opens, when a new doctor may bear it or a twin's
// rename leave one: the opening recorded itself.
TEST_F(SchemaUpgradeTest, AnOlderFilesDocumentsTakeTheirDoctorsIdOnce) {
    for (const bool stampedByRollOver : {false, true}) {
        SCOPED_TRACE(stampedByRollOver ? "stamp column added by a roll-over" : "no stamp column");
        TempHome where;
        makeCurrentFiles(where);
        // An older file's accounts keep no stamp of their making, and the file no record of an opening here.
        const QString trigger =
            company.scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND sql LIKE '%MadeStamp%'")).toString();
        company.exec(QStringLiteral("DROP TRIGGER %1").arg(Database::quoteIdentifier(trigger)));
        company.exec(QStringLiteral("DROP TABLE %1").arg(kFirstOpeningTable));
        company.rebuildTable(QStringLiteral("Account"), {kMadeStampColumn, kLastYearStampColumn});
        if (stampedByRollOver) company.exec(QStringLiteral("ALTER TABLE Account ADD COLUMN %1 INTEGER").arg(kMadeStampColumn));
        company.execScript(QStringLiteral(
            "INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (900, 'Dr. Rao', 55), (901, 'Dr. Roy', 55), (902, 'Dr. Roy', 55);"
            "INSERT INTO Voucher (VoucherID, TransactionType, DoctorName) VALUES (1, 'OPD Entry', 'dr. rao'), (2, 'OPD Entry', 'Dr. Roy'),"
            " (3, 'OPD Entry', 'Dr. Sen');"));
        const auto doctors = [&] {
            return company.scalar(QStringLiteral("SELECT group_concat(VoucherID || ':' || IFNULL(NULLIF(DoctorID, 0), '-'), ',') FROM Voucher"))
                .toString();
        };
        UpgradeCompanyDatabase(company, reg, pkg);
        EXPECT_EQ(doctors(), QStringLiteral("1:900,2:-,3:-"));
        EXPECT_TRUE(company.tableExists(kFirstOpeningTable));
        company.exec(QStringLiteral("UPDATE Account SET AccountName = 'Dr. Roy Jr' WHERE AccountID = 902"));
        company.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (903, 'Dr. Sen', 55)"));
        UpgradeCompanyDatabase(company, reg, pkg);
        EXPECT_EQ(doctors(), QStringLiteral("1:900,2:-,3:-"));
        company.close();
        reg.close();
        pkg.close();
    }
}

// An older file takes the rows' stamps at its opening: its rows keep none until saved again, and are
// held as they are; a row inserted afterwards by any writer carries one, so a deleted top id given to a
// new row is told apart from the row a screen held.
TEST_F(SchemaUpgradeTest, AnOlderFileTakesTheRowStampsItsSavesCompare) {
    makeOldFiles();
    UpgradeCompanyDatabase(company, reg, pkg);
    for (const QString& t : stampedTables(DbKind::Company)) {
        if (!company.tableExists(t)) continue;
        EXPECT_TRUE(has(company, t, kRowStamp)) << t.toStdString();
        EXPECT_TRUE(hasStampTrigger(company, t)) << t.toStdString();
    }
    const HeldRow old = heldRow(company, kVoucherRows, 3);
    EXPECT_TRUE(old.stamp.isNull());
    {
        Transaction t(company);
        EXPECT_NO_THROW(requireHeld(company, kVoucherRows, old, RowUse::Save));
    }
    company.exec(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = 3"));
    company.exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType) VALUES (3, 'Payment')"));
    company.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName) VALUES (2, 'Dr. Mehta Lab')"));
    EXPECT_FALSE(heldRow(company, kVoucherRows, 3).stamp.isNull());
    EXPECT_FALSE(heldRow(company, kAccountRows, 2).stamp.isNull());
    Transaction t(company);
    EXPECT_THROW(requireHeld(company, kVoucherRows, old, RowUse::Save), RowChangedElsewhere);
}

// An older file whose owner added a view over a remade table, or a trigger on another table that
// writes it: its tables are remade under the rule all the same, in one transaction, and the view
// and the trigger go on working on the remade table.
TEST_F(SchemaUpgradeTest, AViewOrATriggerOfTheFilesOwnNamingARemadeTableStaysAndWorks) {
    const struct {
        const char* name;
        const char* own;
    } cases[] = {
        {"a view", "CREATE VIEW own_v AS SELECT AccountID, AccountName FROM Account"},
        {"a trigger on another table", "CREATE TRIGGER own_t AFTER INSERT ON Voucher BEGIN"
                                       " UPDATE Account SET city = 'Seen' WHERE AccountID = NEW.AccountID; END"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        TempHome where;
        makeCurrentFiles(where);
        company.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (1001, 'Asha', 99)"));
        toByteOrder(company, DbKind::Company);
        company.exec(QString::fromLatin1(k.own));
        ASSERT_FALSE(byteOrderColumns(company, DbKind::Company).isEmpty());

        EXPECT_NO_THROW(UpgradeCompanyDatabase(company, reg, pkg));
        EXPECT_EQ(byteOrderColumns(company, DbKind::Company), QStringList());
        EXPECT_EQ(company.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('own_v', 'own_t')")).toInt(), 1);
        if (company.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'own_v'")).isValid())
            EXPECT_EQ(company.scalar(QStringLiteral("SELECT AccountName FROM own_v WHERE AccountID = 1001")).toString(), QStringLiteral("Asha"));
        else {
            company.exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, AccountID) VALUES (1, 'Payment', 1001)"));
            EXPECT_EQ(company.scalar(QStringLiteral("SELECT city FROM Account WHERE AccountID = 1001")).toString(), QStringLiteral("Seen"));
        }
        // The engine's own checks hold again for what comes after.
        EXPECT_EQ(company.scalar(QStringLiteral("PRAGMA legacy_alter_table")).toInt(), 0);
        EXPECT_EQ(company.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        // The next open finds nothing to do.
        EXPECT_NO_THROW(UpgradeCompanyDatabase(company, reg, pkg));
        company.close();
        reg.close();
        pkg.close();
    }
}

// An older company whose Login keeps the login's time as LoginTime, with the clinic's own trigger,
// index and view on it and a trigger on Account reading it: the opening renames the column in every
// one of them, so logins and new accounts work after it. A trigger naming a column the opening takes
// away, or a view that never read, is set aside, with a line in the log that keeps its text.
TEST_F(SchemaUpgradeTest, TheClinicsOwnTriggersAndViewsFollowARenamedColumn) {
    makeCurrentFiles();
    company.rebuildTable(QStringLiteral("Login"), {}, {{QStringLiteral("LoginDateTime"), QStringLiteral("LoginTime")}});
    company.execScript(QStringLiteral(
        "CREATE TABLE LoginAudit (LoginNo INTEGER, At TEXT);"
        "CREATE TRIGGER clinic_login AFTER INSERT ON Login BEGIN INSERT INTO LoginAudit VALUES (NEW.LoginNo, NEW.LoginTime); END;"
        "CREATE INDEX clinic_login_time ON Login (LoginTime);"
        "CREATE VIEW clinic_last_login AS SELECT UserID, MAX(LoginTime) AS Last FROM Login GROUP BY UserID;"
        "CREATE TRIGGER clinic_account AFTER INSERT ON Account BEGIN"
        "  UPDATE Account SET city = (SELECT MAX(LoginTime) FROM Login) WHERE AccountID = NEW.AccountID; END;"
        "ALTER TABLE Account ADD COLUMN EntryDate TEXT;"
        "CREATE TRIGGER clinic_entry AFTER UPDATE OF AccountName ON Account BEGIN"
        "  UPDATE Account SET EntryDate = '2024-04-01' WHERE AccountID = NEW.AccountID; END;"
        "CREATE VIEW clinic_gone AS SELECT * FROM GoneTable;"
        "INSERT INTO Login (LoginNo, UserID, LoginTime) VALUES (1, 2, '2024-04-01 09:00:00');"));
    ASSERT_TRUE(has(company, QStringLiteral("Login"), QStringLiteral("LoginTime")));

    UpgradeCompanyDatabase(company, reg, pkg);
    ASSERT_TRUE(has(company, QStringLiteral("Login"), QStringLiteral("LoginDateTime")));
    EXPECT_FALSE(has(company, QStringLiteral("Account"), QStringLiteral("EntryDate")));
    // A login, as the login window writes it, and a new account.
    EXPECT_NO_THROW(company.exec(QStringLiteral("INSERT INTO Login (LoginNo, UserID, LoginDateTime) VALUES (2, 2, '2025-04-02 10:30:00')")));
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT At FROM LoginAudit WHERE LoginNo = 2")).toString(), QStringLiteral("2025-04-02 10:30:00"));
    EXPECT_NO_THROW(company.exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (5001, 'Asha', 25)")));
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT city FROM Account WHERE AccountID = 5001")).toString(), QStringLiteral("2025-04-02 10:30:00"));
    EXPECT_NO_THROW(company.exec(QStringLiteral("UPDATE Account SET AccountName = 'Asha Rani' WHERE AccountID = 5001")));
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT Last FROM clinic_last_login WHERE UserID = 2")).toString(), QStringLiteral("2025-04-02 10:30:00"));
    EXPECT_TRUE(company.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'clinic_login_time'")).toString().contains(QStringLiteral("LoginDateTime")));
    // Set aside: the trigger on a column taken away, and a view that never read (the engine reads
    // every view as it renames a column).
    EXPECT_FALSE(company.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name IN ('clinic_entry', 'clinic_gone')")).isValid());
    QFile log(logFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString lines = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(lines.contains(QStringLiteral("the trigger clinic_entry named a column that was taken away or renamed, and was set aside: "
                                              "CREATE TRIGGER clinic_entry AFTER UPDATE OF AccountName ON Account BEGIN")))
        << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("the view clinic_gone could not be read when Login.LoginTime was renamed")) &&
                lines.contains(QStringLiteral("and was set aside: CREATE VIEW clinic_gone AS SELECT * FROM GoneTable")))
        << lines.toStdString();
    EXPECT_EQ(company.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

namespace {

// Whether the file's stamp is this build's layout at the schema counter the file stands at.
bool stampedCurrent(Database& db) {
    if (db.scalar(QStringLiteral("PRAGMA user_version")).toInt() != kLayoutVersion || !db.tableExists(kLayoutStampTable)) return false;
    return db.scalar(QStringLiteral("SELECT SchemaVersion FROM %1").arg(kLayoutStampTable)) == db.scalar(QStringLiteral("PRAGMA schema_version"));
}

// Stamps the file as it stands now, as the upgrade does when it is done with it.
void restamp(Database& db) {
    Transaction tx(db);
    recordLayout(db);
    tx.commit();
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What each kind of file loses in the cases below, and whether it has it.
struct Missing {
    const char* drop;
    const char* item;
};
const Missing kMissing[] = {
    {"DROP INDEX ix_Voucher_EntryDate", "ix_Voucher_EntryDate"},
    {"DROP TABLE VendorSecret", "VendorSecret"},
    {"DROP TABLE VideosLink", "VideosLink"},
};
bool holds(Database& db, const char* item) {
    return db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = ?"), {QString::fromLatin1(item)}).isValid();
}

} // namespace

// Each layout's digest as it stood when the layout was numbered. A change added to the upgrade, or
// to the catalogue it builds from, moves the digest: it takes the next layout number, and its
// digest a line of its own here (a line once written stays as it is).
TEST(LayoutVersion, EveryChangeToTheUpgradeTakesTheNextNumber) {
    const std::map<int, QByteArray> digests = {
        {1, "f2e405e45e8495e7"},
    };
    ASSERT_EQ(digests.rbegin()->first, kLayoutVersion) << "kLayoutVersion has no digest here";
    EXPECT_EQ(layoutDigest(), digests.at(kLayoutVersion))
        << "the upgrade's changes or the catalogue changed since layout " << kLayoutVersion
        << ": bump kLayoutVersion (SchemaUpgrade.h) and add the new digest here";
}

// A file made here is born stamped, and its stamp is true: checked in full, it takes nothing.
TEST_F(SchemaUpgradeTest, AFileMadeHereIsBornStampedWithAllTheUpgradeGives) {
    makeCurrentFiles();
    Database* files[] = {&company, &reg, &pkg};
    for (Database* f : files) EXPECT_TRUE(stampedCurrent(*f)) << f->path().toStdString();
    std::vector<QString> before;
    for (Database* f : files) {
        f->exec(QStringLiteral("UPDATE %1 SET SchemaVersion = -1").arg(kLayoutStampTable));  // a stale stamp: checked in full
        before.push_back(dump(*f).remove(QRegularExpression(QStringLiteral("SELECT \\* FROM \"?LayoutStamp\"?[^\\n]*\\n"))));
    }
    UpgradeCompanyDatabase(company, reg, pkg);
    for (std::size_t i = 0; i < std::size(files); ++i) {
        EXPECT_EQ(dump(*files[i]).remove(QRegularExpression(QStringLiteral("SELECT \\* FROM \"?LayoutStamp\"?[^\\n]*\\n"))), before[i]) << i;
        EXPECT_TRUE(stampedCurrent(*files[i])) << i;
    }
}

// An older file is brought up to date and then stamped; one left with a change still due (a key its
// rows break, left for the repairs) is not, and is checked in full at its next open again.
TEST_F(SchemaUpgradeTest, AnOlderFileIsStampedOnceNothingIsLeftDue) {
    for (const bool keyBroken : {false, true}) {
        SCOPED_TRACE(keyBroken ? "a key its rows break" : "sound");
        TempHome where;
        makeOldFiles(where);
        if (keyBroken) company.exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType) VALUES (1, 'Payment')"));
        for (Database* f : {&company, &reg, &pkg}) ASSERT_FALSE(stampedCurrent(*f));
        EXPECT_NO_THROW(UpgradeCompanyDatabase(company, reg, pkg));
        EXPECT_TRUE(company.tableExists(QStringLiteral("Diary")));
        EXPECT_EQ(stampedCurrent(company), !keyBroken);
        EXPECT_TRUE(stampedCurrent(reg));
        EXPECT_TRUE(stampedCurrent(pkg));
        company.close();
        reg.close();
        pkg.close();
    }
}

// A sound file that lacks only its stamp (a file of the layout from before the stamp) is stamped while
// no other desk writes it; while one does, the opening neither waits nor fails, and a later one stamps it.
TEST_F(SchemaUpgradeTest, ASoundFileLackingOnlyItsStampTakesItWhenNoDeskWrites) {
    makeStampedFiles(home);
    Database* files[] = {&company, &reg, &pkg};
    std::vector<Database> desks;
    for (Database* f : files) {
        f->exec(QStringLiteral("DROP TABLE %1").arg(kLayoutStampTable));
        f->exec(QStringLiteral("PRAGMA user_version = 0"));
        f->setBusyTimeout(100);  // a save waits 600 ms
        desks.push_back(Database::open(f->path(), kUpgradeKey));
        desks.back().exec(QStringLiteral("BEGIN IMMEDIATE"));
    }
    QElapsedTimer waited;
    waited.start();
    EXPECT_NO_THROW(UpgradeCompanyDatabase(company, reg, pkg));
    EXPECT_LT(waited.elapsed(), 500);
    for (Database* f : files) EXPECT_FALSE(stampedCurrent(*f));
    for (Database& d : desks) d.exec(QStringLiteral("ROLLBACK"));
    UpgradeCompanyDatabase(company, reg, pkg);
    for (Database* f : files) EXPECT_TRUE(stampedCurrent(*f));
}

// A file whose stamp is this build's layout at the schema counter it stands at is not checked change
// by change: what it lacks (without the counter moving since) stays lacking, and nothing is written.
// The counter moved since (any build changed a table, an index or a trigger), or a stamp of an older
// layout, and the file is checked in full, given back what it lacks and stamped again; the files
// beside it are still passed over.
TEST_F(SchemaUpgradeTest, TheStampDecidesWhetherAnOpeningChecksChangeByChange) {
    enum File { Company, Register, Package };
    struct Case {
        const char* name;
        const char* after;  // after the file was stamped lacking the item
        bool checked;
    };
    const Case cases[] = {
        {"stamp and counter as left", "", false},
        {"the layout altered since", "CREATE TABLE OwnNotes (Note TEXT)", true},
        {"an index made and dropped since", "CREATE INDEX own_ix ON LayoutStamp (SchemaVersion); DROP INDEX own_ix", true},
        {"a stamp of an older layout", "PRAGMA user_version = 0", true},
    };
    for (const File file : {Company, Register, Package}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.name) + " in file " + std::to_string(file));
            TempHome where;
            Database& db = stampedFile(where, file);
            Database* files[] = {&company, &reg, &pkg};
            for (std::size_t i = 0; i < std::size(files); ++i) {
                files[i]->execScript(QString::fromLatin1(kMissing[i].drop));
                restamp(*files[i]);
            }
            db.execScript(QString::fromLatin1(k.after));

            std::vector<Database> desks;
            std::vector<qint64> versions;
            for (Database* f : files) {
                desks.push_back(Database::open(f->path(), kUpgradeKey));
                versions.push_back(desks.back().scalar(QStringLiteral("PRAGMA data_version")).toLongLong());
            }
            EXPECT_NO_THROW(UpgradeCompanyDatabase(company, reg, pkg));
            for (std::size_t i = 0; i < std::size(files); ++i) {
                const bool checked = k.checked && i == std::size_t(file);
                EXPECT_EQ(holds(*files[i], kMissing[i].item), checked) << "file " << i;
                EXPECT_EQ(desks[i].scalar(QStringLiteral("PRAGMA data_version")).toLongLong() != versions[i], checked) << "written: file " << i;
                EXPECT_TRUE(stampedCurrent(*files[i])) << "file " << i;
            }
            desks.clear();
            company.close();
            reg.close();
            pkg.close();
        }
    }
}

// A file a newer build stamped is refused in words, before any of the files is written: older files
// beside it, which the opening would have brought up to date, stay as they were to the byte.
TEST_F(SchemaUpgradeTest, AFileStampedByANewerBuildIsRefusedBeforeAnythingIsWritten) {
    enum File { Company, Register, Package };
    for (const File newer : {Company, Register, Package}) {
        SCOPED_TRACE(newer);
        TempHome where;
        makeOldFiles(where);
        Database* files[] = {&company, &reg, &pkg};
        files[newer]->exec(QStringLiteral("PRAGMA user_version = %1").arg(kLayoutVersion + 1));
        std::vector<QByteArray> before;
        for (Database* f : files) before.push_back(bytesOf(f->path()));
        try {
            UpgradeCompanyDatabase(company, reg, pkg);
            ADD_FAILURE() << "a file of a newer layout was opened";
        } catch (const DbError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("A newer version of the program at another desk brought this company to a newer layout. "
                                                  "Update the program at this desk first, then open the company again."));
        }
        for (std::size_t i = 0; i < std::size(files); ++i) EXPECT_EQ(bytesOf(files[i]->path()), before[i]) << i;
        EXPECT_FALSE(company.tableExists(QStringLiteral("Diary")));
        company.close();
        reg.close();
        pkg.close();
    }
}

// A copy of a company file made at other pages (a move to today's pages, a restore of an older
// backup) stands to its stamp as the file did: a copy of a file stamped as it stands is only read
// for the stamp, a copy of one altered since is checked in full.
TEST_F(SchemaUpgradeTest, ACopyAtOtherPagesStandsToItsStampAsItsFileDid) {
    for (const bool alteredSince : {false, true}) {
        SCOPED_TRACE(alteredSince ? "altered since its stamp" : "as stamped");
        TempHome where;
        makeStampedFiles(where);
        company.execScript(QString::fromLatin1(kMissing[0].drop));
        restamp(company);
        if (alteredSince) company.exec(QStringLiteral("CREATE TABLE OwnNotes (Note TEXT)"));
        const QString copyPath = where.file(QStringLiteral("copy.mdb"));
        exportCopy(company, copyPath, kUpgradeKey, kOlderFilePageSize);
        Database copy = Database::open(copyPath, kUpgradeKey);
        EXPECT_EQ(copy.scalar(QStringLiteral("PRAGMA user_version")).toInt(), kLayoutVersion);
        UpgradeCompanyDatabase(copy, reg, pkg);
        EXPECT_EQ(holds(copy, kMissing[0].item), alteredSince);
        EXPECT_TRUE(stampedCurrent(copy));
        copy.close();
        company.close();
        reg.close();
        pkg.close();
    }
}
