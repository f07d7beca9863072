#pragma once
// Message boxes of the login, users and positions screens. Tests replace the boxes with a hook
// that records what would be shown and answers questions.

#include <QMessageBox>
#include <QString>
#include <functional>

#include "app/SharedRoutines.h"

namespace vantrel {

struct ShownMessage {
    QMessageBox::Icon icon;
    QString title;
    QString text;
    bool question;  // Yes and No buttons
};

// Returns true for Yes (ignored for plain messages).
using MessageHook = std::function<bool(const ShownMessage&)>;
void setMessageHook(MessageHook hook);

void showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text);
bool askYesNo(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text);
// The program-wide error box: "Error ", the number, a line break and the description.
void showErrorBox(QWidget* parent, int code, const QString& description, const QString& title = applicationTitle());

} // namespace vantrel
