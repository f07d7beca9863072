// The OPD bill register on the real platform once their rows are read off the window's thread: OK by
// its key lists the period, and Enter or a double-click on a row opens that row's document.
#include "OnScreenFixture.h"

#include "common/Screens.h"
#include "opd/OpdBill.h"
#include "opd/frmOPDBillRegister.h"
#include "opd/frmOPDBilling.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QTreeWidget>

#include <functional>
#include <string>

using namespace vantrel;

namespace keyedRegisterRows {

class KeyedRegisterRowsTest : public OnScreenFixture {};

TEST_F(KeyedRegisterRowsTest, EnterAndADoubleClickOpenTheRowListed) {
    ASSERT_REAL_PLATFORM();
    saveConsultationBill(QDate(2025, 6, 5), QStringLiteral("Meena"));
    struct Case {
        const char* label;
        std::function<QWidget*()> open;
        const char* list;
        std::function<QWidget*()> opened;  // the document window, once open
        const char* nameBox;
        const char* name;
    };
    const Case cases[] = {
        {"OPD bill register", [] { return static_cast<QWidget*>(Screens::get<frmOPDBillRegister>(false)); }, "lv1",
         [] { return static_cast<QWidget*>(Screens::find<frmOPDBilling>()); }, "txtStudent1", "Meena"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QWidget* w = c.open();
        child<QDateEdit>(w, "dtpFromDate")->setDate(QDate(2025, 6, 1));
        child<QDateEdit>(w, "dtpToDate")->setDate(QDate(2025, 6, 30));
        RealWindow win(w);
        ASSERT_TRUE(win.active());
        child(w, "cmdOK")->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("cmdOK")));
        win.key(Qt::Key_Space);
        auto* list = child<QTreeWidget>(w, c.list);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->topLevelItemCount() == 1; }));

        const auto openedWith = [&] {
            QWidget* d = c.opened();
            return d && d->isVisible() && child<QLineEdit>(d, c.nameBox)->text() == QLatin1String(c.name);
        };
        const auto seen = [&] {
            QWidget* d = c.opened();
            if (!d) return std::string("no window");
            return (d->isVisible() ? "shown: " : "hidden: ") + child<QLineEdit>(d, c.nameBox)->text().toStdString();
        };
        list->setFocus(Qt::MouseFocusReason);
        list->setCurrentItem(list->topLevelItem(0));
        ASSERT_TRUE(waitForFocusIn(w, QLatin1String(c.list)));
        win.key(Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor(openedWith, 10000)) << "Enter; " << seen();
        if (QWidget* d = c.opened()) Screens::close(d);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !c.opened() || !c.opened()->isVisible(); }));

        // The desk comes back to the register and double-clicks the row.
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == w->window(); }));
        const QPoint row = list->visualItemRect(list->topLevelItem(0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
        RealWindow::settle(60);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
        EXPECT_TRUE(QTest::qWaitFor(openedWith, 10000)) << "double-click; " << seen();
        if (QWidget* d = c.opened()) Screens::close(d);
        Screens::close(w);
    }
}

} // namespace keyedRegisterRows
