#pragma once
// The short-code master: codes and the texts they stand for, listed by the search box.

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
    QLineEdit* txtSearch;
    QLineEdit* txtCode;
    QLineEdit* txtDescriptions;
    QLineEdit* txtPackID;
    QTreeWidget* Lvw1;
    FaceButton* cmdSave;
    FaceButton* cmdDelete;
};

} // namespace vantrel
