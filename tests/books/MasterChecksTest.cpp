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
// digits out would be read as another amount than the one typed, and is refused naming its box.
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
        {"", false, 0, 0},           {"  ", false, 0, 0},         {"abc", false, 0, 0},     {"150abc", false, 150, 150},
        {"1500/-", false, 1500, 1500}, {"12.5%", false, 12.5, 12.5}, {" 1 500 ", false, 1500, 1500}, {"-40", false, -40, -40},
        {"12.125", false, 12.13, 12.125}, {"1e3", false, 1000, 1000}, {".5", false, 0.5, 0.5},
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
