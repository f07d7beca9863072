#pragma once
// The register of bank entries of a period, for one bank or all, one kind or all six offered (drafts
// are never listed).

#include "reports/DayBookRegisters.h"
#include "reports/DayBookScreens.h"

#include <memory>

class QComboBox;

namespace vantrel {

class frmBankEntryRegister : public BookScreen {
    Q_OBJECT
public:
    explicit frmBankEntryRegister(QWidget* parent = nullptr);
    const BankRegisterResult& lastLoad() const { return *last_; }

public slots:
    void LoadAllBank();
    void cmdOK_Click();
    void cmdPrint_Click();
    void LV1_DblClick();

private:
    QComboBox* cboAccountName1;
    QComboBox* cboEntryType;
    RowsList* LV1;
    QLineEdit* txtV1;
    QLineEdit* txtV2;
    QLineEdit* txtV3;
    // What the list shows and Print stages.
    std::shared_ptr<const BankRegisterResult> last_ = std::make_shared<const BankRegisterResult>();
};

} // namespace vantrel
