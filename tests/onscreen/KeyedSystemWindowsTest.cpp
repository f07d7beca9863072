// Key tables of small system windows on the real platform: the year reset, the record history, the
// SMS templates with their gateway frame and the backup mail window.
#include "OnScreenFixture.h"

#include "admin/frmBackupEmail.h"
#include "company/frmResetFinancialYear.h"
#include "messaging/frmSMSTemplate.h"
#include "users/frmTracking.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QListWidget>
#include <QPointer>
#include <QTextEdit>

using namespace vantrel;

namespace {

// Drives four small windows with real key presses and checks the focus, the message boxes, the
// database and the window's visibility that follow. Each test wraps its window in RealWindow and
// stops if it is not active, because the keys depend on that. Where the start box matters, focus
// is set and waited for before the walk. The windows are held by QPointer, so one that deletes
// itself on closing reads as null instead of dangling.
class KeyedSystemWindowsTest : public OnScreenFixture {
protected:
    // An answer is queued before the key that raises its box; the boxes shown are kept for
    // checking afterwards.
    DialogScript dialogs;
};

TEST_F(KeyedSystemWindowsTest, YearResetTakesEnterToChangeAndEscapeCloses) {
    ASSERT_REAL_PLATFORM();
    QPointer<frmResetFinancialYear> w = new frmResetFinancialYear;
    RealWindow win(w);
    ASSERT_TRUE(win.active());
    child(w, "dtpStartDate")->setFocus();
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("dtpStartDate")));
    // Each row holds the text to type (nullptr types nothing), the key, its modifiers and the box
    // that must then have the focus. An empty result means that each step landed where its row
    // says.
    EXPECT_EQ(walkKeys(win, w, {{nullptr, Qt::Key_Return, {}, "dtpEndDate"}, {nullptr, Qt::Key_Return, {}, "cmdCreateCompany"}}),
              QStringList());
    // Enter on the button is the button: the question comes, and No stores nothing.
    dialogs.answer(QMessageBox::No);
    win.key(Qt::Key_Return);
    // Stops the test here, because last() on an empty list is not allowed.
    ASSERT_FALSE(dialogs.shown.isEmpty());
    EXPECT_EQ(dialogs.lastText(), QStringLiteral("Do you sure to reset financial year of current company?"));
    EXPECT_EQ(dialogs.shown.last().icon, QMessageBox::Question);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT StartDate FROM FinancialYear")).toString(), QStringLiteral("2025-04-01"));
    win.key(Qt::Key_Escape);
    // Deleted and merely hidden both count as closed. The null check comes first, so a deleted
    // window is not dereferenced.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull() || !w->isVisible(); }));
}

TEST_F(KeyedSystemWindowsTest, RecordHistoryClosesOnEscape) {
    ASSERT_REAL_PLATFORM();
    QPointer<frmTracking> w = new frmTracking;
    w->setAttribute(Qt::WA_DeleteOnClose);
    RealWindow win(w);
    ASSERT_TRUE(win.active());
    win.key(Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull() || !w->isVisible(); }));
}

TEST_F(KeyedSystemWindowsTest, SmsTemplatesEscapeHidesTheGatewayFrameFirst) {
    ASSERT_REAL_PLATFORM();
    QPointer<frmSMSTemplate> w = new frmSMSTemplate;
    w->setAttribute(Qt::WA_DeleteOnClose);
    RealWindow win(w);
    ASSERT_TRUE(win.active());
    QWidget* frame = child(w, "fraSMSAPI");
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->isVisible());
    child<QAbstractButton>(w, "cmdSMSAPI")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->isVisible(); }));
    win.key(Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->isVisible(); }));
    // The first Escape must cost only the frame. This stops the test before the next line would
    // use a deleted window.
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    win.key(Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.isNull() || !w->isVisible(); }));
}

TEST_F(KeyedSystemWindowsTest, BackupMailEnterOrderDeleteKeyAndNoClosingKey) {
    ASSERT_REAL_PLATFORM();
    QPointer<frmBackupEmail> w = new frmBackupEmail;
    RealWindow win(w);
    ASSERT_TRUE(win.active());
    child(w, "txtToEmail")->setFocus();
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtToEmail")));
    EXPECT_EQ(walkKeys(win, w, {{"a@b.c", Qt::Key_Return, {}, "txtCcEmail"},
                                {nullptr, Qt::Key_Return, {}, "txtSubject"},
                                {"Backup", Qt::Key_Return, {}, "txtBody"}}),
              QStringList());
    // The size box: a typed size sets the body's font on the key's release; a letter leaves it.
    auto* size = child<QComboBox>(w, "cboSize");
    EXPECT_EQ(size->currentText(), QStringLiteral("8"));
    EXPECT_EQ(child<QComboBox>(w, "cboFont")->currentText(), QStringLiteral("Verdana"));
    size->setFocus();
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("cboSize")));
    // Selects the 8 already in the box, so that 14 replaces it rather than joining it.
    win.key(Qt::Key_A, Qt::ControlModifier);
    win.type(QStringLiteral("14"));
    auto* body = child<QTextEdit>(w, "txtBody");
    EXPECT_EQ(body->font().pointSize(), 14);
    win.type(QStringLiteral("x"));
    // The letter neither resets the font to 8 nor clears it: the last valid size stays.
    EXPECT_EQ(body->font().pointSize(), 14);
    // Delete in the attachment list removes the selected entry only.
    w->addAttachment(QStringLiteral("/tmp/one.zip"));
    w->addAttachment(QStringLiteral("/tmp/two.txt"));
    auto* list = child<QListWidget>(w, "lvAttach");
    list->setFocus();
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("lvAttach")));
    // Row 0 is one.zip, so exactly two.txt must be left; deleting the wrong entry or both would
    // fail.
    list->setCurrentRow(0);
    win.key(Qt::Key_Delete);
    EXPECT_EQ(w->attachments(), QStringList{QStringLiteral("/tmp/two.txt")});
    // No key closes the window.
    win.key(Qt::Key_Escape);
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    // The window is still open and has no delete-on-close attribute here, so the test frees it
    // itself.
    delete w.data();
}

} // namespace
