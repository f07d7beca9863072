#include "reports/frmTradingAccount.h"

#include "accounts/AccountScreens.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesWidgets.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "reports/FinalAccountsWindows.h"
#include "ui/FaceButton.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantrel {

StatementWindow::StatementWindow(const QString& name, const QString& caption, const QString& report, const QString& title, QWidget* parent)
    : QWidget(parent), report_(report), title_(title) {
    setObjectName(name);
    setWindowTitle(caption);
    QLabel* header = headerLabel(this, caption);
    const finals::PeriodBoxes period = finals::newPeriodBoxes(this);
    txtFromDate = period.txtFromDate;
    dtpFromDate = period.dtpFromDate;
    txtToDate = period.txtToDate;
    dtpToDate = period.dtpToDate;
    cmdOK = newScreenButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdPrint = newScreenButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose = newScreenButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto list = [this](const QString& listName) {
        auto* lv = new QTreeWidget(this);
        lv->setObjectName(listName);
        lv->setRootIsDecorated(false);
        lv->setHeaderLabels({QStringLiteral("Account ID"), QStringLiteral("Name"), QStringLiteral("Amount")});
        lv->setColumnHidden(0, true);
        lv->setColumnWidth(1, 300);
        SetListViewStripes(lv, 16777215, kListStripeColour);
        return lv;
    };
    lv1 = list(QStringLiteral("lv1"));
    LV2 = list(QStringLiteral("LV2"));
    txtTotalDr = finals::newTotalBox(QStringLiteral("txtTotalDr"), this);
    txtTotalCr = finals::newTotalBox(QStringLiteral("txtTotalCr"), this);

    auto* top = new QHBoxLayout;
    top->addWidget(header, 1);
    top->addWidget(new QLabel(QStringLiteral("From"), this));
    top->addWidget(txtFromDate);
    top->addWidget(new QLabel(QStringLiteral("To"), this));
    top->addWidget(txtToDate);
    top->addWidget(cmdOK);
    top->addWidget(cmdPrint);
    top->addWidget(cmdClose);
    auto* lists = new QHBoxLayout;
    lists->addWidget(lv1);
    lists->addWidget(LV2);
    auto* totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("Total Dr."), this));
    totals->addWidget(txtTotalDr);
    totals->addWidget(new QLabel(QStringLiteral("Total Cr."), this));
    totals->addWidget(txtTotalCr);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(lists, 1);
    outer->addLayout(totals);

    finals::startPeriod(period, cmdOK, finals::lastVoucherOrToday(), QDate::currentDate());
    connect(cmdOK, &FaceButton::clicked, this, &StatementWindow::cmdOK_Click);
    connect(cmdPrint, &FaceButton::clicked, this, &StatementWindow::cmdPrint_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    connect(lv1, &QTreeWidget::itemDoubleClicked, this, &StatementWindow::List_DblClick);
    connect(LV2, &QTreeWidget::itemDoubleClicked, this, &StatementWindow::List_DblClick);
}

void StatementWindow::cmdOK_Click() {
    runGuarded([this] {
        std::vector<finals::StatementRow> debit, credit;
        double dr = 0, cr = 0;
        compute(dtpFromDate->date(), dtpToDate->date(), debit, credit, dr, cr);
        from_ = dtpFromDate->date();
        to_ = dtpToDate->date();
        for (auto [lv, rows] : {std::pair{lv1, &debit}, std::pair{LV2, &credit}}) {
            lv->clear();
            for (const finals::StatementRow& r : *rows) {
                auto* item = new QTreeWidgetItem(lv, {QString::number(r.accountId), r.name, FormatIndianAmount(r.amount)});
                item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
            }
        }
        txtTotalDr->setText(FormatIndianAmount(dr));
        txtTotalCr->setText(FormatIndianAmount(cr));
    });
}

std::vector<QVariantMap> StatementWindow::printRows() const {
    QVariantMap common = companyHeader(readCompanyRow(CompanyDb));
    common.insert(QStringLiteral("T5"), txtTotalDr->text());
    common.insert(QStringLiteral("T6"), txtTotalCr->text());
    common.insert(QStringLiteral("T16"), title_);
    common.insert(QStringLiteral("T17"), to_.toString(QStringLiteral("dd-MM-yyyy")));
    common.insert(QStringLiteral("T18"), from_.toString(QStringLiteral("dd-MM-yyyy")));
    return finals::sideBySideRows(common, lv1, {{1, QStringLiteral("T1")}, {2, QStringLiteral("T2")}}, LV2,
                                  {{1, QStringLiteral("T3")}, {2, QStringLiteral("T4")}});
}

void StatementWindow::cmdPrint_Click() {
    runGuarded([this] {
        stagePrintingRows(RegisterDb, printRows());
        previewReport(reportsFile(report_));
    });
}

void StatementWindow::List_DblClick(QTreeWidgetItem* item) {
    if (!item || item->text(0).toLongLong() == 0) return;
    finals::openAccountLedger(item->text(0).toLongLong(), item->text(1), from_, to_);
}

frmTradingAccount::frmTradingAccount(QWidget* parent)
    : StatementWindow(QStringLiteral("frmTradingAccount"), QStringLiteral("TRADING ACCOUNT"), QStringLiteral("TradingAccount.rpt"),
                      QStringLiteral("TRADING ACCOUNT AS ON :- "), parent) {}

void frmTradingAccount::compute(const QDate& from, const QDate& to, std::vector<finals::StatementRow>& debit,
                                std::vector<finals::StatementRow>& credit, double& totalDr, double& totalCr) {
    const finals::TradingAccount t = finals::tradingAccount(CompanyDb, from, to);
    debit = t.debit;
    credit = t.credit;
    totalDr = t.totalDr;
    totalCr = t.totalCr;
}

} // namespace vantrel
