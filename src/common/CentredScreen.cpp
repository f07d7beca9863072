#include "common/CentredScreen.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace vantrel {

namespace {

class PlaceOnShow : public QObject {
public:
    PlaceOnShow(QWidget* screen, int part) : QObject(screen), screen_(screen), part_(part) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == screen_ && event->type() == QEvent::Show) {
            if (QMdiSubWindow* frame = frameOf()) {
                if (frame_ != frame) {
                    frame_ = frame;
                    frame->installEventFilter(this);
                }
                // After the opener's turn, when the frame has widened for its lists.
                QTimer::singleShot(0, this, [this] { place(); });
            }
        } else if (watched == frame_ && event->type() == QEvent::Resize) {
            keepInside();
        }
        return false;
    }

private:
    QMdiSubWindow* frameOf() const { return qobject_cast<QMdiSubWindow*>(screen_->parentWidget()); }
    void place() {
        QMdiSubWindow* frame = frameOf();
        if (!frame || !frame->mdiArea()) return;
        const QSize room = frame->mdiArea()->viewport()->size();
        frame->move(std::max(0, (room.width() - frame->width()) / part_), std::max(0, (room.height() - frame->height()) / part_));
    }
    // A frame that widens later stays within the client area, as far as it fits.
    void keepInside() {
        if (!frame_ || !frame_->mdiArea()) return;
        const QSize room = frame_->mdiArea()->viewport()->size();
        const int x = std::min(frame_->x(), std::max(0, room.width() - frame_->width()));
        const int y = std::min(frame_->y(), std::max(0, room.height() - frame_->height()));
        if (x != frame_->x() || y != frame_->y()) frame_->move(x, y);
    }

    QWidget* screen_;
    int part_;  // the share of the free room left of and above the frame: 2 is the middle
    QPointer<QMdiSubWindow> frame_;
};

} // namespace

void centreOnShow(QWidget* screen) {
    if (screen) screen->installEventFilter(new PlaceOnShow(screen, 2));
}

void thirdOnShow(QWidget* screen) {
    if (screen) screen->installEventFilter(new PlaceOnShow(screen, 3));
}

} // namespace vantrel
