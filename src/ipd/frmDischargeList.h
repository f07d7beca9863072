#pragma once
// The discharge book: the discharges of a period narrowed by two search conditions, their totals and
// the selected patient's details; reopens a discharge, begins a new one, prints the list and exports
// the period (both need the print right of the discharge area: the list is patients' personal data).

#include "ipd/Discharge.h"
#include "ipd/PatientLists.h"

#include <QWidget>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTreeWidget;

namespace vantrel {

class FaceButton;

class frmDischargeList : public QWidget {
    Q_OBJECT
public:
    explicit frmDischargeList(QWidget* parent = nullptr);
    void LvLoad1();
    void cmdPrint_Click();
    void cmdSendtoExcel_Click();

    void TotAmt();

    QLabel* lblHeader;
    PeriodBoxes period;
    QDateEdit *dtpFromDate, *dtpToDate;
    QLineEdit *txtFromDate, *txtToDate;
    QComboBox *cboSearch, *cboSearch1;
    QLineEdit *txtSearch, *txtSearch1;
    QTreeWidget* Lv1;
    PatientPanel* Frame2;
    QProgressBar* ProgressBar1;
    QLineEdit *txtV1, *txtV2, *txtV3, *txtV4;
    FaceButton *cmdOK, *cmdSearch, *cmdSearch1, *cmdNew, *cmdPrint, *cmdSendtoExcel, *cmdClose;
    QFrame* fraSearch;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void GetPatientDetails(qint64 accountId);
    void openSelected();
    bool designed_ = false;
};

} // namespace vantrel
