// What the desk types at the limits, on the real save path of an OPD visit: each fee is refused with
// its message (nothing written) or posted in whole paise, the same on both sides; a name is as long
// as the characters a user sees.
#include "Books.h"
#include "OpdFixture.h"
#include "Refusal.h"

#include "books/Posting.h"
#include "opd/OpdVisit.h"

using namespace vantrel;

namespace {

class OpdLimitsTest : public OpdFixture {};

struct AmountCase {
    QString fee;
    QString refusal;  // empty: saved
    double posted;    // the fee on both lines, in whole paise
};

} // namespace

TEST_F(OpdLimitsTest, EveryFeeIsRefusedOrPostedInWholePaise) {
    const QString notValid = QStringLiteral("Enter Valid Charges");
    const QString tooLarge = QStringLiteral("Charges is too large (999999999999.99 at most)");
    const AmountCase cases[] = {
        {QStringLiteral("Inf"), {}, 0},  // no leading number: a fee of 0
        {QStringLiteral("NaN"), {}, 0},
        {QStringLiteral("1e308"), tooLarge, 0},
        {QStringLiteral("1,200"), notValid, 0},  // its leading number would post 1
        {QStringLiteral("1") + QString(309, QLatin1Char('0')), tooLarge, 0},  // infinite as a double
        {QStringLiteral("12.345"), {}, 12.35},
        {QStringLiteral("0.005"), {}, 0.01},
        {QStringLiteral("99.995"), {}, 100},
        {QStringLiteral("999999999999.99"), {}, 999999999999.99},  // the largest the books hold
        {QStringLiteral("1000000000000.00"), tooLarge, 0},         // a paisa above it
    };
    for (const AmountCase& c : cases) {
        SCOPED_TRACE(c.fee.left(20).toStdString());
        const qint64 before = rows();
        qint64 id = 0;
        const QString refused = refusal([&] { id = saveOpdVisit(db(), visit(QStringLiteral("Asha"), c.fee), desk()).voucherId; });
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(refused, c.refusal);
            EXPECT_EQ(rows(), before);
            continue;
        }
        ASSERT_TRUE(refused.isEmpty()) << refused.toStdString();
        Recordset l = db().query(QStringLiteral("SELECT AccountID, Amount, Amount1 FROM Ledger WHERE VoucherID = ? ORDER BY rowid"), {id});
        ASSERT_TRUE(l.next());
        EXPECT_EQ(l.integer(0), income);
        EXPECT_EQ(l.number(1), c.posted);
        EXPECT_EQ(l.number(2), -c.posted);
        ASSERT_TRUE(l.next());
        EXPECT_EQ(l.integer(0), 1);
        EXPECT_EQ(l.number(1), c.posted);
        EXPECT_EQ(l.number(2), c.posted);
        EXPECT_FALSE(l.next());
    }
    expectBooksBalanced(db());
}

TEST_F(OpdLimitsTest, ANameIsAsLongAsTheCharactersSeen) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two UTF-16 units
    EXPECT_EQ(refusal([&] { saveOpdVisit(db(), visit(emoji.repeated(200)), desk()); }), QString());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT PatientName FROM Voucher")).toString(), emoji.repeated(200));
    EXPECT_EQ(refusal([&] { saveOpdVisit(db(), visit(emoji.repeated(256)), desk()); }),
              QStringLiteral("Patient Name is too long (255 characters at most)"));
    expectBooksBalanced(db());
}

// A discount with more decimals than the box shows is taken as shown: fee, cash and discount agree to
// the paisa and the visit is saved.
TEST_F(OpdLimitsTest, ADiscountIsTakenAsTheBoxShowsIt) {
    OpdVisit v = visit(QStringLiteral("Asha"), QStringLiteral("10"));
    v.discount = QStringLiteral("2.345");
    const qint64 id = saveOpdVisit(db(), v, desk()).voucherId;
    Recordset l = db().query(QStringLiteral("SELECT AccountID, Amount1 FROM Ledger WHERE VoucherID = ? ORDER BY rowid"), {id});
    const std::pair<qint64, double> expected[] = {{income, -10}, {1, 7.65}, {kDiscountAccount, 2.35}};
    for (const auto& [account, amount] : expected) {
        ASSERT_TRUE(l.next());
        EXPECT_EQ(l.integer(0), account);
        EXPECT_EQ(l.number(1), amount);
    }
    EXPECT_FALSE(l.next());
    expectBooksBalanced(db());
}
