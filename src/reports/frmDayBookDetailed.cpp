/*
 * Builds the day book cum cash book in a window with two frames, of which one shows at a time: the
 * options panel and the result view. cmdOK_Click switches to the result view, reads the book for
 * the chosen dates and options, and keeps it in last_, which supplies the list, the period label
 * and the print. showOptions switches back without dropping that book. The constructor fills both
 * frames with the helpers of BookScreen by pointing the base's layouts top and body at its own for
 * a while, so the order of the swaps and helper calls matters.
 */
#include "reports/frmDayBookDetailed.h"

#include "common/Globals.h"
#include "common/RowsList.h"
#include "common/SharedRoutinesWidgets.h"
#include "platform/Dates.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace vantrel {

frmDayBookDetailed::frmDayBookDetailed(QWidget* parent)
    : BookScreen(QStringLiteral("frmDayBookDetailed"), QStringLiteral("DAY BOOK DETAILED"), QStringLiteral("DAY BOOK CUM CASH BOOK"),
                 parent) {
    // The options panel holds the dates, the choices and OK; the result view the list and Print.
    fraDetails = new QFrame(this);
    fraDetails->setObjectName(QStringLiteral("fraDetails"));
    auto* panel = new QVBoxLayout(fraDetails);
    lblHeader1 = namedLabel(fraDetails, QStringLiteral("lblHeader1"), QStringLiteral("DAY BOOK CUM CASH BOOK"));
    lblHeader1->setFont(lblHeader->font());
    lblHeader1->setAlignment(Qt::AlignCenter);
    panel->addWidget(lblHeader1);
    panel->addWidget(new QLabel(QStringLiteral("Select Date Range"), fraDetails));
    // top is pointed at a row inside the panel before addDates runs, so that the date boxes land
    // among the options.
    top = new QHBoxLayout;
    panel->addLayout(top);
    addDates();
    // Adds each box to the panel in the order of the calls. The object names matter as well, since
    // the Enter order further down finds the boxes by them.
    auto check = [this, panel](const char* name, const char* caption) {
        auto* c = new QCheckBox(QLatin1String(caption), fraDetails);
        c->setObjectName(QLatin1String(name));
        panel->addWidget(c);
        return c;
    };
    chkPrintItemDetails = check("chkPrintItemDetails", "Print Item Details");
    chkPrintBillNo = check("chkPrintBillNo", "Print Bill No.");
    chkCompanyName = check("chkCompanyName", "Print Company Name on every Page");
    chkPrintDailySalePurchase = check("chkPrintDailySalePurchase", "Print Daily Sale and Purchase Summary");
    chkShowCashEntries = check("chkShowCashEntries", "Show Cash Entries");
    chkShowCreditEntries = check("chkShowCreditEntries", "Show Credit Entries");
    auto* buttons = new QHBoxLayout;
    panel->addLayout(buttons);
    panel->addStretch(1);
    // The button row stands in for top during this one call, so the buttons land below the check
    // boxes. The second swap makes top the date row again.
    std::swap(top, buttons);
    addButtons(false, true);
    std::swap(top, buttons);
    body->addWidget(fraDetails, 1);

    fraResult = new QFrame(this);
    fraResult->setObjectName(QStringLiteral("fraResult"));
    auto* result = new QVBoxLayout(fraResult);
    result->setContentsMargins(0, 0, 0, 0);
    auto* strip = new QHBoxLayout;
    lblDate = namedLabel(fraResult, QStringLiteral("lblDate"), QString());
    cmdPrint = newScreenButton(QStringLiteral("&Print"), fraResult);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose1 = newPictureButton(ButtonPicture::Close, QStringLiteral("Close"), fraResult);
    cmdClose1->setObjectName(QStringLiteral("cmdClose1"));
    // The title stands in the result view's strip; the options panel has its own.
    body->removeWidget(lblHeader);
    // Taking the title out of the layout does not change its parent, so it is moved under the
    // result frame, to be hidden and shown with it.
    lblHeader->setParent(fraResult);
    strip->addWidget(lblHeader);
    strip->addWidget(lblDate, 1);
    strip->addWidget(cmdPrint);
    strip->addWidget(cmdClose1);
    result->addLayout(strip);
    // body stands for the result frame's layout while the list and the progress bar are added. It
    // must be swapped back before fraResult is added below, or the frame would go into its own
    // layout.
    std::swap(body, result);
    // A column's number is also its index into a DetailedRow, so inserting or moving a column here
    // shifts the cells shown under the later headers. The left side takes columns 1 to 4, a blank
    // gap column 5, and the right side 6 to 9; those of width 0 stay out of sight.
    Lv1 = addRows(QStringLiteral("Lv1"), {{"VoucherID", 0}, {"Particulars", 2500}, {"Type", 1500}, {"Cash", 1500, true},
                                          {"Amount", 1400, true}, {"", 500}, {"Particulars", 2500}, {"Type", 1500},
                                          {"Cash", 1500, true}, {"Amount", 1400, true}, {"LeftItemName", 0}, {"LeftQty", 0},
                                          {"RightItemName", 0}, {"RightQty", 0}});
    // The rules run the width of their columns: cut at the edge, never ended with an ellipsis.
    Lv1->setTextElideMode(Qt::ElideNone);
    addProgressBar();
    std::swap(body, result);
    body->addWidget(fraResult, 1);
    fraResult->hide();

    // Enter goes from the To date to the first check box, on through the others, and ends on OK.
    // The strings must equal the object names given above.
    setAfterTo(chkPrintItemDetails);
    keys->setEnterOrder({QStringLiteral("chkPrintItemDetails"), QStringLiteral("chkPrintBillNo"), QStringLiteral("chkCompanyName"),
                         QStringLiteral("chkPrintDailySalePurchase"), QStringLiteral("chkShowCashEntries"),
                         QStringLiteral("chkShowCreditEntries"), QStringLiteral("cmdOK")});
    // Leaving from the result view takes two presses: the first returns to the options, the second
    // closes the window.
    keys->setEscape([this] {
        if (fraDetails->isVisible()) close();
        else showOptions();
    });
    connect(cmdOK, &FaceButton::clicked, this, &frmDayBookDetailed::cmdOK_Click);
    connect(cmdPrint, &FaceButton::clicked, this, &frmDayBookDetailed::cmdPrint_Click);
    connect(cmdClose1, &FaceButton::clicked, this, [this] {
        showOptions();
        txtFromDate->setFocus();
    });
    boxesTake(BoxTakes::CloseUp, BoxTakes::CloseUp);
    setDefaultDates(true);
}

// Only the frames change: last_ and the list keep the last book, and OK builds it anew when
// pressed again.
void frmDayBookDetailed::showOptions() {
    fraResult->hide();
    fraDetails->show();
}

// The view is switched before the read, so the bar shows during it and a failed read leaves the
// result view open on the earlier book. The ticks are copied into a plain struct here, before any
// work leaves the window's thread.
void frmDayBookDetailed::cmdOK_Click() {
    fraDetails->hide();
    fraResult->show();
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    DetailedOptions o;
    o.itemDetails = chkPrintItemDetails->isChecked();
    o.dailySalePurchase = chkPrintDailySalePurchase->isChecked();
    // A failure leaves the bar shown until a later build hides it, and the rows, their period and the
    // print of the last read.
    guarded([&] {
        const QDate from = fromDate(), to = toDate();
        // Dates and options are captured by value, so the read on the other thread uses no widget
        // and no member of the window.
        DayBookDetailedResult book =
            readOffThread<DayBookDetailedResult>([from, to, o](Database& company) { return loadDayBookDetailed(company, from, to, o); });
        // Replaced only after the whole read has returned. The label then takes its period from
        // the book itself and not from the date boxes, so it belongs to the rows under it.
        last_ = std::make_shared<const DayBookDetailedResult>(std::move(book));
        lblDate->setText(QStringLiteral("From ") + typedDate(last_->from) + QStringLiteral(" To ") + typedDate(last_->to));
        Lv1->setRowsOf(last_, last_->rows, [](const DetailedRow& r, int column) { return r[column]; });
        ProgressBar1->hide();
    });
}

// Prints the book last built: a date or tick changed since then has no effect on the paper until
// OK is pressed again. Before the first build last_ is an empty book, not null.
void frmDayBookDetailed::cmdPrint_Click() {
    guarded([this] {
        stageDayBookDetailed(CompanyDb, RegisterDb, *last_);
        preview(QStringLiteral("daybookcumcashbook.rpt"));
    });
}

} // namespace vantrel
