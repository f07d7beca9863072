#pragma once
// Lengths of text as a user counts them: the characters seen on the screen (grapheme clusters), not
// the UTF-16 units a QString holds. An emoji, a flag, a family of emoji joined into one picture, or
// "é" typed as e and an accent each count one. Every check of a typed length goes through here.

#include <QList>
#include <QString>

namespace vantrel {

qsizetype visibleLength(const QString& text);

// Where each of those characters ends in `text`, in order: the places a text may be broken.
QList<qsizetype> characterEnds(const QString& text);

} // namespace vantrel
