// Key tables of the appointment book, the reminder window, the reminder list and the scheduler on
// the real platform: Enter walks each in its order, the lists on the way do not take the key, and
// Escape closes (the appointment book hides its entry panel first).
#include "OnScreenFixture.h"

#include "appointments/frmAppointment.h"
#include "appointments/frmAppts.h"
#include "appointments/frmCalList.h"
#include "appointments/frmCalMnth.h"

#include <QAbstractButton>
#include <QPointer>

using namespace vantrel;

namespace {

// Opens four windows one after another, each in its own block with its own QPointer and
// RealWindow, and drives them by keys alone once a starting control has the focus. The walks are
// tables whose rows give the text to type, the key, its modifiers and the control that must then
// have the focus. Each block ends with closesOnEscape.
class KeyedAppointmentWindowsTest : public OnScreenFixture {
protected:
    DialogScript dialogs;

    // Passes whether the window is deleted or merely hidden on closing. The QPointer turns null on
    // deletion, and isNull is asked first so that isVisible is never called on a deleted window.
    // The wait keeps events running, since the closing may finish after the key press returns.
    template <class W>
    bool closesOnEscape(RealWindow& win, QPointer<W>& w) {
        win.key(Qt::Key_Escape);
        return QTest::qWaitFor([&] { return w.isNull() || !w->isVisible(); });
    }
};

TEST_F(KeyedAppointmentWindowsTest, EnterWalksAndEscapeCloses) {
    ASSERT_REAL_PLATFORM();
    {
        SCOPED_TRACE("appointment");
        QPointer<frmAppointment> w = Screens::get<frmAppointment>();
        RealWindow win(w);
        ASSERT_TRUE(win.active());
        child<QAbstractButton>(w, "cmdNew")->click();
        ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("dtpDate")));
        // A null text types nothing and only presses the key. The row with "Asha" types into
        // txtName, where the row before it left the focus, and expects Enter to lead to
        // cboAddress; a box added to the window's order therefore needs its own row here.
        EXPECT_EQ(walkKeys(win, w, {{nullptr, Qt::Key_Return, {}, "txtVchNo"},
                                    {nullptr, Qt::Key_Return, {}, "txtName"},
                                    {"Asha", Qt::Key_Return, {}, "cboAddress"},
                                    {"MG Road", Qt::Key_Return, {}, "cboCity"},
                                    {"Pune", Qt::Key_Return, {}, "txtContactNo"},
                                    {"98220", Qt::Key_Return, {}, "cboPurpose"},
                                    {"Fever", Qt::Key_Return, {}, "cboDoctorName"},
                                    {nullptr, Qt::Key_Return, {}, "dtpAppointmentDate"},
                                    {nullptr, Qt::Key_Return, {}, "dtpAppointmentTime"},
                                    {nullptr, Qt::Key_Return, {}, "cmdSave"}}),
                  QStringList());
        // No row typed into txtVchNo, so the 1 is the window's own number and Enter passed over it
        // unchanged.
        EXPECT_EQ(child(w, "txtVchNo")->property("text").toString(), QStringLiteral("1"));
        // Escape hides the entry panel and leaves the focus on "&New"; a second one closes.
        win.key(Qt::Key_Escape);
        // The window is used directly here, without a null check: the first Escape must leave it
        // alive.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w->entryShown(); }));
        EXPECT_TRUE(waitForFocusIn(w, QStringLiteral("cmdNew")));
        EXPECT_TRUE(closesOnEscape(win, w));
    }
    {
        SCOPED_TRACE("reminder");
        QPointer<frmAppts> w = Screens::get<frmAppts>();
        RealWindow win(w);
        ASSERT_TRUE(win.active());
        child<QAbstractButton>(w, "cmdAdd")->click();
        ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtSubject")));
        EXPECT_EQ(walkKeys(win, w, {{"Call back", Qt::Key_Return, {}, "cboAccountName"},
                                    {nullptr, Qt::Key_Return, {}, "txtNotes"},
                                    {nullptr, Qt::Key_Return, {}, "dtpReminderDate"},
                                    {nullptr, Qt::Key_Return, {}, "chkCompleted"},
                                    {nullptr, Qt::Key_Return, {}, "cmdAdd"}}),
                  QStringList());
        // The walk stops with the focus on cmdAdd and does not press it, so a stored reminder
        // would mean that an Enter on the way had saved.
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Reminder")).toLongLong(), 0);
        EXPECT_TRUE(closesOnEscape(win, w));
    }
    {
        SCOPED_TRACE("reminder list");
        QPointer<frmCalList> w = Screens::get<frmCalList>();
        RealWindow win(w);
        ASSERT_TRUE(win.active());
        // No button opens an entry here, so the test sets the walk's starting point itself.
        child(w, "dtpFromDate")->setFocus();
        ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("dtpFromDate")));
        EXPECT_EQ(walkKeys(win, w, {{nullptr, Qt::Key_Return, {}, "dtpToDate"},
                                    {nullptr, Qt::Key_Return, {}, "cbo1"},
                                    {nullptr, Qt::Key_Return, {}, "cmdOK"}}),
                  QStringList());
        EXPECT_TRUE(closesOnEscape(win, w));
    }
    {
        SCOPED_TRACE("scheduler");
        QPointer<frmCalMnth> w = Screens::get<frmCalMnth>();
        RealWindow win(w);
        ASSERT_TRUE(win.active());
        EXPECT_TRUE(closesOnEscape(win, w));
    }
}

} // namespace
