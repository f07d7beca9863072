#pragma once
// The group ledger ("GROUP LEDGER"): the ledger of every account filed under one group, one after
// the other, each with a heading, its opening, its postings of both books and a total line.

#include "reports/LedgerQuery.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace vantrel {

class FaceButton;

// Fills a list with blocks of account ledgers: heading, opening, lines, then a "Total :" line.
// Columns: Date, Type, Voucher ID, Name, Remarks, Debit, Credit, Balance, AccountID, title, print mark.
void fillLedgerBlocks(QTreeWidget* list, const std::vector<AccountLedger>& ledgers, const LedgerPeriod& period);
QStringList ledgerBlockCaptions();

class frmGroupLedger : public QWidget {
    Q_OBJECT
public:
    explicit frmGroupLedger(QWidget* parent = nullptr);

public slots:
    void cmdOK_Click();
    void cmdPrint_Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QComboBox* cboAccountName;
    QLineEdit *txtFromDate, *txtToDate;
    QDateEdit *dtpFromDate, *dtpToDate;
    FaceButton *cmdOK, *cmdPrint, *cmdClose;
    QTreeWidget* lv1;
    std::optional<std::pair<std::vector<AccountLedger>, LedgerPeriod>> loaded_;
    QString loadedGroup_;
};

} // namespace vantrel
