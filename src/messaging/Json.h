#pragma once
// The program's one JSON reader, for the answers of the maker's online service.
//
//   if (const auto doc = ParseJson(answer); doc && doc->isArray())
//       for (const JsonValue& row : doc->items()) use(row[QStringLiteral("title")].text());
//
// It is lenient about shape (single or double quotes, keys without quotes, commas optional,
// whatever follows the top-level value ignored) and strict about the words true, false and null
// (lower case only). Any failure gives no value at all; nothing is thrown to the caller.

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace vantrel {

class JsonValue {
public:
    // Empty is what a missing member reads as: empty text and 0.
    enum class Kind { Empty, Null, Boolean, Number, Text, Array, Object };

    JsonValue() = default;
    static JsonValue null();
    static JsonValue boolean(bool b);
    static JsonValue number(double d);
    static JsonValue text(const QString& s);
    static JsonValue array();
    static JsonValue object();

    Kind kind() const { return kind_; }
    bool isObject() const { return kind_ == Kind::Object; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isEmpty() const { return kind_ == Kind::Empty; }

    // The value as text: a number without a trailing ".0", a boolean as True/False, null, a
    // missing member, an array or an object as empty text.
    QString text() const;
    // The value as a number: a text by its leading number, true as 1; anything else 0.
    double number() const;

    // Object members in the order of the text; a missing key gives the empty value.
    const JsonValue& operator[](const QString& key) const;
    bool contains(const QString& key) const { return index_.contains(key); }
    const std::vector<QString>& keys() const { return keys_; }
    // Array elements (or object values) in the order of the text, from 0.
    const std::vector<JsonValue>& items() const { return values_; }
    int size() const { return static_cast<int>(values_.size()); }

    // Building (the reader's own use): false when the key is already present.
    bool addMember(const QString& key, JsonValue value);
    void append(JsonValue value) { values_.push_back(std::move(value)); }

private:
    Kind kind_ = Kind::Empty;
    bool bool_ = false;
    double number_ = 0;
    QString text_;
    std::vector<QString> keys_;
    std::vector<JsonValue> values_;
    QHash<QString, int> index_;
};

// Deeper nesting than this is refused (the readers call one another for each level).
inline constexpr int kJsonMaxDepth = 200;

// The top-level object or array of `text`, or nothing.
std::optional<JsonValue> ParseJson(const QString& text);

} // namespace vantrel
