/*
 * Rounds amounts to whole paise and writes them as text. The writers of a double first turn away a
 * figure that is not finite, then take unsigned digits and a separate sign from fixedDigits, so
 * grouping never has to step around a minus. With two decimals those digits come from integer
 * paise whenever the figure fits; otherwise they come from the rounded double. The books' range is
 * enforced in toPaise alone, which Amount::of relies on, so a figure beyond it can still be shown.
 */
#include "platform/Money.h"

#include <algorithm>
#include <cmath>

namespace vantrel::money {

namespace {

// Digits of |paise| as rupees and two decimals: "1234.50".
QString paiseDigits(qint64 paise) {
    // Negating after the cast to unsigned also holds for the lowest qint64, whose magnitude no
    // qint64 can carry.
    const quint64 magnitude = paise < 0 ? 0 - static_cast<quint64>(paise) : static_cast<quint64>(paise);
    // The remainder is padded to two digits: 5 paise give "0.05", not "0.5".
    return QString::number(magnitude / 100) + QLatin1Char('.') + QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

// Digits of |rounded| with `decimals` places, and whether a minus sign belongs in front. Two places
// are written from the paise themselves, so a large amount keeps its last digit.
QString fixedDigits(double amount, int decimals, bool& negative) {
    if (decimals == 2) {
        if (const std::optional<qint64> paise = roundedPaise(amount)) {
            negative = *paise < 0;
            return paiseDigits(*paise);
        }
    }
    const double rounded = roundHalfAway(amount, decimals);
    negative = rounded < 0;  // -0.004 rounds to -0.0, which is not below zero
    return QString::number(std::fabs(rounded), 'f', decimals);
}

} // namespace

std::optional<qint64> roundedPaise(double amount) { return roundedUnits(amount, 2); }

std::optional<qint64> toPaise(double amount) {
    // A coarse bound that drops huge figures before rounding; the exact limit is tested below in
    // paise, where no double comparison can blur it.
    if (!std::isfinite(amount) || std::fabs(amount) > 2 * kMaxAmount) return std::nullopt;
    const std::optional<qint64> paise = roundedPaise(amount);
    if (!paise || *paise > kMaxPaise || *paise < -kMaxPaise) return std::nullopt;
    return paise;
}

QString paiseSql(const QString& column) {
    // The column goes into the SQL as text, not as a bound value, so it must be a column name or
    // expression.
    return QStringLiteral("CAST(vround(%1 * 100, 0) AS INTEGER)").arg(column);
}

std::optional<Amount> Amount::of(double amount) {
    const std::optional<qint64> paise = toPaise(amount);
    if (!paise) return std::nullopt;
    return Amount(*paise);
}

QString plain(Amount amount) { return unitsText(amount.paise(), 2); }

QString text(Amount amount) {
    return amount.paise() < 0 ? QLatin1Char('-') + paiseDigits(amount.paise()) : paiseDigits(amount.paise());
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
    // Pairs are taken leftwards from the last three digits, and the min and max let the first
    // group be a single digit: "123456" gives "456", then "23,456", then "1,23,456".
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
    // Working from the right keeps the positions still to come valid: "1234567" gets its commas at
    // 4, then at 1.
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3) whole.insert(at, QLatin1Char(','));
    const QString t = whole + plain.mid(dot);
    return negative ? QLatin1Char('-') + t : t;
}

} // namespace vantrel::money
