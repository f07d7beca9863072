#pragma once
// The consultation screen: takes up a pending OPD visit, records history, vitals, prescription,
// services with discount and a split payment, next visit, photo and attachments, and saves the whole
// as one "Patient Entry" voucher through the consultation writer. A left panel (photo, Copy,
// Attachments, Print, the record buttons), a header (date, time, number, visit, patient ID, Save,
// Delete, Close), four views chosen by their buttons, and three popups over the views.

#include "common/NumberProposal.h"
#include "opd/ConsultationPrint.h"
#include "opd/ConsultationWriter.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;
class QTimeEdit;
class QTreeWidget;
class QVBoxLayout;

namespace vantrel {

class ChargesPanel;
class EditGrid;
class FaceButton;
class PatientSearchPanel;
class PrescriptionPanel;

class frmPatientEntry : public QWidget {
    Q_OBJECT
public:
    explicit frmPatientEntry(QWidget* parent = nullptr);

    // Fills the screen with a saved consultation and switches it to "&Update".
    void LoadPatientEntryForEdit(qint64 voucherId);
    // What the boxes hold, as the writer takes it.
    Consultation consultation() const;
    // What the screen prints for `c`.
    ConsultationReceipt receipt(const Consultation& c) const;

public slots:
    void LoadAllOPDRecord();
    void CleanBox();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdCopy_Click();
    void cmdPrint_Click();
    void cmdMain_Click(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HeldRow held_;  // the consultation in txtVoucherID as it was loaded or last saved here
    HeldRow heldOnScreen() const;
    QFrame* buildLeftPanel();
    void buildHeader(QVBoxLayout* body);
    void buildViewButtons(QVBoxLayout* body);
    void buildDetailsView();
    void buildPrescriptionChargesAndHistoryViews();
    void buildSearchPanel();
    void buildAttachmentsPopup();
    void buildHiddenHolders();
    void connectActions();
    void setUpKeys();
    void loadOpening();
    bool onKey(QObject* target, int key, Qt::KeyboardModifiers mods);
    bool updateMode() const;
    // A new consultation after a load that stopped: cleared, with no identifier of another.
    void startAfresh();
    void GetVchNo();
    void GetPatientDetail(qint64 visitId);
    void showPatient(const VisitDetails& d);
    void GetPatientIDDetail();
    void LvLoadHistory();
    void expandShortCode(QPlainTextEdit* box);
    void choosePhoto();
    void showPhoto(const QString& path);
    void openAttachments();
    void closeAttachments();
    void GetCloseFrom();
    void page(int which);  // the record buttons: 0 first, 1 previous, 2 next, 3 last

    QLineEdit* txtDate;
    QDateEdit* dtpDate;
    QTimeEdit* dtpTime;
    QLineEdit* txtVchNo;
    QComboBox* cboOPDNoDetail;
    QLineEdit* txtPatientID1;
    FaceButton* cmdSearch;
    QLabel* lblHeader;
    FaceButton* cmdMain[4];
    QStackedWidget* fraFamily;
    QFrame* fraMain;
    QFrame* fraPrescriptions;
    QFrame* fraReceipt;
    QFrame* fraHistory;
    QLineEdit* txtPatientDetails[18];
    QPlainTextEdit* txtComplaints[6];
    QLineEdit* txtVisitDay;
    QDateEdit* dtpNextVisitDate;
    PrescriptionPanel* rx_;
    ChargesPanel* money_;
    QTreeWidget* LvHistory;
    PatientSearchPanel* fraSearch;
    QFrame* fraAttachements;
    EditGrid* Grid2;
    QLabel* imgPhoto;
    QLineEdit* txtPhoto;
    QLineEdit* txtStockID;
    QLineEdit* txtVoucherID;
    QLineEdit* txtPatientID;
    QLineEdit* txtTransactionType;
    FaceButton* cmdSave;
    FaceButton* cmdDelete;
    FaceButton* cmdClose;
    FaceButton* cmdCopy;
    FaceButton* cmdAttachment;
    FaceButton* cmdPrint;
    FaceButton* cmdFirst;
    FaceButton* cmdPrev;
    FaceButton* cmdNext;
    FaceButton* cmdLast;
    qint64 visitDoctorId_ = 0;  // the doctor's account of the visit last filled in
    qint64 copiedFrom_ = 0;     // the saved consultation the entry on screen is a copy of
    // The second layout's admission and discharge of a loaded consultation, written back unchanged.
    QDateTime admission_, discharge_;
    bool designedPrint_ = false;
    NumberProposal number_;
};

} // namespace vantrel
