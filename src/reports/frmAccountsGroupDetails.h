#pragma once
// Group details ("GROUP WISE"): the closing balances, at a date, of the accounts filed directly
// under a group, as the grouped trial balance shows them. The trial balance and the balance sheet fill it through setGroup + Lv1Load; Enter
// or a double-click on an account opens its ledger from the year's first day to that date.

#include "reports/GroupBalanceList.h"

#include <QDate>
#include <QWidget>

#include <memory>
#include <vector>

class QDateEdit;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace vantrel {

class FaceButton;
class RowsList;

// A list of account balances (id, name, Debit, Credit) with its Total Dr., Total Cr. and Balance
// boxes, as the group lists show them: a zero balance gets no row; with no row the totals read "0".
void showBalanceList(QTreeWidget* list, QLineEdit* totalDr, QLineEdit* totalCr, QLineEdit* balance,
                     const std::vector<BalanceLine>& lines);

class frmAccountsGroupDetails : public QWidget {
    Q_OBJECT
public:
    explicit frmAccountsGroupDetails(QWidget* parent = nullptr);

    // Puts the group and the date in (the heading takes the group's name); Lv1Load then lists it.
    // OK has no action of its own: only a caller's Lv1Load lists the group again.
    void setGroup(qint64 groupId, const QString& groupName, const QDate& toDate);
    void Lv1Load();
    // A drill-down from the final accounts: the group in the properties GroupID and GroupName, the
    // date in ToDate.
    Q_INVOKABLE void loadFromDrillDown();

public slots:
    void cmdPrint_Click();

private:
    QLabel* lblHeader;
    QLineEdit* txtAccountsGroupID;
    QLineEdit* txtAccountsGroupName;
    QDateEdit* dtpToDate;
    RowsList* lv1;
    QLineEdit *txtTotalDr, *txtTotalCr, *txtBalance;
    FaceButton *cmdOK, *cmdPrint, *cmdClose;
    // The lines the list shows as last loaded, with its heading and date: what Print stages.
    std::shared_ptr<const std::vector<BalanceLine>> loaded_ = std::make_shared<const std::vector<BalanceLine>>();
    QString loadedHeading_;
    QDate loadedTo_;
};

} // namespace vantrel
