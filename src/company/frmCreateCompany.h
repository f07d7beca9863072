/*
 * Declares a form that gathers a new company's particulars as one NewCompany value and tells its
 * caller by a bool whether the company was made. Layouts are passed into the build helpers, so the
 * order in which those run settles where each group of boxes appears.
 */
#pragma once
// "CREATE COMPANY": the firm's details, its first year and its first user, then the new company.

#include "company/CompanyCreation.h"

#include <QWidget>

// Forward declarations are enough because only pointers to these types appear here; a source that
// uses the widgets includes their headers itself.
class QCheckBox;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace vantrel {

class frmCreateCompany : public QWidget {
    Q_OBJECT
public:
    // The default date is evaluated afresh at each call, and a caller may pass a fixed day
    // instead.
    explicit frmCreateCompany(QWidget* parent = nullptr, const QDate& today = QDate::currentDate());

    NewCompany typed() const;
    bool createCompany();  // true when the company was made (the window is then closed)

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildBasicDetails(QHBoxLayout* columns);
    void buildRegistrationDetails(QVBoxLayout* right);
    void buildYearRange(QVBoxLayout* right);
    void buildDatabaseOptions(QVBoxLayout* right);
    void buildBankDetails(QHBoxLayout* lower);
    void buildSuperUser(QHBoxLayout* lower);
    void proposeOpening(const QDate& today);
    bool handleKey(QObject* target, QKeyEvent* e);
    void stateTextChanged(const QString& text);
    void countryLeft();
    void stateLeft();

    // None of these pointers has an initialiser, so nothing may read them until construction has
    // assigned them.
    QLineEdit *txtCompanyName, *txtAddress, *txtAddress2, *txtCity, *txtPinCode, *txtStateCode, *txtDistt;
    QLineEdit *txtMobile, *txtPhone, *txtEmail, *txtWebsite, *txtGSTNo, *txtTinNo, *txtITPAN, *txtCSTNo;
    QLineEdit *txtDLNo1, *txtDLNo2, *txtDealsIn, *txtUserName, *txtPassword, *txtCompanyID, *txtPath;
    QComboBox *cboCountry, *cboState, *cboDateFormat, *cboCopyFrom;
    QCheckBox* chkCopyMasters;
    QDateEdit *dtpStartDate, *dtpEndDate;
    QPlainTextEdit* txtStockist;
    QLabel *lblDataPath, *lblVATName, *lblPANNo, *lblCSTNo;
    bool completionLock_ = false;
};

} // namespace vantrel
