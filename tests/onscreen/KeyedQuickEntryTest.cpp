// The party list of the quick entry window walked on the real platform, key by key: it opens when
// the name box is entered, Down leads into it and shows each row's details, Up on its first row and
// Backspace lead back to the name, Esc closes only the list (Down then stays in the name), and Enter
// on a name typed in small letters takes the party as stored and moves on to the total.
#include "OnScreenFixture.h"

#include "accounts/frmQuickPayment.h"
#include "ui/EditGrid.h"

#include <QLabel>
#include <QLineEdit>

using namespace vantrel;

namespace {

class KeyedQuickEntryTest : public OnScreenFixture {};

TEST_F(KeyedQuickEntryTest, ThePartyListIsWalkedByKeys) {
    ASSERT_REAL_PLATFORM();
    for (const auto& [name, address] : {std::pair{"Raman Stores", "Station Road"}, std::pair{"Rama Clinic", "Camp"}}) {
        const qint64 id = db().nextNumber(QStringLiteral("Account"), QStringLiteral("AccountID"));
        account(id, QLatin1String(name), 16, 0, QStringLiteral("D"), 0);
        db().exec(QStringLiteral("UPDATE Account SET address = ? WHERE AccountID = ?"), {QLatin1String(address), id});
    }
    auto* w = Screens::get<frmQuickPayment>(false);
    RealWindow win(w);
    ASSERT_TRUE(win.active());
    auto* parties = child<EditGrid>(w, "LvAccount");
    auto* panel = child(w, "fraAccount");
    child(w, "txtAccountName")->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtAccountName")));
    EXPECT_TRUE(panel->isVisible());

    win.type(QStringLiteral("ram"));
    ASSERT_EQ(parties->Rows(), 2);  // in name order: Rama Clinic, Raman Stores
    win.key(Qt::Key_Down);
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("LvAccount")));
    EXPECT_EQ(child<QLabel>(w, "lblAddress(0)")->text(), QStringLiteral("Camp"));
    win.key(Qt::Key_Down);
    EXPECT_EQ(parties->Row(), 1);
    EXPECT_EQ(child<QLabel>(w, "lblAddress(0)")->text(), QStringLiteral("Station Road"));
    win.key(Qt::Key_Up);
    win.key(Qt::Key_Up);
    EXPECT_TRUE(waitForFocusIn(w, QStringLiteral("txtAccountName")));
    win.key(Qt::Key_Down);
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("LvAccount")));
    win.key(Qt::Key_Backspace);
    EXPECT_TRUE(waitForFocusIn(w, QStringLiteral("txtAccountName")));

    win.key(Qt::Key_Escape);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(w->isVisible());
    win.key(Qt::Key_Down);
    EXPECT_TRUE(waitForFocusIn(w, QStringLiteral("txtAccountName")));
    win.type(QStringLiteral("raman stores"));  // over the name, selected when the box was entered again
    EXPECT_FALSE(panel->isVisible());
    win.key(Qt::Key_Return);
    EXPECT_TRUE(waitForFocusIn(w, QStringLiteral("txtAmount")));
    EXPECT_EQ(child<QLineEdit>(w, "txtAccountName")->text(), QStringLiteral("Raman Stores"));
    EXPECT_EQ(child<QLabel>(w, "lblPartyName")->text(), QStringLiteral("Party Name : Raman Stores"));
}

} // namespace
