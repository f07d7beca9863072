/*
 * Settles a patient's stay: shows the running bill and balance, takes a discount and payments,
 * then saves, rewrites, prints or deletes the discharge. The caption of cmdNew is the mode of the
 * screen: New with the panels off, Save for a new entry, Update for a reopened one. Naming a
 * patient runs loadPatient, which sets accountId_, admitted_ and lines_; settlement gathers these
 * and the boxes into one DischargeInput for totals, save and print. voucherId_ and held_ stand for
 * the stored discharge. Amount boxes recalculate through their change signals, so the order in
 * which code fills or empties them matters.
 */
#include "ipd/frmDischarge.h"

#include "accounts/AccountScreens.h"
#include "accounts/EntryDates.h"
#include "books/MasterChecks.h"
#include "accounts/frmAccounts.h"
#include "clinic/ClinicScreens.h"
#include "common/Dialogs.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/MasterRefresh.h"
#include "common/Pictures.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "common/SharedRoutinesWidgets.h"
#include "ipd/AdmittedPatientSearch.h"
#include "ipd/DischargePrint.h"
#include "ipd/IpdDates.h"
#include "ipd/PatientLists.h"
#include "ipd/Treatment.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "printing/BillValues.h"
#include "printing/Designs.h"
#include "printing/frmPrint1.h"
#include "printing/frmPrintBill.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "ui/Named.h"
#include "ui/SpokenNames.h"
#include "users/DatePickers.h"
#include "users/Rights.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantrel {

namespace {

// The object name is more than a label: settlement hands it to typedAmount, and GetSaveRecord
// looks a refused field up by name to decide whether the payment panel must open. Renaming a box
// here breaks that link.
QLineEdit* box(QWidget* parent, const char* name, bool readOnly = false) {
    auto* e = named(new QLineEdit(parent), name);
    e->setReadOnly(readOnly);
    return e;
}
QComboBox* picker(QWidget* parent, const char* name) { return named(new QComboBox(parent), name); }
// Hands the new grid back through `grid`. A title takes row 0 across four columns, so callers
// place their own widgets from row 1 on; the payment panel passes no title and puts its closing
// bar in row 0 itself.
QFrame* panel(QWidget* parent, const char* name, const QString& title, QGridLayout** grid) {
    auto* f = named(new QFrame(parent), name);
    f->setFrameShape(QFrame::StyledPanel);
    *grid = new QGridLayout(f);
    if (!title.isEmpty()) {
        auto* bar = new QLabel(title, f);
        bar->setStyleSheet(QStringLiteral("background: rgb(6,105,179); color: white; font-weight: bold;"));
        // Held to its own height, so spare room in the panel goes to the rows below and not into
        // the coloured bar.
        bar->setFixedHeight(bar->sizeHint().height());
        (*grid)->addWidget(bar, 0, 0, 1, 4);
    }
    return f;
}

// These three captions are compared to find out the mode, so the button must get its text from
// them and not from a separate literal.
const QString kNew = QStringLiteral("&New");
const QString kSave = QStringLiteral("&Save");
const QString kUpdate = QStringLiteral("&Update");
// The caller tags of the bank, card 1, card 2 and e-wallet pickers, in the order of bankPickers().
const QStringList kBankTags{QStringLiteral("DischargeBank"), QStringLiteral("DischargeBank1"), QStringLiteral("DischargeBank2"),
                            QStringLiteral("DischargeeWallet")};

} // namespace

frmDischarge::frmDischarge(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmDischarge"));
    setWindowTitle(QStringLiteral("DICHARGE ENTRY"));
    setStyleSheet(QStringLiteral("#frmDischarge { background: rgb(238,247,251); }"));
    auto* root = new QVBoxLayout(this);

    // The order of the steps matters: the panels are built before connectActions and setUpKeys,
    // which use their widgets, and loadOpening comes last because it fills the pickers and then
    // switches the panels off.
    buildButtonRow(root);
    buildPartyPanel(root);
    auto* panels = new QHBoxLayout;
    buildDischargeDetails(panels);
    buildPatientInformation(panels);
    buildTreatmentList(panels);
    root->addLayout(panels, 1);

    // The payment panel and the patient search stand outside the layout. They float over the other
    // panels at fixed positions, which is why code that shows the payment panel also raises it.
    buildPaymentOptions();
    fraSearch = new AdmittedPatientSearch(this, QStringLiteral("SEARCH PATIENT NAME                                       X"));
    fraSearch->move(200, 120);
    // Here the search list is striped as the bill list is (its own sheet, over the panel's yellow).
    fraSearch->list()->setStyleSheet(
        QStringLiteral("QTreeWidget { background: rgb(255,255,255); alternate-background-color: rgb(237,243,243); }"));
    SetListViewStripes(fraSearch->list(), 16777215, kListStripeColour);

    connectActions();
    setUpKeys();
    resize(1100, 620);
    loadOpening();
}

void frmDischarge::buildButtonRow(QVBoxLayout* root) {
    // A decorative picture across the top; the command buttons stand on a coloured band under it.
    auto* picture = named(new QLabel(this), "imgBanner");
    picture->setFixedHeight(40);
    picture->setMinimumWidth(200);
    picture->setScaledContents(true);
    picture->setPixmap(decorativeBand(1100, 40));
    root->addWidget(picture);
    auto* band = named(new QFrame(this), "fraButtons");
    band->setStyleSheet(QStringLiteral("#fraButtons { background: rgb(6,105,179); }"));
    auto* buttons = new QHBoxLayout(band);
    buttons->setContentsMargins(6, 3, 6, 3);
    cmdNew = named(newScreenButton(kNew, this), "cmdNew");
    cmdPrint = named(newScreenButton(QStringLiteral("&Print"), this), "cmdPrint");
    cmdDelete = named(newScreenButton(QStringLiteral("&Delete"), this), "cmdDelete");
    cmdClose = named(newScreenButton(QStringLiteral("&Close"), this), "cmdClose");
    // Print and Delete act on a discharge that has been reopened; LoadDischargeForEdit switches
    // them on.
    cmdPrint->setEnabled(false);
    cmdDelete->setEnabled(false);
    for (FaceButton* b : {cmdNew, cmdPrint, cmdDelete, cmdClose}) buttons->addWidget(b);
    buttons->addStretch();
    root->addWidget(band);
}

void frmDischarge::buildPartyPanel(QVBoxLayout* root) {
    QGridLayout* g = nullptr;
    fraParty = panel(this, "fraParty", {}, &g);
    txtDate = box(fraParty, "txtDate");
    dtpDate = named(new QDateEdit(fraParty), "dtpDate");
    dtpDate->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    // Hidden, yet this picker holds the date that counts: settlement and days() read it, while
    // txtDate is the text the user types, tied to it in setUpKeys.
    dtpDate->hide();
    dtpDischargeTime = named(new QTimeEdit(fraParty), "dtpDischargeTime");
    dtpDischargeTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    txtPurchaseBillNo = box(fraParty, "txtPurchaseBillNo");
    cboAccountName = named(new QComboBox(fraParty), "cboAccountName");
    cboAccountName->setEditable(true);
    // Enter on a typed name must not add that text to the list, where it would stand as an entry
    // without an account id.
    cboAccountName->setInsertPolicy(QComboBox::NoInsert);
    cboAccountName->setCompleter(nullptr);  // the name is taken as typed
    cboAccountName->setMinimumWidth(cboAccountName->fontMetrics().horizontalAdvance(
                                        QStringLiteral("123456 - Shrimati Venkatalakshmi Ramasubramanian Iyengar Ji")) + 40);
    dropListOnFocus(cboAccountName);
    cmdSearch = named(newScreenButton(QStringLiteral("..."), fraParty), "cmdSearch");
    txtDoctorName = box(fraParty, "txtDoctorName", true);
    cmdSearch->setAccessibleName(QStringLiteral("Search Patient"));
    txtDoctorName->setAccessibleName(QStringLiteral("Doctor Name"));
    const QList<QPair<QString, QWidget*>> party{{QStringLiteral("Date"), txtDate},
                                                {QStringLiteral("Time"), dtpDischargeTime},
                                                {QStringLiteral("Vch No."), txtPurchaseBillNo},
                                                {QStringLiteral("Party Name"), cboAccountName},
                                                {QString(), cmdSearch},
                                                {QString(), txtDoctorName}};
    // Starts at 1 because the date, entry 0, is placed after the loop: its caption shares a grid
    // cell with lblDay.
    for (int i = 1; i < party.size(); ++i) {
        g->addWidget(new QLabel(party[i].first, fraParty), 1, i);
        g->addWidget(party[i].second, 2, i);
    }
    // The weekday label beside the date's caption; this screen leaves it empty.
    auto* dateCaption = new QHBoxLayout;
    auto* dateLabel = new QLabel(party[0].first, fraParty);
    tieCaption(dateLabel, txtDate);
    dateCaption->addWidget(dateLabel);
    dateCaption->addWidget(named(new QLabel(fraParty), "lblDay"));
    dateCaption->addStretch();
    g->addLayout(dateCaption, 1, 0);
    g->addWidget(party[0].second, 2, 0);
    root->addWidget(fraParty);
}

void frmDischarge::buildDischargeDetails(QHBoxLayout* panels) {
    QGridLayout* g = nullptr;
    fra1 = panel(this, "fra1", QStringLiteral("Discharge Details"), &g);
    // Amount boxes made read-only here are filled by the screen and read with Val in settlement.
    // The two the user can type in, discount and final balance, go through the check for typed
    // amounts there, so a box that changes kind needs changing in both places.
    txtDOA = box(fra1, "txtDOA", true);
    txtDOA->setMinimumWidth(txtDOA->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00000")) + 12);
    txtDays = box(fra1, "txtDays", true);
    txtDrAmt = box(fra1, "txtDrAmt", true);
    txtCrAmt = box(fra1, "txtCrAmt", true);
    txtBalanceAmt = box(fra1, "txtBalanceAmt", true);
    txtDiscount = box(fra1, "txtDiscount");
    txtNetBal = box(fra1, "txtNetBal", true);
    txtReceiptAmt = box(fra1, "txtReceiptAmt", true);
    cmdPaymentOptions = named(newScreenButton(QStringLiteral("..."), fra1), "cmdPaymentOptions");
    cmdPaymentOptions->setAccessibleName(QStringLiteral("Payment Options"));
    txtDays->setAccessibleName(QStringLiteral("Days"));
    txtBalanceAmt1 = box(fra1, "txtBalanceAmt1");  // a remainder typed over is saved as typed
    // 12-digit amounts with paise show whole.
    for (QLineEdit* e : {txtDrAmt, txtCrAmt, txtBalanceAmt, txtDiscount, txtNetBal, txtReceiptAmt, txtBalanceAmt1})
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("-999999999999.99")) + 14);
    txtLongNarration = named(new QPlainTextEdit(fra1), "txtLongNarration");
    const QList<QPair<QString, QWidget*>> amounts{{QStringLiteral("Total Dr. Amt"), txtDrAmt},    {QStringLiteral("Total Cr. Amt"), txtCrAmt},
                                                  {QStringLiteral("Balance Amt"), txtBalanceAmt}, {QStringLiteral("Discount Amt"), txtDiscount},
                                                  {QStringLiteral("Net Balance"), txtNetBal},     {QStringLiteral("Rect Amt"), txtReceiptAmt},
                                                  {QStringLiteral("Final Balance Amount : "), txtBalanceAmt1}};
    g->addWidget(new QLabel(QStringLiteral("Admission Date / Days"), fra1), 1, 0);
    g->addWidget(txtDOA, 1, 1);
    g->addWidget(txtDays, 1, 2);
    // The seven amounts take rows 2 to 8, caption in column 0 and box across columns 1 and 2.
    for (int i = 0; i < amounts.size(); ++i) {
        g->addWidget(new QLabel(amounts[i].first, fra1), 2 + i, 0);
        g->addWidget(amounts[i].second, 2 + i, 1, 1, 2);
    }
    // Row 7 is the receipt's row, entry 5 of the list plus 2, so the button stands beside the
    // receipt. An amount added to the list moves this number and the narration rows 9 and 10 too.
    g->addWidget(cmdPaymentOptions, 7, 3);
    g->addWidget(new QLabel(QStringLiteral("Enter Treatment Details"), fra1), 9, 0, 1, 3);
    g->addWidget(txtLongNarration, 10, 0, 1, 4);
    // The narration takes the panel's spare height, under its caption.
    g->setRowStretch(10, 1);
    panels->addWidget(fra1, 3);
}

void frmDischarge::buildPatientInformation(QHBoxLayout* panels) {
    QGridLayout* g = nullptr;
    fra2 = panel(this, "fra2", QStringLiteral("Patient Informations"), &g);
    imgPhoto = named(new QLabel(fra2), "imgPhoto");
    imgPhoto->setFixedSize(110, 120);
    imgPhoto->setAlignment(Qt::AlignCenter);
    imgPhoto->setFrameShape(QFrame::Box);
    showPatientPhoto(imgPhoto, QString());
    g->addWidget(imgPhoto, 1, 0, 1, 2, Qt::AlignHCenter);
    // The captions stand in the order in which loadPatient fills lblParty, from name to ward and
    // bed. A further line needs the label array, this list, the values in loadPatient and both
    // loops extended together.
    const QString partyCaps[] = {QStringLiteral("Name : "),   QStringLiteral("Address : "),     QStringLiteral("City  : "),
                                 QStringLiteral("Mobile  : "), QStringLiteral("Father  : "),   QStringLiteral("Mother Name  : "),
                                 QStringLiteral("Ward / Bed  : ")};
    for (int i = 0; i < 7; ++i) {
        lblParty[i] = new QLabel(fra2);
        lblParty[i]->setObjectName(QStringLiteral("lblParty(%1)").arg(i));
        lblParty[i]->setStyleSheet(QStringLiteral("background: rgb(238,247,251);"));
        lblParty[i]->setWordWrap(true);
        g->addWidget(new QLabel(partyCaps[i], fra2), 2 + i, 0);
        g->addWidget(lblParty[i], 2 + i, 1);
    }
    // The values take the panel's width beside their captions, a long name or address wrapping there.
    g->setColumnStretch(1, 1);
    g->setRowStretch(9, 1);
    panels->addWidget(fra2, 3);
}

void frmDischarge::buildTreatmentList(QHBoxLayout* panels) {
    QGridLayout* g = nullptr;
    fra3 = panel(this, "fra3", QStringLiteral("Routine Treament Details"), &g);
    Lv1 = named(new QTreeWidget(fra3), "Lv1");
    Lv1->setRootIsDecorated(false);
    Lv1->setAlternatingRowColors(true);
    // The columns follow the order in which showBill builds its rows. ID, description, quantity
    // and price get width 0: the row carries their texts, but they take no room.
    setListColumns(Lv1, {{"ID", 0},
                         {"Date", 1200, Qt::AlignLeft},
                         {"Vch No.", 900},
                         {"Item", 1800},
                         {"Descption", 0},
                         {"Qty", 0},
                         {"Price", 0},
                         {"Amount", 950, Qt::AlignRight}});
    SetListViewStripes(Lv1, 16777215, kListStripeColour);
    // Measured once the columns are set, so that the list fits into the panel with 24 pixels to
    // spare.
    fra3->setMinimumWidth(listWidth(Lv1) + 24);
    lblTotal = named(new QLabel(fra3), "lblTotal");
    g->addWidget(Lv1, 1, 0);
    g->addWidget(lblTotal, 2, 0);
    panels->addWidget(fra3, 4);
}

void frmDischarge::buildPaymentOptions() {
    QGridLayout* g = nullptr;
    fraPayment = panel(this, "fraPayment", {}, &g);
    fraPayment->setAutoFillBackground(true);
    fraPayment->setStyleSheet(QStringLiteral("#fraPayment { background: rgb(187,221,238); }"));
    lblClose3 = named(new QLabel(QStringLiteral("                               Payment Options                                   X     "), fraPayment),
                      "lblClose3");
    // A plain label has no click signal; eventFilter catches the mouse release on it and hides the
    // panel.
    lblClose3->installEventFilter(this);
    g->addWidget(lblClose3, 0, 0, 1, 4);
    txtCashAmt = box(fraPayment, "txtCashAmt");
    txtCardAmt = box(fraPayment, "txtCardAmt");
    txtCardAmt2 = box(fraPayment, "txtCardAmt2");
    txteWalletAmt = box(fraPayment, "txteWalletAmt");
    txtChequeAmt = box(fraPayment, "txtChequeAmt");
    txtChequeNo = box(fraPayment, "txtChequeNo");
    txtBankName = box(fraPayment, "txtBankName");
    cboCardAccountName1 = picker(fraPayment, "cboCardAccountName1");
    cboCardAccountName2 = picker(fraPayment, "cboCardAccountName2");
    cboeWalletAccountName = picker(fraPayment, "cboeWalletAccountName");
    cboBankAccountName = picker(fraPayment, "cboBankAccountName");
    dtpChequeDate = named(new QDateEdit(QDate::currentDate(), fraPayment), "dtpChequeDate");
    dtpChequeDate->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    cmdOK = named(newScreenButton(QStringLiteral("OK"), fraPayment), "cmdOK");
    // One entry makes one grid row: caption and field, then a second caption and field, such as
    // the account an amount is paid into. A null second widget leaves the right half of the row
    // empty.
    const QList<std::tuple<QString, QWidget*, QString, QWidget*>> pay{
        {QStringLiteral("Cash Amt."), txtCashAmt, {}, nullptr},
        {QStringLiteral("Card Amt. 1"), txtCardAmt, QStringLiteral("Card Account"), cboCardAccountName1},
        {QStringLiteral("Card Amt. 2"), txtCardAmt2, QStringLiteral("Card Account"), cboCardAccountName2},
        {QStringLiteral("eWallet Amt"), txteWalletAmt, QStringLiteral("eWallet Account"), cboeWalletAccountName},
        {QStringLiteral("Cheque Amt"), txtChequeAmt, QStringLiteral("Bank Account"), cboBankAccountName},
        {QStringLiteral("Cheque No."), txtChequeNo, QStringLiteral("Bank Name"), txtBankName},
        {QStringLiteral("Cheque Date"), dtpChequeDate, {}, nullptr}};
    for (int i = 0; i < pay.size(); ++i) {
        const auto& [c1, w1, c2, w2] = pay[i];
        g->addWidget(new QLabel(c1, fraPayment), 1 + i, 0);
        g->addWidget(w1, 1 + i, 1);
        if (w2) {
            g->addWidget(new QLabel(c2, fraPayment), 1 + i, 2);
            g->addWidget(w2, 1 + i, 3);
        }
    }
    g->addWidget(cmdOK, 9, 3);
    fraPayment->resize(560, 300);
    fraPayment->move(60, 120);
    // Opened by cmdPaymentOptions, or by GetSaveRecord when a refused save points to a field in
    // here.
    fraPayment->hide();
}

void frmDischarge::connectActions() {
    // This one button begins, saves and updates; GetSaveRecord chooses by its caption.
    connect(cmdNew, &FaceButton::clicked, this, &frmDischarge::GetSaveRecord);
    connect(cmdDelete, &FaceButton::clicked, this, &frmDischarge::cmdDelete_Click);
    connect(cmdPrint, &FaceButton::clicked, this, &frmDischarge::cmdPrint_Click);
    connect(cmdClose, &FaceButton::clicked, this, &frmDischarge::GetCloseFrom);
    connect(cmdSearch, &FaceButton::clicked, fraSearch, &AdmittedPatientSearch::open);
    connect(cmdPaymentOptions, &FaceButton::clicked, this, [this] {
        // The button works as a switch: a second click closes the panel again, leaving the amounts
        // typed so far in place.
        if (fraPayment->isVisible()) {
            fraPayment->hide();
            return;
        }
        fraPayment->show();
        fraPayment->raise();
        txtCashAmt->setFocus(Qt::OtherFocusReason);
    });
    connect(cmdOK, &FaceButton::clicked, this, [this] {
        fraPayment->hide();
        cmdNew->setFocus();
    });
    connect(fraSearch, &AdmittedPatientSearch::picked, this, [this](const QString& name, qint64 accountId) {
        // When this changes the text of the combo, the handler connected below loads the patient,
        // so nothing is loaded here.
        showPick(cboAccountName, {accountId, name});
        cboAccountName->setFocus(Qt::OtherFocusReason);
    });
    // Whatever names the patient, the bill, the balance and the details follow it at once.
    connect(cboAccountName, &QComboBox::currentTextChanged, this, [this] { loadPatient(); });
    // The net balance follows the discount; the receipt and the final balance follow the payments.
    connect(txtDiscount, &QLineEdit::textChanged, this, [this] { showNetBalance(); });
    // A change in one of the five payment amounts adds all of them up again, so the receipt does
    // not depend on the order of typing.
    for (QLineEdit* e : {txtCashAmt, txtCardAmt, txtCardAmt2, txteWalletAmt, txtChequeAmt})
        connect(e, &QLineEdit::textChanged, this, [this] { CalculateAllAmt(); });
    // A new discharge date recounts the stay. Without a valid admission date the box is emptied,
    // because daysTo would return 0 and that would look like a stay of no days.
    connect(dtpDate, &QDateEdit::dateChanged, this, [this] { txtDays->setText(admitted_.isValid() ? numberText(days()) : QString()); });
    // Tab from the receipt reaches the payment options, which Enter passes by.
    setTabOrder(txtReceiptAmt, cmdPaymentOptions);
    setTabOrder(cmdPaymentOptions, txtBalanceAmt1);
}

void frmDischarge::setUpKeys() {
    // onKey returns true for a key it has dealt with and false for one that should go its usual
    // way.
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) { return onKey(target, e->key()); });
    keys->setEscape([this] { GetCloseFrom(); });
    // These three boxes need eventFilter: the slip number is proposed and the time renewed on
    // entering, and the patient is loaded on leaving.
    txtPurchaseBillNo->installEventFilter(this);
    dtpDischargeTime->installEventFilter(this);
    cboAccountName->installEventFilter(this);
    DateBox date;
    date.rules = kIpdDateRules;
    // onKey has no branch for the date box; the step from the date to the time is set up here.
    date.next = dtpDischargeTime;
    typedDateBox(txtDate, dtpDate, date);
    // Tag and picker are matched by index. Whichever tag is reported, the callback reloads the
    // four pickers together, since they share one list of accounts.
    for (int i = 0; i < kBankTags.size(); ++i) MasterRefresh::listen(kBankTags[i], this, [this] { LoadBankLoad(); }, bankPickers()[i]);
}

void frmDischarge::loadOpening() {
    // Read once at opening; showPrint uses it to choose between a designed bill and the staged
    // slip.
    hasPrintDesign_ = dischargeSlipDesigned(RegisterDb);
    // A failure in here skips the remaining steps of the block. Setting the time and switching the
    // panels off stand outside it, so the screen opens in New mode with its panels off even then.
    runGuarded(this, [this] {
        datepickaa(CompanyDb, {dtpDate});
        if (const auto d = defaultEntryDate(CompanyDb, {kDischargeKind})) {
            setPickerDate(dtpDate, *d);
            // Taken from the picker after it was set, not from the default date itself, so that
            // text and picker agree.
            txtDate->setText(typedDate(dtpDate->date()));
        }
        LoadAllAccount();
        LoadBankLoad();
        GetUserPositionAdd(CompanyDb, RightArea::Discharge, Session.LoginUserPosition, {cmdNew, nullptr, nullptr});
    });
    dtpDischargeTime->setTime(QTime::currentTime());
    setPanels(false);
}

void frmDischarge::showPhoto(const QString& path) {
    // A picture that cannot be read leaves the blank photo; the bill still loads.
    showPatientPhoto(imgPhoto, path);
}

// The payment panel is not in this list, but the button that opens it lies in fra1 and so is
// switched off along with it.
void frmDischarge::setPanels(bool enabled) {
    for (QFrame* f : {fraParty, fra2, fra1, fra3}) f->setEnabled(enabled);
}

void frmDischarge::LoadAllAccount() {
    // Filling the list changes the text of the combo, which would run loadPatient for whatever
    // entry comes up. With the signals blocked, the patient shown is loaded later, by
    // showNamedPatient or by Enter.
    const QSignalBlocker quiet(cboAccountName);
    fillList(cboAccountName, keyedRows(admittedPatientRows(CompanyDb, {}, QStringLiteral("Close"))));
}

// A picker added here needs its tag in kBankTags at the same index. setUpKeys and onKey step
// through one list and index the other, so lists of unequal length would be read past their end.
QList<QComboBox*> frmDischarge::bankPickers() const {
    return {cboBankAccountName, cboCardAccountName1, cboCardAccountName2, cboeWalletAccountName};
}

void frmDischarge::LoadBankLoad(ListStart start) {
    // One query serves the four pickers, and it runs before the first is refilled: if it throws,
    // the lists stay as they were.
    const std::vector<ListRow> banks = keyedRows(dischargeBankAccounts(CompanyDb));
    for (QComboBox* c : bankPickers()) fillList(c, banks, start);
}

bool frmDischarge::eventFilter(QObject* watched, QEvent* event) {
    // The proposals are for a new discharge. A reopened one is in Update mode and keeps its stored
    // slip number and time when these boxes get the focus.
    if (event->type() == QEvent::FocusIn && cmdNew->Caption() == kSave) {
        if (watched == txtPurchaseBillNo)
            runGuarded(this, [this] {
                // This number serves as a proposal to show; settlement sends 0 as the voucher
                // number while the caption is Save.
                vchNo_ = nextDischargeVchNo(CompanyDb);
                number_.propose(txtPurchaseBillNo, vchNo_);
            });
        if (watched == dtpDischargeTime) dtpDischargeTime->setTime(QTime::currentTime());
    }
    if (watched == lblClose3 && event->type() == QEvent::MouseButtonRelease) fraPayment->hide();
    // Leaving the combo shows the patient it names, as Enter does; its list dropping is no leaving.
    if (watched == cboAccountName && leavesField(cboAccountName, event)) showNamedPatient();
    return QWidget::eventFilter(watched, event);
}

// Catches a name that came into the box while its signals were blocked, such as the first patient
// offered after LoadAllAccount. It runs on leaving the box and before a save or a print; a name
// already loaded is not read again.
void frmDischarge::showNamedPatient() {
    // A reopened discharge's patient is fixed, his bill the one stored.
    if (cboAccountName->isEnabled() && cboAccountName->currentText() != loadedName_) loadPatient();
}

// Counts midnights, not calendar days begun: admitted on 28 February 2024 and discharged on 2
// March gives 3, and the same day gives 0. A discharge date before the admission gives a negative
// number. Callers test admitted_ first, as an invalid date would also give 0.
double frmDischarge::days() const { return admitted_.daysTo(dtpDate->date()); }

// Puts the patient named in the combo on the screen: particulars, stay, balance, bill and photo.
// It runs on each change of the text too, so a name half typed may well find nobody and empty the
// boxes until it matches.
void frmDischarge::loadPatient() {
    std::optional<AdmittedPatient> p;
    // When this read fails, p stays empty and the screen is cleared just as for a name that
    // matches nobody.
    runGuarded(this, [&] { p = shownPatient(CompanyDb, shownPick(cboAccountName), true); });
    // The old bill goes before the outcome is known, so no path below can leave another patient's
    // lines to be saved.
    Lv1->clear();
    lines_.clear();
    if (!p) {
        // Nothing matches: no earlier patient's id, bill or balance stays behind to be saved or printed.
        accountId_ = 0;
        admitted_ = QDate();
        for (QLineEdit* e : {txtDoctorName, txtDOA, txtDays, txtDrAmt, txtCrAmt, txtBalanceAmt, txtNetBal}) e->clear();
        for (QLabel* l : lblParty) l->clear();
        lblTotal->clear();
        showPhoto(QString());
        // With no loaded name, showNamedPatient tries the text again when the box is left.
        loadedName_.clear();
        return;
    }
    // Kept as the combo shows it, not as the record spells it, because showNamedPatient compares
    // it with the combo's text.
    loadedName_ = cboAccountName->currentText();
    accountId_ = p->accountId;
    admitted_ = p->admitted;
    txtDOA->setText(admitted_.isValid() ? typedDate(admitted_) : QString());
    txtDoctorName->setText(p->doctor);
    txtDays->setText(admitted_.isValid() ? numberText(days()) : QString());
    const QString values[] = {p->accountName, p->address, p->city, p->mobile, p->father, p->mother, p->ward + QStringLiteral(" / ") + p->bed};
    for (int i = 0; i < 7; ++i) lblParty[i]->setText(values[i]);
    runGuarded(this, [&] {
        // voucherId_ is 0 for a new discharge. LoadDischargeForEdit sets it before it calls here,
        // so the balance query then gets the id of the discharge being edited.
        const PatientBalance b = patientBalance(CompanyDb, accountId_, voucherId_);
        txtDrAmt->setText(numberText(b.debit));
        txtCrAmt->setText(numberText(b.credit));
        txtBalanceAmt->setText(amountText(b.balance));
        // Without a discount the net balance equals the balance; the step below takes off a
        // discount that is already there.
        txtNetBal->setText(amountText(b.balance));
        // A discount already typed stands against the balance just loaded, as the save takes it.
        if (!txtDiscount->text().isEmpty()) showNetBalance();
    });
    // A bill that cannot be read says so in a plain box, without an icon.
    runGuarded(this, [&] {
        // This read has a guard of its own, so a bill that fails leaves the balance above
        // standing. lines_ was emptied earlier and stays empty then, and showBill shows a bare
        // list.
        lines_ = runningBill(CompanyDb, accountId_);
        showPhoto(admissionPhoto(CompanyDb, accountId_));
    }, errorBoxWithoutIcon());
    showBill();
}

// Draws lines_ and nothing else, so the same code serves the running bill of today and the lines
// stored with a reopened discharge.
void frmDischarge::showBill() {
    Lv1->clear();
    money::Total sum;
    for (const RunningBillLine& l : lines_) {
        // The cells must keep the column order set in buildTreatmentList. Built with Lv1 as
        // parent, the item joins the list and is owned by it.
        alignRow(new QTreeWidgetItem(Lv1, {QString::number(l.sourceVoucherId), typedDate(l.date), QString::number(l.vchNo), l.item,
                                           l.description, numberText(l.qty), numberText(l.price), numberText(l.amount)}));
        sum += l.amount;
    }
    lblTotal->setText(QStringLiteral("Total : ") + money::plain(sum.amount()));
}

// Collects the whole screen into one record. With `typed` false an amount counts by its leading
// number, so recalculating in the middle of typing raises no refusal; with `typed` true a doubtful
// text throws, which is why saving and printing call it inside a guard.
DischargeInput frmDischarge::settlement(bool typed) const {
    // The boxes the user types in; the others the screen fills. A save or a print reads them as
    // every typed amount is read, and a text that would be read as another amount is refused.
    const auto amount = [typed](const QLineEdit* box, const QString& field) {
        // Caption and object name travel along, so that a refusal can name the field and
        // GetSaveRecord can find its box.
        return typed ? typedAmount(box->text(), field, box->objectName()) : Val(box->text());
    };
    DischargeInput in;
    in.date = dtpDate->date();
    in.time = dtpDischargeTime->time().toString(QStringLiteral("HH:mm:ss"));
    // A new discharge takes its voucher number at the save, whatever the slip box holds: the one
    // proposed with the slip may be another desk's by then.
    in.vchNo = cmdNew->Caption() == kSave ? 0 : vchNo_;
    in.slipNo = txtPurchaseBillNo->text();
    // The number box decides together with the mode whether the save should assign the slip number
    // or keep the one typed.
    in.takeNumber = number_.takenAtSave(txtPurchaseBillNo, cmdNew->Caption() == kSave);
    in.narration = txtLongNarration->toPlainText();
    in.patientName = cboAccountName->currentText();
    in.patientId = accountId_;
    // These three come from read-only boxes that loadPatient or LoadDischargeForEdit filled.
    in.debit = Val(txtDrAmt->text());
    in.credit = Val(txtCrAmt->text());
    in.balance = Val(txtBalanceAmt->text());
    in.discount = amount(txtDiscount, QStringLiteral("Discount Amt"));
    DischargePayments& p = in.pay;
    p.cash = amount(txtCashAmt, QStringLiteral("Cash Amt."));
    p.card1 = amount(txtCardAmt, QStringLiteral("Card Amt. 1"));
    p.card2 = amount(txtCardAmt2, QStringLiteral("Card Amt. 2"));
    p.eWallet = amount(txteWalletAmt, QStringLiteral("eWallet Amt"));
    p.cheque = amount(txtChequeAmt, QStringLiteral("Cheque Amt"));
    p.card1Account = shownPick(cboCardAccountName1);
    p.card2Account = shownPick(cboCardAccountName2);
    p.eWalletAccount = shownPick(cboeWalletAccountName);
    p.bankAccount = shownPick(cboBankAccountName);
    p.chequeNo = txtChequeNo->text();
    p.bankName = txtBankName->text();
    p.chequeDate = dtpChequeDate->date();
    // Receipt and net balance are read from their boxes and not worked out again here, so the
    // figures stored with a reopened discharge hold until a discount or payment changes them.
    in.receipt = Val(txtReceiptAmt->text());
    in.net = Val(txtNetBal->text());
    in.finalBalance = amount(txtBalanceAmt1, QStringLiteral("Final Balance Amount"));
    // The lines on screen go with the save, so the stored bill is the one the user saw.
    in.lines = lines_;
    return in;
}

// Takes the discount off the balance: 12500 less 500 puts 12000 into the net box. Rounding after
// the subtraction drops the stray fractions that floating-point numbers leave.
void frmDischarge::showNetBalance() {
    txtNetBal->setText(numberText(money::round(Val(txtBalanceAmt->text()) - Val(txtDiscount->text()))));
}

// Adds the payments up and takes them from the net balance. With a net of 12000, 5000 in cash and
// 4000 on card 1, the receipt becomes 9000 and the final balance 3000. A final balance typed by
// hand is overwritten the next time a payment changes.
void frmDischarge::CalculateAllAmt() {
    const DischargeInput in = settlement();
    // Written first, because the final balance below reads the receipt back from this box.
    txtReceiptAmt->setText(amountText(in.pay.total()));
    // From the boxes as they stand: a discount changed since leaves the final balance until a payment changes.
    txtBalanceAmt1->setText(amountText(money::round(Val(txtNetBal->text()) - Val(txtReceiptAmt->text()))));
}

void frmDischarge::openBankMaster(const QString& tag) { openAccountMaster(tag, QStringLiteral("Bank Accounts")); }

bool frmDischarge::onKey(QObject* target, int key) {
    if (key == Qt::Key_F2) {
        fraSearch->open();
        return true;
    }
    if (key == Qt::Key_F3) {
        const QList<QComboBox*> pickers = bankPickers();
        // The key may arrive at an inner widget of the picker, hence the ancestor test. A target
        // that is no widget casts to null, which has no ancestor and so matches nothing.
        for (int i = 0; i < pickers.size(); ++i)
            if (target == pickers[i] || pickers[i]->isAncestorOf(qobject_cast<QWidget*>(target))) {
                openBankMaster(kBankTags[i]);
                return true;
            }
        // F3 away from the bank pickers is left to its usual handling.
        return false;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    // Given as a Tab move, so a line edit selects its whole text and typing replaces it.
    auto go = [](QWidget* w) { w->setFocus(Qt::TabFocusReason); };
    if (target == dtpDischargeTime || (dtpDischargeTime->isAncestorOf(qobject_cast<QWidget*>(target)))) {
        go(txtPurchaseBillNo);
    } else if (target == txtPurchaseBillNo) {
        // A reopened discharge's patient is fixed: Enter passes on to the discount.
        go(cboAccountName->isEnabled() ? static_cast<QWidget*>(cboAccountName) : txtDiscount);
    } else if (target == cboAccountName || target == cboAccountName->lineEdit()) {
        // Moving the focus may already load the patient through eventFilter. The call after it
        // reads him again even under the same name, so Enter also refreshes his balance and bill.
        go(txtDiscount);
        loadPatient();
    } else if (target == txtDiscount) {
        go(txtReceiptAmt);
    } else if (target == txtReceiptAmt) {
        go(txtLongNarration);
    } else if (target == txtLongNarration) {
        // Enter leaves the narration for the command button instead of starting a new line.
        go(cmdNew);
    } else {
        // The order of Enter through the payment panel, each amount followed by its account. The
        // loop stops before the last entry, so Enter on cmdOK itself is not taken here.
        const QList<QWidget*> order{txtCashAmt,    txtCardAmt,         cboCardAccountName1, txtCardAmt2, cboCardAccountName2,
                                    txteWalletAmt, cboeWalletAccountName, txtChequeAmt,     cboBankAccountName, txtChequeNo,
                                    txtBankName,   dtpChequeDate,      cmdOK};
        for (int i = 0; i + 1 < order.size(); ++i)
            if (target == order[i] || order[i]->isAncestorOf(qobject_cast<QWidget*>(target))) {
                go(order[i + 1]);
                return true;
            }
        // An Enter that belongs to none of the steps goes back to the widget that received it.
        return false;
    }
    return true;
}

// In New mode a click just opens the panels for an entry. In Save or Update mode it stores the
// discharge, stages its slip, empties the screen and then offers the print.
void frmDischarge::GetSaveRecord() {
    if (cmdNew->Caption() == kNew) {
        cmdNew->setCaption(kSave);
        // A disabled box cannot take the focus, so the panels are switched on before the date gets
        // it.
        setPanels(true);
        txtDate->setFocus(Qt::OtherFocusReason);
        return;
    }
    const bool update = cmdNew->Caption() == kUpdate;
    // The patient the box names, with his bill and stay, though the box was not left (an access key).
    showNamedPatient();
    DischargeInput in;
    const bool ok = runGuarded(this, [&] {
        // The inner handlers get the screen ready for the correction and throw again; runGuarded
        // outside then ends the attempt and returns false.
        try {
            // The patient, the slip and the payments' accounts first, each amount by its leading number;
            // only then the typed amounts as a save reads them.
            checkDischargeEntry(settlement());
            in = settlement(true);
            if (update) {
                // The rewrite starts from the record as it was loaded and gives back the new one,
                // so the slip staged below is taken from what has just been stored.
                held_ = rewriteDischarge(CompanyDb, heldForBox(voucherId_, held_), in, loggedInUser());
            } else {
                // The save settles the voucher id and both numbers. They can differ from those
                // proposed, so the box is given the stored slip number afterwards.
                const SavedDischarge s = saveDischarge(CompanyDb, in, loggedInUser());
                voucherId_ = s.voucherId;
                held_ = s.held;
                in.vchNo = s.vchNo;
                in.slipNo = s.slipNo;
                number_.showSaved(txtPurchaseBillNo, s.slipNo);
            }
        } catch (const PickChangedElsewhere& r) {
            // The patient or an account renamed or deleted at another desk: the lists offer it again
            // under its name now.
            if (r.focus() == QLatin1String("cboAccountName")) {
                LoadAllAccount();
                throw;
            }
            // The lists come back with nothing chosen, so that the first account of the list is
            // not taken by mistake for the one that went.
            LoadBankLoad(ListStart::None);
            fraPayment->show();
            fraPayment->raise();
            throw;
        } catch (const MasterRefused& r) {
            // A payment without its account, or an amount refused, is set right in the payment panel.
            if (auto* w = findChild<QWidget*>(r.focus()); w && fraPayment->isAncestorOf(w)) {
                fraPayment->show();
                fraPayment->raise();
            }
            throw;
        }
    });
    // A refused save keeps the mode, the boxes and held_, so the user can correct the entry and
    // press the button again.
    if (!ok) return;
    // The slip is staged now because CleanBox empties held_. The flag stays false when the
    // register database is closed or staging fails, and a Yes to the print question then has no
    // effect.
    bool staged = false;
    // The slip carries the figures the save stored.
    if (RegisterDb.isOpen()) staged = runGuarded(this, [&] { stageSavedDischargeSlip(RegisterDb, CompanyDb, held_); });
    showMessageBox(QMessageBox::Information, QString(), kDischargeKind + QStringLiteral(" Saved"));
    // CleanBox sets voucherId_ back to 0, so the id is kept for the print that may follow.
    const qint64 saved = voucherId_;
    CleanBox();
    if (askYesNo(QString(), QStringLiteral("Do You Want to Print")) && staged) showPrint(saved);
}

void frmDischarge::showPrint(qint64 voucherId) {
    runGuarded(this, [this, voucherId] {
        // By Print or after a save: the print right of the discharges is asked here.
        requireRight(CompanyDb, RightArea::Discharge, loggedInUser(), RightAction::Print, QStringLiteral("print discharges"));
        // A design fetches the stored bill by its voucher id. Otherwise the preview shows the slip
        // the caller has staged, so both callers stage before they come here.
        if (hasPrintDesign_) {
            showPrintBill(storedBill(CompanyDb, QStringLiteral("Discharge Entry"), voucherId));
        } else {
            previewReport(dischargeSlipFile(), 115);
        }
    });
}

void frmDischarge::cmdPrint_Click() {
    showNamedPatient();
    // Passed along for a discharge not yet saved; without a valid admission date it counts as 0.
    const double stay = admitted_.isValid() ? days() : 0;
    // A click prints what the screen holds (a reopened discharge as it is stored), given the print right.
    if (!runGuarded(this, [&] {
            // With a voucher id the slip comes from the stored record, so changes not yet saved do
            // not appear on it. Without one the boxes are read as a save would read them, and a
            // refused amount stops the print.
            if (voucherId_ != 0) stageSavedDischargeSlip(RegisterDb, CompanyDb, heldForBox(voucherId_, held_));
            else stageDischargeSlip(RegisterDb, CompanyDb, settlement(true), stay);
        }))
        return;
    showPrint(voucherId_);
}

void frmDischarge::cmdDelete_Click() {
    const QString question = QStringLiteral("Are You Sure To Delete Voucher\r\nVch No. = %1 Dated: %2\r\n Party Name : %3\r\n"
                                            "Deleting this voucher will erase all information about this voucher")
                                 .arg(txtPurchaseBillNo->text(), typedDate(dtpDate->date()), cboAccountName->currentText());
    if (!askYesNo(QString(), question, QMessageBox::Critical)) {
        // After a No the button stays off until a discharge is loaded again.
        cmdDelete->setEnabled(false);
        return;
    }
    // A delete that fails returns here, leaving the discharge on screen and its held record in
    // place.
    if (!runGuarded(this, [this] { deleteDischarge(CompanyDb, heldForBox(voucherId_, held_), loggedInUser()); })) return;
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Entry Delete"));
    CleanBox();
}

// Serves the Close button and Escape. While a new discharge is being entered it asks, and a Yes
// clears the entry but leaves the window open; the caption is New by then, so the next Close shuts
// it. In the other two modes the window closes at once.
void frmDischarge::GetCloseFrom() {
    fraSearch->hide();
    if (cmdNew->Caption() != kSave) {
        close();
        return;
    }
    if (!askYesNo(QString(), QStringLiteral("Do You Want to Cancel Entry?"))) return;
    CleanBox();
}

// Brings the screen back to New mode after a save, a delete or a cancelled entry. It leaves the
// Print button as it finds it; startAfresh switches that off as well.
void frmDischarge::CleanBox() {
    Lv1->clear();
    lines_.clear();
    // Undoes the lock LoadDischargeForEdit puts on the patient of a reopened discharge.
    cboAccountName->setEnabled(true);
    txtDoctorName->clear();
    vchNo_ = 0;
    txtPurchaseBillNo->clear();
    txtLongNarration->clear();
    // Each box that changes runs its own handling: the receipt is emptied before the payments, so
    // payments already empty leave it empty.
    for (QLineEdit* e : {txtDOA, txtDrAmt, txtCrAmt, txtBalanceAmt, txtDiscount, txtReceiptAmt, txtCashAmt, txtCardAmt, txtCardAmt2,
                         txteWalletAmt, txtChequeAmt, txtChequeNo, txtBankName})
        e->clear();
    // From here no stored discharge stands behind the screen: loadPatient asks for the balance
    // with voucher 0, and a print would take the boxes.
    voucherId_ = 0;
    held_ = {};
    cmdNew->setCaption(kNew);
    cmdDelete->setEnabled(false);
    setPanels(false);
    showPhoto(QString());
    // Forgotten so that the patient offered next counts as not yet loaded, though the list is
    // filled without signals.
    loadedName_.clear();
    cmdNew->setFocus();
    // A new discharge offers the first patient still admitted (what the boxes showed of the last stays).
    {
        // Emptying the text would otherwise run loadPatient, which finds nobody and clears the
        // boxes.
        const QSignalBlocker quiet(cboAccountName);
        cboAccountName->setEditText(QString());
    }
    runGuarded(this, [this] { LoadAllAccount(); });
    shownAsLoaded(this);
}

// For the cases where no discharge is to remain printable: a new entry asked for from outside, or
// a load that broke off.
void frmDischarge::startAfresh() {
    CleanBox();
    cmdPrint->setEnabled(false);
}

void frmDischarge::startNewEntry() { startAfresh(); }

// Reopens a stored discharge in Update mode. The patient is loaded first, with his figures of
// today, and the stored figures are then laid over them. A load that fails clears the screen; a
// voucher that does not exist is reported and leaves the screen as it was.
void frmDischarge::LoadDischargeForEdit(qint64 voucherId) {
    std::optional<DischargeInput> in;
    if (!runGuarded(this, [&] { in = loadDischarge(CompanyDb, voucherId); })) {
        startAfresh();
        return;
    }
    if (!in) {
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Voucher not found (ID %1)").arg(voucherId));
        return;
    }
    // A date outside the year the picker allows, or a patient the reloaded list does not hold, ends
    // the load; the screen starts afresh, so no other discharge is left to update under this one.
    const bool header = runGuarded(this, [&] {
        // May refuse the date, so it comes before anything on the screen is tied to the new
        // voucher.
        showSavedDate(dtpDate, in->date, txtDate);
        const QSignalBlocker quiet(cboAccountName);
        // Filled without the Close argument that LoadAllAccount passes, as the patient of this
        // discharge has to be found in the list.
        fillList(cboAccountName, keyedRows(admittedPatientRows(CompanyDb, {})));
        // Looked up by id, since the name may have changed. Thrown inside the guard, a missing
        // patient ends the load the same way as a refused date.
        if (cboAccountName->findData(QVariant::fromValue(in->patientId)) < 0) throw AppError(380, QStringLiteral("Invalid property value"));
    });
    if (!header) {
        startAfresh();
        return;
    }
    // Id and caption are set before the patient is shown: loadPatient passes the id to the balance
    // query, and the Update caption keeps eventFilter from proposing a new slip number.
    voucherId_ = voucherId;
    held_ = in->held;
    vchNo_ = in->vchNo;
    cmdNew->setCaption(kUpdate);
    // The discharge's patient by his id, under his name now.
    showPick(cboAccountName, {in->patientId, in->patientName});
    // Called outright, because showPick raises no change signal when the freshly filled list
    // already shows this patient.
    loadPatient();
    // The admission date the discharge was saved with, and the stay counted from it.
    if (in->admitted.isValid()) {
        // Replaces the admission date loadPatient has just set, so a later change of the discharge
        // date counts from the stored one too.
        admitted_ = in->admitted;
        txtDOA->setText(typedDate(admitted_));
        txtDays->setText(numberText(days()));
    }
    // The stored values have to come after loadPatient, which has written today's figures into
    // some of the same boxes.
    txtPurchaseBillNo->setText(in->slipNo);
    txtLongNarration->setPlainText(in->narration);
    txtDrAmt->setText(numberText(in->debit));
    txtCrAmt->setText(numberText(in->credit));
    txtBalanceAmt->setText(numberText(in->balance));
    // Setting the discount recalculates the net balance at once, from the stored balance placed in
    // the line before.
    txtDiscount->setText(numberText(in->discount));
    const DischargePayments& p = in->pay;
    // Each amount that changes runs CalculateAllAmt on what is there so far: with 2000 in cash and
    // 3000 on card 1 the receipt shows 2000, then 5000. The stored totals are therefore written
    // after the payments.
    txtCashAmt->setText(numberText(p.cash));
    txtCardAmt->setText(numberText(p.card1));
    txtChequeAmt->setText(numberText(p.cheque));
    txtCardAmt2->setText(numberText(p.card2));
    txteWalletAmt->setText(numberText(p.eWallet));
    txtChequeNo->setText(p.chequeNo);
    txtBankName->setText(p.bankName);
    const std::pair<QComboBox*, RowPick> accounts[] = {
        {cboCardAccountName1, p.card1Account}, {cboCardAccountName2, p.card2Account}, {cboeWalletAccountName, p.eWalletAccount}, {cboBankAccountName, p.bankAccount}};
    for (const auto& [c, pick] : accounts)
        if (!pick.name.isEmpty()) showPick(c, pick);
    if (p.chequeDate.isValid()) dtpChequeDate->setDate(p.chequeDate);
    // The format settlement writes. A stored text that does not fit it leaves the time box as it
    // is.
    const QTime t = QTime::fromString(in->time, QStringLiteral("HH:mm:ss"));
    if (t.isValid()) dtpDischargeTime->setTime(t);
    // The stored net balance, receipt and final balance stand over what the boxes' changes computed.
    txtNetBal->setText(numberText(in->net));
    txtReceiptAmt->setText(numberText(in->receipt));
    txtBalanceAmt1->setText(numberText(in->finalBalance));
    // The bill stored with the discharge, not the patient's charges of today, and its total.
    lines_ = in->lines;
    // Redraws the list that loadPatient filled with the running bill.
    showBill();
    // The disabled combo is also the sign by which showNamedPatient and onKey know that the
    // patient is fixed.
    cboAccountName->setEnabled(false);
    cmdDelete->setEnabled(true);
    cmdPrint->setEnabled(true);
    setPanels(true);
    runGuarded(this, [this] {
        // Comes after the buttons are switched on, so that enabling them cannot undo what the
        // user's rights decide.
        GetUserPositionModify(CompanyDb, RightArea::Discharge, Session.LoginUserPosition, {cmdNew, cmdDelete, cmdPrint});
    });
    txtDate->setFocus();
    shownAsLoaded(this);
}

} // namespace vantrel
