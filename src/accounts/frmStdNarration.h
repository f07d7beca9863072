#pragma once
// Standard narrations: stock texts per kind of entry.

#include "books/HeldRows.h"
#include "common/EntryBehaviours.h"
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLineEdit;

namespace vantrel {

class EditGrid;
class FaceButton;

class frmStdNarration : public QWidget, public NewEntryMaster {
    Q_OBJECT
public:
    explicit frmStdNarration(QWidget* parent = nullptr);
    static const QStringList& tagTable();
    void setEntryFocus(const QString& tag);
    // An opener's preselected kind; a text outside the list is ignored.
    void presetEntry(const QString& entry);
    void startNewEntry() override;  // a document's "add new"

public slots:
    void loader();
    void LV1_DblClick();
    void cmdSave_Click();
    void cmdDelete_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    HeldRow held_;  // the row in the id box as it was loaded
    QLineEdit* txtStdNarrationName;
    QComboBox* cboEntry;
    QLineEdit* txtStdNarrationID;
    QLineEdit* txtEntryFocus;
    EditGrid* LV1;
    FaceButton* cmdSave;
    FaceButton* cmdDelete;
};

} // namespace vantrel
