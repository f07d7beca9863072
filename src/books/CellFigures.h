#pragma once
// Figures read from the cells of a workbook being imported. A box reads the leading number of what
// is typed ("150abc" is 150, "abc" 0); nobody watches a cell being read, so a cell is taken whole:
// its text is one number, or its row is refused in words, never saved as another figure.

#include "books/MasterChecks.h"

#include <QString>

namespace vantrel {

// Whether `text` is one number and nothing else, blanks around it aside: "12", "-3.5", ".5",
// "1.5E+3" (a number cell's own text), in the digits of any script as a box takes them ("५००").
// "abc", "12 kg", "1,500", "&H1F" and "" are not.
bool isCellNumber(const QString& text);

// An amount or rate column: an empty cell is 0; a number as typedAmount takes it (its range, money
// to the paisa); any other text is refused with "Enter Valid <field>", naming `focus` as its box.
double cellFigure(const QString& text, const QString& field, const QString& focus, Figure figure = Figure::Money);

} // namespace vantrel
