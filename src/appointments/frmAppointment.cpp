/*
 * Lists the appointments of a date range, shows the selected one in a band below, and edits one at
 * a time in a panel laid over the list. Lv1Load fills the list; selecting a row reads that
 * appointment again for the band, and opening it puts it into the panel through loadForEdit. The
 * panel is either in new or in modification mode, and the caption of its save button records
 * which. A completed save or delete runs Clean, then Clean1, so the fields are reset before the
 * panel closes and the list is read again.
 */
#include "appointments/frmAppointment.h"

#include "accounts/AccountScreens.h"
#include "appointments/Appointment.h"
#include "books/MasterChecks.h"
#include "clinic/Doctors.h"
#include "common/EntryBehaviours.h"
#include "common/ImportWork.h"
#include "common/Dialogs.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/PeriodBoxes.h"
#include "common/RowsList.h"
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesExport.h"
#include "common/SharedRoutinesWidgets.h"
#include "platform/Log.h"
#include "platform/Numbers.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "users/DatePickers.h"

#include <QBrush>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace vantrel {

namespace {

// Navy marks the rows whose status is kStatusActive, dark red those with another status; see the
// look set in Lv1Load.
const QColor kNavy(0, 0, 128);
const QColor kDarkRed(192, 0, 0);
const QColor kBandBack(225, 245, 253);

// An editable box whose text is read with currentText(). NoInsert keeps Enter from adding the
// typed text to the drop-down.
QComboBox* freeTextBox(QWidget* parent, const QString& name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setCompleter(nullptr);  // what is typed stays as typed
    return c;
}

// Without autoFillBackground a child widget lets its parent's background show through, and the
// palette colour set here would not be seen.
void paint(QWidget* w, const QColor& back) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, back);
    w->setPalette(p);
}

// Centres a column's cells under a heading that stays on the left.
class CentredCells : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base call fills the option from the model, alignment included, so the centring has to
    // come after it or it would be overwritten.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignCenter;
    }
};

// The text of one list cell. The case numbers are the positions of the headings in buildList, so a
// column added or moved there must be added or moved here too. A missing time or appointment date
// gives an empty cell. The caller passes in today, so the remaining days of one load are counted
// from the same day.
QString appointmentCell(const AppointmentListRow& a, int column, const QDate& today) {
    switch (column) {
    case 0: return QString::number(a.id);
    case 1: return a.entryDate.toString(QStringLiteral("dd-MM-yyyy"));
    case 2: return QString::number(a.number);
    case 3: return a.patientName.toString();
    case 4: return a.city.toString();
    case 5: return a.mobile.toString();
    case 6: return a.appointmentDate.toString(QStringLiteral("dd-MM-yyyy"));
    case 7: return a.appointmentTime.isValid() ? a.appointmentTime.toString(QStringLiteral("hh:mm:ss AP")) : QString();
    case 8: return a.appointmentDate.isValid() ? QString::number(remainingDays(a.appointmentDate, today)) : QString();
    case 9: return a.doctorName.toString();
    default: return {};
    }
}

QLabel* bold(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

// The four build methods create the widgets, so they come before the layouts and connections that
// use the pointers. The filter dates are set before Lv1Load, which reads them.
frmAppointment::frmAppointment(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmAppointment"));
    setWindowTitle(QStringLiteral("APPOINTMENT"));

    buildListBar();
    buildList();
    buildDetailsBand();
    buildEntryPanel();

    // List and panel share grid cell (0, 0), which is what lays the panel over the list; raise()
    // below keeps it on top.
    auto* listArea = new QGridLayout;
    listArea->addWidget(Lv1, 0, 0);
    listArea->addWidget(fraNew, 0, 0, Qt::AlignCenter);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(fraMain);
    outer->addLayout(listArea, 1);
    outer->addWidget(fraDetails);
    fraNew->raise();
    // The entry panel lies over the list: the list is at least as tall as the panel needs.
    Lv1->setMinimumHeight(fraNew->sizeHint().height() + 8);

    connect(cmdOK, &FaceButton::clicked, this, &frmAppointment::Lv1Load);
    connect(cmdNew, &FaceButton::clicked, this, &frmAppointment::cmdNew_Click);
    connect(cmdExcel, &FaceButton::clicked, this, &frmAppointment::cmdExcel_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    connect(cmdSave, &FaceButton::clicked, this, &frmAppointment::cmdSave_Click);
    connect(cmdDelete, &FaceButton::clicked, this, &frmAppointment::cmdDelete_Click);
    connect(cmdClose1, &FaceButton::clicked, this, &frmAppointment::hideEntry);
    // A double-click on a row opens it, one below the rows nothing; Enter is the key preview's.
    connect(Lv1, &QAbstractItemView::doubleClicked, this, &frmAppointment::openSelectedRow);
    // A row of -1 means that no row is current; the band then keeps what it showed.
    connect(Lv1, &RowsList::currentRowChanged, this, [this](int row) {
        if (row >= 0) LvAppointmentDetails(Lv1->currentId());
    });

    keys_ = new KeyPreview(this, [this](QObject* t, QKeyEvent* e) { return handleKey(t, e); });
    // Escape works in two steps: the first closes an open entry panel, the next closes the window.
    keys_->setEscape([this] {
        if (entryShown()) hideEntry();
        else close();
    });
    // Enter walks these fields by object name. The time field is the last one; where Enter goes
    // from there depends on the mode and is decided in handleKey.
    keys_->setEnterOrder({QStringLiteral("dtpDate"), QStringLiteral("txtVchNo"), QStringLiteral("txtName"),
                          QStringLiteral("cboAddress"), QStringLiteral("cboCity"), QStringLiteral("txtContactNo"),
                          QStringLiteral("cboPurpose"), QStringLiteral("cboDoctorName"), QStringLiteral("dtpAppointmentDate"),
                          QStringLiteral("dtpAppointmentTime")});

    // Integer division gives 1020 by 653 pixels.
    resize(15300 / 15, 9795 / 15);
    move(0, 0);

    // Opening: bounds and default dates of the filter, the doctors, then the list. A failure to read
    // the latest day is only logged, and the filter starts on today.
    datepickaa(CompanyDb, {dtpFromDate, dtpToDate});
    QDate latest;
    try {
        latest = latestAppointmentEntryDate(CompanyDb);
    } catch (const std::exception&) {
        logCaught(QStringLiteral("appointments: the latest entry day"));
    }
    // An invalid date, whether returned by the read or left over from a failed one, becomes today.
    // Both ends of the filter get the same day, so the first list covers a single entry day.
    if (!latest.isValid()) latest = QDate::currentDate();
    setPickerDate(dtpFromDate, latest);
    setPickerDate(dtpToDate, latest);
    LoadAllDoctor();
    Lv1Load();
}

// The list bar: the date filter and the list's buttons.
void frmAppointment::buildListBar() {
    fraMain = new QFrame(this);
    fraMain->setObjectName(QStringLiteral("fraMain"));
    paint(fraMain, QColor(50, 170, 220));
    optEntryDate = new QRadioButton(QStringLiteral("Entry Date"), fraMain);
    optEntryDate->setObjectName(QStringLiteral("optEntryDate"));
    // Lv1Load filters by entry date while this button is checked and by appointment date
    // otherwise, so the window opens on entry dates.
    optEntryDate->setChecked(true);
    optAppointmentDate = new QRadioButton(QStringLiteral("Appointment Date"), fraMain);
    optAppointmentDate->setObjectName(QStringLiteral("optAppointmentDate"));
    const PeriodBoxes period = periodBoxes(fraMain, {.face = PeriodFace::PickersOnly});
    dtpFromDate = period.dtpFromDate;
    dtpToDate = period.dtpToDate;
    cmdOK = newScreenButton(QStringLiteral("&OK"), fraMain);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdNew = newScreenButton(QStringLiteral("&New"), fraMain);
    cmdNew->setObjectName(QStringLiteral("cmdNew"));
    cmdExcel = newScreenButton(QStringLiteral("E&xcel"), fraMain);
    cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
    cmdClose = newScreenButton(QStringLiteral("&Close"), fraMain);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto* bar = new QHBoxLayout(fraMain);
    auto* barTitle = bold(QStringLiteral("DOCTOR APPOINTMENT"), fraMain);
    bar->addWidget(barTitle);
    bar->addSpacing(12);
    bar->addWidget(optEntryDate);
    bar->addWidget(optAppointmentDate);
    bar->addWidget(new QLabel(QStringLiteral("From Date"), fraMain));
    bar->addWidget(dtpFromDate);
    bar->addWidget(new QLabel(QStringLiteral("To Date"), fraMain));
    bar->addWidget(dtpToDate);
    for (FaceButton* b : {cmdOK, cmdNew, cmdExcel, cmdClose}) bar->addWidget(b);
    bar->addStretch(1);
}

// The appointments list: the id column stays hidden.
void frmAppointment::buildList() {
    // The order of the headings is the column numbering used by appointmentCell, by the centred
    // columns below and by the row colours in Lv1Load.
    Lv1 = new RowsList(QStringLiteral("Lv1"),
                       {{QStringLiteral("ID"), 0},
                        {QStringLiteral("Date"), 1200},
                        {QStringLiteral("No."), 1000},
                        {QStringLiteral("Name"), 2500},
                        {QStringLiteral("City"), 2000},
                        {QStringLiteral("Mobile"), 2000},
                        {QStringLiteral("App. Date"), 1400},
                        {QStringLiteral("App. Time"), 1400},
                        {QStringLiteral("Rem. Days"), 1400},
                        {QStringLiteral("Doctor Name"), 2000}},
                       this);
    auto* centred = new CentredCells(Lv1);
    // No., App. Date, App. Time and Rem. Days, counted from 0 with the hidden id as column 0.
    for (int c : {2, 6, 7, 8}) Lv1->setItemDelegateForColumn(c, centred);
    QFont lf = Lv1->font();
    lf.setPointSizeF(10.5);
    Lv1->setFont(lf);
}

// The details band under the list: the selected appointment, caption and value in pairs.
void frmAppointment::buildDetailsBand() {
    fraDetails = new QFrame(this);
    fraDetails->setObjectName(QStringLiteral("fraDetails"));
    paint(fraDetails, kBandBack);
    auto* band = new QGridLayout(fraDetails);
    // Read row by row, the captions follow the order of the values array in LvAppointmentDetails.
    // An empty caption gets no label of its own.
    const char* captions[4][3] = {{"Name :", "Date :", "No. : "},
                                  {"Address", "City : ", "Mobile No : "},
                                  {"Purpose : ", "Doctor Name", "Status : "},
                                  {"App. Date & Time", "", ""}};
    for (int i = 0; i < 11; ++i) {
        lblDetails[i] = new QLabel(fraDetails);
        lblDetails[i]->setObjectName(QStringLiteral("lblDetails(%1)").arg(i));
        paint(lblDetails[i], kBandBack);
    }
    for (int line = 0; line < 4; ++line)
        for (int pair = 0; pair < 3; ++pair) {
            const int index = line * 3 + pair;
            if (index > 10) break;
            if (*captions[line][pair]) band->addWidget(bold(QString::fromLatin1(captions[line][pair]), fraDetails), line, pair * 2);
            band->addWidget(lblDetails[index == 10 ? 10 : index], line, pair * 2 + 1);
        }
    // The band's progress bar is part of its face; no step drives it.
    auto* progress = new QProgressBar(fraDetails);
    progress->setObjectName(QStringLiteral("ProgressBar1"));
    progress->setValue(0);
    band->addWidget(progress, 4, 0, 1, 6);
}

// The entry panel that lies over the list for a new or a modified appointment.
void frmAppointment::buildEntryPanel() {
    fraNew = new QFrame(this);
    fraNew->setObjectName(QStringLiteral("fraNew"));
    paint(fraNew, QColor(43, 142, 185));
    fraNew->setFrameShape(QFrame::Box);
    auto* inner = new QFrame(fraNew);
    paint(inner, QColor(214, 240, 241));
    // Hidden carrier of the stored appointment's id: loadForEdit fills it, save and delete read
    // it, and Clean empties it.
    txtAppointmentID = namedBox(fraNew, QStringLiteral("txtAppointmentID"));
    txtAppointmentID->hide();
    dtpDate = datePicker(inner, QStringLiteral("dtpDate"));
    txtVchNo = namedBox(inner, QStringLiteral("txtVchNo"));
    // Lets eventFilter see the focus arriving in this box, which is when a new entry gets its
    // proposed number.
    txtVchNo->installEventFilter(this);
    txtName = namedBox(inner, QStringLiteral("txtName"));
    cboAddress = freeTextBox(inner, QStringLiteral("cboAddress"));
    cboCity = freeTextBox(inner, QStringLiteral("cboCity"));
    txtContactNo = namedBox(inner, QStringLiteral("txtContactNo"));
    cboPurpose = freeTextBox(inner, QStringLiteral("cboPurpose"));
    // Choose only: the doctors' accounts (and, while a stored appointment shows him, its own doctor).
    cboDoctorName = new QComboBox(inner);
    cboDoctorName->setObjectName(QStringLiteral("cboDoctorName"));
    dtpAppointmentDate = datePicker(inner, QStringLiteral("dtpAppointmentDate"));
    dtpAppointmentTime = new QTimeEdit(inner);
    dtpAppointmentTime->setObjectName(QStringLiteral("dtpAppointmentTime"));
    dtpAppointmentTime->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));
    chkStatus = new QCheckBox(QStringLiteral("Appointment Clear"), inner);
    chkStatus->setObjectName(QStringLiteral("chkStatus"));
    // Offered for a stored appointment alone: loadForEdit shows it and Clean hides it again.
    chkStatus->hide();
    auto* when = new QHBoxLayout;
    when->addWidget(dtpAppointmentDate);
    when->addWidget(dtpAppointmentTime);
    auto* form = new QFormLayout(inner);
    form->addRow(QStringLiteral("Entry Date"), dtpDate);
    form->addRow(QStringLiteral("No."), txtVchNo);
    form->addRow(QStringLiteral("Name"), txtName);
    form->addRow(QStringLiteral("Address"), cboAddress);
    form->addRow(QStringLiteral("City"), cboCity);
    form->addRow(QStringLiteral("Mobile 1."), txtContactNo);
    form->addRow(QStringLiteral("Purpose of Visit"), cboPurpose);
    form->addRow(QStringLiteral("Doctor Name"), cboDoctorName);
    form->addRow(QStringLiteral("Date & Time of Visit"), when);
    form->addRow(QString(), chkStatus);
    cmdSave = newScreenButton(QStringLiteral("&Save"), fraNew);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdDelete = newScreenButton(QStringLiteral("De&lete"), fraNew);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    // There is nothing to delete until loadForEdit has put a stored appointment into the panel.
    cmdDelete->setEnabled(false);
    cmdClose1 = newScreenButton(QStringLiteral("&Close"), fraNew);
    cmdClose1->setObjectName(QStringLiteral("cmdClose1"));
    auto* panelButtons = new QHBoxLayout;
    for (FaceButton* b : {cmdSave, cmdDelete, cmdClose1}) panelButtons->addWidget(b);
    auto* panel = new QVBoxLayout(fraNew);
    auto* panelTitle = bold(QStringLiteral("DOCTOR APPOINTMENT"), fraNew);
    panelTitle->setStyleSheet(QStringLiteral("color: white"));
    panel->addWidget(panelTitle, 0, Qt::AlignHCenter);
    panel->addWidget(inner);
    panel->addLayout(panelButtons);
    fraNew->setFixedWidth(6360 / 15);
    fraNew->hide();
}

// isHidden() tells whether the panel itself was hidden. isVisible() would also be false while the
// window around it is not on screen.
bool frmAppointment::entryShown() const { return !fraNew->isHidden(); }
// The caption is the mode itself: loadForEdit sets "&Update" and Clean sets "&Save". Rewording
// either caption means changing this test as well.
bool frmAppointment::updateMode() const { return cmdSave->Caption() == QLatin1String("&Update"); }

// Handles Enter where the plain field order does not fit; other keys and other widgets return
// false. Apart from the list, targets are recognised by object name, so the names given in the
// build methods must stay in step with these.
bool frmAppointment::handleKey(QObject* target, QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    const QString name = target->objectName();
    if (!enter) return false;
    if (target == Lv1) {
        openSelectedRow();
        return true;
    }
    if (name == QLatin1String("optEntryDate") || name == QLatin1String("optAppointmentDate")) {
        dtpFromDate->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (name == QLatin1String("dtpFromDate")) {
        dtpToDate->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (name == QLatin1String("dtpToDate")) {
        cmdOK->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (name == QLatin1String("dtpAppointmentTime")) {
        // The status box can be seen in modification mode only, so for a new appointment Enter
        // goes straight from the time to the save button.
        if (!chkStatus->isHidden()) chkStatus->setFocus(Qt::TabFocusReason);
        else cmdSave->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (name == QLatin1String("chkStatus")) {
        cmdSave->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

// Keeps the doctors in doctors_ as well as in the box, because showStoredDoctor and
// forgetStoredDoctor rebuild the box from that copy. If the read fails, the assignment is not
// reached and the earlier doctors remain. With ListStart::First the first doctor is chosen; the
// save passes ListStart::None after a doctor has changed elsewhere.
void frmAppointment::LoadAllDoctor(ListStart start) {
    runGuarded([this, start] {
        doctors_ = keyedRows(doctorList(CompanyDb));
        fillList(cboDoctorName, doctors_, start);
        if (start == ListStart::First && cboDoctorName->count() > 0) cboDoctorName->setCurrentIndex(0);
    }, ErrorBoxStyle{ErrorBoxStyle::Text::Standard, QMessageBox::NoIcon, applicationTitle()});
}

void frmAppointment::Lv1Load() {
    // A read that fails leaves the list of the last read.
    runGuarded([this] {
        // The filter and dates are taken from the widgets here and captured by value, so the
        // reading function below touches no widget.
        const AppointmentFilter filter = optEntryDate->isChecked() ? AppointmentFilter::EntryDate : AppointmentFilter::AppointmentDate;
        const QDate from = dtpFromDate->date(), to = dtpToDate->date();
        // Both lambdas below hold just the bare pointer into this result. The shared pointer is
        // therefore handed to setRows together with the cell function, so that the rows outlive
        // this method.
        const auto read = std::make_shared<const AppointmentList>(
            readCompany<AppointmentList>(this, [filter, from, to](Database& company) { return listAppointments(company, filter, from, to); }));
        const QDate today = QDate::currentDate();
        const AppointmentList* at = read.get();
        Lv1->rows()->setLook({});  // the colours read the rows the list held
        Lv1->setRows(at->size(), [at, today](std::size_t row, int column) { return appointmentCell((*at)[row], column, today); }, read);
        // Each row in its status's colour, the hidden id apart.
        Lv1->rows()->setLook([at](std::size_t row, int column, int role) -> QVariant {
            // Answers for the text colour alone; an empty QVariant leaves the other roles as they
            // are.
            if (role != Qt::ForegroundRole || column == 0) return {};
            return QBrush((*at)[row].status == kStatusActive ? kNavy : kDarkRed);
        });
    });
}

// Reads the appointment by its id instead of using the list row, so the band shows what is stored
// now, and also the address, purpose and status, which the list has no column for.
void frmAppointment::LvAppointmentDetails(qint64 appointmentId) {
    runGuarded([&] {
        const auto a = loadAppointment(CompanyDb, appointmentId);
        if (!a) {
            // Gone at another desk: the band keeps nothing of the row shown before.
            for (int i = 0; i < 10; ++i) lblDetails[i]->clear();
            return;
        }
        const QString values[10] = {a->patientName, a->entryDate.toString(QStringLiteral("dd-MMM-yy")), QString::number(a->number),
                                    a->address, a->city, a->mobile, a->purpose, a->doctorName, a->status,
                                    a->appointmentDate.toString(QStringLiteral("dd-MMM-yy")) + QStringLiteral("  :  ") +
                                        appointmentTimeText(a->appointmentTime)};
        for (int i = 0; i < 10; ++i) lblDetails[i]->setText(values[i]);
    }, ErrorBoxStyle{ErrorBoxStyle::Text::Standard, QMessageBox::NoIcon, applicationTitle()});
}

// The stored appointment's own doctor, no longer among the doctors (deleted, or renamed in the
// account master), is shown as an entry of its own while that appointment is open.
void frmAppointment::showStoredDoctor(const RowPick& doctor) {
    // Takes out an extra entry left by the appointment opened before, so that at most one is in
    // the box and doctorBeforeLoad_ below records a doctor from the regular list.
    forgetStoredDoctor();
    // By his id, under his name now; a stored appointment without a doctor's id by the name it stored.
    const int listed = doctor.picked() ? cboDoctorName->findData(QVariant::fromValue(doctor.id))
                                       : cboDoctorName->findText(doctor.name, Qt::MatchFixedString);
    if (listed >= 0) {
        cboDoctorName->setCurrentIndex(listed);
        return;
    }
    // Remembered by name, so that forgetStoredDoctor can go back to this choice after the box has
    // been refilled.
    doctorBeforeLoad_ = cboDoctorName->currentText();
    keptDoctor_ = true;
    // The extra doctor goes into a copy, which leaves doctors_ as the plain list. He must be the
    // last entry, because forgetStoredDoctor recognises him by that position.
    std::vector<ListRow> rows = doctors_;
    rows.push_back({doctor.name, QVariant::fromValue(doctor.id)});
    fillList(cboDoctorName, rows);
    cboDoctorName->setCurrentIndex(cboDoctorName->count() - 1);
}

// Undoes showStoredDoctor, and does nothing when no extra entry was added.
void frmAppointment::forgetStoredDoctor() {
    if (!keptDoctor_) return;
    keptDoctor_ = false;
    // Has to be asked before the refill, which replaces the entries. It is false when the user has
    // meanwhile chosen another doctor, and the earlier choice is then not brought back.
    const bool shown = cboDoctorName->currentIndex() == cboDoctorName->count() - 1;
    fillList(cboDoctorName, doctors_);
    // A name no longer in the list gives -1, which max() turns into 0, the first doctor.
    if (shown) cboDoctorName->setCurrentIndex(std::max(0, cboDoctorName->findText(doctorBeforeLoad_, Qt::MatchFixedString)));
}

// Empties the panel and puts it back into new mode. The dates, the time and a regularly listed
// doctor stay as they were; cmdNew_Click sets the dates and time itself. Whether the panel is
// shown is left to the caller.
void frmAppointment::Clean() {
    forgetStoredDoctor();
    txtAppointmentID->clear();
    // Dropped together with the id, so that the state of one stored appointment is not carried
    // into the next entry.
    held_ = {};
    txtVchNo->clear();
    txtName->clear();
    cboAddress->setEditText(QString());
    cboCity->setEditText(QString());
    txtContactNo->clear();
    cboPurpose->setEditText(QString());
    cmdSave->setCaption(QStringLiteral("&Save"));
    cmdDelete->setEnabled(false);
    chkStatus->setChecked(false);
    chkStatus->hide();
    number_.forget();
}

// The second half of finishing a save or delete: closes the panel and reads the list again, so the
// change shows if it falls within the filter.
void frmAppointment::Clean1() {
    fraNew->hide();
    Lv1Load();
    cmdNew->setFocus();
}

// Closes the panel without saving and without Clean, so fields and mode stay behind the hidden
// panel until cmdNew_Click or loadForEdit sets them anew.
void frmAppointment::hideEntry() {
    fraNew->hide();
    cmdNew->setFocus();
}

// Works as a switch: with the panel open, the button closes it and starts no new entry.
void frmAppointment::cmdNew_Click() {
    if (entryShown()) {
        hideEntry();
        return;
    }
    fraNew->show();
    // Returns the panel to new mode before the user can reach the number box; in modification mode
    // eventFilter would propose no number.
    Clean();
    const QDateTime now = QDateTime::currentDateTime();
    dtpDate->setDate(now.date());
    dtpAppointmentDate->setDate(now.date());
    dtpAppointmentTime->setTime(now.time());
    dtpDate->setFocus();
}

// Puts a proposal into the box and lets number_ remember it, so that the save can tell an
// untouched proposal from a number typed by hand.
void frmAppointment::GetVchNo() {
    runGuarded([this] {
        number_.propose(txtVchNo, proposeAppointmentNo(CompanyDb));
    });
}

bool frmAppointment::eventFilter(QObject* watched, QEvent* event) {
    // A new entry's number is proposed each time its box takes the focus, over whatever was typed.
    if (watched == txtVchNo && event->type() == QEvent::FocusIn && !updateMode()) GetVchNo();
    // The event is watched, not consumed, so the box still takes the focus as usual.
    return QWidget::eventFilter(watched, event);
}

void frmAppointment::cmdSave_Click() {
    AppointmentEntry e;
    // An id of 0 stands for a new appointment; in modification mode it is the id that loadForEdit
    // stored in the hidden box.
    e.id = updateMode() ? txtAppointmentID->text().toLongLong() : 0;
    e.held = heldForBox(e.id, held_);
    // A new appointment whose box holds its proposal, or no number at all, is numbered at the save.
    e.numberProposed = number_.takenAtSave(txtVchNo, !updateMode()) || (!updateMode() && txtVchNo->text().trimmed().isEmpty());
    e.entryDate = dtpDate->date();
    e.patientName = txtName->text();
    e.address = cboAddress->currentText();
    e.city = cboCity->currentText();
    e.mobile = txtContactNo->text();
    e.purpose = cboPurpose->currentText();
    e.doctor = shownPick(cboDoctorName);
    e.appointmentDate = dtpAppointmentDate->date();
    e.appointmentTime = dtpAppointmentTime->time();
    // A new appointment is not saved as cleared, whatever the hidden box holds.
    e.cleared = updateMode() && chkStatus->isChecked();
    qint64 id = 0;
    // When the save fails, the method ends here with the panel still open and the typed fields in
    // place, ready for another try. The number is converted inside the guarded step, so an error
    // there ends the save in the same way.
    if (!runGuarded(this, [&] {
            e.number = typedWhole(txtVchNo->text(), QStringLiteral("No."), QStringLiteral("txtVchNo"));
            try {
                id = saveAppointment(CompanyDb, e, &held_);
            } catch (const PickChangedElsewhere&) {
                // The doctor renamed or deleted at another desk: offered again under his name now;
                // one gone leaves nothing chosen.
                LoadAllDoctor(ListStart::None);
                // Passed on so that runGuarded still sees the failure and the method stops;
                // swallowing it here would lead on to the success message.
                throw;
            }
        }))
        return;
    txtAppointmentID->setText(QString::number(id));
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Appointment has been Added"));
    Clean();
    Clean1();
}

void frmAppointment::cmdDelete_Click() {
    if (!askYesNo(QStringLiteral("Confirm Delete this entry"), QStringLiteral("Are you sure you want to Delete this Fees Transaction")))
        return;
    // Pairs the id in the hidden box with the row state kept since loading, and the delete works
    // from that pair.
    const HeldRow appointment = heldForBox(txtAppointmentID->text().toLongLong(), held_);
    bool deleted = false;
    // A failed delete leaves the panel open on the same appointment. One that ran closes the panel
    // and refreshes the list, even if it found nothing to delete.
    if (!runGuarded([&] { deleted = deleteAppointment(CompanyDb, appointment); }, descriptionBoxWithoutIcon())) return;
    // One deleted at another desk meanwhile: nothing was deleted here, and nothing is said.
    if (deleted) showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Appointment Delete Sucessfully"));
    Clean();
    Clean1();
}

void frmAppointment::cmdExcel_Click() {
    // Exports the list as it stands, so the sheet has the rows of the last load, not a fresh read.
    runGuarded([this] { ExportListViewToExcel(*Lv1); });
}

void frmAppointment::openSelectedRow() {
    // With no rows or no current row there is no id to load. Double-click and Enter both come
    // through here.
    if (Lv1->count() == 0 || Lv1->currentRow() < 0) return;
    loadForEdit(Lv1->currentId());
}

// The row is read completely before any field is touched, so both early returns leave the panel as
// it was.
bool frmAppointment::loadForEdit(qint64 appointmentId) {
    std::optional<AppointmentRow> a;
    if (!runGuarded([&] { a = loadAppointment(CompanyDb, appointmentId); },
                    ErrorBoxStyle{ErrorBoxStyle::Text::Standard, QMessageBox::NoIcon, applicationTitle()}))
        return false;
    if (!a) {
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("This appointment has been deleted meanwhile"));
        return false;
    }
    txtAppointmentID->setText(QString::number(a->id));
    // Kept for the save and the delete, which hand it on with the id.
    held_ = a->held;
    dtpDate->setDate(a->entryDate);
    txtVchNo->setText(QString::number(a->number));
    txtName->setText(a->patientName);
    cboAddress->setEditText(a->address);
    cboCity->setEditText(a->city);
    txtContactNo->setText(a->mobile);
    cboPurpose->setEditText(a->purpose);
    // A missing doctor id becomes 0, and the doctor is then looked up by the stored name.
    showStoredDoctor({a->doctorId.value_or(0), a->doctorName});
    dtpAppointmentDate->setDate(a->appointmentDate);
    dtpAppointmentTime->setTime(a->appointmentTime);
    // Any status other than kStatusActive shows as cleared.
    chkStatus->setChecked(a->status != kStatusActive);
    // The box now holds the stored number, which must not be taken for a proposal at the save.
    number_.forget();
    cmdDelete->setEnabled(true);
    // Switches to modification mode before the panel appears, so a focus landing on the number box
    // does not replace the stored number with a proposal.
    cmdSave->setCaption(QStringLiteral("&Update"));
    fraNew->show();
    fraNew->raise();
    chkStatus->show();
    dtpDate->setFocus();
    return true;
}

} // namespace vantrel
