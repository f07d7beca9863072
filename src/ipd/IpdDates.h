#pragma once
// The typed date boxes of the in-patient screens: a text box in front of a hidden picker bounded to
// the financial year. Only the digits, "-", "." and "/" can be typed; Enter completes the text:
//
//   "5"           the 5th of the current month (screens whose boxes take a day alone)
//   "5-6", "5.6"  the 5th of June of the year's first year when that day lies in the year, else of
//                 its last year
//   "05-06-2023"  kept when the year holds it; else the same day and month in the picker's year
//                 (the common form moves every date into the year by the rule above instead)
//
//   ipdDateBox(txtDate);                                          // key filter, text selected on focus
//   if (!ipdAcceptDate(txtDate, dtpDate, {.dayAlone = true})) showMessageBox(... "Date not valid!!!");

#include <QDate>
#include <QString>

#include <optional>

class QDateEdit;
class QLineEdit;
class QToolButton;
class QWidget;

namespace vantrel {

struct IpdDateRule {
    bool dayAlone = false;      // "5" is the 5th of the current month
    bool keepTypedYear = true;  // a full date keeps its year when the year holds it
};

// The date Enter gives `typed` (nullopt: not a date). `earliest` and `latest` bound the picker,
// `current` is its date before Enter. The result always lies within the bounds; `moved` tells
// whether a full date typed outside them had to take another year.
std::optional<QDate> completeIpdDate(const QString& typed, const IpdDateRule& rule, const QDate& earliest, const QDate& latest,
                                     const QDate& current, const QDate& today = QDate::currentDate(), bool* moved = nullptr);

// Drops every character a date cannot hold and selects the whole text when the box takes the focus.
void ipdDateBox(QLineEdit* box);
// Enter in the box: the completed date goes into the picker and back into the box as dd-MM-yyyy.
// False (nothing changed) when the text is no date.
bool ipdAcceptDate(QLineEdit* box, QDateEdit* picker, const IpdDateRule& rule, bool* moved = nullptr);

// The picker's drop-down button alone, for a picker that stands hidden behind its text box: a click
// opens the calendar within the picker's bounds; the day chosen goes into the picker and the box.
QToolButton* pickerDropButton(QDateEdit* picker, QLineEdit* box, QWidget* parent);

} // namespace vantrel
