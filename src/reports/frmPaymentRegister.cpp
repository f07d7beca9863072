#include "reports/frmPaymentRegister.h"

#include "accounts/VoucherLoaders.h"
#include "common/Globals.h"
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
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace vantrel {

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
    search->addWidget(new QLabel(QStringLiteral("Search On"), this));
    search->addWidget(cboSearch);
    search->addWidget(txtSearch);
    search->addWidget(new QLabel(QStringLiteral("Where Amount is"), this));
    search->addWidget(cboSearch2);
    search->addWidget(txtSearch2);
    search->addStretch(1);
    body->addLayout(search);
    Lvw1 = addList(QStringLiteral("Lvw1"), {{"VoucherID", 0}, {"Date", 1500}, {"Type", 2000}, {.header = "Voucher ID", .twips = 0, .centre = true}, {"Account", 4300},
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
    connect(lblHeader, &HeaderLabel::headerChanged, this, &frmPaymentRegister::takeKind);
    connect(cmdOK, &FaceButton::clicked, this, &frmPaymentRegister::cmdOK_Click);
    connect(Lvw1, &QTreeWidget::itemDoubleClicked, this, &frmPaymentRegister::Lvw1_DblClick);
    setDefaultDates(false);
}

void frmPaymentRegister::takeKind(const QString& header) {
    // The rows listed stay until OK lists the new kind.
    kind_ = voucherRegisterKind(header);
}

void frmPaymentRegister::cmdOK_Click() {
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    guarded([this] {
        const QString kind = kind_;
        const QDate from = fromDate(), to = toDate();
        const VoucherRegisterResult r = readOffThread<VoucherRegisterResult>(
            [kind, from, to](Database& company) { return loadVoucherRegister(company, kind, from, to); });
        if (!r.lines.empty()) ProgressBar1->setMaximum(static_cast<int>(std::min<size_t>(r.lines.size(), INT_MAX)));
        std::vector<QStringList> rows;
        rows.reserve(r.lines.size());
        for (const RegisterLine& l : r.lines) {
            ProgressBar1->setValue(ProgressBar1->value() + 1);
            const QString amount = money::text(l.amount);
            rows.push_back({QString::number(l.voucherId), l.first ? typedDate(l.date) : QString(), l.first ? l.kind : QString(),
                            QString::number(l.voucherId), l.account, l.debit ? amount : QString(), l.debit ? QString() : amount,
                            QString()});
        }
        fillList(Lvw1, rows);
        txtTotalDr->setText(r.lines.empty() ? QStringLiteral("0") : money::text(r.totalDr));
        txtTotalCr->setText(r.lines.empty() ? QStringLiteral("0") : money::text(r.totalCr));
    });
    ProgressBar1->hide();
}

void frmPaymentRegister::Lvw1_DblClick() {
    const qint64 id = selectedVoucher(Lvw1);
    if (id <= 0) return;
    guarded([id] { OpenVoucherForEdit(CompanyDb, id); });
}

} // namespace vantrel
