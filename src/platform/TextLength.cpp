#include "platform/TextLength.h"

#include <QTextBoundaryFinder>

namespace vantrel {

namespace {

char32_t codePointBefore(const QString& text, qsizetype at) {
    if (at >= 2 && text.at(at - 1).isLowSurrogate() && text.at(at - 2).isHighSurrogate())
        return QChar::surrogateToUcs4(text.at(at - 2), text.at(at - 1));
    return text.at(at - 1).unicode();
}

char32_t codePointAt(const QString& text, qsizetype at) {
    if (at + 1 < text.size() && text.at(at).isHighSurrogate() && text.at(at + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(text.at(at), text.at(at + 1));
    return text.at(at).unicode();
}

bool regionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

// The toolkit's finder reads an emoji that follows an Indian letter by that script's syllables and
// ends a character after every code point of it, even inside one ("कि👨‍👩‍👧"): a break the
// character rules forbid is none. No break inside a code point, before a mark, a joiner or a skin
// tone, between a joiner and the symbol it joins, or inside a pair of flag letters.
bool breaksAt(const QString& text, qsizetype at) {
    if (at <= 0 || at >= text.size()) return true;
    if (text.at(at).isLowSurrogate() && text.at(at - 1).isHighSurrogate()) return false;
    const char32_t before = codePointBefore(text, at), after = codePointAt(text, at);
    switch (QChar::category(after)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing: return false;
    default: break;
    }
    if (after == 0x200D || (after >= 0x1F3FB && after <= 0x1F3FF)) return false;
    if (before == 0x200D && QChar::category(after) == QChar::Symbol_Other) return false;
    if (regionalIndicator(before) && regionalIndicator(after)) {
        qsizetype run = 0;
        for (qsizetype p = at; p >= 2 && regionalIndicator(codePointBefore(text, p)); p -= 2) ++run;
        return run % 2 == 0;
    }
    return true;
}

} // namespace

QList<qsizetype> characterEnds(const QString& text) {
    QList<qsizetype> ends;
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = boundaries.toNextBoundary(); at != -1; at = boundaries.toNextBoundary())
        if (breaksAt(text, at)) ends << at;
    return ends;
}

qsizetype visibleLength(const QString& text) { return characterEnds(text).size(); }

} // namespace vantrel
