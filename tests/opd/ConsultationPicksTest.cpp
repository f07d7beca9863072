// A consultation's medicine and service lines save the rows picked, by id: two medicines or heads of
// one name each saved as picked, another desk's rename or delete since refused in words.
#include "ConsultationFixture.h"
#include "../clinic/PickFields.h"

#include "common/VoucherColumns.h"
#include "opd/ConsultationPrescription.h"

using namespace vantrel;

class ConsultationPicksTest : public PickFieldsTest<ConsultationFixture> {
protected:
    qint64 consult(std::vector<ServiceLine> services, std::vector<PrescriptionLine> lines) {
        const int n = ++saves;
        Consultation c = consultation(visit(QStringLiteral("Asha"), n), std::move(services));
        c.vchNo = n;
        c.prescription = std::move(lines);
        return saveConsultation(db(), c);
    }
    // A consultation of one service of 100 paid as `split` sets; the key `column` of its voucher holds.
    qint64 paid(const std::function<void(PaymentSplit&)>& split, const QString& column) {
        const int n = ++saves;
        PaymentSplit s;
        split(s);
        Consultation c = consultation(visit(QStringLiteral("Asha"), n), {{0, QStringLiteral("Consultation"), 100}}, s);
        c.vchNo = n;
        return stored(QStringLiteral("SELECT %1 FROM Voucher WHERE VoucherID = ?").arg(column), saveConsultation(db(), c));
    }
};

TEST_F(ConsultationPicksTest, ALineSavesTheMedicineOrServicePicked) {
    expectPicksHold({
        {"prescription's medicine", "Items", "ItemID", "ItemName", "DivisionID = 1",
         [this](const RowPick& p) {
             const qint64 id = consult({}, {prescriptionLine(p.id, p.name, QStringLiteral("1"), {}, {}, {}, QStringLiteral("2"), {}, {})});
             return stored(QStringLiteral("SELECT ItemID FROM Inventory WHERE VoucherID = ?"), id);
         }},
        {"service line", "ServiceHead", "ServiceHeadID", "ServiceHeadName",
         "ON1 = (SELECT AccountID FROM Account WHERE AccountName = 'Consultation Income'), Price = 100",
         [this](const RowPick& p) {
             const qint64 id = consult({{p.id, p.name, 0}}, {});
             return stored(QStringLiteral("SELECT ItemId FROM \"Transaction\" WHERE VoucherID = ?"), id);
         }},
    });
}

// The split's card, e-wallet, bank and credit accounts save the accounts picked, by id.
TEST_F(ConsultationPicksTest, APaymentAccountIsSavedByItsId) {
    namespace col = voucherColumns::consultation;
    const auto field = [this](const char* what, const char* group, double PaymentSplit::*amount, RowPick PaymentSplit::*account,
                              const QString& column) {
        return PickField{what, "Account", "AccountID", "AccountName", group, [=, this](const RowPick& p) {
                             return paid([&](PaymentSplit& s) {
                                 s.*amount = 100;
                                 s.*account = p;
                             }, column);
                         }};
    };
    expectPicksHold({
        field("card account", "AccountsGroupID = 28", &PaymentSplit::card, &PaymentSplit::cardAccount, col::CardAccount),
        field("e-wallet account", "AccountsGroupID = 28", &PaymentSplit::eWallet, &PaymentSplit::eWalletAccount, col::EWalletAccount),
        field("bank account", "AccountsGroupID = 12", &PaymentSplit::cheque, &PaymentSplit::bankAccount, col::BankAccount),
        field("credit account", "AccountsGroupID = 16", &PaymentSplit::credit, &PaymentSplit::creditAccount, QStringLiteral("PartyID")),
    });
}

// Reopened and saved unchanged, a consultation keeps the medicine and service its lines hold though
// the master renamed them since it was saved: the desk changed nothing, so nothing is refused.
TEST_F(ConsultationPicksTest, AReopenedConsultationKeepsItsLinesRowsRenamedSince) {
    const qint64 medicine = db().nextNumber(QStringLiteral("Items"), QStringLiteral("ItemID"));
    db().exec(QStringLiteral("INSERT INTO Items (ItemID, ItemName, DivisionID) VALUES (?, 'Paracetamol', 1)"), {medicine});
    const qint64 head = db().nextNumber(QStringLiteral("ServiceHead"), QStringLiteral("ServiceHeadID"));
    db().exec(QStringLiteral("INSERT INTO ServiceHead (ServiceHeadID, ServiceHeadName, ON1, Price) VALUES (?, 'Dressing', ?, 100)"), {head, consultIncome});
    const qint64 id = consult({{head, QStringLiteral("Dressing"), 0}},
                              {prescriptionLine(medicine, QStringLiteral("Paracetamol"), QStringLiteral("1"), {}, {}, {}, QStringLiteral("2"), {}, {})});
    db().exec(QStringLiteral("UPDATE Items SET ItemName = 'Paracetamol 500' WHERE ItemID = ?"), {medicine});
    db().exec(QStringLiteral("UPDATE ServiceHead SET ServiceHeadName = 'Dressing Small' WHERE ServiceHeadID = ?"), {head});
    const auto s = loadConsultation(db(), id);
    ASSERT_TRUE(s);
    EXPECT_EQ(refusal([&] { saveConsultation(db(), s->c, s->held); }), QStringLiteral("saved"));
    EXPECT_EQ(stored(QStringLiteral("SELECT ItemID FROM Inventory WHERE VoucherID = ?"), id), medicine);
    EXPECT_EQ(stored(QStringLiteral("SELECT ItemId FROM \"Transaction\" WHERE VoucherID = ?"), id), head);
    // Gone from the master since: refused in words, never another row's.
    db().exec(QStringLiteral("DELETE FROM ServiceHead WHERE ServiceHeadID = ?"), {head});
    EXPECT_TRUE(refusal([&] { saveConsultation(db(), s->c, loadConsultation(db(), id)->held); }).contains(QStringLiteral("deleted or renamed at another desk")));
}
