#pragma once
// The trial balance window: closing and opening balances, alphabetical or grouped, with the
// account, group and city boxes; the grouped closing view prints and drills into groups and accounts.
#include "reports/FinalAccounts.h"
#include "reports/FinalAccountsWindows.h"

#include <QWidget>

class QCheckBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QToolButton;
class QTreeWidgetItem;

namespace vantrel {

class FaceButton;

class frmTrial : public QWidget {
    Q_OBJECT
public:
    explicit frmTrial(QWidget* parent = nullptr);
    // The rows the grouped view shows now, as staged for "Trial Balance - Grouped.rpt".
    std::vector<QVariantMap> groupedPrintRows() const;
public slots:
    void GetButtonValue();
    void GetPrintClosingGroup();
    void GridClosingGrouped_DblClick(QTreeWidgetItem* item);

private:
    void buildViewFrames();
    void layOut();
    void fillTrial(QTreeWidget* grid, QLineEdit* dr, QLineEdit* cr, QLabel* diff, const finals::TrialBalance& t);
    void showOnly(QFrame* frame);

    QLabel* lblHeader;
    QLineEdit* txtFromDate;
    QDateEdit* dtpFromDate;
    QLineEdit* txtToDate;
    QDateEdit* dtpToDate;
    QToolButton* fromButton_ = nullptr;  // the pickers' drop-down buttons beside the boxes
    QToolButton* toButton_ = nullptr;
    FaceButton* cmdOK;
    FaceButton* cmdPrint;
    FaceButton* cmdClose;
    QLineEdit* txtSearch;
    QLineEdit* txtSearch1;
    QLineEdit* txtSearch2;
    QCheckBox* chkHideZero;
    QCheckBox* chkGroups;
    QPushButton* cmdClosingTrial;
    QPushButton* cmdOpeningTrial;
    QPushButton* cmdSummary;
    QPushButton* cmdConsolidated;
    QList<QFrame*> frames;
    QFrame* fraClosingAlphabetical;
    QFrame* fraOpeningAlphabetical;
    QFrame* fraClosingGrouped;
    QFrame* fraOpeningGrouped;
    QFrame* fraSummary;
    QFrame* fraConsolidatedAlphabetical;
    QFrame* fraConsolidatedGrouped;
    QTreeWidget* GridClosingAlphabetical;
    QTreeWidget* GridOpeningAlphabetical;
    QTreeWidget* GridClosingGrouped;
    QTreeWidget* GridOpeningGrouped;
    QLineEdit* txtTotalDr1;
    QLineEdit* txtTotalCr1;
    QLabel* lblDiffrence;
    QLineEdit* txtTotalDrOpenAlpha;
    QLineEdit* txtTotalCrOpenAlpha;
    QLabel* lblDiffrence1;
    QLineEdit* txtTotalDr;
    QLineEdit* txtTotalCr;
    QLabel* lblDiffrence2;
    QDate groupedTo_;  // the date the grouped view was computed for
};

// Makes the final-accounts windows openable by name (menus, drill-downs).
void registerFinalAccountScreens();

} // namespace vantrel
