// A bill window deleted while it is shown, a list of it dropped (no close first, on its own or
// inside the main window): it goes without a fault, and a list that still acts while it goes (a
// double click arriving then) finds what it works through alive.
#include "MainWindowFixture.h"

#include "ipd/frmTreatment.h"
#include "opd/frmOPDBilling.h"

#include <QComboBox>
#include <QPointer>
#include <QTreeWidget>

#include <functional>

using namespace vantrel;

namespace {

class ShownWindowDeletionTest : public MainWindowFixture {};

TEST_F(ShownWindowDeletionTest, ABillWindowSurvivesItsOwnDeletionWhileShown) {
    ASSERT_REAL_PLATFORM();
    const struct {
        const char* name;
        std::function<QWidget*()> make;
    } windows[] = {
        {"OPD bill", [] { return static_cast<QWidget*>(new frmOPDBilling); }},
        {"treatment bill", [] { return static_cast<QWidget*>(new frmTreatment); }},
    };
    for (const auto& window : windows) {
        for (const bool inMain : {false, true}) {
            SCOPED_TRACE(std::string(window.name) + (inMain ? " in the main window" : " on its own"));
            QPointer<QWidget> w = window.make();
            if (inMain) Screens::showChild(w);
            RealWindow win(inMain ? static_cast<QWidget*>(main) : w.data());
            ASSERT_TRUE(win.active());
            for (QWidget* f : w->findChildren<QFrame*>()) f->setEnabled(true);  // a bill being entered
            auto* services = child<QComboBox>(w, "cboItemName");
            ASSERT_NE(services, nullptr);
            ASSERT_GT(services->count(), 0);
            services->setFocus(Qt::TabFocusReason);
            if (!QTest::qWaitFor([services] { return listOpen(services); }, 500)) services->showPopup();
            EXPECT_TRUE(QTest::qWaitFor([services] { return listOpen(services); })) << "the service list did not drop";
            // While the window goes, after its own part and before its lists, each list is double-clicked.
            QPointer<QTreeWidget> lines = child<QTreeWidget>(w, "Lv1");
            QPointer<QTreeWidget> charges = child<QTreeWidget>(w, "Lv2");
            QWidget* first = nullptr;
            for (QObject* c : w->children())
                if ((first = qobject_cast<QWidget*>(c))) break;
            ASSERT_NE(first, nullptr);
            int clicked = 0;
            QObject::connect(first, &QObject::destroyed, [&] {
                for (QTreeWidget* list : {lines.data(), charges.data()})
                    if (list) {
                        emit list->itemDoubleClicked(nullptr, 0);
                        ++clicked;
                    }
            });
            delete w;
            EXPECT_EQ(clicked, 2);
            RealWindow::settle(100);
            EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        }
    }
}

} // namespace
