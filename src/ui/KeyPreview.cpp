#include "ui/KeyPreview.h"

#include "ui/FaceButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace vantrel {

KeyPreview::KeyPreview(QWidget* root, Handler handler) : QObject(root), root_(root), handler_(std::move(handler)) {
    refresh();
}

void KeyPreview::setEnterOrder(const QStringList& order, Qt::FocusReason reason) {
    order_ = order;
    reason_ = reason;
}

void KeyPreview::setEscape(std::function<void()> action) { escape_ = std::move(action); }

void KeyPreview::refresh() {
    root_->removeEventFilter(this);
    root_->installEventFilter(this);
    for (QWidget* w : root_->findChildren<QWidget*>()) {
        w->removeEventFilter(this);
        w->installEventFilter(this);
    }
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    // A dropped list keeps its own keys: Enter takes the entry, Escape closes only the list.
    if (auto* w = qobject_cast<QWidget*>(watched); w && w->window()->windowType() == Qt::Popup) return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    if (handler_ && handler_(watched, ke)) return true;
    if (ke->key() == Qt::Key_Escape && escape_) {
        escape_();
        return true;
    }
    if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && !(ke->modifiers() & Qt::ControlModifier)) {
        const int at = order_.indexOf(watched->objectName());
        if (at >= 0 && at + 1 < order_.size()) {
            if (auto* next = root_->findChild<QWidget*>(order_[at + 1])) {
                next->setFocus(reason_);
                return true;
            }
        }
    }
    return false;
}

namespace {

// Where an access key is looked for: the window, or the screen inside the main window, that holds `w`.
QWidget* keyScope(QWidget* w) {
    for (QWidget* p = w; p; p = p->parentWidget())
        if (p->isWindow() || qobject_cast<QMdiSubWindow*>(p->parentWidget())) return p;
    return nullptr;
}

// The controls of `scope` shown and enabled whose access key `key` is.
QList<QAbstractButton*> holdersOf(QWidget* scope, const QKeySequence& key) {
    QList<QAbstractButton*> out;
    if (!scope || key.isEmpty()) return out;
    for (QAbstractButton* b : scope->findChildren<QAbstractButton*>())
        if (b->shortcut() == key && b->isVisible() && b->isEnabled() && b->window() == scope->window()) out << b;
    return out;
}

// Of several holders of one key, the one after the focus in the order Tab takes (the first when none
// of them takes the focus).
QAbstractButton* nextHolder(const QList<QAbstractButton*>& holders) {
    if (QWidget* from = QApplication::focusWidget())
        for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain())
            if (auto* b = qobject_cast<QAbstractButton*>(w); b && holders.contains(b) && b->focusPolicy() != Qt::NoFocus) return b;
    return holders.first();
}

} // namespace

QAbstractButton* accessButton(QWidget* screen, const QKeyEvent* e) {
    if (!screen || (e->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return nullptr;
    const int key = e->key();
    if (!((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))) return nullptr;
    const QList<QAbstractButton*> holders = holdersOf(screen, QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(key))));
    if (holders.size() > 1) return nextHolder(holders);
    return holders.isEmpty() ? nullptr : holders.first();
}

bool sharesAccessKey(QAbstractButton* button) { return holdersOf(keyScope(button), button->shortcut()).size() > 1; }

void takeSharedAccessKey(QAbstractButton* button) {
    if (button->focusPolicy() != Qt::NoFocus) button->setFocus(Qt::ShortcutFocusReason);
    button->window()->setAttribute(Qt::WA_KeyboardFocusChange);
}

void pressAccessButton(QAbstractButton* button) {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    // A key two shown controls share only moves the focus between them.
    if (sharesAccessKey(button)) {
        takeSharedAccessKey(button);
        return;
    }
    if (auto* face = qobject_cast<FaceButton*>(button)) {
        face->pressAccessKey();
        return;
    }
    // Any other button the same way: the focus first, so the box left does its leaving work, and a
    // box that keeps the focus keeps the key from acting.
    const QPointer<QAbstractButton> self(button);
    if ((button->focusPolicy() & Qt::ClickFocus) && !button->hasFocus()) {
        button->setFocus(Qt::ShortcutFocusReason);
        if (!self || button->window()->focusWidget() != button || !button->isEnabled() || !button->isVisible()) return;
    }
    button->animateClick();
}

} // namespace vantrel
