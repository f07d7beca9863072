#include "AccountsFixture.h"
#include "Refusal.h"
#include "Books.h"

#include "books/BalanceService.h"
#include "accounts/VoucherEntry.h"
#include "accounts/VoucherNumbering.h"
#include "accounts/VoucherLoaders.h"
#include "common/Documents.h"
#include "common/Screens.h"
#include "accounts/AccountScreens.h"
#include "appointments/AppointmentScreens.h"
#include "appointments/frmAppointment.h"

using namespace vantrel;

namespace {

class VoucherEntryTest : public AccountsFixture {
protected:
    void SetUp() override {
        AccountsFixture::SetUp();
        Documents::resetForTests();
        account(100, QStringLiteral("State Bank"), 12, 0, QStringLiteral("D"), 0);
        account(101, QStringLiteral("OD Bank"), 20, 0, QStringLiteral("D"), 0);
    }
    void TearDown() override {
        Documents::resetForTests();
        AccountsFixture::TearDown();
    }
    static VoucherEntry receipt(const QString& longNarration = QStringLiteral("March")) {
        VoucherEntry e;
        e.kind = QStringLiteral("Receipt");
        e.vchNo = 1;
        e.date = QDate(2025, 6, 1);
        e.longNarration = longNarration;
        e.lines = {{1, QStringLiteral("D"), QStringLiteral("Cash"), 100, QStringLiteral("Rent")},
                   {6, QStringLiteral("C"), QStringLiteral("Rent"), 100, {}}};
        return e;
    }
};

TEST_F(VoucherEntryTest, AccountListsFollowKindAndSide) {
    struct Case { const char* header; const char* side; bool cash; bool bank; bool od; bool rent; };
    const Case cases[] = {
        {"PAYMENT", "D", false, false, true, true}, {"PAYMENT", "C", true, true, false, false},
        {"RECEIPT", "D", true, true, false, false}, {"RECEIPT", "C", false, false, true, true},
        {"CONTRA", "D", true, true, true, false},   {"JOURNAL", "C", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.header) + c.side);
        QStringList names;
        for (const AccountRef& a : voucherAccounts(db(), QLatin1String(c.header), QLatin1String(c.side))) names << a.name;
        EXPECT_EQ(names.contains(QStringLiteral("Cash")), c.cash);
        EXPECT_EQ(names.contains(QStringLiteral("State Bank")), c.bank);
        EXPECT_EQ(names.contains(QStringLiteral("OD Bank")), c.od);
        EXPECT_EQ(names.contains(QStringLiteral("Rent")), c.rent);
    }
}

TEST_F(VoucherEntryTest, TypedAmountsAndNames) {
    struct Case { const char* typed; double value; const char* message; };
    // The line's amount is its leading number, as every typed amount is read; text read as another
    // amount than its digits write is refused, and an empty box adds no line.
    const Case cases[] = {{"1,000", 0, "Enter Valid Amount"}, {"-50", -50, ""},          {"1e9", 1e9, ""},
                          {"abc", 0, ""},                     {"", 0, "Enter Valid Amount"}, {"12.5", 12.5, ""},
                          {"150abc", 150, ""},                {"Rs 50", 0, "Enter Valid Amount"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        double v = 0;
        EXPECT_EQ(refusal([&] { v = lineAmount(QLatin1String(c.typed)); }), QLatin1String(c.message));
        EXPECT_EQ(v, c.value);
    }
    EXPECT_EQ(resolveAccount(db(), QStringLiteral("cash")).id, 1);
    account(102, QStringLiteral("ram"), 27, 0, QStringLiteral("D"), 0);
    account(103, QStringLiteral("RAM"), 27, 0, QStringLiteral("D"), 0);
    EXPECT_EQ(resolveAccount(db(), QStringLiteral("RAM")).id, 103);
    EXPECT_EQ(refusal([&] { resolveAccount(db(), QStringLiteral("Ram")); }),
              QStringLiteral("\"Ram\" matches 2 accounts; type the name as it is spelt"));
    EXPECT_EQ(refusal([&] { resolveAccount(db(), QStringLiteral("Nobody")); }), QStringLiteral("Account \"Nobody\" not found"));
}

TEST_F(VoucherEntryTest, NumbersBalancesAndTotals) {
    EXPECT_EQ(nextVoucherNumber(db(), QStringLiteral("Payment")), 1);
    VoucherEntry e = receipt();
    e.vchNo = 100;
    saveVoucherEntry(db(), e, {});
    EXPECT_EQ(nextVoucherNumber(db(), QStringLiteral("Receipt")), 101);
    EXPECT_EQ(nextVoucherNumber(db(), QStringLiteral("Payment")), 1);
    storeNumberingMethod(db(), QStringLiteral("Journal"), QStringLiteral("Manual"));
    EXPECT_EQ(nextVoucherNumber(db(), QStringLiteral("Journal")), std::nullopt);

    // The balance beside the account box: the one account the name names, its typed opening and every
    // line by Amount and DC, all dates, both books; the lines found by the account's id. Twins are
    // each their own; a name neither spells is refused, never the two summed.
    db().exec(QStringLiteral("UPDATE Account SET OpBal = 1000, DC = 'D', OpBal1 = 1000 WHERE AccountID = 6"));
    db().exec(QStringLiteral("INSERT INTO Ledger (VoucherID, EntryDate, AccountID, AccountName, Amount, DC, Amount1, ON5)"
                             " VALUES (90, '2026-03-31', 6, 'House Rent', 1500, 'C', -1500, 1)"));  // second book, year end, old name
    account(104, QStringLiteral("Lab"), 27, 300, QStringLiteral("C"), -300);
    account(105, QStringLiteral("LAB"), 27, 100, QStringLiteral("D"), 100);
    account(106, QStringLiteral("Even"), 27, 50, QStringLiteral("D"), 50);
    db().exec(QStringLiteral("INSERT INTO Ledger (VoucherID, EntryDate, AccountID, AccountName, Amount, DC, Amount1)"
                             " VALUES (91, '2025-04-02', 106, 'Even', 50, 'C', -50), (91, '2025-04-02', 105, 'Old Lab', 25.5, 'D', 25.5)"));
    const struct {
        const char* name;
        const char* shown;
    } balances[] = {{"rent", "(Bal = 600.00 Cr.)"},   // 1000 Dr. - 100 (the receipt) - 1500 (second book)
                    {"Cash", "(Bal = 100.00 Dr.)"},
                    {"Lab", "(Bal = 300.00 Cr.)"},
                    {"LAB", "(Bal = 125.50 Dr.)"},    // 100 + 25.50 under its former name
                    {"Even", "(Bal = 0.00 Cr.)"},     // exactly 0 is credit
                    {"State Bank", "(Bal = 0.00 Cr.)"},
                    {"No Such Party", "(Bal = 0.00 Cr.)"}};
    for (const auto& b : balances) EXPECT_EQ(partyBalanceText(db(), QLatin1String(b.name)), QLatin1String(b.shown)) << b.name;
    EXPECT_EQ(refusal([&] { partyBalanceText(db(), QStringLiteral("lab")); }),
              QStringLiteral("\"lab\" matches 2 accounts; type the name as it is spelt"));

    const auto [dr, cr] = voucherTotals({{1, QStringLiteral("D"), {}, 150, {}}, {6, QStringLiteral("C"), {}, 150.004, {}}});
    EXPECT_EQ(totalText(dr), QStringLiteral("150.00"));
    EXPECT_EQ(totalText(cr), QStringLiteral("150.00"));
    EXPECT_EQ(totalText(0), QStringLiteral(".00"));
    EXPECT_EQ(totalText(0.5), QStringLiteral(".50"));
    EXPECT_EQ(refusal([] { checkOtherSide({{1, QStringLiteral("D"), QStringLiteral("Cash"), 5, {}}}, QStringLiteral("Cash"), QStringLiteral("C")); }),
              QStringLiteral("Same account cannot be debited and credited in a single voucher"));
    EXPECT_EQ(refusal([] { checkOtherSide({{1, QStringLiteral("D"), QStringLiteral("Cash"), 5, {}}}, QStringLiteral("Cash"), QStringLiteral("D")); }),
              QString());
}

// The screen's check before Save is the posting's own: the lines' paise, each line taken to the
// paisa the posting stores. Where a double sum rounded once would call the voucher balanced, the
// posting refused it after the screen let it through.
TEST_F(VoucherEntryTest, TheScreenAndThePostingAgreeWhetherAVoucherBalances) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, double>> lines;  // side, amount as typed
        qint64 debit, credit;                                 // paise
    };
    const Case cases[] = {
        {"tenths", {{"D", 0.1}, {"D", 0.2}, {"C", 0.3}}, 30, 30},
        {"below half a paisa on one side", {{"D", 100.004}, {"C", 100}}, 10000, 10000},
        {"three lines under half a paisa each", {{"D", 0.004}, {"D", 0.004}, {"D", 0.004}, {"C", 0.01}}, 0, 1},
        {"two halves of a paisa", {{"D", 0.005}, {"D", 0.005}, {"C", 0.01}}, 2, 1},
        {"a decimal half", {{"D", 1.005}, {"C", 1.01}}, 101, 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VoucherEntry e = receipt();
        e.lines.clear();
        for (const auto& [side, amount] : c.lines)
            e.lines.push_back({QLatin1String(side) == QLatin1String("D") ? 1 : 6, QLatin1String(side),
                               QLatin1String(side) == QLatin1String("D") ? QStringLiteral("Cash") : QStringLiteral("Rent"), amount, {}});
        const VoucherBalances b = voucherBalances(e.lines);
        EXPECT_EQ(b.debit.paise(), c.debit);
        EXPECT_EQ(b.credit.paise(), c.credit);
        const QString refused = refusal([&] { saveVoucherEntry(db(), e, {}); });
        EXPECT_EQ(b.balanced(), refused.isEmpty()) << refused.toStdString();
    }
    expectBooksBalanced(db());
}

TEST_F(VoucherEntryTest, ResaveDoesNotRepeatTheLongNarrationAndAFailedModifyKeepsTheOld) {
    const qint64 id = saveVoucherEntry(db(), receipt(), {QStringLiteral("admin"), QStringLiteral("1"), {}});
    EXPECT_EQ(text(QStringLiteral("SELECT ShortNarration FROM Ledger WHERE VoucherID = ? AND AccountID = 1"), {id}), QStringLiteral("RentMarch"));
    auto loaded = loadVoucherEntry(db(), id);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->lines[0].shortNarration, QStringLiteral("Rent"));
    EXPECT_EQ(loaded->lines[1].shortNarration, QString());
    saveVoucherEntry(db(), *loaded, {}, HeldRow::asItStands(id));
    saveVoucherEntry(db(), *loadVoucherEntry(db(), id), {}, HeldRow::asItStands(id));
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(ShortNarration, '|') FROM Ledger WHERE VoucherID = ?"), {id}),
              QStringLiteral("RentMarch|March"));

    const QString before = text(QStringLiteral("SELECT group_concat(AccountID || DC || Amount1, '|') FROM Ledger WHERE VoucherID = ?"), {id});
    VoucherEntry bad = *loaded;
    bad.lines[1].accountId = 9999;  // the account was deleted meanwhile
    EXPECT_EQ(refusal([&] { saveVoucherEntry(db(), bad, {}, HeldRow::asItStands(id)); }), QStringLiteral("Account not found (ID 9999)"));
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(AccountID || DC || Amount1, '|') FROM Ledger WHERE VoucherID = ?"), {id}), before);
    expectBooksBalanced(db());
}

// A line's AccountName is the name as the line holds it, in the letter case it was typed in, and the
// other lines' OT5 name it so; the group columns still come from the account.
TEST_F(VoucherEntryTest, LedgerLinesKeepTheNamesAsTyped) {
    VoucherEntry e = receipt();
    e.lines = {{1, QStringLiteral("D"), QStringLiteral("cash"), 60, {}},
               {100, QStringLiteral("D"), QStringLiteral("STATE bank"), 40, {}},
               {6, QStringLiteral("C"), QStringLiteral("Rent"), 100, {}}};
    const qint64 id = saveVoucherEntry(db(), e, {});
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(AccountName || '/' || OT5 || '/' || AccountsGroupName, '|') FROM Ledger"
                                  " WHERE VoucherID = ? ORDER BY rowid"),
                   {id}),
              QStringLiteral("cash/STATE bank/Cash-in-hand|STATE bank/cash/Bank Accounts|Rent/cash/Indirect Expenses"));
    const auto loaded = loadVoucherEntry(db(), id);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->lines[0].accountName, QStringLiteral("cash"));
    expectBooksBalanced(db());
}

TEST_F(VoucherEntryTest, DispatcherHandsTheIdToTheOpenerOfTheKind) {
    const qint64 id = saveVoucherEntry(db(), receipt(), {});
    db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType) VALUES (50, 'Sale')"));
    qint64 opened = 0;
    Documents::registerOpener(QStringLiteral("Receipt"), [&](qint64 v) { opened = v; });
    EXPECT_FALSE(OpenVoucherForEdit(db(), QString()));
    EXPECT_FALSE(OpenVoucherForEdit(db(), 777));   // deleted since the list was filled
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(OpenVoucherForEdit(db(), QStringLiteral("%1.9").arg(id)));
    EXPECT_EQ(opened, id);
}

// A kind no screen opens, or one stored in other letters, opens nothing and says nothing; an
// identifier that is no number ends in the error box.
TEST_F(VoucherEntryTest, DispatcherOpensOnlyKindsMatchedExactly) {
    const qint64 id = saveVoucherEntry(db(), receipt(), {});
    db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType) VALUES (50, 'Sale'), (51, 'receipt'), (52, 'Receipt ')"));
    qint64 opened = 0;
    Documents::registerOpener(QStringLiteral("Receipt"), [&](qint64 v) { opened = v; });
    for (qint64 other : {50, 51, 52}) {
        SCOPED_TRACE(other);
        bool result = true;
        EXPECT_NO_THROW(result = OpenVoucherForEdit(db(), other));
        EXPECT_FALSE(result);
        EXPECT_EQ(opened, 0);
    }
    EXPECT_TRUE(OpenVoucherForEdit(db(), id));
    EXPECT_EQ(opened, id);
    try {
        OpenVoucherForEdit(db(), QStringLiteral("Total"));
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), 13);
        EXPECT_EQ(e.description(), QStringLiteral("Type mismatch"));
    }
}

// A Voucher row whose kind is not a document's opens no screen, though the appointment screens are
// registered and an appointment carries the row's number.
TEST_F(VoucherEntryTest, AnAppointmentKindOpensNothing) {
    registerAccountScreens();
    registerAppointmentScreens();
    db().exec(QStringLiteral("INSERT INTO Appointment (AppointmentID, AppointmentNo, PatientName) VALUES (60, 60, 'Asha')"));
    db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType) VALUES (60, 'Appointment')"));
    bool opened = true;
    EXPECT_NO_THROW(opened = OpenVoucherForEdit(db(), 60));
    EXPECT_FALSE(opened);
    EXPECT_EQ(Screens::find<frmAppointment>(), nullptr);
    EXPECT_FALSE(Documents::canOpen(QStringLiteral("Appointment")));
    Screens::resetForTests();
}

} // namespace

namespace {

TEST_F(VoucherEntryTest, SaveModifyAndDeleteAskNoRightOfTheirOwn) {
    // A position without the add, modify and delete rights of Account Vouchers: whoever the menus
    // let reach the voucher window saves, changes and deletes there.
    db().exec(QStringLiteral("INSERT INTO UserProfile (Position1, Entry, ADD1, Modify1, Delete1) VALUES ('CLERK', 'Account Vouchers', 'N', 'N', 'N')"));
    const LoginUser clerk{QStringLiteral("c"), QStringLiteral("2"), QStringLiteral("CLERK")};
    const qint64 id = saveVoucherEntry(db(), receipt(), clerk);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ?"), {id}), 2);
    VoucherEntry changed = receipt();
    changed.lines[0].amount = changed.lines[1].amount = 250;
    EXPECT_EQ(refusal([&] { saveVoucherEntry(db(), changed, clerk, HeldRow::asItStands(id)); }), QString());
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT Amount1 FROM Ledger WHERE VoucherID = ? AND AccountID = 1"), {id}), 250);
    expectBooksBalanced(db());
    EXPECT_EQ(refusal([&] { deleteVoucherEntry(db(), HeldRow::asItStands(id)); }), QString());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 0);
}

} // namespace
