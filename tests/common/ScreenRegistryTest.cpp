// One instance per screen through the registry, and the named calls between floors.
#include "common/Hooks.h"
#include "common/Screens.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QTest>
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
