// The typed date of the in-patient screens, as a table: the admission's own form (a day alone, a
// full date kept or moved into the picker's year), the registers' form and the common form that
// moves every date into the financial year.
#include <gtest/gtest.h>

#include "ipd/IpdDates.h"
#include "platform/Dates.h"

using namespace vantrel;

namespace {

struct Case {
    const char* typed;
    TypedDateRules rule;
    QDate current;     // the picker's date before Enter
    QDate expected;    // invalid: "Date not valid!!!"
    bool moved;
};

constexpr TypedDateRules kAdmission = kIpdDateRules;
constexpr TypedDateRules kRegister{.dayAlone = false, .keepTypedYear = true};
constexpr TypedDateRules kCommon{.dayAlone = false, .keepTypedYear = false};

// What Enter in a box bounded to `start`..`end` gives, the picker holding `current`.
TypedDateOutcome enter(const char* typed, const TypedDateRules& rule, const QDate& start, const QDate& end, const QDate& current,
                       const QDate& today) {
    TypedDateContext c;
    c.startYear = start.year();
    c.endYear = end.year();
    c.earliest = start;
    c.latest = end;
    c.current = current;
    c.today = today;
    return completeTypedDate(QString::fromLatin1(typed), rule, c);
}

} // namespace

TEST(IpdDatesTest, EnterCompletesTheTypedDateIntoTheFinancialYear) {
    const QDate start(2024, 4, 1), end(2025, 3, 31), today(2024, 12, 10), december(2024, 12, 12);
    const Case cases[] = {
        {"5-6", kAdmission, december, {2024, 6, 5}, false},
        {"15-1", kAdmission, december, {2025, 1, 15}, false},
        {"5.6", kAdmission, december, {2024, 6, 5}, false},
        {"5/6", kRegister, december, {2024, 6, 5}, false},
        {"5", kAdmission, december, {2024, 12, 5}, false},           // a day alone: this month
        {"05", kAdmission, december, {2024, 12, 5}, false},
        {"5", kRegister, december, {}, false},                        // the registers take no day alone
        {"05-06-2023", kAdmission, december, {2024, 6, 5}, true},      // outside: the picker's year
        {"05-06-2024", kAdmission, december, {2024, 6, 5}, false},     // inside: kept as typed
        {"15-01-2023", kAdmission, december, {2025, 1, 15}, true},     // the picker's year is outside too
        {"15.06.2026", kRegister, QDate(2024, 6, 10), {2024, 6, 15}, true},
        {"05-06-2023", kCommon, december, {2024, 6, 5}, false},        // the common form: always the year rule
        {"15-01-2024", kCommon, december, {2025, 1, 15}, false},
        {"32-13", kAdmission, december, {}, false},
        {"29-02", kRegister, december, {}, false},                     // no 29 February in this year
        {"", kAdmission, december, {}, false},
        {"5-6-2", kAdmission, december, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const TypedDateOutcome d = enter(c.typed, c.rule, start, end, c.current, today);
        if (!c.expected.isValid()) {
            EXPECT_FALSE(d.valid) << d.date.toString(Qt::ISODate).toStdString();
            continue;
        }
        ASSERT_TRUE(d.valid);
        EXPECT_EQ(d.date, c.expected);
        EXPECT_EQ(d.text, typedDate(c.expected));
        EXPECT_EQ(!d.inYear, c.moved);
    }
    // A leap day of a year that has one.
    EXPECT_EQ(enter("29-2", kRegister, QDate(2023, 4, 1), QDate(2024, 3, 31), QDate(2023, 6, 1), today).date, QDate(2024, 2, 29));
}
