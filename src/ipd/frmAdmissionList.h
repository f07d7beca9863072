#pragma once
// The admission register ("PATIENT BOOK"): the admissions of a period with their totals and the
// clicked patient's particulars; opens one in the admission screen, begins a new admission, prints
// the list and exports the period (both only with the print right: the list is patients' data).

#include "ipd/PatientLists.h"

#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QTreeWidget;

namespace vantrel {

class FaceButton;

class frmAdmissionList : public QWidget {
    Q_OBJECT
public:
    explicit frmAdmissionList(QWidget* parent = nullptr);
    // Reloads the list and the totals from the pickers, the order and the search.
    void LvLoad1();
    void TotAmt();

    QLabel* lblHeader;
    PeriodBoxes period;
    QDateEdit *dtpFromDate, *dtpToDate;
    QLineEdit *txtFromDate, *txtToDate;
    QTreeWidget* Lv1;
    PatientPanel* Frame2;
    QProgressBar* ProgressBar1;
    QRadioButton *optOrderDate, *optOrderNo;
    QLineEdit *txtV6, *txtV8, *txtV9, *txtV10;
    QFrame* fraSearch;
    QComboBox *cboSearch, *cboSearch1;
    QLineEdit *txtSearch, *txtSearch1;
    FaceButton *cmdOK, *cmdNew, *cmdPrint, *cmdSendtoExcel, *cmdSearch, *cmdSearch1, *cmdClose;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void GetPatientDetails(qint64 accountId);
    void openSelected();
    void cmdPrint_Click();
    void cmdSendtoExcel_Click();
};

} // namespace vantrel
