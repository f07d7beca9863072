/*
 * Lists the balances of the accounts in one group up to a date, with debit and credit totals and
 * the balance, and prints that list. The heading label c1 is also the group name the balances are
 * read by. The constructor sets the date and calls Lvwload, so the window opens with its list
 * filled, and OK runs the same read again. Lvwload keeps the lines with their heading and date,
 * and cmdPrint_Click prints from those three, not from the controls.
 */
#include "reports/frmGroupInLedger.h"

#include "accounts/AccountScreens.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/SharedRoutinesWidgets.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "reports/frmAccountsGroupDetails.h"
#include "reports/frmLogBookParts.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "users/DatePickers.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantrel {

frmGroupInLedger::frmGroupInLedger(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmGroupInLedger"));
    setWindowTitle(QStringLiteral("GROUP LEDGER"));
    // More than a title: Lvwload passes this text to groupNameBalances, so another wording here
    // asks for another group.
    c1 = headerLabel(this, QStringLiteral("BANK ACCOUNTS"));
    c1->setObjectName(QStringLiteral("c1"));
    dtp2 = datePicker(this, QStringLiteral("dtp2"));
    cmdok = newScreenButton(QStringLiteral("&OK"), this);
    cmdok->setObjectName(QStringLiteral("cmdok"));
    cmdprint = newScreenButton(QStringLiteral("Print"), this);
    cmdprint->setObjectName(QStringLiteral("cmdprint"));
    cmdclose = newPictureButton(ButtonPicture::Close, QStringLiteral("Close"), this);
    cmdclose->setObjectName(QStringLiteral("cmdclose"));
    // Widths are twips over 15, so 9500 gives 633 pixels. The account id has width 0: present in
    // each row, but out of sight.
    Lvw1 = logbook::reportList(this, QStringLiteral("Lvw1"),
                               {QStringLiteral("AccountID"), QStringLiteral("Name"), QStringLiteral("Debit"), QStringLiteral("Credit")},
                               {0, 9500 / 15, 2500 / 15, 2500 / 15}, {{2, Qt::AlignRight}, {3, Qt::AlignRight}});
    txttotdr = readOnlyBox(this, QStringLiteral("txttotdr"));
    txttotalcr = readOnlyBox(this, QStringLiteral("txttotalcr"));
    txtbalance = readOnlyBox(this, QStringLiteral("txtbalance"));

    auto* top = new QHBoxLayout;
    top->addWidget(c1, 1);
    top->addWidget(namedLabel(this, QString(), QStringLiteral("To Date")));
    top->addWidget(dtp2);
    top->addWidget(cmdok);
    top->addWidget(cmdprint);
    top->addWidget(cmdclose);
    auto* totals = new QHBoxLayout;
    totals->addStretch();
    totals->addWidget(namedLabel(this, QString(), QStringLiteral("Total Dr.")));
    totals->addWidget(txttotdr);
    totals->addWidget(namedLabel(this, QString(), QStringLiteral("Total Cr.")));
    totals->addWidget(txttotalcr);
    totals->addWidget(namedLabel(this, QString(), QStringLiteral("Balance ")));
    totals->addWidget(txtbalance);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addWidget(Lvw1, 1);
    outer->addLayout(totals);
    resize(1000, 560);

    connect(cmdok, &FaceButton::clicked, this, &frmGroupInLedger::Lvwload);
    connect(cmdprint, &FaceButton::clicked, this, &frmGroupInLedger::cmdPrint_Click);
    connect(cmdclose, &FaceButton::clicked, this, &QWidget::close);
    // The balances up to the year's last day, or today without a year row.
    runGuarded([&] {
        datepickaa(CompanyDb, {dtp2});
        const auto year = financialYearBounds(CompanyDb);
        setPickerDate(dtp2, year ? year->end : QDate::currentDate());
    });
    // Must follow the date setting above, since the read takes its end date from dtp2. It runs
    // even if that setting failed, with the date the picker then holds.
    Lvwload();
    (new KeyPreview(this))->setEscape([this] { close(); });
}

// Reads the balances up to the picker's date and shows them with their totals.
void frmGroupInLedger::Lvwload() {
    runGuarded([&] {
        const QDate to = dtp2->date();
        std::vector<BalanceLine> lines = groupNameBalances(CompanyDb, c1->text(), to);
        showBalanceList(Lvw1, txttotdr, txttotalcr, txtbalance, lines);
        // The lines are moved only after the list has been filled from them. The three loaded
        // fields change together and last, so a failed read leaves the print on the earlier list
        // with its own heading and date.
        loaded_ = std::move(lines);
        loadedHeading_ = c1->text();
        loadedTo_ = to;
    }, errorBoxWithoutIcon());
}

// Prints the list as last loaded: a date picked since then counts only after OK.
void frmGroupInLedger::cmdPrint_Click() {
    runGuarded([&] {
        stagePrintingRows(RegisterDb, balanceListPrintRows(companyHeader(readCompanyRow(CompanyDb)), loaded_, loadedHeading_, loadedTo_));
        previewReport(reportsFile(QStringLiteral("Trial Balance.rpt")));
    });
}

} // namespace vantrel
