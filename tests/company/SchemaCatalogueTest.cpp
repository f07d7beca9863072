/*
 * Creates database files of the different kinds and compares them with the catalogue that
 * describes their tables, columns and indexes. Some tests build real encrypted files in a
 * temporary home and inspect them through SQLite; others read only the catalogue and make no file.
 * kinds() feeds the tests that cover every listed kind, while smaller local tables pin down
 * columns that must exist with a certain kind. The remaining tests check how a finished file
 * behaves: refusing to be created twice, keeping keys unique, taking awkward text and numbering
 * rows.
 */
#include "ByteOrderFiles.h"
#include "TempHome.h"
#include "company/SchemaCatalogue.h"
#include "company/SchemaRows.h"
#include "platform/SharedFiles.h"

#include <QFile>
#include <QSet>

using namespace vantrel;

namespace {

const QString kKey = kShippedDatabasePassword;

// A kind of database, the file it is created as, relative to the test's home, and tables its
// catalogue must contain. mustHave is a minimum, not the full list.
struct KindCase {
    DbKind kind;
    const char* file;
    QStringList mustHave;
};

// Built on first use and shared by the tests that walk through the kinds, so a kind added here is
// covered by both of them.
const std::vector<KindCase>& kinds() {
    static const std::vector<KindCase> all = {
        {DbKind::Company, "DB/Ravodurevu12_Backup.mdb",
         {"Voucher", "Ledger", "Account", "AccountsGroup", "Options", "Users", "Login", "UserProfile", "TimeLine",
          "FinancialYear", "Company", "Patient", "Transaction", "Inventory", "Material", "VatSlab", "VoucherNumbering"}},
        {DbKind::Register, "Rirurizur12.mdb", {"Company", "Path", "Printing", "Design"}},
        {DbKind::Package, "Package.mdb", {"Develop", "VideosLink"}},
        {DbKind::Sms, "SMS.mdb", {"Printing", "Printing1"}},
        {DbKind::WhatsApp, "wa/waDB.mdb", {"wa"}},
        {DbKind::Info, "DBInfo.mdb", {"Company", "Path", "Printing", "dailyupdates"}},
    };
    return all;
}

QString declaredType(Database& db, const QString& table, const QString& column) {
    Recordset rs = db.query(QStringLiteral("PRAGMA table_info(%1)").arg(Database::quoteIdentifier(table)));
    while (rs.next())
        if (rs.text(QStringLiteral("name")).compare(column, Qt::CaseInsensitive) == 0) return rs.text(QStringLiteral("type"));
    return {};
}

class SchemaCatalogueTest : public TempHomeTest {};

} // namespace

// Every file is made encrypted, and holds every table and column its catalogue lists, typed as listed,
// its text ordered without regard to case.
TEST_F(SchemaCatalogueTest, EveryKindIsEncryptedAndHoldsItsCatalogue) {
    for (const KindCase& k : kinds()) {
        SCOPED_TRACE(k.file);
        const QString path = home.file(QString::fromUtf8(k.file));
        createDatabase(path, kKey, k.kind);

        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // A plain SQLite file begins with these 16 bytes, the last of them a zero. The length is
        // given explicitly so that the zero is part of the comparison. An encrypted file must
        // begin with something else.
        EXPECT_NE(f.read(16), QByteArray("SQLite format 3\0", 16));
        f.close();
        // The wrong key has to be noticed on opening, not at the first query.
        EXPECT_THROW(Database::open(path, QStringLiteral("wrong")), DbError);

        Database db = Database::open(path, kKey);
        // Must be empty: a column listed here would still order its text by byte value, putting
        // "Z" before "a".
        EXPECT_EQ(byteOrderColumns(db, k.kind), QStringList());
        for (const QString& t : k.mustHave) EXPECT_NE(catalogueTable(k.kind, t), nullptr) << t.toStdString();
        for (const TableDef& t : catalogueTables(k.kind)) {
            ASSERT_TRUE(db.tableExists(t.name)) << t.name.toStdString();
            // The sizes must be equal, so a column in the file that the catalogue does not list
            // fails as well as a missing one.
            EXPECT_EQ(db.columns(t.name).size(), static_cast<qsizetype>(t.columns.size())) << t.name.toStdString();
            for (const ColumnDef& c : t.columns) {
                const QString type = declaredType(db, t.name, c.name);
                // The counter column is expected as INTEGER whatever its catalogue kind says. In
                // SQLite only a primary key declared exactly as INTEGER stands for the rowid and
                // is numbered by the engine.
                EXPECT_EQ(type, t.counter == c.name ? QStringLiteral("INTEGER") : columnSqlType(c.kind))
                    << (t.name + QLatin1Char('.') + c.name).toStdString();
            }
        }
    }
}

// Names match without regard to case in the engine, so a catalogue that repeats one would not build.
TEST_F(SchemaCatalogueTest, CatalogueNamesAreUniqueAndIndexesNameRealColumns) {
    for (const KindCase& k : kinds()) {
        QSet<QString> tables;
        for (const TableDef& t : catalogueTables(k.kind)) {
            // Names are lowered before they are compared, so "Path" and "path" would count as a
            // repeat.
            EXPECT_FALSE(tables.contains(t.name.toLower())) << t.name.toStdString();
            tables.insert(t.name.toLower());
            // A new set for each table: the same column name may occur in several tables, but not
            // twice in one.
            QSet<QString> cols;
            for (const ColumnDef& c : t.columns) {
                EXPECT_FALSE(cols.contains(c.name.toLower())) << (t.name + QLatin1Char('.') + c.name).toStdString();
                cols.insert(c.name.toLower());
            }
        }
        for (const IndexDef& i : catalogueIndexes(k.kind)) {
            const TableDef* t = catalogueTable(k.kind, i.table);
            ASSERT_NE(t, nullptr) << i.table.toStdString();
            // An index entry is first reduced to its column name by columnOf, then looked up in
            // the table the index belongs to. A misspelt column is caught here without building a
            // file.
            for (const QString& c : i.columns) EXPECT_NE(t->column(IndexDef::columnOf(c)), nullptr) << c.toStdString();
        }
    }
}

TEST_F(SchemaCatalogueTest, GenericFamiliesHaveTheirFullRanges) {
    // A family is a prefix followed by the numbers 1 to last: "OT" with 20 stands for OT1 to OT20.
    // Columns beyond last are not ruled out, but a gap or a different kind within the range fails.
    struct Case { DbKind kind; const char* table; const char* prefix; int last; ColumnKind kind2; };
    const Case cases[] = {
        {DbKind::Company, "Voucher", "OT", 20, ColumnKind::Text},  {DbKind::Company, "Voucher", "ON", 20, ColumnKind::Real},
        {DbKind::Company, "Voucher", "OM", 15, ColumnKind::Memo},  {DbKind::Company, "Voucher", "OD", 2, ColumnKind::Date},
        {DbKind::Register, "Printing", "T", 80, ColumnKind::Text}, {DbKind::Register, "Printing", "N", 15, ColumnKind::Real},
        {DbKind::Register, "Printing", "M", 17, ColumnKind::Memo}, {DbKind::Register, "Printing", "OM", 28, ColumnKind::Memo},
        {DbKind::Register, "Printing", "c", 12, ColumnKind::Text},
    };
    for (const Case& c : cases) {
        const TableDef* t = catalogueTable(c.kind, QString::fromUtf8(c.table));
        ASSERT_NE(t, nullptr);
        for (int i = 1; i <= c.last; ++i) {
            const QString name = QString::fromUtf8(c.prefix) + QString::number(i);
            const ColumnDef* col = t->column(name);
            ASSERT_NE(col, nullptr) << c.table << "." << name.toStdString();
            EXPECT_EQ(col->kind, c.kind2) << name.toStdString();
        }
    }
}

TEST_F(SchemaCatalogueTest, AnExistingFileIsRefusedAndLeftAlone) {
    const QString path = home.file(QStringLiteral("Package.mdb"));
    createDatabase(path, kKey, DbKind::Package);
    {
        // The inner block closes this connection before creation is tried again, so the refusal
        // comes from the file being there and not from it being open.
        Database db = Database::open(path, kKey);
        // There is no WHERE, because a new Package file already has a row in Develop. Were the
        // file created anew, this value would be gone.
        db.exec(QStringLiteral("UPDATE Develop SET OM2 = ?"), {QStringLiteral("kept")});
    }
    EXPECT_THROW(createDatabase(path, kKey, DbKind::Package), DbError);
    Database db = Database::open(path, kKey);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT OM2 FROM Develop")).toString(), QStringLiteral("kept"));
}

// A table named after an engine keyword and values with quotes go in and come out unchanged.
TEST_F(SchemaCatalogueTest, KeywordTableAndQuotedTextRoundTrip) {
    const QString path = home.file(QStringLiteral("c.mdb"));
    createDatabase(path, kKey, DbKind::Company);
    Database db = Database::open(path, kKey);
    // Holds both a single and a double quote, the two characters that end a string or a name in
    // SQL. The value is bound, so it needs no escaping; only the table name Transaction, a
    // keyword, has to be quoted.
    const QString name = QStringLiteral("O'Brien \"X-Ray\"");
    db.exec(QStringLiteral("INSERT INTO %1 (VoucherID, ItemName, Qty, Price) VALUES (?, ?, ?, ?)")
                .arg(Database::quoteIdentifier(QStringLiteral("Transaction"))),
            {5, name, 2, 150.5});
    Recordset rs = db.query(QStringLiteral("SELECT * FROM \"Transaction\" WHERE VoucherID = ?"), {5});
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.text(QStringLiteral("ItemName")), name);
    EXPECT_DOUBLE_EQ(rs.number(QStringLiteral("Price")), 150.5);
}

TEST_F(SchemaCatalogueTest, VoucherKeyIsUnique) {
    const QString path = home.file(QStringLiteral("c.mdb"));
    createDatabase(path, kKey, DbKind::Company);
    Database db = Database::open(path, kKey);
    db.exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType) VALUES (?, ?)"), {1, QStringLiteral("Payment")});
    // The second voucher differs in its type but repeats number 1, so the refusal shows that
    // VoucherID alone is the key.
    EXPECT_THROW(db.exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType) VALUES (?, ?)"),
                         {1, QStringLiteral("Receipt")}),
                 DbError);
    // The report lookups have their indexes.
    const QVariant n = db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='index' AND tbl_name IN ('Ledger','Voucher')"));
    // A lower limit over both tables together, so adding an index does not break the test. SQLite
    // also lists the indexes it makes for unique keys here.
    EXPECT_GE(n.toInt(), 4);
}

// Columns that screens of other areas read or write by name, with the kind they rely on.
TEST_F(SchemaCatalogueTest, ColumnsOtherAreasRelyOn) {
    // Unlike the number families, these are single columns, so renaming one or changing its kind
    // in the catalogue fails here by name.
    struct Case { DbKind kind; const char* table; const char* column; ColumnKind want; };
    const Case cases[] = {
        {DbKind::Company, "Voucher", "SupplierName", ColumnKind::Text},
        {DbKind::Company, "Voucher", "TotalAmount", ColumnKind::Real},
        {DbKind::Company, "Voucher", "DOB", ColumnKind::Date},
        {DbKind::Company, "Voucher", "ChequeStatusID", ColumnKind::Integer},
        {DbKind::Company, "Ledger", "Amount1", ColumnKind::Real},
        {DbKind::Company, "Ledger", "ShortNarration", ColumnKind::Text},
        {DbKind::Company, "Account", "MyOpBal1", ColumnKind::Real},
        {DbKind::Company, "Account", "OT23", ColumnKind::Text},
        {DbKind::Company, "Company", "DutyType", ColumnKind::Text},
        {DbKind::Company, "Company", "CountryIndex", ColumnKind::Real},
        {DbKind::Company, "Options", "AskForBillPrinting", ColumnKind::Text},
        {DbKind::Company, "Options", "YN1", ColumnKind::Integer},
        {DbKind::Company, "Login", "LoginDateTime", ColumnKind::Date},
        {DbKind::Company, "TimeLine", "EntryTime", ColumnKind::Text},
        {DbKind::Company, "Patient", "PatientID1", ColumnKind::Text},
        {DbKind::Company, "Transaction", "TransactionAccountID", ColumnKind::Integer},
        {DbKind::Register, "Path", "OD1", ColumnKind::Date},
        {DbKind::Register, "Design", "SetDefault", ColumnKind::Text},
        {DbKind::Package, "Develop", "SplashPicture", ColumnKind::Blob},
        {DbKind::Package, "VideosLink", "Title", ColumnKind::Memo},
        {DbKind::Sms, "Printing1", "ToDate", ColumnKind::Text},
        {DbKind::WhatsApp, "wa", "Msg", ColumnKind::Memo},
        {DbKind::Info, "dailyupdates", "releasedate", ColumnKind::Date},
    };
    for (const Case& c : cases) {
        const TableDef* t = catalogueTable(c.kind, QString::fromUtf8(c.table));
        ASSERT_NE(t, nullptr) << c.table;
        const ColumnDef* col = t->column(QString::fromUtf8(c.column));
        ASSERT_NE(col, nullptr) << c.table << "." << c.column;
        EXPECT_EQ(col->kind, c.want) << c.table << "." << c.column;
    }
    // The counter is a property of the table, not of a column's kind, so it is checked separately.
    EXPECT_EQ(catalogueTable(DbKind::Package, QStringLiteral("VideosLink"))->counter, QStringLiteral("id"));
}

// The counter column numbers new rows by itself.
TEST_F(SchemaCatalogueTest, CounterNumbersNewRows) {
    const QString path = home.file(QStringLiteral("Package.mdb"));
    createDatabase(path, kKey, DbKind::Package);
    Database db = Database::open(path, kKey);
    // The id is left out of both inserts. SerialNo runs 0, 1 while the ids must run 1, 2, so the
    // highest id of 2 cannot have come from the serial number.
    for (int i = 0; i < 2; ++i) db.exec(QStringLiteral("INSERT INTO VideosLink (SerialNo, Title) VALUES (?, ?)"), {i, QStringLiteral("v")});
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT MAX(id) FROM VideosLink")).toInt(), 2);
}
