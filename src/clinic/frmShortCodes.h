#pragma once

// The short-code master: codes and the texts they stand for, listed by the search box.

#include "books/HeldRows.h"
#include "clinic/ClinicScreens.h"

namespace vantrel {

class frmShortCodes : public ClinicMasterScreen {
    Q_OBJECT
public:
    explicit frmShortCodes(QWidget* parent = nullptr);
    void LoadShortCodeForEdit(qint64 id);

public slots:
    void Lvwload();
    void CleanBox();
    void cmdSave_Click();
    void cmdDelete_Click();
    void Lvw1_DblClick();

private:
    HeldRow held_;  // the row in the id box as it was loaded
    QLineEdit* txtSearch;
    QLineEdit* txtCode;
    QLineEdit* txtDescriptions;
    QLineEdit* txtPackID;
    QTreeWidget* Lvw1;
    FaceButton* cmdSave;
    FaceButton* cmdDelete;
};

} // namespace vantrel
