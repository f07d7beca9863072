/*
 * Exercises adding, renaming, moving and deleting account groups against the fixture's database,
 * whose template already holds the standard groups. Tests change data through addGroup,
 * updateGroup, deleteGroup and addAccount, then read the tables directly with count and text,
 * because accounts, ledger lines and sub groups store copies of a group's name and head that must
 * follow it. Refused operations are run through refusal, which gives back the message, or an empty
 * string when nothing was refused. One test uses a second connection and a thread to make two
 * saves overlap.
 */
#include "AccountsFixture.h"

#include "accounts/AccountGroups.h"
#include "accounts/AccountMaster.h"
#include "books/MasterChecks.h"

#include <chrono>
#include <thread>

using namespace vantrel;

namespace {

class AccountGroupsTest : public AccountsFixture {
protected:
    // Counted before and after refused operations, to show that no group was added or removed.
    qint64 groups() { return count(QStringLiteral("SELECT COUNT(*) FROM AccountsGroup")); }
    // Gives the parent by name with key 0, so the routine under test has to find the key itself.
    // The test with two desks builds its entries by hand because it passes the parent's key as
    // well.
    GroupEntry under(const QString& name, const QString& parent) { return GroupEntry{name, false, {0, parent}, false, {}}; }
};

// A new group takes its side from its parent: under Current Liabilities, group 3, it becomes "C".
// With no parent it falls back to "D" and head 0.
TEST_F(AccountGroupsTest, NewGroupsTakeTheParentsSideAndTheNextKey) {
    const qint64 wards = addGroup(db(), under(QStringLiteral("Ward Deposits"), QStringLiteral("Current Liabilities")));
    EXPECT_EQ(wards, 100);  // the template's highest group is 99
    auto g = loadGroup(db(), wards);
    // Has to be an assertion, since the lines below dereference g.
    ASSERT_TRUE(g);
    EXPECT_EQ(g->underGroupId, 3);
    EXPECT_EQ(g->underGroup, QStringLiteral("Current Liabilities"));
    EXPECT_EQ(g->dc, QStringLiteral("C"));
    EXPECT_EQ(g->tag, QStringLiteral("Y"));
    // Unticked and "N.A.": no parent, debit side.
    const qint64 loose = addGroup(db(), under(QStringLiteral("Loose"), kNoParent));
    g = loadGroup(db(), loose);
    EXPECT_FALSE(g->primary);
    EXPECT_EQ(g->underGroupId, 0);
    EXPECT_EQ(g->underGroup, kNoParent);
    EXPECT_EQ(g->dc, QStringLiteral("D"));
    EXPECT_EQ(text(QStringLiteral("SELECT OT1 FROM AccountsGroup WHERE AccountsGroupID = ?"), {loose}), QStringLiteral("Detailed"));
}

// Renames Clinic Assets to Clinic Equipment and moves it from Current Assets (2) to Fixed Assets
// (4) in one save. One account sits directly in the group and another in its sub group, because
// the change reaches them through different columns: the first gets a new group name and head, the
// second only a new head name.
TEST_F(AccountGroupsTest, RenameAndMoveReachAccountsLedgerAndSubGroupsByKey) {
    const qint64 parent = addGroup(db(), under(QStringLiteral("Clinic Assets"), QStringLiteral("Current Assets")));
    const qint64 child = addGroup(db(), under(QStringLiteral("Instruments"), QStringLiteral("Clinic Assets")));
    const qint64 acc = addAccount(db(), AccountEntry{QStringLiteral("Stethoscopes"), {0, QStringLiteral("Clinic Assets")}, {}, QStringLiteral("D"), {}, {}, {}});
    const qint64 deep = addAccount(db(), AccountEntry{QStringLiteral("Scalpels"), {0, QStringLiteral("Instruments")}, {}, QStringLiteral("D"), {}, {}, {}});
    // An account's UnderGroupID is the head of its group, not the group itself: 2 for the account
    // in Clinic Assets, and the key of Clinic Assets for the one in Instruments.
    EXPECT_EQ(count(QStringLiteral("SELECT UnderGroupID FROM Account WHERE AccountID = ?"), {acc}), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT UnderGroupID FROM Account WHERE AccountID = ?"), {deep}), parent);
    // The ledger line is written by hand with the old names, to show that the update rewrites the
    // copies held in existing entries.
    db().exec(QStringLiteral("INSERT INTO Ledger (VoucherID, AccountID, AccountsGroupID, AccountsGroupName, UnderGroupID, UnderGroupName)"
                             " VALUES (1, ?, ?, 'Clinic Assets', 2, 'Current Assets')"),
              {acc, parent});
    // Another group once had the same name: nothing matches by the old name.
    db().exec(QStringLiteral("UPDATE Account SET AccountsGroupName = 'Clinic Assets' WHERE AccountID = 1"));

    updateGroup(db(), HeldRow::asItStands(parent), under(QStringLiteral("Clinic Equipment"), QStringLiteral("Fixed Assets")));

    EXPECT_EQ(text(QStringLiteral("SELECT AccountsGroupName FROM Account WHERE AccountID = ?"), {acc}), QStringLiteral("Clinic Equipment"));
    EXPECT_EQ(count(QStringLiteral("SELECT UnderGroupID FROM Account WHERE AccountID = ?"), {acc}), 4);
    EXPECT_EQ(text(QStringLiteral("SELECT UnderGroupName FROM Account WHERE AccountID = ?"), {acc}), QStringLiteral("Fixed Assets"));
    EXPECT_EQ(text(QStringLiteral("SELECT AccountsGroupName FROM Ledger")), QStringLiteral("Clinic Equipment"));
    // The line rolls up under the group's new head, as the account does.
    EXPECT_EQ(text(QStringLiteral("SELECT UnderGroupID || ' ' || UnderGroupName FROM Ledger")), QStringLiteral("4 Fixed Assets"));
    EXPECT_EQ(text(QStringLiteral("SELECT UnderGroup FROM AccountsGroup WHERE AccountsGroupID = ?"), {child}), QStringLiteral("Clinic Equipment"));
    EXPECT_EQ(text(QStringLiteral("SELECT UnderGroupName FROM Account WHERE AccountID = ?"), {deep}), QStringLiteral("Clinic Equipment"));
    // Account 1 carries the old name but belongs to a different group by key, so it must come
    // through unchanged. An update matching on names would have renamed it too.
    EXPECT_EQ(text(QStringLiteral("SELECT AccountsGroupName FROM Account WHERE AccountID = 1")), QStringLiteral("Clinic Assets"));
    EXPECT_EQ(text(QStringLiteral("SELECT DC FROM AccountsGroup WHERE AccountsGroupID = ?"), {parent}), QStringLiteral("D"));
}

// Group 17 is an exception to the usual head rule: its accounts have the group itself as head.
// Supplier A therefore keeps 17, where an ordinary group under Current Liabilities would give 3,
// and the head's name follows the rename from SUPPLIERS to Creditors.
TEST_F(AccountGroupsTest, DebtorsAndCreditorsHeadTheirOwnAccounts) {
    const qint64 acc = addAccount(db(), AccountEntry{QStringLiteral("Supplier A"), {0, QStringLiteral("SUPPLIERS")}, {}, QStringLiteral("C"), {}, {}, {}});
    updateGroup(db(), HeldRow::asItStands(17), under(QStringLiteral("Creditors"), QStringLiteral("Current Liabilities")));
    EXPECT_EQ(count(QStringLiteral("SELECT UnderGroupID FROM Account WHERE AccountID = ?"), {acc}), 17);
    EXPECT_EQ(text(QStringLiteral("SELECT UnderGroupName FROM Account WHERE AccountID = ?"), {acc}), QStringLiteral("Creditors"));
}

// B lies under A, so placing A under B would close the ring A, B, A, just as placing A under
// itself would. The other cases are an empty name, one of 300 characters against a limit of 255,
// and a parent "Curr*" that must not be matched as a wildcard.
TEST_F(AccountGroupsTest, LoopsAndBadNamesAreRefused) {
    const qint64 a = addGroup(db(), under(QStringLiteral("A"), QStringLiteral("Current Assets")));
    const qint64 b = addGroup(db(), under(QStringLiteral("B"), QStringLiteral("A")));
    const qint64 before = groups();
    const QString loop = QStringLiteral("A Group can not be placed under itself or its own Sub Group");
    struct Case {
        qint64 id;
        GroupEntry e;
        QString message;
    } cases[] = {
        {a, under(QStringLiteral("A"), QStringLiteral("A")), loop},
        {a, under(QStringLiteral("A"), QStringLiteral("B")), loop},
        {a, under(QString(), QStringLiteral("Current Assets")), QStringLiteral("Fill Up Group Name")},
        {a, under(QString(300, QLatin1Char('g')), QStringLiteral("Current Assets")), QStringLiteral("Group Name is too long (255 characters at most)")},
        {a, under(QStringLiteral("A"), QStringLiteral("Curr*")), QStringLiteral("Select Valid Under Group")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        EXPECT_EQ(refusal([&] { updateGroup(db(), HeldRow::asItStands(c.id), c.e); }), c.message);
    }
    EXPECT_EQ(groups(), before);
    // Both links are read again, since a refused move must leave A under Current Assets and B
    // under A.
    EXPECT_EQ(text(QStringLiteral("SELECT UnderGroup FROM AccountsGroup WHERE AccountsGroupID = ?"), {a}), QStringLiteral("Current Assets"));
    EXPECT_EQ(count(QStringLiteral("SELECT UnderGroupID FROM AccountsGroup WHERE AccountsGroupID = ?"), {b}), a);
    // Quotes, percent signs and stars are ordinary characters in a group's own name; the empty
    // result means the group was accepted.
    EXPECT_EQ(refusal([&] { addGroup(db(), under(QStringLiteral("It's 100% *"), QStringLiteral("A"))); }), QString());
}

// Two desks moving two groups under each other at once: the second save waits for the first and then
// sees its move, so the loop is refused rather than written.
TEST_F(AccountGroupsTest, TwoDesksMovingGroupsUnderEachOtherNeverCloseALoop) {
    const qint64 x = addGroup(db(), under(QStringLiteral("X"), QStringLiteral("Current Assets")));
    const qint64 y = addGroup(db(), under(QStringLiteral("Y"), QStringLiteral("Current Assets")));
    // X's head is noted before either move, to compare with at the end.
    const qint64 currentAssets = count(QStringLiteral("SELECT UnderGroupID FROM AccountsGroup WHERE AccountsGroupID = ?"), {x});
    // A second connection to the same database plays the other desk.
    Database other = db().opener()();
    // Keeps the other desk's move uncommitted until the thread commits it. It is held by pointer
    // and captured by reference, so it has to outlive the thread.
    auto held = std::make_unique<Transaction>(other);
    updateGroup(other, HeldRow::asItStands(y), GroupEntry{QStringLiteral("Y"), false, {x, QStringLiteral("X")}, false, {}});
    // The other desk's save ends while this one waits for the file.
    std::thread ends([&held] {
        // The pause gives the main thread time to start its own save and wait. Should it start
        // late, the commit simply comes first and the loop is refused all the same.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        held->commit();
    });
    const QString refused =
        refusal([&] { updateGroup(db(), HeldRow::asItStands(x), GroupEntry{QStringLiteral("X"), false, {y, QStringLiteral("Y")}, false, {}}); });
    // Joined before anything is read, so the commit is finished and the thread no longer uses
    // held.
    ends.join();
    EXPECT_EQ(refused, QStringLiteral("A Group can not be placed under itself or its own Sub Group"));
    // Exactly one of the two moves took effect: X is still under its first head and Y is now under
    // X.
    EXPECT_EQ(count(QStringLiteral("SELECT UnderGroupID FROM AccountsGroup WHERE AccountsGroupID = ?"), {x}), currentAssets);
    EXPECT_EQ(count(QStringLiteral("SELECT UnderGroupID FROM AccountsGroup WHERE AccountsGroupID = ?"), {y}), x);
}

// Group 12 comes with the template. Being predefined protects such a group from deletion, as the
// next test shows for 13, but not from a new name or head; its key must stay 12 because other rows
// refer to it.
TEST_F(AccountGroupsTest, AFixedGroupMayBeRenamedAndMovedKeepingItsNumber) {
    updateGroup(db(), HeldRow::asItStands(12), under(QStringLiteral("Banks"), QStringLiteral("Current Liabilities")));
    const qint64 liabilities = count(QStringLiteral("SELECT AccountsGroupID FROM AccountsGroup WHERE AccountsGroupName = 'Current Liabilities'"));
    EXPECT_EQ(text(QStringLiteral("SELECT AccountsGroupName FROM AccountsGroup WHERE AccountsGroupID = 12")), QStringLiteral("Banks"));
    EXPECT_EQ(count(QStringLiteral("SELECT UnderGroupID FROM AccountsGroup WHERE AccountsGroupID = 12")), liabilities);
}

// Each refusal has its own reason and message: Parent has a sub group, Holder has an account, and
// 13 is predefined though neither was added to it here.
TEST_F(AccountGroupsTest, UsedAndPredefinedGroupsAreNotDeleted) {
    const qint64 parent = addGroup(db(), under(QStringLiteral("Parent"), QStringLiteral("Current Assets")));
    addGroup(db(), under(QStringLiteral("Child"), QStringLiteral("Parent")));
    const qint64 withAccount = addGroup(db(), under(QStringLiteral("Holder"), QStringLiteral("Current Assets")));
    addAccount(db(), AccountEntry{QStringLiteral("Held"), {0, QStringLiteral("Holder")}, {}, QStringLiteral("D"), {}, {}, {}});
    const qint64 before = groups();
    EXPECT_EQ(refusal([&] { deleteGroup(db(), HeldRow::asItStands(parent)); }), QStringLiteral("This Group has been use in Sub Group Can't be Deleted"));
    EXPECT_EQ(refusal([&] { deleteGroup(db(), HeldRow::asItStands(withAccount)); }), QStringLiteral("This Group has been use in Account Can't be Deleted"));
    EXPECT_EQ(refusal([&] { deleteGroup(db(), HeldRow::asItStands(13)); }), QStringLiteral("This is pre-defined master and you can not delete if"));
    EXPECT_EQ(groups(), before);
    // Spare has no sub group, no account and a key outside the template, so nothing stands in the
    // way of deleting it. One group added and one removed brings the count back to before.
    const qint64 spare = addGroup(db(), under(QStringLiteral("Spare"), kNoParent));
    deleteGroup(db(), HeldRow::asItStands(spare));
    EXPECT_EQ(groups(), before);
}

} // namespace
