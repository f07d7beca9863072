/*
 * Maintains the medicines with their usual doses, and lists them under four search boxes. Opening
 * a listed medicine fills the form and remembers its row state, which goes back with an update or
 * a deletion; the caption of the save button tells a new medicine from a loaded one. Leaving the
 * night dose box rebuilds the dosage remarks from the four doses. When the screen was opened from
 * the consultation, closing it puts the last saved medicine into the medicine box there.
 */
#include "clinic/frmItems.h"

#include "accounts/AccountScreens.h"
#include "clinic/frmNameMasters.h"
#include "clinic/Medicines.h"
#include "common/Dialogs.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/MasterRefresh.h"
#include "common/Screens.h"
#include "common/SharedRoutines.h"
#include "platform/Numbers.h"
#include "common/SharedRoutinesWidgets.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"

#include <QComboBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantrel {

// The PATIENTENTRY handed to the base class is the same text closeEvent compares with
// entryFocus(), so the two spellings have to stay equal.
frmItems::frmItems(QWidget* parent)
    : ClinicMasterScreen(QStringLiteral("frmItems"), QStringLiteral("MEDICINE MASTER"), {QStringLiteral("PATIENTENTRY")}, parent) {
    txtItemID = hiddenBox(QStringLiteral("txtItemID"));
    txtItemName = box(QStringLiteral("txtItemName"));
    limitLength(txtItemName, 50);
    txtSaltName = box(QStringLiteral("txtSaltName"));
    cboMedicineType = new QComboBox(this);
    cboMedicineType->setObjectName(QStringLiteral("cboMedicineType"));
    cboMedicineType->setEditable(true);
    cboMedicineType->addItems({QStringLiteral("Tablet"), QStringLiteral("Capsule"), QStringLiteral("Powder"), QStringLiteral("Injection"),
                               QStringLiteral("Syrup")});
    // Adding items to an empty combo box makes the first one current, so without this the form
    // would open with Tablet already chosen.
    cboMedicineType->setCurrentIndex(-1);
    // What is typed stays as typed and becomes no item of the list.
    cboMedicineType->setInsertPolicy(QComboBox::NoInsert);
    // An editable combo box completes from its items by default. With no completer, a typed "Cap"
    // stays "Cap" instead of growing into "Capsule".
    cboMedicineType->setCompleter(nullptr);
    cboItemCompanyName = new QComboBox(this);
    cboItemCompanyName->setObjectName(QStringLiteral("cboItemCompanyName"));
    txtMorning = box(QStringLiteral("txtMorning"));
    txtAfternoon = box(QStringLiteral("txtAfternoon"));
    txtEvening = box(QStringLiteral("txtEvening"));
    // Holds the night dose in spite of its name: it is labelled N, saved as the entry's night
    // value and filled from the medicine's night field.
    txtNoon = box(QStringLiteral("txtNoon"));
    for (QLineEdit* b : {txtMorning, txtAfternoon, txtEvening, txtNoon}) {
        // Ten characters at most for each dose. Selecting everything on focus lets the next key
        // replace the old dose instead of adding to it.
        limitLength(b, 10);
        selectAllOnFocus(b);
    }
    cboDosageRemarks = new QComboBox(this);
    cboDosageRemarks->setObjectName(QStringLiteral("cboDosageRemarks"));
    // Editable and given no items of its own: the text comes from GetDosageRemarks, from a loaded
    // medicine or from the keyboard.
    cboDosageRemarks->setEditable(true);
    cboDosageRemarks->setInsertPolicy(QComboBox::NoInsert);
    cboDosageRemarks->setCompleter(nullptr);
    txtDuration = box(QStringLiteral("txtDuration"));
    txtDisease = box(QStringLiteral("txtDisease"));
    txtSearch = box(QStringLiteral("txtSearch"));
    txtSearch1 = box(QStringLiteral("txtSearch1"));
    txtSearch2 = box(QStringLiteral("txtSearch2"));
    txtSearch3 = box(QStringLiteral("txtSearch3"));
    txtCount = box(QStringLiteral("txtCount"));
    txtCount->setReadOnly(true);
    // The id has width 0 and is there for the code. Lv1Load fills the cells in this same order and
    // centres columns 5 and 6, dosage and duration, so a moved column must be changed in both
    // places.
    LV1 = reportList(QStringLiteral("LV1"),
                     {QStringLiteral("ID"), QStringLiteral("Medicine Name"), QStringLiteral("Type"), QStringLiteral("Salt Name"), QStringLiteral("Company"),
                      QStringLiteral("Dosage"), QStringLiteral("Duration"), QStringLiteral("Remarks")},
                     {0, 4000, 2000, 1500, 1500, 1500, 1000, 2500});
    cmdSave = button(QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    cmdDelete = button(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));
    cmdClose = button(QStringLiteral("cmdClose"), QStringLiteral("&Close"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Medicine Name"), txtItemName);
    form->addRow(QStringLiteral("Salt Name"), txtSaltName);
    form->addRow(QStringLiteral("Medicine Type"), cboMedicineType);
    form->addRow(QStringLiteral("Medicine Company"), cboItemCompanyName);
    auto* doses = new QHBoxLayout;
    for (const auto& [caption, b] : {std::pair{"M", txtMorning}, std::pair{"A", txtAfternoon}, std::pair{"E", txtEvening}, std::pair{"N", txtNoon}}) {
        doses->addWidget(new QLabel(QLatin1String(caption), this));
        doses->addWidget(b);
    }
    form->addRow(QStringLiteral("Dosage E.g 1-0-1 "), doses);
    form->addRow(QStringLiteral("Dosage Remarks"), cboDosageRemarks);
    form->addRow(QStringLiteral("Duration Days"), txtDuration);
    form->addRow(QStringLiteral("Remarks"), txtDisease);
    auto* buttons = new QHBoxLayout;
    for (FaceButton* b : {cmdSave, cmdDelete, cmdClose}) buttons->addWidget(b);
    // The search boxes under their captions, then the count.
    auto* search = new QGridLayout;
    int column = 0;
    for (const auto& [caption, b] : {std::pair{"Medicine Name", txtSearch}, std::pair{"Salt Name", txtSearch1},
                                     std::pair{"Company", txtSearch2}, std::pair{"Disease", txtSearch3}, std::pair{"Count", txtCount}}) {
        search->addWidget(new QLabel(QLatin1String(caption), this), 0, column);
        // The increment sits in the second call, so a caption in row 0 and its box in row 1 share
        // one column.
        search->addWidget(b, 1, column++);
        // The form above also has fields captioned Medicine Name and Salt Name. The prefix lets a
        // screen reader tell the search boxes from them; the count searches nothing and gets no
        // such name.
        if (b != txtCount) b->setAccessibleName(QStringLiteral("Search ") + QLatin1String(caption));
    }
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(headerLabel(this, QStringLiteral("MEDICINE MASTER")));
    outer->addLayout(form);
    outer->addLayout(buttons);
    outer->addWidget(new QLabel(QStringLiteral("List of All Medicine Master"), this));
    outer->addLayout(search);
    outer->addWidget(LV1, 1);

    connect(cmdSave, &FaceButton::clicked, this, &frmItems::cmdSave_Click);
    connect(cmdDelete, &FaceButton::clicked, this, &frmItems::cmdDelete_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    connect(LV1, &QTreeWidget::itemDoubleClicked, this, &frmItems::LV1_DblClick);
    for (QLineEdit* b : {txtSearch, txtSearch1, txtSearch2, txtSearch3}) connect(b, &QLineEdit::textChanged, this, &frmItems::Lv1Load);
    // Every departure from the night dose rebuilds the remarks, edited or not.
    txtNoon->installEventFilter(this);
    // Enter on the list opens the current medicine, and F3 in the company box opens the company
    // master for a new company. Other keys return false and keep their usual handling.
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) {
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (enter && target == LV1) {
            LV1_DblClick();
            return true;
        }
        if (e->key() == Qt::Key_F3 && target == cboItemCompanyName) {
            // masterForNew may give back no screen, hence the test. "Items" is also the name this
            // screen listens under further down, so both must change together.
            if (auto* companies = masterForNew<frmItemCompany>()) companies->setEntryFocus(QStringLiteral("Items"));
            return true;
        }
        return false;
    });
    // Covers the entry fields and ends at Save. The search boxes, Delete and Close are left out,
    // so Enter does not lead to them.
    keys->setEnterOrder({QStringLiteral("txtItemName"), QStringLiteral("txtSaltName"), QStringLiteral("cboMedicineType"),
                         QStringLiteral("cboItemCompanyName"), QStringLiteral("txtMorning"), QStringLiteral("txtAfternoon"),
                         QStringLiteral("txtEvening"), QStringLiteral("txtNoon"), QStringLiteral("cboDosageRemarks"),
                         QStringLiteral("txtDuration"), QStringLiteral("txtDisease"), QStringLiteral("cmdSave")});
    keys->setEscape([this] { close(); });
    // A refresh raised under this name refills the company list, so a company added meanwhile can
    // be picked without reopening the screen.
    MasterRefresh::listen(QStringLiteral("Items"), this, [this] { LoadAllItemCompany(); }, cboItemCompanyName);
    for (QComboBox* list : {cboMedicineType, cboItemCompanyName}) dropListOnFocus(list);
    // Nothing is loaded yet, so there is nothing to delete. LoadItemForEdit enables the button and
    // Clean disables it again.
    cmdDelete->setEnabled(false);
    resize(900, 600);
    LoadAllItemCompany();
    Lv1Load();
}

void frmItems::closeEvent(QCloseEvent* e) {
    ClinicMasterScreen::closeEvent(e);
    // Opened from the consultation, the medicine saved here is the one its medicine box shows next.
    if (entryFocus() != QLatin1String("PATIENTENTRY") || lastSaved_.isEmpty()) return;
    // The consultation and its box are looked up by object name at this moment. If the window is
    // not open or has no such box, the close simply goes on. After several saves, the latest
    // medicine is the one shown.
    if (QWidget* consultation = Screens::find(QStringLiteral("frmPatientEntry")))
        if (auto* box = consultation->findChild<QComboBox*>(QStringLiteral("cboItemName"))) box->setCurrentText(lastSaved_);
}

// The order of the tests matters: the event is read as a QFocusEvent only once its type is known
// to be FocusOut.
bool frmItems::eventFilter(QObject* watched, QEvent* event) {
    // A context menu taking the focus is no departure.
    if (watched == txtNoon && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        GetDosageRemarks();
    // The event goes on to the base class in every case. Rebuilding the remarks is an extra step
    // and does not consume the focus change.
    return ClinicMasterScreen::eventFilter(watched, event);
}

void frmItems::LoadAllItemCompany(ListStart start) {
    runGuarded(this, [this, start] {
        fillList(cboItemCompanyName, keyedRows(itemCompanyList(CompanyDb)), start);
    });
}

void frmItems::Lv1Load() {
    std::vector<MedicineRow> rows;
    // The query runs before the clear, so after a failure both the old rows and the old count stay
    // and still agree.
    if (!runGuarded(this, [&] { rows = medicineList(CompanyDb, txtSearch->text(), txtSearch1->text(), txtSearch2->text(), txtSearch3->text()); })) return;
    LV1->clear();
    for (const MedicineRow& m : rows) {
        // Joins the four doses in the order morning, afternoon, evening, night: 1, 2, 1 and 2 read
        // as 1-2-1-2.
        const QString dosage = QStringList{numberText(m.morning), numberText(m.afternoon), numberText(m.evening), numberText(m.night)}
                                   .join(QLatin1Char('-'));
        auto* item = new QTreeWidgetItem({QString::number(m.id), m.name, m.medicineType, m.saltName, m.companyName, dosage,
                                          numberText(m.days), m.remarks});
        item->setTextAlignment(5, Qt::AlignCenter);
        item->setTextAlignment(6, Qt::AlignCenter);
        LV1->addTopLevelItem(item);
    }
    // Counts the medicines that match the search boxes, not all those in the database.
    txtCount->setText(QString::number(rows.size()));
}

// Empties the form for a new medicine but leaves the company pick, txtItemID and held_ as they
// are. That works because the &Save caption makes the next save ignore the old id and state, and
// the disabled Delete button cannot use them. The search boxes are untouched, so the list keeps
// its filter.
void frmItems::Clean() {
    for (QLineEdit* b : {txtItemName, txtSaltName, txtMorning, txtAfternoon, txtEvening, txtNoon, txtDuration, txtDisease}) b->clear();
    cboMedicineType->setCurrentIndex(-1);
    // What is typed stays as typed and becomes no item of the list.
    cboMedicineType->setInsertPolicy(QComboBox::NoInsert);
    cboMedicineType->setCompleter(nullptr);
    // Typed text need not belong to a list item, so the edit text is emptied separately from the
    // index.
    cboMedicineType->setEditText(QString());
    cboDosageRemarks->setEditText(QString());
    cmdSave->setCaption(QStringLiteral("&Save"));
    cmdDelete->setEnabled(false);
    txtItemName->setFocus();
    // Comes after the boxes are emptied, so it sees the form in its final state. LoadItemForEdit
    // ends in the same way.
    shownAsLoaded(this);
}

// Goes further than Clean: the loaded medicine's id and row state are dropped as well, so nothing
// of it remains behind the empty form.
void frmItems::startNewEntry() {
    held_ = {};
    txtItemID->clear();
    Clean();
}

void frmItems::GetDosageRemarks() {
    // Doses that do not read exactly propose nothing: the save names the box.
    if (const auto text = dosageRemarks(txtMorning->text(), txtAfternoon->text(), txtEvening->text(), txtNoon->text()))
        cboDosageRemarks->setEditText(*text);
}

void frmItems::cmdSave_Click() {
    // Doses and days are passed as the text typed, not as numbers, so saveMedicine is the one to
    // judge them and the screen converts nothing.
    MedicineEntry e;
    e.name = txtItemName->text();
    e.saltName = txtSaltName->text();
    e.medicineType = cboMedicineType->currentText();
    e.company = shownPick(cboItemCompanyName);
    e.morning = txtMorning->text();
    e.afternoon = txtAfternoon->text();
    e.evening = txtEvening->text();
    e.night = txtNoon->text();
    e.dosageRemarks = cboDosageRemarks->currentText();
    e.days = txtDuration->text();
    e.remarks = txtDisease->text();
    // Read once at the start, because Clean puts the caption back to &Save at the end. The value
    // serves twice, for the held row and for announcing an added medicine.
    const bool newMode = isNewCaption(cmdSave->text());
    qint64 id = 0;
    // A new medicine goes in with an empty HeldRow, an update with the id in the box and the state
    // kept at loading. On failure the function returns before Clean, so the entry stays on screen
    // to be corrected.
    if (!runGuarded(this, [&] { id = saveMedicine(CompanyDb, newMode ? HeldRow() : heldForBox(txtItemID->text().toLongLong(), held_), e); }, errorBoxWithoutIcon())) {
        LoadAllItemCompany(ListStart::None);  // a company changed at another desk: offered again under its name now
        return;
    }
    txtItemID->setText(QString::number(id));
    // Done for additions only, and after the save, since it needs the id the save returned. An
    // update skips it.
    if (newMode) masterAddedRow(this, id, e.name);
    // Kept for closeEvent. The name has to be remembered here because Clean empties txtItemName a
    // few lines on.
    lastSaved_ = e.name;
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Medicine Master has been Added"));
    Lv1Load();
    Clean();
}

void frmItems::cmdDelete_Click() {
    const qint64 id = txtItemID->text().toLongLong();
    // Checked before the question, so the user is not asked to confirm a deletion that would then
    // be refused.
    if (!runGuarded(this, [&] { checkMedicineDeletable(CompanyDb, id); })) return;
    // The question names the medicine from the form, and the deletion uses the id loaded with it.
    // The row currently selected in the list plays no part.
    if (!askYesNo(QString(), QStringLiteral("Item Name: ") + txtItemName->text() + QStringLiteral("\r\nCompany: ") +
                                 cboItemCompanyName->currentText() + QStringLiteral("\r\nAre you sure you want to Delete this Item?")))
        return;
    // Passes the state read when the medicine was loaded along with its id. A failure returns
    // here, leaving the form filled and the list as it was.
    if (!runGuarded(this, [&] { deleteMedicine(CompanyDb, heldForBox(id, held_)); }, errorBoxWithoutIcon())) return;
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Item Deleted."));
    Clean();
    Lv1Load();
}

void frmItems::LV1_DblClick() {
    // Also called for Enter on the list, where there may be no current row. Nothing is loaded in
    // that case.
    if (LV1->topLevelItemCount() > 0 && LV1->currentItem()) LoadItemForEdit(selectedKey(LV1));
}

void frmItems::LoadItemForEdit(qint64 id) {
    runGuarded(this, [&] {
        // Read before the medicine itself. If another desk saves between the two reads, held_ is
        // the older of the two, never newer than the values put in the boxes.
        held_ = heldMasterRow(CompanyDb, medicineShape(), id);
        const std::optional<MedicineRow> m = loadMedicine(CompanyDb, id);
        if (!m) return;
        txtItemID->setText(QString::number(m->id));
        txtItemName->setText(m->name);
        showPick(cboItemCompanyName, {m->companyId, m->companyName});
        cboMedicineType->setEditText(m->medicineType);
        txtMorning->setText(numberText(m->morning));
        txtAfternoon->setText(numberText(m->afternoon));
        txtEvening->setText(numberText(m->evening));
        txtNoon->setText(numberText(m->night));
        // Filling the dose boxes from code raises no focus-out event, so the saved remarks are not
        // replaced here. They are rebuilt only when the user later leaves the night box with doses
        // that can be read.
        cboDosageRemarks->setEditText(m->dosageRemarks);
        txtDisease->setText(m->remarks);
        txtSaltName->setText(m->saltName);
        txtDuration->setText(numberText(m->days));
    });
    cmdSave->setCaption(QStringLiteral("&Update"));
    cmdDelete->setEnabled(true);
    txtItemName->setFocus();
    shownAsLoaded(this);
}

} // namespace vantrel
