#pragma once
// A refusal: what the user asked for is not done, and a box says why. Every area throws it (a
// master, a document, a check of typed input); runGuarded shows it in its own box, never as an
// error box, and puts the focus back on the box it names. It carries its box's icon as its own enum,
// so the books and the other logic throw it without the widget headers.

#include "platform/Errors.h"

#include <QString>

namespace vantrel {

class Refused : public Error {
public:
    // The message box's icons, with its values.
    enum Icon { NoIcon = 0, Information = 1, Warning = 2, Critical = 3, Question = 4 };

    // Not explicit: refusal helpers build it from a braced list.
    Refused(const QString& text, const QString& title = {}, Icon icon = Information,
            const QString& focus = {})
        : Error(0, text), title_(title), icon_(icon), focus_(focus) {}
    QString text() const { return description(); }
    QString title() const { return title_; }
    Icon icon() const { return icon_; }
    QString focus() const { return focus_; }  // object name of the box to go back to, empty to stay

private:
    QString title_;
    Icon icon_;
    QString focus_;
};

} // namespace vantrel
