/*
 * Pins down how typed and stored text becomes numbers, money, dates and search conditions, and
 * back again. Most tests run a table of inputs with their expected results, with the awkward ones
 * (halves, overflow, other scripts, wildcard signs) beside the ordinary. The search tests check
 * the matcher directly and again through SQL on a temporary database, so that both ways of
 * searching are held to the same rules.
 */
#include <gtest/gtest.h>

#include "platform/Database.h"
#include "platform/Dates.h"
#include "platform/SearchPatterns.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "TempHome.h"

#include <limits>

using namespace vantrel;

TEST(Val, ReadsTheLeadingNumber) {
    // Blanks inside a figure are skipped ("1 2 3" is 123), while a comma or a second point ends it
    // ("1,500" is 1, "1.2.3" is 1.2). An exponent without digits is dropped, and text with no
    // leading number gives 0.
    const struct { const char* text; double want; } cases[] = {
        {"1,500", 1}, {" 12.5x", 12.5}, {"", 0}, {"abc", 0}, {"-3.25", -3.25}, {"+7", 7},
        {"1 2 3", 123}, {"1.2.3", 1.2}, {"1e3", 1000}, {"2E-2", 0.02}, {"5e", 5}, {"&H1F", 31},
        {"&O17", 15}, {".5", 0.5}, {"-", 0}, {"\t42\n", 42},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(QString::fromLatin1(c.text)), c.want) << c.text;
    // A figure of any length grows; it never wraps round into a small one.
    EXPECT_GT(Val(QStringLiteral("&H10000000000000064")), 1.8e19);
    // The hexadecimal figure above is 2^64 + 100, which 64 bits would wrap to 100; this is the
    // same check for octal.
    EXPECT_GT(Val(QStringLiteral("&O7777777777777777777777")), 1e18);
}

// The one conversion of a figure to a whole number: toward zero within the range, nothing beyond it.
TEST(WholeNumber, ConvertsOnlyWhatFits) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Magnitudes up to 999999999999999 convert and 1e15 is already refused, well inside the range
    // of qint64. The refusal has to come before the cast, since C++ leaves converting an
    // out-of-range double or a NaN to an integer undefined.
    const struct { double v; std::optional<qint64> want; } cases[] = {
        {12.9, 12}, {-12.9, -12}, {0, 0}, {999999999999999.0, 999999999999999}, {-999999999999999.5, -999999999999999},
        {1e15, std::nullopt}, {-1e15, std::nullopt}, {9.3e18, std::nullopt}, {1e25, std::nullopt}, {inf, std::nullopt},
        {-inf, std::nullopt}, {nan, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(wholeNumber(c.v), c.want) << c.v;
    // Where wholeNumber gives no value, wholeValue gives 0, so its caller cannot tell an oversized
    // figure from a real zero.
    EXPECT_EQ(wholeValue(QStringLiteral("99999999999999999999")), 0);
    EXPECT_EQ(wholeValue(QStringLiteral("42")), 42);
    // Unlike wholeNumber, boundedInt takes the nearest bound for a figure outside the range. NaN
    // compares false with everything, so it needs a result of its own: the lower bound.
    EXPECT_EQ(boundedInt(1e30, 0, 255), 255);
    EXPECT_EQ(boundedInt(-1e30, 0, 255), 0);
    EXPECT_EQ(boundedInt(nan, 1, 9), 1);
    EXPECT_EQ(boundedInt(7.8), 7);
}

TEST(Rounding, HalfAwayFromZero) {
    // 1.005, 2.675 and 0.285 are stored slightly below the half they show, so plain scaling and
    // rounding could give 1.00 for the first; the expected results follow the decimal figure as
    // written. 2.4999 and 99.994 guard the other side: a figure truly below the half must not be
    // lifted.
    const struct { double v; int digits; double want; } cases[] = {
        {2.5, 0, 3}, {-2.5, 0, -3}, {3.5, 0, 4}, {2.4999, 0, 2}, {1.005, 2, 1.01}, {2.675, 2, 2.68},
        {-1.005, 2, -1.01}, {1234567.125, 2, 1234567.13}, {0.0, 2, 0}, {99.994, 2, 99.99}, {0.285, 2, 0.29},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(roundHalfAway(c.v, c.digits), c.want) << c.v;
    // In binary 0.1 + 0.2 is 0.30000000000000004, so == would call these two amounts different.
    EXPECT_TRUE(sameMoney(0.1 + 0.2, 0.3));
}

// A figure rounded to the paisa anywhere (money::round, the SQL vround) is the one a list shows from
// its paise, up to the books' largest amounts: one rule of the half.
TEST(Rounding, IsOneRuleWithThePaiseAListShows) {
    // The long figures lie close to a half at large amounts, where doubles are coarse: near 1e10
    // neighbouring values are about 0.000002 apart.
    const double figures[] = {2.675,          1.005,           -0.005,           0.005,  33.335, 1234567.895, -2.675,
                              10000000000.004985, -10000000000.004985, 999999999999.994, 123456789012.3449, 1e-3};
    for (const double v : figures) {
        // Exact equality is meant: both routes must end on the same double, not merely a near one.
        EXPECT_EQ(money::round(v), money::Amount::rounded(v).value()) << QString::number(v, 'f', 6).toStdString();
        // Rounding first must not change the text, or a saved amount would differ from the one
        // shown before saving.
        EXPECT_EQ(money::text(money::round(v)), money::text(v)) << QString::number(v, 'f', 6).toStdString();
    }
}

TEST(MoneyText, OneTextForEveryAmount) {
    // The plain text has no separators, the Indian one groups the last three digits and then
    // pairs, and the third groups by threes. Rounding comes before the sign and the commas: -0.004
    // loses its minus, and -999.995 carries into a fourth digit and gains a comma.
    const struct { double v; const char* plain; const char* grouped; const char* thousands; } cases[] = {
        {1234567.5, "1234567.50", "12,34,567.50", "1,234,567.50"}, {0, "0.00", "0.00", "0.00"}, {-0.004, "0.00", "0.00", "0.00"},
        {2.345, "2.35", "2.35", "2.35"}, {-999.995, "-1000.00", "-1,000.00", "-1,000.00"},
        {100000, "100000.00", "1,00,000.00", "100,000.00"}, {-123456.5, "-123456.50", "-1,23,456.50", "-123,456.50"},
        {999999999999.99, "999999999999.99", "9,99,99,99,99,999.99", "999,999,999,999.99"}, {0.1 + 0.2, "0.30", "0.30", "0.30"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(money::text(c.v), QString::fromLatin1(c.plain)) << c.v;
        EXPECT_EQ(money::indian(c.v), QString::fromLatin1(c.grouped)) << c.v;
        EXPECT_EQ(money::grouped(c.v), QString::fromLatin1(c.thousands)) << c.v;
    }
    EXPECT_EQ(money::indian(100000, 0), QStringLiteral("1,00,000"));
    // An amount that is not finite gives empty text instead of a word such as "inf" in a money
    // column.
    EXPECT_EQ(money::text(std::numeric_limits<double>::infinity()), QString());
    const struct { double v; const char* text; } numbers[] = {{150.5, "150.5"}, {-0.0, "0"}, {2, "2"}, {0.125, "0.125"}};
    for (const auto& c : numbers) EXPECT_EQ(numberText(c.v), QString::fromLatin1(c.text)) << c.v;
}

TEST(Dates, FormatsAndTypedEntry) {
    const QDate d(2026, 4, 1);
    EXPECT_EQ(isoDate(d), QStringLiteral("2026-04-01"));
    EXPECT_EQ(shortDate(d), QStringLiteral("01-Apr-26"));
    EXPECT_EQ(typedDate(d), QStringLiteral("01-04-2026"));
    EXPECT_EQ(fromShortDate(QStringLiteral("01-apr-26")), d);
    EXPECT_EQ(fromIsoDate(QStringLiteral("2026-04-01 10:00:00")), d);

    // Day comes before month, and a missing year is taken from the second argument, 2025 here, so
    // "1-4" gives a different year from d. Impossible days, a year-first date and a five-digit
    // year give an invalid QDate. "½" is a numeric character but not a decimal digit, so it is
    // refused.
    const struct { const char* text; QDate want; } cases[] = {
        {"1-4-2026", d}, {"01.04.2026", d}, {"1/4/26", d}, {"1-4", QDate(2025, 4, 1)},
        {"31-02-2026", QDate()}, {"2026-04-01", QDate()}, {"", QDate()}, {"1-4-20266", QDate()}, {"ab-cd", QDate()},
        // The digits of every script, as a figure's box takes them.
        {"१-४-२०२६", d}, {"٠١/٠٤/٢٦", d}, {"১.৪", QDate(2025, 4, 1)}, {"३१-०२-२०२६", QDate()}, {"½-4", QDate()},
    };
    for (const auto& c : cases) EXPECT_EQ(parseTypedDate(QString::fromUtf8(c.text), 2025), c.want) << c.text;
    EXPECT_EQ(fromShortDate(QStringLiteral("०१-Apr-२६")), d);
    // at(0) takes one UTF-16 unit, which is enough because each sample here is a single unit.
    for (const char* typed : {"7", "७", "٧", "-", "/", "."}) EXPECT_TRUE(isTypedDateCharacter(QString::fromUtf8(typed).at(0))) << typed;
    for (const char* typed : {"a", "½", " "}) EXPECT_FALSE(isTypedDateCharacter(QString::fromUtf8(typed).at(0))) << typed;
}

TEST(SearchPattern, WildcardsDigitsAndRangesMatchLiteralTextOtherwise) {
    // Matching ignores case; * takes any run, ? one character, # one digit and [!a-c] one
    // character outside the range. The SQL signs % and _ stand for themselves, as does a bracket
    // that is never closed, while an empty [] matches nothing. "abcbc" with "*bc" needs the star
    // to move on after the first "bc" leaves text over.
    const struct { const char* value; const char* pattern; bool want; } cases[] = {
        {"Ramesh Kumar", "ram*", true}, {"Ramesh", "*esh", true}, {"Ramesh", "R?mesh", true},
        {"Ramesh", "R?esh", false}, {"OPD12", "OPD##", true}, {"OPDx2", "OPD##", false},
        {"b", "[a-c]", true}, {"d", "[!a-c]", true}, {"a", "[!a-c]", false}, {"100%", "100%", true},
        {"100x", "100%", false}, {"a_b", "a_b", true}, {"axb", "a_b", false}, {"", "*", true},
        {"", "", true}, {"a", "", false}, {"", "?", false}, {"abc", "a*c", true}, {"abcbc", "*bc", true},
        {"abcbd", "a*b?", true}, {"abcbd", "a*bc", false}, {"Mr Ram Lal", "*ram*", true}, {"ab", "a**b", true},
        {"x[y", "x[y", true}, {"B", "[a-c]", true}, {"9", "[]", false}, {"a1b2", "*#*#", true}, {"a1b", "*#*#", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(searchPatternMatch(QString::fromLatin1(c.value), QString::fromLatin1(c.pattern)), c.want) << c.value << " ~ " << c.pattern;
}

TEST_F(TempHomeTest, LikeConditionRunsAsBoundSql) {
    Database db = Database::open(home.file(QStringLiteral("l.mdb")), QStringLiteral("k"), true);
    db.execScript(QStringLiteral("CREATE TABLE P (Name TEXT)"));
    for (const char* n : {"Anil", "anita", "A_nil", "100% Pure", "OPD42", "O'Neil"})
        db.exec(QStringLiteral("INSERT INTO P VALUES (?)"), {QString::fromLatin1(n)});
    // The condition's SQL joins the statement, but the pattern travels as a bound value, so the
    // quote in "O'*" cannot end a string.
    auto count = [&](const char* pattern) {
        const LikeCondition c = likeCondition(QStringLiteral("Name"), QString::fromLatin1(pattern));
        return db.scalar(QStringLiteral("SELECT count(*) FROM P WHERE ") + c.sql, {c.param}).toInt();
    };
    EXPECT_EQ(count("ani*"), 2);
    EXPECT_EQ(count("A_*"), 1);
    EXPECT_EQ(count("100%*"), 1);
    EXPECT_EQ(count("OPD##"), 1);
    EXPECT_EQ(count("O'*"), 1);
    EXPECT_EQ(count("*"), 6);
    // Anil, A_nil and O'Neil match, the last through its capital N; anita has no l.
    EXPECT_EQ(count("*n*l"), 3);
}

TEST(SearchPattern, ManyStarsAnswerWithoutBacktrackingForever) {
    const QString name = QString(1000, QLatin1Char('a'));
    QString pattern;
    for (int i = 0; i < 30; ++i) pattern += QStringLiteral("*a");
    // Thirty letters are asked for and a thousand are there, so the stars absorb the other 970.
    EXPECT_TRUE(searchPatternMatch(name, pattern));
    // These two must fail, which is the costly case: trying every way to place thirty stars over a
    // thousand letters would never finish in practice.
    EXPECT_FALSE(searchPatternMatch(name, pattern + QStringLiteral("*b")));
    EXPECT_FALSE(searchPatternMatch(name, pattern + QStringLiteral("#")));
}

TEST_F(TempHomeTest, ManyStarsAnswerInSqlToo) {
    Database db = Database::open(home.file(QStringLiteral("s.mdb")), QStringLiteral("k"), true);
    QString pattern;
    for (int i = 0; i < 30; ++i) pattern += QStringLiteral("*a");
    // The SQL function takes the pattern first and the value second, the reverse of
    // searchPatternMatch.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT search_pattern(?, ?)"), {pattern + QStringLiteral("*#"), QString(1000, QLatin1Char('a'))}).toInt(), 0);
    db.execScript(QStringLiteral("CREATE TABLE P (Name TEXT)"));
    db.exec(QStringLiteral("INSERT INTO P VALUES (?)"), {QString(1000, QLatin1Char('a'))});
    // The same kind of failing pattern goes through likeCondition, so whatever SQL it chooses must
    // also answer in reasonable time.
    const LikeCondition c = likeCondition(QStringLiteral("Name"), pattern + QStringLiteral("*b"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM P WHERE ") + c.sql, {c.param}).toInt(), 0);
}

TEST_F(TempHomeTest, PrefixConditionTakesTheTextLiterally) {
    Database db = Database::open(home.file(QStringLiteral("p.mdb")), QStringLiteral("k"), true);
    db.execScript(QStringLiteral("CREATE TABLE P (Name TEXT)"));
    for (const char* n : {"100% Pure", "1000 Pure", "A_b", "Axb", "a\\b", "ab*"})
        db.exec(QStringLiteral("INSERT INTO P VALUES (?)"), {QString::fromLatin1(n)});
    // Each prefix has a near miss among the rows: "100%" must not find "1000 Pure", nor "a_" find
    // "Axb". The star in "ab*" is an ordinary character here, and "?" finds nothing because no
    // name begins with one. Case is still ignored.
    const struct { const char* prefix; const char* want; } cases[] = {
        {"100%", "100% Pure"}, {"a_", "A_b"}, {"a\\", "a\\b"}, {"ab*", "ab*"}, {"ax", "Axb"}, {"?", ""},
    };
    for (const auto& c : cases) {
        const LikeCondition like = prefixCondition(QStringLiteral("Name"), QString::fromLatin1(c.prefix));
        // group_concat joins all matches, so one row too many changes the text as surely as a
        // missing one. With no match it gives NULL, which ifnull turns into the empty text
        // expected for "?".
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT ifnull(group_concat(Name), '') FROM P WHERE ") + like.sql, {like.param}).toString(),
                  QString::fromLatin1(c.want)) << c.prefix;
    }
}
