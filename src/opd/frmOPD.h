#pragma once
// The OPD visit screen: the desk registers a visit with its fee, keyboard first (Enter walks the
// fields from the date to Save), sees the day's visits below, and reopens one to change or delete it.

#include "opd/OpdVisit.h"

#include <QWidget>

class QCloseEvent;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace vantrel {

class AdditionalFieldsPanel;
class FaceButton;

class frmOPD : public QWidget {
    Q_OBJECT
public:
    explicit frmOPD(QWidget* parent = nullptr);

    // Fills the screen with a saved visit and switches it to "&Update" (or hides Save without the right).
    void LoadOpdEntryForEdit(qint64 voucherId);
    // What the screen would save now.
    OpdVisit visitFromScreen() const;

public slots:
    void Clean();
    void Lv1Load();
    void LoadAllDoctor();
    void LoadAllSeries();
    void LoadAllTerms();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdPrint_Click();
    void GetVchNo();
    void GetOpdNo();
    void GetRegdNo();
    void GetPatientIDDetail();
    void GetSeriesRate();
    void GetDoctorWiseRate();
    // The age box from the date of birth and the visit date (calendar years).
    void GetAge();
    void lblExport_Click();
    void cmdSearch_Click();
    void LvLoadSearch();
    void LvSearch_DblClick();
    void lblImport_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool onKey(QObject* target, int key);
    bool updateMode() const;
    void showVisit(const OpdVisit& v, bool patientOnly);
    void printSlip(qint64 voucherId, bool ask);
    void askAge();
    void openMaster(const QString& master);

    QLineEdit* txtDate;
    QDateEdit* dtpDate;
    QComboBox* cboSaleTypeName;
    QLineEdit* txtVchNo;
    QLineEdit* txtOPDNo;
    QComboBox* cboPatientType;
    QLineEdit* txtPatientID1;
    QLineEdit* txtPatientID;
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
    AdditionalFieldsPanel* fraVoucherAdditional;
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
    FaceButton* cmdSave;
    FaceButton* cmdDelete;
    FaceButton* cmdPrint;
    FaceButton* cmdClose;
    FaceButton* cmdSearch;
    FaceButton* lblExport;
    FaceButton* lblImport;
    QTreeWidget* Lv1;
    QWidget* fraSearch;
    QLineEdit* txtSearchPatient[5];
    QTreeWidget* LvSearch;
    QLineEdit* txtSearch0;
    QLineEdit* txtSearch1;
    QLineEdit* txtSearch2;
    QLineEdit* txtSearch3;
    QLineEdit* txt1;
    QLineEdit* txtVoucherID;
    QLineEdit* txtStockID;
    // The caller's tag: "PATIENT" when a consultation screen opened this one; closing reloads its visits.
    QLineEdit* txtEntryFocus;
    // The numbers this screen proposed: unchanged, they are taken afresh inside the save.
    QString proposedVchNo_;
    QString proposedOpdNo_;
    QString proposedPatientId1_;
    bool recalled_ = false;   // the patient ID box holds a recalled patient, not a proposal
    qint64 lastSaved_ = 0;
};

} // namespace vantrel
