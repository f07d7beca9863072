/*
 * Sends key clicks to line edits and follows where the focus goes, to check a key filter set up
 * for their parent. A handler sees the key first; if it returns false, Enter moves along a list of
 * object names and Escape runs a callback. The list can be replaced while the filter is in use,
 * and boxes added later are taken in by a refresh.
 */
#include "ui/KeyPreview.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace vantrel;

namespace {

struct Screen : QWidget {
    // Members are initialised in this order, so box() creates the layout on the first call and
    // adds to it on the next two.
    QLineEdit* a = box("a");
    QLineEdit* b = box("b");
    QLineEdit* c = box("c");
    QLineEdit* box(const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setText(QStringLiteral("text"));
        if (!layout()) new QVBoxLayout(this);
        layout()->addWidget(e);
        return e;
    }
};

} // namespace

TEST(KeyPreview, EnterWalksTheOrderEscapeRunsItsActionAndTheHandlerComesFirst) {
    Screen s;
    int escapes = 0, handled = 0;
    auto* keys = new KeyPreview(&s, [&](QObject* target, QKeyEvent* e) {
        if (target != s.b || e->key() != Qt::Key_F2) return false;
        ++handled;
        return true;
    });
    keys->setEnterOrder({"a", "b"}, Qt::OtherFocusReason);
    keys->setEscape([&] { ++escapes; });
    s.show();
    QApplication::setActiveWindow(&s);

    s.a->setFocus();
    QTest::keyClick(s.a, Qt::Key_Return, Qt::ControlModifier);  // Ctrl+Enter is not Enter
    EXPECT_EQ(s.focusWidget(), s.a);
    QTest::keyClick(s.a, Qt::Key_Enter);
    EXPECT_EQ(s.focusWidget(), s.b);
    // Focus by tab selects the text of a QLineEdit, so the selection tells which reason was
    // passed.
    EXPECT_FALSE(s.b->hasSelectedText());  // the screen's focus reason, not a tab
    QTest::keyClick(s.b, Qt::Key_Return);  // last of the order: the box keeps it
    EXPECT_EQ(s.focusWidget(), s.b);
    QTest::keyClick(s.b, Qt::Key_F2);
    EXPECT_EQ(handled, 1);
    QTest::keyClick(s.c, Qt::Key_Escape);
    EXPECT_EQ(escapes, 1);

    keys->setEnterOrder({"b", "c"});
    QTest::keyClick(s.b, Qt::Key_Return);
    EXPECT_EQ(s.focusWidget(), s.c);
    EXPECT_EQ(s.c->selectedText(), QStringLiteral("text"));  // tab reason by default

    auto* late = s.box("late");  // children added later count after a refresh
    keys->setEnterOrder({"late", "a"});
    late->setFocus();
    keys->refresh();
    QTest::keyClick(late, Qt::Key_Return);
    EXPECT_EQ(s.focusWidget(), s.a);
}
