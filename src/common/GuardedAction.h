#pragma once
// One way for a screen to run what the user asked for: a refusal shows its own box and gives the box
// it names the focus; every other failure, of whatever family, ends in the program's error box. None
// reaches the event loop.

#include "common/Refused.h"

#include <QMessageBox>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace vantrel {

// Number and description of a failure, whatever was thrown.
struct Failure {
    int number = 0;
    QString description;
    std::optional<Refused> refusal;  // set when the failure is a refusal
};

// The screen around `box`: the widget just inside its sub-window, or its own window, so that a box of
// the same name in another screen is never taken.
QWidget* screenOf(QWidget* box);

// The failure being handled; call only inside a catch block.
Failure currentFailure();

// The look of a screen's error box: the form of the text (errorBoxText, errorBoxTextPlain,
// errorBoxTextContactVendor, the description alone, or the description and a line break), the icon
// and the title.
struct ErrorBoxStyle {
    enum class Text { Standard, Plain, ContactVendor, Description, DescriptionLine };
    Text text = Text::Standard;
    QMessageBox::Icon icon = QMessageBox::Information;
    QString title{};
};

// The error box with its OK button only, no icon, under the program's title.
ErrorBoxStyle errorBoxWithoutIcon();
// The same holding the failure's description alone.
ErrorBoxStyle descriptionBoxWithoutIcon();

// The error box text of `failure` in the form `text`.
QString errorBoxText(const Failure& failure, ErrorBoxStyle::Text text);
// Shows the error box for `failure`; with the default style it is showErrorBox's box. A refusal shows
// its own box instead (showRefusal, on `screen`).
void showFailure(const Failure& failure, const ErrorBoxStyle& style = {}, QWidget* screen = nullptr);

// Shows the refusal's box and puts the focus on the box it names inside `screen`; without a screen,
// inside the screen of the box that has the focus.
void showRefusal(const Refused& refusal, QWidget* screen = nullptr);

// Runs `action`; a refusal is shown by showRefusal on `screen`, any other failure by the error box
// in `style`. Returns whether the action ran through.
bool runGuarded(QWidget* screen, const std::function<void()>& action, const ErrorBoxStyle& style = {});
// The same, the screen being the one of the box that has the focus.
bool runGuarded(const std::function<void()>& action, const ErrorBoxStyle& style = {});
// The same for a screen that reports every failure, refusals included, through a routine of its own.
bool runGuarded(const std::function<void()>& action, const std::function<void(const Failure&)>& report);

} // namespace vantrel
