// Each document's save, change and delete asks the user's right of its area itself: the buttons the
// rights hide are not the only guard. A position with a row for that area alone, every right but view
// and print withheld, is refused in words and nothing is written; given the rights, the same actions
// go through.
#include "EveryDocumentFixture.h"
#include "Books.h"
#include "Refusal.h"
#include "StoredRows.h"

#include "opd/OpdVisit.h"
#include "users/Rights.h"

#include <functional>
#include <memory>

using namespace vantrel;

namespace {

// A document kind: `add` saves a new one as `who` and returns its id, `change` reopens `id` and saves
// it changed, `remove` reopens and deletes it; an empty action is one its screen names no right for.
struct ActionRightsCase {
    const char* document;
    QString area;
    std::function<qint64(const LoginUser&)> add;
    std::function<void(qint64, const LoginUser&)> change;
    std::function<void(qint64, const LoginUser&)> remove;
    QString addRefused, changeRefused, deleteRefused;
};

class ActionRightsTest : public EveryDocumentFixture {
protected:
    void SetUp() override {
        EveryDocumentFixture::SetUp();
        account(db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID")), QStringLiteral("Ravi Traders"), 16, 0,
                QStringLiteral("D"), 0);
    }

    // Every row a document writes, for "nothing was written".
    QString documentRows() {
        return storedRows(db(), {"Voucher", "Ledger", "Inventory", "Transaction", "BillSundryTransaction", "TimeLine", "Account", "Ref",
                                 "Barcode", "Patient"});
    }

    // A patient of his own, admitted by the SUPER USER: his account name.
    QString admittedPatient() {
        ++patients;
        return admitted(800 + patients, QStringLiteral("Patient %1").arg(patients));
    }

    std::vector<ActionRightsCase> cases();

    int patients = 0;
};

std::vector<ActionRightsCase> ActionRightsTest::cases() {
    const QString visitRefused = QStringLiteral("You are not allowed to do this");
    // A discharge settles a patient once: one admitted beforehand for each discharge saved.
    auto toDischarge = std::make_shared<QStringList>(QStringList{admittedPatient(), admittedPatient()});
    return {
        {"OPD visit", RightArea::Sales,
         [this](const LoginUser& who) {
             OpdVisit v = visitAsADeskFillsIt();
             v.doctorName = QStringLiteral("Dr Rao");
             return saveOpdVisit(db(), v, who).voucherId;
         },
         [this](qint64 id, const LoginUser& who) {
             OpdVisit v = *loadOpdVisit(db(), id);
             v.fee = QStringLiteral("250");
             saveOpdVisit(db(), v, who);
         },
         [this](qint64 id, const LoginUser& who) {
             const OpdVisit v = *loadOpdVisit(db(), id);
             deleteOpdVisit(db(), v.held, v, who);
         },
         visitRefused, visitRefused, visitRefused},
        {"consultation", RightArea::Purchase,
         [this](const LoginUser& who) {
             return saveConsultation(db(), consultation(who));
         },
         [this](qint64 id, const LoginUser& who) {
             StoredConsultation s = *loadConsultation(db(), id);
             s.c.user = who;
             s.c.charges.services[0].amount += 1;
             s.c.charges.split.cash += 1;
             saveConsultation(db(), s.c, s.held);
         },
         [this](qint64 id, const LoginUser& who) { deleteConsultation(db(), loadConsultation(db(), id)->held, who); },
         QStringLiteral("You have no right to add consultations"), QStringLiteral("You have no right to modify consultations"),
         QStringLiteral("You have no right to delete consultations")},
        {"OPD bill", RightArea::Sales,
         [this](const LoginUser& who) {
             return saveOpdBill(db(), opdBill(), who).voucherId;
         },
         [this](qint64 id, const LoginUser& who) {
             OpdBillInput b = *loadOpdBill(db(), id);
             b.lines[0] = line(QStringLiteral("Dressing"), 2, 200);
             rewriteOpdBill(db(), b.held, b, who);
         },
         [this](qint64 id, const LoginUser& who) { deleteOpdBill(db(), loadOpdBill(db(), id)->held, who); },
         QStringLiteral("You have no right to add OPD bills"), QStringLiteral("You have no right to change OPD bills"),
         QStringLiteral("You have no right to delete OPD bills")},
        {"admission", RightArea::Customer,
         [this](const LoginUser& who) {
             ++patients;
             return saveAdmission(db(), admission(900 + patients, QStringLiteral("Admitted %1").arg(patients)), who).accountId;
         },
         [this](qint64 id, const LoginUser& who) {
             AdmissionEntry e = *loadAdmission(db(), id);
             e.advance += 1;
             e.balance -= 1;
             saveAdmission(db(), e, who);
         },
         [this](qint64 id, const LoginUser& who) {
             const AdmissionEntry e = *loadAdmission(db(), id);
             deleteAdmission(db(), e.heldAccount, e.heldVoucher, who);
         },
         QStringLiteral("You have no right to add admissions"), QStringLiteral("You have no right to change admissions"),
         QStringLiteral("You have no right to delete admissions")},
        {"treatment bill", RightArea::Items,
         [this](const LoginUser& who) { return saveTreatmentBill(db(), bill({line(QStringLiteral("Dressing"), 1, 200)}), who).voucherId; },
         [this](qint64 id, const LoginUser& who) {
             TreatmentBillInput b = *loadTreatmentBill(db(), id);
             b.lines[0] = line(QStringLiteral("Dressing"), 2, 200);
             rewriteTreatmentBill(db(), b.held, b, who);
         },
         [this](qint64 id, const LoginUser& who) { deleteTreatmentBill(db(), loadTreatmentBill(db(), id)->held, who); },
         QStringLiteral("You have no right to add treatment bills"), QStringLiteral("You have no right to change treatment bills"),
         QStringLiteral("You have no right to delete treatment bills")},
        {"discharge", RightArea::Discharge,
         [this, toDischarge](const LoginUser& who) {
             const qint64 id = saveDischarge(db(), settling(toDischarge->first()), who).voucherId;
             toDischarge->removeFirst();
             return id;
         },
         [this](qint64 id, const LoginUser& who) {
             DischargeInput in = *loadDischarge(db(), id);
             in.discount += 1;
             rewriteDischarge(db(), in.held, in, who);
         },
         [this](qint64 id, const LoginUser& who) { deleteDischarge(db(), loadDischarge(db(), id)->held, who); },
         QStringLiteral("You have no right to add discharges"), QStringLiteral("You have no right to change discharges"),
         QStringLiteral("You have no right to delete discharges")},
        // The quick entry's screen names one right, the add right, for a new entry and a change alike.
        {"quick entry", RightArea::AccountVouchers,
         [this](const LoginUser& who) {
             return saveQuickEntry(db(), quickReceipt(QStringLiteral("Ravi Traders")), who);
         },
         [this](qint64 id, const LoginUser& who) {
             QuickEntryInput in = *loadQuickEntry(db(), id);
             in.amount = QStringLiteral("600");
             in.cashAmount.clear();
             saveQuickEntry(db(), in, who, in.held);
         },
         {}, QStringLiteral("You have no right to save vouchers"), QStringLiteral("You have no right to save vouchers"), {}},
    };
}

TEST_F(ActionRightsTest, EachDocumentsActionsAskTheirRightsThemselves) {
    const LoginUser clerk{QStringLiteral("clerk"), QStringLiteral("2"), QStringLiteral("Clerk")};
    for (const ActionRightsCase& c : cases()) {
        SCOPED_TRACE(c.document);
        const qint64 id = c.add(user());
        // Rights rows for the document's own area only: a check of another area finds none and lets it through.
        db().exec(QStringLiteral("INSERT INTO UserProfile (PositionID, Position1, Entry, ADD1, Modify1, Delete1, View1, Print1)"
                                 " VALUES (7, 'Clerk', ?, 'N', 'N', 'N', 'Y', 'Y')"),
                  {c.area});
        const QString before = documentRows();
        EXPECT_EQ(refusal([&] { c.add(clerk); }), c.addRefused);
        EXPECT_EQ(refusal([&] { c.change(id, clerk); }), c.changeRefused);
        if (c.remove) {
            EXPECT_EQ(refusal([&] { c.remove(id, clerk); }), c.deleteRefused);
        }
        EXPECT_EQ(documentRows(), before);

        db().exec(QStringLiteral("UPDATE UserProfile SET ADD1 = 'Y', Modify1 = 'Y', Delete1 = 'Y'"));
        EXPECT_EQ(refusal([&] { c.change(id, clerk); }), QString());
        if (c.remove) {
            EXPECT_EQ(refusal([&] { c.remove(id, clerk); }), QString());
        }
        EXPECT_EQ(refusal([&] { c.add(clerk); }), QString());
        db().exec(QStringLiteral("DELETE FROM UserProfile"));
    }
    expectBooksBalanced(db());
}

} // namespace
