#pragma once
// The continuous ledger ("LEDGER"): the ledgers of many ticked accounts in one report, each with an
// opening line and its postings with a running balance. "Select &Group" lists groups; a ticked
// group prints every account of it and of the groups under it.

#include "reports/LedgerQuery.h"

#include <QVariantMap>
#include <QWidget>

#include <vector>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QTreeWidget;

namespace vantrel {

class FaceButton;

// Staged rows of one account after another: an opening line (N1 = 1) then its lines, each with the
// company header, T16 = titleLead + the account's present name, T17 = periodLead + the period.
std::vector<QVariantMap> ledgerBlockRows(const QVariantMap& header, const std::vector<AccountLedger>& ledgers,
                                         const LedgerPeriod& period, const QString& titleLead, const QString& periodLead);

// Which accounts the print takes: the ticked rows, a group row standing for its whole subtree, each
// account once, in list order. `chooseGroups` says the rows are groups.
std::vector<qint64> continuousLedgerAccounts(Database& db, const std::vector<qint64>& tickedIds, bool chooseGroups);
// The accounts "Don't Select" leaves ticked: a non-zero opening or any main-book row in the period.
std::vector<qint64> accountsWithBooks(Database& db, const std::vector<qint64>& ids, const LedgerPeriod& period);

class frmContinueLedger : public QWidget {
    Q_OBJECT
public:
    explicit frmContinueLedger(QWidget* parent = nullptr);

public slots:
    void cmdGo_Click();
    void cmdPrint_Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::vector<qint64> tickedIds() const;
    QRadioButton *opaccount, *opgroup;
    FaceButton *cmdgo, *cmdprint, *FaceButton3;
    QTreeWidget* Lv1;
    QCheckBox *chkselect, *chkdontselect, *chkPrintNewPage;
    QLineEdit *txtfromdate, *txttodate;
    QDateEdit *dtpFromDate, *dtpToDate;
    QProgressBar* ProgressBar1;
    bool listsGroups_ = false;
};

} // namespace vantrel
