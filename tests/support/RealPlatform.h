#pragma once
// Screen tests on the real (xcb) platform, where lists drop as separate windows, the window manager
// side of activation runs and focus moves come from the platform: what offscreen hides.
//
// Such a test lives in a real-platform folder (CMakeLists.txt, VANTREL_REAL_PLATFORM_AREAS; screens
// go into tests/onscreen), which CTest runs test by test under a virtual X server. By hand:
//   xvfb-run -a env QT_QPA_PLATFORM=xcb build/test_onscreen --gtest_filter='Suite.*'
//
//   RealWindow w(screen);              // shown, made the active window, waited for
//   ASSERT_TRUE(w.active());
//   w.key(Qt::Key_Return);             // a key as the platform hands it to the focused window
//   w.type("ravi kumar");              // one key per character
//   EXPECT_TRUE(listStaysOpen(box));   // the list dropped and did not shut itself
//   EXPECT_EQ(walkKeys(w, screen, {{"5", Qt::Key_Return, {}, "cboSeriesName"}, ...}), QStringList());
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWindow>

#include <deque>
#include <initializer_list>
#include <vector>

// True on the xcb platform. A real-platform test asserts it first, so that running it offscreen fails
// in words rather than passing on a platform that cannot show its faults.
inline bool onRealPlatform() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

#define ASSERT_REAL_PLATFORM()                                                                                                           \
    ASSERT_TRUE(onRealPlatform()) << "runs on the xcb platform only: xvfb-run -a env QT_QPA_PLATFORM=xcb <test program>"

class RealWindow {
public:
    explicit RealWindow(QWidget* screen) : screen_(screen) {
        screen_->show();
        screen_->raise();
        screen_->activateWindow();
        active_ = QTest::qWaitForWindowExposed(screen_) && QTest::qWaitForWindowActive(screen_);
    }

    bool active() const { return active_; }

    // The window the platform sends keys to now: a dropped list's own window while it is open.
    static QWindow* keyWindow() {
        if (QWidget* popup = QApplication::activePopupWidget()) return popup->window()->windowHandle();
        if (QWindow* w = QGuiApplication::focusWindow()) return w;
        QWidget* a = QApplication::activeWindow();
        return a ? a->windowHandle() : nullptr;
    }

    // A key pressed and released, delivered through the platform's window (shortcuts and popups
    // included), then the events it caused.
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWindow* w = keyWindow();
        if (!w) w = screen_->windowHandle();
        QTest::keyClick(w, k, mods);
        settle();
    }
    // Each character as its own key.
    void type(const QString& text) {
        for (QChar c : text) {
            QWindow* w = keyWindow();
            if (!w) w = screen_->windowHandle();
            const char a = c.toLatin1();
            QTest::keyClick(w, a);
        }
        settle();
    }

    // Lets the platform's answers (focus, activation, expose) arrive.
    static void settle(int ms = 30) { QTest::qWait(ms); }

private:
    QWidget* screen_;
    bool active_ = false;
};

// The named control the focus is in: the inner box of a combo, and its dropped list, count as the combo.
inline QString focusedName(QWidget* screen) {
    for (QWidget* w = QApplication::focusWidget(); w && w != screen; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) return w->objectName();
    return {};
}

inline bool waitForFocusIn(QWidget* screen, const QString& name, int ms = 3000) {
    return QTest::qWaitFor([&] { return focusedName(screen) == name; }, ms);
}

inline bool listOpen(const QComboBox* box) { return box->view()->isVisible() && QApplication::activePopupWidget() == box->view()->window(); }

// The list dropped and is still open a moment later (a list that shuts itself again shows for an
// instant only).
inline bool listStaysOpen(const QComboBox* box) {
    if (!QTest::qWaitFor([box] { return listOpen(box); }, 3000)) return false;
    QTest::qWait(250);
    return listOpen(box);
}

// One step of a walk: what is typed into the focused box (nullptr: nothing), the key pressed then,
// and the control that must have the focus afterwards.
struct KeyedStep {
    const char* typed;
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char* focusAfter;
};

// Walks the steps from where the focus is; typing replaces a line box's text (Ctrl+A first, as a
// user may), while a combo's own handling decides what typing does there. Returns what went wrong,
// and stops at the first focus that is not where the step says.
inline QStringList walkKeys(RealWindow& win, QWidget* screen, const std::vector<KeyedStep>& steps) {
    for (size_t i = 0; i < steps.size(); ++i) {
        const KeyedStep& s = steps[i];
        if (s.typed) {
            if (qobject_cast<QLineEdit*>(QApplication::focusWidget()) && !qobject_cast<QComboBox*>(QApplication::focusWidget()->parentWidget()))
                win.key(Qt::Key_A, Qt::ControlModifier);
            win.type(QString::fromUtf8(s.typed));
        }
        win.key(s.key, s.mods);
        if (!waitForFocusIn(screen, QLatin1String(s.focusAfter)))
            return {QStringLiteral("step %1: the focus went to %2, not %3").arg(i).arg(focusedName(screen), QLatin1String(s.focusAfter))};
    }
    return {};
}

// One row of a screen's Enter order as its table gives it: the box that has the focus, what the desk
// types there (nullptr: nothing, the box's proposal is taken), where one Enter takes the focus, and
// whether the box's list is open when it takes the focus (then the one Enter is typed into the list).
struct EnterRow {
    const char* field;
    const char* typed;
    const char* next;
    bool drops = false;
};

// Walks the rows in order, each from the box its row names; stops at the first row whose box does
// not have the focus or whose Enter goes elsewhere, and says which.
inline QStringList walkEnterRows(RealWindow& win, QWidget* screen, const std::vector<EnterRow>& rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const EnterRow& r = rows[i];
        if (!waitForFocusIn(screen, QLatin1String(r.field)))
            return {QStringLiteral("row %1: the focus is in %2, not %3").arg(i).arg(focusedName(screen), QLatin1String(r.field))};
        if (r.drops) {
            auto* box = screen->findChild<QComboBox*>(QLatin1String(r.field));
            if (!box || !QTest::qWaitFor([box] { return listOpen(box); }, 3000))
                return {QStringLiteral("row %1: the list of %2 did not drop").arg(i).arg(QLatin1String(r.field))};
        }
        const QStringList wrong = walkKeys(win, screen, {{r.typed, Qt::Key_Return, Qt::NoModifier, r.next}});
        if (!wrong.isEmpty())
            return {QStringLiteral("row %1: Enter in %2 took the focus to %3, not %4")
                        .arg(i)
                        .arg(QLatin1String(r.field), focusedName(screen), QLatin1String(r.next))};
    }
    return {};
}

// Stands for the desk at the program's own message boxes (instead of a DialogScript): each box, once
// it is the active window, is answered by the next key given (Enter takes its default button, N its
// No; Enter when none is left). Records each box: its text, the window it belongs to, and whether it
// ever had the keyboard (one that never has it within a few seconds is closed unanswered).
class BoxesByKeys {
public:
    struct Box {
        QString text;
        QString owner;  // objectName of the window the box belongs to; empty: none
        bool hadKeyboard = true;
    };

    explicit BoxesByKeys(std::initializer_list<Qt::Key> keys = {}) : keys_(keys) {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start();
    }
    void then(std::initializer_list<Qt::Key> keys) { keys_.insert(keys_.end(), keys); }
    bool waitFor(qsizetype boxes) const { return QTest::qWaitFor([&] { return seen.size() >= boxes; }, 8000); }
    QStringList texts() const {
        QStringList out;
        for (const Box& b : seen) out << b.text;
        return out;
    }

    QList<Box> seen;

private:
    void answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == answered_) return;
        if (box != waiting_) {
            waiting_ = box;
            since_.start();
        }
        QWidget* parent = box->parentWidget();
        const QString owner = parent ? parent->window()->objectName() : QString();
        if (!box->isActiveWindow()) {
            if (since_.elapsed() < 3000) return;
            answered_ = box;
            seen.append({box->text(), owner, false});
            box->reject();
            return;
        }
        answered_ = box;
        seen.append({box->text(), owner, true});
        const Qt::Key key = keys_.empty() ? Qt::Key_Return : keys_.front();
        if (!keys_.empty()) keys_.pop_front();
        QTest::keyClick(box->windowHandle(), key);
    }

    std::deque<Qt::Key> keys_;
    QPointer<QMessageBox> answered_, waiting_;
    QElapsedTimer since_;
    QTimer timer_;
};

// Presses `key` (the save), answers the boxes that follow with `answers`, and expects them to be
// `expected`, each with the keyboard and belonging to `screen`, which then has the keyboard again.
inline void pressAndAnswerBoxes(RealWindow& win, QWidget* screen, Qt::Key key, Qt::KeyboardModifiers mods, const QStringList& expected,
                                std::initializer_list<Qt::Key> answers) {
    BoxesByKeys shown(answers);
    win.key(key, mods);
    EXPECT_TRUE(shown.waitFor(expected.size())) << shown.texts().join('|').toStdString();
    // A box after those expected comes before the screen has the keyboard back, and is answered.
    EXPECT_TRUE(QTest::qWaitFor([screen] { return screen->isActiveWindow(); })) << "no window has the keyboard";
    EXPECT_EQ(shown.texts(), expected);
    for (const BoxesByKeys::Box& b : shown.seen) {
        EXPECT_TRUE(b.hadKeyboard) << b.text.toStdString() << ": the box never had the keyboard";
        EXPECT_EQ(b.owner, screen->objectName()) << b.text.toStdString();
    }
}
