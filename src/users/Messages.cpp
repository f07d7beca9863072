/*
 * Shows message and Yes/No boxes, or passes them to a hook when one is set. Both box functions ask
 * hook() first, and showErrorBox goes through showMessage, so with a hook set no box opens.
 */
#include "users/Messages.h"

#include <QCoreApplication>

namespace vantrel {

namespace {
MessageHook& hook() {
    static MessageHook h;
    return h;
}
} // namespace

// An empty hook brings the real boxes back, as the callers test it before use.
void setMessageHook(MessageHook h) { hook() = std::move(h); }


void showMessage(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) {
    if (hook()) {
        hook()({icon, title, text, false});
        return;
    }
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

bool askYesNo(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) {
    if (hook()) return hook()({icon, title, text, true});
    QMessageBox box(icon, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    return box.exec() == QMessageBox::Yes;
}

void showErrorBox(QWidget* parent, int code, const QString& description, const QString& title) {
    showMessage(parent, QMessageBox::Information, title, QStringLiteral("Error ") + QString::number(code) + QLatin1Char('\n') + description);
}

} // namespace vantrel
