// The discharge book's paper prints the figures its list shows, on every desk.
#include "DeskLocale.h"

#include "ipd/DischargePrint.h"

#include <gtest/gtest.h>

using namespace vantrel;
using namespace vantrel::test;

// The paper is built from the list's own texts, so figures with paise must survive the way from
// text to number. The sample row adds up: 12500.50 less 2000.25 is 10500.25.
TEST(DeskFiguresDischarge, TheBooksPaperKeepsThePaise) {
    const DeskNumbers desk;
    const QStringList listed{QStringLiteral("05-06-2025"), QStringLiteral("9"),     QStringLiteral("D-1"), QStringLiteral("200"),
                             QStringLiteral("P-7"),        QStringLiteral("Ramesh"), QStringLiteral("Pune"), QStringLiteral("98100 00001"),
                             QStringLiteral("Dr Rao"),     QStringLiteral("12500.50"), QStringLiteral("2000.25"), QStringLiteral("10500.25")};
    const std::vector<QVariantMap> rows = dischargeBookRows({listed}, QDate(2025, 6, 1), QDate(2025, 6, 30), {});
    ASSERT_EQ(rows.size(), 1u);
    // N9, N10 and N11 take the last three listed texts; a parse that dropped the decimals would
    // give 12500 here.
    EXPECT_DOUBLE_EQ(rows[0].value(QStringLiteral("N9")).toDouble(), 12500.5);
    EXPECT_DOUBLE_EQ(rows[0].value(QStringLiteral("N10")).toDouble(), 2000.25);
    EXPECT_DOUBLE_EQ(rows[0].value(QStringLiteral("N11")).toDouble(), 10500.25);
}

// Read as a gtest filter, the dot after the suite name keeps this test, in
// DeskFiguresDischargeTable, out of its own run.
TEST(DeskFiguresDischargeTable, EveryDesk) { runUnderDeskLocales(QStringLiteral("DeskFiguresDischarge.*")); }
