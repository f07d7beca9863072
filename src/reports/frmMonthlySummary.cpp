/*
 * Shows one account's debit, credit and balance month by month over the financial year, with the
 * opening balance and the totals below. The constructor builds the widgets and fills the account
 * box; OK then runs MonthLoad, which reads the figures off the thread and puts them in the list
 * and the boxes. The result is shared between the list and last_, and printing stages last_, so a
 * print shows the latest load even after another account has been picked.
 */
#include "reports/frmMonthlySummary.h"

#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/RowsList.h"
#include "common/SharedRoutinesWidgets.h"
#include "platform/Money.h"
#include "ui/FaceButton.h"
#include "users/DatePickers.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vantrel {

frmMonthlySummary::frmMonthlySummary(QWidget* parent)
    : BookScreen(QStringLiteral("frmMonthlySummary"), QStringLiteral("MONTHLY SUMMARY"), QStringLiteral("MONTHLY SUMMARY"), parent) {
    cboSearch = new QComboBox(this);
    cboSearch->setObjectName(QStringLiteral("cboSearch"));
    cboSearch->setMinimumWidth(260);
    dropListOnFocus(cboSearch);
    top->addWidget(namedLabel(this, QStringLiteral("Label1"), QStringLiteral("Account Name ")));
    top->addWidget(cboSearch);
    addButtons();
    Lv1 = addRows(QStringLiteral("Lv1"), {{"Month", 6000}, {"Debit", 3000, true}, {"Credit", 3000, true}, {"Balance", 3000, true}});
    auto* frame = new QGroupBox(QStringLiteral("Search"), this);
    auto* totals = new QHBoxLayout(frame);
    txtOpBal = readOnlyBox(frame, QStringLiteral("txtOpBal"));
    txtTotalDr = readOnlyBox(frame, QStringLiteral("txtTotalDr"));
    txtTotalCr = readOnlyBox(frame, QStringLiteral("txtTotalCr"));
    txtBalance = readOnlyBox(frame, QStringLiteral("txtBalance"));
    const std::pair<const char*, QLineEdit*> boxes[] = {
        {"Opening Balance", txtOpBal}, {"Total Dr.", txtTotalDr}, {"Total Cr.", txtTotalCr}, {"Balance", txtBalance}};
    for (const auto& [label, box] : boxes) {
        totals->addWidget(new QLabel(QLatin1String(label), frame));
        totals->addWidget(box);
    }
    body->addWidget(frame);
    connect(cmdOK, &FaceButton::clicked, this, &frmMonthlySummary::MonthLoad);
    connect(cmdPrint, &FaceButton::clicked, this, &frmMonthlySummary::cmdPrint_Click);
    // Comes last, since it fills cboSearch, which must exist by then.
    LaodAllAccount();
}

// Picks the first account, so that OK has one to load before the user chooses. With no accounts,
// nothing is selected.
void frmMonthlySummary::LaodAllAccount() {
    guarded([this] {
        fillList(cboSearch, keyedRows(allAccounts(CompanyDb)));
        if (cboSearch->count() > 0) cboSearch->setCurrentIndex(0);
    });
}

void frmMonthlySummary::MonthLoad() {
    guarded([this] {
        const std::optional<YearBounds> year = financialYearBounds(CompanyDb);
        // Without a financial year there is no period to read; the list, the boxes and last_ keep
        // what they had.
        if (!year) return;
        // Taken before the read, because the lambda below must not touch a widget off this thread;
        // it captures plain copies.
        const qint64 account = cboSearch->currentData().toLongLong();
        const QDate start = year->start, end = year->end;
        MonthlySummaryResult m = readOffThread<MonthlySummaryResult>(
            [account, start, end](Database& company) { return loadMonthlySummary(company, account, start, end); });
        // Const, because the list's rows and last_ refer to this one result.
        auto load = std::make_shared<const MonthlySummaryResult>(std::move(m));
        Lv1->setRowsOf(load, load->months, [](const SummaryMonth& s, int column) {
            switch (column) {
            case 0: return s.caption;
            case 1: return money::text(s.debit);
            case 2: return money::text(s.credit);
            default: return balanceWithSide(s.balance);
            }
        });
        txtOpBal->setText(load->openingText);
        txtTotalDr->setText(money::text(load->totalDr));
        txtTotalCr->setText(money::text(load->totalCr));
        txtBalance->setText(balanceWithSide(load->closing));
        // Moved only at the end, as the lines above still read through load.
        last_ = std::move(load);
    });
}

void frmMonthlySummary::cmdPrint_Click() {
    guarded([this] {
        stageMonthlySummary(CompanyDb, RegisterDb, *last_);
        preview(QStringLiteral("AccountMonthlySummary.rpt"));
    });
}

bool frmMonthlySummary::onKey(QObject* target, int key) {
    // Enter in the account box moves the focus to OK and loads nothing yet. Returning true marks
    // the key as handled; other keys and targets go on to BookScreen.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && target == cboSearch) {
        cmdOK->setFocus(Qt::TabFocusReason);
        return true;
    }
    return BookScreen::onKey(target, key);
}

} // namespace vantrel
