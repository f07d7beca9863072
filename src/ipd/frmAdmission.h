#pragma once
// The admission screen: enters an in-patient's admission, reopens a saved one for change, browsing,
// deletion and the slip, with the additional fields and the attached files.

#include "common/EntryBehaviours.h"
#include "common/NumberProposal.h"
#include "ipd/Admission.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QTimeEdit;

namespace vantrel {

class EditGrid;
class FaceButton;
class PatientSearchPanel;

class frmAdmission : public QWidget, public NewEntryMaster {
    Q_OBJECT
public:
    explicit frmAdmission(QWidget* parent = nullptr);

    // Fills the screen with the admission of a patient account and switches to update mode.
    void LoadAdmissionForEdit(qint64 accountId);
    void startNewEntry() override;  // the register's New: a new admission
    // Public list loaders the masters call when they close.
    void LoadAllDoctor(ListStart start = ListStart::First);
    void LoadAllTreatmentBy(ListStart start = ListStart::First);
    // `start`: what a list shows whose entry went (after a refused save: nothing, to be chosen again).
    void LoadAllWardName(ListStart start = ListStart::First);
    void LoadAllBedName(ListStart start = ListStart::First);
    void LoadAllService(ListStart start = ListStart::First);

    bool updateMode() const;
    // Copies a patient's particulars into the boxes, nothing else: from an OPD visit, or from an
    // earlier admission (its patient account). Neither saves nor changes the screen's mode.
    void GetOPDDetail(qint64 voucherId);
    void GetPatientDetail(qint64 accountId);
    // Takes the picture file as the patient's photo; false (nothing changed) when it is no picture.
    bool choosePhoto(const QString& path);
    // The file chosen for an attachment row: its title becomes the file's name.
    void attachFile(int row, const QString& path);
    // The screen's boxes as an admission (what a save would write); a typed amount that would be
    // read as another amount is refused (typedAmount).
    AdmissionEntry entryFromBoxes() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildFields();
    QHBoxLayout* buildHeaderRow(QWidget* dateButton);
    QGroupBox* buildContactBox();
    QGroupBox* buildTreatmentBox();
    void buildAttachmentFrame();
    void layOut(QLayout* head, QWidget* contact, QWidget* treatment, QWidget* notes);
    void buildSearchPanel();
    void setTabOrders();
    void connectActions();
    void setUpKeys();
    void loadLists();
    bool onKey(QObject* target, int key);
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdPrint_Click();
    void cmdAttachment_Click();
    void browse(Browse where);
    void CleanBox();
    void GetRegdNo();
    bool alreadyVchNo();
    void amountKey(AmountField box);
    QList<QPair<QLineEdit*, AmountField>> amountBoxes() const;
    void GetServiceRate();
    void cmdEdit_Click(int index);
    QList<QPair<QComboBox*, QString>> completionBoxes() const;
    void LoadCompletionList(QComboBox* box);
    int addAttachmentRow();
    void closeAttachments();
    void Grid2_CellButtonClick();
    void setComboText(QComboBox* box, const QString& text);
    void printSlip(qint64 voucherId);
    void printStagedSlip(qint64 voucherId);
    bool showPhoto(const QString& path);
    void buildAdditionalFrame();
    void LoadNoOfAdditionalField();
    void leaveAdditional();

public:
    QLabel* lblHeader;
    QLineEdit* txtDate;
    QDateEdit* dtpDate;
    QTimeEdit* dtpTime;
    QLineEdit* txtPatientRegdNo;
    QLineEdit* txtName;
    QComboBox* cboFatherName;
    QComboBox* cboMotherName;
    QComboBox* cboAddress;
    QComboBox* cboCity;
    QComboBox* cboState;
    QLineEdit* txtBloodGroup;
    QLineEdit* txtWeight;
    QLineEdit* txtBP;
    QLineEdit* txtAdharCardNo;
    QComboBox* cboWardName;
    QComboBox* cboGender;
    QLineEdit* txtAge;
    QComboBox* cboBedName;
    QLineEdit* txtMobile;
    QComboBox* cboMaritalStatus;
    QComboBox* cboTreatmentBy;
    QLineEdit* cboRefyBy;
    QLineEdit* txtCardNo;
    QComboBox* cboDoctorName;
    QComboBox* cboPackageName;
    QLineEdit* txtAmount;
    QLineEdit* txtDsicountPercentage;
    QLineEdit* txtDicsountAmt;
    QLineEdit* txtNetAmt;
    QLineEdit* txtAdvance;
    QLineEdit* txtBalAmt;
    QPlainTextEdit* txtNotes;
    QLineEdit* txtAccountID;
    QLineEdit* txtVoucherID;
    QLineEdit* txtStatus;
    QLineEdit* txtPhoto;
    FaceButton* cmdSave;
    FaceButton* cmdDelete;
    FaceButton* cmdClose;
    FaceButton* cmdFirst;
    FaceButton* cmdPrev;
    FaceButton* cmdNext;
    FaceButton* cmdLast;
    FaceButton* cmdPrint;
    FaceButton* cmdAttachment;
    FaceButton* cmdSearch;
    // 0 to 7 beside the doctor, ward, bed and package (a new entry, the chosen one); 8 and 9 add an
    // attachment row and close the attachments.
    FaceButton* cmdEdit[10];
    PatientSearchPanel* fraSearch;
    QFrame* fraPhoto;
    QLabel* imgPhoto;
    // Ten typed fields whatever the definition's count: those it does not show keep their texts.
    QFrame* fraVoucherAdditional;
    QLabel* Label9_4;
    QLabel* lblVA[10];
    QComboBox* cboVA[10];
    QString AdditionalFieldCount = QStringLiteral("0");
    QFrame* fraAttachements;
    EditGrid* Grid2;

private:
    bool designedPrint_ = false;  // print designs of the admission slip exist
    NumberProposal regdNo_;
    HeldRow heldAccount_, heldVoucher_;  // the admission on screen as it was loaded
};

} // namespace vantrel
