/*
 * Builds two listing windows, the consultation register and the patient book, each showing
 * database rows through a RowsList that asks a cell function for the text of a column. The
 * register reads nothing until OK is clicked; it then holds the rows together with the period they
 * were read for, and the print works from that pair and not from the date boxes. The patient book
 * searches as it opens and again at each change of a search box, and numbers its searches so that
 * late answers can be told apart. Database work runs under runGuarded, and a failed read leaves
 * the rows already listed in place.
 */
#include "opd/frmPatientEntryRegister.h"

#include "accounts/AccountScreens.h"
#include "accounts/VoucherLoaders.h"
#include "common/ImportWork.h"
#include "common/Globals.h"
#include "common/PeriodBoxes.h"
#include "common/RowsList.h"
#include "common/SharedRoutinesExport.h"
#include "common/SharedRoutinesWidgets.h"
#include "opd/ConsultationPanels.h"
#include "opd/ConsultationRegister.h"
#include "opd/ConsultationWriter.h"
#include "platform/Dates.h"
#include "platform/Numbers.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "ui/SpokenNames.h"
#include "users/DatePickers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace vantrel {

namespace {

// The size is a minimum, so the layout may still widen a button for a longer caption.
FaceButton* button(QWidget* parent, const QString& name, const QString& caption) {
    FaceButton* b = namedButton(parent, name, caption);
    b->setMinimumSize(80, 28);
    return b;
}

// A date that was never given, such as a missing next visit, comes out as an empty cell.
QString dateCell(const QDate& d) { return d.isValid() ? typedDate(d) : QString(); }

// The case numbers follow the order of the headings given to LV1 in the register's constructor, so
// a column moved there has to move here too. Column 0 must stay the voucher ID, because
// LV1_DblClick reads it back from the list as text.
QString consultationCell(const RegisterRow& r, int column) {
    switch (column) {
    case 0: return QString::number(r.voucherId);
    case 1: return dateCell(r.date);
    case 2: return registerVchNoText(r.vchNo);
    case 3: return r.patientName;
    case 4: return r.fatherName;
    case 5: return r.city;
    case 6: return r.mobile;
    case 7: return r.doctor;
    case 8: return dateCell(r.nextVisit);
    default: return {};
    }
}

// Matches the headings of the patient book in the same way. Column 6 puts the slash in whatever
// the two parts hold: age "34" and gender "M" give "34/M", and two empty parts give a lone "/".
QString patientCell(const PatientBookRow& p, int column) {
    switch (column) {
    case 0: return QString::number(p.patientId);
    case 1: return p.patientIdText;
    case 2: return p.name;
    case 3: return p.guardian;
    case 4: return p.city;
    case 5: return p.mobile;
    case 6: return p.age + QLatin1Char('/') + p.gender;
    case 7: return dateCell(p.dob);
    case 8: return dateCell(p.visitDate);
    default: return {};
    }
}

} // namespace

// Puts up the window with an empty list and the period boxes filled; Lv1Load runs only when OK is
// clicked.
frmPatientEntryRegister::frmPatientEntryRegister(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmPatientEntryRegister"));
    setWindowTitle(QStringLiteral("OPD REGISTER"));
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(headerLabel(this, QStringLiteral("PATIENT REGISTER")), 1);
    const PeriodBoxes period = periodBoxes(this, {.face = PeriodFace::HiddenPickers, .follows = BoxFollows::Never});
    txtFromDate = period.txtFromDate;
    txtToDate = period.txtToDate;
    dtpFromDate = period.dtpFromDate;
    dtpToDate = period.dtpToDate;
    cmdOK = button(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    // 1680 / 15 fixes both boxes at 112 pixels.
    for (QLineEdit* e : {txtFromDate, txtToDate}) e->setFixedWidth(1680 / 15);
    top->addWidget(new QLabel(QStringLiteral("From"), this));
    top->addWidget(boxWithDropButton(txtFromDate, period.fromButton));
    top->addWidget(new QLabel(QStringLiteral("To "), this));
    top->addWidget(boxWithDropButton(txtToDate, period.toButton));
    typedPeriod(period, cmdOK);
    cmdPrint = button(this, QStringLiteral("cmdPrint"), QStringLiteral("&Print"));
    cmdClose = button(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    for (FaceButton* b : {cmdOK, cmdPrint, cmdClose}) top->addWidget(b);
    root->addLayout(top);
    // The ID column has width 0: the user does not see it, but its text is there for the
    // double-click to find the voucher by.
    LV1 = new RowsList(QStringLiteral("LV1"),
                       {{QStringLiteral("ID"), 0},
                        {QStringLiteral("Date"), 1400},
                        {QStringLiteral("Vch No."), 1000, Qt::AlignHCenter},
                        {QStringLiteral("Patient Name"), 2500},
                        {QStringLiteral("Father Name"), 3000},
                        {QStringLiteral("City"), 1200},
                        {QStringLiteral("Mobile"), 1700, Qt::AlignHCenter},
                        {QStringLiteral("Doctors"), 1200, Qt::AlignHCenter},
                        {QStringLiteral("Next Visit"), 2500}},
                       this);
    root->addWidget(LV1, 1);
    // The bottom bar: the count, the progress while the list fills, the two search pairs.
    auto* bottom = new QHBoxLayout;
    txtTotal = readOnlyBox(this, QStringLiteral("txtTotal"));
    txtTotal->setFixedWidth(90);
    bottom->addWidget(new QLabel(QStringLiteral("Total Visit"), this));
    bottom->addWidget(txtTotal);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->hide();
    bottom->addWidget(ProgressBar1, 1);
    bottom->addStretch(1);
    cboSearch = namedPickList(this, QStringLiteral("cboSearch"));
    cboSearch->addItems({QStringLiteral("PatientName"), QStringLiteral("Address"), QStringLiteral("City"), QStringLiteral("ContactNo"),
                         QStringLiteral("AccountName"), QStringLiteral("VchNo"), QStringLiteral("DoctorName"), QStringLiteral("TestGroupName"),
                         QStringLiteral("TestName"), QStringLiteral("Result"), QStringLiteral("Category"), QStringLiteral("Remarks"),
                         QStringLiteral("Notes"), QStringLiteral("Ref No.")});
    cboSearch1 = namedPickList(this, QStringLiteral("cboSearch1"));
    cboSearch1->addItems({QStringLiteral("PatientName"), QStringLiteral("Address"), QStringLiteral("City"), QStringLiteral("ContactNo"),
                          QStringLiteral("AccountName"), QStringLiteral("VchNo"), QStringLiteral("DoctorName"), QStringLiteral("TestGroupName"),
                          QStringLiteral("TestName"), QStringLiteral("Result"), QStringLiteral("Notes")});
    cboSearch->setCurrentIndex(0);
    cboSearch1->setCurrentIndex(2);
    txtSearch = namedBox(this, QStringLiteral("txtSearch"));
    txtSearch1 = namedBox(this, QStringLiteral("txtSearch1"));
    nameSearchPairs({{cboSearch, txtSearch}, {cboSearch1, txtSearch1}});
    for (QWidget* w : std::initializer_list<QWidget*>{cboSearch, txtSearch, cboSearch1, txtSearch1}) bottom->addWidget(w);
    root->addLayout(bottom);

    connect(cmdOK, &FaceButton::clicked, this, &frmPatientEntryRegister::Lv1Load);
    connect(cmdPrint, &FaceButton::clicked, this, &frmPatientEntryRegister::cmdPrint_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    // A double-click on a row opens it; Enter opens nothing.
    connect(LV1, &QAbstractItemView::doubleClicked, this, &frmPatientEntryRegister::LV1_DblClick);
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) { return onKey(target, e->key()); });
    keys->setEscape([this] { close(); });
    resize(1120, 560);
    // The pickers are bounded by the year and open on the latest voucher date of any kind.
    latestVoucherPeriod(dtpFromDate, dtpToDate);
    // Until the first load the held period is the one the window opens on, so a print made before
    // OK still has two dates to go with its empty list.
    loadedFrom_ = dtpFromDate->date();
    loadedTo_ = dtpToDate->date();
    // The boxes were made with BoxFollows::Never, so they are given the dates here, after
    // latestVoucherPeriod has settled the pickers.
    period.showDates();
}

bool frmPatientEntryRegister::onKey(QObject* target, int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    // From, Enter, To, Enter (the date boxes move on themselves), then Enter on OK.
    return false;
}

// Reads into a local vector first and replaces the members only after the read has succeeded, so
// rows_, loadedFrom_ and loadedTo_ change together or not at all.
void frmPatientEntryRegister::Lv1Load() {
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    std::vector<RegisterRow> rows;
    // Both dates are copied once: the query captures the copies and the same copies become the
    // held period, whatever the pickers show afterwards.
    const QDate from = dtpFromDate->date(), to = dtpToDate->date();
    if (!runGuarded(this, [&] {
            rows = readCompany<std::vector<RegisterRow>>(this, [from, to](Database& company) { return consultationRegister(company, from, to); });
        }))
        return;
    loadedFrom_ = from;
    loadedTo_ = to;
    // An empty result leaves the maximum alone, because a QProgressBar whose minimum and maximum
    // are both 0 turns into a busy indicator.
    if (!rows.empty()) ProgressBar1->setMaximum(int(rows.size()));
    ProgressBar1->setValue(int(rows.size()));
    // A fresh const vector takes the place of the old one, which is never altered while something
    // else still shares it.
    rows_ = std::make_shared<const std::vector<RegisterRow>>(std::move(rows));
    // The shared pointer goes along with the vector it owns, so the list can keep the rows alive
    // for as long as it draws from them.
    LV1->setRowsOf(rows_, *rows_, consultationCell);
    ProgressBar1->hide();
    txtTotal->setText(QString::number(LV1->count()));
}

// Staging and preview are guarded separately, and the preview opens only if staging went through,
// so a failed staging never brings up a report. rows_ starts as an empty vector and not as null,
// which makes the dereference valid before the first load.
void frmPatientEntryRegister::cmdPrint_Click() {
    // The list as it stands, under the period it was loaded for.
    const std::vector<RegisterRow>& rows = *rows_;
    const bool staged = runGuarded(this, [&] {
        stageConsultationRegister(CompanyDb, RegisterDb, rows, loadedFrom_, loadedTo_);
    });
    if (staged) runGuarded(this, [] { previewReport(reportsFile(QStringLiteral("PatientRegister.rpt")), 100); });
}

// With no current row the index is negative and nothing is opened. Otherwise the voucher ID comes
// from the text of column 0, not from rows_.
void frmPatientEntryRegister::LV1_DblClick() {
    const int row = LV1->currentRow();
    if (row < 0) return;
    // Through the voucher's own kind: a consultation deleted since the list was made opens nothing.
    runGuarded(this, [&] { OpenVoucherForEdit(CompanyDb, LV1->text(row, 0)); });
}

// Each box is connected to Lv1Load, and the constructor ends by calling it once itself, so the
// book opens on the result for four empty boxes.
frmPatientBook::frmPatientBook(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmPatientBook"));
    setWindowTitle(QStringLiteral("PATIENT BOOK"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(headerLabel(this, QStringLiteral("PATIENT BOOK")));
    auto* boxes = new QHBoxLayout;
    const char* const captions[4] = {"Search Patient.ID", "Search Name", "Search Gurdian Name", "Search Mobile"};
    for (int i = 0; i < 4; ++i) {
        // The first box is named without a number and the others run from txtSearch1 to
        // txtSearch3, while the array index runs from 0 to 3.
        txtSearch[i] = namedBox(this, i == 0 ? QStringLiteral("txtSearch") : QStringLiteral("txtSearch%1").arg(i));
        boxes->addWidget(labelledBox(this, QString::fromLatin1(captions[i]), txtSearch[i]));
        connect(txtSearch[i], &QLineEdit::textChanged, this, &frmPatientBook::Lv1Load);
    }
    root->addLayout(boxes);
    LV1 = new RowsList(QStringLiteral("LV1"),
                       {{QStringLiteral("ID"), 0},
                        {QStringLiteral("Patient ID"), 1500},
                        {QStringLiteral("Name"), 2500},
                        {QStringLiteral("Gurdian Name"), 2000},
                        {QStringLiteral("City"), 1500},
                        {QStringLiteral("Mobile"), 1500},
                        {QStringLiteral("Age / Sex"), 1500},
                        {QStringLiteral("DOB"), 2000},
                        {QStringLiteral("Visit Dt."), 2000}},
                       this);
    root->addWidget(LV1, 1);
    auto* commands = new QHBoxLayout;
    commands->addStretch(1);
    // Named as a print button, but its click exports the list to a sheet.
    auto* cmdPrint = button(this, QStringLiteral("cmdPrint"), QStringLiteral("&Excel"));
    auto* cmdClose = button(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    commands->addWidget(cmdPrint);
    commands->addWidget(cmdClose);
    root->addLayout(commands);
    connect(cmdPrint, &FaceButton::clicked, this, &frmPatientBook::cmdPrint_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    auto* keys = new KeyPreview(this);
    keys->setEscape([this] { close(); });
    resize(1020, 560);
    Lv1Load();
}

// Starts a search and returns at once; the list is filled later, in the second function handed to
// readCompanyLater. The texts of the boxes are copied beforehand, so the query itself touches no
// widget.
void frmPatientBook::Lv1Load() {
    // Each keystroke searches again: the boxes take every key meanwhile, and the latest search's rows
    // are the ones shown.
    const QString id = txtSearch[0]->text(), name = txtSearch[1]->text(), guardian = txtSearch[2]->text(), mobile = txtSearch[3]->text();
    // The opening search is number 1; typing "al" starts 2 for "a" and 3 for "al". If the answer
    // to 2 comes once 3 has started, 2 no longer equals searches_ and its rows are dropped.
    const quint64 search = ++searches_;
    readCompanyLater<std::vector<PatientBookRow>>(
        this, [id, name, guardian, mobile](Database& company) { return patientBook(company, id, name, guardian, mobile); },
        [this, search](const std::function<std::vector<PatientBookRow>()>& take) {
            // Checked before take() is called, so a search that has been overtaken neither
            // replaces rows nor reports a failure.
            if (search != searches_) return;
            std::vector<PatientBookRow> rows;
            if (!runGuarded(this, [&] { rows = take(); })) return;
            // The rows are moved into the list and the window keeps no copy, unlike the register,
            // which needs its rows again for the print.
            LV1->setRows<PatientBookRow>(std::move(rows), patientCell);
            showAllColumns(LV1);
        });
}

// Exports from the list itself, so the sheet holds the last search that was shown, even if a newer
// one is still on its way.
void frmPatientBook::cmdPrint_Click() {
    runGuarded(this, [this] { ExportListViewToExcel(*LV1); });
}

} // namespace vantrel
