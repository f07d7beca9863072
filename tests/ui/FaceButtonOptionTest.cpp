// Option buttons of one container exclude each other; those of another container do not care.
#include "ui/FaceButton.h"

#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

using namespace vantrel;

namespace {

// Three option buttons in container a, indexes 0 to 2, and one in container other, index 3. The
// vector holds plain pointers; the buttons belong to their containers and those to window, which
// is declared first because the containers take it as parent.
struct Group {
    QWidget window;
    QWidget* a = new QWidget(&window);
    QWidget* other = new QWidget(&window);
    std::vector<FaceButton*> buttons;

    Group() {
        window.resize(400, 200);
        a->setGeometry(0, 0, 400, 100);
        other->setGeometry(0, 100, 400, 100);
        for (int i = 0; i < 3; ++i) buttons.push_back(option(a, i));
        buttons.push_back(option(other, 0));
        window.show();
    }
    static FaceButton* option(QWidget* parent, int i) {
        auto* b = new FaceButton(QStringLiteral("View %1").arg(i), parent);
        b->setGeometry(i * 110, 10, 100, 30);
        b->setButtonStyle(ButtonFace::Thin);
        b->setMode(ButtonMode::Option);
        return b;
    }
    std::vector<bool> values() const {
        std::vector<bool> v;
        for (auto* b : buttons) v.push_back(b->value());
        return v;
    }
};

// Delivers the event directly, so the result does not hang on the window being active.
void focusIn(FaceButton* b) {
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(b, &in);
}

} // namespace

TEST(FaceButtonOption, ClickPressesOneMemberAndRaisesClickOnItAlone) {
    Group g;
    g.buttons[3]->setValue(true);
    QSignalSpy click0(g.buttons[0], &FaceButton::Click), click1(g.buttons[1], &FaceButton::Click);
    // Both spies are already listening, so click0 staying at 0 covers two cases: pressing a member
    // from code, and its release when button 1 takes over. Button 3 was pressed beforehand to show
    // that another container is unaffected.
    g.buttons[0]->setValue(true);
    QTest::mouseClick(g.buttons[1], Qt::LeftButton);
    EXPECT_EQ(g.values(), (std::vector<bool>{false, true, false, true})); // the other container keeps its own
    EXPECT_EQ(click1.count(), 1);
    EXPECT_EQ(click0.count(), 0);

    // Clicking the member that is already down changes nothing and raises no Click.
    QTest::mouseClick(g.buttons[1], Qt::LeftButton);
    EXPECT_EQ(click1.count(), 1);
    EXPECT_TRUE(g.buttons[1]->value());

    // Nor does a right click count.
    QTest::mouseClick(g.buttons[2], Qt::RightButton);
    EXPECT_FALSE(g.buttons[2]->value());
}

// Pressing is not mirrored in QAbstractButton: isChecked() stays false on a pressed button, so
// callers have to ask value().
TEST(FaceButtonOption, ValueIsKeptApartFromQtCheckedState) {
    Group g;
    QTest::mouseClick(g.buttons[2], Qt::LeftButton);
    EXPECT_TRUE(g.buttons[2]->value());
    EXPECT_FALSE(g.buttons[2]->isCheckable());
    EXPECT_FALSE(g.buttons[2]->isChecked());
}

TEST(FaceButtonOption, FocusIntoEmptyGroupPressesTheButton) {
    Group g;
    QSignalSpy click(g.buttons[1], &FaceButton::Click);
    focusIn(g.buttons[1]);
    EXPECT_TRUE(g.buttons[1]->value());
    EXPECT_EQ(click.count(), 1);

    // With a pressed member, focus changes nothing.
    QSignalSpy click2(g.buttons[2], &FaceButton::Click);
    // Button 1 is still down from the step above, so the group is no longer empty.
    focusIn(g.buttons[2]);
    EXPECT_FALSE(g.buttons[2]->value());
    EXPECT_EQ(click2.count(), 0);
}

TEST(FaceButtonOption, ArrowKeyReleasePressesTheFocusedMember) {
    Group g;
    g.buttons[0]->setValue(true);
    QSignalSpy keyDown(g.buttons[2], &FaceButton::KeyDown), keyUp(g.buttons[2], &FaceButton::KeyUp);
    // keyClick sends press and release to button 2, and button 2 itself goes down; the arrow does
    // not move on to a neighbour. The button keeps the key to itself, so neither KeyDown nor KeyUp
    // is raised.
    QTest::keyClick(g.buttons[2], Qt::Key_Right);
    EXPECT_TRUE(g.buttons[2]->value());
    EXPECT_FALSE(g.buttons[0]->value());
    EXPECT_EQ(keyDown.count(), 0);
    EXPECT_EQ(keyUp.count(), 0);
}

TEST(FaceButtonOption, LeavingTheGroupKeepsTheOrderOfTheRest) {
    Group g;
    g.buttons[1]->setMode(ButtonMode::Command);
    EXPECT_EQ(FaceButton::optionGroupMembers(g.a), (QList<FaceButton*>{g.buttons[0], g.buttons[2]}));
    g.buttons[3]->setMode(ButtonMode::Check);
    EXPECT_TRUE(FaceButton::optionGroupMembers(g.other).isEmpty());
    // A destroyed member leaves too, so later clicks never reach it.
    delete g.buttons[0];
    // The pointer would dangle otherwise. Erasing shifts the rest, so buttons[1] below is the
    // former buttons[2].
    g.buttons.erase(g.buttons.begin());
    EXPECT_EQ(FaceButton::optionGroupMembers(g.a), (QList<FaceButton*>{g.buttons[1]}));
}

TEST(FaceButtonOption, LoadedPressedMembersLeaveOnlyTheLastPressed) {
    QWidget host;
    std::vector<FaceButton*> bs;
    for (int i = 0; i < 3; ++i) {
        auto* b = new FaceButton(QString(), &host);
        // Buttons 0 and 2 are loaded as pressed, button 1 is not. Loading runs in order, so button
        // 2 comes last and releases button 0.
        b->applySavedKeys({{QStringLiteral("mode"), 2}, {QStringLiteral("value"), i != 1}});
        bs.push_back(b);
    }
    EXPECT_FALSE(bs[0]->value());
    EXPECT_FALSE(bs[1]->value());
    EXPECT_TRUE(bs[2]->value());
}
