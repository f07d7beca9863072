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

// A typed amount is refused unless it is a plain number the books can hold.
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
        {QStringLiteral("12.345"), {}, 12.35},  // rounded once, at the box
        {QStringLiteral("2.345"), {}, 2.35},
        {QStringLiteral("0.005"), {}, 0.01},
        {QStringLiteral("-0.005"), {}, -0.01},
        {QStringLiteral("999999999999.991"), {}, 999999999999.99},
        {QStringLiteral("999999999999.995"), tooLarge, 0},  // a paisa above once rounded
        {QStringLiteral("1e5"), QStringLiteral("Enter Valid Amount"), 0},
        {QStringLiteral("inf"), QStringLiteral("Enter Valid Amount"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.left(20).toStdString());
        double got = 0;
        EXPECT_EQ(refusal([&] { got = typedAmount(c.typed, QStringLiteral("Amount"), QStringLiteral("txtAmount")); }), c.refusal);
        EXPECT_EQ(got, c.value);
    }
}
