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
class QProgressBar;
class QTreeWidget;
class QToolButton;

namespace vantrel {

class EditGrid;
class FaceButton;

class frmTrial : public QWidget {
    Q_OBJECT
public:
    explicit frmTrial(QWidget* parent = nullptr);
    // The grouped view as staged for "Trial Balance - Grouped.rpt": the columns the whole print
    // shares (the company, the totals, the title), once, and each account row it shows now.
    QVariantMap groupedPrintHeader() const;
    std::vector<QVariantMap> groupedPrintRows() const;
public slots:
    void GetButtonValue();
    void GetPrintClosingGroup();
    // Enter or a double-click on the grouped grid: what stands behind its current row.
    void GridClosingGrouped_DblClick();

private:
    void buildViewFrames();
    void layOut();
    void fillTrial(EditGrid* grid, QLineEdit* dr, QLineEdit* cr, QLabel* diff, const finals::TrialBalance& t, bool progress);
    void fillGrouped(const finals::GroupedTrial& g);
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
    FaceButton* cmdClosingTrial;  // the four view buttons: one pressed at a time
    FaceButton* cmdOpeningTrial;
    FaceButton* cmdSummary;
    FaceButton* cmdConsolidated;
    QProgressBar* ProgressBar1;   // shown while the closing alphabetical view fills
    QList<QFrame*> frames;
    QFrame* fraClosingAlphabetical;
    QFrame* fraOpeningAlphabetical;
    QFrame* fraClosingGrouped;
    QFrame* fraOpeningGrouped;
    QFrame* fraSummary;
    QFrame* fraConsolidatedAlphabetical;
    QFrame* fraConsolidatedGrouped;
    EditGrid* GridClosingAlphabetical;
    EditGrid* GridOpeningAlphabetical;
    EditGrid* GridClosingGrouped;
    EditGrid* GridOpeningGrouped;
    QLineEdit* txtTotalDr1;
    QLineEdit* txtTotalCr1;
    QLabel* lblDiffrence;
    QLineEdit* txtTotalDrOpenAlpha;
    QLineEdit* txtTotalCrOpenAlpha;
    QLabel* lblDiffrence1;
    QLineEdit* txtTotalDr;
    QLineEdit* txtTotalCr;
    QLabel* lblDiffrence2;
    QLabel* lblOpeningWords;  // the openings beside last year's closing, when they differ
    QDate groupedTo_;  // the date the grouped view was computed for
};

// Makes the final-accounts windows openable by name (menus, drill-downs).
void registerFinalAccountScreens();

} // namespace vantrel
