#include "accounts/frmBankEntry.h"

#include "accounts/AccountScreens.h"
#include "accounts/EntryDates.h"
#include "accounts/VoucherEntry.h"
#include "common/Dialogs.h"
#include "common/Globals.h"
#include "common/Session.h"
#include "platform/Dates.h"
#include "platform/Numbers.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "ui/EditGrid.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "ui/Named.h"
#include "users/DatePickers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vantrel {

namespace {
QComboBox* list(QWidget* parent, const char* name, bool editable) {
    auto* c = named(new QComboBox(parent), name);
    c->setEditable(editable);
    if (editable) c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}
QString plain(double v) { return QString::number(v); }
} // namespace

frmBankEntry::frmBankEntry(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmBankEntry"));
    setWindowTitle(QStringLiteral("BANK ENTRY"));

    txtDate = named(new QLineEdit(this), "txtDate");
    dtpDate = named(new QDateEdit(QDate::currentDate(), this), "dtpDate");
    dtpDate->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    dtpDate->setCalendarPopup(true);
    cboAccountName1 = list(this, "cboAccountName1", false);
    cboEntryType = list(this, "cboEntryType", false);
    for (const BankEntryKind& k : bankEntryKinds()) cboEntryType->addItem(k.caption);
    cboAccountName = list(this, "cboAccountName", false);
    txtAmount = named(new QLineEdit(this), "txtAmount");
    txtTotalAmount = named(new QLineEdit(this), "txtTotalAmount");
    txtTotalAmount->setReadOnly(true);
    txtTotalAmount->setFocusPolicy(Qt::NoFocus);
    cboShortNarration = list(this, "cboShortNarration", true);
    lblBalance1 = named(new QLabel(this), "lblBalance1");
    lblBalance = named(new QLabel(this), "lblBalance");
    txtVoucherID = named(new QLineEdit(this), "txtVoucherID");
    txtTranType = named(new QLineEdit(this), "txtTranType");
    txtVoucherID->hide();
    txtTranType->hide();

    fraExpenses = named(new QGroupBox(this), "fraExpenses");
    txtDiscountAmount = named(new QLineEdit(fraExpenses), "txtDiscountAmount");
    txtPaymentAmount = named(new QLineEdit(fraExpenses), "txtPaymentAmount");
    auto* fe = new QHBoxLayout(fraExpenses);
    fe->addWidget(new QLabel(QStringLiteral("Expenses"), fraExpenses));
    fe->addWidget(txtDiscountAmount);
    fe->addWidget(new QLabel(QStringLiteral("Total Amount"), fraExpenses));
    fe->addWidget(txtPaymentAmount);
    fraChqBook = named(new QGroupBox(this), "fraChqBook");
    cboChqBookName = list(fraChqBook, "cboChqBookName", false);
    auto* fb = new QHBoxLayout(fraChqBook);
    fb->addWidget(new QLabel(QStringLiteral("Book Name"), fraChqBook));
    fb->addWidget(cboChqBookName, 1);
    fraCheque = named(new QGroupBox(this), "fraCheque");
    txtChequeNo = list(fraCheque, "txtChequeNo", true);
    txtChequeDt = named(new QLineEdit(fraCheque), "txtChequeDt");
    auto* fc = new QHBoxLayout(fraCheque);
    fc->addWidget(new QLabel(QStringLiteral("Cheque / DD No."), fraCheque));
    fc->addWidget(txtChequeNo, 1);
    fc->addWidget(new QLabel(QStringLiteral("Dated"), fraCheque));
    fc->addWidget(txtChequeDt);
    for (QGroupBox* f : {fraExpenses, fraChqBook, fraCheque}) f->hide();

    auto* g = new QGridLayout;
    int r = 0;
    g->addWidget(new QLabel(QStringLiteral("Date"), this), r, 0);
    auto* dates = new QHBoxLayout;
    dates->addWidget(txtDate);
    dates->addWidget(dtpDate);
    g->addLayout(dates, r++, 1);
    g->addWidget(new QLabel(QStringLiteral("Select Bank"), this), r, 0);
    g->addWidget(cboAccountName1, r, 1);
    g->addWidget(lblBalance1, r++, 2);
    g->addWidget(new QLabel(QStringLiteral("Entry"), this), r, 0);
    g->addWidget(cboEntryType, r++, 1);
    g->addWidget(new QLabel(QStringLiteral("Party Name"), this), r, 0);
    g->addWidget(cboAccountName, r, 1);
    g->addWidget(lblBalance, r++, 2);
    g->addWidget(new QLabel(QStringLiteral("Amount"), this), r, 0);
    g->addWidget(txtAmount, r++, 1);
    g->addWidget(fraExpenses, r++, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Total Amount"), this), r, 0);
    g->addWidget(txtTotalAmount, r++, 1);
    g->addWidget(fraChqBook, r++, 0, 1, 3);
    g->addWidget(fraCheque, r++, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Remarks"), this), r, 0);
    g->addWidget(cboShortNarration, r++, 1);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(2, 1);

    cmdSave = named(newScreenButton(QStringLiteral("&Save"), this), "cmdSave");
    cmdDelete = named(newScreenButton(QStringLiteral("De&lete"), this), "cmdDelete");
    cmdPrint = named(newScreenButton(QStringLiteral("&Print"), this), "cmdPrint");
    cmdClose = named(newScreenButton(QStringLiteral("&Close"), this), "cmdClose");
    auto* buttons = new QHBoxLayout;
    for (FaceButton* b : {cmdSave, cmdDelete, cmdPrint, cmdClose}) buttons->addWidget(b);

    fraPrint = named(new QGroupBox(QStringLiteral("CHEQUE PRINTING"), this), "fraPrint");
    optCheques = named(new QRadioButton(QStringLiteral("Print Cheques"), fraPrint), "optCheques");
    optVoucher = named(new QRadioButton(QStringLiteral("Print Vouchers"), fraPrint), "optVoucher");
    optCheques->setChecked(true);
    cmdPreview = named(newScreenButton(QStringLiteral("Pre&view"), fraPrint), "cmdPreview");
    cmdClose1 = named(newScreenButton(QStringLiteral("C&lose"), fraPrint), "cmdClose1");
    auto* fp = new QHBoxLayout(fraPrint);
    for (QWidget* w : std::initializer_list<QWidget*>{optCheques, optVoucher, cmdPreview, cmdClose1}) fp->addWidget(w);
    fraPrint->hide();

    Lv1 = named(new EditGrid(this), "Lv1");
    Lv1->setRowCheckBoxes(true);
    for (const char* h : {"ID", "Party Name", "Chq No.", "Chq Dt.", "Amount", "Exp.", "Total Amt.", "Remarks"})
        Lv1->AddColumn(QLatin1String(h), 1500);
    Lv1->setRedraw(true);
    Lv1->setMinimumHeight(180);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(headerLabel(this, QStringLiteral("BANK ENTRY")));
    outer->addLayout(g);
    outer->addLayout(buttons);
    outer->addWidget(fraPrint);
    outer->addWidget(Lv1, 1);

    connect(cmdSave, &FaceButton::clicked, this, &frmBankEntry::cmdSave_Click);
    connect(cmdDelete, &FaceButton::clicked, this, &frmBankEntry::cmdDelete_Click);
    connect(cmdPrint, &FaceButton::clicked, this, &frmBankEntry::cmdPrint_Click);
    connect(cmdPreview, &FaceButton::clicked, this, &frmBankEntry::cmdPreview_Click);
    connect(cmdClose1, &FaceButton::clicked, fraPrint, &QWidget::hide);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    connect(Lv1, &EditGrid::DblClick, this, &frmBankEntry::Lv1_DblClick);
    connect(txtAmount, &QLineEdit::textChanged, this, &frmBankEntry::updateTotals);
    connect(txtDiscountAmount, &QLineEdit::textChanged, this, &frmBankEntry::updateTotals);
    connect(cboAccountName1, &QComboBox::currentTextChanged, this, &frmBankEntry::LoadAllChqBook);
    connect(cboEntryType, &QComboBox::currentTextChanged, this, &frmBankEntry::GetFrameEntryWise);
    connect(dtpDate, &QDateEdit::dateChanged, this, [this](const QDate& d) { txtDate->setText(typedDate(d)); });
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) { return onKey(target, e->key()); });
    keys->setEscape([this] {
        if (fraPrint->isVisible()) fraPrint->hide();
        else close();
    });

    resize(760, 600);
    runMasterAction(this, [this] {
        cboAccountName1->addItems(bankAccountNames(CompanyDb));
        datepickaa(CompanyDb, {dtpDate});
        QStringList own = bankEntryCodes();
        own.removeAll(QStringLiteral("DD Issd"));
        if (const auto d = defaultEntryDate(CompanyDb, own)) setPickerDate(dtpDate, *d);
    });
    txtDate->setText(typedDate(dtpDate->date()));
    LoadAllChqBook();
}

bool frmBankEntry::updateMode() const { return cmdSave->text() == QLatin1String("&Update"); }

bool frmBankEntry::onKey(QObject* target, int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    const BankEntryKind* kind = bankKindByCaption(cboEntryType->currentText());
    auto go = [](QWidget* w) { w->setFocus(); };
    if (target == txtDate) {
        if (!acceptTypedDate(dtpDate, txtDate)) {
            showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Date not valid!!!"));
            go(txtDate);
        } else {
            go(cboAccountName1);
        }
    } else if (target == cboAccountName1) {
        runMasterAction(this, [this] { lblBalance1->setText(partyBalanceText(CompanyDb, cboAccountName1->currentText())); });
        go(cboEntryType);
    } else if (target == cboEntryType) {
        LoadAllAccount();
        txtTranType->setText(kind ? kind->code : QString());
        LoadAllRemarks();
        Lvwload();
        go(cboAccountName);
    } else if (target == cboAccountName) {
        go(txtAmount);
        runMasterAction(this, [this] { lblBalance->setText(partyBalanceText(CompanyDb, cboAccountName->currentText())); });
    } else if (target == txtAmount) {
        go(kind && kind->expensesFrame ? static_cast<QWidget*>(txtDiscountAmount)
           : kind && kind->chequeBookFrame ? static_cast<QWidget*>(cboChqBookName)
           : kind && kind->chequeFrame ? static_cast<QWidget*>(txtChequeNo)
                                       : static_cast<QWidget*>(cboShortNarration));
    } else if (target == txtDiscountAmount) {
        go(txtPaymentAmount);
    } else if (target == txtPaymentAmount) {
        go(kind && kind->chequeBookFrame ? static_cast<QWidget*>(cboChqBookName) : static_cast<QWidget*>(cboShortNarration));
    } else if (target == cboChqBookName) {
        if (txtChequeNo->currentText().isEmpty()) LoadAllChqNo();
        go(txtChequeNo);
    } else if (target == txtChequeNo || target == txtChequeNo->lineEdit()) {
        if (!updateMode() && kind && kind->code == QLatin1String("Chq Issd")) {
            QString warning;
            runMasterAction(this, [&] { warning = duplicateChequeWarning(CompanyDb, cboAccountName1->currentText(), txtChequeNo->currentText()); });
            if (!warning.isEmpty()) {
                showMessageBox(QMessageBox::Information, QString(), warning);
                go(txtChequeNo);
                return true;
            }
        }
        go(txtChequeDt);
    } else if (target == txtChequeDt) {
        if (!txtChequeDt->text().trimmed().isEmpty()) {
            const QDate d = parseTypedDate(txtChequeDt->text().replace(QLatin1Char('.'), QLatin1Char('-')), dtpDate->date().year());
            if (!d.isValid()) {
                showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Date not valid!!!"));
                return true;
            }
            txtChequeDt->setText(typedDate(d));
        }
        go(cboShortNarration);
    } else if (target == cboShortNarration || target == cboShortNarration->lineEdit()) {
        go(cmdSave);
    } else {
        return false;
    }
    return true;
}

void frmBankEntry::updateTotals() {
    const QString total = plain(Val(txtAmount->text()) + Val(txtDiscountAmount->text()));
    txtPaymentAmount->setText(total);
    txtTotalAmount->setText(total);
}

void frmBankEntry::LoadAllAccount() {
    runMasterAction(this, [this] {
        cboAccountName->clear();
        cboAccountName->addItems(bankPartyNames(CompanyDb, cboEntryType->currentText()));
    });
}

void frmBankEntry::GetFrameEntryWise() {
    const BankEntryKind* k = bankKindByCaption(cboEntryType->currentText());
    fraExpenses->setVisible(k && k->expensesFrame);
    fraCheque->setVisible(k && k->chequeFrame);
    fraChqBook->setVisible(k && k->chequeBookFrame);
    static const char* const heads[] = {"I.D", "Party Name", "Chq No.", "Chq Dt.", "Amount", "Exp.", "Total Amt.", "Remarks"};
    for (int c = 0; c < 8 && c < Lv1->Cols(); ++c) {
        Lv1->setColHeading(c, QLatin1String(heads[c]));
        const int twips = k ? k->columnTwips[static_cast<size_t>(c)] : 0;
        Lv1->setColVisible(c, twips > 0);
        if (twips > 0) Lv1->setColWidth(c, static_cast<float>(twips));
    }
    Lv1->Refresh();
}

void frmBankEntry::Lvwload() {
    runMasterAction(this, [this] {
        const BankEntryKind* k = bankKindByCaption(cboEntryType->currentText());
        dayRows_ = bankDayList(CompanyDb, cboAccountName1->currentText(), k ? k->code : QString(), dtpDate->date());
        Lv1->setRedraw(false);
        Lv1->Clear();
        for (const BankDayRow& d : dayRows_) {
            const int row = Lv1->AddItem(QString::number(d.voucherId));
            const QStringList cells{d.partyName, d.chequeNo, d.chequeDate, QString::number(d.amount, 'f', 2),
                                    QString::number(d.expenses, 'f', 2), QString::number(d.total, 'f', 2), d.remarks};
            for (int c = 0; c < cells.size(); ++c) Lv1->setCellText(row, c + 1, cells[c]);
        }
        Lv1->setRedraw(true);
        Lv1->Refresh();
    });
}

void frmBankEntry::LoadAllChqBook() {
    runMasterAction(this, [this] {
        cboChqBookName->clear();
        cboChqBookName->addItems(chequeBookNames(CompanyDb, cboAccountName1->currentText()));
        cboChqBookName->setCurrentIndex(0);
    });
}

void frmBankEntry::LoadAllChqNo() {
    runMasterAction(this, [this] {
        const QStringList leaves = freeChequeLeaves(CompanyDb, cboAccountName1->currentText(), cboChqBookName->currentText());
        txtChequeNo->clear();
        txtChequeNo->addItems(leaves);
        txtChequeNo->setCurrentText(leaves.value(0));
    });
}

void frmBankEntry::LoadAllRemarks() {
    try {
        cboShortNarration->clear();
        cboShortNarration->addItems(voucherNarrations(CompanyDb, cboEntryType->currentText()));
        cboShortNarration->setCurrentText(QString());
    } catch (const std::exception&) {
        // An unreadable list leaves the remarks to be typed.
    }
}

void frmBankEntry::Clean() {
    for (QLineEdit* t : {txtAmount, txtDiscountAmount, txtTotalAmount, txtChequeDt}) t->clear();
    txtChequeNo->setCurrentText(QString());
    cboShortNarration->setCurrentText(QString());
}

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
    in.bookName = cboChqBookName->currentText().isEmpty() ? QStringLiteral("N.A.") : cboChqBookName->currentText();
    in.narration = cboShortNarration->currentText();
    return in;
}

void frmBankEntry::cmdSave_Click() {
    std::optional<qint64> update;
    if (updateMode()) update = txtVoucherID->text().toLongLong();
    qint64 id = 0;
    if (!runMasterAction(this, [&] { id = saveBankEntry(CompanyDb, input(), loggedInUser(), update); })) return;
    txtVoucherID->setText(QString::number(id));
    cmdSave->setCaption(QStringLiteral("&Save"));
    const BankEntryKind* k = bankKindByCaption(cboEntryType->currentText());
    showMessageBox(QMessageBox::Information, QString(), (k ? k->code : QString()) + QStringLiteral(" Entry Saved"));
    Clean();
    txtDate->setFocus();
    Lvwload();
}

void frmBankEntry::cmdDelete_Click() {
    // Only a reopened entry is deleted; a new one has nothing saved to remove.
    if (!updateMode() || txtVoucherID->text().isEmpty()) return;
    if (!askYesNo(QStringLiteral("Confirm Delete this entry"), QStringLiteral("Are You To Delete Bank Entry"))) return;
    if (!runMasterAction(this, [&] { deleteBankEntry(CompanyDb, txtVoucherID->text().toLongLong()); })) return;
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Bank Entry Delete Sucessfully"));
    cmdSave->setCaption(QStringLiteral("&Save"));
    Lvwload();
    cmdDelete->setEnabled(false);
    txtDate->setFocus();
    Clean();
}

void frmBankEntry::cmdPrint_Click() {
    fraPrint->setVisible(!fraPrint->isVisible());
    std::vector<bool> ticked;
    for (int r = 0; r < Lv1->Rows(); ++r) ticked.push_back(Lv1->RowChecked(r));
    runMasterAction(this, [&] { stageBankPrint(CompanyDb, RegisterDb, dayRows_, ticked, dtpDate->date()); });
}

QString frmBankEntry::chosenReport() const {
    return programFile(optCheques->isChecked() ? QStringLiteral("Cheque.rpt") : QStringLiteral("Tran.rpt"));
}

void frmBankEntry::cmdPreview_Click() {
    try {
        previewReport(chosenReport(), 110);
    } catch (const Error& e) {
        showMessageBox(QMessageBox::Information, QString(),
                       QStringLiteral("Info No.: %1\r%2").arg(e.number()).arg(e.description()));
    }
}

void frmBankEntry::Lv1_DblClick() {
    const int row = Lv1->Row();
    if (row < 0 || row >= Lv1->Rows()) return;
    LoadBankEntryForEdit(Lv1->CellText(row, 0).toLongLong());
}

void frmBankEntry::LoadBankEntryForEdit(qint64 voucherId) {
    runMasterAction(this, [&] {
        const auto in = loadBankEntry(CompanyDb, voucherId);
        cmdDelete->setEnabled(true);
        cmdSave->setCaption(QStringLiteral("&Update"));
        if (!in) return;
        txtVoucherID->setText(QString::number(voucherId));
        setPickerDate(dtpDate, in->date);
        txtDate->setText(typedDate(in->date));
        if (const BankEntryKind* k = bankKindByCaption(in->caption)) {
            txtTranType->setText(k->code);
            cboEntryType->setCurrentText(in->caption);
        }
        LoadAllAccount();
        GetFrameEntryWise();
        cboAccountName1->setCurrentText(in->bankName);
        cboAccountName->setCurrentText(in->partyName);
        txtAmount->setText(in->amount);
        txtDiscountAmount->setText(in->expenses);
        txtChequeNo->setCurrentText(in->chequeNo);
        txtChequeDt->setText(in->chequeDate);
        const int book = cboChqBookName->findText(in->bookName);
        if (book >= 0) cboChqBookName->setCurrentIndex(book);
        cboShortNarration->setCurrentText(in->narration);
    });
    txtDate->setFocus();
}

} // namespace vantrel
