#pragma once
// "SALE SUMMARY": the item lines of the header's kinds between two dates, one row per item with its
// quantity and value, totals under the list, and its print. F9 moves to the next view of the same
// family (sale or purchase).

#include "reports/SaleSummary.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace vantrel {

class FaceButton;
class RowsList;

class frmSaleSummary : public QWidget {
    Q_OBJECT
public:
    explicit frmSaleSummary(QWidget* parent = nullptr);
    // An opener may show the purchase views ("PURCHASE SUMMARY").
    void setView(const QString& caption);

public slots:
    void cmdOK_Click();
    void cmdPrint_Click();
    void cmdExport_Click();

private:
    struct Load {
        std::vector<SaleSummaryRow> rows;
        QString title;
    };

    QLabel* lblHeader;
    QLineEdit *txtFromDate, *txtToDate;
    QDateEdit *dtpFromDate, *dtpToDate;
    QComboBox *cboSort, *cboValuation, *cboSearch, *cboSearch1;
    QLineEdit *txtSearch, *txtSearch1;
    RowsList* lv1;
    QLineEdit *txtV1, *txtV2, *txtV3, *txtV4, *txtV5, *txtV6;
    FaceButton *cmdOK, *cmdPrint, *cmdExport, *cmdClose;
    std::shared_ptr<const Load> load_;  // what the list shows and Print stages: the last load with its own title
};

} // namespace vantrel
