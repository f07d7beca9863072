// The in-patient registers read their period off the window's thread: while the read waits the
// window takes no input and stands through a closing, then it lists the admission as ever.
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

class IpdListReadsTest : public IpdScreenFixture<SettlementFixture> {
protected:
    template <class W>
    static QWidget* june() {
        QWidget* w = Screens::get<W>(false);
        w->findChild<QDateEdit*>(QStringLiteral("dtpFromDate"))->setDate(QDate(2025, 6, 1));
        w->findChild<QDateEdit*>(QStringLiteral("dtpToDate"))->setDate(QDate(2025, 6, 30));
        return w;
    }
};

TEST_F(IpdListReadsTest, EveryRegisterReadsOffTheWindowsThreadStandsThroughAClosingAndShowsItsRows) {
    struct Case {
        const char* label;
        std::function<QWidget*()> open;
        const char* list;
        QStringList rows;
    };
    const Case cases[] = {
        {"admission register", june<frmAdmissionList>, "Lv1",
         {QStringLiteral("05-06-25|%1|7|Asha Devi|||Delivery|General|B-1|15000.00|5000.00|10000.00").arg(ids.accountId)}},
        {"discharge book", june<frmDischargeList>, "Lv1", {}},
        {"treatment register", june<frmTreatmentRegister>, "lv1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QWidget* w = c.open();
        ScreenDriver s(w);
        ASSERT_TRUE(s.active());
        checkListRead(w, "cmdOK", [&] { return listedRows(w, c.list); }, c.rows);
        Screens::close(w);
    }
}

} // namespace ipdlistreads_test
