#pragma once
// The print designs window: titles, document kinds and report files of the designs the print bill
// window offers.

#include "books/HeldRows.h"
#include "common/GuardedAction.h"
#include "ui/FaceButton.h"
#include <QWidget>

class QLineEdit;
class QComboBox;
class QCheckBox;
class QAbstractButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vantrel {

class frmDesign : public QWidget {
    Q_OBJECT
public:
    explicit frmDesign(QWidget* parent = nullptr);

    void Lvwload();
    void Clean();
    void save();
    void deleteSelected();
    void loadItem(QTreeWidgetItem* item);
    void browse();
    // What the browse does with the chosen file: copied into the home when outside it, its name
    // into the report file box.
    void chooseReportFile(const QString& path);

    // Whether Save adds a design or changes the one picked from the list; the mode sets the Save
    // button's caption, never the other way round.
    enum class Mode { Add, Modify };
    void setMode(Mode mode);
    Mode mode() const { return mode_; }

    QLineEdit *txtDesignName, *txtPath, *txtDesignID;
    QComboBox* cboTransactionType;
    QCheckBox* chkSetDefault;
    FaceButton *cmdBrowse, *cmdSave, *cmdClose, *cmdDelete;
    QTreeWidget* Lvw1;
    QLineEdit *txtSearch, *txtSearch1, *txtSearch3, *txtSearch2;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void reportError(int number, const QString& description);
    void reportFailure(const Failure& failure);
    HeldRow held_;  // the design in txtDesignID as it was loaded
    Mode mode_ = Mode::Add;
};

} // namespace vantrel
