#pragma once
// The bank entry screen: one bank transaction of seven kinds at a time, the day's entries below it,
// reopening, deleting and printing cheques or vouchers of the ticked entries.

#include "accounts/BankEntry.h"

#include <QWidget>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QRadioButton;

namespace vantrel {

class EditGrid;
class FaceButton;
class TabSettings;

class frmBankEntry : public QWidget {
    Q_OBJECT
public:
    explicit frmBankEntry(QWidget* parent = nullptr);

    // Fills the screen with a saved entry and switches it to "&Update".
    void LoadBankEntryForEdit(qint64 voucherId);
    // The report file a preview opens: the program folder's Cheque.rpt or Tran.rpt.
    QString chosenReport() const;

public slots:
    void LoadAllBank();
    void LoadAllAccount();
    void GetFrameEntryWise();
    void LoadLvwColoumHeader();
    void Lvwload();
    void LoadAllChqBook();
    void LoadAllChqNo();
    void kindLeft();
    void LoadAllRemarks();
    void Clean();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdPrint_Click();
    void cmdPreview_Click();
    void Lv1_DblClick();
    void cmdEdit_Click(int index);  // 0 new bank, 1 edit bank, 2 new party, 3 edit party

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A new entry: no identifier, "&Save", nothing to delete; the entry boxes emptied.
    void startAfresh();
    void buildEntryFields();
    void buildOptionalFrames();
    void buildMasterButtons();
    QGridLayout* buildEntryGrid();
    QHBoxLayout* buildButtonRow();
    void buildPrintFrame();
    void buildVoucherList(QLayout* entryGrid, QLayout* buttons);
    void setTabOrders();
    void connectActions();
    void setUpKeys();
    void loadOpening();
    bool onKey(QObject* target, QKeyEvent* e);
    void updateTotals();
    bool updateMode() const;
    BankEntryInput input() const;
    void stepDay(int days);
    void openAccountMaster(const QString& tag, const QString& group);
    AccountPick accountPickOf(const QComboBox* box, const QLineEdit* idBox) const;

    QLineEdit* txtDate;
    QDateEdit* dtpDate;
    QLabel* lblDay;
    QDateEdit* dtpChequeDt;
    QLineEdit* txtAccountID1;
    QLineEdit* txtAccountID;
    std::array<FaceButton*, 4> cmdEdit{};
    TabSettings* fraSettings;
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
    FaceButton* cmdPrint1;
    FaceButton* cmdClose1;
    QComboBox* cboPrint;
    std::vector<BankDayRow> dayRows_;
    HeldRow held_;  // the entry in txtVoucherID as it was loaded or last saved here
};

} // namespace vantrel
