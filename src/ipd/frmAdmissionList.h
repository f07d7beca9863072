#pragma once
// The admission register: the admissions of a date range with their totals; opens one in the
// admission screen, prints the list and exports it (both only with the print right).

#include <QWidget>

class QDateEdit;
class QLabel;
class QTreeWidget;

namespace vantrel {

class FaceButton;

class frmAdmissionList : public QWidget {
    Q_OBJECT
public:
    explicit frmAdmissionList(QWidget* parent = nullptr);
    void LoadList();

    QDateEdit* dtpFromDate;
    QDateEdit* dtpToDate;
    QTreeWidget* lvList;
    QLabel* lblTotal;
    FaceButton* cmdShow;
    FaceButton* cmdNew;
    FaceButton* cmdPrint;
    FaceButton* cmdSendtoExcel;
    FaceButton* cmdClose;

private:
    void openSelected();
    void cmdPrint_Click();
    void cmdSendtoExcel_Click();
};

} // namespace vantrel
