// An entry saved to "Mehta Traders" (and "Union Bank") is reopened after those accounts were renamed
// and new accounts given their names. The desk picks the new "Mehta Traders" (or "Union Bank") from the
// box's list; before it saves, another desk (a second process on the company file) renames the account
// picked, or deletes it. Every entry with a picked-account box refuses the save in words that name the
// account, writes nothing, and never posts to the account the entry's copied name once meant.
#include "../ipd/EveryDocumentFixture.h"
#include "Books.h"
#include "Desks.h"
#include "Refusal.h"
#include "StoredRows.h"

#include "accounts/AccountMaster.h"
#include "accounts/BankEntry.h"
#include "accounts/QuickEntry.h"
#include "accounts/VoucherEntry.h"
#include "opd/OpdBill.h"
#include "opd/OpdVisit.h"

#include <functional>

using namespace vantrel;

namespace {

const char* const kPickedEnv = "VANTREL_PICKED_ACCOUNTS";  // ids, comma separated
const char* const kChangeEnv = "VANTREL_PICKED_CHANGE";    // "rename" or "delete"

// The other desk: renames each account named, or deletes it.
TEST(PickDesk, ChangesTheAccountsPicked) {
    const auto desk = desks::Desk::here();
    if (!desk) GTEST_SKIP() << "started by PickChangedElsewhereTest only";
    Database db = desk->open();
    const bool rename = qEnvironmentVariable(kChangeEnv) == QLatin1String("rename");
    desk->work([&](int) {
        qint64 last = 0;
        for (const QString& id : qEnvironmentVariable(kPickedEnv).split(QLatin1Char(','))) {
            const std::optional<AccountRow> a = loadAccount(db, id.toLongLong());
            if (!a) throw std::runtime_error("no account to change");
            if (rename)
                updateAccount(db, a->held, {a->name + QStringLiteral(" (Pune)"), a->groupName, {}, a->dc, {}, {}, {}});
            else if (!deleteAccount(db, a->held))
                throw std::runtime_error("the account was not deleted");
            last = a->accountId;
        }
        return last;
    });
}

class PickChangedElsewhereTest : public EveryDocumentFixture {
protected:
    qint64 party = 0, bank = 0;

    void SetUp() override {
        EveryDocumentFixture::SetUp();
        party = addAccount(db(), {QStringLiteral("Mehta Traders"), QStringLiteral("CUSTOMERS"), {}, QStringLiteral("D"), {}, {}, {}});
        bank = addAccount(db(), {QStringLiteral("Union Bank"), QStringLiteral("Bank Accounts"), {}, QStringLiteral("D"), {}, {}, {}});
    }
    void rename(qint64 id, const QString& name) {
        const std::optional<AccountRow> a = loadAccount(db(), id);
        ASSERT_TRUE(a);
        updateAccount(db(), a->held, {name, a->groupName, {}, a->dc, {}, {}, {}});
    }
    // Every row an entry writes, for "nothing was written".
    QString everything() {
        return storedRows(db(), {"Voucher", "Ledger", "Inventory", "Transaction", "BillSundryTransaction", "TimeLine", "Ref", "Patient"});
    }
};

// A reopened entry given a pick in one of its boxes (the account of the list entry, under the name
// the list shows), and its save.
struct PickCase {
    const char* box;
    bool bankBox;                                        // the pick is of "Union Bank", else of "Mehta Traders"
    std::function<qint64()> make;                        // saved to the older accounts
    std::function<void(qint64, const AccountPick&)> pickAndSave;
};

TEST_F(PickChangedElsewhereTest, AnAccountPickedAndChangedAtAnotherDeskBeforeTheSaveIsRefusedInWords) {
    const LoginUser desk = user();
    const QString mehta = QStringLiteral("Mehta Traders"), union_ = QStringLiteral("Union Bank");
    const auto bankEntry = [&] {
        BankEntryInput in;
        in.caption = QStringLiteral("Online Transfer");
        in.date = QDate(2025, 6, 6);
        in.bankName = union_;
        in.partyName = mehta;
        in.amount = QStringLiteral("500");
        return saveBankEntry(db(), in, desk);
    };
    const auto quickEntry = [&] {
        QuickEntryInput in = quickReceipt(mehta);
        in.cashName = union_;
        return saveQuickEntry(db(), in, desk);
    };
    // The reopened bank or quick entry given the pick in the box `box`, and saved.
    const auto bankPicked = [&](AccountPick BankEntryInput::*box) {
        return [&, box](qint64 id, const AccountPick& pick) {
            BankEntryInput in = *loadBankEntry(db(), id);
            in.*box = pick;
            saveBankEntry(db(), in, desk, in.held);
        };
    };
    const auto quickPicked = [&](AccountPick QuickEntryInput::*box) {
        return [&, box](qint64 id, const AccountPick& pick) {
            QuickEntryInput in = *loadQuickEntry(db(), id);
            in.*box = pick;
            saveQuickEntry(db(), in, desk, in.held);
        };
    };
    const PickCase cases[] = {
        {"bank entry, party", false, bankEntry, bankPicked(&BankEntryInput::party)},
        {"bank entry, bank", true, bankEntry, bankPicked(&BankEntryInput::bank)},
        {"quick receipt, party", false, quickEntry, quickPicked(&QuickEntryInput::party)},
        {"quick receipt, payment mode", true, quickEntry, quickPicked(&QuickEntryInput::cash)},
        {"voucher line", false,
         [&] {
             VoucherEntry e;
             e.kind = QStringLiteral("Receipt");
             e.vchNo = 1;
             e.date = QDate(2025, 6, 6);
             e.lines = {{1, QStringLiteral("D"), QStringLiteral("Cash"), 500, {}}, {party, QStringLiteral("C"), mehta, 500, {}}};
             return saveVoucherEntry(db(), e, desk);
         },
         [&](qint64 id, const AccountPick& pick) {
             // The line taken up, the account picked in its box, and the line added again.
             VoucherEntry e = *loadVoucherEntry(db(), id);
             const AccountRef a = resolveAccountOf(db(), mehta, pick, id);
             e.lines[1] = {a.id, QStringLiteral("C"), mehta, 500, {}};
             saveVoucherEntry(db(), e, desk, e.held);
         }},
        {"OPD visit, payment mode", false,
         [&] {
             OpdVisit v = opdVisit();
             v.paymentMode = mehta;
             return saveOpdVisit(db(), v, desk).voucherId;
         },
         [&](qint64 id, const AccountPick& pick) {
             OpdVisit v = *loadOpdVisit(db(), id);
             v.payment = pick;
             saveOpdVisit(db(), v, desk);
         }},
        {"OPD bill, payment mode", false,
         [&] {
             OpdBillInput b = opdBill();
             b.paymentMode = mehta;
             return saveOpdBill(db(), b, desk).voucherId;
         },
         [&](qint64 id, const AccountPick& pick) {
             OpdBillInput b = *loadOpdBill(db(), id);
             b.payment = pick;
             rewriteOpdBill(db(), b.held, b, desk);
         }},
    };
    std::vector<qint64> saved;
    for (const PickCase& c : cases) saved.push_back(c.make());
    rename(party, QStringLiteral("Mehta Traders (Old)"));
    rename(bank, QStringLiteral("Union Bank (Old)"));

    for (const char* change : {"rename", "delete"}) {
        SCOPED_TRACE(change);
        // The new accounts of the old names: what the desk picks.
        const qint64 newParty = addAccount(db(), {mehta, QStringLiteral("CUSTOMERS"), {}, QStringLiteral("D"), {}, {}, {}});
        const qint64 newBank = addAccount(db(), {union_, QStringLiteral("Bank Accounts"), {}, QStringLiteral("D"), {}, {}, {}});
        const AccountPick partyPick = pickOf(db(), mehta), bankPick = pickOf(db(), union_);
        ASSERT_EQ(partyPick.id, newParty);
        ASSERT_EQ(bankPick.id, newBank);
        ASSERT_EQ(bankPick.pickedAs, union_);

        // Another desk changes both before this desk saves.
        qputenv(kPickedEnv, QStringLiteral("%1,%2").arg(newParty).arg(newBank).toUtf8());
        qputenv(kChangeEnv, change);
        const desks::Run run = desks::runTogether(QStringLiteral("PickDesk.ChangesTheAccountsPicked"), db().path(), 1, 1);
        qunsetenv(kPickedEnv);
        qunsetenv(kChangeEnv);
        ASSERT_TRUE(run.finished);
        ASSERT_NE(loadAccount(db(), newParty).value_or(AccountRow{}).name, mehta);

        const QString before = everything();
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(cases[i].box);
            const QString picked = cases[i].bankBox ? union_ : mehta;
            EXPECT_EQ(refusal([&] { cases[i].pickAndSave(saved[i], cases[i].bankBox ? bankPick : partyPick); }),
                      QStringLiteral("The account \"%1\" was deleted or renamed at another desk. Nothing was saved: choose the account again.")
                          .arg(picked));
        }
        EXPECT_EQ(everything(), before);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE AccountID IN (?, ?)"), {newParty, newBank}), 0);
    }
    expectBooksBalanced(db());
}

} // namespace
