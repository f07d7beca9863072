/*
 * Checks that datepickaa bounds date pickers by the FinancialYear row and that setPickerDate
 * refuses dates beyond those bounds. The fixture's SetUp supplies the year, 1 April 2025 to 31
 * March 2026, which the expected dates repeat. One test removes and then spoils that row to see
 * which bounds survive.
 */
#include "CompanyFixture.h"

#include "users/DatePickers.h"

#include <QDateEdit>

using namespace vantrel;

namespace {

using DatePickersTest = CompanyFixture;

TEST_F(DatePickersTest, PickersOfferOnlyTheFinancialYear) {
    QDateEdit from, to;
    datepickaa(db(), {&from, &to});
    for (QDateEdit* p : {&from, &to}) {
        EXPECT_EQ(p->minimumDate(), QDate(2025, 4, 1));
        EXPECT_EQ(p->maximumDate(), QDate(2026, 3, 31));
    }
    // A picker bounded to an earlier year moves to this one as a whole.
    QDateEdit old;
    // This range ends the day before the new one starts, so the two share no date and both ends
    // have to move.
    old.setDateRange(QDate(2024, 4, 1), QDate(2025, 3, 31));
    datepickaa(db(), {&old});
    EXPECT_EQ(old.minimumDate(), QDate(2025, 4, 1));
    EXPECT_EQ(old.maximumDate(), QDate(2026, 3, 31));
}

TEST_F(DatePickersTest, WithoutAYearRowPickersKeepTheirBounds) {
    db().exec(QStringLiteral("DELETE FROM FinancialYear"));
    QDateEdit p;
    const QDate min = p.minimumDate(), max = p.maximumDate();
    datepickaa(db(), {&p});
    EXPECT_EQ(p.minimumDate(), min);
    EXPECT_EQ(p.maximumDate(), max);
    // A missing row does not count as a failure, even with Raise.
    EXPECT_NO_THROW(datepickaa(db(), {&p}, BoundFailures::Raise));

    // An unreadable bound is skipped, or raised for the screens that want to know.
    db().exec(QStringLiteral("INSERT INTO FinancialYear VALUES ('', '2026-03-31')"));
    // Each bound stands alone: the empty start leaves the minimum as it was, while the valid end
    // still sets the maximum.
    datepickaa(db(), {&p});
    EXPECT_EQ(p.minimumDate(), min);
    EXPECT_EQ(p.maximumDate(), QDate(2026, 3, 31));
    EXPECT_THROW(datepickaa(db(), {&p}, BoundFailures::Raise), DbError);
}

TEST_F(DatePickersTest, DatesOutsideTheYearAreRefusedAndTheOldDateKept) {
    QDateEdit picker;
    datepickaa(db(), {&picker});
    ASSERT_TRUE(setPickerDate(&picker, QDate(2025, 6, 15)));

    struct Case { QDate date; bool accepted; QDate after; };
    const Case cases[] = {
        {QDate(2025, 1, 1), false, QDate(2025, 6, 15)},  // QDateEdit alone would move it to 1 April
        {QDate(2026, 4, 1), false, QDate(2025, 6, 15)},
        {QDate(2025, 3, 31), false, QDate(2025, 6, 15)},
        {QDate(2025, 4, 1), true, QDate(2025, 4, 1)},
        {QDate(2026, 3, 31), true, QDate(2026, 3, 31)},
        {QDate(), false, QDate(2026, 3, 31)},
    };
    // The cases share one picker, so their order matters: the invalid date expects 31 March 2026
    // because the case before it set that.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(setPickerDate(&picker, c.date), c.accepted);
        EXPECT_EQ(picker.date(), c.after);
    }
}

} // namespace
