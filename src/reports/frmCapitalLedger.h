#pragma once
// The capital ledger ("CAPITAL LEDGER"): the ledgers of the capital accounts over the window's
// period, each closed with its share of the net result the balance sheet handed over ("Profit &
// Loss"). The balance sheet opens it from its capital row and writes its result into
// txtGrossProfit; OK loads the list with that figure.

#include "reports/LedgerQuery.h"

#include <QVariantMap>
#include <QWidget>

#include <memory>

class QDateEdit;
class QLineEdit;

namespace vantrel {

class FaceButton;
class RowsList;

inline constexpr qint64 kCapitalGroupId = 1;

// One capital account: its ledger over the period (both books, every kind) and its share of the
// figure, which closes it as a "Profit & Loss" journal line dated To.
struct CapitalBlock {
    AccountLedger ledger;
    double share = 0;
    double closing() const;
};

// The accounts of the capital group itself, by name (those of groups under it are not capital
// accounts here). `figure` (debit positive: a loss) is shared as the balance sheet's Final shares it,
// so both show the same shares.
std::vector<CapitalBlock> capitalLedgers(Database& db, const LedgerPeriod& period, double figure);

// The staged rows of CapitalLedger.rpt: every opening, posting and profit-and-loss row (no heading
// rows), numbered on across the accounts; T17 the period the rows were loaded for.
std::vector<QVariantMap> capitalLedgerPrintRows(const QVariantMap& header, const std::vector<CapitalBlock>& blocks,
                                                const LedgerPeriod& period);

class frmCapitalLedger : public QWidget {
    Q_OBJECT
public:
    explicit frmCapitalLedger(QWidget* parent = nullptr);

    QLineEdit* txtGrossProfit;  // the balance sheet's net result, debit positive (a profit is negative)
    // The balance sheet's capital line: its result in the property GrossProfit goes into
    // txtGrossProfit; the list keeps what it shows until OK.
    Q_INVOKABLE void loadFromDrillDown();

public slots:
    void Lv1Load();
    void cmdPrint_Click();

private:
    QLineEdit *txtFromDate, *txtToDate, *txtTotalDr, *txtTotalCr, *txtBalance;
    QDateEdit *dtpFromDate, *dtpToDate;
    FaceButton *cmdOK, *cmdPrint, *cmdClose;
    struct CapitalLoad;
    RowsList* Lv1;
    std::shared_ptr<const CapitalLoad> loaded_;
};

} // namespace vantrel
