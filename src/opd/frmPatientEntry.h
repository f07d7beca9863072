#pragma once
// The consultation screen: takes up a pending OPD visit, records history, vitals, prescription,
// services with discount and a split payment, next visit, photo and attachments, and saves the whole
// as one "Patient Entry" voucher through the consultation writer.

#include "opd/ConsultationWriter.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class QTreeWidget;

namespace vantrel {

class FaceButton;

class frmPatientEntry : public QWidget {
    Q_OBJECT
public:
    explicit frmPatientEntry(QWidget* parent = nullptr);

    // Fills the screen with a saved consultation and switches it to "&Update".
    void LoadPatientEntryForEdit(qint64 voucherId);
    // What the boxes hold, as the writer takes it.
    Consultation consultation() const;

public slots:
    void LoadAllOPDRecord();
    void LoadAllItem();
    void LoadAllService();
    void LoadAllBank();
    void LoadAllPaymetMode();
    void CleanBox();
    void TotAmt();
    void CalculateAllAmt();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdCopy_Click();
    void cmdPrint_Click();

private:
    bool onKey(QObject* target, int key, Qt::KeyboardModifiers mods);
    bool updateMode() const;
    void GetPatientDetail(qint64 visitId);
    void GetPatientIDDetail();
    void GetItemDetail();
    void addPrescriptionLine();
    void addServiceLine();
    void togglePayment();
    void showReceipt();
    void openAttachment(int row);
    ChargesEntry charges() const;

    QComboBox* cboOPDNoDetail;
    QLineEdit* txtStockID;
    QLineEdit* txtVoucherID;
    QLineEdit* txtVchNo;
    QDateEdit* dtpDate;
    QLineEdit* txtPatientID1;
    QLineEdit* txtPatientID;
    QLineEdit* txtPatientDetails[18];
    QPlainTextEdit* txtComplaints[6];
    QComboBox* cboItemName;
    QLineEdit* txtMorning;
    QLineEdit* txtAfternoon;
    QLineEdit* txtEvening;
    QLineEdit* txtNoon;
    QLineEdit* txtDuration;
    QLineEdit* txtTotal;
    QLineEdit* txtMedicineRemarks;
    QTreeWidget* LV1;
    QComboBox* cboServiceName;
    QLineEdit* txtAmount;
    QTreeWidget* LvTransaction;
    QLabel* lblCount;
    QLabel* lblTotalCharges;
    QLineEdit* txtSubTotal;
    QLineEdit* txtDiscountPercentage;
    QLineEdit* txtDiscountAmt;
    QLineEdit* txtTotalAmount;
    FaceButton* cmdPaymentOptions;
    QFrame* fraPayment;
    QLineEdit* txtCashAmt;
    QLineEdit* txtCardAmt;
    QComboBox* cboCardAccountName1;
    QLineEdit* txtCardTransactionNo1;
    QLineEdit* txteWalletAmt;
    QComboBox* cboeWalletAccountName;
    QLineEdit* txteWalletTransactionNo;
    QLineEdit* txtChequeAmt;
    QComboBox* cboBankAccountName;
    QLineEdit* txtBankTransactionNo;
    QLineEdit* txtCreditAmt;
    QComboBox* cboPaymentMode;
    FaceButton* cmdOK;
    QLineEdit* txtReceiptAmt;
    QLineEdit* txtBalanceAmt;
    QLineEdit* txtLongNarration;
    QLineEdit* txtVisitDay;
    QDateEdit* dtpNextVisitDate;
    QLineEdit* txtPhoto;
    QTableWidget* Grid2;
    FaceButton* cmdSave;
    FaceButton* cmdDelete;
    FaceButton* cmdCopy;
    FaceButton* cmdPrint;
    FaceButton* cmdClose;
};

} // namespace vantrel
