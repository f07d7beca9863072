/*
 * Shows the ledgers of the capital group's own accounts one below the other, each closed by a row
 * for the account's share of a result figure. The figure is read from a box that a drill-down can
 * fill; capitalLedgers turns it and the period into blocks, and CapitalRows lays the blocks out as
 * rows. List and print both go through CapitalRows, so a change to its row order or texts shows in
 * both. Blocks, period and rows stay together in one shared load, which OK replaces and Print
 * reads.
 */
#include "reports/frmCapitalLedger.h"

#include "accounts/AccountScreens.h"
#include "books/MasterChecks.h"
#include "common/ImportWork.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/RowsList.h"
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
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_map>

namespace vantrel {

namespace {

// The list's columns: Date, Type, Voucher ID, Particulars, Debit, Credit, Balance, Name, ID.
enum Column { Date, Type, VoucherId, Particulars, Debit, Credit, Balance, Name, Id, Columns };

// The list rows of the blocks: per account a heading row, its opening, its postings and its
// profit-and-loss row. Heading rows carry no account ID. A cell is written when it is asked for;
// only where each account's rows start is kept.
class CapitalRows {
public:
    // Keeps a reference to the blocks, so the caller's vector must outlive this object and stay
    // unchanged. Each block takes its postings plus three rows: heading, opening, profit and loss.
    // Blocks with 2 and 0 postings take 5 and 3 rows, so starts_ holds 0 and 5 and count_ ends at
    // 8.
    CapitalRows(const std::vector<CapitalBlock>& blocks, const LedgerPeriod& period) : blocks_(blocks), period_(period) {
        starts_.reserve(blocks.size());
        for (const CapitalBlock& b : blocks) {
            starts_.push_back(count_);
            count_ += b.ledger.lines.size() + 3;
        }
    }
    std::size_t count() const { return count_; }
    // The row must be below count(). Inside its block, row k = 0 is the heading, 1 the opening,
    // then the postings, and the last one the profit-and-loss row.
    QString cell(std::size_t row, int column) const {
        // upper_bound finds the first start above the row, and one step back is the row's own
        // block. With starts 0 and 5, row 4 steps back from 5 to 0 and has k = 4; row 5 steps back
        // from the end to 5 and has k = 0, a heading.
        const auto at = std::upper_bound(starts_.begin(), starts_.end(), row) - 1;
        const CapitalBlock& b = blocks_[static_cast<std::size_t>(at - starts_.begin())];
        const AccountLedger& l = b.ledger;
        const std::size_t k = row - *at;
        if (k == 0) return column == Particulars ? QStringLiteral("A/c Name : ") + l.accountName : QString();
        // Name and ID are answered for every row below the heading, before the kinds of row part
        // ways. The print depends on this: it takes an empty ID as the mark of a heading.
        if (column == Name) return l.accountName;
        if (column == Id) return QString::number(l.accountId);
        if (k == 1) {
            switch (column) {
            case Date: return typedDate(period_.from);
            case Particulars: return QStringLiteral("Opening Balance");
            case Balance: return balanceText(l.opening);
            // An opening of 500 stands under Debit and one of -500 as 500 under Credit; zero
            // counts to the credit side. Type and Voucher ID also arrive here, and onSide leaves
            // them empty.
            default: return onSide(column, l.opening > 0 ? l.opening : -l.opening, l.opening > 0);
            }
        }
        if (k - 2 < l.lines.size()) {
            const LedgerLine& line = l.lines[k - 2];
            switch (column) {
            case Date: return typedDate(line.date);
            case Type: return ShortVoucherType(line.tranType.toString());
            case VoucherId: return QString::number(line.voucherId);
            case Particulars: return line.remarks.toString();
            case Balance: return balanceText(line.balance);
            default: return onSide(column, line.amount, line.isDebit);
            }
        }
        // This row comes from the share and not from a posting, so its voucher ID is "0" and its
        // date the period's last day. A share above zero stands under Debit, any other under
        // Credit.
        switch (column) {
        case Date: return typedDate(period_.to);
        case Type: return ShortVoucherType(QStringLiteral("Journal"));
        case VoucherId: return QStringLiteral("0");
        case Particulars: return QStringLiteral("Profit & Loss");
        case Balance: return balanceText(b.closing());
        default: return onSide(column, b.share > 0 ? b.share : -b.share, b.share > 0);
        }
    }

private:
    // An amount stands in the column of its side; any other column is empty.
    static QString onSide(int column, double amount, bool debit) {
        if (column == (debit ? Debit : Credit)) return money::text(amount);
        return {};
    }

    const std::vector<CapitalBlock>& blocks_;
    LedgerPeriod period_;
    std::vector<std::size_t> starts_;
    std::size_t count_ = 0;
};

} // namespace

// The last load: what the list shows and Print stages.
struct frmCapitalLedger::CapitalLoad {
    // Members are built in the order they are declared, so rows counts the member blocks, already
    // filled, and not the parameter that was moved from. Declaring rows above blocks would break
    // that.
    CapitalLoad(std::vector<CapitalBlock> b, const LedgerPeriod& p) : blocks(std::move(b)), period(p), rows(blocks, period) {}
    CapitalLoad(const CapitalLoad&) = delete;  // the rows read this load's own blocks
    CapitalLoad& operator=(const CapitalLoad&) = delete;
    std::vector<CapitalBlock> blocks;
    LedgerPeriod period;
    CapitalRows rows;
};

// The share carries the ledger's sign, above zero for debit: a closing of -1000 with a share of
// -200 gives -1200.
double CapitalBlock::closing() const { return money::sum({ledger.closing, share}); }

// Collects the shares by account id, then pairs each ledger of the group's own accounts with its
// share. An account without a share gets 0.0 and keeps its ledger's closing. Should an id come
// twice among the shares, emplace keeps the first. The blocks stand in the order accountLedgers
// returns them.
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

// Turns each row except the headings into one map on top of a copy of the header's fields. Debit
// and credit go in as numbers, the balance as the text the list shows.
std::vector<QVariantMap> capitalLedgerPrintRows(const QVariantMap& header, const std::vector<CapitalBlock>& blocks,
                                                const LedgerPeriod& period) {
    std::vector<QVariantMap> out;
    const QString span = typedDate(period.from) + QStringLiteral(" To ") + typedDate(period.to);
    const CapitalRows rows(blocks, period);
    for (std::size_t r = 0; r < rows.count(); ++r) {
        const QString id = rows.cell(r, Id);
        if (id.isEmpty()) continue;  // heading rows are not printed
        QVariantMap m = header;
        m.insert(QStringLiteral("T1"), rows.cell(r, Date));
        m.insert(QStringLiteral("T2"), rows.cell(r, Type));
        m.insert(QStringLiteral("T6"), rows.cell(r, Particulars));
        m.insert(QStringLiteral("N2"), Val(rows.cell(r, Debit)));
        m.insert(QStringLiteral("N3"), Val(rows.cell(r, Credit)));
        m.insert(QStringLiteral("T7"), rows.cell(r, Balance));
        m.insert(QStringLiteral("T8"), id);
        m.insert(QStringLiteral("T16"), rows.cell(r, Name));
        m.insert(QStringLiteral("T17"), span);
        // Counts printed rows from 1 without gaps for the headings left out. After a first block
        // of 5 rows, printed as 1 to 4, the next account's opening is number 5.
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
    Lv1 = logbook::reportRows(this, QStringLiteral("Lv1"),
                              {QStringLiteral("Date"), QStringLiteral("Type"), QStringLiteral("Voucher ID"), QStringLiteral("Particulars"),
                               QStringLiteral("Debit"), QStringLiteral("Credit"), QStringLiteral("Balance"), QStringLiteral("Name"),
                               QStringLiteral("ID")},
                              {1500 / 15, 1700 / 15, 0, 5200 / 15, 2000 / 15, 2000 / 15, 2000 / 15, 0, 0},
                              {{2, Qt::AlignHCenter}, {4, Qt::AlignRight}, {5, Qt::AlignRight}, {6, Qt::AlignRight}});
    txtGrossProfit = namedBox(this, QStringLiteral("txtGrossProfit"));
    txtGrossProfit->setAlignment(Qt::AlignRight);
    txtGrossProfit->setAccessibleName(QStringLiteral("Net Result"));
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
        // The earliest day is read after datepickaa has worked on both pickers. The To date moves
        // only if there is a latest voucher day; otherwise it stays as it was.
        dtpFromDate->setDate(dtpFromDate->minimumDate());
        const QDate last = latestVoucherDay(CompanyDb);
        if (last.isValid()) setPickerDate(dtpToDate, last);
    });
    // The boxes do not follow their pickers in this window, so the dates set above have to be
    // written into them here.
    period.showDates();
    (new KeyPreview(this))->setEscape([this] { close(); });
}

// Only fills the box, with an empty text if the property is not set; the list waits for OK.
void frmCapitalLedger::loadFromDrillDown() { txtGrossProfit->setText(property("GrossProfit").toString()); }

// Reads the period and the figure first, so a figure that typedAmount rejects with an exception
// stops the load before the company is read, and the list stays as it was.
void frmCapitalLedger::Lv1Load() {
    runGuarded([&] {
        const LedgerPeriod period{dtpFromDate->date(), dtpToDate->date(), Book::Both};
        const double grossProfit = typedAmount(txtGrossProfit->text(), QStringLiteral("Gross Profit"), QStringLiteral("txtGrossProfit"));
        std::vector<CapitalBlock> blocks =
            readCompany<std::vector<CapitalBlock>>(this, [period, grossProfit](Database& company) { return capitalLedgers(company, period, grossProfit); });
        auto load = std::make_shared<const CapitalLoad>(std::move(blocks), period);
        // The list's cell function holds this bare pointer into the load. The load is passed along
        // to setRows as well, so that it can live as long as the list asks for cells.
        const CapitalRows* rows = &load->rows;
        Lv1->setRows(rows->count(), [rows](std::size_t row, int column) { return rows->cell(row, column); }, load);
        money::Total dr, cr;
        // The totals run over all accounts and take in the opening and profit-and-loss rows. An
        // opening debit of 500, a posting of 200 on credit and a share of 100 on credit give 500
        // and 300.
        for (std::size_t r = 0; r < rows->count(); ++r) {
            dr += Val(rows->cell(r, Debit));
            cr += Val(rows->cell(r, Credit));
        }
        // Plain number texts: 1500, 1234.5.
        txtTotalDr->setText(money::plain(dr.amount()));
        txtTotalCr->setText(money::plain(cr.amount()));
        // The last block's closing; a read with no capital account leaves no balance of an earlier one.
        txtBalance->setText(load->blocks.empty() ? QString() : balanceText(load->blocks.back().closing()));
        // Comes last, so a failure further up leaves Print with the load before.
        loaded_ = std::move(load);
    });
}

// Before the first load an empty set is staged and the preview still opens. The blocks and the
// period are those of the last load, while the company's header is read afresh at each print.
void frmCapitalLedger::cmdPrint_Click() {
    runGuarded([&] {
        std::vector<QVariantMap> rows;
        if (loaded_) rows = capitalLedgerPrintRows(companyHeader(readCompanyRow(CompanyDb)), loaded_->blocks, loaded_->period);
        stagePrintingRows(RegisterDb, rows);
        previewReport(reportsFile(QStringLiteral("CapitalLedger.rpt")));
    });
}

} // namespace vantrel
