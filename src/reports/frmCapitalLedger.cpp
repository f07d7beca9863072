#include "reports/frmCapitalLedger.h"

#include "accounts/AccountScreens.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/SharedRoutinesWidgets.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "reports/FinalAccounts.h"
#include "reports/frmContinueLedger.h"
#include "reports/frmGroupLedger.h"
#include "reports/frmLogBook.h"
#include "ui/FaceButton.h"
#include "users/DatePickers.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

NetResultSource& netResultSource() {
    static NetResultSource source = &finals::netResult;
    return source;
}

} // namespace

void setNetResultSource(NetResultSource source) {
    netResultSource() = source ? std::move(source) : NetResultSource(&finals::netResult);
}

double periodNetResult(Database& db, const QDate& from, const QDate& to) { return netResultSource()(db, from, to); }

std::vector<AccountLedger> capitalLedgers(Database& db, const LedgerPeriod& period, double netResult) {
    std::vector<AccountLedger> ledgers = accountLedgers(db, groupOwnAccountIds(db, kCapitalGroupId), period);
    const auto sharing = std::count_if(ledgers.begin(), ledgers.end(), [](const AccountLedger& l) { return l.closing != 0; });
    const double share = sharing ? money::round(netResult / static_cast<double>(sharing)) : 0.0;
    for (AccountLedger& l : ledgers) {
        if (l.closing == 0 || share == 0) continue;
        LedgerLine pl;
        pl.accountId = l.accountId;
        pl.date = period.to;
        pl.tranType = QStringLiteral("Journal");
        pl.name = QStringLiteral("Profit & Loss");
        pl.isDebit = share > 0;
        pl.amount = std::fabs(share);
        pl.balance = money::sum({l.closing, share});
        (pl.isDebit ? l.totalDebit : l.totalCredit) = money::sum({pl.isDebit ? l.totalDebit : l.totalCredit, pl.amount});
        l.closing = pl.balance;
        l.lines.push_back(pl);
    }
    return ledgers;
}

frmCapitalLedger::frmCapitalLedger(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmCapitalLedger"));
    setWindowTitle(QStringLiteral("CAPITAL LEDGER"));
    QLabel* lblGroup = headerLabel(this, QStringLiteral("CAPITAL LEDGER"));
    lblGroup->setObjectName(QStringLiteral("lblGroup"));
    txtFromDate = namedBox(this, QStringLiteral("txtFromDate"));
    txtToDate = namedBox(this, QStringLiteral("txtToDate"));
    dtpFromDate = datePicker(this, QStringLiteral("dtpFromDate"));
    dtpToDate = datePicker(this, QStringLiteral("dtpToDate"));
    connect(dtpFromDate, &QDateEdit::dateChanged, this, [this](const QDate& d) { txtFromDate->setText(typedDate(d)); });
    connect(dtpToDate, &QDateEdit::dateChanged, this, [this](const QDate& d) { txtToDate->setText(typedDate(d)); });
    cmdOK = newScreenButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdPrint = newScreenButton(QStringLiteral("Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose = newScreenButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    Lv1 = new QTreeWidget(this);
    Lv1->setObjectName(QStringLiteral("Lv1"));
    Lv1->setRootIsDecorated(false);
    Lv1->setHeaderLabels(ledgerBlockCaptions());
    for (int c : {2, 8, 9, 10}) Lv1->setColumnHidden(c, true);
    SetListViewStripes(Lv1, 16777215, kListStripeColour);
    txtGrossProfit = readOnlyBox(this, QStringLiteral("txtGrossProfit"));
    txtTotalDr = readOnlyBox(this, QStringLiteral("txtTotalDr"));
    txtTotalCr = readOnlyBox(this, QStringLiteral("txtTotalCr"));
    txtBalance = readOnlyBox(this, QStringLiteral("txtBalance"));

    auto* top = new QHBoxLayout;
    top->addWidget(namedLabel(this, QString(), QStringLiteral("From ")));
    top->addWidget(txtFromDate);
    top->addWidget(dtpFromDate);
    top->addWidget(namedLabel(this, QString(), QStringLiteral("To")));
    top->addWidget(txtToDate);
    top->addWidget(dtpToDate);
    top->addStretch();
    top->addWidget(cmdOK);
    top->addWidget(cmdPrint);
    top->addWidget(cmdClose);
    auto* bottom = new QHBoxLayout;
    for (const auto& [caption, box] : {std::pair{"Profit & Loss", txtGrossProfit}, std::pair{"Total Dr.", txtTotalDr},
                                       std::pair{"Total Cr.", txtTotalCr}, std::pair{"Balance", txtBalance}}) {
        bottom->addWidget(namedLabel(this, QString(), QString::fromUtf8(caption)));
        bottom->addWidget(box);
    }
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(lblGroup);
    outer->addLayout(top);
    outer->addWidget(Lv1, 1);
    outer->addLayout(bottom);
    resize(1000, 600);

    completeTypedDateOnEnter(txtFromDate, dtpFromDate, txtToDate);
    completeTypedDateOnEnter(txtToDate, dtpToDate, cmdOK);
    for (QLineEdit* b : {txtFromDate, txtToDate}) selectAllOnFocus(b);
    connect(cmdOK, &FaceButton::clicked, this, &frmCapitalLedger::Lv1Load);
    connect(cmdPrint, &FaceButton::clicked, this, &frmCapitalLedger::cmdPrint_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    runGuarded([&] {
        datepickaa(CompanyDb, {dtpFromDate, dtpToDate});
        dtpFromDate->setDate(dtpFromDate->minimumDate());
        const QDate last = fromIsoDate(CompanyDb.scalar(QStringLiteral("SELECT MAX(EntryDate) FROM Voucher")).toString());
        if (last.isValid()) setPickerDate(dtpToDate, last);
    });
    txtFromDate->setText(typedDate(dtpFromDate->date()));
    txtToDate->setText(typedDate(dtpToDate->date()));
}

void frmCapitalLedger::Lv1Load() {
    runGuarded([&] {
        const LedgerPeriod period{dtpFromDate->date(), dtpToDate->date(), LedgerBook::Both};
        const double net = periodNetResult(CompanyDb, period.from, period.to);
        txtGrossProfit->setText(QString::number(net, 'f', 2));
        auto ledgers = capitalLedgers(CompanyDb, period, net);
        fillLedgerBlocks(Lv1, ledgers, period);
        money::Sum dr, cr;
        for (const AccountLedger& l : ledgers) {
            dr += l.totalDebit + std::max(l.opening, 0.0);
            cr += l.totalCredit + std::max(-l.opening, 0.0);
        }
        txtTotalDr->setText(QString::number(dr.value(), 'f', 2));
        txtTotalCr->setText(QString::number(cr.value(), 'f', 2));
        txtBalance->setText(balanceText(dr.value() - cr.value()));
        loaded_.emplace(std::move(ledgers), period);
    });
}

void frmCapitalLedger::cmdPrint_Click() {
    runGuarded([&] {
        std::vector<QVariantMap> rows;
        if (loaded_)
            rows = ledgerBlockRows(companyHeader(readCompanyRow(CompanyDb)), loaded_->first, loaded_->second,
                                   QStringLiteral("A/c Name : "), QStringLiteral("From "));
        stagePrintingRows(RegisterDb, rows);
        previewReport(reportsFile(QStringLiteral("CapitalLedger.rpt")));
    });
}

void frmCapitalLedger::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace vantrel
