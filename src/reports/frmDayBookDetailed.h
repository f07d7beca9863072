#pragma once
// The day book cum cash book: an options panel (period and print choices), and the book laid out day
// by day as a cash book page, receipts beside payments, with the cash opening and closing.

#include "reports/DayBook.h"
#include "reports/DayBookScreens.h"

class QCheckBox;
class QFrame;

#include <memory>

namespace vantrel {

class frmDayBookDetailed : public BookScreen {
    Q_OBJECT
public:
    explicit frmDayBookDetailed(QWidget* parent = nullptr);
    const DayBookDetailedResult& lastLoad() const { return *last_; }

public slots:
    void cmdOK_Click();
    void cmdPrint_Click();
    void showOptions();

private:
    QFrame* fraDetails;
    QFrame* fraResult;
    QLabel* lblHeader1;
    QLabel* lblDate;
    QCheckBox* chkPrintItemDetails;
    QCheckBox* chkPrintBillNo;
    QCheckBox* chkCompanyName;
    QCheckBox* chkPrintDailySalePurchase;
    QCheckBox* chkShowCashEntries;
    QCheckBox* chkShowCreditEntries;
    FaceButton* cmdClose1;
    RowsList* Lv1;
    // Shared with the list, which reads its cells from it while it stands.
    std::shared_ptr<const DayBookDetailedResult> last_ = std::make_shared<const DayBookDetailedResult>();
};

} // namespace vantrel
