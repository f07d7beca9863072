#pragma once
// The positions screen: positions (roles) and their rights per area.

#include "books/HeldRows.h"
#include "users/Rights.h"

#include <QHash>
#include <QWidget>
#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QTreeWidget;

namespace vantrel {

class FaceButton;

class frmPosition : public QWidget {
    Q_OBJECT
public:
    explicit frmPosition(QWidget* parent = nullptr);

    // What the Add button does next: open the boxes for a new position, or save it. The mode sets
    // the button's caption, never the other way round.
    enum class Mode { View, Add };
    void setMode(Mode mode);
    Mode mode() const { return mode_; }

public slots:
    void Lv1Load();
    void LV1_DblClick();
    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();

protected:

private:
    void setFramesEnabled(bool on);
    QHash<QString, AreaRights> ticked() const;

    QLineEdit* txtPositionName;
    QLineEdit* txtPositionID;
    QLineEdit* txtSearch;
    QTreeWidget* Lv1;
    QGroupBox* fraPositionInformation;
    QGroupBox* fraRights;
    FaceButton* cmdAdd;
    FaceButton* cmdUpdate;
    FaceButton* cmdDelete;
    FaceButton* cmdClose;
    QCheckBox* chkAccountReports;
    // By area key, the five boxes add, modify, delete, view, print.
    QHash<QString, std::array<QCheckBox*, 5>> boxes;
    Mode mode_ = Mode::View;
    HeldRow held_;  // the position as loaded or last saved here, whose number txtPositionID holds
};

} // namespace vantrel
