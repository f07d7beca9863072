#pragma once
// An amount in words with the Indian grouping (crores, lakhs, thousands, hundreds) and paise, spelled
// and spaced the way every bill, receipt and cheque of the program has always printed it.

#include "platform/Errors.h"

#include <QString>
#include <QVariant>

namespace vantrel {

// Raised for an amount the words cannot be made of: 6 overflow (more rupees than the books hold,
// 9,99,99,99,99,999), 13 type mismatch (a text that is not a number).
class AmountError : public Error {
public:
    using Error::Error;
};

QString WordOfDigit(const QString& digit);
QString WordsOfTens(const QString& twoDigits);
QString WordsOfHundreds(const QString& group);

// Takes a number or a text holding one (thousands commas allowed); a negative amount's words begin
// with "Minus ". The blanks at the ends and the
// doubled blanks inside are part of the printed text; callers store the result unchanged.
QString AmountInWords(const QVariant& amount);

} // namespace vantrel
