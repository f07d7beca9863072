/*
 * Shows one account's book in six views over a shared account box and period, and prints what a
 * view last loaded. OK runs the load method of the checked view; the loads here settle the account
 * in chosenAccount and the dates in chosenPeriod, read through readOffThread, then fill the list
 * and totals. Results that can be printed are kept in members, and Print and the opening of a
 * voucher work from those, not from the boxes. chosen_ is the account last resolved, while
 * figuresOf_ is the account of the last load that succeeded, which the account box returns to when
 * a typed name cannot be used. The last-year box opens a second company file, and the ledger is
 * then read with it.
 */
#include "reports/frmLogBook.h"

#include "accounts/AccountScreens.h"
#include "accounts/VoucherEntry.h"
#include "accounts/VoucherLoaders.h"
#include "accounts/frmAccounts.h"
#include "clinic/PatientSearch.h"
#include "ipd/AdmittedPatientSearch.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/RowsList.h"
#include "common/GuardedAction.h"
#include "common/ImportWork.h"
#include "common/PeriodBoxes.h"
#include "common/Refused.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesWidgets.h"
#include "company/CompanyFiles.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "reports/OpeningWords.h"
#include "reports/frmLogBookParts.h"
#include "reports/frmLogBookPrints.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "users/DatePickers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace vantrel {

using logbook::boxRow;
using logbook::reportList;

namespace {

// any tells whether the ledger has lines. Without lines the total is a bare 0; with lines whose
// total happens to be zero it still goes through money::text.
QString totalText(double v, bool any) { return any ? money::text(v) : QStringLiteral("0"); }

// Gives the text of one cell straight from the stored line, so the ledger list needs no copy of
// the rows as text. The numbers follow the headings in newLedgerFrame; a column outside 0 to 7
// gives empty text.
QString ledgerCell(const LedgerLine& line, int column) {
    switch (column) {
    case 0: return typedDate(line.date);
    case 1: return ShortVoucherType(line.tranType.toString());
    case 2: return QString::number(line.voucherId);
    case 3: return line.name.toString();
    case 4: return line.remarks.toString();
    case 5: return ledgerSideText(line, true);
    case 6: return ledgerSideText(line, false);
    case 7: return balanceText(line.balance);
    default: return {};
    }
}

// A T-ledger row: the debit line on the left, the credit line on the right of the rule.
QString tLedgerCell(const TLedgerRow& r, int column) {
    // Answered before anything else, so the rule runs unbroken through step rows and through rows
    // with one side empty.
    if (column == 5) return QStringLiteral("|");
    // A step or words line stands on a row of its own, on neither side.
    if (r.step) {
        // Date and words stand in the left half whichever side the amount belongs to. Only the
        // amount is asked for per side, in column 4 for debit and column 10 for credit.
        switch (column) {
        case 0: return typedDate(r.step->date);
        case 2: return r.step->remarks.toString();
        case 4: return ledgerSideText(*r.step, true);
        case 10: return ledgerSideText(*r.step, false);
        default: return {};
        }
    }
    // One side can have more lines than the other, so either pointer may be null; its half of the
    // row is then blank.
    const LedgerLine* line = column < 5 ? r.debit : r.credit;
    if (!line) return {};
    // Both halves share one numbering: column 6 becomes 0 and column 10 becomes 4, so case 4
    // serves the amount of either side. Offset 3, the zero-width Remarks, falls to the default and
    // stays empty.
    switch (column < 5 ? column : column - 6) {
    case 0: return typedDate(line->date);
    case 1: return ShortVoucherType(line->tranType.toString());
    case 2: return line->narration.toString();
    case 4: return money::text(line->amount);
    default: return {};
    }
}

// The ledger's own failure box: the description and a line break, under an empty title.
const ErrorBoxStyle kLedgerFailureBox{ErrorBoxStyle::Text::DescriptionLine, QMessageBox::Information, QString()};

} // namespace

// The order of the steps counts. The strip makes the pickers and buttons, frames must exist before
// the pages that take it as parent, and the connections need lv1 from the ledger page. The
// accounts and the start dates are read last, under guards of their own. Selecting the Ledger view
// at the end shows its page but loads nothing; figures come with OK or openLedger.
frmLogBook::frmLogBook(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmLogBook"));
    setWindowTitle(QStringLiteral("LOG BOOK"));
    // The window and its frames stand on the books' light colour.
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, QColor(237, 243, 243));
    setPalette(back);
    lblHeader = headerLabel(this, QStringLiteral("LOG BOOK"));

    QHBoxLayout* strip = buildAccountStrip();
    QVBoxLayout* column = buildViewButtons();
    frames = new QStackedWidget(this);
    QWidget* fraLedger = newLedgerFrame();
    QWidget* fraTLedger = newTLedgerFrame();
    QWidget* fraHandyLedger = newHandyLedgerFrame();
    QWidget* fraInterest = newInterestFrame();
    // Maps a view's button id to its page. setView looks pages up here, so a button whose id is
    // not in the map leaves the current page in place.
    viewFrames_ = {{Ledger, fraLedger}, {Statement, newStatementFrame()}, {TLedger, fraTLedger},
                   {Handy, fraHandyLedger}, {BillWise, newBillWiseFrame()}, {InterestView, fraInterest}};
    for (const auto& [view, frame] : viewFrames_) frames->addWidget(frame);
    addUnusedFrames();
    // Each view's list is named by its view.
    for (const auto& [list, spoken] : {std::pair{"lv1", "Ledger List"}, std::pair{"lv2", "Statement List"}, std::pair{"lvTLedger", "T-Ledger List"},
                                       std::pair{"lv3", "Handy Ledger List"}, std::pair{"lv15", "Bill Wise Log List"},
                                       std::pair{"lvInterest", "Interest List"}})
        if (auto* w = findChild<QWidget*>(QLatin1String(list))) w->setAccessibleName(QLatin1String(spoken));

    auto* body = new QHBoxLayout;
    auto* Frame3 = new QWidget(this);  // the column of view buttons
    Frame3->setObjectName(QStringLiteral("Frame3"));
    Frame3->setLayout(column);
    column->setContentsMargins(0, 0, 0, 0);
    body->addWidget(Frame3);
    body->addWidget(frames, 1);
    auto* outer = new QVBoxLayout(this);
    // The header strip: the heading over the account, the period and the buttons.
    auto* fraDisplayLedgerInformation = new QWidget(this);
    fraDisplayLedgerInformation->setObjectName(QStringLiteral("fraDisplayLedgerInformation"));
    auto* head = new QVBoxLayout(fraDisplayLedgerInformation);
    head->setContentsMargins(0, 0, 0, 0);
    head->addWidget(lblHeader);
    head->addLayout(strip);
    outer->addWidget(fraDisplayLedgerInformation);
    outer->addLayout(body, 1);
    resize(1100, 620);

    // idClicked comes from the user's clicks alone. The setChecked call inside setView does not
    // raise it, so setView is not entered a second time.
    connect(views, &QButtonGroup::idClicked, this, &frmLogBook::setView);
    connect(cmdOK, &FaceButton::clicked, this, &frmLogBook::cmdOK_Click);
    connect(cmdPrint, &FaceButton::clicked, this, &frmLogBook::cmdPrint_Click);
    connect(cmdclose, &FaceButton::clicked, this, &QWidget::close);
    // Enter or a double-click on the ledger opens its row's voucher (Enter: the key handler).
    lv1->setOpener([this](int row) { openVoucher(row); }, RowsList::WhenNone::SayNoRow, RowsList::OpensOn::DoubleClick);

    LoadAllAccount();
    runGuarded([&] {
        // The Options row with the highest rowid decides. A missing or null value converts to 0
        // and leaves endDay_ false; GetIntersetLoad passes the flag on with the interest terms.
        endDay_ = CompanyDb.scalar(QStringLiteral("SELECT ON19 FROM Options ORDER BY rowid DESC LIMIT 1")).toDouble() == 1;
    });
    runGuarded([&] {
        datepickaa(CompanyDb, {dtpFromDate, dtpToDate});
        // Both dates start at their pickers' lower bounds. If there is no latest voucher day, To
        // stays there too; otherwise it is moved to that day.
        dtpFromDate->setDate(dtpFromDate->minimumDate());
        dtpToDate->setDate(dtpToDate->minimumDate());
        const QDate last = latestVoucherDay(CompanyDb);
        if (last.isValid()) setPickerDate(dtpToDate, last);
    });
    // Follows the guarded block, so the boxes show the pickers' dates even if reading the start
    // dates failed.
    period_.showDates();
    setView(Ledger);
    buildKeys();
}

// The account box and its search, the period and the buttons, in one strip over the views.
QHBoxLayout* frmLogBook::buildAccountStrip() {
    cboAccountName = new QComboBox(this);
    cboAccountName->setObjectName(QStringLiteral("cboAccountName"));
    cboAccountName->setEditable(true);
    // Enter on a typed name must not add an entry: the entries carry account keys, and typed text
    // has none.
    cboAccountName->setInsertPolicy(QComboBox::NoInsert);
    cboAccountName->setCompleter(nullptr);  // a typed name stays as typed
    cboAccountName->setMinimumWidth(260);
    // Each date box lies over its picker: only the picker's drop-down button shows beside it.
    period_ = periodBoxes(this, {.face = PeriodFace::HiddenPickers});
    txtFromDate = period_.txtFromDate;
    txtToDate = period_.txtToDate;
    dtpFromDate = period_.dtpFromDate;
    dtpToDate = period_.dtpToDate;
    for (QLineEdit* b : {txtFromDate, txtToDate}) b->setMaximumWidth(100);
    cmdOK = newScreenButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdPrint = newScreenButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdclose = newPictureButton(ButtonPicture::Close, QStringLiteral("Close"), this);
    cmdclose->setObjectName(QStringLiteral("cmdclose"));
    ProgressBar1 = logbook::loadProgressBar(this);
    cmdSearch = newPictureButton(ButtonPicture::Search, QStringLiteral("Patient Search"), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    fraSearch = accountBookPatientSearch(CompanyDb, this);
    connect(cmdSearch, &FaceButton::clicked, fraSearch, &PatientSearchPanel::toggle);
    connect(fraSearch, &PatientSearchPanel::picked, this, [this](qint64 accountId) {
        // The name as stored, even when the list does not hold it; no account keeps the panel open.
        QVariant name;
        // name stays invalid both when no account has this id and when the read fails, so the
        // return below covers the two cases.
        runGuarded([&] { name = CompanyDb.scalar(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {accountId}); });
        if (!name.isValid()) return;
        showAccount(accountId, name.toString());
        fraSearch->hide();
        cboAccountName->setFocus();
    });
    // Typed dates take the window's own years once a last-year box was used; while a box takes the
    // previous year in, the To box keeps a typed year that its picker can hold.
    const auto windowYears = [this](TypedDateContext& c) {
        // Both years are empty until lastYearClicked sets them, and an empty one leaves the
        // context's own year untouched.
        if (!startYear_.isEmpty()) c.startYear = startYear_.toInt();
        if (!endYear_.isEmpty()) c.endYear = endYear_.toInt();
    };
    // The two hooks read startYear_, endYear_ and previousYear_ when they run, not now, so ticking
    // a last-year box changes how typed dates are taken without connecting anything again. Only
    // the To hook sets keepTypedYear.
    typedPeriod(period_, cmdOK,
                {.fromVariant = [windowYears](TypedDateRules&, TypedDateContext& c) { windowYears(c); },
                 .toVariant = [this, windowYears](TypedDateRules& rules, TypedDateContext& c) {
                     windowYears(c);
                     rules.keepTypedYear = previousYear_ != nullptr;
                 }});

    auto* strip = new QHBoxLayout;
    strip->addWidget(namedLabel(this, QString(), QStringLiteral("Account Name")));
    strip->addWidget(cboAccountName, 1);
    strip->addWidget(cmdSearch);
    strip->addWidget(namedLabel(this, QString(), QStringLiteral("From")));
    strip->addWidget(boxWithDropButton(txtFromDate, period_.fromButton));
    strip->addWidget(namedLabel(this, QString(), QStringLiteral("To")));
    strip->addWidget(boxWithDropButton(txtToDate, period_.toButton));
    strip->addWidget(cmdOK);
    strip->addWidget(cmdPrint);
    strip->addWidget(cmdclose);
    strip->addWidget(ProgressBar1);
    return strip;
}

// The view buttons, top to bottom.
QVBoxLayout* frmLogBook::buildViewButtons() {
    // View buttons: one down at a time; the ones without a view of their own change nothing.
    auto* column = new QVBoxLayout;
    views = new QButtonGroup(this);
    const std::pair<const char*, const char*> buttons[] = {
        {"cmdLedger", "&Ledger"},           {"cmdStatement", "Statement"},
        {"cmdTLedger", "T-Ledger"},         {"cmdHandyLedger", "Handy Ledger"},
        {"cmdBillWiseLog", "Bill Wise Log"}, {"cmdDailyBalance", "Daily Balance"},
        {"cmdMonthlySummary", "Monthly Summary"}, {"cmdInterest", "Interest"},
        {"cmdNutshell", "&Nutshell"}};
    // Ids count up from 0 in the order of the table, and setView, cmdOK_Click and cmdPrint_Click
    // compare them with the view constants. T-Ledger stands third and gets id 2, so moving a
    // button here means changing its constant as well.
    int id = 0;
    for (const auto& [name, caption] : buttons) {
        auto* b = new QRadioButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        views->addButton(b, id++);
        column->addWidget(b);
    }
    column->addStretch();
    views->button(Ledger)->setChecked(true);
    return column;
}

// Builds the ledger page and, with it, the list and boxes that loadLedger fills. The total boxes
// go to boxRow by address, which is how their members come to be set.
QWidget* frmLogBook::newLedgerFrame() {
    auto* fraLedger = new QWidget(frames);
    fraLedger->setObjectName(QStringLiteral("fraLedger"));
    auto* l1 = new QVBoxLayout(fraLedger);
    // The order of the headings is what ledgerCell counts by. Voucher ID has zero width, and
    // openVoucher takes the number from the stored line, not from this cell.
    lv1 = logbook::reportRows(fraLedger, QStringLiteral("lv1"),
                     {QStringLiteral("Date"), QStringLiteral("Type"), QStringLiteral("Voucher ID"), QStringLiteral("Name"),
                      QStringLiteral("Remarks"), QStringLiteral("Debit"), QStringLiteral("Credit"), QStringLiteral("Balance")},
                     {80, 67, 0, 160, 193, 87, 87, 113}, {{2, Qt::AlignHCenter}, {5, Qt::AlignRight}, {6, Qt::AlignRight}, {7, Qt::AlignRight}});
    l1->addWidget(lv1, 1);
    lblNarration = namedLabel(fraLedger, QStringLiteral("lblNarration"), QString());
    l1->addWidget(lblNarration);
    boxRow(l1, fraLedger, {{&txtOpBal, {"txtOpBal", "Opening Balance"}}, {&txtTotalDr, {"txtTotalDr", "Total Dr."}},
                           {&txtTotalCr, {"txtTotalCr", "Total Cr."}}, {&txtBalance, {"txtBalance", "Balance"}}});
    // Column 4 is Remarks, shown here in full below the list. A row below 0 means that no row is
    // current, and the label is emptied.
    connect(lv1, &RowsList::currentRowChanged, this, [this](int row) { lblNarration->setText(row < 0 ? QString() : lv1->text(row, 4)); });
    // This is the box loadLedger passes to chosenPeriod. Its kind makes a tick lower the bounds of
    // both pickers, not of From alone.
    chkLastYear = newLastYearBox(fraLedger, QStringLiteral("chkLastYear"), LastYearBox::ReachesBothPickers);
    l1->addWidget(chkLastYear);
    return fraLedger;
}

QWidget* frmLogBook::newTLedgerFrame() {
    auto* fraTLedger = new QWidget(frames);
    fraTLedger->setObjectName(QStringLiteral("fraTLedger"));
    auto* l2 = new QVBoxLayout(fraTLedger);
    // Columns 0 to 4 are the debit half, 5 the rule and 6 to 10 the credit half. tLedgerCell
    // depends on this split, so a column added to one half shifts the numbers it uses.
    lvTLedger = logbook::reportRows(fraTLedger, QStringLiteral("lvTLedger"),
                           {QStringLiteral("Date"), QStringLiteral("Type"), QStringLiteral("Particulars"), QStringLiteral("Remarks"),
                            QStringLiteral("Dr. Amt."), QStringLiteral("|"), QStringLiteral("Date"), QStringLiteral("Type"),
                            QStringLiteral("Particulars"), QStringLiteral("Remarks"), QStringLiteral("Cr. Amt.")},
                           {1200 / 15, 1000 / 15, 2000 / 15, 0, 1550 / 15, 300 / 15, 1200 / 15, 1000 / 15, 2000 / 15, 0, 1550 / 15},
                           {{4, Qt::AlignRight}, {5, Qt::AlignHCenter}, {10, Qt::AlignRight}});
    l2->addWidget(lvTLedger, 1);
    boxRow(l2, fraTLedger, {{&txtOpBalTL, {"txtOpBalTL", "Opening Balance"}}, {&txtTotalDrTL, {"txtTotalDrTL", "Total Dr."}},
                            {&txtTotalCrTL, {"txtTotalCrTL", "Total Cr."}}, {&txtBalanceTL, {"txtBalanceTL", "Balance"}}});
    // An inert box gets no click handler, and GetLoadTLedger passes no box to chosenPeriod, so the
    // T-ledger is read without the previous year's file.
    chkLastYear3 = newLastYearBox(fraTLedger, QStringLiteral("chkLastYear3"), LastYearBox::Inert);
    l2->addWidget(chkLastYear3);
    return fraTLedger;
}

QWidget* frmLogBook::newHandyLedgerFrame() {
    auto* fraHandyLedger = new QWidget(frames);
    fraHandyLedger->setObjectName(QStringLiteral("fraHandyLedger"));
    auto* l3 = new QVBoxLayout(fraHandyLedger);
    // Unlike the ledger and T-ledger lists, which read from shared rows, this one holds an item
    // per line and is cleared and refilled by GetHandyLedger.
    lv3 = reportList(fraHandyLedger, QStringLiteral("lv3"),
                     {QStringLiteral("Date"), QStringLiteral("Type"), QStringLiteral("Debit"), QStringLiteral("Credit"),
                      QStringLiteral("Balance")},
                     {120, 167, 167, 167, 167}, {{2, Qt::AlignRight}, {3, Qt::AlignRight}, {4, Qt::AlignRight}});
    l3->addWidget(lv3, 1);
    boxRow(l3, fraHandyLedger, {{&txtOpBal3, {"txtOpBal3", "Opening Balance"}}, {&txtTotalDr3, {"txtTotalDr3", "Total Dr."}},
                                {&txtTotalCr3, {"txtTotalCr3", "Total Cr."}}, {&txtBalance3, {"txtBalance3", "Balance"}}});
    return fraHandyLedger;
}

// The interest terms over the list, its totals and its options under it.
QWidget* frmLogBook::newInterestFrame() {
    auto* fraInterest = new QWidget(frames);
    fraInterest->setObjectName(QStringLiteral("fraInterest"));
    auto* l4 = new QVBoxLayout(fraInterest);
    auto* terms = new QHBoxLayout;
    // Adds a caption and its box to the terms row and stores the box through the address given, so
    // the member is set in the same step.
    auto termBox = [&](QLineEdit** box, const char* name, const char* caption) {
        terms->addWidget(namedLabel(fraInterest, QString(), QString::fromUtf8(caption)));
        *box = namedBox(fraInterest, QString::fromLatin1(name));
        terms->addWidget(*box);
    };
    termBox(&txtInterestRate, "txtInterestRate", "Dr. Int.% (p.a.)");
    termBox(&txtInterestRate1, "txtInterestRate1", "Cr. Int % (p.a.)");
    terms->addWidget(namedLabel(fraInterest, QString(), QStringLiteral("Year Days")));
    cboYearDays = new QComboBox(fraInterest);
    cboYearDays->setObjectName(QStringLiteral("cboYearDays"));
    cboYearDays->addItems({QStringLiteral("365"), QStringLiteral("360")});
    terms->addWidget(cboYearDays);
    termBox(&txtGraceDays, "txtGraceDays", "Grace Days (Dr.)");
    termBox(&txtGraceDays1, "txtGraceDays1", "Grace Days (Cr.)");
    l4->addLayout(terms);
    lvInterest = reportList(fraInterest, QStringLiteral("lvInterest"),
                            {QStringLiteral("Date"), QStringLiteral("Type"), QStringLiteral("Voucher ID"), QStringLiteral("Name"),
                             QStringLiteral("Debit"), QStringLiteral("Credit"), QStringLiteral("Days"), QStringLiteral("Dr. Int."),
                             QStringLiteral("Cr. Int.")},
                            {100, 93, 0, 200, 93, 93, 53, 80, 80},
                            {{2, Qt::AlignHCenter}, {4, Qt::AlignRight}, {5, Qt::AlignRight}, {6, Qt::AlignRight}, {7, Qt::AlignRight}, {8, Qt::AlignRight}});
    l4->addWidget(lvInterest, 1);
    auto* totals = new QHBoxLayout;
    // Each entry holds a member's address, its object name and its caption. The loop sets the
    // members that GetIntersetLoad later writes to.
    for (const auto& [box, name, caption] :
         {std::tuple{&txtTotalDrInt, "txtTotalDrInt", "Total Dr."}, std::tuple{&txtTotalCrInt, "txtTotalCrInt", "Total Cr."},
          std::tuple{&txtIntDr, "txtIntDr", "Int. Dr."}, std::tuple{&txtIntCr, "txtIntCr", "Int. Cr."},
          std::tuple{&txtNetInterest, "txtNetInterest", "Net Interest"}}) {
        totals->addWidget(namedLabel(fraInterest, QString(), QString::fromUtf8(caption)));
        *box = logbook::totalBox(fraInterest, QString::fromLatin1(name));
        totals->addWidget(*box);
    }
    l4->addLayout(totals);
    // Laid out as the frame has them: every row is ticked and charged, negative days included.
    auto* options = new QHBoxLayout;
    for (const auto& [name, caption] : {std::pair{"chkAllow", "Allow (-) Days"}, std::pair{"chkSelectAll", "Select &All"}}) {
        auto* c = new QCheckBox(QString::fromUtf8(caption), fraInterest);
        c->setObjectName(QString::fromLatin1(name));
        c->setChecked(true);
        options->addWidget(c);
    }
    options->addWidget(namedLabel(fraInterest, QStringLiteral("lblPostInterest"), QStringLiteral("Post Interest Journal Entry")));
    options->addStretch();
    chkLastYearInterest = newLastYearBox(fraInterest, QStringLiteral("chkLastYearInterest"), LastYearBox::Inert);
    // Comes after newLastYearBox has set the visibility, so the box stays hidden even when the
    // session has a previous year's folder.
    chkLastYearInterest->hide();
    options->addWidget(chkLastYearInterest);
    l4->addLayout(options);
    return fraInterest;
}

// Makes the frames with their named lists as children of the stack but not as pages of it. They
// have no entry in viewFrames_ either, so setView cannot bring them up.
void frmLogBook::addUnusedFrames() {
    const struct {
        const char* frame;
        const char* caption;
        std::vector<const char*> lists;
    } unused[] = {{"fraDailyBalance", "", {"lv5"}},
                  {"fraMonthlySummary", "", {"lv6"}},
                  {"fraNutshell", "Sales Overview", {"lv8", "lv9", "lv10", "lv11", "lv12", "lv13", "lv14"}}};
    for (const auto& u : unused) {
        auto* frame = new QGroupBox(QString::fromUtf8(u.caption), frames);
        frame->setObjectName(QString::fromLatin1(u.frame));
        frame->setFlat(!*u.caption);
        auto* l = new QVBoxLayout(frame);
        for (const char* name : u.lists) {
            auto* list = new QTreeWidget(frame);
            list->setObjectName(QString::fromLatin1(name));
            list->setRootIsDecorated(false);
            // The report lists of these frames get the window's stripes as the others do.
            if (QStringList{QStringLiteral("lv5"), QStringLiteral("lv6"), QStringLiteral("lv8")}.contains(list->objectName()))
                SetListViewStripes(list, 16777215, kListStripeColour);
            l->addWidget(list);
        }
        frame->hide();  // never shown, and out of the views' layout so that its lists take no room
    }
}

// F1 in the account box opens the account master with that account (the last of a name several
// accounts share; a name no account has opens nothing); F3 opens the patient search; Enter moves on through the account and interest boxes;
// Esc hides the search, else closes.
void frmLogBook::buildKeys() {
    // Keys are tested in a fixed order: F1 in the account box, F3 from anywhere, Enter on the
    // ledger list, then Enter along the chain of boxes. A branch that acts returns true; what none
    // of them takes returns false.
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) {
        const int key = e->key();
        // The account box is editable, so the key may arrive at its inner line edit instead of the
        // combo box itself; both count as the account box.
        const bool inAccount = target == cboAccountName || target == cboAccountName->lineEdit();
        if (key == Qt::Key_F1 && inAccount) {
            // The master has no refresh for this tag; it takes the place of an earlier opener's.
            editAccountNamed(this, cboAccountName->currentText(), QStringLiteral("LOGBOOK"));
            return true;
        }
        if (key == Qt::Key_F3) {
            fraSearch->open();
            return true;
        }
        // Return and the keypad's Enter are treated alike. With Ctrl held neither is taken here.
        if ((key != Qt::Key_Return && key != Qt::Key_Enter) || (e->modifiers() & Qt::ControlModifier)) return false;
        // Settled before the chain below, where Enter would move the focus instead. The key may
        // arrive at the list or at its viewport, so both are tested.
        if (target == lv1 || target == lv1->viewport()) {
            lv1->openCurrent();
            return true;
        }
        // Each pair names a box and the one Enter goes to next: txtInterestRate leads to
        // txtInterestRate1, and txtGraceDays1, the last, to cmdOK. The date boxes are not in the
        // chain, so Enter in them returns false.
        const std::pair<QObject*, QWidget*> order[] = {{cboAccountName, txtFromDate},     {txtInterestRate, txtInterestRate1},
                                                       {txtInterestRate1, cboYearDays},   {cboYearDays, txtGraceDays},
                                                       {txtGraceDays, txtGraceDays1},     {txtGraceDays1, cmdOK}};
        for (const auto& [at, next] : order) {
            if (target == at || (inAccount && at == cboAccountName)) {
                next->setFocus();
                return true;
            }
        }
        return false;
    });
    keys->setEscape([this] {
        if (fraSearch->isVisible()) fraSearch->hide();
        else close();
    });
    dropListOnFocus(cboAccountName);
}

// If the read fails, accounts stays empty and the box is filled with no entries. The id as second
// sort key gives accounts of the same name a fixed order, and each entry carries its id, which
// keeps them apart.
void frmLogBook::LoadAllAccount() {
    std::vector<AccountRef> accounts;
    runGuarded([&] {
        accounts = accountRows(CompanyDb, QStringLiteral("SELECT AccountID, AccountName FROM Account ORDER BY AccountName COLLATE NOCASE, AccountID"));
    });
    fillList(cboAccountName, keyedRows(accounts));
}

// Puts the account in the box with its id and name together, so that chosenAccount finds a picked
// entry and need not go by a name that several accounts may share.
void frmLogBook::showAccount(qint64 accountId, const QString& name) {
    // The list read again holds the account under its key: the ledger is read by its id.
    LoadAllAccount();
    showPick(cboAccountName, {accountId, name});
}

// Takes a button id from a click or from the constructor. The Handy view is loaded as soon as it
// is shown; the others keep what they last showed until OK.
void frmLogBook::setView(int view) {
    if (auto* b = views->button(view)) b->setChecked(true);
    const auto frame = viewFrames_.find(view);
    if (frame == viewFrames_.end()) return;  // a button without a view: the frame shown stays
    frames->setCurrentWidget(frame->second);
    // figuresOf_ moves only if the load went through; after a failure it still names the account
    // of the last good load.
    if (view == Handy && runGuarded([&] { GetHandyLedger(); })) figuresOf_ = chosen_;
}

// Returns the account to load and records it in chosen_, or throws; it never returns without an
// account. If account 12's figures are on screen and a name that matches nothing is typed, the box
// goes back to account 12 before the exception leaves, and chosen_ keeps its former value. Callers
// must therefore run under a guard.
qint64 frmLogBook::chosenAccount() {
    // The entry picked from the list is its account, by its key (an older file's twins each their
    // own); only a name typed is looked up by name.
    if (const RowPick pick = shownPick(cboAccountName); pick.picked()) {
        chosen_ = pick;
        return pick.id;
    }
    const QString name = cboAccountName->currentText();
    const auto backToTheFigures = [this] {
        // Before the first good load there is nothing to return to, and the typed name stays in
        // the box.
        if (figuresOf_.picked()) showPick(cboAccountName, figuresOf_);
    };
    std::optional<qint64> id;
    try {
        id = accountIdByName(CompanyDb, name);
    } catch (const Refused&) {
        backToTheFigures();
        // Passes the same exception on, so the caller's guard reports the refusal in its own
        // words. Catching it here serves only to put the box back first.
        throw;
    }
    if (!id) {
        backToTheFigures();
        throw LedgerError(unknownAccountText(name));
    }
    // Set before the ledger is read, so a read that fails afterwards leaves chosen_ ahead of the
    // figures. That is why figuresOf_ is kept apart and copied from it only after success.
    chosen_ = {*id, name};
    return *id;
}

// The previous year takes part only if the caller names a box, the box is ticked and a previous
// file is open. A tick whose file could not be opened therefore gives the plain period. When it
// does take part, the start of the open year goes along with it.
LedgerPeriod frmLogBook::chosenPeriod(Book book, const QCheckBox* lastYearBox) const {
    if (lastYearBox && lastYearBox->isChecked() && previousYear_)
        return {dtpFromDate->date(), dtpToDate->date(), book, previousYear_.get(), openYearStart_};
    return {dtpFromDate->date(), dtpToDate->date(), book};
}

// The window's own year once lastYearClicked has set it, until then the session's; endYear works
// the same way.
QString frmLogBook::startYear() const { return startYear_.isEmpty() ? Session.FYStartYear : startYear_; }
QString frmLogBook::endYear() const { return endYear_.isEmpty() ? Session.FYEndYear : endYear_; }

// Pairs with progressEnds, which a load calls only after its read has succeeded.
void frmLogBook::progressStarts() {
    ProgressBar1->setValue(0);
    ProgressBar1->show();
}

// The row count becomes both maximum and value, so 120 rows leave the bar full at 120 before it
// hides. The count is capped because the bar takes an int. Zero rows skip this, as a maximum of 0
// would turn the bar into Qt's busy indicator.
void frmLogBook::progressEnds(qsizetype rows) {
    if (rows > 0) {
        ProgressBar1->setMaximum(static_cast<int>(std::min<qsizetype>(rows, std::numeric_limits<int>::max())));
        ProgressBar1->setValue(ProgressBar1->maximum());
    }
    ProgressBar1->hide();
}

// The box shows only if the session has a previous year's folder. It is tied to clicked, so only a
// user's click opens or drops the previous year's file; setting the tick from code would not.
QCheckBox* frmLogBook::newLastYearBox(QWidget* frame, const QString& name, LastYearBox kind) {
    auto* box = new QCheckBox(QStringLiteral("Pick Entries from Last year also"), frame);
    box->setObjectName(name);
    box->setVisible(!Session.PreviousYearFolder.isEmpty());
    if (kind != LastYearBox::Inert)
        connect(box, &QCheckBox::clicked, this,
                [this, box, kind] { lastYearClicked(box, kind == LastYearBox::ReachesBothPickers); });
    return box;
}

// Opens the previous year's file and widens the pickers, or drops it and sets them back.
// previousYear_ belongs to the window and not to the box clicked, so the latest click decides for
// chosenPeriod and for typed dates alike.
void frmLogBook::lastYearClicked(const QCheckBox* box, bool movesToPicker) {
    if (!box->isChecked()) {
        // Dropped before the pickers are reset, so that even if the reset fails the next ledger is
        // read from the open file alone.
        previousYear_.reset();
        runGuarded([&] { datepickaa(CompanyDb, {dtpFromDate, dtpToDate}); });
        // Taken from the dates the pickers hold after datepickaa has run; read earlier, they could
        // still be last year's.
        endYear_ = dtpToDate->date().toString(QStringLiteral("yyyy"));
        startYear_ = dtpFromDate->date().toString(QStringLiteral("yyyy"));
        return;
    }
    // A file that cannot be opened or read shows the error box and leaves the dates on the open year.
    runGuarded([&] {
        // Held in a local until the reads have succeeded. An exception or an invalid start date
        // then closes this file again and leaves previousYear_ as it was.
        auto previous = std::make_unique<Database>(openCompanyFolder(Session.PreviousYearFolder));
        const QDate start = fromIsoDate(previous->scalar(QStringLiteral("SELECT StartDate FROM FinancialYear LIMIT 1")).toString());
        if (!start.isValid()) return;
        openYearStart_ = fromIsoDate(CompanyDb.scalar(QStringLiteral("SELECT StartDate FROM FinancialYear LIMIT 1")).toString());
        // Lowering the bound makes earlier dates selectable without moving the date shown. If last
        // year began on 1 April 2023, From can go back to that day and startYear_ becomes "2023";
        // To goes back as far only with movesToPicker.
        dtpFromDate->setMinimumDate(start);
        if (movesToPicker) dtpToDate->setMinimumDate(start);
        startYear_ = start.toString(QStringLiteral("yyyy"));
        previousYear_ = std::move(previous);
    });
}

// The ledger takes its own path because GetLedgerLoad has its own failure box and updates
// figuresOf_ itself. The other loads throw to the guard here, and figuresOf_ follows only if none
// did. Interest failures use the box without an icon.
void frmLogBook::cmdOK_Click() {
    if (views->checkedId() == Ledger) return GetLedgerLoad();
    const bool read = runGuarded([&] {
        switch (views->checkedId()) {
        case Statement: GetStatementLoad(); break;
        case TLedger: GetLoadTLedger(); break;
        case Handy: GetHandyLedger(); break;
        case BillWise: GetLoadBillWise(); break;
        case InterestView: GetIntersetLoad(); break;
        default: break;
        }
    }, views->checkedId() == InterestView ? errorBoxWithoutIcon() : ErrorBoxStyle{});
    if (read) figuresOf_ = chosen_;
}

// The account and dates come as dynamic properties set on the window before this call. One that
// was not set reads as 0 or as an invalid date.
void frmLogBook::loadFromDrillDown() {
    openLedger(property("AccountID").toLongLong(), property("FromDate").toDate(), property("ToDate").toDate());
}

// The account is looked up before anything on screen changes, so an unknown id throws with the box
// and dates untouched. Account and dates must then be in place before GetLedgerLoad, which reads
// them back from the controls.
void frmLogBook::openLedger(qint64 accountId, const QDate& from, const QDate& to) {
    runGuarded([&] {
        const QVariant name = CompanyDb.scalar(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = ?"), {accountId});
        if (!name.isValid() || name.isNull()) throw missingAccount(accountId);
        showAccount(accountId, name.toString());
        // A date outside the pickers' bounds keeps the picker's own.
        setPickerDate(dtpFromDate, from);
        setPickerDate(dtpToDate, to);
        GetLedgerLoad();
    });
}

// Reports a failed load itself, so callers get no exception from it, and moves figuresOf_ only
// after a complete one.
void frmLogBook::GetLedgerLoad() {
    if (runGuarded(this, [&] { loadLedger(); }, kLedgerFailureBox)) figuresOf_ = chosen_;
}

// All reading comes before the first box is written. If the account is unknown or a read fails,
// the exception leaves the old list, totals and ledger_ together, so Print still matches the
// screen.
void frmLogBook::loadLedger() {
    progressStarts();
    const qint64 accountId = chosenAccount();
    LedgerPeriod period = chosenPeriod(kLedgerBook, chkLastYear);  // keeps the previous year's file when ticked
    // Only this view sets kinds; the T-ledger, handy and interest loads leave the period's own
    // default.
    period.kinds = kLedgerKinds;
    // The work captures just the account id and gets its file and period as arguments, so it
    // touches no control or member of the window while it runs.
    AccountLedger l = readOffThread<AccountLedger>(
        period, [accountId](Database& company, const LedgerPeriod& read) { return accountLedger(company, accountId, read); });
    // Without last year's entries the opening is this year's alone: a word where last year disagrees.
    if (!period.previousYear)
        if (const QString words = openingWordsLine(CompanyDb, {accountId}); !words.isEmpty()) sayOfTheOpening(l, period.from, words);
    // The boxes and the line count are taken from l while it is whole, before it is moved into
    // ledger_ below. Any words about the opening were added to l before this point.
    txtOpBal->setText(balanceText(l.opening));
    txtBalance->setText(balanceText(l.closing));
    txtTotalDr->setText(totalText(l.totalDebit, !l.lines.empty()));
    txtTotalCr->setText(totalText(l.totalCredit, !l.lines.empty()));
    progressEnds(static_cast<qsizetype>(l.lines.size()));
    // A new shared pair replaces the old one instead of changing it, since the list may still be
    // reading the old lines. The period is stored beside the ledger for the print.
    ledger_ = std::make_shared<const std::pair<AccountLedger, LedgerPeriod>>(std::move(l), period);
    // ledger_ goes along as the owner of the lines, which the list refers to without copying them.
    lv1->setRowsOf(ledger_, ledger_->first.lines, ledgerCell);
}

// Works as loadLedger does, but gives chosenPeriod no box, so the previous year stays out, and
// pairs the lines into two-sided rows at the end. Exceptions go to the guard in cmdOK_Click.
void frmLogBook::GetLoadTLedger() {
    progressStarts();
    const qint64 accountId = chosenAccount();
    const LedgerPeriod period = chosenPeriod(kAllRowsBook);
    AccountLedger l = readOffThread<AccountLedger>(
        period, [accountId](Database& company, const LedgerPeriod& read) { return accountLedger(company, accountId, read); });
    txtOpBalTL->setText(openingBalanceText(l.opening));
    txtTotalDrTL->setText(totalText(l.totalDebit, !l.lines.empty()));
    txtTotalCrTL->setText(totalText(l.totalCredit, !l.lines.empty()));
    txtBalanceTL->setText(balanceText(l.closing));
    progressEnds(static_cast<qsizetype>(l.lines.size()));
    // The rows point into the ledger they pair up, which they keep.
    struct Paired {
        std::shared_ptr<const std::pair<AccountLedger, LedgerPeriod>> book;
        std::vector<TLedgerRow> rows;
    };
    // The ledger must be in its final place before tLedgerRows runs: the rows point to its lines,
    // and pointers taken from l would not follow the move.
    tLedger_ = std::make_shared<const std::pair<AccountLedger, LedgerPeriod>>(std::move(l), period);
    // Holds the ledger as well as the rows, so the pointers stay good for as long as the list
    // keeps them, even after a later load has replaced tLedger_.
    auto paired = std::make_shared<const Paired>(Paired{tLedger_, tLedgerRows(tLedger_->first)});
    lvTLedger->setRowsOf(paired, paired->rows, tLedgerCell);
}

// Shows the account through dayWiseLedger, where the other loads here use accountLedger. It throws
// to its callers, setView and cmdOK_Click, which both guard it. Nothing is kept for printing, and
// cmdPrint_Click leaves this view out.
void frmLogBook::GetHandyLedger() {
    progressStarts();
    const qint64 accountId = chosenAccount();
    const AccountLedger l = readOffThread<AccountLedger>(
        chosenPeriod(kAllRowsBook), [accountId](Database& company, const LedgerPeriod& read) { return dayWiseLedger(company, accountId, read); });
    // Cleared only once the read has returned, so a failed load keeps the former rows.
    lv3->clear();
    QList<QTreeWidgetItem*> items;
    for (const LedgerLine& line : l.lines) {
        auto* it = new QTreeWidgetItem({typedDate(line.date), line.tranType.toString(), line.isDebit ? money::text(line.amount) : QString(),
                                        line.isDebit ? QString() : money::text(line.amount), balanceText(line.balance)});
        for (int c : {2, 3, 4}) it->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        items << it;
    }
    lv3->addTopLevelItems(items);
    txtOpBal3->setText(openingBalanceText(l.opening));
    txtTotalDr3->setText(totalText(l.totalDebit, !l.lines.empty()));
    txtTotalCr3->setText(totalText(l.totalCredit, !l.lines.empty()));
    txtBalance3->setText(balanceText(l.closing));
    progressEnds(static_cast<qsizetype>(l.lines.size()));
}

// The terms are read from the boxes before the work starts, because Qt's controls may be used only
// on the main thread. Ledger and interest are then worked out in one piece of work, so the sheet
// is computed from the very ledger kept beside it.
void frmLogBook::GetIntersetLoad() {
    progressStarts();
    const qint64 accountId = chosenAccount();
    const LedgerPeriod period = chosenPeriod(kAllRowsBook);
    InterestTerms terms = interestTermsFromText(txtInterestRate->text(), txtInterestRate1->text(), cboYearDays->currentText(),
                                                txtGraceDays->text(), txtGraceDays1->text(), endDay_);
    // The view charges its rates per 30 days, whatever Year Days shows.
    terms.rateDays = kInterestViewRateDays;
    auto [l, sheet] = readOffThread<std::pair<AccountLedger, InterestSheet>>(
        period, [accountId, terms](Database& company, const LedgerPeriod& read) {
            AccountLedger ledger = accountLedger(company, accountId, read);
            InterestSheet sheet = interestSheet(ledger, read.from, read.to, terms);
            return std::pair{std::move(ledger), std::move(sheet)};
        });
    lvInterest->clear();
    QList<QTreeWidgetItem*> items;
    for (const InterestLine& line : sheet.lines) {
        // The opening's amount in "##0.00#", the postings' in "0.00".
        const QString amt = line.opening ? upToThreeDecimals(line.amount) : money::text(line.amount);
        auto* it = new QTreeWidgetItem({typedDate(line.date), line.opening ? QString() : ShortVoucherType(line.tranType),
                                        line.opening ? QString() : QString::number(line.voucherId), line.name,
                                        line.isDebit ? amt : QString(), line.isDebit ? QString() : amt, numberText(line.days),
                                        line.isDebit ? money::text(line.interest) : QString(),
                                        line.isDebit ? QString() : money::text(line.interest)});
        it->setCheckState(0, Qt::Checked);
        // Column 1 shows the shortened type, so the full one is kept with the item.
        it->setData(0, Qt::UserRole, line.tranType);
        for (int c : {4, 5, 6, 7, 8}) it->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        items << it;
    }
    lvInterest->addTopLevelItems(items);
    txtTotalDrInt->setText(money::text(sheet.totalDebit));
    txtTotalCrInt->setText(money::text(sheet.totalCredit));
    txtIntDr->setText(money::text(sheet.debitInterest));
    txtIntCr->setText(money::text(sheet.creditInterest));
    txtNetInterest->setText(openingBalanceText(sheet.net));  // "##0.00#" with its side, as the opening box
    progressEnds(static_cast<qsizetype>(sheet.lines.size()));
    // Comes last because it moves the ledger and the sheet away. The terms are kept too, so a
    // print shows the rates the figures were worked out with, not those typed since.
    interest_.emplace(std::move(l), period, std::move(sheet), terms);
}

// Prints the kept result of the checked view, whatever the boxes say by now. A view not yet loaded
// gives no rows, yet its report is still staged with the header and previewed. The views without a
// report return from the switch before anything is staged.
void frmLogBook::cmdPrint_Click() {
    runGuarded([&] {
        const QVariantMap header = companyHeader(readCompanyRow(CompanyDb));
        std::vector<QVariantMap> rows;
        QString file;
        switch (views->checkedId()) {
        case Ledger:
            if (ledger_) rows = ledgerPrintRows({}, ledger_->first, ledger_->second);
            file = QStringLiteral("LogBook.rpt");
            break;
        case Statement:
            if (statement_) rows = statementPrintRows({}, statement_->first, statement_->second);
            file = QStringLiteral("AccountStatement.rpt");
            break;
        case TLedger:
            if (tLedger_) rows = tLedgerPrintRows({}, tLedger_->first, tLedger_->second);
            file = QStringLiteral("TLedger.rpt");
            break;
        case InterestView:
            if (interest_) {
                const auto& [l, period, sheet, terms] = *interest_;
                rows = interestPrintRows({}, l, sheet, terms, period);
            }
            file = QStringLiteral("SimpleInterest.rpt");
            break;
        default: return;
        }
        // The company header once for the whole print, not on each of its lines.
        stagePrintingRows(RegisterDb, header, rows);
        previewReport(reportsFile(file));
    });
}

// Uses the list's row number as an index into the kept lines, so the list has to show them in
// stored order. With three lines, rows 0 to 2 pass; -1, 3 or a click before any load does nothing.
// A line without a positive voucher number opens nothing either.
void frmLogBook::openVoucher(int row) {
    if (!ledger_ || row < 0 || size_t(row) >= ledger_->first.lines.size()) return;
    const LedgerLine& line = ledger_->first.lines[size_t(row)];
    // A line of last year's file: its number names no document of this one.
    if (line.voucherId <= 0 || line.lastYear) return;
    // Through the voucher as it stands: one another desk deleted since opens nothing, so a document
    // half typed on its screen is never wiped by a load of nothing.
    runGuarded([&] { OpenVoucherForEdit(CompanyDb, line.voucherId); });
}

} // namespace vantrel
