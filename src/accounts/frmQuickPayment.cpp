#include "accounts/frmQuickPayment.h"

#include "accounts/AccountScreens.h"
#include "accounts/BalanceService.h"
#include "accounts/EntryDates.h"
#include "accounts/VoucherEntry.h"
#include "common/Dialogs.h"
#include "common/Globals.h"
#include "common/Session.h"
#include "messaging/SmsGateway.h"
#include "platform/Dates.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "ui/EditGrid.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "users/DatePickers.h"
#include "users/Rights.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace vantrel {

namespace {
template <class W>
W* named(W* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}
QComboBox* list(QWidget* parent, const char* name, bool editable) {
    auto* c = named(new QComboBox(parent), name);
    c->setEditable(editable);
    if (editable) c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}
QString plain(double v) { return QString::number(v, 'g', 15); }
QStringList column(Database& db, const QString& sql) {
    QStringList out;
    Recordset rs = db.query(sql);
    while (rs.next()) out << rs.value(0).toString();
    return out;
}
QString total3(double v) {
    // "##0.00#": two decimals, a third only when it is not zero.
    QString t = QString::number(roundHalfAway(v, 3), 'f', 3);
    if (t.endsWith(QLatin1Char('0'))) t.chop(1);
    return t;
}
bool inside(QObject* target, QWidget* w) {
    auto* t = qobject_cast<QWidget*>(target);
    return t && (t == w || w->isAncestorOf(t));
}
QString balanceCaption(double b, const char* lead, const char* tail) {
    return QLatin1String(lead) + QString::number(qAbs(money::round(b)), 'f', 2) + (b > 0 ? QStringLiteral(" Dr.") : QStringLiteral(" Cr."))
           + QLatin1String(tail);
}
} // namespace

frmQuickPayment::frmQuickPayment(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmQuickPayment"));
    setWindowTitle(QStringLiteral("QUICK RECEIPT"));

    lblHeader = headerLabel(this, QStringLiteral("QUICK RECEIPT"));
    txtTranType = named(new QLineEdit(QuickReceiptKind, this), "txtTranType");
    txtVoucherID = named(new QLineEdit(this), "txtVoucherID");
    txtAccountID1 = named(new QLineEdit(this), "txtAccountID1");
    txtUnderGroupID1 = named(new QLineEdit(this), "txtUnderGroupID1");
    txtAccountID = named(new QLineEdit(this), "txtAccountID");
    for (QLineEdit* h : {txtTranType, txtVoucherID, txtAccountID1, txtUnderGroupID1, txtAccountID}) h->hide();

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
    cboShortNarration = list(this, "cboShortNarration", true);

    fraAccount = named(new QGroupBox(QStringLiteral("(Press F12 : View Ledger) (F3:Add New) "), this), "fraAccount");
    LvAccount = named(new EditGrid(fraAccount), "LvAccount");
    LvAccount->AddColumn(QStringLiteral("Account Name"), 4000);
    LvAccount->AddColumn(QStringLiteral("Closing Bal."), 1800);
    LvAccount->setRedraw(true);
    LvAccount->setMinimumHeight(120);
    (new QVBoxLayout(fraAccount))->addWidget(LvAccount);
    fraAccount->hide();

    fraCheque = named(new QGroupBox(this), "fraCheque");
    txtChequeNo = named(new QLineEdit(fraCheque), "txtChequeNo");
    txtChequeDt = named(new QLineEdit(fraCheque), "txtChequeDt");
    cboBankName = list(fraCheque, "cboBankName", true);
    auto* fc = new QHBoxLayout(fraCheque);
    fc->addWidget(new QLabel(QStringLiteral("Cheque No."), fraCheque));
    fc->addWidget(txtChequeNo);
    fc->addWidget(new QLabel(QStringLiteral("Cheque Dt."), fraCheque));
    fc->addWidget(txtChequeDt);
    fc->addWidget(new QLabel(QStringLiteral("Bank Name"), fraCheque));
    fc->addWidget(cboBankName, 1);
    fraCheque->hide();

    fraBroker = named(new QGroupBox(this), "fraBroker");
    cboBrokerName = list(fraBroker, "cboBrokerName", false);
    auto* fbk = new QHBoxLayout(fraBroker);
    fbk->addWidget(new QLabel(QStringLiteral("Agent Name"), fraBroker));
    fbk->addWidget(cboBrokerName, 1);
    fraBroker->hide();

    auto* g = new QGridLayout;
    int r = 0;
    g->addWidget(new QLabel(QStringLiteral("Date"), this), r, 0);
    auto* dates = new QHBoxLayout;
    dates->addWidget(txtDate);
    dates->addWidget(dtpDate);
    dates->addWidget(lblDay);
    g->addLayout(dates, r++, 1);
    g->addWidget(new QLabel(QStringLiteral("Payment Mode"), this), r, 0);
    g->addWidget(cboAccountName1, r, 1);
    g->addWidget(lblBalance1, r++, 2);
    g->addWidget(new QLabel(QStringLiteral("Receipt No."), this), r, 0);
    g->addWidget(txtVchNo, r++, 1);
    g->addWidget(new QLabel(QStringLiteral("Account Name"), this), r, 0);
    g->addWidget(txtAccountName, r, 1);
    g->addWidget(lblBalance, r++, 2);
    g->addWidget(lblPartyName, r++, 1, 1, 2);
    g->addWidget(fraAccount, r++, 0, 1, 3);
    g->addWidget(fraCheque, r++, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Total Amount"), this), r, 0);
    g->addWidget(txtAmount, r++, 1);
    g->addWidget(new QLabel(QStringLiteral("Discount Amt."), this), r, 0);
    g->addWidget(txtDiscountAmount, r++, 1);
    g->addWidget(new QLabel(QStringLiteral("Cash Amount"), this), r, 0);
    g->addWidget(txtPaymentAmount, r++, 1);
    g->addWidget(fraBroker, r++, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Remarks"), this), r, 0);
    g->addWidget(cboShortNarration, r++, 1, 1, 2);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(2, 1);

    // Pending bills of a party settled bill by bill.
    fraRef = named(new QGroupBox(QStringLiteral("Adjust This Invoice Value"), this), "fraRef");
    LvRef = named(new EditGrid(fraRef), "LvRef");
    for (const auto& [head, twips] : std::initializer_list<std::pair<const char*, int>>{
             {"RefID", 0}, {"RefNo", 0}, {"Bill No.", 1300}, {"Date", 1300}, {"Entry", 1300},
             {"Ref. Amt.", 1300}, {"Adj. Amt.", 1300}, {"Bal. Amt.", 1300}}) {
        const int c = LvRef->AddColumn(QLatin1String(head), static_cast<float>(twips ? twips : 500));
        if (!twips) LvRef->setColVisible(c, false);
    }
    LvRef->setRedraw(true);
    LvRef->setMinimumHeight(110);
    txtAdjAmt = named(new QLineEdit(fraRef), "txtAdjAmt");
    txtAdjAmt->hide();
    lblRefBillAmt = named(new QLabel(QStringLiteral("0.00"), fraRef), "lblRefBillAmt");
    lblRefRectAmt = named(new QLabel(QStringLiteral("0.00"), fraRef), "lblRefRectAmt");
    lblRefBalAmt = named(new QLabel(QStringLiteral("0.00"), fraRef), "lblRefBalAmt");
    cmdContinue = named(newScreenButton(QStringLiteral("Continue"), fraRef), "cmdContinue");
    cmdCloseRef = named(newScreenButton(QStringLiteral("X"), fraRef), "cmdCloseRef");
    auto* fr = new QGridLayout(fraRef);
    fr->addWidget(LvRef, 0, 0, 1, 8);
    fr->addWidget(txtAdjAmt, 1, 0);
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
    fraRef->hide();

    cmdSave = named(newScreenButton(QStringLiteral("&Save"), this), "cmdSave");
    cmdDelete = named(newScreenButton(QStringLiteral("&Delete"), this), "cmdDelete");
    cmdPrint = named(newScreenButton(QStringLiteral("&Print"), this), "cmdPrint");
    cmdAttach = named(newScreenButton(QStringLiteral("&Attach"), this), "cmdAttach");
    cmdClose = named(newScreenButton(QStringLiteral("&Close"), this), "cmdClose");
    cmdFirst = named(newScreenButton(QStringLiteral("|<"), this), "cmdFirst");
    cmdPrev = named(newScreenButton(QStringLiteral("<"), this), "cmdPrev");
    cmdNext = named(newScreenButton(QStringLiteral(">"), this), "cmdNext");
    cmdLast = named(newScreenButton(QStringLiteral(">|"), this), "cmdLast");
    auto* buttons = new QHBoxLayout;
    for (FaceButton* b : {cmdSave, cmdDelete, cmdPrint, cmdAttach, cmdClose}) buttons->addWidget(b);
    buttons->addStretch(1);
    for (FaceButton* b : {cmdFirst, cmdPrev, cmdNext, cmdLast}) buttons->addWidget(b);

    fraPrint = named(new QGroupBox(QStringLiteral("Print Options"), this), "fraPrint");
    optVoucher = named(new QRadioButton(QStringLiteral("Print Vouchers"), fraPrint), "optVoucher");
    optCheque = named(new QRadioButton(QStringLiteral("Print Cheque"), fraPrint), "optCheque");
    cmdPrint1 = named(newScreenButton(QStringLiteral("&Print"), fraPrint), "cmdPrint1");
    cmdPreview = named(newScreenButton(QStringLiteral("Previe&w"), fraPrint), "cmdPreview");
    auto* fp = new QHBoxLayout(fraPrint);
    for (QWidget* w : std::initializer_list<QWidget*>{optVoucher, optCheque, cmdPrint1, cmdPreview}) fp->addWidget(w);
    fraPrint->hide();

    fraImport = named(new QGroupBox(QStringLiteral("Import Invoices From Excel Sheet"), this), "fraImport");
    txtExcelFilePath = named(new QLineEdit(fraImport), "txtExcelFilePath");
    cmdSelectExcelFile = named(newScreenButton(QStringLiteral("&Select File"), fraImport), "cmdSelectExcelFile");
    txtNoOfRecords = named(new QLineEdit(fraImport), "txtNoOfRecords");
    cmdImportData = named(newScreenButton(QStringLiteral("&Import Data"), fraImport), "cmdImportData");
    auto* fi = new QGridLayout(fraImport);
    fi->addWidget(new QLabel(QStringLiteral("Step 1. Select Excel File that contains purchase items data"), fraImport), 0, 0, 1, 2);
    fi->addWidget(txtExcelFilePath, 1, 0);
    fi->addWidget(cmdSelectExcelFile, 1, 1);
    fi->addWidget(new QLabel(QStringLiteral("Step 2. Enter Total No. of Entries to import   No. of Entries"), fraImport), 2, 0);
    fi->addWidget(txtNoOfRecords, 2, 1);
    fi->addWidget(new QLabel(QStringLiteral("Step 3. Click here to confirm "), fraImport), 3, 0);
    fi->addWidget(cmdImportData, 3, 1);
    fraImport->hide();

    fraAttachements = named(new QGroupBox(QStringLiteral("Attachments with this Voucher"), this), "fraAttachements");
    Grid2 = named(new EditGrid(fraAttachements), "Grid2");
    Grid2->AddColumn(QStringLiteral("Title"), 2500);
    Grid2->AddColumn(QStringLiteral("File Name & Path"), 5000);
    Grid2->setRedraw(true);
    auto* addFile = named(newScreenButton(QStringLiteral("Add"), fraAttachements), "cmdEdit(6)");
    auto* closeFiles = named(newScreenButton(QStringLiteral("OK"), fraAttachements), "cmdEdit(7)");
    auto* fa = new QGridLayout(fraAttachements);
    fa->addWidget(Grid2, 0, 0, 1, 2);
    fa->addWidget(addFile, 1, 0);
    fa->addWidget(closeFiles, 1, 1);
    fraAttachements->hide();

    Lv1 = named(new EditGrid(this), "Lv1");
    Lv1->setRowCheckBoxes(true);
    for (const char* h : {"VoucherID", "Rec. No.", "Account", "Ch No.", "Ch Dt.", "Bank", "Total Amt.", "Dis Amt.", "Cash Amt.", "Remarks"})
        Lv1->AddColumn(QLatin1String(h), 1300);
    Lv1->setRedraw(true);
    Lv1->setMinimumHeight(160);
    txtTotalAmount = named(new QLineEdit(QStringLiteral("0"), this), "txtTotalAmount");
    txtTotalDiscountAmt = named(new QLineEdit(QStringLiteral("0"), this), "txtTotalDiscountAmt");
    txtTotalPaymentAmt = named(new QLineEdit(QStringLiteral("0"), this), "txtTotalPaymentAmt");
    auto* totals = new QHBoxLayout;
    totals->addStretch(1);
    for (QLineEdit* t : {txtTotalAmount, txtTotalDiscountAmt, txtTotalPaymentAmt}) {
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus);
        totals->addWidget(t);
    }

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(lblHeader);
    outer->addLayout(g);
    outer->addWidget(fraRef);
    outer->addLayout(buttons);
    outer->addWidget(fraPrint);
    outer->addWidget(fraImport);
    outer->addWidget(fraAttachements);
    outer->addWidget(Lv1, 1);
    outer->addLayout(totals);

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
        const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("Select Only Excel File"), {},
                                                       QStringLiteral("Apps (*.xlsx);;All files (*)"));
        if (!f.isEmpty()) txtExcelFilePath->setText(f);
    });
    connect(cmdAttach, &FaceButton::clicked, this, [this] {
        if (!updateMode()) Grid2->Clear();
        fraAttachements->show();
    });
    connect(addFile, &FaceButton::clicked, this, [this] {
        const QString f = QFileDialog::getOpenFileName(this, QString(), {}, QStringLiteral("Apps (*.jpg);;All files (*)"));
        if (f.isEmpty()) return;
        Grid2->AddItem(QFileInfo(f).fileName() + QLatin1Char('\t') + f);
        Grid2->Refresh();
    });
    connect(closeFiles, &FaceButton::clicked, this, [this] {
        fraAttachements->hide();
        int files = 0;
        for (int row = 0; row < Grid2->Rows(); ++row)
            if (!Grid2->CellText(row, 1).isEmpty()) ++files;
        if (files > 0) cmdAttach->setCaption(QStringLiteral("Attach = ") + QString::number(files));
    });
    connect(Lv1, &EditGrid::DblClick, this, &frmQuickPayment::Lv1_DblClick);
    connect(txtAmount, &QLineEdit::textChanged, this, &frmQuickPayment::updateCash);
    connect(txtDiscountAmount, &QLineEdit::textChanged, this, &frmQuickPayment::updateCash);
    connect(txtAccountName, &QLineEdit::textEdited, this, &frmQuickPayment::LvLoadAccount);
    connect(txtTranType, &QLineEdit::textChanged, this, &frmQuickPayment::kindChanged);
    connect(dtpDate, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        txtDate->setText(typedDate(d));
        lblDay->setText(QStringLiteral("(") + QLocale::c().toString(d, QStringLiteral("ddd")) + QStringLiteral(")"));
    });
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) { return onKey(target, e); });
    keys->setEscape([this] {
        if (fraPrint->isVisible()) fraPrint->hide();
        else if (fraAccount->isVisible()) fraAccount->hide();
        else close();
    });
    txtVchNo->installEventFilter(this);

    resize(820, 680);
    runMasterAction(this, [this] {
        cboAccountName1->addItems(column(CompanyDb, QStringLiteral("SELECT AccountName FROM Account WHERE AccountsGroupID IN (11,12,28)"
                                                                   " ORDER BY AccountName")));
        cboBrokerName->addItem(NoAgent);
        cboBrokerName->addItems(column(CompanyDb, QStringLiteral("SELECT AccountName FROM Account WHERE AccountsGroupID IN (50)"
                                                                 " ORDER BY AccountName")));
        Recordset o = CompanyDb.query(QStringLiteral("SELECT OT78, OT33 FROM Options LIMIT 1"));
        if (o.next()) {
            showBroker_ = o.text(QStringLiteral("OT78")) == QLatin1String("Y");
            focusDateAfterSave_ = o.text(QStringLiteral("OT33")) == QLatin1String("Y");
        }
        datepickaa(CompanyDb, {dtpDate});
        if (const auto d = defaultEntryDate(CompanyDb, quickEntryKinds())) setPickerDate(dtpDate, *d);
        GetUserPositionAdd(CompanyDb, RightArea::AccountVouchers, Session.LoginUserPosition, {cmdSave, nullptr, nullptr});
    });
    txtDate->setText(typedDate(dtpDate->date()));
    lblDay->setText(QStringLiteral("(") + QLocale::c().toString(dtpDate->date(), QStringLiteral("ddd")) + QStringLiteral(")"));
    cmdDelete->setEnabled(false);
    kindChanged();
    LvLoadAccount();
    takeCashAccount();
}

bool frmQuickPayment::updateMode() const { return cmdSave->text() == QLatin1String("&Update"); }
QString frmQuickPayment::kind() const { return txtTranType->text(); }

void frmQuickPayment::kindChanged() {
    lblHeader->setText(kind().toUpper());
    try {
        cboShortNarration->clear();
        cboShortNarration->addItems(voucherNarrations(CompanyDb, isQuickPaymentSide(kind()) ? QStringLiteral("Payment")
                                                                                           : QStringLiteral("Receipt")));
        cboShortNarration->setCurrentText(QString());
    } catch (const std::exception&) {
        // An unreadable list leaves the remarks to be typed.
    }
}

void frmQuickPayment::updateCash() { txtPaymentAmount->setText(plain(Val(txtAmount->text()) - Val(txtDiscountAmount->text()))); }

void frmQuickPayment::takeCashAccount() {
    runMasterAction(this, [this] {
        Recordset rs = CompanyDb.query(QStringLiteral("SELECT AccountID, COALESCE(AccountsGroupID, 0) AS G FROM Account"
                                                      " WHERE AccountName = ? COLLATE NOCASE ORDER BY AccountID LIMIT 1"),
                                       {cboAccountName1->currentText()});
        if (!rs.next()) return;
        txtAccountID1->setText(rs.text(QStringLiteral("AccountID")));
        txtUnderGroupID1->setText(rs.text(QStringLiteral("G")));
        const double bal = GetBalanceAsOf(CompanyDb, txtAccountID1->text(), quickBookFlag(kind()) ? QStringLiteral("2") : QStringLiteral("1"),
                                          dtpDate->date())
                               .value_or(0);
        lblBalance1->setText(balanceCaption(bal, "(Bal = ", ")"));
        const bool cash = txtUnderGroupID1->text() == QLatin1String("11");
        for (int c = 3; c <= 5; ++c) Lv1->setColVisible(c, !cash);
        if (quickSmsSwitch(CompanyDb)) {
            const QString t = quickSmsTemplate(CompanyDb, kind(), cash);
            if (!t.isEmpty()) smsTemplate_ = t;
        }
    });
}

void frmQuickPayment::LvLoadAccount() {
    runMasterAction(this, [this] {
        LvAccount->setRedraw(false);
        LvAccount->Clear();
        Recordset rs = CompanyDb.query(QStringLiteral("SELECT AccountName, COALESCE(Amount1, 0) AS B FROM Account WHERE AccountName LIKE ?"
                                                      " ESCAPE '\\' AND AccountID <> ? ORDER BY AccountName"),
                                       {QString(txtAccountName->text()).replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
                                                .replace(QLatin1Char('%'), QStringLiteral("\\%"))
                                                .replace(QLatin1Char('_'), QStringLiteral("\\_"))
                                            + QLatin1Char('%'),
                                        txtAccountID1->text().toLongLong()});
        while (rs.next())
            LvAccount->AddItem(rs.text(QStringLiteral("AccountName")) + QLatin1Char('\t')
                               + balanceCaption(rs.number(QStringLiteral("B")), "", ""));
        LvAccount->setRedraw(true);
        LvAccount->Refresh();
    });
    if (txtAccountName->hasFocus()) fraAccount->show();
}

bool frmQuickPayment::GetAccountID() {
    QuickParty p;
    try {
        p = quickParty(CompanyDb, txtAccountName->text());
    } catch (const std::exception&) {
        return false;  // nothing found: the party taken before stays
    }
    party_ = p;
    txtAccountID->setText(QString::number(p.id));
    txtAccountName->setText(p.name);
    lblPartyName->setText(QStringLiteral("Party Name : ") + p.name);
    fraAccount->hide();
    runMasterAction(this, [this] {
        const qint64 except = txtVoucherID->text().toLongLong();
        const QString book = quickBookFlag(kind()) ? QStringLiteral("ON5 = 1") : QStringLiteral("(ON5 = 0 OR ON5 IS NULL)");
        const double b = CompanyDb.scalar(QStringLiteral("SELECT COALESCE((SELECT OpBal1 FROM Account WHERE AccountID = ?), 0)"
                                                         " + (SELECT TOTAL(Amount1) FROM Ledger WHERE %1 AND AccountID = ?"
                                                         " AND EntryDate <= ? AND VoucherID <> ?)").arg(book),
                                          {party_.id, party_.id, isoDate(dtpDate->date()), except}).toDouble();
        lblBalance->setText(balanceCaption(b, "(Bal. = ", ")"));
    });
    if (showBroker_) fraBroker->show();
    return true;
}

void frmQuickPayment::takeListedParty() {
    const int row = LvAccount->Row();
    if (row < 0 || row >= LvAccount->Rows()) return;
    txtAccountName->setText(LvAccount->CellText(row, 0));
    if (!GetAccountID()) return;
    const qint64 group = txtUnderGroupID1->text().toLongLong();
    if (group == 12 || group == 28) {
        fraCheque->show();
        txtChequeNo->setFocus();
    } else {
        txtAmount->setFocus();
    }
}

void frmQuickPayment::LvLoadRef() {
    runMasterAction(this, [this] {
        bills_ = pendingBills(CompanyDb, party_.id);
        spreadOverBills(bills_, Val(txtAmount->text()));
    });
    showBills();
    if (bills_.empty()) {
        fraRef->hide();
        txtDiscountAmount->setFocus();
    } else {
        LvRef->setRow(0);
        LvRef->setFocus();
    }
}

void frmQuickPayment::showBills() {
    LvRef->setRedraw(false);
    LvRef->Clear();
    for (const QuickBill& b : bills_) {
        const QStringList cells{QString::number(b.refId), b.refNo, b.billNo, typedDate(b.billDate), b.billKind,
                                QString::number(b.pending, 'f', 2), b.adjusted == 0 ? QString() : plain(b.adjusted),
                                plain(money::round(b.pending - b.adjusted))};
        LvRef->AddItem(cells.join(QLatin1Char('\t')));
    }
    LvRef->setRedraw(true);
    LvRef->Refresh();
    GridTotAmt();
}

void frmQuickPayment::GridTotAmt() {
    money::Sum bill, adjusted, balance;
    for (const QuickBill& b : bills_) {
        bill += b.pending;
        adjusted += b.adjusted;
        balance += b.pending - b.adjusted;
    }
    lblRefBillAmt->setText(QString::number(bill.value(), 'f', 2));
    lblRefRectAmt->setText(QString::number(adjusted.value(), 'f', 2));
    lblRefBalAmt->setText(QString::number(balance.value(), 'f', 2));
}

void frmQuickPayment::storeAdjustment() {
    const int row = LvRef->Row();
    if (row < 0 || row >= static_cast<int>(bills_.size())) return;
    bills_[static_cast<size_t>(row)].adjusted = Val(txtAdjAmt->text());
    txtAdjAmt->hide();
    showBills();
    if (row + 1 < static_cast<int>(bills_.size())) {
        LvRef->setRow(row + 1);
        LvRef->setFocus();
    } else {
        cmdContinue->setFocus();
    }
}

void frmQuickPayment::cmdContinue_Click() {
    money::Sum adjusted;
    for (const QuickBill& b : bills_) adjusted += b.adjusted;
    if (!money::same(adjusted.value(), Val(txtAmount->text()))) {
        showMessageBox(QMessageBox::Information, QStringLiteral("Against This Bill"),
                       QStringLiteral("Amount cab be adjusted upto ") + plain(Val(txtAmount->text())) + QStringLiteral(" Only"));
        return;
    }
    fraRef->hide();
    txtDiscountAmount->setFocus();
}

bool frmQuickPayment::onKey(QObject* target, QKeyEvent* e) {
    const int key = e->key();
    if (key == Qt::Key_X && e->modifiers() == Qt::AltModifier) {
        fraImport->show();
        txtExcelFilePath->setFocus();
        return true;
    }
    if (target == txtDate && (key == Qt::Key_PageDown || key == Qt::Key_PageUp)) {
        step(static_cast<int>(key == Qt::Key_PageDown ? QuickStep::Next : QuickStep::Prev));
        return true;
    }
    if (inside(target, Lv1) && key == Qt::Key_Delete) {
        const int row = Lv1->Row();
        if (row < 0 || row >= Lv1->Rows()) return true;
        if (!askYesNo(QStringLiteral("Confirm Delete"), QStringLiteral("Are you sure to delete this entry\rEntry No.: ") + Lv1->CellText(row, 1)
                                                            + QStringLiteral("\rName : ") + Lv1->CellText(row, 2)))
            return true;
        if (!runMasterAction(this, [&] { deleteQuickEntry(CompanyDb, Lv1->CellText(row, 0).toLongLong(), loggedInUser()); })) return true;
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Entry has been deleted sucessfully"));
        Lv1Load();
        return true;
    }
    if (target == txtAccountName && key == Qt::Key_Down && fraAccount->isVisible()) {
        if (LvAccount->Rows() > 0 && LvAccount->Row() < 0) LvAccount->setRow(0);
        LvAccount->setFocus();
        return true;
    }
    if (inside(target, LvAccount) && (key == Qt::Key_Backspace || (key == Qt::Key_Up && LvAccount->Row() <= 0))) {
        txtAccountName->setFocus();
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    if (target == txtDate) {
        if (!acceptTypedDate(dtpDate, txtDate)) {
            showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Date not valid!!!"));
            txtDate->setFocus();
            return true;
        }
        cboAccountName1->setFocus();
        Lv1Load();
    } else if (target == cboAccountName1) {
        takeCashAccount();
        Lv1Load();
        txtVchNo->setFocus();
    } else if (target == txtVchNo) {
        bool free = true;
        if (!updateMode()) runMasterAction(this, [&] { free = quickNumberFree(CompanyDb, kind(), txtVchNo->text()); });
        if (!free) {
            showMessageBox(QMessageBox::Critical, QString(), QStringLiteral("Reciept No. Already Exits"));
            txtVchNo->setFocus();
            return true;
        }
        txtAccountName->setFocus();
    } else if (target == txtAccountName) {
        if (!GetAccountID()) return true;
        if (txtUnderGroupID1->text() == QLatin1String("12")) {
            fraCheque->show();
            txtChequeNo->setFocus();
        } else {
            txtAmount->setFocus();
        }
    } else if (inside(target, LvAccount)) {
        takeListedParty();
    } else if (target == txtChequeNo) {
        txtChequeDt->setFocus();
    } else if (target == txtChequeDt) {
        cboBankName->setFocus();
    } else if (inside(target, cboBankName)) {
        fraCheque->hide();
        txtAmount->setFocus();
    } else if (target == txtAmount) {
        bool number = false;
        txtAmount->text().trimmed().toDouble(&number);
        if (!number) return true;  // the total must read as a number before the focus moves on
        const bool quickKind = kind() == QuickPaymentKind || kind() == QuickReceiptKind;
        if (party_.billByBill && quickKind && !updateMode()) {
            fraRef->show();
            LvLoadRef();
        } else if (party_.billByBill && quickKind && !bills_.empty()) {
            fraRef->show();
            LvRef->setFocus();
        } else {
            txtDiscountAmount->setFocus();
        }
    } else if (inside(target, LvRef)) {
        const int row = LvRef->Row();
        if (row < 0 || row >= LvRef->Rows()) return true;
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
    } else if (inside(target, cboShortNarration)) {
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
    // Entering the receipt number box of a new entry proposes the following number.
    if (watched == txtVchNo && event->type() == QEvent::FocusIn && !updateMode()) {
        runMasterAction(this, [this] { txtVchNo->setText(proposedQuickNumber(CompanyDb, kind(), dtpDate->date())); });
        txtVchNo->selectAll();
    }
    return QWidget::eventFilter(watched, event);
}

void frmQuickPayment::Lv1Load() {
    runMasterAction(this, [this] {
        dayRows_ = quickDayList(CompanyDb, kind(), dtpDate->date(), cboAccountName1->currentText());
        Lv1->setRedraw(false);
        Lv1->Clear();
        money::Sum total, discount, cash;
        for (const QuickDayRow& d : dayRows_) {
            const QStringList cells{QString::number(d.voucherId), d.vchNo, d.partyName, d.chequeNo, d.chequeDate, d.bankName,
                                    QString::number(d.total, 'f', 2), QString::number(d.discount, 'f', 2),
                                    QString::number(d.cash, 'f', 2), d.remarks};
            Lv1->AddItem(cells.join(QLatin1Char('\t')));
            total += d.total;
            discount += d.discount;
            cash += d.cash;
        }
        Lv1->setRedraw(true);
        Lv1->Refresh();
        const bool none = dayRows_.empty();
        txtTotalAmount->setText(none ? QStringLiteral("0") : total3(total.value()));
        txtTotalDiscountAmt->setText(none ? QStringLiteral("0") : total3(discount.value()));
        txtTotalPaymentAmt->setText(none ? QStringLiteral("0") : total3(cash.value()));
    });
}

void frmQuickPayment::Clean() {
    for (QLineEdit* t : {txtVchNo, txtAmount, txtDiscountAmount, txtPaymentAmount, txtVoucherID, txtChequeDt, txtChequeNo}) t->clear();
    cboShortNarration->setCurrentText(QString());
    cboBankName->setCurrentText(QString());
    Grid2->Clear();
    cmdAttach->setCaption(QStringLiteral("&Attach"));
    cmdSave->setCaption(QStringLiteral("&Save"));
    // The bills belong to the entry just finished: a new entry loads its own.
    bills_.clear();
    showBills();
    txtDate->setFocus();
}

QuickEntryInput frmQuickPayment::input() const {
    QuickEntryInput in;
    in.kind = kind();
    in.date = dtpDate->date();
    in.vchNo = txtVchNo->text();
    in.cashName = cboAccountName1->currentText();
    in.partyName = txtAccountName->text();
    in.amount = txtAmount->text();
    in.discount = txtDiscountAmount->text();
    in.remarks = cboShortNarration->currentText();
    in.chequeNo = txtChequeNo->text();
    in.chequeDate = txtChequeDt->text();
    in.bankName = cboBankName->currentText();
    in.recordAgent = showBroker_ || !cboBrokerName->isHidden();
    in.agentName = cboBrokerName->currentText();
    in.bills = bills_;
    if (cmdAttach->text() != QLatin1String("&Attach"))
        for (int row = 0; row < Grid2->Rows(); ++row) in.attachments.push_back({row, Grid2->CellText(row, 0), Grid2->CellText(row, 1)});
    return in;
}

void frmQuickPayment::sendPartySms(QString& reply) {
    bool on = false;
    runMasterAction(this, [&] { on = quickSmsSwitch(CompanyDb); });
    if (!on) return;
    QuickSmsValues v;
    runMasterAction(this, [&] {
        const QString t = quickSmsTemplate(CompanyDb, kind(), txtUnderGroupID1->text() == QLatin1String("11"));
        if (!t.isEmpty()) smsTemplate_ = t;
        v.partyBalance = GetBalance(CompanyDb, QString::number(party_.id), QStringLiteral("0")).value_or(0);
    });
    v.date = dtpDate->date();
    v.partyName = txtAccountName->text();
    v.cashName = cboAccountName1->currentText();
    v.vchNo = txtVchNo->text();
    v.total = Val(txtAmount->text());
    v.discount = Val(txtDiscountAmount->text());
    v.cash = Val(txtPaymentAmount->text());
    v.remarks = cboShortNarration->currentText();
    v.chequeNo = txtChequeNo->text();
    v.chequeDate = txtChequeDt->text();
    v.bankName = cboBankName->currentText();
    v.companyName = Session.CurrentCompanyName;
    const SmsResult r = sendSmsFromScreen(this, party_.mobile, fillQuickSms(smsTemplate_, v));
    if (r.ok) reply = r.answer;
    else showMessageBox(QMessageBox::Warning, QString(), QStringLiteral("The entry is saved, but the SMS was not sent:\r") + r.message);
}

void frmQuickPayment::cmdSave_Click() {
    std::optional<qint64> update;
    if (updateMode()) update = txtVoucherID->text().toLongLong();
    qint64 id = 0;
    if (!runMasterAction(this, [&] { id = saveQuickEntry(CompanyDb, input(), loggedInUser(), update); })) return;
    txtVoucherID->setText(QString::number(id));
    if (fraCheque->isVisible()) fraCheque->hide();
    // The books are written; the message is news about them and never a reason to save again.
    QString reply;
    sendPartySms(reply);
    QString text = kind() + QStringLiteral(" Entry Saved");
    if (!reply.isEmpty()) text += QLatin1Char('\r') + reply;
    showMessageBox(QMessageBox::Information, QString(), text);
    Clean();
    if (focusDateAfterSave_) txtDate->setFocus();
    else txtVchNo->setFocus();
    Lv1Load();
}

void frmQuickPayment::cmdDelete_Click() {
    std::vector<qint64> ticked;
    for (int row = 0; row < Lv1->Rows(); ++row)
        if (Lv1->RowChecked(row)) ticked.push_back(Lv1->CellText(row, 0).toLongLong());
    const std::optional<QString> word = inputBox(QStringLiteral("Enter Delete Password"), QString());
    if (!word || *word != quickEntryDeletePassword()) return;
    if (ticked.empty()) {
        if (askYesNo(QStringLiteral("Confirm Delete"), QStringLiteral("Entries : ") + kind() + QStringLiteral("\rDate ")
                                                           + typedDate(dtpDate->date())
                                                           + QStringLiteral("\r\rAre you sure to Delete this entry?"))) {
            if (runMasterAction(this, [&] { deleteQuickEntry(CompanyDb, txtVoucherID->text().toLongLong(), loggedInUser()); })) {
                showMessageBox(QMessageBox::Information, QString(), kind() + QStringLiteral(" Delete Sucessfully"));
                Clean();
            }
        }
    } else if (askYesNo(QStringLiteral("Confirm Delete"), QStringLiteral("You have selected to delete ") + QString::number(ticked.size())
                                                             + QStringLiteral(" entries of ") + kind()
                                                             + QStringLiteral("\r\rAre you sure to Delete these entries?"))) {
        const bool done = runMasterAction(this, [&] {
            Transaction t(CompanyDb);
            for (qint64 id : ticked) deleteQuickEntry(CompanyDb, id, loggedInUser());
            t.commit();
        });
        if (done) showMessageBox(QMessageBox::Information, QString(), kind() + QStringLiteral(" Delete Sucessfully"));
    }
    Lv1Load();
}

void frmQuickPayment::cmdPrint_Click() {
    if (fraPrint->isVisible()) {
        fraPrint->hide();
        return;
    }
    takeCashAccount();
    fraPrint->show();
    const bool cheque = kind() == QuickPaymentKind && txtUnderGroupID1->text() == QLatin1String("12");
    optCheque->setVisible(cheque);
    (cheque ? optCheque : optVoucher)->setChecked(true);
    (cheque ? optCheque : optVoucher)->setFocus();
    std::vector<bool> ticked;
    for (int row = 0; row < Lv1->Rows(); ++row) ticked.push_back(Lv1->RowChecked(row));
    runMasterAction(this, [&] {
        stageQuickPrint(CompanyDb, RegisterDb, kind(), cboAccountName1->currentText(), dtpDate->date(), dayRows_, ticked,
                        Session.LoginUserName);
    });
}

QString frmQuickPayment::chosenReport() const {
    if (optCheque->isVisible() && optCheque->isChecked()) return programFile(QuickChequeReport);
    const QString file = programFile(quickVoucherReport(kind()));
    return QFile::exists(file) ? file : programFile(QStringLiteral("Tran.rpt"));
}

void frmQuickPayment::cmdPreview_Click() {
    fraPrint->hide();
    try {
        previewReport(chosenReport(), 110);
    } catch (const Error& e) {
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Info No.: %1\r%2").arg(e.number()).arg(e.description()));
    }
}

void frmQuickPayment::cmdPrint1_Click() {
    try {
        printReportNow(chosenReport());
    } catch (const Error& e) {
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Info No.: %1\r%2").arg(e.number()).arg(e.description()));
    }
}

void frmQuickPayment::step(int which) {
    std::optional<QuickStepTarget> to;
    if (!runMasterAction(this, [&] { to = quickStepDate(CompanyDb, kind(), static_cast<QuickStep>(which), dtpDate->date()); })) return;
    if (!to) {
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("No Record Found"));
        return;
    }
    setPickerDate(dtpDate, to->date);
    cboAccountName1->setCurrentText(to->cashName);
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
    if (!runMasterAction(this, [&] { in = loadQuickEntry(CompanyDb, voucherId); })) return;
    if (!in) {
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Voucher not found (ID %1)").arg(voucherId));
        return;
    }
    cmdSave->setCaption(QStringLiteral("&Update"));
    cmdDelete->setEnabled(true);
    txtVoucherID->setText(QString::number(voucherId));
    txtTranType->setText(in->kind);
    setPickerDate(dtpDate, in->date);
    txtDate->setText(typedDate(in->date));
    txtVchNo->setText(in->vchNo);
    txtDiscountAmount->setText(in->discount);
    txtAmount->setText(in->amount);
    cboAccountName1->setCurrentText(in->cashName);
    txtAccountName->setText(in->partyName);
    GetAccountID();
    txtPaymentAmount->setText(in->cashAmount);
    cboShortNarration->setCurrentText(in->remarks);
    txtChequeNo->setText(in->chequeNo);
    txtChequeDt->setText(in->chequeDate);
    cboBankName->setCurrentText(in->bankName);
    cboBrokerName->setCurrentText(in->agentName.isEmpty() ? NoAgent : in->agentName);
    bills_ = in->bills;
    showBills();
    Grid2->Clear();
    for (const QuickAttachment& a : in->attachments) Grid2->AddItem(a.title + QLatin1Char('\t') + a.path);
    Grid2->Refresh();
    cmdAttach->setCaption(in->attachments.empty() ? QStringLiteral("&Attach")
                                                  : QStringLiteral("Attach = ") + QString::number(in->attachments.size()));
    takeCashAccount();
    txtDate->setFocus();
}

void frmQuickPayment::cmdImportData_Click() {
    if (txtNoOfRecords->text().trimmed().isEmpty()) {
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Enter No. of record"));
        txtNoOfRecords->setFocus();
        return;
    }
    // Every imported row is a new entry, whatever entry is open.
    Clean();
    const int n = static_cast<int>(std::nearbyint(Val(txtNoOfRecords->text())));
    QuickImportResult r;
    if (!runMasterAction(this, [&] { r = importQuickEntries(CompanyDb, txtExcelFilePath->text(), kind(), n, loggedInUser()); })) return;
    QString text = QString::number(r.saved) + QStringLiteral(" records sucessfully fetched");
    for (const QuickImportRefusal& f : r.refused) text += QStringLiteral("\rRow %1 : %2").arg(f.row).arg(f.reason);
    showMessageBox(r.refused.empty() ? QMessageBox::Information : QMessageBox::Warning, QString(), text);
    fraImport->hide();
    Lv1Load();
}

} // namespace vantrel
