/*
 * Checks how a bill line's amounts are derived, when a line or bill is refused, how totals are
 * summed and how typed names resolve to stored keys. Lines are built through withDiscountRate, so
 * basic, discount and net start in agreement; a test then overwrites a field or hands the line on
 * to the checks, the totals or the lookups. A refusal is compared by its message, and an empty
 * string means nothing was refused. Only the name lookups at the end need the fixture's database.
 */
#include "OpdBillFixture.h"
#include "Refusal.h"

#include "opd/BillLines.h"

using namespace vantrel;

namespace {

// Only quantity, price and rate are given; the amounts follow from them: 2 x 150.5 at 10 % makes
// basic 301.00, discount 30.10 and net 270.90.
BillLine typed(double qty, double price, double rate) {
    BillLine l;
    l.itemName = QStringLiteral("Consultation");
    l.qty = qty;
    l.price = price;
    return withDiscountRate(l, rate);
}

TEST(BillLinesTest, LineAmountsAreDerived) {
    struct Case { double qty, price, rate, basic, disc, net; };
    // Covers a fractional quantity, a price with odd paise and a full discount, which leaves a net
    // of 0.
    const Case cases[] = {
        {2, 150.5, 10, 301.00, 30.10, 270.90},
        {2, 500, 10, 1000, 100, 900},
        {0.5, 100, 0, 50, 0, 50},
        {3, 33.34, 0, 100.02, 0, 100.02},
        {1, 999.99, 100, 999.99, 999.99, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        const BillLine l = typed(c.qty, c.price, c.rate);
        EXPECT_DOUBLE_EQ(l.basic, c.basic);
        EXPECT_DOUBLE_EQ(l.discountAmt, c.disc);
        EXPECT_DOUBLE_EQ(l.net, c.net);
        EXPECT_EQ(refusal<PostingRefused>([&] { checkLine(l, 1); }), QString());
    }
}

TEST(BillLinesTest, TypedOverNetReDerivesTheDiscount) {
    // The basic stays at 301 and the discount becomes 301 - 250 = 51. The rate is 51 / 301 kept to
    // two decimals, 16.94; working the discount back from that rate would give 50.99, so the
    // amount has to come from the net.
    const BillLine l = withTypedNet(typed(2, 150.5, 10), 250);
    EXPECT_DOUBLE_EQ(l.net, 250);
    EXPECT_DOUBLE_EQ(l.basic, 301);
    EXPECT_DOUBLE_EQ(l.discountAmt, 51);
    EXPECT_DOUBLE_EQ(l.discountRate, 16.94);
    EXPECT_EQ(refusal<PostingRefused>([&] { checkLine(l, 1); }), QString());
    // A net that disagrees with basic less discount is never accepted as it stands.
    BillLine forged = typed(2, 150.5, 10);
    // Setting the field directly skips withTypedNet, so the discount stays at 30.10 and 301 -
    // 30.10 is 270.90, not 250. The 3 passed below is only the line number the message repeats.
    forged.net = 250;
    EXPECT_EQ(refusal<PostingRefused>([&] { checkLine(forged, 3); }), QStringLiteral("Net Amt of line 3 is not Basic Amt less Dis. Amt."));
}

TEST(BillLinesTest, OnlyAnEmptyBillIsRefusedAndEveryTypedLineIsTaken) {
    EXPECT_EQ(refusal<PostingRefused>([] { checkBill({}); }), QStringLiteral("No Item to Save"));
    // Quantities, rates and discounts as typed: each line agrees with itself and is taken.
    struct Case { const char* what; BillLine line; };
    const Case cases[] = {
        {"qty 0", typed(0, 100, 0)},
        {"qty -1", typed(-1, 100, 0)},
        {"rate below 0", typed(1, -5, 0)},
        {"discount 120 %", typed(1, 100, 120)},
        {"negative discount", typed(1, 100, -5)},
        {"basic typed over", [] {
             // Quantity times price is 1000, yet 900 less no discount is the net of 900. The check
             // compares basic, discount and net, not basic with quantity times price.
             BillLine l = typed(2, 500, 0);
             l.basic = 900;
             l.net = 900;
             return l;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(refusal<PostingRefused>([&] { checkLine(c.line, 1); }), QString());
        EXPECT_EQ(refusal<PostingRefused>([&] { checkBill({c.line}); }), QString());
    }
}

TEST(BillLinesTest, TotalsSignTheChargesAndRoundOnce) {
    const std::vector<BillLine> lines{typed(1, 500, 0)};
    // Charge amounts are stored positive and the type carries the sign: 100 - 30 = 70, so the bill
    // is 500 + 70 = 570.
    const std::vector<BillCharge> charges{{0, QStringLiteral("S"), QStringLiteral("+"), 100, 0, {}},
                                          {0, QStringLiteral("R"), QStringLiteral("-"), 30, 0, {}}};
    const BillTotals t = billTotals(lines, charges);
    EXPECT_DOUBLE_EQ(t.net, 500);
    EXPECT_DOUBLE_EQ(t.charges, 70);
    EXPECT_DOUBLE_EQ(t.bill, 570);
    const BillTotals none = billTotals(lines, {});
    EXPECT_DOUBLE_EQ(none.charges, 0);
    EXPECT_DOUBLE_EQ(none.bill, 500);

    // 500 lines of 0.1 each: the sum is taken once, not drifted by each addition.
    std::vector<BillLine> many(500, typed(1, 0.1, 0));
    // 500 x 0.1 is 50, less 0.3 is 49.7. The comparisons allow only a few units in the last place,
    // so accumulated rounding error would show.
    const BillTotals big = billTotals(many, {{0, QStringLiteral("R"), QStringLiteral("-"), 0.3, 0, {}}});
    EXPECT_DOUBLE_EQ(big.qty, 500);
    EXPECT_DOUBLE_EQ(big.basic, 50);
    EXPECT_DOUBLE_EQ(big.bill, 49.7);
}

TEST(BillLinesTest, AmountsAreShownToPaise) {
    EXPECT_EQ(amountText(1250.5), QStringLiteral("1250.50"));
}

class BillLinesDbTest : public OpdBillFixture {};

TEST_F(BillLinesDbTest, NamesResolveToKeysAndUnknownNamesAreRefused) {
    std::vector<BillLine> lines{line(QStringLiteral("dressing"), 1, 150.5)};
    resolveLines(db(), lines);
    EXPECT_EQ(lines[0].itemName, QStringLiteral("dressing"));  // the name stays as it was typed
    EXPECT_GT(lines[0].itemId, 0);
    EXPECT_EQ(lines[0].accountId, 3);
    // The type is left empty here and is filled from the sundry found; the amount stays positive,
    // with the minus held in the type.
    std::vector<BillCharge> charges{charge(QStringLiteral("rebate"), QString(), 20)};
    resolveCharges(db(), charges);
    EXPECT_EQ(charges[0].sundryId, minusId);
    EXPECT_EQ(charges[0].type, QStringLiteral("-"));
    EXPECT_EQ(charges[0].accountId, 42);
    EXPECT_DOUBLE_EQ(charges[0].amount, 20);

    // A line's refusal gives its position counted from 1, while a charge's gives only the name.
    std::vector<BillLine> unknown{line(QStringLiteral("X-Ray"), 1, 10)};
    EXPECT_EQ(refusal<PostingRefused>([&] { resolveLines(db(), unknown); }), QStringLiteral("Treatment Name not found : X-Ray (line 1)"));
    std::vector<BillCharge> unknownCharge{charge(QStringLiteral("Tip"), QStringLiteral("+"), 5)};
    EXPECT_EQ(refusal<PostingRefused>([&] { resolveCharges(db(), unknownCharge); }), QStringLiteral("Select BillSundry : Tip"));
}

} // namespace
