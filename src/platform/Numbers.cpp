#include "platform/Numbers.h"

#include "platform/Errors.h"

#include <algorithm>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace vantrel {

namespace {

// Val's reading of `text`: the text without its blanks, the number it begins with, and where in
// that text the number ends. A decimal digit of any script stands as its ASCII digit; any other
// character of number kind (a fraction, a superscript, a numeral) as '\x02', anything else beyond
// ASCII as '\x01': both end a number.
struct Leading {
    std::string compact;
    std::vector<bool> afterBlank;  // per compact character: blanks were skipped just before it
    double value = 0;
    size_t begin = 0;  // the number's first digit
    size_t end = 0;
};

// A number gathered by leadingNumber (a sign, digits with at most one point, an exponent), read in the
// point notation whatever the C library's locale is. Beyond a double's range: infinite, or 0 when
// too small, as the C library's reader answers.
double pointNumber(const std::string& num) {
    const bool negative = !num.empty() && num[0] == '-';
    const char* first = num.data() + (!num.empty() && (num[0] == '-' || num[0] == '+') ? 1 : 0);
    const char* last = num.data() + num.size();
    double value = 0;
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Too large when the first significant digit's place, moved by the exponent, is above the
        // units; too small otherwise.
        long long place = 0;  // whole digits from the first significant one, or minus the zeros after the point
        bool point = false, significant = false;
        for (const char* p = first; p != last && *p != 'e' && *p != 'E'; ++p) {
            if (*p == '.') point = true;
            else if (*p != '0' || significant) significant = true;
            if (*p == '.') continue;
            if (!point && significant) ++place;
            else if (point && !significant && place <= 0) --place;
            if (point && significant) break;
        }
        long long exponent = 0;
        const char* e = std::find_if(first, last, [](char c) { return c == 'e' || c == 'E'; });
        if (e != last) {
            const bool down = e + 1 != last && e[1] == '-';
            for (const char* q = e + 1; q != last; ++q)
                if (*q >= '0' && *q <= '9') exponent = std::min(exponent * 10 + (*q - '0'), 1'000'000'000LL);
            if (down) exponent = -exponent;
        }
        value = place + exponent > 0 ? HUGE_VAL : 0.0;
    } else if (ec != std::errc()) {
        value = 0;
    }
    return negative ? -value : value;
}

Leading leadingNumber(const QString& text) {
    Leading r;
    std::string& s = r.compact;
    s.reserve(static_cast<size_t>(text.size()));
    bool blank = false;
    for (qsizetype at = 0; at < text.size(); ++at) {
        char32_t c = text[at].unicode();
        if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[at], text[at + 1]);
            ++at;
        }
        if (c == U' ' || c == U'\t' || c == U'\n' || c == U'\r') {
            blank = true;
            continue;
        }
        char ascii = '\x01';
        if (c < 128) ascii = static_cast<char>(c);
        else if (QChar::category(c) == QChar::Number_DecimalDigit) ascii = static_cast<char>('0' + QChar::digitValue(c));
        else if (QChar::isNumber(c)) ascii = '\x02';
        s.push_back(ascii);
        r.afterBlank.push_back(blank);
        blank = false;
    }
    size_t i = 0;
    if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
        const int base = (s[1] == 'H' || s[1] == 'h') ? 16 : 8;
        // Gathered as a double: a figure of any length grows out of range, it never wraps.
        double v = 0;
        r.begin = 2;
        for (i = 2; i < s.size(); ++i) {
            const char c = s[i];
            int d = -1;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
            if (d < 0 || d >= base) break;
            v = v * base + d;
        }
        r.value = v;
        r.end = i;
        return r;
    }
    std::string num;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) num.push_back(s[i++]);
    r.begin = i;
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
    if (!digits) {
        r.end = r.begin = 0;
        return r;
    }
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
    r.value = pointNumber(num);
    r.end = i;
    return r;
}

} // namespace

double Val(const QString& text) { return leadingNumber(text).value; }

bool valLeavesDigits(const QString& text) {
    const Leading r = leadingNumber(text);
    return std::any_of(r.compact.begin() + static_cast<std::ptrdiff_t>(r.end), r.compact.end(),
                       [](char c) { return (c >= '0' && c <= '9') || c == '\x02'; });
}

bool valJoinsDigits(const QString& text) {
    const Leading r = leadingNumber(text);
    for (size_t k = r.begin + 1; k < r.end; ++k)
        if (r.afterBlank[k]) return true;
    return false;
}

std::optional<qint64> wholeNumber(double value) {
    if (!std::isfinite(value) || std::fabs(value) >= static_cast<double>(kMaxWhole) + 1) return std::nullopt;
    return static_cast<qint64>(value);  // toward zero, now in range
}

qint64 wholeValue(const QString& text) { return wholeNumber(Val(text)).value_or(0); }

int boundedInt(double value, int low, int high) {
    if (std::isnan(value)) return low;
    return static_cast<int>(std::clamp(value, static_cast<double>(low), static_cast<double>(high)));
}

double roundHalfAway(double value, int digits) {
    if (!std::isfinite(value)) return value;
    const double scale = std::pow(10.0, digits);
    const double scaled = std::fabs(value) * scale;
    // A few units in the last place absorb the binary error of decimal halves (1.005 * 100), never a
    // thousandth of a unit: the rule roundedUnits keeps, so a figure rounded here is the one a list
    // shows from its paise, however large.
    const double whole = std::floor(scaled);
    const double slack = std::min(scaled * 8 * DBL_EPSILON, 0.001);
    const double r = (whole + (scaled - whole >= 0.5 - slack ? 1 : 0)) / scale;
    return std::copysign(r, value);
}

std::optional<qint64> roundedUnits(double value, int decimals) {
    // Every figure of a long list comes here: the usual scales without a call into the maths library.
    static constexpr double kScales[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    const double scale = decimals >= 0 && decimals < 9 ? kScales[decimals] : std::pow(10.0, decimals);
    // Checked before scaling, so that no product reaches the integer conversion out of range (2^63,
    // less the rounding's margin).
    if (!std::isfinite(value) || std::fabs(value) * scale >= 9.2e18) return std::nullopt;
    const double scaled = std::fabs(value) * scale;
    const double whole = std::floor(scaled);
    // A decimal half stored a few units in the last place below its half (1.005 * 100 is
    // 100.49999999999999) still counts as one, but never a thousandth of a unit short of it, so a
    // large figure is not nudged up.
    const double slack = std::min(scaled * 8 * DBL_EPSILON, 0.001);
    const qint64 units = static_cast<qint64>(whole) + (scaled - whole >= 0.5 - slack ? 1 : 0);
    return value < 0 ? -units : units;
}

QString unitsText(qint64 units, int decimals) {
    const quint64 magnitude = units < 0 ? 0 - static_cast<quint64>(units) : static_cast<quint64>(units);
    quint64 scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    QString text = QString::number(magnitude / scale);
    if (const quint64 fraction = magnitude % scale) {
        QString digits = QStringLiteral("%1").arg(fraction, decimals, 10, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0'))) digits.chop(1);
        text += QLatin1Char('.') + digits;
    }
    return units < 0 ? QLatin1Char('-') + text : text;
}

QuantityTotal& QuantityTotal::operator+=(double quantity) {
    const std::optional<qint64> units = roundedUnits(quantity, kQuantityDecimals);
    qint64 sum = 0;
    if (!units || __builtin_add_overflow(units_, *units, &sum)) throw Error(6, QStringLiteral("Overflow"));
    units_ = sum;
    return *this;
}

QString quantityText(double quantity) {
    const std::optional<qint64> units = roundedUnits(quantity, kQuantityDecimals);
    return units ? unitsText(*units, kQuantityDecimals) : numberText(quantity);
}

QString quantityUnitsSql(const QString& column) {
    return QStringLiteral("CAST(vround(%1 * 1000000, 0) AS INTEGER)").arg(column);
}

QString numberText(double value) {
    if (!std::isfinite(value)) return {};
    if (value == 0) return QStringLiteral("0");  // never "-0"
    return QString::number(value, 'g', 15);
}

QString latinDigits(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        if (c >= 128 && QChar::category(c) == QChar::Number_DecimalDigit) out += QChar(u'0' + QChar::digitValue(c));
        else out += QString::fromUcs4(&c, 1);
    }
    return out;
}

} // namespace vantrel
