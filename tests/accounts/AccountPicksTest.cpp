// The account masters' fields that point at a row save the row picked, by its id: an account's group,
// a group's parent, a bill sundry's account and tax slab, a reminder's party. Another desk's rename,
// rename with a new namesake, or delete since is refused in words (never moved to the namesake); the
// row chosen again under its name now is saved; an older file's twins are each saved by their own id;
// only text typed (no pick) is looked up by name.
#include "AccountsFixture.h"
#include "../clinic/PickFields.h"

#include "accounts/AccountGroups.h"
#include "accounts/AccountMaster.h"
#include "accounts/BillSundries.h"
#include "appointments/Reminders.h"

#include <chrono>
#include <memory>
#include <thread>

using namespace vantrel;

namespace {

class AccountPicksTest : public PickFieldsTest<AccountsFixture> {
protected:
    std::vector<PickField> fields() {
        return {
            {"account's group", "AccountsGroup", "AccountsGroupID", "AccountsGroupName", "PrimaryGroup = 'Y', DC = 'D'",
             [this](const RowPick& p) {
                 const qint64 id = addAccount(db(), AccountEntry{next("Party"), p, {}, QStringLiteral("D"), {}, {}, {}});
                 return stored(QStringLiteral("SELECT AccountsGroupID FROM Account WHERE AccountID = ?"), id);
             }},
            {"group's parent", "AccountsGroup", "AccountsGroupID", "AccountsGroupName", "PrimaryGroup = 'Y', DC = 'C'",
             [this](const RowPick& p) {
                 const qint64 id = addGroup(db(), GroupEntry{next("Heads"), false, p, false, {}});
                 return stored(QStringLiteral("SELECT UnderGroupID FROM AccountsGroup WHERE AccountsGroupID = ?"), id);
             }},
            {"bill sundry's account", "Account", "AccountID", "AccountName", "AccountsGroupID = 25",
             [this](const RowPick& p) {
                 BillSundryEntry e;
                 e.name = next("Charge");
                 e.account = p;
                 return stored(QStringLiteral("SELECT AccountID FROM BillSundry WHERE BillSundryID = ?"), saveBillSundry(db(), HeldRow(), e));
             }},
            {"bill sundry's tax slab", "VatSlab", "VatSlabID", "VatSlabName", "SGSTPercentage = 9, CGSTPercentage = 9, IGSTPercentage = 18",
             [this](const RowPick& p) {
                 BillSundryEntry e;
                 e.name = next("Taxed Charge");
                 e.account = {0, QStringLiteral("Discount")};
                 e.gst = true;
                 e.vatSlab = p;
                 return stored(QStringLiteral("SELECT VatSlabID FROM BillSundry WHERE BillSundryID = ?"), saveBillSundry(db(), HeldRow(), e));
             }},
            {"reminder's party", "Account", "AccountID", "AccountName", "AccountsGroupID = 16",
             [this](const RowPick& p) {
                 const qint64 id = addReminder(db(), ReminderEntry{next("Call"), p, {}, QDate(2025, 5, 2), false});
                 return stored(QStringLiteral("SELECT AccountID FROM Reminder WHERE ReminderID = ?"), id);
             }},
        };
    }
};

TEST_F(AccountPicksTest, APickIsSavedByItsIdAndRefusedInWordsOnceChangedAtAnotherDesk) { expectPicksHold(fields()); }

// Another desk renames or deletes the row while this desk's save waits for the file: the save reads the
// pick under its own hold, after the other desk's, so it is refused in words, never written under a name
// the row no longer bears or an id no row has.
TEST_F(AccountPicksTest, APickChangedWhileTheSaveWaitsForTheFileIsRefused) {
    const QString changed = QStringLiteral("was deleted or renamed at another desk. Nothing was saved: choose the");
    int fieldNo = 0;
    for (const PickField& f : fields()) {
        SCOPED_TRACE(f.field);
        const QString tag = QString::number(++fieldNo);
        const qint64 renamed = addRow(f, QStringLiteral("Waits ") + tag), gone = addRow(f, QStringLiteral("Goes ") + tag);
        const struct {
            qint64 id;
            QString name;
            QString change;
        } cases[] = {
            {renamed, QStringLiteral("Waits ") + tag, QStringLiteral("UPDATE \"%1\" SET %3 = %3 || ' (Old)' WHERE %2 = ?")},
            {gone, QStringLiteral("Goes ") + tag, QStringLiteral("DELETE FROM \"%1\" WHERE %2 = ?")},
        };
        for (const auto& c : cases) {
            Database other = db().opener()();
            auto held = std::make_unique<Transaction>(other);
            other.exec(c.change.arg(QLatin1String(f.table), QLatin1String(f.key), QLatin1String(f.column)), {c.id});
            std::thread ends([&held] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                held->commit();
            });
            const QString result = refusal([&] { f.save({c.id, c.name}); });
            ends.join();
            EXPECT_TRUE(result.contains(changed)) << result.toStdString();
        }
    }
}

// A group's parent of "N.A." from the list (no id) is no parent; an account's group chosen again after a
// refusal is saved under the group's name now, as the account's and its lines' copy of it.
TEST_F(AccountPicksTest, AChosenGroupIsCopiedUnderItsNameNow) {
    const qint64 top = addGroup(db(), GroupEntry{QStringLiteral("Clinic Heads"), false, {0, kNoParent}, false, {}});
    EXPECT_EQ(stored(QStringLiteral("SELECT UnderGroupID FROM AccountsGroup WHERE AccountsGroupID = ?"), top), 0);
    db().exec(QStringLiteral("UPDATE AccountsGroup SET PrimaryGroup = 'Y' WHERE AccountsGroupID = ?"), {top});
    db().exec(QStringLiteral("UPDATE AccountsGroup SET AccountsGroupName = 'Clinic Heads (Old)' WHERE AccountsGroupID = ?"), {top});
    EXPECT_TRUE(refusal([&] { addAccount(db(), AccountEntry{QStringLiteral("Lamp"), {top, QStringLiteral("Clinic Heads")}, {}, QStringLiteral("D"), {}, {}, {}}); })
                    .startsWith(QStringLiteral("The group \"Clinic Heads\" was deleted or renamed at another desk.")));
    const qint64 lamp = addAccount(db(), AccountEntry{QStringLiteral("Lamp"), {top, QStringLiteral("Clinic Heads (Old)")}, {}, QStringLiteral("D"), {}, {}, {}});
    EXPECT_EQ(text(QStringLiteral("SELECT AccountsGroupName FROM Account WHERE AccountID = ?"), {lamp}), QStringLiteral("Clinic Heads (Old)"));
}

} // namespace
