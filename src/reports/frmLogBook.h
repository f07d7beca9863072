#pragma once
// The account book ("LOG BOOK"): one account between two dates as a ledger, a statement, a T-ledger,
// a day-wise ledger, its bills or simple interest. Every view reads by the account's id, in the book
// its view counts; Print stages the view's last load.

#include "common/ImportWork.h"
#include "common/PeriodBoxes.h"
#include "platform/RowPick.h"
#include "reports/AccountStatement.h"
#include "reports/Interest.h"
#include "reports/LedgerQuery.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
namespace vantrel {
class RowsList;
}
class QTreeWidgetItem;
class QVBoxLayout;

namespace vantrel {

class FaceButton;
class PatientSearchPanel;

class frmLogBook : public QWidget {
    Q_OBJECT
public:
    explicit frmLogBook(QWidget* parent = nullptr);
    // The years typed dates are completed with: the first year this window's dates reach back to
    // (the previous year's while a last-year box is ticked) and the year they end in; after a box
    // is unticked, the years of the pickers' dates as they then stand.
    QString startYear() const;
    QString endYear() const;

    // The book each view counts: the ledger the main book, and of it only the kinds of line the trial
    // balances count; the statement, T-ledger, day-wise ledger and interest both books, every kind.
    static constexpr Book kLedgerBook = Book::Main;
    static constexpr LineKinds kLedgerKinds = LineKinds::Trial;
    static constexpr Book kAllRowsBook = Book::Both;

    // Other screens put an account into the box and load its ledger (the outstanding list). Loads
    // with the window's dates; the view shown does not change. A failure is said in its own box
    // (the description and a line break, no title) and leaves the list as far as it got.
    void GetLedgerLoad();
    // A drill-down into an account's ledger: the account box and both dates take the account and
    // the period first, so that the window names what it shows and OK loads the same again.
    void openLedger(qint64 accountId, const QDate& from, const QDate& to);
    // A drill-down by name: the account and period in the properties AccountID, FromDate and ToDate.
    Q_INVOKABLE void loadFromDrillDown();

public slots:
    void cmdOK_Click();
    void cmdPrint_Click();

private:
    // The view buttons, top to bottom; Daily Balance, Monthly Summary and Nutshell have no view.
    enum View { Ledger, Statement, TLedger, Handy, BillWise, DailyBalance, MonthlySummary, InterestView, Nutshell };
    // The window's parts, built once by the constructor.
    QHBoxLayout* buildAccountStrip();
    QVBoxLayout* buildViewButtons();
    QWidget* newLedgerFrame();
    QWidget* newTLedgerFrame();
    QWidget* newHandyLedgerFrame();
    QWidget* newInterestFrame();
    // The frames of Daily Balance, Monthly Summary and Nutshell: laid out, never shown.
    void addUnusedFrames();
    void buildKeys();
    void LoadAllAccount();
    void setView(int view);
    // The account in the box and the pickers' period; a name no account has throws LedgerError, one
    // that names several is refused, and either first shows again the account whose figures the
    // window shows (figuresOf_), so no account's figures stand under another name.
    // The period reaches into the previous year's file while the frame's last-year box is ticked.
    qint64 chosenAccount();
    LedgerPeriod chosenPeriod(Book book, const QCheckBox* lastYearBox = nullptr) const;
    // A load shows the progress bar from 0 while it runs and hides it when it ends normally; one
    // that fails leaves it showing.
    void progressStarts();
    void progressEnds(qsizetype rows);
    // `read` off the window's thread (the shared wait) on a connection of its own to the company
    // file, and on one of its own to last year's file where `period` reaches into it.
    template <class R>
    R readOffThread(const LedgerPeriod& period, std::function<R(Database& company, const LedgerPeriod& read)> read) {
        const std::function<Database()> lastYear = period.previousYear ? period.previousYear->opener() : std::function<Database()>();
        return readCompany<R>(this, [period, lastYear, read = std::move(read)](Database& company) {
            LedgerPeriod on = period;
            Database last;
            if (lastYear) {
                last = lastYear();
                on.previousYear = &last;
            }
            return read(company, on);
        });
    }
    void loadLedger();
    void GetLoadTLedger();
    void GetHandyLedger();
    void GetIntersetLoad();
    void openVoucher(int row);
    // The statement and bill-wise views (frmLogBookViews.cpp).
    QWidget* newStatementFrame();
    QWidget* newBillWiseFrame();
    void GetStatementLoad();
    void GetLoadBillWise();
    // "Pick Entries from Last year also", one box on each of the ledger, statement, T-ledger and
    // interest frames. The ledger's and the statement's act: ticked, the pickers reach back to the
    // previous year's first day (the statement's only the From picker) and the frame reads that part
    // from the previous year's file; unticked, the window is back on the open year. The last box
    // clicked decides. The T-ledger's and the interest's do nothing, and the interest's stays hidden.
    enum class LastYearBox { ReachesBothPickers, ReachesFromPicker, Inert };
    QCheckBox* newLastYearBox(QWidget* frame, const QString& name, LastYearBox kind);
    void lastYearClicked(const QCheckBox* box, bool movesToPicker);

    QLabel* lblHeader;
    QComboBox* cboAccountName;
    QLineEdit* txtFromDate;
    QLineEdit* txtToDate;
    QDateEdit* dtpFromDate;
    QDateEdit* dtpToDate;
    PeriodBoxes period_;
    FaceButton* cmdOK;
    FaceButton* cmdPrint;
    FaceButton* cmdclose;
    FaceButton* cmdSearch;          // admitted patients by name, number, bed or mobile
    PatientSearchPanel* fraSearch;
    QProgressBar* ProgressBar1;
    QButtonGroup* views;
    QStackedWidget* frames;
    std::map<int, QWidget*> viewFrames_;  // the frame of each view button that has one

    RowsList* lv1;
    QLineEdit *txtOpBal, *txtTotalDr, *txtTotalCr, *txtBalance;
    QLabel* lblNarration;
    QCheckBox *chkLastYear, *chkLastYear2, *chkLastYear3, *chkLastYearInterest;
    std::unique_ptr<Database> previousYear_;  // open while the last box clicked is ticked
    QDate openYearStart_;
    // The window's own years once a last-year box was used; the program-wide ones never move.
    QString startYear_, endYear_;

    RowsList* lv2;
    QLineEdit *txtTotalDr2, *txtTotalCr2, *txtTotalCash, *txtBalance2;

    QTreeWidget* lv15;
    QLineEdit *txtTotalDr15, *txtTotalCr15, *txtBalance15;

    RowsList* lvTLedger;
    QLineEdit *txtOpBalTL, *txtTotalDrTL, *txtTotalCrTL, *txtBalanceTL;

    QTreeWidget* lv3;
    QLineEdit *txtOpBal3, *txtTotalDr3, *txtTotalCr3, *txtBalance3;

    QLineEdit *txtInterestRate, *txtInterestRate1, *txtGraceDays, *txtGraceDays1;
    QComboBox* cboYearDays;
    QTreeWidget* lvInterest;
    QLineEdit *txtTotalDrInt, *txtTotalCrInt, *txtIntDr, *txtIntCr, *txtNetInterest;

    bool endDay_ = false;  // Options.ON19 = 1
    // The last load of each view, with its own period and terms: what Print stages.
    // The ledger's, the T-ledger's and the statement's are shared with their lists, which read their cells from them.
    std::shared_ptr<const std::pair<AccountLedger, LedgerPeriod>> ledger_, tLedger_;
    // Shows the account in the list by its id, the list read again.
    void showAccount(qint64 accountId, const QString& name);
    std::shared_ptr<const std::pair<AccountStatement, LedgerPeriod>> statement_;
    RowPick chosen_;      // the account of the load under way
    RowPick figuresOf_;   // the account of the last load that ran through
    std::optional<std::tuple<AccountLedger, LedgerPeriod, InterestSheet, InterestTerms>> interest_;
};

// Makes the account books reachable by name (menus, drill-downs).
void registerBookScreens();

} // namespace vantrel
