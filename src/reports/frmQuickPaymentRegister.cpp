/*
 * Lists quick or simple payments and receipts for a period, narrowed by mode, party, group, slip
 * number and agent, and prints the list last loaded. The header decides the kind: the opener or F9
 * changes it, its signal reaches takeKind, and OK uses the stored kind_ for the next load. OK
 * keeps the rows, totals, title and dates together in last_, which Print stages. So a header or
 * date changed after OK does not alter what is printed until OK is pressed again.
 */
#include "reports/frmQuickPaymentRegister.h"

#include "accounts/VoucherLoaders.h"
#include "common/Globals.h"
#include "common/RowsList.h"
#include "common/SharedRoutinesWidgets.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "reports/RegisterWindows.h"
#include "ui/FaceButton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vantrel {

namespace {
// "QUICK PAYMENT REGISTER" -> "Quick Payment"; empty for any other header.
QString kindOfHeader(const QString& header) {
    // Works backwards by building the header of each known kind and comparing the whole text, so
    // the wording of headers stays in quickRegisterHeader alone. A new kind has to be added to
    // this list, or its header gives an empty kind and OK lists nothing.
    for (const char* k : {"Quick Receipt", "Quick Payment", "Simple Payment", "Simple Receipt"})
        if (header == quickRegisterHeader(QLatin1String(k))) return QLatin1String(k);
    return {};
}

QString quickCell(const QuickRow& q, int column) {
    // The numbers are positions in the column list given to LV1 in the constructor. The agent is
    // 14, not 12, because the two unlisted columns still take up positions 12 and 13.
    switch (column) {
    case 0: return QString::number(q.voucherId);
    case 1: return typedDate(q.date);
    case 2: return q.mode;
    case 3: return q.number;
    case 4: return q.party;
    case 5: return q.chequeNo;
    case 6: return q.chequeDate;
    case 7: return q.bank;
    case 8: return money::text(q.total);
    case 9: return money::text(q.discount);
    case 10: return money::text(q.cash);
    case 11: return q.remarks;
    case 14: return q.agent;
    default: return {};  // bills adjusted and against details are not listed
    }
}
} // namespace

frmQuickPaymentRegister::frmQuickPaymentRegister(QWidget* parent)
    : BookScreen(QStringLiteral("frmQuickPaymentRegister"), QString(), QStringLiteral("QUICK PAYMENT REGISTER"), parent) {
    addDates();
    for (const auto& [picker, box] : {std::pair{dtpFromDate, txtFromDate}, std::pair{dtpToDate, txtToDate}})
        registerDateBox(picker, box, RegisterBoxes::ShowWhenLeft);
    addButtons(true, true);
    auto* filters = new QGridLayout;
    txtSearch = namedBox(this, QStringLiteral("txtSearch"));
    txtSearch1 = namedBox(this, QStringLiteral("txtSearch1"));
    txtSearch9 = namedBox(this, QStringLiteral("txtSearch9"));
    txtSearch4 = namedBox(this, QStringLiteral("txtSearch4"));
    txtSearch10 = namedBox(this, QStringLiteral("txtSearch10"));
    // The cheque number, bank and remarks boxes and the amount searches are read by nothing.
    const std::pair<const char*, QLineEdit*> boxes[] = {
        {"Payment Mode", txtSearch},  {"Party Name", txtSearch1}, {"A/c Group", txtSearch9},
        {"Cheque No.", namedBox(this, QStringLiteral("txtSearch2"))}, {"Bank", namedBox(this, QStringLiteral("txtSearch3"))},
        {"Slip No.", txtSearch4},     {"Remarks", namedBox(this, QStringLiteral("txtSearch8"))}, {"Agent Name", txtSearch10}};
    // Numbers the grid columns: the captions go in row 0 and their boxes in row 1, so Payment Mode
    // lands in column 0 and Agent Name in column 7.
    int at = 0;
    for (const auto& [label, box] : boxes) {
        filters->addWidget(new QLabel(QLatin1String(label), this), 0, at);
        filters->addWidget(box, 1, at++);
    }
    body->addLayout(filters);
    LV1 = addRows(QStringLiteral("LV1"), {{"ID", 0}, {"Date", 1300}, {"Mode", 1500}, {"#", 700}, {"Party", 2000},
                                          {"Chq No.", 1400}, {"Chq Dt.", 1400}, {"Bank", 1600}, {"Total Amt.", 1500, true},
                                          {"Disc Amt.", 1500, true}, {"Cash Amt.", 1500, true}, {"Remarks", 0},
                                          {"Bills Adj.", 0}, {"Against Details", 0}, {"Agent", 1440}});
    LV1->setAccessibleName(QStringLiteral("Register"));
    auto* totals = new QHBoxLayout;
    txtTotalAmount = readOnlyBox(this, QStringLiteral("txtTotalAmount"));
    txtTotalDiscountAmt = readOnlyBox(this, QStringLiteral("txtTotalDiscountAmt"));
    txtTotalPaymentAmt = readOnlyBox(this, QStringLiteral("txtTotalPaymentAmt"));
    // No layout places these three boxes, so without hide() they would show on top of the other
    // controls.
    for (const char* name : {"txtSearch5", "txtSearch6", "txtSearch7"}) namedBox(this, QLatin1String(name))->hide();
    const std::pair<const char*, QLineEdit*> sums[] = {
        {"Total Amount", txtTotalAmount}, {"Total Discount Amt", txtTotalDiscountAmt}, {"Total Cash Amt.", txtTotalPaymentAmt}};
    totals->addStretch(1);
    for (const auto& [label, box] : sums) {
        totals->addWidget(new QLabel(QLatin1String(label), this));
        totals->addWidget(box);
    }
    body->addLayout(totals);
    connect(lblHeader, &HeaderLabel::headerChanged, this, &frmQuickPaymentRegister::takeKind);
    connect(cmdOK, &FaceButton::clicked, this, &frmQuickPaymentRegister::cmdOK_Click);
    connect(cmdPrint, &FaceButton::clicked, this, &frmQuickPaymentRegister::cmdPrint_Click);
    // A double-click on a row opens its voucher; Enter and a double-click beside the rows do nothing.
    connect(LV1, &QTreeView::doubleClicked, this, &frmQuickPaymentRegister::LV1_DblClick);
    setDefaultDates(false);
}

// A header outside the four known kinds leaves kind_ empty, which cmdOK_Click and onKey both test
// for.
void frmQuickPaymentRegister::takeKind(const QString& header) {
    // The menu and F9 change only the title: the rows stay until OK lists the new kind.
    kind_ = kindOfHeader(header);
}

void frmQuickPaymentRegister::cmdOK_Click() {
    guarded([this] {
        // The fields are filled by position: kind, dates, mode, party, group, slip number, agent.
        // The last five are all strings, so two of them swapped would still compile and filter on
        // the wrong column.
        QuickFilter f{kind_, fromDate(), toDate(), txtSearch->text(), txtSearch1->text(), txtSearch9->text(),
                      txtSearch4->text(), txtSearch10->text()};
        QuickRegisterResult r;
        // With an empty kind nothing is read and r stays empty, so OK clears the list and sets the
        // three totals to "0".
        if (!kind_.isEmpty()) r = readOffThread<QuickRegisterResult>([f](Database& company) { return loadQuickRegister(company, f); });
        // The title and dates are stored beside the rows because the header can change by F9, and
        // the date boxes by typing, before Print is pressed.
        r.title = lblHeader->text();
        r.from = f.from;
        r.to = f.to;
        auto load = std::make_shared<const QuickRegisterResult>(std::move(r));
        LV1->setRowsOf(load, load->rows, quickCell);
        const bool none = load->rows.empty();
        txtTotalAmount->setText(none ? QStringLiteral("0") : money::text(load->total));
        txtTotalDiscountAmt->setText(none ? QStringLiteral("0") : money::text(load->discount));
        txtTotalPaymentAmt->setText(none ? QStringLiteral("0") : money::text(load->cash));
        // Comes last because the lines above still use load, which is empty after the move. If the
        // read fails, this line is not reached and Print keeps the earlier result.
        last_ = std::move(load);
    });
}

void frmQuickPaymentRegister::cmdPrint_Click() {
    guarded([this] {
        // last_ starts out pointing to an empty result rather than null, so it can be dereferenced
        // even before the first OK.
        stageQuickRegister(CompanyDb, RegisterDb, *last_);
        preview(QStringLiteral("QuickPaymentRegister.rpt"));
    });
}

void frmQuickPaymentRegister::LV1_DblClick() {
    const qint64 id = LV1->currentId();
    // A row without a positive id has no voucher to open.
    if (id <= 0) return;
    guarded([id] { OpenVoucherForEdit(CompanyDb, id); });
}

bool frmQuickPaymentRegister::onKey(QObject* target, int key) {
    // F9 changes only the header, and takeKind then follows through the header's signal. The
    // header is left alone when the kind is empty or is its own twin, but the key still counts as
    // handled and does not reach BookScreen.
    if (key == Qt::Key_F9) {
        const QString twin = quickTwinKind(kind_);
        if (!kind_.isEmpty() && twin != kind_) lblHeader->setHeader(quickRegisterHeader(twin));
        return true;
    }
    return BookScreen::onKey(target, key);
}

} // namespace vantrel
