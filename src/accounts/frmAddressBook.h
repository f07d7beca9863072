#pragma once
// The address book: the accounts (doctors left out) filtered as the user types; opens one in the
// account master or starts a new one.

#include <QWidget>

class QLineEdit;
class QTreeWidget;

namespace vantrel {

class FaceButton;

class frmAddressBook : public QWidget {
    Q_OBJECT
public:
    explicit frmAddressBook(QWidget* parent = nullptr);

public slots:
    void LoadList();
    void LV1_DblClick();
    void cmdNew_Click();

private:
    QLineEdit* txtSearch;
    QLineEdit* txtSearch1;
    QLineEdit* txtSearch2;
    QTreeWidget* LV1;
    FaceButton* cmdNew;
    FaceButton* cmdPrint;
    FaceButton* cmdclose;
};

} // namespace vantrel
