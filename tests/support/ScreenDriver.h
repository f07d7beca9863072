#pragma once
// Drives a screen the way a user does: shows it, makes it the active window (Tab, Enter and losing
// the focus only happen then) and types into its controls by object name. Keys go to the widget that
// has the focus, so the screen's own key handling and focus moves are what is tested.
#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

class ScreenDriver {
public:
    explicit ScreenDriver(QWidget* screen) : screen_(screen) {
        screen_->show();
        screen_->activateWindow();
        active_ = QTest::qWaitForWindowActive(screen_);
    }

    // False when the window never became active: every focus check after it would mean nothing.
    bool active() const { return active_; }

    QWidget* control(const QString& name) const { return screen_->findChild<QWidget*>(name); }

    // The object name of the widget that has the focus now (empty when none).
    QString focused() const {
        const QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    }

    // Gives the focus to the named control, as a click would; false when it does not take it.
    bool focus(const QString& name) {
        QWidget* w = control(name);
        if (!w) {
            ADD_FAILURE() << "no control named " << name.toStdString();
            return false;
        }
        w->setFocus(Qt::MouseFocusReason);
        QWidget* proxy = w->focusProxy() ? w->focusProxy() : w;
        return QTest::qWaitFor([proxy, w] { return QApplication::focusWidget() == proxy || QApplication::focusWidget() == w; });
    }

    // Focuses the named control and types `text` into it.
    bool type(const QString& name, const QString& text) {
        if (!focus(name)) return false;
        QTest::keyClicks(QApplication::focusWidget(), text);
        return true;
    }

    // A key pressed on whatever has the focus.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* w = QApplication::focusWidget();
        QTest::keyClick(w ? w : screen_, key, modifiers);
    }

    // Waits until the named control has the focus.
    bool waitForFocus(const QString& name) const {
        return QTest::qWaitFor([this, name] { return focused() == name; });
    }

private:
    QWidget* screen_;
    bool active_ = false;
};
