#include "printing/IndianFormat.h"

#include "common/SharedRoutines.h"
#include "platform/Numbers.h"

#include <cmath>

namespace vantrel {

QString formatIndian(double value, int decimals) {
    if (!std::isfinite(value)) return {};
    if (decimals == 2) return FormatIndianAmount(value);
    const double rounded = roundHalfAway(value, decimals);
    const bool negative = rounded < 0;
    const QString plain = QString::number(std::fabs(rounded), 'f', decimals);
    const int dot = plain.indexOf(QLatin1Char('.'));
    QString whole = dot < 0 ? plain : plain.left(dot);
    const QString fraction = dot < 0 ? QString() : plain.mid(dot);
    QString grouped;
    if (whole.size() > 3) {
        grouped = whole.right(3);
        whole.chop(3);
        while (whole.size() > 2) {
            grouped.prepend(whole.right(2) + QLatin1Char(','));
            whole.chop(2);
        }
        grouped.prepend(whole + QLatin1Char(','));
    } else {
        grouped = whole;
    }
    return (negative ? QStringLiteral("-") : QString()) + grouped + fraction;
}

} // namespace vantrel
