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
    // On through the country list and every box below it to Apply.
    EXPECT_EQ(walkKeys(win, w,
                       {{nullptr, Qt::Key_Return, {}, "txtMobile"},
                        {nullptr, Qt::Key_Return, {}, "txtPhone"},
                        {nullptr, Qt::Key_Return, {}, "txtEmail"},
                        {nullptr, Qt::Key_Return, {}, "txtEmailPassword"},
                        {nullptr, Qt::Key_Return, {}, "txtWebsite"},
                        {nullptr, Qt::Key_Return, {}, "txtGSTNo"},
                        {nullptr, Qt::Key_Return, {}, "txtITPAN"},
                        {nullptr, Qt::Key_Return, {}, "txtTinNo"},
                        {nullptr, Qt::Key_Return, {}, "txtCSTNo"},
                        {nullptr, Qt::Key_Return, {}, "txtDLNo1"},
                        {nullptr, Qt::Key_Return, {}, "txtDLNo2"},
                        {nullptr, Qt::Key_Return, {}, "txtDealsIn"},
                        {nullptr, Qt::Key_Return, {}, "txtStockist"},
                        {nullptr, Qt::Key_Return, {}, "cmdApply"}}),
              QStringList());
    EXPECT_EQ(child<QComboBox>(w, "cboCountry")->currentIndex(), 0);
    delete w;
}

} // namespace
