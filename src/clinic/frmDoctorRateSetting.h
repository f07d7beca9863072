#pragma once
// Doctor-wise rate setting: each doctor's own OPD fee and fixed share under a series.

#include "books/HeldRows.h"
#include "clinic/ClinicScreens.h"
#include "common/EntryBehaviours.h"

class QComboBox;

namespace vantrel {

class frmDoctorRateSetting : public ClinicMasterScreen {
    Q_OBJECT
public:
    explicit frmDoctorRateSetting(QWidget* parent = nullptr);
    void LvEditEntry(qint64 id);

public slots:
    void LoadAllDoctor(ListStart start = ListStart::First);
    void LoadAllSeries(ListStart start = ListStart::First);
    void Lv1Load();
    void CleanBox();
    void cmdSave_Click();
    void deleteSelected();

private:
    HeldRow held_;  // the rate in txtVoucherID as it was loaded
    QComboBox* cboSaleTypeName;
    QComboBox* cboAccountName;
    QLineEdit* txtCost;
    QLineEdit* txtShareAmt;
    QLineEdit* txtVoucherID;
    QTreeWidget* LV1;
    FaceButton* cmdSave;
    FaceButton* cmdClose;
};

} // namespace vantrel
