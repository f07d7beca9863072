#include "platform/TextLength.h"

#include <QTextBoundaryFinder>

namespace vantrel {

qsizetype visibleLength(const QString& text) {
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
    qsizetype n = 0;
    while (boundaries.toNextBoundary() != -1) ++n;
    return n;
}

} // namespace vantrel
