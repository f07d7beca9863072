/*
 * Evaluates a calculator expression in a Basic-like script language and returns the result, or the
 * error message, as text. calculate runs three stages: Lexer turns the characters into tokens,
 * Parser builds a tree of Nodes by operator precedence, and evaluate walks that tree from the
 * leaves up. Each Value carries a kind beside its number, and the kind decides how it combines,
 * widens and prints. Mistakes found at any stage are thrown as ScriptError and caught in
 * calculate. No state but constant tables outlives a call.
 */
#include "app/CalculatorEval.h"

#include "platform/Errors.h"

#include <QRegularExpression>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vantrel {

namespace calcexpr {

// A type of its own, so that calculate catches the failures of an expression and lets other errors
// pass.
class ScriptError : public Error {
public:
    using Error::Error;
};

// The language's words for its failures; a failure inside a function names the function.
[[noreturn]] void fail(int number, const char* text, const QString& where = {}) {
    // With a place given the text reads, for example, Overflow: 'Exp'.
    QString t = QString::fromLatin1(text);
    if (!where.isEmpty()) t += QStringLiteral(": '") + where + QLatin1Char('\'');
    throw ScriptError(number, t);
}
[[noreturn]] void syntaxError() { fail(1002, "Syntax error"); }
[[noreturn]] void overflow(const QString& where = {}) { fail(6, "Overflow", where); }
[[noreturn]] void invalidCall(const QString& where) { fail(5, "Invalid procedure call or argument", where); }
[[noreturn]] void nullUsed(const QString& where = {}) { fail(94, "Invalid use of Null", where); }

// ---- Values -------------------------------------------------------------------------------------

enum class Kind { Empty, Null, Boolean, Byte, Integer, Long, Single, Double, String };

// n counts for the numeric kinds and Boolean, s for String, and the unused member stays at its
// default. compare leans on that: an Empty has an empty s.
struct Value {
    Kind kind = Kind::Empty;
    double n = 0;  // every number; True is -1; a Single holds its float's value
    QString s;
};

// Stores n unchecked, so the caller must have made sure that it fits the kind.
Value number(Kind k, double n) { return Value{k, n, {}}; }
Value text(const QString& s) { return Value{Kind::String, 0, s}; }
Value boolean(bool b) { return Value{Kind::Boolean, b ? -1.0 : 0.0, {}}; }
Value null() { return Value{Kind::Null, 0, {}}; }

// A text read as a number, the way the language reads "  2.5e3 ": spaces around, a sign, a point,
// an exponent. Anything else is no number.
std::optional<double> numberInText(const QString& t) {
    // 2.5e3, .5, 5. and -7 match; an empty text, 1e, 1,000 and &HFF do not.
    static const QRegularExpression form(QStringLiteral("^\\s*[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?\\s*$"));
    if (!form.match(t).hasMatch()) return std::nullopt;
    // The form is known to be good here, so what can still go wrong is size: 1e999 becomes
    // infinite and overflows.
    const double v = t.trimmed().toDouble();
    if (!std::isfinite(v)) overflow();
    return v;
}

// Reached only for a String, so v.s is the text that would not read as a number. Without a
// function name the message quotes that text.
[[noreturn]] void mismatch(const Value& v, const QString& where) {
    if (!where.isEmpty()) fail(13, "Type mismatch", where);
    throw ScriptError(13, QStringLiteral("Type mismatch: '[string: \"%1\"]'").arg(v.s));
}

// The number an operand stands for: Empty is 0, a text is read as a Double.
double numberOf(const Value& v, const QString& where = {}) {
    switch (v.kind) {
    case Kind::Empty: return 0;
    // nullUsed and mismatch do not return, so no case runs on into the next.
    case Kind::Null: nullUsed(where);
    case Kind::String:
        if (const auto d = numberInText(v.s)) return *d;
        mismatch(v, where);
    default: return v.n;
    }
}

// The widening order of numbers: Byte < Integer < Long < Single < Double. Empty and Boolean count as
// Integer, a text as the Double it is read as.
enum Rank { RByte, RInteger, RLong, RSingle, RDouble };
// Indexed by Rank, so the two lists must keep the same order.
constexpr Kind kRankKind[] = {Kind::Byte, Kind::Integer, Kind::Long, Kind::Single, Kind::Double};

// A text lands in the default, so "2" * 3 is a Double. Null would land there too, but callers deal
// with it first.
Rank rankOf(const Value& v) {
    switch (v.kind) {
    case Kind::Byte: return RByte;
    case Kind::Empty:
    case Kind::Boolean:
    case Kind::Integer: return RInteger;
    case Kind::Long: return RLong;
    case Kind::Single: return RSingle;
    default: return RDouble;
    }
}

// The bounds are inclusive. For a Single the test is whether the float stays finite, not whether
// it is exact.
bool fits(Rank r, double v) {
    switch (r) {
    case RByte: return v >= 0 && v <= 255;
    case RInteger: return v >= -32768 && v <= 32767;
    case RLong: return v >= INT32_MIN && v <= INT32_MAX;
    case RSingle: return std::isfinite(static_cast<float>(v));
    case RDouble: return std::isfinite(v);
    }
    return false;
}

// A result too wide for its kind moves up a kind, as the language's values do (a whole number past
// a Long becomes a Double); past Double it fails.
Value widened(Rank r, double v) {
    // Takes the first kind from r upward that holds v: 32767 + 1 leaves Integer and becomes a
    // Long, and 3 - 5 of two Bytes becomes an Integer.
    for (int k = r; k <= RDouble; ++k) {
        // Single is passed over unless the work started there, since a float cannot keep every
        // digit of a large whole number.
        if ((k == RSingle && r != RSingle) || !fits(Rank(k), v)) continue;
        if (v == 0) v = 0;  // no negative zero
        // A Single is cut to float precision here, so n holds no more than its kind can.
        return number(kRankKind[k], k == RSingle ? double(static_cast<float>(v)) : v);
    }
    // Infinity and NaN fit no rank and end up here.
    overflow();
}

// ---- Text of a value ----------------------------------------------------------------------------

QString numberText(double v, int digits) {
    if (v == 0) return QStringLiteral("0");
    // Format g drops trailing zeros and turns to an exponent for very large or small values: with
    // 15 digits 0.1 + 0.2 prints as 0.3 and 1e20 as 1E+20.
    QString t = QString::number(v, 'g', digits);
    t.replace(QLatin1Char('e'), QLatin1Char('E'));
    return t;
}

// An Empty prints as nothing, while a Null fails, so an expression that ends in Null shows an
// error text.
QString textOf(const Value& v, const QString& where = {}) {
    switch (v.kind) {
    case Kind::Empty: return {};
    case Kind::Null: nullUsed(where);
    case Kind::Boolean: return v.n != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Byte:
    case Kind::Integer:
    // The cast keeps all digits: QString::number of the double 1234567 would give 1.23457e+06.
    case Kind::Long: return QString::number(static_cast<qint64>(v.n));
    // Seven digits suit a float, so CSng(0.1) prints 0.1 and not the longer double behind it.
    case Kind::Single: return numberText(v.n, 7);
    case Kind::Double: return numberText(v.n, 15);
    case Kind::String: return v.s;
    }
    return {};
}

// ---- Operators ----------------------------------------------------------------------------------

enum class Op { Imp, Eqv, Xor, Or, And, Not, Eq, Ne, Lt, Gt, Le, Ge, Concat, Add, Sub, Mod, IntDiv, Mul, Div, Neg, Plus, Pow };

// Serves +, - and *. A Null on either side makes the result Null. Texts are joined only by +; "2"
// * "3" reads both as numbers and gives 6.
Value arithmetic(Op op, const Value& a, const Value& b) {
    if (a.kind == Kind::Null || b.kind == Kind::Null) return null();
    if (op == Op::Add) {
        // + joins two texts, and Empty added to anything leaves it as it is.
        if (a.kind == Kind::Empty && b.kind == Kind::Empty) return number(Kind::Integer, 0);
        if (a.kind == Kind::Empty) return b;
        if (b.kind == Kind::Empty) return a;
        // A text beside a number is added, not joined: "2" + 3 is 5, and "a" + 3 a type mismatch.
        if (a.kind == Kind::String && b.kind == Kind::String) return text(a.s + b.s);
    }
    const Rank ra = rankOf(a), rb = rankOf(b);
    // A Single with a Long needs a Double to hold every result.
    const Rank r = (ra == RSingle && rb == RLong) || (ra == RLong && rb == RSingle) ? RDouble : std::max(ra, rb);
    // The kind is picked before the result is known: 200 * 200 starts as Integer, 40000 does not
    // fit, and widened makes it a Long.
    const double x = numberOf(a), y = numberOf(b);
    return widened(r, op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y);
}

Value divide(const Value& a, const Value& b) {
    if (a.kind == Kind::Null || b.kind == Kind::Null) return null();
    const double x = numberOf(a), y = numberOf(b);
    if (y == 0) {
        // 0 / 0 is reported as Overflow, any other number over zero as Division by zero.
        if (x == 0) overflow();
        fail(11, "Division by zero");
    }
    const Rank ra = rankOf(a), rb = rankOf(b);
    // A Single comes out only when one side is Single and the other is Single, Integer or Byte.
    // Everything else divides as Double, so 6 / 2 prints 3 but is a Double.
    const bool single = (ra == RSingle || rb == RSingle) && ra != RLong && rb != RLong && ra != RDouble && rb != RDouble;
    return widened(single ? RSingle : RDouble, x / y);
}

Value power(const Value& a, const Value& b) {
    if (a.kind == Kind::Null || b.kind == Kind::Null) return null();
    const double x = numberOf(a), y = numberOf(b);
    // Both cases are caught before std::pow, whose infinity or NaN would end as an Overflow
    // instead: (-8)^(1/3) is refused, (-8)^3 is -512.
    if (x == 0 && y < 0) fail(11, "Division by zero");
    if (x < 0 && y != std::trunc(y)) invalidCall({});
    return widened(RDouble, std::pow(x, y));
}

// An operand of \, Mod, Hex and the logical operators: rounded to a whole number, halves to even,
// that a Long holds.
qint32 wholeOf(const Value& v, const QString& where = {}) {
    // nearbyint follows the rounding mode in force, by default halves to even: 2.5 gives 2 and 3.5
    // gives 4. The range is tested on the rounded value, so 2147483647.4 still passes.
    const double r = std::nearbyint(numberOf(v, where));
    if (!fits(RLong, r)) overflow(where);
    return static_cast<qint32>(r);
}

// The kind of a whole-number result: Byte of two Bytes, Integer of Integers, else Long.
Rank wholeRank(const Value& a, const Value& b) {
    // A Byte with an Integer gives an Integer; Single, Double and text operands come down to Long.
    const Rank r = std::max(rankOf(a), rankOf(b));
    return r <= RInteger ? r : RLong;
}

Value wholeDivision(Op op, const Value& a, const Value& b) {
    if (a.kind == Kind::Null || b.kind == Kind::Null) return null();
    const qint64 x = wholeOf(a), y = wholeOf(b);
    if (y == 0) fail(11, "Division by zero");
    return widened(wholeRank(a, b), double(op == Op::Mod ? x % y : x / y));
}

Value negate(const Value& v) {
    switch (v.kind) {
    case Kind::Null: return v;
    case Kind::Empty: return number(Kind::Integer, 0);
    case Kind::Boolean:
    // These are negated as Integers: -True is 1, and a Byte 5 becomes the Integer -5.
    case Kind::Byte: return widened(RInteger, -v.n);
    // The lowest value of a kind has no positive partner, so negating the Integer -32768 moves up
    // to the Long 32768.
    default: return widened(rankOf(v), -numberOf(v));
    }
}

Value compare(Op op, const Value& a, const Value& b) {
    if (a.kind == Kind::Null || b.kind == Kind::Null) return null();
    // Empty counts as text beside a text or another Empty, so Empty = "" is True. Beside a number
    // it is 0, so Empty = 0 is True as well.
    auto textual = [](const Value& v) { return v.kind == Kind::String || v.kind == Kind::Empty; };
    int c = 0;
    if (textual(a) && textual(b)) {
        // Texts compare by character code, capitals before small letters.
        c = QString::compare(a.s, b.s, Qt::CaseSensitive);
    } else {
        const double x = numberOf(a), y = numberOf(b);
        // A text beside a number is read as a number: "10" > 9 is True, while "10" > "9" compares
        // characters and is False.
        c = x < y ? -1 : x > y ? 1 : 0;
    }
    switch (op) {
    case Op::Eq: return boolean(c == 0);
    case Op::Ne: return boolean(c != 0);
    case Op::Lt: return boolean(c < 0);
    case Op::Gt: return boolean(c > 0);
    case Op::Le: return boolean(c <= 0);
    default: return boolean(c >= 0);
    }
}

// A single Null joins as an empty text; only two of them give Null. Other values go through
// textOf, so 1 & 2 is the text 12.
Value concat(const Value& a, const Value& b) {
    if (a.kind == Kind::Null && b.kind == Kind::Null) return null();
    auto part = [](const Value& v) { return v.kind == Kind::Null ? QString() : textOf(v); };
    return text(part(a) + part(b));
}

// Truth values arrive as -1 and 0, all bits set or none, so the bitwise operators serve them too
// and give -1 or 0 again.
template <class T>
T logic(Op op, T x, T y) {
    switch (op) {
    case Op::And: return x & y;
    case Op::Or: return x | y;
    case Op::Xor: return x ^ y;
    case Op::Eqv: return ~(x ^ y);
    default: return ~x | y;  // Imp
    }
}

// The bits of a whole-number result kept as its kind holds them.
Value bitsOf(Rank r, qint32 bits) {
    // The mask cuts off the sign bits that ~ sets above the low eight: Not on a Byte 5 gives 250.
    if (r == RByte) return number(Kind::Byte, bits & 0xFF);
    if (r == RInteger) return number(Kind::Integer, static_cast<qint16>(bits));
    return number(Kind::Long, bits);
}

// Settles two Nulls first, then a single one, then two known sides. 5 And 3 works on bits and
// gives 1, while True And False stays a Boolean.
Value logical(Op op, const Value& a, const Value& b) {
    const bool aNull = a.kind == Kind::Null, bNull = b.kind == Kind::Null;
    if (aNull && bNull) return null();
    // Two truth values (Null standing for "unknown") give a truth value; anything else works bit by bit.
    const bool truths = (a.kind == Kind::Boolean || aNull) && (b.kind == Kind::Boolean || bNull);
    const Value& known = aNull ? b : a;
    // A Null side borrows the kind of the other side, so it does not widen the result.
    const Rank r = truths ? RInteger : wholeRank(aNull ? b : a, bNull ? a : b);
    // The pattern with every bit set: 255 for a Byte, -1 for the signed kinds and for True.
    const qint32 all = r == RByte ? 0xFF : -1;
    auto result = [&](qint32 bits) { return truths ? boolean(bits != 0) : bitsOf(r, bits); };
    if (aNull || bNull) {
        // Unknown bits decide nothing unless the known side decides the result alone.
        const qint32 k = truths ? qint32(known.n) : wholeOf(known);
        // False And Null is False and True Or Null is True, whatever the Null stands for; True And
        // Null stays Null.
        if (op == Op::And && k == 0) return result(0);
        if (op == Op::Or && k == all) return result(all);
        // a Imp b is (Not a) Or b, so a right side with all bits set or a left side of zero
        // settles it.
        if (op == Op::Imp && ((aNull && k == all) || (bNull && k == 0))) return result(all);
        return null();
    }
    if (truths) return boolean(logic<qint32>(op, qint32(a.n), qint32(b.n)) != 0);
    return bitsOf(r, logic<qint32>(op, wholeOf(a), wholeOf(b)));
}

// Null stays Null, a Boolean is flipped as a truth value, and a number is flipped bit by bit, so
// Not 5 is -6.
Value logicalNot(const Value& v) {
    if (v.kind == Kind::Null) return v;
    if (v.kind == Kind::Boolean) return boolean(v.n == 0);
    return bitsOf(wholeRank(v, v), ~wholeOf(v));
}

// ---- Functions ----------------------------------------------------------------------------------

using Args = std::vector<Value>;

// One row of kFunctions. Both counts are inclusive and evaluate checks them before the call, so
// call may index args up to minArgs untested. name is passed as the user typed it, for error
// texts.
struct Function {
    const char* name;
    int minArgs;
    int maxArgs;
    Value (*call)(const Args& args, const QString& name);
};

double argument(const Value& v, const QString& fn) { return numberOf(v, fn); }

// Catches infinity and NaN before widened does, so that the Overflow names the function, as for
// Exp(1000).
Value mathResult(double r, const QString& fn) {
    if (!std::isfinite(r)) overflow(fn);
    return widened(RDouble, r);
}

// Abs, Int, Fix and Round keep the kind of their argument (a text gives a Double).
Value keepingKind(const Value& v, double r) { return widened(rankOf(v), r); }

// Halves go to even, so Round(2.5) is 2. With places the value is scaled up, rounded and scaled
// back: Round(3.14159, 2) passes through 314.159 and 314 to 3.14. A Null value is returned before
// places is looked at.
Value roundTo(const Args& a, const QString& fn) {
    const Value& v = a[0];
    if (v.kind == Kind::Null) return v;
    const qint32 places = a.size() > 1 ? wholeOf(a[1], fn) : 0;
    if (places < 0) invalidCall(fn);
    const double x = argument(v, fn);
    double r = std::nearbyint(x);
    if (places > 0) {
        const double scale = std::pow(10.0, places);
        const double scaled = x * scale;
        // Beyond the digits a Double carries there is nothing left to round.
        r = std::isfinite(scaled) && std::fabs(scaled) < 4503599627370496.0 ? std::nearbyint(scaled) / scale : x;
    }
    return keepingKind(v, r);
}

// Hex(255) is FF. Hex(-1) is FFFF because -1 is an Integer, while the Double in Hex(-1.0) gives
// FFFFFFFF.
Value radixText(const Value& v, const QString& fn, int base) {
    if (v.kind == Kind::Null) return v;
    const qint32 w = wholeOf(v, fn);
    // A negative Integer shows its 16 bits, anything wider its 32.
    const quint32 bits = wholeRank(v, v) <= RInteger ? quint16(w) : quint32(w);
    return text(QString::number(bits, base).toUpper());
}

// Rounds first and tests the range after, so CByte(255.4) is 255 and CByte(255.5) overflows.
Value wholeConversion(const Value& v, const QString& fn, Rank r) {
    const double x = std::nearbyint(argument(v, fn));
    if (!fits(r, x)) overflow(fn);
    // x == 0 also matches the negative zero that rounding -0.4 gives, and replaces it by a plain
    // one.
    return number(kRankKind[r], x == 0 ? 0 : x);
}

// Capitals and outer spaces do not matter for the two words. Other texts must read as a number:
// CBool("0") is False, CBool("yes") a type mismatch.
Value toBoolean(const Value& v, const QString& fn) {
    if (v.kind == Kind::String) {
        const QString t = v.s.trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return boolean(true);
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return boolean(false);
    }
    return boolean(argument(v, fn) != 0);
}

// Abs, Fix, Int, Round, Hex and Oct pass a Null value through; the others meet it in numberOf or
// textOf and fail. A new function needs only a row here, since functionNamed searches the table.
const Function kFunctions[] = {
    {"Abs", 1, 1, [](const Args& a, const QString& fn) { return a[0].kind == Kind::Null ? a[0] : keepingKind(a[0], std::fabs(argument(a[0], fn))); }},
    {"Atn", 1, 1, [](const Args& a, const QString& fn) { return mathResult(std::atan(argument(a[0], fn)), fn); }},
    {"Cos", 1, 1, [](const Args& a, const QString& fn) { return mathResult(std::cos(argument(a[0], fn)), fn); }},
    {"Sin", 1, 1, [](const Args& a, const QString& fn) { return mathResult(std::sin(argument(a[0], fn)), fn); }},
    {"Tan", 1, 1, [](const Args& a, const QString& fn) { return mathResult(std::tan(argument(a[0], fn)), fn); }},
    {"Exp", 1, 1, [](const Args& a, const QString& fn) { return mathResult(std::exp(argument(a[0], fn)), fn); }},
    {"Log", 1, 1,
     [](const Args& a, const QString& fn) {
         const double x = argument(a[0], fn);
         // Tested before std::log, which gives minus infinity for 0 and NaN below it.
         if (x <= 0) invalidCall(fn);
         return mathResult(std::log(x), fn);
     }},
    {"Sqr", 1, 1,
     [](const Args& a, const QString& fn) {
         const double x = argument(a[0], fn);
         if (x < 0) invalidCall(fn);
         return mathResult(std::sqrt(x), fn);
     }},
    {"Fix", 1, 1, [](const Args& a, const QString& fn) { return a[0].kind == Kind::Null ? a[0] : keepingKind(a[0], std::trunc(argument(a[0], fn))); }},
    {"Int", 1, 1, [](const Args& a, const QString& fn) { return a[0].kind == Kind::Null ? a[0] : keepingKind(a[0], std::floor(argument(a[0], fn))); }},
    {"Round", 1, 2, roundTo},
    {"Sgn", 1, 1,
     [](const Args& a, const QString& fn) {
         const double x = argument(a[0], fn);
         return number(Kind::Integer, x < 0 ? -1 : x > 0 ? 1 : 0);
     }},
    {"Hex", 1, 1, [](const Args& a, const QString& fn) { return radixText(a[0], fn, 16); }},
    {"Oct", 1, 1, [](const Args& a, const QString& fn) { return radixText(a[0], fn, 8); }},
    {"CByte", 1, 1, [](const Args& a, const QString& fn) { return wholeConversion(a[0], fn, RByte); }},
    {"CInt", 1, 1, [](const Args& a, const QString& fn) { return wholeConversion(a[0], fn, RInteger); }},
    {"CLng", 1, 1, [](const Args& a, const QString& fn) { return wholeConversion(a[0], fn, RLong); }},
    {"CSng", 1, 1,
     [](const Args& a, const QString& fn) {
         const double x = argument(a[0], fn);
         // Needed because widened would move a value too large for a float on to a Double instead
         // of failing.
         if (!fits(RSingle, x)) overflow(fn);
         return widened(RSingle, x);
     }},
    {"CDbl", 1, 1, [](const Args& a, const QString& fn) { return widened(RDouble, argument(a[0], fn)); }},
    {"CBool", 1, 1, [](const Args& a, const QString& fn) { return toBoolean(a[0], fn); }},
    {"CStr", 1, 1, [](const Args& a, const QString& fn) { return text(textOf(a[0], fn)); }},
};

// nullptr means no such function, which evaluate takes as a type mismatch for a call and as an
// Empty variable for a bare name.
const Function* functionNamed(const QString& name) {
    for (const Function& f : kFunctions)
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

// ---- Reading the text ---------------------------------------------------------------------------

enum class Tok { Literal, Name, Symbol, End };

// text is set for Name and Symbol, value for Literal; a default token is the End mark.
struct Token {
    Tok kind = Tok::End;
    QString text;
    Value value;
};

bool isWord(const Token& t, const char* word) {
    return t.kind == Tok::Name && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// These words cannot stand as an operand: primary refuses them as names, and endsOperand uses them
// to tell what a following & means.
bool isOperatorWord(const Token& t) {
    for (const char* w : {"Mod", "And", "Or", "Not", "Xor", "Eqv", "Imp", "Is"})
        if (isWord(t, w)) return true;
    return false;
}

// ASCII only, unlike QChar::isLetter, so an accented letter reaches symbol() and fails as an
// invalid character.
bool isAsciiLetter(QChar c) { return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')); }
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// A whole-number literal is an Integer when it fits, else a Long, else a Double.
Value wholeLiteral(double v) {
    // 32767 is an Integer, 32768 a Long and 2147483648 a Double. A literal does not start as a
    // Byte.
    for (Rank r : {RInteger, RLong})
        if (fits(r, v)) return number(kRankKind[r], v);
    return number(Kind::Double, v);
}

// Walks the text once with i_, each reading helper leaving it just past what it took. The text is
// held by reference and must outlive the lexer; i_ is not reset, so tokens is good for one call.
class Lexer {
public:
    explicit Lexer(const QString& s) : s_(s) {}

    // The list ends with an End token, which Parser relies on to look at the next token without
    // testing the length.
    std::vector<Token> tokens() {
        std::vector<Token> out;
        while (i_ < s_.size()) {
            const QChar c = s_.at(i_);
            if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
                ++i_;
            } else if (c == QLatin1Char('\'')) {
                break;  // the rest is a comment
            } else if (isAsciiDigit(c) || (c == QLatin1Char('.') && isAsciiDigit(at(i_ + 1)))) {
                out.push_back(numberLiteral());
            } else if (c == QLatin1Char('"')) {
                out.push_back(textLiteral());
            } else if (isAsciiLetter(c)) {
                const qsizetype start = i_;
                while (isAsciiLetter(at(i_)) || isAsciiDigit(at(i_)) || at(i_) == QLatin1Char('_')) ++i_;
                out.push_back(Token{Tok::Name, s_.mid(start, i_ - start), {}});
            } else if (c == QLatin1Char('&') && !endsOperand(out) && radixLiteralFollows()) {
                out.push_back(radixLiteral());
            } else {
                out.push_back(symbol());
            }
        }
        out.push_back(Token{});
        return out;
    }

private:
    const QString& s_;
    qsizetype i_ = 0;

    // Past the end this gives a null QChar, which matches no letter, digit or sign, so the
    // scanning loops stop there by themselves.
    QChar at(qsizetype i) const { return i < s_.size() ? s_.at(i) : QChar(); }

    // After a literal, a plain name or a closing bracket an & joins texts, so 1 &HF is read as 1,
    // & and the name HF. At the start, after Mod or after an opening bracket, &HF is the number
    // 15.
    static bool endsOperand(const std::vector<Token>& out) {
        if (out.empty()) return false;
        const Token& t = out.back();
        return t.kind == Tok::Literal || (t.kind == Tok::Name && !isOperatorWord(t)) || (t.kind == Tok::Symbol && t.text == QLatin1String(")"));
    }

    // A point or an exponent makes the literal a Double, even in 5. or 1e2; otherwise wholeLiteral
    // picks the kind.
    Token numberLiteral() {
        const qsizetype start = i_;
        bool whole = true;
        while (isAsciiDigit(at(i_))) ++i_;
        if (at(i_) == QLatin1Char('.')) {
            whole = false;
            ++i_;
            while (isAsciiDigit(at(i_))) ++i_;
        }
        if (at(i_) == QLatin1Char('e') || at(i_) == QLatin1Char('E')) {
            // j looks ahead and i_ follows only when digits are found, so in 2e the number is 2
            // and the e becomes a name.
            qsizetype j = i_ + 1;
            if (at(j) == QLatin1Char('+') || at(j) == QLatin1Char('-')) ++j;
            if (isAsciiDigit(at(j))) {
                while (isAsciiDigit(at(j))) ++j;
                i_ = j;
                whole = false;
            }
        }
        const double v = s_.mid(start, i_ - start).toDouble();
        if (!std::isfinite(v)) overflow();
        return Token{Tok::Literal, {}, whole ? wholeLiteral(v) : number(Kind::Double, v)};
    }

    Token textLiteral() {
        QString t;
        // Starts behind the opening quote. A doubled quote stands for one, so "a""b" holds a"b,
        // and a single one ends the text.
        for (++i_;; ++i_) {
            if (i_ >= s_.size()) fail(1033, "Unterminated string constant");
            if (s_.at(i_) != QLatin1Char('"')) {
                t += s_.at(i_);
            } else if (at(i_ + 1) == QLatin1Char('"')) {
                t += QLatin1Char('"');
                ++i_;
            } else {
                ++i_;
                return Token{Tok::Literal, {}, text(t)};
            }
        }
    }

    // Returns the base and sets j to the first digit without moving i_: 16 after &H, 8 after &O or
    // a bare &.
    int radixAt(qsizetype& j) const {
        const QChar m = at(i_ + 1).toUpper();
        j = i_ + (m == QLatin1Char('H') || m == QLatin1Char('O') ? 2 : 1);
        return m == QLatin1Char('H') ? 16 : 8;
    }
    // -1 means no digit of this base, so an 8 ends an octal number. 99 stands for other
    // characters, being above both bases.
    static int digitValue(QChar c, int base) {
        const int d = isAsciiDigit(c) ? c.unicode() - '0' : isAsciiLetter(c) ? c.toUpper().unicode() - 'A' + 10 : 99;
        return d < base ? d : -1;
    }
    bool radixLiteralFollows() const {
        qsizetype j = 0;
        const int base = radixAt(j);
        return digitValue(at(j), base) >= 0;
    }
    // &HFF, &O17 or &17: up to four hex digits' worth is an Integer, up to eight a Long, both as
    // their bits read signed (&HFFFF is -1).
    Token radixLiteral() {
        qsizetype j = 0;
        const int base = radixAt(j);
        quint64 v = 0;
        for (; digitValue(at(j), base) >= 0; ++j) {
            v = v * quint64(base) + quint64(digitValue(at(j), base));
            // Tested after each digit, so v is at most 32 bits wide before the next step and the
            // 64-bit product cannot wrap.
            if (v > 0xFFFFFFFFull) overflow();
        }
        i_ = j;
        // The value decides, not the count of digits: &H0000FFFF is -1 just as &HFFFF is, and
        // &H10000 is the Long 65536.
        const Value value = v <= 0xFFFF ? number(Kind::Integer, qint16(quint16(v))) : number(Kind::Long, qint32(quint32(v)));
        return Token{Tok::Literal, {}, value};
    }

    Token symbol() {
        // Tried before single characters, or <= would come out as < and =.
        static const char* const twoChar[] = {"<>", "<=", ">="};
        for (const char* two : twoChar) {
            if (s_.mid(i_, 2) == QLatin1String(two)) {
                i_ += 2;
                return Token{Tok::Symbol, QString::fromLatin1(two), {}};
            }
        }
        const QChar c = s_.at(i_);
        if (!QStringLiteral("+-*/\\^&=<>(),").contains(c)) fail(1032, "Invalid character");
        ++i_;
        return Token{Tok::Symbol, QString(c), {}};
    }
};

// ---- The expression tree ------------------------------------------------------------------------

struct Node {
    enum class Kind { Literal, Name, Call, Unary, Binary } kind;
    Value value;    // Literal
    QString name;   // Name, Call
    Op op = Op::Add;
    // Operands or arguments in reading order, owned by this node.
    std::vector<std::unique_ptr<Node>> parts;
    // Levels from here down, 1 for a leaf; evaluate recurses this deep.
    int depth = 1;
};
using NodePtr = std::unique_ptr<Node>;

// Deeper than these the reading or the working out would run out of stack; the language says so in
// its own words.
constexpr int kMaxDepth = 5000;
// Bounds the brackets and prefix operators open at once while reading. kMaxDepth bounds the
// finished tree, which a long 1+1+1 deepens without any nesting.
constexpr int kMaxNesting = 500;

// The depth is taken from the parts before they are moved away. In 1+2+3 the leaves have depth 1,
// the first sum 2 and the second 3.
NodePtr makeNode(Node::Kind kind, Op op, std::vector<NodePtr> parts) {
    auto n = std::make_unique<Node>();
    n->kind = kind;
    n->op = op;
    for (const NodePtr& p : parts) n->depth = std::max(n->depth, p->depth + 1);
    if (n->depth > kMaxDepth) fail(28, "Out of stack space");
    n->parts = std::move(parts);
    return n;
}

// The parts are pushed one by one because an initializer list would have to copy the unique_ptrs.
NodePtr binary(Op op, NodePtr a, NodePtr b) {
    std::vector<NodePtr> parts;
    parts.push_back(std::move(a));
    parts.push_back(std::move(b));
    return makeNode(Node::Kind::Binary, op, std::move(parts));
}

NodePtr unary(Op op, NodePtr a) {
    std::vector<NodePtr> parts;
    parts.push_back(std::move(a));
    return makeNode(Node::Kind::Unary, op, std::move(parts));
}

// Reads the whole text into a tree first, so a mistake anywhere is reported before anything is worked out.
class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : t_(std::move(tokens)) {}

    // Starts at the loosest operator and then demands that nothing is left: 2 3 stops after the 2
    // and fails.
    NodePtr parse() {
        NodePtr n = implication();
        if (peek().kind != Tok::End) fail(1025, "Expected end of statement");
        return n;
    }

private:
    std::vector<Token> t_;
    size_t p_ = 0;
    int nesting_ = 0;

    // Needs no bounds test: the End token matches no word or symbol and is not stepped over.
    const Token& peek() const { return t_[p_]; }
    // Moves on only on a match, as takeSymbol does, so after a failed try the next alternative
    // sees the same token.
    bool takeWord(const char* w) {
        if (!isWord(peek(), w)) return false;
        ++p_;
        return true;
    }
    bool takeSymbol(const char* s) {
        if (peek().kind != Tok::Symbol || peek().text != QLatin1String(s)) return false;
        ++p_;
        return true;
    }
    void expectClose() {
        if (!takeSymbol(")")) fail(1006, "Expected ')'");
    }
    // Prefix operators and brackets nest by recursion: too deep a nesting is refused before it costs the stack.
    struct Nesting {
        // The parser's own counter, given back when the block is left, so that brackets side by
        // side, as in (1)+(2), do not add up.
        int& n;
        explicit Nesting(int& count) : n(count) {
            if (++n > kMaxNesting) fail(28, "Out of stack space");
        }
        ~Nesting() { --n; }
    };

    // Lowest binding first: Imp, Eqv, Xor, Or, And, Not, comparisons, &, + -, Mod, \, * /, signs, ^.
    template <class Next>
    NodePtr chain(Next next, std::initializer_list<std::pair<const char*, Op>> words) {
        // Each further operator takes the tree so far as its left side: 17 Mod 10 Mod 4 is (17 Mod
        // 10) Mod 4, which is 3. Reading both sides through next lets every tighter operator bind
        // first.
        NodePtr n = (this->*next)();
        for (;;) {
            bool found = false;
            for (const auto& [w, op] : words) {
                if (takeWord(w)) {
                    n = binary(op, std::move(n), (this->*next)());
                    found = true;
                    break;
                }
            }
            if (!found) return n;
        }
    }
    template <class Next>
    NodePtr symbols(Next next, std::initializer_list<std::pair<const char*, Op>> syms) {
        // The same loop as in chain, for signs instead of words: 10 - 4 - 3 is (10 - 4) - 3, which
        // is 3.
        NodePtr n = (this->*next)();
        for (;;) {
            bool found = false;
            for (const auto& [s, op] : syms) {
                if (takeSymbol(s)) {
                    n = binary(op, std::move(n), (this->*next)());
                    found = true;
                    break;
                }
            }
            if (!found) return n;
        }
    }

    // Each level from here on names the next tighter one, so this run of methods is the precedence
    // table: in 1 + 2 * 3 the * is read below the +, giving 7. A new operator goes in at its
    // level.
    NodePtr implication() { return chain(&Parser::equivalence, {{"Imp", Op::Imp}}); }
    NodePtr equivalence() { return chain(&Parser::exclusive, {{"Eqv", Op::Eqv}}); }
    NodePtr exclusive() { return chain(&Parser::disjunction, {{"Xor", Op::Xor}}); }
    NodePtr disjunction() { return chain(&Parser::conjunction, {{"Or", Op::Or}}); }
    NodePtr conjunction() { return chain(&Parser::negation, {{"And", Op::And}}); }
    // Looser than a comparison, so Not 1 = 2 is Not (1 = 2), which is True. The recursion allows
    // Not Not x.
    NodePtr negation() {
        if (!takeWord("Not")) return comparison();
        Nesting guard(nesting_);
        return unary(Op::Not, negation());
    }
    // Comparisons in a row run left to right: 3 > 2 > 1 compares True, which is -1, with 1 and
    // gives False.
    NodePtr comparison() {
        return symbols(&Parser::concatenation,
                       {{"=", Op::Eq}, {"<>", Op::Ne}, {"<=", Op::Le}, {">=", Op::Ge}, {"<", Op::Lt}, {">", Op::Gt}});
    }
    NodePtr concatenation() { return symbols(&Parser::additive, {{"&", Op::Concat}}); }
    NodePtr additive() { return symbols(&Parser::modulo, {{"+", Op::Add}, {"-", Op::Sub}}); }
    NodePtr modulo() { return chain(&Parser::intDivision, {{"Mod", Op::Mod}}); }
    NodePtr intDivision() { return symbols(&Parser::multiplicative, {{"\\", Op::IntDiv}}); }
    NodePtr multiplicative() { return symbols(&Parser::signed_, {{"*", Op::Mul}, {"/", Op::Div}}); }
    // A sign is looser than ^ but tighter than *, so -2^2 is -(2^2), which is -4.
    NodePtr signed_() {
        const bool minus = takeSymbol("-");
        if (!minus && !takeSymbol("+")) return exponentiation();
        Nesting guard(nesting_);
        return unary(minus ? Op::Neg : Op::Plus, signed_());
    }
    // Runs left to right, so 2^3^2 is 8^2, which is 64.
    NodePtr exponentiation() {
        NodePtr n = primary();
        while (takeSymbol("^")) {
            // The power may carry its own sign: 2^-1.
            const bool sign = peek().kind == Tok::Symbol && (peek().text == QLatin1String("-") || peek().text == QLatin1String("+"));
            // A signed power goes through signed_, which takes any further ^ with it: 2^-3^2 is
            // 2^(-(3^2)), not (2^-3)^2.
            n = binary(Op::Pow, std::move(n), sign ? signed_() : primary());
        }
        return n;
    }
    // Reads a literal, a bracketed expression, a constant word, a variable or a call. Brackets
    // leave no node behind; the grouping lives in the shape of the tree.
    NodePtr primary() {
        const Token& t = peek();
        if (t.kind == Tok::Literal) {
            ++p_;
            auto n = makeNode(Node::Kind::Literal, Op::Add, {});
            // t still refers to the same token after the step forward, as t_ itself does not
            // change.
            n->value = t.value;
            return n;
        }
        if (takeSymbol("(")) {
            Nesting guard(nesting_);
            NodePtr n = implication();
            expectClose();
            return n;
        }
        if (t.kind != Tok::Name || isOperatorWord(t)) syntaxError();
        const QString name = t.text;
        ++p_;
        // Comes before the test for a bracket, so True(1) reads True as a complete operand and
        // then fails at the bracket.
        for (const auto& [word, value] : {std::pair{"True", boolean(true)}, std::pair{"False", boolean(false)},
                                          std::pair{"Empty", Value{}}, std::pair{"Null", null()}}) {
            if (name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) {
                auto n = makeNode(Node::Kind::Literal, Op::Add, {});
                n->value = value;
                return n;
            }
        }
        std::vector<NodePtr> args;
        const bool call = takeSymbol("(");
        if (call) {
            Nesting guard(nesting_);
            // An empty pair of brackets is a call without arguments; after a comma an argument
            // must follow.
            if (!takeSymbol(")")) {
                do args.push_back(implication());
                while (takeSymbol(","));
                expectClose();
            }
        }
        // The kind records whether a bracket was there, since evaluate tells the two apart: for an
        // unknown x, x alone is Empty and x(1) a type mismatch.
        auto n = makeNode(call ? Node::Kind::Call : Node::Kind::Name, Op::Add, std::move(args));
        n->name = name;
        return n;
    }
};

// Both sides of an operator are worked out before it is applied, so there is no short cut: False
// And 1/0 still fails.
Value evaluate(const Node& n) {
    switch (n.kind) {
    case Node::Kind::Literal: return n.value;
    case Node::Kind::Name:
        // A function named without its arguments is a call with none.
        if (functionNamed(n.name)) fail(450, "Wrong number of arguments or invalid property assignment", n.name);
        // Names need no declaration: one never given a value is Empty.
        return Value{};
    case Node::Kind::Call: {
        const Function* f = functionNamed(n.name);
        // Name and count are checked before the arguments are worked out, so Foo(1/0) reports the
        // unknown name and not the division.
        if (!f) fail(13, "Type mismatch", n.name);
        const int count = int(n.parts.size());
        if (count < f->minArgs || count > f->maxArgs) fail(450, "Wrong number of arguments or invalid property assignment", n.name);
        Args args;
        for (const NodePtr& p : n.parts) args.push_back(evaluate(*p));
        return f->call(args, n.name);
    }
    case Node::Kind::Unary: {
        const Value v = evaluate(*n.parts[0]);
        if (n.op == Op::Not) return logicalNot(v);
        // A plus sign hands its operand on unchanged, so +"5" stays a text.
        return n.op == Op::Neg ? negate(v) : v;
    }
    case Node::Kind::Binary: break;
    }
    const Value a = evaluate(*n.parts[0]);
    const Value b = evaluate(*n.parts[1]);
    switch (n.op) {
    case Op::Add:
    case Op::Sub:
    case Op::Mul: return arithmetic(n.op, a, b);
    case Op::Div: return divide(a, b);
    case Op::Pow: return power(a, b);
    case Op::IntDiv:
    case Op::Mod: return wholeDivision(n.op, a, b);
    case Op::Concat: return concat(a, b);
    case Op::Eq:
    case Op::Ne:
    case Op::Lt:
    case Op::Gt:
    case Op::Le:
    case Op::Ge: return compare(n.op, a, b);
    // And, Or, Xor, Eqv and Imp are left for this case; the unary operators have returned above.
    default: return logical(n.op, a, b);
    }
}

} // namespace calcexpr

// An error text comes back in the same way as a result, so the caller cannot tell the two apart by
// type. Blank input gives Syntax error.
QString calculate(const QString& expression) {
    using namespace calcexpr;
    try {
        // expression outlives the Lexer that refers to it, and the tree holds its own values, so
        // the temporaries may go at the end of this statement.
        const NodePtr tree = Parser(Lexer(expression).tokens()).parse();
        return textOf(evaluate(*tree));
    } catch (const ScriptError& e) {
        return e.description();
    }
}

} // namespace vantrel
