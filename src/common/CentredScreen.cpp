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
    CentreOnShow(QWidget* screen, int part) : QObject(screen), screen_(screen), part_(part) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        auto* frame = qobject_cast<QMdiSubWindow*>(screen_->parentWidget());
        QMdiArea* area = frame ? frame->mdiArea() : nullptr;
        if (!area) return false;
        const QSize room = area->viewport()->size();
        frame->move(std::max(0, (room.width() - frame->width()) / part_), std::max(0, (room.height() - frame->height()) / part_));
        return false;
    }

private:
    QWidget* screen_;
    int part_;  // the share of the free room left of and above the frame: 2 is the middle
};

} // namespace

void centreOnShow(QWidget* screen) {
    if (screen) screen->installEventFilter(new CentreOnShow(screen, 2));
}

void thirdOnShow(QWidget* screen) {
    if (screen) screen->installEventFilter(new CentreOnShow(screen, 3));
}

} // namespace vantrel
