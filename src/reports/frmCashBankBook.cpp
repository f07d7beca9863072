/*
 * Reads the book of one chosen account over a period and shows its lines, totals and opening and
 * closing balances. OK takes the account and dates from the window, loads the whole result on
 * another thread, fills the boxes and then shares the result with the list, whose cells are made
 * by cashBookCell. Print stages that same kept result, so a changed account or date does not reach
 * the report until OK is pressed again. Opening a row leads to its voucher.
 */
#include "reports/frmCashBankBook.h"

#include "accounts/VoucherLoaders.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/RowsList.h"
#include "common/SharedRoutinesWidgets.h"
#include "platform/Dates.h"
#include "platform/Errors.h"
#include "platform/Money.h"
#include "reports/OpeningWords.h"
#include "ui/FaceButton.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace vantrel {

namespace {
// Empty text means the amount belongs in the other column of its pair; a zero on the shown side
// still appears as an amount.
QString amountOrEmpty(double v, bool show) { return show ? money::text(v) : QString(); }

// The book's line as the list shows it: the hidden columns keep the balances before and after it.
QString cashBookCell(const CashBookLine& l, int column) {
    // The case numbers are the positions of the columns given to addRows in the constructor, so a
    // column moved there must move here too.
    switch (column) {
    case 0: return QString::number(l.voucherId);
    case 1: return typedDate(l.date);
    case 2: return l.type;
    case 3: return l.name;
    case 4: return amountOrEmpty(l.receipt, l.debit);
    case 5: return amountOrEmpty(l.payment, !l.debit);
    case 6: return balanceWithSide(l.after);
    case 7: return l.narration;
    // Each signed balance is split over a debit and a credit column: a before of -250 leaves
    // column 8 empty and puts 250 in column 9. A balance of zero goes to the credit column.
    case 8: return amountOrEmpty(l.before, l.before > 0);
    case 9: return amountOrEmpty(-l.before, l.before <= 0);
    case 10: return balanceWithSide(l.before);
    case 11: return amountOrEmpty(l.after, l.after > 0);
    case 12: return amountOrEmpty(-l.after, l.after <= 0);
    default: return {};
    }
}
} // namespace

frmCashBankBook::frmCashBankBook(QWidget* parent)
    : BookScreen(QStringLiteral("frmCashBankBook"), QStringLiteral("CASH BOOK"), QStringLiteral("CASH BOOK"), parent) {
    cboAccountName = new QComboBox(this);
    cboAccountName->setObjectName(QStringLiteral("cboAccountName"));
    cboAccountName->setAccessibleName(QStringLiteral("Cash or Bank Account"));
    cboAccountName->setMinimumWidth(220);
    top->addWidget(cboAccountName);  // the book's account, under no caption
    addDates(QStringLiteral("txtToDate"), {}, {QStringLiteral("From"), QStringLiteral("To")});
    addButtons();
    lv1 = addRows(QStringLiteral("lv1"), {{"VoucherID", 0}, {"Date", 1300}, {"Type", 1200}, {"Name", 3000},
                                          {"Receipt", 1500, true}, {"Payment", 1500, true}, {"Balance", 1800, true},
                                          {"Short Narration", 2500}, {"DrOpBal", 0}, {"Cr.OpBal", 0}, {"Bal", 0},
                                          {"Cl. Bal Dr", 0}, {"Cl Bal Cr", 0}});
    auto* totals = new QHBoxLayout;
    txtOpBal = readOnlyBox(this, QStringLiteral("txtOpBal"));
    txtTotalReceipt = readOnlyBox(this, QStringLiteral("txtTotalReceipt"));
    txtTotalPayment = readOnlyBox(this, QStringLiteral("txtTotalPayment"));
    txtBalance = readOnlyBox(this, QStringLiteral("txtBalance"));
    const std::pair<const char*, QLineEdit*> boxes[] = {
        {"Opening Bal.", txtOpBal}, {"Total Receipt", txtTotalReceipt}, {"Total Payment", txtTotalPayment}, {"Balance", txtBalance}};
    for (const auto& [label, box] : boxes) {
        totals->addWidget(new QLabel(QLatin1String(label), this));
        totals->addWidget(box);
    }
    body->addLayout(totals);
    lblOpeningWords = openingWordsLabel(this);
    body->addWidget(lblOpeningWords);
    addProgressBar();
    connect(cmdOK, &FaceButton::clicked, this, &frmCashBankBook::cmdOK_Click);
    connect(cmdPrint, &FaceButton::clicked, this, &frmCashBankBook::cmdPrint_Click);
    lv1->setOpener([this](int) { lv1_DblClick(); }, RowsList::WhenNone::Ask, RowsList::OpensOn::DoubleClick);
    boxesTake(BoxTakes::LostFocus, BoxTakes::LostFocus);
    // Only the choice of accounts is filled here; no book is read until OK.
    cboLoadAllAccount();
    setDefaultDates(true);
}

void frmCashBankBook::cboLoadAllAccount() {
    guarded([this] {
        fillList(cboAccountName, keyedRows(cashBankAccounts(CompanyDb)));
        if (cboAccountName->count() > 0) cboAccountName->setCurrentIndex(0);
    }, errorBoxWithoutIcon());
}

void frmCashBankBook::cmdOK_Click() {
    // With no accounts in the box, currentData() is an invalid QVariant and the id becomes 0.
    const qint64 id = cboAccountName->currentData().toLongLong();
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    // A failure leaves the list, the boxes and the bar as they stand.
    guarded([&] {
        // The dates are taken here and captured by value with the id, because widgets may be used
        // only on the window's thread.
        const QDate from = fromDate(), to = toDate();
        CashBankBookResult book =
            readOffThread<CashBankBookResult>([id, from, to](Database& company) { return loadCashBankBook(company, id, from, to); });
        // This second read comes before the first box is written, so an error from it changes none
        // of them.
        const QString words = openingWordsLine(CompanyDb, {id});
        txtOpBal->setText(balanceWithSide(book.opening));
        showOpeningWords(lblOpeningWords, words);
        ProgressBar1->hide();
        txtBalance->setText(balanceWithSide(book.closing));
        // A period without lines shows a plain 0, whatever form money::text gives a zero.
        txtTotalReceipt->setText(book.lines.empty() ? QStringLiteral("0") : money::text(book.totalReceipt));
        txtTotalPayment->setText(book.lines.empty() ? QStringLiteral("0") : money::text(book.totalPayment));
        // The result is moved out of book here, so everything that reads book has to come before
        // this line.
        last_ = std::make_shared<const CashBankBookResult>(std::move(book));
        lv1->setRowsOf(last_, last_->lines, cashBookCell);
        lv1->setFocus();
    }, errorBoxWithoutIcon());
}

void frmCashBankBook::cmdPrint_Click() {
    guarded([this] {
        // Until the first OK last_ points to an empty result rather than null, so it can be
        // dereferenced at any time.
        stageCashBankBook(CompanyDb, RegisterDb, *last_);
        preview(QStringLiteral("Cash Book.rpt"));
    });
}

void frmCashBankBook::lv1_DblClick() {
    // A failure to open shows its description alone.
    const bool none = lv1->currentRow() < 0;
    // The missing row is raised as an error inside the guard, so it reaches the user in the same
    // kind of box as a voucher that fails to open.
    const qint64 id = lv1->currentId();
    guarded([none, id] {
        if (none) throw Error(91, QStringLiteral("There is no row to open"));
        OpenVoucherForEdit(CompanyDb, id);
    }, {ErrorBoxStyle::Text::Description});
}

bool frmCashBankBook::onKey(QObject* target, int key) {
    // Enter in the account box moves to the From date as Tab would; for that focus reason a
    // QLineEdit selects its text, so typing replaces it. Returning true marks the key as used, and
    // other keys are left to BookScreen.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && target == cboAccountName) {
        txtFromDate->setFocus(Qt::TabFocusReason);
        return true;
    }
    return BookScreen::onKey(target, key);
}

} // namespace vantrel
