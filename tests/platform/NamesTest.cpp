// One rule for names in C++ and in SQL: blanks around aside, an inner run of blanks one space, letter
// case of every alphabet aside, a letter composed or as its base and marks one (NFC); a look-up takes the row spelt exactly as given, else the one row by the rule, else says how many.
#include <gtest/gtest.h>

#include "TempHome.h"

#include "platform/Database.h"
#include "platform/Names.h"
#include "platform/SearchPatterns.h"

#include <optional>

using namespace vantrel;

namespace {

class NamesSql : public TempHomeTest {
protected:
    void SetUp() override {
        TempHomeTest::SetUp();
        db = Database::open(home.file(QStringLiteral("names.mdb")), QStringLiteral("k"), true);
        db.exec(QStringLiteral("CREATE TABLE Party (PartyID INTEGER PRIMARY KEY, PartyName TEXT COLLATE NOCASE, Kind INTEGER)"));
        db.exec(QStringLiteral("CREATE INDEX ix_Party_PartyName ON Party (PartyName)"));
    }
    void party(qint64 id, const QString& name, int kind = 1) {
        db.exec(QStringLiteral("INSERT INTO Party (PartyID, PartyName, Kind) VALUES (?, ?, ?)"), {id, name, kind});
    }
    NameLookup parties() const { return {QStringLiteral("Party"), QStringLiteral("PartyID"), QStringLiteral("PartyName")}; }
    Database db;
};

// Pairs of one name in every alphabet and spelling, and pairs that are two names; the engine and the
// program agree.
TEST_F(NamesSql, TheEngineAndTheProgramFoldEveryAlphabetAlike) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } pairs[] = {
        {"Ravi", " ravi\t", true},         {"Émile Roy", "émile roy", true}, {"Ärzte Kasse", "ärzte KASSE", true},
        {"ИВАН", "иван", true},            {"Δημήτρης", "ΔΗΜΉΤΡΗΣ", true},   {"ǅoko", "ǆOKO", true},
        {"Ravi\u00A0", "RAVI", true},      {"Ravi K", "Ravi  K", true},      {"Émile", "Emile", false},
        {"иван", "ивана", false},          {"Ravi", "Ravindra", false},      {"RaviK", "Ravi K", false},
        // One letter composed and as its base and marks; blanks inside of another kind or count.
        {"Jos\u00E9", "Jose\u0301", true},  {"Ravi\u00A0Kumar", "ravi kumar", true}, {"Ravi \t Kumar", "Ravi Kumar", true},
        {"\u095B", "\u091C\u093C", true},  {"\u0B95\u0BCA", "\u0B95\u0BC6\u0BBE", true}, {"\u091C", "\u091C\u093C", false},
    };
    qint64 id = 0;
    for (const auto& p : pairs) {
        SCOPED_TRACE(std::string(p.a) + " | " + p.b);
        const QString a = QString::fromUtf8(p.a), b = QString::fromUtf8(p.b);
        EXPECT_EQ(sameName(a, b), p.same);
        // The SQL condition finds the row of one name by the other, both ways.
        party(++id, a);
        EXPECT_EQ(nameTaken(db, parties(), b), p.same);
        EXPECT_EQ(nameTaken(db, parties(), a), true);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT namefold(?)"), {b}).toString(), nameFold(b));
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT casefold(?)"), {a}).toString(), a.toCaseFolded());
        db.exec(QStringLiteral("DELETE FROM Party"));
    }
}

// The engine folds a name of plain ASCII byte by byte: the same as the rule's fold for every ASCII
// character, alone, between letters, and around them.
TEST(NameFoldUtf8, PlainAsciiFoldsAsTheRuleDoes) {
    QStringList texts{QStringLiteral("  Ravi \t\n Kumar\r "), QStringLiteral("\v\f"), QString(), QStringLiteral("A\x1C\x1F B")};
    for (int c = 0; c < 0x80; ++c) {
        const QString one = QChar(char16_t(c));
        texts << one << QStringLiteral("Ab") + one + QStringLiteral("Cd") << one + QStringLiteral("x") + one + one;
    }
    texts << QString::fromUtf8("  Jose\u0301\u00A0 Lal ");  // not ASCII: through the rule itself
    for (const QString& t : texts) {
        const QByteArray utf8 = t.toUtf8();
        SCOPED_TRACE(utf8.toHex().toStdString());
        EXPECT_EQ(QString::fromStdString(nameFoldUtf8(utf8.constData(), int(utf8.size()))), nameFold(t));
    }
}

// Twins of an older file (or a rename before the rule held): the row spelt as given, else the one
// row of the name, else how many rows share it.
TEST_F(NamesSql, ALookUpTakesTheRowSpeltAsGivenElseTheOneRowElseNone) {
    party(1, QStringLiteral("Dr. A"));
    party(2, QStringLiteral("DR. A"));
    party(3, QStringLiteral("Ravi Kumar"));
    party(4, QStringLiteral("ИВАН"));
    party(5, QStringLiteral("Sita "));
    party(6, QStringLiteral("Sita"));
    party(7, QStringLiteral("Gopal"), 2);
    const struct {
        const char* typed;
        std::optional<qint64> row;
        std::size_t several;
    } cases[] = {
        {"Dr. A", 1, 0},        {"DR. A", 2, 0},       {"dr. a", std::nullopt, 2}, {" Dr. A", std::nullopt, 2},
        {"ravi kumar ", 3, 0},  {"иван", 4, 0},        {"Sita ", 5, 0},            {"Sita", 6, 0},
        {"SITA", std::nullopt, 2}, {"Nobody", std::nullopt, 0}, {"  ", std::nullopt, 0}, {"gopal", std::nullopt, 0},
    };
    NameLookup kindOne = parties();
    kindOne.condition = QStringLiteral("Kind = ?");
    kindOne.params = {1};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const NameMatch m = oneNamed(db, kindOne, QString::fromUtf8(c.typed));
        EXPECT_EQ(m.row ? std::optional<qint64>(m.row->key) : std::nullopt, c.row);
        EXPECT_EQ(m.several, c.several);
    }
    // The duplicate check leaves out the row being renamed, and only it.
    EXPECT_FALSE(nameTaken(db, parties(), QStringLiteral("ravi KUMAR "), 3));
    EXPECT_TRUE(nameTaken(db, parties(), QStringLiteral("dr. a"), 1));
    EXPECT_TRUE(nameTaken(db, parties(), QStringLiteral("иван"), 3));
}

// A search box's typed start finds a name by the rule: "José" composed or as e and its accent, "Ravi
// Kumar" with a no-break space or two blanks, ज़ whole or as ज and its nukta, whichever spelling the
// row or the desk used; a blank typed at the end ends a word. The prefix, the pattern and the
// index range agree.
TEST_F(NamesSql, ASearchBoxFindsANameTypedInEitherSpelling) {
    db.exec(QStringLiteral("CREATE INDEX ix_Party_PartyName_namefold ON Party (namefold(PartyName))"));
    const char* rows[] = {"Jos\u00E9 Roy", "Jose\u0301 Lal", "Ravi\u00A0Kumar", "Ravi  Kumar", "Ravindra", "\u095Bakir", "\u091C\u093Cakir", "Josef"};
    qint64 id = 0;
    for (const char* r : rows) party(++id, QString::fromUtf8(r));
    const struct {
        const char* typed;
        const char* found;  // the rows' ids, in order
    } cases[] = {
        {"Jos\u00E9", "1,2"},          {"jose\u0301", "1,2"},        {"JOS\u00C9 r", "1"},       {"Jose", "8"},
        {"ravi kumar", "3,4"},          {"Ravi\u00A0K", "3,4"},       {"RAVI\t\u00A0 k", "3,4"}, {"Ravi ", "3,4"},
        {"ravi", "3,4,5"},              {"\u095B", "6,7"},            {"\u091C\u093C", "6,7"},   {"\u091C", "6,7"},
    };
    const auto ids = [&](const QString& where, const Params& params) {
        Recordset rs = db.query(QStringLiteral("SELECT group_concat(PartyID) FROM (SELECT PartyID FROM Party WHERE %1 ORDER BY PartyID)").arg(where), params);
        return rs.next() ? rs.text(0) : QString();
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        SCOPED_TRACE(typed.toStdString());
        const LikeCondition prefix = prefixCondition(QStringLiteral("PartyName"), typed);
        EXPECT_EQ(ids(prefix.sql, {prefix.param}), QLatin1String(c.found));
        const LikeCondition pattern = patternStartCondition(QStringLiteral("PartyName"), typed);
        EXPECT_EQ(ids(pattern.sql, {pattern.param}), QLatin1String(c.found));
        const FoldedPrefixRange range = foldedPrefixRange(QStringLiteral("PartyName"), typed);
        Params params;
        for (const QVariant& p : range.params) params.push_back(p);
        EXPECT_EQ(ids(range.sql, params), QLatin1String(c.found));
        // A list searched in memory finds the same rows.
        QStringList inMemory;
        for (qint64 r = 1; r <= qint64(std::size(rows)); ++r)
            if (patternStartMatch(QString::fromUtf8(rows[r - 1]), typed)) inMemory << QString::number(r);
        EXPECT_EQ(inMemory.join(QLatin1Char(',')), QLatin1String(c.found));
    }
}

// A completion as the desk types: whether an entry begins with the typed text by the rule, and how many
// of the entry's own characters the typed text covers (kept; the rest is selected), where the fold
// changes the length between them.
TEST(NameBeginning, CoversTheEntrysOwnCharactersOfTheTypedStart) {
    const struct {
        const char* name;
        const char* typed;
        int covered;  // -1: the entry does not begin so
    } cases[] = {
        {"Ravi Kumar", "rAVI", 4},
        {"Ravi Kumar", "Ravi ", 5},                    // a blank typed ends a word
        {"Ravindra", "Ravi ", -1},
        {"Ravi\u00A0\u00A0Kumar", "ravi k", 7},       // two no-break spaces, one blank typed
        {"Ravi  Kumar", "Ravi ", 6},                   // the blanks the typed one stands for are covered
        {"Jose\u0301 Lal", "Jos\u00E9", 5},           // composed typed, e and its accent stored
        {"Jos\u00E9 Roy", "JOSE\u0301", 4},           // the other way round
        {"Jose\u0301 Lal", "Jose", -1},                // the accent is part of the letter
        {"\u095Bakir", "\u091C\u093Ca", 2},           // Devanagari ज़ whole, typed as ज and its nukta
        {"\u095Bakir", "\u091C", 1},                 // ज typed begins ज़: the whole letter is covered
        {"\u091C\u093Cakir", "\u095B", 2},
        {"\u0130stanbul", "\u0130st", 3},              // Turkish dotted capital I is its own letter
        {"\u0130stanbul", "ist", -1},
        {"Stra\u00DFe", "STRA\u1E9E", 5},             // capital sharp s folds to ß
        {"  Asha", "as", 4},                           // blanks before the name are no part of it
        {"Asha", "", -1},
        {"Asha", "   ", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(nameBeginning(QString::fromUtf8(c.name), QString::fromUtf8(c.typed)), c.covered);
    }
}

} // namespace
