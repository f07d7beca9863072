#pragma once
// The book of one cash or bank account: opening, lines with the running balance, totals, closing.

#include "reports/CashBook.h"
#include "reports/DayBookScreens.h"

class QComboBox;
class QLabel;

#include <memory>

namespace vantrel {

class frmCashBankBook : public BookScreen {
    Q_OBJECT
public:
    explicit frmCashBankBook(QWidget* parent = nullptr);
    const CashBankBookResult& lastLoad() const { return *last_; }

public slots:
    void cboLoadAllAccount();
    void cmdOK_Click();
    void cmdPrint_Click();
    void lv1_DblClick();

protected:
    bool onKey(QObject* target, int key) override;

private:
    QComboBox* cboAccountName;
    RowsList* lv1;
    QLineEdit* txtOpBal;
    QLineEdit* txtTotalReceipt;
    QLineEdit* txtTotalPayment;
    QLineEdit* txtBalance;
    QLabel* lblOpeningWords;  // the opening beside last year's closing, when they differ
    // Shared with the list, which reads its cells from it while it stands.
    std::shared_ptr<const CashBankBookResult> last_ = std::make_shared<const CashBankBookResult>();
};

} // namespace vantrel
