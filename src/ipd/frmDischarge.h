#pragma once
// The discharge screen: the admitted patient with his running bill and ledger balance, the discount,
// the receipt split over five ways of paying, the settlement's save, change, delete and slip. Its
// mode is the caption of cmdNew: "&New", "&Save", "&Update". The amounts come from Discharge; the
// screen gathers what is typed and shows the result.

#include "common/EntryBehaviours.h"
#include "common/NumberProposal.h"
#include "ipd/Discharge.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimeEdit;
class QTreeWidget;
class QVBoxLayout;

namespace vantrel {

class AdmittedPatientSearch;
class FaceButton;

class frmDischarge : public QWidget, public NewEntryMaster {
    Q_OBJECT
public:
    explicit frmDischarge(QWidget* parent = nullptr);

    // Fills the screen with a saved discharge in "&Update" mode, the patient fixed, rights applied.
    void LoadDischargeForEdit(qint64 voucherId);
    void startNewEntry() override;  // the discharge book's New: the screen empty
    // What the screen shows, as a settlement; `typed`: the typed amounts as a save reads them
    // (typedAmount, which refuses), else their leading numbers (the totals that follow the typing).
    DischargeInput settlement(bool typed = false) const;

    FaceButton *cmdNew, *cmdPrint, *cmdDelete, *cmdClose;
    QFrame* fraPayment;

public slots:
    void LoadAllAccount();
    void LoadBankLoad(ListStart start = ListStart::First);  // after a refused save: ListStart::None
    void CleanBox();
    void GetSaveRecord();
    void cmdDelete_Click();
    void cmdPrint_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildButtonRow(QVBoxLayout* root);
    void buildPartyPanel(QVBoxLayout* root);
    void buildDischargeDetails(QHBoxLayout* panels);
    void buildPatientInformation(QHBoxLayout* panels);
    void buildTreatmentList(QHBoxLayout* panels);
    void buildPaymentOptions();
    void connectActions();
    void setUpKeys();
    void loadOpening();
    bool onKey(QObject* target, int key);
    void setPanels(bool enabled);
    // A new discharge after a load that stopped: cleared, nothing of another to update or print.
    void startAfresh();
    void loadPatient();
    // loadPatient when the combo names another patient than the one shown.
    void showNamedPatient();
    // The bill list from lines_, and its total.
    void showBill();
    void showPhoto(const QString& path);
    void showNetBalance();
    void CalculateAllAmt();
    void showPrint(qint64 voucherId);
    void GetCloseFrom();
    double days() const;
    QList<QComboBox*> bankPickers() const;
    void openBankMaster(const QString& tag);

    QFrame *fraParty, *fra1, *fra2, *fra3;
    QLineEdit* txtDate;
    QDateEdit* dtpDate;
    QTimeEdit* dtpDischargeTime;
    QLineEdit* txtPurchaseBillNo;
    QComboBox* cboAccountName;
    FaceButton* cmdSearch;
    QLineEdit* txtDoctorName;
    QLineEdit *txtDOA, *txtDays, *txtDrAmt, *txtCrAmt, *txtBalanceAmt, *txtDiscount, *txtNetBal, *txtReceiptAmt, *txtBalanceAmt1;
    FaceButton* cmdPaymentOptions;
    QPlainTextEdit* txtLongNarration;
    QLabel* lblParty[7];
    QLabel* imgPhoto;
    QTreeWidget* Lv1;
    QLabel* lblTotal;
    QLineEdit *txtCashAmt, *txtCardAmt, *txtCardAmt2, *txteWalletAmt, *txtChequeAmt, *txtChequeNo, *txtBankName;
    QComboBox *cboCardAccountName1, *cboCardAccountName2, *cboeWalletAccountName, *cboBankAccountName;
    QDateEdit* dtpChequeDate;
    FaceButton* cmdOK;
    QLabel* lblClose3;
    AdmittedPatientSearch* fraSearch;
    qint64 voucherId_ = 0;
    HeldRow held_;  // the document of voucherId_ as it was loaded or last saved here
    qint64 vchNo_ = 0;
    NumberProposal number_;  // in the slip number box
    qint64 accountId_ = 0;
    QDate admitted_;
    QString loadedName_;  // the combo text whose patient the boxes show
    std::vector<RunningBillLine> lines_;
    bool hasPrintDesign_ = false;
};

} // namespace vantrel
