// The admission screen's patient search on the real platform: Enter in a search box leaves the
// focus where it is, Down takes it to the list.
#include "OnScreenFixture.h"

#include "clinic/PatientSearch.h"
#include "common/Screens.h"
#include "ipd/frmAdmission.h"

#include <QTreeWidget>

using namespace vantrel;

namespace keyedAdmissionSearch {

class KeyedAdmissionSearchTest : public OnScreenFixture {};

TEST_F(KeyedAdmissionSearchTest, EnterStaysInEachSearchBoxAndDownGoesToTheList) {
    ASSERT_REAL_PLATFORM();
    auto* w = Screens::get<frmAdmission>(false);
    RealWindow win(w);
    ASSERT_TRUE(win.active());
    auto* panel = child<PatientSearchPanel>(w, "fraSearch");
    ASSERT_NE(panel, nullptr);
    panel->open();
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtSearch")));
    for (const char* box : {"txtSearch", "txtSearch1", "txtSearch2", "txtSearch3", "txtSearch4"}) {
        child(w, box)->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(waitForFocusIn(w, QLatin1String(box))) << box;
        win.type(QStringLiteral("a"));
        win.key(Qt::Key_Return);
        RealWindow::settle(100);
        EXPECT_EQ(focusedName(w), QLatin1String(box)) << "Enter in " << box;
        EXPECT_TRUE(panel->isVisible()) << box;
        win.key(Qt::Key_Backspace);
    }
    child(w, "txtSearch2")->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtSearch2")));
    EXPECT_EQ(walkKeys(win, w, {{nullptr, Qt::Key_Down, Qt::NoModifier, "LvSearch"}}), QStringList());
}

} // namespace keyedAdmissionSearch
