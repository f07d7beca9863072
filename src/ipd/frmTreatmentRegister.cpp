/*
 * Lists the treatment bills of a period, narrowed by party, item and bill number, with the total
 * of their amounts. Lvwload reads the boxes, fetches the rows and keeps them together with the
 * period they were read for; the list draws its cells from those kept rows, and printing uses them
 * too. The constructor runs the first load itself, so the window opens already filled. A
 * double-click hands the row's id to the treatment bill screen for change, while New opens that
 * screen on an empty entry and closes this window.
 */
#include "ipd/frmTreatmentRegister.h"

#include "accounts/AccountScreens.h"
#include "accounts/EntryDates.h"
#include "clinic/ClinicScreens.h"
#include "common/ImportWork.h"
#include "common/RowsList.h"
#include "common/Dialogs.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/Screens.h"
#include "common/SharedRoutinesWidgets.h"
#include "ipd/PatientLists.h"
#include "ipd/TreatmentPrint.h"
#include "ipd/frmTreatment.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "ui/Named.h"
#include "users/DatePickers.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace vantrel {

namespace {

// The text of one cell. The case numbers follow the order of the headings given to lv1 in the
// constructor, so a column moved there must be moved here too; a column outside 0 to 6 gives an
// empty text.
QString treatmentCell(const TreatmentRegisterRow& r, int column) {
    switch (column) {
    case 0: return QString::number(r.voucherId);
    case 1: return r.date;
    case 2: return r.vchNo;
    case 3: return r.party;
    case 4: return r.treatment;
    case 5: return r.remarks;
    case 6: return money::plain(r.amount);
    default: return {};
    }
}

} // namespace

frmTreatmentRegister::frmTreatmentRegister(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmTreatmentRegister"));
    setWindowTitle(QStringLiteral("TREATMENT"));
    // The register completes every typed date into the financial year.
    period = periodBoxes(this, {.face = PeriodFace::HiddenPickers});
    // These members are second names for the boxes that period made, not further widgets: what is
    // typed or picked through period is what Lvwload reads.
    dtpFromDate = period.dtpFromDate;
    dtpToDate = period.dtpToDate;
    txtFromDate = period.txtFromDate;
    txtToDate = period.txtToDate;
    txtSearch = named(new QLineEdit(this), "txtSearch");
    txtSearch1 = named(new QLineEdit(this), "txtSearch1");
    txtSearch2 = named(new QLineEdit(this), "txtSearch2");
    txtTotalAmt = named(new QLineEdit(this), "txtTotalAmt");
    txtTotalAmt->setReadOnly(true);
    txtTotalAmt->setAlignment(Qt::AlignRight);
    cmdOK = named(newPictureButton(QStyle::SP_DialogApplyButton, QStringLiteral("OK"), this), "cmdOK");
    cmdNew = named(newScreenButton(QStringLiteral("&New"), this), "cmdNew");
    cmdPrint = named(newScreenButton(QStringLiteral("&Print"), this), "cmdPrint");
    cmdclose = named(newPictureButton(QStyle::SP_DialogCloseButton, QStringLiteral("Close"), this), "cmdclose");
    typedPeriod(period, cmdOK);
    // The ID column has width 0: it takes no room but carries the voucher id of its row.
    lv1 = new RowsList(QStringLiteral("lv1"), {{QStringLiteral("ID"), 0},
                                               {QStringLiteral("Date"), 1500},
                                               {QStringLiteral("Vch"), 1400, Qt::AlignHCenter},
                                               {QStringLiteral("Party"), 5000},
                                               {QStringLiteral("Treatment"), 3000},
                                               {QStringLiteral("Remarks"), 2000},
                                               {QStringLiteral("Amount"), 1800, Qt::AlignRight}},
                       this);

    auto* header = new QLabel(QStringLiteral("TREATMENT REGISTER"), this);
    header->setObjectName(QStringLiteral("lblHeader"));
    header->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 13pt;"));
    auto* top = new QGridLayout;
    const QList<QPair<QString, QWidget*>> fields{{QStringLiteral("From Date"), boxWithDropButton(txtFromDate, period.fromButton)},
                                                 {QStringLiteral("To Date"), boxWithDropButton(txtToDate, period.toButton)},
                                                 {QStringLiteral("Party Name"), txtSearch},
                                                 {QStringLiteral("Item Name"), txtSearch1},
                                                 {QStringLiteral("Vch No."), txtSearch2}};
    // Each caption stands in row 0 with its box below it in row 1: for i = 2, "Party Name" is at
    // (0, 2) and txtSearch at (1, 2). The five fields fill columns 0 to 4, so OK goes in column 5;
    // a sixth field would need OK moved along.
    for (int i = 0; i < fields.size(); ++i) {
        top->addWidget(new QLabel(fields[i].first, this), 0, i);
        top->addWidget(fields[i].second, 1, i);
    }
    top->addWidget(cmdOK, 1, 5);
    auto* bottom = new QHBoxLayout;
    for (FaceButton* b : {cmdNew, cmdPrint, cmdclose}) bottom->addWidget(b);
    bottom->addStretch();
    bottom->addWidget(new QLabel(QStringLiteral("Total Amount"), this));
    bottom->addWidget(txtTotalAmt);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(header);
    outer->addLayout(top);
    outer->addWidget(lv1, 1);
    outer->addLayout(bottom);

    connect(cmdOK, &FaceButton::clicked, this, &frmTreatmentRegister::Lvwload);
    connect(cmdNew, &FaceButton::clicked, this, [this] {
        // A bill reopened for change is put away first, so it is never saved again as a new one.
        frmTreatment* t = masterForNew<frmTreatment>();
        if (!t) return;  // the desk kept the bill the screen holds
        // Closing comes last, so the register stays open when the entry could not be started.
        t->beginNewBill();
        close();
    });
    connect(cmdPrint, &FaceButton::clicked, this, &frmTreatmentRegister::cmdPrint_Click);
    connect(cmdclose, &FaceButton::clicked, this, &QWidget::close);
    // Only a double-click on a row reopens its bill: Enter opens nothing here.
    connect(lv1, &QAbstractItemView::doubleClicked, this, &frmTreatmentRegister::openSelected);
    auto* keys = new KeyPreview(this);
    keys->setEscape([this] { close(); });

    resize(std::min(1366, listWidth(lv1) + 24), 560);
    runGuarded(this, [this] { datepickaa(CompanyDb, {dtpFromDate, dtpToDate}, BoundFailures::Raise); });
    // Lvwload takes its period from the pickers, so they must hold their opening dates before the
    // first load below.
    pickLatestVoucherDay(CompanyDb, {dtpFromDate, dtpToDate});
    period.showDates();
    Lvwload();
}

// Runs at opening and on OK. The kept rows, their period and the total are replaced only after the
// read has succeeded, so a read that throws leaves the former list, total and printable rows as
// they were.
void frmTreatmentRegister::Lvwload() {
    runGuarded(this, [this] {
        const QDate from = dtpFromDate->date(), to = dtpToDate->date();
        const QString party = txtSearch->text(), item = txtSearch1->text(), vchNo = txtSearch2->text();
        // The query works on copies of the dates and texts and on the database it is handed, so it
        // touches none of the window's boxes.
        auto rows = readCompany<std::vector<TreatmentRegisterRow>>(this, [from, to, party, item, vchNo](Database& company) {
            return treatmentRegister(company, from, to, party, item, vchNo);
        });
        // The exact sum of the amounts as the rows show them, each at its paisa.
        money::Total sum;
        for (const TreatmentRegisterRow& r : rows) sum += r.amount;
        // A new vector is made for each load and never altered afterwards, so rows already handed
        // out cannot change under their reader.
        shown_ = std::make_shared<const std::vector<TreatmentRegisterRow>>(std::move(rows));
        shownFrom_ = from;
        shownTo_ = to;
        // The cell function holds a plain pointer into the rows, good only while that vector
        // lives; shown_ goes along as the last argument for that reason.
        lv1->setRows(shown_->size(), [at = shown_.get()](std::size_t row, int column) { return treatmentCell((*at)[row], column); }, shown_);
        txtTotalAmt->setText(money::plain(sum.amount()));
    }, errorBoxWithoutIcon());
}

void frmTreatmentRegister::openSelected() {
    const qint64 id = lv1->currentId();
    // An id of 0 or less opens nothing. The register stays open behind the bill, unlike after New,
    // and its rows stay as read until OK is pressed again.
    if (id > 0) Screens::get<frmTreatment>()->LoadTreatmentForEdit(id);
}

void frmTreatmentRegister::cmdPrint_Click() {
    // The rows as the list shows them, with their period: texts and dates typed since OK count only after OK.
    runGuarded(this, [this] {
        // The rows are staged before the preview opens, since the report is shown from what was
        // staged. The company's heading is read afresh at each print, while the rows and dates are
        // those of the last load.
        stagePrintingRows(RegisterDb, treatmentRegisterRows(*shown_, shownFrom_, shownTo_,
                                                            companyHeader(readCompanyRow(CompanyDb))));
        previewReport(treatmentRegisterFile(), 115);
    });
}

} // namespace vantrel
