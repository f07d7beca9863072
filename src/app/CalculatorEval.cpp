#include "app/CalculatorEval.h"

#include "platform/Errors.h"

#include <cmath>
#include <limits>

namespace vantrel {

namespace {

// Ends the evaluation; the text is what the window shows, the number the classic one of that text.
class EvalError : public Error {
public:
    explicit EvalError(const QString& text) : Error(numberOf(text), text) {}

private:
    static int numberOf(const QString& text) {
        if (text == QLatin1String("Division by zero")) return 11;
        if (text == QLatin1String("Overflow")) return 6;
        if (text == QLatin1String("Invalid procedure call or argument")) return 5;
        return 1002;  // "Syntax error"
    }
};

class Parser {
public:
    explicit Parser(const QString& s) : s_(s) {}

    double parse() {
        const double v = additive();
        skip();
        if (pos_ != s_.size()) throw EvalError{QStringLiteral("Syntax error")};
        return v;
    }

private:
    const QString& s_;
    qsizetype pos_ = 0;

    void skip() {
        while (pos_ < s_.size() && s_.at(pos_).isSpace()) ++pos_;
    }
    bool eat(QChar c) {
        skip();
        if (pos_ < s_.size() && s_.at(pos_) == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool eatWord(QLatin1StringView word) {
        skip();
        const qsizetype n = word.size();
        if (pos_ + n > s_.size() || s_.mid(pos_, n).compare(word, Qt::CaseInsensitive) != 0) return false;
        // A keyword ends where a name would go on.
        if (pos_ + n < s_.size() && (s_.at(pos_ + n).isLetterOrNumber() || s_.at(pos_ + n) == QLatin1Char('_'))) return false;
        pos_ += n;
        return true;
    }

    static double checked(double v) {
        if (!std::isfinite(v)) throw EvalError{QStringLiteral("Overflow")};
        return v;
    }
    // Operands of \ and Mod are rounded to whole numbers first (halves to even).
    static double whole(double v) {
        const double r = std::nearbyint(v);
        if (std::fabs(r) > 2147483647.0) throw EvalError{QStringLiteral("Overflow")};
        return r;
    }

    double additive() {
        double v = modulo();
        for (;;) {
            if (eat(QLatin1Char('+'))) v = checked(v + modulo());
            else if (eat(QLatin1Char('-'))) v = checked(v - modulo());
            else return v;
        }
    }
    double modulo() {
        double v = intDivision();
        while (eatWord(QLatin1StringView("mod"))) {
            const double a = whole(v), b = whole(intDivision());
            if (b == 0) throw EvalError{QStringLiteral("Division by zero")};
            v = std::fmod(a, b);
        }
        return v;
    }
    double intDivision() {
        double v = multiplicative();
        while (eat(QLatin1Char('\\'))) {
            const double a = whole(v), b = whole(multiplicative());
            if (b == 0) throw EvalError{QStringLiteral("Division by zero")};
            v = std::trunc(a / b);
        }
        return v;
    }
    double multiplicative() {
        double v = unary();
        for (;;) {
            if (eat(QLatin1Char('*'))) {
                v = checked(v * unary());
            } else if (eat(QLatin1Char('/'))) {
                const double d = unary();
                if (d == 0) throw EvalError{v == 0 ? QStringLiteral("Overflow") : QStringLiteral("Division by zero")};
                v = checked(v / d);
            } else {
                return v;
            }
        }
    }
    double unary() {
        if (eat(QLatin1Char('-'))) return -unary();
        if (eat(QLatin1Char('+'))) return unary();
        return power();
    }
    double power() {
        double v = primary();
        while (eat(QLatin1Char('^'))) {
            // The exponent may carry its own sign: 2^-1.
            double sign = 1;
            for (;;) {
                if (eat(QLatin1Char('-'))) sign = -sign;
                else if (!eat(QLatin1Char('+'))) break;
            }
            const double e = sign * primary();
            if (v == 0 && e < 0) throw EvalError{QStringLiteral("Division by zero")};
            if (v < 0 && e != std::trunc(e)) throw EvalError{QStringLiteral("Invalid procedure call or argument")};
            v = checked(std::pow(v, e));
        }
        return v;
    }
    double primary() {
        skip();
        if (eat(QLatin1Char('('))) {
            const double v = additive();
            if (!eat(QLatin1Char(')'))) throw EvalError{QStringLiteral("Syntax error")};
            return v;
        }
        const qsizetype start = pos_;
        while (pos_ < s_.size() && s_.at(pos_).isDigit()) ++pos_;
        if (pos_ < s_.size() && s_.at(pos_) == QLatin1Char('.')) {
            ++pos_;
            while (pos_ < s_.size() && s_.at(pos_).isDigit()) ++pos_;
        }
        const qsizetype mantissaEnd = pos_;
        if (mantissaEnd == start || (mantissaEnd - start == 1 && s_.at(start) == QLatin1Char('.')))
            throw EvalError{QStringLiteral("Syntax error")};
        if (pos_ < s_.size() && (s_.at(pos_) == QLatin1Char('e') || s_.at(pos_) == QLatin1Char('E'))) {
            qsizetype p = pos_ + 1;
            if (p < s_.size() && (s_.at(p) == QLatin1Char('+') || s_.at(p) == QLatin1Char('-'))) ++p;
            const qsizetype digits = p;
            while (p < s_.size() && s_.at(p).isDigit()) ++p;
            if (p == digits) throw EvalError{QStringLiteral("Syntax error")};
            pos_ = p;
        }
        bool ok = false;
        const double v = s_.mid(start, pos_ - start).toDouble(&ok);
        if (!ok) throw EvalError{QStringLiteral("Overflow")};
        return checked(v);
    }
};

} // namespace

CalcResult evaluateExpression(const QString& expression) {
    CalcResult r;
    try {
        Parser p(expression);
        r.value = p.parse();
        if (r.value == 0) r.value = 0;  // no "-0"
        r.ok = true;
    } catch (const EvalError& e) {
        r.error = e.description();
    }
    return r;
}

QString formatCalcNumber(double value) {
    QString t = QString::number(value, 'g', 15);
    t.replace(QLatin1Char('e'), QLatin1Char('E'));
    return t;
}

QString calculate(const QString& expression) {
    const CalcResult r = evaluateExpression(expression);
    return r.ok ? formatCalcNumber(r.value) : r.error;
}

} // namespace vantrel
