// Screens inside the main window, on the real platform: a button's Alt letter that a menu of the main
// window also carries (&Close and &Company, &Attach and M&asters, &Duplicate Copy and &Display) presses
// the screen's button, whether one of the screen's lists is open or not; a letter no button of the
// front screen carries still opens its menu.
#include "MainWindowFixture.h"

#include "accounts/frmQuickPayment.h"
#include "printing/BillValues.h"
#include "printing/Designs.h"
#include "printing/frmPrintBill.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <functional>

using namespace vantrel;

namespace {

class KeyedMainWindowTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        PrintDocumentType = QStringLiteral("OPD Billing");
        for (const char* name : {"Bill A4", "Bill A5"})
            saveDesign(RegisterDb, DesignRow{0, QLatin1String(name), PrintDocumentType, QStringLiteral("N"), QStringLiteral("OPDBill.rpt")});
    }

    // The menu of the main window that is open now, if any.
    QMenu* openMenu() const {
        for (QAction* a : main->menuBar()->actions())
            if (a->menu() && a->menu()->isVisible()) return a->menu();
        return nullptr;
    }
};

struct AccessCase {
    const char* label;
    std::function<QWidget*(MDIForm1*)> open;  // the screen, shown inside the main window
    const char* list;                          // a box whose list is open when the letter is pressed; nullptr: none
    Qt::Key letter;
    std::function<bool(QWidget*)> pressed;     // the button's work is done
};

TEST_F(KeyedMainWindowTest, AButtonsLetterPressesTheButtonWithItsListOpenOrNot) {
    ASSERT_REAL_PLATFORM();
    const auto quickReceipt = [](MDIForm1* m) {
        m->runEntry(QStringLiteral("mnuQuickReceipt"));
        return static_cast<QWidget*>(Screens::find<frmQuickPayment>());
    };
    const auto billPrint = [](MDIForm1*) {
        auto* w = Screens::get<frmPrintBill>();
        child<QCheckBox>(w, "chkDuplicatecopy")->setChecked(false);
        return static_cast<QWidget*>(w);
    };
    const auto closed = [](QWidget*) { return Screens::find<frmQuickPayment>() == nullptr; };
    const auto attachments = [](QWidget* w) { return child(w, "fraAttachements")->isVisible(); };
    const auto duplicate = [](QWidget* w) { return child<QCheckBox>(w, "chkDuplicatecopy")->isChecked(); };
    const AccessCase cases[] = {
        {"&Close against &Company", quickReceipt, nullptr, Qt::Key_C, closed},
        {"&Close against &Company, a list open", quickReceipt, "cboAccountName1", Qt::Key_C, closed},
        {"&Attach against M&asters", quickReceipt, nullptr, Qt::Key_A, attachments},
        {"&Attach against M&asters, a list open", quickReceipt, "cboAccountName1", Qt::Key_A, attachments},
        {"&Duplicate Copy against &Display", billPrint, nullptr, Qt::Key_D, duplicate},
        {"&Duplicate Copy against &Display, a list open", billPrint, "cboFormat", Qt::Key_D, duplicate},
    };
    RealWindow win(main);
    ASSERT_TRUE(win.active());
    for (const AccessCase& c : cases) {
        SCOPED_TRACE(c.label);
        QPointer<QWidget> screen = c.open(main);
        ASSERT_TRUE(screen);
        ASSERT_TRUE(QTest::qWaitFor([&] { return main->mdiArea()->activeSubWindow() && main->mdiArea()->activeSubWindow()->widget() == screen; }));
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        if (c.list) {
            auto* box = child<QComboBox>(screen, c.list);
            box->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([box] { return listOpen(box); })) << c.list << " did not drop";
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() && screen->isAncestorOf(QApplication::focusWidget()); }));
        }
        win.key(c.letter, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return c.pressed(screen); })) << "the screen's button was not pressed";
        EXPECT_EQ(openMenu(), nullptr) << "the letter opened the menu " << openMenu()->title().toStdString();
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        if (screen) Screens::close(screen);
    }

    // A letter that no button of the front screen carries opens the main window's menu.
    QPointer<QWidget> screen = quickReceipt(main);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() && screen->isAncestorOf(QApplication::focusWidget()); }));
    win.key(Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return openMenu() == main->topMenu(QStringLiteral("mnuTransaction")); }));
    EXPECT_TRUE(screen && screen->isVisible());
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

} // namespace
