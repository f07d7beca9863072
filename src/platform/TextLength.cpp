#include "platform/TextLength.h"

#include <QTextBoundaryFinder>

namespace vantrel {

qsizetype visibleLength(const QString& text) {
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    qsizetype n = 0;
    // The toolkit's finder can end a character inside an emoji that follows a vowel sign ("कि🏥"):
    // a boundary between the two halves of one code point is none.
    for (qsizetype at = boundaries.toNextBoundary(); at != -1; at = boundaries.toNextBoundary())
        if (at == text.size() || !text.at(at).isLowSurrogate() || !text.at(at - 1).isHighSurrogate()) ++n;
    return n;
}

} // namespace vantrel
