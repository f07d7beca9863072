/*
 * Shows reminders between two dates in a list and prints what the list holds. OK runs `LvLoad`,
 * which reads the range from the company database, filters the rows by view and by the two status
 * boxes, and keeps the result in `loaded_` together with its range. The list draws its cells from
 * those kept rows, and Print stages the same rows before it opens the report. Changing a date or a
 * filter therefore has no effect on either until OK is pressed again.
 */
#include "appointments/frmCalList.h"

#include "accounts/AccountScreens.h"
#include "common/ImportWork.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/PeriodBoxes.h"
#include "common/RowsList.h"
#include "common/SharedRoutinesWidgets.h"
#include "platform/Dates.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "users/DatePickers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace vantrel {

namespace {

// The column numbers follow the order of the headings given to `lv1` in the constructor, so both
// must change together. A column outside 0 to 6 gives an empty cell.
QString reminderCell(const ReminderListRow& r, int column) {
    switch (column) {
    case 0: return r.subject;
    case 1: return r.reminderDate.toString(QStringLiteral("dd-MM-yyyy"));
    case 2: return r.accountName;
    case 3: return r.mobile;
    case 4: return r.notes;
    case 5: return r.status;
    case 6: return QString::number(r.id);
    default: return {};
    }
}

} // namespace

frmCalList::frmCalList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmCalList"));
    setWindowTitle(QStringLiteral("REMINDERS"));

    const PeriodBoxes period = periodBoxes(this, {.face = PeriodFace::PickersOnly});
    dtpFromDate = period.dtpFromDate;
    dtpToDate = period.dtpToDate;
    cbo1 = new QComboBox(this);
    cbo1->setObjectName(QStringLiteral("cbo1"));
    // `LvLoad` casts the chosen position straight to `ReminderView`, so these entries must stay in
    // the order of that enum. Position 2 is "All Reminders", the view the window opens with.
    cbo1->addItems({QStringLiteral("Upcoming Reminders"), QStringLiteral("Past Reminders"), QStringLiteral("All Reminders")});
    cbo1->setCurrentIndex(2);
    chkComplete = new QCheckBox(QStringLiteral("Completed"), this);
    chkComplete->setObjectName(QStringLiteral("chkComplete"));
    chkComplete->setChecked(true);
    chkPending = new QCheckBox(QStringLiteral("Pending"), this);
    chkPending->setObjectName(QStringLiteral("chkPending"));
    chkPending->setChecked(true);
    cmdOK = newPictureButton(ButtonPicture::Search, QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdPrint = newPictureButton(ButtonPicture::Print, QStringLiteral("Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose = newPictureButton(ButtonPicture::Close, QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    lv1 = new RowsList(QStringLiteral("lv1"),
                       {{QStringLiteral("Subject"), 2000},
                        {QStringLiteral("On"), 1500},
                        {QStringLiteral("Contact"), 4500},
                        {QStringLiteral("Mobile"), 1600},
                        {QStringLiteral("Notes"), 4500},
                        {QStringLiteral("Status"), 0},
                        {QStringLiteral("ReminderID"), 0}},
                       this);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("From Date"), this));
    bar->addWidget(dtpFromDate);
    bar->addWidget(new QLabel(QStringLiteral("To Date"), this));
    bar->addWidget(dtpToDate);
    bar->addWidget(new QLabel(QStringLiteral("View:"), this));
    bar->addWidget(cbo1);
    bar->addWidget(chkComplete);
    bar->addWidget(chkPending);
    for (FaceButton* b : {cmdOK, cmdPrint, cmdClose}) bar->addWidget(b);
    bar->addStretch(1);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(headerLabel(this, QStringLiteral("REMINDERS")));
    outer->addLayout(bar);
    outer->addWidget(lv1, 1);

    connect(cmdOK, &FaceButton::clicked, this, &frmCalList::LvLoad);
    connect(cmdPrint, &FaceButton::clicked, this, &frmCalList::cmdPrint_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    auto* keys = new KeyPreview(this);
    // These strings repeat the object names set above; a renamed box has to be renamed here too.
    keys->setEnterOrder({QStringLiteral("dtpFromDate"), QStringLiteral("dtpToDate"), QStringLiteral("cbo1"), QStringLiteral("cmdOK")});
    keys->setEscape([this] { close(); });

    resize(1000, 520);
    move(0, 0);
    datepickaa(CompanyDb, {dtpFromDate, dtpToDate});
    // Both pickers start on the latest voucher day; the list waits for OK.
    pickLatestVoucherDay(CompanyDb, {dtpFromDate, dtpToDate});
}

void frmCalList::LvLoad() {
    // A read that fails leaves the list and what Print stages of the last load.
    runGuarded([this] {
        // The dates are copied out of the pickers first, so the read works on plain values and
        // touches no widget.
        const QDate from = dtpFromDate->date(), to = dtpToDate->date();
        std::vector<ReminderListRow> read =
            readCompany<std::vector<ReminderListRow>>(this, [from, to](Database& company) { return listReminders(company, from, to); });
        // `loaded_` is replaced only once the read and the filter have both succeeded, since an
        // exception in either skips the assignment.
        loaded_ = std::make_shared<const std::vector<ReminderListRow>>(shownReminders(
            std::move(read), ReminderView(cbo1->currentIndex()), chkComplete->isChecked(), chkPending->isChecked(), QDate::currentDate()));
        // The range is kept with the rows because the pickers may be moved before Print, and the
        // report must name the days its rows came from.
        loadedFrom_ = from;
        loadedTo_ = to;
        // The cell function holds a bare pointer, which does not keep the rows alive, so `loaded_`
        // is handed over along with it.
        lv1->setRows(loaded_->size(), [at = loaded_.get()](std::size_t row, int column) { return reminderCell((*at)[row], column); },
                     loaded_);
    });
}

void frmCalList::stageCallList() {
    // Before the first load `loaded_` is an empty vector rather than null, so this dereference
    // holds, and both dates are still null dates.
    stagePrintingRows(RegisterDb, callListRows(*loaded_, loadedFrom_, loadedTo_, companyHeader(readCompanyRow(CompanyDb))));
}

void frmCalList::cmdPrint_Click() {
    runGuarded([this] {
        // Staging comes first because the report is to show the staged rows; if it throws, the
        // preview is not opened.
        stageCallList();
        previewReport(reportsFile(QStringLiteral("CallList.rpt")));
    });
}

} // namespace vantrel
