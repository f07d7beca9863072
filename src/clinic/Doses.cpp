/*
 * Works out typed quantities in whole units of the last allowed decimal, so that no figure passes
 * through binary fractions until one final division by the scale. A text is cut into pieces, and
 * the order of their kinds is matched against the accepted ways of writing a quantity. A text that
 * fits none travels up as an empty optional, which only typedQuantity turns into words for the
 * desk. The total of a line is multiplied in integers too, within a range that is checked first.
 */
#include "clinic/Doses.h"

#include "common/Refused.h"

#include <cmath>
#include <vector>

namespace vantrel {

namespace {

struct DosePiece {
    enum Kind { Digits, Point, Slash, Blank, Sign } kind;
    QString digits;           // a run of digits, as ASCII
    qint64 num = 0, den = 1;  // a fraction sign
};

struct DoseFraction {
    qint64 num, den;
};

std::optional<DoseFraction> doseFractionSign(char32_t c) {
    switch (c) {
    case 0x00BC: return DoseFraction{1, 4};
    case 0x00BD: return DoseFraction{1, 2};
    case 0x00BE: return DoseFraction{3, 4};
    case 0x2150: return DoseFraction{1, 7};
    case 0x2151: return DoseFraction{1, 9};
    case 0x2152: return DoseFraction{1, 10};
    case 0x2153: return DoseFraction{1, 3};
    case 0x2154: return DoseFraction{2, 3};
    case 0x2155: return DoseFraction{1, 5};
    case 0x2156: return DoseFraction{2, 5};
    case 0x2157: return DoseFraction{3, 5};
    case 0x2158: return DoseFraction{4, 5};
    case 0x2159: return DoseFraction{1, 6};
    case 0x215A: return DoseFraction{5, 6};
    case 0x215B: return DoseFraction{1, 8};
    case 0x215C: return DoseFraction{3, 8};
    case 0x215D: return DoseFraction{5, 8};
    case 0x215E: return DoseFraction{7, 8};
    case 0x2189: return DoseFraction{0, 3};
    default: return std::nullopt;
    }
}

bool isPoint(char32_t c) { return c == U'.' || c == 0x066B || c == 0xFF0E; }
bool isSlash(char32_t c) { return c == U'/' || c == 0x2044 || c == 0x2215 || c == 0xFF0F; }

// The text as digits, points, slashes, blanks and fraction signs; nothing when it holds anything else.
std::optional<std::vector<DosePiece>> dosePieces(const QString& text) {
    std::vector<DosePiece> out;
    for (const char32_t c : text.trimmed().toUcs4()) {
        if (QChar::isDigit(c)) {
            if (out.empty() || out.back().kind != DosePiece::Digits) out.push_back({DosePiece::Digits});
            // Each digit is rewritten in ASCII because toLongLong, which reads the run later,
            // works in the C locale: "१२" becomes "12".
            out.back().digits += QChar(u'0' + QChar::digitValue(c));
        } else if (QChar::isSpace(c)) {
            if (out.empty() || out.back().kind != DosePiece::Blank) out.push_back({DosePiece::Blank});
        } else if (isPoint(c)) {
            out.push_back({DosePiece::Point});
        } else if (isSlash(c)) {
            out.push_back({DosePiece::Slash});
        } else if (const auto f = doseFractionSign(c)) {
            out.push_back({DosePiece::Sign, {}, f->num, f->den});
        } else {
            return std::nullopt;
        }
    }
    // Blanks around a slash say nothing: "1 / 2" is "1/2".
    std::vector<DosePiece> kept;
    for (size_t i = 0; i < out.size(); ++i) {
        const bool nextToSlash = (i > 0 && out[i - 1].kind == DosePiece::Slash) || (i + 1 < out.size() && out[i + 1].kind == DosePiece::Slash);
        // A blank between two runs of digits stays as a piece, so "1 1" matches no form and is
        // refused instead of being read as 11.
        if (out[i].kind == DosePiece::Blank && nextToSlash) continue;
        kept.push_back(out[i]);
    }
    return kept;
}

// What a kind of quantity holds: its decimals, and the digits of its whole part (so that every
// figure stays well inside 64 bits in units of its last decimal).
struct DoseLimits {
    int decimals;
    int wholeDigits;
    qint64 scale;
};
// The largest total, twelve nines and six decimals, is just under 10^18 units, and a signed 64-bit
// number holds about 9.2 x 10^18; work this out again before allowing more digits.
DoseLimits doseLimits(Quantity kind) { return kind == Quantity::Dose ? DoseLimits{3, 6, 1000} : DoseLimits{6, 12, 1000000}; }

// The length is checked before the conversion, which therefore can't overflow. Leading zeros
// count: "0000001" has seven digits and is refused as a dose.
std::optional<qint64> doseWhole(const DosePiece& p, const DoseLimits& l) {
    if (p.kind != DosePiece::Digits || p.digits.size() > l.wholeDigits) return std::nullopt;
    return p.digits.toLongLong();
}

// num/den in units of the last decimal, when those units hold it exactly.
std::optional<qint64> doseFractionUnits(qint64 num, qint64 den, const DoseLimits& l) {
    // Zero is ruled out first because a remainder by 0 is undefined. In thousandths 1/8 is 1000 /
    // 8 = 125, while 1/3 leaves a remainder of 1 and gives nothing rather than a rounded dose.
    if (den == 0 || (num * l.scale) % den != 0) return std::nullopt;
    return num * l.scale / den;
}

std::optional<qint64> doseUnits(const std::vector<DosePiece>& p, const DoseLimits& l) {
    using K = DosePiece::Kind;
    auto kinds = [&p](std::initializer_list<K> want) {
        if (p.size() != want.size()) return false;
        size_t i = 0;
        for (const K k : want)
            if (p[i++].kind != k) return false;
        return true;
    };
    if (p.empty()) return 0;
    if (kinds({K::Digits})) {
        const auto w = doseWhole(p[0], l);
        return w ? std::optional<qint64>(*w * l.scale) : std::nullopt;
    }
    // A decimal: "0.5", ".5", "5."; zeros after the last decimal it may hold say nothing.
    if (kinds({K::Digits, K::Point, K::Digits}) || kinds({K::Point, K::Digits}) || kinds({K::Digits, K::Point})) {
        const bool leading = p[0].kind == K::Digits;
        const auto w = leading ? doseWhole(p[0], l) : std::optional<qint64>(0);
        if (!w) return std::nullopt;
        QString decimals = p.back().kind == K::Digits ? p.back().digits : QString();
        while (decimals.endsWith(QLatin1Char('0'))) decimals.chop(1);
        // Too many decimals are refused, not rounded: as a dose "0.1250" is cut to "125" and
        // passes, "0.1234" does not.
        if (decimals.size() > l.decimals) return std::nullopt;
        qint64 part = decimals.isEmpty() ? 0 : decimals.toLongLong();
        // Brings the digits up to the last decimal place: ".05" as a dose reads as 5, has two
        // digits and is multiplied by 10 once, giving 50 thousandths.
        for (qsizetype i = decimals.size(); i < l.decimals; ++i) part *= 10;
        return *w * l.scale + part;
    }
    if (kinds({K::Digits, K::Slash, K::Digits})) {
        const auto n = doseWhole(p[0], l), d = doseWhole(p[2], l);
        return n && d ? doseFractionUnits(*n, *d, l) : std::nullopt;
    }
    // A whole number and a fraction smaller than one: "1 1/2".
    if (kinds({K::Digits, K::Blank, K::Digits, K::Slash, K::Digits})) {
        const auto w = doseWhole(p[0], l), n = doseWhole(p[2], l), d = doseWhole(p[4], l);
        // A zero denominator ends here too, as no numerator is below 0. "1 1/2" goes on to 1000 +
        // 500 = 1500 units, while "1 3/2" is refused although "3/2" alone is taken.
        if (!w || !n || !d || *n >= *d) return std::nullopt;
        const auto f = doseFractionUnits(*n, *d, l);
        return f ? std::optional<qint64>(*w * l.scale + *f) : std::nullopt;
    }
    if (kinds({K::Sign}) || kinds({K::Digits, K::Sign}) || kinds({K::Digits, K::Blank, K::Sign})) {
        const auto w = p.size() == 1 ? std::optional<qint64>(0) : doseWhole(p[0], l);
        const auto f = doseFractionUnits(p.back().num, p.back().den, l);
        return w && f ? std::optional<qint64>(*w * l.scale + *f) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<double> readQuantity(const QString& text, Quantity kind) {
    const auto p = dosePieces(text);
    if (!p) return std::nullopt;
    const DoseLimits l = doseLimits(kind);
    const auto u = doseUnits(*p, l);
    if (!u) return std::nullopt;
    return static_cast<double>(*u) / static_cast<double>(l.scale);
}

double typedQuantity(const QString& text, const QString& field, const QString& focus, Quantity kind) {
    if (const auto v = readQuantity(text, kind)) return *v;
    throw Refused(QStringLiteral("Enter Valid %1\r\nWrite it as 1, 0.5, 1/2, 1 1/2 or \u00BD, with %2 decimals at most")
                      .arg(field, kind == Quantity::Dose ? QStringLiteral("three") : QStringLiteral("six")),
                  {}, Refused::Information, focus);
}

double quantityTotal(double morning, double afternoon, double evening, double night, double days) {
    const double all[] = {morning, afternoon, evening, night, days};
    // Below a million each figure is at most 10^9 thousandths, so four doses times the days stay
    // within 4 x 10^18 and fit 64 bits. Anything larger, and NaN because the test is negated,
    // takes the plain floating-point product.
    for (const double x : all)
        if (!(std::fabs(x) < 1e6)) return (morning + afternoon + evening + night) * days;
    qint64 doses = 0;
    // Rounding is needed because x * 1000 can land just beside the whole number meant. 0.1 three
    // times a day for 3 days is 300 x 3000 = 900000 millionths, so 0.9.
    for (const double x : {morning, afternoon, evening, night}) doses += std::llround(x * 1000);
    const qint64 millionths = doses * std::llround(days * 1000);
    return static_cast<double>(millionths) / 1e6;
}

} // namespace vantrel
