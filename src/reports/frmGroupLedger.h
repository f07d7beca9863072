#pragma once
// The group ledger ("GROUP LEDGER"): the ledger of every account filed under one group, one after
// the other, each with a heading, its opening, its postings of both books and a total row.

#include "reports/LedgerQuery.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QTreeWidget;
#include <memory>

namespace vantrel {
class RowsList;
}

namespace vantrel {

class FaceButton;

// The group ledger's list: a rule row, then per account its heading, a rule, its opening, its
// postings, a rule, its "Total :" row and a rule. Cells: Date, Type, Voucher ID, Name, Remarks,
// Debit, Credit, Balance, AccountID, title ("Name : City"), print mark ("Y" on opening and posting
// rows). A balance of zero reads Cr. on the opening row and Dr. on the others.
std::vector<QStringList> groupLedgerRows(Database& db, const std::vector<AccountLedger>& ledgers, const LedgerPeriod& period);
// GroupLedger.rpt: the rows marked "Y"; T17 the period and T18 the group they were loaded for.
std::vector<QVariantMap> groupLedgerPrintRows(const QVariantMap& header, const std::vector<QStringList>& rows, const QDate& from,
                                              const QDate& to, const QString& group);

class frmGroupLedger : public QWidget {
    Q_OBJECT
public:
    explicit frmGroupLedger(QWidget* parent = nullptr);

public slots:
    void cmdOK_Click();
    void cmdPrint_Click();

private:
    QComboBox* cboAccountName;
    QLineEdit *txtFromDate, *txtToDate;
    QDateEdit *dtpFromDate, *dtpToDate;
    FaceButton *cmdOK, *cmdPrint, *cmdClose;
    RowsList* lv1;
    QProgressBar* ProgressBar1;  // shown while the list loads
    // The list's rows with the period and group they were loaded for: what Print stages.
    // Shared with the list, which reads its cells from it.
    std::shared_ptr<const std::vector<QStringList>> loaded_ = std::make_shared<const std::vector<QStringList>>();
    LedgerPeriod loadedPeriod_;
    QString loadedGroup_;
};

} // namespace vantrel
