// The voucher and bank entry windows as the desk meets them: the default date each takes by the
// company's choice, the voucher window as one child window of the main window among others (its
// narrations read again when it comes to the front, a saved voucher filled into it where it stands),
// and the bank entry's remarks refreshed by the narration master it opened.
#include "AccountsFixture.h"
#include "DialogScript.h"
#include "ScreenDriver.h"

#include "accounts/StdNarrations.h"
#include "accounts/VoucherEntry.h"
#include "accounts/VoucherLoaders.h"
#include "accounts/frmBankEntry.h"
#include "accounts/frmPayment.h"
#include "accounts/frmStdNarration.h"
#include "platform/Dates.h"
#include "ui/EditGrid.h"

#include <QDateEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace vantrel;

namespace voucher_bank_windows {

class VoucherAndBankWindowsTest : public AccountScreensFixture {
protected:
    // A receipt saved under `vchNo`, dated in the fixture's year.
    qint64 savedReceipt(qint64 vchNo) {
        VoucherEntry e{QStringLiteral("Receipt"), vchNo, QDate(2025, 6, 1), {}, {}};
        e.lines = {{1, QStringLiteral("D"), QStringLiteral("Cash"), 80, {}}, {3, QStringLiteral("C"), QStringLiteral("OPD Fees"), 80, {}}};
        return saveVoucherEntry(db(), e, loggedInUser());
    }
    static bool offers(QComboBox* list, const QString& text) { return list->findText(text) >= 0; }
};

// The main window's client area the screens open in, for one test.
class MainArea {
public:
    MainArea() {
        area_ = new QMdiArea(&main_);
        main_.setCentralWidget(area_);
        main_.resize(1300, 760);
        main_.show();
        Screens::setMainArea([a = area_](bool) { return a; });
        other_ = area_->addSubWindow(new QLabel(QStringLiteral("another screen")));
        other_->show();
    }
    ~MainArea() {
        Screens::resetForTests();
        Screens::setMainArea({});
    }
    QMdiArea* area() const { return area_; }
    QMdiSubWindow* other() const { return other_; }
    QWidget* activeScreen() const { return area_->activeSubWindow() ? area_->activeSubWindow()->widget() : nullptr; }

private:
    QMainWindow main_;
    QMdiArea* area_;
    QMdiSubWindow* other_;
};

// Vouchers of several kinds dated inside a year that holds today: "Show Max Date" takes the latest of
// any kind; "Show Last Voucher Date" the latest of the window's own kinds, which for the voucher window
// are named only after it has started (today), and for the bank entry its kinds but drafts.
TEST_F(VoucherAndBankWindowsTest, TheDefaultDateFollowsTheCompanysChoice) {
    const QDate today = QDate::currentDate();
    db().exec(QStringLiteral("UPDATE FinancialYear SET StartDate = ?, EndDate = ?"),
              {isoDate(today.addDays(-300)), isoDate(today.addDays(60))});
    const struct {
        qint64 id;
        const char* kind;
        int daysBack;
    } saved[] = {{1, "Payment", 100}, {2, "Receipt", 120}, {3, "Chq Issd", 50}, {4, "DD Issd", 10}};
    for (const auto& v : saved)
        db().exec(QStringLiteral("INSERT INTO Voucher (VoucherID, TransactionType, EntryDate) VALUES (?, ?, ?)"),
                  {v.id, QLatin1String(v.kind), isoDate(today.addDays(-v.daysBack))});
    const struct {
        const char* screen;
        const char* choice;
        int daysBack;
    } cases[] = {
        {"voucher", "Show Max Date", 10},         {"voucher", "Show Last Voucher Date", 0},
        {"voucher", "Show Current Date", 0},      {"bank entry", "Show Max Date", 10},
        {"bank entry", "Show Last Voucher Date", 50}, {"bank entry", "Show Current Date", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " / " + c.choice);
        db().exec(QStringLiteral("UPDATE Options SET OT15 = ?"), {QLatin1String(c.choice)});
        QWidget* w = QLatin1String(c.screen) == QLatin1String("voucher") ? static_cast<QWidget*>(Screens::get<frmPayment>(false))
                                                                         : static_cast<QWidget*>(Screens::get<frmBankEntry>(false));
        const QDate expected = today.addDays(-c.daysBack);
        EXPECT_EQ(w->findChild<QDateEdit*>(QStringLiteral("dtpDate"))->date(), expected);
        EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtDate"))->text(), expected.toString(QStringLiteral("dd-MM-yyyy")));
        Screens::close(w);
    }
}

// Among other child windows the voucher window reads its narrations again each time it comes to the
// front; a saved voucher opened from a list fills it where it stands, and opens it when it is closed.
TEST_F(VoucherAndBankWindowsTest, AsAChildWindowTheVoucherReadsItsNarrationsAndIsFilledWhereItStands) {
    DialogScript boxes;
    const qint64 saved = savedReceipt(7);
    MainArea desk;
    auto* w = Screens::get<frmPayment>();
    w->setKind(QStringLiteral("Payment"));
    auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(frame, nullptr);
    auto* narrations = w->findChild<QComboBox*>(QStringLiteral("cboShortNarration"));
    ASSERT_TRUE(saveNarration(db(), HeldRow(), QStringLiteral("Electricity"), QStringLiteral("Payment")));
    EXPECT_FALSE(offers(narrations, QStringLiteral("Electricity")));
    desk.area()->setActiveSubWindow(desk.other());
    desk.area()->setActiveSubWindow(frame);
    EXPECT_TRUE(offers(narrations, QStringLiteral("Electricity")));

    desk.area()->setActiveSubWindow(desk.other());
    ASSERT_TRUE(OpenVoucherForEdit(db(), saved));
    EXPECT_EQ(w->findChild<QAbstractButton*>(QStringLiteral("cmdSave"))->text(), QStringLiteral("&Update"));
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtVchNo"))->text(), QStringLiteral("7"));
    EXPECT_EQ(desk.activeScreen(), desk.other()->widget()) << "the voucher window came to the front";

    Screens::close(w);
    ASSERT_TRUE(QTest::qWaitFor([] { return Screens::find<frmPayment>() == nullptr; }));
    ASSERT_TRUE(OpenVoucherForEdit(db(), saved));
    auto* opened = Screens::find<frmPayment>();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->findChild<EditGrid*>(QStringLiteral("Lvw1"))->Rows(), 2);
    EXPECT_EQ(desk.activeScreen(), opened);
    EXPECT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
}

// F3 in the remarks box opens the narration master on the entry's kind; a narration added there is
// offered in the remarks once the master closes.
TEST_F(VoucherAndBankWindowsTest, ANarrationAddedFromTheBankEntrysRemarksIsOfferedThere) {
    DialogScript boxes;
    auto* w = Screens::get<frmBankEntry>(false);
    ScreenDriver s(w);
    ASSERT_TRUE(s.active());
    auto* remarks = w->findChild<QComboBox*>(QStringLiteral("cboShortNarration"));
    ASSERT_TRUE(s.focus(QStringLiteral("cboShortNarration")));
    s.press(Qt::Key_F3);
    auto* master = Screens::find<frmStdNarration>();
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->findChild<QComboBox*>(QStringLiteral("cboEntry"))->currentText(), QStringLiteral("Cheque Issued"));
    master->findChild<QLineEdit*>(QStringLiteral("txtStdNarrationName"))->setText(QStringLiteral("Cheque for rent"));
    master->cmdSave_Click();
    EXPECT_FALSE(offers(remarks, QStringLiteral("Cheque for rent")));
    master->close();
    EXPECT_TRUE(offers(remarks, QStringLiteral("Cheque for rent")));
}

} // namespace voucher_bank_windows
