#pragma once

// The medicine master: medicines with their default prescription, searched by name and salt.

#include "books/HeldRows.h"
#include "clinic/ClinicScreens.h"
#include "common/EntryBehaviours.h"

class QComboBox;

namespace vantrel {

class frmItems : public ClinicMasterScreen, public NewEntryMaster {
    Q_OBJECT
public:
    explicit frmItems(QWidget* parent = nullptr);
    void LoadItemForEdit(qint64 id);
    void startNewEntry() override;  // a document's "add new"
    // The medicine saved last in this opening; the consultation's medicine box shows it when this
    // master, opened from there, closes.
    QString lastSaved() const { return lastSaved_; }

public slots:
    void LoadAllItemCompany(ListStart start = ListStart::First);  // after a refused save: ListStart::None
    void Lv1Load();
    void Clean();
    void GetDosageRemarks();
    void cmdSave_Click();
    void cmdDelete_Click();
    void LV1_DblClick();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HeldRow held_;  // the row in the id box as it was loaded
    QLineEdit* txtItemID;
    QLineEdit* txtItemName;
    QLineEdit* txtSaltName;
    QComboBox* cboMedicineType;
    QComboBox* cboItemCompanyName;
    QLineEdit* txtMorning;
    QLineEdit* txtAfternoon;
    QLineEdit* txtEvening;
    QLineEdit* txtNoon;
    QComboBox* cboDosageRemarks;
    QLineEdit* txtDuration;
    QLineEdit* txtDisease;
    QLineEdit* txtSearch;
    QLineEdit* txtSearch1;
    QLineEdit* txtSearch2;
    QLineEdit* txtSearch3;
    QLineEdit* txtCount;
    QTreeWidget* LV1;
    FaceButton* cmdSave;
    FaceButton* cmdDelete;
    FaceButton* cmdClose;
    QString lastSaved_;
};

} // namespace vantrel
