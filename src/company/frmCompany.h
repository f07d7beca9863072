#pragma once
// "COMPANY INFO.": the open company's details and the mail account it sends from.

#include "books/HeldRows.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace vantrel {

class frmCompany : public QWidget {
    Q_OBJECT
public:
    explicit frmCompany(QWidget* parent = nullptr);
    void GetCompanyInfo();
    bool apply();  // true when saved

private:
    QLineEdit *txtCompanyName, *txtAddress, *txtAddress2, *txtCity, *txtPincode, *txtSubName, *txtMobile, *txtPhone;
    QLineEdit *txtEmail, *txtEmailPassword, *txtWebsite, *txtGSTNo, *txtITPAN, *txtTinNo, *txtCSTNo, *txtDLNo1, *txtDLNo2;
    QLineEdit *txtDealsIn, *txtPreviousYearPath, *txtHiddenID;
    QComboBox *cboState, *cboCountry, *cboTaxSystem;
    QPlainTextEdit* txtStockist;
    HeldRow held_;  // the company's row as the last load or save left it
};

} // namespace vantrel
