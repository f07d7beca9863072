/*
 * Checks the rows that a newly created database holds before anyone enters data. The company tests
 * share a fixture that makes a fresh company file for each test, then read its template rows
 * through SQL, mostly as counts compared with an expected number. The checks on accounts lean on
 * the group tree, because accounts refer to groups by number and also carry copies of group names.
 * The last test makes a register file by itself, without the fixture.
 */
#include "TempHome.h"
#include "company/SchemaCatalogue.h"

using namespace vantrel;

namespace {
// GoogleTest builds a new fixture for each test, so a change one test makes to the rows cannot
// reach another. The database is a member of this class and home comes from the base, so db is
// destroyed before home.
class SchemaTemplateTest : public TempHomeTest {
protected:
    Database db;
    void SetUp() override {
        const QString path = home.file(QStringLiteral("DB/Ravodurevu12_Backup.mdb"));
        createDatabase(path, QStringLiteral("k"), DbKind::Company);
        // The open must use the path and key the file was created with just above.
        db = Database::open(path, QStringLiteral("k"));
    }
    int count(const QString& sql, const Params& p = {}) { return db.scalar(sql, p).toInt(); }
};
} // namespace

// The accounts the code posts to by number sit in groups that exist, with the group's name copied.
TEST_F(SchemaTemplateTest, FixedAccountsSitInExistingGroups) {
    struct Case { int id; int group; };
    const Case cases[] = {{1, 11}, {7, 27}, {14, 24}, {18, 27}, {42, 27}, {990, 25}, {991, 27}};
    for (const Case& c : cases) {
        // The inner join gives no row when either the account or its group is missing, so the one
        // assertion on next() covers both. For account 7 the row must exist and show group 27.
        Recordset rs = db.query(QStringLiteral("SELECT a.*, g.AccountsGroupName AS gname FROM Account a "
                                               "JOIN AccountsGroup g ON g.AccountsGroupID = a.AccountsGroupID WHERE a.AccountID = ?"),
                                {c.id});
        ASSERT_TRUE(rs.next()) << "account " << c.id;
        EXPECT_EQ(rs.integer(QStringLiteral("AccountsGroupID")), c.group) << c.id;
        // The group's name is stored twice, on the group and on the account. Renaming a group in
        // the template means changing both, or this comparison fails.
        EXPECT_EQ(rs.text(QStringLiteral("AccountsGroupName")), rs.text(QStringLiteral("gname")));
        EXPECT_FALSE(rs.text(QStringLiteral("AccountName")).isEmpty());
        EXPECT_EQ(rs.number(QStringLiteral("OpBal1")), 0.0);
    }
    // Every template account names its own group and the primary group above it, as the books read them.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Account a JOIN AccountsGroup g ON g.AccountsGroupID = a.AccountsGroupID "
                                   "WHERE a.UnderGroupID <> CASE WHEN g.PrimaryGroup = 'Y' THEN g.AccountsGroupID ELSE g.UnderGroupID END")),
              0);
}

TEST_F(SchemaTemplateTest, GroupTreeHasTheFixedGroups) {
    const int fixed[] = {1, 2, 4, 9, 11, 12, 15, 16, 17, 20, 22, 23, 24, 25, 26, 27, 28, 31, 50, 55, 56, 99};
    for (int id : fixed)
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AccountsGroup WHERE AccountsGroupID = ?"), {id}), 1) << id;
    // Primary groups hang under 0; every other group's parent exists and carries its name.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AccountsGroup WHERE PrimaryGroup = 'Y' AND UnderGroupID <> 0")), 0);
    // Counts orphans: a parent matching by number but not by name still counts as missing, so
    // renaming a parent group means updating UnderGroup in its children.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AccountsGroup g WHERE PrimaryGroup = 'N' AND NOT EXISTS "
                                   "(SELECT 1 FROM AccountsGroup p WHERE p.AccountsGroupID = g.UnderGroupID "
                                   "AND p.AccountsGroupName = g.UnderGroup)")),
              0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT AccountsGroupName FROM AccountsGroup WHERE AccountsGroupID = 4")).toString(),
              QStringLiteral("Fixed Assets"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT AccountsGroupName FROM AccountsGroup WHERE AccountsGroupID = 11")).toString(),
              QStringLiteral("Cash-in-hand"));
    Recordset p = db.query(QStringLiteral("SELECT * FROM AccountsGroup WHERE AccountsGroupID = 56"));
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.text(QStringLiteral("AccountsGroupName")), QStringLiteral("Patient"));
    // The schema upgrade gives older files the same group 56 under group 2, so new and upgraded
    // files have to agree here.
    EXPECT_EQ(p.integer(QStringLiteral("UnderGroupID")), 2);
    // Every template group is a fixed one that cannot be deleted.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM AccountsGroup WHERE Tag <> 'N'")), 0);
}

TEST_F(SchemaTemplateTest, SettingsAndTemplateOnlyRows) {
    struct Case { const char* sql; int rows; };
    // A row that breaks its condition lowers the count. For VAT, 9 + 9 - 18 gives 0 and counts;
    // the 0.001 margin absorbs floating-point rounding in the percentages.
    const Case cases[] = {
        {"SELECT COUNT(*) FROM Options", 1},
        {"SELECT COUNT(*) FROM VoucherNumbering", 1},
        {"SELECT COUNT(*) FROM Material WHERE MaterialName IN ('Cash Payment','Bank Payment','Cash Receipt','Bank Receipt','Outstanding Receivable') AND OM1 LIKE '%{Party Name}%'", 5},
        {"SELECT COUNT(*) FROM VatSlab WHERE abs(SGSTPercentage + CGSTPercentage - IGSTPercentage) < 0.001", 5},
        {"SELECT COUNT(*) FROM Options WHERE OT15 IN ('Show Max Date','Show Last Voucher Date','Show Current Date')", 1},
        {"SELECT COUNT(*) FROM Company", 0},
        {"SELECT COUNT(*) FROM Users", 0},
        {"SELECT COUNT(*) FROM Voucher", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(count(QString::fromUtf8(c.sql)), c.rows) << c.sql;
    // Messages stay off until the company switches them on: nothing is sent from a new company.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Material WHERE ON2 = 1")), 0);
    // COALESCE makes a NULL and an empty OM1 read alike, so either one passes.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COALESCE(OM1, '') FROM Options")).toString(), QString());
}

TEST(SchemaRegisterRows, RegisterStartsWithTheDataRoot) {
    TempHome home;
    const QString path = home.file(QStringLiteral("Rirurizur12.mdb"));
    createDatabase(path, QStringLiteral("k"), DbKind::Register);
    Database db = Database::open(path, QStringLiteral("k"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Path")).toInt(), 1);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT DefaultPath FROM Path")).toString(), QStringLiteral("Data"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Company")).toInt(), 0);
}
