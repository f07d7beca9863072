#include "reports/frmCashBankBook.h"

#include "accounts/VoucherLoaders.h"
#include "common/Globals.h"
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
#include <QMouseEvent>
#include <QProgressBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantrel {

namespace {
QString amountOrEmpty(double v, bool show) { return show ? money::text(v) : QString(); }

// A double-click anywhere in the book's list: on a row it makes that row the current one first.
class BookDoubleClick : public QObject {
public:
    BookDoubleClick(QTreeWidget* list, std::function<void()> open) : QObject(list), list_(list), open_(std::move(open)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::MouseButtonDblClick) return false;
        if (QTreeWidgetItem* hit = list_->itemAt(static_cast<QMouseEvent*>(e)->position().toPoint())) list_->setCurrentItem(hit);
        open_();
        return true;
    }

private:
    QTreeWidget* list_;
    std::function<void()> open_;
};
} // namespace

frmCashBankBook::frmCashBankBook(QWidget* parent)
    : BookScreen(QStringLiteral("frmCashBankBook"), QStringLiteral("CASH BOOK"), QStringLiteral("CASH BOOK"), parent) {
    cboAccountName = new QComboBox(this);
    cboAccountName->setObjectName(QStringLiteral("cboAccountName"));
    cboAccountName->setMinimumWidth(220);
    top->addWidget(cboAccountName);  // the book's account, under no caption
    addDates(QStringLiteral("txtToDate"), {}, {QStringLiteral("From"), QStringLiteral("To")});
    addButtons();
    lv1 = addList(QStringLiteral("lv1"), {{"VoucherID", 0}, {"Date", 1300}, {"Type", 1200}, {"Name", 3000},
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
    lv1->viewport()->installEventFilter(new BookDoubleClick(lv1, [this] { lv1_DblClick(); }));
    boxesTake(BoxTakes::LostFocus, BoxTakes::LostFocus);
    cboLoadAllAccount();
    setDefaultDates(true);
}

void frmCashBankBook::cboLoadAllAccount() {
    guarded([this] {
        cboAccountName->clear();
        for (const AccountChoice& a : cashBankAccounts(CompanyDb)) cboAccountName->addItem(a.name, a.id);
        if (cboAccountName->count() > 0) cboAccountName->setCurrentIndex(0);
    }, errorBoxWithoutIcon());
}

void frmCashBankBook::cmdOK_Click() {
    const qint64 id = cboAccountName->currentData().toLongLong();
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    // A failure leaves the list, the boxes and the bar as they stand.
    guarded([&] {
        const QDate from = fromDate(), to = toDate();
        CashBankBookResult book =
            readOffThread<CashBankBookResult>([id, from, to](Database& company) { return loadCashBankBook(company, id, from, to); });
        txtOpBal->setText(balanceWithSide(book.opening));
        showOpeningWords(lblOpeningWords, openingWordsLine(CompanyDb, {id}));
        fillList(lv1, book.lines.size(), [&book](std::size_t row) {
            const CashBookLine& l = book.lines[row];
            return QStringList{QString::number(l.voucherId), typedDate(l.date), l.type, l.name, amountOrEmpty(l.receipt, l.debit),
                               amountOrEmpty(l.payment, !l.debit), balanceWithSide(l.after), l.narration,
                               amountOrEmpty(l.before, l.before > 0), amountOrEmpty(-l.before, l.before <= 0),
                               balanceWithSide(l.before), amountOrEmpty(l.after, l.after > 0), amountOrEmpty(-l.after, l.after <= 0)};
        });
        ProgressBar1->hide();
        txtBalance->setText(balanceWithSide(book.closing));
        txtTotalReceipt->setText(book.lines.empty() ? QStringLiteral("0") : money::text(book.totalReceipt));
        txtTotalPayment->setText(book.lines.empty() ? QStringLiteral("0") : money::text(book.totalPayment));
        last_ = std::move(book);
        lv1->setFocus();
    }, errorBoxWithoutIcon());
}

void frmCashBankBook::cmdPrint_Click() {
    guarded([this] {
        stageCashBankBook(CompanyDb, RegisterDb, last_);
        preview(QStringLiteral("Cash Book.rpt"));
    });
}

void frmCashBankBook::lv1_DblClick() {
    // A failure to open shows its description alone.
    const QTreeWidgetItem* item = lv1->currentItem();
    guarded([item] {
        if (!item) throw Error(91, QStringLiteral("There is no row to open"));
        OpenVoucherForEdit(CompanyDb, item->text(0).toLongLong());
    }, {ErrorBoxStyle::Text::Description});
}

bool frmCashBankBook::onKey(QObject* target, int key) {
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && target == cboAccountName) {
        txtFromDate->setFocus(Qt::TabFocusReason);
        return true;
    }
    return BookScreen::onKey(target, key);
}

} // namespace vantrel
