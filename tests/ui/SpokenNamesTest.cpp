// What a screen reader hears each control of a window called once the window has been named, read
// through the toolkit's accessibility interfaces, for each way a screen lays a caption by its box;
// and where Tab stops in a group of options and in a box of several lines.
#include "ui/SpokenNames.h"
#include "ui/TabStops.h"

#include <QAccessible>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace vantrel;

namespace {

// Asks the accessibility interface, not the property that was set, so a name that comes from a
// label counts too. A widget without an interface gives an empty string.
QString spoken(QWidget* w) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w);
    return i ? i->text(QAccessible::Name) : QString();
}

QLineEdit* box(QWidget* parent, const char* name) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

struct Layout {
    const char* what;
    std::function<void(QWidget*)> build;  // lays the window out; the box read is "box"
    const char* heard;                    // what the reader hears it called ("" nothing of its own)
};

TEST(SpokenNames, EachWayACaptionIsLaidByItsBoxNamesTheBox) {
    const Layout layouts[] = {
        {"a caption before its box in a row",
         [](QWidget* w) {
             auto* row = new QHBoxLayout(w);
             row->addWidget(new QLabel(QStringLiteral("Admit Date"), w));
             row->addWidget(box(w, "box"));
         },
         "Admit Date"},
        {"a caption over its box in a grid",
         [](QWidget* w) {
             // Two captions over two boxes, so the column has to decide. Taking the first caption
             // of the row above would give Dr. / Cr. instead.
             auto* g = new QGridLayout(w);
             g->addWidget(new QLabel(QStringLiteral("Dr. / Cr."), w), 0, 0);
             g->addWidget(new QLabel(QStringLiteral("Amount"), w), 0, 1);
             g->addWidget(box(w, "other"), 1, 0);
             g->addWidget(box(w, "box"), 1, 1);
         },
         "Amount"},
        {"a caption beside its box past a button and an empty cell",
         [](QWidget* w) {
             // The caption is in column 0 and the box in column 3, so the way back to it leads
             // over the empty cell 2 and the button in column 1.
             auto* g = new QGridLayout(w);
             g->addWidget(new QLabel(QStringLiteral("Amt. Adjusted"), w), 0, 0);
             g->addWidget(new QPushButton(QStringLiteral("Options"), w), 0, 1);
             g->addWidget(box(w, "box"), 0, 3);
         },
         "Amt. Adjusted"},
        {"a caption before a list and its buttons in a panel of their own",
         [](QWidget* w) {
             auto* row = new QHBoxLayout(w);
             row->addWidget(new QLabel(QStringLiteral("Ward No. : "), w));
             // The list sits one level deeper than its caption: the row holds the label and this
             // panel, and the panel holds the list and the button.
             auto* field = new QWidget(w);
             auto* h = new QHBoxLayout(field);
             auto* list = new QComboBox(field);
             list->setObjectName(QStringLiteral("box"));
             list->addItems({QStringLiteral("General"), QStringLiteral("ICU")});
             h->addWidget(list);
             h->addWidget(new QPushButton(QStringLiteral("New"), field));
             row->addWidget(field);
         },
         "Ward No. :"},
        {"a caption in a form",
         [](QWidget* w) { (new QFormLayout(w))->addRow(QStringLiteral("Salt Name"), box(w, "box")); }, "Salt Name"},
        {"a caption over a list",
         [](QWidget* w) {
             auto* v = new QVBoxLayout(w);
             v->addWidget(new QLabel(QStringLiteral("List of All Templates"), w));
             auto* list = new QListWidget(w);
             list->setObjectName(QStringLiteral("box"));
             v->addWidget(list);
         },
         "List of All Templates"},
        {"a heading over a row of boxes names none of them",
         [](QWidget* w) {
             // The heading stands over two boxes and would make them sound alike if it went to
             // both, so neither may take it.
             auto* v = new QVBoxLayout(w);
             v->addWidget(new QLabel(QStringLiteral("LOGIN SUMMARY"), w));
             auto* row = new QHBoxLayout;
             row->addWidget(box(w, "box"));
             row->addWidget(box(w, "other"));
             v->addLayout(row);
         },
         ""},
        {"a caption placed by hand to the left of its box",
         [](QWidget* w) {
             // No layout here, only positions. The label's middle is at 12 + 10 = 22, the first
             // box's at 8 + 13 = 21 and the other's at 48 + 13 = 61, so the first box is the one
             // on the label's line.
             auto* l = new QLabel(QStringLiteral("Additional 1"), w);
             l->setGeometry(10, 12, 90, 20);
             box(w, "box")->setGeometry(110, 8, 150, 26);
             box(w, "other")->setGeometry(110, 48, 150, 26);
         },
         "Additional 1"},
        {"a box alone in a panel with a title",
         [](QWidget* w) {
             // There is no label at all, so the panel's title serves the only box inside. The
             // title's leading blanks are missing from the expected name because the check below
             // simplifies what it reads.
             auto* panel = new QGroupBox(QStringLiteral("  Notes"), w);
             (new QVBoxLayout(panel))->addWidget(new QPlainTextEdit(panel));
             panel->findChild<QPlainTextEdit*>()->setObjectName(QStringLiteral("box"));
             (new QVBoxLayout(w))->addWidget(panel);
         },
         "Notes"},
        {"a date's picker beside its named box",
         [](QWidget* w) {
             auto* row = new QHBoxLayout(w);
             // The caption belongs to the box next to it; the picker behind that box takes the
             // same words with "picker" added, so the two can be told apart.
             row->addWidget(new QLabel(QStringLiteral("From Date"), w));
             row->addWidget(box(w, "other"));
             auto* picker = new QDateEdit(w);
             picker->setObjectName(QStringLiteral("box"));
             row->addWidget(picker);
         },
         "From Date picker"},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.what);
        // Made anew for each layout, so that findChild cannot meet a box of an earlier case.
        QWidget window;
        l.build(&window);
        nameControls(&window);
        auto* b = window.findChild<QWidget*>(QStringLiteral("box"));
        ASSERT_NE(b, nullptr);
        // Without a tied caption or a name of its own a box speaks nothing of its own.
        bool tied = !b->accessibleName().isEmpty();
        // A box can be named by its own accessible name or by a label whose buddy it is, and
        // either counts. With neither, the check compares an empty string and leaves aside what
        // the toolkit might answer.
        for (QLabel* label : window.findChildren<QLabel*>()) tied = tied || label->buddy() == b;
        EXPECT_EQ(tied ? spoken(b).simplified() : QString(), QLatin1String(l.heard));
    }
}

TEST(SpokenNames, ACaptionTiedGivesItsAccessKeyButAnAmpersandMeantAsItselfStaysShown) {
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* keyed = new QLabel(QStringLiteral("&Remarks"), &window);
    QLineEdit* remarks = box(&window, "remarks");
    auto* plain = new QLabel(QStringLiteral("Fees & Charges"), &window);
    QLineEdit* charges = box(&window, "charges");
    // The row order matters, as each caption has to stand directly before its box. The list type
    // is spelled out because the pointers are of different classes.
    for (QWidget* w : std::initializer_list<QWidget*>{keyed, remarks, plain, charges}) row->addWidget(w);
    nameControls(&window);
    // A label with a buddy names that box and also moves the focus to it on its access key, here
    // Alt+R.
    EXPECT_EQ(keyed->buddy(), remarks);
    EXPECT_EQ(spoken(remarks), QStringLiteral("Remarks"));
    EXPECT_EQ(plain->buddy(), nullptr);  // tied, the "&" would vanish from the window and take Alt+Space
    // The label is not tied to the box, yet the box bears its words, with the ampersand kept.
    EXPECT_EQ(spoken(charges), QStringLiteral("Fees & Charges"));
}

// A combo box has two things to say: its name must be the caption and its value the chosen or
// typed entry. If the entry took the place of the name, a listener would not learn which field it
// is.
TEST(SpokenNames, AListSpeaksItsCaptionAsItsNameAndItsEntryAsItsValue) {
    QWidget window;
    auto* panel = new QGroupBox(QStringLiteral("  Main Contact Address"), &window);
    auto* g = new QGridLayout(panel);
    auto* gender = new QComboBox(panel);
    gender->addItems({QStringLiteral("Female"), QStringLiteral("Male")});
    auto* city = new QComboBox(panel);
    // An editable list keeps its text in a line edit of its own, so it is checked beside the plain
    // kind.
    city->setEditable(true);
    city->setEditText(QStringLiteral("Pune"));
    g->addWidget(new QLabel(QStringLiteral("Gender :"), panel), 0, 0);
    g->addWidget(gender, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("City :"), panel), 1, 0);
    g->addWidget(city, 1, 1);
    (new QVBoxLayout(&window))->addWidget(panel);
    nameControls(&window);
    const struct { QComboBox* list; const char* name; const char* value; } cases[] = {{gender, "Gender :", "Female"}, {city, "City :", "Pune"}};
    for (const auto& c : cases) {
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(c.list);
        EXPECT_EQ(i->role(), QAccessible::ComboBox);
        EXPECT_EQ(i->text(QAccessible::Name), QLatin1String(c.name));
        EXPECT_EQ(i->text(QAccessible::Value), QLatin1String(c.value));
        ASSERT_NE(i->textInterface(), nullptr);
        EXPECT_EQ(i->textInterface()->text(0, i->textInterface()->characterCount()), QLatin1String(c.value));
    }
}

TEST(SpokenNames, ControlsOfOneCaptionAreToldApart) {
    QWidget window;
    auto* v = new QVBoxLayout(&window);
    // The title also serves as the object name of the box in that panel, which is how the two
    // boxes are found below.
    for (const char* title : {"Position Information", "Search"}) {
        auto* panel = new QGroupBox(QLatin1String(title), &window);
        auto* row = new QHBoxLayout(panel);
        row->addWidget(new QLabel(QStringLiteral("Position Name"), panel));
        row->addWidget(box(panel, title));
        v->addWidget(panel);
    }
    auto* doctor = new QPushButton(QStringLiteral("New"), &window);
    doctor->setToolTip(QStringLiteral("New Doctor"));
    auto* ward = new QPushButton(QStringLiteral("New"), &window);
    ward->setToolTip(QStringLiteral("New Ward"));
    v->addWidget(doctor);
    v->addWidget(ward);
    nameControls(&window);
    // The second pass must not build on the result of the first, which could give "Position Name,
    // Search, Search".
    nameControls(&window);  // again, as the window shows once more: nothing changes
    // Both boxes have the caption Position Name, so the title of the panel around each is added
    // after a comma.
    EXPECT_EQ(spoken(window.findChild<QWidget*>(QStringLiteral("Position Information"))), QStringLiteral("Position Name, Position Information"));
    EXPECT_EQ(spoken(window.findChild<QWidget*>(QStringLiteral("Search"))), QStringLiteral("Position Name, Search"));
    EXPECT_EQ(spoken(doctor), QStringLiteral("New Doctor"));
    EXPECT_EQ(spoken(ward), QStringLiteral("New Ward"));
}

TEST(SpokenNames, AButtonCaptionedByASignSpeaksWhatItDoes) {
    const struct {
        const char* caption;
        const char* heard;
    } buttons[] = {{"|<<", "First"}, {"|<", "First"},   {"<", "Previous"},  {">", "Next"},   {">>|", "Last"}, {">|", "Last"},
                   {"X", "Close"},   {"?", "Help"},     {"...", "Browse"},  {"\u25C9", "Show password"},
                   // A caption in words, and a name the window gave, stay.
                   {"&Next", "Next"}, {"Save", "Save"}};
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    // Created in table order, which is also the order findChildren returns them in; the reading
    // loop pairs buttons and table rows by index.
    for (const auto& b : buttons) row->addWidget(new QPushButton(QString::fromUtf8(b.caption), &window));
    auto* bold = new QPushButton(QStringLiteral("B"), &window);
    bold->setAccessibleName(QStringLiteral("Bold"));
    row->addWidget(bold);
    nameControls(&window);
    const QList<QPushButton*> shown = window.findChildren<QPushButton*>();
    // Twelve table rows and the bold button make 13. The loop indexes the found buttons by row, so
    // a wrong count has to stop the test here.
    ASSERT_EQ(shown.size(), qsizetype(std::size(buttons)) + 1);
    for (qsizetype i = 0; i < qsizetype(std::size(buttons)); ++i)
        EXPECT_EQ(spoken(shown[i]).remove(QLatin1Char('&')), QLatin1String(buttons[i].heard)) << buttons[i].caption;
    EXPECT_EQ(spoken(bold), QStringLiteral("Bold"));
}

TEST(SpokenNames, TabStopsOnTheChosenOptionOfAGroupAndPassesABoxOfSeveralLines) {
    QWidget window;
    auto* v = new QVBoxLayout(&window);
    QLineEdit* first = box(&window, "first");
    // A plain text edit by default takes Tab as a character, which would keep the focus inside it.
    auto* notes = new QPlainTextEdit(&window);
    auto* byDate = new QRadioButton(QStringLiteral("Order By Date"), &window);
    auto* byNo = new QRadioButton(QStringLiteral("Order By Regd No."), &window);
    QLineEdit* last = box(&window, "last");
    for (QWidget* w : std::initializer_list<QWidget*>{first, notes, byDate, byNo, last}) v->addWidget(w);
    // The second option is the chosen one, so Tab coming from the notes has to pass byDate, which
    // stands first, to reach it.
    byNo->setChecked(true);
    // Key focus needs an active window, so the window is shown and activated before any key is
    // sent.
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    setTabStops(&window);
    // Puts the focus on a widget, presses Tab there and returns the widget that holds the focus
    // afterwards, so each check starts from a known place.
    const auto tabFrom = [](QWidget* from) {
        from->setFocus(Qt::TabFocusReason);
        QTest::keyClick(from, Qt::Key_Tab);
        return QApplication::focusWidget();
    };
    EXPECT_EQ(tabFrom(first), notes);
    EXPECT_EQ(tabFrom(notes), byNo) << "Tab types into the notes, or stops on the option not chosen";
    EXPECT_EQ(tabFrom(byNo), last);
    // Chosen by code, or by the arrows: the stop follows the choice.
    byDate->setChecked(true);
    // setTabStops ran once, before this change, and is not called again, so the stop has to move
    // with the choice by itself.
    EXPECT_EQ(tabFrom(notes), byDate);
    // byDate holds the focus from the Tab just before. The two options share a parent and so form
    // one exclusive group, in which an arrow key moves the choice.
    QTest::keyClick(byDate, Qt::Key_Down);
    EXPECT_TRUE(byNo->isChecked());
    EXPECT_EQ(tabFrom(notes), byNo);
}

} // namespace
