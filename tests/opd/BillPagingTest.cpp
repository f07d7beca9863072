/*
 * Checks that paging through bills and numbering the next one both keep to a single transaction
 * type. The fixture adds bare Voucher rows whose VoucherID is VchNo x 100, so the id returned
 * tells which bill was reached and cannot be mistaken for its number.
 */
#include "OpdBillFixture.h"

#include "opd/BillPaging.h"

using namespace vantrel;

namespace {

class BillPagingTest : public OpdBillFixture {
protected:
    // Leaves "OPD Billing" with 1, 3 and 7 and "Treatment" with 2 and 5, inserted out of order so
    // that insertion order cannot pass for number order.
    void SetUp() override {
        OpdBillFixture::SetUp();
        // Two kinds numbered on their own, their numbers interleaved and with gaps.
        for (const auto& [kind, vchNo] : std::initializer_list<std::pair<const char*, int>>{
                 {"OPD Billing", 3}, {"Treatment", 2}, {"OPD Billing", 1}, {"Treatment", 5}, {"OPD Billing", 7}})
            db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, VchNo, EntryDate) VALUES (?, ?, ?, '2025-06-01')"),
                      {vchNo * 100, QLatin1String(kind), vchNo});
    }
};

TEST_F(BillPagingTest, EachKindPagesThroughItsOwnNumbersOnly) {
    struct Case {
        const char* kind;
        BillPage page;
        // The number paged from need not exist in that kind: Next from 2 reaches 3 in "OPD
        // Billing", and Previous from 8 reaches 5 in "Treatment".
        qint64 from;
        int reached;  // the VchNo of the bill reached, 0 for none
    };
    const Case cases[] = {
        {"OPD Billing", BillPage::First, 0, 1},    {"OPD Billing", BillPage::Last, 0, 7},
        {"OPD Billing", BillPage::Next, 3, 7},     {"OPD Billing", BillPage::Previous, 7, 3},
        {"OPD Billing", BillPage::Next, 2, 3},     {"OPD Billing", BillPage::Next, 7, 0},
        {"OPD Billing", BillPage::Previous, 1, 0}, {"Treatment", BillPage::First, 0, 2},
        {"Treatment", BillPage::Last, 0, 5},       {"Treatment", BillPage::Next, 2, 5},
        {"Treatment", BillPage::Previous, 8, 5},   {"Discharge", BillPage::First, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " from " + std::to_string(c.from) + " page " + std::to_string(static_cast<int>(c.page)));
        const auto id = pageBill(db(), QLatin1String(c.kind), c.page, c.from);
        // Paging past either end does not wrap round; it gives an empty optional, as does a kind
        // without bills.
        if (c.reached == 0) {
            EXPECT_FALSE(id.has_value());
        } else {
            EXPECT_EQ(id, std::optional<qint64>(c.reached * 100));
        }
    }
}

TEST_F(BillPagingTest, NextNumberFollowsTheHighestOfTheKind) {
    // One more than the highest, so gaps are not filled: 1, 3 and 7 give 8, not 2. A kind with no
    // rows starts at 1.
    EXPECT_EQ(nextBillVchNo(db(), QStringLiteral("OPD Billing")), 8);
    EXPECT_EQ(nextBillVchNo(db(), QStringLiteral("Treatment")), 6);
    EXPECT_EQ(nextBillVchNo(db(), QStringLiteral("Discharge")), 1);
}

} // namespace
