#include "CompanyFixture.h"

#include "users/DatePickers.h"

#include <QDateEdit>
#include <QLineEdit>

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
    EXPECT_NO_THROW(datepickaa(db(), {&p}, BoundFailures::Raise));

    // An unreadable bound is skipped, or raised for the screens that want to know.
    db().exec(QStringLiteral("INSERT INTO FinancialYear VALUES ('', '2026-03-31')"));
    datepickaa(db(), {&p});
    EXPECT_EQ(p.minimumDate(), min);
    EXPECT_EQ(p.maximumDate(), QDate(2026, 3, 31));
    EXPECT_THROW(datepickaa(db(), {&p}, BoundFailures::Raise), DbError);
}

TEST_F(DatePickersTest, DatesOutsideTheYearAreRefusedAndTheOldDateKept) {
    QDateEdit picker;
    QLineEdit box;
    datepickaa(db(), {&picker});
    ASSERT_TRUE(setPickerDate(&picker, QDate(2025, 6, 15)));

    struct Case { const char* typed; bool accepted; QDate after; };
    const Case cases[] = {
        {"01-01-2025", false, QDate(2025, 6, 15)},  // QDateEdit alone would move it to 1 April
        {"01-04-2026", false, QDate(2025, 6, 15)},
        {"31-03-2025", false, QDate(2025, 6, 15)},
        {"1-4-2025", true, QDate(2025, 4, 1)},
        {"31-03-2026", true, QDate(2026, 3, 31)},
        {"31-02-2026", false, QDate(2026, 3, 31)},  // not a date
        {"10-10", true, QDate(2025, 10, 10)},  // without a year: the year's months decide
        {"5-1", true, QDate(2026, 1, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        box.setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(acceptTypedDate(&picker, &box), c.accepted);
        EXPECT_EQ(picker.date(), c.after);
        EXPECT_EQ(box.text(), picker.date().toString(QStringLiteral("dd-MM-yyyy")));
    }
    EXPECT_FALSE(setPickerDate(&picker, QDate(2027, 1, 1)));
    EXPECT_EQ(picker.date(), QDate(2026, 1, 5));
}

} // namespace
