/*
 * Fixes the exact text given for amounts in rupees and paise, and the error numbers for amounts
 * that are refused. Tables of cases go through one call each, and the result is compared character
 * by character, so spelling and leading, doubled and trailing blanks all count. The last test
 * calls the helpers that word one digit, two digits and three digits.
 */
#include "printing/AmountInWords.h"

#include <gtest/gtest.h>

#include <limits>

using vantrel::AmountInWords;

namespace {

// The QVariant lets a row hold an int, a double or text, so the same table covers each form an
// amount arrives in.
struct WordsCase {
    QVariant amount;
    const char* words;
};

TEST(AmountInWords, IndianGroupingWithPaiseAndItsBlanks) {
    // Digits group as 3, 2, 2 from the right, with the rest as crores: 123456789 is 12 crores, 34
    // lakhs, 56 thousand, 789. Paise are cut, not rounded: 10.999 gives ninety nine. One lakh and
    // one crore begin with a blank and stay singular, while two lakhs take the plural without it.
    const WordsCase cases[] = {
        {0, "Zero  Only "},
        {1, "One  Only "},
        {5, "Five Only "},
        {20, "Twenty  Only "},
        {45, "Fourty Five Only "},
        {100, "One Hundred  Only "},
        {110, "One Hundred Ten Only "},
        {1000, "One Thousand  Only "},
        {20000, "Twenty  Thousand  Only "},
        {25000, "Twenty Five Thousand  Only "},
        {100000, " One Lakh  Only "},
        {105000, " One Lakh Five Thousand  Only "},
        {200000, "Two Lakhs  Only "},
        {10000000, " One Crore  Only "},
        {123456789, "Twelve Crores Thirty Four Lakhs Fifty Six Thousand Seven Hundred Eighty Nine Only "},
        {1500.50, "One Thousand Five Hundred  & Fifty  Paise Only "},
        {10.05, "Ten & Five Paise Only "},
        {10.01, "Ten &  One Only "},
        {10.999, "Ten & Ninety Nine Paise Only "},
        {0.75, "Zero  & Seventy Five Paise Only "},
        {2147483647.0, "Two Hundred Fourteen Crores Seventy Four Lakhs Eighty Three Thousand Six Hundred Fourty Seven Only "},
        // Every amount the books hold: the crores take thousands.
        {2147483648.0, "Two Hundred Fourteen Crores Seventy Four Lakhs Eighty Three Thousand Six Hundred Fourty Eight Only "},
        {999999999.99, "Ninety Nine Crores Ninety Nine Lakhs Ninety Nine Thousand Nine Hundred Ninety Nine & Ninety Nine Paise Only "},
        {100000000000.0, "Ten Thousand  Crores  Only "},
        {999999999999.99, "Ninety Nine Thousand Nine Hundred Ninety Nine Crores Ninety Nine Lakhs Ninety Nine Thousand Nine Hundred "
                          "Ninety Nine & Ninety Nine Paise Only "},
        {QStringLiteral("9,99,99,99,99,999.99"), "Ninety Nine Thousand Nine Hundred Ninety Nine Crores Ninety Nine Lakhs Ninety Nine "
                                                 "Thousand Nine Hundred Ninety Nine & Ninety Nine Paise Only "},
        {QStringLiteral("1500.00"), "One Thousand Five Hundred  Only "},
        {QStringLiteral("1,500"), "One Thousand Five Hundred  Only "},
        {QStringLiteral(" 10.5 "), "Ten & Fifty  Paise Only "},
        // A negative amount is never printed as the words of its opposite; nothing below a paisa is.
        {-500, "Minus Five Hundred  Only "},
        {-0.75, "Minus Zero  & Seventy Five Paise Only "},
        {-100000, "Minus  One Lakh  Only "},
        {QStringLiteral("-1,500.00"), "Minus One Thousand Five Hundred  Only "},
        {-999999999999.99, "Minus Ninety Nine Thousand Nine Hundred Ninety Nine Crores Ninety Nine Lakhs Ninety Nine Thousand Nine "
                           "Hundred Ninety Nine & Ninety Nine Paise Only "},
        {-0.0, "Zero  Only "},
        {-0.001, "Zero  Only "},
    };
    // Converted to std::string so that the characters are compared, not the pointers.
    for (const auto& c : cases)
        EXPECT_EQ(AmountInWords(c.amount).toStdString(), c.words) << c.amount.toString().toStdString();
}

// More rupees than the books hold, and what is no number, are refused.
TEST(AmountInWords, RefusesOverflowAndText) {
    // The limit is the same for both signs: 999999999999.99 is worded above, one paisa more gives
    // error 6. Infinity as a double counts as too large, but the text "inf" is no number and gives
    // 13, as do NaN and a null string.
    const std::pair<QVariant, int> cases[] = {
        {1000000000000.0, 6}, {-1000000000000.0, 6}, {1e300, 6}, {std::numeric_limits<double>::infinity(), 6},
        {QStringLiteral("ten"), 13}, {QStringLiteral("inf"), 13}, {QStringLiteral("nan"), 13}, {QString(), 13},
        {std::numeric_limits<double>::quiet_NaN(), 13},
    };
    for (const auto& [amount, number] : cases) {
        try {
            AmountInWords(amount);
            // Reached just when nothing was thrown; being non-fatal, it lets the remaining rows
            // run.
            ADD_FAILURE() << "no error for " << amount.toString().toStdString();
        } catch (const vantrel::AmountError& e) {
            EXPECT_EQ(e.number(), number) << amount.toString().toStdString();
        }
    }
}

TEST(AmountInWords, InnerWords) {
    EXPECT_EQ(vantrel::WordsOfTens(QStringLiteral("05")), QStringLiteral("Five"));
    // Round tens end in a blank and units do not, which is how 20 comes to read "Twenty  Only "
    // with two blanks.
    EXPECT_EQ(vantrel::WordsOfTens(QStringLiteral("40")), QStringLiteral("Fourty "));
    EXPECT_EQ(vantrel::WordsOfHundreds(QStringLiteral("100")), QStringLiteral("One Hundred "));
    EXPECT_EQ(vantrel::WordsOfHundreds(QStringLiteral("105")), QStringLiteral("One Hundred Five"));
    // A character that is no digit gives an empty string, not an error.
    EXPECT_EQ(vantrel::WordOfDigit(QStringLiteral("x")), QString());
}

} // namespace
