#include "opd/frmTransactionRegister.h"

#include "accounts/AccountScreens.h"
#include "common/ImportWork.h"
#include "common/ColumnWidths.h"
#include "common/Documents.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/PeriodBoxes.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "common/SharedRoutinesExport.h"
#include "platform/Log.h"
#include "opd/OpdVisitLists.h"
#include "opd/OpdVisitSlip.h"
#include "platform/Dates.h"
#include "platform/Desktop.h"
#include "platform/Numbers.h"
#include "printing/BillValues.h"
#include "printing/Designs.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "printing/frmPrintBill.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "ui/Named.h"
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
#include <QTreeWidget>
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
        for (int i = 1; i <= 10; ++i) c.push_back({QStringLiteral("Add%1").arg(i), 0});
        return c;
    }();
    return columns;
}
constexpr int kAmountColumn = 10;

// "Male - 35": the parts that have a value.
QString genderAge(QStringView gender, QStringView age) {
    QStringList parts;
    if (!gender.isEmpty()) parts << gender.toString();
    if (!age.isEmpty()) parts << age.toString();
    return parts.join(QStringLiteral(" - "));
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
    cmdOK = named(newScreenButton(QStringLiteral("&OK"), this), "cmdOK");
    cmdPrint = named(newScreenButton(QStringLiteral("&Print"), this), "cmdPrint");
    cmdExport = named(newScreenButton(QStringLiteral("&Export"), this), "cmdExport");
    cmdClose = named(newScreenButton(QStringLiteral("&Close"), this), "cmdClose");
    LV1 = named(new QTreeWidget(this), "LV1");
    LV1->setRootIsDecorated(false);
    LV1->setUniformRowHeights(true);
    QStringList captions;
    std::vector<int> twips;
    for (const auto& [caption, width] : registerColumns()) {
        captions << caption;
        twips.push_back(width);
    }
    LV1->setHeaderLabels(captions);
    setDesignedWidths(LV1, twips);
    LV1->headerItem()->setTextAlignment(2, Qt::AlignCenter);
    LV1->headerItem()->setTextAlignment(kAmountColumn, Qt::AlignRight | Qt::AlignVCenter);
    SetListViewStripes(LV1, 16777215, kListStripeColour);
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
    openCurrentRowOnDoubleClick(LV1, [this](QTreeWidgetItem*) { LV1_DblClick(); }, false);
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) {
        if (target != LV1 || (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)) return false;
        LV1_DblClick();
        return true;
    });
    keys->setEnterOrder({QStringLiteral("dtpFromDate"), QStringLiteral("dtpToDate"), QStringLiteral("cmdOK")});
    keys->setEscape([this] { close(); });

    resize(1300, 620);
    move(0, 0);
    datepickaa(CompanyDb, {dtpFromDate, dtpToDate});
    // The period opens on the latest day anything was saved; a failed read of it or of the designs
    // is only logged.
    pickLatestVoucherDay(CompanyDb, {dtpFromDate, dtpToDate});
    loadedFrom_ = dtpFromDate->date();
    loadedTo_ = dtpToDate->date();
    try {
        if (RegisterDb.isOpen() && !designsOfKind(RegisterDb, QStringLiteral("OPD Register")).empty()) DesignFound = QStringLiteral("Y");
    } catch (const std::exception&) {
        logCaught(QStringLiteral("transaction register: the designs"));
    }
    dtpFromDate->setFocus();
}

void frmTransactionRegister::Lv1Load() {
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    runGuarded(this, [this] {
        OpdListFilter filter;
        filter.searches = {{cboSearch->currentText(), txtSearch->text()}, {cboSearch1->currentText(), txtSearch1->text()}};
        const QDate from = dtpFromDate->date(), to = dtpToDate->date();
        const auto rows = readCompany<OpdVisitList>(this, [from, to, filter](Database& company) { return opdVisits(company, from, to, filter); });
        ProgressBar1->setMaximum(std::max<int>(1, int(rows.size())));
        QList<QTreeWidgetItem*> items;
        items.reserve(qsizetype(rows.size()));
        for (const OpdVisitRow& r : rows) {
            QStringList texts = {QString::number(r.voucherId), typedDate(r.date), QString::number(r.vchNo), r.series.toString(),
                                 r.patientName.toString(), r.address.toString(), r.mobile.toString(), genderAge(r.gender, r.age),
                                 r.refBy.toString(), r.doctor.toString(), numberText(r.amount), r.remarks.toString(),
                                 r.paymentMode.toString()};
            for (QStringView a : r.additional) texts << a.toString();
            auto* item = new QTreeWidgetItem(texts);
            item->setTextAlignment(2, Qt::AlignCenter);
            item->setTextAlignment(kAmountColumn, Qt::AlignRight | Qt::AlignVCenter);
            items.append(item);
            ProgressBar1->setValue(int(items.size()));
        }
        // A year's rows go in at once, painted once.
        LV1->setUpdatesEnabled(false);
        LV1->clear();
        LV1->addTopLevelItems(items);
        LV1->setUpdatesEnabled(true);
        txtTotal->setText(numberText(totalCollection(rows)));
        loadedFrom_ = dtpFromDate->date();
        loadedTo_ = dtpToDate->date();
    });
    ProgressBar1->hide();
}

void frmTransactionRegister::LV1_DblClick() {
    if (LV1->topLevelItemCount() == 0) return;
    if (QTreeWidgetItem* item = LV1->currentItem()) Documents::open(QStringLiteral("OPD Entry"), item->text(0).toLongLong());
}

void frmTransactionRegister::cmdPrint_Click() {
    runGuarded(this, [this] {
        std::vector<OpdVisitRegisterLine> lines;
        for (int i = 0; i < LV1->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* it = LV1->topLevelItem(i);
            lines.push_back({it->text(0).toLongLong(), it->text(1), it->text(2), it->text(3), it->text(4), it->text(5), it->text(6),
                             it->text(7), it->text(8), it->text(9), it->text(10), it->text(11), it->text(12)});
        }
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
        for (int c = 1; c < int(registerColumns().size()); ++c) {
            const SheetCellKind kind = c == 1 ? SheetCellKind::Date : c == kAmountColumn ? SheetCellKind::Amount : SheetCellKind::Text;
            columns.push_back({registerColumns()[size_t(c)].first, kind, c == 1 ? QStringLiteral("dd-mm-yyyy") : QString()});
        }
        std::vector<QVariantList> rows;
        for (int i = 0; i < LV1->topLevelItemCount(); ++i) {
            QVariantList values;
            for (int c = 1; c < int(registerColumns().size()); ++c) values << LV1->topLevelItem(i)->text(c);
            rows.push_back(values);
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
        const QString path = temporaryWorkbook(QStringLiteral("OPDRegister"));
        writeSheet(path, columns, rows, titles, style);
        openExternal(path);
    });
}

} // namespace vantrel
