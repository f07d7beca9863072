/*
 * Pins the fixed state and country lists and the lookups built on them. Named constants index into
 * both lists, so an entry inserted, removed or moved can make them point at the wrong name, and
 * the size and position checks catch that. No database or fixture is needed.
 */
#include "company/CountryLists.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace vantrel;

TEST(CountryLists, StatesInTheirStoredOrder) {
    const QStringList& s = stateNames();
    ASSERT_EQ(s.size(), 38);
    // A set drops duplicates, so an equal size means that no state is listed twice.
    EXPECT_EQ(QSet<QString>(s.begin(), s.end()).size(), 38);
    EXPECT_EQ(s.first(), QStringLiteral("Andaman & Nicobar Islands"));
    // The constant is a count, so the last state it covers sits one below it; the list goes on
    // after that.
    EXPECT_EQ(s[companyInfoStateCount - 1], QStringLiteral("West Bengal"));
    EXPECT_EQ(s.last(), QStringLiteral("Andrapradesh(New)"));
}

TEST(CountryLists, GstStateCodes) {
    const struct {
        const char* state;
        const char* code;
    } cases[] = {
        {"Punjab", "03"}, {"Jammu & Kashmir", "01"}, {"Andhra Pradesh", "37"}, {"Telengana", "36"},
        {"Maharashtra", "27"}, {"Andaman & Nicobar Islands", "35"},
        {"punjab", ""}, {"Punjab ", ""}, {"Other Territory", ""}, {"Andrapradesh(New)", ""}, {"", ""},
    };
    // The match is exact: "punjab" and "Punjab " both give an empty code, as does a state without
    // one.
    for (const auto& c : cases) EXPECT_EQ(gstStateCode(QString::fromUtf8(c.state)), QString::fromUtf8(c.code)) << c.state;

    // Every state but the two without a code has one, and no code is given twice.
    QSet<QString> seen;
    for (const QString& name : stateNames()) {
        const QString code = gstStateCode(name);
        if (name == QLatin1String("Other Territory") || name == QLatin1String("Andrapradesh(New)")) continue;
        ASSERT_EQ(code.size(), 2) << name.toStdString();
        EXPECT_FALSE(seen.contains(code)) << code.toStdString();
        seen.insert(code);
    }
    // Andhra Pradesh has "37" here, so "28" must not turn up for any state.
    EXPECT_FALSE(seen.contains(QStringLiteral("28")));
}

TEST(CountryLists, CountryEntriesAtTheirStoredPositions) {
    const QStringList& c = countryEntries();
    ASSERT_EQ(c.size(), 234);
    EXPECT_EQ(c[0], QStringLiteral("Afghanistan   {93}"));
    EXPECT_EQ(c[indiaCountryPosition], QStringLiteral("India   {91}"));
    EXPECT_EQ(c[pakistanCountryPosition], QStringLiteral("Pakistan   {92}"));
    EXPECT_EQ(c[233], QStringLiteral("Zimbabwe   {263}"));
    // A code of 0 means that none was found, as with "Nowhere" below, so each entry must carry a
    // readable one.
    for (const QString& e : c) EXPECT_GT(splitCountryEntry(e).code, 0) << e.toStdString();
}

TEST(CountryLists, SplittingAnEntry) {
    const struct {
        const char* entry;
        const char* name;
        int code;
    } cases[] = {
        {"India   {91}", "India", 91},
        {"New Zealand  {64}", "NewZealand", 64},
        {"United Kingdom of Great Britain and Northern Ireland  {44}", "UnitedKingdomofGreatBritainandNorthernIreland", 44},
        {"Nowhere", "Nowhere", 0},
    };
    for (const auto& c : cases) {
        const CountryParts p = splitCountryEntry(QString::fromUtf8(c.entry));
        // Spaces inside the name go too, not just those before the brace: "New Zealand  {64}"
        // gives "NewZealand".
        EXPECT_EQ(p.name, QString::fromUtf8(c.name)) << c.entry;
        EXPECT_EQ(p.code, c.code) << c.entry;
    }
}
