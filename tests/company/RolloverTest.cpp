/*
 * Rolls a company over into a new financial year and checks the new year's file, the register and
 * the old file afterwards. A test fills the old year in "Data 1", closes it and passes its folder
 * to rollOverFinancialYear, which works through RegisterDb and PackageDb and reports its steps to
 * an optional callback. The tests use that callback to watch the order of steps, to throw in the
 * middle, or to question a second desk while the roll-over is running. Failure cases check that
 * neither a register row nor a new folder remains, and that the old file is still there where
 * nobody deleted it.
 */
#include "CompanyFixture.h"
#include "HoldingDesk.h"

#include "accounts/AccountGroups.h"
#include "accounts/OpeningBalances.h"
#include "books/CarriedAccounts.h"
#include "books/MonthTotals.h"
#include "company/FinancialYearRollover.h"
#include "reports/LedgerQuery.h"

#include <algorithm>

#include <stdexcept>

using namespace vantrel;

namespace {
struct Posting {
    double amount;
    QVariant dc;
    // A negative number is inserted as NULL, which must count with the ordinary book.
    int book;  // ON5: 0 ordinary, 1 second book
};
// One account's old opening and postings with the opening expected in the new year. Openings are
// an unsigned amount plus a side; newSigned is the same balance with debit positive and credit
// negative.
struct CarryCase {
    const char* what;
    int group;
    double opBal;
    const char* dc;
    std::vector<Posting> postings;
    double newOpBal;
    const char* newDc;
    double newSigned;  // OpBal1 and Amount1
};
} // namespace

class RolloverTest : public CompanyHomeTest {
protected:
    QString oldFolder() const { return dataRoot() + "/Data 1"; }
};

TEST_F(RolloverTest, ClosingBalancesBecomeOpeningBalances) {
    // Debits add and credits subtract: 500 C is -500, and 800 of debits bring it to 300 D. In the
    // credit case -100 + 30 - 10.25 gives -80.25, stored as 80.25 C. A balance of exactly zero
    // gets side C even where the opening was D, as in 200 + 100 - 300.
    const std::vector<CarryCase> cases = {
        {"500 C with 800 of debits", 16, 500, "C", {{800, "D", 0}}, 300, "D", 300},
        {"nets to zero", 17, 200, "D", {{100, "D", 0}, {300, "C", 0}}, 0, "C", 0},
        {"second-book lines ignored", 16, 250, "D", {{900, "D", 1}}, 250, "D", 250},
        {"zero opening with only second-book lines", 16, 0, "D", {{40, "C", 1}}, 0, "C", 0},
        {"credit balance", 17, 100, "C", {{30, "D", 0}, {10.25, "C", 0}}, 80.25, "C", -80.25},
        {"line without a side counts as credit", 11, 100, "D", {{40, QVariant(), 0}}, 60, "D", 60},
        {"empty book number is the ordinary book", 11, 0, "C", {{75, "D", -1}}, 75, "D", 75},
    };
    Database old = placeCompany(oldFolder(), "Roll Co");
    RegisterDb.exec("INSERT INTO Company (CompanyID, CompanyName, path) VALUES (1, 'Roll Co', 'Data/Data 1')");
    // The address and email are set only in the company's own file, not in its register row, so
    // finding them in the new register row shows where they were copied from.
    old.exec("UPDATE Company SET address = 'Mall Road', email = 'desk@example.org'");
    int id = 5000;
    for (const CarryCase& k : cases) {
        ++id;
        // OpBal1 and Amount1 are planted as 0 even where there is an opening, so the expected
        // results can come only from OpBal and DC.
        old.exec("INSERT INTO Account (AccountID, AccountName, AccountsGroupID, OpBal, DC, OpBal1, Amount1) "
                 "VALUES (?, ?, ?, ?, ?, 0, 0)",
                 {id, QString::fromUtf8(k.what), k.group, k.opBal, QString::fromLatin1(k.dc)});
        for (const Posting& p : k.postings)
            old.exec("INSERT INTO Ledger (VoucherID, AccountID, Amount, DC, ON5, EntryDate) VALUES (1, ?, ?, ?, ?, '2023-01-01')",
                     {id, p.amount, p.dc, p.book < 0 ? QVariant() : QVariant(p.book)});
    }
    // Trading and profit-and-loss accounts keep what they had, whatever was posted.
    for (int g = 22; g <= 27; ++g) {
        // 55 differs from 70 on purpose: it shows that Amount1 is kept as it stood and not set
        // from the opening. Carrying the 1000 debit would have turned 70 into 1070.
        old.exec("INSERT INTO Account (AccountID, AccountName, AccountsGroupID, OpBal, DC, OpBal1, Amount1) "
                 "VALUES (?, 'Income', ?, 70, 'D', 70, 55)", {6000 + g, g});
        old.exec("INSERT INTO Ledger (VoucherID, AccountID, Amount, DC, ON5) VALUES (2, ?, 1000, 'D', 0)", {6000 + g});
    }
    old.exec("INSERT INTO Users (UserID, UserName, UserPosition) VALUES (9, 'clerk', 'SUPER USER')");
    // A column only the old year has comes along with its values.
    old.exec("ALTER TABLE Account ADD COLUMN \"Old Note\" TEXT");
    old.exec("UPDATE Account SET \"Old Note\" = 'kept' WHERE AccountID = 5001");
    old.close();

    bool ended = false;
    // Records that the roll-over ended the running session, which goes with CompanyDb being closed
    // when it returns.
    Hooks::set(hook::EndSession, [&] { ended = true; });
    const RolledYear made = rollOverFinancialYear(RegisterDb, PackageDb, oldFolder(), QDate(2025, 4, 1), QDate(2026, 3, 31));
    EXPECT_TRUE(ended);
    EXPECT_FALSE(CompanyDb.isOpen());
    // The register held only company 1, so the new year becomes company 2 and its folder "Data 2".
    EXPECT_EQ(made.companyId, 2);
    EXPECT_EQ(made.folder, dataRoot() + "/Data 2");

    Database db = Database::open(companyDatabaseFile(made.folder), commonDbPassword());
    // The numbering starts again at 5000 and follows the same order of cases, so an id leads back
    // to the case that made it. Reordering one loop without the other would compare the wrong
    // accounts.
    id = 5000;
    for (const CarryCase& k : cases) {
        SCOPED_TRACE(k.what);
        Recordset a = db.query("SELECT OpBal, DC, OpBal1, Amount1 FROM Account WHERE AccountID = ?", {++id});
        ASSERT_TRUE(a.next());
        EXPECT_DOUBLE_EQ(a.number("OpBal"), k.newOpBal);
        EXPECT_EQ(a.text("DC"), k.newDc);
        EXPECT_DOUBLE_EQ(a.number("OpBal1"), k.newSigned);
        EXPECT_DOUBLE_EQ(a.number("Amount1"), k.newSigned);
    }
    // All six accounts of groups 22 to 27 must match in all four columns, so a single one that was
    // carried makes the count fall short.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Account WHERE AccountID BETWEEN 6022 AND 6027 "
                        "AND OpBal = 70 AND DC = 'D' AND OpBal1 = 70 AND Amount1 = 55").toInt(), 6);

    // Masters come along; the old year's postings do not.
    EXPECT_EQ(db.scalar("SELECT UserName FROM Users WHERE UserID = 9").toString(), "clerk");
    EXPECT_EQ(db.scalar("SELECT \"Old Note\" FROM Account WHERE AccountID = 5001").toString(), "kept");
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Ledger").toInt(), 0);
    // The new year keeps month totals from its first line.
    ASSERT_TRUE(keepsMonthTotals(db));
    // A plain INSERT is enough to move the month total, with no rebuild in between. The total is
    // kept as a whole number of paise, so 12.5 becomes 1250.
    db.exec("INSERT INTO Ledger (VoucherID, AccountID, EntryDate, Amount1) VALUES (1, 5001, '2025-04-02', 12.5)");
    EXPECT_EQ(db.scalar("SELECT Paise FROM LedgerMonth WHERE AccountID = 5001 AND Month = '2025-04'").toLongLong(), 1250);
    Recordset co = db.query("SELECT CompanyName, OM1 FROM Company");
    ASSERT_TRUE(co.next());
    EXPECT_EQ(co.text("CompanyName"), "Roll Co");
    // OM1 in the new year's Company row names the folder of the year it was rolled from.
    EXPECT_EQ(co.text("OM1"), oldFolder());
    Recordset fy = db.query("SELECT StartDate, EndDate FROM FinancialYear");
    ASSERT_TRUE(fy.next());
    EXPECT_EQ(fy.date("StartDate"), QDate(2025, 4, 1));
    EXPECT_EQ(fy.date("EndDate"), QDate(2026, 3, 31));

    Recordset reg = RegisterDb.query("SELECT * FROM Company WHERE CompanyID = 2");
    ASSERT_TRUE(reg.next());
    EXPECT_EQ(reg.text("CompanyName"), "Roll Co");
    EXPECT_EQ(reg.text("address"), "Mall Road");
    EXPECT_EQ(reg.text("email"), "desk@example.org");
    // The register stores the folder in the relative form "Data/Data 2", while the roll-over
    // returns the full path.
    EXPECT_EQ(reg.text("path"), "Data/Data 2");
    EXPECT_EQ(reg.date("StartDate"), QDate(2025, 4, 1));
    EXPECT_EQ(reg.date("EndDate"), QDate(2026, 3, 31));

    // The old year is only read.
    Database again = Database::open(companyDatabaseFile(oldFolder()), commonDbPassword());
    EXPECT_EQ(again.scalar("SELECT OpBal FROM Account WHERE AccountID = 5001").toDouble(), 500);
    // Nine postings from the carry cases and six on the groups 22 to 27 are still there.
    EXPECT_EQ(again.scalar("SELECT COUNT(*) FROM Ledger").toInt(), 9 + 6);
}

// Dropping Batch from the old year makes the roll-over fail on that table, and the message must
// name it.
TEST_F(RolloverTest, FailedRolloverLeavesNoHalfMadeYear) {
    Database old = placeCompany(oldFolder(), "Broken");
    old.exec("DROP TABLE Batch");
    old.close();
    try {
        rollOverFinancialYear(RegisterDb, PackageDb, oldFolder(), QDate(2025, 4, 1), QDate(2026, 3, 31));
        ADD_FAILURE() << "the roll-over went through";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("Batch")) << e.message().toStdString();
    }
    // The old company was placed without a register row, so 0 means that no row for the new year
    // stayed behind.
    EXPECT_EQ(RegisterDb.scalar("SELECT COUNT(*) FROM Company").toInt(), 0);
    EXPECT_FALSE(QFileInfo::exists(dataRoot() + "/Data 2"));
    EXPECT_TRUE(QFileInfo::exists(companyDatabaseFile(oldFolder())));

    // A missing data root stops it before anything is made.
    setDataRoot(home.file("nowhere"));
    // oldFolder() is built from the data root, so it now points below the missing folder as well.
    EXPECT_THROW(rollOverFinancialYear(RegisterDb, PackageDb, oldFolder(), QDate(2025, 4, 1), QDate(2026, 3, 31)), DbError);
    EXPECT_EQ(RegisterDb.scalar("SELECT COUNT(*) FROM Company").toInt(), 0);
}

TEST_F(RolloverTest, AFailureOfAnyKindLeavesNoHalfMadeYear) {
    placeCompany(oldFolder(), "Roll Co").close();
    // The progress report fails once the register row and the new file are written.
    const auto failing = [](const QString& message, int, int) {
        if (message == QLatin1String("Checking Database")) throw std::runtime_error("window gone");
    };
    // The callback throws something other than DbError. The clean-up must therefore not depend on
    // the error's type, and the exception must reach the caller unchanged.
    EXPECT_THROW(rollOverFinancialYear(RegisterDb, PackageDb, oldFolder(), QDate(2025, 4, 1), QDate(2026, 3, 31), failing),
                 std::runtime_error);
    EXPECT_EQ(RegisterDb.scalar("SELECT COUNT(*) FROM Company").toInt(), 0);
    EXPECT_FALSE(QFileInfo::exists(dataRoot() + "/Data 2"));
    EXPECT_TRUE(QFileInfo::exists(companyDatabaseFile(oldFolder())));
}

// The window follows the roll-over step by step: the new year is switched to and checked before the
// masters come over, then each carried account is named, in account order, with the count done.
TEST_F(RolloverTest, ProgressNamesEachStepInItsOrder) {
    Database old = placeCompany(oldFolder(), "Roll Co");
    // 7002 goes in before 7001, so account order and insertion order differ and the later
    // comparison can tell them apart.
    old.exec("INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (7002, 'Second Party', 16)");
    old.exec("INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (7001, 'First Party', 17)");
    old.exec("INSERT INTO Account (AccountID, AccountName, AccountsGroupID) VALUES (7003, 'Sales Head', 23)");
    // Counted from the file because a newly placed company may hold accounts of its own besides
    // the ones added here. Sales Head in group 23 is left out.
    const int carried = old.scalar("SELECT COUNT(*) FROM Account WHERE AccountsGroupID NOT IN (22, 23, 24, 25, 26, 27)").toInt();
    old.close();

    QStringList steps;
    QStringList accounts;
    int lastDone = -1, lastTotal = -1;
    rollOverFinancialYear(RegisterDb, PackageDb, oldFolder(), QDate(2025, 4, 1), QDate(2026, 3, 31),
                          [&](const QString& message, int done, int total) {
                              QString step = message;
                              if (message.startsWith(QLatin1String("Account Update : "))) {
                                  // The prefix "Account Update : " is 17 characters long, so the
                                  // rest is the account's name.
                                  accounts << message.mid(17);
                                  // The count reported with a name is the number of accounts
                                  // finished before it: the first is named with 0 done, the second
                                  // with 1.
                                  EXPECT_EQ(done, accounts.size() - 1);
                                  step = QStringLiteral("Account Update");
                              }
                              // Repeats of a step are folded into one entry, so the list shows the
                              // order of steps and not how often each was reported. An empty
                              // message adds no step but still updates the last counts.
                              if (!step.isEmpty() && (steps.isEmpty() || steps.last() != step)) steps << step;
                              lastDone = done;
                              lastTotal = total;
                          });
    EXPECT_EQ(steps, (QStringList{"Switching to New Financial Year", "Checking Database", "Checking New Masters", "Account Update"}));
    ASSERT_EQ(accounts.size(), carried);
    EXPECT_FALSE(accounts.contains("Sales Head"));
    EXPECT_LT(accounts.indexOf("First Party"), accounts.indexOf("Second Party"));
    // The last account is named with one fewer than the total done, so reaching the total takes a
    // further report after it.
    EXPECT_EQ(lastDone, carried);
    EXPECT_EQ(lastTotal, carried);
}

// An account kept in a sub-group of an income or expense head, however deep, closes into the year as
// its head does: the roll-over leaves it its old opening, last year's closing is not picked for it,
// and the ledger reaching back says it is not carried. A sub-group of debtors is carried as ever.
TEST_F(RolloverTest, IncomeAndExpenseSubGroupsAtAnyDepthAreNotCarried) {
    Database old = placeCompany(oldFolder(), "Roll Co");
    RegisterDb.exec("INSERT INTO Company (CompanyID, CompanyName, path) VALUES (1, 'Roll Co', 'Data/Data 1')");
    // Adds a group under a parent given by name, with 0 as the parent's number, and returns the
    // new group's number. The parent must exist already, which is why a case adds its sub-group
    // before the one below it.
    const auto group = [&](const char* name, const char* under) {
        GroupEntry g;
        g.name = QString::fromUtf8(name);
        g.underGroup = {0, QString::fromUtf8(under)};
        return addGroup(old, g);
    };
    struct Case {
        const char* account;
        const char* head;  // the group it lies under
        const char* sub;
        const char* subSub;
        double opening;  // signed
        double posted;   // signed, in the old year
        double newOpening;
        bool carried;
    };
    // Only Ward Debtor is carried: 50 + 25 gives 75. Lab Consumables would reach 1070 if carried
    // but keeps 70, and Medicines Bought keeps -20 instead of reaching 280.
    const std::vector<Case> cases = {
        {"Lab Consumables", "Indirect Expenses", "Clinic Expenses", "Lab Expenses", 70, 1000, 70, false},
        {"Camp Fees", "Indirect Incomes", "Other Incomes", "Camp Incomes", 0, -400, 0, false},
        {"Medicines Bought", "Purchase Accounts", "Pharmacy Buying", "Generic Buying", -20, 300, -20, false},
        {"Ward Debtor", "CUSTOMERS", "City Debtors", "Ward Debtors", 50, 25, 75, true},
    };
    qint64 id = 8000;
    std::vector<qint64> ids;
    for (const Case& k : cases) {
        group(k.sub, k.head);
        const qint64 g = group(k.subSub, k.sub);
        ids.push_back(++id);
        // The signed opening is split into an amount and a side for the old columns. An opening of
        // 0 falls to side C, which makes no difference to its value.
        old.exec("INSERT INTO Account (AccountID, AccountName, AccountsGroupID, OpBal, DC, OpBal1) VALUES (?, ?, ?, ?, ?, ?)",
                 {id, QString::fromUtf8(k.account), g, qAbs(k.opening), k.opening > 0 ? "D" : "C", k.opening});
        old.exec("INSERT INTO Ledger (VoucherID, AccountID, Amount, DC, Amount1, ON5, EntryDate, TranType) VALUES (1, ?, ?, ?, ?, 0, '2025-02-01', 'Journal')",
                 {id, qAbs(k.posted), k.posted > 0 ? "D" : "C", k.posted});
    }
    // Taken from the old year while it is still open and before the roll-over, so this answer and
    // the roll-over's are reached separately and then compared.
    const QHash<qint64, double> lastClosing = previousYearClosing(old);
    old.close();

    QStringList named;
    const RolledYear made = rollOverFinancialYear(RegisterDb, PackageDb, oldFolder(), QDate(2025, 4, 1), QDate(2026, 3, 31),
                                                  [&](const QString& message, int, int) { named << message; });
    Database db = Database::open(companyDatabaseFile(made.folder), commonDbPassword());
    Database last = Database::open(companyDatabaseFile(oldFolder()), commonDbPassword());
    const auto pairs = lastYearAccounts(db, last);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& k = cases[i];
        SCOPED_TRACE(k.account);
        EXPECT_DOUBLE_EQ(db.scalar("SELECT OpBal1 FROM Account WHERE AccountID = ?", {ids[i]}).toDouble(), k.newOpening);
        EXPECT_EQ(named.contains(QStringLiteral("Account Update : ") + QString::fromUtf8(k.account)), k.carried);
        EXPECT_EQ(lastClosing.contains(ids[i]), k.carried);
        // Accounts that are not carried are still paired with last year's; what differs is
        // balanceCarried.
        ASSERT_TRUE(pairs.count(ids[i]));
        EXPECT_EQ(pairs.at(ids[i]).balanceCarried, k.carried);
        // The period runs from March to April 2025, across the year's start on 1 April. It
        // therefore needs last year's database, and the break between the two years is where the
        // "Not carried" remark is looked for.
        const AccountLedger l = accountLedger(db, ids[i], {QDate(2025, 3, 1), QDate(2025, 4, 30), Book::Main, &last, QDate(2025, 4, 1)});
        const bool saysNotCarried =
            std::any_of(l.lines.begin(), l.lines.end(), [](const LedgerLine& line) { return line.remarks.startsWith(QLatin1String("Not carried")); });
        EXPECT_EQ(saysNotCarried, !k.carried);
    }
}

// The roll-over holds last year's company while it reads it, as a desk that has it open does: no
// other desk restores or deletes it meanwhile. One that another desk holds alone is waited for: held
// beyond the wait, the opening says so; deleted meanwhile, the roll-over is told it was deleted, with
// no new year left behind.
TEST_F(RolloverTest, TheRolloverHoldsLastYearAgainstARestoreOrADeletion) {
    placeCompany(oldFolder(), "Roll Co").close();
    RegisterDb.exec("INSERT INTO Company (CompanyID, CompanyName, path) VALUES (1, 'Roll Co', 'Data/Data 1')");
    holdingdesk::Desk desk;
    QStringList heldMeanwhile;
    // Runs inside the roll-over, at the step where the masters are checked, and has the other desk
    // try to take the old folder alone. It is refused because the roll-over is holding the folder.
    const auto asking = [&](const QString& step, int, int) {
        if (step == QLatin1String("Checking New Masters")) heldMeanwhile << desk.say("alone " + oldFolder());
    };
    const RolledYear made = rollOverFinancialYear(RegisterDb, PackageDb, oldFolder(), QDate(2025, 4, 1), QDate(2026, 3, 31), asking);
    // One entry also shows that the step was reported exactly once, so the question was really
    // asked.
    EXPECT_EQ(heldMeanwhile, QStringList{"not held"});
    EXPECT_TRUE(QFileInfo::exists(companyDatabaseFile(made.folder)));

    const QString aside = home.file("aside");
    // The same request succeeds once the roll-over has returned, which shows that it let go of the
    // folder. The desk keeps its hold from here until it moves the folder away.
    ASSERT_EQ(desk.say("alone " + oldFolder()), "held");
    // Held alone beyond an opening's wait, the opening says so.
    try {
        // QDeadlineTimer(300) gives up after 300 milliseconds, which keeps this short while the
        // other desk is still holding the folder.
        openCompanyFolder(oldFolder(), DeskWait{QDeadlineTimer(300), {}});
        ADD_FAILURE() << "opened a company another desk holds alone";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Another desk is restoring or deleting the company in '%1', and did not finish in time. "
                                              "Try again in a moment.").arg(oldFolder()));
    }
    // tell() does not wait for the reply, which answer() collects later. Waiting here would let
    // the deletion finish first, and the roll-over would meet a missing folder instead of one
    // deleted while it was waiting.
    desk.tell("deleteafter 300\t" + oldFolder() + "\t" + aside);
    try {
        rollOverFinancialYear(RegisterDb, PackageDb, oldFolder(), QDate(2025, 4, 1), QDate(2026, 3, 31));
        ADD_FAILURE() << "rolled over a company deleted meanwhile";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("was deleted at another desk")) << e.message().toStdString();
    }
    EXPECT_EQ(desk.answer(), "moved");
    // Company 1 and the year made at the start are the two rows. A third row, or a "Data 3"
    // folder, would be left from the failed attempt.
    EXPECT_EQ(RegisterDb.scalar("SELECT COUNT(*) FROM Company").toInt(), 2) << "only the year made before";
    EXPECT_FALSE(QFileInfo::exists(dataRoot() + "/Data 3"));
}
