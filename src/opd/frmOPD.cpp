#include "opd/frmOPD.h"

#include "accounts/AccountScreens.h"
#include "accounts/EntryDates.h"
#include "clinic/AdditionalFieldsPanel.h"
#include "clinic/Doctors.h"
#include "clinic/Series.h"
#include "common/Dialogs.h"
#include "common/Globals.h"
#include "common/MasterRefresh.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "opd/OpdVisitExcel.h"
#include "opd/OpdVisitLists.h"
#include "opd/OpdVisitSlip.h"
#include "platform/Dates.h"
#include "platform/Desktop.h"
#include "platform/Numbers.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "ui/Named.h"
#include "users/DatePickers.h"
#include "users/Rights.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantrel {

namespace {

QComboBox* combo(QWidget* parent, const char* name, const QStringList& items, bool editable) {
    auto* c = named(new QComboBox(parent), name);
    c->addItems(items);
    c->setEditable(editable);
    if (editable) c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QString plainNumber(qint64 n) { return QString::number(n); }

// The age the date of birth gives on the visit date: the difference of the calendar years.
QString ageFromBirth(const QDate& visit, const QDate& birth) { return QString::number(visit.year() - birth.year()); }

// The payment modes: cash-in-hand and bank accounts.
std::vector<IdName> paymentModes(Database& db) {
    Recordset rs = db.query(QStringLiteral("SELECT AccountID, AccountName FROM Account WHERE AccountsGroupID IN (11, 12)"
                                           " ORDER BY AccountName COLLATE NOCASE"));
    std::vector<IdName> out;
    while (rs.next()) out.push_back({rs.integer(QStringLiteral("AccountID")), rs.text(QStringLiteral("AccountName"))});
    return out;
}

} // namespace

frmOPD::frmOPD(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmOPD"));
    setWindowTitle(QStringLiteral("O.P.D Entry"));

    txtDate = named(new QLineEdit(this), "txtDate");
    dtpDate = named(new QDateEdit(this), "dtpDate");
    dtpDate->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    dtpDate->setDate(QDate::currentDate());
    dtpDate->setFocusPolicy(Qt::NoFocus);
    dtpDate->hide();  // the typed date box drives it
    cboSaleTypeName = combo(this, "cboSaleTypeName", {}, false);
    txtVchNo = named(new QLineEdit(this), "txtVchNo");
    txtOPDNo = named(new QLineEdit(this), "txtOPDNo");
    cboPatientType = combo(this, "cboPatientType", {QStringLiteral("New"), QStringLiteral("Old")}, false);
    txtPatientID1 = named(new QLineEdit(this), "txtPatientID1");
    txtPatientID = named(new QLineEdit(this), "txtPatientID");
    cboTitle = combo(this, "cboTitle", {QStringLiteral("Mr."), QStringLiteral("Ms."), QStringLiteral("Mrs."), QStringLiteral("Baby"),
                                        QStringLiteral("Master"), QStringLiteral("Dr.")}, true);
    txtPatientName = named(new QLineEdit(this), "txtPatientName");
    txtPatientName->setMaxLength(kMaxNameLength);
    cboGurdianTitle = combo(this, "cboGurdianTitle", {QStringLiteral("S/o"), QStringLiteral("D/o"), QStringLiteral("W/o"),
                                                      QStringLiteral("C/o")}, true);
    txtFatherName = named(new QLineEdit(this), "txtFatherName");
    txtAddress = named(new QLineEdit(this), "txtAddress");
    txtCity = named(new QLineEdit(this), "txtCity");
    txtMobile = named(new QLineEdit(this), "txtMobile");
    dtpDOB = named(new QDateEdit(this), "dtpDOB");
    dtpDOB->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    dtpDOB->setMaximumDate(QDate::currentDate());
    dtpDOB->setDate(QDate::currentDate());
    cboGender = combo(this, "cboGender", {QStringLiteral("Male"), QStringLiteral("Female"), QStringLiteral("Other")}, false);
    txtAge = named(new QLineEdit(this), "txtAge");
    cboAgetype = combo(this, "cboAgetype", {QStringLiteral("Year"), QStringLiteral("Month")}, false);
    txtBloodPressure = named(new QLineEdit(this), "txtBloodPressure");
    txtPulse = named(new QLineEdit(this), "txtPulse");
    cboDepartment = combo(this, "cboDepartment", {}, true);
    cboBloodGroup = combo(this, "cboBloodGroup", {QString(), QStringLiteral("A+"), QStringLiteral("A-"), QStringLiteral("B+"),
                                                  QStringLiteral("B-"), QStringLiteral("AB+"), QStringLiteral("AB-"),
                                                  QStringLiteral("O+"), QStringLiteral("O-")}, true);
    fraVoucherAdditional = named(new AdditionalFieldsPanel(CompanyDb, QStringLiteral("OPD"), this), "fraVoucherAdditional");
    cboMarital = combo(this, "cboMarital", {QStringLiteral("Single"), QStringLiteral("Married")}, false);
    txtRefBy = combo(this, "txtRefBy", {QStringLiteral("Self")}, true);
    cboDoctorName = combo(this, "cboDoctorName", {}, false);
    txtAmount = named(new QLineEdit(this), "txtAmount");
    txtDiscount = named(new QLineEdit(this), "txtDiscount");
    cboPartyName = combo(this, "cboPartyName", {}, false);
    cboRemarks = combo(this, "cboRemarks", {}, true);
    txtTemprature = named(new QLineEdit(this), "txtTemprature");
    txtWeight = named(new QLineEdit(this), "txtWeight");
    txtOxygen = named(new QLineEdit(this), "txtOxygen");
    dtpNextVisitDate = named(new QDateEdit(this), "dtpNextVisitDate");
    dtpNextVisitDate->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
    dtpNextVisitDate->setDate(QDate::currentDate());
    cmdSave = named(newScreenButton(QStringLiteral("&Save"), this), "cmdSave");
    cmdDelete = named(newScreenButton(QStringLiteral("&Delete"), this), "cmdDelete");
    cmdPrint = named(newScreenButton(QStringLiteral("&Print"), this), "cmdPrint");
    cmdClose = named(newScreenButton(QStringLiteral("&Close"), this), "cmdClose");
    cmdSearch = named(newScreenButton(QStringLiteral("Search"), this), "cmdSearch");
    txtVoucherID = named(new QLineEdit(this), "txtVoucherID");
    txtStockID = named(new QLineEdit(this), "txtStockID");
    txtEntryFocus = named(new QLineEdit(this), "txtEntryFocus");
    for (QWidget* h : {static_cast<QWidget*>(txtVoucherID), static_cast<QWidget*>(txtStockID), static_cast<QWidget*>(txtPatientID),
                       static_cast<QWidget*>(txtEntryFocus)})
        h->hide();

    auto* form = new QGridLayout;
    int row = 0;
    auto pair = [&](const QString& caption, QWidget* w, int col) {
        form->addWidget(new QLabel(caption, this), row, col * 2);
        form->addWidget(w, row, col * 2 + 1);
    };
    pair(QStringLiteral("Date"), txtDate, 0);
    pair(QStringLiteral("Series"), cboSaleTypeName, 1);
    pair(QStringLiteral("Vch No."), txtVchNo, 2);
    pair(QStringLiteral("OPD No."), txtOPDNo, 3);
    ++row;
    pair(QStringLiteral("Patient Type"), cboPatientType, 0);
    pair(QStringLiteral("Patient ID"), txtPatientID1, 1);
    form->addWidget(cmdSearch, row, 4);
    pair(QStringLiteral("Title"), cboTitle, 3);
    ++row;
    pair(QStringLiteral("Patient Name :"), txtPatientName, 0);
    pair(QStringLiteral("Relation"), cboGurdianTitle, 1);
    pair(QStringLiteral("Guardian Name"), txtFatherName, 2);
    pair(QStringLiteral("Address :"), txtAddress, 3);
    ++row;
    pair(QStringLiteral("City :"), txtCity, 0);
    pair(QStringLiteral("Mobile :"), txtMobile, 1);
    pair(QStringLiteral("D.O.B"), dtpDOB, 2);
    pair(QStringLiteral("Gender :"), cboGender, 3);
    ++row;
    pair(QStringLiteral("Age"), txtAge, 0);
    pair(QStringLiteral("Age in"), cboAgetype, 1);
    pair(QStringLiteral("Blood Pressure :"), txtBloodPressure, 2);
    pair(QStringLiteral("Pulse"), txtPulse, 3);
    ++row;
    pair(QStringLiteral("Department"), cboDepartment, 0);
    pair(QStringLiteral("Blood Group : "), cboBloodGroup, 1);
    pair(QStringLiteral("Marital Status"), cboMarital, 2);
    pair(QStringLiteral("Ref. By"), txtRefBy, 3);
    ++row;
    pair(QStringLiteral("Doctor Name"), cboDoctorName, 0);
    pair(QStringLiteral("Amount : "), txtAmount, 1);
    pair(QStringLiteral("Discount Amt"), txtDiscount, 2);
    pair(QStringLiteral("Payment Mode "), cboPartyName, 3);
    ++row;
    pair(QStringLiteral("Remarks : "), cboRemarks, 0);
    pair(QStringLiteral("Temperature"), txtTemprature, 1);
    pair(QStringLiteral("Weight"), txtWeight, 2);
    pair(QStringLiteral("Oxygen"), txtOxygen, 3);
    ++row;
    pair(QStringLiteral("Next Visit Date"), dtpNextVisitDate, 0);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (FaceButton* b : {cmdSave, cmdDelete, cmdPrint, cmdClose}) buttons->addWidget(b);

    auto* dayBox = new QGroupBox(QStringLiteral("Today Visitor Details"), this);
    Lv1 = named(new QTreeWidget(dayBox), "Lv1");
    Lv1->setRootIsDecorated(false);
    Lv1->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("Date"), QStringLiteral("Series"), QStringLiteral("OPD"),
                          QStringLiteral("Pat.ID"), QStringLiteral("Patient Name"), QStringLiteral("G. Name"), QStringLiteral("City"),
                          QStringLiteral("Mobile"), QStringLiteral("Doctor Name"), QStringLiteral("Amount")});
    Lv1->setColumnHidden(0, true);
    Lv1->setColumnHidden(1, true);
    Lv1->setAlternatingRowColors(true);
    Lv1->setMinimumHeight(160);
    txtSearch0 = named(new QLineEdit(dayBox), "txtSearch0");
    txtSearch1 = named(new QLineEdit(dayBox), "txtSearch1");
    txtSearch2 = named(new QLineEdit(dayBox), "txtSearch2");
    txtSearch3 = named(new QLineEdit(dayBox), "txtSearch3");
    lblExport = named(newScreenButton(QStringLiteral("Export To Excel"), dayBox), "lblExport");
    lblImport = named(newScreenButton(QStringLiteral("Import From Excel"), dayBox), "lblImport");
    txt1 = named(new QLineEdit(dayBox), "txt1");
    txt1->setReadOnly(true);
    txt1->setAlignment(Qt::AlignRight);
    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Patient Name"), dayBox));
    filters->addWidget(txtSearch0);
    filters->addWidget(new QLabel(QStringLiteral("OPD No."), dayBox));
    filters->addWidget(txtSearch1);
    filters->addWidget(new QLabel(QStringLiteral("Doctor Name"), dayBox));
    filters->addWidget(txtSearch2);
    filters->addWidget(new QLabel(QStringLiteral("Series Name"), dayBox));
    filters->addWidget(txtSearch3);
    filters->addStretch(1);
    filters->addWidget(lblExport);
    filters->addWidget(lblImport);
    filters->addWidget(new QLabel(QStringLiteral("Total Collection"), dayBox));
    filters->addWidget(txt1);
    auto* dl = new QVBoxLayout(dayBox);
    dl->addWidget(Lv1, 1);
    dl->addLayout(filters);

    fraSearch = named(new QGroupBox(QStringLiteral("PATIENT RECORD"), this), "fraSearch");
    auto* searchRow = new QHBoxLayout;
    const char* searchCaptions[] = {"Patient Name", "Gurdian Name", "City", "Mobile No.", "Patient ID"};
    for (int i = 0; i < 5; ++i) {
        txtSearchPatient[i] = new QLineEdit(fraSearch);
        txtSearchPatient[i]->setObjectName(QStringLiteral("txtSearch_%1").arg(i + 1));
        searchRow->addWidget(new QLabel(QLatin1String(searchCaptions[i]), fraSearch));
        searchRow->addWidget(txtSearchPatient[i]);
        connect(txtSearchPatient[i], &QLineEdit::textChanged, this, &frmOPD::LvLoadSearch);
    }
    LvSearch = named(new QTreeWidget(fraSearch), "LvSearch");
    LvSearch->setRootIsDecorated(false);
    LvSearch->setAlternatingRowColors(true);
    LvSearch->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("Date"), QStringLiteral("Patient ID"), QStringLiteral("Patient Name"),
                               QStringLiteral("City"), QStringLiteral("Age"), QStringLiteral("Mobile"), QStringLiteral("Doctor Name")});
    LvSearch->setColumnHidden(0, true);
    auto* sl = new QVBoxLayout(fraSearch);
    sl->addLayout(searchRow);
    sl->addWidget(LvSearch, 1);
    fraSearch->hide();
    connect(cmdSearch, &FaceButton::clicked, this, &frmOPD::cmdSearch_Click);
    connect(LvSearch, &QTreeWidget::itemDoubleClicked, this, &frmOPD::LvSearch_DblClick);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(headerLabel(this, QStringLiteral("O.P.D ENTRY")));
    outer->addLayout(form);
    outer->addWidget(fraVoucherAdditional);
    outer->addLayout(buttons);
    outer->addWidget(fraSearch, 1);
    outer->addWidget(dayBox, 1);

    connect(cmdSave, &FaceButton::clicked, this, &frmOPD::cmdSave_Click);
    connect(cmdDelete, &FaceButton::clicked, this, &frmOPD::cmdDelete_Click);
    connect(cmdPrint, &FaceButton::clicked, this, &frmOPD::cmdPrint_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    connect(lblExport, &FaceButton::clicked, this, &frmOPD::lblExport_Click);
    connect(lblImport, &FaceButton::clicked, this, &frmOPD::lblImport_Click);
    for (QLineEdit* s : {txtSearch0, txtSearch1, txtSearch2, txtSearch3}) connect(s, &QLineEdit::textChanged, this, &frmOPD::Lv1Load);
    connect(Lv1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item) LoadOpdEntryForEdit(item->text(0).toLongLong());
    });

    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) { return onKey(target, e->key()); });
    keys->setEscape([this] { close(); });
    for (QWidget* w : std::initializer_list<QWidget*>{txtVchNo, txtOPDNo, txtPatientID1, cboSaleTypeName, cboDoctorName, dtpDOB})
        w->installEventFilter(this);
    // A master opened from here with F3 reloads the lists when it closes.
    MasterRefresh::listen(QStringLiteral("OPD"), this, [this] {
        LoadAllDoctor();
        LoadAllSeries();
        LoadAllTerms();
    });

    resize(980, 700);
    runMasterAction(this, [this] {
        datepickaa(CompanyDb, {dtpDate});
        if (const auto d = defaultEntryDate(CompanyDb, {kOpdKind})) setPickerDate(dtpDate, *d);
        LoadAllSeries();
        LoadAllDoctor();
        LoadAllTerms();
        // The company may lock the two visit numbers to their proposals.
        const bool locked = CompanyDb.scalar(QStringLiteral("SELECT ON2 FROM Options LIMIT 1")).toInt() == 1;
        txtVchNo->setReadOnly(locked);
        txtOPDNo->setReadOnly(locked);
        GetUserPositionAdd(CompanyDb, RightArea::Sales, Session.LoginUserPosition, {cmdSave, nullptr, nullptr});
    });
    Clean();
}

bool frmOPD::updateMode() const { return cmdSave->text() == QLatin1String("&Update"); }

void frmOPD::LoadAllSeries() {
    runMasterAction(this, [this] {
        const QString keep = cboSaleTypeName->currentText();
        cboSaleTypeName->clear();
        for (const SeriesRow& s : seriesList(CompanyDb, SeriesUse::Opd)) cboSaleTypeName->addItem(s.name, s.id);
        if (!keep.isEmpty()) cboSaleTypeName->setCurrentText(keep);
    });
}

void frmOPD::LoadAllDoctor() {
    runMasterAction(this, [this] {
        const QString keep = cboDoctorName->currentText();
        cboDoctorName->clear();
        for (const IdName& d : doctorList(CompanyDb)) cboDoctorName->addItem(d.name, d.id);
        if (!keep.isEmpty()) cboDoctorName->setCurrentText(keep);
    });
}

void frmOPD::LoadAllTerms() {
    runMasterAction(this, [this] {
        const QString keep = cboPartyName->currentText();
        cboPartyName->clear();
        for (const IdName& a : paymentModes(CompanyDb)) cboPartyName->addItem(a.name, a.id);
        cboPartyName->setCurrentText(keep.isEmpty() ? QStringLiteral("Cash") : keep);
    });
}

void frmOPD::Clean() {
    for (QLineEdit* t : {txtVchNo, txtOPDNo, txtPatientID1, txtPatientID, txtPatientName, txtFatherName, txtAddress, txtCity,
                         txtMobile, txtAge, txtBloodPressure, txtPulse, txtAmount, txtDiscount, txtTemprature, txtWeight, txtOxygen,
                         txtVoucherID, txtStockID})
        t->clear();
    for (QComboBox* c : {cboDepartment, cboBloodGroup, cboRemarks}) c->setCurrentText(QString());
    txtRefBy->setCurrentText(QStringLiteral("Self"));
    cboPatientType->setCurrentIndex(0);
    dtpDOB->setDate(QDate::currentDate());
    dtpNextVisitDate->setDate(dtpDate->date());
    fraVoucherAdditional->clear();
    proposedVchNo_.clear();
    proposedOpdNo_.clear();
    proposedPatientId1_.clear();
    recalled_ = false;
    cmdSave->setCaption(QStringLiteral("&Save"));
    cmdDelete->setEnabled(false);
    cmdPrint->setEnabled(false);
    txtDate->setText(typedDate(dtpDate->date()));
    txtDate->setFocus();
    txtDate->selectAll();
}

bool frmOPD::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && !updateMode()) {
        if (watched == txtVchNo) GetVchNo();
        else if (watched == txtOPDNo) GetOpdNo();
        else if (watched == txtPatientID1) GetRegdNo();
    }
    if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) box->selectAll();
    }
    if (watched == dtpDOB && (event->type() == QEvent::KeyRelease || event->type() == QEvent::FocusOut)) GetAge();
    if (event->type() == QEvent::FocusOut) {
        if (watched == cboSaleTypeName) GetSeriesRate();
        else if (watched == cboDoctorName && !updateMode()) GetDoctorWiseRate();
    }
    return QWidget::eventFilter(watched, event);
}

void frmOPD::closeEvent(QCloseEvent* e) {
    // Only the consultation screens' tag: their lists of pending visits take the visits saved here.
    refreshCaller(txtEntryFocus->text(), {QStringLiteral("PATIENT")});
    QWidget::closeEvent(e);
}

void frmOPD::GetAge() { txtAge->setText(ageFromBirth(dtpDate->date(), dtpDOB->date())); }

void frmOPD::askAge() {
    const auto typed = inputBox(QStringLiteral("Enter Age"), QString(), QString());
    if (!typed) return;
    bool ok = false;
    const int years = typed->trimmed().toInt(&ok);
    if (!ok || years < 0 || years > 150) return;
    // A birth date whose year gives that age back on the visit date.
    dtpDOB->setDate(dtpDate->date().addYears(-years));
    GetAge();
}

void frmOPD::openMaster(const QString& master) {
    QWidget* m = Screens::show(master);
    if (!m) return;
    if (master == QLatin1String("frmAccounts"))
        if (auto* group = m->findChild<QComboBox*>(QStringLiteral("cboAccountsGroupName"))) {
            const int at = group->findText(QStringLiteral("CUSTOMERS"));
            if (at >= 0) group->setCurrentIndex(at);
        }
    if (auto* tag = m->findChild<QLineEdit*>(QStringLiteral("txtEntryFocus"))) tag->setText(QStringLiteral("OPD"));
}

bool frmOPD::onKey(QObject* target, int key) {
    if (key == Qt::Key_F3) {
        const QString master = target == cboDoctorName     ? QStringLiteral("frmDoctor")
                               : target == cboSaleTypeName ? QStringLiteral("frmSeries")
                               : target == cboPartyName    ? QStringLiteral("frmAccounts")
                                                           : QString();
        if (!master.isEmpty()) {
            openMaster(master);
            return true;
        }
    }
    if (key == Qt::Key_F2 && target == dtpDOB) {
        askAge();
        return true;
    }
    if (key == Qt::Key_F3 && target == txtPatientID1) {
        if (const auto typed = inputBox(QStringLiteral("Enter Voucher No."), QStringLiteral("Vch No."), txtPatientID->text());
            typed && !typed->isEmpty())
            txtPatientID->setText(*typed);
        return true;
    }
    if (key == Qt::Key_Down) {
        for (QLineEdit* box : txtSearchPatient)
            if (target == box) {
                LvSearch->setFocus();
                if (!LvSearch->currentItem() && LvSearch->topLevelItemCount() > 0) LvSearch->setCurrentItem(LvSearch->topLevelItem(0));
                return true;
            }
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    auto go = [](QWidget* w) {
        w->setFocus(Qt::TabFocusReason);
        return true;
    };
    auto is = [target](QWidget* w) {
        auto* c = qobject_cast<QComboBox*>(w);
        return target == w || (c && c->lineEdit() && target == c->lineEdit());
    };
    if (is(txtDate)) {
        if (!acceptTypedDate(dtpDate, txtDate)) {
            showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Date not valid!!!"));
            return go(txtDate);
        }
        // A new visit's next-visit date starts from its own date.
        if (!updateMode()) dtpNextVisitDate->setDate(dtpDate->date());
        Lv1Load();
        return go(cboSaleTypeName);
    }
    if (is(cboSaleTypeName)) return go(txtVchNo);
    if (is(txtVchNo)) return go(txtOPDNo);
    if (is(txtOPDNo)) return go(cboPatientType);
    if (is(cboPatientType)) return go(cboPatientType->currentText() == QLatin1String("New") ? static_cast<QWidget*>(txtPatientID1) : cmdSearch);
    if (is(txtPatientID1)) {
        go(cboTitle);
        GetPatientIDDetail();
        return true;
    }
    if (is(txtPatientID)) return go(cboTitle);
    if (is(cboTitle)) return go(txtPatientName);
    if (is(txtPatientName)) {
        if (txtPatientName->text().trimmed().isEmpty()) return true;
        return go(cboGurdianTitle);
    }
    if (is(dtpDOB)) GetAge();
    QWidget* const chain[] = {cboGurdianTitle, txtFatherName, txtAddress, txtCity, txtMobile, dtpDOB, cboGender,
                              txtAge, cboAgetype, txtBloodPressure, txtPulse, cboDepartment, cboBloodGroup};
    for (size_t i = 0; i + 1 < std::size(chain); ++i)
        if (is(chain[i])) return go(chain[i + 1]);
    if (is(cboBloodGroup)) {
        if (fraVoucherAdditional->fieldCount() > 0) {
            if (auto* first = fraVoucherAdditional->findChild<QLineEdit*>(QStringLiteral("txtAdditional1"))) return go(first);
        }
        return go(cboMarital);
    }
    for (int i = 1; i <= fraVoucherAdditional->fieldCount(); ++i) {
        auto* box = fraVoucherAdditional->findChild<QLineEdit*>(QStringLiteral("txtAdditional%1").arg(i));
        if (box && target == box) {
            auto* next = fraVoucherAdditional->findChild<QLineEdit*>(QStringLiteral("txtAdditional%1").arg(i + 1));
            return go(next ? static_cast<QWidget*>(next) : cboMarital);
        }
    }
    if (is(cboMarital)) return go(txtRefBy);
    if (is(txtRefBy)) return go(cboDoctorName);
    if (is(cboDoctorName)) return go(txtAmount);
    if (is(txtAmount)) return go(txtDiscount);
    if (is(txtDiscount)) return go(cboPartyName);
    if (is(cboPartyName)) return go(cboRemarks);
    if (is(cboRemarks)) return go(txtTemprature);
    if (is(txtTemprature)) return go(txtWeight);
    if (is(txtWeight)) return go(txtOxygen);
    if (is(txtOxygen)) return go(dtpNextVisitDate);
    if (is(dtpNextVisitDate)) return go(cmdSave->isVisible() ? static_cast<QWidget*>(cmdSave) : txtDate);
    if (is(LvSearch)) {
        LvSearch_DblClick();
        return true;
    }
    if (is(Lv1)) {
        if (QTreeWidgetItem* item = Lv1->currentItem()) LoadOpdEntryForEdit(item->text(0).toLongLong());
        return true;
    }
    return false;
}

void frmOPD::GetVchNo() {
    runMasterAction(this, [this] {
        proposedVchNo_ = plainNumber(nextOpdSlipNo(CompanyDb, cboSaleTypeName->currentText()));
        txtVchNo->setText(proposedVchNo_);
    });
}

void frmOPD::GetOpdNo() {
    runMasterAction(this, [this] {
        proposedOpdNo_ = plainNumber(nextOpdNo(CompanyDb, dtpDate->date(), cboSaleTypeName->currentText()));
        txtOPDNo->setText(proposedOpdNo_);
    });
}

void frmOPD::GetRegdNo() {
    // A recalled patient keeps the ID; only an empty box or this screen's own proposal is renewed.
    if (recalled_) return;
    if (!txtPatientID1->text().isEmpty() && txtPatientID1->text() != proposedPatientId1_) return;
    runMasterAction(this, [this] {
        const qint64 id = nextPatientId(CompanyDb);
        txtPatientID->setText(plainNumber(id));
        proposedPatientId1_ = patientIdText(patientIdPrefix(CompanyDb), id);
        txtPatientID1->setText(proposedPatientId1_);
    });
}

void frmOPD::GetPatientIDDetail() {
    if (txtPatientID1->text() == proposedPatientId1_) return;
    runMasterAction(this, [this] {
        if (const std::optional<OpdVisit> p = recallPatient(CompanyDb, txtPatientID1->text())) {
            showVisit(*p, true);
            recalled_ = true;
        }
    });
}

void frmOPD::GetSeriesRate() {
    runMasterAction(this, [this] {
        if (const auto s = findSeries(CompanyDb, cboSaleTypeName->currentText())) txtAmount->setText(QString::number(s->charges, 'f', 2));
    });
}

void frmOPD::GetDoctorWiseRate() {
    runMasterAction(this, [this] {
        const auto s = findSeries(CompanyDb, cboSaleTypeName->currentText());
        const auto d = findDoctor(CompanyDb, cboDoctorName->currentText());
        if (!s || !d) return;
        const double fee = proposedVisitFee(CompanyDb, d->id, s->id);
        txtAmount->setText(fee == s->charges ? QString::number(fee, 'f', 2) : QString::number(fee));
    });
}

OpdVisit frmOPD::visitFromScreen() const {
    OpdVisit v;
    v.voucherId = updateMode() ? txtVoucherID->text().toLongLong() : 0;
    v.date = dtpDate->date();
    v.nextVisitDate = dtpNextVisitDate->date();
    v.dob = dtpDOB->date();
    v.vchNo = txtVchNo->text();
    v.opdNo = txtOPDNo->text();
    // Numbers the screen proposed and nobody changed are taken afresh inside the save.
    v.takeNumbers = !updateMode() && !proposedVchNo_.isEmpty() && txtVchNo->text() == proposedVchNo_ &&
                    !proposedOpdNo_.isEmpty() && txtOPDNo->text() == proposedOpdNo_;
    v.takePatientId = !updateMode() && !recalled_ && !proposedPatientId1_.isEmpty() && txtPatientID1->text() == proposedPatientId1_;
    v.patientId = recalled_ || updateMode() ? qint64(Val(txtPatientID->text())) : 0;
    v.patientId1 = txtPatientID1->text();
    v.seriesName = cboSaleTypeName->currentText();
    v.doctorName = cboDoctorName->currentText();
    v.paymentMode = cboPartyName->currentText();
    v.title = cboTitle->currentText();
    v.patientName = txtPatientName->text();
    v.guardianTitle = cboGurdianTitle->currentText();
    v.fatherName = txtFatherName->text();
    v.address = txtAddress->text();
    v.city = txtCity->text();
    v.mobile = txtMobile->text();
    v.age = txtAge->text();
    v.ageUnit = cboAgetype->currentText();
    v.gender = cboGender->currentText();
    v.marital = cboMarital->currentText();
    v.patientType = cboPatientType->currentText();
    v.refBy = txtRefBy->currentText();
    v.remarks = cboRemarks->currentText();
    v.bloodGroup = cboBloodGroup->currentText();
    v.bloodPressure = txtBloodPressure->text();
    v.pulse = txtPulse->text();
    v.temperature = txtTemprature->text();
    v.weight = txtWeight->text();
    v.oxygen = txtOxygen->text();
    v.department = cboDepartment->currentText();
    v.fee = txtAmount->text();
    v.discount = txtDiscount->text();
    v.additional = fraVoucherAdditional->values();
    return v;
}

void frmOPD::showVisit(const OpdVisit& v, bool patientOnly) {
    txtPatientID->setText(plainNumber(v.patientId));
    txtPatientID1->setText(v.patientId1);
    cboTitle->setCurrentText(v.title);
    txtPatientName->setText(v.patientName);
    cboGurdianTitle->setCurrentText(v.guardianTitle);
    txtFatherName->setText(v.fatherName);
    txtAddress->setText(v.address);
    txtCity->setText(v.city);
    txtMobile->setText(v.mobile);
    txtAge->setText(v.age);
    if (!v.ageUnit.isEmpty()) cboAgetype->setCurrentText(v.ageUnit);
    if (!v.gender.isEmpty()) cboGender->setCurrentText(v.gender);
    if (!v.marital.isEmpty()) cboMarital->setCurrentText(v.marital);
    cboBloodGroup->setCurrentText(v.bloodGroup);
    if (v.dob.isValid()) dtpDOB->setDate(v.dob);
    if (!v.refBy.isEmpty()) txtRefBy->setCurrentText(v.refBy);
    if (!v.doctorName.isEmpty()) cboDoctorName->setCurrentText(v.doctorName);
    if (patientOnly) return;
    txtVoucherID->setText(plainNumber(v.voucherId));
    setPickerDate(dtpDate, v.date);
    txtDate->setText(typedDate(v.date));
    if (v.nextVisitDate.isValid()) dtpNextVisitDate->setDate(v.nextVisitDate);
    cboSaleTypeName->setCurrentText(v.seriesName);
    txtVchNo->setText(v.vchNo);
    txtOPDNo->setText(v.opdNo);
    cboPatientType->setCurrentText(v.patientType);
    cboPartyName->setCurrentText(v.paymentMode);
    cboRemarks->setCurrentText(v.remarks);
    cboDepartment->setCurrentText(v.department);
    txtBloodPressure->setText(v.bloodPressure);
    txtPulse->setText(v.pulse);
    txtTemprature->setText(v.temperature);
    txtWeight->setText(v.weight);
    txtOxygen->setText(v.oxygen);
    txtAmount->setText(v.fee);
    txtDiscount->setText(v.discount);
    fraVoucherAdditional->setValues(v.additional);
}

void frmOPD::LoadOpdEntryForEdit(qint64 voucherId) {
    runMasterAction(this, [&] {
        const std::optional<OpdVisit> v = loadOpdVisit(CompanyDb, voucherId);
        if (!v) return;
        showVisit(*v, false);
        txtStockID->setText(plainNumber(opdVisitStockId(CompanyDb, voucherId)));
        cmdSave->setCaption(QStringLiteral("&Update"));
        cmdDelete->setEnabled(true);
        cmdPrint->setEnabled(true);
        GetUserPositionModify(CompanyDb, RightArea::Sales, Session.LoginUserPosition, {cmdSave, cmdDelete, cmdPrint});
        txtDate->setFocus();
    });
}

void frmOPD::cmdSave_Click() {
    struct Check { bool failed; const char* message; QWidget* focus; };
    const Check checks[] = {
        {txtPatientName->text().isEmpty(), "Fill Up PatientName", txtPatientName},
        {txtAmount->text().isEmpty(), "Fill Up Charges", txtAmount},
        {Val(txtOPDNo->text()) == 0, "Enter OPD No.", txtOPDNo},
        {Val(txtVchNo->text()) == 0, "Enter OPD No.", txtVchNo},
        {txtPatientID1->text().trimmed().isEmpty(), "Enter Patient ID", txtPatientID1},
    };
    for (const Check& c : checks) {
        if (!c.failed) continue;
        showMessageBox(QMessageBox::Information, QString(), QLatin1String(c.message));
        c.focus->setFocus();
        return;
    }
    const OpdVisit v = visitFromScreen();
    SavedVisit saved;
    if (!runMasterAction(this, [&] {
            saved = saveOpdVisit(CompanyDb, v, loggedInUser());
            if (RegisterDb.isOpen()) stageOpdSlip(CompanyDb, RegisterDb, saved.voucherId);
        }))
        return;
    lastSaved_ = saved.voucherId;
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("O.P.D Entry Saved"));
    Clean();
    if (RegisterDb.isOpen()) runMasterAction(this, [] { offerOpdSlip(CompanyDb, RegisterDb); });
    Lv1Load();
}

void frmOPD::cmdDelete_Click() {
    if (txtVoucherID->text().isEmpty()) return;
    if (!askYesNo(QStringLiteral("Delete"), QStringLiteral("Are You Sure to Delete"))) return;
    if (!runMasterAction(this, [&] { deleteOpdVisit(CompanyDb, txtVoucherID->text().toLongLong(), loggedInUser()); })) return;
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("O.P.D Entry Deleted"));
    Clean();
    Lv1Load();
}

void frmOPD::cmdPrint_Click() {
    const qint64 id = txtVoucherID->text().toLongLong();
    if (id == 0 || !RegisterDb.isOpen()) return;
    runMasterAction(this, [&] {
        stageOpdSlip(CompanyDb, RegisterDb, id);
        logOpdPrint(CompanyDb, id);
        previewReport(reportsFile(kOpdSlipReport), frmPrint1::ZoomDefault);
    });
}

void frmOPD::Lv1Load() {
    runMasterAction(this, [this] {
        const auto rows = opdDayVisits(CompanyDb, dtpDate->date(),
                                       {txtSearch0->text(), txtSearch1->text(), txtSearch2->text(), txtSearch3->text()});
        Lv1->clear();
        QList<QTreeWidgetItem*> items;
        items.reserve(int(rows.size()));
        for (const OpdVisitRow& r : rows) {
            auto* item = new QTreeWidgetItem({plainNumber(r.voucherId), typedDate(r.date), r.series.toString(), plainNumber(r.opdNo),
                                              r.patientId.toString(), r.patientName.toString(), r.guardianName.toString(),
                                              r.address.toString(), r.mobile.toString(), r.doctor.toString(),
                                              QString::number(r.amount, 'f', 2)});
            item->setTextAlignment(10, Qt::AlignRight | Qt::AlignVCenter);
            items.append(item);
        }
        Lv1->addTopLevelItems(items);
        txt1->setText(QString::number(totalCollection(rows), 'f', 2));
    });
}

void frmOPD::lblExport_Click() {
    runMasterAction(this, [this] {
        const QString path = QDir::temp().filePath(QStringLiteral("OPD-%1.xlsx").arg(dtpDate->date().toString(QStringLiteral("yyyyMMdd"))));
        exportOpdDay(CompanyDb, dtpDate->date(), path);
        openExternal(path);
    });
}

void frmOPD::lblImport_Click() {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Select Only Excel File"), QString(),
                                                      QStringLiteral("Apps (*.xlsx);;All files (*.*)"));
    if (path.isEmpty()) return;
    OpdImportResult result;
    if (!runMasterAction(this, [&] { result = importOpdVisits(CompanyDb, path, visitFromScreen(), loggedInUser()); })) return;
    QString text = QStringLiteral("%1 Entries Imported").arg(result.saved);
    for (const auto& [row, reason] : result.refused) text += QStringLiteral("\nRow %1 : %2").arg(row).arg(reason);
    showMessageBox(QMessageBox::Information, QString(), text);
    Clean();
    Lv1Load();
}

void frmOPD::cmdSearch_Click() {
    fraSearch->show();
    LvLoadSearch();
    txtSearchPatient[0]->setFocus();
}

void frmOPD::LvLoadSearch() {
    runMasterAction(this, [this] {
        const auto rows = searchPatients(CompanyDb, {txtSearchPatient[0]->text(), txtSearchPatient[1]->text(), txtSearchPatient[2]->text(),
                                                     txtSearchPatient[3]->text(), txtSearchPatient[4]->text()});
        LvSearch->clear();
        QList<QTreeWidgetItem*> items;
        for (const PatientRow& p : rows)
            items.append(new QTreeWidgetItem({plainNumber(p.patientId), p.firstVisit.isValid() ? typedDate(p.firstVisit) : QString(),
                                              p.patientId1, p.name, p.address, p.age, p.mobile, QString()}));
        LvSearch->addTopLevelItems(items);
    });
}

void frmOPD::LvSearch_DblClick() {
    QTreeWidgetItem* item = LvSearch->currentItem();
    if (!item) return;
    txtPatientID1->setText(item->text(2));
    proposedPatientId1_.clear();
    GetPatientIDDetail();
    fraSearch->hide();
    cboTitle->setFocus();
}

} // namespace vantrel
