/*
 * Turns JSON text into a tree of JsonValue nodes and answers lookups in it. ParseJson builds a
 * Reader over the text; its document() picks object() or array(), and these call value() for each
 * member or element, which calls them again for nested ones. The reading methods share one cursor,
 * pos_, and leave it just past what they read. A failure at any depth throws JsonFailure, which
 * document() catches, so the caller gets the whole tree or nothing.
 */
#include "messaging/Json.h"

#include "platform/Errors.h"
#include "platform/Numbers.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace vantrel {

JsonValue JsonValue::null() {
    JsonValue v;
    v.kind_ = Kind::Null;
    return v;
}

JsonValue JsonValue::boolean(bool b) {
    JsonValue v;
    v.kind_ = Kind::Boolean;
    v.bool_ = b;
    return v;
}

JsonValue JsonValue::number(double d) {
    JsonValue v;
    v.kind_ = Kind::Number;
    v.number_ = d;
    return v;
}

JsonValue JsonValue::text(const QString& s) {
    JsonValue v;
    v.kind_ = Kind::Text;
    v.text_ = s;
    return v;
}

JsonValue JsonValue::array() {
    JsonValue v;
    v.kind_ = Kind::Array;
    return v;
}

JsonValue JsonValue::object() {
    JsonValue v;
    v.kind_ = Kind::Object;
    return v;
}

QString JsonValue::text() const {
    switch (kind_) {
    case Kind::Text: return text_;
    case Kind::Number: return numberText(number_);
    case Kind::Boolean: return bool_ ? QStringLiteral("True") : QStringLiteral("False");
    default: return {};
    }
}

double JsonValue::number() const {
    switch (kind_) {
    case Kind::Number: return number_;
    case Kind::Text: return Val(text_);
    case Kind::Boolean: return bool_ ? 1 : 0;
    default: return 0;
    }
}

// A missing key yields one shared empty value, so lookups can be chained without a test:
// row["a"]["b"] is just empty when there is no "a". A found reference points into values_, so it
// must not be kept while members are still being added.
const JsonValue& JsonValue::operator[](const QString& key) const {
    static const JsonValue empty;
    const auto it = index_.constFind(key);
    return it == index_.constEnd() ? empty : values_[static_cast<size_t>(*it)];
}

// The size before the push is the new value's position, so the third member gets 2. keys_, values_
// and index_ must grow together; the duplicate test comes first so that a refused key changes none
// of them.
bool JsonValue::addMember(const QString& key, JsonValue value) {
    if (index_.contains(key)) return false;
    index_.insert(key, static_cast<int>(values_.size()));
    keys_.push_back(key);
    values_.push_back(std::move(value));
    return true;
}

namespace {

// Ends the whole parse; the code and text are kept only for a debugger.
class JsonFailure : public Error {
public:
    using Error::Error;
};

// The base of the reader's error codes, worked out in 64 bits so that the result fits an int:
// 2147745792 - 4294967296 = -2147221504. With + 2 it becomes -2147221502.
constexpr int kObjectError = static_cast<int>(0x80040000u - 0x100000000ll);

// A recursive-descent reader for one document() call: the cursor and the depth are not set back
// afterwards. It keeps a reference to the text, which must outlive it.
class Reader {
public:
    explicit Reader(const QString& s) : s_(s), n_(s.size()) {}

    std::optional<JsonValue> document() {
        skipWhiteSpace();
        if (pos_ >= n_) return std::nullopt;
        try {
            if (at() == QLatin1Char('{')) return object();
            if (at() == QLatin1Char('[')) return array();
        } catch (const JsonFailure& f) {
            // Where it failed, not the text there, which may be anyone's message.
            log(QStringLiteral("reading JSON"), QStringLiteral("Error %1 at %2").arg(f.number()).arg(f.description().section(QStringLiteral(" : "), 0, 0)));
        }
        return std::nullopt;
    }

private:
    const QString& s_;
    const qsizetype n_;
    qsizetype pos_ = 0;
    int depth_ = 0;

    QChar at() const { return s_.at(pos_); }
    bool inside() const { return pos_ < n_; }

    [[noreturn]] void fail(int code, const QString& about) const {
        // The position counts from 1. document() cuts the description at " : " to log the place
        // without the text.
        throw JsonFailure(code, QStringLiteral("char %1 : %2").arg(pos_ + 1).arg(about));
    }
    [[noreturn]] void fail(int code) const { fail(code, s_.mid(pos_)); }

    static int hexDigit(QChar h) {
        const char16_t c = h.unicode();
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    static bool white(QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    }
    void skipWhiteSpace() {
        while (inside() && white(at())) ++pos_;
    }

    void enter() {
        // Each opening bracket counts one level and object() or array() gives it back on closing,
        // so 200 levels pass and the 201st fails.
        if (++depth_ > kJsonMaxDepth) fail(kObjectError + 1, QStringLiteral("nested too deep"));
    }

    JsonValue value() {
        skipWhiteSpace();
        // At the end of the text number() is called for its failure; it does not return from here.
        if (!inside()) return number();
        const QChar c = at();
        if (c == QLatin1Char('{')) return object();
        if (c == QLatin1Char('[')) return array();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) return JsonValue::text(string());
        if (c == QLatin1Char('t') || c == QLatin1Char('f')) return boolean();
        if (c == QLatin1Char('n')) return nullValue();
        return number();
    }

    JsonValue object() {
        skipWhiteSpace();
        if (!inside() || at() != QLatin1Char('{')) fail(kObjectError + 2);
        ++pos_;
        enter();
        JsonValue out = JsonValue::object();
        for (;;) {
            skipWhiteSpace();
            if (!inside()) fail(kObjectError + 2, QStringLiteral("text ends inside an object"));
            if (at() == QLatin1Char('}')) {
                ++pos_;
                --depth_;
                return out;
            }
            if (at() == QLatin1Char(',')) {
                ++pos_;
                skipWhiteSpace();
            }
            const QString k = key();
            // value() has read the member before addMember runs; a key met twice in one object
            // fails the whole parse.
            if (!out.addMember(k, value())) fail(kObjectError + 7, k);
        }
    }

    JsonValue array() {
        skipWhiteSpace();
        if (!inside() || at() != QLatin1Char('[')) fail(kObjectError + 3);
        ++pos_;
        enter();
        JsonValue out = JsonValue::array();
        for (;;) {
            skipWhiteSpace();
            if (!inside()) fail(kObjectError + 3, QStringLiteral("text ends inside an array"));
            if (at() == QLatin1Char(']')) {
                ++pos_;
                --depth_;
                return out;
            }
            // At most one comma is skipped before a value, so [1 2] reads as two elements, while
            // [1,] and [1,,2] fail because value() finds no digit where the element should be.
            if (at() == QLatin1Char(',')) {
                ++pos_;
                skipWhiteSpace();
            }
            out.append(value());
        }
    }

    // The quote that opens the text, single or double, is the one that closes it; the other kind
    // is an ordinary character. If the text ends first, what was read is returned and the
    // enclosing object() or array() then fails.
    QString string() {
        skipWhiteSpace();
        const QChar quote = at();
        ++pos_;
        QString out;
        while (inside()) {
            const QChar c = at();
            if (c == QLatin1Char('\\')) {
                ++pos_;
                if (!inside()) break;
                const QChar e = at();
                switch (e.unicode()) {
                case '"':
                case '/':
                case '\\': out += e; ++pos_; break;
                case 'b': out += QChar(8); ++pos_; break;
                case 'f': out += QChar(12); ++pos_; break;
                case 'n': out += QStringLiteral("\r\n"); ++pos_; break;
                case 'r': out += QChar(13); ++pos_; break;
                case 't': out += QChar(9); ++pos_; break;
                case 'u': {
                    ++pos_;
                    // Four hex digits make one UTF-16 unit: 20AC gives 8364. A character beyond 16
                    // bits comes as two such escapes, whose units join up in the QString.
                    ushort code = 0;
                    for (qsizetype i = pos_; i < pos_ + 4 && i < n_; ++i) {
                        const int d = hexDigit(s_.at(i));
                        if (d < 0) break;
                        code = static_cast<ushort>(code * 16 + d);
                    }
                    out += QChar(code);
                    pos_ = std::min(pos_ + 4, n_);
                    break;
                }
                default: break;  // the character is read again as an ordinary one
                }
                continue;
            }
            ++pos_;
            if (c == quote) return out;
            out += c;
        }
        return out;
    }

    JsonValue number() {
        skipWhiteSpace();
        static const QString allowed = QStringLiteral("+-0123456789.eE");
        const qsizetype start = pos_;
        while (inside() && allowed.contains(at())) ++pos_;
        // A number is always inside an object or array here, so at least a closing bracket must
        // follow it; reaching the end means the text was cut short.
        if (!inside()) fail(kObjectError + 8, QStringLiteral("text ends inside a number"));
        static const QRegularExpression shape(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
        const QString digits = s_.mid(start, pos_ - start);
        bool ok = false;
        // The allowed characters alone would let "1-2" or an empty run through; the shape refuses
        // these and ok stays false. A value too large for a double is refused as well.
        const double d = shape.match(digits).hasMatch() ? digits.toDouble(&ok) : 0;
        if (!ok || !std::isfinite(d)) fail(kObjectError + 9, digits);
        return JsonValue::number(d);
    }

    JsonValue boolean() {
        if (QStringView(s_).mid(pos_, 4) == QLatin1String("true")) {
            pos_ += 4;
            return JsonValue::boolean(true);
        }
        if (QStringView(s_).mid(pos_, 5) == QLatin1String("false")) {
            pos_ += 5;
            return JsonValue::boolean(false);
        }
        fail(kObjectError + 4);
    }

    JsonValue nullValue() {
        if (QStringView(s_).mid(pos_, 4) == QLatin1String("null")) {
            pos_ += 4;
            return JsonValue::null();
        }
        fail(kObjectError + 5);
    }

    // A quote of the other kind inside a quoted key is an ordinary key character.
    QString key() {
        skipWhiteSpace();
        bool inDouble = false;
        bool inSingle = false;
        QString out;
        while (inside()) {
            const QChar c = at();
            const bool closes = (c == QLatin1Char('"') && !inSingle) || (c == QLatin1Char('\'') && !inDouble);
            if (closes) {
                bool& flag = c == QLatin1Char('"') ? inDouble : inSingle;
                flag = !flag;
                ++pos_;
                // A closing quote must be followed by the colon, which the loop then meets outside
                // quotes and returns on. Inside quotes a colon is part of the key.
                if (!flag) {
                    skipWhiteSpace();
                    if (!inside() || at() != QLatin1Char(':')) fail(kObjectError + 6, out);
                }
                continue;
            }
            ++pos_;
            if (c == QLatin1Char(':') && !inDouble && !inSingle) return out;
            // White space is left out of a key even between quotes, so "a b" is stored, and has to
            // be looked up, as "ab".
            if (white(c)) continue;
            out += c;
        }
        return out;
    }
};

} // namespace

std::optional<JsonValue> ParseJson(const QString& text) {
    Reader r(text);
    return r.document();
}

} // namespace vantrel
