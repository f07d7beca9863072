#include "messaging/Json.h"

#include <gtest/gtest.h>

using namespace vantrel;

namespace {

// A compact picture of a parsed value: keys in their order, texts quoted, numbers as read.
QString render(const JsonValue& v) {
    switch (v.kind()) {
    case JsonValue::Kind::Object: {
        QStringList parts;
        for (const QString& k : v.keys()) parts << k + QLatin1Char(':') + render(v[k]);
        return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    case JsonValue::Kind::Array: {
        QStringList parts;
        for (const JsonValue& e : v.items()) parts << render(e);
        return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    case JsonValue::Kind::Text: return QLatin1Char('"') + v.text() + QLatin1Char('"');
    case JsonValue::Kind::Null: return QStringLiteral("null");
    case JsonValue::Kind::Boolean: return v.number() == 1 ? QStringLiteral("true") : QStringLiteral("false");
    case JsonValue::Kind::Number: return v.text();
    case JsonValue::Kind::Empty: return QStringLiteral("?");
    }
    return {};
}

QString parsed(const QString& text) {
    const auto v = ParseJson(text);
    return v ? render(*v) : QStringLiteral("none");
}

} // namespace

TEST(JsonReader, ReadsTheTableOfInputs) {
    struct Case {
        const char* input;
        const char* expected;
    };
    const Case cases[] = {
        // Only an object or an array at the top.
        {"", "none"},
        {" \t\r\n ", "none"},
        {"\"bare\"", "none"},
        {"12", "none"},
        {"<html><body>502 Bad Gateway</body></html>", "none"},
        {"null", "none"},
        {"{}", "{}"},
        {"[]", "[]"},
        // Whatever follows the top-level value is not looked at.
        {"{\"a\":1} trailing <html>", "{a:1}"},
        {"[1]]]]", "[1]"},
        // Keys: quoted either way, unquoted, blanks dropped, case kept, twice refused.
        {"{'a':'x', b : 2}", "{a:\"x\",b:2}"},
        {"{\"first name\":1}", "{firstname:1}"},
        {"{\"a\":1,\"A\":2}", "{a:1,A:2}"},
        {"{\"a\":1,\"a\":2}", "none"},
        {"{\"a\" x:1}", "none"},
        {"{\"it's\":1}", "{it's:1}"},
        // Members keep the order of the text.
        {"{\"z\":1,\"m\":2,\"a\":3}", "{z:1,m:2,a:3}"},
        // Commas are optional; one before the first element is skipped; two in a row fail.
        {"[1 2 3]", "[1,2,3]"},
        {"{a:1 b:2}", "{a:1,b:2}"},
        {"[,1]", "[1]"},
        {"[1,,2]", "none"},
        {"[1,]", "none"},
        // Strings: escapes, quotes of the other kind, unknown escapes.
        {"['a\\nb']", "[\"a\r\nb\"]"},
        {"['\\u0041\\u00e9']", "[\"A\u00e9\"]"},
        {"['a\\\\b']", "[\"a\\b\"]"},
        {"['\\q']", "[\"q\"]"},
        {"['say \"hi\"']", "[\"say \"hi\"\"]"},
        {"[\"it's\"]", "[\"it's\"]"},
        {"['\\u0915\\u093f']", "[\"\u0915\u093f\"]"},
        {"['\\/\\b\\f\\r\\t\\\"']", "[\"/\b\f\r\t\"\"]"},
        // The four characters after an escape's u are taken whatever they are; their leading hex digits count.
        {"['\\u41xyz']", "[\"Az\"]"},
        {"['\\u4xyzb']", "[\"\x04" "b\"]"},
        // A backslash in a key is an ordinary character; an escaped quote of the string's own kind ends it.
        {"{\"a\\b\":1}", "{a\\b:1}"},
        {"['a\\'b']", "none"},
        // Numbers are doubles.
        {"[007, 12, -1.5e3, +2, .5]", "[7,12,-1500,2,0.5]"},
        {"[1e999]", "none"},
        {"[1.2.3]", "none"},
        {"[-]", "none"},
        {"[1e]", "none"},
        // Words in lower case only; the character after the word is left to the reader around it.
        {"[true,false,null]", "[true,false,null]"},
        {"[True]", "none"},
        {"[NULL]", "none"},
        {"[truex]", "none"},
        // Cut off anywhere: nothing.
        {"[1,2", "none"},
        {"{\"a\":[1,2", "none"},
        {"{\"title\": \"cut off", "none"},
        {"[12", "none"},
        {"{\"a\":", "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parsed(QString::fromUtf8(c.input)).toStdString(), QString::fromUtf8(c.expected).toStdString()) << c.input;
}

TEST(JsonReader, RefusesNestingBeyondTheLimitAndReadsItWithin) {
    const auto nested = [](int depth) { return QString(depth, QLatin1Char('[')) + QString(depth, QLatin1Char(']')); };
    EXPECT_TRUE(ParseJson(nested(kJsonMaxDepth)));
    EXPECT_FALSE(ParseJson(nested(kJsonMaxDepth + 1)));
    EXPECT_FALSE(ParseJson(nested(10000)));
    EXPECT_FALSE(ParseJson(QString(10000, QLatin1Char('['))));
    QString objects;
    for (int i = 0; i < 10000; ++i) objects += QStringLiteral("{a:");
    EXPECT_FALSE(ParseJson(objects + QStringLiteral("1") + QString(10000, QLatin1Char('}'))));
}

TEST(JsonReader, MissingMembersReadAsEmptyTextAndZero) {
    const auto v = ParseJson(QStringLiteral("[{\"id\":\"12\",\"title\":null,\"n\":2.5,\"ok\":true}]"));
    ASSERT_TRUE(v);
    ASSERT_EQ(v->size(), 1);
    const JsonValue& row = v->items().front();
    EXPECT_EQ(row[QStringLiteral("id")].number(), 12);
    EXPECT_EQ(row[QStringLiteral("title")].text(), QString());
    EXPECT_EQ(row[QStringLiteral("n")].text(), QStringLiteral("2.5"));
    EXPECT_EQ(row[QStringLiteral("ok")].text(), QStringLiteral("True"));
    EXPECT_EQ(row[QStringLiteral("missing")].text(), QString());
    EXPECT_EQ(row[QStringLiteral("missing")].number(), 0);
    EXPECT_TRUE(row[QStringLiteral("missing")].isEmpty());
}

TEST(JsonReader, ReadsALargeAnswerWithManyMembers) {
    QString text = QStringLiteral("{");
    for (int i = 0; i < 50000; ++i) text += QStringLiteral("\"k%1\":%1 ").arg(i);
    text += QStringLiteral("}");
    const auto v = ParseJson(text);
    ASSERT_TRUE(v);
    EXPECT_EQ(v->size(), 50000);
    EXPECT_EQ(v->keys().back(), QStringLiteral("k49999"));
    EXPECT_EQ((*v)[QStringLiteral("k777")].number(), 777);
}
