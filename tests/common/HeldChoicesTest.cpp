// What a held window shows is what the desk chose: a list filled again keeps its entry (by its row's
// key) unless a master added a row at that list's asking, and a window holds typing whenever what it
// shows differs from what it loaded, whatever a box's own mark says.
#include "common/EntryBehaviours.h"
#include "common/NumberProposal.h"
#include "ui/EditGrid.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

using namespace vantrel;

namespace {

// Keys are stored as qint64, while the cases below write them as plain ints; QVariant compares
// numbers by value, so 2 matches either way.
ListRow row(const char* name, qint64 key) { return {QLatin1String(name), QVariant::fromValue(key)}; }

// Listed in order of name, which fixes the places: index 1 is Dr Rao, key 2, the entry many cases
// below choose before the refill.
const std::vector<ListRow> kDoctors{row("Dr Arora", 1), row("Dr Rao", 2), row("Dr Sen", 3)};

// Returns a sorted copy and leaves the caller's rows alone. Adding Dr Bose gives Arora, Bose, Rao,
// Sen, so Dr Rao moves from index 1 to 2, and a refill that kept the index would show Dr Bose.
std::vector<ListRow> with(std::vector<ListRow> rows, const ListRow& extra) {
    rows.push_back(extra);
    std::sort(rows.begin(), rows.end(), [](const ListRow& a, const ListRow& b) { return a.name < b.name; });
    return rows;
}

} // namespace

// Each case puts a list into a state with `before`, refills it inside refreshAfterMaster and
// compares the text and key it then shows. After the table come refills outside a master's refresh
// and a refill set off by another list.
TEST(ListFill, AListFilledAgainKeepsWhatItShowsAndShowsTheRowAMasterAddedForIt) {
    QWidget window;
    // Stands for the list that asked for the master when that is not the list being refilled.
    QComboBox* other = pickOnlyList(&window, "cboOther");
    const ListRow bose = row("Dr Bose", 4);
    enum Asked { Nobody, ThisList, AnotherList };
    const struct {
        const char* label;
        bool typed;                               // a list that takes typing
        std::function<void(QComboBox*)> before;   // what the list shows before the refill
        std::vector<ListRow> rows;                // the rows the refill reads
        ListStart start;
        Asked asked;                              // the list a master added Dr Bose for
        const char* shown;
        // An invalid QVariant means no key: nothing is chosen, or the entry is text without a key.
        QVariant key;
    } cases[] = {
        {"filled the first time", false, [](QComboBox*) {}, kDoctors, ListStart::First, Nobody, "Dr Arora", 1},
        {"filled the first time, none taken", false, [](QComboBox*) {}, kDoctors, ListStart::None, Nobody, "", {}},
        {"the doctor a reopened visit holds", false, [](QComboBox* l) { fillList(l, kDoctors); l->setCurrentIndex(1); }, kDoctors,
         ListStart::First, Nobody, "Dr Rao", 2},
        {"renamed in the master meanwhile", false, [](QComboBox* l) { fillList(l, kDoctors); l->setCurrentIndex(1); },
         {row("Dr Arora", 1), row("Dr Rao K", 2), row("Dr Sen", 3)}, ListStart::First, Nobody, "Dr Rao K", 2},
        {"a row another desk added", false, [](QComboBox* l) { fillList(l, kDoctors); l->setCurrentIndex(1); }, with(kDoctors, bose),
         ListStart::First, Nobody, "Dr Rao", 2},
        {"the row the master added for this list", false, [](QComboBox* l) { fillList(l, kDoctors); l->setCurrentIndex(1); },
         with(kDoctors, bose), ListStart::First, ThisList, "Dr Bose", 4},
        {"the row the master added for another list", false, [](QComboBox* l) { fillList(l, kDoctors); l->setCurrentIndex(1); },
         with(kDoctors, bose), ListStart::First, AnotherList, "Dr Rao", 2},
        // Another desk deleted it while the master stood open: kept with its key, so a save refuses
        // that row rather than taking a namesake another desk made.
        {"its entry gone from the rows", false, [](QComboBox* l) { fillList(l, kDoctors); l->setCurrentIndex(1); },
         {row("Dr Arora", 1), row("Dr Sen", 3)}, ListStart::First, Nobody, "Dr Rao", 2},
        {"renamed meanwhile in a list of texts", false,
         [](QComboBox* l) {
             // Rows of text carry no key, so a rename cannot be followed: SBI is not among HDFC
             // and SBI Main and stays as it was shown, whereas Dr Rao, found by key 2, took the
             // new name.
             fillList(l, QStringList{QStringLiteral("HDFC"), QStringLiteral("SBI")});
             l->setCurrentIndex(1);
         },
         {{QStringLiteral("HDFC")}, {QStringLiteral("SBI Main")}}, ListStart::First, Nobody, "SBI", {}},
        {"a stored name the rows never offered", false,
         [](QComboBox* l) {
             // Dr Old is in none of the rows, so it stands in the list as an entry without a key,
             // and the refill must carry that entry over.
             fillList(l, kDoctors);
             selectOrAdd(l, QStringLiteral("Dr Old"));
         },
         kDoctors, ListStart::First, Nobody, "Dr Old", {}},
        {"showing none of its entries", false, [](QComboBox* l) { fillList(l, kDoctors, ListStart::None); }, kDoctors, ListStart::First, Nobody, "", {}},
        {"a list of texts", false,
         [](QComboBox* l) {
             // SBI stands at index 1 before the refill and at index 2 once Axis comes in front, so
             // it must be found again by its text.
             fillList(l, QStringList{QStringLiteral("HDFC"), QStringLiteral("SBI")});
             l->setCurrentIndex(1);
         },
         {{QStringLiteral("Axis")}, {QStringLiteral("HDFC")}, {QStringLiteral("SBI")}}, ListStart::First, Nobody, "SBI", {}},
        {"text typed into a typed list", true, [](QComboBox* l) { l->setEditText(QStringLiteral("dental")); }, kDoctors, ListStart::None, Nobody, "dental", {}},
        {"an entry's name typed", true, [](QComboBox* l) { l->setEditText(QStringLiteral("Dr Sen")); }, kDoctors, ListStart::None, Nobody,
         "Dr Sen", 3},
        {"a typed list left empty", true, [](QComboBox* l) { fillList(l, kDoctors, ListStart::None); }, kDoctors, ListStart::First, Nobody,
         "Dr Arora", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The list is made anew for the case, so the first-time cases start without entries or an
        // earlier choice.
        QComboBox* list = c.typed ? typedList(&window, "cboDoctorName") : pickOnlyList(&window, "cboDoctorName");
        // Runs outside the refresh, so its fills are ordinary ones that no master asked for.
        c.before(list);
        // Null when no list asked, and the added row is then passed empty as well. For
        // AnotherList, Dr Bose is passed with `other` as the asker, so the list being refilled
        // must not jump to it.
        const QObject* asking = c.asked == ThisList ? list : c.asked == AnotherList ? other : nullptr;
        refreshAfterMaster(asking, asking ? bose : ListRow{}, [&] { fillList(list, c.rows, c.start); });
        EXPECT_EQ(list->currentText(), QLatin1String(c.shown));
        EXPECT_EQ(list->currentData(), c.key);
        // The window lives through the whole loop and would otherwise keep this list next to later
        // ones of the same name.
        delete list;
    }
    // Outside a master's refresh, and in a list another list's change refills during one, an entry the
    // rows no longer hold (another bank's cheque books) gives way to the first.
    {
        QComboBox* bank = pickOnlyList(&window, "cboBank");
        QComboBox* books = pickOnlyList(&window, "cboChqBookName");
        // The names depend on the bank: Dr Sen gives Dr Sen 1 and Dr Sen 2, so two banks share no
        // entry, and the rows have no key to match by.
        const auto booksOf = [](const QString& b) { return std::vector<ListRow>{{b + QStringLiteral(" 1")}, {b + QStringLiteral(" 2")}}; };
        fillList(bank, kDoctors);
        fillList(books, booksOf(QStringLiteral("Dr Arora")));
        books->setCurrentIndex(1);
        // Dr Arora 2 is not among the new rows. This is an ordinary fill and not a master's
        // refresh, so the entry is not kept and the list goes to its first row, Dr Sen 1.
        fillList(books, booksOf(QStringLiteral("Dr Sen")));
        EXPECT_EQ(books->currentText(), QStringLiteral("Dr Sen 1"));
        // Connected after the first fills, so it is the refresh below that sets it off: the bank
        // goes from Dr Arora to Dr Bose, and the books are refilled while that refresh is still
        // running.
        QObject::connect(bank, &QComboBox::currentTextChanged, books, [&] { fillList(books, booksOf(bank->currentText())); });
        refreshAfterMaster(bank, bose, [&] { fillList(bank, with(kDoctors, bose)); });
        EXPECT_EQ(bank->currentText(), QStringLiteral("Dr Bose"));
        EXPECT_EQ(books->currentText(), QStringLiteral("Dr Bose 1"));
        delete bank;
        delete books;
    }
    // The asking ends with its refresh: the next refill of the list keeps what it shows.
    QComboBox* list = pickOnlyList(&window, "cboDoctorName");
    fillList(list, kDoctors);
    list->setCurrentIndex(2);
    // The refill does nothing, so Dr Bose is asked for but never shown. The fill that follows
    // contains Dr Bose and must still keep Dr Sen, which moves from index 2 to 3.
    refreshAfterMaster(list, bose, [] {});
    fillList(list, with(kDoctors, bose));
    EXPECT_EQ(list->currentText(), QStringLiteral("Dr Sen"));
}

TEST(ListFill, AListTellsOfAChangeOnlyWhenWhatItShowsChanged) {
    QWidget window;
    QComboBox* list = pickOnlyList(&window, "cboDoctorName");
    fillList(list, kDoctors);
    list->setCurrentIndex(1);
    // Both spies are attached after the first fill and choice, so the counts cover the refills
    // alone.
    QSignalSpy index(list, &QComboBox::currentIndexChanged);
    QSignalSpy text(list, &QComboBox::currentTextChanged);
    fillList(list, with(kDoctors, row("Dr Bose", 4)));  // Dr Rao moves down a place: the same entry
    EXPECT_EQ(index.count(), 1);
    EXPECT_EQ(text.count(), 0);
    // With the same rows again Dr Rao stays at index 2, so neither signal may come.
    fillList(list, with(kDoctors, row("Dr Bose", 4)));
    EXPECT_EQ(index.count(), 1);
    EXPECT_EQ(text.count(), 0);
    // Key 2 is back at index 1 under a new name, so place and text both change and each signal
    // comes once.
    fillList(list, {row("Dr Arora", 1), row("Dr Rao K", 2)});
    EXPECT_EQ(index.count(), 2);
    EXPECT_EQ(text.count(), 1);
    EXPECT_EQ(text.last().at(0).toString(), QStringLiteral("Dr Rao K"));
}

namespace {

// An entry window of every kind of control, loaded as a saved row shows it.
struct HeldWindow : QWidget {
    HeldWindow() {
        // The layout comes first because add() puts its control into layout(), which is null until
        // then.
        auto* l = new QVBoxLayout(this);
        name = add<QLineEdit>("txtName");
        date = add<QLineEdit>("txtDate");
        picker = add<QDateEdit>("dtpDate");
        // 5 June falls in this range once, in 2025, which is the date the case that types 5-6 has
        // to arrive at.
        picker->setDateRange(QDate(2025, 4, 1), QDate(2026, 3, 31));
        picker->setDate(QDate(2025, 6, 5));
        typedDateBox(date, picker);
        number = add<QLineEdit>("txtVchNo");
        total = add<QLineEdit>("txtTotal");
        // Read-only sets this box apart from the typed ones: the case that writes 550.00 into it
        // must not count as typing.
        total->setReadOnly(true);
        doctor = pickOnlyList(this, "cboDoctorName");
        fillList(doctor, kDoctors);
        // The list did not come from add(), so it goes into the layout by hand.
        l->addWidget(doctor);
        remarks = typedList(this, "cboRemarks", {QStringLiteral("Review in a week")});
        l->addWidget(remarks);
        paid = add<QCheckBox>("chkPaid");
        notes = add<QPlainTextEdit>("txtNotes");
        lines = add<EditGrid>("Lvw1");
        lines->AddColumn(QStringLiteral("Item"));
        // Lines in this grid count as part of the entry. The tree below gets no such call, and a
        // row added to it must not count.
        entryLines(lines);
        saved = add<QTreeWidget>("Lv1");  // the day's saved rows, no part of the entry
        // This box is hidden itself, while txtEntryFocus sits in a hidden frame; a change in
        // either must not count as typing. The test never shows the window, so isVisible() is
        // false for the other controls too and cannot tell them apart.
        id = add<QLineEdit>("txtVoucherID");
        id->hide();
        auto* hiddenFrame = add<QFrame>("fraHidden");
        tag = new QLineEdit(hiddenFrame);
        tag->setObjectName(QStringLiteral("txtEntryFocus"));
        hiddenFrame->hide();
        // As loaded: the saved row's values.
        name->setText(QStringLiteral("Meena Rao"));
        date->setText(QStringLiteral("05-06-2025"));
        number->setText(QStringLiteral("7"));
        doctor->setCurrentIndex(1);
        lines->setCellText(lines->AddItem(), 0, QStringLiteral("Dressing"));
        // Has to come last: it fixes the state that holdsTyping compares with, so a value set
        // after it could count as typed.
        shownAsLoaded(this);
    }
    template <class W>
    W* add(const char* objectName) {
        auto* w = new W(this);
        w->setObjectName(QLatin1String(objectName));
        layout()->addWidget(w);
        return w;
    }
    // The controls belong to the window as child widgets and go with it; these pointers own
    // nothing.
    QLineEdit *name, *date, *number, *total, *id, *tag;
    QDateEdit* picker;
    QComboBox *doctor, *remarks;
    QCheckBox* paid;
    QPlainTextEdit* notes;
    EditGrid* lines;
    QTreeWidget* saved;
};

} // namespace

// Each case starts from a freshly loaded window, does one thing to it and states whether that
// counts as typing.
TEST(HeldTyping, AWindowHoldsTypingWhenWhatItShowsDiffersFromWhatItLoaded) {
    // Shared by the two cases that propose a number. Their lambdas hold a reference to it, so it
    // is declared before them and outlives the windows.
    NumberProposal proposal;
    const struct {
        const char* label;
        std::function<void(HeldWindow&)> act;
        bool typing;
    } cases[] = {
        {"nothing done", [](HeldWindow&) {}, false},
        {"a name typed and put in capitals by Enter",
         [](HeldWindow& w) {
             w.name->clear();
             QTest::keyClicks(w.name, QStringLiteral("meena kumari"));
             w.name->setText(properCase(w.name->text()));  // as the screen writes it back
             // setText() clears the box's modified mark, so the mark says untouched although the
             // name is no longer Meena Rao; only a comparison of the texts can tell. A failed
             // ASSERT here leaves just this lambda, not the test.
             ASSERT_FALSE(w.name->isModified());
         },
         true},
        {"a date corrected and taken by Enter",
         [](HeldWindow& w) {
             // Selecting the text first makes the keys replace 05-06-2025 instead of adding to it.
             w.date->selectAll();
             QTest::keyClicks(w.date, QStringLiteral("07-06-2025"));
             ASSERT_TRUE(completeDateBox(w.date));
             // Completing the date leaves the mark clear as well, yet 07-06-2025 differs from the
             // loaded 05-06-2025.
             ASSERT_FALSE(w.date->isModified());
         },
         true},
        {"a date typed back as it was loaded",
         [](HeldWindow& w) {
             w.date->selectAll();
             // 5-6 is completed to 05-06-2025, the loaded text, so nothing is held in spite of the
             // keys pressed.
             QTest::keyClicks(w.date, QStringLiteral("5-6"));
             ASSERT_TRUE(completeDateBox(w.date));
         },
         false},
        {"another doctor picked", [](HeldWindow& w) { w.doctor->setCurrentIndex(2); }, true},
        {"a remark typed", [](HeldWindow& w) { QTest::keyClicks(w.remarks->lineEdit(), QStringLiteral("dental")); }, true},
        {"a tick", [](HeldWindow& w) { w.paid->setChecked(true); }, true},
        {"a note", [](HeldWindow& w) { QTest::keyClicks(w.notes, QStringLiteral("diabetic")); }, true},
        {"a line entered", [](HeldWindow& w) { w.lines->setCellText(w.lines->AddItem(), 0, QStringLiteral("Lab Test")); }, true},
        {"a line taken out", [](HeldWindow& w) { w.lines->Clear(); }, true},
        {"the day's list filled again", [](HeldWindow& w) { new QTreeWidgetItem(w.saved, {QStringLiteral("8")}); }, false},
        {"a hidden id set", [](HeldWindow& w) { w.id->setText(QStringLiteral("41")); }, false},
        {"a caller tag written", [](HeldWindow& w) { w.tag->setText(QStringLiteral("OPD")); }, false},
        {"a total worked out", [](HeldWindow& w) { w.total->setText(QStringLiteral("550.00")); }, false},
        {"the list refilled under its entry", [](HeldWindow& w) { fillList(w.doctor, with(kDoctors, row("Dr Bose", 4))); }, false},
        {"the number the screen proposed", [&](HeldWindow& w) { proposal.propose(w.number, 8); }, false},
        {"a number typed over the proposal",
         [&](HeldWindow& w) {
             // The box goes from the loaded 7 to the proposed 8, which alone does not count as
             // typing. The 12 typed over it does, so the answer depends on the proposed number as
             // well as the loaded one.
             proposal.propose(w.number, 8);
             w.number->selectAll();
             QTest::keyClicks(w.number, QStringLiteral("12"));
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        HeldWindow w;
        // A window just loaded must hold nothing, or a case that expects typing could pass without
        // its action.
        ASSERT_FALSE(holdsTyping(&w));
        c.act(w);
        EXPECT_EQ(holdsTyping(&w), c.typing);
        // What the window shows now is what it holds as loaded, once it says so.
        shownAsLoaded(&w);
        EXPECT_FALSE(holdsTyping(&w));
    }
}
