#pragma once
// One account's months over the open year: debits, credits and the running balance.

#include "reports/CashBook.h"
#include "reports/DayBookScreens.h"

#include <memory>

class QComboBox;

namespace vantrel {

class frmMonthlySummary : public BookScreen {
    Q_OBJECT
public:
    explicit frmMonthlySummary(QWidget* parent = nullptr);
    const MonthlySummaryResult& lastLoad() const { return *last_; }

public slots:
    void LaodAllAccount();
    void MonthLoad();
    void cmdPrint_Click();

protected:
    bool onKey(QObject* target, int key) override;

private:
    QComboBox* cboSearch;
    RowsList* Lv1;
    QLineEdit* txtOpBal;
    QLineEdit* txtTotalDr;
    QLineEdit* txtTotalCr;
    QLineEdit* txtBalance;
    // What the list shows and Print stages.
    std::shared_ptr<const MonthlySummaryResult> last_ = std::make_shared<const MonthlySummaryResult>();
};

} // namespace vantrel
