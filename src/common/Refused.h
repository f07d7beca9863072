#pragma once
// A refusal: what the user asked for is not done, and a box says why. Every area throws it (a
// master, a document, a check of typed input); runGuarded shows it in its own box, never as an
// error box, and puts the focus back on the box it names.

#include "platform/Errors.h"

#include <QMessageBox>
#include <QString>

namespace vantrel {

class Refused : public Error {
public:
    // Not explicit: refusal helpers build it from a braced list.
    Refused(const QString& text, const QString& title = {}, QMessageBox::Icon icon = QMessageBox::Information,
            const QString& focus = {})
        : Error(0, text), title_(title), icon_(icon), focus_(focus) {}
    QString text() const { return description(); }
    QString title() const { return title_; }
    QMessageBox::Icon icon() const { return icon_; }
    QString focus() const { return focus_; }  // object name of the box to go back to, empty to stay

private:
    QString title_;
    QMessageBox::Icon icon_;
    QString focus_;
};

} // namespace vantrel
