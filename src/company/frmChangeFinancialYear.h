#pragma once
// Rolls a company over into a new financial year.

#include "company/CompanyRegister.h"

#include <QWidget>

class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;

namespace vantrel {

class FaceButton;

class frmChangeFinancialYear : public QWidget {
    Q_OBJECT
public:
    explicit frmChangeFinancialYear(QWidget* parent = nullptr);
    ~frmChangeFinancialYear() override;

    // Filled by the company list for the company chosen there.
    void fill(const QString& companyName, const QString& folder, const NewYearProposal& p);
    void GetPathLoad();
    // The roll-over; true when it went through (the window is then closed).
    bool changeFinancialYear();

private:
    void leaveCompany();
    void hideProgress();
    QLineEdit *txtCompanyName, *txtFY, *txtCompany, *txtPath, *txtCompanyID;
    QDateEdit *dtpStartDate, *dtpEndDate, *dtpLastDate;
    QLabel* lblMessage;
    QProgressBar* ProgressBar1;
    FaceButton* cmdCreateCompany;
};

} // namespace vantrel
