#include "DialogScript.h"
#include "ScreenDriver.h"

#include "common/EntryBehaviours.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "ui/KeyPreview.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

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
    const struct { const char* typed; const char* shown; double value; } cases[] = {
        {"2.345", "2.35", 2.35}, {"0.005", "0.01", 0.01}, {"-1.005", "-1.01", -1.01}, {"250", "250", 250},
        {"12.5", "12.5", 12.5}, {"abc", "abc", 0},
    };
    for (const auto& c : cases) {
        amount->clear();
        ASSERT_TRUE(d.type(QStringLiteral("txtDiscount"), QString::fromLatin1(c.typed)));
        d.press(Qt::Key_Return);
        EXPECT_EQ(amount->text(), QLatin1String(c.shown)) << c.typed;
        EXPECT_EQ(boxAmount(amount), c.value) << c.typed;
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
    l->addWidget(gender);
    l->addWidget(party);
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

    emptyFields({gender, party});
    EXPECT_EQ(gender->currentIndex(), -1);
    EXPECT_TRUE(party->currentText().isEmpty());
}

TEST(EntryBehaviours, FieldsTakeTheFocusColourAndGiveItBack) {
    QWidget s;
    auto* l = new QVBoxLayout(&s);
    auto* name = new QLineEdit;
    name->setObjectName(QStringLiteral("name"));
    QComboBox* gender = pickOnlyList(&s, "gender", {QStringLiteral("Male")});
    l->addWidget(name);
    l->addWidget(gender);
    fieldColours({name, gender});
    EXPECT_EQ(name->palette().color(QPalette::Base), kFieldRestingColour);
    ScreenDriver d(&s);
    ASSERT_TRUE(d.active());
    ASSERT_TRUE(d.focus(QStringLiteral("name")));
    EXPECT_EQ(name->palette().color(QPalette::Base), kFieldFocusColour);
    ASSERT_TRUE(d.focus(QStringLiteral("gender")));
    EXPECT_EQ(name->palette().color(QPalette::Base), kFieldRestingColour);
    EXPECT_EQ(gender->palette().color(QPalette::Button), kFieldFocusColour);
}

TEST(EntryBehaviours, AnOpenedListTakesEnterAndTheScreenMovesOn) {
    QWidget s;
    auto* l = new QVBoxLayout(&s);
    QComboBox* series = pickOnlyList(&s, "series", {QStringLiteral("General"), QStringLiteral("Special")});
    auto* after = new QLineEdit;
    after->setObjectName(QStringLiteral("after"));
    l->addWidget(series);
    l->addWidget(after);
    openListOnFocus(series);
    int escapes = 0;
    auto* keys = new KeyPreview(&s);
    keys->setEnterOrder({"series", "after"});
    keys->setEscape([&] { ++escapes; });
    ScreenDriver d(&s);
    ASSERT_TRUE(d.active());
    ASSERT_TRUE(d.focus(QStringLiteral("series")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return series->view()->isVisible(); }));
    d.press(Qt::Key_Down);
    d.press(Qt::Key_Escape);  // closes only the list
    EXPECT_TRUE(QTest::qWaitFor([&] { return !series->view()->isVisible(); }));
    EXPECT_EQ(escapes, 0);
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
    openListOnFocus(picked);
    openListOnFocus(typed);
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

#include "EntryBehavioursTest.moc"
