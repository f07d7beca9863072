/*
 * Matches a value against a wildcard pattern, and turns such a pattern into an SQL condition with
 * the one value to bind to it. jetLikeMatch hands both strings to matchFrom, which walks them
 * together and calls itself only to try the places where a * may end. likeCondition rewrites the
 * wildcards for LIKE, unless the pattern holds # or [, which LIKE cannot express: then the pattern
 * goes unchanged to the SQL function jetlike.
 */
#include "platform/JetLike.h"

namespace vantrel {

namespace {

bool matchFrom(const QString& v, qsizetype vi, const QString& p, qsizetype pi) {
    while (pi < p.size()) {
        const QChar pc = p[pi];
        if (pc == QLatin1Char('*')) {
            while (pi < p.size() && p[pi] == QLatin1Char('*')) ++pi;
            if (pi == p.size()) return true;
            // The rest of the pattern is matched to its end from each place, so when none fits, no
            // other reading is left to try.
            for (qsizetype k = vi; k <= v.size(); ++k)
                if (matchFrom(v, k, p, pi)) return true;
            return false;
        }
        if (vi >= v.size()) return false;
        const QChar vc = v[vi];
        if (pc == QLatin1Char('?')) {
            ++pi;
        } else if (pc == QLatin1Char('#')) {
            if (!vc.isDigit()) return false;
            ++pi;
        } else if (pc == QLatin1Char('[')) {
            const qsizetype close = p.indexOf(QLatin1Char(']'), pi + 1);
            if (close < 0) {  // an unclosed bracket is a literal
                if (vc != pc) return false;
                ++pi;
            } else {
                QString set = p.mid(pi + 1, close - pi - 1);
                bool negate = set.startsWith(QLatin1Char('!'));
                if (negate) set.remove(0, 1);
                bool in = false;
                const QChar lc = vc.toLower();
                for (qsizetype k = 0; k < set.size(); ++k) {
                    // A dash makes a range only between two characters; first or last it stands
                    // for itself. "a-cx" takes a to c, then x.
                    if (k + 2 < set.size() && set[k + 1] == QLatin1Char('-')) {
                        if (lc >= set[k].toLower() && lc <= set[k + 2].toLower()) in = true;
                        k += 2;
                    } else if (set[k].toLower() == lc) {
                        in = true;
                    }
                }
                // An empty set follows from this too: "[]" matches no character, "[!]" any one.
                if (in == negate) return false;
                pi = close + 1;
            }
        } else {
            if (pc.toLower() != vc.toLower()) return false;
            ++pi;
        }
        ++vi;
    }
    return vi == v.size();
}

} // namespace

bool jetLikeMatch(const QString& value, const QString& pattern) { return matchFrom(value, 0, pattern, 0); }

LikeCondition likeCondition(const QString& column, const QString& jetPattern) {
    if (jetPattern.contains(QLatin1Char('#')) || jetPattern.contains(QLatin1Char('[')))
        return {QStringLiteral("jetlike(?, %1) = 1").arg(column), jetPattern};
    QString like;
    like.reserve(jetPattern.size() + 4);
    for (const QChar c : jetPattern) {
        if (c == QLatin1Char('*')) like += QLatin1Char('%');
        else if (c == QLatin1Char('?')) like += QLatin1Char('_');
        else if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\')) {
            // Marks a character LIKE would not take literally: "5%*" becomes "5\%%".
            like += QLatin1Char('\\');
            like += c;
        } else like += c;
    }
    return {QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(column), like};
}

} // namespace vantrel
