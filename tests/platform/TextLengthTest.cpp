/*
 * Checks that text is measured in the characters a reader sees, not in bytes, UTF-16 units or code
 * points. Each sample is measured twice, by its count and by the list of offsets where its
 * characters end, and the two must agree.
 */
#include "platform/TextLength.h"

#include <gtest/gtest.h>

using namespace vantrel;

TEST(TextLength, CountsTheCharactersAUserSees) {
    struct Case {
        const char* what;
        QString text;
        qsizetype length;
    };
    // Most samples are single pictures or syllables made of several code points. The family is
    // three emoji held by two joiners, 8 UTF-16 units in all, yet counts as 1; four regional
    // indicators after a syllable pair up into two flags, which makes 3.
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
        // After an Indian letter the toolkit's finder reads an emoji by that script's syllables.
        {"Tamil, then an emoji", QString::fromUtf8("தமிழ்🏥"), 4},
        {"Bengali with its vowel sign, then an emoji", QString::fromUtf8("কি🏥"), 2},
        {"a Devanagari vowel sign, then a family", QString::fromUtf8("कि👨‍👩‍👧"), 2},
        {"a Devanagari vowel sign, then a flag", QString::fromUtf8("कि🇮🇳"), 2},
        {"a Devanagari vowel sign, then two flags", QString::fromUtf8("कि🇮🇳🇳🇵"), 3},
        {"a Devanagari vowel sign, then a hand with its skin tone", QString::fromUtf8("कि👍🏽"), 2},
        {"a family, then a vowel sign on nothing", QString::fromUtf8("👨‍👩‍👧ि"), 1},
        {"a Devanagari conjunct, plain and with a joiner", QString::fromUtf8("क्ष क्‍ष"), 3},
        {"200 emoji", QString::fromUtf8("\xF0\x9F\x98\x80").repeated(200), 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(visibleLength(c.text), c.length);
        // The places a line may break: each character's end, never inside a code point.
        const QList<qsizetype> ends = characterEnds(c.text);
        // The offsets count UTF-16 units: the 200 emoji give 200 ends, the last at 400. The size
        // is asserted first so that the checks below run on a list of the right length.
        ASSERT_EQ(ends.size(), c.length);
        if (!ends.isEmpty()) EXPECT_EQ(ends.last(), c.text.size());
        // An end equal to the text's size has no unit after it, so it is excluded before at()
        // reads there.
        for (const qsizetype end : ends)
            EXPECT_FALSE(end < c.text.size() && c.text.at(end).isLowSurrogate()) << "ends inside a code point at " << end;
    }
}
