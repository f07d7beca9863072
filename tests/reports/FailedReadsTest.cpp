// Every list window of the books over a read that fails after a good one (the file's lines out of
// reach, the period or the choice moved meanwhile): the window keeps the good read whole — its rows,
// every box and label beside them, and what its print stages — and says that the read failed.
#include "DayBookFixture.h"
#include "FailedReads.h"

#include "reports/DayBookScreens.h"
#include "reports/frmBalanceSheet.h"
#include "reports/frmBankEntryRegister.h"
#include "reports/frmCapitalLedger.h"
#include "reports/frmCashBankBook.h"
#include "reports/frmCashBookSummary.h"
#include "reports/frmContinueLedger.h"
#include "reports/frmDayBook.h"
#include "reports/frmDayBookDetailed.h"
#include "reports/frmDepriciation.h"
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

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

#include <functional>

using namespace vantrel;

namespace failed_reads {

// Supplies the books and the small setters that the table of windows is built from. Each setter
// finds its control by object name, so one setter serves every window that uses the same name, and
// renaming a control in a form breaks its cases here.
class FailedReadsTest : public DayBookFixture {
protected:
    void SetUp() override {
        // The base goes first, because the week of entries and the company row are written to the
        // database it prepares.
        DayBookFixture::SetUp();
        registerDayBookScreens();
        registerBookScreens();
        week();
        db().exec(QStringLiteral("INSERT INTO Company (CompanyName, city) VALUES ('Sunrise Clinic', 'Pune')"));
    }
    // Some windows have no starting date, so that picker is optional. The closing date is used
    // without a check, and a window lacking dtpToDate needs the single picker below instead.
    static void pickers(QWidget* w, const QDate& from, const QDate& to) {
        if (auto* f = w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))) f->setDate(from);
        w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(to);
    }
    static void picker(QWidget* w, const char* name, const QDate& d) { w->findChild<QDateEdit*>(QLatin1String(name))->setDate(d); }
    // Works for any window whose choice sits in cboAccountName, including the group ledger, where
    // the box names a group. In a box that cannot be edited, a text that matches no entry leaves
    // the old choice standing.
    static void account(QWidget* w, const char* name) {
        w->findChild<QComboBox*>(QStringLiteral("cboAccountName"))->setCurrentText(QLatin1String(name));
    }
};

TEST_F(FailedReadsTest, AReadThatFailsLeavesEveryListWindowOnItsLastRead) {
    // A book screen over June, with its header where the menu writes one; the next read asks for
    // the first ten days.
    const auto book = [](BookScreen* w, const char* header = nullptr) {
        return [w, header] {
            if (header) w->findChild<QLabel*>(QStringLiteral("lblHeader"))->setProperty("text", QLatin1String(header));
            w->setPeriod(day(1), day(30));
            return static_cast<QWidget*>(w);
        };
    };
    // The cast is valid only for windows that derive from BookScreen, so this change belongs with
    // cases opened through book; the others move their dates through the pickers.
    const auto tenDays = [](QWidget* w) { static_cast<BookScreen*>(w)->setPeriod(day(1), day(10)); };
    // Wraps a function that fetches a window, so that the window is fetched and set to the whole
    // of June only when its case runs. The template parameter lets each case pass a lambda
    // returning its own window class.
    const auto june = [](auto get) {
        return [get] {
            QWidget* w = get();
            pickers(w, day(1), day(30));
            return w;
        };
    };
    const auto firstDays = [](QWidget* w) { pickers(w, day(1), day(10)); };
    // The account book of the cash account over June on the view its button shows.
    const auto logBook = [](const char* view, const char* name = "Cash") {
        return [view, name] {
            auto* w = Screens::get<frmLogBook>(false);
            account(w, name);
            pickers(w, day(1), day(30));
            w->findChild<QAbstractButton*>(QLatin1String(view))->click();
            return static_cast<QWidget*>(w);
        };
    };
    // Moves the account as well as the period, so that a box or label naming either would give
    // itself away if the failed read had touched it.
    const auto anotherAccount = [](QWidget* w) {
        account(w, "Rent");
        pickers(w, day(1), day(10));
    };
    // Each entry gives a name, the function that opens the window with its first choices, the
    // button that reads, and the change made before the read that fails. Then comes the print
    // button, left out for the payment register and for the day-wise and bill-wise ledgers. Two
    // more fields may follow: the tables concerned and a step that prepares the print.
    const FailedReadCase cases[] = {
        {"day book", book(Screens::get<frmDayBook>(false)), "cmdOK", tenDays, "cmdPrint"},
        {"day book cum cash book", book(Screens::get<frmDayBookDetailed>(false)), "cmdOK",
         [](QWidget* w) {
             w->findChild<QAbstractButton*>(QStringLiteral("cmdClose1"))->click();
             static_cast<BookScreen*>(w)->setPeriod(day(1), day(10));
         },
         "cmdPrint"},
        {"cash and bank book", book(Screens::get<frmCashBankBook>(false)), "cmdOK", tenDays, "cmdPrint"},
        {"cash book summary", book(Screens::get<frmCashBookSummary>(false)), "cmdOK", tenDays, "cmdPrint"},
        {"payment register", book(Screens::get<frmPaymentRegister>(false), "PAYMENT REGISTER"), "cmdOK", tenDays},
        {"quick register", book(Screens::get<frmQuickPaymentRegister>(false), "QUICK PAYMENT REGISTER"), "cmdOK", tenDays, "cmdPrint"},
        {"bank register", book(Screens::get<frmBankEntryRegister>(false)), "cmdOK", tenDays, "cmdPrint"},
        {"monthly summary",
         [] {
             auto* w = Screens::get<frmMonthlySummary>(false);
             auto* accounts = w->findChild<QComboBox*>(QStringLiteral("cboSearch"));
             // The account is chosen by the id stored with the entry and not by its text. An id
             // missing from the box would give -1, which clears the choice.
             accounts->setCurrentIndex(accounts->findData(Cash));
             return static_cast<QWidget*>(w);
         },
         "cmdOK",
         [](QWidget* w) {
             // This window is asked for another account and not for another period, so Cash gives
             // way to Rent.
             auto* accounts = w->findChild<QComboBox*>(QStringLiteral("cboSearch"));
             accounts->setCurrentIndex(accounts->findData(Rent));
         },
         "cmdPrint"},
        {"sale summary", june([] { return Screens::get<frmSaleSummary>(false); }), "cmdOK", firstDays, "cmdPrint"},
        {"outstanding", [] { return static_cast<QWidget*>(Screens::get<frmOutstanding>(false)); }, "cmdOK",
         [](QWidget* w) { picker(w, "dtpDate", day(10)); }, "cmdPrint"},
        {"capital ledger", june([] { return Screens::get<frmCapitalLedger>(false); }), "cmdOK", firstDays, "cmdPrint"},
        {"ledger", logBook("cmdLedger"), "cmdOK", anotherAccount, "cmdPrint"},
        {"account statement", logBook("cmdStatement"), "cmdOK", anotherAccount, "cmdPrint"},
        {"T-ledger", logBook("cmdTLedger"), "cmdOK", anotherAccount, "cmdPrint"},
        {"day-wise ledger", logBook("cmdHandyLedger"), "cmdOK", anotherAccount},
        {"bill-wise ledger", logBook("cmdBillWiseLog", "Ram Kumar"), "cmdOK", anotherAccount},
        {"interest view",
         [=] {
             // Runs the opening step at once to get the window, then adds the rate, which the
             // plain account book cases do not need.
             QWidget* w = logBook("cmdInterest")();
             w->findChild<QLineEdit*>(QStringLiteral("txtInterestRate"))->setText(QStringLiteral("12"));
             return w;
         },
         "cmdOK", anotherAccount, "cmdPrint"},
        {"group ledger",
         [] {
             auto* w = Screens::get<frmGroupLedger>(false);
             // The box that holds accounts elsewhere takes a group's name here. The later change
             // moves only the dates, so the group stays the same for both reads.
             account(w, "CASH-IN-HAND");
             pickers(w, day(1), day(30));
             return static_cast<QWidget*>(w);
         },
         "cmdOK", firstDays, "cmdPrint"},
        {"closing trial", june([] { return Screens::get<frmTrial>(false); }), "cmdOK", firstDays, "cmdPrint"},
        {"trading account", june([] { return Screens::get<frmTradingAccount>(false); }), "cmdOK", firstDays, "cmdPrint"},
        {"profit and loss", june([] { return Screens::get<frmProfitLoss>(false); }), "cmdOK", firstDays, "cmdPrint"},
        {"balance sheet", june([] { return Screens::get<frmBalanceSheet>(false); }), "cmdOK", firstDays, "cmdPrint"},
        {"depreciation chart", [] { return static_cast<QWidget*>(Screens::get<frmDepriciation>(false)); }, "cmdOK",
         [](QWidget* w) { picker(w, "dtpDate", day(10)); }, "cmdPrint"},
        {"simple interest",
         [] {
             auto* w = Screens::get<frmSimpleInterest>(false);
             account(w, "Cash");
             pickers(w, day(1), day(30));
             w->findChild<QLineEdit*>(QStringLiteral("txtInterestRate"))->setText(QStringLiteral("12"));
             return static_cast<QWidget*>(w);
         },
         "cmdOK", anotherAccount, "cmdPrint"},
        {"cumulative interest",
         [] {
             // Prepared like the simple interest case but with another window class, so both ways
             // of reckoning start from the same account, month and rate.
             auto* w = Screens::get<frmIntrestCalculation>(false);
             account(w, "Cash");
             pickers(w, day(1), day(30));
             w->findChild<QLineEdit*>(QStringLiteral("txtInterestRate"))->setText(QStringLiteral("12"));
             return static_cast<QWidget*>(w);
         },
         "cmdOK", anotherAccount, "cmdPrint"},
        // The choices' list: of accounts read, then of groups asked; the ticks name what was listed.
        {"continuous ledger's choices", [] { return static_cast<QWidget*>(Screens::get<frmContinueLedger>(false)); }, "cmdgo",
         [](QWidget* w) { w->findChild<QRadioButton*>(QStringLiteral("opgroup"))->setChecked(true); }, "cmdprint",
         {QStringLiteral("Account"), QStringLiteral("AccountsGroup")},
         [](QWidget* w) {
             // Ticks the one row whose second column holds the cash account's id as text. The
             // first read lists accounts, so the row is there; after a failed read of the groups
             // the tick must still name an account.
             auto* list = w->findChild<QTreeWidget*>(QStringLiteral("Lv1"));
             for (int i = 0; i < list->topLevelItemCount(); ++i)
                 if (list->topLevelItem(i)->text(1) == QString::number(Cash)) list->topLevelItem(i)->setCheckState(0, Qt::Checked);
         }},
    };
    // All cases run on the same database, one after the other, so whatever a case moves out of
    // reach has to be back before the next window is read.
    for (const FailedReadCase& c : cases) expectFailedReadKeepsTheLastRead(db(), c);
}

} // namespace failed_reads
