#include "ui/FaceButtonCancel.h"

#include "ui/FaceButton.h"

#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPointer>

namespace vantrel {

namespace {

// A screen in the main window ends at its frame; any other ends at its own window.
QWidget* keyWindow(const QWidget* button) {
    QWidget* w = button->parentWidget();
    while (w && !w->isWindow() && !qobject_cast<QMdiSubWindow*>(w->parentWidget())) w = w->parentWidget();
    return w;
}

// Watches the window for the keys its children left unanswered; it lives as long as the button.
class CancelKeyWatch : public QObject {
public:
    explicit CancelKeyWatch(FaceButton* button) : QObject(button), button_(button) {
        setObjectName(QStringLiteral("cancelKeyWatch"));
        button->installEventFilter(this);
        follow();
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        // The button may have moved into another window (a panel built apart joins its screen).
        if (watched == button_ && (e->type() == QEvent::ParentChange || e->type() == QEvent::Show)) {
            follow();
            return false;
        }
        if (watched != window_ || e->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_Escape || (k->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier))) return false;
        if (!button_->isEnabled() || !button_->isVisible()) return false;
        if (button_->Mode() == ButtonMode::Command) button_->click();
        return true;
    }

private:
    void follow() {
        QWidget* now = keyWindow(button_);
        if (now == window_) return;
        if (window_) window_->removeEventFilter(this);
        window_ = now;
        if (window_) window_->installEventFilter(this);
    }
    FaceButton* button_;
    QPointer<QWidget> window_;
};

QObject* watchOf(const FaceButton* button) {
    return button->findChild<QObject*>(QStringLiteral("cancelKeyWatch"), Qt::FindDirectChildrenOnly);
}

} // namespace

void setCancelButton(FaceButton* button, bool cancel) {
    if (!button || isCancelButton(button) == cancel) return;
    if (!cancel) {
        delete watchOf(button);
        return;
    }
    if (QWidget* window = keyWindow(button))
        for (FaceButton* other : window->findChildren<FaceButton*>())
            if (other != button) delete watchOf(other);
    new CancelKeyWatch(button);
}

bool isCancelButton(const FaceButton* button) { return button && watchOf(button); }

} // namespace vantrel
