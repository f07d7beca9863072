/*
 * Checks what a user sees when an action behind a button fails: which box comes up, with which
 * text, icon and title, and where the focus goes afterwards. The GuardedAction cases throw inside
 * runGuarded, which returns false when the action threw and true when it ran to its end, while the
 * SafetyNet cases let the exception leave a button's slot unguarded. A DialogScript declared
 * before the action collects the boxes in `shown`, where a case reads its result. Cases that
 * depend on clicks or focus first wait until their window is active.
 */
#include "common/Application.h"
#include "common/GuardedAction.h"
#include "common/SharedRoutines.h"
#include "platform/Database.h"
#include "platform/PasswordHash.h"
#include "printing/AmountInWords.h"
#include "printing/Mail.h"
#include "printing/ReportLayout.h"
#include "ui/TextBoxExtension.h"

#include "DialogScript.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <stdexcept>

using namespace vantrel;

namespace {

// A window with one button whose click runs `action`; `clicks` counts the clicks that reached it.
struct Screen {
    // Declared before the button, because members are built in this order and the button takes the
    // window as its parent.
    QWidget window;
    QPushButton* button = new QPushButton(QStringLiteral("Run"), &window);
    int clicks = 0;

    explicit Screen(const std::function<void()>& onClick) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(button);
        // The slot keeps its own copy of the action but reaches `clicks` through `this`, so the
        // Screen has to stay where it was built.
        QObject::connect(button, &QPushButton::clicked, &window, [this, onClick] {
            // Counted before the action runs, so a click whose action throws still counts.
            ++clicks;
            onClick();
        });
        window.show();
        window.activateWindow();
    }
    // Waits for the window system to activate the window; false if that does not happen in time.
    bool active() { return QTest::qWaitForWindowActive(&window); }
    void click() { QTest::mouseClick(button, Qt::LeftButton); }
};

// One kind of failure: `raise` throws it, and the box must carry `number` and `description`.
struct FamilyCase {
    const char* family;
    std::function<void()> raise;
    int number;
    QString description;
};

} // namespace

TEST(GuardedAction, EveryFamilyShowsItsNumberAndDescriptionAndTheScreenGoesOn) {
    // Named codes are spelled out as numbers here, so a changed constant fails the test. The last
    // two cases carry no number and must show 0: a standard exception gives its what() text, here
    // "row", and a thrown int, which has no text, gives "Unknown error".
    const FamilyCase cases[] = {
        {"database", [] { throw DbError(3024, QStringLiteral("Could not find file")); }, 3024, QStringLiteral("Could not find file")},
        {"application", [] { throw AppError(13, QStringLiteral("Type mismatch")); }, 13, QStringLiteral("Type mismatch")},
        {"report", [] { throw ReportError(ReportError::BadLayout, QStringLiteral("Unable to load report")); }, 20520,
         QStringLiteral("Unable to load report")},
        {"amount", [] { throw AmountError(6, QStringLiteral("Overflow")); }, 6, QStringLiteral("Overflow")},
        {"text box", [] { throw TextBoxError(TextBoxError::ObjectNotSet, QStringLiteral("Object variable not set")); }, 91,
         QStringLiteral("Object variable not set")},
        {"hashing", [] { throw HashError(HashError::OutOfMemory, QStringLiteral("Out of memory while hashing a password.")); }, 7,
         QStringLiteral("Out of memory while hashing a password.")},
        {"mail", [] { throw MailError(MailError::FileNotFound, QStringLiteral("The attachment cannot be read: a.pdf")); }, 53,
         QStringLiteral("The attachment cannot be read: a.pdf")},
        {"library", [] { throw std::out_of_range("row"); }, 0, QStringLiteral("row")},
        {"anything", [] { throw 42; }, 0, QStringLiteral("Unknown error")},
    };
    for (const FamilyCase& c : cases) {
        SCOPED_TRACE(c.family);
        DialogScript script;
        // Starts true, so the check for false below fails if the click never reached runGuarded.
        bool ranThrough = true;
        Screen screen([&] { ranThrough = runGuarded(c.raise); });
        ASSERT_TRUE(screen.active());

        screen.click();
        // Stops here when no box came, since the lines below read shown[0].
        ASSERT_EQ(script.shown.size(), 1);
        EXPECT_EQ(script.shown[0].text, errorBoxText(c.number, c.description));
        EXPECT_EQ(script.shown[0].icon, QMessageBox::Information);
        EXPECT_FALSE(ranThrough);

        // A second click on the same button shows that the first failure left the screen usable:
        // two clicks, two boxes.
        screen.click();
        EXPECT_EQ(screen.clicks, 2);
        EXPECT_EQ(script.shown.size(), 2);
    }
}

TEST(GuardedAction, ScreensKeepTheirFormOfTheBox) {
    struct StyleCase {
        const char* name;
        ErrorBoxStyle style;
        QString text;
    };
    // The \r and the blanks are part of the expected text: the default form puts a blank after the
    // \r, the plain form does not, and the vendor form adds its closing line after the
    // description.
    const StyleCase cases[] = {
        {"program-wide", {}, QStringLiteral("Error 3024\r Could not find file")},
        {"plain", {.text = ErrorBoxStyle::Text::Plain, .title = QStringLiteral("Vantrel")}, QStringLiteral("Error 3024\rCould not find file")},
        {"vendor", {.text = ErrorBoxStyle::Text::ContactVendor, .icon = QMessageBox::NoIcon},
         QStringLiteral("Error 3024\r Could not find file \r\n\rPlease Contact Your Programvendor")},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(c.name);
        DialogScript script;
        EXPECT_FALSE(runGuarded([] { throw DbError(3024, QStringLiteral("Could not find file")); }, c.style));
        ASSERT_EQ(script.shown.size(), 1);
        EXPECT_EQ(script.shown[0].text, c.text);
        // Compared with the style itself, so a field the case leaves out is checked against the
        // default in ErrorBoxStyle.
        EXPECT_EQ(script.shown[0].icon, c.style.icon);
        EXPECT_EQ(script.shown[0].title, c.style.title);
    }
}

TEST(GuardedAction, AnActionThatRunsThroughShowsNothing) {
    DialogScript script;
    int runs = 0;
    EXPECT_TRUE(runGuarded([&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(script.shown.isEmpty());
}

TEST(GuardedAction, AScreenRoutineReportsInsteadOfTheBox) {
    DialogScript script;
    // Filled in by the reporting routine below, which takes the place of the box: FileNotFound
    // arrives as 53 and `shown` stays empty.
    Failure reported;
    EXPECT_FALSE(runGuarded([] { throw ReportError(ReportError::FileNotFound, QStringLiteral("Report file not found: x.rpt")); },
                            [&](const Failure& f) { reported = f; }));
    EXPECT_EQ(reported.number, 53);
    EXPECT_EQ(reported.description, QStringLiteral("Report file not found: x.rpt"));
    EXPECT_TRUE(script.shown.isEmpty());
}

// Two screens in one main area, each with a date box of the same name and a button.
struct TwoScreens {
    QMdiArea area;
    QWidget* screens[2];
    QLineEdit* dates[2];
    QPushButton* buttons[2];

    TwoScreens() {
        for (int i = 0; i < 2; ++i) {
            // Made without a parent: addSubWindow wraps the screen in a QMdiSubWindow, which
            // becomes its parent. The tests rely on this when they reach the subwindow through
            // parentWidget().
            screens[i] = new QWidget;
            auto* layout = new QVBoxLayout(screens[i]);
            dates[i] = new QLineEdit(screens[i]);
            // Both screens use the same name, so a search by name over the whole area could pick
            // the wrong box.
            dates[i]->setObjectName(QStringLiteral("txtDate"));
            buttons[i] = new QPushButton(QStringLiteral("Save"), screens[i]);
            layout->addWidget(dates[i]);
            layout->addWidget(buttons[i]);
            area.addSubWindow(screens[i]);
        }
        area.show();
        area.activateWindow();
    }
};

// Refuses an entry with its own text, title and icon; the last argument names the box to focus.
const auto refuseDate = [] {
    throw Refused(QStringLiteral("Date not valid!!!"), QStringLiteral("Entry Not Saved"), Refused::Critical, QStringLiteral("txtDate"));
};

TEST(GuardedAction, ARefusalShowsItsOwnBoxAndFocusesItsBoxInItsScreen) {
    TwoScreens s;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s.area));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        DialogScript script;
        // The other screen is made active with the focus on its button, so screen i has to be
        // found through the argument to runGuarded. For i = 0, screen 1 is active and dates[0]
        // must get the focus.
        s.area.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(s.screens[1 - i]->parentWidget()));
        s.buttons[1 - i]->setFocus();
        EXPECT_FALSE(runGuarded(s.screens[i], refuseDate));
        ASSERT_EQ(script.shown.size(), 1);
        EXPECT_EQ(script.shown[0].text, QStringLiteral("Date not valid!!!"));
        EXPECT_EQ(script.shown[0].title, QStringLiteral("Entry Not Saved"));
        EXPECT_EQ(script.shown[0].icon, QMessageBox::Critical);
        // QWidget::focusWidget() gives the child that last took the focus inside that screen, even
        // when the screen is not active, so both screens can be checked.
        EXPECT_EQ(s.screens[i]->focusWidget(), s.dates[i]);
        EXPECT_EQ(s.screens[1 - i]->focusWidget(), s.buttons[1 - i]);
    }
}

TEST(GuardedAction, WithoutAScreenARefusalFocusesItsBoxInTheScreenAtWork) {
    TwoScreens s;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s.area));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        DialogScript script;
        s.area.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(s.screens[i]->parentWidget()));
        s.buttons[i]->setFocus();
        // This starting point has to hold: with no screen passed, the focused button is what
        // places the work in screen i and not in the other one.
        ASSERT_EQ(QApplication::focusWidget(), s.buttons[i]);
        EXPECT_FALSE(runGuarded(refuseDate));
        ASSERT_EQ(script.shown.size(), 1);
        EXPECT_EQ(script.shown[0].text, QStringLiteral("Date not valid!!!"));
        EXPECT_EQ(QApplication::focusWidget(), s.dates[i]);
    }
}

TEST(SafetyNet, AFailureEscapingASlotIsShownAndTheProgramGoesOn) {
    // Stops unless the running application object is the program's own Application, because
    // nothing in the slot catches the exception.
    ASSERT_NE(dynamic_cast<Application*>(QCoreApplication::instance()), nullptr);
    DialogScript script;
    Screen screen([] { throw DbError(5, QStringLiteral("Invalid procedure call or argument")); });
    ASSERT_TRUE(screen.active());

    screen.click();
    // Waits with the event loop running, so a box put up after the click has returned is counted
    // too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.shown.size() == 1; }));
    EXPECT_EQ(script.shown[0].text, errorBoxText(5, QStringLiteral("Invalid procedure call or argument")));

    screen.click();
    EXPECT_EQ(screen.clicks, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.shown.size() == 2; }));
}

TEST(SafetyNet, ARefusalEscapingASlotShowsItsOwnBox) {
    DialogScript script;
    // The slot throws Refused with no guard around it, and the box must still show the refusal's
    // own text and icon.
    Screen screen(refuseDate);
    ASSERT_TRUE(screen.active());
    screen.click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return script.shown.size() == 1; }));
    EXPECT_EQ(script.shown[0].text, QStringLiteral("Date not valid!!!"));
    EXPECT_EQ(script.shown[0].icon, QMessageBox::Critical);
}
