#include "books/CellFigures.h"

#include "platform/Numbers.h"

#include <QRegularExpression>

namespace vantrel {

bool isCellNumber(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    // A digit of any script is a digit, as in a box.
    return number.match(latinDigits(text).trimmed()).hasMatch();
}

double cellFigure(const QString& text, const QString& field, const QString& focus, Figure figure) {
    if (text.trimmed().isEmpty()) return 0;
    if (!isCellNumber(text)) throw MasterRefused(QStringLiteral("Enter Valid %1").arg(field), {}, Refused::Information, focus);
    return typedAmount(text, field, focus, figure);
}

} // namespace vantrel
