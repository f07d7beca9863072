/*
 * Keeps a charge and a share amount for a doctor under a series, with the saved rates listed below
 * the inputs. Opening a row by double-click or Enter loads it into the boxes and turns the Save
 * caption to Update, and that caption decides whether the next save adds or changes a rate. An
 * update hands back the row state remembered when the rate was loaded; a deletion hands back the
 * state remembered when the list was read. After either one succeeds, the form returns to new
 * entry and the list is read again.
 */
#include "clinic/frmDoctorRateSetting.h"

#include "accounts/AccountScreens.h"
#include "books/MasterChecks.h"
#include "clinic/Doctors.h"
#include "clinic/Series.h"
#include "common/Dialogs.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/SharedRoutines.h"
#include "platform/Numbers.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantrel {

namespace {

// A frame with its caption on its border, filled with its back colour.
QGroupBox* framePanel(QWidget* parent, const QString& name, const QString& caption, const QColor& back) {
    auto* f = new QGroupBox(caption, parent);
    f->setObjectName(name);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, back);
    f->setPalette(p);
    // A child widget does not paint its Window colour unless this is set. Without it the parent's
    // background would show through and the palette change above would have no effect.
    f->setAutoFillBackground(true);
    return f;
}

} // namespace

frmDoctorRateSetting::frmDoctorRateSetting(QWidget* parent)
    : ClinicMasterScreen(QStringLiteral("frmDoctorRateSetting"), QStringLiteral("DOCTOR RATE SETTING"), {}, parent) {
    cboSaleTypeName = new QComboBox(this);
    cboSaleTypeName->setObjectName(QStringLiteral("cboSaleTypeName"));
    cboAccountName = new QComboBox(this);
    cboAccountName->setObjectName(QStringLiteral("cboAccountName"));
    // Both pick-lists turn white as they take the focus (they drop open below); the boxes rest pale.
    for (QComboBox* list : {cboSaleTypeName, cboAccountName}) fieldColours(list);
    txtCost = box(QStringLiteral("txtCost"));
    txtShareAmt = box(QStringLiteral("txtShareAmt"));
    for (QLineEdit* amount : {txtCost, txtShareAmt}) fieldColours(amount, kFieldRestingColour);
    // Holds the id of the rate being edited, out of the user's sight. cmdSave_Click reads it only
    // when updating.
    txtVoucherID = hiddenBox(QStringLiteral("txtVoucherID"));
    cmdSave = button(QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    cmdClose = button(QStringLiteral("cmdClose"), QStringLiteral("X"));
    // The Id column, given width 0, must stay at index 5: double-click, Enter and deletion read
    // the key from there, and Lv1Load stores the row's stamp on the same cell.
    LV1 = reportList(QStringLiteral("LV1"),
                     {QStringLiteral("S.N"), QStringLiteral("Series Name"), QStringLiteral("Doctor Name"), QStringLiteral("Cost"),
                      QStringLiteral("Share Amt"), QStringLiteral("Id")},
                     {1000, 4500, 4500, 2000, 2000, 0});

    // The header band: the title in white on blue, the close button at its right.
    auto* band = framePanel(this, QStringLiteral("FraBillSundryInformation"), QStringLiteral("Setting Info"), QColor(33, 121, 158));
    QLabel* title = headerLabel(band, QStringLiteral("DOCTOR WISE RATE SETTING"));
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette white = title->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    title->setPalette(white);
    auto* header = new QHBoxLayout(band);
    header->addWidget(title, 1);
    header->addWidget(cmdClose);
    // The inputs and the list stand in the pale panel below it.
    auto* panel = framePanel(this, QStringLiteral("fraDefaultSetting"), QStringLiteral("Default Settings"), QColor(237, 243, 243));
    auto* inputs = new QGridLayout;
    // Caption i goes over column i, so this order has to match the inputs placed in row 1 below.
    // Save stands in column 4 without a caption.
    const QStringList captions = {QStringLiteral("Series Name"), QStringLiteral("Doctor Name"), QStringLiteral("Charges"), QStringLiteral("Share Amt")};
    for (int i = 0; i < captions.size(); ++i) inputs->addWidget(new QLabel(captions[i], panel), 0, i);
    inputs->addWidget(cboSaleTypeName, 1, 0);
    inputs->addWidget(cboAccountName, 1, 1);
    inputs->addWidget(txtCost, 1, 2);
    inputs->addWidget(txtShareAmt, 1, 3);
    inputs->addWidget(cmdSave, 1, 4);
    inputs->setColumnStretch(0, 5);
    inputs->setColumnStretch(1, 5);
    auto* inside = new QVBoxLayout(panel);
    inside->addLayout(inputs);
    inside->addWidget(LV1, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(band);
    outer->addWidget(panel, 1);

    connect(cmdSave, &FaceButton::clicked, this, &frmDoctorRateSetting::cmdSave_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    connect(LV1, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (LV1->currentItem()) LvEditEntry(LV1->currentItem()->text(5).toLongLong());
    });
    // Acts only on keys aimed at the list while it has a current row: Enter opens the rate and
    // Delete removes it after a question. Returning true marks the key as dealt with; false leaves
    // it to its usual handling, so Delete still erases text in the amount boxes.
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) {
        if (target != LV1 || !LV1->currentItem()) return false;
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            LvEditEntry(LV1->currentItem()->text(5).toLongLong());
            return true;
        }
        if (e->key() == Qt::Key_Delete) {
            deleteSelected();
            return true;
        }
        return false;
    });
    // The steps are found by object name, so renaming one of these widgets means changing its
    // entry here too.
    keys->setEnterOrder({QStringLiteral("cboSaleTypeName"), QStringLiteral("cboAccountName"), QStringLiteral("txtCost"),
                         QStringLiteral("txtShareAmt"), QStringLiteral("cmdSave")});
    keys->setEscape([this] { close(); });
    for (QComboBox* list : {cboSaleTypeName, cboAccountName}) dropListOnFocus(list);
    resize(1000, 620);
    move(0, 0);
    LoadAllDoctor();
    LoadAllSeries();
    Lv1Load();
}

// The pick-lists show a failed read in the plain error box, under the program's title.
void frmDoctorRateSetting::LoadAllDoctor(ListStart start) {
    runGuarded(
        this,
        [this, start] { fillList(cboAccountName, keyedRows(doctorList(CompanyDb)), start); },
        errorBoxWithoutIcon());
}

void frmDoctorRateSetting::LoadAllSeries(ListStart start) {
    // Asks for the series of the Opd use alone, so a series kept for another use is not offered
    // for a doctor's rate.
    runGuarded(
        this,
        [this, start] { fillList(cboSaleTypeName, keyedRows(seriesList(CompanyDb, SeriesUse::Opd)), start); },
        errorBoxWithoutIcon());
}

void frmDoctorRateSetting::Lv1Load() {
    std::vector<DoctorRateRow> rows;
    // A failed read returns before the clear and leaves the rows already listed.
    if (!runGuarded(this, [&] { rows = doctorRates(CompanyDb); })) return;
    LV1->clear();
    for (const DoctorRateRow& r : rows) {
        auto* item = new QTreeWidgetItem({QStringLiteral("1"), r.seriesName, r.doctorName, numberText(r.fee), numberText(r.share),
                                          QString::number(r.id)});
        item->setTextAlignment(3, Qt::AlignCenter);
        item->setTextAlignment(4, Qt::AlignCenter);
        // The stamp travels with the row, beside its id, so deleteSelected can rebuild the HeldRow
        // exactly as this read found it, without another query.
        item->setData(5, Qt::UserRole, r.held.stamp);
        LV1->addTopLevelItem(item);
    }
}

// Puts the form back to new entry. Restoring the &Save caption is the step that matters:
// txtVoucherID and held_ keep their old values, but cmdSave_Click ignores both in new mode. The
// two picks stay as well, so a further rate for the same doctor or series needs only the other
// choice and the amounts.
void frmDoctorRateSetting::CleanBox() {
    txtCost->clear();
    cboSaleTypeName->setFocus();
    cmdSave->setCaption(QStringLiteral("&Save"));
    txtShareAmt->clear();
    Lv1Load();
}

void frmDoctorRateSetting::cmdSave_Click() {
    // The caption is the only record of the mode, so changing how it is worded affects whether a
    // save adds or updates. It is read before CleanBox resets it.
    const bool newMode = isNewCaption(cmdSave->text());
    qint64 id = 0;
    if (!runGuarded(this, [&] {
            try {
                // A new rate goes in with an empty HeldRow. An update combines the id in the
                // hidden box with the state LvEditEntry kept, and the amounts go over as typed
                // text.
                id = saveDoctorRate(CompanyDb, newMode ? HeldRow() : heldForBox(txtVoucherID->text().toLongLong(), held_),
                                    shownPick(cboAccountName), shownPick(cboSaleTypeName), txtCost->text(), txtShareAmt->text());
            } catch (const PickChangedElsewhere&) {
                // The lists read again offer the row under its name now; one gone leaves nothing chosen.
                LoadAllDoctor(ListStart::None);
                LoadAllSeries(ListStart::None);
                // Thrown on after the lists are refreshed, so runGuarded still treats the save as
                // failed. The function then returns before CleanBox, and the typed amounts stay in
                // their boxes.
                throw;
            }
        }))
        return;
    txtVoucherID->setText(QString::number(id));
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Doctor Rate Setting Saved"));
    CleanBox();
}

void frmDoctorRateSetting::deleteSelected() {
    if (!LV1->currentItem()) return;
    // The row as the list read it.
    const HeldRow row(LV1->currentItem()->text(5).toLongLong(), LV1->currentItem()->data(5, Qt::UserRole));
    // The id and stamp were copied out before this question, so the answer applies to the row that
    // was selected when it was asked.
    if (!askYesNo(QString(), QStringLiteral("Are you sure to delete the selected entry"))) return;
    if (!runGuarded(this, [&] { deleteDoctorRate(CompanyDb, row); })) return;
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Setting Delete"));
    CleanBox();
}

void frmDoctorRateSetting::LvEditEntry(qint64 id) {
    runGuarded(this, [&] {
        // The rate is read again by id instead of being copied from the list's columns, which lack
        // the doctor and series keys the pick-lists need.
        const std::optional<DoctorRateRow> r = loadDoctorRate(CompanyDb, id);
        if (!r) return;
        // By key: a doctor or series renamed since still opens as itself.
        showPick(cboAccountName, {r->doctorId, r->doctorName});
        showPick(cboSaleTypeName, {r->seriesId, r->seriesName});
        txtCost->setText(numberText(r->fee));
        txtVoucherID->setText(QString::number(r->id));
        // Taken from the same read that fills the boxes, so a later update is checked in with the
        // state the user was shown.
        held_ = r->held;
        txtShareAmt->setText(numberText(r->share));
    });
    cmdSave->setCaption(QStringLiteral("&Update"));
}

} // namespace vantrel
