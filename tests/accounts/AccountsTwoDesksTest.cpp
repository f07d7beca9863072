// Two desks on one company file: two processes (this test program run again as desks) save the books'
// numbered entries at the same time, each taking its numbers at the save under the write lock; every
// entry gets its own id and number and its own ledger lines, and the books balance.
#include "AccountsFixture.h"
#include "Desks.h"

#include "accounts/BankEntry.h"
#include "accounts/QuickEntry.h"
#include "accounts/VoucherEntry.h"

using namespace vantrel;

namespace {

constexpr qint64 kOpdFees = 3;
constexpr qint64 kBankCharges = 7;

LoginUser deskUser(const desks::Desk& d) { return {QStringLiteral("desk %1").arg(d.number() + 1), QStringLiteral("1"), {}}; }

// A desk's payments, receipts and journals in turn, each number proposed and taken at the save.
TEST(AccountsDesk, SavesVouchers) {
    const auto desk = desks::Desk::here();
    if (!desk) GTEST_SKIP() << "started by AccountsTwoDesksTest only";
    Database db = desk->open();
    desk->work([&](int i) {
        static const QString kinds[] = {QStringLiteral("Payment"), QStringLiteral("Receipt"), QStringLiteral("Journal")};
        VoucherEntry e;
        e.kind = kinds[i % 3];
        e.date = QDate(2025, 6, 1 + i % 3);
        e.longNarration = QStringLiteral("desk %1").arg(desk->number() + 1);
        const qint64 debit = e.kind == QLatin1String("Receipt") ? kCashAccount : kBankCharges;
        const qint64 credit = e.kind == QLatin1String("Payment") ? kCashAccount : kOpdFees;
        e.lines = {{debit, QStringLiteral("D"), {}, 75.5, {}}, {credit, QStringLiteral("C"), {}, 75.5, {}}};
        e.vchNo = nextVoucherNumber(db, e.kind).value_or(0);
        e.takeNumber = true;
        return saveVoucherEntry(db, e, deskUser(*desk));
    });
}

// A desk's cash deposits into the bank: a bank entry has no number of its own, only its VoucherID.
TEST(AccountsDesk, SavesBankEntries) {
    const auto desk = desks::Desk::here();
    if (!desk) GTEST_SKIP() << "started by AccountsTwoDesksTest only";
    Database db = desk->open();
    desk->work([&](int i) {
        BankEntryInput in;
        in.caption = QStringLiteral("Deposit Cash Into Bank");
        in.date = QDate(2025, 6, 1 + i % 3);
        in.bankName = QStringLiteral("State Bank");
        in.partyName = QStringLiteral("Cash");
        in.amount = QStringLiteral("250");
        in.narration = QStringLiteral("desk %1 deposit %2").arg(desk->number() + 1).arg(i);
        return saveBankEntry(db, in, deskUser(*desk));
    });
}

// A desk's quick entries of the kind the test names: the receipt number proposed as the screen does
// (by the kind's numbering mode) and taken at the save.
void saveQuickEntries(const QString& kind) {
    const auto desk = desks::Desk::here();
    if (!desk) GTEST_SKIP() << "started by AccountsTwoDesksTest only";
    Database db = desk->open();
    desk->work([&](int i) {
        QuickEntryInput in;
        in.kind = kind;
        in.date = QDate(2025, 6, 1 + i % 3);
        in.vchNo = proposedQuickNumber(db, kind, in.date);
        in.takeNumber = true;
        in.cashName = QStringLiteral("Cash");
        in.partyName = QStringLiteral("Ramesh");
        in.amount = QStringLiteral("120");
        in.discount = i % 4 ? QString() : QStringLiteral("20");
        in.remarks = QStringLiteral("desk %1").arg(desk->number() + 1);
        return saveQuickEntry(db, in, deskUser(*desk));
    });
}

TEST(AccountsDesk, SavesQuickReceipts) { saveQuickEntries(QuickReceiptKind); }
TEST(AccountsDesk, SavesQuickPayments) { saveQuickEntries(QuickPaymentKind); }

class AccountsTwoDesksTest : public AccountsFixture {
protected:
    void SetUp() override {
        AccountsFixture::SetUp();
        account(100, QStringLiteral("State Bank"), 12, 0, QStringLiteral("D"), 0);
        account(200, QStringLiteral("Ramesh"), 26, 0, QStringLiteral("D"), 0);
        // Quick receipts numbered through the kind, quick payments through the kind and the day.
        db().exec(QStringLiteral("DELETE FROM VoucherNumbering"));
        db().exec(QStringLiteral("INSERT INTO VoucherNumbering (Payment, Receipt, Journal) VALUES ('Daily', 'Automatic', 'Automatic')"));
    }
    static desks::OwnRows activityRow() {
        return {"activity row", QStringLiteral("SELECT COUNT(*) FROM TimeLine WHERE VoucherID = ?")};
    }
};

TEST_F(AccountsTwoDesksTest, PaymentsReceiptsAndJournalsSavedAtOnceTakeTheirOwnNumbers) {
    const desks::Run run = desks::runTogether(QStringLiteral("AccountsDesk.SavesVouchers"), db().path(), 2, 150);
    desks::expectNumberedApart(db(), run,
                               {.numberings = {{"voucher number of a kind", QStringLiteral("SELECT TransactionType, VchNo FROM Voucher")}}});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher")), 300);
}

TEST_F(AccountsTwoDesksTest, BankEntriesSavedAtOnceTakeTheirOwnIds) {
    const desks::Run run = desks::runTogether(QStringLiteral("AccountsDesk.SavesBankEntries"), db().path(), 2, 150);
    desks::expectNumberedApart(db(), run,
                               {.numberings = {{"voucher id", QStringLiteral("SELECT VoucherID FROM Voucher")}},
                                .ownRows = {{"deposit", QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ? AND AccountID = 100"
                                                                       " AND Amount1 = 250")}}});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Deposit'")), 300);
}

TEST_F(AccountsTwoDesksTest, QuickReceiptsSavedAtOnceTakeTheirOwnNumbers) {
    const desks::Run run = desks::runTogether(QStringLiteral("AccountsDesk.SavesQuickReceipts"), db().path(), 2, 150);
    desks::expectNumberedApart(db(), run,
                               {.numberings = {{"receipt number", QStringLiteral("SELECT VchNo FROM Voucher WHERE TransactionType = 'Quick Receipt'")},
                                               {"receipt number text", QStringLiteral("SELECT PurchaseBillNo FROM Voucher")}},
                                .ownRows = {activityRow()}});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Quick Receipt'")), 300);
}

TEST_F(AccountsTwoDesksTest, QuickPaymentsNumberedByTheDaySavedAtOnceTakeTheirOwnNumbers) {
    const desks::Run run = desks::runTogether(QStringLiteral("AccountsDesk.SavesQuickPayments"), db().path(), 2, 150);
    desks::expectNumberedApart(db(), run,
                               {.numberings = {{"payment number of a day",
                                                QStringLiteral("SELECT EntryDate, VchNo FROM Voucher WHERE TransactionType = 'Quick Payment'")},
                                               {"payment number text of a day", QStringLiteral("SELECT EntryDate, PurchaseBillNo FROM Voucher")}},
                                .ownRows = {activityRow()}});
    // Numbered by the day: each of the three days counts from 1.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VchNo = 1")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Quick Payment'")), 300);
}

} // namespace
