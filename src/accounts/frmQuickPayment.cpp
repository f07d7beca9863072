#include "accounts/frmQuickPayment.h"

#include "accounts/AccountMaster.h"
#include "accounts/AccountPickBox.h"
#include "accounts/AccountScreens.h"
#include "books/BalanceService.h"
#include "books/MasterChecks.h"
#include "accounts/VoucherEntry.h"
#include "accounts/frmAccounts.h"
#include "accounts/StdNarrations.h"
#include "accounts/frmStdNarration.h"
#include "common/Activation.h"
#include "common/ColumnWidths.h"
#include "common/Dialogs.h"
#include "common/EntryBehaviours.h"
#include "common/MasterRefresh.h"
#include "common/Globals.h"
#include "common/ImportWork.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "common/SmsGateway.h"
#include "platform/Dates.h"
#include "platform/Desktop.h"
#include "platform/Http.h"
#include "platform/Money.h"
#include "platform/Names.h"
#include "platform/Numbers.h"
#include "platform/SearchPatterns.h"
#include "platform/Settings.h"
#include "platform/SheetReader.h"
#include "printing/Designs.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "ui/EditGrid.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "ui/Named.h"
#include "users/DatePickers.h"
#include "users/Rights.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace vantrel {

namespace {
QComboBox* list(QWidget* parent, const char* name, bool editable) {
    auto* c = named(new QComboBox(parent), name);
    c->setEditable(editable);
    if (editable) c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}
QString plain(double v) { return numberText(v); }
QStringList column(Database& db, const QString& sql) {
    QStringList out;
    Recordset rs = db.query(sql);
    while (rs.next()) out << rs.value(0).toString();
    return out;
}
// The attachment list's columns.
enum AttachCol { AttachId, AttachTitle, AttachAdd, AttachPath, AttachSee, AttachGo, AttachDel };
// Column alignment codes of the grid: text left, centred or right, each centred in the row's height.
constexpr int AlignLeft = 4, AlignCentre = 5, AlignRight = 6;
// Rows alternate between two colours (Windows colour values), beginning with the first.
constexpr OleColor White = 0xFFFFFF, PaleStripe = 0xF3F3ED, BillStripe = 0xF5E8BA;
void stripe(EditGrid* grid, OleColor first, OleColor second) {
    grid->setBackColor(first);
    grid->setBackColorEvenRows(second);
    grid->setBackColorEvenRowsEnabled(true);
}
// The day's list's widths in twips for a cash account (the cheque columns hidden) and for any other.
constexpr int CashListWidths[] = {250, 1300, 4500, 0, 0, 0, 2000, 2000, 2000, 2300};
constexpr int BankListWidths[] = {250, 1200, 2500, 1300, 1300, 1300, 1800, 1800, 1800, 2300};
} // namespace

frmQuickPayment::frmQuickPayment(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmQuickPayment"));
    setWindowTitle(QStringLiteral("QUICK RECEIPT"));

    buildEntryFields();
    // The party panel: the accounts whose names begin with the typed text, and the selected one's details.
    buildAccountPanel();
    buildChequeAndAgentPanels();
    // The entry line: two columns of fields, the balances beside them.
    QGridLayout* entryLine = buildEntryLine();
    // Pending bills of a party settled bill by bill.
    buildBillPanel();
    QHBoxLayout* buttons = buildButtonRow();
    buildPrintPanel();
    buildImportPanel();
    buildAttachmentPanel();
    // The cash amount is worked out, never a Tab stop.
    fraSettings = new TabSettings(this, {{"Date", txtDate}, {"Payment Mode", cboAccountName1}, {"Receipt No.", txtVchNo},
                                         {"Account Name", txtAccountName}, {"Total Amount", txtAmount},
                                         {"Discount Amt.", txtDiscountAmount}, {"Cash Amount", nullptr}, {"Remarks", cboShortNarration}},
                                  2);

    buildVoucherList(entryLine, buttons);
    // The frames pop up over the window, under the control that opens them, and take no room while hidden.
    placePanels();
    connectActions();
    setUpKeys();
    onActivation(this, [this] { activated(); });
    resize(1100, 600);
    loadChoices();
}

void frmQuickPayment::buildEntryFields() {
    lblHeader = headerLabel(this, QStringLiteral("QUICK RECEIPT"));
    txtTranType = named(new QLineEdit(QuickReceiptKind, this), "txtTranType");
    txtVoucherID = named(new QLineEdit(this), "txtVoucherID");
    txtAccountID1 = named(new QLineEdit(this), "txtAccountID1");
    txtUnderGroupID1 = named(new QLineEdit(this), "txtUnderGroupID1");
    txtAccountID = named(new QLineEdit(this), "txtAccountID");
    txtAvailable = named(new QLineEdit(this), "txtAvailable");
    txtReceiptNo = named(new QLineEdit(this), "txtReceiptNo");
    txtTagID = named(new QLineEdit(this), "txtTagID");
    txtIndex = named(new QLineEdit(this), "txtIndex");
    for (QLineEdit* h : {txtTranType, txtVoucherID, txtAccountID1, txtUnderGroupID1, txtAccountID, txtAvailable, txtReceiptNo, txtTagID, txtIndex})
        h->hide();

    txtDate = named(new QLineEdit(this), "txtDate");
    dtpDate = named(new QDateEdit(QDate::currentDate(), this), "dtpDate");
    dtpDate->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    dtpDate->setCalendarPopup(true);
    dtpDate->setFocusPolicy(Qt::ClickFocus);
    lblDay = named(new QLabel(this), "lblDay");
    cboAccountName1 = list(this, "cboAccountName1", false);
    lblBalance1 = named(new QLabel(this), "lblBalance1");
    txtVchNo = named(new QLineEdit(this), "txtVchNo");
    txtAccountName = named(new QLineEdit(this), "txtAccountName");
    lblPartyName = named(new QLabel(this), "lblPartyName");
    lblBalance = named(new QLabel(this), "lblBalance");
    txtAmount = named(new QLineEdit(this), "txtAmount");
    txtDiscountAmount = named(new QLineEdit(this), "txtDiscountAmount");
    txtPaymentAmount = named(new QLineEdit(this), "txtPaymentAmount");
    txtPaymentAmount->setReadOnly(true);
    txtPaymentAmount->setFocusPolicy(Qt::NoFocus);
    // A working box: the screen works the cash out here, and it is never shown.
    txtPaymentAmount->hide();
    cboShortNarration = list(this, "cboShortNarration", true);
    cboShortNarration->setCompleter(nullptr);  // free text or a standard narration, taken as typed
    for (QLineEdit* box : {txtDate, txtVchNo, txtAmount, txtDiscountAmount, txtPaymentAmount}) box->setMaximumWidth(150);
    txtDate->setMinimumWidth(95);
    // These boxes turn white while they hold the focus and pale when they lose it; the receipt number
    // box only turns pale once it has been left.
    setStyleSheet(QStringLiteral("#txtDate, #txtAccountName, #txtAmount, #txtDiscountAmount, #txtPaymentAmount, #cboShortNarration,"
                                 " #txtVchNo[left=\"true\"] { background: rgb(237, 243, 243); }"
                                 " #txtDate:focus, #txtAccountName:focus, #txtAmount:focus, #txtDiscountAmount:focus,"
                                 " #txtPaymentAmount:focus, #cboShortNarration:focus { background: white; }"
                                 " QLabel#lblBalance, QLabel#lblBalance1, QLabel#lblPartyName { background: white; padding: 1px 4px; }"
                                 " QGroupBox[popup=\"true\"] { background: palette(window); border: 1px solid palette(dark); }"));
}

void frmQuickPayment::buildAccountPanel() {
    fraAccount = named(new QGroupBox(QStringLiteral("Account List"), this), "fraAccount");
    LvAccount = named(new EditGrid(fraAccount), "LvAccount");
    for (const auto& [head, twips] : std::initializer_list<std::pair<const char*, int>>{
             {"AccountID", 0}, {"AccountName", 4500}, {"Group Name", 1600}, {"City", 1900}, {"Area", 1500}, {"Closing Bal.", 2000},
             {"Address", 0}, {"Address2", 0}, {"Phone", 0}, {"Mobile", 0}, {"GSTNo", 0}, {"PANNo", 0}, {"AdharCard", 0},
             {"StateCode", 0}, {"Amount1", 0}}) {
        const int c = LvAccount->AddColumn(QLatin1String(head), static_cast<float>(twips ? twips : 500),
                                           qstrcmp(head, "Closing Bal.") == 0 ? AlignRight : AlignLeft);
        if (!twips) LvAccount->setColVisible(c, false);
    }
    stripe(LvAccount, White, PaleStripe);
    LvAccount->setRedraw(true);
    LvAccount->setMinimumSize(780, 150);
    for (int i = 0; i < 9; ++i) lblAddress[static_cast<size_t>(i)] = new QLabel(fraAccount);
    for (int i = 0; i < 9; ++i) lblAddress[static_cast<size_t>(i)]->setObjectName(QStringLiteral("lblAddress(%1)").arg(i));
    lblAddress[8]->setText(QStringLiteral("(Press F12 : View Ledger) (F3:Add New) "));
    auto* fac = new QGridLayout(fraAccount);
    fac->addWidget(LvAccount, 0, 0, 1, 6);
    fac->addWidget(new QLabel(QStringLiteral("Address     : "), fraAccount), 1, 0);
    fac->addWidget(lblAddress[0], 1, 1, 1, 5);
    fac->addWidget(lblAddress[1], 2, 1, 1, 5);
    const std::array<std::pair<const char*, int>, 6> details{{{"Ph No.      : ", 2}, {"Mobile    :", 3}, {"Adhaar Card No. :", 4},
                                                             {"GST No    : ", 7}, {"PAN No.  : ", 6}, {"State Code         :", 5}}};
    for (size_t i = 0; i < details.size(); ++i) {
        const int row = 3 + static_cast<int>(i / 3), col = static_cast<int>(i % 3) * 2;
        fac->addWidget(new QLabel(QLatin1String(details[i].first), fraAccount), row, col);
        fac->addWidget(lblAddress[static_cast<size_t>(details[i].second)], row, col + 1);
    }
    fac->addWidget(lblAddress[8], 5, 0, 1, 6);
}

void frmQuickPayment::buildChequeAndAgentPanels() {
    fraCheque = named(new QGroupBox(QStringLiteral("Enter Cheque Information"), this), "fraCheque");
    txtChequeNo = named(new QLineEdit(fraCheque), "txtChequeNo");
    txtChequeDt = named(new QLineEdit(fraCheque), "txtChequeDt");
    cboBankName = list(fraCheque, "cboBankName", true);
    cboBankName->setCompleter(nullptr);  // the box completes the name itself
    cboBankName->setMinimumWidth(200);
    auto* fc = new QHBoxLayout(fraCheque);
    fc->addWidget(new QLabel(QStringLiteral("Cheque No."), fraCheque));
    fc->addWidget(txtChequeNo);
    fc->addWidget(new QLabel(QStringLiteral("Cheque Dt."), fraCheque));
    fc->addWidget(txtChequeDt);
    fc->addWidget(new QLabel(QStringLiteral("Bank Name"), fraCheque));
    fc->addWidget(cboBankName, 1);

    fraBroker = named(new QGroupBox(this), "fraBroker");
    cboBrokerName = list(fraBroker, "cboBrokerName", false);
    cboBrokerName->setMinimumWidth(220);
    auto* fbk = new QHBoxLayout(fraBroker);
    fbk->addWidget(new QLabel(QStringLiteral("Agent Name"), fraBroker));
    fbk->addWidget(cboBrokerName, 1);
}

QGridLayout* frmQuickPayment::buildEntryLine() {
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(4);
    auto caption = [this](const char* text) { return new QLabel(QLatin1String(text), this); };
    auto* dates = new QHBoxLayout;
    dates->addWidget(txtDate);
    dates->addWidget(dtpDate);
    dates->addWidget(lblDay);
    dates->addStretch(1);
    g->addWidget(caption("Date"), 0, 0);
    g->addLayout(dates, 0, 1);
    g->addWidget(caption("Payment Mode"), 0, 2);
    g->addWidget(cboAccountName1, 0, 3);
    g->addWidget(lblBalance1, 0, 4);
    g->addWidget(caption("Receipt No."), 1, 0);
    g->addWidget(txtVchNo, 1, 1);
    g->addWidget(caption("Account Name"), 1, 2);
    g->addWidget(txtAccountName, 1, 3);
    g->addWidget(lblBalance, 1, 4);
    g->addWidget(caption("Total Amount"), 2, 0);
    g->addWidget(txtAmount, 2, 1);
    g->addWidget(lblPartyName, 2, 3, 1, 2);
    g->addWidget(caption("Discount Amt."), 3, 0);
    g->addWidget(txtDiscountAmount, 3, 1);
    g->addWidget(caption("Remarks"), 3, 2);
    g->addWidget(cboShortNarration, 3, 3, 1, 2);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 3);
    g->setColumnStretch(4, 1);
    return g;
}

void frmQuickPayment::buildBillPanel() {
    fraRef = named(new QGroupBox(QStringLiteral("Adjust This Invoice Value"), this), "fraRef");
    LvRef = named(new EditGrid(fraRef), "LvRef");
    for (const auto& [head, twips] : std::initializer_list<std::pair<const char*, int>>{
             {"RefID", 0}, {"RefNo", 0}, {"Bill No.", 1200}, {"Date", 1300}, {"Entry", 1400},
             {"Ref. Amt.", 1500}, {"Adj. Amt.", 1500}, {"Bal. Amt.", 1500}}) {
        const QLatin1String caption(head);
        const int align = caption == QLatin1String("Bill No.") ? AlignCentre : caption.endsWith(QLatin1String("Amt.")) ? AlignRight : AlignLeft;
        const int c = LvRef->AddColumn(caption, static_cast<float>(twips ? twips : 500), align);
        if (!twips) LvRef->setColVisible(c, false);
    }
    stripe(LvRef, White, BillStripe);
    LvRef->setRedraw(true);
    LvRef->setMinimumSize(560, 150);
    // Typed over the bill's "Adj. Amt." cell while an amount is typed against it.
    txtAdjAmt = named(new QLineEdit(fraRef), "txtAdjAmt");
    txtAdjAmt->hide();
    lblRefBillAmt = named(new QLabel(QStringLiteral("0.00"), fraRef), "lblRefBillAmt");
    lblRefRectAmt = named(new QLabel(QStringLiteral("0.00"), fraRef), "lblRefRectAmt");
    lblRefBalAmt = named(new QLabel(QStringLiteral("0.00"), fraRef), "lblRefBalAmt");
    cmdContinue = named(newScreenButton(QStringLiteral("Continue"), fraRef), "cmdContinue");
    cmdCloseRef = named(newScreenButton(QStringLiteral("X"), fraRef), "cmdCloseRef");
    auto* fr = new QGridLayout(fraRef);
    fr->addWidget(LvRef, 0, 0, 1, 8);
    fr->addWidget(new QLabel(QStringLiteral("Total Amt."), fraRef), 1, 1);
    fr->addWidget(lblRefBillAmt, 1, 2);
    fr->addWidget(new QLabel(QStringLiteral("Adjusted Amt."), fraRef), 1, 3);
    fr->addWidget(lblRefRectAmt, 1, 4);
    fr->addWidget(new QLabel(QStringLiteral("Balance Amt."), fraRef), 1, 5);
    fr->addWidget(lblRefBalAmt, 1, 6);
    auto* refButtons = new QHBoxLayout;
    refButtons->addWidget(cmdContinue);
    refButtons->addWidget(cmdCloseRef);
    fr->addLayout(refButtons, 1, 7);
}

QHBoxLayout* frmQuickPayment::buildButtonRow() {
    cmdSave = named(newScreenButton(QStringLiteral("&Save"), this), "cmdSave");
    cmdDelete = named(newScreenButton(QStringLiteral("&Delete"), this), "cmdDelete");
    cmdPrint = named(newScreenButton(QStringLiteral("&Print"), this), "cmdPrint");
    cmdAttach = named(newScreenButton(QStringLiteral("&Attach"), this), "cmdAttach");
    cmdClose = named(newScreenButton(QStringLiteral("&Close"), this), "cmdClose");
    cmdFirst = named(newScreenButton(QStringLiteral("|<"), this), "cmdFirst");
    cmdPrev = named(newScreenButton(QStringLiteral("<"), this), "cmdPrev");
    cmdNext = named(newScreenButton(QStringLiteral(">"), this), "cmdNext");
    cmdLast = named(newScreenButton(QStringLiteral(">|"), this), "cmdLast");
    lblTabSetting = named(new QLabel(QStringLiteral("F12 - Tab Settings"), this), "lblTabSetting");
    auto* buttons = new QHBoxLayout;
    for (FaceButton* b : {cmdSave, cmdDelete, cmdPrint, cmdAttach, cmdClose}) buttons->addWidget(b);
    buttons->addSpacing(12);
    buttons->addWidget(lblTabSetting);
    buttons->addStretch(1);
    auto* nav = named(new QGroupBox(QStringLiteral("Information Section"), this), "fraInformation");
    auto* navRow = new QHBoxLayout(nav);
    navRow->setContentsMargins(4, 0, 4, 2);
    for (FaceButton* b : {cmdFirst, cmdPrev, cmdNext, cmdLast}) navRow->addWidget(b);
    buttons->addWidget(nav);
    return buttons;
}

void frmQuickPayment::buildPrintPanel() {
    fraPrint = named(new QGroupBox(QStringLiteral("Print Options"), this), "fraPrint");
    optVoucher = named(new QRadioButton(QStringLiteral("Print Vouchers"), fraPrint), "optVoucher");
    optCheque = named(new QRadioButton(QStringLiteral("Print Cheque"), fraPrint), "optCheque");
    cboPrint = list(fraPrint, "cboPrint", false);
    cboPrint->setMinimumWidth(160);
    lblReportFileName = named(new QLabel(this), "lblReportFileName");
    lblReportFileName->hide();
    cmdPrint1 = named(newScreenButton(QStringLiteral("&Print"), fraPrint), "cmdPrint1");
    cmdPreview = named(newScreenButton(QStringLiteral("Previe&w"), fraPrint), "cmdPreview");
    auto* fp = new QGridLayout(fraPrint);
    fp->addWidget(optVoucher, 0, 0);
    fp->addWidget(optCheque, 1, 0);
    fp->addWidget(cboPrint, 1, 1);
    fp->addWidget(cmdPrint1, 2, 0);
    fp->addWidget(cmdPreview, 2, 1);
}

void frmQuickPayment::buildImportPanel() {
    fraImport = named(new QGroupBox(this), "fraImport");
    lblClose1 = named(new QLabel(QStringLiteral("                                                 Import Invoices From Excel Sheet"
                                                "                                         X"),
                                 fraImport),
                      "lblClose1");
    lblClose1->setCursor(Qt::PointingHandCursor);
    txtExcelFilePath = named(new QLineEdit(fraImport), "txtExcelFilePath");
    txtExcelFilePath->setMinimumWidth(300);
    cmdSelectExcelFile = named(newScreenButton(QStringLiteral("&Select File"), fraImport), "cmdSelectExcelFile");
    txtNoOfRecords = named(new QLineEdit(fraImport), "txtNoOfRecords");
    cmdImportData = named(newScreenButton(QStringLiteral("&Import Data"), fraImport), "cmdImportData");
    auto* fi = new QGridLayout(fraImport);
    fi->addWidget(lblClose1, 0, 0, 1, 3);
    fi->addWidget(new QLabel(QStringLiteral("Step 1."), fraImport), 1, 0);
    fi->addWidget(new QLabel(QStringLiteral("Select Excel File that contains purchase items data"), fraImport), 1, 1, 1, 2);
    fi->addWidget(txtExcelFilePath, 2, 1);
    fi->addWidget(cmdSelectExcelFile, 2, 2);
    fi->addWidget(new QLabel(QStringLiteral("Step 2."), fraImport), 3, 0);
    fi->addWidget(new QLabel(QStringLiteral("Enter Total No. of Entries to import"), fraImport), 3, 1);
    auto* count = new QHBoxLayout;
    count->addWidget(new QLabel(QStringLiteral("No. of Entries"), fraImport));
    count->addWidget(txtNoOfRecords);
    fi->addLayout(count, 3, 2);
    fi->addWidget(new QLabel(QStringLiteral("Step 3."), fraImport), 4, 0);
    fi->addWidget(new QLabel(QStringLiteral("Click here to confirm "), fraImport), 4, 1);
    fi->addWidget(cmdImportData, 4, 2);
    fi->addWidget(new QLabel(QStringLiteral("An example workbook: Payment Receipt Import.xls in the program folder"), fraImport), 5, 0, 1, 3);
}

void frmQuickPayment::buildAttachmentPanel() {
    fraAttachements = named(new QGroupBox(QStringLiteral("Attachments with this Voucher"), this), "fraAttachements");
    Grid2 = named(new EditGrid(fraAttachements), "Grid2");
    Grid2->AddColumn(QStringLiteral("id"), 0, 4, 1);
    Grid2->setColVisible(AttachId, false);
    Grid2->AddColumn(QStringLiteral("Title"), 1300);
    Grid2->AddColumn(QStringLiteral("Add"), 600, 5, 6);
    Grid2->AddColumn(QStringLiteral("File Name & Path"), 2500);
    for (const char* b : {"See", "Go", "Del"}) Grid2->AddColumn(QLatin1String(b), 600, 5, 6);
    Grid2->setRedraw(true);
    Grid2->setMinimumSize(560, 220);
    auto* addRow = named(newPictureButton(QStyle::SP_FileDialogNewFolder, QStringLiteral("Add Row"), fraAttachements), "cmdEdit(6)");
    auto* closeFiles = named(newPictureButton(QStyle::SP_DialogCloseButton, QStringLiteral("Close"), fraAttachements), "cmdEdit(7)");
    auto* fa = new QGridLayout(fraAttachements);
    fa->addWidget(Grid2, 0, 0, 1, 3);
    fa->addWidget(addRow, 1, 0);
    fa->addWidget(closeFiles, 1, 2);
    connect(addRow, &FaceButton::clicked, this, [this] {
        addAttachmentRow({}, {});
        Grid2->ColForceFit();
    });
    connect(closeFiles, &FaceButton::clicked, this, [this] {
        fraAttachements->hide();
        int files = 0;
        for (int row = 0; row < Grid2->Rows(); ++row)
            if (!Grid2->CellText(row, AttachPath).isEmpty()) ++files;
        if (files > 0) cmdAttach->setCaption(QStringLiteral("Attach = ") + QString::number(files));
    });
}

void frmQuickPayment::buildVoucherList(QLayout* entryLine, QLayout* buttons) {
    Lv1 = named(new EditGrid(this), "Lv1");
    Lv1->setAccessibleName(QStringLiteral("Day List"));
    Lv1->setRowCheckBoxes(true);
    const char* headings[] = {"VoucherID", "Rec. No.", "Account", "Ch No.", "Ch Dt.", "Bank", "Total Amt.", "Dis Amt.", "Cash Amt.", "Remarks"};
    for (int c = 0; c < 10; ++c) Lv1->AddColumn(QLatin1String(headings[c]), 1300, c >= 6 && c <= 8 ? AlignRight : AlignLeft);
    stripe(Lv1, White, PaleStripe);
    // The party's name and the remarks keep their column widths and wrap, so a long name shows whole.
    Lv1->setAllowWordWrap(true);
    for (int c : {2, 9}) Lv1->setColWordWrap(c, true);
    keepDesignedWidths(Lv1);
    Lv1->setRedraw(true);
    Lv1->setMinimumHeight(160);
    txtTotalAmount = named(new QLineEdit(QStringLiteral("0"), this), "txtTotalAmount");
    txtTotalDiscountAmt = named(new QLineEdit(QStringLiteral("0"), this), "txtTotalDiscountAmt");
    txtTotalPaymentAmt = named(new QLineEdit(QStringLiteral("0"), this), "txtTotalPaymentAmt");
    auto* totals = new QHBoxLayout;
    totals->addStretch(1);
    const char* const totalNames[] = {"Total Amount", "Total Discount Amt", "Total Cash Amt."};
    int t = 0;
    for (QLineEdit* box : {txtTotalAmount, txtTotalDiscountAmt, txtTotalPaymentAmt}) {
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setMaximumWidth(130);
        box->setAlignment(Qt::AlignRight);
        totals->addWidget(new QLabel(QLatin1String(totalNames[t++]), this));
        totals->addWidget(box);
    }
    auto* hints = named(new QLabel(QStringLiteral("  [Alt+X - Import From Excel]   [Ctlr+R - Register]  [F3 - Add Account]  [F1 - Edit Account]"
                                                  "  [Up - Next Date]  [Down - Prev. Date]  [Esc - Close]"),
                                   this),
                        "lblHints");

    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(4);
    outer->addWidget(lblHeader);
    outer->addLayout(entryLine);
    outer->addLayout(buttons);
    outer->addWidget(Lv1, 1);
    outer->addLayout(totals);
    outer->addWidget(hints);
}

void frmQuickPayment::placePanels() {
    popUp(fraAccount, txtAccountName);
    popUp(fraCheque, txtAccountName);
    popUp(fraBroker, cboShortNarration);
    popUp(fraRef, txtAmount);
    popUp(fraPrint, cmdPrint);
    popUp(fraImport, nullptr);
    popUp(fraAttachements, cmdAttach);
    popUp(fraSettings, lblTabSetting);

    setTabOrder(txtDate, cboAccountName1);
    setTabOrder(cboAccountName1, txtVchNo);
    setTabOrder(txtVchNo, txtAccountName);
    // The cheque's details, when leaving the party opens them, come before the amount.
    setTabOrder(txtAccountName, txtChequeNo);
    setTabOrder(txtChequeNo, txtChequeDt);
    setTabOrder(txtChequeDt, cboBankName);
    setTabOrder(cboBankName, txtAmount);
    // The bills, when leaving the amount opens them, come before the discount.
    setTabOrder(txtAmount, LvRef);
    setTabOrder(LvRef, cmdContinue);
    setTabOrder(cmdContinue, txtDiscountAmount);
    setTabOrder(txtDiscountAmount, cboShortNarration);
    setTabOrder(cboShortNarration, cmdSave);
}

void frmQuickPayment::connectActions() {
    connect(cmdSave, &FaceButton::clicked, this, &frmQuickPayment::cmdSave_Click);
    connect(cmdDelete, &FaceButton::clicked, this, &frmQuickPayment::cmdDelete_Click);
    connect(cmdPrint, &FaceButton::clicked, this, &frmQuickPayment::cmdPrint_Click);
    connect(cmdPreview, &FaceButton::clicked, this, &frmQuickPayment::cmdPreview_Click);
    connect(cmdPrint1, &FaceButton::clicked, this, &frmQuickPayment::cmdPrint1_Click);
    connect(cmdContinue, &FaceButton::clicked, this, &frmQuickPayment::cmdContinue_Click);
    connect(cmdCloseRef, &FaceButton::clicked, fraRef, &QWidget::hide);
    connect(cmdImportData, &FaceButton::clicked, this, &frmQuickPayment::cmdImportData_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    connect(cmdFirst, &FaceButton::clicked, this, [this] { step(static_cast<int>(QuickStep::First)); });
    connect(cmdPrev, &FaceButton::clicked, this, [this] { step(static_cast<int>(QuickStep::Prev)); });
    connect(cmdNext, &FaceButton::clicked, this, [this] { step(static_cast<int>(QuickStep::Next)); });
    connect(cmdLast, &FaceButton::clicked, this, [this] { step(static_cast<int>(QuickStep::Last)); });
    connect(cmdSelectExcelFile, &FaceButton::clicked, this, [this] {
        const QString f =
            chooseFile(QStringLiteral("Select Only Excel File"), {}, QStringLiteral("Apps (*.xlsx);;All files (*)")).value_or(QString());
        if (!f.isEmpty()) txtExcelFilePath->setText(f);
    });
    connect(cmdAttach, &FaceButton::clicked, this, [this] {
        fraAttachements->show();
        if (!updateMode()) Grid2Load();
    });
    connect(Grid2, &EditGrid::CellButtonClick, this, &frmQuickPayment::Grid2_CellButtonClick);
    connect(Lv1, &EditGrid::DblClick, this, &frmQuickPayment::Lv1_DblClick);
    connect(LvAccount, &EditGrid::RowColChanged, this, &frmQuickPayment::showPartyDetails);
    // A click on a party's row takes it, as Enter does.
    connect(LvAccount, &EditGrid::CellClick, this, [this](int row, int, int) {
        if (row < 0 || row >= LvAccount->Rows()) return;
        LvAccount->setRow(row);
        takeListedParty();
    });
    connect(txtAmount, &QLineEdit::textChanged, this, &frmQuickPayment::updateCash);
    connect(txtDiscountAmount, &QLineEdit::textChanged, this, &frmQuickPayment::updateCash);
    // Every change of the name refilters the party list, those the screen makes itself included.
    connect(txtAccountName, &QLineEdit::textChanged, this, &frmQuickPayment::LvLoadAccount);
    typedIsNoPick(txtAccountName, txtAccountID);
    connect(txtTranType, &QLineEdit::textChanged, this, &frmQuickPayment::kindChanged);
    connect(cboAccountName1, &QComboBox::activated, this, [this] { GETAccount1ID(); });
    // The account master opened with F3 for the payment mode, the party or the agent refreshes that list.
    MasterRefresh::listen(QStringLiteral("QUICKENTRYCASH"), this, [this] { LoadCashBankAccount(); }, cboAccountName1);
    MasterRefresh::listen(QStringLiteral("QUICKENTRYACCOUNT"), this, [this] { LvLoadAccount(); });
    MasterRefresh::listen(QStringLiteral("QUICKENTRYBROKER"), this, [this] { LoadAllBroker(); }, cboBrokerName);
    connect(cboBankName->lineEdit(), &QLineEdit::textEdited, this, &frmQuickPayment::completeBankName);
    // The weekday follows only a date accepted by Enter in the date box.
    connect(dtpDate, &QDateEdit::dateChanged, this, [this](const QDate& d) { txtDate->setText(typedDate(d)); });
}

void frmQuickPayment::setUpKeys() {
    // Installed before the key preview, which then sees the screen's own keys (Ctrl+R) first.
    DateBox date;
    date.rules = {.dayAlone = true, .keepTypedYear = true, .pickerYearOnly = true, .zeroDateWrittenBack = true};
    date.next = cboAccountName1;
    date.weekday = lblDay;
    date.accepted = [this] { Lv1Load(); };
    typedDateBox(txtDate, dtpDate, date);
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) { return onKey(target, e); });
    keys->setEscape([this] {
        if (fraPrint->isVisible()) fraPrint->hide();
        else if (fraAccount->isVisible()) fraAccount->hide();
        else close();
    });
    for (QObject* o : std::initializer_list<QObject*>{txtVchNo, txtAccountName, txtAmount, cboAccountName1, cboBankName, cboShortNarration,
                                                      lblClose1})
        o->installEventFilter(this);
    for (QComboBox* box : {cboAccountName1, cboBrokerName, cboShortNarration}) dropListOnFocus(box);
    // Leaving the party's name, however, takes the party and opens the frames it needs; leaving the
    // amount sets it against the party's bills; leaving the cheque's details closes them.
    onLeave(txtAccountName, [this] { partyLeft(); });
    onLeave(txtAmount, [this] { amountLeft(); });
    for (QWidget* box : std::initializer_list<QWidget*>{txtChequeNo, txtChequeDt, cboBankName}) onLeave(box, [this] { chequeLeft(); });
}

void frmQuickPayment::amountLeft() {
    // A total that is no number stays in its box; the bills wait for one.
    if (!readsAsNumber(txtAmount->text())) return;
    const bool quickKind = kind() == QuickPaymentKind || kind() == QuickReceiptKind;
    if (!party_.billByBill || !quickKind) return;
    if (!updateMode()) {
        fraRef->show();
        LvLoadRef();
    } else if (!bills_.empty()) {
        fraRef->show();
    }
}

void frmQuickPayment::chequeLeft() {
    // The details close once the focus has gone elsewhere in this window, not back into them nor
    // to a message about them. Tab does the leaving work before the focus moves.
    const auto close = [this] {
        QWidget* now = QApplication::focusWidget();
        if (now && now->window() == window() && !within(now, fraCheque)) fraCheque->hide();
    };
    if (within(QApplication::focusWidget(), fraCheque)) QTimer::singleShot(0, fraCheque, close);
    else close();
}

void frmQuickPayment::partyLeft() {
    partyTaken_ = false;
    // Going down into the list of names is still choosing the party.
    if (within(QApplication::focusWidget(), fraAccount) || txtAccountName->text().trimmed().isEmpty()) return;
    // No party of that name: the party taken before stays, its balance shown again.
    partyTaken_ = GetAccountID();
    // Only the bank group 12 opens the cheque details here; a party taken from the list also for 28.
    if (partyTaken_ && txtUnderGroupID1->text().toLongLong() == 12) fraCheque->show();
    GetPartyBalance();
    if (showBroker_) fraBroker->show();
}

void frmQuickPayment::loadChoices() {
    runGuarded(this, [this] {
        Recordset o = CompanyDb.query(QStringLiteral("SELECT OT78, OT33, ON7, AllowRestrictedEntries FROM Options LIMIT 1"));
        if (o.next()) {
            showBroker_ = o.text(QStringLiteral("OT78")) == QLatin1String("Y");
            focusDateAfterSave_ = o.text(QStringLiteral("OT33")) == QLatin1String("Y");
            negativeCashWarning_ = boundedInt(o.number(QStringLiteral("ON7")));
            restrictCashBank_ = o.text(QStringLiteral("AllowRestrictedEntries")) == QLatin1String("Y");
        }
        LoadAllBroker();
        LoadCashBankAccount();
        datepickaa(CompanyDb, {dtpDate});
        // A new quick entry starts on today, whatever the company's default entry date says.
        setPickerDate(dtpDate, QDate::currentDate());
        GetUserPositionAdd(CompanyDb, RightArea::AccountVouchers, Session.LoginUserPosition, {cmdSave, nullptr, nullptr});
    });
    try {
        chequeDesignFound_ = RegisterDb.isOpen() && !designsOfKind(RegisterDb, QStringLiteral("Cheque")).empty();
    } catch (const std::exception&) {
        // Without the register the cheque prints with its own layout.
        logCaught(QStringLiteral("quick entry: the cheque designs"));
    }
    txtDate->setText(typedDate(dtpDate->date()));
    cmdDelete->setEnabled(false);
    activated();  // the first activation comes with the first showing
    Grid2Load();
    kindChanged();
    // Nothing is taken yet: the list starts in the cash account's layout and names every account.
    layOutDayList(true);
    LvLoadAccount();
}

void frmQuickPayment::Grid2Load() {
    Grid2->setRedraw(false);
    Grid2->Clear();
    for (int i = 0; i < 11; ++i) addAttachmentRow({}, {});
    Grid2->setRedraw(true);
    Grid2->Refresh();
    Grid2->ColForceFit();
}

void frmQuickPayment::addAttachmentRow(const QString& title, const QString& path) {
    Grid2->AddItem(QStringList{QString(), title, QStringLiteral("Add"), path, QStringLiteral("See"), QStringLiteral("Go"),
                               QStringLiteral("Del")}
                       .join(QLatin1Char('\t')));
    Grid2->Refresh();
}

void frmQuickPayment::attachFile(int row, const QString& path) {
    if (row < 0 || row >= Grid2->Rows() || path.isEmpty()) return;
    Grid2->setCellText(row, AttachTitle, QFileInfo(path).fileName());
    Grid2->setCellText(row, AttachPath, path);
    Grid2->Refresh();
}

bool frmQuickPayment::openAttachment(int row) const {
    // Only a file that is there is handed to the desktop; anything else opens nothing.
    return row >= 0 && row < Grid2->Rows() && openExternal(Grid2->CellText(row, AttachPath));
}

void frmQuickPayment::Grid2_CellButtonClick(int row, int col) {
    if (row < 0 || row >= Grid2->Rows()) return;
    if (col == AttachAdd) {
        attachFile(row, chooseFile(QString(), {}, QStringLiteral("Apps (*.jpg);;All files (*)")).value_or(QString()));
    } else if (col == AttachSee || col == AttachGo) {
        openAttachment(row);
    } else if (col == AttachDel) {
        Grid2->RemoveRow(row);
        Grid2->Refresh();
    }
}

void frmQuickPayment::popUp(QWidget* frame, QWidget* anchor) {
    frame->setProperty("popup", true);
    frame->setAutoFillBackground(true);
    frame->hide();
    popupAnchors_.insert(frame, anchor);
    frame->installEventFilter(this);
}

void frmQuickPayment::placePopup(QWidget* frame) {
    QSize size = frame->sizeHint().expandedTo(frame->minimumSizeHint());
    size.setWidth(std::min(size.width(), width() - 8));
    size.setHeight(std::min(size.height(), height() - 8));
    QPoint at((width() - size.width()) / 2, (height() - size.height()) / 3);
    if (QWidget* anchor = popupAnchors_.value(frame)) at = anchor->mapTo(this, QPoint(0, anchor->height() + 2));
    at.setX(std::clamp(at.x(), 4, std::max(4, width() - size.width() - 4)));
    at.setY(std::clamp(at.y(), 4, std::max(4, height() - size.height() - 4)));
    frame->setGeometry(QRect(at, size));
    frame->raise();
}

void frmQuickPayment::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (auto it = popupAnchors_.cbegin(); it != popupAnchors_.cend(); ++it)
        if (it.key()->isVisible()) placePopup(it.key());
}

bool frmQuickPayment::updateMode() const { return cmdSave->text() == QLatin1String("&Update"); }
QString frmQuickPayment::kind() const { return txtTranType->text(); }

void frmQuickPayment::kindChanged() { lblHeader->setText(kind().toUpper()); }

void frmQuickPayment::updateCash() { txtPaymentAmount->setText(plain(Val(txtAmount->text()) - Val(txtDiscountAmount->text()))); }

void frmQuickPayment::GETAccount1ID() {
    // The entry the list shows, by its key, under the name the list showed; a name shown without a
    // key is the account the box holds while it still means it, else the one of the name. A name
    // that is no account leaves the account taken before.
    runGuarded(this, [this] {
        const AccountPick pick = boxPick(CompanyDb, cboAccountName1, txtAccountID1, updateMode() ? held_.id : 0);
        Recordset rs = CompanyDb.query(QStringLiteral("SELECT AccountID, COALESCE(AccountsGroupID, 0) AS G FROM Account WHERE AccountID = ?"),
                                       {pick.id});
        if (!rs.next()) return;
        holdPick(txtAccountID1, pick);
        txtUnderGroupID1->setText(rs.text(QStringLiteral("G")));
    });
}

void frmQuickPayment::GetPartyBalance1() {
    // The balance of the account "Payment Mode" holds (by its key) up to the screen's date; none: 0.
    runGuarded(this, [this] {
        const qint64 id = boxPick(CompanyDb, cboAccountName1, txtAccountID1, updateMode() ? held_.id : 0).id;
        const double bal = id > 0 ? GetBalanceAsOf(CompanyDb, QString::number(id), quickBookMode(kind()), dtpDate->date()).value_or(0) : 0.0;
        lblBalance1->setText(balanceText(bal, QStringLiteral("(Bal = "), QStringLiteral(")")));
        txtAvailable->setText(plain(money::round(bal)));
    });
}

void frmQuickPayment::layOutDayList(bool cash) {
    // A cash account's list has no cheque columns and a wider party column.
    for (int c = 0; c < 10; ++c) {
        const int w = cash ? CashListWidths[c] : BankListWidths[c];
        Lv1->setColVisible(c, w > 0);
        if (w > 0) Lv1->setColWidth(c, static_cast<float>(w));
    }
}

void frmQuickPayment::LvLoadAccount() {
    runGuarded(this, [this] {
        LvAccount->setRedraw(false);
        LvAccount->Clear();
        const LikeCondition typed = prefixCondition(QStringLiteral("AccountName"), txtAccountName->text());
        Recordset rs = CompanyDb.query(QStringLiteral("SELECT AccountID, AccountName, AccountsGroupName, city, OT20, address, Address2,"
                                                      " phone, mobile, OT21, ITPAN, OT22, OT23, COALESCE(Amount1, 0) AS B"
                                                      " FROM Account WHERE %1 AND AccountID <> ? ORDER BY AccountName")
                                           .arg(typed.sql),
                                       {typed.param, txtAccountID1->text().toLongLong()});
        while (rs.next()) {
            QStringList cells;
            for (const char* c : {"AccountID", "AccountName", "AccountsGroupName", "city", "OT20"}) cells << rs.text(QLatin1String(c));
            cells << balanceText(rs.number(QStringLiteral("B")), {}, {});
            for (const char* c : {"address", "Address2", "phone", "mobile", "OT21", "ITPAN", "OT22", "OT23"}) cells << rs.text(QLatin1String(c));
            cells << plain(rs.number(QStringLiteral("B")));
            LvAccount->AddItem(cells.join(QLatin1Char('\t')));
        }
        LvAccount->setRedraw(true);
        LvAccount->Refresh();
        if (LvAccount->Rows() > 0) LvAccount->setRow(0);
    });
    showPartyDetails();
}

bool frmQuickPayment::GetAccountID() {
    QuickParty p;
    try {
        // On a reopened entry its name means the party the entry posts to, whatever was renamed since.
        p = quickParty(CompanyDb, txtAccountName->text(), heldPick(txtAccountID), QStringLiteral("txtAccountName"),
                       updateMode() ? held_.id : 0);
    } catch (const std::exception&) {
        logCaught(QStringLiteral("quick entry: looking up the party"));
        return false;  // nothing found: the party taken before stays
    }
    takeParty(p);
    fraAccount->hide();
    return true;
}

void frmQuickPayment::takeParty(const QuickParty& p) {
    party_ = p;
    partyMobile_ = p.mobile;
    txtAccountID->setText(QString::number(p.id));
    txtAccountName->setText(p.name);
    lblPartyName->setText(QStringLiteral("Party Name : ") + p.name);
}

void frmQuickPayment::GetPartyBalance() {
    // The balance of the party taken up to the entry's day, an entry open for change left out of it.
    runGuarded(this, [this] {
        const double b = vantrel::GetPartyBalance(CompanyDb, txtAccountID->text().toLongLong(), quickBook(kind()), dtpDate->date(),
                                                  txtVoucherID->text().toLongLong())
                             .value_or(0);
        lblBalance->setText(balanceText(b, QStringLiteral("(Bal. = "), QStringLiteral(")")));
    });
}

void frmQuickPayment::takeListedParty() {
    const int row = LvAccount->Row();
    if (row < 0 || row >= LvAccount->Rows()) return;
    // A pick from the list is the account picked, under the name the list showed.
    holdPick(txtAccountID, {LvAccount->CellText(row, 0).toLongLong(), LvAccount->CellText(row, 1)});
    txtAccountName->setText(LvAccount->CellText(row, 1));
    if (!GetAccountID()) return;
    GETAccount1ID();
    const qint64 group = txtUnderGroupID1->text().toLongLong();
    if (group == 12 || group == 28) {
        fraCheque->show();
        txtChequeNo->setFocus();
    } else {
        txtAmount->setFocus();
    }
    if (showBroker_) fraBroker->show();
    GetPartyBalance();
}

void frmQuickPayment::LvLoadRef() {
    runGuarded(this, [this] {
        const double amount = typedAmount(txtAmount->text(), QStringLiteral("Amount"), QStringLiteral("txtAmount"));
        bills_ = pendingBills(CompanyDb, party_.id);
        spreadOverBills(bills_, amount);
    });
    billsSpread_ = true;
    billTyped_.assign(bills_.size(), false);
    showBills();
    if (bills_.empty()) fraRef->hide();
    else LvRef->setRow(0);
}

void frmQuickPayment::showBills() {
    LvRef->setRedraw(false);
    LvRef->Clear();
    billTyped_.resize(bills_.size(), false);
    for (size_t i = 0; i < bills_.size(); ++i) {
        const QuickBill& b = bills_[i];
        // The spreading writes plain numbers (0 included); an amount typed, and its balance, stand in "0.00".
        const bool typed = billTyped_[i];
        const QString adjusted = typed ? money::text(b.adjusted) : billsSpread_ || b.adjusted != 0 ? plain(b.adjusted) : QString();
        const double left = money::round(b.pending - b.adjusted);
        const QStringList cells{QString::number(b.refId), b.refNo, b.billNo, typedDate(b.billDate), b.billKind,
                                money::text(b.pending), adjusted, typed ? money::text(left) : plain(left)};
        LvRef->AddItem(cells.join(QLatin1Char('\t')));
    }
    LvRef->setRedraw(true);
    LvRef->Refresh();
    GridTotAmt();
}

void frmQuickPayment::GridTotAmt() {
    money::Total bill, adjusted, balance;
    for (const QuickBill& b : bills_) {
        bill += b.pending;
        adjusted += b.adjusted;
        balance += b.pending - b.adjusted;
    }
    lblRefBillAmt->setText(money::text(bill.value()));
    lblRefRectAmt->setText(money::text(adjusted.value()));
    lblRefBalAmt->setText(money::text(balance.value()));
}

bool frmQuickPayment::storeAdjustment(bool moveOn) {
    const int row = txtIndex->text().toInt() - 1;  // the row the amount was opened on
    if (row < 0 || row >= static_cast<int>(bills_.size())) return true;
    double adjusted = 0;
    if (!runGuarded(this, [&] { adjusted = typedAmount(txtAdjAmt->text(), QStringLiteral("Adj. Amt."), QStringLiteral("txtAdjAmt")); }))
        return false;
    bills_[static_cast<size_t>(row)].adjusted = adjusted;
    billTyped_.resize(bills_.size(), false);
    billTyped_[static_cast<size_t>(row)] = true;
    txtAdjAmt->hide();
    showBills();
    if (!moveOn) return true;
    if (row + 1 < static_cast<int>(bills_.size())) {
        LvRef->setRow(row + 1);
        txtIndex->setText(QString::number(row + 2));
        LvRef->setFocus();
    } else {
        cmdContinue->setFocus();
    }
    return true;
}

void frmQuickPayment::cmdContinue_Click() {
    // An amount typed over a bill and not ended by Enter counts as Enter would take it.
    if (txtAdjAmt->isVisible() && !storeAdjustment(false)) return;
    money::Total adjusted;
    for (const QuickBill& b : bills_) adjusted += b.adjusted;
    double amount = 0;
    if (!runGuarded(this, [&] { amount = typedAmount(txtAmount->text(), QStringLiteral("Amount"), QStringLiteral("txtAmount")); })) return;
    if (!money::same(adjusted.value(), amount)) {
        showMessageBox(QMessageBox::Information, QStringLiteral("Against This Bill"),
                       QStringLiteral("Amount cab be adjusted upto ") + plain(amount) + QStringLiteral(" Only"));
        return;
    }
    fraRef->hide();
    txtDiscountAmount->setFocus();
}

bool frmQuickPayment::onKey(QObject* target, QKeyEvent* e) {
    const int key = e->key();
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (key == Qt::Key_X && mods == Qt::AltModifier) {
        fraImport->show();
        txtExcelFilePath->setFocus();
        return true;
    }
    if (key == Qt::Key_R && mods == Qt::ControlModifier) {
        openRegister();
        return true;
    }
    if (key == Qt::Key_F12) {
        fraSettings->open();
        if (txtAccountID->text().toLongLong() != 0) viewPartyLedger();
        return true;
    }
    if (key == Qt::Key_F9) {
        switchSimpleKind();
        return true;
    }
    if (key == Qt::Key_F3) {
        if (target == cboAccountName1) openAccountMaster(QStringLiteral("QUICKENTRYCASH"), true);
        else if (target == txtAccountName) openAccountMaster(QStringLiteral("QUICKENTRYACCOUNT"), false);
        else if (target == cboBrokerName) openAccountMaster(QStringLiteral("QUICKENTRYBROKER"), false);
        else if (within(target, cboShortNarration)) openNarrationMaster();
        else return false;
        return true;
    }
    const QString typed = e->text();
    const bool printable = !typed.isEmpty() && typed.at(0).isPrint() && !(mods & (Qt::ControlModifier | Qt::AltModifier));
    if ((target == txtAmount || target == txtDiscountAmount) && printable)
        return !amountKeyAccepted(static_cast<QLineEdit*>(target), e);
    if (within(target, cboBankName)) {
        if (key == Qt::Key_Up || key == Qt::Key_Down) return true;
        if (key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Backspace) bankNameCompleted_ = false;
    }
    if (target == txtDate && (key == Qt::Key_PageDown || key == Qt::Key_PageUp)) {
        step(static_cast<int>(key == Qt::Key_PageDown ? QuickStep::Next : QuickStep::Prev));
        return true;
    }
    if (within(target, Lv1) && key == Qt::Key_Delete) {
        const int row = Lv1->Row();
        if (row < 0 || row >= Lv1->Rows()) return true;
        if (!askYesNo(QStringLiteral("Confirm Delete"), QStringLiteral("Are you sure to delete this entry\rEntry No.: ") + Lv1->CellText(row, 1)
                                                            + QStringLiteral("\rName : ") + Lv1->CellText(row, 2),
                      QMessageBox::NoIcon))
            return true;
        // Only the Delete button's delete of the open entry leaves an activity row.
        if (!runGuarded(this, [&] { deleteQuickEntry(CompanyDb, listedEntry(Lv1->CellText(row, 0).toLongLong()), false); }))
            return true;
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Entry has been deleted sucessfully"));
        Lv1Load();
        return true;
    }
    if (target == txtAccountName && key == Qt::Key_Down && fraAccount->isVisible()) {
        if (LvAccount->Rows() > 0 && LvAccount->Row() < 0) LvAccount->setRow(0);
        LvAccount->setFocus();
        return true;
    }
    if (within(target, LvAccount) && (key == Qt::Key_Backspace || (key == Qt::Key_Up && LvAccount->Rows() > 0 && LvAccount->Row() <= 0))) {
        txtAccountName->setFocus();
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    if (target == cboAccountName1) {
        GETAccount1ID();
        Lv1Load();
        layOutDayList(txtUnderGroupID1->text().toLongLong() == 11);
        txtVchNo->setFocus();
    } else if (target == txtVchNo) {
        bool free = true;
        if (!updateMode()) runGuarded(this, [&] { free = quickNumberFree(CompanyDb, kind(), txtVchNo->text()); });
        if (!free) {
            showMessageBox(QMessageBox::Critical, QString(), QStringLiteral("Reciept No. Already Exits"));
            txtVchNo->setFocus();
            return true;
        }
        txtAccountName->setFocus();
    } else if (target == txtAccountName) {
        // No party of that name: the list of names that begin so stays open and the focus here.
        leaveField(txtAccountName);
        if (partyTaken_) (fraCheque->isVisible() ? txtChequeNo : txtAmount)->setFocus();
    } else if (within(target, LvAccount)) {
        takeListedParty();
    } else if (target == txtChequeNo) {
        txtChequeDt->setFocus();
    } else if (target == txtChequeDt) {
        cboBankName->setFocus();
    } else if (within(target, cboBankName)) {
        txtAmount->setFocus();  // leaving the bank name closes the cheque's details
    } else if (target == txtAmount) {
        if (!readsAsNumber(txtAmount->text())) return true;  // the total must read as a number before the focus moves on
        if (negativeCashWarning_ == 1 && Val(txtAvailable->text()) < 0)
            showMessageBox(QMessageBox::Information, QStringLiteral("Negative Cash Balance"),
                           QStringLiteral("Cash is going negative\r\rYou can disable this warning from options"));
        leaveField(txtAmount);
        (fraRef->isVisible() ? static_cast<QWidget*>(LvRef) : txtDiscountAmount)->setFocus();
    } else if (within(target, LvRef)) {
        const int row = LvRef->Row();
        if (row < 0 || row >= LvRef->Rows()) return true;
        txtIndex->setText(QString::number(row + 1));
        // Over the row's "Adj. Amt." cell.
        QRect cell;
        LvRef->ColumnExtent(LvRef->ColDisplayPos(6), cell);
        cell.setTop(LvRef->RowTop(row));
        cell.setHeight(static_cast<int>(LvRef->RowHeight(row)));
        txtAdjAmt->setGeometry(QRect(LvRef->viewport()->mapTo(fraRef, cell.topLeft()), cell.size()));
        txtAdjAmt->raise();
        txtAdjAmt->setText(LvRef->CellText(row, 6));
        txtAdjAmt->show();
        txtAdjAmt->setFocus();
        txtAdjAmt->selectAll();
    } else if (target == txtAdjAmt) {
        storeAdjustment();
    } else if (target == txtDiscountAmount) {
        if (fraBroker->isVisible()) cboBrokerName->setFocus();
        else cboShortNarration->setFocus();
    } else if (target == cboBrokerName) {
        fraBroker->hide();
        cboShortNarration->setFocus();
    } else if (within(target, cboShortNarration)) {
        if (cmdSave->isVisible()) cmdSave->setFocus();
    } else if (target == cmdSave) {
        cmdSave_Click();
    } else if (target == txtNoOfRecords) {
        cmdImportData_Click();
    } else {
        return false;
    }
    return true;
}

bool frmQuickPayment::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Show && popupAnchors_.contains(static_cast<QWidget*>(watched))) placePopup(static_cast<QWidget*>(watched));
    // Entering the receipt number box of a new entry proposes the following number.
    if (watched == txtVchNo && type == QEvent::FocusIn && !updateMode()) {
        runGuarded(this, [this] { number_.propose(txtVchNo, proposedQuickNumber(CompanyDb, kind(), dtpDate->date())); });
        txtVchNo->selectAll();
    }
    // The total cannot be left by Tab or the mouse while it holds what is not a number; an empty one
    // can (the save refuses an entry without its amount).
    if (watched == txtAmount && type == QEvent::FocusOut && !txtAmount->text().trimmed().isEmpty() && !readsAsNumber(txtAmount->text())) {
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        if (why == Qt::TabFocusReason || why == Qt::BacktabFocusReason || why == Qt::MouseFocusReason)
            QTimer::singleShot(0, txtAmount, [box = txtAmount] { box->setFocus(); });
    }
    // Leaving "Payment Mode" takes the account named there and shows its balance; its list dropping
    // or open is no leaving.
    if (watched == cboAccountName1 && leavesField(cboAccountName1, event)) {
        GETAccount1ID();
        GetPartyBalance1();
    }
    // Entering the party's name opens the party list with the whole name selected.
    if (watched == txtAccountName && type == QEvent::FocusIn) {
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason) {
            fraAccount->show();
            txtAccountName->selectAll();
            // A click places the cursor after the focus arrives: select once it has.
            if (why == Qt::MouseFocusReason)
                QTimer::singleShot(0, txtAccountName, [box = txtAccountName, was = txtAccountName->text()] {
                    if (box->hasFocus() && box->text() == was) box->selectAll();
                });
        }
    }
    if (watched == txtVchNo && type == QEvent::FocusOut && !txtVchNo->property("left").toBool()) {
        txtVchNo->setProperty("left", true);
        txtVchNo->style()->unpolish(txtVchNo);
        txtVchNo->style()->polish(txtVchNo);
    }
    if (watched == cboBankName && type == QEvent::FocusIn && !updateMode()) LoadAllBankName();
    if (watched == cboShortNarration && type == QEvent::FocusIn && cboShortNarration->currentText().isEmpty()) LoadAllRemarks();
    if (watched == lblClose1 && type == QEvent::MouseButtonPress) fraImport->hide();
    return QWidget::eventFilter(watched, event);
}

bool frmQuickPayment::readsAsNumber(const QString& text) {
    // Digits of every script are digits, as the amount reading takes them.
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d[\\d,]*)?(\\.\\d*)?\\s*$"),
                                           QRegularExpression::UseUnicodePropertiesOption);
    return number.match(text).hasMatch() && std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

bool frmQuickPayment::amountKeyAccepted(QLineEdit* box, QKeyEvent* e) const {
    // The box's text as it would read with the key typed.
    QString after = box->text();
    int at = box->cursorPosition();
    if (box->hasSelectedText()) {
        at = box->selectionStart();
        after.remove(at, box->selectedText().size());
    }
    after.insert(at, e->text());
    return readsAsNumber(after);
}

// A refill keeps the mode shown by its key, under its name now; one gone leaves nothing chosen.
void frmQuickPayment::LoadCashBankAccount() {
    fillList(cboAccountName1,
             keyedRows(accountRows(CompanyDb, restrictCashBank_ ? QStringLiteral("SELECT AccountID, COALESCE(AccountName, '') AS AccountName"
                                                                                 " FROM Account WHERE AccountsGroupID IN (11,12,28)"
                                                                                 " ORDER BY AccountName, AccountID")
                                                                : QStringLiteral("SELECT AccountID, COALESCE(AccountName, '') AS AccountName"
                                                                                 " FROM Account ORDER BY AccountName, AccountID"))),
             cboAccountName1->count() ? ListStart::None : ListStart::First);
}

void frmQuickPayment::LoadAllBroker() {
    fillList(cboBrokerName, QStringList{NoAgent} + column(CompanyDb, QStringLiteral("SELECT AccountName FROM Account WHERE AccountsGroupID IN (50)"
                                                                                     " ORDER BY AccountName")));
}

void frmQuickPayment::LoadAllBankName() {
    // The banks named before are offered; the text stays as typed.
    runGuarded(this, [this] {
        fillList(cboBankName, column(CompanyDb, QStringLiteral("SELECT BankName FROM Voucher WHERE BankName <> ''"
                                                               " ORDER BY BankName")),
                 ListStart::None);
    });
}

void frmQuickPayment::LoadAllRemarks() {
    try {
        fillList(cboShortNarration, narrationsFor(CompanyDb, isQuickPaymentSide(kind()) ? QStringLiteral("Payment") : QStringLiteral("Receipt")),
                 ListStart::None);
    } catch (const std::exception&) {
        // An unreadable list leaves the remarks to be typed.
        logCaught(QStringLiteral("quick entry: the earlier remarks"));
    }
}

void frmQuickPayment::completeBankName(const QString& typed) {
    if (bankNameCompleted_ || typed.isEmpty()) return;
    for (int i = 0; i < cboBankName->count(); ++i) {
        const QString item = cboBankName->itemText(i);
        const int covered = static_cast<int>(nameBeginning(item, typed));
        if (covered < 0) continue;
        bankNameCompleted_ = true;
        QLineEdit* box = cboBankName->lineEdit();
        box->setText(item);
        box->setSelection(covered, static_cast<int>(item.size()) - covered);
        return;
    }
}

void frmQuickPayment::showPartyDetails() {
    const int row = LvAccount->Row();
    const bool any = row >= 0 && row < LvAccount->Rows();
    // lblAddress(i) shows the list's hidden column i + 6, but for the last three of the details row.
    const int columnOf[] = {6, 7, 8, 9, 12, 13, 11, 10};
    for (int i = 0; i < 8; ++i) lblAddress[static_cast<size_t>(i)]->setText(any ? LvAccount->CellText(row, columnOf[i]) : QString());
}

void frmQuickPayment::openAccountMaster(const QString& tag, bool cashGroup) {
    auto* master = masterForNew<frmAccounts>([cashGroup](frmAccounts* m) {
        if (cashGroup)
            if (auto* group = m->findChild<QComboBox*>(QStringLiteral("cboAccountsGroupName"))) group->setCurrentText(QStringLiteral("Cash-in-hand"));
    });
    if (master) master->setEntryFocus(tag);
}

void frmQuickPayment::openNarrationMaster() {
    if (auto* narrations = masterForNew<frmStdNarration>()) narrations->setEntryFocus(QStringLiteral("PAYMENT"));
}

void frmQuickPayment::openRegister() {
    // The register takes its kind from the header it is given.
    QWidget* reg = Screens::show(QStringLiteral("frmQuickPaymentRegister"));
    if (!reg) return;
    if (QObject* header = reg->findChild<QObject*>(QStringLiteral("lblHeader")))
        header->setProperty("text", lblHeader->text() + QStringLiteral(" REGISTER"));
}

void frmQuickPayment::viewPartyLedger() {
    // The party's ledger from the start of the year up to the screen's date.
    QWidget* book = Screens::show(QStringLiteral("frmLogBook"));
    if (!book) return;
    book->setProperty("AccountID", txtAccountID->text().toLongLong());
    book->setProperty("FromDate", dtpDate->minimumDate());
    book->setProperty("ToDate", dtpDate->date());
    if (book->metaObject()->indexOfMethod("loadFromDrillDown()") >= 0)
        runGuarded(this, [book] { QMetaObject::invokeMethod(book, "loadFromDrillDown"); });
}

void frmQuickPayment::switchSimpleKind() {
    // The second-book twins are offered only where the setting allows them.
    if (Settings::get(QStringLiteral("Accounts/QuickEntrySimpleKinds"), QString()).toString() != QLatin1String("Y")) return;
    static const QHash<QString, QString> twin{{QuickPaymentKind, SimplePaymentKind}, {SimplePaymentKind, QuickPaymentKind},
                                              {QuickReceiptKind, SimpleReceiptKind}, {SimpleReceiptKind, QuickReceiptKind}};
    if (!twin.contains(kind())) return;
    txtTranType->setText(twin.value(kind()));
    setWindowTitle(lblHeader->text());
    Lv1Load();
}

void frmQuickPayment::Lv1Load() {
    runGuarded(this, [this] {
        // The mode shown by its key (an older file's twin is its own); a name shown without one by the names rule.
        const qint64 cashId = listPick(cboAccountName1).id;
        dayRows_ = cashId > 0 ? quickDayList(CompanyDb, kind(), dtpDate->date(), cashId)
                              : quickDayList(CompanyDb, kind(), dtpDate->date(), cboAccountName1->currentText());
        Lv1->setRedraw(false);
        Lv1->Clear();
        money::Total total, discount, cash;
        for (const QuickDayRow& d : dayRows_) {
            const QStringList cells{QString::number(d.voucherId), d.vchNo, d.partyName, d.chequeNo, d.chequeDate, d.bankName,
                                    money::text(d.total), money::text(d.discount), money::text(d.cash), d.remarks};
            Lv1->AddItem(cells.join(QLatin1Char('\t')));
            total += d.total;
            discount += d.discount;
            cash += d.cash;
        }
        Lv1->setRedraw(true);
        Lv1->Refresh();
        const bool none = dayRows_.empty();
        txtTotalAmount->setText(none ? QStringLiteral("0") : money::text(total.value()));
        txtTotalDiscountAmt->setText(none ? QStringLiteral("0") : money::text(discount.value()));
        txtTotalPaymentAmt->setText(none ? QStringLiteral("0") : money::text(cash.value()));
    }, ErrorBoxStyle{ErrorBoxStyle::Text::Standard, QMessageBox::Information, applicationTitle()});  // under the program's title
}

void frmQuickPayment::Clean() {
    held_ = {};
    // A number proposed for the entry left behind is none of the next one's.
    number_.forget();
    for (QLineEdit* t : {txtReceiptNo, txtVchNo, txtTagID, txtAmount, txtDiscountAmount, txtPaymentAmount, txtVoucherID, txtChequeDt, txtChequeNo})
        t->clear();
    cboShortNarration->setCurrentText(QString());
    cboBankName->setCurrentText(QString());
    Grid2->Clear();
    cmdAttach->setCaption(QStringLiteral("&Attach"));
    cmdSave->setCaption(QStringLiteral("&Save"));
    // The bills belong to the entry just finished: a new entry loads its own.
    bills_.clear();
    billTyped_.clear();
    billsSpread_ = false;
    showBills();
    txtDate->setFocus();
}

QuickEntryInput frmQuickPayment::input() const {
    QuickEntryInput in;
    in.kind = kind();
    in.date = dtpDate->date();
    in.vchNo = txtVchNo->text();
    in.takeNumber = number_.takenAtSave(txtVchNo, !updateMode());
    in.numberOnce = true;
    in.cashName = cboAccountName1->currentText();
    in.partyName = txtAccountName->text();
    in.cash = boxPick(CompanyDb, cboAccountName1, txtAccountID1, updateMode() ? held_.id : 0);
    in.party = heldPick(txtAccountID);
    in.amount = txtAmount->text();
    in.discount = txtDiscountAmount->text();
    in.remarks = cboShortNarration->currentText();
    in.chequeNo = txtChequeNo->text();
    in.chequeDate = txtChequeDt->text();
    in.bankName = cboBankName->currentText();
    // The agent is recorded where the agent frame is in use; an entry reopened for change keeps its own.
    in.recordAgent = showBroker_ || updateMode();
    in.agentName = cboBrokerName->currentText();
    in.bills = bills_;
    if (cmdAttach->text() != QLatin1String("&Attach"))
        for (int row = 0; row < Grid2->Rows(); ++row)
            in.attachments.push_back({row, Grid2->CellText(row, AttachTitle), Grid2->CellText(row, AttachPath)});
    return in;
}

void frmQuickPayment::activated() {
    // A changed template row counts from the following activation.
    if (CompanyDb.isOpen()) runGuarded(this, [this] { smsSwitch_ = quickSmsSwitch(CompanyDb); });
}

void frmQuickPayment::sendPartySms(const QuickParty& party, QString& reply) {
    if (!smsSwitch_ || !internetConnected()) return;
    // The template of this kind and mode. When that row is off nothing is sent: the template the
    // window took before may be another kind's ("received" texted to a party that was paid).
    QString text;
    runGuarded(this, [&] { text = quickSmsTemplate(CompanyDb, kind(), txtUnderGroupID1->text() == QLatin1String("11")); });
    if (text.isEmpty()) return;
    QuickSmsValues v;
    runGuarded(this, [&] { v.partyBalance = GetBalance(CompanyDb, QString::number(party.id), QStringLiteral("0")).value_or(0); });
    v.date = dtpDate->date();
    v.partyName = party.name;
    v.cashName = cboAccountName1->currentText();
    v.vchNo = txtVchNo->text();
    v.total = Val(txtAmount->text());
    v.discount = Val(txtDiscountAmount->text());
    v.cash = Val(txtPaymentAmount->text());
    v.remarks = cboShortNarration->currentText();
    // A cash entry keeps no cheque details, and its message tells none.
    if (isQuickBankGroup(txtUnderGroupID1->text().toLongLong())) {
        v.chequeNo = txtChequeNo->text();
        v.chequeDate = txtChequeDt->text();
        v.bankName = cboBankName->currentText();
    }
    v.companyName = Session.CurrentCompanyName;
    const SmsResult r = sendSmsFromScreen(this, party.mobile, fillQuickSms(text, v));
    if (r.ok) reply = r.message;
    else
        showMessageBox(QMessageBox::Warning, QString(),
                       (r.maybeSent ? QStringLiteral("The entry is saved, but the SMS gateway did not confirm the SMS:\r")
                                    : QStringLiteral("The entry is saved, but the SMS was not sent:\r")) +
                           r.message);
}

void frmQuickPayment::cmdSave_Click() {
    std::optional<HeldRow> update;
    if (updateMode()) update = held_;
    qint64 id = 0;
    QuickSaved saved;
    if (!runGuarded(this, [&] {
            try {
                id = saveQuickEntry(CompanyDb, input(), loggedInUser(), update, true, &saved);
            } catch (const AccountChangedElsewhere&) {
                // A mode or party another desk renamed or deleted since is refused; the lists are
                // read again, so the desk chooses again from them as they stand.
                LoadCashBankAccount();
                LvLoadAccount();
                throw;
            } catch (const Refused& r) {
                // A cheque date refused is shown in its frame, so the focus can go back to it.
                if (r.focus() == txtChequeDt->objectName()) fraCheque->show();
                throw;
            }
        }))
        return;
    txtVoucherID->setText(QString::number(id));
    held_ = saved.held;
    number_.showSaved(txtVchNo, saved.vchNo);
    // The accounts the entry was posted to, looked up by their names, stay taken on the screen.
    takeParty(saved.party);
    fraAccount->hide();
    txtAccountID1->setText(QString::number(saved.cashId));
    txtUnderGroupID1->setText(QString::number(saved.cashGroup));
    if (saved.cashGroup == 12 || saved.cashGroup == 28) fraCheque->hide();
    // The books are written; the message is news about them and never a reason to save again. It
    // goes to the party the entry was posted to, once: a correction sends nothing.
    QString reply;
    if (!update) sendPartySms(saved.party, reply);
    QString text = kind() + QStringLiteral(" Entry Saved");
    if (!reply.isEmpty()) text += QLatin1Char('\r') + reply;
    showMessageBox(QMessageBox::Information, QString(), text);
    Clean();
    if (focusDateAfterSave_) txtDate->setFocus();
    else txtVchNo->setFocus();
    Lv1Load();
}

HeldRow frmQuickPayment::heldOnScreen() const { return heldForBox(txtVoucherID->text().toLongLong(), held_); }

HeldRow frmQuickPayment::listedEntry(qint64 voucherId) const {
    for (const QuickDayRow& d : dayRows_)
        if (d.voucherId == voucherId) return d.held;
    return HeldRow(voucherId, QVariant());
}

void frmQuickPayment::cmdDelete_Click() {
    std::vector<HeldRow> ticked;
    for (int row = 0; row < Lv1->Rows(); ++row)
        if (Lv1->RowChecked(row)) ticked.push_back(listedEntry(Lv1->CellText(row, 0).toLongLong()));
    const std::optional<QString> word = inputBox(QStringLiteral("Enter Delete Password"), QString());
    if (!word || *word != quickEntryDeletePassword()) return;
    // A delete that fails shows its error and leaves the list as it was; any answer else refreshes it.
    if (ticked.empty()) {
        if (askYesNo(QStringLiteral("Confirm Delete"), QStringLiteral("Entries : ") + kind() + QStringLiteral("\rDate ")
                                                           + typedDate(dtpDate->date())
                                                           + QStringLiteral("\r\rAre you sure to Delete this entry?"),
                     QMessageBox::NoIcon)) {
            if (!runGuarded(this, [&] { deleteQuickEntry(CompanyDb, heldOnScreen()); })) return;
            showMessageBox(QMessageBox::Information, QString(), kind() + QStringLiteral(" Delete Sucessfully"));
            Clean();
        }
    } else if (askYesNo(QStringLiteral("Confirm Delete"), QStringLiteral("You have selected to delete ") + QString::number(ticked.size())
                                                             + QStringLiteral(" entries of ") + kind()
                                                             + QStringLiteral("\r\rAre you sure to Delete these entries?"))) {
        if (!runGuarded(this, [&] {
                Transaction t(CompanyDb);
                for (const HeldRow& entry : ticked) deleteQuickEntry(CompanyDb, entry, false);
                t.commit();
            }))
            return;
        showMessageBox(QMessageBox::Information, QString(), kind() + QStringLiteral(" Delete Sucessfully"));
    }
    Lv1Load();
}

void frmQuickPayment::cmdPrint_Click() {
    if (fraPrint->isVisible()) {
        fraPrint->hide();
        return;
    }
    GETAccount1ID();
    fraPrint->show();
    const bool cheque = kind() == QuickPaymentKind && txtUnderGroupID1->text() == QLatin1String("12");
    optCheque->setVisible(cheque);
    QStringList designs;
    if (cheque && chequeDesignFound_) {
        // A design list that cannot be read is told in a plain box; the panel and the staging go on.
        runGuarded(this, [&] {
            for (const DesignRow& d : designsOfKind(RegisterDb, QStringLiteral("Cheque"))) designs << d.name;
        }, errorBoxWithoutIcon());
    }
    fillList(cboPrint, designs);
    cboPrint->setVisible(cheque && chequeDesignFound_);
    (cheque ? optCheque : optVoucher)->setChecked(true);
    (cheque ? optCheque : optVoucher)->setFocus();
    std::vector<bool> ticked;
    for (int row = 0; row < Lv1->Rows(); ++row) ticked.push_back(Lv1->RowChecked(row));
    runGuarded(this, [&] {
        const QuickPrintStaged staged = stageQuickPrint(CompanyDb, RegisterDb, dayRows_, ticked, Session.LoginUserName);
        // The preview offers the last staged party's mobile; the screen shows that entry's balance.
        if (staged.partyMobile) partyMobile_ = *staged.partyMobile;
        if (staged.balanceCaption) lblBalance->setText(*staged.balanceCaption);
    });
}

QString frmQuickPayment::chosenReport(bool preview) const {
    // What the panel's choice is, not whether the panel is on screen: the preview hides it first.
    if (optCheque->isChecked()) {
        if (preview && cboPrint->isVisibleTo(fraPrint)) {
            // The design named in the list; a name that finds none keeps the file found before.
            try {
                for (const DesignRow& d : designsOfKind(RegisterDb, QStringLiteral("Cheque")))
                    if (d.name.compare(cboPrint->currentText(), Qt::CaseInsensitive) == 0) {
                        lblReportFileName->setText(designReportPath(d.path));
                        break;
                    }
            } catch (const std::exception&) {
                logCaught(QStringLiteral("quick entry: the cheque design '%1'").arg(cboPrint->currentText()));
            }
            if (!lblReportFileName->text().isEmpty()) return lblReportFileName->text();
        }
        return programFile(QuickChequeReport);
    }
    // The kind's own voucher layout in the home, else the home's Tran.rpt, else the one shipped.
    const QString voucher = quickVoucherReport(kind());
    return ownProgramFile(voucher).value_or(ownProgramFile(QStringLiteral("Tran.rpt")).value_or(programFile(voucher)));
}

void frmQuickPayment::cmdPreview_Click() {
    fraPrint->hide();
    try {
        previewReport(chosenReport(), 110);
        // The preview's WhatsApp offers the party's own number for this report.
        Screens::get<frmPrint1>()->txtMobile->setText(partyMobile_);
    } catch (const Error& e) {
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Info No.: %1\r%2").arg(e.number()).arg(e.description()));
    }
}

void frmQuickPayment::cmdPrint1_Click() {
    try {
        printReportNow(chosenReport(false));
    } catch (const Error& e) {
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Info No.: %1\r%2").arg(e.number()).arg(e.description()));
    }
}

void frmQuickPayment::step(int which) {
    std::optional<QuickStepTarget> to;
    if (!runGuarded(this, [&] { to = quickStepDate(CompanyDb, kind(), static_cast<QuickStep>(which), dtpDate->date()); })) return;
    if (!to) {
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("No Record Found"));
        return;
    }
    setPickerDate(dtpDate, to->date);
    showPick(cboAccountName1, {to->cashId, to->cashName});
    txtDate->setFocus();
    Lv1Load();
}

void frmQuickPayment::Lv1_DblClick() {
    const int row = Lv1->Row();
    if (row < 0 || row >= Lv1->Rows()) return;
    LoadQuickPaymentForEdit(Lv1->CellText(row, 0).toLongLong());
}

void frmQuickPayment::LoadQuickPaymentForEdit(qint64 voucherId) {
    std::optional<QuickEntryInput> in;
    // An entry that cannot be read, or dated outside the year the picker allows, ends the load: the
    // screen starts a new entry, with nothing of another to update or delete.
    const auto startAfresh = [this] {
        Clean();
        cmdDelete->setEnabled(false);
    };
    if (!runGuarded(this, [&] {
            in = loadQuickEntry(CompanyDb, voucherId);
            if (in) showSavedDate(dtpDate, in->date, txtDate);
        })) {
        startAfresh();
        return;
    }
    if (!in) {
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Voucher not found (ID %1)").arg(voucherId));
        return;
    }
    cmdSave->setCaption(QStringLiteral("&Update"));
    cmdDelete->setEnabled(true);
    txtVoucherID->setText(QString::number(voucherId));
    held_ = in->held;
    txtTranType->setText(in->kind);
    txtVchNo->setText(in->vchNo);
    txtDiscountAmount->setText(in->discount);
    txtAmount->setText(in->amount);
    holdPick(txtAccountID1, in->cash);
    showPick(cboAccountName1, {in->cash.id, in->cashName});
    holdPick(txtAccountID, in->party);
    txtAccountName->setText(in->partyName);
    GetAccountID();
    txtPaymentAmount->setText(in->cashAmount);
    cboShortNarration->setCurrentText(in->remarks);
    txtChequeNo->setText(in->chequeNo);
    txtChequeDt->setText(in->chequeDate);
    cboBankName->setCurrentText(in->bankName);
    cboBrokerName->setCurrentText(in->agentName.isEmpty() ? NoAgent : in->agentName);
    bills_ = in->bills;
    billTyped_.assign(bills_.size(), false);
    billsSpread_ = false;
    showBills();
    Grid2->Clear();
    for (const QuickAttachment& a : in->attachments) addAttachmentRow(a.title, a.path);
    cmdAttach->setCaption(in->attachments.empty() ? QStringLiteral("&Attach")
                                                  : QStringLiteral("Attach = ") + QString::number(in->attachments.size()));
    GETAccount1ID();
    txtDate->setFocus();
}

void frmQuickPayment::cmdImportData_Click() {
    if (txtNoOfRecords->text().trimmed().isEmpty()) {
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Enter No. of record"));
        txtNoOfRecords->setFocus();
        return;
    }
    // Every imported row is saved as a new entry: an entry open for change is left first, so that a
    // line the rows fill is never saved over it.
    if (updateMode()) {
        Clean();
        cmdDelete->setEnabled(false);
    }
    // Past the last row a workbook can have there is nothing to read: a larger count reads as that.
    const int n = static_cast<int>(std::clamp(std::nearbyint(Val(txtNoOfRecords->text())), 0.0, double(kMaxSheetRows)));
    QuickImportResult r;
    if (!runGuarded(this, [&] {
            const QString path = txtExcelFilePath->text();
            const QString entryKind = kind();
            const LoginUser user = loggedInUser();
            r = companyWork<QuickImportResult>(this, QStringLiteral("Importing..."),
                                               [path, entryKind, n, user](Database& company, const WorkProgress& progress) {
                                                   return importQuickEntries(company, path, entryKind, n, user, progress);
                                               });
        }))
        return;
    // The line was filled row by row: the last row saved leaves its date, account and party taken.
    if (r.last) {
        setPickerDate(dtpDate, r.last->date);
        cboAccountName1->setCurrentText(r.last->cashName);
        GETAccount1ID();
        txtAccountName->setText(r.last->partyName);
        GetAccountID();
    }
    if (r.failure) {
        // The import ended at that row; the rows before it stay saved, the frame stays open.
        runGuarded(this, [&] { std::rethrow_exception(r.failure); });
        return;
    }
    showMessageBox(QMessageBox::NoIcon, applicationTitle(), QString::number(r.saved) + QStringLiteral(" records sucessfully fetched"));
    Clean();
    fraImport->hide();
}

} // namespace vantrel
