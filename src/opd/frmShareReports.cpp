/*
 * Runs two doctor share reports from one window class, with a flag fixed at construction deciding
 * between them: the commission form has a rate box and a link that prepares a journal, the sharing
 * form has an Excel export. OK reads a report and stores it beside the doctor, period and rate it
 * was read for. Print and export then draw on that stored pair, so choices changed after OK do not
 * reach them until OK is clicked again. The journal takes its doctor and date from the same place,
 * but its amount from the total box.
 */
#include "opd/frmShareReports.h"

#include "accounts/AccountScreens.h"
#include "books/MasterChecks.h"
#include "accounts/frmPayment.h"
#include "clinic/ClinicScreens.h"
#include "clinic/Doctors.h"
#include "common/EntryBehaviours.h"
#include "common/ImportWork.h"
#include "common/Globals.h"
#include "common/PeriodBoxes.h"
#include "common/RowsList.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "common/SharedRoutinesExport.h"
#include "opd/BillLines.h"
#include "opd/OpdBillRegister.h"
#include "platform/Dates.h"
#include "platform/Desktop.h"
#include "platform/Numbers.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "opd/ConsultationPanels.h"
#include "platform/Money.h"
#include <QKeyEvent>
#include "users/DatePickers.h"
#include "users/Rights.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vantrel {

namespace {

// Column 6, the zero-width "Test" heading, has no case and falls through to the empty default. A
// row without a share shows an empty cell, which keeps it apart from a share of zero.
QString shareCell(const ShareRow& s, int column) {
    switch (column) {
    case 0: return QString::number(s.voucherId);
    case 1: return typedDate(s.date);
    case 2: return QString::number(s.vchNo);
    case 3: return s.patient;
    case 4: return s.gender;
    case 5: return s.series;
    case 7: return s.guardian;
    case 8: return money::text(s.amount);
    case 9: return s.share ? money::text(*s.share) : QString();
    default: return {};
    }
}

} // namespace

// The flag decides which widgets exist at all: txtCommissionRate is created only for the
// commission form and cmdExcel only for the sharing form. Code that touches either must test
// commission_ first, as onKey and cmdOK_Click do.
ShareReportWindow::ShareReportWindow(const QString& name, const QString& heading, bool commission, QWidget* parent)
    : QWidget(parent), commission_(commission) {
    setObjectName(name);
    setWindowTitle(QStringLiteral("PROFIT REPORT"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(headerLabel(this, heading));
    auto* top = new QGridLayout;
    cboDoctorName = new QComboBox(this);
    cboDoctorName->setObjectName(QStringLiteral("cboDoctorName"));
    const PeriodBoxes period = periodBoxes(this, {.face = PeriodFace::PickersOnly});
    dtpFromDate = period.dtpFromDate;
    dtpToDate = period.dtpToDate;
    cmdOK = new FaceButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdPrint = new FaceButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    // The sharing report closes by a picture, the commission report by its caption.
    cmdClose = commission_ ? new FaceButton(QStringLiteral("&Close"), this) : newPictureButton(ButtonPicture::Close, QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    top->addWidget(new QLabel(QStringLiteral("Doctor Name"), this), 0, 0);
    top->addWidget(cboDoctorName, 1, 0);
    // The counter lets the optional rate box push the rest along: with it From stands in grid
    // column 2 and Close in 6, without it From is in 1 and Close in 5.
    int col = 1;
    if (commission_) {
        txtCommissionRate = new QLineEdit(this);
        txtCommissionRate->setObjectName(QStringLiteral("txtCommissionRate"));
        top->addWidget(new QLabel(QStringLiteral("P Share (%)"), this), 0, col);
        top->addWidget(txtCommissionRate, 1, col++);
    }
    top->addWidget(new QLabel(QStringLiteral("From"), this), 0, col);
    top->addWidget(dtpFromDate, 1, col++);
    top->addWidget(new QLabel(QStringLiteral("To"), this), 0, col);
    top->addWidget(dtpToDate, 1, col++);
    top->addWidget(cmdOK, 1, col++);
    top->addWidget(cmdPrint, 1, col++);
    top->addWidget(cmdClose, 1, col++);
    root->addLayout(top);
    // The headings must keep the order of the cases in shareCell. ID and Test have width 0, so
    // they take up a number without being seen.
    LV1 = new RowsList(QStringLiteral("LV1"),
                       {{QStringLiteral("ID"), 0},
                        {QStringLiteral("Date"), 1420},
                        {commission_ ? QStringLiteral("Vch") : QStringLiteral("OPD"), 1000},
                        {QStringLiteral("Patient"), 2800},
                        {QStringLiteral("Gender"), 1500},
                        {QStringLiteral("Series"), 2000},
                        {QStringLiteral("Test"), 0},
                        {QStringLiteral("Guardian"), 1400},
                        {QStringLiteral("Amount"), 2020, Qt::AlignRight},
                        {QStringLiteral("P.Share"), 2070, Qt::AlignRight}},
                       this);
    root->addWidget(LV1, 1);
    auto* bottom = new QHBoxLayout;
    txtV1 = new QLineEdit(this);
    txtV1->setObjectName(QStringLiteral("txtV1"));
    // Left editable, and more than a display: lblPost_Click reads the amount back from this box,
    // so a figure typed over the total is the one that goes into the journal.
    txtV2 = new QLineEdit(this);
    txtV2->setObjectName(QStringLiteral("txtV2"));
    bottom->addWidget(new QLabel(QStringLiteral("Total Cost"), this));
    bottom->addWidget(txtV1);
    bottom->addWidget(new QLabel(QStringLiteral("Total Share"), this));
    bottom->addWidget(txtV2);
    if (commission_) {
        // A label the user clicks, as on the other windows that post a journal.
        auto* post = new QLabel(QStringLiteral("<a href=\"#\">Post Commission Journal Entry To Accounts</a>"), this);
        post->setObjectName(QStringLiteral("lblPost"));
        post->setCursor(Qt::PointingHandCursor);
        connect(post, &QLabel::linkActivated, this, &ShareReportWindow::lblPost_Click);
        bottom->addWidget(post);
    } else {
        cmdExcel = new FaceButton(QStringLiteral("Export to Excel"), this);
        cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
        connect(cmdExcel, &FaceButton::clicked, this, &ShareReportWindow::cmdExcel_Click);
        bottom->addWidget(cmdExcel);
    }
    root->addLayout(bottom);
    connect(cmdOK, &FaceButton::clicked, this, &ShareReportWindow::cmdOK_Click);
    connect(cmdPrint, &FaceButton::clicked, this, &ShareReportWindow::cmdPrint_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) { return onKey(target, e->key()); });
    keys->setEscape([this] { close(); });
    // The list shows every column it has.
    resize(1010, 560);
    // Runs before loaded_ is filled below, which takes its doctor from this list. With no doctor
    // in the box, currentData() is invalid and the ID becomes 0.
    runGuarded(this, [this] {
        fillList(cboDoctorName, keyedRows(doctorList(CompanyDb)));
    });
    if (commission_) {
        // From the first day of the year to the latest voucher date.
        datepickaa(CompanyDb, {dtpFromDate, dtpToDate});
        pickLatestVoucherDay(CompanyDb, {dtpToDate});
    } else {
        // The sharing form opens on a single day, today in both pickers.
        setPickerDate(dtpFromDate, QDate::currentDate());
        setPickerDate(dtpToDate, QDate::currentDate());
    }
    // Remembers the opening choices with no rate. The last field is left out here; cmdOK_Click
    // sets it to true once a report has been read, and lblPost_Click tells by it whether a list
    // exists.
    loaded_ = {cboDoctorName->currentData().toLongLong(), cboDoctorName->currentText(), dtpFromDate->date(), dtpToDate->date(),
               std::nullopt};
}

// Walks the focus forward on Enter: doctor, rate (commission form only), From, To, OK. True means
// the key was used here; on OK and elsewhere it returns false and the key is not taken.
bool ShareReportWindow::onKey(QObject* target, int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    QWidget* from = qobject_cast<QWidget*>(target);
    // The key may come from a child, such as the edit field inside a date picker, so descendants
    // count as the widget itself. A target that is no widget matches nothing.
    auto in = [from](QWidget* w) { return from && (from == w || w->isAncestorOf(from)); };
    auto go = [](QWidget* w) {
        w->setFocus(Qt::TabFocusReason);
        return true;
    };
    if (in(cboDoctorName)) {
        if (!commission_) return go(dtpFromDate);
        // The doctor's own percentage, looked up when he is taken with Enter.
        runGuarded(this, [this] {
            if (const auto d = loadDoctor(CompanyDb, cboDoctorName->currentData().toLongLong()))
                txtCommissionRate->setText(numberText(d->commission));
        });
        return go(txtCommissionRate);
    }
    if (commission_ && in(txtCommissionRate)) return go(dtpFromDate);
    if (in(dtpFromDate)) return go(dtpToDate);
    if (in(dtpToDate)) return go(cmdOK);
    return false;
}

// Copies the choices, reads the report into locals and stores the results only when everything has
// succeeded. After a failure the list, the totals and loaded_ still describe the previous report.
void ShareReportWindow::cmdOK_Click() {
    const qint64 doctor = cboDoctorName->currentData().toLongLong();
    const QString doctorName = cboDoctorName->currentText();
    const QDate from = dtpFromDate->date(), to = dtpToDate->date();
    ShareReport r;
    std::optional<QString> rateText;
    const bool ok = runGuarded(this, [&] {
        if (commission_) {
            // Parsed inside the guard and ahead of the query, so a rate that is refused ends the
            // load before the database is read.
            const double rate = typedAmount(txtCommissionRate->text(), QStringLiteral("P Share (%)"), QStringLiteral("txtCommissionRate"),
                                            Figure::Rate);
            // Keeps the number as it was understood, not as it was typed, for the print to state.
            // In the sharing form it stays without a value.
            rateText = numberText(rate);
            r = readCompany<ShareReport>(this, [doctor, rate, from, to](Database& company) {
                return doctorCommissionReport(company, doctor, rate, from, to);
            });
        } else {
            r = readCompany<ShareReport>(this, [doctor, from, to](Database& company) { return doctorSharingReport(company, doctor, from, to); });
        }
    });
    if (!ok) return;
    // A new report object replaces the old one, and loaded_ follows at once, so rows and period
    // always belong together.
    report_ = std::make_shared<const ShareReport>(std::move(r));
    loaded_ = {doctor, doctorName, from, to, rateText, true};
    // The list writes a cell from the report's rows as it paints it; print and sheet read the same rows.
    LV1->setRowsOf(report_, report_->rows, shareCell);
    // An empty report shows a bare "0" in both boxes instead of the form money::text would give.
    txtV1->setText(report_->rows.empty() ? QStringLiteral("0") : money::text(report_->totalCost));
    txtV2->setText(report_->rows.empty() ? QStringLiteral("0") : money::text(report_->totalShare));
}

// Doctor, period and rate come from loaded_, to agree with the rows in report_. Both steps share
// one guard, so an error while staging skips the preview.
void ShareReportWindow::cmdPrint_Click() {
    runGuarded(this, [this] {
        stagePrintingRows(RegisterDb, shareReportPrintRows(CompanyDb, *report_, loaded_.doctor, loaded_.from, loaded_.to, loaded_.rate));
        previewReport(reportsFile(QStringLiteral("DoctorSharing.rpt")), 115);
    });
}

// Builds the workbook from report_ and not from the cells on screen, so amounts and dates go over
// as values instead of formatted text.
void ShareReportWindow::cmdExcel_Click() {
    runGuarded(this, [this] {
        std::vector<QVariantList> rows;
        // Nine values in the order of the headings below: the voucher ID is left out, an empty
        // string fills the Test column, and a missing share is passed as an invalid QVariant, not
        // as 0.
        for (const ShareRow& s : report_->rows)
            rows.push_back({s.date, s.vchNo, s.patient, s.gender, s.series, QString(), s.guardian, s.amount,
                            s.share ? QVariant(*s.share) : QVariant()});
        // The time down to the second is part of the name, so exports made in different seconds do
        // not share a file name.
        const QString path = temporaryWorkbook(QStringLiteral("DoctorSharing-%1")
                                                       .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"))));
        writeTitledXlsx(path, Session.CurrentCompanyName,
                        loaded_.doctor + QStringLiteral(" PROFIT SHARE REPORT FROM ") + typedDate(loaded_.from) + QStringLiteral(" To ") +
                            typedDate(loaded_.to),
                        {{QStringLiteral("Date"), SheetCellKind::Date, {}}, {QStringLiteral("OPD"), SheetCellKind::Number, {}},
                         {QStringLiteral("Patient"), SheetCellKind::Text, {}}, {QStringLiteral("Gender"), SheetCellKind::Text, {}},
                         {QStringLiteral("Series"), SheetCellKind::Text, {}}, {QStringLiteral("Test"), SheetCellKind::Text, {}},
                         {QStringLiteral("Guardian"), SheetCellKind::Text, {}}, {QStringLiteral("Amount"), SheetCellKind::Amount, {}},
                         {QStringLiteral("P.Share"), SheetCellKind::Amount, {}}},
                        rows);
        // Reached only when the workbook has been written, since an exception from the writing
        // leaves the guarded function first.
        openExternal(path);
    });
}

// Prepares the entry and hands it to the voucher window, where it starts as a new voucher of the
// journal's kind, date and lines.
void ShareReportWindow::lblPost_Click() {
    // The total as the box shows it, credited to the doctor whose rows are listed and dated the To
    // date they were listed for: a doctor or date chosen since lists nothing yet. Before any list,
    // the doctor and To date the boxes hold (never the ones they held when the window opened).
    const qint64 doctor = loaded_.read ? loaded_.doctorId : cboDoctorName->currentData().toLongLong();
    const QDate date = loaded_.read ? loaded_.to : dtpToDate->date();
    std::optional<VoucherEntry> journal;
    if (!runGuarded(this, [&] {
            journal = commissionJournal(CompanyDb, doctor, typedAmount(txtV2->text(), QStringLiteral("Total Share"), QStringLiteral("txtV2")), date);
        }))
        return;
    // No journal came back, so there is nothing to enter and the voucher window is left alone.
    if (!journal) return;
    // A new journal, as the voucher window's New starts one: typing it holds is given up only when
    // the desk says so, and nothing of the voucher it held comes along.
    if (auto* pay = masterForNew<frmPayment>()) pay->startNewVoucher(journal->kind, journal->date, journal->lines);
}

// The false gives this class the sharing form, without a rate box and with the Excel export,
// although its name speaks of commission. Go by the flag, not the name, when changing either
// report.
frmCommissionReport::frmCommissionReport(QWidget* parent)
    : ShareReportWindow(QStringLiteral("frmCommissionReport"), QStringLiteral("Profit Sharing Report"), false, parent) {}

// The true gives this one the rate box, the period from the start of the year and the journal
// link.
frmProfitReport::frmProfitReport(QWidget* parent)
    : ShareReportWindow(QStringLiteral("frmProfitReport"), QStringLiteral("Doctor Commission Report"), true, parent) {}

} // namespace vantrel
