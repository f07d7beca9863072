#pragma once
// "GROUP LEDGER": the accounts of the group its heading names, each with its balance in the books up
// to the To date, totalled; Print stages the list as last loaded. Nothing opens it from a menu; it is
// reachable by name.
#include "reports/GroupBalanceList.h"

#include <QDate>
#include <QWidget>

#include <vector>

class QDateEdit;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace vantrel {

class FaceButton;

class frmGroupInLedger : public QWidget {
    Q_OBJECT
public:
    explicit frmGroupInLedger(QWidget* parent = nullptr);
    void Lvwload();

public slots:
    void cmdPrint_Click();

private:
    QLabel* c1;
    QDateEdit* dtp2;
    FaceButton *cmdok, *cmdprint, *cmdclose;
    QTreeWidget* Lvw1;
    QLineEdit *txttotdr, *txttotalcr, *txtbalance;
    // The list as last loaded, with its heading and date: what Print stages.
    std::vector<BalanceLine> loaded_;
    QString loadedHeading_;
    QDate loadedTo_;
};

} // namespace vantrel
