#pragma once
// The two entry panels both consultation layouts place: the prescription editor and the charges and
// payment panel. Each owns its boxes and lists (under the names the screens give them), their keys
// and their pick lists; a screen lays them out, passes them its keys and reads or fills them here.
//
//   auto* rx = new PrescriptionPanel(this);
//   auto* money = new ChargesPanel(this);
//   KeyPreview keys(this, [=](QObject* t, QKeyEvent* e) { return rx->onKey(t, e->key()) || money->onKey(t, e->key()); });
//   keys.setEnterOrder(PrescriptionPanel::enterOrder());

#include "common/SharedRoutinesWidgets.h"
#include "opd/ConsultationCharges.h"
#include "opd/ConsultationPrescription.h"

#include <QWidget>

#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace vantrel {

class FaceButton;

// Named controls as both layouts make them (boxes: namedBox).
QComboBox* namedPickList(QWidget* parent, const QString& name, bool editable = false);
FaceButton* namedButton(QWidget* parent, const QString& name, const QString& caption);
QTreeWidget* namedLineList(QWidget* parent, const QString& name, const QStringList& headers);

// The masters behind the consultation lists, brought up beside the screen without waiting. A new
// entry starts the master afresh and writes the caller tag it answers on closing (MasterRefresh):
// "PATIENT" visits, "PATIENTENTRY" medicines, "PatientEntry" service heads.
void openNewVisit();
void openVisit(qint64 visitId);          // for modification, tagged "PATIENT"
void openNewMedicine();
bool openMedicine(const QString& name);  // false when no medicine has that name (letter case ignored)
void openNewServiceHead();
bool openServiceHead(const QString& name);

class PrescriptionPanel : public QWidget {
    Q_OBJECT
public:
    explicit PrescriptionPanel(QWidget* parent = nullptr);
    // The dose boxes Enter walks through (for the screen's key preview).
    static QStringList enterOrder();
    // Enter in the medicine, total and remarks boxes, F3 in the medicine box, Delete in the list;
    // true when the key was taken.
    bool onKey(QObject* target, int key);

    void LoadAllItem();
    std::vector<PrescriptionLine> lines() const;
    void setLines(const std::vector<PrescriptionLine>& lines);
    // Empties the list and the entry boxes.
    void clear();

    QComboBox* cboItemName;
    QLineEdit* txtMorning;
    QLineEdit* txtAfternoon;
    QLineEdit* txtEvening;
    QLineEdit* txtNoon;
    QLineEdit* txtDuration;
    QLineEdit* txtTotal;
    QLineEdit* txtMedicineRemarks;
    QTreeWidget* LV1;

private:
    void GetItemDetail();
    void addLine(const PrescriptionLine& l);
    void addTypedLine();
};

class ChargesPanel : public QWidget {
    Q_OBJECT
public:
    explicit ChargesPanel(QWidget* parent = nullptr);
    // Enter through the service, discount and payment boxes, F3 in the service box, Delete in the
    // service list.
    bool onKey(QObject* target, int key);

    void LoadAllService();
    void LoadAllBank();
    void LoadAllPaymetMode();

    ChargesEntry entry() const;
    // Fills the panel with a stored consultation; adjusted and balance as they were stored.
    void setEntry(const ChargesEntry& e, const ChargeTotals& stored);
    // Services, discount, payment and remarks start empty, so one patient's split never reaches the next.
    void clear();
    // The refusal of checkSplit shown on the panel: the message, the payment frame, the focus.
    void showProblem(const SplitProblem& p);
    void TotAmt();
    void CalculateAllAmt();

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

private:
    void addServiceLine();
    void togglePayment();
};

} // namespace vantrel
