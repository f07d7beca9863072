/*
 * Gives a date box a drop-down calendar: the picker itself is hidden, and the button returned here
 * opens a popup bounded by the picker's range that passes the clicked day to picker and box.
 */
#include "ipd/IpdDates.h"

#include "users/DatePickers.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace vantrel {

QToolButton* pickerDropButton(QDateEdit* picker, QLineEdit* box, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(picker->objectName() + QStringLiteral("Button"));
    b->setArrowType(Qt::DownArrow);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(QStringLiteral("Calendar"));
    picker->hide();
    QObject::connect(b, &QToolButton::clicked, parent, [picker, box, b] {
        auto* popup = new QWidget(b, Qt::Popup);
        // Each click builds a new popup, which deletes itself with its calendar when it closes.
        popup->setAttribute(Qt::WA_DeleteOnClose);
        auto* calendar = new QCalendarWidget(popup);
        calendar->setDateRange(picker->minimumDate(), picker->maximumDate());
        calendar->setSelectedDate(picker->date());
        (new QVBoxLayout(popup))->addWidget(calendar);
        QObject::connect(calendar, &QCalendarWidget::clicked, popup, [picker, box, popup](const QDate& d) {
            // The box, which may be null, is rewritten only when setPickerDate returns true; the
            // popup closes either way.
            if (setPickerDate(picker, d) && box) box->setText(typedDate(d));
            popup->close();
        });
        popup->move(b->mapToGlobal(QPoint(0, b->height())));
        popup->show();
    });
    return b;
}

} // namespace vantrel
