// The account book's statement and bill-wise views.
#include "reports/frmLogBook.h"

#include "clinic/ClinicScreens.h"
#include "common/Globals.h"
#include "common/SharedRoutinesWidgets.h"
#include "platform/Dates.h"
#include "reports/frmLogBookParts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantrel {

namespace logbook {

QTreeWidget* reportList(QWidget* parent, const QString& name, const QStringList& captions, const std::vector<int>& widths) {
    auto* lv = new QTreeWidget(parent);
    lv->setObjectName(name);
    lv->setRootIsDecorated(false);
    lv->setHeaderLabels(captions);
    for (int i = 0; i < static_cast<int>(widths.size()); ++i) {
        if (widths[i] == 0) lv->setColumnHidden(i, true);
        else lv->setColumnWidth(i, widths[i]);
    }
    SetListViewStripes(lv, 16777215, kListStripeColour);
    return lv;
}

void boxRow(QVBoxLayout* layout, QWidget* parent, const std::vector<std::pair<QLineEdit**, std::pair<const char*, const char*>>>& boxes) {
    auto* row = new QHBoxLayout;
    for (const auto& [box, names] : boxes) {
        row->addWidget(namedLabel(parent, QString(), QString::fromUtf8(names.second)));
        *box = readOnlyBox(parent, QString::fromLatin1(names.first));
        row->addWidget(*box);
    }
    layout->addLayout(row);
}

} // namespace logbook

using logbook::boxRow;
using logbook::reportList;

namespace {

QString amount(double v) { return QString::number(v, 'f', 2); }

constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

} // namespace

QWidget* frmLogBook::newStatementFrame() {
    auto* fraStatement = new QWidget(frames);
    fraStatement->setObjectName(QStringLiteral("fraStatement"));
    auto* l = new QVBoxLayout(fraStatement);
    lv2 = reportList(fraStatement, QStringLiteral("lv2"),
                     {QStringLiteral("ID"), QStringLiteral("Date"), QStringLiteral("Type"), QStringLiteral("Name"), QStringLiteral("Item"),
                      QStringLiteral("Qty In"), QStringLiteral("Cash Bill"), QStringLiteral("Debit"), QStringLiteral("Credit"),
                      QStringLiteral("Balance"), QStringLiteral("Long Narration"), QStringLiteral("Charges")},
                     {0, 80, 67, 200, 0, 0, 80, 87, 87, 113, 240, 0});
    l->addWidget(lv2, 1);
    boxRow(l, fraStatement, {{&txtTotalDr2, {"txtTotalDr2", "Total Dr."}}, {&txtTotalCr2, {"txtTotalCr2", "Total Cr."}},
                             {&txtTotalCash, {"txtTotalCash", "Cash Bill"}}, {&txtBalance2, {"txtBalance2", "Balance"}}});
    chkLastYear2 = newLastYearBox(fraStatement, QStringLiteral("chkLastYear2"), false);
    l->addWidget(chkLastYear2);
    return fraStatement;
}

QWidget* frmLogBook::newBillWiseFrame() {
    auto* fraBillWiseLog = new QWidget(frames);
    fraBillWiseLog->setObjectName(QStringLiteral("fraBillWiseLog"));
    auto* l = new QVBoxLayout(fraBillWiseLog);
    // The choices are laid out as the window has them; the list always holds every debit bill.
    auto* choices = new QHBoxLayout;
    auto* shown = new QButtonGroup(fraBillWiseLog);
    for (const auto& [name, caption] : {std::pair{"optShowAll", "Show &All"}, std::pair{"optPending", "P&ending Only"},
                                        std::pair{"optClear", "Clear O&nly"}, std::pair{"optPayable", "Pa&yables Only"}}) {
        auto* b = new QRadioButton(QString::fromUtf8(caption), fraBillWiseLog);
        b->setObjectName(QString::fromLatin1(name));
        shown->addButton(b);
        b->setChecked(shown->buttons().size() == 1);
        choices->addWidget(b);
    }
    for (const auto& [name, caption, ticked] : {std::tuple{"chkDueBills", "Due Bills ", true}, std::tuple{"chkUndueBills", "Undue Bills ", true},
                                                std::tuple{"chkInterest", "With Interest", false}}) {
        auto* c = new QCheckBox(QString::fromUtf8(caption), fraBillWiseLog);
        c->setObjectName(QString::fromLatin1(name));
        c->setChecked(ticked);
        choices->addWidget(c);
    }
    auto* fraInterestRate = new QWidget(fraBillWiseLog);
    fraInterestRate->setObjectName(QStringLiteral("fraInterestRate"));
    auto* rate = new QHBoxLayout(fraInterestRate);
    rate->setContentsMargins(0, 0, 0, 0);
    rate->addWidget(namedLabel(fraInterestRate, QString(), QStringLiteral("Interest Rate (%) p.a.")));
    rate->addWidget(namedBox(fraInterestRate, QStringLiteral("txtInterestRate2")));
    rate->addWidget(namedLabel(fraInterestRate, QStringLiteral("lblPost"), QStringLiteral("Post Interest Journal Entry")));
    choices->addWidget(fraInterestRate);
    choices->addStretch();
    l->addLayout(choices);

    auto* fraBillWise = new QWidget(fraBillWiseLog);
    fraBillWise->setObjectName(QStringLiteral("fraBillWise"));
    auto* bw = new QVBoxLayout(fraBillWise);
    bw->setContentsMargins(0, 0, 0, 0);
    lv15 = reportList(fraBillWise, QStringLiteral("lv15"),
                      {QStringLiteral("RefID"), QStringLiteral("Date"), QStringLiteral("Type"), QStringLiteral("Bill No."),
                       QStringLiteral("Voucher ID"), QStringLiteral("Remarks /Chlns"), QStringLiteral("Total Amt."), QStringLiteral("Adj. Amt."),
                       QStringLiteral("Pending Amt."), QStringLiteral("Due Date"), QStringLiteral("Days")},
                      {0, 1300 / 15, 2000 / 15, 1000 / 15, 0, 1400 / 15, 1400 / 15, 1400 / 15, 1400 / 15, 1300 / 15, 800 / 15});
    bw->addWidget(lv15, 1);
    boxRow(bw, fraBillWise, {{&txtTotalDr15, {"txtTotalDr15", "Total Dr."}}, {&txtTotalCr15, {"txtTotalCr15", "Total Cr."}},
                             {&txtBalance15, {"txtBalance15", "Balance"}}});
    l->addWidget(fraBillWise, 1);
    // The bills with interest: laid out in the same place, never shown.
    auto* fraBillWiseWithInterest = new QWidget(fraBillWiseLog);
    fraBillWiseWithInterest->setObjectName(QStringLiteral("fraBillWiseWithInterest"));
    (new QVBoxLayout(fraBillWiseWithInterest))
        ->addWidget(reportList(fraBillWiseWithInterest, QStringLiteral("lv4"),
                               {QStringLiteral("Date"), QStringLiteral("RefID"), QStringLiteral("Type"), QStringLiteral("Vch"),
                                QStringLiteral("Voucher ID"), QStringLiteral("Ref. No."), QStringLiteral("Total Dr."),
                                QStringLiteral("Total Cr."), QStringLiteral("Balance"), QStringLiteral("Dead line"),
                                QStringLiteral("Interest"), QStringLiteral("Net Amt."), QStringLiteral("Days")},
                               {80, 0, 80, 50, 0, 80, 80, 80, 80, 80, 80, 80, 50}));
    fraBillWiseWithInterest->hide();
    l->addWidget(fraBillWiseWithInterest);
    return fraBillWiseLog;
}

void frmLogBook::GetStatementLoad() {
    const LedgerPeriod period = chosenPeriod(kAllRowsBook, chkLastYear2);
    AccountStatement st = accountStatement(CompanyDb, chosenAccount(), period);
    lv2->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<int>(st.lines.size()));
    for (const StatementLine& line : st.lines) {
        const bool bill = line.kind == StatementLine::CashBill;
        auto* it = new QTreeWidgetItem({line.voucherId ? QString::number(line.voucherId) : QString(), typedDate(line.date), line.type,
                                        line.name, line.items, line.quantities, bill ? plainNumber(line.cashBill) : QString(),
                                        statementDebitText(line), statementCreditText(line), statementBalanceText(line), line.narration,
                                        QString()});
        for (int c : {5, 6, 7, 8, 9}) it->setTextAlignment(c, kRight);
        items << it;
    }
    lv2->addTopLevelItems(items);
    txtTotalDr2->setText(amount(st.totalDebit));
    txtTotalCr2->setText(amount(st.totalCredit));
    txtTotalCash->setText(amount(st.totalCash));
    txtBalance2->setText(balanceText(st.closing));
    statement_.emplace(std::move(st), period);
}

void frmLogBook::GetLoadBillWise() {
    const QDate to = dtpToDate->date();
    const std::vector<BillWiseLine> bills = billWiseLedger(CompanyDb, chosenAccount(), to);
    lv15->clear();
    QList<QTreeWidgetItem*> items;
    for (const BillWiseLine& b : bills) {
        auto* it = new QTreeWidgetItem({QString::number(b.refId), typedDate(b.date), b.type, b.billNo, QString::number(b.voucherId),
                                        QString(), amount(b.amount), amount(b.adjusted), amount(b.pending), typedDate(b.dueDate),
                                        b.days ? QString::number(*b.days) : QString()});
        for (int c : {6, 7, 8}) it->setTextAlignment(c, kRight);
        it->setTextAlignment(4, Qt::AlignCenter);
        it->setTextAlignment(10, Qt::AlignCenter);
        items << it;
    }
    lv15->addTopLevelItems(items);
}

} // namespace vantrel
