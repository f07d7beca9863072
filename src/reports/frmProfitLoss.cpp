#include "reports/frmProfitLoss.h"

#include "common/Globals.h"

namespace vantrel {

frmProfitLoss::frmProfitLoss(QWidget* parent)
    : StatementWindow(QStringLiteral("frmProfitLoss"), QStringLiteral("PROFIT & LOSS"), QStringLiteral("Label1"), QStringLiteral("ProfitLoss.rpt"),
                      QStringLiteral("Tota Dr."), QString(), parent) {}

void frmProfitLoss::compute(const QDate& from, const QDate& to, std::vector<finals::StatementRow>& debit,
                            std::vector<finals::StatementRow>& credit, double& totalDr, double& totalCr) {
    const finals::ProfitLoss p = finals::profitLoss(CompanyDb, from, to, stockSettings_);
    debit = p.debit;
    credit = p.credit;
    totalDr = p.totalDr;
    totalCr = p.totalCr;
}

} // namespace vantrel
