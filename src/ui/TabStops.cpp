#include "ui/TabStops.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace vantrel {

namespace {

constexpr const char* kWatched = "vantrelTabStop";

bool isOption(const QAbstractButton* b) {
    return b->isCheckable() && (b->group() ? b->group()->exclusive() : b->autoExclusive());
}

// The options `b` is chosen among.
QList<QAbstractButton*> groupOf(QAbstractButton* b) {
    if (b->group()) return b->group()->buttons();
    QList<QAbstractButton*> out;
    if (!b->parentWidget()) return {b};
    for (QAbstractButton* o : b->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        if (!o->group() && isOption(o)) out << o;
    return out;
}

// The chosen option holds the group's one Tab stop. The toolkit gives it to the option last focused,
// which Tab may have reached before the desk chose another, or which code has since unchosen.
void keepStopOnChosen(QAbstractButton* b) {
    const QList<QAbstractButton*> group = groupOf(b);
    QAbstractButton* chosen = nullptr;
    for (QAbstractButton* o : group)
        if (o->isChecked()) chosen = o;
    if (!chosen) return;
    for (QAbstractButton* o : group) {
        const int policy = o->focusPolicy();
        if (policy == Qt::NoFocus) continue;
        o->setFocusPolicy(Qt::FocusPolicy(o == chosen ? policy | Qt::TabFocus : policy & ~Qt::TabFocus));
    }
}

class OptionWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::FocusOut) keepStopOnChosen(static_cast<QAbstractButton*>(watched));
        return false;
    }
};

} // namespace

void setTabStops(QWidget* window) {
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!isOption(b)) continue;
        if (!b->property(kWatched).toBool()) {
            b->setProperty(kWatched, true);
            QObject::connect(b, &QAbstractButton::toggled, b, [b] { keepStopOnChosen(b); });
            b->installEventFilter(new OptionWatch(b));
        }
        keepStopOnChosen(b);
    }
    for (QTextEdit* t : window->findChildren<QTextEdit*>()) t->setTabChangesFocus(true);
    for (QPlainTextEdit* t : window->findChildren<QPlainTextEdit*>()) t->setTabChangesFocus(true);
}

} // namespace vantrel
