#include "ui/KeyPreview.h"

#include "ui/FaceButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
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

QAbstractButton* accessButton(QWidget* screen, const QKeyEvent* e) {
    if (!screen || (e->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier) return nullptr;
    const int key = e->key();
    if (!((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))) return nullptr;
    const QKeySequence letter(QKeyCombination(Qt::AltModifier, Qt::Key(key)));
    for (QAbstractButton* b : screen->findChildren<QAbstractButton*>())
        if (b->shortcut() == letter && b->isVisible() && b->isEnabled() && b->window() == screen->window()) return b;
    return nullptr;
}

void pressAccessButton(QAbstractButton* button) {
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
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
