#pragma once
// The state list: states with their GST codes, searched, added, changed and deleted.

#include "books/HeldRows.h"
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace vantrel {

class FaceButton;

class frmStateList : public QWidget {
    Q_OBJECT
public:
    explicit frmStateList(QWidget* parent = nullptr);

public slots:
    void LoadStateName();
    void Lvw1_DblClick();
    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();

private:
    HeldRow held_;  // the row in the id box as it was loaded
    QLabel* lblHeader;
    QTreeWidget* Lvw1;
    QLineEdit* txtSearch1;
    QFrame* fraState;
    QLineEdit* txtStateName;
    QComboBox* cboStateType;
    QLineEdit* txtStateCode;
    QLineEdit* txtStateID;
    QLabel* lblCaption;
    FaceButton* cmdAdd;
    FaceButton* cmdExcel;
    FaceButton* cmdclose;
    FaceButton* cmdUpdate;
    FaceButton* cmdDelete;
};

} // namespace vantrel
