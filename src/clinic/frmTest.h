#pragma once

// The test master: tests with cost and serial order, kept beside the medicines.

#include "books/HeldRows.h"
#include "clinic/ClinicScreens.h"

namespace vantrel {

class frmTest : public ClinicMasterScreen {
    Q_OBJECT
public:
    explicit frmTest(QWidget* parent = nullptr);

public slots:
    void Lvwload();
    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void Lvw1_DblClick();

private:
    HeldRow held_;  // the row in the id box as it was loaded
    bool save(qint64 id, const QString& message);
    void backToIdle();
    QLineEdit* txtItemID;
    QLineEdit* txtTestName;
    QLineEdit* txtOrderNo;
    QLineEdit* txtCost;
    QTreeWidget* Lvw1;
    FaceButton* cmdAdd;
    FaceButton* cmdUpdate;
    FaceButton* cmdDelete;
    FaceButton* cmdClose;
};

} // namespace vantrel
