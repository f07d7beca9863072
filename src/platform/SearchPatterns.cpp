#include "platform/SearchPatterns.h"
#include "platform/LikeUtf8.h"
#include "platform/Names.h"

#include <vector>

namespace vantrel {

namespace {

// One pattern element: a literal, ? (any one), # (a digit), * (any run) or a [set].
struct Token {
    enum Kind { Literal, Any, Digit, Star, Set } kind;
    QChar c;          // Literal, lower case
    QString set;      // Set, lower case, without the brackets and the leading '!'
    bool negate = false;
};

std::vector<Token> tokenize(const QString& p) {
    std::vector<Token> out;
    out.reserve(static_cast<size_t>(p.size()));
    for (qsizetype i = 0; i < p.size(); ++i) {
        const QChar pc = p[i];
        if (pc == QLatin1Char('*')) {
            if (out.empty() || out.back().kind != Token::Star) out.push_back({Token::Star, {}, {}});
        } else if (pc == QLatin1Char('?')) {
            out.push_back({Token::Any, {}, {}});
        } else if (pc == QLatin1Char('#')) {
            out.push_back({Token::Digit, {}, {}});
        } else if (pc == QLatin1Char('[')) {
            const qsizetype close = p.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0) {  // an unclosed bracket is a literal
                out.push_back({Token::Literal, pc, {}});
                continue;
            }
            Token t{Token::Set, {}, p.mid(i + 1, close - i - 1).toLower()};
            t.negate = t.set.startsWith(QLatin1Char('!'));
            if (t.negate) t.set.remove(0, 1);
            out.push_back(t);
            i = close;
        } else {
            out.push_back({Token::Literal, pc.toLower(), {}});
        }
    }
    return out;
}

bool matchesOne(const Token& t, QChar vc) {
    switch (t.kind) {
    case Token::Literal: return vc.toLower() == t.c;
    case Token::Any: return true;
    case Token::Digit: return vc.isDigit();
    case Token::Set: {
        const QChar lc = vc.toLower();
        bool in = false;
        for (qsizetype k = 0; k < t.set.size(); ++k) {
            if (k + 2 < t.set.size() && t.set[k + 1] == QLatin1Char('-')) {
                if (lc >= t.set[k] && lc <= t.set[k + 2]) in = true;
                k += 2;
            } else if (t.set[k] == lc) {
                in = true;
            }
        }
        return in != t.negate;
    }
    case Token::Star: break;
    }
    return false;
}

} // namespace

// Greedy, going back only to the last star seen: every element before that star has already matched
// at the earliest place it could, so nothing earlier needs another try. At most value × pattern steps.
bool searchPatternMatch(const QString& value, const QString& pattern) {
    const std::vector<Token> tokens = tokenize(pattern);
    const size_t m = tokens.size();
    const qsizetype n = value.size();
    size_t t = 0;
    qsizetype i = 0;
    size_t afterStar = 0;
    qsizetype starFrom = -1;
    while (i < n) {
        if (t < m && tokens[t].kind == Token::Star) {
            afterStar = ++t;
            starFrom = i;
        } else if (t < m && matchesOne(tokens[t], value[i])) {
            ++t;
            ++i;
        } else if (starFrom >= 0) {
            t = afterStar;
            i = ++starFrom;
        } else {
            return false;
        }
    }
    while (t < m && tokens[t].kind == Token::Star) ++t;
    return t == m;
}

namespace {

char32_t folded(char32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
    return QChar::toCaseFolded(c);
}

// The code point at p, p moved past it; a stray byte reads as itself.
char32_t nextCodePoint(const unsigned char*& p, const unsigned char* end) {
    const unsigned c = *p++;
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = c & (0x3Fu >> extra);
    while (extra-- > 0 && p < end && (*p & 0xC0) == 0x80) cp = (cp << 6) | (*p++ & 0x3Fu);
    return cp;
}

} // namespace

namespace {

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::string casefoldUtf8(const char* text, int bytes) {
    std::string out;
    out.reserve(std::size_t(bytes));
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const auto* end = p + bytes;
    while (p < end) appendUtf8(out, folded(nextCodePoint(p, end)));
    return out;
}

namespace {
// Typed search text as the names rule folds the start of a name.
QString searchFold(const QString& typed) { return nameStartFold(typed); }

// The column as the names rule folds it, what every search condition compares.
QString foldedColumn(const QString& column) { return QStringLiteral("namefold(%1)").arg(column); }
} // namespace

FoldedPrefixRange foldedPrefixRange(const QString& column, const QString& prefix) {
    std::u32string cps;
    for (const char32_t c : searchFold(prefix).toUcs4()) cps += c;
    const QString from = QString::fromUcs4(cps.data(), qsizetype(cps.size()));
    // The first text past every one that begins with the prefix: its last code point one higher.
    while (!cps.empty() && cps.back() >= 0x10FFFF) cps.pop_back();
    const QString fold = foldedColumn(column);
    if (cps.empty()) return {fold + QStringLiteral(" >= ?"), {from}};
    char32_t& last = cps.back();
    last = last + 1 == 0xD800 ? 0xE000 : last + 1;
    return {QStringLiteral("%1 >= ? AND %1 < ?").arg(fold), {from, QString::fromUcs4(cps.data(), qsizetype(cps.size()))}};
}

// The same greedy walk as searchPatternMatch, over the bytes as they come from the engine.
bool likeMatchUtf8(const char* pattern, int patternBytes, const char* value, int valueBytes, char32_t escape) {
    const auto* p = reinterpret_cast<const unsigned char*>(pattern);
    const auto* pe = p + patternBytes;
    const auto* v = reinterpret_cast<const unsigned char*>(value);
    const auto* ve = v + valueBytes;
    const unsigned char* afterStar = nullptr;
    const unsigned char* starFrom = nullptr;
    while (v < ve) {
        if (p < pe) {
            const unsigned char* pn = p;
            char32_t pc = nextCodePoint(pn, pe);
            if (pc == U'%' && pc != escape) {
                p = afterStar = pn;
                starFrom = v;
                continue;
            }
            bool literal = false;
            if (pc == escape && pn < pe) {
                pc = nextCodePoint(pn, pe);
                literal = true;
            }
            const unsigned char* vn = v;
            const char32_t vc = nextCodePoint(vn, ve);
            if ((pc == U'_' && !literal) || folded(pc) == folded(vc)) {
                p = pn;
                v = vn;
                continue;
            }
        }
        if (!starFrom) return false;
        nextCodePoint(starFrom, ve);
        v = starFrom;
        p = afterStar;
    }
    while (p < pe) {
        if (nextCodePoint(p, pe) != U'%') return false;
    }
    return true;
}

namespace {
// Escapes LIKE's own wildcards and the escape character so that text matches itself.
void appendEscaped(QString& like, QChar c) {
    if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\')) like += QLatin1Char('\\');
    like += c;
}
} // namespace

LikeCondition likeCondition(const QString& column, const QString& typed) {
    const QString pattern = searchFold(typed);
    // The engine's LIKE retries every split between several % and can take hours over a long name,
    // so patterns with more than one star go through the linear matcher as well.
    if (pattern.contains(QLatin1Char('#')) || pattern.contains(QLatin1Char('[')) || pattern.count(QLatin1Char('*')) > 1)
        return {QStringLiteral("search_pattern(?, %1) = 1").arg(foldedColumn(column)), pattern};
    QString like;
    like.reserve(pattern.size() + 4);
    for (const QChar c : pattern) {
        if (c == QLatin1Char('*')) like += QLatin1Char('%');
        else if (c == QLatin1Char('?')) like += QLatin1Char('_');
        else appendEscaped(like, c);
    }
    return {QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(foldedColumn(column)), like};
}

LikeCondition patternStartCondition(const QString& column, const QString& start) { return likeCondition(column, start + QLatin1Char('*')); }

bool patternStartMatch(const QString& value, const QString& start) {
    return searchPatternMatch(nameFold(value), searchFold(start + QLatin1Char('*')));
}

LikeCondition prefixCondition(const QString& column, const QString& prefix) {
    const QString folded = searchFold(prefix);
    QString like;
    like.reserve(folded.size() + 1);
    for (const QChar c : folded) appendEscaped(like, c);
    like += QLatin1Char('%');
    return {QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(foldedColumn(column)), like};
}

} // namespace vantrel
