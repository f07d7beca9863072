#pragma once
// The message and input boxes of the printing windows go through here, so that tests can answer
// them without a modal loop.

#include <QMessageBox>
#include <QString>
#include <functional>
#include <optional>

#include "app/SharedRoutines.h"

namespace vantrel {

struct PrintingPrompts {
    std::function<void(QMessageBox::Icon, const QString& title, const QString& text)> message;
    // nullopt when the box is cancelled
    std::function<std::optional<QString>(const QString& prompt, const QString& title, const QString& proposed)> input;
    std::function<bool(const QString& text, const QString& title)> question;  // Yes/No
};

PrintingPrompts& printingPrompts();

inline void showPrintingMessage(QMessageBox::Icon icon, const QString& title, const QString& text) {
    printingPrompts().message(icon, title, text);
}

// The two forms a print action reports a failure in: "Error 53", a line break, a blank and the
// description; "Info No.: 53", a line break and the description.
QString errorText(int number, const QString& description);
QString infoText(int number, const QString& description);

} // namespace vantrel
