#pragma once
// "SIMPLE INTEREST": interest on one account's lines over a period, totals over the ticked lines,
// its print and its journal (filled into the voucher screen as a Journal for the user to save).
// "INTEREST CALCULATION" (frmIntrestCalculation): interest by periods, compounded, with its print
// and its journal posted straight to the books.

#include "common/PeriodBoxes.h"
#include "reports/CumulativeInterest.h"
#include "reports/SimpleInterest.h"

#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

class QLabel;

namespace vantrel {

class FaceButton;

class frmSimpleInterest : public QWidget {
    Q_OBJECT
public:
    explicit frmSimpleInterest(QWidget* parent = nullptr);

public slots:
    void cmdOK_Click();
    void cmdPrint_Click();
    void lblPost_Click();
    void TotAmt();

private:
    std::vector<bool> ticks() const;

    QComboBox* cboAccountName;
    QLineEdit *txtInterestRate, *txtInterestRate1, *txtGraceDays, *txtGraceDays1;
    QComboBox* cboYearDays;
    QLineEdit *txtFromDate, *txtToDate;
    QDateEdit *dtpFromDate, *dtpToDate;
    PeriodBoxes period_;
    QCheckBox* chkLastDate;
    QCheckBox* chkSelectAll;
    QTreeWidget* lv1;
    QLineEdit *txtTotalDr, *txtTotalCr, *txtIntDr, *txtIntCr, *txtNetInterest, *txtLedgerBal, *txtNetBal;
    FaceButton *cmdOK, *cmdPrint, *cmdclose;
    QLabel* lblPost;

    bool endDay_ = false;  // Options.ON19 = 1, read at opening
    std::optional<SimpleInterestCalc> calc_;  // the last calculation: what print and journal use
};

class frmIntrestCalculation : public QWidget {
    Q_OBJECT
public:
    explicit frmIntrestCalculation(QWidget* parent = nullptr);

public slots:
    void cmdOK_Click();
    void cmdPrint_Click();
    void lblPost_Click();

private:
    QComboBox *cboAccountName, *cboPeriod;
    QLineEdit *txtInterestRate, *txtInterestRate1, *txtFromDate, *txtToDate;
    QDateEdit *dtpFromDate, *dtpToDate;
    PeriodBoxes period_;
    QTreeWidget* lv1;
    QLineEdit *txtIntrestReceivable, *txtIntrestPayble;
    FaceButton *cmdOK, *cmdPrint, *cmdclose;
    QLabel* lblPost;

    std::optional<CumulativeInterest> calc_;  // the last calculation: what print and posting use
};

} // namespace vantrel
