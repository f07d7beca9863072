// Every window of the program, inside the main window as the program opens it, as opened and after
// each of its buttons that shows more of it (a frame): an access key (Alt and a letter) that two
// shown controls share moves the focus from one of them to the next at each press and clicks
// nothing; a key one shown control holds clicks it. On the real platform, with every question
// answered No and every input cancelled.
#include "EveryWindowFixture.h"

#include <QAbstractButton>
#include <QPointer>
#include <QSignalSpy>

#include <iostream>
#include <map>
#include <memory>
#include <set>

using namespace vantrel;

namespace {

constexpr int kShards = 8;  // each a test of its own, well within its time

QString buttonLabel(const QAbstractButton* b) {
    return (b->objectName().isEmpty() ? QString::fromLatin1(b->metaObject()->className()) : b->objectName()) + QLatin1Char('"') +
           b->text() + QLatin1Char('"');
}

// The controls of `screen` shown and enabled, in the order the screen made them.
QList<QAbstractButton*> shownButtons(QWidget* screen) {
    QList<QAbstractButton*> out;
    for (QAbstractButton* b : screen->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->isEnabled() && b->window() == screen->window()) out << b;
    return out;
}

// The shown controls of `screen` by the access key they hold.
std::map<QString, QList<QAbstractButton*>> accessKeys(QWidget* screen) {
    std::map<QString, QList<QAbstractButton*>> out;
    for (QAbstractButton* b : shownButtons(screen))
        if (!b->shortcut().isEmpty()) out[b->shortcut().toString()] << b;
    return out;
}

// Which buttons of a screen emit their click while it lives.
class ClickWatch {
public:
    explicit ClickWatch(QWidget* screen) {
        for (QAbstractButton* b : screen->findChildren<QAbstractButton*>()) {
            labels_ << buttonLabel(b);
            spies_.push_back(std::make_unique<QSignalSpy>(b, &QAbstractButton::clicked));
        }
    }
    QStringList clicked() const {
        QStringList out;
        for (size_t i = 0; i < spies_.size(); ++i)
            if (!spies_[i]->isEmpty()) out << labels_[qsizetype(i)];
        return out;
    }

private:
    QStringList labels_;
    std::vector<std::unique_ptr<QSignalSpy>> spies_;
};

class AccessKeysEveryWindowTest : public EveryWindowFixture, public ::testing::WithParamInterface<int> {
protected:
    // The window opened and its step-th shown button pressed (by its access key when `byKey`), what
    // it did let happen; nullptr when the window went.
    QWidget* reach(const QString& name, int step, bool byKey) {
        QWidget* w = open(name);
        if (!w) return nullptr;
        const QList<QAbstractButton*> shown = shownButtons(w);
        if (step >= shown.size()) return nullptr;
        QAbstractButton* b = shown[step];
        if (byKey) press(b->shortcut());
        else b->click();
        RealWindow::settle(300);  // a check box answers 100 ms after its key
        return Screens::find(w->objectName()) == w && w->isVisible() ? w : nullptr;
    }

    void press(const QKeySequence& key) {
        QTest::keyClick(RealWindow::keyWindow(), key[0].key(), Qt::AltModifier);
        RealWindow::settle(60);
    }

    // Each key two or more shown controls of `w` share: as many presses as it has controls and one
    // more visit each of them that takes the focus, and nothing is clicked. False when the window went.
    bool checkSharedKeys(QWidget* w, const QString& state) {
        for (const auto& [key, holders] : accessKeys(w)) {
            if (holders.size() < 2) continue;
            QStringList labels;
            for (QAbstractButton* b : holders) labels << buttonLabel(b);
            SCOPED_TRACE((state + QLatin1Char(' ') + key + QStringLiteral(": ") + labels.join(QLatin1Char(' '))).toStdString());
            shared << w->objectName() + QLatin1Char(' ') + key;
            QStringList focusable;
            for (QAbstractButton* b : holders)
                if (b->focusPolicy() != Qt::NoFocus) focusable << buttonLabel(b);
            ClickWatch clicks(w);
            const QPointer<QWidget> guard(w);
            std::set<QString> visited;
            for (qsizetype i = 0; i <= holders.size(); ++i) {
                press(holders.first()->shortcut());
                if (!guard) break;
                for (QAbstractButton* b : holders)
                    if (b->hasFocus()) visited.insert(buttonLabel(b));
            }
            RealWindow::settle(250);
            EXPECT_EQ(clicks.clicked(), QStringList());
            if (!guard || !guard->isVisible()) {
                ADD_FAILURE() << "the window went";
                return false;
            }
            focusable.sort();
            EXPECT_EQ(QStringList(visited.begin(), visited.end()), focusable) << "the focus did not go to each of them in turn";
        }
        return true;
    }

    // A key one shown control holds clicks it (an option already chosen takes the focus).
    void checkUniqueKey(QWidget* w, QAbstractButton* b) {
        SCOPED_TRACE((w->objectName() + QLatin1Char(' ') + b->shortcut().toString() + QStringLiteral(": ") + buttonLabel(b)).toStdString());
        const bool chosenOption = b->isCheckable() && b->isChecked() && b->autoExclusive();
        ClickWatch clicks(w);
        const QString label = buttonLabel(b);
        const QPointer<QAbstractButton> guard(b);
        press(b->shortcut());
        RealWindow::settle(300);
        if (chosenOption && guard) EXPECT_TRUE(guard->hasFocus());
        else EXPECT_TRUE(clicks.clicked().contains(label)) << clicks.clicked().join(QLatin1Char(' ')).toStdString();
        ++uniqueChecked;
    }

    QStringList shared;  // "window key" of every shared key met
    int uniqueChecked = 0;
};

TEST_P(AccessKeysEveryWindowTest, ASharedKeyMovesTheFocusAndAKeyOfOneControlClicksIt) {
    ASSERT_REAL_PLATFORM();
    const int windows = sweep(GetParam(), kShards, [this](const QString& name, QWidget* w) {
        checkSharedKeys(w, QStringLiteral("as opened"));
        w = open(name);  // as it opens, whatever the keys did
        ASSERT_NE(w, nullptr);
        const QList<QAbstractButton*> asOpened = shownButtons(w);
        const std::map<QString, QList<QAbstractButton*>> keysAsOpened = accessKeys(w);
        const qsizetype buttons = asOpened.size();
        std::vector<std::pair<int, bool>> steps;  // each shown button: its index, pressed by its key
        QStringList labels;
        for (int i = 0; i < asOpened.size(); ++i) {
            const QAbstractButton* b = asOpened[i];
            const auto held = keysAsOpened.find(b->shortcut().toString());
            steps.emplace_back(i, !b->shortcut().isEmpty() && held != keysAsOpened.end() && held->second.size() == 1);
            labels << buttonLabel(b);
        }
        for (const auto& [step, byKey] : steps) {
            SCOPED_TRACE("after " + labels[step].toStdString());
            // The window afresh, the button pressed: by its own key, which must click it.
            QWidget* fresh = open(name);
            ASSERT_NE(fresh, nullptr);
            const QList<QAbstractButton*> before = shownButtons(fresh);
            ASSERT_EQ(before.size(), buttons) << "the window opens with other buttons each time";
            if (byKey) {
                checkUniqueKey(fresh, before[step]);
                RealWindow::settle(100);
            } else {
                before[step]->click();
                RealWindow::settle(300);
            }
            if (Screens::find(name) != fresh || !fresh->isVisible()) continue;
            // What it showed: a frame's buttons.
            QList<QAbstractButton*> added = shownButtons(fresh);
            for (QAbstractButton* b : before) added.removeAll(b);
            if (added.isEmpty()) continue;
            const QString state = QStringLiteral("after ") + labels[step];
            if (!checkSharedKeys(fresh, state)) continue;
            // The keys the frame's controls hold alone, each pressed on the frame afresh.
            QStringList frameKeys;
            for (const auto& [key, holders] : accessKeys(fresh))
                if (holders.size() == 1 && added.contains(holders.first())) frameKeys << key;
            for (const QString& key : frameKeys) {
                QWidget* again = reach(name, step, byKey);
                if (!again) continue;
                const auto holders = accessKeys(again);
                const auto it = holders.find(key);
                if (it == holders.end() || it->second.size() != 1) continue;
                checkUniqueKey(again, it->second.first());
            }
        }
    });
    shared.removeDuplicates();
    std::cout << "shard " << GetParam() << ": " << windows << " windows, " << uniqueChecked << " keys of one control, shared: "
              << shared.join(QStringLiteral(", ")).toStdString() << '\n';
    // The keys the desk met shared: each was met, so the sweep cannot pass them by.
    const QStringList known{QStringLiteral("frmTrial Alt+O"), QStringLiteral("frmTrial Alt+C"), QStringLiteral("frmOutstanding Alt+P"),
                            QStringLiteral("frmAppointment Alt+C"), QStringLiteral("frmStateList Alt+N")};
    for (const QString& k : known) {
        if (names.indexOf(k.section(QLatin1Char(' '), 0, 0)) % kShards == GetParam()) {
            EXPECT_TRUE(shared.contains(k)) << k.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, AccessKeysEveryWindowTest, ::testing::Range(0, kShards));

} // namespace
