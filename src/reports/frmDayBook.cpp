/*
 * Shows the vouchers of a period in a list, narrowed by four search boxes, with debit and credit
 * totals, and lets a row be opened or the list printed. Typing and OK both end in search(), which
 * copies the dates and boxes into a filter, has the book read, and hands the outcome to one common
 * show step. That step replaces last_, from which the list draws its cells and the print takes its
 * rows, so a print follows the rows shown and not the text standing in the boxes. searches_
 * numbers the searches, so that a late outcome of an earlier one is dropped.
 */
#include "reports/frmDayBook.h"

#include "accounts/VoucherLoaders.h"
#include "common/Dialogs.h"
#include "common/Globals.h"
#include "common/RowsList.h"
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesWidgets.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "reports/frmLogBookParts.h"
#include "ui/FaceButton.h"
#include "users/DatePickers.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

#include <exception>
#include <optional>

namespace vantrel {


frmDayBook::frmDayBook(QWidget* parent)
    : BookScreen(QStringLiteral("frmDayBook"), QStringLiteral("DAY BOOK"), QStringLiteral("DAY BOOK"), parent) {
    addDates(QStringLiteral("txtToDate"), {.keepTypedYear = true});
    addButtons();
    auto* search = new QGridLayout;
    txtSearch = namedBox(this, QStringLiteral("txtSearch"));
    txtSearch1 = namedBox(this, QStringLiteral("txtSearch1"));
    txtSearch2 = namedBox(this, QStringLiteral("txtSearch2"));
    txtSearch3 = namedBox(this, QStringLiteral("txtSearch3"));
    const std::pair<const char*, QLineEdit*> boxes[] = {
        {"Account Name", txtSearch}, {"TransactionType", txtSearch1}, {"Narration", txtSearch2}, {"Amount", txtSearch3}};
    // Counts grid columns: the four boxes take 0 to 3, which leaves 4 for the column of search
    // examples after the loop.
    int at = 0;
    for (const auto& [label, box] : boxes) {
        search->addWidget(new QLabel(QLatin1String(label), this), 0, at);
        search->addWidget(box, 1, at++);
    }
    search->addWidget(new QLabel(QStringLiteral("Search Example"), this), 0, at);
    search->addWidget(new QLabel(QStringLiteral(">1000 , <=500 <>500"), this), 1, at);
    search->addWidget(new QLabel(QStringLiteral("1000-5000    60,70,80,85"), this), 2, at);
    body->addLayout(search);
    // The order here must match the cases of cellText, which fills the cells by column number. The
    // columns of width 0 hold values without showing them.
    Lv1 = addRows(QStringLiteral("Lv1"), {{"ID", 0}, {"Date", 1500}, {.header = "Type", .twips = 1200, .centre = true}, {"VoucherID", 0}, {"Account", 4000},
                                          {"Remarks", 3500}, {"Debit", 2000, true}, {"Credit", 2000, true}});
    addProgressBar();
    auto* totals = new QHBoxLayout;
    txtV1 = logbook::totalBox(this, QStringLiteral("txtV1"));
    txtV2 = logbook::totalBox(this, QStringLiteral("txtV2"));
    totals->addStretch(1);
    totals->addWidget(new QLabel(QStringLiteral("Total Dr."), this));
    totals->addWidget(txtV1);
    totals->addWidget(new QLabel(QStringLiteral("Total Cr."), this));
    totals->addWidget(txtV2);
    body->addLayout(totals);

    // Every keystroke in these boxes searches again; the amount box waits for the next search.
    for (QLineEdit* b : {txtSearch, txtSearch1, txtSearch2}) connect(b, &QLineEdit::textChanged, this, &frmDayBook::searchTyped);
    connect(cmdOK, &FaceButton::clicked, this, &frmDayBook::GetSimpleSearch);
    connect(cmdPrint, &FaceButton::clicked, this, &frmDayBook::cmdPrint_Click);
    Lv1->setOpener([this](int) { Lv1_Open(); });

    boxesTake(BoxTakes::CloseUp, BoxTakes::LostFocus);
    pickersWalkOnEnter();
    // The default period goes in first, so the option can only replace it: any other option value
    // leaves the defaults standing. showDates comes last, once the period is settled.
    setDefaultDates(false);
    guarded([this] {
        if (CompanyDb.scalar(QStringLiteral("SELECT OT15 FROM Options")).toString() == QLatin1String("Show Current Date"))
            setPeriod(QDate::currentDate(), QDate::currentDate());
    });
    showDates();
}

// Gives the text of one cell from the line alone. For voucher 12 with two lines, the first shows
// its date, kind and 12, and the second leaves columns 1 to 3 blank, yet both carry 12 in column
// 0. The amount goes to column 6 or column 7 according to the line's debit flag, and the other one
// stays blank.
QString frmDayBook::cellText(const DayBookLine& l, int column) {
    switch (column) {
    case 0: return QString::number(l.voucherId);
    case 1: return l.first ? typedDate(l.date) : QString();
    case 2: return l.first ? ShortVoucherType(l.kind) : QString();
    case 3: return l.first ? QString::number(l.voucherId) : QString();
    case 4: return l.account;
    case 5: return l.narration;
    case 6: return l.debit ? money::text(l.amount) : QString();
    case 7: return l.debit ? QString() : money::text(l.amount);
    default: return {};
    }
}

void frmDayBook::GetSimpleSearch() { search(false); }

void frmDayBook::searchTyped() { search(true); }

// Runs one search from the current dates and boxes. With typed set it returns before the rows are
// there; otherwise they have been shown, or the failure reported, when it returns.
void frmDayBook::search(bool typed) {
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    DayBookFilter f;
    f.from = fromDate();
    f.to = toDate();
    f.account = txtSearch->text();
    f.kind = txtSearch1->text();
    f.narration = txtSearch2->text();
    f.amount = txtSearch3->text();
    // Reading the amount box takes every ">" out of it (its change searches nothing); the search
    // itself reads the text as it was typed.
    txtSearch3->setText(dayBookAmountCondition(f.amount).box);
    // The latest search's rows are the ones shown, whichever ends last.
    const quint64 search = ++searches_;
    // A refusal or failure leaves the list, its totals and its print as the last read left them, and the bar shown.
    const auto show = [this, search](const std::function<DayBookResult()>& take) {
        // If two quick keystrokes start searches 1 and 2 and the first ends last, 1 no longer
        // equals searches_, so it returns before take() is called and neither its rows nor its
        // error appears.
        if (search != searches_) return;
        runGuarded([&] {
            // take() throws before last_ is assigned, which is what keeps the earlier result whole
            // on a failure.
            last_ = std::make_shared<const DayBookResult>(take());
            Lv1->setRowsOf(last_, last_->lines, cellText);
            txtV1->setText(money::indian(last_->totalDr));
            txtV2->setText(money::indian(last_->totalCr));
            ProgressBar1->hide();
        }, [this](const Failure& failure) {
            if (failure.refusal) return showRefusal(*failure.refusal, this);
            // The program's error box with a blank after the description.
            showMessageBox(QMessageBox::Information, QString(), errorBoxText(failure.number, failure.description) + QLatin1Char(' '));
        });
    };
    // The filter is captured by value and no widget is touched, because a typed search may still
    // be reading after this function has returned.
    const auto read = [f](Database& company) { return loadDayBook(company, f); };
    // A key typed into a search box searches without holding the window, so the keys typed while
    // it runs reach their boxes; OK waits for its rows.
    if (typed) return readCompanyLater<DayBookResult>(this, read, show);
    // The outcome of the waiting read, rows or exception, is kept and replayed inside show, so
    // both ways of searching share one number check and one error display. The optional is filled
    // only when nothing was thrown, so it is dereferenced only after the failed check.
    std::optional<DayBookResult> book;
    std::exception_ptr failed;
    try {
        book = readOffThread<DayBookResult>(read);
    } catch (...) {
        failed = std::current_exception();
    }
    show([&]() -> DayBookResult {
        if (failed) std::rethrow_exception(failed);
        return std::move(*book);
    });
}

// Stages the rows before the preview opens on them. last_ starts as an empty result and is never
// null, so printing before the first search has something to stage.
void frmDayBook::cmdPrint_Click() {
    guarded([this] {
        stageDayBook(CompanyDb, RegisterDb, *last_);
        preview(QStringLiteral("DayBook.rpt"));
    });
}

// The row check comes before the id is read, since without a current row there is no voucher to
// open.
void frmDayBook::Lv1_Open() {
    if (Lv1->currentRow() < 0) return sayNoRowToOpen();
    const qint64 id = Lv1->currentId();
    guarded([id] { OpenVoucherForEdit(CompanyDb, id); }, {ErrorBoxStyle::Text::DescriptionLine});
}

} // namespace vantrel
