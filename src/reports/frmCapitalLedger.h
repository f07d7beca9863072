#pragma once
// The capital ledger ("CAPITAL LEDGER"): the ledgers of the capital group's accounts over the
// window's period, each closed with its share of that period's net result ("Profit & Loss").

#include "reports/LedgerQuery.h"

#include <QWidget>

#include <functional>
#include <optional>

class QDateEdit;
class QLineEdit;
class QTreeWidget;

namespace vantrel {

class FaceButton;

inline constexpr qint64 kCapitalGroupId = 1;

// The period's net result, debit positive (a profit is negative): the final accounts' figure; tests
// may put another source in its place (an empty one puts the final accounts back).
using NetResultSource = std::function<double(Database& db, const QDate& from, const QDate& to)>;
void setNetResultSource(NetResultSource source);
double periodNetResult(Database& db, const QDate& from, const QDate& to);

// The capital accounts' ledgers (both books), each ending with a "Profit & Loss" line dated To:
// the net result shared equally among the accounts whose balance at To is not zero, each share
// rounded to paise, as the balance sheet folds it into capital.
std::vector<AccountLedger> capitalLedgers(Database& db, const LedgerPeriod& period, double netResult);

class frmCapitalLedger : public QWidget {
    Q_OBJECT
public:
    explicit frmCapitalLedger(QWidget* parent = nullptr);

    QLineEdit* txtGrossProfit;  // the net result of the period loaded (the balance sheet may write it)

public slots:
    void Lv1Load();
    void cmdPrint_Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QLineEdit *txtFromDate, *txtToDate, *txtTotalDr, *txtTotalCr, *txtBalance;
    QDateEdit *dtpFromDate, *dtpToDate;
    FaceButton *cmdOK, *cmdPrint, *cmdClose;
    QTreeWidget* Lv1;
    std::optional<std::pair<std::vector<AccountLedger>, LedgerPeriod>> loaded_;
};

} // namespace vantrel
