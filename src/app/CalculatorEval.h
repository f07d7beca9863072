#pragma once
// Evaluates one arithmetic expression as the calculator window types it: numbers, + - * / \ Mod ^,
// signs and brackets, with the usual order (^ first, then signs, * and /, \, Mod, + and -).

#include <QString>

namespace vantrel {

struct CalcResult {
    bool ok = false;
    double value = 0;
    QString error;   // "Syntax error", "Division by zero", "Overflow" when !ok
};

CalcResult evaluateExpression(const QString& expression);

// A number the way the calculator shows it: up to 15 significant digits, no trailing zeros,
// "1E+20" for very large or small values.
QString formatCalcNumber(double value);

// What the result box shows for an expression: the value, or the error text.
QString calculate(const QString& expression);

} // namespace vantrel
