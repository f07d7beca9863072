/*
 * Runs a screen's action and turns whatever it throws into a message box, so the caller gets only
 * true or false. The overloads taking a style lead to the one taking a report routine, which
 * catches, has currentFailure sort the exception into a Failure and hands that on. showFailure
 * then picks between the refusal's own box and the styled error box.
 */
#include "common/GuardedAction.h"

#include "common/Dialogs.h"
#include "common/SharedRoutines.h"
#include "platform/Errors.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QWidget>

#include <exception>

namespace vantrel {

namespace {

void focusBox(QWidget* screen, const QString& name) {
    if (!screen || name.isEmpty()) return;
    if (auto* box = screen->findChild<QWidget*>(name)) box->setFocus();
}

} // namespace

QWidget* screenOf(QWidget* box) {
    // A null box gives null. For a form inside a sub-window the climb ends at the form, whose
    // parent is the QMdiSubWindow, not at the main window.
    QWidget* w = box;
    while (w && !w->isWindow() && !qobject_cast<QMdiSubWindow*>(w->parentWidget())) w = w->parentWidget();
    return w;
}

Failure currentFailure() {
    try {
        // Throws the exception in flight again so that its type picks the branch; with none in
        // flight this bare throw would end the program through std::terminate.
        throw;
    } catch (const Refused& r) {
        return {r.number(), r.description(), r};
    } catch (const Error& e) {
        return {e.number(), e.description(), std::nullopt};
    } catch (const std::exception& e) {
        return {0, QString::fromUtf8(e.what()), std::nullopt};
    } catch (...) {
        return {0, QStringLiteral("Unknown error"), std::nullopt};
    }
}

ErrorBoxStyle errorBoxWithoutIcon() { return {ErrorBoxStyle::Text::Standard, QMessageBox::NoIcon, applicationTitle()}; }
ErrorBoxStyle descriptionBoxWithoutIcon() { return {ErrorBoxStyle::Text::Description, QMessageBox::NoIcon, applicationTitle()}; }

QString errorBoxText(const Failure& failure, ErrorBoxStyle::Text text) {
    switch (text) {
    case ErrorBoxStyle::Text::Plain: return errorBoxTextPlain(failure.number, failure.description);
    case ErrorBoxStyle::Text::ContactVendor: return errorBoxTextContactVendor(failure.number, failure.description);
    case ErrorBoxStyle::Text::Description: return failure.description;
    case ErrorBoxStyle::Text::DescriptionLine: return failure.description + QStringLiteral(" \r\n");
    case ErrorBoxStyle::Text::Standard: break;
    }
    return errorBoxText(failure.number, failure.description);
}

void showFailure(const Failure& failure, const ErrorBoxStyle& style, QWidget* screen) {
    if (failure.refusal) return showRefusal(*failure.refusal, screen);
    showMessageBox(style.icon, style.title, errorBoxText(failure, style.text));
}

void showRefusal(const Refused& refusal, QWidget* screen) {
    // Found before the box opens, because the open box takes the focus and focusWidget would no
    // longer name a widget of the screen.
    if (!screen) screen = screenOf(QApplication::focusWidget());
    showMessageBox(QMessageBox::Icon(refusal.icon()), refusal.title(), refusal.text());
    focusBox(screen, refusal.focus());
}

bool runGuarded(const std::function<void()>& action, const std::function<void(const Failure&)>& report) {
    try {
        action();
        return true;
    } catch (...) {
        const Failure f = currentFailure();
        // A failure while reporting must not escape either.
        try {
            report(f);
        } catch (...) {
            // The number is that of the action's failure, not of what the report threw.
            logCaught(QStringLiteral("reporting failure %1").arg(f.number));
        }
        return false;
    }
}

bool runGuarded(QWidget* screen, const std::function<void()>& action, const ErrorBoxStyle& style) {
    return runGuarded(action, [&](const Failure& f) { showFailure(f, style, screen); });
}

bool runGuarded(const std::function<void()>& action, const ErrorBoxStyle& style) {
    return runGuarded(nullptr, action, style);
}

} // namespace vantrel
