#pragma once
// The cash account day by day: opening, receipts, payments and closing of every day with postings.

#include "reports/CashBook.h"
#include "reports/DayBookScreens.h"

namespace vantrel {

class EditGrid;

class frmCashBookSummary : public BookScreen {
    Q_OBJECT
public:
    explicit frmCashBookSummary(QWidget* parent = nullptr);
    const CashSummaryResult& lastLoad() const { return last_; }
    static constexpr unsigned NegativeRowColour = 0xC0C0FF;

public slots:
    void cmdOK_Click();
    void cmdPrint_Click();

private:
    EditGrid* Grid;
    QLineEdit* t1;
    QLineEdit* t2;
    QLineEdit* t3;
    QLineEdit* t4;
    CashSummaryResult last_;
};

} // namespace vantrel
