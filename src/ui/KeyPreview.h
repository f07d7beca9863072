#pragma once
// The one key preview of the screens: sees every key of a screen and its children before they do, so
// a screen can run its own keys, move the focus on Enter and close on Escape.

#include <QObject>
#include <QStringList>

#include <functional>

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace vantrel {

class KeyPreview : public QObject {
public:
    // Returns true when it dealt with the key, which then goes no further.
    using Handler = std::function<bool(QObject* target, QKeyEvent* e)>;

    explicit KeyPreview(QWidget* root, Handler handler = {});
    // Enter (without Ctrl) in one of `order` (object names) moves the focus to the following one, which
    // gets it for `reason` (a tab reason selects a line box's text).
    void setEnterOrder(const QStringList& order, Qt::FocusReason reason = Qt::TabFocusReason);
    // Escape anywhere on the screen runs `action`; the handler sees the key first.
    void setEscape(std::function<void()> action);
    void refresh();  // watch children added since

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* root_;
    Handler handler_;
    QStringList order_;
    Qt::FocusReason reason_ = Qt::TabFocusReason;
    std::function<void()> escape_;
};

// The button of `screen` that a key is the access key of (its caption's letter after "&", pressed with
// Alt alone): shown and enabled; where several shown share the letter, the next of them after the
// focus in the order Tab takes. nullptr when no button of the screen has that letter.
QAbstractButton* accessButton(QWidget* screen, const QKeyEvent* e);
// Whether another control shown and enabled in the window (or the screen inside the main window) of
// `button` has its access key.
bool sharesAccessKey(QAbstractButton* button);
// What a shared access key does to one of its controls, as the platform's own buttons do: it takes
// the focus (the box left does its leaving work) and nothing is clicked.
void takeSharedAccessKey(QAbstractButton* button);
// Presses `button` as its own access key does (a list left open is closed first): the button takes
// the focus, and acts only when the focus reached it; a key it shares only moves the focus to it.
void pressAccessButton(QAbstractButton* button);

} // namespace vantrel
