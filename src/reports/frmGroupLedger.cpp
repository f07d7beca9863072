#include "reports/frmGroupLedger.h"

#include "accounts/AccountScreens.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/SharedRoutinesWidgets.h"
#include "platform/Dates.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "reports/frmContinueLedger.h"
#include "reports/frmLogBook.h"
#include "reports/frmLogBookPrints.h"
#include "ui/FaceButton.h"
#include "users/DatePickers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantrel {

namespace {

QString amount(double v) { return QString::number(v, 'f', 2); }

} // namespace

QStringList ledgerBlockCaptions() {
    return {QStringLiteral("Date"), QStringLiteral("Type"), QStringLiteral("Voucher ID"), QStringLiteral("Name"),
            QStringLiteral("Remarks"), QStringLiteral("Debit"), QStringLiteral("Credit"), QStringLiteral("Balance"),
            QString(), QString(), QString()};
}

void fillLedgerBlocks(QTreeWidget* list, const std::vector<AccountLedger>& ledgers, const LedgerPeriod& period) {
    list->clear();
    QList<QTreeWidgetItem*> items;
    const QString span = periodText(QStringLiteral("From "), period.from, period.to);
    for (const AccountLedger& l : ledgers) {
        const QString id = QString::number(l.accountId);
        items << new QTreeWidgetItem({QString(), QString(), QString(), l.accountName, span, QString(), QString(), QString(), id,
                                      l.accountName, QString()});
        items << new QTreeWidgetItem({typedDate(period.from), QString(), QString(), QStringLiteral("Opening Balance"), QString(),
                                      l.opening > 0 ? amount(l.opening) : QString(), l.opening > 0 ? QString() : amount(-l.opening),
                                      balanceText(l.opening), id, l.accountName, QStringLiteral("Y")});
        for (const LedgerLine& line : l.lines)
            items << new QTreeWidgetItem({typedDate(line.date), line.tranType, QString(), line.name, line.remarks,
                                          line.isDebit ? amount(line.amount) : QString(), line.isDebit ? QString() : amount(line.amount),
                                          balanceText(line.balance), id, l.accountName, QStringLiteral("Y")});
        items << new QTreeWidgetItem({QString(), QString(), QString(), QString(), QStringLiteral("Total :"), amount(l.totalDebit),
                                      amount(l.totalCredit), balanceText(l.closing), id, l.accountName, QString()});
    }
    for (QTreeWidgetItem* it : items)
        for (int c : {5, 6, 7}) it->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    list->addTopLevelItems(items);
}

frmGroupLedger::frmGroupLedger(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmGroupLedger"));
    setWindowTitle(QStringLiteral("GROUP LEDGER"));
    QLabel* heading = headerLabel(this, QStringLiteral("GROUP LEDGER"));
    cboAccountName = new QComboBox(this);
    cboAccountName->setObjectName(QStringLiteral("cboAccountName"));
    cboAccountName->setEditable(true);
    cboAccountName->setInsertPolicy(QComboBox::NoInsert);
    cboAccountName->setMinimumWidth(240);
    txtFromDate = namedBox(this, QStringLiteral("txtFromDate"));
    txtToDate = namedBox(this, QStringLiteral("txtToDate"));
    dtpFromDate = datePicker(this, QStringLiteral("dtpFromDate"));
    dtpToDate = datePicker(this, QStringLiteral("dtpToDate"));
    for (QLineEdit* b : {txtFromDate, txtToDate}) selectAllOnFocus(b);
    cmdOK = newScreenButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdPrint = newScreenButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose = newScreenButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    lv1 = new QTreeWidget(this);
    lv1->setObjectName(QStringLiteral("lv1"));
    lv1->setRootIsDecorated(false);
    lv1->setHeaderLabels(ledgerBlockCaptions());
    const int widths[] = {2646, 2470, 0, 5292, 7056, 2646, 2646, 3175, 0, 0, 0};
    for (int i = 0; i < 11; ++i) {
        if (widths[i] == 0) lv1->setColumnHidden(i, true);
        else lv1->setColumnWidth(i, widths[i] / 15);
    }
    SetListViewStripes(lv1, 16777215, kListStripeColour);

    auto* top = new QHBoxLayout;
    top->addWidget(namedLabel(this, QString(), QStringLiteral("Group")));
    top->addWidget(cboAccountName, 1);
    top->addWidget(namedLabel(this, QString(), QStringLiteral("From")));
    top->addWidget(txtFromDate);
    top->addWidget(dtpFromDate);
    top->addWidget(namedLabel(this, QString(), QStringLiteral("To")));
    top->addWidget(txtToDate);
    top->addWidget(dtpToDate);
    top->addWidget(cmdOK);
    top->addWidget(cmdPrint);
    top->addWidget(cmdClose);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(heading);
    outer->addLayout(top);
    outer->addWidget(lv1, 1);
    resize(1100, 600);

    completeTypedDateOnEnter(txtFromDate, dtpFromDate, txtToDate);
    completeTypedDateOnEnter(txtToDate, dtpToDate, cmdOK);
    connect(cmdOK, &FaceButton::clicked, this, &frmGroupLedger::cmdOK_Click);
    connect(cmdPrint, &FaceButton::clicked, this, &frmGroupLedger::cmdPrint_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    runGuarded([&] {
        Recordset rs = CompanyDb.query(QStringLiteral("SELECT AccountsGroupName FROM AccountsGroup ORDER BY AccountsGroupName"));
        while (rs.next()) cboAccountName->addItem(rs.text(QStringLiteral("AccountsGroupName")));
    });
    runGuarded([&] {
        datepickaa(CompanyDb, {dtpFromDate, dtpToDate});
        dtpFromDate->setDate(dtpFromDate->minimumDate());
        const QDate last = fromIsoDate(CompanyDb.scalar(QStringLiteral("SELECT MAX(EntryDate) FROM Voucher")).toString());
        if (last.isValid()) setPickerDate(dtpToDate, last);
    });
    txtFromDate->setText(typedDate(dtpFromDate->date()));
    txtToDate->setText(typedDate(dtpToDate->date()));
}

void frmGroupLedger::cmdOK_Click() {
    runGuarded([&] {
        const QString name = cboAccountName->currentText();
        const std::optional<qint64> group = groupIdByName(CompanyDb, name);
        if (!group) throw LedgerError(QStringLiteral("Group \"%1\" does not exist.").arg(name.trimmed()));
        const LedgerPeriod period{dtpFromDate->date(), dtpToDate->date(), LedgerBook::Both};
        auto ledgers = accountLedgers(CompanyDb, groupOwnAccountIds(CompanyDb, *group), period);
        fillLedgerBlocks(lv1, ledgers, period);
        loaded_.emplace(std::move(ledgers), period);
        loadedGroup_ = name.trimmed();
    });
}

void frmGroupLedger::cmdPrint_Click() {
    runGuarded([&] {
        std::vector<QVariantMap> rows;
        if (loaded_) {
            rows = ledgerBlockRows(companyHeader(readCompanyRow(CompanyDb)), loaded_->first, loaded_->second,
                                   QStringLiteral("Ledger of "), QStringLiteral("From : "));
            for (QVariantMap& r : rows) r.insert(QStringLiteral("T18"), loadedGroup_);
        }
        stagePrintingRows(RegisterDb, rows);
        previewReport(reportsFile(QStringLiteral("GroupLedger.rpt")));
    });
}

void frmGroupLedger::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace vantrel
