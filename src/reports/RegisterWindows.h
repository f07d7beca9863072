#pragma once
// What the three voucher register windows add to the book windows' date row: when a date box shows
// its picker's date again.

class QDateEdit;
class QLineEdit;

namespace vantrel {

enum class RegisterBoxes {
    KeepText,        // the box keeps its text; the load reads the picker
    ShowWhenLeft,    // the picker's date is written into the box when the picker loses the focus
};

// Replaces the book windows' rule (the box follows every change of its picker) for one pair.
void registerDateBox(QDateEdit* picker, QLineEdit* box, RegisterBoxes rule);

} // namespace vantrel
