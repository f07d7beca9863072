#include "reports/RegisterWindows.h"

#include "platform/Dates.h"

#include <QDateEdit>
#include <QLineEdit>

namespace vantrel {

void registerDateBox(QDateEdit* picker, QLineEdit* box, RegisterBoxes rule) {
    // The book windows' own rule is the one connection from the picker's changes to its box.
    QObject::disconnect(picker, &QDateEdit::dateChanged, box, nullptr);
    if (rule == RegisterBoxes::ShowWhenLeft)
        QObject::connect(picker, &QDateEdit::editingFinished, box, [box, picker] { box->setText(typedDate(picker->date())); });
}

} // namespace vantrel
