// Held windows in the main window of the real platform, driven by keys: a window a "New" or a Post
// brings forward is shown restored (the question about its typing is asked in view, the keyboard in
// it), and typing the desk confirmed by Enter is asked about before it is given up.
#include "MainWindowFixture.h"
#include "WardFixture.h"

#include "accounts/VoucherEntry.h"
#include "accounts/frmPayment.h"
#include "books/HeldRows.h"
#include "clinic/Doctors.h"
#include "common/Dialogs.h"
#include "clinic/frmDoctor.h"
#include "clinic/frmDoctorList.h"
#include "common/EntryBehaviours.h"
#include "ipd/frmAdmission.h"
#include "ipd/frmAdmissionList.h"
#include "opd/frmOPD.h"
#include "opd/frmShareReports.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace vantrel;

namespace {

const QString kCancelEntry = QStringLiteral("Do You Want to Cancel Entry?");

// Answers the program's boxes with `answer` and notes whether `frame` stood restored and in view
// (not a title bar) when each was asked.
struct AskedInView {
    AskedInView(QMdiSubWindow* frame, QMessageBox::StandardButton answer) {
        previous = setDialogHandler([this, frame, answer](const DialogCall& c) {
            texts << c.text;
            inView = frame && !frame->isMinimized() && frame->isVisible() && frame->mdiArea()->activeSubWindow() == frame;
            return DialogAnswer{answer, std::nullopt};
        });
    }
    ~AskedInView() { setDialogHandler(previous); }
    QStringList texts;
    bool inView = false;
    DialogHandler previous;
};

class KeyedHeldChoicesTest : public MainWindowFixture {
protected:
    static QMdiSubWindow* frameOf(QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }
    // The window on the desk, its frame then minimised to a title bar.
    static void minimise(QWidget* w) {
        QMdiSubWindow* frame = frameOf(w);
        ASSERT_NE(frame, nullptr);
        frame->showMinimized();
        ASSERT_TRUE(QTest::qWaitFor([frame] { return frame->isMinimized(); }));
    }
    // Types `text` over what the focused box holds, then Enter, as keys from the platform.
    static void typeOver(RealWindow& win, const QString& text) {
        win.key(Qt::Key_A, Qt::ControlModifier);
        win.type(text);
        win.key(Qt::Key_Return);
    }
};

TEST_F(KeyedHeldChoicesTest, ANewBringsTheMinimisedMasterBackRestoredOnANewEntry) {
    ASSERT_REAL_PLATFORM();
    const qint64 rao = count(QStringLiteral("SELECT AccountID FROM Account WHERE AccountName = 'Dr. Rao'"));
    auto* doctor = masterForEdit<frmDoctor>();
    doctor->LoadDoctorForEdit(rao);
    ASSERT_EQ(child<QLineEdit>(doctor, "txtDoctorName")->text(), QStringLiteral("Dr. Rao"));
    minimise(doctor);
    auto* list = Screens::get<frmDoctorList>();
    RealWindow win(main);
    ASSERT_TRUE(win.active());
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->mdiArea()->activeSubWindow() == frameOf(list); }));
    win.key(Qt::Key_N, Qt::AltModifier);
    QMdiSubWindow* frame = frameOf(doctor);
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->mdiArea()->activeSubWindow() == frame; }));
    EXPECT_FALSE(frame->isMinimized());
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(child<QLineEdit>(doctor, "txtDoctorName")->text().isEmpty()) << "on a new entry";
    // What the desk sees of the window is the window, not a title bar.
    EXPECT_GT(frame->height(), 2 * frame->style()->pixelMetric(QStyle::PM_TitleBarHeight));
}

// A reopened admission, its date corrected by keys and taken by Enter, left minimised: the register's
// New brings it back restored and asks in view; No keeps the correction, Yes gives it up.
TEST_F(KeyedHeldChoicesTest, TheRegistersNewAsksAboutADateTakenByEnterWithTheAdmissionInView) {
    ASSERT_REAL_PLATFORM();
    ward::lay(db());
    const qint64 meena = ward::admit(db(), QStringLiteral("8"), QStringLiteral("Meena Rao"), 15000).accountId;
    auto* admission = masterForEdit<frmAdmission>();
    ASSERT_NE(admission, nullptr);
    admission->LoadAdmissionForEdit(meena);
    RealWindow win(main);
    ASSERT_TRUE(win.active());
    ASSERT_TRUE(waitForFocusIn(main, QStringLiteral("txtDate")));
    typeOver(win, QStringLiteral("06-06-2025"));
    auto* date = child<QLineEdit>(admission, "txtDate");
    ASSERT_EQ(date->text(), QStringLiteral("06-06-2025"));
    ASSERT_FALSE(date->isModified());
    minimise(admission);
    auto* admissions = Screens::get<frmAdmissionList>();
    ASSERT_NE(admissions, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->mdiArea()->activeSubWindow() == frameOf(admissions); }));
    QMdiSubWindow* frame = frameOf(admission);
    {
        // The box the desk answers: No, asked about a window in view.
        AskedInView asked(frame, QMessageBox::No);
        win.key(Qt::Key_N, Qt::AltModifier);
        EXPECT_EQ(asked.texts, QStringList{kCancelEntry});
        EXPECT_TRUE(asked.inView) << "the question was asked about a window shown as a title bar";
    }
    EXPECT_EQ(date->text(), QStringLiteral("06-06-2025"));
    EXPECT_EQ(child<QAbstractButton>(admission, "cmdSave")->text(), QStringLiteral("&Update"));
    {
        // The register closed with its New: opened again, its New once more, and Yes.
        admissions = Screens::get<frmAdmissionList>();
        ASSERT_NE(admissions, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return main->mdiArea()->activeSubWindow() == frameOf(admissions); }));
        AskedInView asked(frame, QMessageBox::Yes);
        win.key(Qt::Key_N, Qt::AltModifier);
        EXPECT_EQ(asked.texts, QStringList{kCancelEntry});
    }
    EXPECT_EQ(child<QAbstractButton>(admission, "cmdSave")->text(), QStringLiteral("&Save"));
    EXPECT_EQ(text(QStringLiteral("SELECT OD1 FROM Account WHERE AccountID = ?"), {meena}), QStringLiteral("2025-06-05"));
}

// A saved journal whose narration the desk typed on by keys: the commission report's Post asks in
// the voucher window's view; Yes starts the commission journal with its narration empty.
TEST_F(KeyedHeldChoicesTest, ThePostAsksAboutANarrationTypedByKeys) {
    ASSERT_REAL_PLATFORM();
    const qint64 rao = count(QStringLiteral("SELECT AccountID FROM Account WHERE AccountName = 'Dr. Rao'"));
    VoucherEntry fee;
    fee.kind = QStringLiteral("Journal");
    fee.vchNo = 1;
    fee.date = thisMonths(5);
    fee.longNarration = QStringLiteral("Visiting fee for June");
    fee.lines = {{rao, QStringLiteral("C"), QStringLiteral("Dr. Rao"), 800, {}}, {14, QStringLiteral("D"), {}, 800, {}}};
    const qint64 feeId = saveVoucherEntry(db(), fee, {QStringLiteral("admin"), QStringLiteral("1"), SuperUserPosition});
    auto* pay = masterForEdit<frmPayment>();
    pay->LoadJournalVoucherForEdit(feeId);
    RealWindow win(main);
    ASSERT_TRUE(win.active());
    auto* narration = child<QLineEdit>(pay, "txtLongNarration");
    narration->setFocus();
    ASSERT_TRUE(waitForFocusIn(main, QStringLiteral("txtLongNarration")));
    win.key(Qt::Key_End);
    win.type(QStringLiteral(" (paid late)"));
    win.key(Qt::Key_Return);
    ASSERT_EQ(narration->text(), QStringLiteral("Visiting fee for June (paid late)"));
    auto* report = Screens::get<frmProfitReport>();
    auto* doctor = report->findChild<QComboBox*>(QStringLiteral("cboDoctorName"));
    doctor->setCurrentIndex(doctor->findData(rao));
    child<QLineEdit>(report, "txtV2")->setText(QStringLiteral("500"));
    minimise(pay);
    const auto post = [report] { emit child<QLabel>(report, "lblPost")->linkActivated(QStringLiteral("#")); };
    {
        AskedInView asked(frameOf(pay), QMessageBox::No);
        post();
        EXPECT_EQ(asked.texts, QStringList{kCancelEntry});
        EXPECT_TRUE(asked.inView);
    }
    EXPECT_EQ(narration->text(), QStringLiteral("Visiting fee for June (paid late)"));
    {
        AskedInView asked(frameOf(pay), QMessageBox::Yes);
        post();
        EXPECT_EQ(asked.texts, QStringList{kCancelEntry});
    }
    ASSERT_TRUE(QTest::qWaitFor([narration] { return narration->text().isEmpty(); }));
    EXPECT_EQ(text(QStringLiteral("SELECT LongNarration FROM Voucher WHERE VoucherID = ?"), {feeId}), fee.longNarration);
}

// A new visit on Dr. Sen; F3 in the doctor list opens the doctor master, and meanwhile another desk
// deletes Dr. Sen. Closing the master refills the list: it still shows Dr. Sen (its row gone), never
// the first doctor, so the save refuses it instead of storing the visit under Dr. Rao.
TEST_F(KeyedHeldChoicesTest, ADoctorAnotherDeskDeletedWhileTheMasterStoodOpenIsNotSwappedForTheFirst) {
    ASSERT_REAL_PLATFORM();
    const qint64 sen = count(QStringLiteral("SELECT AccountID FROM Account WHERE AccountName = 'Dr. Sen'"));
    auto* visit = Screens::get<frmOPD>();
    ASSERT_NE(visit, nullptr);
    auto* doctors = child<QComboBox>(visit, "cboDoctorName");
    ASSERT_TRUE(pickText(doctors, QStringLiteral("Dr. Sen")));
    RealWindow win(main);
    ASSERT_TRUE(win.active());
    doctors->setFocus();
    ASSERT_TRUE(waitForFocusIn(main, QStringLiteral("cboDoctorName")));
    win.key(Qt::Key_F3);
    QWidget* master = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (master = Screens::find(QStringLiteral("frmDoctor"))) != nullptr; }));
    Database deskB = Database::open(db().path(), QStringLiteral("k"));
    deleteDoctor(deskB, heldRow(deskB, kAccountRows, sen));
    deskB.close();
    ASSERT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Account WHERE AccountID = ?"), {sen}), 0);
    master->close();
    EXPECT_EQ(doctors->currentText(), QStringLiteral("Dr. Sen"));
    // With its own key still: the save refuses that row, never a namesake another desk made.
    EXPECT_EQ(doctors->currentData().toLongLong(), sen);
    EXPECT_EQ(doctors->findText(QStringLiteral("Dr. Rao")), 0) << "the rows themselves are read again";
}

} // namespace
