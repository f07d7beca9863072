#pragma once
// "Reset Financial Year": rewrites the open company's year dates in place.

#include <QWidget>

class QDateEdit;

namespace vantrel {

class frmResetFinancialYear : public QWidget {
    Q_OBJECT
public:
    explicit frmResetFinancialYear(QWidget* parent = nullptr);
    void datepickaa();
    bool change();  // true when stored

private:
    QDateEdit *dtpStartDate, *dtpEndDate;
};

} // namespace vantrel
