#include "ipd/frmTreatment.h"

#include "accounts/AccountScreens.h"
#include "accounts/BillSundries.h"
#include "accounts/EntryDates.h"
#include "accounts/frmBillSundry.h"
#include "clinic/ClinicScreens.h"
#include "clinic/ServiceHeads.h"
#include "clinic/frmServicesHead.h"
#include "common/Dialogs.h"
#include "common/Globals.h"
#include "common/MasterRefresh.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "ipd/AdmittedPatientSearch.h"
#include "ipd/TreatmentPrint.h"
#include "platform/Dates.h"
#include "platform/Numbers.h"
#include "printing/frmPrint1.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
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
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantrel {

namespace {

QLineEdit* box(QWidget* parent, const char* name, const QString& tip = {}) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setToolTip(tip);
    return e;
}
QComboBox* combo(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}
QLabel* total(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setStyleSheet(QStringLiteral("background: rgb(224,224,224); color: rgb(192,0,0); font-weight: bold;"));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(90);
    return l;
}
FaceButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new FaceButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}
QTreeWidget* list(QWidget* parent, const char* name, const QStringList& heads, const QList<int>& hidden) {
    auto* l = new QTreeWidget(parent);
    l->setObjectName(QLatin1String(name));
    l->setRootIsDecorated(false);
    l->setAlternatingRowColors(true);
    l->setHeaderLabels(heads);
    for (int c : hidden) l->setColumnHidden(c, true);
    return l;
}
QFrame* frame(QWidget* parent, const char* name) {
    auto* f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    return f;
}

const QString kNew = QStringLiteral("&New");
const QString kSave = QStringLiteral("&Save");
const QString kUpdate = QStringLiteral("&Update");
const QString kVoucherTip = QStringLiteral("Show Voucher No");
const QString kAmountTip = QStringLiteral("Amount Without  (Margin/Discount , Vat)");
const QString kMasterTag = QStringLiteral("Treatment");  // the caller tag the masters refresh

} // namespace

frmTreatment::frmTreatment(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmTreatment"));
    setWindowTitle(QStringLiteral("TREATMENT"));
    setStyleSheet(QStringLiteral("#frmTreatment { background: white; }"));
    auto* root = new QVBoxLayout(this);

    fraMain = frame(this, "fraMain");
    auto* head = new QGridLayout(fraMain);
    cmdFirst = button(fraMain, "cmdFirst", QStringLiteral("|<<"));
    cmdPrev = button(fraMain, "cmdPrev", QStringLiteral("<"));
    cmdNext = button(fraMain, "cmdNext", QStringLiteral(">"));
    cmdLast = button(fraMain, "cmdLast", QStringLiteral(">>|"));
    auto* nav = new QHBoxLayout;
    for (FaceButton* b : {cmdFirst, cmdPrev, cmdNext, cmdLast}) nav->addWidget(b);
    auto* header = new QLabel(QStringLiteral("Routine Treatment"), fraMain);
    header->setObjectName(QStringLiteral("lblHeader"));
    header->setStyleSheet(QStringLiteral("color: rgb(0,0,192); font-weight: bold; font-size: 14pt;"));
    nav->addStretch();
    nav->addWidget(header);
    nav->addStretch();
    head->addLayout(nav, 0, 0, 1, 4);
    txtDate = box(fraMain, "txtDate");
    dtpDate = new QDateEdit(fraMain);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    dtpDate->setFocusPolicy(Qt::NoFocus);
    lblDay = new QLabel(fraMain);
    lblDay->setObjectName(QStringLiteral("lblDay"));
    lblDay->setStyleSheet(QStringLiteral("background: white;"));
    lblDay->setMinimumWidth(44);
    txtVchNo = box(fraMain, "txtVchNo", kVoucherTip);
    cboAccountName = combo(fraMain, "cboAccountName");
    cmdEdit2 = button(fraMain, "cmdEdit(2)", QStringLiteral("..."));
    txtStudent1 = box(fraMain, "txtStudent1", kVoucherTip);
    txtStudent2 = box(fraMain, "txtStudent2", kVoucherTip);
    txtStudent3 = box(fraMain, "txtStudent3", kVoucherTip);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(txtDate, 1);
    dateRow->addWidget(dtpDate);
    dateRow->addWidget(lblDay);
    auto* patientRow = new QHBoxLayout;
    patientRow->addWidget(cboAccountName, 1);
    patientRow->addWidget(cmdEdit2);
    patientRow->addWidget(new QLabel(QStringLiteral("{F2-Search Patient}"), fraMain));
    head->addWidget(new QLabel(QStringLiteral("Date"), fraMain), 1, 0);
    head->addLayout(dateRow, 2, 0);
    head->addWidget(new QLabel(QStringLiteral("Bill No."), fraMain), 1, 1);
    head->addWidget(txtVchNo, 2, 1);
    head->addWidget(new QLabel(QStringLiteral("Patient Name"), fraMain), 1, 2, 1, 2);
    head->addLayout(patientRow, 2, 2, 1, 2);
    head->addWidget(new QLabel(QStringLiteral("Patient Name"), fraMain), 3, 0);
    head->addWidget(txtStudent1, 4, 0);
    head->addWidget(new QLabel(QStringLiteral("Father"), fraMain), 3, 1);
    head->addWidget(txtStudent2, 4, 1);
    head->addWidget(new QLabel(QStringLiteral("Ward - Bed No."), fraMain), 3, 2);
    head->addWidget(txtStudent3, 4, 2);
    root->addWidget(fraMain);

    fraItems = frame(this, "fraItems");
    auto* items = new QGridLayout(fraItems);
    cboItemName = combo(fraItems, "cboItemName");
    txtDescriptions = box(fraItems, "txtDescriptions");
    txtQty = box(fraItems, "txtQty", QStringLiteral("Fill Pack Qty "));
    txtPrice = box(fraItems, "txtPrice", QStringLiteral("This Show the Selected Price of Items "));
    txtBasicAmount = box(fraItems, "txtBasicAmount", kAmountTip);
    txtDiscountRate = box(fraItems, "txtDiscountRate", kAmountTip);
    txtDiscountAmt = box(fraItems, "txtDiscountAmt", kAmountTip);
    txtSubTotal = box(fraItems, "txtSubTotal", kAmountTip);
    const QStringList lineCaps{QStringLiteral("Treatment Name"), QStringLiteral("Descriptions"), QStringLiteral("Qty"),
                               QStringLiteral("Rate"),           QStringLiteral("Basic Amt."),   QStringLiteral("Dis. %"),
                               QStringLiteral("Dis. Amt."),      QStringLiteral("Net Amt")};
    const QList<QWidget*> lineBoxes{cboItemName, txtDescriptions, txtQty, txtPrice, txtBasicAmount, txtDiscountRate, txtDiscountAmt, txtSubTotal};
    for (int i = 0; i < lineBoxes.size(); ++i) {
        items->addWidget(new QLabel(lineCaps.at(i), fraItems), 0, i);
        items->addWidget(lineBoxes.at(i), 1, i);
    }
    items->setColumnStretch(0, 3);
    items->setColumnStretch(1, 3);
    Lv1 = list(fraItems, "Lv1",
               {QStringLiteral("ItemID"), QStringLiteral("Item Name"), QStringLiteral("Descriptions"), QStringLiteral("Qty"),
                QStringLiteral("Price"), QStringLiteral("Basic Amt"), QStringLiteral("Dis. %"), QStringLiteral("Dis. Amt."),
                QStringLiteral("Net Amt."), QStringLiteral("ServiceAccountID"), QStringLiteral("ServiceAccountName")},
               {0, 9, 10});
    Lv1->setColumnWidth(1, 260);
    Lv1->setColumnWidth(2, 212);
    items->addWidget(Lv1, 2, 0, 1, 8);
    cboBillSundryName = combo(fraItems, "cboBillSundryName");
    txtBillSundryType = box(fraItems, "txtBillSundryType", QStringLiteral("Fill Pack Qty "));
    txtBillSundryType->setReadOnly(true);
    txtAmount = box(fraItems, "txtAmount", QStringLiteral("Fill Pack Qty "));
    items->addWidget(new QLabel(QStringLiteral("Other Chrages"), fraItems), 3, 0, 1, 2);
    items->addWidget(new QLabel(QStringLiteral("+/-"), fraItems), 3, 2);
    items->addWidget(new QLabel(QStringLiteral("Amount"), fraItems), 3, 3);
    items->addWidget(cboBillSundryName, 4, 0, 1, 2);
    items->addWidget(txtBillSundryType, 4, 2);
    items->addWidget(txtAmount, 4, 3);
    Lv2 = list(fraItems, "Lv2",
               {QStringLiteral("ID"), QStringLiteral("Charges"), QStringLiteral("+/-"), QStringLiteral("Amount"), QStringLiteral("ID"),
                QStringLiteral("Name")},
               {0, 4, 5});
    Lv2->setMaximumHeight(110);
    items->addWidget(Lv2, 5, 0, 1, 4);
    root->addWidget(fraItems, 1);

    fraTotal = frame(this, "fraTotal");
    auto* totals = new QGridLayout(fraTotal);
    lblNug = total(fraTotal, "lblNug");
    lblBasic = total(fraTotal, "lblBasic");
    lblDiscount = total(fraTotal, "lblDiscount");
    lblTotalAmount = total(fraTotal, "lblTotalAmount");
    lblCharges = total(fraTotal, "lblCharges");
    lblBillAmt = total(fraTotal, "lblBillAmt");
    const QStringList totalCaps{QStringLiteral("Qty"),     QStringLiteral("Basic Amt"), QStringLiteral("Discount Amt"),
                                QStringLiteral("Net Amt"), QStringLiteral("Charges"),   QStringLiteral("Bill Amt")};
    const QList<QLabel*> totalLabels{lblNug, lblBasic, lblDiscount, lblTotalAmount, lblCharges, lblBillAmt};
    for (int i = 0; i < totalLabels.size(); ++i) {
        totals->addWidget(new QLabel(totalCaps.at(i), fraTotal), 0, i);
        totals->addWidget(totalLabels.at(i), 1, i);
    }
    root->addWidget(fraTotal);

    auto* buttons = new QHBoxLayout;
    cmdNew = button(this, "cmdNew", kNew);
    cmdPrint = button(this, "cmdPrint", QStringLiteral("&Print"));
    cmdDelete = button(this, "cmdDelete", QStringLiteral("&Delete"));
    cmdClose = button(this, "cmdClose", QString());
    cmdPrint->setEnabled(false);
    cmdDelete->setEnabled(false);
    buttons->addStretch();
    for (FaceButton* b : {cmdNew, cmdPrint, cmdDelete, cmdClose}) buttons->addWidget(b);
    root->addLayout(buttons);
    auto* strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("FraShortcut"));
    strip->setFixedHeight(14);
    strip->setStyleSheet(QStringLiteral("background: rgb(0,64,128);"));
    root->addWidget(strip);

    fraSearch = new AdmittedPatientSearch(this);
    fraSearch->move(200, 140);

    for (QLineEdit* e : {txtDate, txtVchNo, txtQty, txtPrice, txtBasicAmount, txtDiscountRate, txtDiscountAmt, txtSubTotal})
        e->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(237,243,243); } QLineEdit:focus { background: rgb(192,255,192); }"));

    connect(cmdNew, &FaceButton::clicked, this, &frmTreatment::cmdNew_Click);
    connect(cmdDelete, &FaceButton::clicked, this, &frmTreatment::cmdDelete_Click);
    connect(cmdPrint, &FaceButton::clicked, this, &frmTreatment::cmdPrint_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    connect(cmdEdit2, &FaceButton::clicked, this, [this] { fraSearch->isVisible() ? fraSearch->hide() : fraSearch->open(); });
    connect(fraSearch, &AdmittedPatientSearch::picked, this, [this](const QString& name) {
        cboAccountName->setCurrentText(name);
        cboAccountName->setFocus(Qt::OtherFocusReason);
    });
    const auto number = [this] { return static_cast<qint64>(Val(txtVchNo->text())); };
    connect(cmdFirst, &FaceButton::clicked, this, [this] { openBill(firstTreatmentBill(CompanyDb)); });
    connect(cmdLast, &FaceButton::clicked, this, [this] { openBill(lastTreatmentBill(CompanyDb)); });
    connect(cmdNext, &FaceButton::clicked, this, [this, number] {
        openBill(nextTreatmentBill(CompanyDb, number() > 0 ? number() : nextTreatmentVchNo(CompanyDb)));
    });
    connect(cmdPrev, &FaceButton::clicked, this, [this, number] {
        openBill(previousTreatmentBill(CompanyDb, number() > 0 ? number() : nextTreatmentVchNo(CompanyDb)));
    });
    connect(Lv1, &QTreeWidget::itemDoubleClicked, this, &frmTreatment::takeLineBack);
    connect(txtDiscountAmt, &QLineEdit::textEdited, this, [this] {
        txtSubTotal->setText(amountText(Val(txtBasicAmount->text()) - Val(txtDiscountAmt->text())));
        netTyped_ = false;
    });
    connect(txtSubTotal, &QLineEdit::textEdited, this, [this] { netTyped_ = true; });
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) { return onKey(target, e->key()); });
    keys->setEscape([this] { escape(); });
    txtVchNo->installEventFilter(this);
    // The service head and bill sundry masters opened with F3 both answer to this tag.
    MasterRefresh::listen(kMasterTag, this, [this] {
        LoadAllItem();
        LoadAllBillSundry();
    });

    resize(1014, 653);
    runMasterAction(this, [this] {
        LoadAllItem();
        LoadAllBillSundry();
        LoadAllAccount();
        datepickaa(CompanyDb, {dtpDate});
        if (const auto d = defaultEntryDate(CompanyDb, {kTreatmentKind})) {
            setPickerDate(dtpDate, *d);
            txtDate->setText(typedDate(dtpDate->date()));
        }
        GetUserPositionAdd(CompanyDb, RightArea::Items, Session.LoginUserPosition, {cmdNew, nullptr, nullptr});
    });
    setPanels(false);
}

bool frmTreatment::eventFilter(QObject* watched, QEvent* event) {
    // A new bill is numbered each time the number box is entered.
    if (watched == txtVchNo && event->type() == QEvent::FocusIn && cmdNew->Caption() == kSave)
        runMasterAction(this, [this] { txtVchNo->setText(QString::number(nextTreatmentVchNo(CompanyDb))); });
    return QWidget::eventFilter(watched, event);
}

bool frmTreatment::updateMode() const { return cmdNew->Caption() == kUpdate; }

void frmTreatment::setPanels(bool enabled) {
    for (QFrame* f : {fraMain, fraItems, fraTotal}) f->setEnabled(enabled);
}

void frmTreatment::LoadAllItem() {
    cboItemName->clear();
    for (const ServiceHeadRow& s : serviceHeadList(CompanyDb)) cboItemName->addItem(s.name, s.id);
}

void frmTreatment::LoadAllBillSundry() {
    cboBillSundryName->clear();
    for (const BillSundryRow& s : listBillSundries(CompanyDb)) cboBillSundryName->addItem(s.entry.name, s.id);
}

void frmTreatment::LoadAllAccount() {
    cboAccountName->clear();
    // A reopened bill may belong to a discharged patient; a new one only to a patient still admitted.
    cboAccountName->addItems(admittedPatientNames(CompanyDb, updateMode() ? QString() : QStringLiteral("Active")));
}

void frmTreatment::beginNewBill() {
    setPanels(true);
    cmdNew->setCaption(kSave);
    txtDate->setFocus(Qt::OtherFocusReason);
}

void frmTreatment::escape() {
    if (fraSearch->isVisible()) {
        fraSearch->hide();
        cboAccountName->setFocus();
        return;
    }
    if (askYesNo(QString(), QStringLiteral("Do You Want to Cancel Entry?"))) close();
}

bool frmTreatment::onKey(QObject* target, int key) {
    if (key == Qt::Key_F2 && (target == cboAccountName || target == cboAccountName->lineEdit())) {
        fraSearch->open();
        return true;
    }
    if (key == Qt::Key_F3 && (target == cboItemName || target == cboItemName->lineEdit())) {
        Screens::get<frmServicesHead>()->setEntryFocus(kMasterTag);
        return true;
    }
    if (key == Qt::Key_F3 && (target == cboBillSundryName || target == cboBillSundryName->lineEdit())) {
        auto* master = Screens::get<frmBillSundry>();
        master->StartNew();
        master->setEntryFocus(kMasterTag);
        return true;
    }
    if (key == Qt::Key_Delete && (target == Lv1 || target == Lv2)) {
        auto* lv = static_cast<QTreeWidget*>(target);
        if (lv->currentItem()) {
            delete lv->currentItem();
            TotQtyAmt();
        }
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    auto go = [](QWidget* w) { w->setFocus(Qt::TabFocusReason); };
    if (target == txtDate) {
        if (!acceptTypedDate(dtpDate, txtDate)) {
            showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Date not valid!!!"));
            return true;
        }
        lblDay->setText(QStringLiteral("(%1)").arg(dtpDate->date().toString(QStringLiteral("ddd"))));
        go(txtVchNo);
    } else if (target == txtVchNo) {
        go(cboAccountName);
    } else if (target == cboAccountName || target == cboAccountName->lineEdit()) {
        go(cboItemName);
        GetPatientDetail();
    } else if (target == cboItemName || target == cboItemName->lineEdit()) {
        go(txtDescriptions);
        if (const auto s = findServiceHead(CompanyDb, cboItemName->currentText())) txtPrice->setText(plainNumber(s->price));
    } else if (target == txtDescriptions) {
        go(txtQty);
    } else if (target == txtQty) {
        go(txtPrice);
    } else if (target == txtPrice) {
        go(txtBasicAmount);
        txtBasicAmount->setText(amountText(Val(txtQty->text()) * Val(txtPrice->text())));
        txtSubTotal->setText(amountText(Val(txtBasicAmount->text()) - Val(txtDiscountAmt->text())));
        netTyped_ = false;
    } else if (target == txtBasicAmount) {
        go(txtDiscountRate);
    } else if (target == txtDiscountRate) {
        go(txtDiscountAmt);
        const double basic = Val(txtBasicAmount->text());
        txtDiscountAmt->setText(amountText(Val(txtDiscountRate->text()) * basic / 100.0));
        txtSubTotal->setText(amountText(basic - Val(txtDiscountAmt->text())));
        netTyped_ = false;
    } else if (target == txtDiscountAmt) {
        go(txtSubTotal);
    } else if (target == txtSubTotal) {
        addLine();
    } else if (target == cboBillSundryName || target == cboBillSundryName->lineEdit()) {
        sundry_.reset();
        runMasterAction(this, [this] { sundry_ = findBillSundry(CompanyDb, cboBillSundryName->currentText()); });
        txtBillSundryType->setText(sundry_ ? sundry_->type : QString());
        go(txtAmount);
    } else if (target == txtAmount) {
        addCharge();
    } else {
        return false;
    }
    return true;
}

void frmTreatment::addLine() {
    BillLine l;
    l.itemName = cboItemName->currentText();
    l.description = txtDescriptions->text();
    l.qty = Val(txtQty->text());
    l.price = Val(txtPrice->text());
    l.discountRate = Val(txtDiscountRate->text());
    l.discountAmt = Val(txtDiscountAmt->text());
    l = deriveLine(l);
    // A net typed over re-derives the discount, so the line never disagrees with itself.
    if (netTyped_) l = withTypedNet(l, Val(txtSubTotal->text()));
    const bool ok = runMasterAction(this, [&] {
        std::vector<BillLine> one{l};
        resolveLines(CompanyDb, one);
        checkLine(one[0], Lv1->topLevelItemCount() + 1);
        l = one[0];
    });
    if (!ok) return;
    showLine(l);
    for (QLineEdit* e : {txtDescriptions, txtQty, txtPrice, txtBasicAmount, txtDiscountAmt, txtDiscountRate, txtSubTotal}) e->clear();
    netTyped_ = false;
    cboItemName->setFocus(Qt::TabFocusReason);
    TotQtyAmt();
}

void frmTreatment::showLine(const BillLine& l) {
    auto* item = new QTreeWidgetItem(Lv1, {QString::number(l.itemId), l.itemName, l.description, plainNumber(l.qty), plainNumber(l.price),
                                           amountText(l.basic), plainNumber(l.discountRate), plainNumber(l.discountAmt), amountText(l.net),
                                           QString::number(l.accountId), l.accountName});
    for (int c = 3; c <= 8; ++c) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
}

void frmTreatment::addCharge() {
    if (!sundry_) {
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Select BillSundry"));
        return;
    }
    const double amount = Val(txtAmount->text());
    if (amount == 0) {
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Enter Amount"));
        return;
    }
    BillCharge c = *sundry_;
    c.amount = amount;
    if (!runMasterAction(this, [&] { checkCharge(c, Lv2->topLevelItemCount() + 1); })) return;
    showCharge(c);
    txtBillSundryType->clear();
    txtAmount->clear();
    cboBillSundryName->setFocus(Qt::TabFocusReason);
    TotQtyAmt();
}

void frmTreatment::showCharge(const BillCharge& c) {
    new QTreeWidgetItem(Lv2, {QString::number(c.sundryId), c.name, c.type, plainNumber(c.amount),
                              c.accountId ? QString::number(c.accountId) : QString(), c.accountName});
}

void frmTreatment::takeLineBack() {
    QTreeWidgetItem* item = Lv1->currentItem();
    if (!item) return;
    cboItemName->setCurrentText(item->text(1));
    txtDescriptions->setText(item->text(2));
    txtQty->setText(item->text(3));
    txtPrice->setText(item->text(4));
    txtBasicAmount->setText(item->text(5));
    txtDiscountRate->setText(item->text(6));
    txtDiscountAmt->setText(item->text(7));
    txtSubTotal->setText(item->text(8));
    delete item;
    cboItemName->setFocus();
    TotQtyAmt();
}

TreatmentBillInput frmTreatment::bill() const {
    TreatmentBillInput b;
    b.date = dtpDate->date();
    b.vchNo = static_cast<qint64>(Val(txtVchNo->text()));
    b.billNo = txtVchNo->text().trimmed();
    b.patientName = cboAccountName->currentText();
    for (int i = 0; i < Lv1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = Lv1->topLevelItem(i);
        BillLine l;
        l.itemId = static_cast<qint64>(Val(it->text(0)));
        l.itemName = it->text(1);
        l.description = it->text(2);
        l.qty = Val(it->text(3));
        l.price = Val(it->text(4));
        l.basic = Val(it->text(5));
        l.discountRate = Val(it->text(6));
        l.discountAmt = Val(it->text(7));
        l.net = Val(it->text(8));
        l.accountId = static_cast<qint64>(Val(it->text(9)));
        l.accountName = it->text(10);
        b.lines.push_back(l);
    }
    for (int i = 0; i < Lv2->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = Lv2->topLevelItem(i);
        BillCharge c;
        c.sundryId = static_cast<qint64>(Val(it->text(0)));
        c.name = it->text(1);
        c.type = it->text(2);
        c.amount = Val(it->text(3));
        c.accountId = static_cast<qint64>(Val(it->text(4)));
        c.accountName = it->text(5);
        b.charges.push_back(c);
    }
    return b;
}

void frmTreatment::TotQtyAmt() {
    const TreatmentBillInput b = bill();
    const BillTotals t = billTotals(b.lines, b.charges);
    lblNug->setText(plainNumber(t.qty));
    lblBasic->setText(b.lines.empty() ? QStringLiteral("0") : amountText(t.basic));
    lblDiscount->setText(b.lines.empty() ? QStringLiteral("0") : amountText(t.discount));
    lblTotalAmount->setText(amountText(t.net));
    lblCharges->setText(b.charges.empty() ? QStringLiteral("0") : amountText(t.charges));
    lblBillAmt->setText(amountText(t.bill));
}

void frmTreatment::CleanBox() {
    Lv1->clear();
    Lv2->clear();
    for (QLineEdit* e : {txtVchNo, txtStudent1, txtStudent2, txtStudent3}) e->clear();
    for (QLabel* l : {lblNug, lblBasic, lblDiscount, lblTotalAmount, lblCharges, lblBillAmt}) l->clear();
    voucherId_ = 0;
    setPanels(false);
    cmdNew->setCaption(kNew);
    cmdPrint->setEnabled(false);
    cmdDelete->setEnabled(false);
    cmdNew->setFocus();
}

void frmTreatment::cmdNew_Click() {
    if (cmdNew->Caption() == kNew) {
        beginNewBill();
        return;
    }
    if (Lv1->topLevelItemCount() == 0) {
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("No Item to Save"));
        return;
    }
    TreatmentBillInput b = bill();
    const bool update = updateMode();
    const bool ok = runMasterAction(this, [&] {
        if (update) {
            rewriteTreatmentBill(CompanyDb, voucherId_, b, loggedInUser());
        } else {
            const SavedTreatment s = saveTreatmentBill(CompanyDb, b, loggedInUser());
            b.vchNo = s.vchNo;
            if (b.billNo.isEmpty()) b.billNo = QString::number(s.vchNo);
        }
    });
    if (!ok) return;
    bool staged = false;
    if (RegisterDb.isOpen()) staged = runMasterAction(this, [&] { stageTreatmentBill(RegisterDb, CompanyDb, b, Session.LoginUserName); });
    showMessageBox(QMessageBox::Information, QString(), kTreatmentKind + QStringLiteral(" Entry Saved"));
    CleanBox();
    if (askYesNo(QString(), QStringLiteral("Do You Want to Print")) && staged)
        runMasterAction(this, [] { previewReport(treatmentBillFile(), 110); });
}

void frmTreatment::cmdDelete_Click() {
    if (!askYesNo(QStringLiteral("Confirm Delete this entry"), QStringLiteral("Are you sure you want to Delete this Sale Transaction"))) return;
    if (!runMasterAction(this, [this] { deleteTreatmentBill(CompanyDb, voucherId_, loggedInUser()); })) return;
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Sale Entry Delete Sucessfully"));
    CleanBox();
}

void frmTreatment::cmdPrint_Click() {
    const TreatmentBillInput b = bill();
    runMasterAction(this, [&] {
        if (!mayDo(CompanyDb, RightArea::Items, Session.LoginUserPosition, RightAction::Print))
            throw PostingRefused(QStringLiteral("You have no right to print treatment bills"));
        stageTreatmentBill(RegisterDb, CompanyDb, b, Session.LoginUserName);
        previewReport(treatmentBillFile(), 110);
    });
}

void frmTreatment::GetPatientDetail() {
    std::optional<AdmittedPatient> p;
    runMasterAction(this, [&] { p = findAdmittedPatient(CompanyDb, cboAccountName->currentText()); });
    if (!p) return;
    txtStudent1->setText(p->name);
    txtStudent2->setText(p->father);
    txtStudent3->setText(p->ward + QLatin1Char('-') + p->bed);
}

void frmTreatment::openBill(const std::optional<qint64>& id) {
    if (id) LoadTreatmentForEdit(*id);
}

void frmTreatment::LoadTreatmentForEdit(qint64 voucherId) {
    std::optional<TreatmentBillInput> b;
    if (!runMasterAction(this, [&] { b = loadTreatmentBill(CompanyDb, voucherId); })) return;
    if (!b) {
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Voucher not found (ID %1)").arg(voucherId));
        return;
    }
    voucherId_ = voucherId;
    setPickerDate(dtpDate, b->date);
    txtDate->setText(typedDate(b->date));
    cmdNew->setCaption(kUpdate);
    runMasterAction(this, [this] { LoadAllAccount(); });
    cboAccountName->setCurrentText(b->patientName);
    txtVchNo->setText(b->billNo.isEmpty() ? QString::number(b->vchNo) : b->billNo);
    Lv1->clear();
    for (const BillLine& l : b->lines) showLine(l);
    Lv2->clear();
    for (const BillCharge& c : b->charges) showCharge(c);
    TotQtyAmt();
    setPanels(true);
    cmdDelete->setEnabled(true);
    cmdPrint->setEnabled(true);
    runMasterAction(this, [this] {
        GetUserPositionModify(CompanyDb, RightArea::Items, Session.LoginUserPosition, {cmdNew, cmdDelete, cmdPrint});
    });
    txtDate->setFocus();
}

} // namespace vantrel
