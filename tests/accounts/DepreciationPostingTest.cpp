// The depreciation journal: one Journal voucher per asset through the posting service, all or nothing.
#include "AccountsFixture.h"
#include "Books.h"

#include "accounts/DepreciationPosting.h"
#include "books/Posting.h"

using namespace vantrel;

namespace {

// Posts lists of depreciation entries into the fixture's database with postDepreciation, then
// reads the Voucher and Ledger rows back with SQL. The assets have to exist as accounts before the
// posting, because an entry points to its asset by id. Ledger amounts carry a sign: the asset's
// line holds the amount negated and account 18's line the amount itself, so the two lines of a
// voucher sum to zero.
const LoginUser kUser{QStringLiteral("admin"), QStringLiteral("1"), {}};
const QDate kAsOn(2026, 3, 31);

class DepreciationPostingTest : public AccountsFixture {
protected:
    // An asset of the fixed-assets group with a debit opening.
    void asset(qint64 id, const QString& name, double opBal) { account(id, name, 4, opBal, QStringLiteral("D"), opBal); }
    qint64 vouchers() { return count(QStringLiteral("SELECT COUNT(*) FROM Voucher")); }
};

TEST_F(DepreciationPostingTest, PostsOneJournalPerAssetAndRefusesASecondPosting) {
    asset(200, QStringLiteral("Building"), 100000);
    asset(201, QStringLiteral("Scanner"), 40000);
    asset(202, QStringLiteral("Idle Land"), 50000);
    const std::vector<DepreciationEntry> entries = {{200, QStringLiteral("Building"), 10, 10000},
                                                    {201, QStringLiteral("Scanner"), 7.5, 3000},
                                                    {202, QStringLiteral("Idle Land"), 0, 0}};
    EXPECT_EQ(postDepreciation(db(), entries, kAsOn, kUser), 3);  // the 0.00 entry too, with two lines of 0
    // The inner SELECT finds the land's voucher through the asset's own line, and group_concat
    // joins the amounts of that voucher's lines, so a missing second line would show as a single
    // 0.0.
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(Amount1, '|') FROM Ledger WHERE VoucherID ="
                                  " (SELECT VoucherID FROM Ledger WHERE AccountID = 202)")),
              QStringLiteral("0.0|0.0"));
    Recordset rs = db().query(QStringLiteral("SELECT l.Amount1, l.ShortNarration, l.OT5, v.TransactionType, v.EntryDate"
                                             " FROM Ledger l JOIN Voucher v ON v.VoucherID = l.VoucherID WHERE l.AccountID = 201"));
    ASSERT_TRUE(rs.next());
    // The asset is credited, so the 3000 of its entry (7.5% of 40000) is stored negated.
    EXPECT_EQ(rs.number(QStringLiteral("Amount1")), -3000);
    EXPECT_EQ(rs.text(QStringLiteral("ShortNarration")), QStringLiteral("Dep @ 7.5"));
    EXPECT_EQ(rs.text(QStringLiteral("OT5")), QStringLiteral("Depriciation"));
    EXPECT_EQ(rs.text(QStringLiteral("TransactionType")), QStringLiteral("Journal"));
    EXPECT_EQ(rs.text(QStringLiteral("EntryDate")), QStringLiteral("2026-03-31"));
    // 10000 + 3000 + 0 from the three vouchers, positive on the debit side.
    EXPECT_EQ(number(QStringLiteral("SELECT SUM(Amount1) FROM Ledger WHERE AccountID = 18")), 13000);
    // OT5 names the other side of the voucher: the asset's line carries the depreciation text,
    // account 18's line the asset's name.
    EXPECT_EQ(text(QStringLiteral("SELECT OT5 FROM Ledger WHERE AccountID = 18 AND Amount1 = 3000")), QStringLiteral("Scanner"));
    EXPECT_EQ(count(QStringLiteral("SELECT MAX(VchNo) FROM Voucher WHERE TransactionType = 'Journal'")), 3);
    const qint64 before = vouchers();
    // The same assets on the same date are refused, and the message names Building, the first
    // entry of the list.
    EXPECT_EQ(refusal([&] { postDepreciation(db(), entries, kAsOn, kUser); }),
              QStringLiteral("Depreciation of Building is already posted for 31-03-2026. No entry posted."));
    EXPECT_EQ(vouchers(), before);
    expectBooksBalanced(db());
}

// Each refusal leaves the books as they were, even when earlier assets were already written.
TEST_F(DepreciationPostingTest, RefusalsWriteNothing) {
    asset(200, QStringLiteral("Building"), 100000);
    asset(201, QStringLiteral("Leased Van"), 5000);
    // A valid entry put ahead of the unknown asset, so the failure comes at the second entry and
    // the zero counts below also prove that nothing of Building's voucher stays behind.
    const DepreciationEntry building{200, QStringLiteral("Building"), 10, 10000};
    const struct {
        const char* what;
        std::vector<DepreciationEntry> entries;
        // SQL run before the posting, or null. The deletion is not undone between cases, so the
        // case that removes account 18 comes last; the one before it needs that account.
        const char* deleteFirst;
        const char* message;
    } cases[] = {
        {"an asset that is no account", {building, {777, QStringLiteral("Ghost"), 10, 100}}, nullptr,
         "Account not found (ID 777)"},  // the posting service's own
        {"no depreciation account", {building}, "DELETE FROM Account WHERE AccountID = 18",
         "Depreciation account (18) not found. No entry posted."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.deleteFirst) db().exec(QLatin1String(c.deleteFirst));
        EXPECT_EQ(refusal([&] { postDepreciation(db(), c.entries, kAsOn, kUser); }), QLatin1String(c.message));
        EXPECT_EQ(vouchers(), 0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Ledger")), 0);
    }
    expectBooksBalanced(db());
}

// A negative "Dep. Amt" (an asset with a credit opening) is posted with its sign: the asset's credit
// line comes out positive, the depreciation account's debit negative.
TEST_F(DepreciationPostingTest, ANegativeAmountIsPostedWithItsSign) {
    // Written through account() because asset() gives debit openings only. The opening stays
    // positive beside its "C", while the last argument carries the sign.
    account(201, QStringLiteral("Leased Van"), 4, 5000, QStringLiteral("C"), -5000);
    EXPECT_EQ(postDepreciation(db(), {{201, QStringLiteral("Leased Van"), 10, -500}}, kAsOn, kUser), 1);
    // The same negation as for a positive amount: -(-500) gives 500 here, and account 18 keeps
    // -500.
    EXPECT_EQ(number(QStringLiteral("SELECT Amount1 FROM Ledger WHERE AccountID = 201")), 500);
    EXPECT_EQ(number(QStringLiteral("SELECT Amount1 FROM Ledger WHERE AccountID = 18")), -500);
    expectBooksBalanced(db());
}

} // namespace
