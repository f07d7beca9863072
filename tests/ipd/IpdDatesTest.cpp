// The typed date of the in-patient screens, as a table: the admission's own form (a day alone, a
// full date kept or moved into the picker's year), the registers' form and the common form that
// moves every date into the financial year.
#include <gtest/gtest.h>

#include "ipd/IpdDates.h"

using namespace vantrel;

namespace {

struct Case {
    const char* typed;
    IpdDateRule rule;
    QDate current;     // the picker's date before Enter
    QDate expected;    // invalid: "Date not valid!!!"
    bool moved;
};

constexpr IpdDateRule kAdmission{.dayAlone = true, .keepTypedYear = true};
constexpr IpdDateRule kRegister{.dayAlone = false, .keepTypedYear = true};
constexpr IpdDateRule kCommon{.dayAlone = false, .keepTypedYear = false};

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
        bool moved = false;
        const auto d = completeIpdDate(QString::fromLatin1(c.typed), c.rule, start, end, c.current, today, &moved);
        if (!c.expected.isValid()) {
            EXPECT_FALSE(d.has_value()) << d->toString(Qt::ISODate).toStdString();
            continue;
        }
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(*d, c.expected);
        EXPECT_EQ(moved, c.moved);
    }
    // A leap day of a year that has one.
    EXPECT_EQ(completeIpdDate(QStringLiteral("29-2"), kRegister, QDate(2023, 4, 1), QDate(2024, 3, 31), QDate(2023, 6, 1), today),
              QDate(2024, 2, 29));
}
