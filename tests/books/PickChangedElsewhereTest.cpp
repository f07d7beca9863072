// An entry saved to "Mehta Traders" ("Union Bank", "Dr Mehta") is reopened after those accounts were
// renamed and new accounts given their names. The desk picks the new one from the box's list; before it saves, another desk (a second process on the company file) renames the account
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
#include "clinic/Doctors.h"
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
            const bool doctor = a->groupId == kDoctorsGroup;
            if (rename && doctor) saveDoctor(db, a->held, DoctorEntry{a->name + QStringLiteral(" (Pune)")});
            else if (rename) updateAccount(db, a->held, {a->name + QStringLiteral(" (Pune)"), {a->groupId, a->groupName}, {}, a->dc, {}, {}, {}});
            else if (doctor) deleteDoctor(db, a->held);
            else if (!deleteAccount(db, a->held)) throw std::runtime_error("the account was not deleted");
            last = a->accountId;
        }
        return last;
    });
}

class PickChangedElsewhereTest : public EveryDocumentFixture {
public:
    enum Kind { Party, Bank, Doctor };

protected:
    // The accounts an entry is saved to, and what the desk later picks: the party, the bank and
    // the doctor, each made anew under its name by make().
    const QString names[3] = {QStringLiteral("Mehta Traders"), QStringLiteral("Union Bank"), QStringLiteral("Dr Mehta")};
    qint64 make(Kind k) {
        if (k == Doctor) return saveDoctor(db(), HeldRow(), DoctorEntry{names[k]});
        return addAccount(db(), {names[k], {0, k == Party ? QStringLiteral("CUSTOMERS") : QStringLiteral("Bank Accounts")}, {}, QStringLiteral("D"),
                                 {}, {}, {}});
    }
    void renameOlder(Kind k, qint64 id) {
        const std::optional<AccountRow> a = loadAccount(db(), id);
        ASSERT_TRUE(a);
        const QString name = names[k] + QStringLiteral(" (Old)");
        if (k == Doctor) saveDoctor(db(), a->held, DoctorEntry{name});
        else updateAccount(db(), a->held, {name, {a->groupId, a->groupName}, {}, a->dc, {}, {}, {}});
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
    PickChangedElsewhereTest::Kind picked;
    std::function<qint64()> make;                        // saved to the older accounts
    std::function<void(qint64, const AccountPick&)> pickAndSave;
};

TEST_F(PickChangedElsewhereTest, AnAccountPickedAndChangedAtAnotherDeskBeforeTheSaveIsRefusedInWords) {
    const LoginUser desk = user();
    const qint64 older[3] = {make(Party), make(Bank), make(Doctor)};
    const QString mehta = names[Party], union_ = names[Bank], doctor = names[Doctor];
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
    const auto opdVisitMade = [&] {
        OpdVisit v = opdVisit();
        v.paymentMode = mehta;
        v.doctorName = doctor;
        return saveOpdVisit(db(), v, desk).voucherId;
    };
    const auto opdBillMade = [&] {
        OpdBillInput b = opdBill();
        b.paymentMode = mehta;
        b.doctorName = doctor;
        return saveOpdBill(db(), b, desk).voucherId;
    };
    // The entry `load` reopens, given the pick in the box `box`, which then shows the name picked
    // (`shown`), and saved by `save`.
    const auto picked = [&]<class In>(AccountPick In::*box, QString In::*shown, std::optional<In> (*load)(Database&, qint64),
                                      auto save) {
        return [&, box, shown, load, save](qint64 id, const AccountPick& pick) {
            In in = *load(db(), id);
            in.*box = pick;
            in.*shown = pick.pickedAs;
            save(in);
        };
    };
    const auto bankPicked = [&](AccountPick BankEntryInput::*box, QString BankEntryInput::*shown) {
        return picked(box, shown, &loadBankEntry, [&](BankEntryInput& in) { saveBankEntry(db(), in, desk, in.held); });
    };
    const auto quickPicked = [&](AccountPick QuickEntryInput::*box, QString QuickEntryInput::*shown) {
        return picked(box, shown, &loadQuickEntry, [&](QuickEntryInput& in) { saveQuickEntry(db(), in, desk, in.held); });
    };
    const auto visitPicked = [&](AccountPick OpdVisit::*box, QString OpdVisit::*shown) {
        return picked(box, shown, &loadOpdVisit, [&](OpdVisit& v) { saveOpdVisit(db(), v, desk); });
    };
    const auto billPicked = [&](AccountPick OpdBillInput::*box, QString OpdBillInput::*shown) {
        return picked(box, shown, &loadOpdBill, [&](OpdBillInput& b) { rewriteOpdBill(db(), b.held, b, desk); });
    };
    const PickCase cases[] = {
        {"bank entry, party", Party, bankEntry, bankPicked(&BankEntryInput::party, &BankEntryInput::partyName)},
        {"bank entry, bank", Bank, bankEntry, bankPicked(&BankEntryInput::bank, &BankEntryInput::bankName)},
        {"quick receipt, party", Party, quickEntry, quickPicked(&QuickEntryInput::party, &QuickEntryInput::partyName)},
        {"quick receipt, payment mode", Bank, quickEntry, quickPicked(&QuickEntryInput::cash, &QuickEntryInput::cashName)},
        {"voucher line", Party,
         [&] {
             VoucherEntry e;
             e.kind = QStringLiteral("Receipt");
             e.vchNo = 1;
             e.date = QDate(2025, 6, 6);
             e.lines = {{1, QStringLiteral("D"), QStringLiteral("Cash"), 500, {}}, {older[Party], QStringLiteral("C"), mehta, 500, {}}};
             return saveVoucherEntry(db(), e, desk);
         },
         [&](qint64 id, const AccountPick& pick) {
             // The line taken up, the account picked in its box, and the line added again.
             VoucherEntry e = *loadVoucherEntry(db(), id);
             const AccountRef a = resolveAccountOf(db(), mehta, pick, id);
             e.lines[1] = {a.id, QStringLiteral("C"), mehta, 500, {}};
             saveVoucherEntry(db(), e, desk, e.held);
         }},
        {"OPD visit, payment mode", Party, opdVisitMade, visitPicked(&OpdVisit::payment, &OpdVisit::paymentMode)},
        {"OPD visit, doctor", Doctor, opdVisitMade, visitPicked(&OpdVisit::doctor, &OpdVisit::doctorName)},
        {"OPD bill, payment mode", Party, opdBillMade, billPicked(&OpdBillInput::payment, &OpdBillInput::paymentMode)},
        {"OPD bill, doctor", Doctor, opdBillMade, billPicked(&OpdBillInput::doctor, &OpdBillInput::doctorName)},
    };
    std::vector<qint64> saved;
    for (const PickCase& c : cases) saved.push_back(c.make());
    for (const Kind k : {Party, Bank, Doctor}) renameOlder(k, older[k]);

    for (const char* change : {"rename", "delete"}) {
        SCOPED_TRACE(change);
        // The new accounts of the old names: what the desk picks.
        AccountPick picks[3];
        QStringList ids;
        for (const Kind k : {Party, Bank, Doctor}) {
            const qint64 id = make(k);
            picks[k] = {id, names[k]};
            ids << QString::number(id);
        }

        // Another desk changes them all before this desk saves.
        qputenv(kPickedEnv, ids.join(QLatin1Char(',')).toUtf8());
        qputenv(kChangeEnv, change);
        const desks::Run run = desks::runTogether(QStringLiteral("PickDesk.ChangesTheAccountsPicked"), db().path(), 1, 1);
        qunsetenv(kPickedEnv);
        qunsetenv(kChangeEnv);
        ASSERT_TRUE(run.finished);
        ASSERT_NE(loadAccount(db(), picks[Party].id).value_or(AccountRow{}).name, mehta);

        const QString before = everything();
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(cases[i].box);
            EXPECT_EQ(refusal([&] { cases[i].pickAndSave(saved[i], picks[cases[i].picked]); }),
                      QStringLiteral("The account \"%1\" was deleted or renamed at another desk. Nothing was saved: choose the account again.")
                          .arg(names[cases[i].picked]));
        }
        EXPECT_EQ(everything(), before);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE AccountID IN (?, ?, ?)"), {picks[0].id, picks[1].id, picks[2].id}), 0);
    }
    expectBooksBalanced(db());
}

// The account picked is renamed at another desk in letter case only ("Mehta Traders" as "MEHTA
// TRADERS"): it still bears the name it was picked under, so the save takes it, in every box a pick
// resolves (an account, a doctor), and is never refused as changed.
TEST_F(PickChangedElsewhereTest, APickRenamedOnlyInLetterCaseIsStillTheAccountPicked) {
    const LoginUser desk = user();
    const AccountPick party{make(Party), names[Party]}, bank{make(Bank), names[Bank]}, doctor{make(Doctor), names[Doctor]};
    for (const AccountPick& p : {party, bank}) {
        const std::optional<AccountRow> a = loadAccount(db(), p.id);
        ASSERT_TRUE(a);
        updateAccount(db(), a->held, {p.pickedAs.toUpper(), {a->groupId, a->groupName}, {}, a->dc, {}, {}, {}});
    }
    DoctorEntry upper;
    upper.name = doctor.pickedAs.toUpper();
    saveDoctor(db(), loadAccount(db(), doctor.id)->held, upper);

    BankEntryInput in;
    in.caption = QStringLiteral("Online Transfer");
    in.date = QDate(2025, 6, 6);
    in.bankName = bank.pickedAs;
    in.partyName = party.pickedAs;
    in.bank = bank;
    in.party = party;
    in.amount = QStringLiteral("500");
    const qint64 entry = saveBankEntry(db(), in, desk);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE VoucherID = ? AND AccountID IN (?, ?)"), {entry, party.id, bank.id}), 2);

    OpdVisit v = opdVisit();
    v.doctorName = doctor.pickedAs;
    v.doctor = doctor;
    const qint64 visit = saveOpdVisit(db(), v, desk).voucherId;
    EXPECT_EQ(count(QStringLiteral("SELECT DoctorID FROM Voucher WHERE VoucherID = ?"), {visit}), doctor.id);
    expectBooksBalanced(db());
}

} // namespace
