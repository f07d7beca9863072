// The account book's statement and bill-wise views.
#include "reports/frmLogBook.h"

#include "clinic/ClinicScreens.h"
#include "common/ColumnWidths.h"
#include "common/Globals.h"
#include "common/RowsList.h"
#include "common/SharedRoutinesWidgets.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "reports/frmLogBookParts.h"

#include <QAbstractItemModel>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vantrel {

namespace logbook {

namespace {

// A list's columns. Designed: each column exactly as wide as given (0 hides it), a list wider than
// its view scrolls. Fitted (a list given no widths of its own): kept inside its view, amount columns
// (their cells right-aligned) as wide as their widest figure, the text columns sharing the rest in
// proportion to the widths given, each at least as wide as its heading, refitted when the view or
// the rows change. Either way a heading takes the side of its column's cells once rows are in.
class ColumnFitter : public QObject {
public:
    // Parenting to the list hands this object over to it: the callers keep no pointer, and the
    // list deletes it. The model is taken once, here, so it must already be the one the list will
    // keep; the signals of a model set later would not be heard.
    ColumnFitter(QTreeView* list, std::vector<int> widths, bool fit)
        : QObject(list), list_(list), widths_(std::move(widths)), fit_(fit) {
        list_->header()->setStretchLastSection(false);
        // Only a fitted list depends on the room it has. The viewport is watched, not the list,
        // because a vertical scroll bar can take width from the viewport while the list keeps its
        // size.
        if (fit_) list_->viewport()->installEventFilter(this);
        QAbstractItemModel* model = list_->model();
        connect(model, &QAbstractItemModel::rowsInserted, this, &ColumnFitter::later);
        connect(model, &QAbstractItemModel::modelReset, this, &ColumnFitter::later);
        connect(model, &QAbstractItemModel::dataChanged, this, &ColumnFitter::later);
        if (!fit_) {
            std::vector<int> twips;
            // setDesignedWidths is given twips, 15 to a pixel, while widths_ holds pixels: 80 goes
            // on as 1200.
            for (int w : widths_) twips.push_back(w * 15);
            setDesignedWidths(list_, twips);
        }
        apply();
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize) apply();
        // False lets the viewport go on to handle its own resize.
        return false;
    }

private:
    // Folds a burst of model signals into one refit. The first sets pending_ and queues apply for
    // the event loop; those that follow return at once, so rows inserted one by one, with no
    // return to the event loop between them, are measured once and not once per row. The queued
    // call belongs to this object and is dropped if the object is destroyed first.
    void later() {
        if (pending_) return;
        pending_ = true;
        QMetaObject::invokeMethod(this, [this] {
            // Cleared before apply, so that a change signalled during the refit queues another one
            // and is not lost.
            pending_ = false;
            apply();
        }, Qt::QueuedConnection);
    }
    // The widest cell of a column: the texts near the longest are measured (a rule of dashes is
    // longer than a word but narrower).
    int widestCell(int column, const QFontMetrics& fm) const {
        const QAbstractItemModel* m = list_->model();
        const int rows = m->rowCount();
        qsizetype most = 0;
        // Counting characters costs less than measuring in a font, so the first pass finds the
        // longest text and the second measures only those with at least 60% of its length. When
        // the longest has 20 characters, a text of 12 is measured (120 >= 120) and one of 11 is
        // not.
        for (int r = 0; r < rows; ++r) most = std::max(most, m->index(r, column).data().toString().size());
        // No rows, or none with text in this column: apply takes the 0 to mean there are no
        // figures to keep whole.
        if (most == 0) return 0;
        int widest = 0;
        for (int r = 0; r < rows; ++r) {
            const QString t = m->index(r, column).data().toString();
            if (t.size() * 10 >= most * 6) widest = std::max(widest, fm.horizontalAdvance(t));
        }
        return widest + 14;
    }
    // An amount column: its heading or its first cell stands right.
    bool amountColumn(int column) const {
        const QAbstractItemModel* m = list_->model();
        // The heading is asked first, so a column declared right-aligned counts even when its
        // cells carry no side. Of the cells only row 0 is read, so the rows of a column are
        // expected to be aligned alike.
        if (m->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignRight) return true;
        return m->rowCount() > 0 && (m->index(0, column).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
    }
    // A heading stands over its figures: it takes the side of its column's cells.
    void alignHeadings() {
        QAbstractItemModel* m = list_->model();
        if (m->rowCount() == 0) return;
        for (int i = 0; i < m->columnCount(); ++i) {
            // A cell without a horizontal alignment of its own gives 0, and its heading is then
            // left as it was. The comparison below spares the header a change at each refit when
            // the side is already right.
            const Qt::Alignment side = Qt::Alignment(m->index(0, i).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
            if (side && m->headerData(i, Qt::Horizontal, Qt::TextAlignmentRole).toInt() != int(side | Qt::AlignVCenter))
                m->setHeaderData(i, Qt::Horizontal, int(side | Qt::AlignVCenter), Qt::TextAlignmentRole);
        }
    }
    // Runs once from the constructor, then after changes to the rows and, for a fitted list,
    // whenever the viewport is resized. The headings are aligned first because amountColumn reads
    // their side.
    void apply() {
        alignHeadings();
        if (!fit_) return;
        const int columns = std::min(static_cast<int>(widths_.size()), list_->model()->columnCount());
        const int room = list_->viewport()->width();
        // A view not yet laid out has no width to share; its next resize brings apply back here.
        if (room <= 0) return;
        const QFontMetrics heads = list_->header()->fontMetrics();
        const QFontMetrics cells = list_->fontMetrics();
        // Per shown column: its heading's width, and what its cells need. Amount columns (with
        // figures in) get their figures' width, a little more where the design was wider; text
        // columns share the rest.
        std::vector<int> w(static_cast<size_t>(columns), 0), need(static_cast<size_t>(columns), 0), tight(static_cast<size_t>(columns), 0);
        // All in pixels. fixed sums the amount columns at their preferred widths and fixedTight at
        // their least; textNeed sums the text columns uncut, headings the same columns at heading
        // width, and designed their given widths, the base for sharing out spare room.
        int fixed = 0, fixedTight = 0, textNeed = 0, headings = 0, designed = 0;
        std::vector<int> text;
        for (int i = 0; i < columns; ++i) {
            const auto k = static_cast<size_t>(i);
            const int design = widths_[k];
            list_->setColumnHidden(i, design == 0);
            if (design == 0) continue;
            const int heading = std::max(heads.horizontalAdvance(list_->model()->headerData(i, Qt::Horizontal).toString()) + 12, list_->header()->minimumSectionSize());
            const int cellsNeed = widestCell(i, cells);
            // An amount column with no figures in it fails the second test and is sized as a text
            // column, so it takes a share of the room until figures arrive.
            if (amountColumn(i) && cellsNeed > 0) {
                // The extra is at most a quarter of the design and does not go past the design.
                // With a design of 113 and a heading of 60, figures of 70 get 70 + 28 = 98,
                // figures of 100 get 113, and figures of 120 keep their 120.
                w[k] = std::max({heading, cellsNeed, std::min(design, cellsNeed + design / 4)});
                tight[k] = std::max(heading, cellsNeed);
                fixed += w[k];
                fixedTight += tight[k];
            } else {
                w[k] = heading;
                need[k] = std::max(heading, cellsNeed);
                textNeed += need[k];
                headings += heading;
                designed += design;
                text.push_back(i);
            }
        }
        // Texts that would be cut take the amounts' spare room first.
        if (!text.empty() && room - fixed < textNeed) {
            // tight is above 0 for amount columns alone, so the text columns are passed over. With
            // room 600, fixed 300 and textNeed 340 the texts would have only 300; with the amounts
            // at a fixedTight of 240 they have 360, and all of them show whole.
            for (int i = 0; i < columns; ++i)
                if (tight[static_cast<size_t>(i)] > 0) w[static_cast<size_t>(i)] = tight[static_cast<size_t>(i)];
            fixed = fixedTight;
        }
        // What the text columns may use. If it does not exceed the sum of their headings, no
        // branch below applies: each text column stays at its heading's width, and the columns
        // together may be wider than the view.
        const int left = room - fixed;
        if (!text.empty() && left >= textNeed) {
            // Every text whole: the room still left is shared in proportion to the design.
            const int spare = left - textNeed;
            int given = 0;
            for (int i : text) {
                const auto k = static_cast<size_t>(i);
                // Integer division rounds each share down, and the pixels lost go to the first
                // text column after the loop. A spare of 100 over designs of 67, 200 and 240 (507
                // in all) gives 13, 39 and 47, which is 99, so the first column gets 1 more.
                w[k] = need[k] + spare * widths_[k] / std::max(1, designed);
                given += w[k];
            }
            w[static_cast<size_t>(text.front())] += left - given;
        } else if (!text.empty() && left > headings) {
            // Not room for every text: the narrow ones show whole and the widest share what is
            // left equally (a long narration is cut before a name).
            std::vector<int> order = text;
            // The order matters: a column that needs less than its equal part must come early, so
            // that what it leaves is there for the wider ones.
            std::sort(order.begin(), order.end(), [&](int a, int b) { return need[static_cast<size_t>(a)] < need[static_cast<size_t>(b)]; });
            int remaining = left;
            for (size_t n = 0; n < order.size(); ++n) {
                const auto k = static_cast<size_t>(order[n]);
                // The equal part of what is left among the columns not yet served. With 300 for
                // needs of 50, 100 and 400, and smaller headings, the caps are 100, 125 and 150:
                // the first two get their 50 and 100, the third is cut to 150. A heading wider
                // than its cap still keeps its width.
                const int cap = remaining / static_cast<int>(order.size() - n);
                w[k] = std::max(w[k], std::min(need[k], cap));
                remaining -= w[k];
            }
        } else if (text.empty() && fixed < room) {
            // Amounts only: the room left goes to the last column shown.
            for (int i = columns - 1; i >= 0; --i)
                if (w[static_cast<size_t>(i)] > 0) {
                    w[static_cast<size_t>(i)] += room - fixed;
                    break;
                }
        }
        for (int i = 0; i < columns; ++i)
            if (w[static_cast<size_t>(i)] > 0) list_->setColumnWidth(i, w[static_cast<size_t>(i)]);
    }

    QTreeView* list_;
    // In pixels, by column, 0 for a hidden one. Columns beyond the end of this vector are left
    // alone by the fitting in apply.
    std::vector<int> widths_;
    bool fit_;
    bool pending_ = false;
};

} // namespace

void designedColumns(QTreeView* list, const std::vector<int>& widths) {
    new ColumnFitter(list, widths, false);
}

void fitColumnsToView(QTreeView* list, const std::vector<int>& widths) { new ColumnFitter(list, widths, true); }

// The order inside matters: the captions create the columns and the sides align the headings
// before the fitter is built, because its constructor already sizes the columns and tells amounts
// by their headings. The sides reach the headings only, so whoever adds rows aligns the cells as
// well, as GetLoadBillWise does.
QTreeWidget* reportList(QWidget* parent, const QString& name, const QStringList& captions, const std::vector<int>& widths,
                        const std::vector<std::pair<int, Qt::Alignment>>& sides, Columns columns) {
    auto* lv = new QTreeWidget(parent);
    lv->setObjectName(name);
    lv->setRootIsDecorated(false);
    lv->setHeaderLabels(captions);
    for (const auto& [column, side] : sides) lv->headerItem()->setTextAlignment(column, side | Qt::AlignVCenter);
    if (columns == Columns::Fitted) fitColumnsToView(lv, widths);
    else designedColumns(lv, widths);
    SetListViewStripes(lv, 16777215, kListStripeColour);
    return lv;
}

// The counterpart of reportList for a RowsList, whose columns are described in twips: a width of
// 80 becomes 1200, and a caption without a width gets 1500, the equal of 100 pixels. The column
// numbers in sides index shown unchecked, so each must be below the number of captions.
RowsList* reportRows(QWidget* parent, const QString& name, const QStringList& captions, const std::vector<int>& widths,
                     const std::vector<std::pair<int, Qt::Alignment>>& sides, Columns columns) {
    std::vector<RowsColumn> shown;
    for (qsizetype i = 0; i < captions.size(); ++i)
        shown.push_back({captions[i], size_t(i) < widths.size() ? widths[size_t(i)] * 15 : 1500, Qt::AlignLeft});
    for (const auto& [column, side] : sides) shown[size_t(column)].side = side;
    const bool fitted = columns == Columns::Fitted;
    // Free leaves the widths to the ColumnFitter added next; otherwise RowsList gets the designed
    // widths through shown, and no fitter is made.
    auto* lv = new RowsList(name, shown, parent, fitted ? RowsList::Widths::Free : RowsList::Widths::Designed);
    if (fitted) fitColumnsToView(lv, widths);
    return lv;
}

QProgressBar* loadProgressBar(QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setObjectName(QStringLiteral("ProgressBar1"));
    // sizePolicy returns a copy, so the change has to be set back on the bar. Keeping the space
    // while hidden stops the widgets beside the bar from shifting when a load shows or hides it.
    QSizePolicy keep = bar->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    bar->setSizePolicy(keep);
    bar->setFixedWidth(120);
    bar->hide();
    return bar;
}

QLineEdit* totalBox(QWidget* parent, const QString& name) {
    QLineEdit* box = readOnlyBox(parent, name);
    box->setAlignment(Qt::AlignRight);
    // Room for a long amount with its side, measured in the box's own font, plus 16 pixels, so
    // that such a total is not cut when the row gets narrow.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("99,99,99,99,99,999.99 Dr.")) + 16);
    return box;
}

// Each entry pairs the address of the caller's pointer with the object name and the label's
// caption, in that order. The box is created here and stored through that address, so the caller's
// pointer is usable only after this call.
void boxRow(QVBoxLayout* layout, QWidget* parent, const std::vector<std::pair<QLineEdit**, std::pair<const char*, const char*>>>& boxes) {
    auto* row = new QHBoxLayout;
    for (const auto& [box, names] : boxes) {
        row->addWidget(namedLabel(parent, QString(), QString::fromUtf8(names.second)));
        *box = totalBox(parent, QString::fromLatin1(names.first));
        row->addWidget(*box);
    }
    layout->addLayout(row);
}

} // namespace logbook

using logbook::boxRow;
using logbook::reportList;

namespace {

constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// Gives the text of one lv2 cell. The case numbers must stay in step with the order of the
// captions in newStatementFrame; column 11, Charges, has no case and comes out empty.
QString statementCell(const StatementLine& line, int column) {
    switch (column) {
    // An id of 0 stands for no voucher and shows as a blank.
    case 0: return line.voucherId ? QString::number(line.voucherId) : QString();
    case 1: return typedDate(line.date);
    case 2: return line.type;
    case 3: return line.name;
    case 4: return line.items;
    case 5: return line.quantities;
    // Lines of another kind leave the column blank, whatever cashBill holds.
    case 6: return line.kind == StatementLine::CashBill ? numberText(line.cashBill) : QString();
    case 7: return statementDebitText(line);
    case 8: return statementCreditText(line);
    case 9: return statementBalanceText(line);
    case 10: return line.narration;
    default: return {};
    }
}

} // namespace

// Builds the page that GetStatementLoad fills and so has to run before it: lv2, the four total
// boxes and chkLastYear2 are set here.
QWidget* frmLogBook::newStatementFrame() {
    auto* fraStatement = new QWidget(frames);
    fraStatement->setObjectName(QStringLiteral("fraStatement"));
    auto* l = new QVBoxLayout(fraStatement);
    // A width of 0 hides ID, Item, Qty In and Charges, yet they keep their places, so Date stays
    // column 1 for statementCell and for the sides below. As the list is fitted, the other widths
    // are proportions for the texts and a bound on the extra room of the amounts.
    lv2 = logbook::reportRows(fraStatement, QStringLiteral("lv2"),
                     {QStringLiteral("ID"), QStringLiteral("Date"), QStringLiteral("Type"), QStringLiteral("Name"), QStringLiteral("Item"),
                      QStringLiteral("Qty In"), QStringLiteral("Cash Bill"), QStringLiteral("Debit"), QStringLiteral("Credit"),
                      QStringLiteral("Balance"), QStringLiteral("Long Narration"), QStringLiteral("Charges")},
                     {0, 80, 67, 200, 0, 0, 80, 87, 87, 113, 240, 0},
                     {{5, Qt::AlignRight}, {6, Qt::AlignRight}, {7, Qt::AlignRight}, {8, Qt::AlignRight}, {9, Qt::AlignRight}},
                     logbook::Columns::Fitted);
    l->addWidget(lv2, 1);
    boxRow(l, fraStatement, {{&txtTotalDr2, {"txtTotalDr2", "Total Dr."}}, {&txtTotalCr2, {"txtTotalCr2", "Total Cr."}},
                             {&txtTotalCash, {"txtTotalCash", "Cash Bill"}}, {&txtBalance2, {"txtBalance2", "Balance"}}});
    chkLastYear2 = newLastYearBox(fraStatement, QStringLiteral("chkLastYear2"), LastYearBox::ReachesFromPicker);
    l->addWidget(chkLastYear2);
    return fraStatement;
}

// Builds the page whose lv15 GetLoadBillWise fills. Widgets that no member keeps, such as the
// choices and lv4, can be found by their object names, and their parent widgets own them.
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
        // The group holds exactly one button only right after the first is added, so Show All
        // starts chosen and the others do not.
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
    // The widths are written in twips and divided down to the pixels reportList takes: 1300 / 15
    // is 86, the fraction dropped. RefID and Voucher ID have width 0 and are hidden, though
    // GetLoadBillWise still fills them.
    lv15 = reportList(fraBillWise, QStringLiteral("lv15"),
                      {QStringLiteral("RefID"), QStringLiteral("Date"), QStringLiteral("Type"), QStringLiteral("Bill No."),
                       QStringLiteral("Voucher ID"), QStringLiteral("Remarks /Chlns"), QStringLiteral("Total Amt."), QStringLiteral("Adj. Amt."),
                       QStringLiteral("Pending Amt."), QStringLiteral("Due Date"), QStringLiteral("Days")},
                      {0, 1300 / 15, 2000 / 15, 1000 / 15, 0, 1400 / 15, 1400 / 15, 1400 / 15, 1400 / 15, 1300 / 15, 800 / 15},
                      {{4, Qt::AlignHCenter}, {6, Qt::AlignRight}, {7, Qt::AlignRight}, {8, Qt::AlignRight}, {10, Qt::AlignHCenter}});
    bw->addWidget(lv15, 1);
    // The totals under the bills are laid out and never written.
    boxRow(bw, fraBillWise, {{&txtTotalDr15, {"txtTotalDr15", "Total Dr."}}, {&txtTotalCr15, {"txtTotalCr15", "Total Cr."}},
                             {&txtBalance15, {"txtBalance15", "Balance"}}});
    bw->addWidget(namedLabel(fraBillWise, QStringLiteral("lblBalance15"), QString()));
    l->addWidget(fraBillWise, 1);
    // The bills with interest: laid out in the same place, never shown.
    auto* fraBillWiseWithInterest = new QWidget(fraBillWiseLog);
    fraBillWiseWithInterest->setObjectName(QStringLiteral("fraBillWiseWithInterest"));
    auto* bwi = new QVBoxLayout(fraBillWiseWithInterest);
    bwi->addWidget(reportList(fraBillWiseWithInterest, QStringLiteral("lv4"),
                              {QStringLiteral("Date"), QStringLiteral("RefID"), QStringLiteral("Type"), QStringLiteral("Vch"),
                               QStringLiteral("Voucher ID"), QStringLiteral("Ref. No."), QStringLiteral("Total Dr."),
                               QStringLiteral("Total Cr."), QStringLiteral("Balance"), QStringLiteral("Dead line"),
                               QStringLiteral("Interest"), QStringLiteral("Net Amt."), QStringLiteral("Days")},
                              {80, 0, 80, 50, 0, 80, 80, 80, 80, 80, 80, 80, 50}, {}, logbook::Columns::Fitted));
    auto* withInterestTotals = new QHBoxLayout;
    for (const char* name : {"txtTotalDr4", "txtTotalCr4", "txtBalance4", "txtInterest4", "txtNetBalance4", "txtInterestBalance"})
        withInterestTotals->addWidget(logbook::totalBox(fraBillWiseWithInterest, QString::fromLatin1(name)));
    withInterestTotals->addWidget(namedLabel(fraBillWiseWithInterest, QStringLiteral("lblBalance"), QString()));
    bwi->addLayout(withInterestTotals);
    // A hidden widget takes no room in the layout, so fraBillWise has the whole height under the
    // choices.
    fraBillWiseWithInterest->hide();
    l->addWidget(fraBillWiseWithInterest);
    return fraBillWiseLog;
}

// Reads the chosen account's statement and shows it. Account and period are taken from the widgets
// first, on this thread; the function handed to readOffThread works from the copied id and the
// period it is given, and touches no widget.
void frmLogBook::GetStatementLoad() {
    progressStarts();
    const qint64 accountId = chosenAccount();
    const LedgerPeriod period = chosenPeriod(kAllRowsBook, chkLastYear2);
    AccountStatement st = readOffThread<AccountStatement>(
        period, [accountId](Database& company, const LedgerPeriod& read) { return accountStatement(company, accountId, read); });
    // The boxes and the count below have to be written before st is moved into statement_, which
    // takes its lines away.
    txtTotalDr2->setText(money::text(st.totalDebit));
    txtTotalCr2->setText(money::text(st.totalCredit));
    txtTotalCash->setText(money::text(st.totalCash));
    txtBalance2->setText(balanceText(st.closing));
    // The opening line comes first and is not counted: an opening and 12 entries report 12.
    progressEnds(static_cast<qsizetype>(st.lines.size()) - 1);
    // The period is kept beside the result, so whatever is later taken from statement_ still
    // belongs together after the date boxes change.
    statement_ = std::make_shared<const std::pair<AccountStatement, LedgerPeriod>>(std::move(st), period);
    // The lines live inside the shared load, so its pointer is handed over along with them.
    lv2->setRowsOf(statement_, statement_->first.lines, statementCell);
}

// Lists the bills as they stand at the period's end: only read.to is passed on, and the start date
// plays no part. Unlike GetStatementLoad it stores no result in a member; the tree's items hold
// the texts.
void frmLogBook::GetLoadBillWise() {
    progressStarts();
    const qint64 accountId = chosenAccount();
    const std::vector<BillWiseLine> bills = readOffThread<std::vector<BillWiseLine>>(
        chosenPeriod(kAllRowsBook), [accountId](Database& company, const LedgerPeriod& read) { return billWiseLedger(company, accountId, read.to); });
    // Cleared only now, so the earlier bills stay listed until the new ones have been read.
    lv15->clear();
    QList<QTreeWidgetItem*> items;
    for (const BillWiseLine& b : bills) {
        // The cells follow the order of lv15's captions, with Remarks /Chlns left blank. days is
        // optional: no value gives an empty cell, while a value of 0 is shown as 0.
        auto* it = new QTreeWidgetItem({QString::number(b.refId), typedDate(b.date), b.type, b.billNo, QString::number(b.voucherId),
                                        QString(), money::text(b.amount), money::text(b.adjusted), money::text(b.pending), typedDate(b.dueDate),
                                        b.days ? QString::number(*b.days) : QString()});
        // The cells need sides of their own because alignHeadings copies those of the first row to
        // the headings.
        for (int c : {6, 7, 8}) it->setTextAlignment(c, kRight);
        it->setTextAlignment(4, Qt::AlignCenter);
        it->setTextAlignment(10, Qt::AlignCenter);
        items << it;
    }
    // Until here the items have no owner; the tree takes them over. Adding them together also
    // announces the rows in one go and not bill by bill.
    lv15->addTopLevelItems(items);
    progressEnds(items.size());
}

} // namespace vantrel
