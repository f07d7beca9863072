#include "common/CentredScreen.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include <algorithm>

namespace vantrel {

namespace {

class CentreOnShow : public QObject {
public:
    explicit CentreOnShow(QWidget* screen) : QObject(screen), screen_(screen) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        auto* frame = qobject_cast<QMdiSubWindow*>(screen_->parentWidget());
        QMdiArea* area = frame ? frame->mdiArea() : nullptr;
        if (!area) return false;
        const QSize room = area->viewport()->size();
        frame->move(std::max(0, (room.width() - frame->width()) / 2), std::max(0, (room.height() - frame->height()) / 2));
        return false;
    }

private:
    QWidget* screen_;
};

} // namespace

void centreOnShow(QWidget* screen) {
    if (screen) screen->installEventFilter(new CentreOnShow(screen));
}

} // namespace vantrel
