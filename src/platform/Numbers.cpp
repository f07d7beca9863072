#include "platform/Numbers.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

namespace vantrel {

namespace {

// Val's reading of `text`: the text without its blanks, the number it begins with, and where in
// that text the number ends.
struct Leading {
    std::string compact;
    double value = 0;
    size_t end = 0;
};

Leading leadingNumber(const QString& text) {
    Leading r;
    std::string& s = r.compact;
    s.reserve(static_cast<size_t>(text.size()));
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            continue;
        s.push_back(c.unicode() < 128 ? static_cast<char>(c.unicode()) : '\x01');
    }
    size_t i = 0;
    if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
        const int base = (s[1] == 'H' || s[1] == 'h') ? 16 : 8;
        long long v = 0;
        for (i = 2; i < s.size(); ++i) {
            const char c = s[i];
            int d = -1;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
            if (d < 0 || d >= base) break;
            v = v * base + d;
        }
        r.value = static_cast<double>(v);
        r.end = i;
        return r;
    }
    std::string num;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) num.push_back(s[i++]);
    bool digits = false, point = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            num.push_back(c);
            digits = true;
        } else if (c == '.' && !point) {
            num.push_back(c);
            point = true;
        } else break;
    }
    if (!digits) return r;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        size_t j = i + 1;
        std::string exp = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp.push_back(s[j++]);
        const size_t start = j;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') exp.push_back(s[j++]);
        if (j > start) {
            num += exp;
            i = j;
        }
    }
    r.value = std::strtod(num.c_str(), nullptr);
    r.end = i;
    return r;
}

} // namespace

double Val(const QString& text) { return leadingNumber(text).value; }

bool valLeavesDigits(const QString& text) {
    const Leading r = leadingNumber(text);
    return std::any_of(r.compact.begin() + static_cast<std::ptrdiff_t>(r.end), r.compact.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

double roundHalfAway(double value, int digits) {
    if (!std::isfinite(value)) return value;
    const double scale = std::pow(10.0, digits);
    const double scaled = std::fabs(value) * scale;
    // A few units in the last place absorb the binary error of decimal halves (1.005 * 100).
    const double nudged = scaled + scaled * 8 * DBL_EPSILON;
    const double r = std::floor(nudged + 0.5) / scale;
    return std::copysign(r, value);
}

QString numberText(double value) {
    if (!std::isfinite(value)) return {};
    if (value == 0) return QStringLiteral("0");  // never "-0"
    return QString::number(value, 'g', 15);
}

} // namespace vantrel
