#pragma once
// The treatment register: the treatment lines billed between two dates, narrowed by party, treatment
// and bill number, with their total; prints the list, begins a new bill, reopens one on a double-click.

#include "common/PeriodBoxes.h"
#include "ipd/PatientLists.h"
#include "ipd/Treatment.h"

#include <QDate>
#include <QWidget>

class QDateEdit;
class QLineEdit;
class QTreeWidget;

namespace vantrel {

class FaceButton;

class frmTreatmentRegister : public QWidget {
    Q_OBJECT
public:
    explicit frmTreatmentRegister(QWidget* parent = nullptr);
    void Lvwload();

    PeriodBoxes period;
    QDateEdit *dtpFromDate, *dtpToDate;
    QLineEdit *txtFromDate, *txtToDate, *txtSearch, *txtSearch1, *txtSearch2, *txtTotalAmt;
    QTreeWidget* lv1;
    FaceButton *cmdOK, *cmdNew, *cmdPrint, *cmdclose;

private:
    void cmdPrint_Click();
    void openSelected();

    std::vector<TreatmentRegisterRow> shown_;  // the rows the list shows
    QDate shownFrom_, shownTo_;                // and the period they were listed for
};

} // namespace vantrel
