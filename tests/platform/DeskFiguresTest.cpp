// Figures typed, summed and written under every desk's locale: one notation, the point, on each.
#include "DeskLocale.h"

#include "platform/Money.h"
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>

using namespace vantrel;
using namespace vantrel::test;

// The desk's language holds for the rest (names, order, dates); the C library's numbers stay "C".
TEST(DeskFigures, TheDesksLanguageHoldsButNotItsNumbers) {
    EXPECT_EQ(cLocale(LC_NUMERIC), QStringLiteral("C"));
    if (deskLocale().isEmpty()) return;
    EXPECT_EQ(cLocale(LC_CTYPE), deskLocale());
    EXPECT_EQ(cLocale(LC_COLLATE), deskLocale());
    EXPECT_EQ(QLocale::system().name(), deskLocale().left(5));
}

// Read with the C library's numbers on the desk's own, as if a library had set them back.
TEST(DeskFigures, TypedFiguresKeepTheirPaise) {
    const DeskNumbers desk;
    const struct { const char* text; double want; } cases[] = {
        {"1000.50", 1000.5}, {"50.25", 50.25}, {"250.75", 250.75}, {"-12500.50", -12500.5}, {"0.05", 0.05},
        {"1,500", 1}, {"950,25", 950}, {"1e3", 1000}, {"2.5E-1", 0.25}, {".5", 0.5}, {"+7.125", 7.125},
        {"१०००.५०", 1000.5}, {"٢٥٠.٧٥", 250.75},
        // Every form the reader took before: blanks, a bare point at either end, a trailing letter,
        // no hex or words, the desk's own digits with the Arabic decimal separator ending the figure.
        {"  +12.5", 12.5}, {"5.", 5}, {"150abc", 150}, {"0x10", 0}, {"inf", 0}, {"nan", 0}, {"-0", 0},
        {"1 500", 1500}, {"٢٥٠٫٧٥", 250}, {"1d2", 100}, {"12e", 12}, {"3e+", 3},
        {"00000000000000000000000000000000000000012.5", 12.5},
        {"1.00000000000000000000000000000000000000000000000000000000000000000000001", 1},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text)), c.want) << c.text;
    // Beyond a double's range both ways, as the C library's reader answers.
    EXPECT_TRUE(std::isinf(Val(QStringLiteral("1e400"))));
    EXPECT_TRUE(std::isinf(Val(QStringLiteral("-") + QString(400, QLatin1Char('9')))));
    EXPECT_EQ(Val(QStringLiteral("1e-400")), 0);
    EXPECT_TRUE(std::signbit(Val(QStringLiteral("-0"))));
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("1e-310")), 1e-310);  // tiny, but not nothing, as before
    EXPECT_EQ(Val(QString(400, QLatin1Char('9'))), HUGE_VAL);
    EXPECT_EQ(Val(QStringLiteral("0.") + QString(400, QLatin1Char('0')) + QStringLiteral("1")), 0);
}

TEST(DeskFigures, SumsAndTextsAreWrittenWithAPoint) {
    const DeskNumbers desk;
    money::Total total;
    for (const char* typed : {"1000.50", "-50.25"}) total += Val(QString::fromLatin1(typed));
    EXPECT_EQ(money::plain(total.amount()), QStringLiteral("950.25"));
    EXPECT_EQ(money::text(950.25), QStringLiteral("950.25"));
    EXPECT_EQ(numberText(1234.5), QStringLiteral("1234.5"));
}

TEST(DeskFiguresTable, EveryDesk) { runUnderDeskLocales(QStringLiteral("DeskFigures.*")); }
