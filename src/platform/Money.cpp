#include "platform/Money.h"

#include <cmath>

namespace vantrel::money {

namespace {

// Digits of |rounded| with `decimals` places, and whether a minus sign belongs in front.
QString fixedDigits(double amount, int decimals, bool& negative) {
    const double rounded = roundHalfAway(amount, decimals);
    negative = rounded < 0;  // -0.004 rounds to -0.0, which is not below zero
    return QString::number(std::fabs(rounded), 'f', decimals);
}

} // namespace

std::optional<qint64> toPaise(double amount) {
    // Checked before scaling, so that no product reaches the integer conversion out of range.
    if (!std::isfinite(amount) || std::fabs(amount) > 2 * kMaxAmount) return std::nullopt;
    const double paise = roundHalfAway(amount * 100);
    if (std::fabs(paise) > static_cast<double>(kMaxPaise)) return std::nullopt;
    return static_cast<qint64>(paise);
}

QString paiseSql(const QString& column) {
    // A stored amount is within a few units in the last place of its paise: adding a half away
    // from zero and truncating (what CAST does) gives them exactly.
    return QStringLiteral("CAST(%1 * 100 + (CASE WHEN %1 < 0 THEN -0.5 ELSE 0.5 END) AS INTEGER)").arg(column);
}

QString text(double amount) {
    if (!std::isfinite(amount)) return {};
    bool negative = false;
    const QString digits = fixedDigits(amount, 2, negative);
    return negative ? QLatin1Char('-') + digits : digits;
}

QString indian(double amount, int decimals) {
    if (!std::isfinite(amount)) return {};
    bool negative = false;
    const QString plain = fixedDigits(amount, decimals, negative);
    const qsizetype dot = plain.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? plain : plain.left(dot);
    QString grouped = whole.right(3);
    for (qsizetype end = whole.size() - 3; end > 0; end -= 2)
        grouped.prepend(whole.mid(std::max<qsizetype>(0, end - 2), std::min<qsizetype>(2, end)) + QLatin1Char(','));
    if (dot >= 0) grouped += plain.mid(dot);
    return negative ? QLatin1Char('-') + grouped : grouped;
}

QString grouped(double amount) {
    if (!std::isfinite(amount)) return {};
    bool negative = false;
    const QString plain = fixedDigits(amount, 2, negative);
    const qsizetype dot = plain.indexOf(QLatin1Char('.'));
    QString whole = plain.left(dot);
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3) whole.insert(at, QLatin1Char(','));
    const QString t = whole + plain.mid(dot);
    return negative ? QLatin1Char('-') + t : t;
}

} // namespace vantrel::money
