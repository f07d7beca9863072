// The same entry made three ways on the real platform, along the Enter order, by Tab alone and by
// mouse clicks alone: each way stores the same document, is refused the same duplicate, and leaves
// the same books. A list chosen in by its first letters keeps the entry chosen whatever key leaves it.
#include "OnScreenFixture.h"
#include "QuickReceiptWindow.h"
#include "WardFixture.h"

#include "accounts/BankEntry.h"
#include "accounts/frmBankEntry.h"
#include "accounts/frmPayment.h"
#include "ipd/frmAdmission.h"
#include "accounts/frmQuickPayment.h"
#include "opd/OpdVisit.h"
#include "opd/frmOPD.h"
#include "opd/frmPatientEntry.h"
#include "opd/ConsultationPrescription.h"
#include "../opd/OpdFixture.h"

#include "platform/Dates.h"
#include "ui/EditGrid.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <functional>
#include <optional>
#include <tuple>

using namespace vantrel;

namespace {

enum class Way { Enter, Tab, Mouse };

std::string wayName(const ::testing::TestParamInfo<Way>& way) {
    switch (way.param) {
    case Way::Enter: return "ByEnter";
    case Way::Tab: return "ByTab";
    case Way::Mouse: return "ByMouse";
    }
    return {};
}

// A click into a list, then on its entry in the list dropped; what went wrong, empty for nothing.
QString pickByClicks(QWidget* screen, const char* box, const QString& entry) {
    auto* list = screen->findChild<QComboBox*>(QLatin1String(box));
    if (!list) return QStringLiteral("no %1").arg(QLatin1String(box));
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(list->width() / 3, list->height() / 2));
    if (!QTest::qWaitFor([list] { return listOpen(list); }, 1500))
        return QStringLiteral("%1 did not drop (%2 entries, focus in %3)").arg(QLatin1String(box)).arg(list->count()).arg(focusedName(screen));
    // The list takes no click on its entry sooner after dropping than a double click would.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    const int row = list->findText(entry);
    if (row < 0) return QStringLiteral("%1 lists no %2").arg(QLatin1String(box), entry);
    // Scrolled to it as the desk's wheel does, then clicked where it shows.
    QAbstractItemView* view = list->view();
    const QModelIndex at = view->model()->index(row, list->modelColumn());
    view->scrollTo(at);
    RealWindow::settle(30);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at).intersected(view->viewport()->rect()).center());
    RealWindow::settle(80);
    return list->currentText() == entry ? QString() : QStringLiteral("%1 shows %2").arg(QLatin1String(box), list->currentText());
}

// A click into a box (the list of one that drops), then what is typed over its text.
void clickAndType(RealWindow& win, QWidget* screen, const char* box, const QString& text) {
    QWidget* w = screen->findChild<QWidget*>(QLatin1String(box));
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 3, w->height() / 2));
    RealWindow::settle(60);
    if (text.isNull()) return;
    win.key(Qt::Key_A, Qt::ControlModifier);
    win.type(text);
}

// One box of an entry: what the desk types there (nullptr: what it shows stays), and for a list
// the entry shown once it is left (a desk with the mouse clicks it in the list dropped). A box that
// shows only once the box before is left is reached by the mouse through `clickedFirst`, the box a
// desk clicks to leave that one.
struct Step {
    const char* box;
    const char* typed;
    const char* entry = nullptr;
    const char* clickedFirst = nullptr;
};

class EveryWayToTheSaveTest : public OnScreenFixture, public ::testing::WithParamInterface<Way> {
protected:
    // Puts the focus into `box` the test's way (Enter: the Enter before put it there already); the
    // mouse also picks a list's entry. What went wrong, empty for nothing.
    QString reach(RealWindow& win, QWidget* screen, const Step& s) {
        auto* box = child(screen, s.box);
        if (!box) return QStringLiteral("no %1").arg(QLatin1String(s.box));
        if (GetParam() == Way::Tab)
            for (int i = 0; i < 40 && focusedName(screen) != QLatin1String(s.box); ++i) win.key(Qt::Key_Tab);
        if (GetParam() == Way::Mouse) {
            if (s.clickedFirst && !box->isVisible()) clickAndType(win, screen, s.clickedFirst, QString());
            if (list(screen, s)) {
                if (const QString wrong = pickByClicks(screen, s.box, QLatin1String(s.entry)); !wrong.isEmpty()) return wrong;
            } else {
                clickAndType(win, screen, s.box, QString());
            }
        }
        return waitForFocusIn(screen, QLatin1String(s.box), 1500)
                   ? QString()
                   : QStringLiteral("%1 not reached; the focus is in %2").arg(QLatin1String(s.box), focusedName(screen));
    }

    // Types what the step says in the focused box (the mouse picked a list's entry already).
    void fillIn(RealWindow& win, QWidget* screen, const Step& s) {
        auto* list = child<QComboBox>(screen, s.box);
        if (GetParam() == Way::Mouse) {
            if (s.typed && !(list && s.entry)) {
                win.key(Qt::Key_A, Qt::ControlModifier);
                win.type(QLatin1String(s.typed));
            }
            return;
        }
        const bool drops = list && s.entry;
        if (drops) QTest::qWaitFor([list] { return listOpen(list); }, 2000);
        if (!s.typed) return;
        if (!list) win.key(Qt::Key_A, Qt::ControlModifier);
        win.type(QLatin1String(s.typed));
    }

    // The steps the test's way walks: the mouse leaves alone the boxes where nothing is typed or chosen.
    std::vector<Step> walked(const std::vector<Step>& steps) const {
        std::vector<Step> out;
        for (const Step& s : steps)
            if (GetParam() != Way::Mouse || s.typed || s.entry) out.push_back(s);
        return out;
    }

    // Fills the entry the test's way, the boxes that come answered by Enter, leaving the focus in its
    // last box. Each list shows the entry chosen in it once left, however it was left. Stops at the
    // first refusal (`boxes` holds it). Returns what went wrong with the walk.
    QStringList fillAndSaveless(RealWindow& win, QWidget* screen, const std::vector<Step>& steps, BoxesByKeys& boxes) {
        const std::vector<Step> walk = walked(steps);
        for (size_t i = 0; i < walk.size(); ++i) {
            const Step& s = walk[i];
            if (const QString wrong = reach(win, screen, s); !wrong.isEmpty()) return {wrong};
            if (QComboBox* l = i > 0 ? list(screen, walk[i - 1]) : nullptr; l && l->currentText() != QLatin1String(walk[i - 1].entry))
                return {QStringLiteral("%1 shows %2").arg(QLatin1String(walk[i - 1].box), l->currentText())};
            fillIn(win, screen, s);
            if (GetParam() == Way::Enter) win.key(Qt::Key_Return);
            RealWindow::settle(80);
            if (!boxes.seen.isEmpty()) return {};  // refused on the way
        }
        return {};
    }

    // The same, then saved the test's way: Enter on Save (the access key where no Enter leads there),
    // Space on Save reached by Tab, a click on it.
    QStringList fillAndSave(RealWindow& win, QWidget* screen, const std::vector<Step>& steps, BoxesByKeys& boxes) {
        if (QStringList wrong = fillAndSaveless(win, screen, steps, boxes); !wrong.isEmpty() || !boxes.seen.isEmpty()) return wrong;
        save(win, screen, boxes);
        return {};
    }

    // Saves the entry filled the test's way.
    void save(RealWindow& win, QWidget* screen, BoxesByKeys& boxes) {
        switch (GetParam()) {
        case Way::Enter:
            if (focusedName(screen) == QLatin1String("cmdSave")) win.key(Qt::Key_Return);
            else win.key(Qt::Key_S, Qt::AltModifier);
            break;
        case Way::Tab:
            for (int i = 0; i < 60 && focusedName(screen) != QLatin1String("cmdSave"); ++i) win.key(Qt::Key_Tab);
            win.key(Qt::Key_Space);
            break;
        case Way::Mouse: QTest::mouseClick(child(screen, "cmdSave"), Qt::LeftButton); break;
        }
        boxes.waitFor(1);
    }

    // The list a step chooses in (none for a box).
    static QComboBox* list(QWidget* screen, const Step& s) { return s.entry ? child<QComboBox>(screen, s.box) : nullptr; }

    static QByteArray dayAndMonth(int day) { return QStringLiteral("%1-%2").arg(day).arg(QDate::currentDate().month()).toLatin1(); }

    // The cheque the cheque tests issue: No. 778899 of City Bank to Rent, on the fifth.
    std::vector<Step> rentCheque() {
        fifth_ = dayAndMonth(5);
        return {{"txtDate", fifth_.constData()},
                {"cboAccountName1", "ci", "City Bank"},
                {"cboEntryType", nullptr, "Cheque Issued"},
                {"cboAccountName", "rent", "Rent"},
                {"txtAmount", "3000"},
                {"cboChqBookName", nullptr, "N.A."},
                {"txtChequeNo", "778899"},
                {"txtChequeDt", nullptr},
                {"cboShortNarration", "rent paid"}};
    }
    QByteArray fifth_;  // the day the steps point at
};

TEST_P(EveryWayToTheSaveTest, AChequeIssuedStoresTheSameAndItsNumberIsRefusedASecondTime) {
    ASSERT_REAL_PLATFORM();
    const std::vector<Step> steps = rentCheque();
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
                                 {"txtChequeNo", "445566", nullptr, "txtAmount"},  // shown once the party is left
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

// A party settled bill by bill: leaving the total, whichever way, opens its bills with the total
// spread over them, oldest first, and the save sets the receipt against them so.
TEST_P(EveryWayToTheSaveTest, AQuickReceiptLeftAtItsTotalIsSetAgainstThePartysBills) {
    ASSERT_REAL_PLATFORM();
    db().exec(QStringLiteral("UPDATE Account SET BillByBill = 'True' WHERE AccountName = 'Ravi Traders'"));
    for (const auto& [id, billNo, date, amount] : {std::tuple{1, "B-3", "2025-04-01", 1000}, std::tuple{2, "B-4", "2025-05-01", 500}})
        db().exec(QStringLiteral("INSERT INTO Ref (RefID, RefNo, OT1, EntryDate, TransactionType, AccountID, AccountName, Method, RefAmount, DC)"
                                 " SELECT ?, ?, ?, ?, 'Sale', AccountID, AccountName, 'New Ref', ?, 'D' FROM Account WHERE AccountName = 'Ravi Traders'"),
                  {id, QString::number(id), QLatin1String(billNo), QLatin1String(date), amount});
    auto* w = quickReceiptWindow();
    RealWindow win(w);
    ASSERT_TRUE(win.active());
    child(w, "txtDate")->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtDate")));
    BoxesByKeys boxes;
    EXPECT_EQ(fillAndSaveless(win, w,
                              {{"txtDate", "5"}, {"cboAccountName1", "cash", "Cash"}, {"txtVchNo", nullptr}, {"txtAccountName", "Ravi Traders"},
                               {"txtAmount", "1200"}},
                              boxes),
              QStringList());
    // The total left: Enter left it already.
    if (GetParam() == Way::Tab) win.key(Qt::Key_Tab);
    if (GetParam() == Way::Mouse) clickAndType(win, w, "txtDiscountAmount", QString());
    auto* bills = child<EditGrid>(w, "LvRef");
    ASSERT_TRUE(QTest::qWaitFor([&] { return child(w, "fraRef")->isVisible(); }, 1500));
    QStringList spread;
    for (int r = 0; r < bills->Rows(); ++r) spread << bills->CellText(r, 2) + QLatin1Char(':') + bills->CellText(r, 6);
    EXPECT_EQ(spread, (QStringList{QStringLiteral("B-3:1000"), QStringLiteral("B-4:200")}));
    // Continue closes the bills as Enter on it, Space on it or a click does.
    QTest::mouseClick(child(w, "cmdContinue"), Qt::LeftButton);
    EXPECT_FALSE(child(w, "fraRef")->isVisible());
    EXPECT_EQ(boxes.texts(), QStringList());
    QTest::mouseClick(child(w, "cmdSave"), Qt::LeftButton);
    boxes.waitFor(1);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Quick Receipt Entry Saved")});
    EXPECT_EQ(text(QStringLiteral("SELECT GROUP_CONCAT(RefNo || ':' || RefAmount, '|') FROM Ref WHERE Method = 'Adjustment'")),
              QStringLiteral("1:1000.0|2:200.0"));
    expectBooksBalanced(db());
}

// Two desks on one company file issue cheque 778899 from one bank: this desk fills it in (nothing
// issued yet, so leaving the number says nothing), the other saves it meanwhile on its own
// connection, and this desk's save is refused in words by the save itself, whichever way it came.
TEST_P(EveryWayToTheSaveTest, AChequeTheOtherDeskIssuedMeanwhileIsRefusedByTheSave) {
    ASSERT_REAL_PLATFORM();
    auto* w = Screens::get<frmBankEntry>(false);
    RealWindow win(w);
    ASSERT_TRUE(win.active());
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtDate")));
    BoxesByKeys boxes;
    EXPECT_EQ(fillAndSaveless(win, w,
                              rentCheque(),
                              boxes),
              QStringList());
    ASSERT_EQ(boxes.texts(), QStringList());
    {
        Database otherDesk = Database::open(db().path(), QStringLiteral("k"));
        BankEntryInput cheque;
        cheque.caption = QStringLiteral("Cheque Issued");
        cheque.date = thisMonths(5);
        cheque.bankName = QStringLiteral("City Bank");
        cheque.partyName = QStringLiteral("Rent");
        cheque.amount = QStringLiteral("1000");
        cheque.chequeNo = QStringLiteral("778899");
        cheque.narration = QStringLiteral("other desk");
        saveBankEntry(otherDesk, cheque, {QStringLiteral("desk 2"), QStringLiteral("1"), {}});
    }
    save(win, w, boxes);
    ASSERT_EQ(boxes.seen.size(), 1) << boxes.texts().join('|').toStdString();
    EXPECT_TRUE(boxes.texts().first().startsWith(QStringLiteral("Cheque No. 778899 has been already punched"))) << boxes.texts().first().toStdString();
    EXPECT_EQ(text(QStringLiteral("SELECT GROUP_CONCAT(ChequeNo || ':' || TotalAmount || ':' || LongNarration, '|') FROM Voucher"
                                  " WHERE TransactionType = 'Chq Issd'")),
              QStringLiteral("778899:1000.0:other desk"));
    expectBooksBalanced(db());
}

// The voucher, the OPD visit and the admission, each typed the test's way: the same document
// stored and the same books, whichever way.
TEST_P(EveryWayToTheSaveTest, EachEntryWindowStoresTheSameDocument) {
    ASSERT_REAL_PLATFORM();
    ward::lay(db());
    const QByteArray fifth = dayAndMonth(5);
    const QString date = isoDate(thisMonths(5));
    struct Entry {
        const char* window;
        std::function<QWidget*()> open;
        std::vector<Step> steps;
        QStringList messages;          // the save's, answered by Enter but for a question of printing
        QString stored;                // what is read back, as one text
        QString expected;
    };
    const Entry entries[] = {
        {"voucher",
         [] {
             auto* w = Screens::get<frmPayment>(false);
             w->setKind(QStringLiteral("Payment"));  // as the menu entry sets it
             return w;
         },
         // The second line as the window proposes it; its narration is only gone through ("").
         {{"txtDate", fifth.constData()}, {"txtVchNo", nullptr}, {"cboDC", "d", "D"}, {"cboAccountName", "rent", "Rent"}, {"txtAmount", "500"},
          {"cboShortNarration", "Cash paid"}, {"cboDC", "c", "C"}, {"cboAccountName", "cash", "Cash"}, {"txtAmount", nullptr},
          {"cboShortNarration", ""}},
         {QStringLiteral("Payment Entry Saved")},
         QStringLiteral("SELECT v.EntryDate || '|' || GROUP_CONCAT(l.AccountName || ':' || l.Amount1 || ':' || IFNULL(l.ShortNarration, ''), '|')"
                        " FROM Voucher v JOIN Ledger l ON l.VoucherID = v.VoucherID WHERE v.TransactionType = 'Payment'"),
         date + QStringLiteral("|Rent:500.0:Cash paid|Cash:-500.0:")},
        {"OPD visit", [] { return Screens::get<frmOPD>(false); },
         {{"txtDate", "5"}, {"cboSaleTypeName", nullptr, "General"}, {"txtVchNo", nullptr}, {"txtOPDNo", nullptr}, {"cboPatientType", nullptr},
          {"txtPatientID1", nullptr}, {"cboTitle", nullptr}, {"txtPatientName", "Ravi Kumar"}, {"cboGurdianTitle", nullptr},
          {"txtFatherName", "Mohan Lal"}, {"txtAddress", "MG Road"}, {"txtCity", "Pune"}, {"txtMobile", "9822012345"}, {"dtpDOB", nullptr},
          {"cboGender", nullptr}, {"txtAge", "41"}, {"cboAgetype", nullptr}, {"txtBloodPressure", "120/80"}, {"txtPulse", "72"},
          {"cboDepartment", nullptr}, {"cboBloodGroup", nullptr}, {"cboMarital", nullptr}, {"txtRefBy", nullptr},
          {"cboDoctorName", nullptr, "Dr. Rao"}, {"txtAmount", nullptr}, {"txtDiscount", nullptr}, {"cboPartyName", nullptr},
          {"cboRemarks", "first visit"}, {"txtTemprature", "98.6"}, {"txtWeight", "70"}, {"txtOxygen", "98"}, {"dtpNextVisitDate", nullptr}},
         {QStringLiteral("O.P.D Entry Saved"), QStringLiteral("Do you want to Print")},
         QStringLiteral("SELECT v.EntryDate || '|' || PatientName || '|' || FatherName || '|' || city || '|' || Age || '|' || DoctorName || '|' ||"
                        " OM2 || '|' || (SELECT SUM(Amount1) FROM Ledger l WHERE l.VoucherID = v.VoucherID AND Amount1 > 0) FROM Voucher v"
                        " WHERE VoucherID = (SELECT MAX(VoucherID) FROM Voucher WHERE TransactionType = 'OPD Entry')"),
         date + QStringLiteral("|Ravi Kumar|Mohan Lal|Pune|41|Dr. Rao|first visit|100.0")},
        {"admission", [] { return Screens::get<frmAdmission>(false); },
         {{"txtDate", "5"}, {"dtpTime", nullptr}, {"txtPatientRegdNo", nullptr}, {"txtName", "Asha Devi"}, {"cboFatherName", "Ram Lal"},
          {"cboMotherName", nullptr}, {"cboAddress", "MG Road"}, {"cboCity", "Pune"}, {"cboState", nullptr}, {"cboGender", nullptr},
          {"txtAge", "30"}, {"txtMobile", "9876543210"}, {"cboMaritalStatus", nullptr}, {"cboRefyBy", nullptr},
          {"cboDoctorName", "d", "Dr. Rao"}, {"txtBloodGroup", "B+"}, {"txtWeight", "55"}, {"txtBP", "120/80"}, {"txtAdharCardNo", nullptr},
          {"cboWardName", nullptr, "General"}, {"cboBedName", nullptr, "B-1"}, {"cboTreatmentBy", nullptr}, {"txtCardNo", nullptr},
          {"cboPackageName", "de", "Delivery"}, {"txtAmount", nullptr}, {"txtDsicountPercentage", "10"}, {"txtDicsountAmt", nullptr},
          {"txtNetAmt", nullptr}, {"txtAdvance", "2000"}, {"txtBalAmt", nullptr}},
         {QStringLiteral("New Patient Registration Saved "), QStringLiteral("Do You Want to Print")},
         QStringLiteral("SELECT a.AccountName || '|' || IFNULL(ServiceName, '-') || '|' || IFNULL(WardName, '-') || '|' || IFNULL(BedName, '-') || '|' ||"
                        " IFNULL(DoctorName, '-') || '|' || (SELECT SUM(Amount1) FROM Ledger l WHERE l.AccountID = a.AccountID)"
                        " FROM Account a WHERE AccountsGroupID = 56"),
         QStringLiteral("1 - Asha Devi|Delivery|General|B-1|Dr. Rao|11500.0")},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.window);
        QWidget* w = e.open();
        RealWindow win(w);
        ASSERT_TRUE(win.active());
        child(w, e.steps.front().box)->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(waitForFocusIn(w, QLatin1String(e.steps.front().box)));
        {
            BoxesByKeys boxes;
            if (e.messages.size() > 1) boxes.then({Qt::Key_Return, Qt::Key_N});  // no print
            EXPECT_EQ(fillAndSave(win, w, e.steps, boxes), QStringList());
            boxes.waitFor(e.messages.size());
            EXPECT_EQ(boxes.texts(), e.messages);
        }
        EXPECT_EQ(text(e.stored), e.expected);
        expectBooksBalanced(db());
        Screens::close(w);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, EveryWayToTheSaveTest, ::testing::Values(Way::Enter, Way::Tab, Way::Mouse), wayName);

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

// A consultation reopened with its medicines and services, moved through by Tab, closes by Escape
// without asking; one the desk changed asks, and No keeps it open.
TEST_F(LookedAtTest, AReopenedConsultationOnlyLookedAtClosesWithoutAsking) {
    ASSERT_REAL_PLATFORM();
    Consultation c = consultation(visit(QStringLiteral("Asha"), 1), {ServiceLine{0, QStringLiteral("Consultation"), 100}});
    c.charges.split.cash = 100;
    c.prescription.push_back(prescriptionLine(0, QStringLiteral("Paracetamol 500"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"),
                                              QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("after food")));
    const qint64 id = saveConsultation(db(), c);
    {
        QPointer<frmPatientEntry> looked = Screens::get<frmPatientEntry>(false);
        looked->LoadPatientEntryForEdit(id);
        RealWindow win(looked);
        ASSERT_TRUE(win.active());
        BoxesByKeys boxes;
        tabRound(win, 60);
        win.key(Qt::Key_Escape);
        RealWindow::settle(150);
        EXPECT_EQ(boxes.texts(), QStringList());
        EXPECT_TRUE(!looked || !looked->isVisible());
    }
    auto* w = Screens::get<frmPatientEntry>(false);
    w->LoadPatientEntryForEdit(id);
    RealWindow win(w);
    ASSERT_TRUE(win.active());
    child(w, "txtComplaints(1)")->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("txtComplaints(1)")));
    win.type(QStringLiteral("cough"));
    BoxesByKeys boxes{Qt::Key_N};
    win.key(Qt::Key_Escape);
    boxes.waitFor(1);
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Do You Want to Cancel Entry?")});
    EXPECT_TRUE(w->isVisible());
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
    auto* bankWin = Screens::get<frmBankEntry>(false);
    {
        RealWindow win(bankWin);
        ASSERT_TRUE(win.active());
        ASSERT_TRUE(waitForFocusIn(bankWin, QStringLiteral("txtDate")));
        BoxesByKeys boxes;
        EXPECT_EQ(fillAndSave(win, bankWin,
                              rentCheque(),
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

// The bank entry active on the real platform, its date box holding the 5th of this month as typed.
class BankEntryDatedTest : public OnScreenFixture {
protected:
    bool openDatedTheFifth() {
        w = Screens::get<frmBankEntry>(false);
        win.emplace(w);
        if (!win->active() || !waitForFocusIn(w, QStringLiteral("txtDate"))) return false;
        win->key(Qt::Key_A, Qt::ControlModifier);
        win->type(QStringLiteral("%1-%2").arg(5).arg(QDate::currentDate().month()));
        return true;
    }
    frmBankEntry* w = nullptr;
    std::optional<RealWindow> win;
};

class ListLeftTest : public BankEntryDatedTest {};

// A dropped list left by Tab with letters that match none of its entries keeps the entry it showed;
// Escape in a dropped list takes nothing the desk moved to.
TEST_F(ListLeftTest, UnmatchedLettersThenTabOrEscapeTakeNoEntry) {
    ASSERT_REAL_PLATFORM();
    ASSERT_TRUE(openDatedTheFifth());
    BoxesByKeys boxes;
    win->key(Qt::Key_Tab);
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("cboAccountName1"), 1500)) << focusedName(w).toStdString();
    auto* bankBox = child<QComboBox>(w, "cboAccountName1");
    ASSERT_TRUE(QTest::qWaitFor([bankBox] { return listOpen(bankBox); }, 2000));
    const QString bankBefore = bankBox->currentText();
    win->type(QStringLiteral("zzq"));
    win->key(Qt::Key_Tab);
    ASSERT_TRUE(waitForFocusIn(w, QStringLiteral("cboEntryType"), 1500)) << focusedName(w).toStdString();
    EXPECT_EQ(bankBox->currentText(), bankBefore);
    auto* kind = child<QComboBox>(w, "cboEntryType");
    ASSERT_TRUE(QTest::qWaitFor([kind] { return listOpen(kind); }, 2000));
    QStringList kinds;
    QObject::connect(kind, &QComboBox::currentTextChanged, kind, [&kinds](const QString& t) { kinds << t; });
    win->key(Qt::Key_Down);
    win->key(Qt::Key_Escape);  // closes the window too
    RealWindow::settle(150);
    EXPECT_EQ(kinds, QStringList());
    EXPECT_EQ(boxes.texts(), QStringList());
}

} // namespace

namespace {

class ByMouseTest : public BankEntryDatedTest {};

// A cheque made with the mouse for every choice and every move: the party list is filled when a click
// leaves the kind, even one on the party while the kind's list stands dropped, and the same cheque is
// stored as by Enter or Tab.
TEST_F(ByMouseTest, AChequeIssuedByClicksStoresTheSameEntry) {
    ASSERT_REAL_PLATFORM();
    ASSERT_TRUE(openDatedTheFifth());
    BoxesByKeys boxes;
    EXPECT_EQ(pickByClicks(w, "cboAccountName1", QStringLiteral("City Bank")), QString());
    // The kind it shows kept: its list dropped by a click, then a click straight on the party.
    auto* kind = child<QComboBox>(w, "cboEntryType");
    ASSERT_EQ(kind->currentText(), QStringLiteral("Cheque Issued"));
    QTest::mouseClick(kind, Qt::LeftButton, {}, QPoint(kind->width() / 3, kind->height() / 2));
    ASSERT_TRUE(QTest::qWaitFor([kind] { return listOpen(kind); }, 1500));
    EXPECT_EQ(pickByClicks(w, "cboAccountName", QStringLiteral("Rent")), QString());
    clickAndType(*win, w, "txtAmount", QStringLiteral("3000"));
    clickAndType(*win, w, "txtChequeNo", QStringLiteral("778899"));
    clickAndType(*win, w, "cboShortNarration", QStringLiteral("rent paid"));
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
