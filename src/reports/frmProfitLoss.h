#pragma once
// The profit and loss window: the gross result brought down, the profit and loss heads on the side
// of their balance, and the net result.
#include "reports/frmTradingAccount.h"

namespace vantrel {

class frmProfitLoss : public StatementWindow {
    Q_OBJECT
public:
    explicit frmProfitLoss(QWidget* parent = nullptr);

protected:
    std::function<Statement(Database& company)> statementRead(const QDate& from, const QDate& to) const override;
};

} // namespace vantrel
