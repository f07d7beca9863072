// Boxes that select their text when they take the focus, typed into at once on the real platform: a
// fast desk's first letter reaches the program together with the Enter or the click that moves the
// focus, in one batch, and the other letters in the next; every letter typed must stay, and what
// is typed replaces the box's text.
#include "RealPlatform.h"

#include "common/EntryBehaviours.h"
#include "common/SharedRoutinesWidgets.h"
#include "ui/KeyPreview.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <functional>

using namespace vantrel;

namespace {

// Puts the keys into the window's queue as the platform does when they come faster than the program
// handles them: nothing in between runs until all of them have been handed on.
void postKeysAtOnce(QWindow* window, const QList<QPair<Qt::Key, QString>>& keys) {
    for (const auto& [key, text] : keys) {
        QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
        QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
    }
}

QList<QPair<Qt::Key, QString>> letters(const QString& typed) {
    QList<QPair<Qt::Key, QString>> keys;
    for (QChar c : typed) keys.append({Qt::Key(QKeySequence(QString(c).toUpper())[0].key()), QString(c)});
    return keys;
}

void postClickAtOnce(QWidget* target) {
    QWindow* window = target->window()->windowHandle();
    const QPointF local(target->width() / 2.0, target->height() / 2.0);
    const QPointF inWindow = target->mapTo(target->window(), local);
    const QPointF global = target->mapToGlobal(local);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(window, new QMouseEvent(type, inWindow, inWindow, global, Qt::LeftButton,
                                                            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier));
}

// A small entry window built from the shared field behaviours: Enter moves along the boxes.
class TypingWindow : public QWidget {
public:
    TypingWindow() {
        setObjectName(QStringLiteral("TypingWindow"));
        auto* v = new QVBoxLayout(this);
        txtFrom = namedBox(this, QStringLiteral("txtFrom"));
        txtAmount = namedBox(this, QStringLiteral("txtAmount"));
        selectAllOnFocus(txtAmount);
        cboRemarks = typedList(this, "cboRemarks", {QStringLiteral("Cash"), QStringLiteral("Cheque")});
        cboNarration = typedList(this, "cboNarration", {QStringLiteral("Cash paid"), QStringLiteral("Fees received")});
        dropListOnFocus(cboNarration);
        txtLast = namedBox(this, QStringLiteral("txtLast"));
        for (QWidget* w : std::initializer_list<QWidget*>{txtFrom, txtAmount, cboRemarks, cboNarration, txtLast}) v->addWidget(w);
        (new KeyPreview(this))->setEnterOrder({QStringLiteral("txtFrom"), QStringLiteral("txtAmount"), QStringLiteral("cboRemarks"),
                                               QStringLiteral("cboNarration"), QStringLiteral("txtLast")});
        resize(320, 200);
    }
    QLineEdit* txtFrom;
    QLineEdit* txtAmount;
    QComboBox* cboRemarks;
    QComboBox* cboNarration;
    QLineEdit* txtLast;
};

struct FastCase {
    const char* label;
    const char* from;                               // where the focus is before
    bool click;                                     // the box is clicked into rather than reached by Enter
    const char* box;                                // the box typed into
    const char* typed;
    std::function<QString(TypingWindow&)> text;     // what the box holds afterwards
};

TEST(KeyedFastTyping, LettersTypedAtOnceAfterTheFocusMovesAllStay) {
    ASSERT_REAL_PLATFORM();
    TypingWindow w;
    RealWindow win(&w);
    ASSERT_TRUE(win.active());
    const auto amount = [](TypingWindow& t) { return t.txtAmount->text(); };
    const auto remarks = [](TypingWindow& t) { return t.cboRemarks->currentText(); };
    const auto narration = [](TypingWindow& t) { return t.cboNarration->currentText(); };
    const FastCase cases[] = {
        {"Enter into a line box", "txtFrom", false, "txtAmount", "75", amount},
        {"Enter into a list that takes typing", "txtAmount", false, "cboRemarks", "Card", remarks},
        {"Enter into a list that drops open", "cboRemarks", false, "cboNarration", "Fee", narration},
        {"a click into a line box", "txtLast", true, "txtAmount", "980", amount},
    };
    for (const FastCase& c : cases) {
        SCOPED_TRACE(c.label);
        w.txtAmount->setText(QStringLiteral("1250.00"));
        w.cboRemarks->setCurrentText(QStringLiteral("Cash"));
        w.cboNarration->setCurrentText(QStringLiteral("Cash paid"));
        while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        QWidget* from = w.findChild<QWidget*>(QLatin1String(c.from));
        from->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(waitForFocusIn(&w, QLatin1String(c.from)));
        RealWindow::settle();

        QWidget* box = w.findChild<QWidget*>(QLatin1String(c.box));
        const auto typed = letters(QLatin1String(c.typed));
        if (c.click) postClickAtOnce(box);
        else postKeysAtOnce(w.windowHandle(), {{Qt::Key_Return, QStringLiteral("\r")}});
        postKeysAtOnce(w.windowHandle(), typed.mid(0, 1));
        QCoreApplication::sendPostedEvents();
        postKeysAtOnce(w.windowHandle(), typed.mid(1));
        RealWindow::settle();

        EXPECT_EQ(focusedName(&w), QLatin1String(c.box));
        EXPECT_EQ(c.text(w), QLatin1String(c.typed));
    }

    // Reached without typing, the box's whole text is selected, a click included, so the first key
    // typed later replaces it.
    for (bool click : {false, true}) {
        SCOPED_TRACE(click ? "clicked" : "Enter");
        w.txtAmount->setText(QStringLiteral("1250.00"));
        (click ? w.txtLast : w.txtFrom)->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(waitForFocusIn(&w, click ? QStringLiteral("txtLast") : QStringLiteral("txtFrom")));
        if (click) postClickAtOnce(w.txtAmount);
        else postKeysAtOnce(w.windowHandle(), {{Qt::Key_Return, QStringLiteral("\r")}});
        RealWindow::settle();
        ASSERT_EQ(focusedName(&w), QStringLiteral("txtAmount"));
        EXPECT_EQ(w.txtAmount->selectedText(), QStringLiteral("1250.00"));
    }
}

} // namespace
