/*
 * Declares the screen that adds, changes and deletes charge heads. Other screens open it through
 * setEntryFocus with StartNew or startNewEntry, and the tag they leave decides what is refreshed
 * when it closes. The slots for loading, saving and deleting share held_ and the hidden id box,
 * which describe the same row.
 */
#pragma once
// The bill sundry (other charges) master.

#include "common/EntryBehaviours.h"
#include "books/HeldRows.h"
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace vantrel {

class EditGrid;
class FaceButton;

// QWidget has to stay the first base, since Qt's meta-object compiler requires the QObject class
// to come first.
class frmBillSundry : public QWidget, public NewEntryMaster {
    Q_OBJECT
public:
    explicit frmBillSundry(QWidget* parent = nullptr);
    // Static, so the tags can be read without opening the window.
    static const QStringList& tagTable();
    void setEntryFocus(const QString& tag);
    void StartNew();  // a bill's F3: straight into Save mode

public slots:
    void LoadAccount(ListStart start = ListStart::First);
    void TaxSlabLoad(ListStart start = ListStart::First);
    void Lvwload();
    void LoadBillSundryForEdit(qint64 id);
    void startNewEntry() override;  // a document's "add new"
    void LV1_DblClick();
    void cmdNew_Click();
    void cmdDelete_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    HeldRow held_;  // the row in the id box as it was loaded
    void Clean();

    // The constructor creates these controls with a Qt parent, which deletes them; they must not
    // be deleted here.
    EditGrid* LV1;
    QGroupBox* fraInformation;
    QLineEdit* txtBillSundryName;
    QLineEdit* txtPrintName;
    QComboBox* cboAccountName;
    QRadioButton* optAdditive;
    QRadioButton* optSubtractive;
    QRadioButton* optAbsoluteAmount;
    QRadioButton* optPercentage;
    QRadioButton* optOnQty;
    QRadioButton* optOnBags;
    QRadioButton* optOnWeightNugs;
    QLineEdit* txtPercentage;
    QWidget* fraApplyOn;
    QLineEdit* txtApplyOnPercentage;
    QComboBox* cboApplyOn;
    QCheckBox* chkRoundOff;
    QCheckBox* chkGSTApplicable;
    QWidget* fraVATSlab;
    QComboBox* cboVatSlabName;
    QLineEdit* txtHSNCode;
    QLineEdit* txtBillSundryID;
    QLineEdit* txtEntryFocus;
    QComboBox* cboCosting;
    QComboBox* cboIE;
    FaceButton* cmdNew;
    FaceButton* cmdDelete;
    FaceButton* cmdClose;
};

} // namespace vantrel
