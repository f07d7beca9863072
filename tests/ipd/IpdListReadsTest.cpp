// The in-patient registers read their period off the window's thread: while the read waits the
// window takes no input and stands through a closing, then it lists the admission as ever.
#include "FailedReads.h"
#include "IpdScreenFixture.h"
#include "ListReads.h"
#include "ScreenDriver.h"
#include "SettlementFixture.h"

#include "common/Screens.h"
#include "ipd/frmAdmissionList.h"
#include "ipd/frmDischargeList.h"
#include "ipd/frmTreatmentRegister.h"

#include <QDateEdit>

#include <functional>

using namespace vantrel;

namespace ipdlistreads_test {

class IpdListReadsTest : public IpdScreenFixture<SettlementFixture> {};

TEST_F(IpdListReadsTest, EveryRegisterReadsOffTheWindowsThreadStandsThroughAClosingAndShowsItsRows) {
    checkListReads({
        {"admission register", openForJune2025<frmAdmissionList>, "Lv1",
         {QStringLiteral("05-06-25|%1|7|Asha Devi|||Delivery|General|B-1|15000.00|5000.00|10000.00").arg(ids.accountId)}},
        {"discharge book", openForJune2025<frmDischargeList>, "Lv1", {}},
        {"treatment register", openForJune2025<frmTreatmentRegister>, "lv1", {}},
    });
}

// A read that fails after a good one (the period moved, the documents out of reach) leaves each
// register on its last read: rows, totals and print.
TEST_F(IpdListReadsTest, AReadThatFailsLeavesEveryRegisterOnItsLastRead) {
    saveTreatmentBill(db(), bill({line("Dressing", 2, 200.10)}), user());
    saveDischarge(db(), discharge(0, 4000), user());
    const auto later = [](QWidget* w) { w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(QDate(2025, 6, 20)); };
    const QStringList documents{QStringLiteral("Voucher"), QStringLiteral("Inventory"), QStringLiteral("Ledger"), QStringLiteral("Account")};
    const FailedReadCase cases[] = {
        {"admission register", openForJune2025<frmAdmissionList>, "cmdOK", later, "cmdPrint", documents},
        {"discharge book", openForJune2025<frmDischargeList>, "cmdOK", later, "cmdPrint", documents},
        {"treatment register", openForJune2025<frmTreatmentRegister>, "cmdOK", later, "cmdPrint", documents},
    };
    for (const FailedReadCase& c : cases) expectFailedReadKeepsTheLastRead(db(), c);
}

} // namespace ipdlistreads_test
