#pragma once
// The bank entry screen: one bank transaction of seven kinds at a time, the day's entries below it,
// reopening, deleting and printing cheques or vouchers of the ticked entries.

#include "accounts/BankEntry.h"

#include <QWidget>

#include <vector>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace vantrel {

class EditGrid;
class FaceButton;

class frmBankEntry : public QWidget {
    Q_OBJECT
public:
    explicit frmBankEntry(QWidget* parent = nullptr);

    // Fills the screen with a saved entry and switches it to "&Update".
    void LoadBankEntryForEdit(qint64 voucherId);
    // The report file a preview opens: the program folder's Cheque.rpt or Tran.rpt.
    QString chosenReport() const;

public slots:
    void LoadAllAccount();
    void GetFrameEntryWise();
    void Lvwload();
    void LoadAllChqBook();
    void LoadAllChqNo();
    void LoadAllRemarks();
    void Clean();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdPrint_Click();
    void cmdPreview_Click();
    void Lv1_DblClick();

private:
    bool onKey(QObject* target, int key);
    void updateTotals();
    bool updateMode() const;
    BankEntryInput input() const;

    QLineEdit* txtDate;
    QDateEdit* dtpDate;
    QComboBox* cboAccountName1;
    QComboBox* cboEntryType;
    QComboBox* cboAccountName;
    QLineEdit* txtAmount;
    QGroupBox* fraExpenses;
    QLineEdit* txtDiscountAmount;
    QLineEdit* txtPaymentAmount;
    QLineEdit* txtTotalAmount;
    QGroupBox* fraChqBook;
    QComboBox* cboChqBookName;
    QGroupBox* fraCheque;
    QComboBox* txtChequeNo;
    QLineEdit* txtChequeDt;
    QComboBox* cboShortNarration;
    QLabel* lblBalance1;
    QLabel* lblBalance;
    QLineEdit* txtVoucherID;
    QLineEdit* txtTranType;
    EditGrid* Lv1;
    FaceButton* cmdSave;
    FaceButton* cmdDelete;
    FaceButton* cmdPrint;
    FaceButton* cmdClose;
    QGroupBox* fraPrint;
    QRadioButton* optCheques;
    QRadioButton* optVoucher;
    FaceButton* cmdPreview;
    FaceButton* cmdClose1;
    std::vector<BankDayRow> dayRows_;
};

} // namespace vantrel
