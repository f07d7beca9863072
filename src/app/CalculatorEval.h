#pragma once
// The calculator's evaluator: one VBScript expression, evaluated and converted to text as the
// script language does. Numbers (decimal, &H hex, &O octal), strings, True/False/Empty/Null; the
// arithmetic, comparison, "&" and logical operators in the language's order; the numeric and
// conversion functions. Errors come back as the language words them ("Division by zero",
// "Overflow: 'CInt'", "Expected ')'").

#include <QString>

namespace vantrel {

// What the result box shows for an expression: its value as text, or the error's description.
QString calculate(const QString& expression);

} // namespace vantrel
