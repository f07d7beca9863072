#include "opd/frmOPD.h"

#include "accounts/AccountMaster.h"
#include "accounts/AccountPickBox.h"
#include "accounts/AccountScreens.h"
#include "accounts/frmAccounts.h"
#include "clinic/AdditionalFields.h"
#include "clinic/Doctors.h"
#include "clinic/Series.h"
#include "clinic/frmDoctor.h"
#include "common/ColumnWidths.h"
#include "common/Dialogs.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/ImportWork.h"
#include "common/Pictures.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesExport.h"
#include "common/VoucherColumns.h"
#include "opd/OpdBill.h"
#include "opd/OpdVisitExcel.h"
#include "opd/OpdVisitLists.h"
#include "platform/Dates.h"
#include "platform/Desktop.h"
#include "platform/SearchPatterns.h"
#include "platform/Money.h"
#include "platform/Numbers.h"
#include "ui/FaceButton.h"
#include "ui/Faces.h"
#include "ui/KeyPreview.h"
#include "ui/Named.h"
#include "users/DatePickers.h"
#include "users/Rights.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace vantrel {

namespace {

constexpr qint64 kWhite = 16777215;

// The age the date of birth gives on the visit date: the difference of the calendar years.
QString ageFromBirth(const QDate& visit, const QDate& birth) { return QString::number(visit.year() - birth.year()); }

// Twips of the screen's design in pixels.
constexpr int px(int twips) { return twips / 15; }

// The one account the name names (namedAccount), as the save looks it up; empty when there is none.
QString accountIdOf(Database& db, const QString& name, const QString& focus) {
    const std::optional<NamedRow> a = namedAccount(db, name, {}, {}, focus);
    return a ? numberText(a->key) : QString();
}

// The small pictures of the picture buttons: new (a plus), edit (a pencil) and search (a lens).
QImage buttonPicture(char kind) {
    QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 90, 160), 2));
    if (kind == '+') {
        p.drawLine(8, 2, 8, 14);
        p.drawLine(2, 8, 14, 8);
    } else if (kind == 'e') {
        p.drawLine(3, 13, 12, 4);
        p.drawLine(2, 14, 5, 14);
    } else {
        p.drawEllipse(2, 2, 8, 8);
        p.drawLine(9, 9, 14, 14);
    }
    return img;
}

FaceButton* pictureButton(QWidget* parent, const QString& name, char kind, const QString& spoken) {
    FaceButton* b = newScreenButton(QString(), parent);
    b->setObjectName(name);
    b->setPicture(buttonPicture(kind), true);
    b->setAccessibleName(spoken);
    b->setFixedSize(28, 26);
    return b;
}

QTreeWidget* reportList(QWidget* parent, const char* name, const QStringList& headers, const QList<int>& twips,
                        const QList<int>& centred, int right) {
    auto* l = named(new QTreeWidget(parent), name);
    l->setRootIsDecorated(false);
    l->setUniformRowHeights(true);
    l->setHeaderLabels(headers);
    // Where the desktop lacks the face, its own substitute shows.
    l->setFont(standInFont(QStringLiteral("Trebuchet MS"), 9, QFont::Bold));
    setDesignedWidths(l, std::vector<int>(twips.begin(), twips.end()));
    for (int c : centred) l->headerItem()->setTextAlignment(c, Qt::AlignCenter);
    if (right >= 0) l->headerItem()->setTextAlignment(right, Qt::AlignRight | Qt::AlignVCenter);
    SetListViewStripes(l, kWhite, kListStripeColour);
    return l;
}

} // namespace

frmOPD::frmOPD(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmOPD"));
    setWindowTitle(QStringLiteral("O.P.D"));

    buildFields();
    // Basic details: the date, the series and the two numbers.
    QGroupBox* basic = buildBasicBox();
    // The patient: four captioned fields a row, the long texts two fields wide.
    QGroupBox* patient = buildPatientBox();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (FaceButton* b : {cmdSave, cmdPrint, cmdDelete, cmdClose}) buttons->addWidget(b);
    // The day's visits.
    QGroupBox* dayBox = buildDayList();
    layOut(basic, patient, buttons, dayBox);
    // The patient record frame, over the patient's fields while it is open.
    buildSearchFrame();
    buildAdditionalFrame();
    // What each field does as the focus comes and goes.
    setUpFields();
    connectActions();
    setUpKeys();
    // Opening: the fixed lists stand on their first items; the lists, options, date and rights follow.
    loadOpening();
}

void frmOPD::buildFields() {
    txtDate = named(new QLineEdit(this), "txtDate");
    dtpDate = datePicker(this, QStringLiteral("dtpDate"));
    dtpDate->setFocusPolicy(Qt::NoFocus);  // the typed box is the keyboard's way in
    lblDay = named(new QLabel(this), "lblDay");
    lblDay->setAutoFillBackground(true);
    lblDay->setPalette(QPalette(Qt::black, Qt::white));
    lblDay->setMinimumWidth(44);
    cboSaleTypeName = pickOnlyList(this, "cboSaleTypeName");
    txtVchNo = named(new QLineEdit(this), "txtVchNo");
    txtOPDNo = named(new QLineEdit(this), "txtOPDNo");
    cboPatientType = pickOnlyList(this, "cboPatientType", {QStringLiteral("New"), QStringLiteral("Old")});
    txtPatientID1 = named(new QLineEdit(this), "txtPatientID1");
    cboTitle = pickOnlyList(this, "cboTitle", {QStringLiteral("Mr."), QStringLiteral("Ms."), QStringLiteral("Mrs."), QStringLiteral("Er."),
                                               QStringLiteral("Dr."), QStringLiteral("Baby"), QStringLiteral("Miss."), QStringLiteral("Baba"),
                                               QStringLiteral("Other")});
    txtPatientName = named(new QLineEdit(this), "txtPatientName");
    limitLength(txtPatientName, kMaxNameLength);
    cboGurdianTitle = pickOnlyList(this, "cboGurdianTitle", {QStringLiteral("S/o"), QStringLiteral("D/o"), QStringLiteral("W/o")});
    txtFatherName = named(new QLineEdit(this), "txtFatherName");
    txtAddress = named(new QLineEdit(this), "txtAddress");
    txtCity = named(new QLineEdit(this), "txtCity");
    txtMobile = named(new QLineEdit(this), "txtMobile");
    dtpDOB = datePicker(this, QStringLiteral("dtpDOB"));
    dtpDOB->setDate(QDate::currentDate());
    cboGender = pickOnlyList(this, "cboGender", {QStringLiteral("Male"), QStringLiteral("Female")});
    txtAge = named(new QLineEdit(this), "txtAge");
    cboAgetype = pickOnlyList(this, "cboAgetype", {QStringLiteral("Year"), QStringLiteral("Month")});
    txtBloodPressure = named(new QLineEdit(this), "txtBloodPressure");
    txtPulse = named(new QLineEdit(this), "txtPulse");
    cboDepartment = typedList(this, "cboDepartment");
    cboBloodGroup = typedList(this, "cboBloodGroup");
    completeFromList(cboBloodGroup);
    cboMarital = pickOnlyList(this, "cboMarital", {QStringLiteral("Married"), QStringLiteral("Un-Married")});
    txtRefBy = typedList(this, "txtRefBy");
    txtRefBy->setCurrentText(QStringLiteral("Self"));
    cboDoctorName = pickOnlyList(this, "cboDoctorName");
    txtAmount = named(new QLineEdit(this), "txtAmount");
    txtDiscount = named(new QLineEdit(this), "txtDiscount");
    for (QLineEdit* a : {txtAmount, txtDiscount}) a->setAlignment(Qt::AlignRight);
    cboPartyName = pickOnlyList(this, "cboPartyName");
    cboRemarks = typedList(this, "cboRemarks");
    txtTemprature = named(new QLineEdit(this), "txtTemprature");
    txtWeight = named(new QLineEdit(this), "txtWeight");
    txtOxygen = named(new QLineEdit(this), "txtOxygen");
    dtpNextVisitDate = datePicker(this, QStringLiteral("dtpNextVisitDate"));
    ImgPhoto = named(new QLabel(this), "ImgPhoto");
    ImgPhoto->setFrameShape(QFrame::Box);
    ImgPhoto->setFixedSize(84, 96);
    ImgPhoto->setAlignment(Qt::AlignCenter);
    ImgPhoto->setCursor(Qt::PointingHandCursor);
    ImgPhoto->installEventFilter(this);
    showPatientPhoto(ImgPhoto, QString());
    const char* editNames[] = {"New Doctor", "Edit Doctor", "New Account", "Edit Account"};
    for (int i = 0; i < 4; ++i) {
        cmdEdit[i] = pictureButton(this, QStringLiteral("cmdEdit(%1)").arg(i), i % 2 ? 'e' : '+', QLatin1String(editNames[i]));
        connect(cmdEdit[i], &FaceButton::clicked, this, [this, i] { cmdEdit_Click(i); });
    }
    cmdSearch = pictureButton(this, QStringLiteral("cmdSearch"), 's', QStringLiteral("PATIENT RECORD"));
    cmdSave = named(newScreenButton(QStringLiteral("&Save"), this), "cmdSave");
    cmdPrint = named(newScreenButton(QStringLiteral("&Print"), this), "cmdPrint");
    cmdDelete = named(newScreenButton(QStringLiteral("&Delete"), this), "cmdDelete");
    cmdClose = named(newScreenButton(QStringLiteral("&Close"), this), "cmdClose");

    // Hidden state: only the texts count.
    auto hidden = [this](const char* name) {
        QLineEdit* b = named(new QLineEdit(this), name);
        b->hide();
        return b;
    };
    txtVoucherID = hidden("txtVoucherID");
    txtStockID = hidden("txtStockID");
    txtPatientID = hidden("txtPatientID");
    txtDoctorID = hidden("txtDoctorID");
    txtSaleTypeID = hidden("txtSaleTypeID");
    txtTransactionAccountID = hidden("txtTransactionAccountID");
    txtTransactionAccountName = hidden("txtTransactionAccountName");
    txtPartyID = hidden("txtPartyID");
    txtPhoto = hidden("txtPhoto");
    txtPath = hidden("txtPath");
    txtEntryFocus = hidden("txtEntryFocus");
}

QGroupBox* frmOPD::buildBasicBox() {
    auto* basic = named(new QGroupBox(QStringLiteral("Basic Details"), this), "fraBasic");
    auto* bl = new QHBoxLayout(basic);
    auto caption = [this](const QString& text) { return new QLabel(text, this); };
    bl->addWidget(caption(QStringLiteral("Date")));
    txtDate->setFixedWidth(92);
    bl->addWidget(txtDate);
    dtpDate->setFixedWidth(112);  // the picker beside the typed box: its calendar and the date it holds
    bl->addWidget(dtpDate);
    bl->addWidget(lblDay);
    bl->addSpacing(12);
    bl->addWidget(caption(QStringLiteral("Series")));
    bl->addWidget(cboSaleTypeName, 3);
    bl->addSpacing(12);
    bl->addWidget(caption(QStringLiteral("Vch No.")));
    bl->addWidget(txtVchNo, 1);
    bl->addSpacing(12);
    bl->addWidget(caption(QStringLiteral("OPD No.")));
    bl->addWidget(txtOPDNo, 1);
    return basic;
}

QGroupBox* frmOPD::buildPatientBox() {
    auto* patient = named(new QGroupBox(QStringLiteral("Patient Information"), this), "fraPatient");
    auto* form = new QGridLayout(patient);
    form->setVerticalSpacing(3);
    for (int c : {1, 3, 5, 7}) form->setColumnStretch(c, 1);
    int row = 0;
    auto place = [&](const QString& text, std::initializer_list<QWidget*> fields, int pair, int span = 1) {
        form->addWidget(new QLabel(text, this), row, pair * 2);
        auto* h = new QHBoxLayout;
        h->setSpacing(2);
        bool first = true;
        for (QWidget* f : fields) {
            // A title or unit beside its box keeps its own width; the box takes the rest.
            h->addWidget(f, first && fields.size() > 1 && qobject_cast<QComboBox*>(f) ? 0 : 1);
            first = false;
        }
        form->addLayout(h, row, pair * 2 + 1, 1, span * 2 - 1);
    };
    place(QStringLiteral("Patient Type"), {cboPatientType}, 0);
    place(QStringLiteral("Patient ID"), {txtPatientID1, cmdSearch}, 1);
    place(QStringLiteral("Gender :"), {cboGender}, 2);
    place(QStringLiteral("Age"), {txtAge, cboAgetype}, 3);
    ++row;
    place(QStringLiteral("Patient Name :"), {cboTitle, txtPatientName}, 0, 2);
    place(QStringLiteral("Mobile :"), {txtMobile}, 2);
    place(QStringLiteral("D.O.B"), {dtpDOB}, 3);
    ++row;
    place(QStringLiteral("Guardian Name"), {cboGurdianTitle, txtFatherName}, 0, 2);
    // A caption over a title list and a name box names the box; the unit of the age has none.
    cboTitle->setAccessibleName(QStringLiteral("Title"));
    txtPatientName->setAccessibleName(QStringLiteral("Patient Name"));
    cboGurdianTitle->setAccessibleName(QStringLiteral("Guardian Title"));
    txtFatherName->setAccessibleName(QStringLiteral("Guardian Name"));
    cboAgetype->setAccessibleName(QStringLiteral("Age Unit"));
    place(QStringLiteral("City :"), {txtCity}, 2);
    place(QStringLiteral("Marital Status"), {cboMarital}, 3);
    ++row;
    place(QStringLiteral("Address :"), {txtAddress}, 0, 2);
    place(QStringLiteral("Blood Group : "), {cboBloodGroup}, 2);
    place(QStringLiteral("Blood Pressure :"), {txtBloodPressure}, 3);
    ++row;
    place(QStringLiteral("Doctor Name"), {cboDoctorName, cmdEdit[0], cmdEdit[1]}, 0, 2);
    place(QStringLiteral("Ref. By"), {txtRefBy}, 2);
    place(QStringLiteral("Amount : "), {txtAmount}, 3);
    ++row;
    place(QStringLiteral("Payment Mode "), {cboPartyName, cmdEdit[2], cmdEdit[3]}, 0, 2);
    place(QStringLiteral("Next Visit Date"), {dtpNextVisitDate}, 2);
    place(QStringLiteral("Discount Amt"), {txtDiscount}, 3);
    ++row;
    place(QStringLiteral("Remarks : "), {cboRemarks}, 0, 2);
    place(QStringLiteral("Pulse"), {txtPulse}, 2);
    place(QStringLiteral("Temperature"), {txtTemprature}, 3);
    ++row;
    place(QStringLiteral("Department"), {cboDepartment}, 0, 2);
    place(QStringLiteral("Weight"), {txtWeight}, 2);
    place(QStringLiteral("Oxygen"), {txtOxygen}, 3);
    for (QComboBox* c : {cboPartyName, cboSaleTypeName}) c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The doctors are few: the box is as wide as the longest name, which then shows whole.
    cboDoctorName->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return patient;
}

QGroupBox* frmOPD::buildDayList() {
    auto* dayBox = named(new QGroupBox(QStringLiteral("Today Visitor Details"), this), "fraDayList");
    Lv1 = reportList(dayBox, "Lv1",
                     {QStringLiteral("ID"), QStringLiteral("Date"), QStringLiteral("Series"), QStringLiteral("OPD"), QStringLiteral("Pat.ID"),
                      QStringLiteral("Patient Name"), QStringLiteral("G. Name"), QStringLiteral("City"), QStringLiteral("Mobile"),
                      QStringLiteral("Doctor Name"), QStringLiteral("Amount")},
                     {0, 0, 2000, 800, 1000, 3000, 2000, 1300, 1300, 2000, 1200}, {3, 4}, 10);
    Lv1->setMinimumHeight(96);
    txtSearch0 = named(new QLineEdit(dayBox), "txtSearch(0)");
    txtSearch1 = named(new QLineEdit(dayBox), "txtSearch1");
    txtSearch2 = named(new QLineEdit(dayBox), "txtSearch2");
    txtSearch3 = named(new QLineEdit(dayBox), "txtSearch3");
    lblExport = named(newScreenButton(QStringLiteral("Export To Excel"), dayBox), "lblExport");
    lblImport = named(newScreenButton(QStringLiteral("Import From Excel"), dayBox), "lblImport");
    txt1 = named(new QLineEdit(dayBox), "txt1");
    txt1->setReadOnly(true);
    txt1->setAlignment(Qt::AlignRight);
    txt1->setMinimumWidth(130);
    auto* filters = new QGridLayout;
    const QList<std::pair<const char*, QLineEdit*>> filterBoxes = {
        {"Patient Name", txtSearch0}, {"OPD No.", txtSearch1}, {"Doctor Name", txtSearch2}, {"Series Name", txtSearch3}};
    for (int i = 0; i < filterBoxes.size(); ++i) {
        filters->addWidget(new QLabel(QLatin1String(filterBoxes[i].first), dayBox), 0, i);
        filters->addWidget(filterBoxes[i].second, 1, i);
    }
    filters->addWidget(lblExport, 1, 4);
    filters->addWidget(lblImport, 1, 5);
    filters->addWidget(new QLabel(QStringLiteral("Total Collection"), dayBox), 0, 6);
    filters->addWidget(txt1, 1, 6);
    auto* dl = new QVBoxLayout(dayBox);
    dl->setContentsMargins(6, 2, 6, 4);
    dl->addWidget(Lv1, 1);
    dl->addLayout(filters);
    return dayBox;
}

void frmOPD::layOut(QWidget* basic, QWidget* patient, QLayout* buttons, QWidget* dayBox) {
    auto* top = new QHBoxLayout;
    auto* heading = new QVBoxLayout;
    heading->addWidget(headerLabel(this, QStringLiteral("O.P.D ENTRY")));
    heading->addWidget(basic);
    top->addLayout(heading, 1);
    top->addWidget(ImgPhoto, 0, Qt::AlignBottom);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 4, 8, 6);
    outer->setSpacing(4);
    outer->addLayout(top);
    outer->addWidget(patient);
    outer->addLayout(buttons);
    outer->addWidget(dayBox, 1);
}

void frmOPD::buildSearchFrame() {
    fraSearch = named(new QFrame(this), "fraSearch");
    fraSearch->setFrameShape(QFrame::Box);
    fraSearch->setAutoFillBackground(true);
    lblClose = named(new QLabel(QStringLiteral("PATIENT RECORD"), fraSearch), "lblClose");
    lblClose->setAutoFillBackground(true);
    lblClose->setPalette(QPalette(Qt::white, QColor(48, 141, 177)));
    lblClose->installEventFilter(this);
    auto* closeMark = named(new QLabel(QStringLiteral("X"), fraSearch), "lblCloseX");
    closeMark->setAutoFillBackground(true);
    closeMark->setPalette(lblClose->palette());
    closeMark->installEventFilter(this);
    auto* title = new QHBoxLayout;
    title->setSpacing(0);
    title->addWidget(lblClose, 1, Qt::AlignCenter);
    title->addWidget(closeMark);
    auto* searchRow = new QGridLayout;
    const char* searchCaptions[] = {"Patient Name", "Gurdian Name", "City", "Mobile No.", "Patient ID"};
    txtSearch[0] = txtSearch0;
    for (int i = 1; i <= 5; ++i) {
        txtSearch[i] = named(new QLineEdit(fraSearch), "");
        txtSearch[i]->setObjectName(QStringLiteral("txtSearch(%1)").arg(i));
        searchRow->addWidget(new QLabel(QLatin1String(searchCaptions[i - 1]), fraSearch), 0, i - 1);
        searchRow->addWidget(txtSearch[i], 1, i - 1);
        connect(txtSearch[i], &QLineEdit::textChanged, this, &frmOPD::LvLoadSearch);
    }
    LvSearch = reportList(fraSearch, "LvSearch",
                          {QStringLiteral("ID"), QStringLiteral("Date"), QStringLiteral("Patient ID"), QStringLiteral("Patient Name"),
                           QStringLiteral("City"), QStringLiteral("Age"), QStringLiteral("Mobile"), QStringLiteral("Doctor Name")},
                          {0, 1200, 1000, 2500, 1000, 1000, 1200, 1500}, {2, 5}, -1);
    LvSearch->setAccessibleName(QStringLiteral("Search Results"));
    auto* hints = new QHBoxLayout;
    hints->addWidget(new QLabel(QStringLiteral("Use * for advance Search"), fraSearch));
    hints->addStretch(1);
    hints->addWidget(new QLabel(QStringLiteral("Double Click the Select Patient Record"), fraSearch));
    auto* sl = new QVBoxLayout(fraSearch);
    sl->addLayout(title);
    sl->addLayout(searchRow);
    sl->addWidget(LvSearch, 1);
    sl->addLayout(hints);
    fraSearch->hide();
}

void frmOPD::setUpFields() {
    fieldColours({cboSaleTypeName, txtVchNo, txtOPDNo, cboPatientType, txtPatientID, cboTitle, txtPatientName, cboGurdianTitle,
                  txtFatherName, txtAddress, txtCity, txtMobile, cboGender, cboAgetype, cboMarital, txtRefBy, txtAge, txtAmount,
                  cboBloodGroup, cboRemarks, cboDoctorName});
    for (QWidget* w : std::initializer_list<QWidget*>{txtVchNo, txtOPDNo, txtPatientID, txtPatientName, txtFatherName, txtAddress,
                                                      txtCity, txtMobile, txtAge, txtAmount})
        selectAllOnFocus(w);
    for (QComboBox* c : {cboSaleTypeName, cboDepartment, cboBloodGroup, cboRemarks, cboDoctorName}) dropListOnFocus(c);
    amountBox(txtAmount);
    amountBox(txtDiscount);
    DateBox date;
    date.rules = {.dayAlone = true, .keepTypedYear = true};
    date.next = cboSaleTypeName;
    date.weekday = lblDay;
    date.accepted = [this] { dayList(false); };
    typedDateBox(txtDate, dtpDate, date);
    // A master opened from a list reloads that list when it closes.
    masterOnF3(cboDoctorName, QStringLiteral("frmDoctor"), QStringLiteral("OPD"), [this] { LoadAllDoctor(); });
    masterOnF3(cboSaleTypeName, QStringLiteral("frmSeries"), QStringLiteral("OPD"), [this] { LoadAllSeries(); });
    masterOnF3(cboPartyName, QStringLiteral("frmAccounts"), QStringLiteral("OPD"), [this] { LoadAllTerms(); }, [](QWidget* master) {
        if (auto* group = master->findChild<QComboBox*>(QStringLiteral("cboAccountsGroupName"))) pickText(group, QStringLiteral("CUSTOMERS"));
    });
}

void frmOPD::connectActions() {
    // A pick from the doctor or payment list is the row picked, whatever name the visit saved.
    connect(cboDoctorName, &QComboBox::activated, this,
            [this](int i) { holdPick(txtDoctorID, {cboDoctorName->itemData(i).toLongLong(), cboDoctorName->itemText(i)}); });
    // A pick is the account picked, under the name the list showed.
    connect(cboPartyName, &QComboBox::activated, this,
            [this](int i) { holdPick(txtPartyID, {cboPartyName->itemData(i).toLongLong(), cboPartyName->itemText(i)}); });
    connect(cmdSave, &FaceButton::clicked, this, &frmOPD::cmdSave_Click);
    connect(cmdDelete, &FaceButton::clicked, this, &frmOPD::cmdDelete_Click);
    connect(cmdPrint, &FaceButton::clicked, this, &frmOPD::cmdPrint_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    connect(cmdSearch, &FaceButton::clicked, this, &frmOPD::cmdSearch_Click);
    connect(lblExport, &FaceButton::clicked, this, &frmOPD::lblExport_Click);
    connect(lblImport, &FaceButton::clicked, this, &frmOPD::lblImport_Click);
    for (QLineEdit* s : {txtSearch0, txtSearch1, txtSearch2, txtSearch3}) connect(s, &QLineEdit::textChanged, this, &frmOPD::Lv1Load);
    // A double-click anywhere in a list with rows takes its selected row, below the last row too.
    openCurrentRowOnDoubleClick(Lv1, [this](QTreeWidgetItem* item) { LoadOpdEntryForEdit(item->text(0).toLongLong()); }, false);
    openCurrentRowOnDoubleClick(LvSearch, [this](QTreeWidgetItem*) { LvSearch_DblClick(); }, false);
}

void frmOPD::setUpKeys() {
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) { return onKey(target, e->key()); });
    keys->setEscape([this] { close(); });
    for (QWidget* w : std::initializer_list<QWidget*>{txtVchNo, txtOPDNo, txtPatientID1, cboSaleTypeName, cboDoctorName, dtpDOB,
                                                      cboDepartment, cboRemarks, cboBloodGroup->view(), cboVA[0], cboVA[1], cboVA[2]})
        w->installEventFilter(this);
    // The fee follows the series, the age the birth date, only when the desk changes them.
    figureFrom(cboSaleTypeName, txtAmount, [this] { GetSeriesRate(); });
    figureFrom(dtpDOB, txtAge, [this] { GetAge(); });
}

void frmOPD::loadOpening() {
    resize(1340, 690);
    move(0, 0);
    txtCity->setText(Session.CurrentCompanyCity);
    LoadAllSeries();
    LoadAllDoctor();
    LoadAllTerms();
    LoadAllBlodGroup();
    runGuarded(this, [this] {
        prefix_ = patientIdPrefix(CompanyDb);
        // The company may lock the two visit numbers to their proposals.
        const bool locked = CompanyDb.scalar(QStringLiteral("SELECT ON2 FROM Options LIMIT 1")).toInt() == 1;
        txtVchNo->setReadOnly(locked);
        txtOPDNo->setReadOnly(locked);
        slipChoice_ = opdSlipChoice(CompanyDb, RegisterDb);
    });
    datepickaa(CompanyDb, {dtpDate});
    // Until a default applies the picker stands on today, or the nearest day of another year.
    dtpDate->setDate(std::clamp(QDate::currentDate(), dtpDate->minimumDate(), dtpDate->maximumDate()));
    // With a default the box shows what the picker then holds (a day outside the year leaves it as it was).
    if (const auto d = opdDefaultVisitDate(CompanyDb)) {
        setPickerDate(dtpDate, *d);
        txtDate->setText(typedDate(dtpDate->date()));
    }
    dtpNextVisitDate->setDate(dtpDate->date());
    LoadNoOfAdditionalField();
    runGuarded(this, [this] { GetUserPositionAdd(CompanyDb, RightArea::Sales, Session.LoginUserPosition, {cmdSave, nullptr, nullptr}); });
    cmdDelete->setEnabled(false);
    cmdPrint->setEnabled(false);
    txtDate->setFocus();
    shownAsLoaded(this);
}

void frmOPD::buildAdditionalFrame() {
    // Laid out as designed, in twips: rows past the shown ones lie below the frame's edge.
    fraVoucherAdditional = named(new QFrame(this), "fraVoucherAdditional");
    fraVoucherAdditional->setFrameShape(QFrame::Box);
    fraVoucherAdditional->setAutoFillBackground(true);
    fraVoucherAdditional->setGeometry(px(4680), px(2160), px(6015), px(5655));
    Label9_4 = named(new QLabel(QStringLiteral("                         Additional Information                   X"), fraVoucherAdditional),
                     "Label9(4)");
    Label9_4->setGeometry(px(60), px(60), px(5835), px(345));
    Label9_4->setAutoFillBackground(true);
    Label9_4->setPalette(QPalette(Qt::white, QColor(48, 141, 177)));
    Label9_4->installEventFilter(this);
    const int labelTops[] = {735, 1200, 1710, 2205, 2700, 3195, 3690, 4185, 4665, 5175};
    const int comboTops[] = {600, 1080, 1590, 2085, 2565, 3060, 3555, 4050, 4545, 5040};
    for (int i = 0; i < 10; ++i) {
        lblVA[i] = new QLabel(QStringLiteral("Additional %1").arg(i + 1), fraVoucherAdditional);
        lblVA[i]->setObjectName(QStringLiteral("lblVA(%1)").arg(i));
        lblVA[i]->setGeometry(px(480) - 8, px(labelTops[i]) - 2, px(i == 9 ? 1110 : 1005) + 20, 18);
        cboVA[i] = typedList(fraVoucherAdditional, "");
        cboVA[i]->setObjectName(QStringLiteral("cboVA(%1)").arg(i));
        cboVA[i]->setGeometry(px(1920), px(comboTops[i]), px(3765), 26);
    }
    fraVoucherAdditional->hide();
}

void frmOPD::LoadNoOfAdditionalField() {
    runGuarded(this, [this] {
        const auto a = screenAdditionalFields(CompanyDb, QStringLiteral("OPD"));
        if (!a) {
            AdditionalFieldCount = QStringLiteral("0");
            return;
        }
        AdditionalFieldCount = a->count;
        for (int i = 0; i < 10; ++i) lblVA[i]->setText(a->captions.value(i));
        if (const auto n = shownAdditionalBoxes(AdditionalFieldCount)) {
            fraVoucherAdditional->resize(fraVoucherAdditional->width(), px(additionalPanelHeight(*n)));
            for (int i = 0; i < 10; ++i) cboVA[i]->setVisible(i < *n);
        }
    });
}

void frmOPD::LoadAllAddOT(int index) {
    runGuarded(this, [this, index] {
        // The first (smallest) earlier value stands as the text of an empty field.
        fillList(cboVA[index], opdEarlierValues(CompanyDb, voucherColumns::additional(index), true));
    });
}

// Enter in an additional field: on to the next shown one, else out of the frame to the marital status.
void frmOPD::enterAdditional(int index) {
    if (index < 9 && !cboVA[index + 1]->isHidden()) {
        cboVA[index + 1]->setFocus(Qt::TabFocusReason);
        return;
    }
    fraVoucherAdditional->hide();
    cboMarital->setFocus(Qt::TabFocusReason);
}

bool frmOPD::updateMode() const { return cmdSave->text() == QLatin1String("&Update"); }

void frmOPD::startAfresh() {
    Clean();
    txtVoucherID->clear();
    cmdPrint->setEnabled(false);
}

void frmOPD::startNewEntry() { startAfresh(); }

// A list refilled after a master closes keeps the entry the visit holds, or shows the one added for it.
void frmOPD::LoadAllSeries() {
    runGuarded(this, [this] { fillList(cboSaleTypeName, keyedRows(seriesList(CompanyDb, SeriesUse::Opd))); }, errorBoxWithoutIcon());
}

// A refill keeps the entry shown by its key, under its name now; one gone (another desk) leaves
// nothing chosen, so the save asks for it: a refill never chooses for the desk.
void frmOPD::LoadAllDoctor() {
    runGuarded(this, [this] {
        fillList(cboDoctorName, keyedRows(doctorList(CompanyDb)), cboDoctorName->count() ? ListStart::None : ListStart::First);
    }, errorBoxWithoutIcon());
}

void frmOPD::LoadAllTerms() {
    runGuarded(this, [this] {
        const bool first = cboPartyName->count() == 0;
        fillList(cboPartyName, keyedRows(opdPaymentModes(CompanyDb)), first ? ListStart::First : ListStart::None);
        if (!first) return;
        // Cash is the payment mode unless the desk picks another; a cash account the list does not
        // hold is said, and the first mode stays.
        Recordset cash = CompanyDb.query(QStringLiteral("SELECT AccountName FROM Account WHERE AccountID = 1"));
        if (cash.next() && !pickText(cboPartyName, cash.text(0))) throw AppError(380, QStringLiteral("Invalid property value"));
    }, errorBoxWithoutIcon());
}

void frmOPD::LoadAllBlodGroup() {
    runGuarded(this, [this] { fillList(cboBloodGroup, opdEarlierValues(CompanyDb, QStringLiteral("BloodGroup"))); }, errorBoxWithoutIcon());
}

void frmOPD::LoadAllDepartment() {
    // Offered, none taken.
    runGuarded(this, [this] { fillList(cboDepartment, opdEarlierValues(CompanyDb, voucherColumns::opdVisit::Department), ListStart::None); },
               errorBoxWithoutIcon());
}

void frmOPD::LoadAllRemarks() {
    // The remarks of earlier visits; what the box holds stays.
    try {
        fillList(cboRemarks, opdEarlierValues(CompanyDb, voucherColumns::opdVisit::Remarks, true), ListStart::None);
    } catch (const std::exception&) {
        // What could not be read is left out, without a word to the desk.
        logCaught(QStringLiteral("OPD: the earlier remarks"));
    }
}

void frmOPD::Clean() {
    // What the next patient starts afresh with; the visit's choices (date, series, doctor, payment
    // mode, discount, titles, patient type, "Ref. By", birth and next visit dates, extra fields) stay.
    emptyFields({txtVchNo, txtOPDNo, txtPatientID, txtPatientName, txtPatientID1, txtFatherName, txtStockID, txtAddress, txtCity,
                 txtMobile, txtAmount, cboBloodGroup, cboRemarks, txtAge, txtPhoto, txtBloodPressure, txtPulse, txtTemprature, txtWeight,
                 txtOxygen, cboDepartment});
    showPatientPhoto(ImgPhoto, QString());
    txtCity->setText(Session.CurrentCompanyCity);
    for (NumberProposal* n : {&slipNo_, &opdNo_, &patientId1_, &patientNo_}) n->forget();
    recalled_ = false;
    cmdDelete->setEnabled(false);
    cmdSave->setCaption(QStringLiteral("&Save"));
    txtDate->setFocus();
    shownAsLoaded(this);
}

bool frmOPD::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == lblClose || watched->objectName() == QLatin1String("lblCloseX")) fraSearch->hide();
        else if (watched == Label9_4) fraVoucherAdditional->hide();
        else if (watched == ImgPhoto) imgPhoto_Click();
        return false;
    }
    // The blood group's dropped list does not move with the arrow keys.
    if (watched == cboBloodGroup->view() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Up || key == Qt::Key_Down;
    }
    // A combo's own list dropping, open or closing is no arrival or departure.
    const bool focusIn = event->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason;
    const bool focusOut = leavesField(watched, event);
    if (focusIn) {
        for (int i = 0; i < 3; ++i)
            if (watched == cboVA[i] && cboVA[i]->currentText().isEmpty()) LoadAllAddOT(i);
    }
    if (focusIn && !updateMode()) {
        if (watched == txtVchNo) GetVchNo();
        else if (watched == txtOPDNo) GetOpdNo();
        else if (watched == txtPatientID1) GetRegdNo();
        else if (watched == cboDepartment && cboDepartment->currentText().isEmpty()) LoadAllDepartment();
        else if (watched == cboRemarks) LoadAllRemarks();
    }
    if (watched == dtpDOB && event->type() == QEvent::KeyRelease) figureSourceLeft(dtpDOB);
    if (focusOut) {
        if (watched == cboSaleTypeName) {
            runGuarded(this, [this] {
                if (const auto s = shownSeries(CompanyDb, shownPick(cboSaleTypeName), QStringLiteral("cboSaleTypeName"))) {
                    txtSaleTypeID->setText(numberText(s->id));
                    txtTransactionAccountID->setText(numberText(s->accountId));
                    txtTransactionAccountName->setText(s->accountName);
                }
            }, errorBoxWithoutIcon());
        } else if (watched == cboDoctorName) {
            // The doctor the box holds while it shows his name (a reopened visit's own, however
            // renamed since), else the one of the name. A pick changed at another desk since stays
            // as picked: the save refuses it in words.
            runGuarded(this, [this] {
                try {
                    if (const auto d = documentDoctor(CompanyDb, wholeValue(txtVoucherID->text()), cboDoctorName->currentText(),
                                                      heldPick(txtDoctorID), QStringLiteral("cboDoctorName")))
                        txtDoctorID->setText(numberText(d->id));
                } catch (const AccountChangedElsewhere&) {
                }
            }, errorBoxWithoutIcon());
            if (!updateMode()) GetDoctorWiseRate();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmOPD::closeEvent(QCloseEvent* e) {
    // Only the consultation screens' tag: their lists of pending visits take the visits saved here.
    refreshCaller(this, txtEntryFocus->text(), {QStringLiteral("PATIENT")});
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

bool frmOPD::onKey(QObject* target, int key) {
    auto is = [target](QWidget* w) {
        auto* c = qobject_cast<QComboBox*>(w);
        return target == w || (c && c->lineEdit() && target == c->lineEdit());
    };
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && is(cboBloodGroup)) return true;
    if (key == Qt::Key_F2 && target == dtpDOB) {
        askAge();
        return true;
    }
    if (key == Qt::Key_F3 && target == txtPatientID1) {
        if (const auto typed = inputBox(QStringLiteral("Enter Voucher No."), QStringLiteral("Vch No."), numberText(wholeValue(txtPatientID->text())));
            typed && !typed->isEmpty())
            txtPatientID->setText(*typed);
        return true;
    }
    if (key == Qt::Key_Down) {
        for (int i = 0; i <= 5; ++i)
            if (target == txtSearch[i]) {
                // The day list's name filter reaches the patient list only while that is open.
                if (i == 0 && fraSearch->isHidden()) return false;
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
    if (is(cboPatientType)) return go(cboPatientType->currentText() == QLatin1String("New") ? static_cast<QWidget*>(txtPatientID1) : cmdSearch);
    if (is(txtPatientID1)) {
        go(cboTitle);
        GetPatientIDDetail();
        return true;
    }
    if (is(txtPatientID)) return go(cboTitle);
    if (is(txtPatientName)) {
        if (txtPatientName->text().trimmed().isEmpty()) return true;
        go(cboGurdianTitle);
        txtPatientName->setText(properCase(txtPatientName->text()));
        return true;
    }
    if (is(dtpDOB)) figureSourceLeft(dtpDOB);
    if (is(cboBloodGroup)) {
        if (Val(AdditionalFieldCount) > 0) {
            fraVoucherAdditional->show();
            fraVoucherAdditional->raise();
            return go(cboVA[0]);
        }
        fraVoucherAdditional->hide();
        return go(cboMarital);
    }
    for (int i = 0; i < 10; ++i)
        if (is(cboVA[i])) {
            enterAdditional(i);
            return true;
        }
    // Every other field hands on to the next of the fixed order.
    QWidget* const order[] = {cboSaleTypeName, txtVchNo, txtOPDNo, cboPatientType, nullptr, cboTitle, txtPatientName, nullptr,
                              cboGurdianTitle, txtFatherName, txtAddress, txtCity, txtMobile, dtpDOB, cboGender, txtAge, cboAgetype,
                              txtBloodPressure, txtPulse, cboDepartment, cboBloodGroup, nullptr, cboMarital, txtRefBy, cboDoctorName,
                              txtAmount, txtDiscount, cboPartyName, cboRemarks, txtTemprature, txtWeight, txtOxygen, dtpNextVisitDate};
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        if (order[i] && order[i + 1] && is(order[i])) return go(order[i + 1]);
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
    runGuarded(this, [this] {
        slipNo_.propose(txtVchNo, numberText(nextOpdSlipNo(CompanyDb, shownPick(cboSaleTypeName))));
    });
}

void frmOPD::GetOpdNo() {
    runGuarded(this, [this] {
        opdNo_.propose(txtOPDNo, numberText(nextOpdNo(CompanyDb, dtpDate->date(), shownPick(cboSaleTypeName))));
    });
}

void frmOPD::GetRegdNo() {
    // A new patient's ID, over whatever the box held (a recalled patient's included).
    runGuarded(this, [this] {
        const qint64 id = nextPatientId(CompanyDb);
        patientNo_.propose(txtPatientID, numberText(id));
        patientId1_.propose(txtPatientID1, patientIdText(prefix_, id));
        recalled_ = false;
    });
}

void frmOPD::showRecalled(const OpdVisit& p) {
    txtPatientName->setText(p.patientName);
    txtFatherName->setText(p.fatherName);
    txtAddress->setText(p.address);
    txtCity->setText(p.city);
    txtMobile->setText(p.mobile);
    txtAge->setText(p.age);
    // A stored value the lists do not offer leaves them as they are.
    pickText(cboGender, p.gender);
    pickText(cboMarital, p.marital);
    txtPatientID->setText(numberText(p.patientId));
    txtPatientID1->setText(p.patientId1);
    recalled_ = true;
}

void frmOPD::GetPatientIDDetail() {
    runGuarded(this, [this] {
        if (const std::optional<OpdVisit> p = recallPatient(CompanyDb, txtPatientID1->text())) showRecalled(*p);
    });
}

void frmOPD::GetSeriesRate() {
    runGuarded(this, [this] {
        if (const auto s = shownSeries(CompanyDb, shownPick(cboSaleTypeName), QStringLiteral("cboSaleTypeName"))) txtAmount->setText(money::text(s->charges));
    }, errorBoxWithoutIcon());
}

void frmOPD::GetDoctorWiseRate() {
    runGuarded(this, [this] {
        const qint64 doctorId = wholeValue(txtDoctorID->text());
        const qint64 seriesId = wholeValue(txtSaleTypeID->text());
        const QVariant own = CompanyDb.scalar(QStringLiteral("SELECT IFNULL(SpecialRate, 0) FROM PartyRates WHERE PartyID = ?"
                                                             " AND ItemCOmpanyID = ? ORDER BY rowid LIMIT 1"),
                                              {doctorId, seriesId});
        // The doctor's own fee shows as set; without one, the series' fee in the "0.00" form.
        if (own.isValid() && own.toDouble() != 0) txtAmount->setText(numberText(own.toDouble()));
        else GetSeriesRate();
    }, errorBoxWithoutIcon());
}

OpdVisit frmOPD::visitFromScreen() const {
    OpdVisit v;
    v.voucherId = updateMode() ? txtVoucherID->text().toLongLong() : 0;
    v.held = heldForBox(v.voucherId, held_);
    v.date = dtpDate->date();
    v.nextVisitDate = dtpNextVisitDate->date();
    // A reopened visit without a birth date keeps none unless the desk sets one.
    v.dob = updateMode() && dtpDOB->date() == dobAsLoaded_.second ? dobAsLoaded_.first : dtpDOB->date();
    v.vchNo = txtVchNo->text();
    v.opdNo = txtOPDNo->text();
    // Each box that still holds the screen's proposal takes its number afresh inside the save; a
    // number typed over one (or set by F3, or a recalled patient's) is kept.
    const bool newVisit = !updateMode();
    v.takeSlipNo = slipNo_.takenAtSave(txtVchNo, newVisit);
    v.takeOpdNo = opdNo_.takenAtSave(txtOPDNo, newVisit);
    v.takePatientNo = !recalled_ && patientNo_.takenAtSave(txtPatientID, newVisit);
    v.takePatientIdText = !recalled_ && patientId1_.takenAtSave(txtPatientID1, newVisit);
    v.patientId = wholeValue(txtPatientID->text());
    v.patientId1 = txtPatientID1->text();
    v.patientNoText = txtPatientID->text();
    v.series = shownPick(cboSaleTypeName);
    v.doctorName = cboDoctorName->currentText();
    v.doctor = heldPick(txtDoctorID);  // as saved or picked: taken while the box shows his name
    // The mode the list shows, by its key; a name shown without one is the mode saved or picked.
    const RowPick payment = shownPick(cboPartyName);
    v.payment = payment.picked() ? AccountPick{payment.id, payment.name} : heldPick(txtPartyID);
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
    v.photo = txtPhoto->text();
    v.bloodPressure = txtBloodPressure->text();
    v.pulse = txtPulse->text();
    v.temperature = txtTemprature->text();
    v.weight = txtWeight->text();
    v.oxygen = txtOxygen->text();
    v.department = cboDepartment->currentText();
    v.fee = txtAmount->text();
    v.discount = txtDiscount->text();
    for (QComboBox* c : cboVA) v.additional << c->currentText();
    return v;
}

void frmOPD::LoadOpdEntryForEdit(qint64 voucherId) {
    std::optional<OpdVisit> loaded;
    if (!runGuarded(this, [&] { loaded = loadOpdVisit(CompanyDb, voucherId); }) || !loaded || !showVisit(*loaded)) {
        // Not one visit's id and date over another's fee and doctor: the screen starts a new visit.
        startAfresh();
        return;
    }
    cmdSave->setCaption(QStringLiteral("&Update"));
    cmdDelete->setEnabled(true);
    cmdPrint->setEnabled(true);
    runGuarded(this, [this] {
        GetUserPositionModify(CompanyDb, RightArea::Sales, Session.LoginUserPosition, {cmdSave, cmdDelete, cmdPrint});
    });
    txtDate->setFocus();
    shownAsLoaded(this);
}

bool frmOPD::showVisit(const OpdVisit& v) {
    // Up to the remarks every box must take its value; a name its list no longer holds ends the load.
    auto pick = [](QComboBox* list, const QString& value, const QString& caption) {
        if (!pickText(list, value))
            throw AppError(380, QStringLiteral("'%1' is not in the list of %2").arg(value, caption));
    };
    const bool filled = runGuarded(this, [&] {
        txtVoucherID->setText(numberText(v.voucherId));
        held_ = v.held;
        showSavedDate(dtpDate, v.date, txtDate);
        txtVchNo->setText(v.vchNo);
        txtOPDNo->setText(v.opdNo);
        txtSaleTypeID->setText(numberText(v.series.id));
        showPick(cboSaleTypeName, v.series);
        pick(cboTitle, v.title, QStringLiteral("titles"));
        txtPatientName->setText(v.patientName);
        pick(cboGurdianTitle, v.guardianTitle, QStringLiteral("guardian titles"));
        txtFatherName->setText(v.fatherName);
        txtAddress->setText(v.address);
        txtCity->setText(v.city);
        txtMobile->setText(v.mobile);
        txtAge->setText(v.age);
        pick(cboAgetype, v.ageUnit, QStringLiteral("age units"));
        pick(cboGender, v.gender, QStringLiteral("genders"));
        pick(cboMarital, v.marital, QStringLiteral("marital status"));
        txtPatientID->setText(numberText(v.patientId));
        txtPatientID1->setText(v.patientId1.isEmpty() ? numberText(v.patientId) : v.patientId1);
        txtStockID->setText(numberText(v.stockId));
        holdPick(txtDoctorID, v.doctor);
        // Every visit the desk saves names its doctor and patient type; a row without them is not shown.
        for (const auto& [list, value, caption] : {std::tuple{cboDoctorName, v.doctorName, QStringLiteral("doctors")},
                                                   std::tuple{cboPatientType, v.patientType, QStringLiteral("patient types")}}) {
            if (value.isEmpty()) throw AppError(94, QStringLiteral("Invalid use of Null"));
            pick(list, value, caption);
        }
        txtRefBy->setCurrentText(v.refBy);
        cboRemarks->setCurrentText(v.remarks);
    });
    if (!filled) return false;
    // From here a value that cannot be shown is passed over.
    if (v.dob.isValid()) dtpDOB->setDate(v.dob);
    dobAsLoaded_ = {v.dob, dtpDOB->date()};
    if (v.nextVisitDate.isValid()) dtpNextVisitDate->setDate(v.nextVisitDate);
    txtAmount->setText(v.fee);
    txtDiscount->setText(v.discount);
    holdPick(txtPartyID, v.payment);
    // The visit's mode by its id, under its name now: a namesake made since is another mode.
    showPick(cboPartyName, {v.payment.id, v.paymentMode});
    for (int i = 0; i < 10; ++i) cboVA[i]->setCurrentText(v.additional.value(i));
    cboBloodGroup->setCurrentText(v.bloodGroup);
    txtPhoto->setText(v.photo);
    txtBloodPressure->setText(v.bloodPressure);
    txtPulse->setText(v.pulse);
    txtTemprature->setText(v.temperature);
    txtWeight->setText(v.weight);
    txtOxygen->setText(v.oxygen);
    cboDepartment->setCurrentText(v.department);
    showPatientPhoto(ImgPhoto, v.photo);
    recalled_ = false;
    return true;
}

void frmOPD::cmdSave_Click() {
    struct Check { bool failed; const char* message; QWidget* focus; };
    // A number the save takes itself (a box never entered) is no number missing.
    const bool newVisit = !updateMode();
    const Check checks[] = {
        {txtPatientName->text().isEmpty(), "Fill Up PatientName", txtPatientName},
        {txtAmount->text().isEmpty(), "Fill Up Charges", txtAmount},
        {Val(txtOPDNo->text()) == 0 && !opdNo_.takenAtSave(txtOPDNo, newVisit), "Enter OPD No.", txtOPDNo},
        {Val(txtVchNo->text()) == 0 && !slipNo_.takenAtSave(txtVchNo, newVisit), "Enter OPD No.", txtVchNo},
        {txtPatientID1->text().trimmed().isEmpty() && (recalled_ || !patientId1_.takenAtSave(txtPatientID1, newVisit)), "Enter Patient ID",
         txtPatientID1},
        // A doctor or payment mode the lists no longer offer (deleted at another desk) left nothing chosen.
        {cboDoctorName->count() > 0 && cboDoctorName->currentIndex() < 0, "Select Doctor Name", cboDoctorName},
        {cboPartyName->count() > 0 && cboPartyName->currentIndex() < 0, "Select Payment Mode", cboPartyName},
    };
    for (const Check& c : checks) {
        if (!c.failed) continue;
        showMessageBox(QMessageBox::Information, QString(), QLatin1String(c.message));
        c.focus->setFocus();
        return;
    }
    // The save's look-ups come first: the series, doctor and payment-mode ids its rows and the slip
    // read are those of the lists as they stand, whether or not the desk has left a list.
    // A pick another desk renamed or deleted since is refused; the lists are read again, so the desk
    // chooses again from them as they stand.
    const auto lookingUp = [this](const std::function<void()>& step) {
        return runGuarded(this, [&] {
            try {
                step();
            } catch (const AccountChangedElsewhere&) {
                LoadAllDoctor();
                LoadAllTerms();
                throw;
            }
        }, errorBoxWithoutIcon());
    };
    OpdVisitIds ids;
    if (!lookingUp([&] { ids = checkOpdVisit(CompanyDb, visitFromScreen()); })) return;
    txtSaleTypeID->setText(numberText(ids.seriesId));
    txtTransactionAccountID->setText(numberText(ids.incomeAccountId));
    txtTransactionAccountName->setText(ids.incomeAccountName);
    txtDoctorID->setText(numberText(ids.doctorId));
    txtPartyID->setText(numberText(ids.paymentId));
    OpdVisit v = visitFromScreen();
    SavedVisit saved;
    if (!lookingUp([&] { saved = saveOpdVisit(CompanyDb, v, loggedInUser()); })) return;
    if (newVisit) masterAddedRow(this, saved.voucherId, v.patientName);
    // The visit is written. Its slip is a second step: a slip that fails says so, and the screen moves
    // on to the next patient, so the visit is never saved twice.
    txtVoucherID->setText(numberText(saved.voucherId));
    held_ = saved.held;
    // The slip shows the numbers saved: one the save took in place of a proposal replaces it, one
    // that reads as the number saved prints as typed.
    auto asSaved = [](QString& shown, qint64 number) {
        if (wholeValue(shown) != number) shown = numberText(number);
    };
    asSaved(v.vchNo, saved.vchNo);
    asSaved(v.opdNo, saved.opdNo);
    asSaved(v.patientNoText, saved.patientId);
    v.patientId = saved.patientId;
    v.patientId1 = saved.patientId1;
    // A slip that cannot be staged says so in the error box; the save goes on (Printing stays empty).
    runGuarded(this, [&] { stageOpdSlip(CompanyDb, RegisterDb, v, Session.LoginUserName); });
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("O.P.D Entry Saved"));
    Clean();
    // A slip that cannot come out ends the handler there: the error box, and the list as it was.
    if (!runGuarded(this, [this, id = saved.voucherId] { offerOpdSlip(CompanyDb, loggedInUser(), slipChoice_, id); }, errorBoxWithoutIcon())) return;
    Clean();
    dayList(true, errorBoxWithoutIcon());
}

void frmOPD::cmdDelete_Click() {
    const QString question = QStringLiteral("Are you sure to Delete Voucher\r\nOPD No. = ") + txtOPDNo->text() + QStringLiteral(" Dated: ") +
                             typedDate(dtpDate->date()) + QStringLiteral("\r\n Patient Name : ") + txtPatientName->text() +
                             QStringLiteral("\r\nDeleting this voucher will erase all information about this voucher");
    if (askQuestion(QMessageBox::Critical, QString(), question) != QMessageBox::Yes) return;
    const HeldRow visit = heldForBox(wholeValue(txtVoucherID->text()), held_);
    const bool deleted = runGuarded(this, [&] { deleteOpdVisit(CompanyDb, visit, visitFromScreen(), loggedInUser()); });
    if (!deleted) return;
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("OPD Voucher Delete"));
    Clean();
    Lv1Load();
}

void frmOPD::cmdPrint_Click() {
    // The slip names the doctor the list shows, looked up as the save looks him up; a name that is no
    // doctor's gives none, never the doctor the list showed before; a pick changed at another desk
    // since is refused in words, and nothing is printed.
    qint64 doctorId = 0;
    bool changedElsewhere = false;
    runGuarded(this, [&] {
        try {
            if (const auto doctor = documentDoctor(CompanyDb, wholeValue(txtVoucherID->text()), cboDoctorName->currentText(),
                                                   heldPick(txtDoctorID), QStringLiteral("cboDoctorName")))
                doctorId = doctor->id;
        } catch (const AccountChangedElsewhere&) {
            changedElsewhere = true;
            throw;
        }
    }, errorBoxWithoutIcon());
    if (changedElsewhere) return;
    txtDoctorID->setText(numberText(doctorId));
    const OpdVisit shown = visitFromScreen();
    if (!runGuarded(this, [&] { logOpdPrint(CompanyDb, heldForBox(wholeValue(txtVoucherID->text()), held_), shown, loggedInUser()); })) return;
    // A staging failure shows the error box; the slip output runs on what Printing then holds.
    runGuarded(this, [&] { stageOpdSlip(CompanyDb, RegisterDb, shown, Session.LoginUserName); });
    runGuarded(this, [this] { runOpdSlipOutput(CompanyDb, loggedInUser(), slipChoice_, wholeValue(txtVoucherID->text())); });
}

void frmOPD::cmdEdit_Click(int index) {
    if (index == 0 || index == 2) {
        openMaster(index == 0 ? static_cast<QWidget*>(cboDoctorName) : cboPartyName,
                   index == 0 ? QStringLiteral("frmDoctor") : QStringLiteral("frmAccounts"), QStringLiteral("OPD"),
                   index == 0 ? std::function<void()>([this] { LoadAllDoctor(); }) : std::function<void()>([this] { LoadAllTerms(); }));
        return;
    }
    // Editing opens the master with that account, untagged: its closing reloads nothing here.
    runGuarded(this, [this, index] {
        QComboBox* box = index == 1 ? cboDoctorName : cboPartyName;
        const QString id = accountIdOf(CompanyDb, box->currentText(), box->objectName());
        if (id.isEmpty()) return;
        if (index == 1) Screens::get<frmDoctor>()->LoadDoctorForEdit(id.toLongLong());
        else Screens::get<frmAccounts>()->LoadAccountForEdit(id.toLongLong());
    });
}

void frmOPD::dayList(bool reportFailure, const ErrorBoxStyle& style) {
    auto load = [this] {
        const auto rows = opdDayVisits(CompanyDb, dtpDate->date(),
                                       {txtSearch0->text(), txtSearch1->text(), txtSearch2->text(), txtSearch3->text(), {}});
        QList<QTreeWidgetItem*> items;
        items.reserve(int(rows.size()));
        for (const OpdVisitRow& r : rows) {
            auto* item = new QTreeWidgetItem({numberText(r.voucherId), typedDate(r.date), r.series.toString(), numberText(r.opdNo),
                                              r.patientId.toString(), r.patientName.toString(), r.guardianName.toString(),
                                              r.address.toString(), r.mobile.toString(), r.doctor.toString(), money::text(r.amount)});
            for (int c : {3, 4}) item->setTextAlignment(c, Qt::AlignCenter);
            item->setTextAlignment(10, Qt::AlignRight | Qt::AlignVCenter);
            items.append(item);
        }
        Lv1->clear();
        Lv1->addTopLevelItems(items);
        // "0" until a visit is listed, then the sum in the "0.00" form.
        txt1->setText(rows.size() == 0 ? QStringLiteral("0") : money::text(totalCollection(rows)));
    };
    if (reportFailure) {
        runGuarded(this, load, style);
        return;
    }
    try {
        load();
    } catch (const std::exception&) {
        // After a typed date the list simply stays as it was.
        logCaught(QStringLiteral("OPD: the day's visits"));
    }
}

void frmOPD::Lv1Load() { dayList(true); }

void frmOPD::lblExport_Click() {
    runGuarded(this, [this] {
        // A workbook of its own each time: a second export never overwrites one the user has open.
        const QString path = temporaryWorkbook(QStringLiteral("OPD-%1").arg(dtpDate->date().toString(QStringLiteral("yyyyMMdd"))));
        exportOpdDay(CompanyDb, dtpDate->date(), Session.CurrentCompanyName, path);
        openExternal(path);
    });
}

void frmOPD::lblImport_Click() {
    const std::optional<QString> chosen =
        chooseFile(QStringLiteral("Select Only Excel File"), QString(), QStringLiteral("Apps (*.xlsx);;All files (*.*)"));
    // A cancelled choice imports nothing (an earlier workbook is not read again).
    if (!chosen || chosen->isEmpty()) return;
    txtPath->setText(*chosen);
    OpdImportResult result;
    if (!runGuarded(this, [&] {
            // What the rows take from the screen is read here; the rows are read and saved off the window's thread.
            const OpdVisit base = visitFromScreen();
            const LoginUser user = loggedInUser();
            const QString path = txtPath->text();
            result = companyWork<OpdImportResult>(this, QStringLiteral("Importing..."),
                                                  [base, user, path](Database& company, const WorkProgress& progress) {
                                                      return importOpdVisits(company, path, base, user, progress);
                                                  });
        }))
        return;
    // The screen shows the last visit imported as saved, for Update: a Save would store it a second
    // time. With none imported it stays as it was.
    if (result.saved > 0) LoadOpdEntryForEdit(result.lastVoucherId);
    if (result.failedRow == 0) showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Import Sucessfully"));
    else
        showMessageBox(QMessageBox::Information, QString(),
                       QStringLiteral("%1 visits imported; row %2 was not: %3").arg(result.saved).arg(result.failedRow).arg(result.failure));
}

void frmOPD::cmdSearch_Click() {
    if (fraSearch->isVisible()) {
        fraSearch->hide();
        return;
    }
    // Over the patient's fields, as wide as the list's columns.
    const QWidget* patient = findChild<QWidget*>(QStringLiteral("fraPatient"));
    fraSearch->setGeometry(patient->geometry().adjusted(40, 16, -40, 0));
    fraSearch->show();
    fraSearch->raise();
    txtSearch[1]->setFocus();
}

void frmOPD::LvLoadSearch() {
    runGuarded(this, [this] {
        const auto rows =
            searchPatients(CompanyDb, {txtSearch[1]->text(), txtSearch[2]->text(), txtSearch[3]->text(), txtSearch[4]->text(), txtSearch[5]->text()});
        QList<QTreeWidgetItem*> items;
        for (const PatientRow& p : rows) {
            auto* item = new QTreeWidgetItem({numberText(p.patientId), typedDate(p.firstVisit), p.patientId1, p.name, p.address, p.age,
                                              p.mobile, QString()});
            for (int c : {2, 5}) item->setTextAlignment(c, Qt::AlignCenter);
            items.append(item);
        }
        LvSearch->clear();
        LvSearch->addTopLevelItems(items);
    });
}

void frmOPD::LvSearch_DblClick() {
    QTreeWidgetItem* item = LvSearch->currentItem();
    if (!item) return;
    runGuarded(this, [&] {
        if (const std::optional<OpdVisit> p = recallPatientById(CompanyDb, wholeValue(item->text(0)))) showRecalled(*p);
    });
    fraSearch->hide();
    txtPatientName->setFocus();
}

void frmOPD::imgPhoto_Click() {
    const QString file =
        chooseFile(QStringLiteral("Select File"), QString(), QStringLiteral("Apps (*.jpg);;All files (*.*)")).value_or(QString());
    if (file.isEmpty()) return;
    // A file that is no picture changes nothing.
    if (pictureFile(file).isNull()) return;
    showPatientPhoto(ImgPhoto, file);
    txtPhoto->setText(QFileInfo(file).absoluteFilePath());
}

} // namespace vantrel
