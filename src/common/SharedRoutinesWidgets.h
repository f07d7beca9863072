#pragma once
// Shared helpers for text boxes and report lists.

#include <QColor>

class QAbstractItemView;
class QLineEdit;

namespace vantrel {

// A colour kept as one number: blue * 65536 + green * 256 + red.
QColor colorFromNumber(qint64 number);
inline constexpr qint64 kListStripeColour = 15987693;  // the second stripe of every report list

// Selects the whole text, so typing replaces it.
void SelectAllText(QLineEdit* box);
// Makes the box select its whole text each time it takes the focus.
void selectAllOnFocus(QLineEdit* box);

// Two-colour stripes behind the rows of a report list; a list shown as icons gets no stripes.
// Never fails: a list that cannot take the stripes is left plain.
void SetListViewStripes(QAbstractItemView* list, qint64 firstColour, qint64 secondColour);

} // namespace vantrel
