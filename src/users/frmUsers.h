#pragma once
// The user accounts screen.

#include "books/HeldRows.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace vantrel {

class FaceButton;

class frmUsers : public QWidget {
    Q_OBJECT
public:
    explicit frmUsers(QWidget* parent = nullptr);

    // What the Add button does next: start a new user, save the new user, or update the one
    // picked from the list. The mode sets the button's caption, never the other way round.
    enum class Mode { View, Add, Modify };
    void setMode(Mode mode);
    Mode mode() const { return mode_; }

public slots:
    void LoadAllPosition();
    void Lv1Load();
    void LV1_DblClick();
    void cmdAdd_Click();
    void cmdDelete_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clearBoxes();

    QGroupBox* fraUser;
    QLineEdit* txtUserName;
    QComboBox* cboPosition;
    QLineEdit* txtPassword;
    QLineEdit* txtUserCode;
    QLabel* lblShow;
    QLineEdit* txtUserID;
    QLineEdit* txtSearch;
    QTreeWidget* LV1;
    QLabel* lblCount;
    FaceButton* cmdAdd;
    FaceButton* cmdDelete;
    FaceButton* cmdClose;
    Mode mode_ = Mode::View;
    HeldRow held_;  // the user as loaded or last saved here, whose number txtUserID holds
};

} // namespace vantrel
