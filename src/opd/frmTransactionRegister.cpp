/*
 * Shows the OPD visits of a period in a list window, with two searches and a total, and prints,
 * exports or opens what is listed. Lv1Load reads the visits into rows_ and fills the list from it;
 * cmdPrint_Click and cmdExport_Click read rows_ again and take their period from loadedFrom_ and
 * loadedTo_, not from the date boxes. List, print and sheet get their cell text from visitCell,
 * whose column numbers have to match the order of registerColumns. Before the first load rows_ is
 * empty, so a print or export carries no visits.
 */
#include "opd/frmTransactionRegister.h"

#include "accounts/AccountScreens.h"
#include "accounts/VoucherLoaders.h"
#include "common/ImportWork.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/PeriodBoxes.h"
#include "common/RowsList.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "common/SharedRoutinesExport.h"
#include "platform/Log.h"
#include "opd/OpdVisitLists.h"
#include "opd/OpdVisitSlip.h"
#include "platform/Dates.h"
#include "platform/Desktop.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "printing/BillValues.h"
#include "printing/Designs.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "printing/frmPrintBill.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "ui/Named.h"
#include "ui/SpokenNames.h"
#include "users/DatePickers.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

namespace vantrel {

namespace {

// The list's columns: caption and width in twips (0 hidden); column 0 is the visit's key.
const std::vector<std::pair<QString, int>>& registerColumns() {
    static const std::vector<std::pair<QString, int>> columns = [] {
        std::vector<std::pair<QString, int>> c = {
            {QStringLiteral("ID"), 0},           {QStringLiteral("Date"), 1400},         {QStringLiteral("Vch No."), 1000},
            {QStringLiteral("Series"), 1200},    {QStringLiteral("Patient Name"), 2300}, {QStringLiteral("Address"), 1450},
            {QStringLiteral("Mobile"), 1000},    {QStringLiteral("Gen - Age"), 1000},    {QStringLiteral("Ref By"), 1600},
            {QStringLiteral("Doctor Name"), 2500}, {QStringLiteral("Amount"), 1200},     {QStringLiteral("Remarks"), 1200},
            {QStringLiteral("Mode"), 1200}};
        // The fixed columns take 0 to 12, so Add1 lands at 13 and Add10 at 22; visitCell counts
        // from the same 13.
        for (int i = 1; i <= 10; ++i) c.push_back({QStringLiteral("Add%1").arg(i), 0});
        return c;
    }();
    return columns;
}
// Zero-based place of Amount in registerColumns. It chooses the right-aligned column, the money
// text and the sheet's amount cell, so it has to move if a column is put in before it.
constexpr int kAmountColumn = 10;

// "Male - 35": the parts that have a value.
QString genderAge(QStringView gender, QStringView age) {
    // An empty part is left out together with its dash: no gender and age 35 gives "35", and
    // neither gives an empty text.
    QStringList parts;
    if (!gender.isEmpty()) parts << gender.toString();
    if (!age.isEmpty()) parts << age.toString();
    return parts.join(QStringLiteral(" - "));
}

// A visit's cell as the list shows it, and as the print and the export take it.
QString visitCell(const OpdVisitRow& r, int column) {
    switch (column) {
    case 0: return QString::number(r.voucherId);
    case 1: return typedDate(r.date);
    case 2: return QString::number(r.vchNo);
    case 3: return r.series.toString();
    case 4: return r.patientName.toString();
    case 5: return r.address.toString();
    case 6: return r.mobile.toString();
    case 7: return genderAge(r.gender, r.age);
    case 8: return r.refBy.toString();
    case 9: return r.doctor.toString();
    case kAmountColumn: return money::plain(r.amount);
    case 11: return r.remarks.toString();
    case 12: return r.paymentMode.toString();
    default:
        // Column 15 reads additional[2]; a visit that holds only two additional values fails the
        // size test and gets an empty cell instead of a read past the end.
        if (column >= 13 && column < 13 + int(r.additional.size())) return r.additional[size_t(column - 13)].toString();
        return {};
    }
}

} // namespace

frmTransactionRegister::frmTransactionRegister(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmTransactionRegister"));
    setWindowTitle(QStringLiteral("OPD REGISTER"));
    lblHeader = headerLabel(this, QStringLiteral("OPD REGISTER"));
    const PeriodBoxes period = periodBoxes(this, {.face = PeriodFace::PickersOnly});
    dtpFromDate = period.dtpFromDate;
    dtpToDate = period.dtpToDate;
    cboSearch = pickOnlyList(this, "cboSearch", opdRegisterSearchColumns(), 0);
    cboSearch1 = pickOnlyList(this, "cboSearch1", opdRegisterSearchColumns(), 2);
    txtSearch = named(new QLineEdit(this), "txtSearch");
    txtSearch1 = named(new QLineEdit(this), "txtSearch1");
    nameSearchPairs({{cboSearch, txtSearch}, {cboSearch1, txtSearch1}});
    cmdOK = named(newScreenButton(QStringLiteral("&OK"), this), "cmdOK");
    cmdPrint = named(newScreenButton(QStringLiteral("&Print"), this), "cmdPrint");
    cmdExport = named(newScreenButton(QStringLiteral("&Export"), this), "cmdExport");
    cmdClose = named(newScreenButton(QStringLiteral("&Close"), this), "cmdClose");
    std::vector<RowsColumn> columns;
    for (const auto& [caption, width] : registerColumns()) columns.push_back({caption, width});
    columns[2].side = Qt::AlignHCenter;
    columns[kAmountColumn].side = Qt::AlignRight;
    LV1 = new RowsList(QStringLiteral("LV1"), columns, this);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->hide();
    txtTotal = named(new QLineEdit(this), "txtTotal");
    txtTotal->setReadOnly(true);
    txtTotal->setAlignment(Qt::AlignRight);
    txtTotal->setMinimumWidth(140);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("From"), this));
    top->addWidget(dtpFromDate);
    top->addWidget(new QLabel(QStringLiteral("To "), this));
    top->addWidget(dtpToDate);
    top->addSpacing(12);
    top->addWidget(cboSearch);
    top->addWidget(txtSearch, 1);
    top->addWidget(cboSearch1);
    top->addWidget(txtSearch1, 1);
    for (FaceButton* b : {cmdOK, cmdPrint, cmdExport, cmdClose}) top->addWidget(b);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ProgressBar1, 1);
    bottom->addStretch(1);
    bottom->addWidget(new QLabel(QStringLiteral("Total Amt"), this));
    bottom->addWidget(txtTotal);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(lblHeader);
    outer->addLayout(top);
    outer->addWidget(LV1, 1);
    outer->addLayout(bottom);

    connect(cmdOK, &FaceButton::clicked, this, &frmTransactionRegister::Lv1Load);
    connect(cmdPrint, &FaceButton::clicked, this, &frmTransactionRegister::cmdPrint_Click);
    connect(cmdExport, &FaceButton::clicked, this, &frmTransactionRegister::cmdExport_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    // Enter and a double-click (below the rows too) open the current visit; with none, nothing.
    LV1->setOpener([this](int) { LV1_DblClick(); }, RowsList::WhenNone::Nothing);
    auto* keys = new KeyPreview(this);
    keys->setEnterOrder({QStringLiteral("dtpFromDate"), QStringLiteral("dtpToDate"), QStringLiteral("cmdOK")});
    keys->setEscape([this] { close(); });

    resize(1300, 620);
    move(0, 0);
    datepickaa(CompanyDb, {dtpFromDate, dtpToDate});
    // The period opens on the latest day anything was saved; a failed read of it or of the designs
    // is only logged.
    pickLatestVoucherDay(CompanyDb, {dtpFromDate, dtpToDate});
    // Taken only now, once the boxes hold their opening dates, so that a print or export made
    // before the first load names that period and not an invalid date.
    loadedFrom_ = dtpFromDate->date();
    loadedTo_ = dtpToDate->date();
    try {
        // DesignFound stays empty when the register database is closed, holds no such design or
        // fails the read, and cmdPrint_Click then previews kOpdRegisterReport. It is looked up
        // only here, so a design added while the window is open is not noticed until the window is
        // made again.
        if (RegisterDb.isOpen() && !designsOfKind(RegisterDb, QStringLiteral("OPD Register")).empty()) DesignFound = QStringLiteral("Y");
    } catch (const std::exception&) {
        logCaught(QStringLiteral("transaction register: the designs"));
    }
    dtpFromDate->setFocus();
}

// Takes the period and searches from the boxes, fetches the matching visits in one read and only
// then changes the list, so a read that throws leaves the earlier rows, total and period as they
// were.
void frmTransactionRegister::Lv1Load() {
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    runGuarded(this, [this] {
        OpdListFilter filter;
        filter.searches = {{cboSearch->currentText(), txtSearch->text()}, {cboSearch1->currentText(), txtSearch1->text()}};
        const QDate from = dtpFromDate->date(), to = dtpToDate->date();
        auto rows = std::make_shared<const OpdVisitList>(
            readCompany<OpdVisitList>(this, [from, to, filter](Database& company) { return opdVisits(company, from, to, filter); }));
        // At least 1, since a QProgressBar whose minimum and maximum are both 0 shows a busy sign;
        // with no visits it stands at 0 of 1, with 40 at 40 of 40.
        ProgressBar1->setMaximum(std::max<int>(1, int(rows->size())));
        ProgressBar1->setValue(int(rows->size()));
        rows_ = std::move(rows);
        LV1->setRowsOf(rows_, *rows_, visitCell);
        txtTotal->setText(money::plain(totalCollection(*rows_)));
        loadedFrom_ = dtpFromDate->date();
        loadedTo_ = dtpToDate->date();
    });
    // Stands after the guarded work, because inside it a throw would skip the line and leave the
    // bar showing.
    ProgressBar1->hide();
}

// The opener's row number is dropped in the constructor; this asks the list for its current row,
// where a negative number means there is none. The visit's key is the text of hidden column 0,
// which visitCell made from voucherId.
void frmTransactionRegister::LV1_DblClick() {
    const int row = LV1->currentRow();
    if (row < 0) return;
    // Through the voucher's own kind: a visit deleted since the list was made opens nothing, and the
    // visit screen keeps what is typed there.
    runGuarded(this, [&] { OpenVoucherForEdit(CompanyDb, LV1->text(row, 0)); });
}

// Turns each visit of rows_ into a line, stages the lines, then opens the OPD Register design if
// the constructor found one, else the fixed report. Searches typed since the last load change
// nothing here.
void frmTransactionRegister::cmdPrint_Click() {
    runGuarded(this, [this] {
        std::vector<OpdVisitRegisterLine> lines;
        lines.reserve(rows_->size());
        for (const OpdVisitRow& r : *rows_) {
            const auto cell = [&r](int column) { return visitCell(r, column); };
            // Filled by position: voucherId and amount go in as values, the rest as the list's
            // text, and column 10 is skipped among the cells because r.amount stands in its place.
            lines.push_back({r.voucherId, cell(1), cell(2), cell(3), cell(4), cell(5), cell(6), cell(7), cell(8), cell(9), r.amount,
                             cell(11), cell(12)});
        }
        // Staged before either way of printing is opened. If OK listed 1 to 5 March and To was
        // then moved to 10 March, the staged period still ends on 5 March.
        stageOpdRegister(CompanyDb, RegisterDb, lines, loadedFrom_, loadedTo_);
        if (DesignFound == QLatin1String("Y")) {
            showPrintBill({.kind = QStringLiteral("OPD Register")});
            return;
        }
        previewReport(reportsFile(kOpdRegisterReport), frmPrint1::ZoomRegister);
    });
}

void frmTransactionRegister::cmdExport_Click() {
    runGuarded(this, [this] {
        // Every column but the key, the additional fields the window hides included; the dates and
        // amounts as such, so that the sheet sums them, every other cell the list's text.
        std::vector<SheetColumn> columns;
        // Starts at 1 to leave out the key, and the row loop below runs over the same columns in
        // the same order, so each value falls under its own heading.
        for (int c = 1; c < int(registerColumns().size()); ++c) {
            const SheetCellKind kind = c == 1 ? SheetCellKind::Date : c == kAmountColumn ? SheetCellKind::Amount : SheetCellKind::Text;
            columns.push_back({registerColumns()[size_t(c)].first, kind, c == 1 ? QStringLiteral("dd-mm-yyyy") : QString()});
        }
        std::vector<QVariantList> rows;
        rows.reserve(rows_->size());
        for (const OpdVisitRow& r : *rows_) {
            QVariantList values;
            for (int c = 1; c < int(registerColumns().size()); ++c) values << (c == kAmountColumn ? QVariant(r.amount.value()) : QVariant(visitCell(r, c)));
            rows.push_back(std::move(values));
        }
        const SheetTitles titles{Session.CurrentCompanyName,
                                 lblHeader->text() + QStringLiteral(" FROM ") + typedDate(loadedFrom_) + QStringLiteral(" To ") +
                                     typedDate(loadedTo_),
                                 9};
        SheetStyle style;
        style.headerFill = QColor(48, 141, 177);
        style.headerFont = Qt::white;
        style.headerSize = 12;
        style.bordered = true;
        // The sheet is written before it is opened, and a throw from writeSheet skips the opening.
        const QString path = temporaryWorkbook(QStringLiteral("OPDRegister"));
        writeSheet(path, columns, rows, titles, style);
        openExternal(path);
    });
}

} // namespace vantrel
