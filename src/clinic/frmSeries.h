#pragma once

// The series master: "&New" opens an entry, "&Save" adds it, "&Update" rewrites an opened series.

#include "common/EntryBehaviours.h"
#include "books/HeldRows.h"
#include "clinic/ClinicScreens.h"

class QCheckBox;
class QComboBox;

namespace vantrel {

class frmSeries : public ClinicMasterScreen, public NewEntryMaster {
    Q_OBJECT
public:
    explicit frmSeries(QWidget* parent = nullptr);
    void LoadSeriesForEdit(qint64 id);
    void startNewEntry() override;  // a document's "add new"

public slots:
    void AccountLoad(ListStart start = ListStart::First);  // after a refused save: ListStart::None
    void Lvwload();
    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();
    void Lvw1_DblClick();

private:
    HeldRow held_;  // the row in the id box as it was loaded
    bool save(qint64 id);
    void backToIdle();
    QLineEdit* txtSeriesID;
    QLineEdit* txtSeriesName;
    QComboBox* cboAccountName;
    FaceButton* cmdDoctorAdd;
    FaceButton* cmdDoctorEdit;
    QLineEdit* txtCharges;
    QCheckBox* chkOPD;
    QCheckBox* chkIPD;
    QTreeWidget* Lvw1;
    FaceButton* cmdAdd;
    FaceButton* cmdUpdate;
    FaceButton* cmdDelete;
    FaceButton* FaceButton1;
};

} // namespace vantrel
