#pragma once
// Shared helpers for text boxes, named controls and report lists.

#include <QColor>
#include <QString>

class QAbstractItemView;
class QDateEdit;
class QLabel;
class QLineEdit;
class QWidget;

namespace vantrel {

// A colour kept as one number: blue * 65536 + green * 256 + red.
QColor colorFromNumber(qint64 number);
inline constexpr qint64 kListStripeColour = 15987693;  // the second stripe of every report list

// Selects the whole text, so typing replaces it.
void SelectAllText(QLineEdit* box);
// Makes the field select its whole text each time it takes the focus, by key or by mouse, so what
// is typed replaces it: a line box, a combo box that takes typed text, a date picker.
void selectAllOnFocus(QWidget* field);

// Controls made with the object name that tests and other screens find them by.
QLabel* namedLabel(QWidget* parent, const QString& name, const QString& text);
QLineEdit* namedBox(QWidget* parent, const QString& name);
QLineEdit* readOnlyBox(QWidget* parent, const QString& name);
// Widens a read-only box so that the whole of its text shows (frame and margins included).
void fitToText(QLineEdit* box);
// A typed date (dd-MM-yyyy) with a calendar to pick from.
QDateEdit* datePicker(QWidget* parent, const QString& name);

// Two-colour stripes behind the rows of a report list; a list shown as icons gets no stripes.
// Never fails: a list that cannot take the stripes is left plain.
void SetListViewStripes(QAbstractItemView* list, qint64 firstColour, qint64 secondColour);

} // namespace vantrel
