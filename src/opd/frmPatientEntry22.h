#pragma once
// The second consultation layout: a header bar of commands, four visit tabs (notes, prescription,
// receipt), panels for payment options, patient search and attachments. It writes the same
// "Patient Entry" consultation through the same writer, panels and print as frmPatientEntry, and
// texts the patient once the save has committed.

#include "opd/ConsultationPrint.h"
#include "opd/ConsultationVisits.h"
#include "opd/ConsultationWriter.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTimeEdit;
class QTreeWidget;
class QVBoxLayout;

namespace vantrel {

class ChargesPanel;
class EditGrid;
class FaceButton;
class PrescriptionPanel;

class frmPatientEntry22 : public QWidget {
    Q_OBJECT
public:
    explicit frmPatientEntry22(QWidget* parent = nullptr);

    // Shows a saved consultation in the modify mode ("&Update"), with Delete and Print offered.
    void LoadPatientEntryForEdit(qint64 voucherId);
    // What the screen holds, as the writer takes it; columns this layout does not show (vitals,
    // photo, the patient ID as typed) are kept as loaded.
    Consultation consultation() const;
    // What the screen would print for `c`.
    ConsultationReceipt receipt(const Consultation& c) const;

public slots:
    void LoadAllOPDRecord();
    void CleanBox();
    void cmdNew_Click();
    void cmdDelete_Click();
    void cmdPrint_Click();
    // The edit buttons that open a master: 0 a new visit, 1 the chosen visit, 2 a new medicine, 3 the
    // medicine named in the prescription box, 8 a new service head, 9 the chosen service head.
    void cmdEdit_Click(int index);

private:
    HeldRow held_;  // the consultation in txtVoucherID as it was loaded or last saved here
    HeldRow heldOnScreen() const;
    void buildHeaderBar(QVBoxLayout* page);
    FaceButton* editButton(QWidget* parent, int index, const QString& caption);
    void buildVisitPanel(QVBoxLayout* page);
    void buildSearchPanel();
    void buildVisitTabs(QVBoxLayout* page);
    void buildAttachmentsPopup();
    void buildHiddenHolders();
    void connectActions();
    void setUpKeys();
    void loadOpening();
    bool onKey(QObject* target, int key);
    bool idleOrNew() const;
    void showTab(int index);
    void GetPatientDetail(qint64 visitId);
    void LvLoadSearch();
    void attachmentsDone();
    void save();

    std::optional<VisitDetails> visit_;
    bool smsOnEntry_ = false;   // read once as the screen opens
    QString smsTemplate_;       // the last template read while switched on
    std::optional<Consultation> loaded_;

    FaceButton* cmdNew;
    FaceButton* cmdPrint;
    FaceButton* cmdDelete;
    FaceButton* cmdClose;
    FaceButton* cmdAttach;
    QFrame* fraMain;
    QComboBox* cboOPDNoDetail;
    QLabel* lblPerson[9];
    FaceButton* cmdVisit[4];
    QFrame* fraVisit;
    QFrame* fraPrescriptions;
    QFrame* fraReceipt;
    QPlainTextEdit* txtComplaints[6];
    PrescriptionPanel* rx_;
    ChargesPanel* money_;
    QLineEdit* txtVisitDay;
    QDateEdit* dtpNextVisitDate;
    QDateEdit* dtpAdmissionDate;
    QTimeEdit* dtpAdmissionTime;
    QDateEdit* dtpDischargeDate;
    QTimeEdit* dtpDischargeTime;
    bool designedPrint_ = false;
    QFrame* fraSearch;
    QLineEdit* txtSearch[3];  // "txtSearch(4)" to "txtSearch(6)": patient, guardian, mobile
    QTreeWidget* LvSearch;
    QFrame* fraAttachements;
    EditGrid* Grid2;
    QLineEdit* txtVoucherID;
    QLineEdit* txtVchNo;
    QLineEdit* txtStockID;
    QDateEdit* dtpDate;
};

} // namespace vantrel
