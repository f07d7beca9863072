#pragma once
// The register of quick payments or receipts (F9: their second-book twins), one row per voucher,
// narrowed by the starts of mode, party, party's group, number and agent.

#include "reports/DayBookRegisters.h"
#include "reports/DayBookScreens.h"

#include <memory>

namespace vantrel {

class frmQuickPaymentRegister : public BookScreen {
    Q_OBJECT
public:
    explicit frmQuickPaymentRegister(QWidget* parent = nullptr);
    QString kind() const { return kind_; }
    const QuickRegisterResult& lastLoad() const { return *last_; }

public slots:
    void cmdOK_Click();
    void cmdPrint_Click();
    void LV1_DblClick();

protected:
    bool onKey(QObject* target, int key) override;

private:
    void takeKind(const QString& header);

    QLineEdit* txtSearch;
    QLineEdit* txtSearch1;
    QLineEdit* txtSearch9;
    QLineEdit* txtSearch4;
    QLineEdit* txtSearch10;
    RowsList* LV1;
    QLineEdit* txtTotalAmount;
    QLineEdit* txtTotalDiscountAmt;
    QLineEdit* txtTotalPaymentAmt;
    QString kind_ = QStringLiteral("Quick Payment");
    // What the list shows and Print stages.
    std::shared_ptr<const QuickRegisterResult> last_ = std::make_shared<const QuickRegisterResult>();
};

} // namespace vantrel
