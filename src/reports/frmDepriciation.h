#pragma once
// The depreciation chart window: the fixed assets as on a date with the column totals, ticked rows
// posted as journals, the chart printed; F2 shows the rate chart, Escape hides it or closes.
#include "reports/Depreciation.h"

#include <QWidget>

class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace vantrel {

class FaceButton;

class frmDepriciation : public QWidget {
    Q_OBJECT
public:
    explicit frmDepriciation(QWidget* parent = nullptr);
    std::vector<QVariantMap> printRows() const;
public slots:
    void cmdOK_Click();
    void lblPost_Click();
    void cmdPrint_Click();

private:
    void Total();

    QLineEdit* txtDate;
    QDateEdit* dtpDate;
    QDateEdit* dtpCheckDate;
    QTreeWidget* Lvw1;
    FaceButton* cmdOK;
    FaceButton* cmdPrint;
    FaceButton* cmdExcel;
    FaceButton* cmdClose;
    QLabel* lblPost;
    QFrame* fraInfo;  // the rate chart, shown by F2
    // Hidden: the kind posted, and the number and id of the last voucher the link posted.
    QLineEdit *txtTranType, *txtVchNo, *txtVoucherID;
    // Under the columns Op Bal, Purchase Bef., Purchase Aft., Total, Sold, Net, Dep. Amt, Balance.
    QLineEdit *txtopvalue, *txtaddition, *txtAdd1, *txttotal, *txtsold, *txtnetbalance, *txtdepriciation, *txtbalance;
    std::vector<DepreciationRow> rows_;
    QDate asOn_;  // the date the chart was computed for
};

} // namespace vantrel
