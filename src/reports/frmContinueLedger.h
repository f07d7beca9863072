#pragma once
// The continuous ledger ("LEDGER"): the ledgers of many ticked accounts in one report, each with an
// opening line and its postings of both books with a running balance. "Select &Group" lists
// groups; a ticked group prints every account of it and of the groups under it.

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

// The staged rows of LedgerContinous.rpt and LedgerContinous1.rpt, one account after another: an
// opening line (N1 = 1; its balance "0.00", a zero one Cr.) then its postings (N1 = 2, 3, ...; the
// running balance in Indian grouping, a zero one Dr.), each with T16 "Account Of " and the name:
// the account's present name on the opening line, the name each posting was saved with on its line.
std::vector<QVariantMap> continuousLedgerPrintRows(const QVariantMap& header, const std::vector<AccountLedger>& ledgers,
                                                   const LedgerPeriod& period);

// Which accounts the print takes: the ticked rows, a group row standing for its whole subtree, each
// account once, in list order. `chooseGroups` says the rows are groups.
std::vector<qint64> continuousLedgerAccounts(Database& db, const std::vector<qint64>& tickedIds, bool chooseGroups);
// The accounts "Don't Select" leaves ticked: a typed opening other than 0 or a posting of any date
// whose PostType is "Posted" (the bank entry's "Post" lines do not count).
std::vector<qint64> accountsWithBooks(Database& db, const std::vector<qint64>& ids);

class frmContinueLedger : public QWidget {
    Q_OBJECT
public:
    explicit frmContinueLedger(QWidget* parent = nullptr);

public slots:
    void cmdGo_Click();
    void cmdPrint_Click();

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
