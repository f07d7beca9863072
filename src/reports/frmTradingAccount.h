#pragma once
// The trading account window, and the two-list statement window that the profit and loss window
// shares with it: From and To, OK, the debit list lv1 and the credit list LV2 with their totals.
#include "reports/FinalAccounts.h"

#include <QWidget>

#include <functional>
#include <vector>

class QDateEdit;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace vantrel {

class FaceButton;

class StatementWindow : public QWidget {
    Q_OBJECT
public:
    // `caption` heads the window in the label `headerName`; `debitTotalCaption` labels the debit total;
    // `debitCaption`, when given, stands over the debit list.
    StatementWindow(const QString& name, const QString& caption, const QString& headerName, const QString& report,
                    const QString& debitTotalCaption, const QString& debitCaption, QWidget* parent);
    // The rows of both lists, as staged for the print.
    std::vector<QVariantMap> printRows() const;
public slots:
    void cmdOK_Click();
    void cmdPrint_Click();
    // Enter on a row: an account row (a non-zero ID) opens the account's ledger for the year.
    void List_KeyDown(QTreeWidgetItem* item);

protected:
    struct Statement {
        std::vector<finals::StatementRow> debit;
        std::vector<finals::StatementRow> credit;
        double totalDr = 0;
        double totalCr = 0;
    };
    // The statement of a period, read on a connection of its own off the window's thread: what it
    // needs of the window is taken here, on the window's thread.
    virtual std::function<Statement(Database& company)> statementRead(const QDate& from, const QDate& to) const = 0;
    // A row's Amount text: "0.00" for the stock rows valued from settings, else Indian digit grouping.
    virtual QString amountText(const finals::StatementRow& r) const;

    QLineEdit* txtFromDate;
    QDateEdit* dtpFromDate;
    QLineEdit* txtToDate;
    QDateEdit* dtpToDate;
    FaceButton* cmdOK;
    FaceButton* cmdPrint;
    FaceButton* cmdClose;
    FaceButton* cmdExcel;
    QTreeWidget* lv1;
    QTreeWidget* LV2;
    QLineEdit* txtTotalDr;
    QLineEdit* txtTotalCr;
    // The stock settings as the window opened: a change of Options counts from the next opening.
    finals::StockSettings stockSettings_;

private:
    QString report_;
    QDate to_;  // the To date of the lists shown: the print's date
};

class frmTradingAccount : public StatementWindow {
    Q_OBJECT
public:
    explicit frmTradingAccount(QWidget* parent = nullptr);

protected:
    std::function<Statement(Database& company)> statementRead(const QDate& from, const QDate& to) const override;
    // The account rows in "#,##0.00"; the stock and gross rows as every statement shows them.
    QString amountText(const finals::StatementRow& r) const override;
};

} // namespace vantrel
