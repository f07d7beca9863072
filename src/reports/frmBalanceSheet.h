#pragma once
// The balance sheet window: liabilities (LV1) and assets (lv2) as at the To date, Final to share the
// result into the capital accounts, print, Excel export and drill-down from the liabilities list:
// the capital line to the capital ledger, a group to its details, an account to its ledger.
#include "reports/FinalAccounts.h"

#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace vantrel {

class FaceButton;

class frmBalanceSheet : public QWidget {
    Q_OBJECT
public:
    explicit frmBalanceSheet(QWidget* parent = nullptr);
    std::vector<QVariantMap> printRows() const;
    // Writes both lists side by side as a workbook; returns its path.
    QString exportToExcel(const QString& path) const;
public slots:
    void cmdOK_Click();
    void cmdPrint_Click();
    void cmdExcel_Click();
    void List_DblClick(QTreeWidgetItem* item);

private:
    QLineEdit* txtFromDate;
    QDateEdit* dtpFromDate;
    QLineEdit* txtToDate;
    QDateEdit* dtpToDate;
    QCheckBox* chkExpand;
    QCheckBox* chkFinalBalanceSheet;
    FaceButton* cmdOK;
    FaceButton* cmdPrint;
    FaceButton* cmdExcel;
    FaceButton* cmdClose;
    QTreeWidget* LV1;
    QTreeWidget* lv2;
    QLineEdit* txtLiabilitiesTotal;
    QLineEdit* txtAssetsTotal;
    QLabel* lblDifference;
    QLineEdit* txtNetProfit;
    QProgressBar* ProgressBar1;  // shown while OK computes
    QDate from_, to_;  // the period of the last result
    // The stock settings as the window opened: a change of Options counts from the next opening.
    finals::StockSettings stockSettings_;
};

} // namespace vantrel
