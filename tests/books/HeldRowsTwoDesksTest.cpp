// Two desks on one company file, each a connection of its own. Desk A has a document or a master row
// open on its screen; meanwhile desk B deletes it and saves another that takes its id (ids are the
// highest plus one), or saves it again. Desk A's save and delete act only on the row its screen
// loaded: refused in words, and nothing written. Its own save, saved again, goes through.
#include "../ipd/EveryDocumentFixture.h"
#include "../ipd/IpdScreenFixture.h"
#include "Books.h"
#include "Refusal.h"
#include "StoredRows.h"

#include "accounts/AccountGroups.h"
#include "books/RowLinks.h"
#include "accounts/AccountMaster.h"
#include "accounts/BankEntry.h"
#include "accounts/OpeningBalances.h"
#include "accounts/QuickEntry.h"
#include "accounts/States.h"
#include "accounts/StdNarrations.h"
#include "accounts/VoucherEntry.h"
#include "appointments/Appointment.h"
#include "ipd/AdmissionPrint.h"
#include "ipd/DischargePrint.h"
#include "ipd/TreatmentPrint.h"
#include "clinic/Medicines.h"
#include "clinic/Series.h"
#include "clinic/ShortCodes.h"
#include "messaging/SmsTemplates.h"
#include "opd/ConsultationWriter.h"
#include "opd/OpdBill.h"
#include "opd/OpdVisit.h"
#include "printing/Staging.h"
#include "users/Positions.h"
#include "users/UserAccounts.h"

#include <functional>
#include <memory>
#include <type_traits>

using namespace vantrel;

// A bare id never passes for a held row: a caller that loaded nothing says so (HeldRow::asItStands),
// so that a screen handing on an id instead of the row it loaded does not build.
static_assert(!std::is_convertible_v<qint64, HeldRow> && !std::is_convertible_v<int, HeldRow>);

namespace {

// Compared as a whole with what the program says, so a change of its wording there has to be made
// here too. The three texts differ only in what was not done: saved, deleted or printed.
const QString kSaveRefused =
    QStringLiteral("This entry was deleted or changed at another desk after it was opened here. Nothing was saved: open it again.");
const QString kDeleteRefused =
    QStringLiteral("This entry was deleted or changed at another desk after it was opened here. Nothing was deleted: open it again.");

const QString kPrintRefused =
    QStringLiteral("This entry was deleted or changed at another desk after it was opened here. Nothing was printed: open it again.");

// A document as desk A's screen handles it: `make` saves a new one (the latest, so the top id) and
// returns its id; `load` opens it on the screen (and in its day list, where it has one); `save` saves
// what is open with an amount changed and holds it as saved; `remove` deletes what is open. `saveAt`
// is another desk opening it and saving it unchanged. `print` prints what is open as the screen's
// Print (or its day list's) does; none where the screen prints nothing.
struct DocumentCase {
    // Names the case in a failure, and the print test also compares it with "OPD visit" to leave
    // out one check, so renaming that case changes what is tested.
    const char* kind;
    // The document must be the last voucher it saves. If another followed, the payment made at
    // desk B would get a higher id than the one deleted, and the id would not be given out again.
    std::function<qint64()> make;
    std::function<void(qint64)> load;
    // Must take over the held row that the save gives back. A case that kept the old one would be
    // refused at its second save, as if another desk had written the document.
    std::function<void()> save;
    std::function<void()> remove;
    // Although no figure changes, this save has to make the row held at desk A out of date: a held
    // row stands for one particular save, not for equal contents.
    std::function<void(Database&, qint64)> saveAt;
    // Empty by default, so a case that gives no print can stop at saveAt. Only the voucher does
    // so, and the print test passes over it.
    std::function<void()> print = {};
};

// Holds the two connections: db() is desk A and deskB the other one, both on the same company
// file. Each test loads at desk A, writes at desk B, takes a copy of the rows with everything(),
// and then compares that copy with the rows after desk A was refused.
class HeldRowsTwoDesksTest : public IpdScreenFixture<EveryDocumentFixture> {
protected:
    void SetUp() override {
        IpdScreenFixture<EveryDocumentFixture>::SetUp();
        // The highest account id, on purpose: once desk B deletes this account, the next one added
        // there gets the same id. An account added after it in SetUp would break the tests that
        // assert this.
        supplier = db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID"));
        account(supplier, QStringLiteral("Old Supplier"), 17, 0, QStringLiteral("C"), 0);
        // The medicine cases name this company with id 0, so it has to be there under exactly this
        // name. The empty HeldRow marks a new row.
        saveItemCompany(db(), HeldRow(), QStringLiteral("Acme Pharma"));
        // Opened on the path that db() already has open, so what desk B writes is what desk A's
        // next check finds in the file.
        deskB = Database::open(db().path(), QStringLiteral("k"));
    }
    void TearDown() override {
        // The second connection goes first, so that it no longer has the company file open when
        // the base class takes its own things down.
        deskB.close();
        IpdScreenFixture<EveryDocumentFixture>::TearDown();
    }

    // Every row the documents and masters write, for "nothing was written".
    QString everything() {
        // Only the tables listed here are compared, so a stray write to another table would pass
        // unnoticed. PartyRates is not among them, and the test of the doctors' rates therefore
        // adds it by itself. A new table that a document or a master writes belongs in this list.
        return storedRows(db(), {"Voucher", "Ledger", "Inventory", "Transaction", "BillSundryTransaction", "TimeLine", "Account", "Ref",
                                 "Barcode", "Patient", "AccountsGroup", "SaleType", "ServiceHead", "Items", "ItemCompany", "Ward", "Bed",
                                 "Pack", "StdNarration", "BillSundry", "State", "Appointment", "Users", "UserProfile"});
    }

    // Desk B's new payment of 650 to the supplier; it takes the top id.
    qint64 paymentAt(Database& desk) {
        // Debit and credit are both 650, so the books stay balanced after it. The supplier has to
        // exist still, since the line names it by id and by name. Callers assert that the returned
        // id is the one they freed.
        VoucherEntry e;
        e.kind = QStringLiteral("Payment");
        e.vchNo = 90;
        e.date = QDate(2025, 6, 7);
        e.lines = {{supplier, QStringLiteral("D"), QStringLiteral("Old Supplier"), 650, {}}, {1, QStringLiteral("C"), QStringLiteral("Cash"), 650, {}}};
        return saveVoucherEntry(desk, e, user());
    }

    // Gives fresh cases with nothing loaded at each call. Their functions hold a pointer to this
    // fixture, so they must not be kept beyond the test that asked for them.
    std::vector<DocumentCase> documents();

    // What a delete at `desk` leaves of a document: none of its rows, its id free for the next one.
    static void deleteByHand(Database& desk, qint64 id) {
        // The tables come from the program's own list of row links, so a table registered there as
        // holding a document's own rows is cleared here without a change to this test. Going by
        // SQL also passes round the held-row check and the other rules of the program's delete
        // functions. The table name is quoted, as the database has one called Transaction, which
        // is an SQL keyword.
        for (const RowLink& l : rowLinks())
            if (l.rule == LinkRule::OwnRows && !l.holders && QLatin1String(l.target) == QLatin1String("Voucher"))
                desk.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(Database::quoteIdentifier(QString::fromLatin1(l.table)),
                                                                          QString::fromLatin1(l.column)),
                          {id});
        // This is what frees the number: the next voucher takes the highest id left plus one, and
        // the deleted one was the highest.
        desk.exec(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = ?"), {id});
    }

    Database deskB;
    qint64 supplier = 0;
    // Raised before each new patient, so that the numbers and names differ: the first admission is
    // 301, "Admitted 1", and the next 302 or 502. The print test makes each document twice, so a
    // fixed name would not do.
    int admissions = 0;
};

// The functions of a case share what is open on the screen through a shared_ptr, which stays the
// same object when a std::function is copied. It starts empty, so load has to run before save,
// remove and print. A save changes the shared object, and the following save or remove works on
// that.
std::vector<DocumentCase> HeldRowsTwoDesksTest::documents() {
    std::vector<DocumentCase> out;
    {
        auto open = std::make_shared<VoucherEntry>();
        out.push_back({"voucher",
                       [this] {
                           VoucherEntry e;
                           e.kind = QStringLiteral("Payment");
                           e.vchNo = 1;
                           e.date = QDate(2025, 6, 6);
                           e.lines = {{supplier, QStringLiteral("D"), QStringLiteral("Old Supplier"), 750, {}},
                                      {1, QStringLiteral("C"), QStringLiteral("Cash"), 750, {}}};
                           return saveVoucherEntry(db(), e, user());
                       },
                       [this, open](qint64 id) { *open = *loadVoucherEntry(db(), id); },
                       [this, open] {
                           // Both lines are raised together, 750 to 751 and then to 752 at a
                           // second save, so the voucher stays balanced and only the held row can
                           // be a reason to refuse it.
                           open->lines[0].amount = open->lines[1].amount = open->lines[0].amount + 1;
                           // The held row goes in twice: once as the row to check against, and
                           // once by address, to receive the row as this save leaves it.
                           saveVoucherEntry(db(), *open, user(), open->held, nullptr, &open->held);
                       },
                       [this, open] { deleteVoucherEntry(db(), open->held); },
                       [this](Database& b, qint64 id) {
                           // Loaded through desk B's own connection, so the held row is current
                           // there and the save passes its check. The new held row is dropped, as
                           // desk B does nothing more with this voucher.
                           const VoucherEntry e = *loadVoucherEntry(b, id);
                           saveVoucherEntry(b, e, user(), e.held);
                       }});
    }
    {
        auto open = std::make_shared<BankEntryInput>();
        // The entry is printed from the day list, so the list is what can go stale. It is read
        // together with the entry, and the vector of true in print, as long as the list, ticks
        // each of its rows.
        auto list = std::make_shared<std::vector<BankDayRow>>();
        out.push_back({"bank entry",
                       [this] {
                           BankEntryInput in;
                           // The caption decides the kind of bank entry. After loading, the kind's
                           // code is looked up again by the caption, to read the day list that
                           // this entry is on.
                           in.caption = QStringLiteral("Cheque / Draft / RTGS Received");
                           in.date = QDate(2025, 6, 6);
                           in.bankName = QStringLiteral("Card Bank");
                           in.partyName = QStringLiteral("Old Supplier");
                           in.amount = QStringLiteral("950");
                           return saveBankEntry(db(), in, user());
                       },
                       [this, open, list](qint64 id) {
                           *open = *loadBankEntry(db(), id);
                           *list = bankDayList(db(), open->bank.id, bankKindByCaption(open->caption)->code, open->date);
                       },
                       [this, open] {
                           // The amount is text, as in the screen's box: Val reads the number, and
                           // "950" becomes "951".
                           open->amount = QString::number(Val(open->amount) + 1);
                           saveBankEntry(db(), *open, user(), open->held, &open->held);
                       },
                       [this, open] { deleteBankEntry(db(), open->held); },
                       [this](Database& b, qint64 id) {
                           const BankEntryInput in = *loadBankEntry(b, id);
                           saveBankEntry(b, in, user(), in.held);
                       },
                       [this, list] { stageBankPrint(db(), RegisterDb, *list, std::vector<bool>(list->size(), true)); }});
    }
    {
        auto open = std::make_shared<QuickEntryInput>();
        // Read for the kind, date and cash account of the loaded entry, so that the entry is one
        // of the rows printed. As with the bank entry, the print is given this list and not the
        // open entry.
        auto list = std::make_shared<std::vector<QuickDayRow>>();
        out.push_back({"quick entry",
                       [this] {
                           return saveQuickEntry(db(), quickReceipt(QStringLiteral("Old Supplier")), user());
                       },
                       [this, open, list](qint64 id) {
                           *open = *loadQuickEntry(db(), id);
                           *list = quickDayList(db(), open->kind, open->date, open->cashName);
                       },
                       [this, open] {
                           open->amount = QString::number(Val(open->amount) + 1);
                           // The loaded cash figure belongs to the amount before the change. It is
                           // emptied so that the old figure is not handed in beside the new
                           // amount.
                           open->cashAmount.clear();
                           QuickSaved saved;
                           saveQuickEntry(db(), *open, user(), open->held, true, &saved);
                           // This save reports through a result object, so the held row has to be
                           // copied back by hand; without that the second save would still show
                           // the first one's row.
                           open->held = saved.held;
                       },
                       [this, open] { deleteQuickEntry(db(), open->held); },
                       [this](Database& b, qint64 id) {
                           const QuickEntryInput in = *loadQuickEntry(b, id);
                           saveQuickEntry(b, in, user(), in.held);
                       },
                       [this, list] { stageQuickPrint(db(), RegisterDb, *list, std::vector<bool>(list->size(), true), QStringLiteral("admin")); }});
    }
    {
        // The visit carries its held row within itself, so saveOpdVisit takes no separate one. A
        // visit filled in from nothing is saved as new, and a loaded one is checked against the
        // row it was loaded from.
        auto open = std::make_shared<OpdVisit>();
        out.push_back({"OPD visit",
                       [this] {
                           OpdVisit v = visitAsADeskFillsIt();
                           v.doctorName = QStringLiteral("Dr Rao");
                           return saveOpdVisit(db(), v, user()).voucherId;
                       },
                       [this, open](qint64 id) { *open = *loadOpdVisit(db(), id); },
                       [this, open] {
                           open->fee = QString::number(Val(open->fee) + 1);
                           // Only the held row is taken from the result. The rest of the open
                           // visit is already what was saved.
                           open->held = saveOpdVisit(db(), *open, user()).held;
                       },
                       [this, open] { deleteOpdVisit(db(), open->held, *open, user()); },
                       [this](Database& b, qint64 id) { saveOpdVisit(b, *loadOpdVisit(b, id), user()); },
                       [this, open] { logOpdPrint(db(), open->held, *open, user()); }});
    }
    {
        // The stored form keeps the consultation and its held row side by side, and both are
        // needed: the save takes them as two arguments.
        auto open = std::make_shared<StoredConsultation>();
        out.push_back({"consultation",
                       [this] {
                           return saveConsultation(db(), consultation(user()));
                       },
                       [this, open](qint64 id) { *open = *loadConsultation(db(), id); },
                       [this, open] {
                           Consultation& c = open->c;
                           // The saving user travels in the consultation itself, as
                           // saveConsultation has no argument for one. Desk B's save sets it in
                           // the same way.
                           c.user = user();
                           c.charges.services[0].amount += 1;
                           // Cash goes up by the same 1 as the service above, so what was taken in
                           // still matches what was charged.
                           c.charges.split.cash += 1;
                           saveConsultation(db(), c, open->held, nullptr, &open->held);
                       },
                       [this, open] { deleteConsultation(db(), open->held, user()); },
                       [this](Database& b, qint64 id) {
                           StoredConsultation s = *loadConsultation(b, id);
                           s.c.user = user();
                           saveConsultation(b, s.c, s.held);
                       },
                       [this, open] { requireHeldToPrint(RegisterDb, db(), kVoucherRows, open->held); }});
    }
    {
        // As with the consultation, its print is the held-row check alone, requireHeldToPrint on
        // the voucher's row. No paper is staged after it.
        auto open = std::make_shared<OpdBillInput>();
        out.push_back({"OPD bill",
                       [this] {
                           return saveOpdBill(db(), opdBill(), user()).voucherId;
                       },
                       [this, open](qint64 id) { *open = *loadOpdBill(db(), id); },
                       [this, open] {
                           // The line is set to fixed figures, not raised, so a second save writes
                           // the same line again. That save passes only because the held row moved
                           // on with the first one.
                           open->lines[0] = line(QStringLiteral("Dressing"), 2, 200);
                           open->held = rewriteOpdBill(db(), open->held, *open, user());
                       },
                       [this, open] { deleteOpdBill(db(), open->held, user()); },
                       [this](Database& b, qint64 id) {
                           const OpdBillInput in = *loadOpdBill(b, id);
                           rewriteOpdBill(b, in.held, in, user());
                       },
                       [this, open] { requireHeldToPrint(RegisterDb, db(), kVoucherRows, open->held); }});
    }
    {
        // An admission is held by two rows, the patient's account and the voucher. The save gives
        // both back, and delete and print ask for both, so a save here must refresh the two
        // together.
        auto open = std::make_shared<AdmissionEntry>();
        out.push_back({"admission",
                       [this] {
                           ++admissions;
                           return saveAdmission(db(), admission(300 + admissions, QStringLiteral("Admitted %1").arg(admissions)), user()).voucherId;
                       },
                       [this, open](qint64 id) { *open = *loadAdmission(db(), *admissionOfVoucher(db(), id)); },
                       [this, open] {
                           // One more paid in advance is one less owed, so advance and balance
                           // together stay the same and the admission still adds up.
                           open->advance += 1;
                           open->balance -= 1;
                           const AdmissionIds ids = saveAdmission(db(), *open, user());
                           open->heldAccount = ids.heldAccount;
                           open->heldVoucher = ids.heldVoucher;
                       },
                       [this, open] { deleteAdmission(db(), open->heldAccount, open->heldVoucher, user()); },
                       [this](Database& b, qint64 id) { saveAdmission(b, *loadAdmission(b, *admissionOfVoucher(b, id)), user()); },
                       [this, open] { stageSavedAdmissionSlip(RegisterDb, db(), open->heldAccount, open->heldVoucher); }});
    }
    {
        auto open = std::make_shared<TreatmentBillInput>();
        out.push_back({"treatment bill",
                       [this] { return saveTreatmentBill(db(), bill({line(QStringLiteral("Dressing"), 1, 200)}), user()).voucherId; },
                       [this, open](qint64 id) { *open = *loadTreatmentBill(db(), id); },
                       [this, open] {
                           // The bill was made with "Dressing", 1, 200, so the first save is a
                           // real change; the second repeats it.
                           open->lines[0] = line(QStringLiteral("Dressing"), 2, 200);
                           open->held = rewriteTreatmentBill(db(), open->held, *open, user());
                       },
                       [this, open] { deleteTreatmentBill(db(), open->held, user()); },
                       [this](Database& b, qint64 id) {
                           const TreatmentBillInput in = *loadTreatmentBill(b, id);
                           rewriteTreatmentBill(b, in.held, in, user());
                       },
                       [this, open] { stageSavedTreatmentBill(RegisterDb, db(), open->held, QStringLiteral("admin")); }});
    }
    {
        auto open = std::make_shared<DischargeInput>();
        out.push_back({"discharge",
                       [this] {
                           // Each discharge settles a patient of its own, admitted for it.
                           ++admissions;
                           // The patient is admitted first and the discharge saved after it, so
                           // the discharge has the highest voucher id, as the tests need.
                           return saveDischarge(db(), settling(admitted(500 + admissions, QStringLiteral("Patient %1").arg(admissions))), user()).voucherId;
                       },
                       [this, open](qint64 id) { *open = *loadDischarge(db(), id); },
                       [this, open] {
                           // A small change that leaves the patient and the bills being settled as
                           // they were loaded.
                           open->discount += 1;
                           open->held = rewriteDischarge(db(), open->held, *open, user());
                       },
                       [this, open] { deleteDischarge(db(), open->held, user()); },
                       [this](Database& b, qint64 id) {
                           const DischargeInput in = *loadDischarge(b, id);
                           rewriteDischarge(b, in.held, in, user());
                       },
                       [this, open] { stageSavedDischargeSlip(RegisterDb, db(), open->held); }});
    }
    return out;
}

TEST_F(HeldRowsTwoDesksTest, ADocumentDeletedAndItsIdGivenToANewOneIsNeitherSavedNorDeleted) {
    for (const DocumentCase& c : documents()) {
        SCOPED_TRACE(c.kind);
        const qint64 id = c.make();
        c.load(id);
        // Desk B deletes it and saves a payment, which takes its id.
        deleteByHand(deskB, id);
        // Without this the test could pass for a weaker reason, a row simply missing. With the id
        // in use again, looking up the voucher by id finds one, and only the held row tells that
        // it is another.
        ASSERT_EQ(paymentAt(deskB), id);
        // Taken after desk B is done, so that the comparison shows desk A's writes alone.
        const QString before = everything();
        EXPECT_EQ(refusal([&] { c.save(); }), kSaveRefused);
        EXPECT_EQ(refusal([&] { c.remove(); }), kDeleteRefused);
        EXPECT_EQ(everything(), before);
    }
    expectBooksBalanced(db());
}

TEST_F(HeldRowsTwoDesksTest, ADocumentSavedAgainAtAnotherDeskIsNotWrittenOver) {
    for (const DocumentCase& c : documents()) {
        SCOPED_TRACE(c.kind);
        const qint64 id = c.make();
        c.load(id);
        c.saveAt(deskB, id);
        // Holds desk B's save, stamp included. If desk A's refused save had touched even one of
        // the listed tables, the copy taken after it would differ.
        const QString before = everything();
        EXPECT_EQ(refusal([&] { c.save(); }), kSaveRefused);
        EXPECT_EQ(refusal([&] { c.remove(); }), kDeleteRefused);
        EXPECT_EQ(everything(), before);
    }
    expectBooksBalanced(db());
}

// Desk A prints what it holds (a document on its screen, the entries of its day list) after desk B
// saved it again, or deleted it and saved another under its id: nothing stale is printed, nothing is
// left staged to print, and no print is logged; held as it is stored, it prints.
TEST_F(HeldRowsTwoDesksTest, ADocumentChangedOrReplacedAtAnotherDeskIsNotPrinted) {
    // Papers are staged in RegisterDb, apart from the company file, so everything() does not see
    // them and they are counted here. The log of prints is in the company file, in TimeLine.
    const auto staged = [] { return RegisterDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Printing")).toInt(); };
    const auto printsLogged = [this] { return count(QStringLiteral("SELECT COUNT(*) FROM TimeLine WHERE ActionTaken = 'Print'")); };
    const std::function<void(DocumentCase&, qint64)> changes[] = {
        [this](DocumentCase& c, qint64 id) { c.saveAt(deskB, id); },
        [this](DocumentCase&, qint64 id) {
            deleteByHand(deskB, id);
            // A failed ASSERT leaves only this lambda, not the test around it. The test would go
            // on to the checks below, with the failure already recorded.
            ASSERT_EQ(paymentAt(deskB), id);
        },
    };
    for (DocumentCase& c : documents()) {
        if (!c.print) continue;
        // Each change gets a document of its own, because the first change leaves the loaded one
        // out of date and the print before the second would then be refused.
        for (const auto& change : changes) {
            SCOPED_TRACE(c.kind);
            const qint64 id = c.make();
            c.load(id);
            // Shows that the print works while the row is current; otherwise a print that refused
            // everything would pass the test.
            EXPECT_EQ(refusal([&] { c.print(); }), QString());
            // Counted after the good print, which may have logged one of its own.
            const int logged = printsLogged();
            // Stands for the paper printed before. A refusal must clear it as well, or the last
            // patient's paper would still be there to print.
            stagePrintingRows(RegisterDb, {{{QStringLiteral("T1"), QStringLiteral("the last paper")}}});
            change(c, id);
            EXPECT_EQ(refusal([&] { c.print(); }), kPrintRefused);
            EXPECT_EQ(printsLogged(), logged);
            // The visit's print only logs and is not given RegisterDb, so the row staged above
            // stays where it is. For the other documents the refusal has to leave Printing empty.
            if (std::string(c.kind) != "OPD visit") EXPECT_EQ(staged(), 0);
        }
    }
}

TEST_F(HeldRowsTwoDesksTest, AScreenSavesWhatItSavedAgainAndDeletesIt) {
    for (const DocumentCase& c : documents()) {
        SCOPED_TRACE(c.kind);
        const qint64 id = c.make();
        c.load(id);
        EXPECT_EQ(refusal([&] { c.save(); }), QString());
        // The real check of this test: it passes only if the first save handed back the row as it
        // then stood. The delete after it depends on the second save in the same way.
        EXPECT_EQ(refusal([&] { c.save(); }), QString());
        EXPECT_EQ(refusal([&] { c.remove(); }), QString());
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE VoucherID = ?"), {id}), 0);
    }
    expectBooksBalanced(db());
}

// A master as its screen handles it: `add` writes a new row of the name at a desk and returns its key;
// `save` writes the held row under a name; `remove` deletes the held row.
struct MasterCase {
    // Also part of the name given to the row: "Lab ward", "Lab bed". The names therefore differ
    // between cases that share a table.
    const char* what;
    const char* table;
    const char* key;
    const char* nameColumn;
    // Has to give out the highest key plus one, since the test deletes the row at desk B, adds it
    // again and expects the same key.
    std::function<qint64(Database&, const QString&)> add;
    // In many cases it writes other figures than add does, such as a rate of 60 after 50, so a
    // save that slipped through would show in the row as well as in its name.
    std::function<void(Database&, const HeldRow&, const QString&)> save;
    std::function<void(Database&, const HeldRow&)> remove;
};

TEST_F(HeldRowsTwoDesksTest, AMasterDeletedAndAddedAgainAtAnotherDeskIsNeitherWrittenAgainNorDeleted) {
    // A pick with id 0 is one given by name alone, so the group, account or company named has to
    // exist in the fixture's company.
    const auto accountEntry = [](const QString& name) {
        return AccountEntry{name, {0, QStringLiteral("CUSTOMERS")}, QStringLiteral("2500"), QStringLiteral("D"), {}, {}, {}};
    };
    const auto medicine = [](const QString& name) {
        MedicineEntry m;
        m.name = name;
        // The company that SetUp adds for this purpose.
        m.company = RowPick{0, QStringLiteral("Acme Pharma")};
        return m;
    };
    const auto sundry = [](const QString& name) {
        BillSundryEntry s;
        s.name = name;
        s.account.name = QStringLiteral("Discount");
        return s;
    };
    const auto group = [](const QString& name) { return GroupEntry{name, false, {0, QStringLiteral("Current Assets")}, false, {}}; };
    // Serves for new and for loaded rows: an empty HeldRow has id 0, which makes the appointment a
    // new one with a proposed number, while a loaded one keeps its number.
    const auto appointment = [](const HeldRow& row, const QString& name) {
        AppointmentEntry e;
        e.id = row.id;
        e.held = row;
        e.entryDate = e.appointmentDate = QDate(2025, 6, 6);
        e.patientName = name;
        e.numberProposed = row.id == 0;
        e.number = 1;
        return e;
    };
    const auto userNamed = [](const HeldRow& row, const QString& name) { return UserRecord{row.id, name, QStringLiteral("Nurse"), {}, row}; };
    // Some masters share a table: account and doctor, medicine and test, other charge and SMS
    // template. Their keys come from one sequence, and each case deletes its row before the next
    // begins. The functions marked with & refer to the builders above, so they are usable only
    // within this test.
    const MasterCase cases[] = {
        {"account", "Account", "AccountID", "AccountName", [&](Database& d, const QString& n) { return addAccount(d, accountEntry(n)); },
         [&](Database& d, const HeldRow& r, const QString& n) { updateAccount(d, r, accountEntry(n)); },
         [](Database& d, const HeldRow& r) { deleteAccount(d, r); }},
        {"doctor", "Account", "AccountID", "AccountName", [](Database& d, const QString& n) { return saveDoctor(d, HeldRow(), DoctorEntry{n}); },
         [](Database& d, const HeldRow& r, const QString& n) { saveDoctor(d, r, DoctorEntry{n}); }, [](Database& d, const HeldRow& r) { deleteDoctor(d, r); }},
        {"series", "SaleType", "SaleTypeID", "SaleTypeName",
         [](Database& d, const QString& n) { return saveSeries(d, HeldRow(), SeriesEntry{n, RowPick{0, QStringLiteral("IPD Income")}, QStringLiteral("50"), true, true}); },
         [](Database& d, const HeldRow& r, const QString& n) { saveSeries(d, r, SeriesEntry{n, RowPick{0, QStringLiteral("IPD Income")}, QStringLiteral("60"), true, true}); },
         [](Database& d, const HeldRow& r) { deleteSeries(d, r); }},
        {"service head", "ServiceHead", "ServiceHeadID", "ServiceHeadName",
         [](Database& d, const QString& n) { return saveServiceHead(d, HeldRow(), n, RowPick{0, QStringLiteral("IPD Income")}, QStringLiteral("100")); },
         [](Database& d, const HeldRow& r, const QString& n) { saveServiceHead(d, r, n, RowPick{0, QStringLiteral("IPD Income")}, QStringLiteral("120")); },
         [](Database& d, const HeldRow& r) { deleteServiceHead(d, r); }},
        {"ward", "Ward", "WardID", "WardName", [](Database& d, const QString& n) { return saveWard(d, HeldRow(), n); },
         [](Database& d, const HeldRow& r, const QString& n) { saveWard(d, r, n); }, [](Database& d, const HeldRow& r) { deleteWard(d, r); }},
        {"bed", "Bed", "BedID", "BedName", [](Database& d, const QString& n) { return saveBed(d, HeldRow(), n); },
         [](Database& d, const HeldRow& r, const QString& n) { saveBed(d, r, n); }, [](Database& d, const HeldRow& r) { deleteBed(d, r); }},
        {"medicine", "Items", "ItemID", "ItemName", [&](Database& d, const QString& n) { return saveMedicine(d, HeldRow(), medicine(n)); },
         [&](Database& d, const HeldRow& r, const QString& n) { saveMedicine(d, r, medicine(n)); },
         [](Database& d, const HeldRow& r) { deleteMedicine(d, r); }},
        {"test", "Items", "ItemID", "ItemName", [](Database& d, const QString& n) { return saveTest(d, HeldRow(), n, QStringLiteral("1"), QStringLiteral("300")); },
         [](Database& d, const HeldRow& r, const QString& n) { saveTest(d, r, n, QStringLiteral("2"), QStringLiteral("350")); },
         [](Database& d, const HeldRow& r) { deleteTest(d, r); }},
        {"medicine company", "ItemCompany", "ItemCompanyID", "ItemCompanyName", [](Database& d, const QString& n) { return saveItemCompany(d, HeldRow(), n); },
         [](Database& d, const HeldRow& r, const QString& n) { saveItemCompany(d, r, n); },
         [](Database& d, const HeldRow& r) { deleteItemCompany(d, r); }},
        {"short code", "Pack", "PackID", "PackName", [](Database& d, const QString& n) { return saveShortCode(d, HeldRow(), n, QStringLiteral("twice a day")); },
         [](Database& d, const HeldRow& r, const QString& n) { saveShortCode(d, r, n, QStringLiteral("thrice a day")); },
         [](Database& d, const HeldRow& r) { deleteShortCode(d, r); }},
        {"narration", "StdNarration", "StdNarrationID", "StdNarrationName",
         [](Database& d, const QString& n) { return saveNarration(d, HeldRow(), n, QStringLiteral("Payment")); },
         [](Database& d, const HeldRow& r, const QString& n) { saveNarration(d, r, n, QStringLiteral("Receipt")); },
         [](Database& d, const HeldRow& r) { deleteNarration(d, r); }},
        {"other charge", "BillSundry", "BillSundryID", "BillSundryName", [&](Database& d, const QString& n) { return saveBillSundry(d, HeldRow(), sundry(n)); },
         [&](Database& d, const HeldRow& r, const QString& n) { saveBillSundry(d, r, sundry(n)); },
         [](Database& d, const HeldRow& r) { deleteBillSundry(d, r); }},
        {"state", "State", "StateID", "StateName",
         [](Database& d, const QString& n) { return saveState(d, HeldRow(), n, QStringLiteral("W"), QStringLiteral("27")); },
         [](Database& d, const HeldRow& r, const QString& n) { saveState(d, r, n, QStringLiteral("O"), QStringLiteral("29")); },
         [](Database& d, const HeldRow& r) { deleteState(d, r); }},
        {"SMS template", "BillSundry", "BillSundryID", "BillSundryName",
         [](Database& d, const QString& n) { return saveSmsTemplate(d, HeldRow(), n, QStringLiteral("Dear {Party Name}")); },
         [](Database& d, const HeldRow& r, const QString& n) { saveSmsTemplate(d, r, n, QStringLiteral("Dear {Patient Name}")); },
         [](Database& d, const HeldRow& r) { deleteSmsTemplate(d, r); }},
        {"account group", "AccountsGroup", "AccountsGroupID", "AccountsGroupName", [&](Database& d, const QString& n) { return addGroup(d, group(n)); },
         [&](Database& d, const HeldRow& r, const QString& n) { updateGroup(d, r, group(n)); },
         [](Database& d, const HeldRow& r) { deleteGroup(d, r); }},
        {"appointment", "Appointment", "AppointmentID", "PatientName", [&](Database& d, const QString& n) { return saveAppointment(d, appointment({}, n)); },
         [&](Database& d, const HeldRow& r, const QString& n) { saveAppointment(d, appointment(r, n)); },
         [](Database& d, const HeldRow& r) { deleteAppointment(d, r); }},
        {"user", "Users", "UserID", "UserName",
         [&](Database& d, const QString& n) {
             UserRecord u = userNamed({}, n);
             // addUser takes the record by reference and puts the new key in it, which the next
             // line returns.
             addUser(d, user(), u, QStringLiteral("x"));
             return u.userId;
         },
         [&](Database& d, const HeldRow& r, const QString& n) { updateUser(d, user(), userNamed(r, n), QString()); },
         [this](Database& d, const HeldRow& r) { deleteUser(d, user(), r); }},
    };
    for (const MasterCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Tells heldRow which table and key column to read; the SQL below uses the same two names.
        const StampedTable t{QLatin1String(c.table), QLatin1String(c.key), QStringLiteral("record")};
        const QString name = QStringLiteral("Lab %1").arg(QLatin1String(c.what));
        const QString named = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(t.table, QLatin1String(c.nameColumn));

        // Deleted at desk B and added again there, under its old key: two rows of one name never.
        const qint64 id = c.add(db(), name);
        // What desk A's screen has from now on. It is read before desk B deletes the row, and is
        // used unchanged after the key has gone to another row.
        const HeldRow loaded = heldRow(db(), t, id);
        // Plain SQL, so that no check or rule of the master's own delete comes between; only this
        // one row goes.
        deskB.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(t.table, t.key), {id});
        // The new row has the same key and the same name as the old one, so neither can tell them
        // apart. Only the stamp in the held row does.
        ASSERT_EQ(c.add(deskB, name), id);
        const QString before = everything();
        // Only the common part of the text is looked for, as its first words change with what is
        // held: an entry, a record, a position.
        EXPECT_TRUE(refusal([&] { c.save(db(), loaded, name + QStringLiteral(" 2")); }).contains(QStringLiteral("deleted or changed at another desk")));
        EXPECT_TRUE(refusal([&] { c.remove(db(), loaded); }).contains(QStringLiteral("Nothing was deleted")));
        EXPECT_EQ(everything(), before);
        // Still the single row desk B added: the refused save neither wrote the old one back under
        // a new key nor renamed this one.
        EXPECT_EQ(count(named, {name}), 1);

        // Saved again at desk B: desk A's save writes nothing over it.
        const HeldRow again = heldRow(db(), t, id);
        // The name stays the same, and for a ward or a bed nothing else is passed, so the row may
        // look just as before. Desk A must be refused all the same.
        c.save(deskB, heldRow(deskB, t, id), name);
        const QString saved = everything();
        EXPECT_FALSE(refusal([&] { c.save(db(), again, name + QStringLiteral(" 3")); }).isEmpty());
        EXPECT_EQ(everything(), saved);

        // As its screen loads it now: saved and deleted.
        EXPECT_EQ(refusal([&] { c.save(db(), heldRow(db(), t, id), name + QStringLiteral(" 4")); }), QString());
        // Read again for the delete, because the save just above changed the row, and the held row
        // used for it is out of date.
        EXPECT_EQ(refusal([&] { c.remove(db(), heldRow(db(), t, id)); }), QString());
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(t.table, t.key), {id}), 0);
    }
}

// A position is the rows of one number, saved and deleted by its name. Desk A's save or delete of the
// position it loaded reaches no position that took its number at desk B, nor writes its rights over a
// save made there since.
TEST_F(HeldRowsTwoDesksTest, APositionDeletedOrSavedAgainAtAnotherDeskIsNeitherWrittenNorDeleted) {
    const QString refusedSave =
        QStringLiteral("This position was deleted or changed at another desk after it was opened here. Nothing was saved: open it again.");
    // All five rights for Sales, so that positions saved with and without them differ in the rows
    // that everything() compares.
    QHash<QString, AreaRights> sales;
    sales.insert(RightArea::Sales, AreaRights{true, true, true, true, true});
    const auto loaded = [&](Database& d, qint64 id) {
        PositionRights p;
        // EXPECT, not ASSERT: a fatal assertion of Google Test can stand only in a function that
        // returns nothing, and this one returns the held row.
        EXPECT_TRUE(loadPosition(d, id, p));
        return p.held;
    };
    // Desk is added first, so Nurse has the higher number and is the one that can be given out
    // again after a delete.
    const qint64 desk = addPosition(db(), user(), QStringLiteral("Desk"), {});
    const qint64 nurse = addPosition(db(), user(), QStringLiteral("Nurse"), {});
    const HeldRow nurseHeld = loaded(db(), nurse);

    // Deleted at desk B, its number given to "Clerk" there.
    ASSERT_EQ(deletePosition(deskB, user(), loaded(deskB, nurse), QStringLiteral("Nurse")), 8);
    // Clerk now has the number Nurse had, with other rights. The calls below use Nurse's held row,
    // which names that number.
    ASSERT_EQ(addPosition(deskB, user(), QStringLiteral("Clerk"), sales), nurse);
    QString before = everything();
    EXPECT_EQ(refusal([&] { updatePosition(db(), user(), nurseHeld, QStringLiteral("Nurse"), sales); }), refusedSave);
    EXPECT_EQ(refusal([&] { updatePosition(db(), user(), nurseHeld, QStringLiteral("Clerk"), {}); }), refusedSave);  // renamed onto it
    // Name and number both fit the position stored now, so the held row alone is the reason to
    // refuse.
    EXPECT_TRUE(refusal([&] { deletePosition(db(), user(), nurseHeld, QStringLiteral("Clerk")); }).contains(QStringLiteral("Nothing was deleted")));
    EXPECT_EQ(everything(), before);
    // Gone altogether: not written again under its number, and nothing to delete.
    ASSERT_EQ(deletePosition(deskB, user(), HeldRow(), QStringLiteral("Clerk")), 8);
    // Taken afresh, as desk B's delete of Clerk changed the rows.
    before = everything();
    EXPECT_EQ(refusal([&] { updatePosition(db(), user(), nurseHeld, QStringLiteral("Nurse"), sales); }), refusedSave);
    // With no position of that name left, the delete removes 0 rows and is not refused, unlike the
    // save above it, which would have written the position back.
    EXPECT_EQ(deletePosition(db(), user(), nurseHeld, QStringLiteral("Nurse")), 0);
    EXPECT_EQ(everything(), before);

    // Saved again at desk B: desk A's rights are not written over it.
    const HeldRow deskHeld = loaded(db(), desk);
    // Adds the Sales rights at desk B. Desk A's save below, with no rights at all, would take them
    // away again if it went through.
    updatePosition(deskB, user(), loaded(deskB, desk), QStringLiteral("Desk"), sales);
    before = everything();
    EXPECT_EQ(refusal([&] { updatePosition(db(), user(), deskHeld, QStringLiteral("Desk"), {}); }), refusedSave);
    EXPECT_EQ(everything(), before);

    // As loaded now: renamed, saved again as saved, and deleted.
    HeldRow held = loaded(db(), desk);
    // The rename hands the new state back into held, the same variable it was checked against. The
    // next save relies on it, as the rows under this number have changed.
    EXPECT_EQ(refusal([&] { updatePosition(db(), user(), held, QStringLiteral("Front Desk"), {}, &held); }), QString());
    EXPECT_EQ(refusal([&] { updatePosition(db(), user(), held, QStringLiteral("Front Desk"), sales, &held); }), QString());
    // The delete returns the number of rows removed. It is 8 as for the other positions, so the
    // rename and the second save left no row doubled or lost.
    EXPECT_EQ(deletePosition(db(), user(), held, QStringLiteral("Front Desk")), 8);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM UserProfile WHERE Position1 = 'Front Desk'")), 0);
}

// The opening balances as desk A listed them: an account deleted at desk B and its id given to a new
// account does not take the opening typed for the old one, nor is an account saved again there
// meanwhile written over; the refusal names the account and nothing is written. The save stamps what
// it writes, so a desk holding one of those accounts loaded writes its older opening no more.
TEST_F(HeldRowsTwoDesksTest, OpeningBalancesAreWrittenOnlyToTheAccountsAsListed) {
    // Gives back the whole list as the screen would send it: the named account with the typed
    // debit and a credit of 0, the others with their own figures. Each entry carries the held row
    // read with it, so one account changed since is enough to refuse the list.
    const auto listed = [&](const QString& typedFor, const QString& debit) {
        std::vector<OpeningEntry> out;
        for (const OpeningRow& r : openingRows(db(), {QStringLiteral("AccountName"), {}}, {QStringLiteral("Group"), {}},
                                               {QStringLiteral("Address"), {}}))
            out.push_back({r.held, r.name == typedFor ? debit : r.debit, r.name == typedFor ? QStringLiteral("0") : r.credit, r.name});
        return out;
    };
    const auto mehta = [](const QString& opening) {
        return AccountEntry{QStringLiteral("Dr. Mehta Lab"), {0, QStringLiteral("CUSTOMERS")}, opening, QStringLiteral("D"), {}, {}, {}};
    };
    const auto refusedFor = [](const QString& name) {
        return QStringLiteral("The account \"%1\" was deleted or changed after the list was opened. "
                              "Nothing was saved: open the list again.")
            .arg(name);
    };

    // Deleted at desk B, its id given to a new account with an opening of its own.
    std::vector<OpeningEntry> typed = listed(QStringLiteral("Old Supplier"), QStringLiteral("1200"));
    ASSERT_TRUE(deleteAccount(deskB, heldRow(deskB, kAccountRows, supplier)));
    // The new account sits under the old supplier's id with an opening of 2500. Written by id
    // alone, the 1200 typed for the supplier would replace it.
    ASSERT_EQ(addAccount(deskB, mehta(QStringLiteral("2500"))), supplier);
    QString before = everything();
    // The name in the refusal is the one on the list, which is what the user typed against, not
    // that of the account now under the id.
    EXPECT_EQ(refusal([&] { saveOpeningBalances(db(), typed); }), refusedFor(QStringLiteral("Old Supplier")));
    EXPECT_EQ(everything(), before);

    // Saved again at desk B after the list was read: its opening there stands.
    typed = listed(QStringLiteral("Dr. Mehta Lab"), QStringLiteral("1200"));
    // Done after the list was read, with a held row just loaded, so it goes through and the list
    // becomes the older of the two.
    updateAccount(deskB, loadAccount(deskB, supplier)->held, mehta(QStringLiteral("3000")));
    before = everything();
    EXPECT_EQ(refusal([&] { saveOpeningBalances(db(), typed); }), refusedFor(QStringLiteral("Dr. Mehta Lab")));
    EXPECT_EQ(everything(), before);

    // As listed now: written; desk B, holding the account loaded from before, no longer writes over it.
    const HeldRow atB = loadAccount(deskB, supplier)->held;
    typed = listed(QStringLiteral("Dr. Mehta Lab"), QStringLiteral("1200"));
    EXPECT_EQ(refusal([&] { saveOpeningBalances(db(), typed); }), QString());
    // Amount and side are joined into one text: SQLite writes the real number 1200 as "1200.0",
    // and "D" follows.
    EXPECT_EQ(text(QStringLiteral("SELECT OpBal || DC FROM Account WHERE AccountID = ?"), {supplier}), QStringLiteral("1200.0D"));
    // Desk B loaded the account before the list was saved. This is refused only because saving the
    // openings renews the account's stamp, as the account master's own save does.
    EXPECT_FALSE(refusal([&] { updateAccount(deskB, atB, mehta(QStringLiteral("3000"))); }).isEmpty());
    EXPECT_EQ(text(QStringLiteral("SELECT OpBal || DC FROM Account WHERE AccountID = ?"), {supplier}), QStringLiteral("1200.0D"));

    // Changed at this very desk in the account master after the list was read: the same words, which
    // name no other desk.
    typed = listed(QStringLiteral("Dr. Mehta Lab"), QStringLiteral("1500"));
    // Loaded and saved through db() itself, so the check must not depend on which connection made
    // the change.
    updateAccount(db(), loadAccount(db(), supplier)->held, mehta(QStringLiteral("1200")));
    EXPECT_EQ(refusal([&] { saveOpeningBalances(db(), typed); }), refusedFor(QStringLiteral("Dr. Mehta Lab")));
}

TEST_F(HeldRowsTwoDesksTest, ADoctorsRateDeletedAndAddedAgainIsNeitherWrittenAgainNorDeleted) {
    const qint64 id = saveDoctorRate(db(), HeldRow(), {0, QStringLiteral("Dr Rao")}, {0, QStringLiteral("General")}, QStringLiteral("300"), QStringLiteral("50"));
    // Desk A's copy, read while the rate is still the first one, with 300 typed.
    const HeldRow loaded = loadDoctorRate(db(), id)->held;
    deskB.exec(QStringLiteral("DELETE FROM PartyRates WHERE ON1 = ?"), {id});
    // The same doctor and the same ward under the same number, now with 400, so the row at desk B
    // passes for the old one in all but its figures and its stamp.
    ASSERT_EQ(saveDoctorRate(deskB, HeldRow(), {0, QStringLiteral("Dr Rao")}, {0, QStringLiteral("General")}, QStringLiteral("400"), QStringLiteral("0")), id);
    // PartyRates is not among the tables of everything(), so its numbers and rates are added here
    // as one text, and compared again after both refusals.
    const QString before = everything() + text(QStringLiteral("SELECT GROUP_CONCAT(ON1 || ':' || SpecialRate) FROM PartyRates"));
    EXPECT_EQ(refusal([&] { saveDoctorRate(db(), loaded, {0, QStringLiteral("Dr Rao")}, {0, QStringLiteral("General")}, QStringLiteral("350"), {}); }),
              QStringLiteral("This record was deleted or changed at another desk after it was opened here. Nothing was saved: open it again."));
    EXPECT_FALSE(refusal([&] { deleteDoctorRate(db(), loaded); }).isEmpty());
    EXPECT_EQ(everything() + text(QStringLiteral("SELECT GROUP_CONCAT(ON1 || ':' || SpecialRate) FROM PartyRates")), before);
}

TEST_F(HeldRowsTwoDesksTest, AVoucherLineIsPostedOnlyToTheAccountItWasChosenAs) {
    // On screen: a payment with a line to the latest account, chosen by its name.
    VoucherEntry e;
    e.kind = QStringLiteral("Payment");
    e.vchNo = 1;
    e.date = QDate(2025, 6, 6);
    // Chosen as the screen does it, by name. The id found goes into the line along with the name,
    // and the save needs both to notice that they no longer belong together.
    const AccountRef chosen = resolveAccount(db(), QStringLiteral("Old Supplier"));
    e.lines = {{chosen.id, QStringLiteral("D"), QStringLiteral("Old Supplier"), 650, {}}, {1, QStringLiteral("C"), QStringLiteral("Cash"), 650, {}}};
    // Desk B deletes that account and adds another, which takes its id.
    ASSERT_TRUE(deleteAccount(deskB, heldRow(deskB, kAccountRows, chosen.id)));
    // Under the same id there is now an account of another name. A save that looked at the id
    // alone would post 650 to it.
    ASSERT_EQ(addAccount(deskB, AccountEntry{QStringLiteral("Dr. Mehta Lab"), {0, QStringLiteral("CUSTOMERS")}, QStringLiteral("2500"),
                                             QStringLiteral("D"), {}, {}, {}}),
              chosen.id);
    const QString before = everything();
    // The voucher is new and has no held row, so the refusal comes from the line's account and has
    // words of its own.
    EXPECT_EQ(refusal([&] { saveVoucherEntry(db(), e, user()); }),
              QStringLiteral("The account \"Old Supplier\" was deleted or renamed at another desk. Nothing was saved: choose the account again."));
    EXPECT_EQ(everything(), before);

    // A saved voucher reopened after its account was renamed keeps its line as it was saved.
    e.lines[0] = {chosen.id, QStringLiteral("D"), QStringLiteral("Dr. Mehta Lab"), 650, {}};
    // With the name the id now has, the same voucher is accepted.
    const qint64 id = saveVoucherEntry(db(), e, user());
    // From here the name on the saved line and the name in the account master differ, the very
    // difference that stopped the new voucher above.
    updateAccount(db(), loadAccount(db(), chosen.id)->held, AccountEntry{QStringLiteral("Mehta Diagnostics"), {0, QStringLiteral("CUSTOMERS")},
                                                                          QStringLiteral("2500"), QStringLiteral("D"), {}, {}, {}});
    VoucherEntry reopened = *loadVoucherEntry(db(), id);
    // Changed from 650 to 700 on both lines, which keeps the voucher balanced and shows in the row
    // that the save was really written.
    reopened.lines[0].amount = reopened.lines[1].amount = 700;
    EXPECT_EQ(refusal([&] { saveVoucherEntry(db(), reopened, user(), reopened.held); }), QString());
    // The line keeps the account's id and the name it was saved with, not "Mehta Diagnostics", and
    // takes the new amount.
    EXPECT_EQ(text(QStringLiteral("SELECT AccountID || ':' || AccountName || ':' || Amount1 FROM Ledger WHERE VoucherID = ? AND DC = 'D'"), {id}),
              QStringLiteral("%1:Dr. Mehta Lab:700.0").arg(chosen.id));
    expectBooksBalanced(db());
}

// A document saved to "Ravi Traders", reopened after that account was renamed "Ravi Traders Old" and
// a new "Ravi Traders" added: its screen shows the name it was saved with, and the save keeps the
// entry on its own account.
TEST_F(HeldRowsTwoDesksTest, AReopenedEntryKeepsItsOwnAccountWhateverWasRenamedSince) {
    const qint64 party = db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID"));
    account(party, QStringLiteral("Ravi Traders"), 16, 0, QStringLiteral("D"), 0);
    struct Case {
        const char* kind;
        std::function<qint64()> make;                 // saved to "Ravi Traders"
        std::function<void(qint64)> reopenAndChange;  // reopened, its amount changed, saved
    };
    // Each case saves 1000 to the party, then reopens the entry and saves it with 1100. The
    // reopened entry shows only the name "Ravi Traders", which by then belongs to another account.
    const Case cases[] = {
        {"cheque received",
         [&] {
             BankEntryInput in;
             in.caption = QStringLiteral("Cheque / Draft / RTGS Received");
             in.date = QDate(2025, 6, 6);
             in.bankName = QStringLiteral("Card Bank");
             in.partyName = QStringLiteral("Ravi Traders");
             in.amount = QStringLiteral("1000");
             return saveBankEntry(db(), in, user());
         },
         [&](qint64 id) {
             BankEntryInput in = *loadBankEntry(db(), id);
             // The amount alone is changed; the party name stays as loaded, so the save has to
             // find the old account behind it.
             in.amount = QStringLiteral("1100");
             saveBankEntry(db(), in, user(), in.held);
         }},
        {"quick receipt",
         [&] {
             QuickEntryInput in = quickReceipt(QStringLiteral("Ravi Traders"));
             in.amount = QStringLiteral("1000");
             return saveQuickEntry(db(), in, user());
         },
         [&](qint64 id) {
             QuickEntryInput in = *loadQuickEntry(db(), id);
             in.amount = QStringLiteral("1100");
             // The cash figure loaded is that of the 1000, so it is emptied along with the change
             // to 1100.
             in.cashAmount.clear();
             saveQuickEntry(db(), in, user(), in.held);
         }},
        {"OPD visit on credit",
         [&] {
             OpdVisit v = visitAsADeskFillsIt(QStringLiteral("Asha"), QStringLiteral("1000"));
             v.doctorName = QStringLiteral("Dr Rao");
             // An account's name as the payment mode puts the visit on that account instead of in
             // cash, so the name is looked up on this path too.
             v.paymentMode = QStringLiteral("Ravi Traders");
             return saveOpdVisit(db(), v, user()).voucherId;
         },
         [&](qint64 id) {
             OpdVisit v = *loadOpdVisit(db(), id);
             v.fee = QStringLiteral("1100");
             saveOpdVisit(db(), v, user());
         }},
        {"OPD bill on credit",
         [&] {
             OpdBillInput b = opdBill();
             // The same for a bill: the party is named only in the payment mode, not in a field
             // for the party.
             b.paymentMode = QStringLiteral("Ravi Traders");
             b.lines = {line(QStringLiteral("Dressing"), 1, 1000)};
             return saveOpdBill(db(), b, user()).voucherId;
         },
         [&](qint64 id) {
             OpdBillInput b = *loadOpdBill(db(), id);
             b.lines[0] = line(QStringLiteral("Dressing"), 1, 1100);
             rewriteOpdBill(db(), b.held, b, user());
         }},
        {"voucher line taken up again",
         [&] {
             VoucherEntry e;
             e.kind = QStringLiteral("Receipt");
             e.vchNo = 1;
             e.date = QDate(2025, 6, 6);
             e.lines = {{1, QStringLiteral("D"), QStringLiteral("Cash"), 1000, {}}, {party, QStringLiteral("C"), QStringLiteral("Ravi Traders"), 1000, {}}};
             return saveVoucherEntry(db(), e, user());
         },
         [&](qint64 id) {
             // The screen takes the party's line up and adds it again under the name it shows.
             VoucherEntry e = *loadVoucherEntry(db(), id);
             // The lookup is given the line's own account id and the voucher's id beside the name.
             // By name alone, "Ravi Traders" would now lead to the account added later.
             const AccountRef again = resolveAccountOf(db(), e.lines[1].accountName, {e.lines[1].accountId, {}}, id);
             e.lines[1] = {again.id, QStringLiteral("C"), e.lines[1].accountName, 1100, {}};
             e.lines[0].amount = 1100;
             saveVoucherEntry(db(), e, user(), e.held);
         }},
    };
    std::vector<qint64> saved;
    // All are saved before the rename below, so they share one party and one name.
    for (const Case& c : cases) saved.push_back(c.make());
    updateAccount(db(), loadAccount(db(), party)->held,
                  AccountEntry{QStringLiteral("Ravi Traders Old"), {0, QStringLiteral("CUSTOMERS")}, {}, QStringLiteral("D"), {}, {}, {}});
    // Takes over the freed name, with an id of its own. This is the account a lookup by name alone
    // would find.
    const qint64 fresh = addAccount(db(), AccountEntry{QStringLiteral("Ravi Traders"), {0, QStringLiteral("CUSTOMERS")}, {}, QStringLiteral("D"), {}, {}, {}});
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].kind);
        EXPECT_EQ(refusal([&] { cases[i].reopenAndChange(saved[i]); }), QString());
        // The party is debited in some cases and credited in others, so the sum is compared
        // without its sign. 1100 also shows that the old 1000 was replaced, not added to.
        EXPECT_EQ(number(QStringLiteral("SELECT ABS(SUM(Amount1)) FROM Ledger WHERE VoucherID = ? AND AccountID = ?"), {saved[i], party}), 1100);
    }
    // Not one of the reopened entries went to the new account of the same name.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger WHERE AccountID = ?"), {fresh}), 0);
    expectBooksBalanced(db());
}

} // namespace
