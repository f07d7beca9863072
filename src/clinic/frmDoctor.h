#pragma once

// The doctor master: one doctor (an account of the doctors' group) added, changed or deleted.

#include "common/EntryBehaviours.h"
#include "books/HeldRows.h"
#include "clinic/ClinicScreens.h"

namespace vantrel {

class frmDoctor : public ClinicMasterScreen, public NewEntryMaster {
    Q_OBJECT
public:
    explicit frmDoctor(QWidget* parent = nullptr);
    // Opens the doctor with that account key for modify (the mode switches even when none has it).
    void LoadDoctorForEdit(qint64 accountId);
    void startNewEntry() override;  // a document's "add new"
    void Clean();

public slots:
    void cmdSave_Click();
    void cmdDelete_Click();

private:
    HeldRow held_;  // the row in the id box as it was loaded
    QLineEdit* txtAccountID;
    QLineEdit* txtDoctorName;
    QLineEdit* txtDegree;
    QLineEdit* txtAddress;
    QLineEdit* txtAddress2;
    QLineEdit* txtCity;
    QLineEdit* txtEmail;
    QLineEdit* txtContactNo;
    QLineEdit* txtCommissionRate;
    FaceButton* cmdSave;
    FaceButton* cmdDelete;
    FaceButton* cmdClose;
};

} // namespace vantrel
