#include "accounts/frmPayment.h"

#include "accounts/AccountPickBox.h"
#include "accounts/AccountScreens.h"
#include "common/Activation.h"
#include "common/ColumnWidths.h"
#include "common/SharedRoutinesWidgets.h"
#include "books/BalanceService.h"
#include "accounts/EntryDates.h"
#include "accounts/frmAccounts.h"
#include "accounts/VoucherNumbering.h"
#include "common/Dialogs.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/ImportWork.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "common/SharedRoutines.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "ui/EditGrid.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "ui/Named.h"
#include "users/DatePickers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vantrel {

namespace {
QString amountCell(double v) { return money::text(v); }
QLabel* caption(QWidget* parent, const char* text) { return new QLabel(QLatin1String(text), parent); }
} // namespace

const QString frmPayment::CallerTag = QStringLiteral("SPAYMENT");

frmPayment::frmPayment(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmPayment"));
    setWindowTitle(QStringLiteral("PAYMENT"));

    buildFields();
    QHBoxLayout* head = buildHeaderRow();
    QGridLayout* entry = buildEntryLine();
    QGroupBox* frame = buildLineList();
    QHBoxLayout* totals = buildTotalsRow();
    // The Excel import frame: it shows a workbook's rows; nothing is imported into the voucher.
    buildImportFrame();
    head->insertWidget(head->count() - 3, lblImport);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(lblHeader);
    outer->addLayout(head);
    outer->addWidget(fraImport);
    outer->addLayout(entry);
    outer->addWidget(frame, 1);
    outer->addLayout(totals);

    connectActions();
    setUpKeys();
    // Narrations added meanwhile (the narration master) are offered once the window is active again.
    onActivation(this, [this] { activated(); });
    // Wide enough for every column of the line list.
    resize(980, 560);
    loadOpening();
}

void frmPayment::buildFields() {
    lblHeader = headerLabel(this, QStringLiteral("PAYMENT"));
    txtDate = named(new QLineEdit(this), "txtDate");
    dtpDate = named(new QDateEdit(this), "dtpDate");
    dtpDate->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    dtpDate->setCalendarPopup(true);
    dtpDate->setDate(QDate::currentDate());
    txtVchNo = named(new QLineEdit(this), "txtVchNo");
    cmdSave = named(newScreenButton(QStringLiteral("&Save"), this), "cmdSave");
    cmDelete = named(newScreenButton(QStringLiteral("&Delete"), this), "cmDelete");
    cmDelete->hide();
    cmdclose = named(newPictureButton(ButtonPicture::Close, QStringLiteral("Close"), this), "cmdclose");
    cboDC = named(new QComboBox(this), "cboDC");
    cboDC->addItems({QStringLiteral("D"), QStringLiteral("C")});
    cboAccountName = typedList(this, "cboAccountName");
    txtAmount = named(new QLineEdit(this), "txtAmount");
    cboShortNarration = typedList(this, "cboShortNarration");
    lblBalance = named(new QLabel(this), "lblBalance");
    txtTotalDrAmount = named(new QLineEdit(this), "txtTotalDrAmount");
    txtTotalCrAmount = named(new QLineEdit(this), "txtTotalCrAmount");
    for (QLineEdit* t : {txtTotalDrAmount, txtTotalCrAmount}) {
        t->setReadOnly(true);
        t->setAlignment(Qt::AlignRight);
    }
    txtLongNarration = named(new QLineEdit(this), "txtLongNarration");
    // The kind stays empty until an opener names it, after the window has started.
    txtTranType = named(new QLineEdit(this), "txtTranType");
    txtVoucherID = named(new QLineEdit(this), "txtVoucherID");
    txtAccountID = named(new QLineEdit(this), "txtAccountID");
    for (QLineEdit* h : {txtTranType, txtVoucherID, txtAccountID}) h->hide();
}

QHBoxLayout* frmPayment::buildHeaderRow() {
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("Date"), this));
    head->addWidget(txtDate);
    head->addWidget(dtpDate);
    head->addWidget(new QLabel(QStringLiteral("Vch No."), this));
    head->addWidget(txtVchNo);
    head->addStretch(1);
    head->addWidget(cmdSave);
    head->addWidget(cmDelete);
    head->addWidget(cmdclose);
    return head;
}

QGridLayout* frmPayment::buildEntryLine() {
    auto* entry = new QGridLayout;
    entry->addWidget(new QLabel(QStringLiteral("Dr. / Cr."), this), 0, 0);
    entry->addWidget(new QLabel(QStringLiteral("Account Name"), this), 0, 1);
    entry->addWidget(new QLabel(QStringLiteral("Amount"), this), 0, 2);
    entry->addWidget(new QLabel(QStringLiteral("Short Narration"), this), 0, 3);
    entry->addWidget(cboDC, 1, 0);
    entry->addWidget(cboAccountName, 1, 1);
    entry->addWidget(txtAmount, 1, 2);
    entry->addWidget(cboShortNarration, 1, 3);
    entry->addWidget(lblBalance, 2, 1);
    entry->setColumnStretch(1, 3);
    entry->setColumnStretch(3, 2);
    return entry;
}

QGroupBox* frmPayment::buildLineList() {
    auto* frame = new QGroupBox(QStringLiteral("Transactions"), this);
    Lvw1 = named(new EditGrid(frame), "Lvw1");
    entryLines(Lvw1);
    Lvw1->AddColumn(QStringLiteral("ID"), 0);
    Lvw1->AddColumn(QStringLiteral("DC"), 1399, 5);
    Lvw1->AddColumn(QStringLiteral("Account Name"), 4999.74f);
    Lvw1->AddColumn(QStringLiteral("Debit"), 2000, 6);
    Lvw1->AddColumn(QStringLiteral("Credit"), 2000, 6);
    Lvw1->AddColumn(QStringLiteral("Short Narration"), 2500);
    keepDesignedWidths(Lvw1);
    Lvw1->setRedraw(true);
    Lvw1->setMinimumHeight(220);
    auto* fl = new QVBoxLayout(frame);
    fl->addWidget(Lvw1, 1);
    return frame;
}

QHBoxLayout* frmPayment::buildTotalsRow() {
    auto* totals = new QHBoxLayout;
    totals->addWidget(new QLabel(QStringLiteral("Long Narration [F4]"), this));
    totals->addWidget(txtLongNarration, 1);
    totals->addWidget(new QLabel(QStringLiteral("Debit Total"), this));
    totals->addWidget(txtTotalDrAmount);
    totals->addWidget(new QLabel(QStringLiteral("Credit Total"), this));
    totals->addWidget(txtTotalCrAmount);
    return totals;
}

void frmPayment::buildImportFrame() {
    lblImport = named(new QLabel(QStringLiteral("<a href=\"#\">Import Excel</a>"), this), "lblImport");
    fraImport = named(new QGroupBox(QStringLiteral("EXCEL DATA IMPORT UTILITY "), this), "fraImport");
    cmdSelectExcelFile = named(newScreenButton(QStringLiteral("Select Excel File"), fraImport), "cmdSelectExcelFile");
    txtPath = named(new QLineEdit(fraImport), "txtPath");
    txtFromRow = named(new QLineEdit(fraImport), "txtFromRow");
    txtToRow = named(new QLineEdit(fraImport), "txtToRow");
    cmdImportData = named(newScreenButton(QStringLiteral("Import"), fraImport), "cmdImportData");
    cmdClose1 = named(newScreenButton(QStringLiteral("Close"), fraImport), "cmdClose1");
    auto* fi = new QGridLayout(fraImport);
    fi->addWidget(caption(fraImport, "1. Select Excel File that contains purchase items data"), 0, 0, 1, 4);
    fi->addWidget(cmdSelectExcelFile, 1, 0);
    fi->addWidget(caption(fraImport, "Excel File Path"), 1, 1);
    fi->addWidget(txtPath, 1, 2, 1, 2);
    fi->addWidget(caption(fraImport, "2. Enter Range of data (Leave blank for All)"), 2, 0, 1, 4);
    fi->addWidget(caption(fraImport, "From Row No."), 3, 0);
    fi->addWidget(txtFromRow, 3, 1);
    fi->addWidget(caption(fraImport, "To Row No."), 3, 2);
    fi->addWidget(txtToRow, 3, 3);
    fi->addWidget(caption(fraImport, "3. Confirm and import"), 4, 0, 1, 2);
    fi->addWidget(cmdImportData, 4, 2);
    fi->addWidget(cmdClose1, 4, 3);
    fi->addWidget(caption(fraImport, "Model workbook: Payment Receipt Import.xls in the program folder"), 5, 0, 1, 4);
    fi->setColumnStretch(2, 1);
    fraImport->hide();
}

void frmPayment::connectActions() {
    connect(cmdSave, &FaceButton::clicked, this, &frmPayment::cmdSave_Click);
    connect(cmDelete, &FaceButton::clicked, this, &frmPayment::cmDelete_Click);
    connect(Lvw1, &EditGrid::DblClick, this, &frmPayment::Lvw1_DblClick);
    connect(cboAccountName, &QComboBox::activated, this, [this] { takeAccountId(); });
    typedIsNoPick(cboAccountName->lineEdit(), txtAccountID);
    connect(dtpDate, &QDateEdit::dateChanged, this, [this](const QDate& d) { txtDate->setText(typedDate(d)); });
    // Openers name the kind after the header: the narrations follow, whoever opened the window.
    connect(txtTranType, &QLineEdit::textChanged, this, [this] { loadnarration(); });
    connect(lblImport, &QLabel::linkActivated, this, [this] {
        fraImport->show();
        cmdSelectExcelFile->setFocus();
    });
    connect(cmdSelectExcelFile, &FaceButton::clicked, this, [this] {
        const QString f =
            chooseFile(QStringLiteral("Select Only Excel File"), {}, QStringLiteral("Apps (*.xls);;All files (*)")).value_or(QString());
        if (!f.isEmpty()) readImportWorkbook(f);
    });
}

void frmPayment::setUpKeys() {
    DateBox date;
    date.next = txtVchNo;
    typedDateBox(txtDate, dtpDate, date);
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) { return onKey(target, e->key()); });
    keys->setEscape([this] { closeOrHideImport(); });
    connect(cmdclose, &FaceButton::clicked, this, &frmPayment::closeOrHideImport);
    txtVchNo->installEventFilter(this);
    cboAccountName->installEventFilter(this);
    dropListOnFocus(cboAccountName);
    dropListOnFocus(cboShortNarration, 1.5);
    // Leaving the side, however, lists its accounts; leaving the account shows its balance, and
    // proposes the amount that balances the voucher when the amount is empty or the account changed.
    onLeave(cboDC, [this] { cboLoadAccount(); });
    onLeave(cboAccountName, [this] { GetPartyBalance(); });
    // Leaving the narration, however, adds the line typed, and proposes the other side for the next.
    onLeave(cboShortNarration, [this] { lineLeft(); });
    figureFrom(cboAccountName, txtAmount, [this] {
        const auto [dr, cr] = voucherTotals(lines_);
        const double rest = qAbs(money::round(dr - cr));
        // Nothing to balance leaves an empty amount empty: Add then waits for one.
        if (rest != 0 || !txtAmount->text().isEmpty()) txtAmount->setText(numberText(rest));
    });
    fieldColours({txtVchNo, txtDate, txtAmount, cboAccountName, cboShortNarration});
    // The side box only turns pale once left.
    fieldColours(cboDC, kFieldRestingColour);
    selectAllOnFocus(txtAmount);
    // The master has no refresh for this tag: the list shows a new account from the following entry.
    masterOnF3(cboAccountName, Screens::nameOf<frmAccounts>(), CallerTag);
}

void frmPayment::loadOpening() {
    runGuarded(this, [this] {
        datepickaa(CompanyDb, {dtpDate});
        journalMethod_ = GetVchNumber(CompanyDb, QStringLiteral("Journal"));
        // The kind is named only after the window has started: "the last voucher date" of no kind yet is today.
        if (const auto d = defaultEntryDate(CompanyDb, {txtTranType->text()})) setPickerDate(dtpDate, *d);
    });
    txtDate->setText(typedDate(dtpDate->date()));
    Clear();
    loadnarration();
    shownAsLoaded(this);
}

bool frmPayment::updateMode() const { return cmdSave->text() == QLatin1String("&Update"); }

QString frmPayment::headerKind() const {
    const QString header = lblHeader->text();
    for (const QString& kind : generalVoucherKinds())
        if (kind.toUpper() == header) return kind;
    return header;
}

void frmPayment::setKind(const QString& kind) {
    setWindowTitle(kind.toUpper());
    lblHeader->setText(kind.toUpper());
    txtTranType->setText(kind);
}

void frmPayment::startNewEntry() {
    Clear();
    txtVoucherID->clear();
    held_ = {};
    number_.forget();
    cmdSave->setCaption(QStringLiteral("&Save"));
    cmDelete->hide();
    for (QLineEdit* b : {txtVchNo, txtAmount, txtLongNarration, txtAccountID}) b->clear();
    emptyFields({cboAccountName, cboShortNarration});
    lblBalance->clear();
    shownAsLoaded(this);
}

void frmPayment::startNewVoucher(const QString& kind, const QDate& date, const std::vector<VoucherEntryLine>& lines) {
    startNewEntry();
    for (const VoucherEntryLine& l : lines) addLine(l);
    takeAddedLines(kind, date);
}

void frmPayment::takeAddedLines(const QString& kind, const QDate& date) {
    setKind(kind);
    setPickerDate(dtpDate, date);
    txtDate->setText(typedDate(dtpDate->date()));
    DebotTotal();
    txtDate->setFocus();
    GetVchNo();
    // The lines another screen worked out are what the window holds, not the desk's typing.
    shownAsLoaded(this);
}

void frmPayment::takeAccountId() {
    // A pick is the entry picked, by its key, under the name the list showed, whatever name the
    // reopened voucher's line saved; a name typed is the account of that name.
    try {
        holdPick(txtAccountID, boxPick(CompanyDb, cboAccountName, txtAccountID, updateMode() ? held_.id : 0));
    } catch (const DbError&) {
        logCaught(QStringLiteral("payment: the account left unresolved"));
    }
}

void frmPayment::activated() {
    if (CompanyDb.isOpen()) loadnarration();
}

bool frmPayment::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtVchNo && event->type() == QEvent::FocusIn && !updateMode()) GetVchNo();
    // Its list dropping or open is no leaving of the box.
    if (watched == cboAccountName && leavesField(cboAccountName, event) && !cboAccountName->currentText().isEmpty()) {
        // The account the box holds while it still means the name shown (a reopened line's own,
        // however renamed since), else the one of the name; Add refuses a name that is none.
        takeAccountId();
    }
    return QWidget::eventFilter(watched, event);
}

void frmPayment::closeOrHideImport() {
    if (fraImport->isVisible()) fraImport->hide();
    else close();
}

void frmPayment::readImportWorkbook(const QString& path) {
    txtPath->setText(path);
    // A file that is no workbook fills no rows.
    if (const auto rows = readSheetRowCount(this, path, QStringLiteral("payment import: reading '%1'").arg(path))) {
        txtToRow->setText(QString::number(*rows));
        txtFromRow->setText(QStringLiteral("2"));
    }
}

bool frmPayment::onKey(QObject* target, int key) {
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (target == Lvw1 && key == Qt::Key_Delete) {
        removeLine(Lvw1->Row());
        return true;
    }
    if (!enter) return false;
    if (target == txtVchNo) {
        cboDC->setFocus();
    } else if (target == cboDC) {
        leaveField(cboDC);
        cboAccountName->setFocus();
    } else if (target == cboAccountName || target == cboAccountName->lineEdit()) {
        leaveField(cboAccountName);
        figureSourceLeft(cboAccountName);
        txtAmount->setFocus();
        txtAmount->selectAll();
    } else if (target == txtAmount) {
        cboShortNarration->setFocus();
    } else if (target == cboShortNarration || target == cboShortNarration->lineEdit()) {
        leaveField(cboShortNarration);
        if (!voucherBalances(lines_).balanced()) cboDC->setFocus();
        else cmdSave->setFocus();
    } else if (target == txtLongNarration) {
        cmdSave->setFocus();
    } else {
        return false;
    }
    return true;
}

void frmPayment::cboLoadAccount() {
    runGuarded(this, [this] {
        fillList(cboAccountName, keyedRows(voucherAccounts(CompanyDb, lblHeader->text(), cboDC->currentText())));
        // A line starts on the first account of its side, not on the account of the line before.
        if (cboAccountName->count() > 0) cboAccountName->setCurrentIndex(0);
    });
}

void frmPayment::loadnarration() {
    runGuarded(this, [this] {
        fillList(cboShortNarration, voucherNarrations(CompanyDb, headerKind()), ListStart::None);
    });
}

void frmPayment::GetVchNo() {
    runGuarded(this, [this] {
        if (const auto n = nextVoucherNumber(CompanyDb, headerKind(), journalMethod_)) number_.propose(txtVchNo, *n);
    });
}

void frmPayment::GetPartyBalance() {
    runGuarded(this, [this] { lblBalance->setText(partyBalanceText(CompanyDb, cboAccountName->currentText())); });
}

void frmPayment::addLine(const VoucherEntryLine& l, const QString& amountText) {
    const int row = Lvw1->AddItem(QString::number(l.accountId));
    Lvw1->setCellText(row, 1, l.dc);
    Lvw1->setCellText(row, 2, l.accountName);
    Lvw1->setCellText(row, l.dc == QLatin1String("D") ? 3 : 4, amountText.isEmpty() ? amountCell(l.amount) : amountText);
    Lvw1->setCellText(row, 5, l.shortNarration);
    lines_.push_back(l);
    Lvw1->Refresh();
}

void frmPayment::Add() {
    if (txtAmount->text().trimmed().isEmpty()) {
        txtAmount->setFocus();
        return;
    }
    runGuarded(this, [this] {
        const double amount = lineAmount(txtAmount->text());
        // The line keeps the name as it was typed; the account is found by it in any letter case.
        const QString typed = cboAccountName->currentText();
        // On a reopened voucher a name it shows means its own account, whatever was renamed since.
        const AccountRef a = resolveAccountOf(CompanyDb, typed, boxPick(CompanyDb, cboAccountName, txtAccountID, updateMode() ? held_.id : 0),
                                              updateMode() ? held_.id : 0);
        checkOtherSide(lines_, typed, cboDC->currentText());
        txtAccountID->setText(QString::number(a.id));
        addLine({a.id, cboDC->currentText(), typed, amount, cboShortNarration->currentText()});
        cboShortNarration->setCurrentText(QString());
        txtAmount->clear();
    });
}

void frmPayment::lineLeft() {
    // A line without its amount is no line yet.
    if (txtAmount->text().trimmed().isEmpty()) return;
    Add();
    DebotTotal();
    if (!lines_.empty()) cboDC->setCurrentText(lines_.back().dc == QLatin1String("D") ? QStringLiteral("C") : QStringLiteral("D"));
}

void frmPayment::removeLine(int row) {
    if (row < 0 || row >= Lvw1->Rows() || row >= static_cast<int>(lines_.size())) return;
    Lvw1->RemoveRow(row);
    lines_.erase(lines_.begin() + row);
    Lvw1->Refresh();
    DebotTotal();
}

void frmPayment::Lvw1_DblClick() {
    const int row = Lvw1->Row();
    if (row < 0 || row >= static_cast<int>(lines_.size())) return;
    const VoucherEntryLine l = lines_[row];
    holdPick(txtAccountID, {l.accountId, {}});
    cboDC->setCurrentText(l.dc);
    cboLoadAccount();
    // The line's own account by its id, not the first of its name.
    showPick(cboAccountName, {l.accountId, l.accountName});
    // The amount as its cell shows it ("0.00").
    txtAmount->setText(Lvw1->CellText(row, l.dc == QLatin1String("D") ? 3 : 4));
    cboShortNarration->setCurrentText(l.shortNarration);
    removeLine(row);
}

void frmPayment::Clear() {
    Lvw1->Clear();  // which holds the painting: lines typed next must show
    Lvw1->setRedraw(true);
    lines_.clear();
    txtTotalDrAmount->clear();
    txtTotalCrAmount->clear();
}

void frmPayment::DebotTotal() {
    if (lines_.empty()) {
        txtTotalDrAmount->setText(QStringLiteral("0"));
        txtTotalCrAmount->setText(QStringLiteral("0"));
        return;
    }
    const auto [dr, cr] = voucherTotals(lines_);
    txtTotalDrAmount->setText(totalText(dr));
    txtTotalCrAmount->setText(totalText(cr));
}

void frmPayment::cmdSave_Click() {
    if (!voucherBalances(lines_).balanced()) {
        showMessageBox(QMessageBox::Information, applicationTitle(), QStringLiteral("Debit & Credit Total Should be Equal"));
        return;
    }
    if (lines_.empty()) {
        showMessageBox(QMessageBox::Information, QStringLiteral("Entry Not Saved"), QStringLiteral("No Entry To Save"));
        return;
    }
    VoucherEntry e;
    e.kind = txtTranType->text();
    e.takeNumber = numberedByTheProgram(headerKind(), journalMethod_) && number_.takenAtSave(txtVchNo, !updateMode());
    e.date = dtpDate->date();
    e.longNarration = txtLongNarration->text();
    e.lines = lines_;
    std::optional<HeldRow> update;
    if (updateMode()) update = held_;
    qint64 id = 0;
    qint64 saved = 0;
    HeldRow held;
    if (!runGuarded(this, [&] {
            e.vchNo = typedWhole(txtVchNo->text(), QStringLiteral("Vch No."), QStringLiteral("txtVchNo"));
            id = saveVoucherEntry(CompanyDb, e, loggedInUser(), update, &saved, &held);
        },
                    {.text = ErrorBoxStyle::Text::DescriptionLine}))
        return;
    txtVoucherID->setText(QString::number(id));
    held_ = held;
    if (e.takeNumber) number_.showSaved(txtVchNo, saved);
    // The date has the focus before the message, so the window gives it back when the box closes.
    Clear();
    cmdSave->setCaption(QStringLiteral("&Save"));
    shownAsLoaded(this);
    txtDate->setFocus();
    showMessageBox(QMessageBox::Information, QString(), e.kind + QStringLiteral(" Entry Saved"));
    txtDate->setFocus();
}

void frmPayment::cmDelete_Click() {
    if (txtVoucherID->text().isEmpty() || held_.id <= 0) return;
    if (!askYesNo(QStringLiteral("Sale"), QStringLiteral("Are You To Delete Entry"))) return;
    if (!runGuarded(this, [&] { deleteVoucherEntry(CompanyDb, held_); }, descriptionBoxWithoutIcon())) return;
    held_ = {};
    cmdSave->setCaption(QStringLiteral("&Save"));
    Clear();
    shownAsLoaded(this);
    txtDate->setFocus();
    showMessageBox(QMessageBox::Information, applicationTitle(), txtTranType->text() + QStringLiteral(" Delete Sucessfully"));
    txtDate->setFocus();
}

void frmPayment::LoadJournalVoucherForEdit(qint64 voucherId) {
    bool linesListed = false;
    const bool loaded = runGuarded(this, [&] {
        std::optional<VoucherEntry> e;
        try {
            e = loadVoucherEntry(CompanyDb, voucherId);
        } catch (const VoucherRowMissing& missing) {
            // The lines are listed before the failure is shown; they stay as a new voucher's.
            startNewVoucher(headerKind(), missing.date, missing.lines);
            linesListed = true;
            throw;
        }
        if (!e) return;
        Clear();
        txtVoucherID->setText(QString::number(voucherId));
        held_ = e->held;
        showSavedDate(dtpDate, e->date, txtDate);
        for (const VoucherEntryLine& l : e->lines) addLine(l);
        txtVchNo->setText(QString::number(e->vchNo));
        setKind(e->kind);
        txtLongNarration->setText(e->longNarration);
        cmdSave->setCaption(QStringLiteral("&Update"));
        cmDelete->show();
        DebotTotal();
    });
    shownAsLoaded(this);
    if (loaded) return;
    // Stopped part way: a new voucher of the kind shown, with nothing of another to update or delete.
    if (!linesListed) startNewVoucher(headerKind(), dtpDate->date(), {});
    cmDelete->hide();
}

} // namespace vantrel
