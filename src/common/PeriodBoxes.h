#pragma once
// The From and To dates of a list or a report, built once: the two pickers ("dd-MM-yyyy") and, on
// most screens, a typed box in front of each. A screen picks its face and how the boxes take the
// pickers' dates; the typed dates go through the shared date box (common/EntryBehaviours.h).
//
//   period = periodBoxes(this);                                  // boxes beside visible pickers
//   ... the screen's buttons ...
//   typedPeriod(period, cmdOK);                                  // Enter: From -> To -> OK

#include "platform/Dates.h"

#include <QString>

#include <functional>

class QDateEdit;
class QLineEdit;
class QToolButton;
class QWidget;

namespace vantrel {

enum class PeriodFace {
    PickersBeside,  // each typed box beside its own picker
    HiddenPickers,  // each typed box before its picker's drop-down button; the picker stays hidden
    PickersOnly,    // the two pickers alone, no typed boxes
};

// When a box shows its picker's date again.
enum class BoxFollows {
    PickerChange,  // whenever the picker's date changes
    PickerLeft,    // when a date chosen in the picker is left
    Never,         // only when the screen says so (showDates)
};

struct PeriodShape {
    PeriodFace face = PeriodFace::PickersBeside;
    BoxFollows follows = BoxFollows::PickerChange;
    QString fromBox = QStringLiteral("txtFromDate");
    QString toBox = QStringLiteral("txtToDate");
    bool calendarWritesBox = true;  // HiddenPickers: a day picked in the calendar shows in the box
};

struct PeriodBoxes {
    QLineEdit* txtFromDate = nullptr;  // none with PickersOnly
    QDateEdit* dtpFromDate = nullptr;
    QLineEdit* txtToDate = nullptr;
    QDateEdit* dtpToDate = nullptr;
    QToolButton* fromButton = nullptr;  // only with HiddenPickers
    QToolButton* toButton = nullptr;
    // The boxes show the pickers' dates again (after the pickers were set by code).
    void showDates() const;
};
PeriodBoxes periodBoxes(QWidget* parent, const PeriodShape& shape = {});

struct PeriodEntry {
    TypedDateRules rules{};
    QString messageTitle{};  // title of "Date not valid!!!"
    // A screen whose year rule changes with its own state adjusts each box's completion here.
    std::function<void(TypedDateRules&, TypedDateContext&)> fromVariant{};
    std::function<void(TypedDateRules&, TypedDateContext&)> toVariant{};
    std::function<void()> toAccepted{};  // runs after a good To date
};
// Enter in the From box completes its date and moves to the To box; in the To box it completes and
// moves to `afterTo`; "Date not valid!!!" keeps the focus.
void typedPeriod(const PeriodBoxes& boxes, QWidget* afterTo, const PeriodEntry& entry = {});

} // namespace vantrel
