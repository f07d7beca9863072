// One instance per screen through the registry, the size a child window opens at, and the named
// calls between floors.
#include "common/ColumnWidths.h"
#include "common/Hooks.h"
#include "common/Screens.h"
#include "common/SharedRoutinesWidgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>

using namespace vantrel;

namespace {

class frmSample : public QWidget {
    Q_OBJECT
};

struct ScreenRegistryTest : ::testing::Test {
    // No main window: the screens stand on their own.
    void SetUp() override { Screens::setMainArea({}); }
    void TearDown() override {
        Screens::setMainArea({});
        Screens::resetForTests();
        Hooks::resetForTests();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

TEST_F(ScreenRegistryTest, AScreenGotTwiceIsOneInstanceAlsoAfterItWasClosed) {
    Screens::registerScreen<frmSample>();
    frmSample* first = Screens::get<frmSample>();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->objectName(), QStringLiteral("frmSample"));
    EXPECT_EQ(Screens::get<frmSample>(), first);
    EXPECT_EQ(Screens::show(QStringLiteral("frmSample")), first);
    EXPECT_EQ(Screens::find<frmSample>(), first);
    EXPECT_EQ(Screens::loadedNames(), QStringList{QStringLiteral("frmSample")});

    // Closed, not yet deleted: the registry no longer hands it out.
    QPointer<frmSample> closed = first;
    ASSERT_TRUE(first->close());
    ASSERT_FALSE(closed.isNull());
    EXPECT_EQ(Screens::find<frmSample>(), nullptr);
    frmSample* second = Screens::get<frmSample>();
    EXPECT_NE(second, first);
    EXPECT_EQ(Screens::get<frmSample>(), second);
    EXPECT_EQ(Screens::show(QStringLiteral("frmSample")), second);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    EXPECT_EQ(Screens::get<frmSample>(), second);
    EXPECT_EQ(Screens::loadedNames(), QStringList{QStringLiteral("frmSample")});
}

TEST_F(ScreenRegistryTest, AScreenThatRefusesToCloseStaysTheOne) {
    struct Stubborn : QWidget {
        void closeEvent(QCloseEvent* e) override { e->ignore(); }
    };
    auto* w = new Stubborn;
    Screens::adopt(w, QStringLiteral("Stubborn"), false);
    EXPECT_FALSE(w->close());
    w->hide();  // hidden later by other means: still the loaded screen
    EXPECT_EQ(Screens::find(QStringLiteral("Stubborn")), w);
}

// A child window opens at the size it gave itself. A list whose columns run past its view widens the
// window for them; a list that keeps its designed widths leaves the window as it is and scrolls.
TEST_F(ScreenRegistryTest, AChildWindowKeepsItsOwnSizeUnlessAListWithoutDesignedWidthsNeedsMore) {
    QMdiArea area;
    area.resize(1366, 700);
    area.show();
    Screens::setMainArea([&area](bool) { return &area; });
    for (const bool designed : {true, false}) {
        SCOPED_TRACE(designed ? "designed widths" : "no designed widths");
        auto* w = new QWidget;
        auto* list = new QTreeWidget(w);
        list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("City"), QStringLiteral("Amount")});
        if (designed) setDesignedWidths(list, {6000, 6000, 6000});
        else {
            list->header()->setStretchLastSection(false);
            for (int c = 0; c < 3; ++c) list->setColumnWidth(c, 400);
        }
        showAllColumns(list);  // as the screens call it once their columns have their widths
        (new QVBoxLayout(w))->addWidget(list);
        w->resize(600, 400);
        Screens::adopt(w, designed ? QStringLiteral("frmDesigned") : QStringLiteral("frmFitted"), true);
        QCoreApplication::processEvents();
        EXPECT_EQ(w->height(), 400);
        EXPECT_EQ(shownColumnsWidth(list), 1200);
        if (designed) {
            EXPECT_EQ(w->width(), 600);
            EXPECT_GT(list->horizontalScrollBar()->maximum(), 0);
        } else {
            EXPECT_GT(w->width(), 600);
            EXPECT_LE(shownColumnsWidth(list), list->viewport()->width());
        }
    }
}

// A screen got again for the desk (a list's New, a master's F3) is shown restored: minimised, it
// would be readied, and asked about, as a title bar. A window of its own that was maximised comes
// back maximised.
TEST_F(ScreenRegistryTest, AScreenGotAgainIsShownRestoredFromMinimised) {
    Screens::registerScreen<frmSample>();
    QMdiArea area;
    area.resize(1366, 700);
    area.show();
    for (const bool child : {true, false}) {
        SCOPED_TRACE(child ? "a child window" : "a window of its own");
        Screens::setMainArea(child ? Screens::MainArea([&area](bool) { return &area; }) : Screens::MainArea());
        for (const Qt::WindowState before : {Qt::WindowNoState, Qt::WindowMaximized}) {
            frmSample* w = Screens::get<frmSample>();
            ASSERT_TRUE(w);
            QWidget* frame = child ? w->parentWidget() : w;
            ASSERT_EQ(child, qobject_cast<QMdiSubWindow*>(frame) != nullptr);
            frame->setWindowState(before);
            frame->showMinimized();
            QCoreApplication::processEvents();
            ASSERT_TRUE(frame->isMinimized());
            EXPECT_EQ(Screens::get<frmSample>(), w);
            QCoreApplication::processEvents();
            EXPECT_FALSE(frame->isMinimized());
            EXPECT_TRUE(frame->isVisible());
            if (!child) EXPECT_EQ(frame->isMaximized(), before == Qt::WindowMaximized);
            if (child) EXPECT_EQ(area.activeSubWindow(), frame);
            // Shown by name, the same.
            frame->showMinimized();
            QCoreApplication::processEvents();
            EXPECT_EQ(Screens::show(QStringLiteral("frmSample")), w);
            EXPECT_FALSE(frame->isMinimized());
            Screens::close(w);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

TEST_F(ScreenRegistryTest, AnUnsetCallDoesNothingAndASetOneRuns) {
    EXPECT_FALSE(Hooks::isSet(hook::ShowLogin));
    EXPECT_FALSE(Hooks::run(hook::ShowLogin));

    int shown = 0;
    QStringList folders;
    Hooks::set(hook::ShowLogin, [&shown] { ++shown; });
    Hooks::set(hook::RegisterDataSource, [&folders](const QVariant& folder) { folders << folder.toString(); });
    EXPECT_TRUE(Hooks::run(hook::ShowLogin));
    EXPECT_TRUE(Hooks::run(hook::RegisterDataSource, QStringLiteral("/data/Data 1")));
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(folders, QStringList{QStringLiteral("/data/Data 1")});

    Hooks::set(hook::ShowLogin, std::function<void()>());
    EXPECT_FALSE(Hooks::run(hook::ShowLogin));
    EXPECT_EQ(shown, 1);
}

#include "ScreenRegistryTest.moc"
