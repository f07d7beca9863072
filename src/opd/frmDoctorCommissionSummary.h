#pragma once
// The doctor sharing summary: every doctor's OPD visits of a period with his commission on each, in a
// grid of one group row per doctor whose visits a click folds away and brings back; printed through
// DoctorCommission.rpt and exported to DoctorProfit.csv on the desktop.

#include "opd/DoctorSharing.h"

#include <QDate>
#include <QWidget>

class QDateEdit;

namespace vantrel {

class EditGrid;
class FaceButton;

class frmDoctorCommissionSummary : public QWidget {
    Q_OBJECT
public:
    explicit frmDoctorCommissionSummary(QWidget* parent = nullptr);

public slots:
    void Lv1Load();
    void cmdPrint_Click();
    void cmdSelect_Click();
    // A click on a doctor's row folds his visits away or brings them back.
    void Grid_Click();

private:
    QDateEdit* dtpFromDate;
    QDateEdit* dtpToDate;
    EditGrid* Grid;
    FaceButton* cmdOK;
    FaceButton* cmdPrint;
    FaceButton* cmdSelect;
    FaceButton* cmdClose;
    std::vector<SummaryDoctor> doctors_;
    QDate loadedFrom_, loadedTo_;  // the period of doctors_: the print says it
};

} // namespace vantrel
