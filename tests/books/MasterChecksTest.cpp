#include "books/MasterChecks.h"

#include "Refusal.h"

#include <gtest/gtest.h>

using namespace vantrel;

// A name is as long as the characters a user sees: 200 emoji fit a column of 255.
TEST(MasterChecks, NamesAreMeasuredInCharactersSeen) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString accented = QString::fromUtf8("e\xCC\x81");
    struct Case {
        const char* what;
        QString name;
        bool refused;
    };
    const Case cases[] = {
        {"200 emoji", emoji.repeated(200), false},
        {"255 emoji", emoji.repeated(255), false},
        {"256 emoji", emoji.repeated(256), true},
        {"255 accented letters typed as two code points", accented.repeated(255), false},
        {"256 plain letters", QString(256, QLatin1Char('a')), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(refusal([&] { checkLength(c.name, QStringLiteral("Account Name"), QStringLiteral("txtAccountName")); }),
                  c.refused ? QStringLiteral("Account Name is too long (255 characters at most)") : QString());
    }
}

// A typed amount is refused when it is beyond what the books can hold.
TEST(MasterChecks, TypedAmountsStayWithinTheBooksRange) {
    const QString tooLarge = QStringLiteral("Amount is too large (999999999999.99 at most)");
    struct Case {
        QString typed;
        QString refusal;
        double value;
    };
    const Case cases[] = {
        {QStringLiteral("999999999999.99"), {}, 999999999999.99},
        {QStringLiteral("-999999999999.99"), {}, -999999999999.99},
        {QStringLiteral("1000000000000"), tooLarge, 0},
        {QStringLiteral("-1000000000000"), tooLarge, 0},
        {QStringLiteral("1") + QString(309, QLatin1Char('0')), tooLarge, 0},  // beyond a double
        {QStringLiteral("1e308"), tooLarge, 0},
        {QStringLiteral("12.345"), {}, 12.35},  // rounded once, at the box
        {QStringLiteral("2.345"), {}, 2.35},
        {QStringLiteral("0.005"), {}, 0.01},
        {QStringLiteral("-0.005"), {}, -0.01},
        {QStringLiteral("999999999999.991"), {}, 999999999999.99},
        {QStringLiteral("999999999999.995"), tooLarge, 0},  // a paisa above once rounded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.left(20).toStdString());
        double got = 0;
        EXPECT_EQ(refusal([&] { got = typedAmount(c.typed, QStringLiteral("Amount"), QStringLiteral("txtAmount")); }), c.refusal);
        EXPECT_EQ(got, c.value);
    }
}

// Every typed amount is its text's leading number; text whose leading number leaves some of its
// digits out, or runs figures apart together, would be read as another amount than the one typed,
// and is refused naming its box. Digits of every script are digits.
TEST(MasterChecks, TypedAmountsAreTheirLeadingNumberUnlessThatDropsDigits) {
    const QString invalid = QStringLiteral("Enter Valid Charges");
    struct Case {
        const char* typed;
        bool refused;
        double money;  // as an amount, to the paisa
        double rate;   // as a rate, every decimal kept
    };
    const Case cases[] = {
        {"1,500", true, 0, 0},       {"1,00,000.50", true, 0, 0}, {"-1,500", true, 0, 0},   {"Rs 50", true, 0, 0},
        {"Rs.1500", true, 0, 0},     {"(1500)", true, 0, 0},      {"1.2.3", true, 0, 0},    {"1/2", true, 0, 0},
        {"50 - 10", true, 0, 0},     {"₹" "1500", true, 0, 0},
        // Cells pasted together, or a figure typed in groups: the blanks would join them.
        {"1500 300", true, 0, 0},    {"1500\t300", true, 0, 0},   {"1500\n300", true, 0, 0}, {"1500\r\n300", true, 0, 0},
        {"250 00", true, 0, 0},      {" 1 500 ", true, 0, 0},     {"1 .5", true, 0, 0},     {"1.5 e3", true, 0, 0},
        // Number signs that are no decimal digit would be dropped.
        {"5½", true, 0, 0},          {"½", true, 0, 0},           {"10²", true, 0, 0},      {"Ⅻ", true, 0, 0},
        {"٥٠٠٫٥", true, 0, 0},       // the Arabic decimal mark is no point to Val: 500 would drop the 5
        {"", false, 0, 0},           {"  ", false, 0, 0},         {"abc", false, 0, 0},     {"150abc", false, 150, 150},
        {"1500/-", false, 1500, 1500}, {"12.5%", false, 12.5, 12.5}, {"-40", false, -40, -40},
        {"12.125", false, 12.13, 12.125}, {"1e3", false, 1000, 1000}, {".5", false, 0.5, 0.5},
        {" 1500 ", false, 1500, 1500}, {"1500\n", false, 1500, 1500}, {"- 50", false, -50, -50},
        // Decimal digits of other scripts, alone or mixed with ASCII ones.
        {"५००", false, 500, 500},    {"５００", false, 500, 500},  {"٥٠٠", false, 500, 500},  {"5००", false, 500, 500},
        {"৫০০.৫", false, 500.5, 500.5}, {"۱۲۳", false, 123, 123},    {"\U0001D7D3\U0001D7CE", false, 50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromUtf8(c.typed);
        double money = -1, rate = -1;
        const QString asMoney = refusal([&] { money = typedAmount(typed, QStringLiteral("Charges"), QStringLiteral("txtCharges")); });
        const QString asRate =
            refusal([&] { rate = typedAmount(typed, QStringLiteral("Charges"), QStringLiteral("txtCharges"), Figure::Rate); });
        EXPECT_EQ(asMoney, c.refused ? invalid : QString());
        EXPECT_EQ(asRate, c.refused ? invalid : QString());
        if (c.refused) continue;
        EXPECT_EQ(money, c.money);
        EXPECT_EQ(rate, c.rate);
    }
    try {
        typedAmount(QStringLiteral("1,500"), QStringLiteral("Charges"), QStringLiteral("txtCharges"));
        ADD_FAILURE() << "not refused";
    } catch (const Refused& r) {
        EXPECT_EQ(r.focus(), QStringLiteral("txtCharges"));
        EXPECT_EQ(r.icon(), Refused::Information);
    }
}

// A typed whole number (a slip or voucher number) is read as typed or refused in words: never
// wrapped, cut short or turned into another number. Where the text is kept too (a receipt number),
// only the range is refused.
TEST(MasterChecks, TypedWholeNumbersAreReadExactlyOrRefused) {
    const QString tooLarge = QStringLiteral("Vch No. is too large (999999999999999 at most)");
    const QString invalid = QStringLiteral("Enter Valid Vch No.");
    struct Case {
        const char* typed;
        QString whole;    // typedWhole's refusal
        qint64 number;
        QString leading;  // leadingWhole's refusal
        qint64 leadingNumber;
    };
    const Case cases[] = {
        {"12", {}, 12, {}, 12},
        {"१२", {}, 12, {}, 12},
        {"999999999999999", {}, 999999999999999, {}, 999999999999999},
        {"-999999999999999", {}, -999999999999999, {}, -999999999999999},
        {"1000000000000000", tooLarge, 0, tooLarge, 0},
        {"99999999999999999999", tooLarge, 0, tooLarge, 0},
        {"9223372036854775808", tooLarge, 0, tooLarge, 0},
        {"-99999999999999999999", tooLarge, 0, tooLarge, 0},
        {"1e25", tooLarge, 0, tooLarge, 0},
        {"1e400", tooLarge, 0, tooLarge, 0},
        {"&H10000000000000064", tooLarge, 0, tooLarge, 0},  // never wraps round to 100
        {"&H64", {}, 100, {}, 100},
        {"1,2", invalid, 0, {}, 1},
        {"1 2", invalid, 0, {}, 12},
        {"12abc", {}, 12, {}, 12},
        {"R-12", invalid, 0, {}, 0},
        {"", {}, 0, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromUtf8(c.typed);
        qint64 got = -1, lead = -1;
        EXPECT_EQ(refusal([&] { got = typedWhole(typed, QStringLiteral("Vch No."), QStringLiteral("txtVchNo")); }), c.whole);
        EXPECT_EQ(refusal([&] { lead = leadingWhole(typed, QStringLiteral("Vch No."), QStringLiteral("txtVchNo")); }), c.leading);
        if (c.whole.isEmpty()) EXPECT_EQ(got, c.number);
        if (c.leading.isEmpty()) EXPECT_EQ(lead, c.leadingNumber);
    }
}
