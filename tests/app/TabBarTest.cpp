// The strip of tabs: one per loaded child window, in load order, shared widths, highlight.
#include "MainWindowFixture.h"

#include "app/TabBar.h"

#include "ui/FaceButton.h"

#include <QKeySequence>
#include <QLabel>
#include <QTest>

using namespace vantrel;

namespace {

QStringList visibleCaptions(TabBar* bar) {
    QStringList out;
    for (FaceButton* b : bar->tabs())
        if (b->isVisibleTo(b->parentWidget())) out << b->Caption();
    return out;
}

QWidget* open(const QString& name) {
    Screens::registerFactory(name, [name] { return new FakeScreen(name); });
    return Screens::show(name);
}

} // namespace

TEST(TabWidth, SharesThePanelButNeverWiderThanTheFirstTab) {
    const std::pair<int, int> cases[] = {{0, 0},     {1, 2340},  {5, 2340},  {9, 2340},  {10, 2200},
                                         {11, 2000}, {12, 1833}, {13, 1692}, {32, 688},  {100, 220}};
    for (const auto& [n, w] : cases) EXPECT_EQ(TabBar::tabWidthTwips(n), w) << n;
    // Halves go to the even number.
    EXPECT_EQ(TabBar::tabWidthTwips(4, 10, 100), 2);
    EXPECT_EQ(TabBar::tabWidthTwips(4, 14, 100), 4);
}

TEST_F(MainWindowTest, TabsFollowTheChildWindowsInLoadOrder) {
    MDIForm1* main = MDIForm1::instance();
    main->show();
    TabBar* bar = main->tabBar();
    bar->RefreshFormTabs();
    EXPECT_TRUE(visibleCaptions(bar).isEmpty());

    QWidget* a = open(QStringLiteral("frmA"));
    QWidget* b = open(QStringLiteral("frmB"));
    open(QStringLiteral("frmC"));
    b->setWindowTitle(QStringLiteral("Second"));
    bar->RefreshFormTabs();
    EXPECT_EQ(visibleCaptions(bar), (QStringList{QStringLiteral("frmA"), QStringLiteral("Second"), QStringLiteral("frmC")}));
    EXPECT_EQ(bar->FormTabNames, (QStringList{QStringLiteral("frmA"), QStringLiteral("frmB"), QStringLiteral("frmC")}));
    // The active window's tab is the highlighted one.
    EXPECT_TRUE(bar->tabs().at(2)->property("highlighted").toBool());
    EXPECT_FALSE(bar->tabs().at(0)->property("highlighted").toBool());
    // The highlighted tab: bold Calibri 12 on cyan; the others plain on white.
    EXPECT_EQ(bar->tabs().at(2)->BackColor(), oleRgb(0, 255, 255));
    EXPECT_EQ(bar->tabs().at(2)->FontStyle(), 2);
    EXPECT_EQ(bar->tabs().at(2)->font().pointSize(), 12);
    EXPECT_EQ(bar->tabs().at(0)->BackColor(), oleRgb(255, 255, 255));
    EXPECT_EQ(bar->tabs().at(0)->FontStyle(), 0);

    // A click on a tab brings its window to the front, restored when it was minimised, and moves the
    // highlight.
    a->parentWidget()->showMinimized();
    QTest::mouseClick(bar->tabs().at(0), Qt::LeftButton);
    EXPECT_EQ(main->mdiArea()->currentSubWindow()->widget(), a);
    EXPECT_FALSE(a->parentWidget()->isMinimized());
    EXPECT_TRUE(bar->tabs().at(0)->property("highlighted").toBool());
    EXPECT_FALSE(bar->tabs().at(2)->property("highlighted").toBool());
    // As drawn: the highlight's face moved with it, and a tab that kept its look kept its face.
    const auto face = [bar](int i) { return bar->tabs().at(i)->surfaceImage().pixel(5, 12); };
    EXPECT_EQ(face(0), qRgb(0, 255, 255));
    EXPECT_EQ(face(1), qRgb(255, 255, 255));
    EXPECT_EQ(face(2), qRgb(255, 255, 255));
    EXPECT_EQ(bar->tabs().at(0)->FontStyle(), 2);
    EXPECT_EQ(bar->tabs().at(2)->FontStyle(), 0);
    bar->HighlightFormTab(2);
    EXPECT_EQ(face(0), qRgb(255, 255, 255));
    EXPECT_EQ(face(2), qRgb(0, 255, 255));
    bar->HighlightFormTab(0);

    Screens::close(b);
    bar->RefreshFormTabs();
    EXPECT_EQ(visibleCaptions(bar), (QStringList{QStringLiteral("frmA"), QStringLiteral("frmC")}));
    EXPECT_EQ(bar->tabs().size(), 2);

    Screens::closeChildren();
    bar->RefreshFormTabs();
    EXPECT_TRUE(visibleCaptions(bar).isEmpty());
    EXPECT_EQ(bar->tabs().size(), 1);  // the first tab stays, hidden
}

// A caption's "&" shows as itself on its tab, not as an underlined access key.
TEST_F(MainWindowTest, TabShowsTheAmpersandOfItsCaption) {
    MDIForm1* main = MDIForm1::instance();
    main->show();
    TabBar* bar = main->tabBar();
    open(QStringLiteral("frmPL"))->setWindowTitle(QStringLiteral("PROFIT & LOSS"));
    bar->RefreshFormTabs();
    ASSERT_EQ(bar->tabs().size(), 1);
    FaceButton* tab = bar->tabs().front();
    EXPECT_TRUE(QKeySequence::mnemonic(tab->Caption()).isEmpty()) << tab->Caption().toStdString();
    EXPECT_EQ(tab->Caption().replace(QStringLiteral("&&"), QStringLiteral("&")), QStringLiteral("PROFIT & LOSS"));
    Screens::closeChildren();
}

TEST_F(MainWindowTest, TabWidthsFollowTheNumberOfWindows) {
    MDIForm1* main = MDIForm1::instance();
    main->show();
    TabBar* bar = main->tabBar();
    for (int count : {3, 10, 12}) {
        SCOPED_TRACE(count);
        Screens::closeChildren();
        for (int i = 0; i < count; ++i) open(QStringLiteral("frmW%1").arg(i));
        bar->RefreshFormTabs();
        ASSERT_EQ(visibleCaptions(bar).size(), count);
        const int w = TabBar::tabWidthTwips(count);
        for (int i = 0; i < count; ++i) {
            FaceButton* tab = bar->tabs().at(i);
            EXPECT_EQ(tab->property("widthTwips").toInt(), w);
            EXPECT_EQ(tab->property("leftTwips").toInt(), i * w);
            EXPECT_EQ(tab->width(), qRound(w / 15.0));
        }
    }
}

// Every tab is the shared width whatever its caption: a long caption widens nothing and a window
// without a caption gives its tab none (its heading stays the window's own).
TEST_F(MainWindowTest, EveryTabIsTheSharedWidthAndACaptionlessWindowsTabIsBlank) {
    MDIForm1* main = MDIForm1::instance();
    main->show();
    TabBar* bar = main->tabBar();
    Screens::closeChildren();
    open(QStringLiteral("frmShort"));
    open(QStringLiteral("frmLong"))->setWindowTitle(QStringLiteral("OPD REGISTER WITH DOCTOR-WISE COLLECTION AND SHARE DETAILS"));
    QWidget* bare = open(QStringLiteral("frmBare"));
    bare->setWindowTitle(QString());
    bare->findChild<QLabel*>(QStringLiteral("lblHeader"))->setText(QStringLiteral("DOCTOR APPOINTMENT"));
    bar->RefreshFormTabs();
    ASSERT_EQ(bar->tabs().size(), 3);
    EXPECT_EQ(bar->tabs().at(2)->Caption(), QString());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        FaceButton* tab = bar->tabs().at(i);
        EXPECT_EQ(tab->property("widthTwips").toInt(), TabBar::MaxTabTwips);
        EXPECT_EQ(tab->property("leftTwips").toInt(), i * TabBar::MaxTabTwips);
        EXPECT_EQ(tab->width(), qRound(TabBar::MaxTabTwips / 15.0));
    }
    Screens::closeChildren();
}

TEST_F(MainWindowTest, StripLabelsOpenTheVideoAndReleaseNoteLists) {
    MDIForm1* main = MDIForm1::instance();
    main->show();
    registerFake(QStringLiteral("frmYoutubeVideo"));
    registerFake(QStringLiteral("frmVideos"));
    for (int i = 1; i <= 3; ++i)
        QTest::mouseClick(main->findChild<QLabel*>(QStringLiteral("imgNotification(%1)").arg(i)), Qt::LeftButton);
    EXPECT_TRUE(childNames().isEmpty());
    QTest::mouseClick(main->findChild<QLabel*>(QStringLiteral("imgNotification(0)")), Qt::LeftButton);
    QTest::mouseClick(main->findChild<QLabel*>(QStringLiteral("lblVideos")), Qt::LeftButton);
    EXPECT_EQ(childNames(), (QStringList{QStringLiteral("frmVideos"), QStringLiteral("frmYoutubeVideo")}));
}
