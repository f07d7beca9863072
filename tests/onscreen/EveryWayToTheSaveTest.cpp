// The same entry typed two ways on the real platform, along the Enter order and by Tab alone: each
// way stores the same document, is refused the same duplicate, and leaves the same books. A list
// chosen in by its first letters keeps the entry chosen whatever key leaves it.
#include "OnScreenFixture.h"
#include "QuickReceiptWindow.h"

#include "accounts/frmBankEntry.h"
#include "accounts/frmQuickPayment.h"
#include "opd/OpdVisit.h"
#include "opd/frmOPD.h"
#include "../opd/OpdFixture.h"

#include "platform/Dates.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <functional>

using namespace vantrel;

namespace {

enum class Way { Enter, Tab };

std::string wayName(const ::testing::TestParamInfo<Way>& way) {
    switch (way.param) {
    case Way::Enter: return "ByEnter";
    case Way::Tab: return "ByTab";
    }
    return {};
}

// One box of an entry: what the desk types there (nullptr: what it shows stays), and for a list
// that drops, the entry shown once it is left.
struct Step {
    const char* box;
    const char* typed;
    const char* entry = nullptr;
};

class EveryWayToTheSaveTest : public OnScreenFixture, public ::testing::WithParamInterface<Way> {
protected:
    // Puts the focus into `box` the test's way (Enter: the Enter before put it there already).
    bool reach(RealWindow& win, QWidget* screen, const Step& s) {
        auto* box = child(screen, s.box);
        if (!box) return false;
        if (GetParam() == Way::Tab)
            for (int i = 0; i < 40 && focusedName(screen) != QLatin1String(s.box); ++i) win.key(Qt::Key_Tab);
        return waitForFocusIn(screen, QLatin1String(s.box), 1500);
    }

    // Types or picks what the step says in the focused box.
    void fillIn(RealWindow& win, QWidget* screen, const Step& s) {
        auto* list = child<QComboBox>(screen, s.box);
        const bool drops = list && s.entry;
        if (drops) QTest::qWaitFor([list] { return listOpen(list); }, 2000);
        if (!s.typed) return;
        if (!list) win.key(Qt::Key_A, Qt::ControlModifier);
        win.type(QLatin1String(s.typed));
    }

    // Fills the entry and saves it the test's way, the boxes that come answered by Enter. Stops at
    // the first refusal. Returns what went wrong with the walk.
    QStringList fillAndSave(RealWindow& win, QWidget* screen, const std::vector<Step>& steps, BoxesByKeys& boxes) {
        for (const Step& s : steps) {
            if (!reach(win, screen, s)) return {QStringLiteral("%1 not reached; the focus is in %2").arg(QLatin1String(s.box), focusedName(screen))};
            fillIn(win, screen, s);
            if (GetParam() == Way::Enter) win.key(Qt::Key_Return);
            RealWindow::settle(80);
            if (!boxes.seen.isEmpty()) return {};  // refused on the way
        }
        // Each list left shows the entry chosen in it, however it was left.
        for (const Step& s : steps)
            if (QComboBox* l = list(screen, s); l && l->currentText() != QLatin1String(s.entry))
                return {QStringLiteral("%1 shows %2").arg(QLatin1String(s.box), l->currentText())};
        if (GetParam() == Way::Enter) {
            win.key(Qt::Key_Return);
        } else {
            for (int i = 0; i < 40 && focusedName(screen) != QLatin1String("cmdSave"); ++i) win.key(Qt::Key_Tab);
            win.key(Qt::Key_Space);
        }
        boxes.waitFor(1);
        return {};
    }

    // Fills the entry the test's way and leaves the focus in its last box, unsaved.
    QStringList fillAndSaveless(RealWindow& win, QWidget* screen, const std::vector<Step>& steps, BoxesByKeys& boxes) {
        for (const Step& s : steps) {
            if (!reach(win, screen, s)) return {QStringLiteral("%1 not reached; the focus is in %2").arg(QLatin1String(s.box), focusedName(screen))};
            fillIn(win, screen, s);
            if (GetParam() == Way::Enter) win.key(Qt::Key_Return);
            RealWindow::settle(80);
            if (!boxes.seen.isEmpty()) return {boxes.texts()};
        }
        return {};
    }

    // The list a step chooses in, once its box is left (none for a box).
    static QComboBox* list(QWidget* screen, const Step& s) { return s.entry ? child<QComboBox>(screen, s.box) : nullptr; }

    static QByteArray dayAndMonth(int day) { return QStringLiteral("%1-%2").arg(day).arg(QDate::currentDate().month()).toLatin1(); }
};

TEST_P(EveryWayToTheSaveTest, AChequeIssuedStoresTheSameAndItsNumberIsRefusedASecondTime) {
    ASSERT_REAL_PLATFORM();
    const QByteArray fifth = dayAndMonth(5);
    const std::vector<Step> steps{{"txtDate", fifth.constData()},
                                  {"cboAccountName1", "ci", "City Bank"},
                                  {"cboEntryType", nullptr, "Cheque Issued"},
                                  {"cboAccountName", "rent", "Rent"},
                                  {"txtAmount", "3000"},
                                  {"cboChqBookName", nullptr, "N.A."},
                                  {"txtChequeNo", "778899"},
                                  {"txtChequeDt", nullptr},
                                  {"cboShortNarration", "rent paid"}};
    auto* w = Screens::get<frmBankEntry>(false);
    RealWindow win(w);
    ASSERT_TRUE(win.active());
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtDate")));
    {
        BoxesByKeys boxes;
        EXPECT_EQ(fillAndSave(win, w, steps, boxes), QStringList());
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Chq Issd Entry Saved")});
    }
    EXPECT_EQ(text(QStringLiteral("SELECT EntryDate || '|' || AccountName || '|' || PartyName || '|' || ChequeNo || '|' || TotalAmount"
                                  " || '|' || LongNarration FROM Voucher WHERE TransactionType = 'Chq Issd'")),
              isoDate(thisMonths(5)) + QStringLiteral("|City Bank|Rent|778899|3000.0|rent paid"));
    // The same number again: refused, whichever key left its box.
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtDate")));
    {
        BoxesByKeys boxes;
        EXPECT_EQ(fillAndSave(win, w, steps, boxes), QStringList());
        ASSERT_EQ(boxes.seen.size(), 1) << boxes.texts().join('|').toStdString();
        EXPECT_TRUE(boxes.texts().first().startsWith(QStringLiteral("Cheque No. 778899 has been already punched"))) << boxes.texts().first().toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Chq Issd'")), 1);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT SUM(Amount1) FROM Ledger WHERE AccountID = ? AND TranType = 'Chq Issd'"), {bank}), -3000);
    expectBooksBalanced(db());
}

TEST_P(EveryWayToTheSaveTest, AQuickReceiptStoresTheSameAndItsNumberIsRefusedASecondTime) {
    ASSERT_REAL_PLATFORM();
    auto* w = quickReceiptWindow();
    RealWindow win(w);
    ASSERT_TRUE(win.active());
    const auto steps = [](const char* number) {
        return std::vector<Step>{{"txtDate", "5"},
                                 {"cboAccountName1", "ci", "City Bank"},
                                 {"txtVchNo", number},
                                 {"txtAccountName", "ravi traders"},
                                 {"txtChequeNo", "445566"},
                                 {"txtChequeDt", "04-12-2025"},
                                 {"cboBankName", "state bank"},
                                 {"txtAmount", "2500"},
                                 {"txtDiscountAmount", nullptr},
                                 {"cboShortNarration", "by cheque"}};
    };
    child(w, "txtDate")->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtDate")));
    {
        BoxesByKeys boxes;
        EXPECT_EQ(fillAndSave(win, w, steps(nullptr), boxes), QStringList());
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Quick Receipt Entry Saved")});
    }
    EXPECT_EQ(text(QStringLiteral("SELECT EntryDate || '|' || VchNo || '|' || AccountName || '|' || ChequeNo || '|' || BankName || '|' ||"
                                  " TotalAmount FROM Voucher WHERE TransactionType = 'Quick Receipt'")),
              isoDate(thisMonths(5)) + QStringLiteral("|1|City Bank|445566|state bank|2500.0"));
    // Receipt No. 1 typed again: refused, whichever key left its box.
    child(w, "txtDate")->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtDate")));
    {
        BoxesByKeys boxes;
        EXPECT_EQ(fillAndSave(win, w, steps("1"), boxes), QStringList());
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Reciept No. Already Exits")});
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Voucher WHERE TransactionType = 'Quick Receipt'")), 1);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("SELECT SUM(Amount1) FROM Ledger WHERE AccountID = ? AND TranType = 'Quick Receipt'"), {bank}), 2500);
    expectBooksBalanced(db());
}

INSTANTIATE_TEST_SUITE_P(Ways, EveryWayToTheSaveTest, ::testing::Values(Way::Enter, Way::Tab), wayName);

} // namespace

namespace {

class LookedAtTest : public OnScreenFixture {
protected:
    // Tab round the whole window, every box of it left once or more.
    static void tabRound(RealWindow& win, int presses) {
        for (int i = 0; i < presses; ++i) win.key(Qt::Key_Tab);
    }
};

// A reopened visit whose series is priced anew since, and whose patient has no birth date, opened
// after one that has: moving through it changes no figure, asks nothing, and Update stores the
// visit as it was.
TEST_F(LookedAtTest, AReopenedVisitTabbedThroughKeepsItsFeeAgeAndMissingBirthDate) {
    ASSERT_REAL_PLATFORM();
    const auto save = [this](const QString& patient, const QString& fee, const QDate& dob) {
        OpdVisit v = visitAsADeskFillsIt(patient, fee);
        v.date = thisMonths(5);
        v.dob = dob;
        return saveOpdVisit(db(), v, {QStringLiteral("admin"), QStringLiteral("1"), SuperUserPosition}).voucherId;
    };
    const qint64 meena = save(QStringLiteral("Meena"), QStringLiteral("300"), QDate(1990, 5, 1));
    const qint64 ravi = save(QStringLiteral("Ravi"), QStringLiteral("300"), QDate());
    ASSERT_FALSE(loadOpdVisit(db(), ravi)->dob.isValid());
    // The series is priced at 100 now, the visits at 300.
    auto* w = Screens::get<frmOPD>(false);
    RealWindow win(w);
    ASSERT_TRUE(win.active());
    w->LoadOpdEntryForEdit(meena);
    w->LoadOpdEntryForEdit(ravi);
    ASSERT_EQ(child<QLineEdit>(w, "txtAmount")->text().toDouble(), 300);
    BoxesByKeys boxes;
    tabRound(win, 70);
    EXPECT_EQ(boxes.texts(), QStringList());
    EXPECT_EQ(child<QLineEdit>(w, "txtAmount")->text().toDouble(), 300);
    EXPECT_EQ(child<QLineEdit>(w, "txtAge")->text(), QStringLiteral("34"));
    EXPECT_FALSE(holdsTyping(w)) << "a visit only looked at holds typing";
    QTest::mouseClick(child(w, "cmdSave"), Qt::LeftButton);
    boxes.waitFor(1);
    const auto stored = loadOpdVisit(db(), ravi);
    ASSERT_TRUE(stored);
    EXPECT_DOUBLE_EQ(Val(stored->fee), 300);
    EXPECT_EQ(stored->age, QStringLiteral("34"));
    EXPECT_FALSE(stored->dob.isValid()) << stored->dob.toString(Qt::ISODate).toStdString();
    expectBooksBalanced(db());
}

} // namespace

namespace {

// Whichever key filled the cheque, going back up into the kind and saving from there, by its access
// key or a click, keeps the party chosen: refilling the party list on leaving the kind chooses none.
TEST_P(EveryWayToTheSaveTest, AChequeSavedFromTheKindBoxKeepsItsParty) {
    ASSERT_REAL_PLATFORM();
    const QByteArray fifth = dayAndMonth(5);
    const auto steps = [&fifth](const char* number) {
        return std::vector<Step>{{"txtDate", fifth.constData()},
                                 {"cboAccountName1", "ci", "City Bank"},
                                 {"cboEntryType", nullptr, "Cheque Issued"},
                                 {"cboAccountName", "rent", "Rent"},
                                 {"txtAmount", "3000"},
                                 {"cboChqBookName", nullptr, "N.A."},
                                 {"txtChequeNo", number},
                                 {"txtChequeDt", nullptr},
                                 {"cboShortNarration", "rent paid"}};
    };
    auto* w = Screens::get<frmBankEntry>(false);
    RealWindow win(w);
    ASSERT_TRUE(win.active());
    const auto saveFromTheKind = [&](const char* number, const std::function<void()>& save) {
        ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtDate")));
        BoxesByKeys boxes;
        std::vector<Step> all = steps(number);
        all.pop_back();  // the narration is typed, then the walk goes back
        EXPECT_EQ(fillAndSaveless(win, w, all, boxes), QStringList());
        for (int i = 0; i < 12 && focusedName(w) != QLatin1String("cboEntryType"); ++i) win.key(Qt::Key_Backtab);
        ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("cboEntryType"), 1500));
        RealWindow::settle(80);
        save();
        boxes.waitFor(1);
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Chq Issd Entry Saved")});
    };
    saveFromTheKind("778801", [&] { win.key(Qt::Key_S, Qt::AltModifier); });
    saveFromTheKind("778802", [&] { QTest::mouseClick(child(w, "cmdSave"), Qt::LeftButton); });
    EXPECT_EQ(text(QStringLiteral("SELECT GROUP_CONCAT(PartyName || ':' || ChequeNo || ':' || TotalAmount, '|') FROM"
                                  " (SELECT * FROM Voucher WHERE TransactionType = 'Chq Issd' ORDER BY VoucherID)")),
              QStringLiteral("Rent:778801:3000.0|Rent:778802:3000.0"));
    expectBooksBalanced(db());
}

} // namespace

namespace {

// A cheque reopened and only looked at (Tab round every box) is stored as it was by Update, its own
// number no duplicate, and closes by Escape without asking.
TEST_P(EveryWayToTheSaveTest, AReopenedChequeOnlyLookedAtKeepsItsNumberAndAsksNothing) {
    ASSERT_REAL_PLATFORM();
    const QByteArray fifth = dayAndMonth(5);
    auto* bankWin = Screens::get<frmBankEntry>(false);
    {
        RealWindow win(bankWin);
        ASSERT_TRUE(win.active());
        ASSERT_TRUE(waitForFocusIn(bankWin, QStringLiteral("txtDate")));
        BoxesByKeys boxes;
        EXPECT_EQ(fillAndSave(win, bankWin,
                              {{"txtDate", fifth.constData()},
                               {"cboAccountName1", "ci", "City Bank"},
                               {"cboEntryType", nullptr, "Cheque Issued"},
                               {"cboAccountName", "rent", "Rent"},
                               {"txtAmount", "3000"},
                               {"cboChqBookName", nullptr, "N.A."},
                               {"txtChequeNo", "778899"},
                               {"txtChequeDt", nullptr},
                               {"cboShortNarration", "rent paid"}},
                              boxes),
                  QStringList());
        ASSERT_EQ(boxes.texts(), QStringList{QStringLiteral("Chq Issd Entry Saved")});
    }
    const QString stored = QStringLiteral("SELECT EntryDate || '|' || PartyName || '|' || ChequeNo || '|' || TotalAmount || '|' || LongNarration"
                                          " FROM Voucher WHERE TransactionType = 'Chq Issd'");
    const QString before = text(stored);
    const qint64 id = count(QStringLiteral("SELECT VoucherID FROM Voucher WHERE TransactionType = 'Chq Issd'"));
    bankWin->LoadBankEntryForEdit(id);
    {
        RealWindow win(bankWin);
        ASSERT_TRUE(win.active());
        BoxesByKeys boxes;
        for (int i = 0; i < 30; ++i) win.key(Qt::Key_Tab);
        RealWindow::settle(80);
        QTest::mouseClick(child(bankWin, "cmdSave"), Qt::LeftButton);
        boxes.waitFor(1);
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Chq Issd Entry Saved")});
    }
    EXPECT_EQ(text(stored), before);
    bankWin->LoadBankEntryForEdit(id);
    {
        RealWindow win(bankWin);
        ASSERT_TRUE(win.active());
        BoxesByKeys boxes;
        for (int i = 0; i < 30; ++i) win.key(Qt::Key_Tab);
        win.key(Qt::Key_Escape);
        RealWindow::settle(150);
        EXPECT_EQ(boxes.texts(), QStringList());
    }
    expectBooksBalanced(db());
}

} // namespace

namespace {

class ListLeftTest : public OnScreenFixture {};

// A dropped list left by Tab with letters that match none of its entries keeps the entry it showed;
// Escape in a dropped list takes nothing the desk moved to.
TEST_F(ListLeftTest, UnmatchedLettersThenTabOrEscapeTakeNoEntry) {
    ASSERT_REAL_PLATFORM();
    auto* w = Screens::get<frmBankEntry>(false);
    RealWindow win(w);
    ASSERT_TRUE(win.active());
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtDate")));
    BoxesByKeys boxes;
    win.key(Qt::Key_A, Qt::ControlModifier);
    win.type(QStringLiteral("%1-%2").arg(5).arg(QDate::currentDate().month()));
    win.key(Qt::Key_Tab);
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("cboAccountName1"), 1500)) << focusedName(w).toStdString();
    auto* bankBox = child<QComboBox>(w, "cboAccountName1");
    ASSERT_TRUE(QTest::qWaitFor([bankBox] { return listOpen(bankBox); }, 2000));
    const QString bankBefore = bankBox->currentText();
    win.type(QStringLiteral("zzq"));
    win.key(Qt::Key_Tab);
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("cboEntryType"), 1500)) << focusedName(w).toStdString();
    EXPECT_EQ(bankBox->currentText(), bankBefore);
    auto* kind = child<QComboBox>(w, "cboEntryType");
    ASSERT_TRUE(QTest::qWaitFor([kind] { return listOpen(kind); }, 2000));
    QStringList kinds;
    QObject::connect(kind, &QComboBox::currentTextChanged, kind, [&kinds](const QString& t) { kinds << t; });
    win.key(Qt::Key_Down);
    win.key(Qt::Key_Escape);  // closes the window too
    RealWindow::settle(150);
    EXPECT_EQ(kinds, QStringList());
    EXPECT_EQ(boxes.texts(), QStringList());
}

} // namespace

namespace {

class ByMouseTest : public OnScreenFixture {
protected:
    // A click into the list, then on its entry in the list dropped.
    static QString pick(QWidget* screen, const char* box, const QString& entry) {
        auto* list = child<QComboBox>(screen, box);
        if (!list) return QStringLiteral("no %1").arg(QLatin1String(box));
        QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(list->width() / 3, list->height() / 2));
        if (!QTest::qWaitFor([list] { return listOpen(list); }, 1500))
            return QStringLiteral("%1 did not drop (%2 entries, focus in %3)").arg(QLatin1String(box)).arg(list->count()).arg(focusedName(screen));
        // The list takes no click on its entry sooner after dropping than a double click would.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        const int row = list->findText(entry);
        if (row < 0) return QStringLiteral("%1 lists no %2").arg(QLatin1String(box), entry);
        QAbstractItemView* view = list->view();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, list->modelColumn())).center());
        RealWindow::settle(80);
        return list->currentText() == entry ? QString() : QStringLiteral("%1 shows %2").arg(QLatin1String(box), list->currentText());
    }
    // A click into the box, then what is typed over its text.
    static void typeIn(RealWindow& win, QWidget* screen, const char* box, const QString& text) {
        QWidget* w = child(screen, box);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 3, w->height() / 2));
        RealWindow::settle(60);
        win.key(Qt::Key_A, Qt::ControlModifier);
        win.type(text);
    }
};

// A cheque made with the mouse for every choice and every move: the party list is filled when a click
// leaves the kind, even one on the party while the kind's list stands dropped, and the same cheque is
// stored as by Enter or Tab.
TEST_F(ByMouseTest, AChequeIssuedByClicksStoresTheSameEntry) {
    ASSERT_REAL_PLATFORM();
    auto* w = Screens::get<frmBankEntry>(false);
    RealWindow win(w);
    ASSERT_TRUE(win.active());
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtDate")));
    BoxesByKeys boxes;
    win.key(Qt::Key_A, Qt::ControlModifier);
    win.type(QStringLiteral("%1-%2").arg(5).arg(QDate::currentDate().month()));
    EXPECT_EQ(pick(w, "cboAccountName1", QStringLiteral("City Bank")), QString());
    // The kind it shows kept: its list dropped by a click, then a click straight on the party.
    auto* kind = child<QComboBox>(w, "cboEntryType");
    ASSERT_EQ(kind->currentText(), QStringLiteral("Cheque Issued"));
    QTest::mouseClick(kind, Qt::LeftButton, {}, QPoint(kind->width() / 3, kind->height() / 2));
    ASSERT_TRUE(QTest::qWaitFor([kind] { return listOpen(kind); }, 1500));
    EXPECT_EQ(pick(w, "cboAccountName", QStringLiteral("Rent")), QString());
    typeIn(win, w, "txtAmount", QStringLiteral("3000"));
    typeIn(win, w, "txtChequeNo", QStringLiteral("778899"));
    typeIn(win, w, "cboShortNarration", QStringLiteral("rent paid"));
    ASSERT_EQ(boxes.texts(), QStringList());
    QTest::mouseClick(child(w, "cmdSave"), Qt::LeftButton);
    boxes.waitFor(1);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Chq Issd Entry Saved")});
    EXPECT_EQ(text(QStringLiteral("SELECT EntryDate || '|' || AccountName || '|' || PartyName || '|' || ChequeNo || '|' || TotalAmount"
                                  " || '|' || LongNarration FROM Voucher WHERE TransactionType = 'Chq Issd'")),
              isoDate(thisMonths(5)) + QStringLiteral("|City Bank|Rent|778899|3000.0|rent paid"));
    expectBooksBalanced(db());
}

} // namespace
