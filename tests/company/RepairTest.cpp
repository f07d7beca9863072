/*
 * Runs the company repair actions on a newly placed company and reads the tables back to see what
 * changed. The tests share one path: the fixture opens the company, the test plants or clears
 * rows, calls a repair, then compares columns with expected values. Planted values such as 99, 77
 * or 'kept' differ from anything the repair would write, so a row that was left alone can be told
 * from one that was rewritten. Ledger rows are read back in rowid order, which pairs them with the
 * array they were inserted from.
 */
#include "CompanyFixture.h"

#include "company/RepairActions.h"
#include "platform/Numbers.h"

using namespace vantrel;

class RepairTest : public CompanyHomeTest {
protected:
    void SetUp() override {
        CompanyHomeTest::SetUp();
        db = placeCompany(dataRoot() + "/Data 1", "Repair Co");
    }
    Database db;
};

// Amount1 starts at 99 on the planted lines, so a line the repair passes over still shows 99.
// Account 7001 has a NULL UnderGroupID, which reads as 0 on its lines afterwards, while its credit
// opening of 500 becomes -500.
TEST_F(RepairTest, UpdateGroupsCopiesGroupsAndRebuildsSignedAmounts) {
    db.exec("INSERT INTO Account (AccountID, AccountName, AccountsGroupID, AccountsGroupName, UnderGroupID, UnderGroupName, OpBal, DC) "
            "VALUES (7001, 'A', 16, 'Sundry Debtors', NULL, 'Current Assets', 500, 'C')");
    db.exec("INSERT INTO Account (AccountID, AccountName, AccountsGroupID, OpBal, DC) VALUES (7002, 'B', 17, NULL, 'D')");
    struct Line {
        QVariant amount, dc, expected;
    };
    // Only an exact capital "D" keeps the amount positive: 30 with "d" comes out as -30, just as
    // 20 with "C" gives -20. A line lacking its amount or its side has no signed value to work out
    // and keeps 99. 10.005 must round up to 10.01.
    const Line lines[] = {{10.005, "D", 10.01}, {20, "C", -20}, {30, "d", -30}, {40, QVariant(), 99}, {QVariant(), "D", 99}};
    for (const Line& l : lines)
        db.exec("INSERT INTO Ledger (VoucherID, AccountID, Amount, DC, Amount1) VALUES (1, 7001, ?, ?, 99)", {l.amount, l.dc});
    repairUpdateGroups(db);
    EXPECT_EQ(db.scalar("SELECT OpBal1 FROM Account WHERE AccountID = 7001").toDouble(), -500);
    EXPECT_EQ(db.scalar("SELECT OpBal1 FROM Account WHERE AccountID = 7002").toDouble(), 0);
    Recordset rs = db.query("SELECT * FROM Ledger WHERE AccountID = 7001 ORDER BY rowid");
    for (const Line& l : lines) {
        ASSERT_TRUE(rs.next());
        EXPECT_DOUBLE_EQ(rs.number("Amount1"), l.expected.toDouble());
        EXPECT_EQ(rs.text("AccountsGroupName"), "Sundry Debtors");
        EXPECT_EQ(rs.number("UnderGroupID"), 0);
        EXPECT_EQ(rs.text("UnderGroupName"), "Current Assets");
    }
}

// The fixed list replaces what the table held. Row 99 is gone after the repair, and the second run
// adds no duplicates, so the count is 37 both overall and for type 'O'. StateID and StateCode are
// separate numberings: row 28 carries code "37", held as text.
TEST_F(RepairTest, UpdateStateLeavesTheFixedListTwiceOver) {
    db.exec("INSERT INTO State (StateID, StateName) VALUES (99, 'Typed By Hand')");
    repairUpdateStates(db);
    repairUpdateStates(db);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM State").toInt(), 37);
    EXPECT_EQ(db.scalar("SELECT StateCode FROM State WHERE StateID = 28").toString(), "37");
    EXPECT_EQ(db.scalar("SELECT StateName FROM State WHERE StateID = 1").toString(), "Jammu & Kashmir");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM State WHERE StateType = 'O'").toInt(), 37);
}

// The delete repair returns the number of rows it removed, so a second run on the same data gives
// 0.
TEST_F(RepairTest, ZeroAccountAndPatientNumbers) {
    db.exec("INSERT INTO Account (AccountID, AccountName) VALUES (0, 'Stray')");
    EXPECT_EQ(repairDeleteZeroAccount(db), 1);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Account WHERE AccountID = 0").toInt(), 0);
    EXPECT_EQ(repairDeleteZeroAccount(db), 0);

    db.exec("DELETE FROM Voucher");
    // The visits go in as 30, 10, 20, so numbering by insertion would give voucher 30 the number
    // 1. Numbering by VoucherID gives 10, 20 and 30 the numbers 1, 2 and 3.
    for (int v : {30, 10, 20})
        db.exec("INSERT INTO Voucher (VoucherID, TransactionType) VALUES (?, 'OPD Entry')", {v});
    db.exec("INSERT INTO Voucher (VoucherID, TransactionType, SupplierID) VALUES (15, 'Sale', 77)");
    repairOldPatientIds(db);
    Recordset rs = db.query("SELECT SupplierID, SupplierName FROM Voucher ORDER BY VoucherID");
    QStringList got;
    while (rs.next()) got << rs.text("SupplierID") + "/" + rs.text("SupplierName");
    // Voucher 15 is a sale lying between two visits: it keeps supplier 77 with no name and uses up
    // no patient number, so voucher 20 still gets 2. For visits the number is also written as the
    // name.
    EXPECT_EQ(got, (QStringList{"1/1", "77/", "2/2", "3/3"}));
}

// The first run shows that an item takes its percentages from its slab and its accounts from the
// repair; the second shows that a failure undoes the whole run.
TEST_F(RepairTest, UpdateItemsStopsWholeAtAMissingSlab) {
    db.exec("DELETE FROM Items");
    db.exec("DELETE FROM VatSlab");
    db.exec("INSERT INTO VatSlab (VatSlabID, SGSTPercentage, CGSTPercentage, IGSTPercentage) VALUES (1, 6, 6, 12)");
    db.exec("INSERT INTO Items (ItemID, VatSlabID) VALUES (1, 1)");
    repairUpdateItems(db);
    Recordset it = db.query("SELECT * FROM Items WHERE ItemID = 1");
    ASSERT_TRUE(it.next());
    EXPECT_EQ(it.text("SaleAccountName"), "Sales");
    EXPECT_EQ(Val(it.text("PurchaseAccountID")), 5);
    EXPECT_EQ(it.number("IGSTPercentage"), 12);

    // With the percentage set back to 0, a run that updated item 1 before failing on item 2 would
    // leave 6 here. Item 2 names slab 8, which is not in VatSlab.
    db.exec("UPDATE Items SET SGSTPercentage = 0");
    db.exec("INSERT INTO Items (ItemID, VatSlabID) VALUES (2, 8)");
    EXPECT_THROW(repairUpdateItems(db), DbError);
    EXPECT_EQ(db.scalar("SELECT SGSTPercentage FROM Items WHERE ItemID = 1").toDouble(), 0);
}

// The signed amounts are rounded in one statement exactly as roundHalfAway rounds them.
TEST_F(RepairTest, UpdateGroupsRoundsSignedAmountsLikeTheProgram) {
    // 1.005 and 2.675 are held in binary slightly below the half, so rounding in SQL and in C++
    // can easily disagree on them. 10.0049999 lies truly below the half, and 1e9 + 0.015 leaves
    // few digits for the fraction.
    const double amounts[] = {1.005, 2.675, -1.005, 0.125, 1234567.885, 0, -0.004, 99.995, 0.001, 4.445, 10.0049999, 8.345, 1e9 + 0.015};
    for (double a : amounts)
        for (const char* dc : {"D", "C"})
            db.exec("INSERT INTO Ledger (VoucherID, AccountID, Amount, DC) VALUES (2, 1, ?, ?)", {a, QString::fromLatin1(dc)});
    repairUpdateGroups(db);
    Recordset rs = db.query("SELECT Amount, DC, Amount1 FROM Ledger WHERE VoucherID = 2 ORDER BY rowid");
    int n = 0;
    while (rs.next()) {
        const double a = rs.number("Amount");
        // The side is applied before rounding, so -1.005 on the credit side is rounded as +1.005.
        const double want = roundHalfAway(rs.text("DC") == "D" ? a : -a, 2);
        // Compared exactly, not within a tolerance, because both roundings must end on the same
        // double. A negative zero still equals zero here.
        EXPECT_EQ(rs.number("Amount1"), want) << a << rs.text("DC").toStdString();
        ++n;
    }
    // 13 amounts on two sides make 26 lines; without this count an empty result would pass.
    EXPECT_EQ(n, 26);
}

// Lines find their account by number; a line whose account is missing keeps its groups, and lines of
// account 0 take the groups of an account that has no number.
TEST_F(RepairTest, UpdateGroupsMatchesLinesToTheirAccount) {
    db.exec("INSERT INTO Account (AccountID, AccountName, AccountsGroupID, AccountsGroupName, UnderGroupID, UnderGroupName) "
            "VALUES (NULL, 'No number', 7, 'Suspense Account', 7, 'Suspense Account')");
    db.exec("INSERT INTO Account (AccountID, AccountName, AccountsGroupID, AccountsGroupName, UnderGroupID, UnderGroupName) "
            "VALUES (8001, 'Panel', 16, 'CUSTOMERS', 16, 'CUSTOMERS')");
    struct Case {
        QVariant account;
        const char* group;  // AccountsGroupName after the repair
        qint64 under;
    };
    // A line with number 0 finds the account whose number is NULL, but a line whose own number is
    // NULL finds none, although that same account exists. 9999 has no account either, so both keep
    // 'kept' and 5.
    const Case cases[] = {{8001, "CUSTOMERS", 16}, {0, "Suspense Account", 7}, {9999, "kept", 5}, {QVariant(), "kept", 5}};
    for (const Case& c : cases)
        db.exec("INSERT INTO Ledger (VoucherID, AccountID, AccountsGroupName, UnderGroupID, Amount, DC) VALUES (3, ?, 'kept', 5, 1, 'D')",
                {c.account});
    repairUpdateGroups(db);
    Recordset rs = db.query("SELECT AccountsGroupName, UnderGroupID FROM Ledger WHERE VoucherID = 3 ORDER BY rowid");
    for (const Case& c : cases) {
        ASSERT_TRUE(rs.next());
        EXPECT_EQ(rs.text("AccountsGroupName"), QString::fromLatin1(c.group)) << c.account.toString().toStdString();
        EXPECT_EQ(rs.integer("UnderGroupID"), c.under) << c.account.toString().toStdString();
    }
}

TEST_F(RepairTest, PatientNumbersFollowVoucherOrderAcrossThousands) {
    db.exec("DELETE FROM Voucher");
    // Inserted out of order, with other kinds of voucher between the visits.
    Transaction tx(db);
    // Every third voucher is a receipt, which leaves 2000 visits among 3000 vouchers. Voucher 4,
    // for example, is the third visit after 1 and 2, so it must get number 3. Supplier 5 is
    // planted on both kinds to show which rows were renumbered.
    for (int v = 3000; v >= 1; --v)
        db.exec("INSERT INTO Voucher (VoucherID, TransactionType, SupplierID) VALUES (?, ?, 5)",
                {v, v % 3 == 0 ? QStringLiteral("Receipt") : QStringLiteral("OPD Entry")});
    // SQLite does not nest BEGIN, so the inserts are committed before the repair gets the
    // connection.
    tx.commit();
    repairOldPatientIds(db);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Receipt' AND SupplierID = 5").toInt(), 1000);
    Recordset rs = db.query("SELECT SupplierID, SupplierName FROM Voucher WHERE TransactionType = 'OPD Entry' ORDER BY VoucherID");
    qint64 n = 0;
    while (rs.next()) {
        ++n;
        ASSERT_EQ(rs.integer("SupplierID"), n);
        ASSERT_EQ(rs.text("SupplierName"), QString::number(n));
    }
    EXPECT_EQ(n, 2000);
}
