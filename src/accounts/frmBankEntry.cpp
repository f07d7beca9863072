/*
 * Enters, reopens, saves, deletes and prints bank vouchers, with a day list of the vouchers for
 * the chosen bank, kind and date. The kind of entry steers the screen: its row in the kind table
 * decides which frames show, whether expenses count and which list columns are visible. The bank
 * and the party are held by id in hidden boxes beside their names, and saving, cheque books and
 * the day list work from those ids. Whether Save adds or changes a voucher is told by the button's
 * caption, which must move together with the voucher id and the held row. Input is gathered into
 * one structure for saving, and afterwards the ids are settled before the day list is read again.
 */
#include "accounts/frmBankEntry.h"

#include "accounts/AccountMaster.h"
#include "accounts/AccountPickBox.h"
#include "accounts/AccountScreens.h"
#include "books/BalanceService.h"
#include "accounts/EntryDates.h"
#include "accounts/VoucherEntry.h"
#include "accounts/frmAccounts.h"
#include "accounts/StdNarrations.h"
#include "accounts/frmStdNarration.h"
#include "common/Dialogs.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/MasterRefresh.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "common/SharedRoutines.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "ui/EditGrid.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "ui/Named.h"
#include "users/DatePickers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace vantrel {

namespace {
// Makes a named drop-down. An editable one neither adds typed text to its list nor completes it,
// so what the user types reaches the save unchanged.
QComboBox* newList(QWidget* parent, const char* name, bool editable) {
    auto* c = named(new QComboBox(parent), name);
    c->setEditable(editable);
    if (editable) {
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setCompleter(nullptr);  // the boxes that accept typing take the text as typed
    }
    return c;
}
QLabel* f3Hint(QWidget* parent) { return new QLabel(QStringLiteral("{F3-New}"), parent); }
} // namespace

frmBankEntry::frmBankEntry(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmBankEntry"));
    setWindowTitle(QStringLiteral("BANK ENTRY"));

    buildEntryFields();
    buildOptionalFrames();
    // New and edit buttons beside the bank box (0, 1) and the party box (2, 3).
    buildMasterButtons();
    // The grid only places widgets that exist already, so the fields, the optional frames and the
    // picture buttons must be built before this call.
    QGridLayout* entryGrid = buildEntryGrid();
    QHBoxLayout* buttons = buildButtonRow();
    fraSettings = new TabSettings(this, {{"Entry Date", txtDate}, {"Bank", cboAccountName1}, {"Entry", cboEntryType},
                                         {"Account Name", cboAccountName}, {"Amount", txtAmount}, {"Expenses", txtDiscountAmount},
                                         {"Total Amount", txtPaymentAmount}, {"Remarks", cboShortNarration}},
                                  4);

    buildPrintFrame();
    // This call creates the window's outer layout, which takes in the grid, the buttons, the
    // settings panel and the print frame; all four have to be ready by now.
    buildVoucherList(entryGrid, buttons);
    setTabOrders();
    connectActions();
    setUpKeys();
    // Wide enough for every column of the day list.
    resize(1040, 640);
    // Loading comes last, when the connections are in place, so that a change made to the bank or
    // the date while loading already reaches the boxes that depend on it.
    loadOpening();
}

void frmBankEntry::buildEntryFields() {
    txtDate = named(new QLineEdit(this), "txtDate");
    dtpDate = named(new QDateEdit(QDate::currentDate(), this), "dtpDate");
    dtpDate->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    // The picker takes no focus, so typing stays in txtDate. It is still the picker's date, not
    // the typed text, that input, Lvwload and stepDay read.
    dtpDate->setFocusPolicy(Qt::NoFocus);
    lblDay = named(new QLabel(this), "lblDay");
    cboAccountName1 = newList(this, "cboAccountName1", false);
    cboEntryType = newList(this, "cboEntryType", false);
    // The captions come from the kind table and are its lookup key: the rest of the screen finds
    // the kind by passing the shown text to bankKindByCaption.
    QStringList kinds;
    for (const BankEntryKind& k : bankEntryKinds()) kinds << k.caption;
    fillList(cboEntryType, kinds);
    cboAccountName = newList(this, "cboAccountName", false);
    txtAmount = named(new QLineEdit(this), "txtAmount");
    // The grey total follows the amount and the expenses; Tab and Enter pass it by.
    txtTotalAmount = named(new QLineEdit(this), "txtTotalAmount");
    txtTotalAmount->setReadOnly(true);
    txtTotalAmount->setFocusPolicy(Qt::NoFocus);
    txtTotalAmount->setStyleSheet(QStringLiteral("background: rgb(212, 208, 200);"));
    cboShortNarration = newList(this, "cboShortNarration", true);
    lblBalance1 = named(new QLabel(this), "lblBalance1");
    lblBalance = named(new QLabel(this), "lblBalance");
    for (QLabel* l : {lblBalance1, lblBalance}) l->setMinimumWidth(190);

    // Boxes the screen keeps for itself.
    txtVoucherID = named(new QLineEdit(this), "txtVoucherID");
    // Holds the code of the kind, as distinct from its caption; the message after a save is built
    // from it.
    txtTranType = named(new QLineEdit(this), "txtTranType");
    txtAccountID1 = named(new QLineEdit(this), "txtAccountID1");
    txtAccountID = named(new QLineEdit(this), "txtAccountID");
    // These boxes carry state between methods as text: the voucher id that a delete requires, the
    // kind's code, and the ids of the bank and the party.
    for (QLineEdit* h : {txtVoucherID, txtTranType, txtAccountID1, txtAccountID}) h->hide();
}

// Builds the three groups that only some kinds use. They start hidden, and GetFrameEntryWise shows
// those the kind asks for, so a field in a hidden group still exists and can be read.
void frmBankEntry::buildOptionalFrames() {
    fraExpenses = named(new QGroupBox(this), "fraExpenses");
    txtDiscountAmount = named(new QLineEdit(fraExpenses), "txtDiscountAmount");
    txtPaymentAmount = named(new QLineEdit(fraExpenses), "txtPaymentAmount");
    auto* fe = new QHBoxLayout(fraExpenses);
    fe->addWidget(new QLabel(QStringLiteral("Expenses"), fraExpenses));
    fe->addWidget(txtDiscountAmount);
    fe->addWidget(new QLabel(QStringLiteral("Total Amount"), fraExpenses));
    fe->addWidget(txtPaymentAmount);
    fraChqBook = named(new QGroupBox(this), "fraChqBook");
    cboChqBookName = newList(fraChqBook, "cboChqBookName", false);
    auto* fb = new QHBoxLayout(fraChqBook);
    fb->addWidget(new QLabel(QStringLiteral("Book Name"), fraChqBook));
    fb->addWidget(cboChqBookName, 1);
    fb->addWidget(f3Hint(fraChqBook));
    fraCheque = named(new QGroupBox(this), "fraCheque");
    txtChequeNo = newList(fraCheque, "txtChequeNo", true);
    txtChequeDt = named(new QLineEdit(fraCheque), "txtChequeDt");
    // This picker is never shown; it stands behind the typed cheque date, which setUpKeys ties to
    // it.
    dtpChequeDt = named(new QDateEdit(QDate::currentDate(), this), "dtpChequeDt");
    dtpChequeDt->hide();
    auto* fc = new QHBoxLayout(fraCheque);
    fc->addWidget(new QLabel(QStringLiteral("Cheque / DD No."), fraCheque));
    fc->addWidget(txtChequeNo, 1);
    fc->addWidget(new QLabel(QStringLiteral("Dated"), fraCheque));
    fc->addWidget(txtChequeDt);
    for (QGroupBox* f : {fraExpenses, fraChqBook, fraCheque}) f->hide();
}

void frmBankEntry::buildMasterButtons() {
    for (int i = 0; i < 4; ++i) {
        // Small picture buttons: a new account (0, 2) and the named account for editing (1, 3).
        const QString account = i < 2 ? QStringLiteral(" Bank Account") : QStringLiteral(" Party Account");
        cmdEdit[static_cast<size_t>(i)] = i % 2 ? newPictureButton(QStyle::SP_FileDialogDetailedView, QStringLiteral("Edit") + account, this)
                                                : newPictureButton(QStyle::SP_FileIcon, QStringLiteral("New") + account, this);
        cmdEdit[static_cast<size_t>(i)]->setObjectName(QStringLiteral("cmdEdit(%1)").arg(i));
        cmdEdit[static_cast<size_t>(i)]->setFocusPolicy(Qt::NoFocus);
        // The index is captured by value, since the loop variable is gone by the time a button is
        // clicked.
        connect(cmdEdit[static_cast<size_t>(i)], &FaceButton::clicked, this, [this, i] { cmdEdit_Click(i); });
    }
}

// Lays out the form with a running row number shared by the lambda and the direct calls, so the
// order of the statements is the order on screen.
QGridLayout* frmBankEntry::buildEntryGrid() {
    auto* g = new QGridLayout;
    int r = 0;
    auto row = [&](const char* label, QWidget* box, std::initializer_list<QWidget*> beside) {
        g->addWidget(new QLabel(QLatin1String(label), this), r, 0);
        g->addWidget(box, r, 1);
        // Column 0 is the label and column 1 the box, so extras start at 2. The party row has four
        // of them and ends at column 5, which is why the frames below span 6 columns.
        int c = 2;
        for (QWidget* b : beside) g->addWidget(b, r, c++);
        ++r;
    };
    // The typed box stands over its picker; the picker's drop-down button stays beside it.
    auto* dates = new QHBoxLayout;
    dates->addWidget(boxWithDropButton(txtDate, pickerDropButton(dtpDate, txtDate, this)));
    dates->addWidget(lblDay);
    dates->addStretch(1);
    g->addWidget(new QLabel(QStringLiteral("Date"), this), r, 0);
    g->addLayout(dates, r++, 1);
    row("Select Bank", cboAccountName1, {cmdEdit[0], cmdEdit[1], lblBalance1});
    row("Entry", cboEntryType, {});
    row("Party Name", cboAccountName, {cmdEdit[2], cmdEdit[3], lblBalance, f3Hint(this)});
    row("Amount", txtAmount, {});
    g->addWidget(fraExpenses, r++, 0, 1, 6);
    row("Total Amount", txtTotalAmount, {});
    g->addWidget(fraChqBook, r++, 0, 1, 6);
    g->addWidget(fraCheque, r++, 0, 1, 6);
    row("Remarks", cboShortNarration, {f3Hint(this)});
    // Spare width goes two parts to the entry boxes and one part to column 4, where both balance
    // labels stand.
    g->setColumnStretch(1, 2);
    g->setColumnStretch(4, 1);
    return g;
}

QHBoxLayout* frmBankEntry::buildButtonRow() {
    cmdSave = named(newScreenButton(QStringLiteral("&Save"), this), "cmdSave");
    cmdDelete = named(newScreenButton(QStringLiteral("De&lete"), this), "cmdDelete");
    cmdPrint = named(newScreenButton(QStringLiteral("&Print"), this), "cmdPrint");
    cmdClose = named(newScreenButton(QStringLiteral("&Close"), this), "cmdClose");
    auto* buttons = new QHBoxLayout;
    for (FaceButton* b : {cmdSave, cmdDelete, cmdPrint, cmdClose}) buttons->addWidget(b);
    buttons->addSpacing(16);
    buttons->addWidget(named(new QLabel(QStringLiteral("F1 - Tab Settings"), this), "lblTabSetting"));
    buttons->addStretch(1);
    return buttons;
}

void frmBankEntry::buildPrintFrame() {
    fraPrint = named(new QGroupBox(QStringLiteral("CHEQUE PRINTING"), this), "fraPrint");
    optCheques = named(new QRadioButton(QStringLiteral("Print Cheques"), fraPrint), "optCheques");
    optVoucher = named(new QRadioButton(QStringLiteral("Print Vouchers"), fraPrint), "optVoucher");
    // Radio buttons with one parent exclude each other, so exactly one report is chosen from the
    // start, and chosenReport needs to ask only about this button.
    optCheques->setChecked(true);
    cmdPreview = named(newScreenButton(QStringLiteral("Pre&view"), fraPrint), "cmdPreview");
    // "P&rint" and the list beside it do nothing: the preview prints.
    cmdPrint1 = named(newScreenButton(QStringLiteral("P&rint"), fraPrint), "cmdPrint1");
    cmdClose1 = named(newScreenButton(QStringLiteral("C&lose"), fraPrint), "cmdClose1");
    cboPrint = pickOnlyList(fraPrint, "cboPrint");
    auto* fp = new QHBoxLayout(fraPrint);
    for (QWidget* w : std::initializer_list<QWidget*>{optCheques, optVoucher, cboPrint, cmdPreview, cmdPrint1, cmdClose1}) fp->addWidget(w);
    fraPrint->hide();
}

// Builds the day list and then the outer layout. Column 0 holds the voucher id, which Lv1_DblClick
// reads back, and the order of the headings is the order in which Lvwload writes its cells.
void frmBankEntry::buildVoucherList(QLayout* entryGrid, QLayout* buttons) {
    Lv1 = named(new EditGrid(this), "Lv1");
    Lv1->setAccessibleName(QStringLiteral("Day List"));
    // The ticks made here choose the vouchers to print; cmdPrint_Click collects them row by row.
    Lv1->setRowCheckBoxes(true);
    for (const char* h : {"ID", "Party Name", "Chq No.", "Chq Dt.", "Amount", "Exp.", "Total Amt.", "Remarks"})
        Lv1->AddColumn(QLatin1String(h), 1500);
    Lv1->setRedraw(true);
    Lv1->setMinimumHeight(160);

    auto* hints = named(new QLabel(QStringLiteral("  [Alt+X - Import From Excel]   [Ctlr+R - Register]  [F3 - Add Account]  [F1 - Edit Account]"
                                                  "  [Up - Next Date]  [Down - Prev. Date]  [Esc - Close]"),
                                   this),
                        "lblHints");

    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(4);
    outer->addWidget(headerLabel(this, QStringLiteral("BANK ENTRY")));
    outer->addLayout(entryGrid);
    outer->addLayout(buttons);
    outer->addWidget(fraSettings);
    outer->addWidget(fraPrint);
    // The list alone has a stretch factor, so it takes the extra height when the window grows.
    outer->addWidget(Lv1, 1);
    outer->addWidget(hints);
}

// The pairs form one chain and are set from first to last, each starting where the one before
// ended. Boxes in hidden frames are part of the chain; Qt passes over hidden widgets when Tab is
// pressed, so one chain serves every kind.
void frmBankEntry::setTabOrders() {
    setTabOrder(txtDate, cboAccountName1);
    setTabOrder(cboAccountName1, cboEntryType);
    setTabOrder(cboEntryType, cboAccountName);
    setTabOrder(cboAccountName, txtAmount);
    setTabOrder(txtAmount, txtDiscountAmount);
    setTabOrder(txtDiscountAmount, txtPaymentAmount);
    setTabOrder(txtPaymentAmount, cboChqBookName);  // the book before its leaf
    setTabOrder(cboChqBookName, txtChequeNo);
    setTabOrder(txtChequeNo, txtChequeDt);
    setTabOrder(txtChequeDt, cboShortNarration);
}

void frmBankEntry::connectActions() {
    connect(cmdSave, &FaceButton::clicked, this, &frmBankEntry::cmdSave_Click);
    connect(cmdDelete, &FaceButton::clicked, this, &frmBankEntry::cmdDelete_Click);
    connect(cmdPrint, &FaceButton::clicked, this, &frmBankEntry::cmdPrint_Click);
    connect(cmdPreview, &FaceButton::clicked, this, &frmBankEntry::cmdPreview_Click);
    // Closes only the print frame, while cmdClose below closes the whole screen.
    connect(cmdClose1, &FaceButton::clicked, fraPrint, &QWidget::hide);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    connect(Lv1, &EditGrid::DblClick, this, &frmBankEntry::Lv1_DblClick);
    connect(txtAmount, &QLineEdit::textChanged, this, &frmBankEntry::updateTotals);
    connect(txtDiscountAmount, &QLineEdit::textChanged, this, &frmBankEntry::updateTotals);
    // A change of kind can add or drop the expenses from the sum even when no figure is touched,
    // so it recalculates too.
    connect(cboEntryType, &QComboBox::currentTextChanged, this, &frmBankEntry::updateTotals);
    // A pick is the entry picked, by its key, whatever name the reopened entry saved.
    connect(cboAccountName1, &QComboBox::activated, this, [this] { holdPick(txtAccountID1, listPick(cboAccountName1)); });
    // The activated signal comes only from a choice made by the user. Selections made in code,
    // such as those of LoadBankEntryForEdit, do not pass here and have to set the hidden id
    // themselves.
    connect(cboAccountName, &QComboBox::activated, this, [this] { holdPick(txtAccountID, listPick(cboAccountName)); });
    // Cheque books belong to a bank, so they are listed again whenever the bank shown changes,
    // whether by the user or by code.
    connect(cboAccountName1, &QComboBox::currentTextChanged, this, &frmBankEntry::LoadAllChqBook);
    // A date chosen in the picker is copied to the typed box, which keeps the two in step.
    connect(dtpDate, &QDateEdit::dateChanged, this, [this](const QDate& d) { txtDate->setText(typedDate(d)); });
    // The narration master, opened by F3 in the remarks box, refreshes the remarks when it closes; the
    // account master opened for the bank or the party box, that box's list.
    MasterRefresh::listen(QStringLiteral("BANKENTRY"), this, [this] { LoadAllRemarks(); }, cboShortNarration);
    MasterRefresh::listen(QStringLiteral("BANKENTRYBANK"), this, [this] { LoadAllBank(); }, cboAccountName1);
    MasterRefresh::listen(QStringLiteral("BANKENTRYACCOUNT"), this, [this] { LoadAllAccount(); }, cboAccountName);
}

// Sets up what the keyboard does: completing dates, the shared key handler, Escape, lists that
// drop on focus, and the work done when a box is left.
void frmBankEntry::setUpKeys() {
    DateBox date;
    date.next = cboAccountName1;
    date.messageTitle = applicationTitle();
    typedDateBox(txtDate, dtpDate, date);
    // The cheque date completes as the entry date does, within its own picker's bounds; it may stay empty.
    DateBox chequeDate = date;
    // The copy keeps the message title of the entry date; only the next box and the leave to stay
    // empty differ.
    chequeDate.next = cboShortNarration;
    chequeDate.emptyMovesOn = true;
    typedDateBox(txtChequeDt, dtpChequeDt, chequeDate);
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) { return onKey(target, e); });
    // The first Escape puts away an open print frame; only when none is open does it close the
    // screen.
    keys->setEscape([this] {
        if (fraPrint->isVisible()) fraPrint->hide();
        else close();
    });
    for (QComboBox* box : {cboEntryType, cboAccountName1, cboAccountName, cboChqBookName, cboShortNarration}) dropListOnFocus(box);
    // Leaving the kind, however, shows its frames and lists its parties; leaving the book offers its free leaves.
    onLeave(cboEntryType, [this] { kindLeft(); });
    onLeave(cboChqBookName, [this] {
        // Leaves are offered only while the box is empty, so a cheque number already typed or
        // loaded from a voucher is not replaced.
        if (txtChequeNo->currentText().isEmpty()) LoadAllChqNo();
    });
    // The hidden ids follow the names.
    for (QWidget* w : std::initializer_list<QWidget*>{cboAccountName1, cboAccountName}) w->installEventFilter(this);
}

// Prepares the empty form: the banks, the bounds of both pickers, the starting date, then the
// books of the bank shown.
void frmBankEntry::loadOpening() {
    LoadAllBank();
    runGuarded(this, [this] {
        // The bounds are set before the starting date is put into the picker, so that the date is
        // judged against them.
        datepickaa(CompanyDb, {dtpDate, dtpChequeDt}, BoundFailures::Raise);
        // The starting date is looked up from this screen's own voucher codes, with one of them
        // left out. If the lookup gives none, the picker keeps its date.
        QStringList own = bankEntryCodes();
        own.removeAll(QStringLiteral("DD Issd"));
        if (const auto d = defaultEntryDate(CompanyDb, own)) setPickerDate(dtpDate, *d);
    });
    // Written outright because the picker signals only a change of date: if it still stands on the
    // day it was built with, nothing else would fill the box.
    txtDate->setText(typedDate(dtpDate->date()));
    LoadAllChqBook();
}

// The caption is the only record of the mode, so this text must match what LoadBankEntryForEdit
// sets, down to the ampersand. Any other caption means a new entry.
bool frmBankEntry::updateMode() const { return cmdSave->text() == QLatin1String("&Update"); }

// When the bank or the party box is left, its hidden id is worked out again from the name shown.
// The event itself goes on to the base class in either case.
bool frmBankEntry::eventFilter(QObject* watched, QEvent* event) {
    // Its list dropping or open is no leaving of the box.
    if (leavesField(watched, event)) {
        if (watched == cboAccountName1) holdPick(txtAccountID1, accountPickOf(cboAccountName1, txtAccountID1));
        else if (watched == cboAccountName) holdPick(txtAccountID, accountPickOf(cboAccountName, txtAccountID));
    }
    return QWidget::eventFilter(watched, event);
}

// Gives the account that a box stands for. It starts from the id already held, and that answer
// remains if the lookup throws; the failure is logged and no message is shown.
AccountPick frmBankEntry::accountPickOf(const QComboBox* box, const QLineEdit* idBox) const {
    // The entry the list shows, by its key; a name shown without one is the account the box holds
    // while it still means that name; a name that is no account leaves it.
    AccountPick pick = heldPick(idBox);
    try {
        // The voucher's id goes along only while one is being changed; a new entry passes 0, even
        // though held_ may still carry the voucher saved last.
        pick = boxPick(CompanyDb, box, idBox, updateMode() ? held_.id : 0);
    } catch (const std::exception&) {
        logCaught(QStringLiteral("bank entry: looking up an account"));
    }
    return pick;
}

// Opens the account master on a new account. The group, when one is given, is put into its group
// box by the callback, and the tag names the listener in connectActions that refreshes the right
// list afterwards.
void frmBankEntry::openAccountMaster(const QString& tag, const QString& group) {
    auto* master = masterForNew<frmAccounts>([&group](frmAccounts* m) {
        if (!group.isEmpty())
            if (auto* box = m->findChild<QComboBox*>(QStringLiteral("cboAccountsGroupName"))) box->setCurrentText(group);
    });
    if (master) master->setEntryFocus(tag);
}

// The index is the button's place in cmdEdit: 0 and 1 serve the bank, 2 and 3 the party, with the
// even ones adding and the odd ones editing.
void frmBankEntry::cmdEdit_Click(int index) {
    switch (index) {
    case 0: openAccountMaster(QStringLiteral("BANKENTRYBANK"), QStringLiteral("Bank Accounts")); break;
    case 1: editAccountNamed(this, cboAccountName1->currentText()); break;
    case 2: openAccountMaster(QStringLiteral("BANKENTRYACCOUNT"), {}); break;
    case 3: editAccountNamed(this, cboAccountName->currentText()); break;
    default: break;
    }
}

void frmBankEntry::stepDay(int days) {
    // The picker refuses a day beyond the year: at a bound the key does nothing.
    if (!setPickerDate(dtpDate, dtpDate->date().addDays(days))) return;
    // The text is taken from the picker after the move, so it shows the date really set.
    txtDate->setText(typedDate(dtpDate->date()));
    // The day name uses the C locale, so a Monday reads (Mon) whatever the language of the system.
    lblDay->setText(QStringLiteral("(") + QLocale::c().toString(dtpDate->date(), QStringLiteral("ddd")) + QStringLiteral(")"));
}

// Handles the keys of the whole screen and returns true for those it has used up. Function keys
// come first, then the date arrows, then Enter, which walks through the fields by its own rules
// and not by the Tab chain.
bool frmBankEntry::onKey(QObject* target, QKeyEvent* e) {
    const int key = e->key();
    // F1 opens the tab settings from anywhere, and in the bank or party box it also opens the
    // account named there.
    if (key == Qt::Key_F1) {
        fraSettings->open();
        if (within(target, cboAccountName1)) editAccountNamed(this, cboAccountName1->currentText());
        else if (within(target, cboAccountName)) editAccountNamed(this, cboAccountName->currentText());
        return true;
    }
    if (key == Qt::Key_F3) {
        if (within(target, cboAccountName1)) {
            openAccountMaster(QStringLiteral("BANKENTRYBANK"), {});
        } else if (within(target, cboAccountName)) {
            openAccountMaster(QStringLiteral("BANKENTRYACCOUNT"), {});
        } else if (within(target, cboShortNarration)) {
            // The new narration is started with the kind now shown, and the tag makes the remarks
            // here refresh when that screen closes.
            const QString kind = cboEntryType->currentText();
            if (auto* narrations = masterForNew<frmStdNarration>([&kind](frmStdNarration* m) { m->presetEntry(kind); }))
                narrations->setEntryFocus(QStringLiteral("BANKENTRY"));
        } else {
            // F3 in any other box is left unhandled.
            return false;
        }
        return true;
    }
    if (target == txtDate && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        // Up moves to the next day and Down to the one before, as the hint line says.
        stepDay(key == Qt::Key_Up ? 1 : -1);
        return true;
    }
    // The narrations are loaded through the event queue, so the box has taken the key by then and
    // the list is read for the kind it chose, not the one before.
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Any key in the kind box of a new entry, Enter after its own work, offers that kind's narrations.
    if (within(target, cboEntryType) && !enter && !updateMode()) QMetaObject::invokeMethod(this, &frmBankEntry::LoadAllRemarks, Qt::QueuedConnection);
    if (!enter) return false;
    const BankEntryKind* kind = bankKindByCaption(cboEntryType->currentText());
    auto go = [](QWidget* w) { w->setFocus(); };
    if (within(target, cboAccountName1)) {
        runGuarded(this, [this] { lblBalance1->setText(partyBalanceText(CompanyDb, cboAccountName1->currentText())); });
        go(cboEntryType);
    } else if (within(target, cboEntryType)) {
        // The kind's leaving work comes before the focus moves, so the party list and the frames
        // already suit the kind when the party box is reached.
        leaveField(cboEntryType);
        go(cboAccountName);
    } else if (within(target, cboAccountName)) {
        go(txtAmount);
        runGuarded(this, [this] { lblBalance->setText(partyBalanceText(CompanyDb, cboAccountName->currentText())); });
    } else if (target == txtAmount) {
        // Goes to the first optional frame on show, in screen order. With only the cheque frame
        // visible the next stop is the cheque number; with none visible it is the remarks.
        go(fraExpenses->isVisible()   ? static_cast<QWidget*>(txtDiscountAmount)
           : fraChqBook->isVisible() ? static_cast<QWidget*>(cboChqBookName)
           : fraCheque->isVisible()  ? static_cast<QWidget*>(txtChequeNo)
                                     : static_cast<QWidget*>(cboShortNarration));
    } else if (target == txtDiscountAmount) {
        go(txtPaymentAmount);
    } else if (target == txtPaymentAmount) {
        // Here only the cheque book frame can come between the total and the remarks.
        go(fraChqBook->isVisible() ? static_cast<QWidget*>(cboChqBookName) : static_cast<QWidget*>(cboShortNarration));
    } else if (within(target, cboChqBookName)) {
        leaveField(cboChqBookName);
        go(txtChequeNo);
    } else if (within(target, txtChequeNo)) {
        // The check for a number used before applies only to new entries of this one kind; a
        // reopened voucher goes straight on to the date.
        if (!updateMode() && kind && kind->code == QLatin1String("Chq Issd")) {
            QString warning;
            runGuarded(this, [&] {
                // The bank is settled from its box at this moment, so the check runs against the
                // bank shown.
                const qint64 bank = accountPickOf(cboAccountName1, txtAccountID1).id;
                warning = duplicateChequeWarning(CompanyDb, bank, txtChequeNo->currentText());
            });
            if (!warning.isEmpty()) {
                showMessageBox(QMessageBox::Information, QString(), warning);
                // A warning keeps the user on the number. When there is none, or the lookup itself
                // failed, Enter moves on to the cheque date.
                go(txtChequeNo);
                return true;
            }
        }
        go(txtChequeDt);
    } else if (within(target, cboShortNarration)) {
        go(cmdSave);
    } else {
        return false;
    }
    return true;
}

void frmBankEntry::updateTotals() {
    // Plain sums of the leading numbers: 1500 and 12.5 give 1512.5. The expenses count only for a
    // kind that posts them, as the save counts them.
    const BankEntryKind* k = bankKindByCaption(cboEntryType->currentText());
    // With 500 as the amount and 20 as the expenses, a kind that shows the expenses frame totals
    // 520. Any other kind, or an unknown caption, totals 500 even if the hidden box still holds
    // the 20.
    const double expenses = k && k->expensesFrame ? Val(txtDiscountAmount->text()) : 0.0;
    const QString total = numberText(Val(txtAmount->text()) + expenses);
    // Neither total box is connected to this slot, so writing to them does not start it again.
    txtPaymentAmount->setText(total);
    txtTotalAmount->setText(total);
}

// A refill keeps the entry shown by its key, under its name now; one the rows no longer hold (gone,
// or of another kind's party rule) leaves nothing chosen: a refill never chooses for the desk.
void frmBankEntry::LoadAllBank() {
    runGuarded(this, [this] {
        // A count of 0 marks the first fill, which may start on the first bank; with rows already
        // present the list is refilled without choosing one.
        fillList(cboAccountName1, keyedRows(bankAccounts(CompanyDb)), cboAccountName1->count() ? ListStart::None : ListStart::First);
    });
}

// Runs when the kind box is left. The frames and columns are set first, then the parties allowed
// for the kind, its code, and the day list, which is thus filled into columns already arranged for
// it.
void frmBankEntry::kindLeft() {
    const BankEntryKind* kind = bankKindByCaption(cboEntryType->currentText());
    GetFrameEntryWise();
    LoadAllAccount();
    txtTranType->setText(kind ? kind->code : QString());
    Lvwload();
    // While a voucher is being changed, the remarks list is left as it is.
    if (!updateMode()) LoadAllRemarks();
}

void frmBankEntry::LoadAllAccount() {
    runGuarded(this, [this] {
        // The parties depend on the kind, so the kind box must show the right caption before this
        // is called. As with the banks, only the first fill may choose a row.
        fillList(cboAccountName, keyedRows(bankParties(CompanyDb, cboEntryType->currentText())),
                 cboAccountName->count() ? ListStart::None : ListStart::First);
    });
}

// Shows the frames the kind asks for and hides the rest. An unknown caption leaves the frames and
// columns as they were.
void frmBankEntry::GetFrameEntryWise() {
    const BankEntryKind* k = bankKindByCaption(cboEntryType->currentText());
    if (!k) return;
    fraExpenses->setVisible(k->expensesFrame);
    fraCheque->setVisible(k->chequeFrame);
    fraChqBook->setVisible(k->chequeBookFrame);
    LoadLvwColoumHeader();
}

void frmBankEntry::LoadLvwColoumHeader() {
    const BankEntryKind* k = bankKindByCaption(cboEntryType->currentText());
    static const char* const heads[] = {"I.D", "Party Name", "Chq No.", "Chq Dt.", "Amount", "Exp.", "Total Amt.", "Remarks"};
    // Bounded both by the eight headings and by the columns the grid really has, so neither is
    // read past its end.
    for (int c = 0; c < 8 && c < Lv1->Cols(); ++c) {
        Lv1->setColHeading(c, QLatin1String(heads[c]));
        // A width of 0 in the kind table means the column is hidden. Without a kind each width
        // counts as 0, and so all the columns are hidden.
        const int twips = k ? k->columnTwips[static_cast<size_t>(c)] : 0;
        Lv1->setColVisible(c, twips > 0);
        if (twips > 0) Lv1->setColWidth(c, static_cast<float>(twips));
        // Columns 4 to 6 are the money columns and share one alignment; the others use the second
        // one.
        Lv1->setColAlignment(c, c >= 4 && c <= 6 ? 6 : 4);
    }
    Lv1->Refresh();
}

// Reads the vouchers of the bank, kind and day, and keeps them in dayRows_ beside the grid. The
// read comes before the grid is cleared, so if it fails, both the old rows and the old grid
// remain.
void frmBankEntry::Lvwload() {
    runGuarded(this, [this] {
        const BankEntryKind* k = bankKindByCaption(cboEntryType->currentText());
        // By the bank's id as the box last left it: an empty id lists nothing.
        dayRows_ = bankDayList(CompanyDb, wholeValue(txtAccountID1->text()), k ? k->code : QString(), dtpDate->date());
        // Painting is held back while the rows are replaced and turned on again once they are
        // complete.
        Lv1->setRedraw(false);
        Lv1->Clear();
        for (const BankDayRow& d : dayRows_) {
            const int row = Lv1->AddItem(QString::number(d.voucherId));
            const QStringList cells{d.partyName,          d.chequeNo,           d.chequeDate, money::text(d.amount),
                                    money::text(d.expenses), money::text(d.total), d.remarks};
            // Cell 0 goes into column 1, since column 0 already holds the voucher id given to
            // AddItem; the remarks, cell 6, end up in column 7.
            for (int c = 0; c < cells.size(); ++c) Lv1->setCellText(row, c + 1, cells[c]);
        }
        Lv1->setRedraw(true);
        Lv1->Refresh();
    });
}

// The bank is settled through accountPickOf and not read from the hidden box alone, because this
// also runs on a change of the shown name, before the box has been left.
void frmBankEntry::LoadAllChqBook() {
    runGuarded(this, [this] {
        fillList(cboChqBookName, keyedRows(chequeBooks(CompanyDb, accountPickOf(cboAccountName1, txtAccountID1).id)));
    });
}

void frmBankEntry::LoadAllChqNo() {
    runGuarded(this, [this] {
        // Filled while the box is empty: the first free leaf stands in it.
        fillList(txtChequeNo, freeChequeLeaves(CompanyDb, cboChqBookName->currentData().toLongLong()));
    });
}

void frmBankEntry::LoadAllRemarks() {
    try {
        // The kind's narrations are offered; a remark typed stays, one of another kind's list goes.
        fillList(cboShortNarration, narrationsFor(CompanyDb, cboEntryType->currentText()), ListStart::None);
    } catch (const std::exception&) {
        // An unreadable list leaves the remarks to be typed.
        logCaught(QStringLiteral("bank entry: the earlier remarks"));
    }
}

// Empties the figures, the cheque details and the remarks but keeps the date, bank, kind and party
// for the next entry.
void frmBankEntry::Clean() {
    // The order matters for the totals. With 1500 and 20 entered under a kind with expenses,
    // clearing the amount sets both totals to 20, clearing the expenses sets them to 0, and the
    // grey total is then emptied after the last recalculation.
    for (QLineEdit* t : {txtAmount, txtDiscountAmount, txtTotalAmount, txtChequeDt}) t->clear();
    txtChequeNo->setCurrentText(QString());
    cboShortNarration->setCurrentText(QString());
}

// Gathers the form for saving. The figures and the cheque date go as typed text, while the entry
// date comes from the picker.
BankEntryInput frmBankEntry::input() const {
    BankEntryInput in;
    in.caption = cboEntryType->currentText();
    in.date = dtpDate->date();
    in.bankName = cboAccountName1->currentText();
    in.partyName = cboAccountName->currentText();
    in.amount = txtAmount->text();
    in.expenses = txtDiscountAmount->text();
    in.chequeNo = txtChequeNo->currentText();
    in.chequeDate = txtChequeDt->text();
    // A voucher without a cheque book carries this mark in place of an empty name.
    in.bookName = cboChqBookName->currentText().isEmpty() ? QStringLiteral("N.A.") : cboChqBookName->currentText();
    in.narration = cboShortNarration->currentText();
    // The accounts are settled again at this point, so a save started without leaving the box
    // still uses the account shown.
    in.bank = accountPickOf(cboAccountName1, txtAccountID1);
    in.party = accountPickOf(cboAccountName, txtAccountID);
    return in;
}

// Saves the form as a new voucher or as a change to the one held. On failure it stops before any
// state changes, so the typed entry and the mode stay for another try.
void frmBankEntry::cmdSave_Click() {
    // An empty optional asks for a new voucher; a filled one carries the row as it was loaded, to
    // say which voucher is being changed.
    std::optional<HeldRow> update;
    if (updateMode()) update = held_;
    qint64 id = 0;
    // The save writes the stored row here, and it replaces held_ only after success.
    HeldRow held;
    if (!runGuarded(this, [&] {
            try {
                id = saveBankEntry(CompanyDb, input(), loggedInUser(), update, &held);
            } catch (const AccountChangedElsewhere&) {
                // A bank or party another desk renamed or deleted since is refused; both lists are
                // read again, so the desk chooses again from them as they stand.
                LoadAllBank();
                LoadAllAccount();
                // Thrown on so that the outer guard still reports the refusal and the save ends;
                // this handler only refreshes the lists.
                throw;
            }
        }))
        return;
    txtVoucherID->setText(QString::number(id));
    // Kept together with the id above so that the voucher just saved is the one a delete would act
    // on.
    held_ = held;
    // The hidden ids follow the names the entry was saved with; the day list reads the bank's.
    holdPick(txtAccountID1, accountPickOf(cboAccountName1, txtAccountID1));
    holdPick(txtAccountID, accountPickOf(cboAccountName, txtAccountID));
    // The caption goes back only after both accounts are settled, because accountPickOf asks
    // updateMode whether a voucher is being changed. From here the next save adds a new voucher.
    cmdSave->setCaption(QStringLiteral("&Save"));
    const BankEntryKind* k = bankKindByCaption(cboEntryType->currentText());
    txtTranType->setText(k ? k->code : QString());
    // The date has the focus before the message, so the window gives it back when the box closes.
    Clean();
    txtDate->setFocus();
    showMessageBox(QMessageBox::Information, QString(), txtTranType->text() + QStringLiteral(" Entry Saved"));
    txtDate->setFocus();
    // Read last, once the bank's hidden id is settled, so the saved voucher is looked for under
    // the right bank.
    Lvwload();
}

void frmBankEntry::cmdDelete_Click() {
    // The entry in the box: the one reopened, or the one just saved. Without one nothing is deleted
    // and nothing is reported.
    if (txtVoucherID->text().trimmed().isEmpty() || held_.id <= 0) return;
    if (!askYesNo(QStringLiteral("Confirm Delete this entry"), QStringLiteral("Are You To Delete Bank Entry"))) return;
    // The held row is passed, not just the number in the box. If the delete fails, the entry stays
    // on screen as it was.
    if (!runGuarded(this, [&] { deleteBankEntry(CompanyDb, held_); }, descriptionBoxWithoutIcon())) return;
    // The form lets go of the deleted voucher before the list is read again, so a second delete
    // finds no id and stops at the first check.
    startAfresh();
    Lvwload();
    txtDate->setFocus();
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Bank Entry Delete Sucessfully"));
    txtDate->setFocus();
}

// Shows or hides the print frame, and on either click stages the day's rows with their ticks for
// the reports.
void frmBankEntry::cmdPrint_Click() {
    fraPrint->setVisible(!fraPrint->isVisible());
    std::vector<bool> ticked;
    // One flag is collected for each grid row, unticked ones included, because a flag belongs to
    // the entry of dayRows_ at the same position. Leaving any out would shift the ticks to other
    // vouchers.
    for (int r = 0; r < Lv1->Rows(); ++r) ticked.push_back(Lv1->RowChecked(r));
    runGuarded(this, [&] { stageBankPrint(CompanyDb, RegisterDb, dayRows_, ticked); });
}

QString frmBankEntry::chosenReport() const {
    return programFile(optCheques->isChecked() ? QStringLiteral("Cheque.rpt") : QStringLiteral("Tran.rpt"));
}

void frmBankEntry::cmdPreview_Click() {
    try {
        // Prints from what cmdPrint_Click staged, so ticks changed after that click count only
        // when it is clicked again.
        previewReport(chosenReport(), 110);
    } catch (const Error& e) {
        showMessageBox(QMessageBox::Information, QString(),
                       QStringLiteral("Info No.: %1\r%2").arg(e.number()).arg(e.description()));
    }
}

void frmBankEntry::Lv1_DblClick() {
    const int row = Lv1->Row();
    // With no row selected, or one beyond the end, a message is shown and nothing is loaded.
    if (row < 0 || row >= Lv1->Rows()) return sayNoRowToOpen();
    LoadBankEntryForEdit(Lv1->CellText(row, 0).toLongLong());
}

// Returns to a new entry. The voucher id, the held row and the caption are reset together, since
// deleting relies on the first two and saving on the last; clearing only some would leave the form
// half in the old voucher.
void frmBankEntry::startAfresh() {
    txtVoucherID->clear();
    held_ = {};
    cmdSave->setCaption(QStringLiteral("&Save"));
    cmdDelete->setEnabled(false);
    Clean();
}

// Reopens a stored voucher for changing. The steps depend on each other: the kind selects the
// parties, the bank selects the cheque books, and each list must be filled before a row in it can
// be chosen.
void frmBankEntry::LoadBankEntryForEdit(qint64 voucherId) {
    // The bank and party lists show the entry's accounts by their ids, under their names now; an
    // account they no longer hold ends the load, as a date outside the year does, and the screen
    // starts a new entry.
    const auto pick = [](QComboBox* list, const AccountPick& account) {
        // An id missing from the list is turned into an error, which ends the load instead of
        // leaving another account showing for this voucher.
        if (list->findData(QVariant::fromValue(account.id)) < 0) throw AppError(380, QStringLiteral("Invalid property value"));
        showPick(list, {account.id, {}});
    };
    const bool loaded = runGuarded(this, [&] {
        const auto in = loadBankEntry(CompanyDb, voucherId);
        // This return leaves only the lambda and counts as success, so startAfresh below is not
        // run.
        if (!in) return;  // gone since it was listed: the screen keeps what it shows
        cmdDelete->setEnabled(true);
        // From here the screen is in update mode, before the accounts are shown. If a later step
        // throws, startAfresh takes the mode, the id and the held row back together.
        cmdSave->setCaption(QStringLiteral("&Update"));
        txtVoucherID->setText(QString::number(voucherId));
        held_ = in->held;
        showSavedDate(dtpDate, in->date, txtDate);
        if (const BankEntryKind* k = bankKindByCaption(in->caption)) {
            txtTranType->setText(k->code);
            // The kind is shown before the next call, because LoadAllAccount lists the parties for
            // the caption in this box.
            cboEntryType->setCurrentText(in->caption);
        }
        LoadAllAccount();
        GetFrameEntryWise();
        // The id goes in before the name: showing another bank makes LoadAllChqBook run, and that
        // settles the bank with the help of this box.
        holdPick(txtAccountID1, in->bank);
        pick(cboAccountName1, in->bank);
        holdPick(txtAccountID, in->party);
        pick(cboAccountName, in->party);
        // The expenses, then the amount: each change sets the totals to their sum; the grey total
        // then shows the total as stored.
        txtDiscountAmount->setText(in->expenses);
        txtAmount->setText(in->amount);
        txtTotalAmount->setText(in->total);
        txtChequeNo->setCurrentText(in->chequeNo);
        txtChequeDt->setText(in->chequeDate);
        // Searched only after the bank is shown, when the list holds that bank's books. A name not
        // found there gives -1 and leaves the list's own choice standing.
        const int book = cboChqBookName->findText(in->bookName);
        if (book >= 0) cboChqBookName->setCurrentIndex(book);
        cboShortNarration->setCurrentText(in->narration);
    });
    // Reached after any failed step, so a half-filled form cannot be saved over the voucher that
    // was being opened.
    if (!loaded) startAfresh();
    txtDate->setFocus();
}

} // namespace vantrel
