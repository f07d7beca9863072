/*
 * Lists the OPD bill lines of a chosen period, narrowed by two searches, with six totals below,
 * and opens, prints or exports what is listed. A load reads the company database and then replaces
 * the held lines and the period they belong to; the grid and totals are filled from those lines.
 * Printing and exporting use the held lines and period, not the boxes, so a changed date or search
 * counts only after OK is pressed again. Errors in loading, opening, printing and exporting are
 * caught by a guard around each action.
 */
#include "opd/frmOPDBillRegister.h"

#include "accounts/AccountScreens.h"
#include "accounts/VoucherLoaders.h"
#include "common/EntryBehaviours.h"
#include "opd/ConsultationPanels.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "common/ImportWork.h"
#include "common/Globals.h"
#include "common/PeriodBoxes.h"
#include "common/RowsList.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "common/SharedRoutinesExport.h"
#include "opd/OpdBill.h"
#include "platform/Dates.h"
#include "platform/Desktop.h"
#include "printing/BillValues.h"
#include "printing/Designs.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "printing/frmPrintBill.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "ui/SpokenNames.h"
#include "users/DatePickers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>


namespace vantrel {

namespace {

// A bill's own columns show on its first line only; the item columns on every line.
QString billLineCell(const OpdRegisterLine& l, int column) {
    // The case numbers are the positions of the columns given to the list in the constructor, so a
    // column added or moved there must be changed here too. A bill with three items gives three
    // rows: the first carries date, patient and net amount, the other two leave those cells blank.
    const bool f = l.firstOfBill;
    switch (column) {
    // Filled on every row, unlike the bill's other columns, because openSelected takes the voucher
    // from whichever row is current.
    case 0: return QString::number(l.voucherId);
    case 1: return f ? typedDate(l.date) : QString();
    case 2: return f ? QString::number(l.vchNo) : QString();
    case 3: return f ? l.patientId : QString();
    case 4: return f ? l.patientName : QString();
    case 5: return f ? l.guardian : QString();
    case 6: return f ? l.doctor : QString();
    case 7: return l.item;
    case 8: return quantityText(l.qty);
    case 9: return numberText(l.rate);
    case 10: return money::plain(l.basic);
    case 11: return money::plain(l.discount);
    case 12: return money::plain(l.subtotal);
    case 13: return f ? money::plain(l.billTotal) : QString();
    case 14: return f ? money::plain(l.charges) : QString();
    case 15: return f ? money::plain(l.net) : QString();
    default: return {};
    }
}

} // namespace

// Builds the window and sets its starting period but does not call Lv1Load, so the list begins
// with the empty vector that lines_ is initialised to.
frmOPDBillRegister::frmOPDBillRegister(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmOPDBillRegister"));
    setWindowTitle(QStringLiteral("OPD BILL"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(headerLabel(this, QStringLiteral("O.P.D BILLING REGISTER")));
    auto* top = new QGridLayout;
    const PeriodBoxes period = periodBoxes(this, {.face = PeriodFace::HiddenPickers, .follows = BoxFollows::Never});
    txtFromDate = period.txtFromDate;
    txtToDate = period.txtToDate;
    dtpFromDate = period.dtpFromDate;
    dtpToDate = period.dtpToDate;
    for (QLineEdit* e : {txtFromDate, txtToDate}) e->setFixedWidth(112);
    cboSearch = new QComboBox(this);
    cboSearch->setObjectName(QStringLiteral("cboSearch"));
    cboSearch1 = new QComboBox(this);
    cboSearch1->setObjectName(QStringLiteral("cboSearch1"));
    fillList(cboSearch, opdRegisterSearchChoices());
    fillList(cboSearch1, opdRegisterSearchChoices());
    // Both lists offer the same choices; starting the second on its second entry keeps the two
    // searches from opening on the same field.
    cboSearch1->setCurrentIndex(1);
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch1 = new QLineEdit(this);
    txtSearch1->setObjectName(QStringLiteral("txtSearch1"));
    nameSearchPairs({{cboSearch, txtSearch}, {cboSearch1, txtSearch1}});
    cmdOK = new FaceButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdPrint = new FaceButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdExcel = new FaceButton(QStringLiteral("&Excel"), this);
    cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
    cmdClose = new FaceButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    top->addWidget(new QLabel(QStringLiteral("From"), this), 0, 0);
    top->addWidget(boxWithDropButton(txtFromDate, period.fromButton), 0, 1);
    top->addWidget(new QLabel(QStringLiteral("To"), this), 0, 2);
    top->addWidget(boxWithDropButton(txtToDate, period.toButton), 0, 3);
    typedPeriod(period, cmdOK);
    top->addWidget(cboSearch, 1, 0);
    top->addWidget(txtSearch, 1, 1);
    top->addWidget(cboSearch1, 1, 2);
    top->addWidget(txtSearch1, 1, 3);
    top->addWidget(cmdOK, 0, 4);
    top->addWidget(cmdPrint, 0, 5);
    top->addWidget(cmdExcel, 1, 4);
    top->addWidget(cmdClose, 1, 5);
    root->addLayout(top);
    // The ID column has width 0: the user does not see it, but its text is still there for
    // openSelected to read.
    lv1 = new RowsList(QStringLiteral("lv1"),
                       {{QStringLiteral("ID"), 0},
                        {QStringLiteral("Date"), 1300},
                        {QStringLiteral("Vch No."), 1200, Qt::AlignHCenter},
                        {QStringLiteral("Patient ID"), 1200},
                        {QStringLiteral("Name"), 2500},
                        {QStringLiteral("S/D/O"), 2000},
                        {QStringLiteral("Doctor"), 2000},
                        {QStringLiteral("Item"), 2000},
                        {QStringLiteral("Qty"), 1000, Qt::AlignRight},
                        {QStringLiteral("Rate"), 1200, Qt::AlignRight},
                        {QStringLiteral("Basic"), 1300, Qt::AlignRight},
                        {QStringLiteral("Discount"), 1300, Qt::AlignRight},
                        {QStringLiteral("SubTotal"), 1300, Qt::AlignRight},
                        {QStringLiteral("Total Amount"), 1300, Qt::AlignRight},
                        {QStringLiteral("Charges"), 1300, Qt::AlignRight},
                        {QStringLiteral("Net Amt"), 1300, Qt::AlignRight}},
                       this);
    root->addWidget(lv1, 1);
    auto* bottom = new QGridLayout;
    const QStringList caps{QStringLiteral("Basic Amt"), QStringLiteral("Discount"), QStringLiteral("SubTotal"),
                           QStringLiteral("Total Amt"), QStringLiteral("Charges"), QStringLiteral("Net Amount")};
    // Each box takes its caption by index and joins txtV in the same order, which Lv1Load relies
    // on when it writes the totals. Object names count from one, so txtV[0] is txtV1.
    for (int i = 0; i < 6; ++i) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("txtV%1").arg(i + 1));
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        bottom->addWidget(new QLabel(caps.at(i), this), 0, i);
        bottom->addWidget(e, 1, i);
        txtV << e;
    }
    root->addLayout(bottom);

    connect(cmdOK, &FaceButton::clicked, this, &frmOPDBillRegister::Lv1Load);
    connect(cmdPrint, &FaceButton::clicked, this, &frmOPDBillRegister::cmdPrint_Click);
    connect(cmdExcel, &FaceButton::clicked, this, &frmOPDBillRegister::cmdExcel_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    // A double-click opens the row it falls on; one below the rows opens nothing.
    connect(lv1, &QAbstractItemView::doubleClicked, this, &frmOPDBillRegister::openSelected);
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) {
        // Both the main Enter key and the keypad one count. Enter is claimed only when the list is
        // the target; anywhere else false is returned and the key is left to others.
        if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
        if (target == lv1) openSelected();
        else return false;
        return true;
    });
    keys->setEscape([this] { close(); });
    // As wide as the desk allows; the list's sixteen columns scroll sideways.
    resize(1340, 600);
    // The pickers must hold their period before the boxes show it and before it is copied below.
    // The copy gives print and export a period to state even if nothing has been loaded yet.
    latestVoucherPeriod(dtpFromDate, dtpToDate);
    period.showDates();
    loadedFrom_ = dtpFromDate->date();
    loadedTo_ = dtpToDate->date();
    runGuarded(this, [this] {
        // Read once per window: a design added while it is open is picked up only when the
        // register is opened again. With the register database closed the flag stays false and
        // printing uses the report file.
        if (RegisterDb.isOpen()) designed_ = !designsOfKind(RegisterDb, QStringLiteral("OPD Bill Register")).empty();
    });
}

void frmOPDBillRegister::Lv1Load() {
    std::vector<OpdRegisterLine> lines;
    const bool ok = runGuarded(this, [&] {
        // Dates and searches are copied out of the widgets first and captured by value, so the
        // query works on one fixed set of criteria and touches no widget.
        const QDate from = dtpFromDate->date(), to = dtpToDate->date();
        const OpdRegisterSearch first{cboSearch->currentText(), txtSearch->text()}, second{cboSearch1->currentText(), txtSearch1->text()};
        lines = readCompany<std::vector<OpdRegisterLine>>(
            this, [from, to, first, second](Database& company) { return opdBillRegister(company, from, to, first, second); });
    });
    // Leaving before any member is assigned keeps the earlier lines, their period and the totals
    // on screen in step with each other.
    if (!ok) return;
    // A new vector replaces the old one instead of being edited in place; the list receives the
    // shared pointer along with the rows it refers to.
    lines_ = std::make_shared<const std::vector<OpdRegisterLine>>(std::move(lines));
    loadedFrom_ = dtpFromDate->date();
    loadedTo_ = dtpToDate->date();
    lv1->setRowsOf(lines_, *lines_, billLineCell);
    const OpdRegisterTotals t = opdRegisterTotals(*lines_);
    // The order must match the captions in the constructor, from Basic Amt to Net Amount, since
    // values and boxes are paired by index alone.
    const money::Amount v[6] = {t.basic, t.discount, t.subtotal, t.billTotal, t.charges, t.net};
    for (int i = 0; i < 6; ++i) txtV[i]->setText(money::plain(v[i]));
}

void frmOPDBillRegister::openSelected() {
    const int row = lv1->currentRow();
    // Enter can arrive while no row is current, as in an empty list; there is then no ID to read.
    if (row < 0) return;
    // Through the voucher's own kind: a bill deleted since the list was made opens nothing.
    runGuarded(this, [&] { OpenVoucherForEdit(CompanyDb, lv1->text(row, 0)); });
}

void frmOPDBillRegister::cmdPrint_Click() {
    runGuarded(this, [this] {
        // Staging comes first because the preview that follows is built on the staged rows; if it
        // throws, the guard ends the action and no preview appears.
        stagePrintingRows(RegisterDb, opdRegisterPrintRows(CompanyDb, *lines_, loadedFrom_, loadedTo_));
        if (designed_) {
            showPrintBill({.kind = QStringLiteral("OPD Bill Register")});
        } else {
            previewReport(reportsFile(QStringLiteral("OPDBillRegister.rpt")), 115);
        }
    });
}

void frmOPDBillRegister::cmdExcel_Click() {
    runGuarded(this, [this] {
        // The time to the second goes into the name, so a later export does not reuse the name of
        // a workbook that may still be open: 5 March 2024 at 14:07:09 gives
        // OPDBillRegister-20240305140709.
        const QString path = temporaryWorkbook(QStringLiteral("OPDBillRegister-%1")
                                                       .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"))));
        exportOpdRegister(path, Session.CurrentCompanyName, *lines_, loadedFrom_, loadedTo_);
        // Reached only once the export has returned without throwing, so a failed export opens
        // nothing.
        openExternal(path);
    });
}

} // namespace vantrel
