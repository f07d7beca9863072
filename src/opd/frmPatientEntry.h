#pragma once
// The consultation screen: takes up a pending OPD visit, records history, vitals, prescription,
// services with discount and a split payment, next visit, photo and attachments, and saves the whole
// as one "Patient Entry" voucher through the consultation writer.

#include "opd/ConsultationWriter.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace vantrel {

class ChargesPanel;
class FaceButton;
class PrescriptionPanel;

class frmPatientEntry : public QWidget {
    Q_OBJECT
public:
    explicit frmPatientEntry(QWidget* parent = nullptr);

    // Fills the screen with a saved consultation and switches it to "&Update".
    void LoadPatientEntryForEdit(qint64 voucherId);
    // What the boxes hold, as the writer takes it.
    Consultation consultation() const;

public slots:
    void LoadAllOPDRecord();
    void CleanBox();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdCopy_Click();
    void cmdPrint_Click();

private:
    bool onKey(QObject* target, int key, Qt::KeyboardModifiers mods);
    bool updateMode() const;
    void GetPatientDetail(qint64 visitId);
    void GetPatientIDDetail();
    void showReceipt();
    void openAttachment(int row);

    QComboBox* cboOPDNoDetail;
    QLineEdit* txtStockID;
    QLineEdit* txtVoucherID;
    QLineEdit* txtVchNo;
    QDateEdit* dtpDate;
    QLineEdit* txtPatientID1;
    QLineEdit* txtPatientID;
    QLineEdit* txtPatientDetails[18];
    QPlainTextEdit* txtComplaints[6];
    PrescriptionPanel* rx_;
    ChargesPanel* money_;
    QLineEdit* txtVisitDay;
    QDateEdit* dtpNextVisitDate;
    QLineEdit* txtPhoto;
    QTableWidget* Grid2;
    FaceButton* cmdSave;
    FaceButton* cmdDelete;
    FaceButton* cmdCopy;
    FaceButton* cmdPrint;
    FaceButton* cmdClose;
};

} // namespace vantrel
