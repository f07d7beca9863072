#pragma once
// The quick payment and receipt screen: one party paid or received through a cash or bank account,
// with a discount, bill-wise adjustment, the day's list, reopening, deleting, printing, the party's
// text message after saving and the Excel import. The kind comes from txtTranType.

#include "accounts/QuickEntry.h"
#include "common/NumberProposal.h"

#include <QHash>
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

class frmQuickPayment : public QWidget {
    Q_OBJECT
public:
    explicit frmQuickPayment(QWidget* parent = nullptr);

    // Fills the screen with a saved entry (agent, adjustments and attachments included) and switches
    // it to "&Update".
    void LoadQuickPaymentForEdit(qint64 voucherId);
    // The report file a preview (or, with `preview` false, a direct print) opens for the choice in
    // the print panel: a chosen cheque design applies to the preview only.
    QString chosenReport(bool preview = true) const;
    // Whether a box's text reads as a number (digits, one decimal point, grouping commas after a digit).
    static bool readsAsNumber(const QString& text);

public slots:
    void Lv1Load();
    void Clean();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdPrint_Click();
    void cmdPreview_Click();
    void cmdPrint1_Click();
    void cmdContinue_Click();
    void cmdImportData_Click();
    void Lv1_DblClick();
    void step(int which);  // QuickStep: the four date buttons
    void Grid2_CellButtonClick(int row, int col);  // Add, See, Go, Del of the attachment list
    void attachFile(int row, const QString& path);
    bool openAttachment(int row) const;  // See and Go: the desktop opens the row's file

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildEntryFields();
    void buildAccountPanel();
    void buildChequeAndAgentPanels();
    QGridLayout* buildEntryLine();
    void buildBillPanel();
    QHBoxLayout* buildButtonRow();
    void buildPrintPanel();
    void buildImportPanel();
    void buildAttachmentPanel();
    void buildVoucherList(QLayout* entryLine, QLayout* buttons);
    void placePanels();
    void connectActions();
    void setUpKeys();
    void loadChoices();
    bool onKey(QObject* target, QKeyEvent* e);
    bool updateMode() const;
    QString kind() const;
    void kindChanged();
    void LvLoadAccount();
    void Grid2Load();
    void addAttachmentRow(const QString& title, const QString& path);
    void GETAccount1ID();
    void GetPartyBalance1();
    void layOutDayList(bool cash);
    bool GetAccountID();
    void takeParty(const QuickParty& p);
    void GetPartyBalance();
    void partyLeft();
    void amountLeft();
    void chequeLeft();
    void takeListedParty();
    void LvLoadRef();
    void showBills();
    void GridTotAmt();
    // The amount typed over a bill's row taken; with moveOn the focus goes to the next row. False
    // when it is no amount (said in words).
    bool storeAdjustment(bool moveOn = true);
    void updateCash();
    void sendPartySms(const QuickParty& party, QString& reply);
    QuickEntryInput input() const;
    void popUp(QWidget* frame, QWidget* anchor);
    void placePopup(QWidget* frame);
    void LoadCashBankAccount();
    void LoadAllBroker();
    void LoadAllBankName();
    void LoadAllRemarks();
    void completeBankName(const QString& typed);
    void showPartyDetails();
    void openAccountMaster(const QString& tag, bool cashGroup);
    void openNarrationMaster();
    void openRegister();
    void viewPartyLedger();
    void switchSimpleKind();
    bool amountKeyAccepted(QLineEdit* box, QKeyEvent* e) const;
    void activated();  // each time the window comes to the front

    QLabel* lblHeader;
    QLineEdit* txtTranType;
    QLineEdit* txtVoucherID;
    QLineEdit* txtDate;
    QDateEdit* dtpDate;
    QLabel* lblDay;
    QComboBox* cboAccountName1;
    QLineEdit* txtAccountID1;
    QLineEdit* txtUnderGroupID1;
    QLabel* lblBalance1;
    QLineEdit* txtAvailable;
    QLineEdit* txtReceiptNo;
    QLineEdit* txtTagID;
    QLineEdit* txtIndex;  // the pending bill being typed against, counted from 1
    QLineEdit* txtVchNo;
    QLineEdit* txtAccountName;
    QLineEdit* txtAccountID;
    QLabel* lblPartyName;
    QLabel* lblBalance;
    QGroupBox* fraAccount;
    EditGrid* LvAccount;
    std::array<QLabel*, 9> lblAddress{};
    QGroupBox* fraCheque;
    QLineEdit* txtChequeNo;
    QLineEdit* txtChequeDt;
    QComboBox* cboBankName;
    QGroupBox* fraBroker;
    QComboBox* cboBrokerName;
    QLineEdit* txtAmount;
    QLineEdit* txtDiscountAmount;
    QLineEdit* txtPaymentAmount;
    QComboBox* cboShortNarration;
    FaceButton* cmdSave;
    FaceButton* cmdDelete;
    FaceButton* cmdPrint;
    FaceButton* cmdAttach;
    FaceButton* cmdClose;
    FaceButton* cmdFirst;
    FaceButton* cmdPrev;
    FaceButton* cmdNext;
    FaceButton* cmdLast;
    EditGrid* Lv1;
    QLineEdit* txtTotalAmount;
    QLineEdit* txtTotalDiscountAmt;
    QLineEdit* txtTotalPaymentAmt;
    QGroupBox* fraRef;
    EditGrid* LvRef;
    QLineEdit* txtAdjAmt;
    QLabel* lblRefBillAmt;
    QLabel* lblRefRectAmt;
    QLabel* lblRefBalAmt;
    FaceButton* cmdContinue;
    FaceButton* cmdCloseRef;
    QGroupBox* fraPrint;
    QRadioButton* optVoucher;
    QRadioButton* optCheque;
    QComboBox* cboPrint;
    QLabel* lblReportFileName;
    FaceButton* cmdPrint1;
    FaceButton* cmdPreview;
    QGroupBox* fraImport;
    QLabel* lblClose1;
    QLineEdit* txtExcelFilePath;
    FaceButton* cmdSelectExcelFile;
    QLineEdit* txtNoOfRecords;
    FaceButton* cmdImportData;
    QGroupBox* fraAttachements;
    EditGrid* Grid2;
    TabSettings* fraSettings;
    QLabel* lblTabSetting;

    QuickParty party_;
    QString partyMobile_;  // the taken party's mobile; a print overwrites it with the last staged party's
    std::vector<QuickBill> bills_;
    // How the bill rows show their amounts: spread by the loading (plain numbers), typed (in "0.00").
    bool billsSpread_ = false;
    std::vector<bool> billTyped_;
    NumberProposal number_;
    std::vector<QuickDayRow> dayRows_;
    HeldRow held_;  // the entry in txtVoucherID as it was loaded or last saved here
    // The entry the box txtVoucherID names, as held; a listed entry as the list read it.
    HeldRow heldOnScreen() const;
    HeldRow listedEntry(qint64 voucherId) const;
    bool showBroker_ = false;
    bool partyTaken_ = false;  // leaving the party's name last took a party of that name
    bool focusDateAfterSave_ = false;
    int negativeCashWarning_ = 0;
    bool restrictCashBank_ = false;
    bool chequeDesignFound_ = false;
    bool smsSwitch_ = false;  // the party's text messages: read at each activation
    bool bankNameCompleted_ = false;
    QHash<QWidget*, QWidget*> popupAnchors_;  // pop-up frame -> the control it opens under (none: centred)
};

} // namespace vantrel
