#include "platform/HtmlText.h"

#include <gtest/gtest.h>

using namespace vantrel;

// Each reference as a browser reads it between tags; what is no reference stays as it stands.
TEST(HtmlText, ReferencesReadAsABrowserReadsThem) {
    struct Case {
        const char* html;
        QString read;
    };
    const Case cases[] = {
        {"sk&lowbar;live&period;Ab12&sol;Cd34", QStringLiteral("sk_live.Ab12/Cd34")},
        {"a&UnderBar;b&NewLine;c&Tab;d&excl;", QStringLiteral("a_b\nc\td!")},
        // Numbers, with and without their ";", leading zeros, either case of x.
        {"&#95;&#x5F;&#X5f&#0095;&#x0002F;&#47x", QStringLiteral("____//x")},
        // The old names need no ";", and the longest that fits is taken; newer names need theirs.
        {"&amp &ampx &notit; &copy2 &lowbarx &lowbar", QStringLiteral("& &x \u00ACit; \u00A92 &lowbarx &lowbar")},
        // Letter case counts; an unknown name, a bare "&" or "&#" stay.
        {"&SOL; &Lowbar; & a &# &#x; &#xg; &;", QStringLiteral("&SOL; &Lowbar; & a &# &#x; &#xg; &;")},
        // One reading only: what a reference stands for is not read again.
        {"&amp;lowbar; &amp;#47;", QStringLiteral("&lowbar; &#47;")},
        // Nothing, a surrogate or a number past the last character is U+FFFD; 128 to 159 are the
        // Windows Latin-1 page's, where it has one.
        {"&#0;&#xD800;&#x110000;&#99999999999999;&#x80;&#x9F;&#x81;",
         QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD\u20AC\u0178\u0081")},
        // Names of two characters and the longest name; a character past the first plane.
        {"&NotEqualTilde;&CounterClockwiseContourIntegral;&#x1F600;", QStringLiteral("\u2242\u0338\u2233\U0001F600")},
    };
    for (const Case& c : cases) EXPECT_EQ(decodeHtmlReferences(QString::fromUtf8(c.html)), c.read) << c.html;
}

// Every name of the table reads as the characters it stands for, also with text after it.
TEST(HtmlText, EveryNameOfTheTableIsRead) {
    ASSERT_EQ(html::kNamedReferenceCount, 2231u);
    for (std::size_t i = 0; i < html::kNamedReferenceCount; ++i) {
        const html::NamedReference& r = html::kNamedReferences[i];
        const char32_t chars[2] = {r.first, r.second};
        const QString meant = QString::fromUcs4(chars, r.second ? 2 : 1);
        // After a name without ";", a letter might lengthen it into another: a blank ends it.
        EXPECT_EQ(decodeHtmlReferences(QLatin1Char('&') + QLatin1String(r.name) + QLatin1Char(' ')), meant + QLatin1Char(' ')) << r.name;
    }
}

// Where each character read was spelt in the text: what is found in the reading is found in the text.
TEST(HtmlText, EachCharacterReadKnowsWhereItWasSpelt) {
    const QString html = QStringLiteral("k&lowbar;y&#x1F600;&NotEqualTilde;z");
    std::vector<qsizetype> from;
    const QString read = decodeHtmlReferences(html, &from);
    ASSERT_EQ(read, QStringLiteral("k_y\U0001F600\u2242\u0338z"));
    const std::vector<qsizetype> expected{0, 1, 9, 10, 10, 19, 19, 34};
    EXPECT_EQ(from, expected);
}
