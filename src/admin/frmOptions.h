/*
 * Declares the options form, whose widgets hold the values between reading them with GetOptions
 * and saving them with cmdApply_Click.
 */
#pragma once
// "OPTIONS": the front-desk behaviours of the company.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace vantrel {

class FaceButton;

class frmOptions : public QWidget {
    Q_OBJECT
public:
    explicit frmOptions(QWidget* parent = nullptr);

public slots:
    void GetOptions();
    void cmdApply_Click();

private:
    // Children of the form, which Qt deletes with it.
    QLineEdit* txtPrefix;
    QComboBox* cboAskForPrinting;
    QComboBox* cboBillNoFormat;
    QCheckBox* chkLockOPDNo;
    QCheckBox* chkLan;
    QCheckBox* chkDisableMenuBar;
    QCheckBox* chkMobile;
    FaceButton* cmdApply;
};

} // namespace vantrel
