// A wait long enough to show its dialog (work over 300 ms) and then a box: the wait's dialog is gone
// before the box shows, the box belongs to the window that waited and has the keyboard, and the
// program goes on. A box asked while a wait stands belongs to the window under the wait's dialog and
// outlives the wait. The backup by its access key, as the desk takes it, is one such wait.
#include "MainWindowFixture.h"
#include "StalledWorkers.h"

#include "admin/frmBackup.h"
#include "common/Dialogs.h"
#include "common/Worker.h"
#include "platform/Settings.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <memory>

using namespace vantrel;

namespace {

// Whether a wait's dialog stands (shown or only not yet deleted).
bool waitDialogStands() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("WorkProgress")) return true;
    return false;
}

// Stands for the desk at the real boxes: each box, once it has the keyboard and `holdMs` after it
// showed, is answered by Enter. Records each box as it showed: its text, the window it belongs to,
// whether it had the keyboard, and whether a wait's dialog still stood then.
class BoxWatch {
public:
    struct Seen {
        QString text;
        QString owner;
        bool hadKeyboard = false;
        bool waitStood = false;
    };

    explicit BoxWatch(int holdMs = 0) : holdMs_(holdMs) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
        timer_.start();
    }
    QList<Seen> seen;

private:
    void look() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == answered_) return;
        if (box != current_) {
            current_ = box;
            since_.start();
            QWidget* parent = box->parentWidget();
            seen.append({box->text(), parent ? parent->window()->objectName() : QString(), false, waitDialogStands()});
        }
        if (since_.elapsed() < holdMs_) return;
        if (!box->isActiveWindow()) {
            if (since_.elapsed() < holdMs_ + 3000) return;
            answered_ = box;
            box->reject();
            return;
        }
        answered_ = box;
        seen.last().hadKeyboard = true;
        QTest::keyClick(box->windowHandle(), Qt::Key_Return);
    }

    int holdMs_;
    QPointer<QMessageBox> current_, answered_;
    QElapsedTimer since_;
    QTimer timer_;
};

class WaitThenBoxTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        // The real boxes, not the fixture's stand-in.
        script_ = setDialogHandler({});
    }
    void TearDown() override {
        setDialogHandler(script_);
        MainWindowFixture::TearDown();
    }

    DialogHandler script_;
};

// A window of its own that waits and then asks.
struct Asker {
    QWidget w;
    Asker() {
        w.setObjectName(QStringLiteral("frmAsker"));
        w.resize(400, 300);
    }
};

TEST_F(WaitThenBoxTest, AfterAWaitTheBoxBelongsToTheWindowThatWaited) {
    ASSERT_REAL_PLATFORM();
    const struct {
        int waitMs;
        bool parentGiven;  // the wait names its window, or leaves it to the one with the keyboard
        bool question;
    } cases[] = {
        {300, true, false}, {800, true, true}, {2000, true, false}, {300, false, true}, {800, false, false}, {2000, false, true},
    };
    Asker asker;
    RealWindow win(&asker.w);
    ASSERT_TRUE(win.active());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.waitMs) + " ms, " + (c.parentGiven ? "the window named" : "no window named") +
                     (c.question ? ", a question" : ", a message"));
        asker.w.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return asker.w.isActiveWindow(); }));
        BoxWatch boxes;
        const auto r = Worker::wait<bool>(
            [ms = c.waitMs] {
                QThread::msleep(ulong(ms));
                return true;
            },
            WorkOptions{QStringLiteral("Taking backup..."), 0, true, c.parentGiven ? &asker.w : nullptr});
        ASSERT_TRUE(r.ok());
        if (c.question) askQuestion(QMessageBox::Question, QString(), QStringLiteral("Send the backup by e-mail?"));
        else showMessageBox(QMessageBox::Information, QString(), QStringLiteral("BackUp Saved Sucessfully. . ."));
        ASSERT_EQ(boxes.seen.size(), 1);
        EXPECT_FALSE(boxes.seen[0].waitStood) << "the wait's dialog still stood under the box";
        EXPECT_EQ(boxes.seen[0].owner, QStringLiteral("frmAsker"));
        EXPECT_TRUE(boxes.seen[0].hadKeyboard);
        EXPECT_FALSE(waitDialogStands());
    }
}

TEST_F(WaitThenBoxTest, ABoxAskedWhileAWaitStandsOutlivesTheWait) {
    ASSERT_REAL_PLATFORM();
    Asker asker;
    RealWindow win(&asker.w);
    ASSERT_TRUE(win.active());
    // Answered only once the wait has ended under it.
    BoxWatch boxes(1500);
    bool waitEndedUnderTheBox = false;
    QTimer::singleShot(500, [&] {
        ASSERT_TRUE(waitDialogStands());
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("SMS Sent"));
        waitEndedUnderTheBox = !waitDialogStands();
    });
    const auto r = Worker::wait<bool>(
        [] {
            QThread::msleep(1000);
            return true;
        },
        WorkOptions{QStringLiteral("Sending mail..."), 0, true, &asker.w});
    EXPECT_TRUE(r.ok());
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.seen.size() == 1 && boxes.seen[0].hadKeyboard; }, 5000));
    EXPECT_EQ(boxes.seen[0].owner, QStringLiteral("frmAsker"));
    EXPECT_TRUE(waitEndedUnderTheBox);
}

TEST_F(WaitThenBoxTest, ABackupByItsAccessKeyEndsInItsBox) {
    ASSERT_REAL_PLATFORM();
    // The fixture's company file, under the key the backups read it with.
    Settings::set(QStringLiteral("Database/Password"), QStringLiteral("k"));
    CompanyFolder = home.path();
    Session.CurrentCompanyName = QStringLiteral("Sunrise Clinic");
    const auto forget = qScopeGuard([] {
        for (const char* key : {"Database", "DateBackUp", "BackUpLocation"}) Settings::remove(QLatin1String(key));
        CompanyFolder.clear();
    });
    QTemporaryDir backups;
    const struct {
        int waitMs;  // how long the backup waits for a thread
        bool fails;  // its folder goes meanwhile
        const char* said;
    } cases[] = {
        {300, false, "BackUp Saved Sucessfully. . ."},
        {800, false, "BackUp Saved Sucessfully. . ."},
        {2000, false, "BackUp Saved Sucessfully. . ."},
        {300, true, "Invalid Path Setting, Please Try Again"},
        {800, true, "Invalid Path Setting, Please Try Again"},
    };
    RealWindow win(main);
    ASSERT_TRUE(win.active());
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.waitMs) + (c.fails ? " ms, failing" : " ms"));
        const QString folder = backups.filePath(QString::number(++n));
        ASSERT_TRUE(QDir().mkpath(folder));
        QPointer<frmBackup> w = Screens::get<frmBackup>();
        ASSERT_TRUE(w);
        w->setFolder(folder);
        w->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("desk"));
        main->activateWindow();
        w->findChild<QLineEdit*>(QStringLiteral("Text1"))->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == main && w->isAncestorOf(QApplication::focusWidget()); }));

        BoxWatch boxes;
        auto stall = std::make_unique<StalledWorkers>();
        ASSERT_TRUE(stall->full());
        QTimer::singleShot(c.waitMs, [&] {
            if (c.fails) QDir(folder).removeRecursively();
            stall->release();
        });
        win.key(Qt::Key_S, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.seen.size() == 1 && !QApplication::activeModalWidget(); }, 10000));
        stall.reset();
        EXPECT_EQ(boxes.seen[0].text, QLatin1String(c.said));
        EXPECT_FALSE(boxes.seen[0].waitStood) << "the wait's dialog still stood under the box";
        EXPECT_EQ(boxes.seen[0].owner, QStringLiteral("MDIForm1"));
        EXPECT_TRUE(boxes.seen[0].hadKeyboard);
        EXPECT_EQ(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("desk.bkp"))), !c.fails);
        ASSERT_TRUE(w);
        Screens::close(w);
        QTest::qWait(50);
    }
}

} // namespace
