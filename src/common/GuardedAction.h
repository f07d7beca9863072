#pragma once
// One way for a screen to run what the user asked for: every failure, of whatever family, ends in
// the program's error box and never reaches the event loop.

#include <QMessageBox>
#include <QString>

#include <functional>

namespace vantrel {

// Number and description of a failure, whatever was thrown.
struct Failure {
    int number = 0;
    QString description;
};

// The failure being handled; call only inside a catch block.
Failure currentFailure();

// The look of a screen's error box: the form of the text (errorBoxText, errorBoxTextPlain or
// errorBoxTextContactVendor), the icon and the title.
struct ErrorBoxStyle {
    enum class Text { Standard, Plain, ContactVendor };
    Text text = Text::Standard;
    QMessageBox::Icon icon = QMessageBox::Information;
    QString title{};
};

// The error box text of `failure` in the form `text`.
QString errorBoxText(const Failure& failure, ErrorBoxStyle::Text text);
// Shows the error box for `failure`; with the default style it is showErrorBox's box.
void showFailure(const Failure& failure, const ErrorBoxStyle& style = {});

// Runs `action`; a failure shows the error box in `style`. Returns whether the action ran through.
bool runGuarded(const std::function<void()>& action, const ErrorBoxStyle& style = {});
// The same for a screen that reports failures through a routine of its own.
bool runGuarded(const std::function<void()>& action, const std::function<void(const Failure&)>& report);

} // namespace vantrel
