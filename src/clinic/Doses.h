#pragma once
// The quantities of a prescription as the desk types them: a dose, the days and a line's total are
// read exactly or refused in words, never taken for another figure ("1 1/2" is one and a half, not
// eleven; "½" and "१" are not nothing). The medicine master's default doses read the same way.
//
//   const double morning = typedQuantity(box->text(), QStringLiteral("Morning Dose"), QStringLiteral("txtMorning"));

#include <QString>

#include <optional>

namespace vantrel {

// A dose or a number of days is written to three decimals at most (½, ¼, ⅛, 0.125); a line's total,
// a dose a day times days, to six.
enum class Quantity { Dose, Total };

// The value of `text`: digits of any script, as a whole number, with a decimal point ("0.5"), as a
// fraction ("1/2", "3/2"), as a whole number and a smaller fraction ("1 1/2"), or with a fraction
// sign ("½", "1½", "1 ½"); blanks around it are ignored and an empty text is 0. Nothing for any
// other text, a sign, or a value its decimals do not write exactly (⅓, 0.3333 as a dose).
std::optional<double> readQuantity(const QString& text, Quantity kind = Quantity::Dose);
// The same, refused with "Enter Valid <field>" and how to write it, the focus on `focus`.
double typedQuantity(const QString& text, const QString& field, const QString& focus, Quantity kind = Quantity::Dose);
// (M + A + E + N) x days, worked out in thousandths so that it is exact.
double quantityTotal(double morning, double afternoon, double evening, double night, double days);

} // namespace vantrel
