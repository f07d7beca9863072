/*
 * Shows a two-sided statement for a period, debit rows in lv1 and credit rows in LV2 with their
 * totals, and prints it. StatementWindow does the screen work; a derived window supplies the
 * captions, the report and, through statementRead, the calculation, and may change how amounts are
 * written through amountText. OK reads the statement and fills the lists, and Print then takes its
 * rows from the texts on screen rather than calculating again.
 */
#include "reports/frmTradingAccount.h"

#include "accounts/AccountScreens.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/ImportWork.h"
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesWidgets.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "reports/FinalAccountsWindows.h"
#include "reports/frmLogBookParts.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "users/DatePickers.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <utility>

namespace vantrel {

// statementRead and amountText must not be called from here: while the base is being built, the
// derived window's versions are not yet in force. The lists therefore stay empty until cmdOK_Click
// runs.
StatementWindow::StatementWindow(const QString& name, const QString& caption, const QString& headerName, const QString& report,
                                 const QString& debitTotalCaption, const QString& debitCaption, QWidget* parent)
    : QWidget(parent), report_(report) {
    setObjectName(name);
    setWindowTitle(caption);
    QLabel* header = headerLabel(this, caption);
    header->setObjectName(headerName);
    const PeriodBoxes period = periodBoxes(this, {.follows = BoxFollows::PickerLeft});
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
    cmdExcel = newScreenButton(QStringLiteral("&Excel"), this);  // no action of its own
    cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
    // Account ID is given width 0, but its text is what List_KeyDown reads to find the account, so
    // it has to stay in column 0. The other widths are whole-number divisions: 5200 / 15 gives 346
    // and 2000 / 15 gives 133.
    auto list = [this](const QString& listName) {
        QTreeWidget* lv = logbook::reportList(this, listName, {QStringLiteral("Account ID"), QStringLiteral("Name"), QStringLiteral("Amount")},
                                              {0, 5200 / 15, 2000 / 15});
        lv->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        return lv;
    };
    lv1 = list(QStringLiteral("lv1"));
    LV2 = list(QStringLiteral("LV2"));
    // The two sides, debit at the left, where no heading names them.
    if (debitCaption.isEmpty()) lv1->setAccessibleName(QStringLiteral("Debit"));
    LV2->setAccessibleName(QStringLiteral("Credit"));
    txtTotalDr = logbook::totalBox(this, QStringLiteral("txtTotalDr"));
    txtTotalCr = logbook::totalBox(this, QStringLiteral("txtTotalCr"));

    auto* top = new QHBoxLayout;
    top->addWidget(header, 1);
    top->addWidget(new QLabel(QStringLiteral("From Date"), this));
    top->addWidget(txtFromDate);
    top->addWidget(dtpFromDate);
    top->addWidget(new QLabel(QStringLiteral("To Date"), this));
    top->addWidget(txtToDate);
    top->addWidget(dtpToDate);
    top->addWidget(cmdOK);
    top->addWidget(cmdPrint);
    top->addWidget(cmdExcel);
    top->addWidget(cmdClose);
    auto* lists = new QHBoxLayout;
    auto* debitSide = new QVBoxLayout;
    if (!debitCaption.isEmpty()) debitSide->addWidget(headerLabel(this, debitCaption));
    debitSide->addWidget(lv1, 1);
    lists->addLayout(debitSide);
    lists->addWidget(LV2);
    auto* totals = new QHBoxLayout;
    totals->addWidget(new QLabel(debitTotalCaption, this));
    totals->addWidget(txtTotalDr);
    totals->addWidget(new QLabel(QStringLiteral("Total Cr."), this));
    totals->addWidget(txtTotalCr);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(lists, 1);
    outer->addLayout(totals);

    // Two separate guards, so a failure in setting the period does not keep the stock settings
    // from being read.
    runGuarded([&] { finals::startPeriod(period, cmdOK, latestVoucherDayOrToday(CompanyDb), QDate::currentDate()); });
    runGuarded([&] { stockSettings_ = finals::readStockSettings(CompanyDb); });
    connect(cmdOK, &FaceButton::clicked, this, &StatementWindow::cmdOK_Click);
    connect(cmdPrint, &FaceButton::clicked, this, &StatementWindow::cmdPrint_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    // Enter on an account row opens its ledger; a double-click opens nothing.
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) {
        // The cast below holds only because this test lets through nothing but lv1 and LV2. A list
        // without a current row passes null, which List_KeyDown turns away.
        if ((target != lv1 && target != LV2) || (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)) return false;
        List_KeyDown(static_cast<QTreeWidget*>(target)->currentItem());
        return true;
    });
    keys->setEscape([this] { close(); });
}

void StatementWindow::cmdOK_Click() {
    runGuarded([this] {
        // Taken once into a local, so the statement and the date kept in to_ are sure to be the
        // same day.
        const QDate to = dtpToDate->date();
        const Statement s = readCompany<Statement>(this, statementRead(dtpFromDate->date(), to));
        // Set only after the read has succeeded: when it fails, the old lists stay and to_ still
        // holds their date for the print title.
        to_ = to;
        // The pairs hold pointers to the two row vectors, so neither is copied on the way into its
        // list.
        for (auto [lv, rows] : {std::pair{lv1, &s.debit}, std::pair{LV2, &s.credit}}) {
            lv->clear();
            for (const finals::StatementRow& r : *rows) {
                // Passing lv to the constructor appends the item to that list at once, so the rows
                // keep the order of the statement.
                auto* item = new QTreeWidgetItem(lv, {QString::number(r.accountId), r.name, amountText(r)});
                item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
            }
        }
        // The totals come with the statement and are not added up from the rows shown.
        txtTotalDr->setText(money::indian(s.totalDr));
        txtTotalCr->setText(money::indian(s.totalCr));
    });
}

QString StatementWindow::amountText(const finals::StatementRow& r) const {
    return r.plain ? money::text(r.amount) : money::indian(r.amount);
}

std::vector<QVariantMap> StatementWindow::printRows() const {
    QVariantMap common = companyHeader(readCompanyRow(CompanyDb));
    // T6 and T7 are copied from the total boxes, so they print just as they read on screen. In the
    // rows below, the credit list gives T1 and T3 and the debit list T4 and T5, from columns 1 and
    // 2; the account id is not printed.
    common.insert(QStringLiteral("T6"), txtTotalCr->text());
    common.insert(QStringLiteral("T7"), txtTotalDr->text());
    // Both prints carry the profit-and-loss title, with the date of the lists shown.
    common.insert(QStringLiteral("T16"), QStringLiteral("PROFIT & LOSS AS ON :- ") + typedDate(to_.isValid() ? to_ : dtpToDate->date()));
    // Row i carries the i-th credit row beside the i-th debit row.
    return finals::sideBySideRows(common, LV2, {{1, QStringLiteral("T1")}, {2, QStringLiteral("T3")}}, lv1,
                                  {{1, QStringLiteral("T4")}, {2, QStringLiteral("T5")}});
}

void StatementWindow::cmdPrint_Click() {
    runGuarded([this] {
        // printRows reads the company's details from the database, so it is called inside the
        // guard.
        stagePrintingRows(RegisterDb, printRows());
        previewReport(reportsFile(report_));
    });
}

void StatementWindow::List_KeyDown(QTreeWidgetItem* item) {
    // toLongLong gives 0 for a text that is not a number, so such a row is turned away just like
    // one whose account id is 0.
    if (!item || item->text(0).toLongLong() == 0) return;  // stock and result rows open nothing
    // An account's ledger over the whole financial year.
    std::optional<YearBounds> year;
    // When the year cannot be read, year stays empty and the ledger opens over the dates in the
    // pickers instead.
    runGuarded([&] { year = financialYearBounds(CompanyDb); });
    finals::openAccountLedger(item->text(0).toLongLong(), item->text(1), year ? year->start : dtpFromDate->date(),
                              year ? year->end : dtpToDate->date());
}

// The debit heading is not empty here, so the base shows it above lv1 and sets no accessible name
// on that list.
frmTradingAccount::frmTradingAccount(QWidget* parent)
    : StatementWindow(QStringLiteral("frmTradingAccount"), QStringLiteral("TRADING ACCOUNT"), QStringLiteral("lblHeader"), QStringLiteral("TradingAccount.rpt"),
                      QStringLiteral("Total Dr."), QStringLiteral("EXPENSES"), parent) {}

// Rows of real accounts are written by money::grouped whatever their plain flag says; the flag
// counts only for rows with account id 0, which go to the base.
QString frmTradingAccount::amountText(const finals::StatementRow& r) const {
    return r.accountId != 0 ? money::grouped(r.amount) : StatementWindow::amountText(r);
}

std::function<StatementWindow::Statement(Database& company)> frmTradingAccount::statementRead(const QDate& from, const QDate& to) const {
    // Captures copies of the dates and stock settings and not the window itself, so the returned
    // function can run without touching any member.
    return [from, to, stock = stockSettings_](Database& company) {
        finals::TradingAccount t = finals::tradingAccount(company, from, to, stock);
        return Statement{std::move(t.debit), std::move(t.credit), t.totalDr, t.totalCr};
    };
}

} // namespace vantrel
