#pragma once
// The account-group master: lists the groups, adds, changes and deletes one.

#include "books/HeldRows.h"
#include "common/EntryBehaviours.h"
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace vantrel {

class EditGrid;
class FaceButton;

class frmAccountsGroup : public QWidget, public NewEntryMaster {
    Q_OBJECT
public:
    explicit frmAccountsGroup(QWidget* parent = nullptr);
    void setEntryFocus(const QString& tag);
    void startNewEntry() override;  // a document's "add new"

public slots:
    void loaderGroup();
    void UnderGroupLOad(ListStart start = ListStart::First);
    void L1_DblClick();
    void cmdAdd_Click();
    void cmdDelete_Click();

private:
    HeldRow held_;  // the row in the id box as it was loaded
    QLineEdit* txtAccountsGroupName;
    QCheckBox* chkPrimaryGroup;
    QComboBox* cboUnderGroup;
    QRadioButton* OpAnnexure;
    QRadioButton* OpDetailed;
    QGroupBox* fraInformation;
    QLineEdit* txtAccountsGroupID;
    QLineEdit* txtTag;
    QLineEdit* txtEntryFocus;
    EditGrid* L1;
    FaceButton* cmdAdd;
    FaceButton* cmdDelete;
    FaceButton* cmdclose;
    std::function<void(bool)> lockUnderGroup_;
};

} // namespace vantrel
