// The company information window on the real platform, where the keys of an editable list reach the
// list itself rather than its inner line box.
#include "OnScreenFixture.h"

#include "company/frmCompany.h"

#include <QComboBox>
#include <QPointer>

using namespace vantrel;

namespace {

class KeyedCompanyStateTest : public OnScreenFixture {};

TEST_F(KeyedCompanyStateTest, EnterInTheStateMovesOnToTheStateCode) {
    ASSERT_REAL_PLATFORM();
    QPointer<frmCompany> w = new frmCompany;
    RealWindow win(w);
    ASSERT_TRUE(win.active());
    child(w, "txtPincode")->setFocus();
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtPincode")));
    EXPECT_EQ(walkKeys(win, w,
                       {{nullptr, Qt::Key_Return, {}, "cboState"},
                        {"punjab", Qt::Key_Return, {}, "txtSubName"},
                        {nullptr, Qt::Key_Return, {}, "cboCountry"}}),
              QStringList());
    // The state is kept as typed: any text may stand there.
    EXPECT_EQ(child<QComboBox>(w, "cboState")->currentText(), QStringLiteral("punjab"));
    delete w;
}

} // namespace
