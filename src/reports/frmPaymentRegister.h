#pragma once
// The register of one kind of general voucher (payment, receipt, journal, contra), line by line.
// The opener names the kind by the header it writes; the rows of the earlier kind stay until OK.

#include "reports/DayBookRegisters.h"
#include "reports/DayBookScreens.h"

class QComboBox;
class QProgressBar;

namespace vantrel {

class frmPaymentRegister : public BookScreen {
    Q_OBJECT
public:
    explicit frmPaymentRegister(QWidget* parent = nullptr);
    QString kind() const { return kind_; }

public slots:
    void cmdOK_Click();
    void Lvw1_DblClick();

private:
    void takeKind(const QString& header);

    QComboBox* cboSearch;
    QComboBox* cboSearch2;
    QLineEdit* txtSearch;
    QLineEdit* txtSearch2;
    RowsList* Lvw1;
    QProgressBar* ProgressBar1;
    QLineEdit* txtTotalDr;
    QLineEdit* txtTotalCr;
    QString kind_ = QStringLiteral("Payment");
};

} // namespace vantrel
