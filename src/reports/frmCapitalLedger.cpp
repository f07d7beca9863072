#include "reports/frmCapitalLedger.h"

#include "accounts/AccountScreens.h"
#include "books/MasterChecks.h"
#include "common/ImportWork.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesWidgets.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "reports/FinalAccounts.h"
#include "reports/frmLogBook.h"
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

#include <unordered_map>

namespace vantrel {

namespace {

// The list's columns: Date, Type, Voucher ID, Particulars, Debit, Credit, Balance, Name, ID.
enum Column { Date, Type, VoucherId, Particulars, Debit, Credit, Balance, Name, Id, Columns };

// The list rows of the blocks: per account a heading row, its opening, its postings and its
// profit-and-loss row. Heading rows carry no account ID.
std::vector<QStringList> capitalRows(const std::vector<CapitalBlock>& blocks, const LedgerPeriod& period) {
    std::vector<QStringList> rows;
    auto amountRow = [&rows](const QString& date, const QString& type, const QString& voucher, const QString& particulars,
                             double amount, bool debit, double balance, const AccountLedger& l) {
        QStringList r(Columns);
        r[Date] = date;
        r[Type] = type;
        r[VoucherId] = voucher;
        r[Particulars] = particulars;
        r[debit ? Debit : Credit] = money::text(amount);
        r[Balance] = balanceText(balance);
        r[Name] = l.accountName;
        r[Id] = QString::number(l.accountId);
        rows.push_back(r);
    };
    for (const CapitalBlock& b : blocks) {
        const AccountLedger& l = b.ledger;
        QStringList heading(Columns);
        heading[Particulars] = QStringLiteral("A/c Name : ") + l.accountName;
        rows.push_back(heading);
        amountRow(typedDate(period.from), {}, {}, QStringLiteral("Opening Balance"), l.opening > 0 ? l.opening : -l.opening,
                  l.opening > 0, l.opening, l);
        for (const LedgerLine& line : l.lines)
            amountRow(typedDate(line.date), ShortVoucherType(line.tranType), QString::number(line.voucherId), line.remarks,
                      line.amount, line.isDebit, line.balance, l);
        amountRow(typedDate(period.to), ShortVoucherType(QStringLiteral("Journal")), QStringLiteral("0"), QStringLiteral("Profit & Loss"),
                  b.share > 0 ? b.share : -b.share, b.share > 0, b.closing(), l);
    }
    return rows;
}

} // namespace

double CapitalBlock::closing() const { return money::sum({ledger.closing, share}); }

std::vector<CapitalBlock> capitalLedgers(Database& db, const LedgerPeriod& period, double figure) {
    std::unordered_map<qint64, double> shareOf;
    for (const finals::CapitalShare& s : finals::capitalShares(db, period.to, figure)) shareOf.emplace(s.accountId, s.share);
    std::vector<CapitalBlock> out;
    for (AccountLedger& l : accountLedgers(db, groupOwnAccountIds(db, kCapitalGroupId), period)) {
        const auto it = shareOf.find(l.accountId);
        out.push_back({std::move(l), it == shareOf.end() ? 0.0 : it->second});
    }
    return out;
}

std::vector<QVariantMap> capitalLedgerPrintRows(const QVariantMap& header, const std::vector<CapitalBlock>& blocks,
                                                const LedgerPeriod& period) {
    std::vector<QVariantMap> out;
    const QString span = typedDate(period.from) + QStringLiteral(" To ") + typedDate(period.to);
    for (const QStringList& r : capitalRows(blocks, period)) {
        if (r[Id].isEmpty()) continue;  // heading rows are not printed
        QVariantMap m = header;
        m.insert(QStringLiteral("T1"), r[Date]);
        m.insert(QStringLiteral("T2"), r[Type]);
        m.insert(QStringLiteral("T6"), r[Particulars]);
        m.insert(QStringLiteral("N2"), Val(r[Debit]));
        m.insert(QStringLiteral("N3"), Val(r[Credit]));
        m.insert(QStringLiteral("T7"), r[Balance]);
        m.insert(QStringLiteral("T8"), r[Id]);
        m.insert(QStringLiteral("T16"), r[Name]);
        m.insert(QStringLiteral("T17"), span);
        m.insert(QStringLiteral("N1"), static_cast<qint64>(out.size()) + 1);
        out.push_back(std::move(m));
    }
    return out;
}

frmCapitalLedger::frmCapitalLedger(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmCapitalLedger"));
    setWindowTitle(QStringLiteral("CAPITAL LEDGER"));
    QLabel* lblGroup = headerLabel(this, QStringLiteral("CAPITAL LEDGER"));
    lblGroup->setObjectName(QStringLiteral("lblGroup"));
    // A date chosen in a picker leaves its box's text as it was.
    const PeriodBoxes period = periodBoxes(this, {.follows = BoxFollows::Never});
    txtFromDate = period.txtFromDate;
    txtToDate = period.txtToDate;
    dtpFromDate = period.dtpFromDate;
    dtpToDate = period.dtpToDate;
    cmdOK = newScreenButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdPrint = newScreenButton(QStringLiteral("Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose = newScreenButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    Lv1 = logbook::reportList(this, QStringLiteral("Lv1"),
                              {QStringLiteral("Date"), QStringLiteral("Type"), QStringLiteral("Voucher ID"), QStringLiteral("Particulars"),
                               QStringLiteral("Debit"), QStringLiteral("Credit"), QStringLiteral("Balance"), QStringLiteral("Name"),
                               QStringLiteral("ID")},
                              {1500 / 15, 1700 / 15, 0, 5200 / 15, 2000 / 15, 2000 / 15, 2000 / 15, 0, 0},
                              {{2, Qt::AlignHCenter}, {4, Qt::AlignRight}, {5, Qt::AlignRight}, {6, Qt::AlignRight}});
    txtGrossProfit = namedBox(this, QStringLiteral("txtGrossProfit"));
    txtGrossProfit->setAlignment(Qt::AlignRight);
    txtTotalDr = readOnlyBox(this, QStringLiteral("txtTotalDr"));
    txtTotalCr = readOnlyBox(this, QStringLiteral("txtTotalCr"));
    txtBalance = readOnlyBox(this, QStringLiteral("txtBalance"));
    for (QLineEdit* b : {txtTotalDr, txtTotalCr, txtBalance}) b->setAlignment(Qt::AlignRight);

    auto* top = new QHBoxLayout;
    top->addWidget(namedLabel(this, QString(), QStringLiteral("From ")));
    top->addWidget(txtFromDate);
    top->addWidget(dtpFromDate);
    top->addWidget(namedLabel(this, QString(), QStringLiteral("To")));
    top->addWidget(txtToDate);
    top->addWidget(dtpToDate);
    top->addStretch();
    top->addWidget(cmdOK);
    top->addWidget(cmdPrint);
    top->addWidget(cmdClose);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(txtGrossProfit);  // the balance sheet's figure, under no caption
    bottom->addStretch();
    for (const auto& [caption, box] : {std::pair{"Total Dr.", txtTotalDr}, std::pair{"Total Cr.", txtTotalCr},
                                       std::pair{"Balance", txtBalance}}) {
        bottom->addWidget(namedLabel(this, QString(), QString::fromUtf8(caption)));
        bottom->addWidget(box);
    }
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(lblGroup);
    outer->addLayout(top);
    outer->addWidget(Lv1, 1);
    outer->addLayout(bottom);

    typedPeriod(period, cmdOK);
    connect(cmdOK, &FaceButton::clicked, this, &frmCapitalLedger::Lv1Load);
    connect(cmdPrint, &FaceButton::clicked, this, &frmCapitalLedger::cmdPrint_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    runGuarded([&] {
        datepickaa(CompanyDb, {dtpFromDate, dtpToDate});
        dtpFromDate->setDate(dtpFromDate->minimumDate());
        const QDate last = latestVoucherDay(CompanyDb);
        if (last.isValid()) setPickerDate(dtpToDate, last);
    });
    period.showDates();
    (new KeyPreview(this))->setEscape([this] { close(); });
}

void frmCapitalLedger::loadFromDrillDown() { txtGrossProfit->setText(property("GrossProfit").toString()); }

void frmCapitalLedger::Lv1Load() {
    runGuarded([&] {
        const LedgerPeriod period{dtpFromDate->date(), dtpToDate->date(), Book::Both};
        const double grossProfit = typedAmount(txtGrossProfit->text(), QStringLiteral("Gross Profit"), QStringLiteral("txtGrossProfit"));
        std::vector<CapitalBlock> blocks =
            readCompany<std::vector<CapitalBlock>>(this, [period, grossProfit](Database& company) { return capitalLedgers(company, period, grossProfit); });
        Lv1->clear();
        QList<QTreeWidgetItem*> items;
        money::Sum dr, cr;
        for (const QStringList& r : capitalRows(blocks, period)) {
            auto* it = new QTreeWidgetItem(r);
            for (int c : {Debit, Credit, Balance}) it->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
            dr += Val(r[Debit]);
            cr += Val(r[Credit]);
            items << it;
        }
        Lv1->addTopLevelItems(items);
        // Plain number texts: 1500, 1234.5.
        txtTotalDr->setText(numberText(dr.value()));
        txtTotalCr->setText(numberText(cr.value()));
        if (!blocks.empty()) txtBalance->setText(balanceText(blocks.back().closing()));
        loaded_.emplace(std::move(blocks), period);
    });
}

void frmCapitalLedger::cmdPrint_Click() {
    runGuarded([&] {
        std::vector<QVariantMap> rows;
        if (loaded_)
            rows = capitalLedgerPrintRows(companyHeader(readCompanyRow(CompanyDb)), loaded_->first, loaded_->second);
        stagePrintingRows(RegisterDb, rows);
        previewReport(reportsFile(QStringLiteral("CapitalLedger.rpt")));
    });
}

} // namespace vantrel
