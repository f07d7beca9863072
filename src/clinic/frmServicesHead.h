#pragma once

// The service-head master: priced services with their income account.

#include "common/EntryBehaviours.h"
#include "books/HeldRows.h"
#include "clinic/ClinicScreens.h"

class QComboBox;

namespace vantrel {

class frmServicesHead : public ClinicMasterScreen, public NewEntryMaster {
    Q_OBJECT
public:
    explicit frmServicesHead(QWidget* parent = nullptr);
    void LoadServiceHeadForEdit(qint64 id);
    void startNewEntry() override;  // a document's "add new"

public slots:
    void AccountLoad(ListStart start = ListStart::First);  // after a refused save: ListStart::None
    void Lvwload();
    void CleanBox();
    void cmdSave_Click();
    void cmdDelete_Click();
    void Lv1_DblClick();

private:
    HeldRow held_;  // the row in the id box as it was loaded
    QLineEdit* txtServiceID;
    QLineEdit* txtServiceName;
    QComboBox* cboAccountName;
    QLineEdit* txtCharges;
    QTreeWidget* Lv1;
    FaceButton* cmdSave;
    FaceButton* cmdDelete;
};

} // namespace vantrel
