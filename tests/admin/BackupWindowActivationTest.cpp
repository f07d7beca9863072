// The manual backup window among the main window's other child windows: each time it comes to the
// front it takes its own size again and stands neither maximised nor minimised.
#include "AdminFixture.h"
#include "DialogScript.h"
#include "WindowFit.h"

#include "admin/frmBackup.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace vantrel;

namespace backup_window_activation {

class BackupWindowActivationTest : public AdminFixture {};

// The size checked is that of the screen inside, while the states are read and set on the
// QMdiSubWindow frame around it.
TEST_F(BackupWindowActivationTest, ComingToTheFrontTheBackupWindowTakesItsOwnSizeAndTheNormalState) {
    DialogScript boxes;
    Desk desk;
    auto* w = Screens::get<frmBackup>();
    auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(frame, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->size(), QSize(581, 345));
    QMdiSubWindow* other = desk.area()->addSubWindow(new QLabel(QStringLiteral("another screen")));
    other->show();

    const struct {
        const char* what;
        void (*change)(QMdiSubWindow*);
    } cases[] = {
        {"made larger", [](QMdiSubWindow* f) { f->resize(900, 600); }},
        {"made smaller", [](QMdiSubWindow* f) { f->resize(400, 300); }},
        {"maximised", [](QMdiSubWindow* f) { f->showMaximized(); }},
        {"minimised", [](QMdiSubWindow* f) { f->showMinimized(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Activating a window that is already active changes nothing, so the frame is made active,
        // altered, left for the other window and only then activated again.
        desk.area()->setActiveSubWindow(frame);
        c.change(frame);
        desk.area()->setActiveSubWindow(other);
        // By default QMdiArea maximises the next window activated after a maximised one. Without
        // this the other window would stay maximised and pass that state back to the frame.
        other->showNormal();
        desk.area()->setActiveSubWindow(frame);
        QCoreApplication::processEvents();
        // The mask leaves out flags such as Qt::WindowActive, which would otherwise make the
        // comparison fail.
        EXPECT_EQ(frame->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized), Qt::WindowNoState);
        EXPECT_EQ(w->size(), QSize(581, 345));
    }
    Screens::close(w);
}

} // namespace backup_window_activation
