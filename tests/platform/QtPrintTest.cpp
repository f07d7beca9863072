// A failing check names Qt values and amounts as text in every test program, without an include of
// its own (the test support's precompiled header brings the printers).
#include <gtest/gtest.h>

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

TEST(QtPrint, QtValuesAndAmountsPrintAsText) {
    EXPECT_EQ(::testing::PrintToString(QStringLiteral("Ram's")), "\"Ram's\"");
    EXPECT_EQ(::testing::PrintToString(QStringList{QStringLiteral("a"), QStringLiteral("b")}), "[a, b]");
    EXPECT_EQ(::testing::PrintToString(QByteArray("x1")), "\"x1\"");
    EXPECT_EQ(::testing::PrintToString(QDate(2025, 4, 1)), "2025-04-01");
    EXPECT_EQ(::testing::PrintToString(QVariant(12.5)), "double 12.5");
    EXPECT_EQ(::testing::PrintToString(QVariant()), "NULL");
    EXPECT_EQ(::testing::PrintToString(vantrel::money::Amount::fromPaise(-1050)), "-10.50");
}
