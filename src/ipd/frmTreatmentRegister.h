#pragma once
// The treatment register: the treatment lines billed between two dates, narrowed by party, treatment
// and bill number, with their total; prints the list, begins a new bill, reopens one on a double-click.

#include "common/PeriodBoxes.h"
#include "ipd/PatientLists.h"
#include "ipd/Treatment.h"

#include <QDate>
#include <QWidget>

#include <memory>
#include <vector>

class QDateEdit;
class QLineEdit;

namespace vantrel {

class FaceButton;
class RowsList;

class frmTreatmentRegister : public QWidget {
    Q_OBJECT
public:
    explicit frmTreatmentRegister(QWidget* parent = nullptr);
    void Lvwload();

    PeriodBoxes period;
    QDateEdit *dtpFromDate, *dtpToDate;
    QLineEdit *txtFromDate, *txtToDate, *txtSearch, *txtSearch1, *txtSearch2, *txtTotalAmt;
    RowsList* lv1;
    FaceButton *cmdOK, *cmdNew, *cmdPrint, *cmdclose;

private:
    void cmdPrint_Click();
    void openSelected();

    // The rows the list shows, held once for the list and the print, and the period they were listed for.
    std::shared_ptr<const std::vector<TreatmentRegisterRow>> shown_ = std::make_shared<const std::vector<TreatmentRegisterRow>>();
    QDate shownFrom_, shownTo_;
};

} // namespace vantrel
