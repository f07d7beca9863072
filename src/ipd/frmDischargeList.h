#pragma once
// The discharge book: the discharges of a period narrowed by two search conditions, their totals and
// the selected patient's details; reopens a discharge, begins a new one, prints the list and exports
// the period (both need the print right of the discharge area: the list is patients' personal data).

#include "ipd/PatientRegister.h"

namespace vantrel {

class frmDischargeList : public PatientRegister {
    Q_OBJECT
public:
    explicit frmDischargeList(QWidget* parent = nullptr);

    QLineEdit *txtV1, *txtV2, *txtV3, *txtV4;

protected:
    RegisterRows listRows() override;
    void openRow(int row) override;
    void beginNew() override;
    void printRows(const std::vector<QStringList>& shown) override;
    void writeWorkbook(const QString& path) override;

private:
    bool designed_ = false;  // the book has print designs of its own
};

} // namespace vantrel
