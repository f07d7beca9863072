// Every book window opened maximised in the work area of a 1366x768 main window (1366x723), loaded
// with twelve-digit amounts and long names: its buttons and boxes lie inside the window, a list fitted
// to its view (one given no column widths) shows all its columns without scrolling sideways, and every
// figure of such a list or of a total box shows whole; a list that takes its columns' designed widths
// scrolls instead. The pictures are kept with VANTREL_KEEP_PICTURES=1.
#include "BigBooksFixture.h"
#include "DialogScript.h"
#include "WindowFit.h"

#include "reports/frmAccountsGroupDetails.h"
#include "reports/frmBalanceSheet.h"
#include "reports/frmBankEntryRegister.h"
#include "reports/frmCapitalLedger.h"
#include "reports/frmCashBankBook.h"
#include "reports/frmCashBookSummary.h"
#include "reports/frmContinueLedger.h"
#include "reports/frmDayBook.h"
#include "reports/frmDepriciation.h"
#include "reports/frmDayBookDetailed.h"
#include "reports/frmGroupInLedger.h"
#include "reports/frmGroupLedger.h"
#include "reports/frmLogBook.h"
#include "reports/frmMonthlySummary.h"
#include "reports/frmOutstanding.h"
#include "reports/frmPaymentRegister.h"
#include "reports/frmProfitLoss.h"
#include "reports/frmQuickPaymentRegister.h"
#include "reports/frmSaleSummary.h"
#include "reports/frmSimpleInterest.h"
#include "reports/frmTradingAccount.h"
#include "reports/frmTrial.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <iostream>

using namespace vantrel;

namespace {

// Runs real report windows one at a time through a single MDI area and fails with a worded list of
// whatever is cut off. Each test builds its windows and hands them to open(), which shows, loads,
// pictures, measures and then removes them; the loader passed in sets the inputs first and presses
// the window's own button last. The area, the picture folder and the message recorder belong to
// the fixture, so each test starts with fresh ones, while one test's windows share them in turn.
class BookWindowsFitTest : public BigBooksFixture {
protected:
    void SetUp() override {
        // The base goes first, so the financial year set here is the one in force when a test
        // builds its windows.
        BigBooksFixture::SetUp();
        Session.FYStartYear = QStringLiteral("2025");
        Session.FYEndYear = QStringLiteral("2026");
        area.resize(1366, 723);
        area.show();
        // Waits until the area is really on screen, because the sizes measured and the pictures
        // grabbed later depend on it; a failure here skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
        // An unset or empty variable leaves the folder to be deleted with the fixture; any other
        // value, even 0, keeps it.
        shots.setAutoRemove(qEnvironmentVariableIsEmpty("VANTREL_KEEP_PICTURES"));
    }
    // Opens the window maximised, runs `load` and lists what does not fit.
    void open(QWidget* w, const std::function<void()>& load = {}) {
        SCOPED_TRACE(w->objectName().toStdString());
        QMdiSubWindow* sub = area.addSubWindow(w);
        sub->showMaximized();
        // Lets the maximised size take effect before loading, so the figures go into a window of
        // its final size.
        QCoreApplication::processEvents();
        if (load) load();
        QCoreApplication::processEvents();
        // The second pass delivers layout and resize events that handling the first may have
        // posted, so the measuring sees settled positions.
        QCoreApplication::processEvents();
        ASSERT_TRUE(area.grab().save(shots.filePath(w->objectName() + QStringLiteral(".png"))));
        // Measured after the picture is saved, so a window that fails still has its picture to
        // look at.
        const QStringList cut = windowFitFaults(w, &area);
        EXPECT_TRUE(cut.isEmpty()) << w->objectName().toStdString() << ": " << cut.join(QStringLiteral("; ")).toStdString();
        // Loading the figures raised no message.
        EXPECT_TRUE(boxes.shown.isEmpty()) << w->objectName().toStdString() << ": " << boxes.texts().join(QStringLiteral("; ")).toStdString();
        // Emptied for each window, otherwise one window's message would be reported against the
        // next one too.
        boxes.shown.clear();
        // Given the inner widget, removeSubWindow only empties the frame and leaves it in the
        // area; deleting the frame is what clears the area for the next window.
        area.removeSubWindow(w);
        delete sub;
    }
    // A name the window does not have is passed over without a failure, which lets one loader
    // serve windows with differing buttons.
    static void click(QWidget* w, const char* name) {
        if (auto* b = w->findChild<QAbstractButton*>(QString::fromLatin1(name))) b->click();
    }
    // Declared before the area, so it is destroyed after it and outlives the windows still held
    // there.
    DialogScript boxes;
    QMdiArea area;
    QTemporaryDir shots;
};

TEST_F(BookWindowsFitTest, AccountBooksFitTheDesk) {
    auto* book = new frmLogBook;
    open(book, [&] {
        book->findChild<QComboBox*>(QStringLiteral("cboAccountName"))->setCurrentText(
            QStringLiteral("Shri Guru Nanak Dev Charitable Trust Hospital Account"));
        book->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(kFrom);
        // Each view with a frame, loaded; the ledger's the one left in sight.
        for (const char* view : {"cmdStatement", "cmdTLedger", "cmdHandyLedger", "cmdInterest", "cmdLedger"}) {
            click(book, view);
            click(book, "cmdOK");
            QCoreApplication::processEvents();
            // Measured inside the loop because open() measures only once the loader has returned,
            // when just the last view, the ledger, is in sight.
            const QStringList cut = windowFitFaults(book, &area);
            EXPECT_TRUE(cut.isEmpty()) << view << ": " << cut.join(QStringLiteral("; ")).toStdString();
        }
    });
    auto* group = new frmGroupLedger;
    open(group, [&] {
        // The name is read by the group's id, so the choice follows whatever the books call group
        // 16.
        group->findChild<QComboBox*>(QStringLiteral("cboAccountName"))
            ->setCurrentText(db().scalar(QStringLiteral("SELECT AccountsGroupName FROM AccountsGroup WHERE AccountsGroupID = 16")).toString());
        group->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(kFrom);
        click(group, "cmdOK");
    });
    auto* capital = new frmCapitalLedger;
    open(capital, [&] {
        // Typed before OK is pressed, so the load has it: a minus sign, twelve digits and two
        // decimals make it a wide figure to fit.
        capital->txtGrossProfit->setText(QStringLiteral("-123456789012.34"));
        click(capital, "cmdOK");
    });
    auto* details = new frmAccountsGroupDetails;
    open(details, [&] {
        // The group and closing date are handed over by call and must be in place before Lv1Load
        // fills the list.
        details->setGroup(16, QStringLiteral("Sundry Debtors"), kTo);
        details->Lv1Load();
    });
    // With no loader these two are measured just as they are built.
    open(new frmContinueLedger, {});
    open(new frmGroupInLedger, {});
}

TEST_F(BookWindowsFitTest, FinalAccountsFitTheDesk) {
    // The whole list is built before the first window opens, so no window's loading can affect how
    // another of them is constructed.
    for (QWidget* w : std::initializer_list<QWidget*>{new frmTrial, new frmTradingAccount, new frmProfitLoss, new frmBalanceSheet,
                                                      new frmDepriciation})
        open(w, [w] { click(w, "cmdOK"); });
    auto* trial = new frmTrial;
    open(trial, [&] {
        // A click, unlike setChecked, also emits clicked, as a user's press would; it comes before
        // OK so the load finds the box already changed.
        trial->findChild<QAbstractButton*>(QStringLiteral("chkGroups"))->click();  // the alphabetical view
        click(trial, "cmdOK");
    });
}

TEST_F(BookWindowsFitTest, DayBooksRegistersAndOutstandingFitTheDesk) {
    for (QWidget* w : std::initializer_list<QWidget*>{new frmDayBook, new frmCashBookSummary, new frmPaymentRegister,
                                                      new frmQuickPaymentRegister, new frmBankEntryRegister, new frmOutstanding,
                                                      new frmSimpleInterest, new frmIntrestCalculation, new frmSaleSummary,
                                                      new frmMonthlySummary}) {
        open(w, [w] {
            // Dates are set only where the window has them, so the same loader serves windows with
            // two dates, one or none.
            if (auto* from = w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))) from->setDate(kFrom);
            if (auto* to = w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))) to->setDate(kTo);
            click(w, "cmdOK");
        });
    }
    auto* cash = new frmCashBankBook;
    open(cash, [&] {
        // This book needs an account picked before OK, so it has a loader of its own.
        cash->findChild<QComboBox*>(QStringLiteral("cboAccountName"))->setCurrentText(QStringLiteral("State Bank of India Current Account"));
        cash->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(kFrom);
        click(cash, "cmdOK");
    });
    auto* detailed = new frmDayBookDetailed;
    open(detailed, [&] {
        // Only the start is set; the end date stays as the window chose it.
        detailed->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(kFrom);
        click(detailed, "cmdOK");
    });
    // Auto-remove is off only when the pictures were asked to be kept, so a path is printed only
    // for a folder that outlives the test.
    if (!shots.autoRemove()) std::cout << "pictures: " << shots.path().toStdString() << '\n';
}

} // namespace
