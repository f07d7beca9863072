#include "reports/frmBalanceSheet.h"

#include "accounts/AccountScreens.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/SharedRoutinesExport.h"
#include "common/SharedRoutinesWidgets.h"
#include "platform/Desktop.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "reports/FinalAccountsWindows.h"
#include "ui/FaceButton.h"
#include "users/DatePickers.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantrel {

namespace {

QString money2(double v) { return QString::number(v, 'f', 2); }

} // namespace

frmBalanceSheet::frmBalanceSheet(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmBalanceSheet"));
    setWindowTitle(QStringLiteral("BALANCE SHEET"));
    QLabel* header = headerLabel(this, QStringLiteral("BALANCE SHEET"));
    const finals::PeriodBoxes period = finals::newPeriodBoxes(this);
    txtFromDate = period.txtFromDate;
    dtpFromDate = period.dtpFromDate;
    txtToDate = period.txtToDate;
    dtpToDate = period.dtpToDate;
    chkExpand = new QCheckBox(QStringLiteral("E&xpand"), this);
    chkExpand->setObjectName(QStringLiteral("chkExpand"));
    chkExpand->setChecked(true);
    chkExpand->setEnabled(false);
    chkFinalBalanceSheet = new QCheckBox(QStringLiteral("&Final "), this);
    chkFinalBalanceSheet->setObjectName(QStringLiteral("chkFinalBalanceSheet"));
    cmdOK = newScreenButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdPrint = newScreenButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdExcel = newScreenButton(QStringLiteral("&Excel"), this);
    cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
    cmdClose = newScreenButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto list = [this](const QString& name, const QString& caption) {
        auto* lv = new QTreeWidget(this);
        lv->setObjectName(name);
        lv->setRootIsDecorated(false);
        lv->setHeaderLabels({QStringLiteral("AccountID"), caption, QString(), QStringLiteral("Amount"), QStringLiteral("Group")});
        lv->setColumnHidden(0, true);
        lv->setColumnHidden(4, true);
        lv->setColumnWidth(1, 3400 / 15);
        lv->setColumnWidth(2, 1700 / 15);
        lv->setColumnWidth(3, 1900 / 15);
        // The caption gives way so the amounts stay in sight in a narrow window.
        lv->header()->setStretchLastSection(false);
        lv->header()->setSectionResizeMode(1, QHeaderView::Stretch);
        SetListViewStripes(lv, 16777215, kListStripeColour);
        return lv;
    };
    LV1 = list(QStringLiteral("LV1"), QStringLiteral("Liability"));
    lv2 = list(QStringLiteral("lv2"), QStringLiteral("Assets"));
    txtLiabilitiesTotal = finals::newTotalBox(QStringLiteral("txtLiabilitiesTotal"), this);
    txtAssetsTotal = finals::newTotalBox(QStringLiteral("txtAssetsTotal"), this);
    txtNetProfit = finals::newTotalBox(QStringLiteral("txtNetProfit"), this);
    txtNetProfit->hide();
    lblDifference = new QLabel(QStringLiteral("Diff. In Opening  Balances"), this);
    lblDifference->setObjectName(QStringLiteral("lblDifference"));
    lblDifference->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(header, 1);
    top->addWidget(new QLabel(QStringLiteral("From Date"), this));
    top->addWidget(txtFromDate);
    top->addWidget(new QLabel(QStringLiteral("To Date"), this));
    top->addWidget(txtToDate);
    top->addWidget(chkExpand);
    top->addWidget(chkFinalBalanceSheet);
    for (FaceButton* b : {cmdOK, cmdPrint, cmdExcel, cmdClose}) top->addWidget(b);
    auto* lists = new QHBoxLayout;
    lists->addWidget(LV1);
    lists->addWidget(lv2);
    auto* totals = new QHBoxLayout;
    totals->addWidget(lblDifference, 1);
    totals->addWidget(new QLabel(QStringLiteral("Total "), this));
    totals->addWidget(txtLiabilitiesTotal);
    totals->addWidget(new QLabel(QStringLiteral("Total"), this));
    totals->addWidget(txtAssetsTotal);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(lists, 1);
    outer->addLayout(totals);

    // To: today while it lies in the year, else the year's last day.
    const auto year = financialYearBounds(CompanyDb);
    const QDate today = QDate::currentDate();
    finals::startPeriod(period, cmdOK, !year ? QDate() : today > year->end || today < year->start ? year->end : today);
    connect(cmdOK, &FaceButton::clicked, this, &frmBalanceSheet::cmdOK_Click);
    connect(cmdPrint, &FaceButton::clicked, this, &frmBalanceSheet::cmdPrint_Click);
    connect(cmdExcel, &FaceButton::clicked, this, &frmBalanceSheet::cmdExcel_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    connect(LV1, &QTreeWidget::itemDoubleClicked, this, &frmBalanceSheet::List_DblClick);
    connect(lv2, &QTreeWidget::itemDoubleClicked, this, &frmBalanceSheet::List_DblClick);
}

void frmBalanceSheet::cmdOK_Click() {
    runGuarded([this] {
        to_ = dtpToDate->date();
        const finals::BalanceSheet bs = finals::balanceSheet(CompanyDb, to_, chkFinalBalanceSheet->isChecked());
        const QColor maroon(128, 0, 0), red(255, 0, 0);
        for (auto [lv, rows] : {std::pair{LV1, &bs.liabilities}, std::pair{lv2, &bs.assets}}) {
            lv->clear();
            for (const finals::SheetRow& r : *rows) {
                const bool account = r.kind == finals::SheetRowKind::Account;
                const bool group = r.kind == finals::SheetRowKind::Group;
                auto* item = new QTreeWidgetItem(lv, {QString::number(r.id), r.caption, account ? money2(r.accountAmount) : QString(),
                                                      account || r.caption.trimmed() == QLatin1String("(As Per Annexure)") ? QString() : money2(r.amount),
                                                      group ? QStringLiteral("Group") : account ? QStringLiteral("Account") : QString()});
                item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
                item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
                if (group) item->setForeground(1, maroon);
                if (r.caption == QLatin1String("Differcence In Op. Bal")) {
                    item->setForeground(1, red);
                    item->setForeground(3, red);
                }
            }
        }
        txtLiabilitiesTotal->setText(money2(bs.liabilitiesTotal));
        txtAssetsTotal->setText(money2(bs.assetsTotal));
        txtNetProfit->setText(QString::number(bs.net, 'f', 2));
        lblDifference->setVisible(bs.difference != 0);
        if (bs.difference != 0) lblDifference->setText(QStringLiteral("Diff. In Op. Bal : ") + money2(std::abs(bs.difference)));
    });
}

std::vector<QVariantMap> frmBalanceSheet::printRows() const {
    QVariantMap common = companyHeader(readCompanyRow(CompanyDb));
    common.insert(QStringLiteral("T7"), txtLiabilitiesTotal->text());
    common.insert(QStringLiteral("T8"), txtAssetsTotal->text());
    common.insert(QStringLiteral("T16"), QStringLiteral("BALANCE SHEET AS ON "));
    common.insert(QStringLiteral("T17"), to_.toString(QStringLiteral("dd-MM-yyyy")));
    return finals::sideBySideRows(common, LV1, {{1, QStringLiteral("T1")}, {2, QStringLiteral("T2")}, {3, QStringLiteral("T3")}}, lv2,
                                  {{1, QStringLiteral("T4")}, {2, QStringLiteral("T5")}, {3, QStringLiteral("T6")}});
}

void frmBalanceSheet::cmdPrint_Click() {
    runGuarded([this] {
        stagePrintingRows(RegisterDb, printRows());
        previewReport(reportsFile(QStringLiteral("BalanceSheet.rpt")));
    });
}

QString frmBalanceSheet::exportToExcel(const QString& path) const {
    QStandardItemModel model;
    model.setHorizontalHeaderLabels({QStringLiteral("Liability"), QString(), QStringLiteral("Amount"), QStringLiteral("Assets"),
                                     QString(), QStringLiteral("Amount")});
    const int n = std::max(LV1->topLevelItemCount(), lv2->topLevelItemCount());
    model.setRowCount(n);
    for (int i = 0; i < n; ++i) {
        for (int c = 0; c < 3; ++c) {
            if (i < LV1->topLevelItemCount()) model.setItem(i, c, new QStandardItem(LV1->topLevelItem(i)->text(c + 1)));
            if (i < lv2->topLevelItemCount()) model.setItem(i, c + 3, new QStandardItem(lv2->topLevelItem(i)->text(c + 1)));
        }
    }
    model.appendRow({new QStandardItem(QStringLiteral("Total")), new QStandardItem(), new QStandardItem(txtLiabilitiesTotal->text()),
                     new QStandardItem(QStringLiteral("Total")), new QStandardItem(), new QStandardItem(txtAssetsTotal->text())});
    writeListToXlsx(model, path);
    return path;
}

void frmBalanceSheet::cmdExcel_Click() {
    runGuarded([this] {
        const QString path = QDir::temp().filePath(QStringLiteral("BalanceSheet_%1.xlsx").arg(QDateTime::currentDateTime().toString(QStringLiteral("ddMMyyyyHHmmss"))));
        openExternal(exportToExcel(path));
    });
}

void frmBalanceSheet::List_DblClick(QTreeWidgetItem* item) {
    if (!item) return;
    const QString kind = item->text(4);
    const QDate from = finals::yearStart(CompanyDb);
    if (kind == QLatin1String("Group"))
        finals::openGroupDetails(item->text(0).toLongLong(), item->text(1).trimmed(), from, to_,
                                 {{QStringLiteral("NetResult"), txtNetProfit->text().toDouble()}});
    else if (kind == QLatin1String("Account"))
        finals::openAccountLedger(item->text(0).toLongLong(), item->text(1).trimmed(), from, to_);
}

} // namespace vantrel
