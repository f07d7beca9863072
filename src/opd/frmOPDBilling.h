#pragma once
// The OPD bill window: header, service lines, other charges and the totals strip; saves, rewrites,
// deletes, prints and pages through the OPD bills. The amounts come from BillLines, the rows from
// OpdBill; the window only gathers what is typed and shows the result.

#include "common/EntryBehaviours.h"
#include "common/NumberProposal.h"
#include "opd/BillWindow.h"
#include "opd/OpdBill.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QVBoxLayout;

namespace vantrel {

class FaceButton;
class PatientSearchPanel;

class frmOPDBilling : public QWidget {
    Q_OBJECT
public:
    explicit frmOPDBilling(QWidget* parent = nullptr);

    // Fills the window with a saved bill in modify mode ("&Update"), the user's rights applied.
    void LoadOpdBillForEdit(qint64 voucherId);
    // What the window shows, as a bill.
    OpdBillInput bill() const;

public slots:
    void LoadAllItem();
    void LoadAllBillSundry();
    void CleanBox();
    void TotQtyAmt();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdPrint_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window top to bottom, in Tab order: paging and heading, the patient header, the line entry
    // and its list, the other charges and narration, the totals with the buttons; then the two floating
    // panels.
    void buildNavigation(QVBoxLayout* root);
    void buildHeader(QVBoxLayout* root);
    void buildLines(QVBoxLayout* root);
    void buildCharges(QVBoxLayout* root);
    void buildTotals(QVBoxLayout* root);
    void buildAdditionalPanel();
    void buildSearchPanel();
    // The doctors, the payment modes (the cash account chosen) and the series; each reports its own
    // failure in the error box without icon and keeps what it listed.
    void LoadAllDoctor();
    void LoadAllPaymentMode();
    void LoadAllSeries(ListStart start = ListStart::First);
    bool onKey(QObject* target, int key);
    bool updateMode() const;
    void getStudentInfo();
    // Takes a visit from the search list: the header from the newest document of its patient.
    void LvEditSearch(qint64 voucherId);
    void proposeNumber();
    void GetCloseForm();
    // The additional fields' count and captions, and the panel's height for them.
    void LoadNoOfAdditionalField();
    // The staged bill to the designs of "OPD Billing", or the preview of "\OPD Bill.rpt".
    void ShowOpdBillPrint(qint64 voucherId);

    QLineEdit* txtDate;
    QDateEdit* dtpDate;
    QLabel* lblDay;
    QComboBox* cboSeriesName;
    QLineEdit* txtBillNo;
    QLineEdit* txtPatientID;
    QLineEdit* txtStudent1;
    QLineEdit* txtStudent2;
    QLineEdit* txtStudent3;
    QLineEdit* txtAge;
    QComboBox* cboGender;
    QLineEdit* txtBloodGroup;
    QComboBox* cboDoctorName;
    QComboBox* cboAccountName;
    BillLineBoxes boxes_;  // the lines, the charges and their totals
    QLineEdit* txtNarration;
    FaceButton *cmdSave, *cmdPrint, *cmdDelete, *cmdClose;
    FaceButton *cmdFirst, *cmdPrev, *cmdNext, *cmdLast;
    QFrame* fraVoucherAdditional;
    PatientSearchPanel* fraSearch;
    FaceButton* cmdEdit2;
    QList<QComboBox*> cboVA;
    QList<QLabel*> lblVA;
    QString additionalCount_ = QStringLiteral("0");  // as the definition reads
    bool designedBillPrint_ = false;
    qint64 voucherId_ = 0;
    // The doctor and payment mode the boxes hold: as the bill saved them, or as picked since.
    AccountPick doctor_, payment_;  // the doctor and the payment mode the boxes hold, as saved or as picked since
    HeldRow held_;  // the bill of voucherId_ as it was loaded
    qint64 vchNo_ = 0;
    NumberProposal number_;  // the bill number proposed in txtBillNo for a new bill
    BillLinesEditor* lines_ = nullptr;  // a child of the window, made after its boxes and lists
    QString billNoFormat_;
    bool numberAtSave_ = false;
};

} // namespace vantrel
