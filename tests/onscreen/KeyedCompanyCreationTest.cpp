// The create-company window on the real platform: Enter walks every box in its order, the state box
// completes what is typed from the list and gives its code on the way out, and Backspace takes the
// proposed rest away without a new proposal.
#include "OnScreenFixture.h"

#include "company/frmCreateCompany.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

using namespace vantrel;

namespace {

class KeyedCompanyCreationTest : public OnScreenFixture {};

TEST_F(KeyedCompanyCreationTest, EnterWalksEveryBoxAndTheStateCompletesToItsCode) {
    ASSERT_REAL_PLATFORM();
    QPointer<frmCreateCompany> w = new frmCreateCompany(nullptr, QDate(2026, 5, 10));
    RealWindow win(w);
    ASSERT_TRUE(win.active());
    child(w, "txtCompanyName")->setFocus();
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtCompanyName")));
    auto* state = child<QComboBox>(w, "cboState");
    auto* code = child<QLineEdit>(w, "txtStateCode");

    EXPECT_EQ(walkKeys(win, w,
                       {{"Sun Clinic", Qt::Key_Return, {}, "txtAddress"},
                        {nullptr, Qt::Key_Return, {}, "txtAddress2"},
                        {nullptr, Qt::Key_Return, {}, "txtCity"},
                        {nullptr, Qt::Key_Return, {}, "txtPinCode"},
                        {nullptr, Qt::Key_Return, {}, "cboCountry"},
                        {nullptr, Qt::Key_Return, {}, "cboState"},
                        {"utt", Qt::Key_Return, {}, "txtStateCode"}}),
              QStringList());
    // u, t, t: the first state of the list beginning so, not the later "Uttarakhand".
    EXPECT_EQ(state->currentText(), QStringLiteral("Uttar Pradesh"));
    EXPECT_EQ(code->text(), QStringLiteral("09"));

    EXPECT_EQ(walkKeys(win, w,
                       {{nullptr, Qt::Key_Return, {}, "txtDistt"},
                        {nullptr, Qt::Key_Return, {}, "txtMobile"},
                        {nullptr, Qt::Key_Return, {}, "txtPhone"},
                        {nullptr, Qt::Key_Return, {}, "txtEmail"},
                        {nullptr, Qt::Key_Return, {}, "txtWebsite"},
                        {nullptr, Qt::Key_Return, {}, "txtGSTNo"},
                        {nullptr, Qt::Key_Return, {}, "txtTinNo"},
                        {nullptr, Qt::Key_Return, {}, "txtITPAN"},
                        {nullptr, Qt::Key_Return, {}, "txtCSTNo"},
                        {nullptr, Qt::Key_Return, {}, "txtDLNo1"},
                        {nullptr, Qt::Key_Return, {}, "txtDLNo2"},
                        {nullptr, Qt::Key_Return, {}, "txtDealsIn"},
                        {nullptr, Qt::Key_Return, {}, "dtpStartDate"},
                        {nullptr, Qt::Key_Return, {}, "dtpEndDate"},
                        {nullptr, Qt::Key_Return, {}, "chkSingleUser"},
                        {nullptr, Qt::Key_Return, {}, "txtStockist"},
                        {nullptr, Qt::Key_Return, {}, "txtUserName"},
                        {nullptr, Qt::Key_Return, {}, "txtPassword"},
                        {nullptr, Qt::Key_Return, {}, "cmdNew"}}),
              QStringList());

    // Back in the state box: a new text is completed, Backspace removes the proposed rest and no
    // new proposal follows; leaving with a name that has no code keeps the code there.
    state->setFocus();
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("cboState")));
    state->setEditText(QString());
    win.type(QStringLiteral("pun"));
    EXPECT_EQ(state->currentText(), QStringLiteral("Punjab"));
    win.key(Qt::Key_Backspace);
    EXPECT_EQ(state->currentText(), QStringLiteral("Pun"));
    win.key(Qt::Key_Return);
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtStateCode")));
    EXPECT_EQ(code->text(), QStringLiteral("09"));
    delete w;
}

} // namespace
