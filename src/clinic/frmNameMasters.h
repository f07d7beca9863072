#pragma once

// The plainest masters, one name per row in a grid: wards, beds and medicine companies.

#include "common/EntryBehaviours.h"
#include "books/HeldRows.h"
#include "clinic/ClinicScreens.h"

#include <functional>

namespace vantrel {

class EditGrid;
struct MasterShape;

struct NameMasterTexts {
    QString kind;       // "Ward"
    QString caption;    // window caption
    QString header;
    QString column;     // grid column caption
    QString added;      // success message
    QString question;   // delete question
    QString deleted;    // delete done message
    QString label;      // the name box's label
    QString hint;       // the line under the grid
    QString find;       // the find box's label
};

class NameMasterScreen : public ClinicMasterScreen, public NewEntryMaster {
    Q_OBJECT
public:
    // Opens the row with `key` for modify (the mode switches even when no row has the key).
    void LoadForEdit(qint64 key);
    void startNewEntry() override;  // a document's "add new"
    void loader();

public slots:
    void cmdNew_Click();
    void cmdDelete_Click();
    void Grid_DblClick();

protected:
    NameMasterScreen(const QString& name, const MasterShape& shape, const NameMasterTexts& texts, const QStringList& tags);

private:
    HeldRow held_;  // the row in the id box as it was loaded
    const MasterShape& shape_;
    NameMasterTexts texts_;
    QLineEdit* txtID;
    QLineEdit* txtName;
    FaceButton* cmdNew;
    FaceButton* cmdDelete;
    FaceButton* cmdclose;
    EditGrid* Grid;
};

class frmWard : public NameMasterScreen {
    Q_OBJECT
public:
    explicit frmWard(QWidget* parent = nullptr);
    void LoadWardForEdit(qint64 key) { LoadForEdit(key); }
};

class frmBed : public NameMasterScreen {
    Q_OBJECT
public:
    explicit frmBed(QWidget* parent = nullptr);
    void LoadBedForEdit(qint64 key) { LoadForEdit(key); }
};

class frmItemCompany : public NameMasterScreen {
    Q_OBJECT
public:
    explicit frmItemCompany(QWidget* parent = nullptr);
};

} // namespace vantrel
