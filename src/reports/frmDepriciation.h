#pragma once
// The depreciation chart window: the fixed assets as on a date, ticked rows posted as journals,
// the chart printed.
#include "reports/Depreciation.h"

#include <QWidget>

class QDateEdit;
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
    QLineEdit* txtDate;
    QDateEdit* dtpDate;
    QDateEdit* dtpCheckDate;
    QTreeWidget* Lvw1;
    FaceButton* cmdOK;
    FaceButton* cmdPrint;
    FaceButton* cmdClose;
    QLabel* lblPost;
    QLineEdit* txtdepriciation;
    QLineEdit* txtbalance;
    std::vector<DepreciationRow> rows_;
    QDate asOn_;  // the date the chart was computed for
};

} // namespace vantrel
