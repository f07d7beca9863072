/*
 * Replaces the character references in a piece of HTML text with the characters they stand for and
 * copies everything else through. One pass runs from left to right: at each "&" the reader tries a
 * number or the longest known name, and tells how many characters to skip, 0 meaning the "&" is
 * plain text. What a reference yields is not read again, so "&amp;lt;" becomes "&lt;" and no
 * further. The names are looked up in a hash built on first use and kept for later calls.
 */
#include "platform/HtmlText.h"

#include <QHash>
#include <QLatin1String>

#include <algorithm>

namespace vantrel {

namespace {

constexpr qsizetype kLongestName = 32;  // "CounterClockwiseContourIntegral;"

const QHash<QLatin1String, const html::NamedReference*>& namedReferences() {
    static const QHash<QLatin1String, const html::NamedReference*> table = [] {
        QHash<QLatin1String, const html::NamedReference*> t;
        t.reserve(static_cast<qsizetype>(html::kNamedReferenceCount));
        // The keys point into the table's own strings and copy nothing, so those must live as long
        // as the hash.
        for (std::size_t i = 0; i < html::kNamedReferenceCount; ++i)
            t.insert(QLatin1String(html::kNamedReferences[i].name), &html::kNamedReferences[i]);
        return t;
    }();
    return table;
}

// What the numbers 128 to 159 stand for: the Windows Latin-1 page's characters (0: kept as it is).
constexpr char16_t kWindows1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char32_t numbered(char32_t n) {
    if (n == 0 || n > 0x10FFFF || (n >= 0xD800 && n <= 0xDFFF)) return 0xFFFD;
    // 150 is 0x96, entry 22, and gives U+2013; 129 finds a 0 and stays U+0081.
    if (n >= 0x80 && n <= 0x9F && kWindows1252[n - 0x80]) return kWindows1252[n - 0x80];
    return n;
}

// The bound of 128 keeps out letters of other scripts, so the name turns into Latin-1 without
// loss.
bool isAsciiAlnum(QChar c) { return c.unicode() < 128 && (c.isLetterOrNumber()); }

int digitValue(QChar c, bool hex) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (hex && u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (hex && u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

// The reference at `at` (an "&"): how many characters of `text` it spans and what it stands for;
// 0 when none stands there.
qsizetype readReference(const QString& text, qsizetype at, QString* meaning) {
    const qsizetype size = text.size();
    qsizetype i = at + 1;
    if (i < size && text.at(i) == QLatin1Char('#')) {
        ++i;
        const bool hex = i < size && (text.at(i) == QLatin1Char('x') || text.at(i) == QLatin1Char('X'));
        if (hex) ++i;
        const qsizetype digits = i;
        char32_t n = 0;
        // Capped at each step, so a long run of digits cannot overflow: the cap times 16 still
        // fits 32 bits, and a capped number ends as U+FFFD.
        for (int d; i < size && (d = digitValue(text.at(i), hex)) >= 0; ++i) n = std::min<char32_t>(n * (hex ? 16 : 10) + d, 0x110000);
        if (i == digits) return 0;
        if (i < size && text.at(i) == QLatin1Char(';')) ++i;
        const char32_t c = numbered(n);
        *meaning = QString::fromUcs4(&c, 1);
        return i - at;
    }
    // The longest name of the table the characters after "&" begin with.
    qsizetype run = 0;
    while (run < kLongestName && i + run < size && isAsciiAlnum(text.at(i + run))) ++run;
    if (run == 0) return 0;
    const bool semicolon = run < kLongestName && i + run < size && text.at(i + run) == QLatin1Char(';');
    const QByteArray name = text.mid(i, run).toLatin1() + (semicolon ? ";" : "");
    // Shortened from the end until a name fits: "&notit;" falls back to "not", spans 4 characters
    // and leaves "it;" as text.
    for (qsizetype length = name.size(); length > 0; --length) {
        const auto found = namedReferences().constFind(QLatin1String(name.constData(), length));
        if (found == namedReferences().constEnd()) continue;
        const html::NamedReference& r = **found;
        const char32_t chars[2] = {r.first, r.second};
        *meaning = QString::fromUcs4(chars, r.second ? 2 : 1);
        return 1 + length;
    }
    return 0;
}

} // namespace

QString decodeHtmlReferences(const QString& html, std::vector<qsizetype>* from) {
    QString out;
    out.reserve(html.size());
    if (from) {
        from->clear();
        from->reserve(static_cast<std::size_t>(html.size()));
    }
    QString meaning;
    for (qsizetype i = 0; i < html.size();) {
        const qsizetype spelled = html.at(i) == QLatin1Char('&') ? readReference(html, i, &meaning) : 0;
        if (spelled == 0) {
            out += html.at(i);
            if (from) from->push_back(i);
            ++i;
            continue;
        }
        out += meaning;
        // A character outside the basic plane takes two units, and both get the index of the "&",
        // so `from` stays as long as the result.
        if (from) from->insert(from->end(), static_cast<std::size_t>(meaning.size()), i);
        i += spelled;
    }
    return out;
}

} // namespace vantrel
