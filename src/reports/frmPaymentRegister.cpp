/*
 * Lists the vouchers of one kind between two dates, a row for each account line, with debit and
 * credit totals below. The opener chooses the kind by writing the window's header: the header's
 * change signal reaches takeKind, which stores the kind in kind_ without touching the rows. OK
 * then reads the kind and both dates, loads through readOffThread, and fills the list and the
 * totals from that one result. A double-click takes the id of the current row and opens its
 * voucher for editing.
 */
#include "reports/frmPaymentRegister.h"

#include "accounts/VoucherLoaders.h"
#include "common/Globals.h"
#include "common/RowsList.h"
#include "common/SharedRoutinesWidgets.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "reports/RegisterWindows.h"
#include "ui/FaceButton.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace vantrel {

namespace {
// A line's cells: the date and kind on a voucher's first line only, the amount on its side.
QString registerCell(const RegisterLine& l, int column) {
    // The cases follow the column order given to addRows in the constructor, so a column moved
    // there must move here too. Take voucher 12 with a debit line and then a credit line of 500:
    // the first row shows the date, the kind and 500 under Debit, the second leaves date and kind
    // blank and shows 500 under Credit. The id is given on both rows.
    switch (column) {
    case 0:
    case 3:
        return QString::number(l.voucherId);
    case 1:
        return l.first ? typedDate(l.date) : QString();
    case 2:
        return l.first ? l.kind : QString();
    case 4:
        return l.account;
    case 5:
        return l.debit ? money::text(l.amount) : QString();
    case 6:
        return l.debit ? QString() : money::text(l.amount);
    default:
        return {};
    }
}
} // namespace

frmPaymentRegister::frmPaymentRegister(QWidget* parent)
    : BookScreen(QStringLiteral("frmPaymentRegister"), QStringLiteral("PAYMENT REGISTER"), QStringLiteral("PAYMENT REGISTER"), parent) {
    addDates(QStringLiteral("txtDate"));
    // A date chosen in a picker's drop-down is used by the next load; its box keeps what it shows.
    registerDateBox(dtpFromDate, txtFromDate, RegisterBoxes::KeepText);
    registerDateBox(dtpToDate, txtToDate, RegisterBoxes::KeepText);
    addButtons(false, true);
    // Search controls nothing reads; kept as the register shows them.
    auto* search = new QHBoxLayout;
    cboSearch = new QComboBox(this);
    cboSearch->setObjectName(QStringLiteral("cboSearch"));
    cboSearch->addItems({QStringLiteral("AccountName"), QStringLiteral("LongNarration"), QStringLiteral("No.")});
    cboSearch2 = new QComboBox(this);
    cboSearch2->setObjectName(QStringLiteral("cboSearch2"));
    cboSearch2->addItems({QStringLiteral("Equal To [=]"), QStringLiteral("Greater Than [>]"), QStringLiteral("Less Than [<]"),
                          QStringLiteral("Greater Than / Equal To [>=]"), QStringLiteral("Less Than / Equal To [<=]"),
                          QStringLiteral("Not Equal To [<>]")});
    txtSearch = namedBox(this, QStringLiteral("txtSearch"));
    txtSearch2 = namedBox(this, QStringLiteral("txtSearch2"));
    // The boxes beside "Search On" and "Where Amount is", which name their lists.
    txtSearch->setAccessibleName(QStringLiteral("Search text"));
    txtSearch2->setAccessibleName(QStringLiteral("Amount"));
    search->addWidget(new QLabel(QStringLiteral("Search On"), this));
    search->addWidget(cboSearch);
    search->addWidget(txtSearch);
    search->addWidget(new QLabel(QStringLiteral("Where Amount is"), this));
    search->addWidget(cboSearch2);
    search->addWidget(txtSearch2);
    search->addStretch(1);
    body->addLayout(search);
    Lvw1 = addRows(QStringLiteral("Lvw1"), {{"VoucherID", 0}, {"Date", 1500}, {"Type", 2000}, {.header = "Voucher ID", .twips = 0, .centre = true}, {"Account", 4300},
                                            {"Debit", 2000, true}, {"Credit", 2000, true}, {"Long Narration", 2700}});
    auto* totals = new QHBoxLayout;
    txtTotalDr = readOnlyBox(this, QStringLiteral("txtTotalDr"));
    txtTotalCr = readOnlyBox(this, QStringLiteral("txtTotalCr"));
    totals->addStretch(1);
    totals->addWidget(new QLabel(QStringLiteral("Total Dr."), this));
    totals->addWidget(txtTotalDr);
    totals->addWidget(new QLabel(QStringLiteral("Total Cr."), this));
    totals->addWidget(txtTotalCr);
    body->addLayout(totals);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->hide();
    body->addWidget(ProgressBar1);
    // Until a header change arrives, kind_ keeps its starting value "Payment", which agrees with
    // the title passed to the base class above.
    connect(lblHeader, &HeaderLabel::headerChanged, this, &frmPaymentRegister::takeKind);
    connect(cmdOK, &FaceButton::clicked, this, &frmPaymentRegister::cmdOK_Click);
    // A double-click on a row opens its voucher; Enter and a double-click beside the rows do nothing.
    connect(Lvw1, &QTreeView::doubleClicked, this, &frmPaymentRegister::Lvw1_DblClick);
    setDefaultDates(false);
}

void frmPaymentRegister::takeKind(const QString& header) {
    // The rows listed stay until OK lists the new kind.
    kind_ = voucherRegisterKind(header);
}

void frmPaymentRegister::cmdOK_Click() {
    // The bar still stands at its maximum from the previous load, so it goes back to 0 before it
    // is shown.
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    guarded([this] {
        // The kind and dates are copied into locals and captured by value, so the loading function
        // works from them and the Database it is handed, not from this window's widgets or fields.
        const QString kind = kind_;
        const QDate from = fromDate(), to = toDate();
        VoucherRegisterResult r = readOffThread<VoucherRegisterResult>(
            [kind, from, to](Database& company) { return loadVoucherRegister(company, kind, from, to); });
        const std::size_t n = r.lines.size();
        if (n > 0) {
            // QProgressBar counts in int, so a larger row count is capped at INT_MAX. With no rows
            // the maximum is left alone, because a range of 0 to 0 would turn the bar into a busy
            // indicator.
            ProgressBar1->setMaximum(static_cast<int>(std::min<size_t>(n, INT_MAX)));
            ProgressBar1->setValue(ProgressBar1->maximum());
        }
        // r is moved from here, so n had to be counted earlier; the totals below still use it to
        // show a plain "0" for an empty list.
        auto load = std::make_shared<const VoucherRegisterResult>(std::move(r));
        Lvw1->setRowsOf(load, load->lines, registerCell);
        txtTotalDr->setText(n == 0 ? QStringLiteral("0") : money::text(load->totalDr));
        txtTotalCr->setText(n == 0 ? QStringLiteral("0") : money::text(load->totalCr));
    });
    // Standing after the guarded block, this hides the bar once guarded returns, even when the
    // load stopped before its end.
    ProgressBar1->hide();
}

void frmPaymentRegister::Lvw1_DblClick() {
    const qint64 id = Lvw1->currentId();
    // Without a positive id there is no voucher to open, so the call ends quietly.
    if (id <= 0) return;
    guarded([id] { OpenVoucherForEdit(CompanyDb, id); });
}

} // namespace vantrel
