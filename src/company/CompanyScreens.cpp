#include "company/CompanyScreens.h"

#include <QKeyEvent>

namespace vantrel {

void showScreen(QWidget* w) {
    if (CompanyScreenHooks::showWindow) return CompanyScreenHooks::showWindow(w);
    w->show();
    w->raise();
}

KeyPreview::KeyPreview(QWidget* root, std::function<bool(QObject*, QKeyEvent*)> handler)
    : QObject(root), root_(root), handler_(std::move(handler)) {
    refresh();
}

void KeyPreview::setEnterOrder(const QStringList& order) { order_ = order; }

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
    auto* ke = static_cast<QKeyEvent*>(event);
    if (handler_ && handler_(watched, ke)) return true;
    if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && !(ke->modifiers() & Qt::ControlModifier)) {
        const int at = order_.indexOf(watched->objectName());
        if (at >= 0 && at + 1 < order_.size()) {
            if (auto* next = root_->findChild<QWidget*>(order_[at + 1])) {
                next->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
    }
    return false;
}

} // namespace vantrel
