/*
 * Exercises adding, changing and deleting accounts, then reads the tables back with plain SQL, so
 * what counts is the stored row and not only what a call returns. Most entries come from one
 * helper that fills in valid defaults, and each case alters just the part it is about. Where a
 * call should fail, refusal() runs it and hands back the message, which is empty when the call
 * goes through. Those checks are usually paired with a row count taken beforehand, to show that a
 * refused call left nothing behind.
 */
#include "AccountsFixture.h"

#include "accounts/AccountGroups.h"
#include "accounts/AccountMaster.h"
#include "books/MasterChecks.h"

#include <functional>

using namespace vantrel;

namespace {

// Adds two shorthands to the shared fixture: a valid entry to vary, and the size of the Account
// table for before-and-after comparisons.
class AccountMasterTest : public AccountsFixture {
protected:
    // The defaults form an entry that saves: a customer with an empty opening on the debit side.
    // The group is given with key 0 and a name, so it has to be found by that name, which is what
    // the bad-group cases rely on.
    AccountEntry entry(const QString& name, const QString& group = QStringLiteral("CUSTOMERS"), const QString& op = {},
                       const QString& dc = QStringLiteral("D")) {
        return AccountEntry{name, {0, group}, op, dc, QStringLiteral("MG Road"), QStringLiteral("Pune"), QStringLiteral("98220")};
    }
    // Counts the template's own accounts too, so compare it with an earlier count and not with a
    // fixed number.
    qint64 accounts() { return count(QStringLiteral("SELECT COUNT(*) FROM Account")); }
};

TEST_F(AccountMasterTest, AddWritesTheSignedOpeningAndTheGroupHead) {
    // OpBal1 carries the side as its sign while DC keeps the letter: 1000 with C is stored as
    // -1000, with D as 1000. Blanks around the figure are ignored, so " 250.50 " with C gives
    // -250.5, and an empty opening is 0.
    struct Case {
        const char* op;
        const char* dc;
        double opBal1;
    } cases[] = {{"1000", "C", -1000}, {"1000", "D", 1000}, {"", "D", 0}, {" 250.50 ", "C", -250.5}};
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        const qint64 id = addAccount(db(), entry(QStringLiteral("Party %1").arg(++i), QStringLiteral("CUSTOMERS"),
                                                 QLatin1String(c.op), QLatin1String(c.dc)));
        // The counter was already raised while the entry was built, hence the minus one: the first
        // party expects 992 and the fourth 995. An extra account added before this loop would
        // shift them all.
        EXPECT_EQ(id, 992 + i - 1);  // the template's highest account is 991
        EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT OpBal1 FROM Account WHERE AccountID = ?"), {id}), c.opBal1);
        EXPECT_EQ(text(QStringLiteral("SELECT DC FROM Account WHERE AccountID = ?"), {id}), QLatin1String(c.dc));
    }
    // Debtors head their own accounts; a bank account rolls up to the group above "Bank Accounts".
    EXPECT_EQ(count(QStringLiteral("SELECT UnderGroupID FROM Account WHERE AccountName = 'Party 1'")), 16);
    // The group is typed in small letters on purpose. The row must end up with the group's own
    // spelling, "Bank Accounts", which the last check of this test reads back.
    const qint64 bank = addAccount(db(), entry(QStringLiteral("State Bank"), QStringLiteral("bank accounts")));
    EXPECT_EQ(count(QStringLiteral("SELECT UnderGroupID FROM Account WHERE AccountID = ?"), {bank}), 2);
    EXPECT_EQ(text(QStringLiteral("SELECT UnderGroupName FROM Account WHERE AccountID = ?"), {bank}), QStringLiteral("Current Assets"));
    EXPECT_EQ(text(QStringLiteral("SELECT AccountsGroupName FROM Account WHERE AccountID = ?"), {bank}), QStringLiteral("Bank Accounts"));
}

TEST_F(AccountMasterTest, BadInputIsRefusedAndNothingIsWritten) {
    addAccount(db(), entry(QStringLiteral("Ramesh Traders")));
    // Taken after the first add, which is there so that "RAMESH traders" has a row to collide with
    // despite its different letter case.
    const qint64 before = accounts();
    // The 300-letter name exceeds the limit of 255, and "CUST*" must not match CUSTOMERS as a
    // pattern. An opening with grouping commas is refused outright: reading only its leading
    // number would turn 1,00,000.50 into 1.
    struct Case {
        AccountEntry e;
        QString message;
    } cases[] = {
        {entry(QString()), QStringLiteral("Fill Up Account Name")},
        {entry(QStringLiteral("   ")), QStringLiteral("Fill Up Account Name")},
        {entry(QString(300, QLatin1Char('x'))), QStringLiteral("Account Name is too long (255 characters at most)")},
        {entry(QStringLiteral("RAMESH traders")), QStringLiteral("Master Already Exits")},
        {entry(QStringLiteral("New One"), QStringLiteral("CUSTOMERS"), QStringLiteral("1,00,000.50")), QStringLiteral("Enter Valid Opening Balance")},
        {entry(QStringLiteral("New One"), QStringLiteral("No Such Group")), QStringLiteral("Select Valid Group")},
        {entry(QStringLiteral("New One"), QStringLiteral("CUST*")), QStringLiteral("Select Valid Group")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.e.name.left(20) + c.e.opBal + c.e.group.name).toStdString());
        EXPECT_EQ(refusal([&] { addAccount(db(), c.e); }), c.message);
        // Checked after each case, so a refusal raised only after the row had been written would
        // still fail here, next to the case that caused it.
        EXPECT_EQ(accounts(), before);
    }
}

// An empty name: a new account's refusal puts the focus on the name box, a changed account's leaves it
// where it was.
TEST_F(AccountMasterTest, AnEmptyNameIsRefusedWithTheFocusEachSaveGives) {
    const qint64 id = addAccount(db(), entry(QStringLiteral("Ramesh Traders")));
    // The two saves word the same refusal differently, "Account Name" against "AccountName", so
    // the messages can't be merged into one constant.
    const struct {
        const char* what;
        std::function<void()> save;
        QString message;
        QString focus;
    } cases[] = {
        {"add", [&] { addAccount(db(), entry(QString())); }, QStringLiteral("Fill Up Account Name"), QStringLiteral("txtAccountName")},
        {"update", [&] { updateAccount(db(), HeldRow::asItStands(id), entry(QString())); }, QStringLiteral("Fill Up AccountName"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The update case expects an empty focus, so starting from an empty string would let the
        // focus check pass even if nothing had been thrown.
        QString message, focus = QStringLiteral("(not refused)");
        try {
            c.save();
        } catch (const Refused& r) {
            message = r.text();
            focus = r.focus();
        }
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(focus, c.focus);
    }
    EXPECT_EQ(text(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {id}), QStringLiteral("Ramesh Traders"));
}

// The name is stored as typed, blanks included; the duplicate check compares the trimmed name with
// the names as they are stored.
TEST_F(AccountMasterTest, ANewNameIsStoredAsTypedAndCheckedTrimmed) {
    addAccount(db(), entry(QStringLiteral("Ramesh Traders")));
    EXPECT_EQ(refusal([&] { addAccount(db(), entry(QStringLiteral("  ramesh traders "))); }), QStringLiteral("Master Already Exits"));
    // Differs from the names already there, so it is accepted, and its outer blanks must survive
    // the save.
    const qint64 padded = addAccount(db(), entry(QStringLiteral("  Lal & Co ")));
    EXPECT_EQ(text(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {padded}), QStringLiteral("  Lal & Co "));
    // The kept name is checked trimmed too: no twin that the lists would show alike.
    EXPECT_EQ(refusal([&] { addAccount(db(), entry(QStringLiteral("Lal & Co"))); }), QStringLiteral("Master Already Exits"));
    // Exactly one row shows that the padded account was kept and that its refused twin was not
    // added beside it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountName LIKE '%Lal%'")), 1);
}

TEST_F(AccountMasterTest, OpeningBalanceReadsItsLeadingNumber) {
    // Reading stops at the first character that can't belong to the number, so " 12.5 Dr" gives
    // 12.5 and "abc" gives 0 without a refusal. The result is rounded to two decimals: 1000.006
    // becomes 1000.01. A trailing "Dr" is just dropped; the side comes from the entry's own D or
    // C.
    const std::pair<const char*, double> cases[] = {{"150abc", 150}, {"abc", 0}, {"", 0}, {" 12.5 Dr", 12.5}, {"1000.006", 1000.01}};
    int n = 0;
    for (const auto& [typed, stored] : cases) {
        const qint64 id = addAccount(db(), entry(QStringLiteral("Opening %1").arg(++n), QStringLiteral("CUSTOMERS"), QLatin1String(typed)));
        EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT OpBal FROM Account WHERE AccountID = ?"), {id}), stored) << typed;
    }
}

TEST_F(AccountMasterTest, PatternCharactersAndQuotesAreJustCharacters) {
    // Names that would have been wildcards or broken the statement are stored as typed, and an
    // existing name is no pattern for a new one.
    const QStringList names = {QStringLiteral("D'Souza & Sons"), QStringLiteral("*"), QStringLiteral("Ca%"), QStringLiteral("C?sh"),
                               QStringLiteral("[Cash]"), QString(255, QLatin1Char('y'))};
    // The order matters: "*" is stored before the names that follow it, so a duplicate check that
    // took stored names as patterns would refuse those. The last name has 255 letters, the longest
    // length allowed.
    for (const QString& n : names) {
        SCOPED_TRACE(n.left(20).toStdString());
        const qint64 id = addAccount(db(), entry(n));
        EXPECT_EQ(text(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {id}), n);
    }
    // The search text holds a quote too, so the address book must treat it as an ordinary
    // character and find the one matching party.
    EXPECT_EQ(addressBookRows(db(), QStringLiteral("D'S"), {}).size(), 1u);
}

TEST_F(AccountMasterTest, UpdateIsInPlaceAndKeepsTheColumnsOtherScreensOwn) {
    const qint64 id = addAccount(db(), entry(QStringLiteral("Patient Ward 3")));
    // These columns are filled by SQL because the entry doesn't supply these values. If the save
    // rebuilt the row from the entry alone, they would be lost.
    db().exec(QStringLiteral("UPDATE Account SET BedID = 7, WardName = 'General', MyOpBal1 = 55, Amount1 = 99, mobile = '111',"
                             " Tag = 'N' WHERE AccountID = ?"),
              {id});
    // Noted before the save so that the row found afterwards can be shown to be the same one.
    const qint64 rowid = count(QStringLiteral("SELECT rowid FROM Account WHERE AccountID = ?"), {id});
    updateAccount(db(), HeldRow::asItStands(id), entry(QStringLiteral("Patient Ward 4"), QStringLiteral("Bank Accounts"), QStringLiteral("10"), QStringLiteral("C")));
    Recordset rs = db().query(QStringLiteral("SELECT rowid AS r, * FROM Account WHERE AccountID = ?"), {id});
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.integer(QStringLiteral("r")), rowid);
    EXPECT_EQ(rs.text(QStringLiteral("AccountName")), QStringLiteral("Patient Ward 4"));
    EXPECT_EQ(rs.integer(QStringLiteral("AccountsGroupID")), 12);
    EXPECT_EQ(rs.integer(QStringLiteral("UnderGroupID")), 2);
    // The typed 10 on the credit side must reach the signed column as well, so a change recomputes
    // it just as an add does.
    EXPECT_DOUBLE_EQ(rs.number(QStringLiteral("OpBal1")), -10);
    EXPECT_EQ(rs.integer(QStringLiteral("BedID")), 7);
    EXPECT_EQ(rs.text(QStringLiteral("WardName")), QStringLiteral("General"));
    EXPECT_DOUBLE_EQ(rs.number(QStringLiteral("MyOpBal1")), 55);
    EXPECT_DOUBLE_EQ(rs.number(QStringLiteral("Amount1")), 99);
    EXPECT_EQ(rs.text(QStringLiteral("mobile")), QStringLiteral("111"));
    EXPECT_EQ(rs.text(QStringLiteral("Tag")), QStringLiteral("N"));
    EXPECT_FALSE(rs.next());
}

TEST_F(AccountMasterTest, RenamingKeepsTheLedgerAndUnknownAccountsAreNotAdded) {
    const qint64 id = addAccount(db(), entry(QStringLiteral("Old Name")));
    line(1, id, QStringLiteral("2025-04-05"), 10);
    // Gives the ledger line a known copy of the name, so that the check after the rename can tell
    // whether the save touched it.
    db().exec(QStringLiteral("UPDATE Ledger SET AccountName = 'Old Name'"));
    updateAccount(db(), HeldRow::asItStands(id), entry(QStringLiteral("New Name")));
    EXPECT_EQ(text(QStringLiteral("SELECT AccountName FROM Ledger")), QStringLiteral("Old Name"));
    const qint64 before = accounts();
    // A HeldRow made without an account stands for nothing chosen. The save must refuse it and not
    // fall back to adding "Ghost" as a new account.
    EXPECT_EQ(refusal([&] { updateAccount(db(), HeldRow(), entry(QStringLiteral("Ghost"))); }), QStringLiteral("Select Account First"));
    EXPECT_EQ(accounts(), before);
}

TEST_F(AccountMasterTest, UsedAndFixedAccountsAreNotDeleted) {
    const qint64 used = addAccount(db(), entry(QStringLiteral("Used")));
    line(1, used, QStringLiteral("2025-04-05"), 10);
    const qint64 series = addAccount(db(), entry(QStringLiteral("Series Income")));
    db().exec(QStringLiteral("INSERT INTO SaleType (SaleTypeID, SaleTypeName, AccountID) VALUES (1, 'General', ?)"), {series});
    const qint64 rated = addAccount(db(), entry(QStringLiteral("Rated")));
    db().exec(QStringLiteral("INSERT INTO PartyRates (PartyID) VALUES (?)"), {rated});
    const qint64 before = accounts();
    // The first three accounts are each tied to one kind of use: a ledger line, a sale series and
    // a party rate, the last with wording of its own. Accounts 1 and 991 come with the template
    // and are refused as pre-defined; 991 is the last of these, as new accounts start at 992.
    struct Case {
        qint64 id;
        const char* message;
    } cases[] = {
        {used, "This Test has been use in Transaction Can't be Deleted"},
        {series, "This Test has been use in Transaction Can't be Deleted"},
        {rated, "This Test has been use in Party Rates Can't be Deleted"},
        {1, "This is pre-defined master and you can not delete if"},
        {991, "This is pre-defined master and you can not delete if"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(refusal([&] { deleteAccount(db(), HeldRow::asItStands(c.id)); }), QLatin1String(c.message));
    }
    EXPECT_EQ(accounts(), before);
    // A fixed account may be renamed and moved to another group; its number stays.
    updateAccount(db(), HeldRow::asItStands(1), entry(QStringLiteral("Cash Counter"), QStringLiteral("Bank Accounts")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT AccountsGroupName FROM Account WHERE AccountID = 1")).toString(),
              QStringLiteral("Bank Accounts"));
    // The control case: an account with no uses does go, which brings the count back to its
    // earlier value.
    const qint64 spare = addAccount(db(), entry(QStringLiteral("Spare")));
    deleteAccount(db(), HeldRow::asItStands(spare));
    EXPECT_EQ(accounts(), before);
}

// An account carried from last year with a balance holds that balance as its opening, in no voucher
// of this year: it is not deleted. One carried with nothing, or one made here with a typed opening, is.
TEST_F(AccountMasterTest, AnAccountCarryingLastYearsBalanceIsNotDeleted) {
    // Both conditions are needed for a refusal. Carried with 0 is deletable, and so is 500 typed
    // here, while a single 0.01 on the credit side is enough to hold a carried account.
    const struct {
        const char* name;
        const char* opening;
        const char* dc;
        bool carried;
        bool deleted;
    } cases[] = {
        {"Carried Dr", "500", "D", true, false},
        {"Carried Cr", "0.01", "C", true, false},
        {"Carried Nil", "0", "D", true, true},
        {"Typed Here", "500", "D", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 id = addAccount(db(), entry(QString::fromLatin1(c.name), QStringLiteral("CUSTOMERS"), QString::fromLatin1(c.opening),
                                                 QString::fromLatin1(c.dc)));
        // The link to last year is set straight in the table, since the add has no argument for
        // it. Without it, the "Carried" rows would be ordinary accounts with a typed opening.
        if (c.carried) db().exec(QStringLiteral("UPDATE Account SET LastYearID = ? WHERE AccountID = ?"), {id, id});
        const QString outcome = refusal([&] { deleteAccount(db(), HeldRow::asItStands(id)); });
        EXPECT_EQ(outcome, c.deleted ? QString() : QStringLiteral("This account carries its balance from the previous financial year and can't be deleted"));
        // Looks at the row itself, so an empty message without an actual delete, or a refusal that
        // came after the delete, fails too.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountID = ?"), {id}).toInt(), c.deleted ? 0 : 1);
    }
}

} // namespace
