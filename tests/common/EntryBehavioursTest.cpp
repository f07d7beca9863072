#include "DialogScript.h"
#include "ScreenDriver.h"

#include "common/EntryBehaviours.h"
#include "common/NumberProposal.h"
#include "common/PeriodBoxes.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "platform/TextLength.h"
#include "ui/KeyPreview.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace vantrel;

namespace {

struct TypedCase {
    const char* typed;
    bool valid;
    const char* shown;   // the box afterwards
    QDate picker;        // the picker afterwards
};

template <size_t N>
void expectOutcomes(const TypedCase (&cases)[N], const TypedDateRules& rules, const TypedDateContext& year) {
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.typed);
        const TypedDateOutcome out = completeTypedDate(QString::fromLatin1(c.typed), rules, year);
        EXPECT_EQ(out.valid, c.valid);
        EXPECT_EQ(out.text, QLatin1String(c.shown));
        EXPECT_EQ(out.date, c.picker);
    }
}

// Enter in a date box, as the visit screens type it (the long form) and as the voucher screen does
// (the common form). The year runs from April to March; the picker stands on 10 December.
TEST(TypedDate, TheLongFormCompletesADayAloneAndKeepsATypedYearTheYearHolds) {
    const TypedDateRules visit{.dayAlone = true, .keepTypedYear = true};
    const TypedDateContext year{2026, 2027, QDate(2026, 4, 1), QDate(2027, 3, 31), QDate(2026, 12, 10), QDate(2026, 12, 11)};
    const QDate keeps(2026, 12, 10);
    const TypedCase cases[] = {
        {"5", true, "05-12-2026", QDate(2026, 12, 5)},          // a day alone: this month
        {"05", true, "05-12-2026", QDate(2026, 12, 5)},
        {"15.2", true, "15-02-2027", QDate(2027, 2, 15)},       // before April in 2026: the end year
        {"15-4", true, "15-04-2026", QDate(2026, 4, 15)},
        {"31/03", true, "31-03-2027", QDate(2027, 3, 31)},
        {"01-04", true, "01-04-2026", QDate(2026, 4, 1)},
        {"15-12-26", true, "15-12-2026", QDate(2026, 12, 15)},  // a two-digit year
        {"15.12.2026", true, "15-12-2026", QDate(2026, 12, 15)},
        {"15/12/2030", true, "15-12-2026", QDate(2026, 12, 15)},  // outside the year: the picker's year
        {"15-02-2030", true, "15-02-2027", QDate(2027, 2, 15)},   // ... and when that falls outside too, the year's
        {"", false, "", keeps},
        {"32-13", false, "32-13", keeps},
        {"--", false, "---12", keeps},                          // two characters count as a day
        {"5-5-5-5", false, "5-5-5-5", keeps},
        {"31-11-2026", false, "31-11-2026", keeps},
        {"30-12-1899", false, "30-12-1899", keeps},              // the zero date is no date
    };
    expectOutcomes(cases, visit, year);
    EXPECT_TRUE(completeTypedDate(QStringLiteral("15-4"), visit, year).inYear);
    EXPECT_FALSE(completeTypedDate(QStringLiteral("15/12/2030"), visit, year).inYear);
}

// The quick entry's form: a full date the year cannot hold is tried in the picker's year and no
// other; when that too falls outside, the picker keeps its date and the box shows that date, the one
// a save takes, never the rebuilt text.
TEST(TypedDate, TheQuickFormTriesOnlyThePickersYearAndTheBoxShowsThePickersDate) {
    const TypedDateRules quick{.dayAlone = true, .keepTypedYear = true, .pickerYearOnly = true, .zeroDateWrittenBack = true};
    const TypedDateContext year{2025, 2026, QDate(2025, 4, 1), QDate(2026, 3, 31), QDate(2026, 1, 2), QDate(2026, 1, 20)};
    const QDate keeps(2026, 1, 2);
    const TypedCase cases[] = {
        {"10-05-2030", true, "02-01-2026", keeps},               // 10-05-2026 lies past the year's end
        {"15-06-2027", true, "02-01-2026", keeps},               // 15-06-2026 too
        {"10-02-2024", true, "10-02-2026", QDate(2026, 2, 10)},  // the picker's year holds it
        {"21.07.2025", true, "21-07-2025", QDate(2025, 7, 21)},  // inside the year: taken as typed
        {"17-02", true, "17-02-2026", QDate(2026, 2, 17)},
        {"7", true, "07-01-2026", QDate(2026, 1, 7)},
        {"1/2/3/4", false, "1/2/3/4", keeps},
        {"30.12.1899", false, "30/12/1899", keeps},              // the zero date is written back, then refused
    };
    expectOutcomes(cases, quick, year);
}

TEST(TypedDate, TheCommonFormAlwaysTakesTheYearFromTheFinancialYear) {
    const TypedDateRules voucher;
    const TypedDateContext year{2024, 2025, QDate(2024, 4, 1), QDate(2025, 3, 31), QDate(2024, 6, 1), QDate(2024, 6, 1)};
    const QDate keeps(2024, 6, 1);
    const TypedCase cases[] = {
        {"15-08", true, "15-08-2024", QDate(2024, 8, 15)},
        {"15.2", true, "15-02-2025", QDate(2025, 2, 15)},
        {"15/08/2019", true, "15-08-2024", QDate(2024, 8, 15)},  // a typed year is always replaced
        {"31-03", true, "31-03-2025", QDate(2025, 3, 31)},
        {"01-04", true, "01-04-2024", QDate(2024, 4, 1)},
        {"5", false, "5", keeps},                                 // no day alone in this form
        {"-/-", false, "-/-", keeps},
    };
    expectOutcomes(cases, voucher, year);
    // A year shorter than twelve months has no 15 February: the picker keeps its date and the box
    // shows that date, not one the save would not use.
    const TypedDateContext shortYear{2024, 2024, QDate(2024, 4, 1), QDate(2024, 12, 31), keeps, keeps};
    for (const TypedDateRules& rules : {voucher, TypedDateRules{.dayAlone = true, .keepTypedYear = true}}) {
        const TypedDateOutcome out = completeTypedDate(QStringLiteral("15-02"), rules, shortYear);
        EXPECT_TRUE(out.valid);
        EXPECT_EQ(out.date, keeps);
        EXPECT_EQ(out.text, QStringLiteral("01-06-2024"));
    }
    // 29 February counts when the year has one.
    const TypedDateContext leap{2023, 2024, QDate(2023, 4, 1), QDate(2024, 3, 31), QDate(2023, 6, 1), QDate(2023, 6, 1)};
    EXPECT_EQ(completeTypedDate(QStringLiteral("29-02"), voucher, leap).date, QDate(2024, 2, 29));
}

TEST(TypedDate, OnlyDigitsAndTheThreeSeparatorsAreTyped) {
    for (const char c : QByteArray("0123456789-./")) EXPECT_TRUE(isTypedDateCharacter(QLatin1Char(c))) << c;
    for (const char c : QByteArray("aZ ,:+")) EXPECT_FALSE(isTypedDateCharacter(QLatin1Char(c))) << c;
}

// A small screen: a date box over its picker, the next field, a weekday label.
struct DateScreen : QWidget {
    DateScreen() {
        setObjectName(QStringLiteral("DateScreen"));
        auto* l = new QVBoxLayout(this);
        for (QWidget* w : {static_cast<QWidget*>(box), static_cast<QWidget*>(picker), static_cast<QWidget*>(next),
                           static_cast<QWidget*>(day)})
            l->addWidget(w);
        box->setObjectName(QStringLiteral("txtDate"));
        next->setObjectName(QStringLiteral("next"));
        picker->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    }
    QLineEdit* box = new QLineEdit;
    QDateEdit* picker = new QDateEdit;
    QLineEdit* next = new QLineEdit;
    QLabel* day = new QLabel;
};

// The financial year that holds today, April to March, as the login sets it.
struct YearOfToday {
    YearOfToday() {
        const QDate t = QDate::currentDate();
        start = QDate(t.month() >= 4 ? t.year() : t.year() - 1, 4, 1);
        end = start.addYears(1).addDays(-1);
        saved = Session;
        Session.FYStartYear = QString::number(start.year());
        Session.FYEndYear = QString::number(end.year());
    }
    ~YearOfToday() { Session = saved; }
    QDate start, end;
    SessionState saved;
};

TEST(EntryBehaviours, TheDateBoxDropsLettersSelectsItsTextAndCompletesOnEnter) {
    YearOfToday year;
    DialogScript boxes;
    DateScreen s;
    s.picker->setDateRange(year.start, year.end);
    s.picker->setDate(year.start);
    int accepted = 0;
    DateBox options;
    options.rules = {.dayAlone = true, .keepTypedYear = true};
    options.next = s.next;
    options.weekday = s.day;
    options.accepted = [&] { ++accepted; };
    typedDateBox(s.box, s.picker, options);
    s.box->setText(QStringLiteral("01-01-2000"));
    ScreenDriver d(&s);
    ASSERT_TRUE(d.active());

    ASSERT_TRUE(d.focus(QStringLiteral("txtDate")));
    QTest::qWait(20);  // the box selects its text once the focus has settled
    QTest::keyClicks(s.box, QStringLiteral("a5 b"));  // the old text goes, letters never come
    EXPECT_EQ(s.box->text(), QStringLiteral("5"));
    d.press(Qt::Key_Return);
    const QDate fifth(QDate::currentDate().year(), QDate::currentDate().month(), 5);
    EXPECT_EQ(s.box->text(), fifth.toString(QStringLiteral("dd-MM-yyyy")));
    EXPECT_EQ(s.picker->date(), fifth);
    EXPECT_EQ(s.day->text(), QLatin1Char('(') + QLocale::c().toString(fifth, QStringLiteral("ddd")) + QLatin1Char(')'));
    EXPECT_TRUE(d.waitForFocus(QStringLiteral("next")));
    EXPECT_EQ(accepted, 1);
    EXPECT_TRUE(boxes.shown.isEmpty());

    // No date: the message, the focus stays, the picker and the label keep theirs.
    ASSERT_TRUE(d.focus(QStringLiteral("txtDate")));
    QTest::qWait(20);
    QTest::keyClicks(s.box, QStringLiteral("32-13"));
    d.press(Qt::Key_Return);
    ASSERT_EQ(boxes.texts(), QStringList{QStringLiteral("Date not valid!!!")});
    EXPECT_EQ(boxes.shown.last().icon, QMessageBox::Information);
    EXPECT_TRUE(boxes.shown.last().title.isEmpty());
    EXPECT_EQ(s.box->text(), QStringLiteral("32-13"));
    EXPECT_EQ(s.picker->date(), fifth);
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(d.focused(), QStringLiteral("txtDate"));
}

// A box's leaving work runs once each time the box is left, by Tab (at the key, before the next box
// is chosen), by a click, or by Enter (which runs it first); a message box taking the keyboard, or
// the box's own list, is no leaving. A figure worked out from a box follows only the desk's change
// of it, and fills an empty figure.
TEST(EntryBehaviours, LeavingWorkRunsOnceEachTimeTheBoxIsLeftHoweverItIsLeft) {
    QWidget window;
    auto* box = new QLineEdit(&window);
    auto* figure = new QLineEdit(&window);
    int left = 0, worked = 0;
    onLeave(box, [&] { ++left; });
    figureFrom(box, figure, [&] {
        ++worked;
        figure->setText(box->text() + QStringLiteral("0"));
    });
    const auto focus = [box](QEvent::Type type, Qt::FocusReason why) {
        QFocusEvent e(type, why);
        QApplication::sendEvent(box, &e);
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        int left;
        int worked;
    };
    const Step steps[] = {
        {"Tab out", [&] { focus(QEvent::FocusIn, Qt::TabFocusReason), focus(QEvent::FocusOut, Qt::TabFocusReason); }, 1, 1},
        {"a message box", [&] { focus(QEvent::FocusIn, Qt::TabFocusReason), focus(QEvent::FocusOut, Qt::ActiveWindowFocusReason); }, 1, 1},
        {"a list dropping", [&] { focus(QEvent::FocusOut, Qt::PopupFocusReason); }, 1, 1},
        {"a click elsewhere", [&] { focus(QEvent::FocusOut, Qt::MouseFocusReason); }, 2, 1},
        {"Enter, then the focus moving on", [&] { focus(QEvent::FocusIn, Qt::TabFocusReason), leaveField(box), focus(QEvent::FocusOut, Qt::TabFocusReason); }, 3, 1},
        {"the Tab key itself", [&] {
             focus(QEvent::FocusIn, Qt::TabFocusReason);
             QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
             QApplication::sendEvent(box, &tab);
         }, 4, 1},
        {"and the leaving it caused", [&] { focus(QEvent::FocusOut, Qt::TabFocusReason); }, 4, 1},
        {"the source changed", [&] { box->setText(QStringLiteral("5")), focus(QEvent::FocusIn, Qt::TabFocusReason), focus(QEvent::FocusOut, Qt::TabFocusReason); }, 5, 2},
        {"a loaded entry", [&] { box->setText(QStringLiteral("7")), figure->setText(QStringLiteral("99")), shownAsLoaded(&window); }, 5, 2},
        {"moved through", [&] { focus(QEvent::FocusIn, Qt::TabFocusReason), focus(QEvent::FocusOut, Qt::TabFocusReason); }, 6, 2},
        {"its figure emptied", [&] { figure->clear(), focus(QEvent::FocusIn, Qt::TabFocusReason), focus(QEvent::FocusOut, Qt::TabFocusReason); }, 7, 3},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(left, s.left) << s.what;
        EXPECT_EQ(worked, s.worked) << s.what;
    }
    EXPECT_EQ(figure->text(), QStringLiteral("70"));
}

// The same count with the moves themselves, on a list that drops, in a window on screen: Enter, Tab,
// Shift+Tab, a click elsewhere, a click into its own dropped list (no leaving), an access key (the
// button acts as if the list were left; leaving it afterwards repeats nothing, unless the desk works
// in it again), and the window closing (no leaving).
TEST(EntryBehaviours, LeavingWorkRunsOnceForEveryWayOutOfAList) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);  // made in the order Tab goes
    before->setObjectName(QStringLiteral("before"));
    QComboBox* list = pickOnlyList(&window, "list", {QStringLiteral("Bank Charges"), QStringLiteral("Rent"), QStringLiteral("Salary")});
    auto* after = new QLineEdit(&window);
    after->setObjectName(QStringLiteral("after"));
    auto* save = new QPushButton(QStringLiteral("&Save"), &window);
    save->setFocusPolicy(Qt::NoFocus);  // acts by its access key, the focus staying where it is
    for (QWidget* w : std::initializer_list<QWidget*>{before, list, after, save}) layout->addWidget(w);
    int left = 0, saves = 0;
    onLeave(list, [&] { ++left; });
    QObject::connect(save, &QPushButton::clicked, &window, [&] {
        if (takeWhatIsTyped(&window)) ++saves;
    });
    ScreenDriver d(&window);
    ASSERT_TRUE(d.active());
    const auto into = [&] {
        list->setFocus(Qt::TabFocusReason);
        return QTest::qWaitFor([&] { return list->hasFocus(); });
    };
    // What an access key does (this platform offers none): the button acts, the focus staying in the list.
    const auto accessKey = [&] { save->click(); };
    const auto click = [](QWidget* w, QPoint at = {}) {
        QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? QPoint(w->width() / 3, w->height() / 2) : at);
    };
    struct Way {
        const char* what;
        std::function<void()> leave;
        int left;  // the count after it
    };
    const Way ways[] = {
        {"Enter, the screen moving on", [&] { leaveField(list), after->setFocus(Qt::OtherFocusReason); }, 1},
        {"Tab", [&] { d.press(Qt::Key_Tab); }, 2},
        {"Shift+Tab", [&] { d.press(Qt::Key_Backtab, Qt::ShiftModifier); }, 3},
        {"a click elsewhere", [&] { click(after); }, 4},
        {"a click into its own dropped list",
         [&] {
             list->showPopup();
             ASSERT_TRUE(QTest::qWaitFor([&] { return list->view()->isVisible(); }));
             QTest::qWait(QApplication::doubleClickInterval() + 50);
             click(list->view()->viewport(), list->view()->visualRect(list->model()->index(2, 0)).center());
             ASSERT_TRUE(QTest::qWaitFor([&] { return !list->view()->isVisible(); }));
             ASSERT_EQ(list->currentText(), QStringLiteral("Salary"));
         },
         4},
        {"and then a click elsewhere", [&] { click(after); }, 5},
        {"an access key", [&] { accessKey(); }, 6},
        {"and then Tab", [&] { accessKey(), d.press(Qt::Key_Tab); }, 6},
        {"an access key, a choice, then Tab", [&] { accessKey(), d.press(Qt::Key_Up), d.press(Qt::Key_Tab); }, 8},
        // A choice made with the mouse alone is the desk's work in the list as much as a key.
        {"an access key, a click on an entry of its dropped list, then Tab",
         [&] {
             accessKey();
             list->showPopup();
             ASSERT_TRUE(QTest::qWaitFor([&] { return list->view()->isVisible(); }));
             QTest::qWait(QApplication::doubleClickInterval() + 50);
             const int other = list->currentIndex() == 0 ? 1 : 0;
             click(list->view()->viewport(), list->view()->visualRect(list->model()->index(other, 0)).center());
             ASSERT_TRUE(QTest::qWaitFor([&] { return !list->view()->isVisible(); }));
             ASSERT_EQ(list->currentIndex(), other);
             d.press(Qt::Key_Tab);
         },
         10},
        {"an access key, the wheel over the list, then Tab",
         [&] {
             accessKey();
             const int was = list->currentIndex();
             const QPoint at(list->width() / 3, list->height() / 2);
             QWheelEvent wheel(at, list->mapToGlobal(at), {}, QPoint(0, was == 0 ? -120 : 120), Qt::NoButton, Qt::NoModifier,
                               Qt::NoScrollPhase, false);
             QApplication::sendEvent(list, &wheel);
             ASSERT_NE(list->currentIndex(), was);
             d.press(Qt::Key_Tab);
         },
         12},
        {"the window closing", [&] { window.close(); }, 12},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        if (QLatin1String(w.what).startsWith(QLatin1String("and then a click"))) ASSERT_TRUE(list->hasFocus());
        else ASSERT_TRUE(into());
        w.leave();
        QTest::qWait(20);
        EXPECT_EQ(left, w.left);
    }
    EXPECT_EQ(saves, 5);
}

// The save takes the number of a new entry whose box shows the proposal made for that entry, or
// whose box the desk never entered; not a number typed or a proposal the desk emptied, nor any for
// an entry being changed. A proposal made for an entry the window has since left is none.
TEST(EntryBehaviours, TheSaveTakesTheNumberOnlyOfABoxLeftToIt) {
    struct Case {
        const char* what;
        std::function<void(QWidget&, QLineEdit*, NumberProposal&)> act;
        bool newEntry;
        bool taken;
    };
    const auto propose = [](QLineEdit* box, NumberProposal& n) { n.propose(box, 5); };
    const Case cases[] = {
        {"the proposal left as it is", [&](QWidget&, QLineEdit* b, NumberProposal& n) { propose(b, n); }, true, true},
        {"a number typed over it", [&](QWidget&, QLineEdit* b, NumberProposal& n) { propose(b, n), b->setText(QStringLiteral("9")); }, true, false},
        {"the proposal emptied", [&](QWidget&, QLineEdit* b, NumberProposal& n) { propose(b, n), b->clear(); }, true, false},
        {"the box never entered", [](QWidget&, QLineEdit*, NumberProposal&) {}, true, true},
        {"an entry being changed", [&](QWidget&, QLineEdit* b, NumberProposal& n) { propose(b, n); }, false, false},
        {"proposed, then a new entry started without it",
         [&](QWidget& w, QLineEdit* b, NumberProposal& n) { propose(b, n), b->clear(), shownAsLoaded(&w); }, true, true},
        {"proposed as a new entry starts", [&](QWidget& w, QLineEdit* b, NumberProposal& n) { propose(b, n), shownAsLoaded(&w); }, true, true},
        {"that one emptied", [&](QWidget& w, QLineEdit* b, NumberProposal& n) { propose(b, n), shownAsLoaded(&w), b->clear(); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto* box = new QLineEdit(&window);
        NumberProposal number;
        c.act(window, box, number);
        EXPECT_EQ(number.takenAtSave(box, c.newEntry), c.taken);
    }
}

TEST(EntryBehaviours, TheDateBoxKeepsItsCtrlKeys) {
    YearOfToday year;
    DialogScript boxes;
    DateScreen s;
    s.picker->setDateRange(year.start, year.end);
    typedDateBox(s.box, s.picker);
    ScreenDriver d(&s);
    ASSERT_TRUE(d.active());
    ASSERT_TRUE(d.focus(QStringLiteral("txtDate")));
    const QString date = year.start.toString(QStringLiteral("dd-MM-yyyy"));
    s.box->setText(date);
    s.box->deselect();
    d.press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(s.box->selectedText(), date);
    d.press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), date);
    s.box->clear();
    d.press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(s.box->text(), date);
    d.press(Qt::Key_X, Qt::AltModifier);  // without Ctrl a letter still never comes
    EXPECT_EQ(s.box->text(), date);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST(EntryBehaviours, ABoxThatMayStayEmptyMovesOnWithoutADate) {
    YearOfToday year;
    const struct {
        const char* typed;
        bool emptyMovesOn;
        bool message;
        const char* focus;
    } cases[] = {
        {"", true, false, "next"},
        {"  ", true, false, "next"},
        {"", false, true, "txtDate"},
        {"32-13", true, true, "txtDate"},
        {"1-4", true, false, "next"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.typed + "' " + (c.emptyMovesOn ? "may stay empty" : "must be given"));
        DialogScript boxes;
        DateScreen s;
        s.picker->setDateRange(year.start, year.end);
        s.picker->setDate(year.end);
        DateBox options;
        options.next = s.next;
        options.emptyMovesOn = c.emptyMovesOn;
        typedDateBox(s.box, s.picker, options);
        ScreenDriver d(&s);
        ASSERT_TRUE(d.active());
        ASSERT_TRUE(d.focus(QStringLiteral("txtDate")));
        s.box->setText(QString::fromLatin1(c.typed));
        d.press(Qt::Key_Return);
        EXPECT_EQ(!boxes.shown.isEmpty(), c.message);
        EXPECT_TRUE(d.waitForFocus(QString::fromLatin1(c.focus)));
        EXPECT_EQ(s.picker->date(), QString::fromLatin1(c.typed) == QLatin1String("1-4") ? year.start : year.end);
    }
}

TEST(EntryBehaviours, ProperCaseCapitalisesEachWordAndKeepsTheBlanks) {
    const struct { const char* in; const char* out; } cases[] = {
        {"meena kumari", "Meena Kumari"}, {"  ab cd", "  Ab Cd"}, {"RAM LAL", "Ram Lal"}, {"o'neil", "O'neil"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(properCase(QString::fromLatin1(c.in)), QLatin1String(c.out)) << c.in;
}

// A name box counts what a user sees: 200 emoji are 200 characters, not 400 UTF-16 units.
TEST(EntryBehaviours, ANameBoxCountsTheCharactersSeen) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    QLineEdit box;
    limitLength(&box, 255);
    box.insert(emoji.repeated(200));
    EXPECT_EQ(box.text(), emoji.repeated(200));
    box.insert(emoji.repeated(55));
    EXPECT_EQ(box.text(), emoji.repeated(255));
    box.insert(emoji);
    EXPECT_EQ(box.text(), emoji.repeated(255)) << "the 256th character is not taken";
}

// A box loaded with a stored text longer than its limit (kept before the limit counted characters)
// shows it whole and a save takes it whole; the desk can shorten it, but not make it longer, by keys
// or by a paste.
TEST(EntryBehaviours, ABoxLoadedPastItsLimitKeepsTheTextAndGrowsNoMore) {
    const QString stored = QString::fromUtf8("\xF0\x9F\x8F\xA5") + QStringLiteral("Shanti Nivas");  // 13 characters
    QLineEdit box;
    limitLength(&box, 10);
    box.setText(stored);
    EXPECT_EQ(box.text(), stored);
    box.end(false);
    box.insert(QStringLiteral("x"));
    EXPECT_EQ(box.text(), stored) << "typed past the limit";
    box.home(false);
    box.insert(QStringLiteral("xyz"));
    EXPECT_EQ(box.text(), stored) << "pasted past the limit";
    box.end(false);
    box.backspace();
    EXPECT_EQ(visibleLength(box.text()), 12) << "shortened";
    box.insert(QStringLiteral("x"));
    EXPECT_EQ(visibleLength(box.text()), 13) << "typed again up to the length it was put";
    box.insert(QStringLiteral("z"));
    EXPECT_EQ(visibleLength(box.text()), 13);
    while (box.isUndoAvailable()) box.undo();
    EXPECT_EQ(box.text(), stored) << "undone to the text it was put with";
    box.insert(QStringLiteral("z"));
    EXPECT_EQ(box.text(), stored) << "and still no longer";
    box.setText(QStringLiteral("abc"));
    box.insert(QString(20, QLatin1Char('d')));
    EXPECT_EQ(box.text(), QStringLiteral("abc")) << "a short text put: the limit holds again";
}

// Text composed by an input method counts when it is committed: the composing text is not taken
// into the box, a committed character that fits is taken whole, one past the limit is refused whole.
TEST(EntryBehaviours, ALimitedBoxTakesWhatAnInputMethodCommitsWhole) {
    const QString letter = QString::fromUtf8("\xE0\xA4\x95\xE0\xA4\xBF");  // "कि"
    QLineEdit box;
    limitLength(&box, 5);
    box.setText(QStringLiteral("abc"));
    box.end(false);
    const auto compose = [&](const QString& preedit, const QString& commit) {
        QInputMethodEvent e(preedit, {});
        e.setCommitString(commit);
        QCoreApplication::sendEvent(&box, &e);
    };
    compose(letter + letter + letter, {});
    EXPECT_EQ(box.text(), QStringLiteral("abc"));
    compose({}, letter);
    EXPECT_EQ(box.text(), QStringLiteral("abc") + letter);
    compose({}, letter + letter);
    EXPECT_EQ(box.text(), QStringLiteral("abc") + letter) << "two past the room of one";
    compose({}, QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"));
    EXPECT_EQ(visibleLength(box.text()), 5) << "a family is one character";
}

TEST(EntryBehaviours, AnAmountIsRoundedToPaiseAtTheBox) {
    QWidget s;
    auto* l = new QVBoxLayout(&s);
    auto* amount = new QLineEdit;
    amount->setObjectName(QStringLiteral("txtDiscount"));
    auto* other = new QLineEdit;
    other->setObjectName(QStringLiteral("other"));
    l->addWidget(amount);
    l->addWidget(other);
    amountBox(amount);
    ScreenDriver d(&s);
    ASSERT_TRUE(d.active());
    const struct { const char* typed; const char* shown; } cases[] = {
        {"2.345", "2.35"}, {"0.005", "0.01"}, {"-1.005", "-1.01"}, {"250", "250"}, {"12.5", "12.5"}, {"abc", "abc"},
    };
    for (const auto& c : cases) {
        amount->clear();
        ASSERT_TRUE(d.type(QStringLiteral("txtDiscount"), QString::fromLatin1(c.typed)));
        d.press(Qt::Key_Return);
        EXPECT_EQ(amount->text(), QLatin1String(c.shown)) << c.typed;
    }
    // Leaving the box by the mouse rounds too.
    amount->clear();
    ASSERT_TRUE(d.type(QStringLiteral("txtDiscount"), QStringLiteral("7.125")));
    ASSERT_TRUE(d.focus(QStringLiteral("other")));
    EXPECT_EQ(amount->text(), QStringLiteral("7.13"));
}

TEST(EntryBehaviours, APickOnlyListTakesOnlyItsItemsATypedListReplacesWhatItShows) {
    QWidget s;
    auto* l = new QVBoxLayout(&s);
    QComboBox* gender = pickOnlyList(&s, "cboGender", {QStringLiteral("Male"), QStringLiteral("Female")});
    QComboBox* party = typedList(&s, "cboPartyName", {QStringLiteral("Cash"), QStringLiteral("Canara Bank"), QStringLiteral("HDFC Bank")});
    completeFromList(party);
    QComboBox* remarks = typedList(&s, "cboRemarks", {QStringLiteral("Fever and cold")});
    l->addWidget(gender);
    l->addWidget(party);
    l->addWidget(remarks);
    EXPECT_EQ(gender->currentText(), QStringLiteral("Male"));
    EXPECT_TRUE(party->currentText().isEmpty());
    EXPECT_FALSE(pickText(gender, QStringLiteral("Other")));
    EXPECT_EQ(gender->currentText(), QStringLiteral("Male"));
    EXPECT_TRUE(pickText(gender, QStringLiteral("female")));
    EXPECT_EQ(gender->currentText(), QStringLiteral("Female"));
    EXPECT_TRUE(pickText(gender, QString()));
    EXPECT_EQ(gender->currentIndex(), -1);
    EXPECT_TRUE(pickText(party, QStringLiteral("Cash")));

    ScreenDriver d(&s);
    ASSERT_TRUE(d.active());
    // What is typed replaces the shown "Cash"; a beginning completes to the first item that has it.
    ASSERT_TRUE(d.focus(QStringLiteral("cboPartyName")));
    QTest::qWait(20);  // the shown text is selected once the focus has settled
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("hd"));
    EXPECT_EQ(party->currentText(), QStringLiteral("HDFC Bank"));
    EXPECT_EQ(party->lineEdit()->selectedText(), QStringLiteral("FC Bank"));
    EXPECT_EQ(party->count(), 3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(party->currentText(), QStringLiteral("HD"));  // the completion goes, nothing completes again
    // A typed list that is not told to complete keeps what is typed.
    ASSERT_TRUE(d.focus(QStringLiteral("cboRemarks")));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Fe"));
    EXPECT_EQ(remarks->currentText(), QStringLiteral("Fe"));

    emptyFields({gender, party});
    EXPECT_EQ(gender->currentIndex(), -1);
    EXPECT_TRUE(party->currentText().isEmpty());
}

// An older file's twins in a typed list ("RAVI KUMAR", "Ravi Kumar", "Ravi Kumar "): each is reached by
// typing it, whether the list completes what is typed or drops open and Enter takes the entry it
// highlights; a beginning takes the first entry begun so.
TEST(EntryBehaviours, ATwinIsTakenAsTypedFromATypedList) {
    const QStringList items{QStringLiteral("Rahul"), QStringLiteral("RAVI KUMAR"), QStringLiteral("Ravi Kumar"), QStringLiteral("Ravi Kumar ")};
    const struct {
        const char* typed;
        const char* taken;
    } cases[] = {{"Ravi Kumar", "Ravi Kumar"}, {"RAVI KUMAR", "RAVI KUMAR"}, {"Ravi Kumar ", "Ravi Kumar "},
                 {"Rav", "Ravi Kumar"},        {"RAV", "RAVI KUMAR"},         {"Rah", "Rahul"}};
    QWidget s;
    auto* l = new QVBoxLayout(&s);
    QComboBox* completing = typedList(&s, "completing", items);
    completeFromList(completing);
    QComboBox* dropping = typedList(&s, "dropping", items);
    dropListOnFocus(dropping);
    auto* other = new QLineEdit;
    other->setObjectName(QStringLiteral("other"));
    for (QWidget* w : {static_cast<QWidget*>(completing), static_cast<QWidget*>(dropping), static_cast<QWidget*>(other)}) l->addWidget(w);
    ScreenDriver d(&s);
    ASSERT_TRUE(d.active());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromLatin1(c.typed), taken = QString::fromLatin1(c.taken);
        ASSERT_TRUE(d.focus(QStringLiteral("other")));
        completing->setEditText(QString());
        ASSERT_TRUE(d.focus(QStringLiteral("completing")));
        QTest::keyClicks(QApplication::focusWidget(), typed);
        EXPECT_EQ(completing->currentText(), taken);
        EXPECT_EQ(completing->lineEdit()->selectedText(), taken.mid(typed.size()));

        ASSERT_TRUE(d.focus(QStringLiteral("other")));
        dropping->setEditText(QString());
        ASSERT_TRUE(d.focus(QStringLiteral("dropping")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dropping->view()->isVisible(); }));
        QTest::keyClicks(QApplication::focusWidget(), typed);
        d.press(Qt::Key_Return);
        EXPECT_EQ(dropping->currentText(), taken);
    }
}

// An older file's exact twins in a keyed typed list (two accounts "Ravi Kumar"): the name typed is no
// pick of either, however the box is left, so the save asks which; a twin chosen from the list (a
// click, the arrows with Enter or Tab) or shown by the program keeps its id; a unique name typed keeps
// its id.
TEST(EntryBehaviours, TypedTwinsAreNoPickWhileTwinsChosenFromTheListKeepTheirIds) {
    const std::vector<ListRow> rows{{QStringLiteral("Rahul"), QVariant::fromValue(qint64(11))},
                                    {QStringLiteral("Ravi Kumar"), QVariant::fromValue(qint64(21))},
                                    {QStringLiteral("Ravi Kumar"), QVariant::fromValue(qint64(22))},
                                    {QStringLiteral("Sunil"), QVariant::fromValue(qint64(31))}};
    QWidget s;
    auto* l = new QVBoxLayout(&s);
    QComboBox* dropping = typedList(&s, "dropping", {});
    dropListOnFocus(dropping);
    QComboBox* completing = typedList(&s, "completing", {});
    completeFromList(completing);
    auto* other = new QLineEdit;
    other->setObjectName(QStringLiteral("other"));
    for (QWidget* w : {static_cast<QWidget*>(dropping), static_cast<QWidget*>(completing), static_cast<QWidget*>(other)}) l->addWidget(w);
    fillList(dropping, rows);
    fillList(completing, rows);
    ScreenDriver d(&s);
    ASSERT_TRUE(d.active());
    const auto enter = [&](QComboBox* list) {
        ASSERT_TRUE(d.focus(QStringLiteral("other")));
        ASSERT_TRUE(d.focus(list->objectName()));
        if (list == dropping) ASSERT_TRUE(QTest::qWaitFor([&] { return dropping->view()->isVisible(); }));
    };
    const auto typed = [&](QComboBox* list, const char* text, Qt::Key leave) {
        return [&, list, text, leave] {
            enter(list);
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text));
            d.press(leave);
        };
    };
    // "Ravi" highlights the first twin; the arrows then choose.
    const auto arrowed = [&](QList<Qt::Key> keys) {
        return [&, keys] {
            enter(dropping);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Ravi"));
            for (Qt::Key k : keys) d.press(k);
        };
    };
    const auto clicked = [&] {
        enter(dropping);
        QAbstractItemView* view = dropping->view();
        QTest::qWait(QApplication::doubleClickInterval());  // the list ignores a release just after it opens
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(2, 0)).center());
    };
    const struct {
        const char* what;
        QComboBox* list;
        std::function<void()> act;
        qint64 id;
        const char* name;
    } cases[] = {
        {"twins typed, Tab", dropping, typed(dropping, "Ravi Kumar", Qt::Key_Tab), 0, "Ravi Kumar"},
        {"twins typed, Enter", dropping, typed(dropping, "Ravi Kumar", Qt::Key_Return), 0, "Ravi Kumar"},
        {"twins typed, completed, Tab", completing, typed(completing, "Ravi Kumar", Qt::Key_Tab), 0, "Ravi Kumar"},
        {"twins begun, completed, Enter", completing, typed(completing, "Ravi", Qt::Key_Return), 0, "Ravi Kumar"},
        {"unique typed", dropping, typed(dropping, "Sunil", Qt::Key_Tab), 31, "Sunil"},
        {"unique typed, completed", completing, typed(completing, "Sun", Qt::Key_Tab), 31, "Sunil"},
        {"Down, Enter", dropping, arrowed({Qt::Key_Down, Qt::Key_Return}), 22, "Ravi Kumar"},
        {"Down, Tab", dropping, arrowed({Qt::Key_Down, Qt::Key_Tab}), 22, "Ravi Kumar"},
        {"Down, Up, Enter", dropping, arrowed({Qt::Key_Down, Qt::Key_Up, Qt::Key_Return}), 21, "Ravi Kumar"},
        {"clicked", dropping, clicked, 22, "Ravi Kumar"},
        {"shown by the program", completing, [&] { showPick(completing, {22, QStringLiteral("Ravi Kumar")}); }, 22, "Ravi Kumar"},
        {"chosen, then typed over alike", dropping,
         [&] {
             arrowed({Qt::Key_Down, Qt::Key_Return})();
             typed(dropping, "Ravi Kumar", Qt::Key_Tab)();
         },
         0, "Ravi Kumar"},
        {"typed, then shown by the program", dropping,
         [&] {
             typed(dropping, "Ravi Kumar", Qt::Key_Tab)();
             showPick(dropping, {22, QStringLiteral("Ravi Kumar")});
         },
         22, "Ravi Kumar"},
        // A name a deleted row's link kept, shown beside its live namesake (from here on both lists
        // hold it): the program's showing is no row; the desk typing that name picks the live one.
        {"a kept name shown by the program", completing, [&] { showPick(completing, {0, QStringLiteral("Sunil")}); }, 0, "Sunil"},
        {"a kept name shown, the name typed, completed", completing,
         [&] {
             showPick(completing, {0, QStringLiteral("Sunil")});
             typed(completing, "Sun", Qt::Key_Tab)();
         },
         31, "Sunil"},
        {"a kept name shown, the name typed", dropping,
         [&] {
             showPick(dropping, {0, QStringLiteral("Sunil")});
             typed(dropping, "Sunil", Qt::Key_Tab)();
         },
         31, "Sunil"},
        {"a kept name shown, the name typed, Enter", dropping,
         [&] {
             showPick(dropping, {0, QStringLiteral("Sunil")});
             typed(dropping, "Sunil", Qt::Key_Return)();
         },
         31, "Sunil"},
        {"a kept name shown, twins' name typed", dropping,
         [&] {
             showPick(dropping, {0, QStringLiteral("Ravi Kumar")});
             typed(dropping, "Ravi Kumar", Qt::Key_Tab)();
         },
         0, "Ravi Kumar"},
        {"a kept name chosen again with the arrows", dropping,
         [&] {
             showPick(dropping, {0, QStringLiteral("Sunil")});
             typed(dropping, "Sunil", Qt::Key_Tab)();
             enter(dropping);
             d.press(Qt::Key_Down);
             d.press(Qt::Key_Return);
         },
         0, "Sunil"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(d.focus(QStringLiteral("other")));
        showPick(c.list, {});
        c.act();
        QCoreApplication::processEvents();
        const RowPick p = shownPick(c.list);
        EXPECT_EQ(p.id, c.id);
        EXPECT_EQ(p.name, QLatin1String(c.name));
    }
}

// A typed list completes by the names rule: an entry spelt with e and its accent, or with two blanks,
// completes what is typed composed or with one blank, the entry's own characters kept and the rest
// selected.
TEST(EntryBehaviours, ATypedListCompletesByTheNamesRule) {
    const QStringList items{QString::fromUtf8("Jose\u0301 Lal"), QStringLiteral("Ravi  Kumar"), QString::fromUtf8("\u0130stanbul Stores")};
    const struct {
        const char* typed;
        const char* shown;
        const char* selected;
    } cases[] = {{"jos\u00E9", "Jose\u0301 Lal", " Lal"},
                 {"ravi k", "Ravi  Kumar", "umar"},
                 {"\u0130st", "\u0130stanbul Stores", "anbul Stores"},
                 {"ist", "ist", ""}};
    QWidget s;
    auto* l = new QVBoxLayout(&s);
    QComboBox* completing = typedList(&s, "completing", items);
    completeFromList(completing);
    auto* other = new QLineEdit;
    other->setObjectName(QStringLiteral("other"));
    l->addWidget(completing);
    l->addWidget(other);
    ScreenDriver d(&s);
    ASSERT_TRUE(d.active());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(d.focus(QStringLiteral("other")));
        completing->setEditText(QString());
        ASSERT_TRUE(d.focus(QStringLiteral("completing")));
        // Key by key, as a keyboard of any script sends its letters.
        for (const QChar ch : QString::fromUtf8(c.typed))
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        EXPECT_EQ(completing->currentText(), QString::fromUtf8(c.shown));
        EXPECT_EQ(completing->lineEdit()->selectedText(), QString::fromUtf8(c.selected));
    }
}

TEST(EntryBehaviours, FieldsTakeTheFocusColourAndGiveItBack) {
    QWidget s;
    auto* l = new QVBoxLayout(&s);
    auto* name = new QLineEdit;
    name->setObjectName(QStringLiteral("name"));
    QComboBox* gender = pickOnlyList(&s, "gender", {QStringLiteral("Male"), QStringLiteral("Female")});
    l->addWidget(name);
    l->addWidget(gender);
    fieldColours({name, gender});
    dropListOnFocus(gender);
    EXPECT_EQ(name->palette().color(QPalette::Base), kFieldRestingColour);
    ScreenDriver d(&s);
    ASSERT_TRUE(d.active());
    ASSERT_TRUE(d.focus(QStringLiteral("name")));
    EXPECT_EQ(name->palette().color(QPalette::Base), kFieldFocusColour);
    ASSERT_TRUE(d.focus(QStringLiteral("gender")));
    EXPECT_EQ(name->palette().color(QPalette::Base), kFieldRestingColour);
    // Its own list dropping takes the keys, not the focus away: the box keeps the focus colour.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gender->view()->isVisible(); }));
    EXPECT_EQ(gender->palette().color(QPalette::Button), kFieldFocusColour);
    d.press(Qt::Key_Tab);
    EXPECT_TRUE(d.waitForFocus(QStringLiteral("name")));
    EXPECT_EQ(gender->palette().color(QPalette::Button), kFieldRestingColour);
}

// Tab and Shift+Tab out of an open list keep the entry the desk chose there (by the arrows, by first
// letters, by typing into a list that takes typing), as Enter does; without a choice the box keeps
// what it showed.
TEST(EntryBehaviours, TabOutOfAnOpenListTakesTheEntryChosen) {
    struct Case {
        const char* what;
        bool typed;                           // a list that takes typing
        std::vector<Qt::Key> keys;            // pressed in the open list
        const char* letters;                  // typed into it
        Qt::Key leave;
        const char* kept;
    };
    const Case cases[] = {
        {"one Down", false, {Qt::Key_Down}, "", Qt::Key_Tab, "Rent"},
        {"first letters", false, {}, "sa", Qt::Key_Tab, "Salary"},
        {"first letters, Shift+Tab", false, {}, "sa", Qt::Key_Backtab, "Salary"},
        {"nothing chosen", false, {}, "", Qt::Key_Tab, "Bank Charges"},
        {"typed", true, {}, "ren", Qt::Key_Tab, "Rent"},
        {"typed, no entry begins so", true, {}, "xyz", Qt::Key_Tab, "xyz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget s;
        auto* l = new QVBoxLayout(&s);
        auto* before = new QLineEdit(&s);  // made in the order Tab goes
        before->setObjectName(QStringLiteral("before"));
        const QStringList parties{QStringLiteral("Bank Charges"), QStringLiteral("Rent"), QStringLiteral("Salary")};
        QComboBox* party = c.typed ? typedList(&s, "party", parties) : pickOnlyList(&s, "party", parties);
        if (c.typed) party->setCurrentIndex(0);
        auto* after = new QLineEdit(&s);
        after->setObjectName(QStringLiteral("after"));
        l->addWidget(before);
        l->addWidget(party);
        l->addWidget(after);
        dropListOnFocus(party);
        ScreenDriver d(&s);
        ASSERT_TRUE(d.active());
        ASSERT_TRUE(d.focus(QStringLiteral("party")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return party->view()->isVisible(); }));
        for (Qt::Key k : c.keys) d.press(k);
        for (const char* p = c.letters; *p; ++p) QTest::keyClick(QApplication::focusWidget(), *p);
        d.press(c.leave, c.leave == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_TRUE(d.waitForFocus(QLatin1String(c.leave == Qt::Key_Backtab ? "before" : "after")));
        EXPECT_EQ(party->currentText(), QLatin1String(c.kept));
    }
}

TEST(EntryBehaviours, AnOpenedListTakesEnterAndTheScreenMovesOnEscapeReachesTheScreen) {
    QWidget s;
    auto* l = new QVBoxLayout(&s);
    QComboBox* series = pickOnlyList(&s, "series", {QStringLiteral("General"), QStringLiteral("Special")});
    auto* after = new QLineEdit;
    after->setObjectName(QStringLiteral("after"));
    l->addWidget(series);
    l->addWidget(after);
    dropListOnFocus(series, 1.5);
    int escapes = 0;
    auto* keys = new KeyPreview(&s);
    keys->setEnterOrder({"series", "after"});
    keys->setEscape([&] { ++escapes; });
    ScreenDriver d(&s);
    ASSERT_TRUE(d.active());
    ASSERT_TRUE(d.focus(QStringLiteral("series")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return series->view()->isVisible(); }));
    EXPECT_GE(series->view()->window()->width(), qRound(series->width() * 1.5));  // as wide as the screen asks
    d.press(Qt::Key_Down);
    d.press(Qt::Key_Escape);  // the list closes and the screen has its Escape, as from the box
    EXPECT_TRUE(QTest::qWaitFor([&] { return !series->view()->isVisible(); }));
    EXPECT_EQ(escapes, 1);
    EXPECT_EQ(series->currentText(), QStringLiteral("General"));
    ASSERT_TRUE(d.focus(QStringLiteral("after")));
    ASSERT_TRUE(d.focus(QStringLiteral("series")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return series->view()->isVisible(); }));
    d.press(Qt::Key_Down);
    d.press(Qt::Key_Return);
    EXPECT_TRUE(d.waitForFocus(QStringLiteral("after")));
    EXPECT_EQ(series->currentText(), QStringLiteral("Special"));
    EXPECT_FALSE(series->view()->isVisible());
}

TEST(EntryBehaviours, AnAltKeyWithTheListOpenReachesTheWindow) {
    QWidget s;
    auto* l = new QVBoxLayout(&s);
    QComboBox* picked = pickOnlyList(&s, "picked", {QStringLiteral("General"), QStringLiteral("Special")});
    QComboBox* typed = typedList(&s, "typed", {QStringLiteral("Cash"), QStringLiteral("Bank")});
    auto* save = new QPushButton(QStringLiteral("&Save"));
    l->addWidget(picked);
    l->addWidget(typed);
    l->addWidget(save);
    dropListOnFocus(picked);
    dropListOnFocus(typed);
    int saves = 0;
    QObject::connect(save, &QPushButton::clicked, [&] { ++saves; });
    ScreenDriver d(&s);
    ASSERT_TRUE(d.active());
    int expected = 0;
    for (QComboBox* list : {picked, typed}) {
        SCOPED_TRACE(list->objectName().toStdString());
        ASSERT_TRUE(d.focus(list->objectName()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->view()->isVisible(); }));
        d.press(Qt::Key_S, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return saves == expected + 1; }));
        EXPECT_FALSE(list->view()->isVisible());
        expected = saves;
    }
}

// A master screen as the masters keep their caller's tag.
struct Master : QWidget {
    Q_OBJECT
public:
    Master() {
        setObjectName(QStringLiteral("Master"));
        auto* tag = new QLineEdit(this);
        tag->setObjectName(QStringLiteral("txtEntryFocus"));
        tag->hide();
    }
};

TEST(EntryBehaviours, F3OpensTheMasterWithTheTagAndItsClosingRefreshesTheLastOpener) {
    Screens::registerScreen<Master>();
    QWidget opener;
    auto* l = new QVBoxLayout(&opener);
    QComboBox* doctors = pickOnlyList(&opener, "cboDoctorName", {QStringLiteral("Dr. Rao")});
    auto* other = new QLineEdit;
    other->setObjectName(QStringLiteral("other"));
    l->addWidget(doctors);
    l->addWidget(other);
    int doctorLoads = 0, otherLoads = 0;
    QWidget* preset = nullptr;
    masterOnF3(doctors, QStringLiteral("Master"), QStringLiteral("OPD"), [&] { ++doctorLoads; }, [&](QWidget* m) { preset = m; });
    ScreenDriver d(&opener);
    ASSERT_TRUE(d.active());
    ASSERT_TRUE(d.focus(QStringLiteral("cboDoctorName")));
    d.press(Qt::Key_F3);
    QWidget* master = Screens::find(QStringLiteral("Master"));
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(preset, master);
    EXPECT_EQ(master->findChild<QLineEdit*>(QStringLiteral("txtEntryFocus"))->text(), QStringLiteral("OPD"));
    master->close();
    EXPECT_EQ(doctorLoads, 1);

    // A second opener's tag takes the refresh over; closing refreshes only that one.
    master = Screens::show(QStringLiteral("Master"));
    ASSERT_NE(openMaster(doctors, QStringLiteral("Master"), QStringLiteral("OPD"), [&] { ++doctorLoads; }), nullptr);
    openMaster(other, QStringLiteral("Master"), QStringLiteral("Series"), [&] { ++otherLoads; });
    Screens::find(QStringLiteral("Master"))->close();
    EXPECT_EQ(doctorLoads, 1);
    EXPECT_EQ(otherLoads, 1);
    EXPECT_EQ(openMaster(&opener, QStringLiteral("NoSuchMaster"), QStringLiteral("OPD")), nullptr);
    Screens::resetForTests();
}

} // namespace

// ---- the From and To boxes of lists and reports ---------------------------------------------------
// Every list and report builds its period through periodBoxes: the faces, Enter from From to To to
// the screen's next stop, and when a box shows its picker's date again.
namespace {

QString periodText(const QDate& d) { return d.toString(QStringLiteral("dd-MM-yyyy")); }

struct PeriodScreen : QWidget {
    explicit PeriodScreen(const PeriodShape& shape) {
        setObjectName(QStringLiteral("PeriodScreen"));
        period = periodBoxes(this, shape);
        ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setObjectName(QStringLiteral("cmdOK"));
        auto* l = new QVBoxLayout(this);
        for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) l->addWidget(w);
    }
    PeriodBoxes period;
    QPushButton* ok;
};

} // namespace

TEST(PeriodBoxes, EnterWalksFromToOkInEachTypedFace) {
    struct Case {
        const char* what;
        PeriodShape shape;
        const char* fromBox;
        const char* toBox;
    };
    const Case cases[] = {
        {"beside", {}, "txtFromDate", "txtToDate"},
        {"hidden", {.face = PeriodFace::HiddenPickers}, "txtFromDate", "txtToDate"},
        {"own names", {.fromBox = QStringLiteral("txtfromdate"), .toBox = QStringLiteral("txtDate")}, "txtfromdate", "txtDate"},
    };
    YearOfToday year;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogScript boxes;
        PeriodScreen s(c.shape);
        for (QDateEdit* p : {s.period.dtpFromDate, s.period.dtpToDate}) p->setDateRange(year.start, year.end);
        typedPeriod(s.period, s.ok, {.messageTitle = QStringLiteral("Vantrel")});
        ScreenDriver d(&s);
        ASSERT_TRUE(d.active());
        EXPECT_EQ(s.period.txtFromDate->objectName(), QLatin1String(c.fromBox));
        EXPECT_EQ(s.period.txtToDate->objectName(), QLatin1String(c.toBox));

        ASSERT_TRUE(d.focus(QLatin1String(c.fromBox)));
        QTest::qWait(20);  // the box selects the date it shows once the focus has settled
        QTest::keyClicks(s.period.txtFromDate, QStringLiteral("1-4"));
        d.press(Qt::Key_Return);
        EXPECT_TRUE(d.waitForFocus(QLatin1String(c.toBox)));
        EXPECT_EQ(s.period.dtpFromDate->date(), year.start);
        EXPECT_EQ(s.period.txtFromDate->text(), periodText(year.start));

        // No date: the message bears the screen's title and the focus stays in the To box.
        QTest::keyClicks(s.period.txtToDate, QStringLiteral("32-13"));
        d.press(Qt::Key_Return);
        ASSERT_EQ(boxes.texts(), QStringList{QStringLiteral("Date not valid!!!")});
        EXPECT_EQ(boxes.shown.last().title, QStringLiteral("Vantrel"));
        EXPECT_EQ(d.focused(), QLatin1String(c.toBox));

        s.period.txtToDate->setText(QStringLiteral("31-3"));
        d.press(Qt::Key_Return);
        EXPECT_TRUE(d.waitForFocus(QStringLiteral("cmdOK")));
        EXPECT_EQ(s.period.dtpToDate->date(), year.end);
        EXPECT_EQ(s.period.txtToDate->text(), periodText(year.end));
    }
}

TEST(PeriodBoxes, FacesGiveTheirControls) {
    PeriodScreen beside({});
    EXPECT_TRUE(beside.period.txtFromDate && beside.period.txtToDate);
    EXPECT_FALSE(beside.period.fromButton || beside.period.toButton);
    EXPECT_EQ(beside.period.dtpFromDate->objectName(), QStringLiteral("dtpFromDate"));
    EXPECT_EQ(beside.period.dtpToDate->objectName(), QStringLiteral("dtpToDate"));

    PeriodScreen alone({.face = PeriodFace::PickersOnly});
    EXPECT_FALSE(alone.period.txtFromDate || alone.period.txtToDate || alone.period.fromButton);
    EXPECT_TRUE(alone.findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly).isEmpty());
    alone.period.showDates();  // nothing to show it in

    // The hidden pickers never take the focus; their buttons offer the calendar.
    PeriodScreen hidden({.face = PeriodFace::HiddenPickers});
    hidden.show();
    for (QDateEdit* p : {hidden.period.dtpFromDate, hidden.period.dtpToDate}) {
        EXPECT_FALSE(p->isVisible());
        EXPECT_EQ(p->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_EQ(hidden.period.fromButton->objectName(), QStringLiteral("dtpFromDateButton"));
    EXPECT_EQ(hidden.period.toButton->objectName(), QStringLiteral("dtpToDateButton"));
}

TEST(PeriodBoxes, TheDropButtonsCalendarWritesThePickerAndTheBox) {
    YearOfToday year;
    PeriodScreen s({.face = PeriodFace::HiddenPickers, .follows = BoxFollows::Never});
    QDateEdit* from = s.period.dtpFromDate;
    from->setDateRange(year.start, year.end);
    from->setDate(year.start);
    s.show();
    s.period.fromButton->click();
    auto* calendar = s.period.fromButton->findChild<QCalendarWidget*>();
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->minimumDate(), year.start);
    EXPECT_EQ(calendar->maximumDate(), year.end);
    EXPECT_EQ(calendar->selectedDate(), year.start);
    const QDate chosen = year.start.addDays(40);
    emit calendar->clicked(chosen);
    EXPECT_EQ(from->date(), chosen);
    EXPECT_EQ(s.period.txtFromDate->text(), periodText(chosen));
}

// A screen whose boxes keep their text when a day is picked in the calendar: the picker takes it alone.
TEST(PeriodBoxes, ADayPickedInTheCalendarCanLeaveTheBox) {
    YearOfToday year;
    PeriodScreen s({.face = PeriodFace::HiddenPickers, .follows = BoxFollows::Never, .calendarWritesBox = false});
    QDateEdit* to = s.period.dtpToDate;
    to->setDateRange(year.start, year.end);
    to->setDate(year.start);
    s.period.showDates();
    s.show();
    s.period.toButton->click();
    auto* calendar = s.period.toButton->findChild<QCalendarWidget*>();
    ASSERT_TRUE(calendar);
    const QDate chosen = year.start.addDays(40);
    emit calendar->clicked(chosen);
    EXPECT_EQ(to->date(), chosen);
    EXPECT_EQ(s.period.txtToDate->text(), periodText(year.start));
}

TEST(PeriodBoxes, ABoxShowsItsPickersDateWhenItsScreenSaysSo) {
    struct Case {
        BoxFollows follows;
        bool onChange;
        bool onLeave;
    };
    const Case cases[] = {
        {BoxFollows::PickerChange, true, true},
        {BoxFollows::PickerLeft, false, true},
        {BoxFollows::Never, false, false},
    };
    const QDate first(2026, 5, 1), second(2026, 6, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.follows));
        PeriodScreen s({.follows = c.follows});
        s.period.dtpFromDate->setDate(first);
        s.period.txtFromDate->setText(QStringLiteral("typed"));
        s.period.dtpFromDate->setDate(second);
        EXPECT_EQ(s.period.txtFromDate->text(), c.onChange ? periodText(second) : QStringLiteral("typed"));
        emit s.period.dtpFromDate->editingFinished();
        EXPECT_EQ(s.period.txtFromDate->text(), c.onLeave ? periodText(second) : QStringLiteral("typed"));
        s.period.showDates();
        EXPECT_EQ(s.period.txtFromDate->text(), periodText(second));
    }
}

#include "EntryBehavioursTest.moc"
