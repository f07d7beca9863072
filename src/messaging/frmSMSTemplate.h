/*
 * Declares a window that lists message templates, edits one at a time beside the list and has
 * separate frames for the gateway settings and the help. The slots carry the user's actions, and
 * held_ links the template in the editor to the row it was read from.
 */
#pragma once
// SMS templates of the four clinic events, with the gateway settings and their help.

#include "books/HeldRows.h"
#include <QWidget>

class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QCheckBox;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vantrel {

class FaceButton;

class frmSMSTemplate : public QWidget {
    Q_OBJECT
public:
    explicit frmSMSTemplate(QWidget* parent = nullptr);

public slots:
    void Lvwload();
    void GetSMSSetting();
    void LV1_DblClick();
    void LV2_DblClick();
    void cmdOK_Click();
    void cmdDelete_Click();
    void cmdOK1_Click();

private:
    HeldRow held_;  // the template in txtMessageID as the list read it
    QGroupBox* buildTemplateList();
    void buildEditor();
    QFrame* buildWorkingBoxes();
    QHBoxLayout* buildButtons();
    void buildGatewaySettings();
    void buildHelp();
    // Takes the item and column that QTreeWidget's item signals pass, so it can be connected to
    // one directly.
    void switched(QTreeWidgetItem* item, int column);
    void count();

    // These pointers have no initial value, so a slot must not run before the widgets it reads
    // have been created.
    QTreeWidget* LV1;
    QFrame* fraMessage;
    QLabel* lblMessageType;
    QPlainTextEdit* txtMessage;
    QListWidget* LV2;
    QLabel* lblLength;
    QLabel* lblSMS;
    FaceButton* cmdOK;
    FaceButton* cmdDelete;
    FaceButton* cmdSaveNew;
    QCheckBox* chkSetDefault;
    QToolButton* lblClose;
    QLineEdit* txtMaterialName;
    QLineEdit* txtMessageID;
    QLineEdit* txtMessageType;
    FaceButton* cmdSMSAPI;
    FaceButton* cmdSMSLog;
    FaceButton* cmdClose;
    QFrame* fraSMSAPI;
    QLineEdit* txtSMSAPI;
    QLineEdit* txtPart2;
    QLineEdit* txtPart3;
    QLineEdit* txtOwnerMobile;
    FaceButton* cmdOK1;
    QToolButton* lblhelp;
    QToolButton* lblClose1;
    QFrame* fraHelp;
    QToolButton* lblClose2;
    bool loading_ = false;
};

} // namespace vantrel
