#include "opd/ConsultationPanels.h"

#include "accounts/AccountScreens.h"
#include "accounts/Posting.h"
#include "clinic/ServiceHeads.h"
#include "clinic/frmItems.h"
#include "clinic/frmServicesHead.h"
#include "common/Dialogs.h"
#include "common/Globals.h"
#include "common/Screens.h"
#include "common/SharedRoutines.h"
#include "opd/BillLines.h"
#include "opd/frmOPD.h"
#include "platform/Numbers.h"
#include "ui/FaceButton.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

namespace vantrel {

namespace {

void fill(QComboBox* c, const QStringList& names) {
    c->clear();
    c->addItems(names);
    if (c->count() > 0) c->setCurrentIndex(0);
}

QString num(double v) { return plainNumber(v); }

bool focusTo(QWidget* w) {
    w->setFocus(Qt::TabFocusReason);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
    return true;
}

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

} // namespace

QComboBox* namedPickList(QWidget* parent, const QString& name, bool editable) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(editable);
    if (editable) c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

FaceButton* namedButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new FaceButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setCaption(caption);
    return b;
}

QTreeWidget* namedLineList(QWidget* parent, const QString& name, const QStringList& headers) {
    auto* t = new QTreeWidget(parent);
    t->setObjectName(name);
    t->setHeaderLabels(headers);
    t->setRootIsDecorated(false);
    t->setAlternatingRowColors(true);
    return t;
}

namespace {
// The visit screen takes the tag once it has a tag box of its own.
void tagVisitScreen(frmOPD* w) {
    if (auto* tag = w->findChild<QLineEdit*>(QStringLiteral("txtEntryFocus"))) tag->setText(QStringLiteral("PATIENT"));
}
} // namespace

// A new entry clears the master rather than only switching its caption, so a record it was showing
// is not saved a second time as a new one.
void openNewVisit() {
    auto* w = Screens::get<frmOPD>();
    w->Clean();
    tagVisitScreen(w);
}

void openVisit(qint64 visitId) {
    auto* w = Screens::get<frmOPD>();
    w->LoadOpdEntryForEdit(visitId);
    tagVisitScreen(w);
}

void openNewMedicine() {
    auto* w = Screens::get<frmItems>();
    w->Clean();
    w->setEntryFocus(QStringLiteral("PATIENTENTRY"));
}

bool openMedicine(const QString& name) {
    const auto m = medicineDefaults(CompanyDb, name);
    if (!m) return false;
    Screens::get<frmItems>()->LoadItemForEdit(m->itemId);
    return true;
}

void openNewServiceHead() {
    auto* w = Screens::get<frmServicesHead>();
    w->CleanBox();
    w->setEntryFocus(QStringLiteral("PatientEntry"));
}

bool openServiceHead(const QString& name) {
    const auto s = findServiceHead(CompanyDb, name);
    if (!s) return false;
    Screens::get<frmServicesHead>()->LoadServiceHeadForEdit(s->id);
    return true;
}

// ---- prescription ----------------------------------------------------------------------------------

PrescriptionPanel::PrescriptionPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PrescriptionPanel"));
    cboItemName = namedPickList(this, QStringLiteral("cboItemName"), true);
    txtMorning = namedBox(this, QStringLiteral("txtMorning"));
    txtAfternoon = namedBox(this, QStringLiteral("txtAfternoon"));
    txtEvening = namedBox(this, QStringLiteral("txtEvening"));
    txtNoon = namedBox(this, QStringLiteral("txtNoon"));
    txtDuration = namedBox(this, QStringLiteral("txtDuration"));
    txtTotal = namedBox(this, QStringLiteral("txtTotal"));
    txtMedicineRemarks = namedBox(this, QStringLiteral("txtMedicineRemarks"));
    auto* rx = new QGridLayout(this);
    rx->setContentsMargins(0, 0, 0, 0);
    const QStringList captions{QStringLiteral("Medicine Name"), QStringLiteral("M"), QStringLiteral("A"), QStringLiteral("E"),
                               QStringLiteral("N"), QStringLiteral("Days"), QStringLiteral("Total"), QStringLiteral("Remarks")};
    QWidget* boxes[] = {cboItemName, txtMorning, txtAfternoon, txtEvening, txtNoon, txtDuration, txtTotal, txtMedicineRemarks};
    for (int i = 0; i < 8; ++i) {
        rx->addWidget(new QLabel(captions[i], this), 0, i);
        rx->addWidget(boxes[i], 1, i);
    }
    rx->setColumnStretch(0, 3);
    rx->setColumnStretch(7, 2);
    LV1 = namedLineList(this, QStringLiteral("LV1"),
                        {QStringLiteral("ID"), QStringLiteral("Medicine Name"), QStringLiteral("Type"), QStringLiteral("Company"),
                         QStringLiteral("Dosage"), QStringLiteral("Days"), QStringLiteral("Total"), QStringLiteral("Remarks")});
    LV1->setColumnHidden(0, true);
    rx->addWidget(LV1, 2, 0, 1, 8);
}

QStringList PrescriptionPanel::enterOrder() {
    return {QStringLiteral("txtMorning"), QStringLiteral("txtAfternoon"), QStringLiteral("txtEvening"), QStringLiteral("txtNoon"),
            QStringLiteral("txtDuration"), QStringLiteral("txtTotal"), QStringLiteral("txtMedicineRemarks")};
}

bool PrescriptionPanel::onKey(QObject* target, int key) {
    if (key == Qt::Key_Delete && target == LV1) {
        delete LV1->currentItem();
        return true;
    }
    if (key == Qt::Key_F3 && (target == cboItemName || target == cboItemName->lineEdit())) {
        runMasterAction(this, [] { openNewMedicine(); });
        return true;
    }
    if (!isEnter(key)) return false;
    if (target == cboItemName || target == cboItemName->lineEdit()) {
        GetItemDetail();
        return focusTo(txtMorning);
    }
    if (target == txtTotal && txtTotal->text().isEmpty()) {
        txtTotal->setText(num(lineTotal(Val(txtMorning->text()), Val(txtAfternoon->text()), Val(txtEvening->text()),
                                        Val(txtNoon->text()), Val(txtDuration->text()))));
        return focusTo(txtMedicineRemarks);
    }
    if (target == txtMedicineRemarks) {
        addTypedLine();
        return true;
    }
    return false;
}

void PrescriptionPanel::LoadAllItem() {
    cboItemName->clear();
    for (const auto& [id, name] : medicineNames(CompanyDb)) cboItemName->addItem(name, id);
    cboItemName->setCurrentIndex(-1);
}

std::vector<PrescriptionLine> PrescriptionPanel::lines() const {
    std::vector<PrescriptionLine> out;
    for (int i = 0; i < LV1->topLevelItemCount(); ++i) out.push_back(LV1->topLevelItem(i)->data(0, Qt::UserRole).value<PrescriptionLine>());
    return out;
}

void PrescriptionPanel::setLines(const std::vector<PrescriptionLine>& lines) {
    LV1->clear();
    for (const PrescriptionLine& l : lines) addLine(l);
}

void PrescriptionPanel::clear() {
    LV1->clear();
    for (QLineEdit* e : {txtMorning, txtAfternoon, txtEvening, txtNoon, txtDuration, txtTotal, txtMedicineRemarks}) e->clear();
    cboItemName->setCurrentIndex(-1);
    cboItemName->setEditText({});
}

void PrescriptionPanel::GetItemDetail() {
    const auto m = medicineDefaults(CompanyDb, cboItemName->currentText());
    if (!m) return;
    txtMorning->setText(num(m->morning));
    txtAfternoon->setText(num(m->afternoon));
    txtEvening->setText(num(m->evening));
    txtNoon->setText(num(m->night));
    txtDuration->setText(num(m->days));
    txtMedicineRemarks->setText(m->remarks);
}

void PrescriptionPanel::addLine(const PrescriptionLine& l) {
    auto* it = new QTreeWidgetItem(LV1, {QString::number(l.itemId), l.medicine, l.type, l.company, l.dosage(), num(l.days), num(l.total),
                                         l.remarks});
    it->setData(0, Qt::UserRole, QVariant::fromValue(l));
}

void PrescriptionPanel::addTypedLine() {
    runMasterAction(this, [this] {
        const auto m = medicineDefaults(CompanyDb, cboItemName->currentText());
        if (!cboItemName->currentText().isEmpty() && !m)
            throw PostingRefused(QStringLiteral("Medicine not found: %1").arg(cboItemName->currentText()), QStringLiteral("cboItemName"));
        PrescriptionLine l = prescriptionLine(m ? m->itemId : 0, cboItemName->currentText(), txtMorning->text(), txtAfternoon->text(),
                                              txtEvening->text(), txtNoon->text(), txtDuration->text(), txtTotal->text(),
                                              txtMedicineRemarks->text());
        if (m) {
            l.medicine = cboItemName->currentText();
            l.type = m->type;
            l.company = m->company;
        }
        addLine(l);
        for (QLineEdit* e : {txtMorning, txtAfternoon, txtEvening, txtNoon, txtDuration, txtTotal, txtMedicineRemarks}) e->clear();
        cboItemName->setFocus();
    });
}

// ---- charges and payment ---------------------------------------------------------------------------

ChargesPanel::ChargesPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ChargesPanel"));
    cboServiceName = namedPickList(this, QStringLiteral("cboServiceName"));
    txtAmount = namedBox(this, QStringLiteral("txtAmount"));
    LvTransaction = namedLineList(this, QStringLiteral("LvTransaction"), {QStringLiteral("ID"), QStringLiteral("Service"), QStringLiteral("Amount")});
    LvTransaction->setColumnHidden(0, true);
    lblCount = new QLabel(this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    lblTotalCharges = new QLabel(this);
    lblTotalCharges->setObjectName(QStringLiteral("lblTotalCharges"));
    txtSubTotal = namedBox(this, QStringLiteral("txtSubTotal"));
    txtDiscountPercentage = namedBox(this, QStringLiteral("txtDiscountPercentage"));
    txtDiscountAmt = namedBox(this, QStringLiteral("txtDiscountAmt"));
    txtTotalAmount = namedBox(this, QStringLiteral("txtTotalAmount"));
    cmdPaymentOptions = namedButton(this, QStringLiteral("cmdPaymentOptions"), QStringLiteral("Payment Options"));
    txtReceiptAmt = namedBox(this, QStringLiteral("txtReceiptAmt"));
    txtBalanceAmt = namedBox(this, QStringLiteral("txtBalanceAmt"));
    txtLongNarration = namedBox(this, QStringLiteral("txtLongNarration"));
    auto* sv = new QGridLayout(this);
    sv->setContentsMargins(0, 0, 0, 0);
    sv->addWidget(new QLabel(QStringLiteral("Service Name"), this), 0, 0);
    sv->addWidget(cboServiceName, 0, 1);
    sv->addWidget(new QLabel(QStringLiteral("Amount"), this), 0, 2);
    sv->addWidget(txtAmount, 0, 3);
    sv->addWidget(LvTransaction, 1, 0, 1, 4);
    sv->addWidget(lblCount, 2, 0);
    sv->addWidget(lblTotalCharges, 2, 3);
    const std::pair<const char*, QWidget*> rows[] = {
        {"Sub Total", txtSubTotal},        {"Discount %", txtDiscountPercentage}, {"Discount Amt", txtDiscountAmt},
        {"Total Amount", txtTotalAmount},  {"Amount Adjusted", txtReceiptAmt},    {"Bal./ (-) Change", txtBalanceAmt},
        {"Remarks", txtLongNarration}};
    int r = 3;
    for (const auto& [caption, w] : rows) {
        sv->addWidget(new QLabel(QString::fromLatin1(caption), this), r, 0, 1, 2);
        sv->addWidget(w, r++, 2, 1, 2);
    }
    sv->addWidget(cmdPaymentOptions, r++, 0, 1, 4);

    fraPayment = new QFrame(this);
    fraPayment->setObjectName(QStringLiteral("fraPayment"));
    fraPayment->setFrameShape(QFrame::Box);
    auto* pg = new QGridLayout(fraPayment);
    txtCashAmt = namedBox(fraPayment, QStringLiteral("txtCashAmt"));
    txtCardAmt = namedBox(fraPayment, QStringLiteral("txtCardAmt"));
    cboCardAccountName1 = namedPickList(fraPayment, QStringLiteral("cboCardAccountName1"));
    txtCardTransactionNo1 = namedBox(fraPayment, QStringLiteral("txtCardTransactionNo1"));
    txteWalletAmt = namedBox(fraPayment, QStringLiteral("txteWalletAmt"));
    cboeWalletAccountName = namedPickList(fraPayment, QStringLiteral("cboeWalletAccountName"));
    txteWalletTransactionNo = namedBox(fraPayment, QStringLiteral("txteWalletTransactionNo"));
    txtChequeAmt = namedBox(fraPayment, QStringLiteral("txtChequeAmt"));
    cboBankAccountName = namedPickList(fraPayment, QStringLiteral("cboBankAccountName"));
    txtBankTransactionNo = namedBox(fraPayment, QStringLiteral("txtBankTransactionNo"));
    txtCreditAmt = namedBox(fraPayment, QStringLiteral("txtCreditAmt"));
    cboPaymentMode = namedPickList(fraPayment, QStringLiteral("cboPaymentMode"));
    cmdOK = namedButton(fraPayment, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    const std::pair<const char*, QWidget*> pay[] = {
        {"Cash Amt", txtCashAmt},          {"Card Amt", txtCardAmt},
        {"Card Account", cboCardAccountName1}, {"Card Trans. No.", txtCardTransactionNo1},
        {"eWallet Amt", txteWalletAmt},    {"eWallet Account", cboeWalletAccountName},
        {"eWallet Trans. No.", txteWalletTransactionNo}, {"Cheque Amt", txtChequeAmt},
        {"Bank Account", cboBankAccountName}, {"Transaction Ref. No.", txtBankTransactionNo},
        {"Credit Amt", txtCreditAmt},      {"To Account of", cboPaymentMode}};
    int pr = 0;
    for (const auto& [caption, w] : pay) {
        pg->addWidget(new QLabel(QString::fromLatin1(caption), fraPayment), pr, 0);
        pg->addWidget(w, pr++, 1);
    }
    pg->addWidget(cmdOK, pr, 1);
    fraPayment->hide();
    sv->addWidget(fraPayment, r, 0, 1, 4);

    connect(cmdPaymentOptions, &FaceButton::clicked, this, &ChargesPanel::togglePayment);
    connect(cmdOK, &FaceButton::clicked, this, [this] {
        fraPayment->hide();
        txtLongNarration->setFocus();
    });
    connect(txtDiscountPercentage, &QLineEdit::textEdited, this, [this] {
        txtDiscountAmt->setText(amountText(discountForPercentage(Val(txtSubTotal->text()), Val(txtDiscountPercentage->text()))));
        txtTotalAmount->setText(amountText(Val(txtSubTotal->text()) - Val(txtDiscountAmt->text())));
    });
    connect(txtDiscountAmt, &QLineEdit::textEdited, this,
            [this] { txtTotalAmount->setText(amountText(Val(txtSubTotal->text()) - Val(txtDiscountAmt->text()))); });
    for (QLineEdit* e : {txtCashAmt, txtCardAmt, txteWalletAmt, txtChequeAmt, txtCreditAmt})
        connect(e, &QLineEdit::textEdited, this, &ChargesPanel::CalculateAllAmt);
}

bool ChargesPanel::onKey(QObject* target, int key) {
    if (key == Qt::Key_Delete && target == LvTransaction) {
        delete LvTransaction->currentItem();
        TotAmt();
        return true;
    }
    if (key == Qt::Key_F3 && target == cboServiceName) {
        runMasterAction(this, [] { openNewServiceHead(); });
        return true;
    }
    if (!isEnter(key)) return false;
    if (target == cboServiceName) {
        if (const auto s = findServiceHead(CompanyDb, cboServiceName->currentText())) txtAmount->setText(num(s->price));
        return focusTo(txtAmount);
    }
    if (target == txtAmount) {
        addServiceLine();
        return true;
    }
    if (target == txtDiscountPercentage) return focusTo(txtDiscountAmt);
    if (target == txtDiscountAmt) return focusTo(cmdPaymentOptions);
    if (target == cmdPaymentOptions) {
        togglePayment();
        return true;
    }
    QWidget* order[] = {txtCashAmt, txtCardAmt, cboCardAccountName1, txtCardTransactionNo1, txteWalletAmt, cboeWalletAccountName,
                        txteWalletTransactionNo, txtChequeAmt, cboBankAccountName, txtBankTransactionNo, txtCreditAmt,
                        cboPaymentMode, cmdOK};
    for (int i = 0; i + 1 < 13; ++i)
        if (target == order[i]) return focusTo(order[i + 1]);
    if (target == cmdOK) {
        cmdOK->click();
        return true;
    }
    return false;
}

void ChargesPanel::LoadAllService() {
    cboServiceName->clear();
    for (const ServiceHeadRow& s : serviceHeadList(CompanyDb)) cboServiceName->addItem(s.name, s.id);
    if (cboServiceName->count() > 0) cboServiceName->setCurrentIndex(0);
}
void ChargesPanel::LoadAllBank() {
    const QStringList names = bankTypeAccountNames(CompanyDb);
    for (QComboBox* c : {cboCardAccountName1, cboeWalletAccountName, cboBankAccountName}) fill(c, names);
}
void ChargesPanel::LoadAllPaymetMode() { fill(cboPaymentMode, creditAccountNames(CompanyDb)); }

ChargesEntry ChargesPanel::entry() const {
    ChargesEntry e;
    for (int i = 0; i < LvTransaction->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = LvTransaction->topLevelItem(i);
        e.services.push_back({static_cast<qint64>(Val(it->text(0))), it->text(1), Val(it->text(2))});
    }
    e.discountPercentage = Val(txtDiscountPercentage->text());
    e.discount = Val(txtDiscountAmt->text());
    PaymentSplit& s = e.split;
    s.cash = Val(txtCashAmt->text());
    s.card = Val(txtCardAmt->text());
    s.cardAccount = cboCardAccountName1->currentText();
    s.cardReference = txtCardTransactionNo1->text();
    s.eWallet = Val(txteWalletAmt->text());
    s.eWalletAccount = cboeWalletAccountName->currentText();
    s.eWalletReference = txteWalletTransactionNo->text();
    s.cheque = Val(txtChequeAmt->text());
    s.bankAccount = cboBankAccountName->currentText();
    s.bankReference = txtBankTransactionNo->text();
    s.credit = Val(txtCreditAmt->text());
    s.creditAccount = cboPaymentMode->currentText();
    return e;
}

void ChargesPanel::setEntry(const ChargesEntry& e, const ChargeTotals& stored) {
    LvTransaction->clear();
    for (const ServiceLine& sv : e.services) new QTreeWidgetItem(LvTransaction, {QString::number(sv.serviceId), sv.name, num(sv.amount)});
    txtDiscountPercentage->setText(num(e.discountPercentage));
    txtDiscountAmt->setText(num(e.discount));
    const PaymentSplit& p = e.split;
    txtCashAmt->setText(num(p.cash));
    txtCardAmt->setText(num(p.card));
    cboCardAccountName1->setCurrentText(p.cardAccount);
    txteWalletAmt->setText(num(p.eWallet));
    cboeWalletAccountName->setCurrentText(p.eWalletAccount);
    txteWalletTransactionNo->setText(p.eWalletReference);
    txtChequeAmt->setText(num(p.cheque));
    cboBankAccountName->setCurrentText(p.bankAccount);
    txtBankTransactionNo->setText(p.bankReference);
    txtCreditAmt->setText(num(p.credit));
    cboPaymentMode->setCurrentText(p.creditAccount);
    TotAmt();
    txtReceiptAmt->setText(amountText(stored.adjusted));
    txtBalanceAmt->setText(amountText(stored.balance));
}

void ChargesPanel::clear() {
    LvTransaction->clear();
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(e->parentWidget())) e->clear();
    fraPayment->hide();
    TotAmt();
    CalculateAllAmt();
}

void ChargesPanel::showProblem(const SplitProblem& p) {
    showMessageBox(QMessageBox::Information, applicationTitle(), p.text);
    if (p.panel) fraPayment->show();
    if (auto* w = findChild<QWidget*>(p.focus)) w->setFocus();
}

void ChargesPanel::TotAmt() {
    const ChargeTotals t = chargeTotals(entry());
    lblTotalCharges->setText(amountText(t.subtotal));
    lblCount->setText(QStringLiteral("Count : %1").arg(t.count));
    txtSubTotal->setText(amountText(t.subtotal));
    txtTotalAmount->setText(amountText(t.total));
}

void ChargesPanel::CalculateAllAmt() {
    const ChargeTotals t = chargeTotals(entry());
    txtReceiptAmt->setText(amountText(t.adjusted));
    txtBalanceAmt->setText(amountText(t.balance));
}

void ChargesPanel::addServiceLine() {
    if (cboServiceName->currentText().isEmpty()) {
        showMessageBox(QMessageBox::Information, applicationTitle(), QStringLiteral("Fill Up ServiceName"));
        return;
    }
    new QTreeWidgetItem(LvTransaction, {cboServiceName->currentData().toString(), cboServiceName->currentText(), num(Val(txtAmount->text()))});
    txtAmount->clear();
    cboServiceName->setFocus();
    TotAmt();
}

void ChargesPanel::togglePayment() {
    if (fraPayment->isVisible()) {
        fraPayment->hide();
        return;
    }
    fraPayment->show();
    txtCashAmt->setFocus();
}

} // namespace vantrel
