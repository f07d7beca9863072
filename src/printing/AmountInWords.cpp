/*
 * Turns a rupee amount into words by way of its decimal text. AmountInWords has amountValue check
 * the input and digitsOf write it out, then splits the whole rupees into crores, lakhs and the
 * rest, and joins the words of each with the paise and the ending. partWords splits such a part at
 * its thousands, and the three public helpers spell the digits below that. The pieces carry their
 * own blanks, so a change to one string shifts the spacing of the whole phrase.
 */
#include "printing/AmountInWords.h"

#include "platform/Money.h"

#include <QLocale>
#include <cmath>

namespace vantrel {

namespace {

constexpr qint64 kMaxRupees = money::kMaxPaise / 100;

// Looked up by digit less one, since zero has no word; kTeens is looked up by the second digit
// itself.
const char* const kDigits[] = {"One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine"};
const char* const kTeens[] = {"Ten",     "Eleven",  "Twelve",    "Thirteen", "Fourteen",
                              "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
// Starts at twenty, so the index is the tens digit less two. The trailing blank separates the unit
// that follows and stays when the unit is zero: 20 gives "Twenty ".
const char* const kTens[] = {"Twenty ", "Thirty ", "Fourty ", "Fifty ", "Sixty ", "Seventy ", "Eighty ", "Ninety "};

double amountValue(const QVariant& amount) {
    if (amount.typeId() == QMetaType::QString) {
        QString text = amount.toString().trimmed();
        // Commas go wherever they stand, so "1,25,000" and "125,000" both read as 125000.
        text.remove(QLatin1Char(','));
        bool ok = false;
        const double v = QLocale::c().toDouble(text, &ok);
        // "inf" and "nan" are words, not amounts.
        if (!ok || !std::isfinite(v)) throw AmountError(13, QStringLiteral("Type mismatch"));
        return v;
    }
    bool ok = false;
    const double v = amount.toDouble(&ok);
    if (!ok || std::isnan(v)) throw AmountError(13, QStringLiteral("Type mismatch"));
    // An infinite number is too large rather than not a number, hence the other error code than
    // for the text "inf".
    if (std::isinf(v)) throw AmountError(6, QStringLiteral("Overflow"));
    return v;
}

// Plain decimal notation with at most 15 significant digits, no trailing zeros, no zero before
// the point of an amount below one.
QString digitsOf(double v) {
    // The sign is dropped here; AmountInWords takes it from the value again at the end.
    const double a = std::fabs(v);
    int before = a >= 1 ? static_cast<int>(std::floor(std::log10(a))) + 1 : 0;
    // Digits before the point use up the 15: 1234.5 has four, which leaves 11 decimals. This
    // rounds away binary noise, so 0.1 + 0.2 gives ".3".
    const int decimals = std::max(0, 15 - before);
    QString t = QString::number(a, 'f', decimals);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    if (t.startsWith(QLatin1String("0."))) t.remove(0, 1);
    if (t == QLatin1String("0") || t.isEmpty()) t = QStringLiteral("0");
    return t;
}

// Groups of three from the right; the group before the last one carries " Thousand ".
QString partWords(qint64 part) {
    // An empty result lets the caller leave out the part together with its unit name.
    if (part == 0) return {};
    const QString digits = QString::number(part);
    QString result;
    const int n = digits.size();
    if (n > 3) {
        // For 25000 the left group is "25" and the right one "000", which has no words: "Twenty
        // Five Thousand ". The limit on the amount keeps the left group within the three digits
        // WordsOfHundreds can spell.
        const QString w = WordsOfHundreds(digits.left(n - 3));
        if (!w.isEmpty()) result += w + QStringLiteral(" Thousand ");
        result += WordsOfHundreds(digits.right(3));
    } else {
        result += WordsOfHundreds(digits);
    }
    return result;
}

} // namespace

// Zero, a longer text and a non-digit all give an empty word, so callers can append the result
// unchecked.
QString WordOfDigit(const QString& digit) {
    if (digit.size() != 1) return {};
    const int d = digit.at(0).unicode() - '0';
    if (d < 1 || d > 9) return {};
    return QString::fromLatin1(kDigits[d - 1]);
}

QString WordsOfTens(const QString& twoDigits) {
    if (twoDigits.size() != 2) return {};
    const QChar a = twoDigits.at(0);
    // Ten to nineteen have single words, so both digits are used up here.
    if (a == QLatin1Char('1')) {
        const int b = twoDigits.at(1).unicode() - '0';
        if (b < 0 || b > 9) return {};
        return QString::fromLatin1(kTeens[b]);
    }
    QString result;
    const int t = a.unicode() - '0';
    if (t >= 2 && t <= 9) result = QString::fromLatin1(kTens[t - 2]);
    return result + WordOfDigit(twoDigits.mid(1, 1));
}

QString WordsOfHundreds(const QString& group) {
    bool ok = false;
    const int value = group.toInt(&ok);
    if (!ok || value == 0) return {};
    // Padding gives each digit a fixed place: "25" becomes "025", so the first place is hundreds.
    const QString g = group.rightJustified(3, QLatin1Char('0'));
    QString result;
    if (g.at(0) != QLatin1Char('0')) result = WordOfDigit(g.mid(0, 1)) + QStringLiteral(" Hundred ");
    if (g.at(1) != QLatin1Char('0'))
        result += WordsOfTens(g.mid(1, 2));
    else
        result += WordOfDigit(g.mid(2, 1));
    return result;
}

QString AmountInWords(const QVariant& amount) {
    const double value = amountValue(amount);
    const QString text = digitsOf(value);

    QString paiseWords;
    bool hasPaise = false;
    QString integerText = text;
    const int dot = text.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        hasPaise = true;
        // The added zeros make one decimal count as tens: ".5" becomes "50", "Fifty ". Digits
        // after the second are cut off, not rounded.
        paiseWords = WordsOfTens((text.mid(dot + 1) + QStringLiteral("00")).left(2));
        integerText = text.left(dot);
    }
    qint64 n = 0;
    // An amount below one has no text before the point, and n stays 0.
    if (!integerText.isEmpty()) {
        bool ok = false;
        n = integerText.toLongLong(&ok);
        // Every amount the books hold has its words: up to 99,999 crores (the crores take thousands).
        if (!ok || n > kMaxRupees) throw AmountError(6, QStringLiteral("Overflow"));
    }

    // 12345678 splits into 1 crore, 23 lakhs and 45678.
    const qint64 crores = n / 10000000;
    const qint64 lakhs = (n - crores * 10000000) / 100000;
    const qint64 rest = n - crores * 10000000 - lakhs * 100000;

    QString croreWords = partWords(crores);
    if (croreWords == QLatin1String("One"))
        croreWords = QStringLiteral(" One Crore ");
    else if (!croreWords.isEmpty())
        croreWords += QStringLiteral(" Crores ");

    QString lakhWords = partWords(lakhs);
    if (lakhWords == QLatin1String("One"))
        lakhWords = QStringLiteral(" One Lakh ");
    else if (!lakhWords.isEmpty())
        lakhWords += QStringLiteral(" Lakhs ");

    QString restWords = partWords(rest);
    if (restWords.isEmpty()) {
        // Zero is spelled only when no rupees are left at all: 0.5 begins with "Zero ", while one
        // lakh gets no such word.
        if (croreWords.isEmpty() && lakhWords.isEmpty()) restWords = QStringLiteral("Zero ");
    } else if (restWords == QLatin1String("One")) {
        restWords = QStringLiteral("One ");
    }

    QString ending;
    if (!hasPaise || paiseWords.isEmpty())
        ending = QStringLiteral(" Only ");
    else if (paiseWords == QLatin1String("One"))
        ending = QStringLiteral(" &  One Only ");
    else
        ending = QStringLiteral(" & ") + paiseWords + QStringLiteral(" Paise Only ");

    // A negative amount (a discount above the fee) says so: its words are never those of its opposite.
    const bool minus = value < 0 && (n > 0 || (hasPaise && !paiseWords.isEmpty()));
    return (minus ? QStringLiteral("Minus ") : QString()) + croreWords + lakhWords + restWords + ending;
}

} // namespace vantrel
