#pragma once
// The admission register ("PATIENT BOOK"): the admissions of a period with their totals and the
// clicked patient's particulars; opens one in the admission screen, begins a new admission, prints
// the list and exports the period. It checks no rights.

#include "ipd/PatientRegister.h"

class QRadioButton;

namespace vantrel {

class frmAdmissionList : public PatientRegister {
    Q_OBJECT
public:
    explicit frmAdmissionList(QWidget* parent = nullptr);

    QRadioButton *optOrderDate, *optOrderNo;
    QLineEdit *txtV6, *txtV8, *txtV9, *txtV10;

protected:
    RegisterRows listRows() override;
    void openRow(int row) override;
    void beginNew() override;
    void printRows(const std::vector<QStringList>& shown) override;
    void writeWorkbook(const QString& path) override;
};

} // namespace vantrel
