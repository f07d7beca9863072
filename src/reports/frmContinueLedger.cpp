/*
 * Lists accounts or groups to tick and prints the ledgers of the ticked ones as one report. Go
 * fills the list and records in listsGroups_ which kind it holds; the tick rule and Print go by
 * that record, not by the radio buttons, which may have changed since. Print turns the ticks into
 * account ids, reads their ledgers and makes the report rows in a single background read, then
 * stages the rows and opens the preview. The longer reads are given copies of what they need from
 * the window.
 */
#include "reports/frmContinueLedger.h"

#include "accounts/AccountScreens.h"
#include "common/ImportWork.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/PeriodBoxes.h"
#include "common/SharedRoutinesWidgets.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "reports/frmLogBook.h"
#include "reports/frmLogBookParts.h"
#include "reports/frmLogBookPrints.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "users/DatePickers.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <iterator>
#include <unordered_set>

namespace vantrel {

// Builds the rows in three layers: common holds what every row repeats, m adds the account, and
// each row copies m and adds its own values. Every row is therefore complete in itself, and a key
// set on one row does not leak into the next.
std::vector<QVariantMap> continuousLedgerPrintRows(const QVariantMap& header, const std::vector<AccountLedger>& ledgers,
                                                   const LedgerPeriod& period) {
    static const char* const captions[] = {"Date", "Type", "Account", "Dr. Amount", "CR.Amount", "Balance"};
    QVariantMap common = header;
    common.insert(QStringLiteral("T17"), periodText(QStringLiteral("From "), period.from, period.to));
    // The captions fill T23 to T28: i = 0 gives T23 "Date" and i = 5 gives T28 "Balance".
    for (int i = 0; i < 6; ++i) common.insert(QStringLiteral("T%1").arg(23 + i), QString::fromLatin1(captions[i]));
    std::vector<QVariantMap> out;
    for (const AccountLedger& l : ledgers) {
        QVariantMap m = common;
        m.insert(QStringLiteral("T16"), QStringLiteral("Account Of ") + l.accountName);
        // The id is the same on all rows of an account, even where postings saved under an older
        // name give them a different T16.
        m.insert(QStringLiteral("N4"), l.accountId);
        QVariantMap open = m;
        open.insert(QStringLiteral("T1"), typedDate(period.from));
        open.insert(QStringLiteral("T3"), QStringLiteral("Opening Balance"));
        // The sign picks the column and the amount goes in without it: an opening of -1500 gives
        // N3 = 1500 and no N2. An opening of zero is written to N3.
        open.insert(l.opening > 0 ? QStringLiteral("N2") : QStringLiteral("N3"), std::fabs(l.opening));
        open.insert(QStringLiteral("T7"), balanceText(l.opening));
        open.insert(QStringLiteral("N1"), 1);
        out.push_back(std::move(open));
        // The opening row has taken number 1, and the increment comes before use, so the first
        // posting gets 2. The count starts again for each account.
        qint64 n = 1;
        for (const LedgerLine& line : l.lines) {
            QVariantMap r = m;
            // Inserting an existing key replaces its value, so this overrides the T16 copied from
            // m for this row alone.
            r.insert(QStringLiteral("T16"), QStringLiteral("Account Of ") + line.postedAs.toString());
            r.insert(QStringLiteral("T1"), typedDate(line.date));
            r.insert(QStringLiteral("T2"), line.tranType.toString());
            r.insert(QStringLiteral("T3"), line.name.toString());
            r.insert(QStringLiteral("T4"), line.remarks.toString());
            r.insert(line.isDebit ? QStringLiteral("N2") : QStringLiteral("N3"), line.amount);
            // The side is told by the word and not by a minus sign: -125000 is grouped as 125000
            // and followed by " Cr.".
            r.insert(QStringLiteral("T7"), money::indian(std::fabs(line.balance)) + (line.balance < 0 ? QStringLiteral(" Cr.") : QStringLiteral(" Dr.")));
            r.insert(QStringLiteral("N1"), ++n);
            out.push_back(std::move(r));
        }
    }
    return out;
}

// Ticked accounts are passed through as they are. Groups are opened one by one, and an account is
// taken where it first appears: if the first group yields 4 and 7 and the second 7 and 9, the
// result is 4, 7, 9.
std::vector<qint64> continuousLedgerAccounts(Database& db, const std::vector<qint64>& tickedIds, bool chooseGroups) {
    if (!chooseGroups) return tickedIds;
    std::vector<qint64> out;
    std::unordered_set<qint64> seen;
    for (qint64 g : tickedIds)
        for (qint64 id : groupAccountIds(db, g))
            if (seen.insert(id).second) out.push_back(id);
    return out;
}

// Finds the qualifying accounts of the whole company in one query and then filters ids against
// them, so the result keeps the order of ids. The ids must be those of accounts; a group's id
// would be compared with unrelated account numbers.
std::vector<qint64> accountsWithBooks(Database& db, const std::vector<qint64>& ids) {
    std::unordered_set<qint64> kept;
    // COALESCE makes an opening that was left null count as zero.
    Recordset rs = db.query(QStringLiteral("SELECT AccountID FROM Account WHERE COALESCE(OpBal, 0) <> 0"
                                           " OR AccountID IN (SELECT AccountID FROM Ledger WHERE PostType = 'Posted')"));
    while (rs.next()) kept.insert(rs.integer(0));
    std::vector<qint64> out;
    for (qint64 id : ids)
        if (kept.count(id)) out.push_back(id);
    return out;
}

frmContinueLedger::frmContinueLedger(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmContinueLedger"));
    setWindowTitle(QStringLiteral("LEDGER"));
    QLabel* heading = headerLabel(this, QStringLiteral("CONTINUE LEDGER"));
    opaccount = new QRadioButton(QStringLiteral("Select &Accounts"), this);
    opaccount->setObjectName(QStringLiteral("opaccount"));
    opgroup = new QRadioButton(QStringLiteral("Select &Group"), this);
    opgroup->setObjectName(QStringLiteral("opgroup"));
    opaccount->setChecked(true);
    cmdgo = newScreenButton(QStringLiteral("Go"), this);
    cmdgo->setObjectName(QStringLiteral("cmdgo"));
    // The second column has no width and carries the id of the row as text. The tick rule and
    // tickedIds read it back with text(1), so it must stay in that place.
    Lv1 = logbook::reportList(this, QStringLiteral("Lv1"), {QStringLiteral("Account Name"), QString()}, {6000 / 15, 0});
    chkselect = new QCheckBox(QStringLiteral("Select All"), this);
    chkselect->setObjectName(QStringLiteral("chkselect"));
    chkdontselect = new QCheckBox(QStringLiteral("Don't Select  Accounts having Zero Op. Bal. and  No Entries"), this);
    chkdontselect->setObjectName(QStringLiteral("chkdontselect"));
    const PeriodBoxes period =
        periodBoxes(this, {.follows = BoxFollows::Never, .fromBox = QStringLiteral("txtfromdate"), .toBox = QStringLiteral("txttodate")});
    txtfromdate = period.txtFromDate;
    txttodate = period.txtToDate;
    dtpFromDate = period.dtpFromDate;
    dtpToDate = period.dtpToDate;
    chkPrintNewPage = new QCheckBox(QStringLiteral("Print Every Account on New Page"), this);
    chkPrintNewPage->setObjectName(QStringLiteral("chkPrintNewPage"));
    cmdprint = newScreenButton(QStringLiteral("&Print All Ledger"), this);
    cmdprint->setObjectName(QStringLiteral("cmdprint"));
    FaceButton3 = newScreenButton(QStringLiteral("X"), this);
    FaceButton3->setObjectName(QStringLiteral("FaceButton3"));
    ProgressBar1 = logbook::loadProgressBar(this);

    auto* top = new QHBoxLayout;
    top->addWidget(opaccount);
    top->addWidget(opgroup);
    top->addWidget(cmdgo);
    top->addStretch();
    top->addWidget(ProgressBar1);
    top->addWidget(FaceButton3);
    auto* ticks = new QHBoxLayout;
    ticks->addWidget(chkselect);
    ticks->addWidget(chkdontselect);
    auto* dates = new QHBoxLayout;
    dates->addWidget(namedLabel(this, QString(), QStringLiteral("From")));
    dates->addWidget(txtfromdate);
    dates->addWidget(dtpFromDate);
    dates->addWidget(namedLabel(this, QString(), QStringLiteral("To")));
    dates->addWidget(txttodate);
    dates->addWidget(dtpToDate);
    dates->addWidget(chkPrintNewPage);
    dates->addWidget(cmdprint);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(heading);
    outer->addLayout(top);
    outer->addWidget(Lv1, 1);
    outer->addLayout(ticks);
    outer->addLayout(dates);
    resize(720, 560);

    typedPeriod(period, chkPrintNewPage);
    connect(cmdgo, &FaceButton::clicked, this, &frmContinueLedger::cmdGo_Click);
    connect(cmdprint, &FaceButton::clicked, this, &frmContinueLedger::cmdPrint_Click);
    connect(FaceButton3, &FaceButton::clicked, this, &QWidget::close);
    // The clicked signal comes from the user only, so a setChecked in code would not change the
    // ticks. Clearing the box unticks every row, including those ticked by hand.
    connect(chkselect, &QCheckBox::clicked, this, [this](bool on) {
        for (int i = 0; i < Lv1->topLevelItemCount(); ++i) Lv1->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    });
    connect(chkdontselect, &QCheckBox::clicked, this, [this](bool on) {
        // The rule runs while the box becomes ticked, under the progress bar; clearing it only hides the bar.
        ProgressBar1->hide();
        // The rule is about accounts, so it is not applied while the list holds groups.
        if (!on || listsGroups_) return;
        ProgressBar1->setValue(0);
        ProgressBar1->show();
        runGuarded([&] {
            // The ids are collected before the read starts, because the tree may be used only on
            // the window's thread.
            std::vector<qint64> ids;
            for (int i = 0; i < Lv1->topLevelItemCount(); ++i) ids.push_back(Lv1->topLevelItem(i)->text(1).toLongLong());
            // Every posting of the file is looked at: off the window's thread.
            const std::vector<qint64> keep =
                readCompany<std::vector<qint64>>(this, [ids](Database& company) { return accountsWithBooks(company, ids); });
            const std::unordered_set<qint64> kept(keep.begin(), keep.end());
            // Every row is set one way or the other, so ticks made by hand are lost: a qualifying
            // account is ticked again even if the user had cleared it.
            for (int i = 0; i < Lv1->topLevelItemCount(); ++i) {
                QTreeWidgetItem* it = Lv1->topLevelItem(i);
                it->setCheckState(0, kept.count(it->text(1).toLongLong()) ? Qt::Checked : Qt::Unchecked);
            }
        });
        // This stands after the guarded block so that the bar is also hidden when the read fails.
        ProgressBar1->hide();
    });
    runGuarded([&] {
        datepickaa(CompanyDb, {dtpFromDate, dtpToDate});
        const QDate last = latestVoucherDay(CompanyDb);
        // Both ends of the period start on the latest voucher day, which makes it a single day.
        // Without a valid day the pickers keep the dates they already have.
        if (last.isValid()) {
            setPickerDate(dtpFromDate, last);
            setPickerDate(dtpToDate, last);
        }
    });
    // The boxes are filled after the pickers have been set; done earlier, they would miss the
    // latest voucher day.
    period.showDates();
    // Enter moves on as the user works down the window.
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) {
        if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
        // Each pair gives the widget that has the focus and the one Enter moves to. The buttons
        // are not among the starting points, so Enter on them is left unhandled here and can still
        // reach the button.
        const std::pair<QObject*, QWidget*> order[] = {{opaccount, cmdgo}, {Lv1, txtfromdate}, {chkPrintNewPage, cmdprint},
                                                       {chkselect, chkdontselect}, {chkdontselect, Lv1}};
        for (const auto& [at, next] : order)
            if (target == at) {
                next->setFocus();
                return true;
            }
        return false;
    });
    keys->setEscape([this] { close(); });
    // Tab runs down the window as it is worked, the pickers last.
    QWidget* const tabOrder[] = {opaccount, opgroup,  cmdgo,     Lv1,         txtfromdate,   txttodate, chkPrintNewPage,
                                 cmdprint,  FaceButton3, chkselect, chkdontselect, dtpFromDate, dtpToDate};
    // setTabOrder links two widgets at a time, so the chain has to be built from front to back,
    // each call starting from the widget the last one placed.
    for (size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);
    opaccount->setFocus();
}

// Replaces the whole list with the accounts or the groups, sorted by name without regard to case,
// with the id settling equal names. All rows start unticked, so pressing Go again drops the ticks
// made so far.
void frmContinueLedger::cmdGo_Click() {
    runGuarded([&] {
        const bool groups = opgroup->isChecked();
        // Each choice's name and id.
        using Choices = std::vector<std::pair<QString, QString>>;
        const Choices choices = readCompany<Choices>(this, [groups](Database& company) {
            // Both queries name their columns id and name, which lets the loop below read either
            // kind.
            Recordset rs = company.query(groups ? QStringLiteral("SELECT AccountsGroupID AS id, AccountsGroupName AS name FROM AccountsGroup"
                                                                 " ORDER BY AccountsGroupName COLLATE NOCASE, AccountsGroupID")
                                                : QStringLiteral("SELECT AccountID AS id, AccountName AS name FROM Account"
                                                                 " ORDER BY AccountName COLLATE NOCASE, AccountID"));
            Choices out;
            while (rs.next()) out.emplace_back(rs.text(QStringLiteral("name")), rs.text(QStringLiteral("id")));
            return out;
        });
        Lv1->clear();
        QList<QTreeWidgetItem*> items;
        for (const auto& [name, id] : choices) {
            auto* it = new QTreeWidgetItem({name, id});
            // A tree item shows a check box only once it has a check state, so even the unticked
            // state must be set.
            it->setCheckState(0, Qt::Unchecked);
            items << it;
        }
        Lv1->addTopLevelItems(items);
        // What the ticks name: a read that fails leaves the list, and its kind, as they were.
        listsGroups_ = groups;
    });
}

// Walks the list from top to bottom, and this order becomes the order of the accounts or groups in
// the report.
std::vector<qint64> frmContinueLedger::tickedIds() const {
    std::vector<qint64> ids;
    for (int i = 0; i < Lv1->topLevelItemCount(); ++i)
        if (Lv1->topLevelItem(i)->checkState(0) == Qt::Checked) ids.push_back(Lv1->topLevelItem(i)->text(1).toLongLong());
    return ids;
}

void frmContinueLedger::cmdPrint_Click() {
    runGuarded([&] {
        // Every posting of the period, of both books and every kind.
        const LedgerPeriod period{dtpFromDate->date(), dtpToDate->date(), Book::Both};
        const std::vector<qint64> ticked = tickedIds();
        // Taken from the last successful Go, so the ids are read as the kind they were listed as.
        const bool groups = listsGroups_;
        ProgressBar1->setValue(0);
        ProgressBar1->show();
        // The ledgers become the staged rows inside the read: the window holds their lines once, as rows.
        const auto rows = readCompany<std::vector<QVariantMap>>(this, [ticked, groups, period](Database& company) {
            // The ticks are turned into accounts at the time of printing, so a group takes in the
            // accounts it has now and not those it had when the list was filled.
            const std::vector<qint64> ids = continuousLedgerAccounts(company, ticked, groups);
            const std::vector<AccountLedger> ledgers = accountLedgers(company, ids, period);
            // A ticked account deleted since the list was made stops the run: its ledger cannot be printed.
            if (ledgers.size() != ids.size()) {
                // Different sizes show that an account is missing but not which one. The ids that
                // came back are collected, and the first requested id not among them is reported;
                // the throw leaves the read before anything is staged.
                std::unordered_set<qint64> found;
                for (const AccountLedger& l : ledgers) found.insert(l.accountId);
                for (qint64 id : ids)
                    if (!found.count(id)) throw missingAccount(id);
            }
            // The header is left empty here because the company's details are given to
            // stagePrintingRows separately, once for all rows.
            return continuousLedgerPrintRows({}, ledgers, period);
        });
        ProgressBar1->hide();
        // The rows must be staged before the preview opens. Both report files use the same rows,
        // so the check box changes only which of them is opened.
        stagePrintingRows(RegisterDb, companyHeader(readCompanyRow(CompanyDb)), rows);
        previewReport(reportsFile(chkPrintNewPage->isChecked() ? QStringLiteral("LedgerContinous1.rpt")
                                                               : QStringLiteral("LedgerContinous.rpt")));
    });
}

} // namespace vantrel
