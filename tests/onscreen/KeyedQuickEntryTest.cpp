// The quick entry window walked on the real platform, key by key. The party list: it opens when the
// name box is entered, Down leads into it and shows each row's details, Up on its first row and
// Backspace lead back to the name, Esc closes only the list (Down then stays in the name), and Enter
// on a name typed in small letters takes the party as stored and moves on to the total. The date:
// a typed date the year cannot hold leaves the picker, the weekday and the day's list on their date,
// the box shows that date, and the entry is saved on it.
#include "OnScreenFixture.h"

#include "accounts/QuickEntry.h"
#include "accounts/frmQuickPayment.h"
#include "common/Session.h"
#include "platform/Dates.h"
#include "ui/EditGrid.h"

#include <QDateEdit>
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

TEST_F(KeyedQuickEntryTest, ADateTheYearCannotHoldLeavesTheBoxOnThePickersDateAndTheSaveUsesIt) {
    ASSERT_REAL_PLATFORM();
    // The year runs from April 2025 to March 2026. An entry on 2 January, and one on 10 May 2025 that
    // a date moved into the financial year's own year instead of the picker's would list.
    for (const QDate& d : {QDate(2026, 1, 2), QDate(2025, 5, 10)}) {
        QuickEntryInput earlier;
        earlier.date = d;
        earlier.cashName = QStringLiteral("Cash");
        earlier.partyName = QStringLiteral("Ravi Traders");
        earlier.amount = QStringLiteral("100");
        saveQuickEntry(db(), earlier, loggedInUser());
    }
    auto* w = Screens::get<frmQuickPayment>(false);
    auto* picker = child<QDateEdit>(w, "dtpDate");
    auto* box = child<QLineEdit>(w, "txtDate");
    auto* list = child<EditGrid>(w, "Lv1");
    picker->setDate(QDate(2026, 1, 2));
    RealWindow win(w);
    ASSERT_TRUE(win.active());
    box->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtDate")));

    EXPECT_EQ(walkEnterRows(win, w, {{"txtDate", "10-05-2030", "cboAccountName1"}}), QStringList());
    EXPECT_EQ(box->text(), QStringLiteral("02-01-2026"));
    EXPECT_EQ(picker->date(), QDate(2026, 1, 2));
    EXPECT_EQ(child<QLabel>(w, "lblDay")->text(), QStringLiteral("(Fri)"));
    ASSERT_EQ(list->Rows(), 1);
    EXPECT_EQ(text(QStringLiteral("SELECT EntryDate FROM Voucher WHERE VoucherID = ?"), {list->CellText(0, 0).toLongLong()}),
              QStringLiteral("2026-01-02"));

    EXPECT_EQ(walkEnterRows(win, w,
                            {{"cboAccountName1", nullptr, "txtVchNo", true},
                             {"txtVchNo", nullptr, "txtAccountName"},
                             {"txtAccountName", "ravi traders", "txtAmount"},
                             {"txtAmount", "700", "txtDiscountAmount"},
                             {"txtDiscountAmount", nullptr, "cboShortNarration"},
                             {"cboShortNarration", nullptr, "cmdSave", true}}),
              QStringList());
    if (HasFailure()) return;
    pressAndAnswerBoxes(win, w, Qt::Key_Return, Qt::NoModifier, {QStringLiteral("Quick Receipt Entry Saved")}, {Qt::Key_Return});
    // Saved on the day the box showed.
    EXPECT_EQ(text(QStringLiteral("SELECT EntryDate FROM Voucher WHERE TotalAmount = 700")), isoDate(QDate(2026, 1, 2)));
    EXPECT_EQ(box->text(), QStringLiteral("02-01-2026"));
    EXPECT_EQ(list->Rows(), 2);
    expectBooksBalanced(db());
}

// An empty total is left by Tab and Shift+Tab as any box is; a total that is no number is not. The
// save asks for the amount and nothing is stored.
TEST_F(KeyedQuickEntryTest, AnEmptyTotalIsLeftByTabAndTheSaveAsksForIt) {
    ASSERT_REAL_PLATFORM();
    auto* w = Screens::get<frmQuickPayment>(false);
    RealWindow win(w);
    ASSERT_TRUE(win.active());
    child(w, "txtAccountName")->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtAccountName")));
    EXPECT_EQ(walkKeys(win, w, {{"ravi traders", Qt::Key_Return, {}, "txtAmount"}}), QStringList());
    ASSERT_EQ(child<QLineEdit>(w, "txtAmount")->text(), QString());
    const struct {
        const char* typed;  // keys that leave the box's text (nullptr: empty)
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* focusAfter;
    } moves[] = {
        {nullptr, Qt::Key_Tab, {}, "txtDiscountAmount"},
        {nullptr, Qt::Key_Backtab, Qt::ShiftModifier, "txtAccountName"},
        {"-", Qt::Key_Tab, {}, "txtAmount"},
        {"-", Qt::Key_Backtab, Qt::ShiftModifier, "txtAmount"},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(std::string(m.typed ? "\"-\"" : "empty") + ", " + (m.key == Qt::Key_Tab ? "Tab" : "Shift+Tab"));
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        child(w, "txtAmount")->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtAmount")));
        child<QLineEdit>(w, "txtAmount")->clear();
        if (m.typed) {
            // The sign left of a figure taken away: no key typed makes the sign alone.
            win.type(QStringLiteral("5"));
            win.key(Qt::Key_Home);
            win.key(Qt::Key_Minus);
            win.key(Qt::Key_End);
            win.key(Qt::Key_Backspace);
            ASSERT_EQ(child<QLineEdit>(w, "txtAmount")->text(), QStringLiteral("-"));
        }
        win.key(m.key, m.mods);
        RealWindow::settle(100);
        EXPECT_TRUE(waitForFocusIn(w, QLatin1String(m.focusAfter))) << focusedName(w).toStdString();
    }
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    child<QLineEdit>(w, "txtAmount")->clear();
    child(w, "txtDiscountAmount")->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtDiscountAmount")));
    pressAndAnswerBoxes(win, w, Qt::Key_S, Qt::AltModifier, {QStringLiteral("Amount can not be zero")}, {Qt::Key_Return});
    EXPECT_TRUE(waitForFocusIn(w, QStringLiteral("txtAmount")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType LIKE 'Quick%'")), 0);
}

} // namespace
