/*
 * Loads the ledgers of one group's own accounts into a flat list of text rows and prints from
 * those same rows. cmdOK_Click reads the accounts and their ledgers inside readCompany,
 * groupLedgerRows turns them into cells, and the result is kept in loaded_ beside its period and
 * group. cmdPrint_Click hands that kept set to groupLedgerPrintRows, so a group or date changed
 * after a load does not reach the print until OK has run again. The row builder, the list's
 * headings and the print mapping share one cell order, given by Column.
 */
#include "reports/frmGroupLedger.h"

#include "accounts/AccountScreens.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/ImportWork.h"
#include "common/RowsList.h"
#include "common/GuardedAction.h"
#include "common/PeriodBoxes.h"
#include "common/SharedRoutinesWidgets.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "reports/frmLogBook.h"
#include "reports/frmLogBookParts.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "users/DatePickers.h"

#include <QComboBox>
#include <QHash>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

#include <cmath>

namespace vantrel {

namespace {

// Cell positions of a row, in the order of the headings and widths given to reportRows in the
// constructor. AccountId, Title and Mark have an empty heading and zero width there. Columns
// stands last so that it equals the number of cells, eleven, and sizes a new row.
enum Column { Date, Type, VoucherId, Name, Remarks, Debit, Credit, Balance, AccountId, Title, Mark, Columns };

// Rounds before looking at the sign, so the side agrees with the figure shown: a balance that
// rounds to zero takes the zero side instead of the side of its remainder. With zeroIsDebit a zero
// reads Dr., without it Cr.
QString sideText(double balance, bool zeroIsDebit) {
    const double b = money::round(balance);
    return money::text(std::fabs(b)) + (b > 0 || (b == 0 && zeroIsDebit) ? QStringLiteral(" Dr.") : QStringLiteral(" Cr."));
}

} // namespace

// Keeps the order of the ledgers given. The first rule row is there even when there are none; an
// account with two postings then adds eight rows: heading, rule, opening, two postings, rule,
// total and rule.
std::vector<QStringList> groupLedgerRows(Database& db, const std::vector<AccountLedger>& ledgers, const LedgerPeriod& period) {
    // The cities of the accounts, for the ledger titles, in one read.
    QHash<qint64, QString> city;
    // Without accounts there is nothing to look up and the read is left out. Otherwise marks and
    // ids grow in the same loop, so placeholders and bound values stay equal in number: three
    // accounts give IN (?,?,?).
    if (!ledgers.empty()) {
        QStringList marks;
        Params ids;
        for (const AccountLedger& l : ledgers) {
            marks << QStringLiteral("?");
            ids.push_back(l.accountId);
        }
        Recordset rs = db.query(QStringLiteral("SELECT AccountID, city FROM Account WHERE AccountID IN (%1)").arg(marks.join(QLatin1Char(','))), ids);
        while (rs.next()) city.insert(rs.integer(QStringLiteral("AccountID")), rs.text(QStringLiteral("city")));
    }
    const QString shortRule(10, QLatin1Char('-')), longRule(35, QLatin1Char('-'));
    // A closing rule also fills the Date cell; the others leave it empty. Mark stays empty in
    // both, which keeps rules out of the print.
    auto rule = [&](bool closing) {
        QStringList r(Columns);
        r[Date] = closing ? shortRule : QString();
        r[Type] = shortRule;
        r[Name] = r[Remarks] = longRule;
        r[Debit] = r[Credit] = r[Balance] = shortRule;
        return r;
    };
    std::vector<QStringList> rows{rule(false)};
    const QString span = QStringLiteral("From ") + typedDate(period.from) + QStringLiteral(" To ") + typedDate(period.to);
    for (const AccountLedger& l : ledgers) {
        const QString id = QString::number(l.accountId);
        // An account whose city was not found gets an empty city, so its title ends after the
        // colon.
        const QString title = l.accountName + QStringLiteral(" : ") + city.value(l.accountId);
        QStringList heading(Columns);
        heading[Name] = l.accountName;
        heading[Remarks] = span;
        rows.push_back(heading);
        rows.push_back(rule(false));
        QStringList open(Columns);
        open[Date] = typedDate(period.from);
        open[Name] = QStringLiteral("Opening Balance");
        // The amount goes in without its sign, which the choice of column carries: an opening of
        // -150 puts 150 under Credit. Zero also falls under Credit, in step with the Cr. that the
        // balance cell shows for it.
        open[l.opening > 0 ? Debit : Credit] = upToThreeDecimals(std::fabs(l.opening));
        open[Balance] = openingBalanceText(l.opening);
        open[AccountId] = id;
        open[Title] = title;
        open[Mark] = QStringLiteral("Y");
        rows.push_back(open);
        for (const LedgerLine& line : l.lines) {
            QStringList r(Columns);
            r[Date] = typedDate(line.date);
            r[Type] = line.tranType.toString();
            r[Name] = line.name.toString();
            r[Remarks] = line.remarks.toString();
            // One of the two amount cells is filled and the other stays empty; the side comes from
            // isDebit, not from the sign of the amount.
            r[line.isDebit ? Debit : Credit] = money::text(line.amount);
            r[Balance] = sideText(line.balance, true);
            r[AccountId] = id;
            r[Title] = title;
            r[Mark] = QStringLiteral("Y");
            rows.push_back(r);
        }
        rows.push_back(rule(true));
        QStringList total(Columns);
        total[Remarks] = QStringLiteral("Total :");
        // The totals in "0.000".
        total[Debit] = QString::number(money::round(l.totalDebit), 'f', 3);
        total[Credit] = QString::number(money::round(l.totalCredit), 'f', 3);
        total[Balance] = sideText(l.closing, true);
        rows.push_back(total);
        rows.push_back(rule(true));
    }
    return rows;
}

// Makes one field map for each marked row. Each starts as a copy of common, so the period, group
// and captions repeat on each line, and a field set from the row replaces a header entry of the
// same key.
std::vector<QVariantMap> groupLedgerPrintRows(const QVariantMap& header, const std::vector<QStringList>& rows, const QDate& from,
                                              const QDate& to, const QString& group) {
    static const char* const captions[] = {"Date", "Type", "Account", "Dr. Amount", "Cr. Amount", "Balance"};
    QVariantMap common = header;
    common.insert(QStringLiteral("T17"), QStringLiteral("From : ") + typedDate(from) + QStringLiteral(" To ") + typedDate(to));
    common.insert(QStringLiteral("T18"), group);
    // The captions take T23 to T28: i = 0 gives T23 "Date" and i = 5 gives T28 "Balance".
    for (int i = 0; i < 6; ++i) common.insert(QStringLiteral("T%1").arg(23 + i), QString::fromLatin1(captions[i]));
    std::vector<QVariantMap> out;
    for (const QStringList& r : rows) {
        // value() gives empty text for a row too short to hold the cell, so such a row is skipped.
        // The plain r[...] reads below rely on a marked row having all its cells, as
        // groupLedgerRows builds them.
        if (r.value(Mark) != QLatin1String("Y")) continue;
        QVariantMap m = common;
        m.insert(QStringLiteral("T1"), r[Date]);
        m.insert(QStringLiteral("T2"), r[Type]);
        m.insert(QStringLiteral("T3"), r[VoucherId]);
        m.insert(QStringLiteral("M1"), r[Name]);
        m.insert(QStringLiteral("N2"), Val(r[Debit]));
        m.insert(QStringLiteral("N3"), Val(r[Credit]));
        m.insert(QStringLiteral("T7"), r[Balance]);
        m.insert(QStringLiteral("N4"), Val(r[AccountId]));
        m.insert(QStringLiteral("T16"), QStringLiteral("Ledger of ") + r[Title]);
        out.push_back(std::move(m));
    }
    return out;
}

// Builds the controls, then reads the group names and the start dates under separate guards, so
// that a failure of the first does not keep the second from running. No ledger is read here; the
// list stays empty until OK.
frmGroupLedger::frmGroupLedger(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmGroupLedger"));
    setWindowTitle(QStringLiteral("GROUP LEDGER"));
    QLabel* heading = headerLabel(this, QStringLiteral("GROUP LEDGER"));
    cboAccountName = new QComboBox(this);
    cboAccountName->setObjectName(QStringLiteral("cboAccountName"));
    cboAccountName->setEditable(true);
    cboAccountName->setInsertPolicy(QComboBox::NoInsert);
    cboAccountName->setCompleter(nullptr);  // a typed name stays as typed
    cboAccountName->setMinimumWidth(240);
    // A date chosen in a picker is used as it stands; its box keeps its text.
    const PeriodBoxes period = periodBoxes(this, {.follows = BoxFollows::Never});
    txtFromDate = period.txtFromDate;
    txtToDate = period.txtToDate;
    dtpFromDate = period.dtpFromDate;
    dtpToDate = period.dtpToDate;
    cmdOK = newScreenButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdPrint = newScreenButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose = newPictureButton(ButtonPicture::Close, QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // The order here must stay that of Column, as cells are fetched by number. Widths are integer
    // divisions, so 2646 / 15 gives 176.
    lv1 = logbook::reportRows(this, QStringLiteral("lv1"),
                              {QStringLiteral("Date"), QStringLiteral("Type"), QStringLiteral("Voucher ID"), QStringLiteral("Name"),
                               QStringLiteral("Remarks"), QStringLiteral("Debit"), QStringLiteral("Credit"), QStringLiteral("Balance"),
                               QString(), QString(), QString()},
                              {2646 / 15, 2470 / 15, 0, 5292 / 15, 7056 / 15, 2646 / 15, 2646 / 15, 3175 / 15, 0, 0, 0},
                              {{2, Qt::AlignHCenter}, {5, Qt::AlignRight}, {6, Qt::AlignRight}, {7, Qt::AlignRight}});

    ProgressBar1 = logbook::loadProgressBar(this);

    auto* top = new QHBoxLayout;
    top->addWidget(namedLabel(this, QString(), QStringLiteral("Group")));
    top->addWidget(cboAccountName, 1);
    top->addWidget(namedLabel(this, QString(), QStringLiteral("From")));
    top->addWidget(txtFromDate);
    top->addWidget(dtpFromDate);
    top->addWidget(namedLabel(this, QString(), QStringLiteral("To")));
    top->addWidget(txtToDate);
    top->addWidget(dtpToDate);
    top->addWidget(cmdOK);
    top->addWidget(cmdPrint);
    top->addWidget(cmdClose);
    top->addWidget(ProgressBar1);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(heading);
    outer->addLayout(top);
    outer->addWidget(lv1, 1);
    resize(1100, 600);

    typedPeriod(period, cmdOK);
    connect(cmdOK, &FaceButton::clicked, this, &frmGroupLedger::cmdOK_Click);
    connect(cmdPrint, &FaceButton::clicked, this, &frmGroupLedger::cmdPrint_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    runGuarded([&] {
        Recordset rs = CompanyDb.query(QStringLiteral("SELECT AccountsGroupName FROM AccountsGroup ORDER BY AccountsGroupName"));
        QStringList groups;
        while (rs.next()) groups << rs.text(QStringLiteral("AccountsGroupName"));
        fillList(cboAccountName, groups);
    });
    runGuarded([&] {
        datepickaa(CompanyDb, {dtpFromDate, dtpToDate});
        dtpFromDate->setDate(dtpFromDate->minimumDate());
        // From starts at its picker's lower bound as it stands after datepickaa. To moves to the
        // latest voucher day only if there is one; an invalid date leaves the picker where it was.
        const QDate last = latestVoucherDay(CompanyDb);
        if (last.isValid()) setPickerDate(dtpToDate, last);
    });
    // The boxes do not follow the pickers, so they are filled here, once the start dates are set.
    period.showDates();
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) {
        if ((e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) || !within(target, cboAccountName)) return false;
        txtFromDate->setFocus(Qt::TabFocusReason);
        return true;
    });
    keys->setEscape([this] { close(); });
}

// Name and period are taken from the controls first and passed to the read by value. loaded_,
// loadedPeriod_ and loadedGroup_ change only after the read has returned, so the three describe
// the same load.
void frmGroupLedger::cmdOK_Click() {
    const auto showLoaded = [this](std::vector<QStringList> rows) {
        // A new vector replaces the old one instead of being changed in place, because the list
        // may still be reading its cells from the old one and shares ownership of it.
        loaded_ = std::make_shared<const std::vector<QStringList>>(std::move(rows));
        lv1->setRowsOf(loaded_, *loaded_, [](const QStringList& r, int column) { return r.value(column); });
    };
    runGuarded([&] {
        // Shown while the list loads; a load that fails leaves it showing.
        ProgressBar1->setValue(0);
        ProgressBar1->show();
        const QString name = cboAccountName->currentText();
        const LedgerPeriod period{dtpFromDate->date(), dtpToDate->date(), Book::Both};
        // A load that fails leaves the list, its group and period and the print of the last load.
        showLoaded(readCompany<std::vector<QStringList>>(this, [name, period](Database& company) {
            // A name that is no group lists no account: the list holds its first rule alone.
            const std::optional<qint64> group = groupIdByName(company, name);
            const std::vector<qint64> ids = group ? groupOwnAccountIds(company, *group) : std::vector<qint64>{};
            return groupLedgerRows(company, accountLedgers(company, ids, period), period);
        }));
        loadedPeriod_ = period;
        // Kept trimmed for the print; the lookup above was given the name as typed.
        loadedGroup_ = name.trimmed();
        ProgressBar1->hide();
    }, errorBoxWithoutIcon());
}

// Before the first OK loaded_ is an empty vector, not null, so it can be dereferenced and simply
// yields no rows. The company header goes to stagePrintingRows once, hence the empty header for
// the rows. Staging comes before the preview, so an exception there keeps the preview from
// opening.
void frmGroupLedger::cmdPrint_Click() {
    runGuarded([&] {
        stagePrintingRows(RegisterDb, companyHeader(readCompanyRow(CompanyDb)),
                          groupLedgerPrintRows({}, *loaded_, loadedPeriod_.from, loadedPeriod_.to, loadedGroup_));
        previewReport(reportsFile(QStringLiteral("GroupLedger.rpt")));
    });
}

} // namespace vantrel
