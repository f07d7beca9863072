// Where a small window stands in the main window's client area: placed at the size it has once its
// opener is done (it widens for its lists as it opens), and kept inside when it widens later.
#include "common/CentredScreen.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

using namespace vantrel;

namespace centred_screen {

struct ClientArea {
    QMdiArea area;
    ClientArea() {
        area.resize(900, 640);
        area.show();
    }
    QSize room() const { return area.viewport()->size(); }
    // A screen opened in its child window at 300 by 200, which widens to `width` before its opener is done.
    QMdiSubWindow* open(QWidget* screen, void (*place)(QWidget*), int width) {
        place(screen);
        QMdiSubWindow* frame = area.addSubWindow(screen);
        frame->resize(300, 200);
        frame->show();
        frame->resize(width, 200);
        QCoreApplication::processEvents();
        return frame;
    }
};

TEST(CentredScreen, StandsAtItsShareOfTheRoomOnceWidenedAndStaysInsideWhenItWidensLater) {
    const struct {
        const char* what;
        void (*place)(QWidget*);
        int part;
    } cases[] = {{"middle", centreOnShow, 2}, {"third", thirdOnShow, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClientArea desk;
        auto* screen = new QWidget;
        QMdiSubWindow* frame = desk.open(screen, c.place, 500);
        const QSize room = desk.room();
        EXPECT_EQ(frame->pos(), QPoint((room.width() - 500) / c.part, (room.height() - 200) / c.part));

        // Wider than the room to its right: it moves left as far as it must, and no further.
        frame->resize(room.width() - 40, 260);
        EXPECT_EQ(frame->pos(), QPoint(40, (room.height() - 200) / c.part));
        // Wider than the whole area: it keeps to the left edge.
        frame->resize(room.width() + 100, 260);
        EXPECT_EQ(frame->x(), 0);

        // Shown anew after the user moved it: placed again.
        frame->resize(500, 200);
        frame->move(5, 5);
        frame->hide();
        screen->hide();
        frame->show();
        screen->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(frame->pos(), QPoint((room.width() - 500) / c.part, (room.height() - 200) / c.part));
    }
}

} // namespace centred_screen
