#include "platform/TextLength.h"

#include <gtest/gtest.h>

using namespace vantrel;

TEST(TextLength, CountsTheCharactersAUserSees) {
    struct Case {
        const char* what;
        QString text;
        qsizetype length;
    };
    const Case cases[] = {
        {"empty", QString(), 0},
        {"plain letters", QStringLiteral("Asha"), 4},
        {"Devanagari with its vowel signs", QString::fromUtf8("\xE0\xA4\xB0\xE0\xA4\xBE\xE0\xA4\xAE"), 2},  // "राम"
        {"e and a combining accent", QString::fromUtf8("e\xCC\x81"), 1},
        {"an emoji outside the basic plane", QString::fromUtf8("\xF0\x9F\x98\x80"), 1},
        {"a family joined into one picture",
         QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"), 1},
        {"a flag", QString::fromUtf8("\xF0\x9F\x87\xAE\xF0\x9F\x87\xB3"), 1},
        {"a Devanagari letter with its vowel sign, then an emoji", QString::fromUtf8("\xE0\xA4\x95\xE0\xA4\xBF\xF0\x9F\x8F\xA5"), 2},
        {"200 emoji", QString::fromUtf8("\xF0\x9F\x98\x80").repeated(200), 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(visibleLength(c.text), c.length);
    }
}
