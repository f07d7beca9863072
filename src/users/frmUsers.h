#pragma once
// The user accounts screen.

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
};

} // namespace vantrel
