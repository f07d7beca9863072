/*
 * Builds the From and To date fields of a screen and wires them in two steps. periodBoxes makes
 * the widgets and connects each picker to its typed box; typedPeriod, called once the widget after
 * the To box exists, sets up the way from typed text back to the picker. Both work on the same
 * struct of plain pointers, in which the members a face doesn't have stay null.
 */
#include "common/PeriodBoxes.h"

#include "common/EntryBehaviours.h"
#include "common/SharedRoutinesWidgets.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QToolButton>

namespace vantrel {

namespace {

QLineEdit* dateBox(QWidget* parent, const QString& name) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(name);
    // Room for a whole "dd-MM-yyyy" with a digit to spare.
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 12);
    return b;
}

// Never connects nothing. dateChanged is emitted only for a different date, so setting the picker
// to the date it already holds leaves the box's text as it was; showDates covers that case. The
// box is the connection's context, so the link ends with it.
void follow(QDateEdit* picker, QLineEdit* box, BoxFollows follows) {
    if (follows == BoxFollows::PickerChange)
        QObject::connect(picker, &QDateEdit::dateChanged, box, [box](const QDate& d) { box->setText(typedDate(d)); });
    else if (follows == BoxFollows::PickerLeft)
        QObject::connect(picker, &QDateEdit::editingFinished, box, [box, picker] { box->setText(typedDate(picker->date())); });
}

} // namespace

PeriodBoxes periodBoxes(QWidget* parent, const PeriodShape& shape) {
    PeriodBoxes p;
    const bool typed = shape.face != PeriodFace::PickersOnly;
    // Made in the order Tab takes them: each box, then its picker.
    if (typed) p.txtFromDate = dateBox(parent, shape.fromBox);
    p.dtpFromDate = datePicker(parent, QStringLiteral("dtpFromDate"));
    if (typed) p.txtToDate = dateBox(parent, shape.toBox);
    p.dtpToDate = datePicker(parent, QStringLiteral("dtpToDate"));
    // Must come before the wiring below: with PickersOnly both boxes are null and can't be
    // connected.
    if (!typed) return p;
    if (shape.face == PeriodFace::HiddenPickers) {
        for (QDateEdit* d : {p.dtpFromDate, p.dtpToDate}) d->setFocusPolicy(Qt::NoFocus);
        p.fromButton = pickerDropButton(p.dtpFromDate, shape.calendarWritesBox ? p.txtFromDate : nullptr, parent);
        p.toButton = pickerDropButton(p.dtpToDate, shape.calendarWritesBox ? p.txtToDate : nullptr, parent);
    }
    follow(p.dtpFromDate, p.txtFromDate, shape.follows);
    follow(p.dtpToDate, p.txtToDate, shape.follows);
    return p;
}

void PeriodBoxes::showDates() const {
    if (txtFromDate) txtFromDate->setText(typedDate(dtpFromDate->date()));
    if (txtToDate) txtToDate->setText(typedDate(dtpToDate->date()));
}

// Needs a face with typed boxes. Only the To box gets toAccepted, so it doesn't run after a good
// From date.
void typedPeriod(const PeriodBoxes& boxes, QWidget* afterTo, const PeriodEntry& entry) {
    typedDateBox(boxes.txtFromDate, boxes.dtpFromDate,
                 {.rules = entry.rules, .next = boxes.txtToDate, .messageTitle = entry.messageTitle, .variant = entry.fromVariant});
    typedDateBox(boxes.txtToDate, boxes.dtpToDate,
                 {.rules = entry.rules, .next = afterTo, .messageTitle = entry.messageTitle, .accepted = entry.toAccepted,
                  .variant = entry.toVariant});
}

} // namespace vantrel
