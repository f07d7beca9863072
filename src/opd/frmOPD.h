#pragma once
// The OPD visit screen: the desk registers a visit with its fee, keyboard first (Enter walks the
// fields from the date to Save), sees the day's visits below, and reopens one to change or delete it.

#include "common/EntryBehaviours.h"
#include "common/GuardedAction.h"
#include "common/NumberProposal.h"
#include "opd/OpdVisit.h"
#include "opd/OpdVisitSlip.h"

#include <QWidget>

class QCloseEvent;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QTreeWidget;

namespace vantrel {

class FaceButton;

class frmOPD : public QWidget, public NewEntryMaster {
    Q_OBJECT
public:
    explicit frmOPD(QWidget* parent = nullptr);

    // Fills the screen with a saved visit and switches it to "&Update" (or hides Save without the
    // right); a visit that cannot be shown whole leaves the screen in its mode.
    void LoadOpdEntryForEdit(qint64 voucherId);
    void startNewEntry() override;  // the consultation's new visit: a saved visit left
    // What the screen would save now.
    OpdVisit visitFromScreen() const;

public slots:
    void Clean();
    void Lv1Load();
    void LoadAllDoctor();
    void LoadAllSeries();
    void LoadAllTerms();
    void LoadAllBlodGroup();
    void LoadAllDepartment();
    void LoadAllRemarks();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdPrint_Click();
    void cmdEdit_Click(int index);
    void GetVchNo();
    void GetOpdNo();
    void GetRegdNo();
    void GetPatientIDDetail();
    void GetSeriesRate();
    void GetDoctorWiseRate();
    // The age box from the date of birth and the visit date (calendar years).
    void GetAge();
    void lblExport_Click();
    void lblImport_Click();
    void cmdSearch_Click();
    void LvLoadSearch();
    void LvSearch_DblClick();
    void imgPhoto_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildFields();
    QGroupBox* buildBasicBox();
    QGroupBox* buildPatientBox();
    QGroupBox* buildDayList();
    void layOut(QWidget* basic, QWidget* patient, QLayout* buttons, QWidget* dayBox);
    void buildSearchFrame();
    void setUpFields();
    void connectActions();
    void setUpKeys();
    void loadOpening();
    bool onKey(QObject* target, int key);
    bool updateMode() const;
    // A new visit after a load that stopped: cleared, with no identifier of another, nothing to print.
    void startAfresh();
    // Fills the boxes with a saved visit; false (the screen part filled) when a list lacks its value.
    bool showVisit(const OpdVisit& v);
    void buildAdditionalFrame();
    void LoadNoOfAdditionalField();
    void LoadAllAddOT(int index);
    void enterAdditional(int index);
    void showRecalled(const OpdVisit& p);
    // Reloads the day list; a failure shows the error box in `style`, or is only logged.
    void dayList(bool reportFailure, const ErrorBoxStyle& style = {});
    void askAge();

    QLabel* lblDay;
    QLineEdit* txtDate;
    QDateEdit* dtpDate;
    QComboBox* cboSaleTypeName;
    QLineEdit* txtVchNo;
    QLineEdit* txtOPDNo;
    QComboBox* cboPatientType;
    QLineEdit* txtPatientID1;
    QComboBox* cboTitle;
    QLineEdit* txtPatientName;
    QComboBox* cboGurdianTitle;
    QLineEdit* txtFatherName;
    QLineEdit* txtAddress;
    QLineEdit* txtCity;
    QLineEdit* txtMobile;
    QDateEdit* dtpDOB;
    QComboBox* cboGender;
    QLineEdit* txtAge;
    QComboBox* cboAgetype;
    QLineEdit* txtBloodPressure;
    QLineEdit* txtPulse;
    QComboBox* cboDepartment;
    QComboBox* cboBloodGroup;
    QComboBox* cboMarital;
    QComboBox* txtRefBy;
    QComboBox* cboDoctorName;
    QLineEdit* txtAmount;
    QLineEdit* txtDiscount;
    QComboBox* cboPartyName;
    QComboBox* cboRemarks;
    QLineEdit* txtTemprature;
    QLineEdit* txtWeight;
    QLineEdit* txtOxygen;
    QDateEdit* dtpNextVisitDate;
    QLabel* ImgPhoto;
    FaceButton* cmdEdit[4];
    FaceButton* cmdSearch;
    FaceButton* cmdSave;
    FaceButton* cmdDelete;
    FaceButton* cmdPrint;
    FaceButton* cmdClose;
    // The day list.
    QTreeWidget* Lv1;
    QLineEdit* txtSearch0;
    QLineEdit* txtSearch1;
    QLineEdit* txtSearch2;
    QLineEdit* txtSearch3;
    QLineEdit* txt1;
    FaceButton* lblExport;
    FaceButton* lblImport;
    // The patient record frame.
    QFrame* fraSearch;
    QLabel* lblClose;
    QLineEdit* txtSearch[6];  // element 0 is the day list's name filter
    QTreeWidget* LvSearch;
    // The additional-fields frame.
    QFrame* fraVoucherAdditional;
    QLabel* Label9_4;
    QLabel* lblVA[10];
    QComboBox* cboVA[10];
    QString AdditionalFieldCount = QStringLiteral("0");
    // Hidden state.
    QLineEdit* txtVoucherID;
    QLineEdit* txtStockID;
    QLineEdit* txtPatientID;
    QLineEdit* txtDoctorID;
    QLineEdit* txtSaleTypeID;
    QLineEdit* txtTransactionAccountID;
    QLineEdit* txtTransactionAccountName;
    QLineEdit* txtPartyID;
    QLineEdit* txtPhoto;
    QLineEdit* txtPath;
    // The caller's tag: "PATIENT" when a consultation screen opened this one; closing reloads its visits.
    QLineEdit* txtEntryFocus;
    // Read when the screen opens: the patient-ID prefix and the print choice.
    QString prefix_;
    SlipChoice slipChoice_;
    // The numbers this screen proposed: unchanged, they are taken afresh inside the save.
    NumberProposal slipNo_;
    NumberProposal opdNo_;
    NumberProposal patientId1_;
    NumberProposal patientNo_;
    HeldRow held_;            // the visit in txtVoucherID as it was loaded or last saved here
    bool recalled_ = false;   // the patient ID box holds a recalled patient, not a proposal
    std::pair<QDate, QDate> dobAsLoaded_;  // the visit's stored birth date, and the picker's date it was shown at
};

} // namespace vantrel
