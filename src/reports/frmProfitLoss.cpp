/*
 * Gives the shared statement window its profit and loss captions, its report name and the function
 * that reads both sides and their totals for a period.
 */
#include "reports/frmProfitLoss.h"

#include <utility>

namespace vantrel {

frmProfitLoss::frmProfitLoss(QWidget* parent)
    : StatementWindow(QStringLiteral("frmProfitLoss"), QStringLiteral("PROFIT & LOSS"), QStringLiteral("Label1"), QStringLiteral("ProfitLoss.rpt"),
                      QStringLiteral("Tota Dr."), QString(), parent) {}

std::function<StatementWindow::Statement(Database& company)> frmProfitLoss::statementRead(const QDate& from, const QDate& to) const {
    // The dates and stock settings are captured by value, so the returned function does not depend
    // on this window when it runs.
    return [from, to, stock = stockSettings_](Database& company) {
        finals::ProfitLoss p = finals::profitLoss(company, from, to, stock);
        return Statement{std::move(p.debit), std::move(p.credit), p.totalDr, p.totalCr};
    };
}

} // namespace vantrel
