/*
 * Makes the small widgets the company screens are built from, each a child of the widget passed
 * in, which therefore deletes it.
 */
#include "company/CompanyScreens.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

namespace vantrel {

QLabel* namedLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QLineEdit* namedBox(QWidget* parent, const QString& name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QLineEdit* readOnlyBox(QWidget* parent, const QString& name) {
    QLineEdit* e = namedBox(parent, name);
    e->setReadOnly(true);
    return e;
}

void fitToText(QLineEdit* box) {
    // The 16 pixels allow for frame and margins: text 100 wide asks for 116. The minimum only ever
    // grows, so a shorter text later leaves the box as it was.
    const int wanted = box->fontMetrics().horizontalAdvance(box->text()) + 16;
    if (box->minimumWidth() < wanted) box->setMinimumWidth(wanted);
}

QDateEdit* datePicker(QWidget* parent, const QString& name) {
    auto* d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    d->setCalendarPopup(true);
    return d;
}

} // namespace vantrel
