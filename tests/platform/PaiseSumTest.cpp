// Whole paise: the money value, totals of shown figures, texts written from paise, and the SQL
// aggregate every book sum goes through, checked against its long form over edge values.
#include <gtest/gtest.h>

#include "TempHome.h"

#include "platform/Database.h"
#include "platform/Money.h"
#include "platform/Numbers.h"

#include <limits>
#include <vector>

using namespace vantrel;

TEST(MoneyAmount, TakesTheNearestPaisaAndAddsExactly) {
    const struct { double v; qint64 paise; } cases[] = {
        {1.005, 101}, {-1.005, -101}, {2.675, 268}, {0.285, 29}, {0.1 + 0.2, 30}, {-0.004, 0},
        {999999999999.99, 99'999'999'999'999}, {-999999999999.99, -99'999'999'999'999},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(money::Amount::of(c.v).has_value()) << c.v;
        EXPECT_EQ(money::Amount::of(c.v)->paise(), c.paise) << c.v;
        EXPECT_EQ(money::Amount::rounded(c.v).paise(), c.paise) << c.v;
    }
    // Beyond the books' range, or no number: no amount; a stored figure that is no number reads 0.
    for (const double v : {1e13, -1e13, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(money::Amount::of(v).has_value()) << v;
    EXPECT_EQ(money::Amount::rounded(1e13).paise(), 1'000'000'000'000'000);
    EXPECT_EQ(money::Amount::rounded(std::numeric_limits<double>::quiet_NaN()).paise(), 0);

    const money::Amount a = money::Amount::fromPaise(1050), b = money::Amount::fromPaise(-2075);
    EXPECT_EQ((a + b).paise(), -1025);
    EXPECT_EQ((a - b).paise(), 3125);
    EXPECT_EQ((-b).paise(), 2075);
    EXPECT_EQ(b.abs().paise(), 2075);
    EXPECT_LT(b, a);
    EXPECT_TRUE((a + b + money::Amount::fromPaise(1025)).isZero());
}

TEST(MoneyTotal, AddsEachFigureAtThePaisaItShows) {
    money::Total total;
    money::Sum doubles;
    for (int i = 0; i < 3; ++i) {
        total += 0.005;
        doubles += 0.005;
    }
    EXPECT_EQ(money::text(0.005), QStringLiteral("0.01"));
    EXPECT_EQ(total.amount().paise(), 3);  // what the three shown lines add up to
    EXPECT_EQ(doubles.value(), 0.02);      // a double sum rounded once says otherwise
    // Long sums stay exact: a double total of 0.10 drifts.
    money::Total tenths;
    double drift = 300000000000.0;
    tenths += 300000000000.0;
    for (int i = 0; i < 2500; ++i) {
        tenths += 0.10;
        tenths += 0.70;
        drift += 0.10;
        drift += 0.70;
    }
    EXPECT_EQ(tenths.amount().paise(), 30'000'000'200'000);
    EXPECT_EQ(money::text(tenths.amount()), QStringLiteral("300000002000.00"));
    EXPECT_NE(money::Amount::rounded(drift).paise(), 30'000'000'200'000);
}

TEST(MoneyText, IsWrittenFromThePaise) {
    const struct { qint64 paise; const char* plain; const char* grouped; } cases[] = {
        {0, "0.00", "0.00"}, {5, "0.05", "0.05"}, {-5, "-0.05", "-0.05"}, {123450, "1234.50", "1,234.50"},
        {30'000'000'200'000, "300000002000.00", "3,00,00,00,02,000.00"},
        {99'999'999'999'999, "999999999999.99", "9,99,99,99,99,999.99"},
        {-99'999'999'999'999, "-999999999999.99", "-9,99,99,99,99,999.99"},
    };
    for (const auto& c : cases) {
        const money::Amount a = money::Amount::fromPaise(c.paise);
        EXPECT_EQ(money::text(a), QString::fromLatin1(c.plain)) << c.paise;
        EXPECT_EQ(money::text(a.value()), QString::fromLatin1(c.plain)) << c.paise;
        EXPECT_EQ(money::indian(a), QString::fromLatin1(c.grouped)) << c.paise;
    }
}

// A total shown without fixed decimals is written from its paise, never through the double.
TEST(MoneyPlain, IsTheShortestTextOfThePaise) {
    const struct { qint64 paise; const char* text; } cases[] = {
        {0, "0"}, {5, "0.05"}, {50, "0.5"}, {-25, "-0.25"}, {3501000, "35010"}, {3501010, "35010.1"},
        {125069999, "1250699.99"}, {99'999'999'999'999, "999999999999.99"}, {-99'999'999'999'999, "-999999999999.99"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(money::plain(money::Amount::fromPaise(c.paise)), QString::fromLatin1(c.text)) << c.paise;
        EXPECT_EQ(money::plain(money::Amount::fromPaise(c.paise).value()), QString::fromLatin1(c.text)) << c.paise;
    }
}

// Quantities add in millionths, each at the six decimals it is kept to, so a total is the sum of the
// figures shown however many there are; the doubles drift (a hundred of 0.1 are 9.99999999999998).
TEST(QuantityTotal, AddsEachQuantityAtItsSixDecimals) {
    const struct {
        const char* what;
        double figure;
        int times;
        const char* text;
    } cases[] = {
        {"tenths", 0.1, 100, "10"},
        {"thousandths", 0.333, 300, "99.9"},
        {"eighths", 0.125, 999, "124.875"},
        {"millionths", 0.000001, 1000, "0.001"},
        {"below nothing", -0.7, 3, "-2.1"},
        {"large with decimals", 123456.789012, 700, "86419752.3084"},
        {"a decimal half of a millionth", 0.0000005, 4, "0.000004"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QuantityTotal t;
        for (int i = 0; i < c.times; ++i) t += c.figure;
        EXPECT_EQ(t.text(), QString::fromLatin1(c.text));
        EXPECT_EQ(quantityText(t.value()), QString::fromLatin1(c.text));
    }
    double drift = 0;
    for (int i = 0; i < 100; ++i) drift += 0.1;
    EXPECT_EQ(numberText(drift), QStringLiteral("9.99999999999998"));
    EXPECT_EQ(quantityText(0.1 + 0.2), QStringLiteral("0.3"));
    EXPECT_EQ(quantityText(2.5), QStringLiteral("2.5"));
    // Beyond what 64 bits of millionths hold, in one figure or in the sum: said, never wrapped round.
    QuantityTotal big;
    big += 9e12;
    EXPECT_THROW(big += 9e12, Error);
    EXPECT_THROW(big += 1e14, Error);
    EXPECT_EQ(big.text(), QStringLiteral("9000000000000"));
}

TEST(UnitsText, WritesAWholeNumberOfUnitsInItsShortestForm) {
    const struct { qint64 units; int decimals; const char* text; } cases[] = {
        {0, 2, "0"}, {350010, 2, "3500.1"}, {2625000, 6, "2.625"}, {-50, 2, "-0.5"}, {7, 6, "0.000007"},
        {std::numeric_limits<qint64>::min(), 6, "-9223372036854.775808"}, {12, 0, "12"},
    };
    for (const auto& c : cases) EXPECT_EQ(unitsText(c.units, c.decimals), QString::fromLatin1(c.text)) << c.units;
    // The paise of a stored figure are its units of two decimals.
    for (const double v : {1.005, -1.005, 2.675, 0.285, 999999999999.99, 1e17})
        EXPECT_EQ(roundedUnits(v, 2), money::roundedPaise(v)) << v;
}

namespace {

class PaiseSumSql : public TempHomeTest {
protected:
    void SetUp() override {
        db = Database::open(home.file(QStringLiteral("sums.mdb")), QStringLiteral("k"), true);
        db.execScript(QStringLiteral("CREATE TABLE T (Grp INTEGER, X)"));
    }
    void fill(int group, const std::vector<QVariant>& values) {
        for (const QVariant& v : values) db.exec(QStringLiteral("INSERT INTO T (Grp, X) VALUES (?, ?)"), {group, v});
    }
    Database db;
};

} // namespace

TEST_F(PaiseSumSql, AgreesWithTheLongFormRowByRow) {
    const QVariant null;
    const struct {
        const char* what;
        std::vector<QVariant> values;
    } cases[] = {
        {"halves of a paisa", {0.005, 0.005, 0.005, -0.005}},
        {"decimal halves a double holds below", {1.005, 2.675, -2.675, 0.285, 1234567.125}},
        {"tenths", {0.1, 0.2, 0.3, 0.7, -0.6}},
        {"the books' edges", {999999999999.99, -999999999999.99, 0.01}},
        {"integers", {5, -3, qint64{4'000'000'000}}},
        {"amounts kept as text", {QStringLiteral("12.345"), QStringLiteral("-0.015"), QStringLiteral("abc")}},
        {"NULL rows between", {null, 10.10, null, -0.10}},
        {"nothing below a paisa", {1e-9, -1e-9}},
    };
    int group = 0;
    for (const auto& c : cases) fill(++group, c.values);
    fill(++group, {null, null});  // only NULL rows: NULL, as SUM
    // The function paise(x) takes each row's paise as the aggregate does.
    Recordset rs = db.query(QStringLiteral("SELECT Grp, paise_sum(X), SUM(%1), typeof(paise_sum(X)), SUM(paise(X)) FROM T GROUP BY Grp ORDER BY Grp")
                                .arg(money::paiseSql(QStringLiteral("X"))));
    int seen = 0;
    while (rs.next()) {
        ++seen;
        SCOPED_TRACE(seen <= static_cast<int>(std::size(cases)) ? cases[seen - 1].what : "only NULL rows");
        EXPECT_EQ(rs.value(1), rs.value(2));
        EXPECT_EQ(rs.value(1), rs.value(4));
        EXPECT_EQ(rs.text(3), seen <= static_cast<int>(std::size(cases)) ? QStringLiteral("integer") : QStringLiteral("null"));
    }
    EXPECT_EQ(seen, group);
    // The halves are counted as they show: 0.01 three times less one.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT paise_sum(X) FROM T WHERE Grp = 1")).toLongLong(), 2);
    EXPECT_TRUE(db.scalar(QStringLiteral("SELECT paise_sum(X) FROM T WHERE Grp = 0")).isNull());  // no rows
}

TEST_F(PaiseSumSql, RefusesWhatNoIntegerOfPaiseHolds) {
    // Two rows whose paise overflow together, and one row beyond any integer of paise: the long
    // form gives a figure for the second (the largest integer), paise_sum fails the statement.
    fill(1, {9e16, 9e16});
    fill(2, {1e17});
    for (const int group : {1, 2})
        EXPECT_THROW(db.scalar(QStringLiteral("SELECT paise_sum(X) FROM T WHERE Grp = ?"), {group}), DbError) << group;
    EXPECT_THROW(db.scalar(QStringLiteral("SELECT paise(X) FROM T WHERE Grp = 2")), DbError);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT paise(X) FROM T WHERE Grp = 1 LIMIT 1")).toLongLong(), 9'000'000'000'000'000'000);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT SUM(%1) FROM T WHERE Grp = 2").arg(money::paiseSql(QStringLiteral("X")))).toLongLong(),
              std::numeric_limits<qint64>::max());
    // Every other statement of the connection still works.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toLongLong(), 3);
}

// A quantity column summed in millionths is the exact sum of its figures at their six decimals.
TEST_F(PaiseSumSql, QuantitiesSumInMillionths) {
    std::vector<QVariant> tenths(100, 0.1);
    fill(1, tenths);
    fill(2, {0.333, 0.125, QVariant(), -0.0005});
    const QString sum = QStringLiteral("SELECT SUM(%1) FROM T WHERE Grp = ?").arg(quantityUnitsSql(QStringLiteral("X")));
    EXPECT_EQ(db.scalar(sum, {1}).toLongLong(), 10'000'000);
    EXPECT_EQ(db.scalar(sum, {2}).toLongLong(), 457'500);
}
