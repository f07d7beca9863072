// An older file's twin other charges, made before the bill charges master refused them: "Rebate"
// (minus, the Discount account) and "REBATE" (plus, the Party Interest Received account). A bill is
// charged with the one it names as it is spelt, its sign and account; another spelling is refused
// in words, never charged as the first.
#include "Books.h"
#include "OpdBillFixture.h"

using namespace vantrel;

namespace {

class OlderTwinChargesTest : public OpdBillFixture {};

TEST_F(OlderTwinChargesTest, ABillIsChargedWithTheTwinItNames) {
    db().exec(QStringLiteral("INSERT INTO BillSundry (BillSundryID, BillSundryName, BillSundryType, AccountID, AccountName)"
                             " SELECT 77, 'REBATE', '+', AccountID, AccountName FROM BillSundry WHERE BillSundryID = ?"),
              {plusId});
    const struct {
        const char* charged;
        double bill;
        const char* ledger;
    } cases[] = {
        {"REBATE", 950, "1 D 950 950 Asha Devi [Vch : 1]; 3 C 900 -900 Cash [Vch : 1]; 990 C 50 -50 Cash [Vch : 1]"},
        {"Rebate", 850, "1 D 850 850 Asha Devi [Vch : 2]; 3 C 900 -900 Cash [Vch : 2]; 42 D 50 50 Cash [Vch : 2]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.charged);
        OpdBillInput in = bill();
        in.charges = {charge(QString::fromLatin1(c.charged), {}, 50)};
        const SavedOpdBill s = saveOpdBill(db(), in, user());
        EXPECT_EQ(ledger(s.voucherId), QLatin1String(c.ledger));
        EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT TotalAmount FROM Voucher WHERE VoucherID = ?"), {s.voucherId}), c.bill);
        EXPECT_EQ(count(QStringLiteral("SELECT BillSundryID FROM BillSundryTransaction WHERE VoucherID = ?"), {s.voucherId}),
                  QString::fromLatin1(c.charged) == QLatin1String("REBATE") ? 77 : minusId);
    }
    const qint64 before = written();
    OpdBillInput in = bill();
    in.charges = {charge(QStringLiteral("rebate"), {}, 50)};
    EXPECT_EQ(refusal([&] { saveOpdBill(db(), in, user()); }), QStringLiteral("\"rebate\" matches 2 other charges; type the name as it is spelt"));
    EXPECT_EQ(written(), before);
    expectBooksBalanced(db());
}

// The bill charges master refuses a new twin, or a rename into one, and saves either older twin
// under its own name.
TEST_F(OlderTwinChargesTest, TheMasterKeepsOneChargeToAName) {
    db().exec(QStringLiteral("INSERT INTO BillSundry (BillSundryID, BillSundryName, BillSundryType, AccountID, AccountName)"
                             " SELECT 77, 'REBATE', '+', AccountID, AccountName FROM BillSundry WHERE BillSundryID = ?"),
              {plusId});
    BillSundryEntry e;
    e.name = QStringLiteral("REBATE");
    e.account.name = QStringLiteral("Party Interest Received");
    EXPECT_EQ(refusal([&] { saveBillSundry(db(), HeldRow::asItStands(77), e); }), QString());
    for (const char* twin : {"Rebate ", "rebate", "Service CHARGE"}) {
        SCOPED_TRACE(twin);
        e.name = QString::fromLatin1(twin);
        EXPECT_EQ(refusal([&] { saveBillSundry(db(), HeldRow(), e); }), QStringLiteral("Charges Name Already Exits"));
        EXPECT_EQ(refusal([&] { saveBillSundry(db(), HeldRow::asItStands(77), e); }), QStringLiteral("Charges Name Already Exits"));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM BillSundry WHERE BillSundryID IN (?, ?, 77)"), {plusId, minusId}), 3);
    EXPECT_EQ(text(QStringLiteral("SELECT BillSundryName FROM BillSundry WHERE BillSundryID = 77")), QStringLiteral("REBATE"));
}

} // namespace
