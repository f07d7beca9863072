// What a row reads as through each getter, by name and by place, for every kind of stored value.
#include "TempHome.h"
#include "platform/Database.h"
#include "platform/TextPool.h"

#include <cmath>

using namespace vantrel;

namespace {

// Runs small SELECTs against a fresh database and checks what a row gives back through the typed
// getters, by column name and by place, and through a text pool. The tests share no state but the
// fixture's `db`, which the framework builds anew for every test. Control follows one path: query,
// then next() to stand on a row, then the getters, which throw before the first row and after the
// last. Null and empty text compare equal in Qt, so the tests check isNull() separately wherever
// the difference matters.
class RecordsetTest : public TempHomeTest {
protected:
    // The base class is built before this member, so `home` is ready when the path is asked for.
    Database db = Database::open(home.file(QStringLiteral("r.mdb")), QStringLiteral("k"), true);
};

// The cases fill this by position, so a new field must be added to every row in the same order. An
// empty date or time stands for a value that doesn't read as one.
struct Reading {
    const char* literal;  // an SQL literal, so that the value keeps its stored kind
    bool null;
    QString text;
    double number;
    // A real is cut towards zero, so -7.9 gives -7. Text must be a whole number: '15' gives 15,
    // but ' 12.5 ' gives 0 although its number is 12.5.
    qint64 integer;
    QDate date;
    QDateTime dateTime;
};

const QDate kDay(2026, 4, 1);

} // namespace

TEST_F(RecordsetTest, EveryKindOfValueReadsTheSameByNameAndByPlace) {
    // What dateTime() gives when the day is good but no time can be read after it: a bare date, a
    // T in place of the space, or an hour of 25.
    const QDateTime midnight(kDay, QTime(0, 0));
    const Reading cases[] = {
        {"NULL", true, QString(), 0, 0, {}, {}},
        {"42", false, QStringLiteral("42"), 42, 42, {}, {}},
        {"-7.9", false, QStringLiteral("-7.9"), -7.9, -7, {}, {}},
        {"0.1 + 0.2", false, QStringLiteral("0.3"), 0.1 + 0.2, 0, {}, {}},
        {"' 12.5 '", false, QStringLiteral(" 12.5 "), 12.5, 0, {}, {}},
        {"'15'", false, QStringLiteral("15"), 15, 15, {}, {}},
        {"'D''Souza ₹'", false, QStringLiteral("D'Souza ₹"), 0, 0, {}, {}},
        {"x'414243'", false, QStringLiteral("ABC"), 0, 0, {}, {}},
        {"'2026-04-01'", false, QStringLiteral("2026-04-01"), 0, 0, kDay, midnight},
        {"'2026-04-01 09:05:07'", false, QStringLiteral("2026-04-01 09:05:07"), 0, 0, kDay,
         QDateTime(kDay, QTime(9, 5, 7))},
        {"'2026-04-01T09:05:07'", false, QStringLiteral("2026-04-01T09:05:07"), 0, 0, kDay, midnight},
        {"'2026-02-30'", false, QStringLiteral("2026-02-30"), 0, 0, {}, {}},
        {"'2026-04-01 25:00:00'", false, QStringLiteral("2026-04-01 25:00:00"), 0, 0, kDay, midnight},
        {"'01/04/2026'", false, QStringLiteral("01/04/2026"), 0, 0, {}, {}},
        {"20260401", false, QStringLiteral("20260401"), 20260401, 20260401, {}, {}},
    };
    for (const Reading& c : cases) {
        SCOPED_TRACE(c.literal);
        // Pad pushes Value to place 1, so a getter that always read the first column would be
        // caught.
        Recordset rs = db.query(QStringLiteral("SELECT 0 AS Pad, %1 AS Value").arg(QString::fromUtf8(c.literal)));
        ASSERT_TRUE(rs.next());
        for (const QString& name : {QStringLiteral("Value"), QStringLiteral("VALUE"), QStringLiteral("value")}) {
            EXPECT_EQ(rs.isNull(name), c.null);
            EXPECT_EQ(rs.text(name), c.text);
            EXPECT_EQ(rs.text(name).isNull(), c.null) << "Null reads as a null text, anything else never does";
            // Compared exactly, not nearly: 0.1 + 0.2 must come back as the same double although
            // its text is the shorter 0.3.
            EXPECT_EQ(rs.number(name), c.number);
            EXPECT_EQ(rs.integer(name), c.integer);
            EXPECT_EQ(rs.date(name), c.date);
            EXPECT_EQ(rs.dateTime(name), c.dateTime);
        }
        EXPECT_EQ(rs.isNull(1), c.null);
        EXPECT_EQ(rs.text(1), c.text);
        EXPECT_EQ(rs.number(1), c.number);
        EXPECT_EQ(rs.integer(1), c.integer);
        EXPECT_EQ(rs.date(1), c.date);
        EXPECT_EQ(rs.dateTime(1), c.dateTime);
        // The pool is declared before the view taken from it and so outlives it.
        TextPool pool;
        const QStringView pooled = rs.text(1, pool);
        EXPECT_EQ(pooled, c.text);
        EXPECT_EQ(pooled.isNull(), c.null);
        EXPECT_FALSE(rs.next());
    }
}

// A long list's texts stay whole while the pool grows block after block, a text longer than a
// block and texts beyond plain ASCII included.
TEST_F(RecordsetTest, PooledTextsStayWholeAsThePoolGrows) {
    TextPool pool;
    // The QString is a copy of its own, so a view whose characters were overwritten or moved would
    // differ from it.
    std::vector<std::pair<QString, QStringView>> kept;
    for (int i = 0; i < 20000; ++i) {
        QString t = i % 7 == 0 ? QStringLiteral("Kīrti %1").arg(i) : QStringLiteral("Patient %1").arg(i);
        if (i == 9000) t = QString(70000, QLatin1Char('x'));
        if (i == 9002) t = QStringLiteral("");
        const QByteArray utf8 = t.toUtf8();
        // Odd rows go in as UTF-8 and even rows as UTF-16. Multiples of 7 are both odd and even,
        // so the accented text takes both ways in: 7 by addUtf8, 14 by add.
        kept.emplace_back(t, i % 2 ? pool.addUtf8(utf8) : pool.add(t));
    }
    // Checked only after the last add, since damage to an early view would come from later growth.
    for (const auto& [want, view] : kept) ASSERT_EQ(view, want);
    EXPECT_FALSE(kept[9002].second.isNull());
    EXPECT_TRUE(pool.add(QStringView()).isNull());
    EXPECT_TRUE(pool.addUtf8(QByteArrayView()).isNull());
}

TEST_F(RecordsetTest, EmptyTextIsNotNull) {
    Recordset rs = db.query(QStringLiteral("SELECT '' AS E"));
    ASSERT_TRUE(rs.next());
    EXPECT_FALSE(rs.isNull(QStringLiteral("E")));
    EXPECT_TRUE(rs.text(QStringLiteral("E")).isEmpty());
    EXPECT_FALSE(rs.text(QStringLiteral("E")).isNull());
    EXPECT_FALSE(rs.text(0).isNull());
}

// Long lists hold runs of one value; each row must still read its own.
TEST_F(RecordsetTest, RunsOfEqualValuesReadRowByRow) {
    // T has no declared type, so SQLite converts nothing on insert, and 12, '12' and 12.0 stay
    // three kinds of value.
    db.execScript(QStringLiteral("CREATE TABLE L (N INTEGER, T)"));
    // Neighbours are chosen to be easily confused: a prefix (Cas after Cash), empty before NULL,
    // and Cásh before Cæsh, five bytes each in UTF-8.
    const QVariant values[] = {QStringLiteral("Cash"), QStringLiteral("Cash"), QStringLiteral("Cas"), QStringLiteral("Cash"),
                               QString(""), QVariant(), QStringLiteral("Cash"), QStringLiteral("Cásh"), QStringLiteral("Cásh"),
                               QVariant(12), QStringLiteral("12"), QVariant(12.0), QStringLiteral("Cash"),
                               // as many bytes as the value before, another text
                               QStringLiteral("Cask"), QStringLiteral("Cásh"), QStringLiteral("Cæsh")};
    for (int i = 0; i < static_cast<int>(std::size(values)); ++i)
        db.exec(QStringLiteral("INSERT INTO L VALUES (?, ?)"), {i, values[i]});
    Recordset rs = db.query(QStringLiteral("SELECT N, T FROM L ORDER BY N"));
    QStringList byName, byPlace;
    std::vector<bool> nulls;
    while (rs.next()) {
        byName << rs.text(QStringLiteral("T"));
        byPlace << rs.text(1);
        nulls.push_back(rs.text(1).isNull());
    }
    // The fifth and sixth entries are both null strings here, as an empty text equals them too;
    // `nulls` tells the two rows apart.
    const QStringList expected{QStringLiteral("Cash"), QStringLiteral("Cash"), QStringLiteral("Cas"), QStringLiteral("Cash"),
                               QString(), QString(), QStringLiteral("Cash"), QStringLiteral("Cásh"), QStringLiteral("Cásh"),
                               QStringLiteral("12"), QStringLiteral("12"), QStringLiteral("12"), QStringLiteral("Cash"),
                               QStringLiteral("Cask"), QStringLiteral("Cásh"), QStringLiteral("Cæsh")};
    EXPECT_EQ(byName, expected);
    EXPECT_EQ(byPlace, expected);
    EXPECT_EQ(nulls, (std::vector<bool>{false, false, false, false, false, true, false, false, false, false, false, false, false, false, false, false}));
}

TEST_F(RecordsetTest, ColumnsAreFoundByAnyCaseAndTheFirstOfTwoNamesWins) {
    // The first two names differ only in case, so any spelling of them must give 1 and never 2.
    Recordset rs = db.query(QStringLiteral("SELECT 1 AS Amount, 2 AS amount, 3 AS Other"));
    EXPECT_THROW(rs.text(QStringLiteral("Amount")), DbError) << "no current record before next()";
    EXPECT_THROW(rs.text(0), DbError);
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(rs.integer(QStringLiteral("Amount")), 1);
    EXPECT_EQ(rs.integer(QStringLiteral("amount")), 1);
    EXPECT_EQ(rs.integer(QStringLiteral("AMOUNT")), 1);
    EXPECT_EQ(rs.integer(QStringLiteral("other")), 3);
    EXPECT_TRUE(rs.hasColumn(QStringLiteral("OTHER")));
    EXPECT_FALSE(rs.hasColumn(QStringLiteral("Others")));
    EXPECT_THROW(rs.integer(QStringLiteral("Others")), DbError);
    // Three columns make places 0 to 2 valid; these are the nearest on either side.
    for (const int outside : {-1, 3})
        EXPECT_THROW(rs.text(outside), DbError) << outside;
    EXPECT_FALSE(rs.next());
    EXPECT_THROW(rs.integer(QStringLiteral("Amount")), DbError) << "no current record after the end";
}
