#pragma once
// Walks a screen's Enter order as a user does: from its first control, typing into each step where
// the walk says so and pressing Enter, checking at every step which control has the focus.

#include "DialogScript.h"
#include "ScreenDriver.h"

#include "common/Screens.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

// The named control that has the focus: the inner box of a combo or a date picker counts as its owner.
inline QString focusedControl(QWidget* screen) {
    for (QWidget* w = QApplication::focusWidget(); w && w != screen; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) return w->objectName();
    return {};
}

// One step: the control that must have the focus, and what is typed there before Enter (may be empty).
using EnterStep = std::pair<const char*, const char*>;

// Focuses the first step's control, then for each step checks the focus, types and presses Enter;
// the walk ends on `last`, where nothing is typed. Returns the steps that went wrong.
inline QStringList walkEnterOrder(ScreenDriver& d, QWidget* screen, const std::vector<EnterStep>& steps, const char* last) {
    QStringList wrong;
    if (steps.empty() || !d.focus(QLatin1String(steps.front().first))) return {QStringLiteral("the first control takes no focus")};
    auto at = [&](const char* name) {
        const QString want = QLatin1String(name);
        if (QTest::qWaitFor([&] { return focusedControl(screen) == want; }, 2000)) return true;
        wrong << QStringLiteral("expected %1, the focus is on %2").arg(want, focusedControl(screen));
        return false;
    };
    for (const auto& [name, text] : steps) {
        if (!at(name)) return wrong;
        if (*text) QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(text));
        d.press(Qt::Key_Return);
    }
    at(last);
    return wrong;
}

// A screen's whole walk: opened, `first` pressed when given, the steps walked to `save`, Enter
// pressed there; the message then shown must be `message`.
struct ScreenWalk {
    const char* label;
    std::function<QWidget*()> open;
    const char* first;
    std::vector<EnterStep> steps;
    const char* save;
    const char* message;
};

inline void expectEachWalkSaves(const std::vector<ScreenWalk>& walks) {
    for (const ScreenWalk& walk : walks) {
        SCOPED_TRACE(walk.label);
        DialogScript boxes;
        QWidget* w = walk.open();
        ScreenDriver drive(w);
        ASSERT_TRUE(drive.active());
        if (walk.first) {
            auto* first = w->findChild<QAbstractButton*>(QLatin1String(walk.first));
            ASSERT_NE(first, nullptr) << walk.first;
            first->click();
        }
        EXPECT_EQ(walkEnterOrder(drive, w, walk.steps, walk.save), QStringList());
        drive.press(Qt::Key_Return);
        EXPECT_EQ(boxes.lastText(), QLatin1String(walk.message));
        vantrel::Screens::close(w);
    }
}
