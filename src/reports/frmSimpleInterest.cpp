/*
 * Two windows that work out interest for one account over a period, one line by line with a tick
 * on each line, the other compounded period by period. In both, OK turns the entry boxes into
 * plain values, has the calculation read the company books, fills the list and keeps the result in
 * calc_. Print and the posting label work from calc_ and not from the entry boxes, so a changed
 * rate or date has no effect on them until OK is pressed again. A refused or failed calculation
 * leaves the earlier list and calc_ standing together.
 */
#include "reports/frmSimpleInterest.h"

#include "accounts/AccountScreens.h"
#include "accounts/VoucherEntry.h"
#include "accounts/frmPayment.h"
#include "common/Dialogs.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/ImportWork.h"
#include "common/PeriodBoxes.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesWidgets.h"
#include "messaging/SmsLog.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "reports/frmLogBook.h"
#include "reports/frmLogBookParts.h"
#include "ui/EditGrid.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "users/DatePickers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <tuple>

namespace vantrel {

namespace {

// The interest list's amounts stand right, its voucher id and days centred; "Bal. + Interest" left.
const std::vector<std::pair<int, Qt::Alignment>> kInterestListSides{{2, Qt::AlignHCenter}, {4, Qt::AlignRight}, {5, Qt::AlignRight},
                                                                    {6, Qt::AlignHCenter}, {7, Qt::AlignRight}, {8, Qt::AlignRight},
                                                                    {9, Qt::AlignRight}};

// A sum box: "0" while no line is ticked.
QString sumText(double v, bool any) { return any ? money::text(v) : QStringLiteral("0"); }

// The accounts by name, each under its key: an older file's twins are each their own.
void loadAccountNames(QComboBox* box) {
    // Declared outside the guard and used after it: when the read fails, the box is filled from an
    // empty vector.
    std::vector<AccountRef> accounts;
    // The second sort key keeps accounts of the same name in a fixed order: keys 12 and 7, both
    // called "Cash", come out as 7, then 12.
    runGuarded([&] { accounts = accountRows(CompanyDb, QStringLiteral("SELECT AccountID, AccountName FROM Account ORDER BY AccountName, AccountID")); });
    fillList(box, keyedRows(accounts));
}

// Both pickers bounded to the year and set to the latest voucher date (today without one).
void setPeriodPickers(const PeriodBoxes& period) {
    // The bounds go on first, then the date. Where setPickerDate reports false, the picker falls
    // back to the first day of its range, so it still ends on a day inside the bounds.
    runGuarded([&] {
        datepickaa(CompanyDb, {period.dtpFromDate, period.dtpToDate});
        const QDate last = latestVoucherDayOrToday(CompanyDb);
        for (QDateEdit* p : {period.dtpFromDate, period.dtpToDate})
            if (!setPickerDate(p, last)) p->setDate(p->minimumDate());
    });
    // Stands outside the guard, so it also runs when the bounds or the latest voucher date could
    // not be read.
    period.showDates();
}

// Runs a calculation or a posting: a refusal is shown as its message, any other failure in the error box.
void runInterest(const std::function<void()>& action, const ErrorBoxStyle& failureBox = {}) {
    // The refusal is caught inside the guarded action, so runGuarded sees a normal return and only
    // the text is carried out, to be shown afterwards. Callers get no result back: the code after
    // runInterest runs after a refusal or failure too, so a step that depends on success belongs
    // inside the action or needs a flag set there.
    QString refused;
    runGuarded([&] {
        try {
            action();
        } catch (const InterestRefused& r) {
            refused = r.description();
        }
    }, failureBox);
    if (!refused.isEmpty()) showMessageBox(QMessageBox::Information, QString(), refused);
}

// Throws when a typed name matches no account, so it has to be called inside a guarded action,
// before the screen has been changed.
qint64 chosenAccountId(const QComboBox* box) {
    // The entry picked is its account, by its key; only a name typed is looked up by name.
    if (const RowPick pick = shownPick(box); pick.picked()) return pick.id;
    const QString name = box->currentText();
    const std::optional<qint64> id = accountIdByName(CompanyDb, name);
    if (!id) throw LedgerError(unknownAccountText(name));
    return *id;
}

FaceButton* button(QWidget* parent, const char* name, const QString& caption) {
    FaceButton* b = newScreenButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// The posting label: a line of text that acts when clicked.
QLabel* postLabel(QWidget* parent) {
    // The text is a link that leads nowhere: Qt emits linkActivated when it is clicked, and both
    // windows connect that to their lblPost_Click. QLabel opens no browser for it, as opening
    // external links is off by default.
    auto* l = new QLabel(QStringLiteral("<a href=\"#\">Post Interest Journal Entry To Accounts</a>"), parent);
    l->setObjectName(QStringLiteral("lblPost"));
    return l;
}

} // namespace

// Builds the controls, then the layout, then the connections, and reads the database last. Each
// read has its own guard, so the window still opens when one fails.
frmSimpleInterest::frmSimpleInterest(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmSimpleInterest"));
    setWindowTitle(QStringLiteral("SIMPLE INTEREST"));
    QLabel* header = headerLabel(this, QStringLiteral("SIMPLE INTEREST"));

    cboAccountName = new QComboBox(this);
    cboAccountName->setObjectName(QStringLiteral("cboAccountName"));
    cboAccountName->setMinimumWidth(260);
    txtInterestRate = namedBox(this, QStringLiteral("txtInterestRate"));
    txtInterestRate1 = namedBox(this, QStringLiteral("txtInterestRate1"));
    cboYearDays = new QComboBox(this);
    cboYearDays->setObjectName(QStringLiteral("cboYearDays"));
    // The text of the chosen entry is what cmdOK_Click hands to interestTermsFromText, so these
    // items are input values and not just captions.
    cboYearDays->addItems({QStringLiteral("365"), QStringLiteral("360")});
    txtGraceDays = namedBox(this, QStringLiteral("txtGraceDays"));
    txtGraceDays1 = namedBox(this, QStringLiteral("txtGraceDays1"));
    // A date chosen in a picker is written into its box when the picker is left.
    period_ = periodBoxes(this, {.follows = BoxFollows::PickerLeft});
    txtFromDate = period_.txtFromDate;
    txtToDate = period_.txtToDate;
    dtpFromDate = period_.dtpFromDate;
    dtpToDate = period_.dtpToDate;
    chkLastDate = new QCheckBox(QStringLiteral("Consider Last Date Calculate on Op. Bal."), this);
    chkLastDate->setObjectName(QStringLiteral("chkLastDate"));
    chkLastDate->setChecked(true);
    chkSelectAll = new QCheckBox(QStringLiteral("Select &All"), this);
    chkSelectAll->setObjectName(QStringLiteral("chkSelectAll"));
    chkSelectAll->setChecked(true);
    cmdOK = button(this, "cmdOK", QStringLiteral("&OK"));
    cmdPrint = button(this, "cmdPrint", QStringLiteral("&Print"));
    cmdclose = button(this, "cmdclose", QStringLiteral("&Close"));
    lblPost = postLabel(this);
    // Takes cmdOK as an argument, and that pointer has no value until the button is made, so this
    // call stays below the buttons.
    typedPeriod(period_, cmdOK);

    auto* settings = new QGridLayout;
    const std::pair<const char*, QWidget*> fields[] = {
        {"Account Name", cboAccountName},    {"Dr. Interest % (p.a.)", txtInterestRate}, {"Cr. Interest % (p.a.)", txtInterestRate1},
        {"Year Days", cboYearDays},          {"Grace Days (Dr.)", txtGraceDays},         {"Grace Days(Cr.)", txtGraceDays1},
        {"From Date", txtFromDate},          {"To Date", txtToDate}};
    int col = 0;
    // Captions go to row 0 and boxes to row 1, one column for each pair, so the order of the table
    // is the order on screen.
    for (const auto& [caption, w] : fields) {
        settings->addWidget(namedLabel(this, QString(), QString::fromUtf8(caption)), 0, col);
        settings->addWidget(w, 1, col);
        ++col;
    }
    // Columns 6 and 7 are counted from the table above: From Date is its seventh pair and To Date
    // its eighth, and columns start at 0. Adding or removing a field before them moves these two
    // numbers as well.
    settings->addWidget(dtpFromDate, 2, 6);
    settings->addWidget(dtpToDate, 2, 7);
    settings->setColumnStretch(0, 3);
    auto* strip = new QHBoxLayout;
    strip->addWidget(chkLastDate);
    strip->addWidget(chkSelectAll);
    strip->addStretch();
    strip->addWidget(cmdOK);
    strip->addWidget(cmdPrint);
    strip->addWidget(cmdclose);

    // Headings and widths pair up by position, eleven of each, and cmdOK_Click fills its cells in
    // the same order. The widths are whole-number divisions, 1250 / 15 giving 83. Voucher ID is
    // given width 0, though its cells are still filled.
    lv1 = logbook::reportList(this, QStringLiteral("lv1"),
                              {QStringLiteral("Date"), QStringLiteral("Type"), QStringLiteral("Voucher ID"), QStringLiteral("Name"),
                               QStringLiteral("Debit"), QStringLiteral("Credit"), QStringLiteral("Days"), QStringLiteral("Dr. Interest"),
                               QStringLiteral("Cr. Interest"), QStringLiteral("Ledger Bal"), QStringLiteral("Bal. + Interest")},
                              {1250 / 15, 1250 / 15, 0, 2000 / 15, 1500 / 15, 1500 / 15, 800 / 15, 1500 / 15, 1500 / 15, 1500 / 15,
                               1500 / 15},
                              kInterestListSides);

    auto* totals = new QGridLayout;
    // The table holds the addresses of the member pointers: the loop below makes each box and
    // stores it through its address. A total box dropped from the table would stay an unset
    // pointer that TotAmt still writes through.
    const std::tuple<QLineEdit**, const char*, const char*> boxes[] = {
        {&txtTotalDr, "txtTotalDr", "Total Dr."},   {&txtTotalCr, "txtTotalCr", "Total Cr."},
        {&txtIntDr, "txtIntDr", "Int. Dr."},         {&txtIntCr, "txtIntCr", "Int. Cr."},
        {&txtNetInterest, "txtNetInterest", "Net Interest"}, {&txtLedgerBal, "txtLedgerBal", "Ledger Balance"},
        {&txtNetBal, "txtNetBal", "Net Balance With Interest"}};
    col = 0;
    for (const auto& [box, name, caption] : boxes) {
        totals->addWidget(namedLabel(this, QString(), QString::fromUtf8(caption)), 0, col);
        *box = readOnlyBox(this, QString::fromLatin1(name));
        (*box)->setAlignment(Qt::AlignRight);
        totals->addWidget(*box, 1, col++);
    }

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(header);
    outer->addLayout(settings);
    outer->addLayout(strip);
    outer->addWidget(lv1, 1);
    outer->addLayout(totals);
    outer->addWidget(lblPost, 0, Qt::AlignLeft);
    resize(1150, 600);

    auto* keys = new KeyPreview(this);
    // These strings repeat the object names of the controls, so a control renamed above has to be
    // renamed here too.
    keys->setEnterOrder({QStringLiteral("cboAccountName"), QStringLiteral("txtInterestRate"), QStringLiteral("txtInterestRate1"),
                         QStringLiteral("cboYearDays"), QStringLiteral("txtGraceDays"), QStringLiteral("txtGraceDays1"),
                         QStringLiteral("txtFromDate")});
    keys->setEscape([this] { close(); });
    connect(cmdOK, &FaceButton::clicked, this, &frmSimpleInterest::cmdOK_Click);
    connect(cmdPrint, &FaceButton::clicked, this, &frmSimpleInterest::cmdPrint_Click);
    connect(cmdclose, &FaceButton::clicked, this, &QWidget::close);
    connect(lblPost, &QLabel::linkActivated, this, &frmSimpleInterest::lblPost_Click);
    // Ticking a line raises itemChanged for column 0, where the check mark sits; a change in
    // another column cannot alter the totals.
    connect(lv1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int column) {
        if (column == 0) TotAmt();
    });
    // The clicked signal comes from the user's click and not from setChecked in code. Each line
    // whose mark really changes raises itemChanged in turn, so the totals follow without a call
    // here: with 3 of 5 lines ticked, clearing the box changes 3 marks and runs TotAmt three
    // times.
    connect(chkSelectAll, &QCheckBox::clicked, this, [this](bool on) {
        for (int i = 0; i < lv1->topLevelItemCount(); ++i) lv1->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    });

    loadAccountNames(cboAccountName);
    // The Options row with the highest rowid decides. endDay_ keeps its false when the read fails,
    // and a value other than 1 gives false as well. It is read once for each window, so a changed
    // option counts from the next opening.
    runGuarded([&] {
        endDay_ = CompanyDb.scalar(QStringLiteral("SELECT ON19 FROM Options ORDER BY rowid DESC LIMIT 1")).toDouble() == 1;
    });
    setPeriodPickers(period_);
}

// The steps that can refuse come before the list is cleared: the account, then the terms, then the
// calculation itself. With both an unknown account and a bad rate, the account is reported, as it
// is looked up first.
void frmSimpleInterest::cmdOK_Click() {
    runInterest([&] {
        const qint64 id = chosenAccountId(cboAccountName);
        const InterestTerms terms = interestTermsFromText(txtInterestRate->text(), txtInterestRate1->text(), cboYearDays->currentText(),
                                                          txtGraceDays->text(), txtGraceDays1->text(), false);
        const QDate from = dtpFromDate->date(), to = dtpToDate->date();
        const bool endDay = endDay_, lastDate = chkLastDate->isChecked();
        // The lambda holds copies of the entries and works on the database it is handed, so it
        // touches neither the widgets nor CompanyDb. A new setting should follow the same way:
        // read its widget above and capture the value.
        SimpleInterestCalc c = readCompany<SimpleInterestCalc>(this, [id, from, to, terms, endDay, lastDate](Database& company) {
            return simpleInterestCalc(company, id, from, to, terms, endDay, lastDate);
        });
        // From here until calc_ is assigned, the list and the stored result do not belong
        // together. Holding back the list's signals keeps TotAmt from adding up that mixture.
        const QSignalBlocker quiet(lv1);
        lv1->clear();
        QList<QTreeWidgetItem*> items;
        // Line i of the sheet becomes row i of the list. The flags from ticks() carry no key, only
        // their position, so sorting the list or leaving out a line would tie the marks to the
        // wrong lines.
        for (size_t i = 0; i < c.sheet.lines.size(); ++i) {
            const InterestLine& l = c.sheet.lines[i];
            const QString amt = money::text(l.amount);
            // A line shows its amount and interest on one side only: a debit fills Debit and Dr.
            // Interest and leaves Credit and Cr. Interest blank, a credit the reverse. An opening
            // line leaves its type and voucher id blank.
            const QStringList cells{typedDate(l.date), l.opening ? QString() : ShortVoucherType(l.tranType),
                              l.opening ? QString() : QString::number(l.voucherId), l.name, l.isDebit ? amt : QString(),
                              l.isDebit ? QString() : amt, numberText(daysCell(c, i)),
                              l.isDebit ? money::text(l.interest) : QString(),
                              l.isDebit ? QString() : money::text(l.interest), ledgerBalText(c, i), balanceWithInterestText(c, i)};
            auto* it = new QTreeWidgetItem(cells);
            for (const auto& [column, side] : kInterestListSides) it->setTextAlignment(column, side | Qt::AlignVCenter);
            // Each line starts ticked, so the first totals cover the whole calculation. This call
            // also gives the line its check box, as Qt draws none until a state has been set.
            it->setCheckState(0, Qt::Checked);
            items << it;
        }
        lv1->addTopLevelItems(items);
        // Moved only now, because the cell texts above still read from c.
        calc_ = std::move(c);
    }, errorBoxWithoutIcon());
    // Needed because the list's signals were held back while it was filled. After a refusal it
    // repeats the totals of the calculation still shown, and before the first calculation it
    // returns at once.
    TotAmt();
}

// Gives one flag for each row, in row order: three lines with the middle one unticked give true,
// false, true.
std::vector<bool> frmSimpleInterest::ticks() const {
    std::vector<bool> out;
    for (int i = 0; i < lv1->topLevelItemCount(); ++i) out.push_back(lv1->topLevelItem(i)->checkState(0) == Qt::Checked);
    return out;
}

void frmSimpleInterest::TotAmt() {
    if (!calc_) return;
    // The totals are worked out afresh from the sheet and the marks at each change, so no running
    // sum has to be kept right. With no line ticked the four sums read "0", while the three
    // balances still take whatever sideText makes of their values.
    const InterestTotals t = interestTotals(calc_->sheet, ticks());
    txtTotalDr->setText(sumText(t.totalDebit, t.any));
    txtTotalCr->setText(sumText(t.totalCredit, t.any));
    txtIntDr->setText(sumText(t.debitInterest, t.any));
    txtIntCr->setText(sumText(t.creditInterest, t.any));
    txtNetInterest->setText(sideText(t.net()));
    txtLedgerBal->setText(sideText(t.ledger()));
    txtNetBal->setText(sideText(t.withInterest()));
}

void frmSimpleInterest::cmdPrint_Click() {
    runGuarded([&] {
        std::vector<QVariantMap> rows;
        // The lines come from calc_, and the ticks reach the print only through the totals.
        // Without a calculation the rows stay empty, and the empty set is still staged and the
        // preview opened.
        if (calc_) rows = simpleInterestPrintRows(companyHeader(readCompanyRow(CompanyDb)), *calc_, interestTotals(calc_->sheet, ticks()));
        // previewReport is given only the report's file, so the rows have to be staged before it
        // is called.
        stagePrintingRows(RegisterDb, rows);
        previewReport(reportsFile(QStringLiteral("SimpleInterest.rpt")));
    });
}

void frmSimpleInterest::lblPost_Click() {
    if (!calc_) return;  // nothing calculated yet
    // The party line first, then the interest account's: a missing account fails with the party
    // line already in the voucher screen, and nothing else of the journal is done.
    runGuarded([&] {
        // Nets the lines ticked at this moment, which may be fewer than when OK was pressed. The
        // party line and the amount are made before the voucher window is asked for, so a failure
        // in them leaves that window untouched.
        const double net = interestTotals(calc_->sheet, ticks()).net();
        const VoucherEntryLine party = interestPartyLine(CompanyDb, calc_->accountId, net);
        const QString amount = interestJournalAmountText(net);
        // A new journal, as the voucher window's New starts one: typing it holds is given up only
        // when the desk says so, and nothing of the voucher it held comes along.
        auto* pay = masterForNew<frmPayment>();
        if (!pay) return;
        // Both lines take the same amount text, so the two sides of the journal carry the same
        // figure.
        pay->addLine(party, amount);
        pay->addLine(interestAccountLine(CompanyDb, net), amount);
        // The journal is dated by the end of the calculated period, not by the date now standing
        // in the picker.
        pay->takeAddedLines(QStringLiteral("Journal"), calc_->period.to);
    });
}

frmIntrestCalculation::frmIntrestCalculation(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmIntrestCalculation"));
    setWindowTitle(QStringLiteral("INTEREST CALCULATION"));
    QLabel* header = headerLabel(this, QStringLiteral("CUMMULATIVE INTEREST"));
    cboAccountName = new QComboBox(this);
    cboAccountName->setObjectName(QStringLiteral("cboAccountName"));
    cboAccountName->setMinimumWidth(260);
    cboPeriod = new QComboBox(this);
    cboPeriod->setObjectName(QStringLiteral("cboPeriod"));
    // The chosen words are passed to cumulativeInterest as the period, so rewording an entry
    // changes the input of the calculation and not just the screen.
    cboPeriod->addItems({QStringLiteral("Monthly"), QStringLiteral("Quarterly"), QStringLiteral("Half Yearly"), QStringLiteral("Yearly")});
    txtInterestRate = namedBox(this, QStringLiteral("txtInterestRate"));
    txtInterestRate1 = namedBox(this, QStringLiteral("txtInterestRate1"));
    // A date chosen in a picker is used as it stands; its box keeps its text.
    period_ = periodBoxes(this, {.follows = BoxFollows::Never});
    txtFromDate = period_.txtFromDate;
    txtToDate = period_.txtToDate;
    dtpFromDate = period_.dtpFromDate;
    dtpToDate = period_.dtpToDate;
    cmdOK = button(this, "cmdOK", QStringLiteral("&OK"));
    cmdPrint = button(this, "cmdPrint", QStringLiteral("&Print"));
    cmdclose = newPictureButton(ButtonPicture::Close, QStringLiteral("Close"), this);
    cmdclose->setObjectName(QStringLiteral("cmdclose"));
    lblPost = postLabel(this);
    typedPeriod(period_, cmdOK);

    auto* inputs = new QGridLayout;
    const std::pair<const char*, QWidget*> fields[] = {
        {"Account Name", cboAccountName},  {"Dr. Interest % (p.a.)", txtInterestRate}, {"Cr. Interest % (p.a.)", txtInterestRate1},
        {"Interest Period", cboPeriod},    {"From Date", txtFromDate},                 {"To Date", txtToDate}};
    int col = 0;
    for (const auto& [caption, w] : fields) {
        inputs->addWidget(namedLabel(this, QString(), QString::fromUtf8(caption)), 0, col);
        inputs->addWidget(w, 1, col++);
    }
    // Columns 4 and 5 lie under From Date and To Date, the fifth and sixth pairs of the table.
    inputs->addWidget(dtpFromDate, 2, 4);
    inputs->addWidget(dtpToDate, 2, 5);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdclose);

    lv1 = logbook::reportList(this, QStringLiteral("lv1"),
                              {QStringLiteral("Balance"), QStringLiteral("From"), QStringLiteral("To"), QStringLiteral("Days"),
                               QStringLiteral("Interest"), QStringLiteral("Net Amount")},
                              {150, 90, 90, 50, 130, 150},
                              {{0, Qt::AlignRight}, {3, Qt::AlignHCenter}, {4, Qt::AlignRight}, {5, Qt::AlignRight}},
                              logbook::Columns::Fitted);
    auto* totals = new QHBoxLayout;
    txtIntrestReceivable = logbook::totalBox(this, QStringLiteral("txtIntrestReceivable"));
    txtIntrestPayble = logbook::totalBox(this, QStringLiteral("txtIntrestPayble"));
    for (const auto& [caption, box] : {std::pair{"Interest Receivable", txtIntrestReceivable}, std::pair{"Interest Payble", txtIntrestPayble}}) {
        totals->addWidget(namedLabel(this, QString(), QString::fromUtf8(caption)));
        totals->addWidget(box);
    }
    totals->addStretch();

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(header);
    outer->addLayout(inputs);
    outer->addLayout(buttons);
    outer->addWidget(lv1, 1);
    outer->addLayout(totals);
    outer->addWidget(lblPost, 0, Qt::AlignLeft);
    resize(900, 520);

    auto* keys = new KeyPreview(this);
    keys->setEnterOrder({QStringLiteral("cboAccountName"), QStringLiteral("txtInterestRate")});
    keys->setEscape([this] { QWidget::close(); });
    connect(cmdOK, &FaceButton::clicked, this, &frmIntrestCalculation::cmdOK_Click);
    connect(cmdPrint, &FaceButton::clicked, this, &frmIntrestCalculation::cmdPrint_Click);
    connect(cmdclose, &FaceButton::clicked, this, &QWidget::close);
    connect(lblPost, &QLabel::linkActivated, this, &frmIntrestCalculation::lblPost_Click);
    loadAccountNames(cboAccountName);
    setPeriodPickers(period_);
}

void frmIntrestCalculation::cmdOK_Click() {
    runInterest([&] {
        // This window has no boxes for year days and grace days, so they are passed empty and only
        // the two rates are taken from the result. The rates are read before the account, so a bad
        // rate is reported ahead of an unknown name, the other way round from frmSimpleInterest.
        const InterestTerms rates = interestTermsFromText(txtInterestRate->text(), txtInterestRate1->text(), {}, {}, {}, false);
        const qint64 id = chosenAccountId(cboAccountName);
        const QDate from = dtpFromDate->date(), to = dtpToDate->date();
        const QString period = cboPeriod->currentText();
        CumulativeInterest c = readCompany<CumulativeInterest>(this, [id, from, to, period, rates](Database& company) {
            return cumulativeInterest(company, id, from, to, period, rates.debitRate, rates.creditRate);
        });
        // Cleared only once the new result is in hand. No signal blocker is needed, as nothing is
        // connected to this list and its lines carry no ticks.
        lv1->clear();
        QList<QTreeWidgetItem*> items;
        for (const CumulativeRow& row : c.rows) {
            auto* it = new QTreeWidgetItem(QStringList{sidedText(row.balance), typedDate(row.from), typedDate(row.to),
                                                       QString::number(row.days), sidedText(row.interest()), sidedText(row.net)});
            for (int col : {0, 4, 5}) it->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
            it->setTextAlignment(3, Qt::AlignCenter);
            items << it;
        }
        lv1->addTopLevelItems(items);
        txtIntrestReceivable->setText(money::text(c.receivable));
        txtIntrestPayble->setText(money::text(c.payable));
        calc_ = std::move(c);
    });
}

void frmIntrestCalculation::cmdPrint_Click() {
    runGuarded([&] {
        std::vector<QVariantMap> rows;
        // With nothing calculated the rows stay empty, and the report is still staged and opened
        // with them.
        if (calc_) rows = cumulativeInterestPrintRows(companyHeader(readCompanyRow(CompanyDb)), *calc_);
        stagePrintingRows(RegisterDb, rows);
        previewReport(reportsFile(QStringLiteral("CumulativeInterest.rpt")));
    });
}

void frmIntrestCalculation::lblPost_Click() {
    if (!calc_) return;  // nothing calculated yet
    // The question quotes the same stored result that is posted below, so the user agrees to the
    // figures that go in. All four texts are given to one arg call, which fills the places in a
    // single pass: an account named "A %4" keeps its name instead of having the date put into it.
    if (!askYesNo(QString(), QStringLiteral("Post Interest Receivable %1 and Interest Payble %2 of %3 as a Journal dated %4?")
                                 .arg(money::text(calc_->receivable), money::text(calc_->payable), calc_->accountName,
                                      typedDate(calc_->to))))
        return;
    // runInterest returns normally after a refusal or failure, so this flag, set once the posting
    // has come back, is what keeps the success message from following an error.
    bool posted = false;
    runInterest([&] {
        postCumulativeInterest(CompanyDb, *calc_, loggedInUser());
        posted = true;
    });
    if (posted) showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Journal Entry Saved"));
}

} // namespace vantrel
