/*
 * Builds the window where standard narrations are listed, added, changed and deleted, and handles
 * its clicks. loader fills the grid from CompanyDb; a double click copies a row into the boxes and
 * into held_ and turns cmdSave into an update. cmdSave_Click decides between adding and changing
 * by that button's caption alone. Changing and deleting hand held_ back together with the id, and
 * both reload the grid. On closing, the tag left by setEntryFocus goes to refreshCaller.
 */
#include "accounts/frmStdNarration.h"

#include "accounts/AccountScreens.h"
#include "common/CentredScreen.h"
#include "accounts/StdNarrations.h"
#include "common/Dialogs.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/Screens.h"
#include "common/SharedRoutinesWidgets.h"
#include "ui/EditGrid.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vantrel {

// Built on the first call and kept for the life of the program, so the reference handed out stays
// valid.
const QStringList& frmStdNarration::tagTable() {
    static const QStringList t = {QStringLiteral("BANKENTRY")};
    return t;
}

frmStdNarration::frmStdNarration(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmStdNarration"));
    setWindowTitle(QStringLiteral("Standard Narration"));

    txtStdNarrationName = new QLineEdit(this);
    txtStdNarrationName->setObjectName(QStringLiteral("txtStdNarrationName"));
    cboEntry = pickOnlyList(this, "cboEntry", narrationKinds());
    txtStdNarrationID = new QLineEdit(this);
    txtStdNarrationID->setObjectName(QStringLiteral("txtStdNarrationID"));
    txtEntryFocus = new QLineEdit(this);
    txtEntryFocus->setObjectName(QStringLiteral("txtEntryFocus"));
    // Both boxes hold state without being shown: this one the id of the loaded row, the next the
    // tag that closeEvent reads.
    txtStdNarrationID->hide();
    txtEntryFocus->hide();
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Narration"), txtStdNarrationName);
    form->addRow(QStringLiteral("Entry"), cboEntry);

    auto* frame = new QGroupBox(QStringLiteral("List Of Delivery Modes"), this);
    LV1 = new EditGrid(frame);
    LV1->setObjectName(QStringLiteral("LV1"));
    // A width of 0 keeps the id out of sight while LV1_DblClick can still read it from column 0.
    LV1->AddColumn(QStringLiteral("ID"), 0);
    LV1->AddColumn(QStringLiteral("Narration"), 3800);
    LV1->AddColumn(QStringLiteral("Entry"), 2500);
    LV1->setMinRowHeight(200);
    LV1->setRedraw(true);
    LV1->setThemeStyle(7);
    LV1->setMinimumHeight(240);
    // The total is 6300; the id column adds nothing to it.
    fitGridColumns(LV1, 3800 + 2500);
    // Two search boxes stand beside the list; they filter nothing.
    auto* searches = new QHBoxLayout;
    for (const auto& [name, column] : {std::pair{"txtSearch", "Narration"}, std::pair{"txtSearch1", "Entry"}}) {
        QLineEdit* box = namedBox(frame, QLatin1String(name));
        box->setAccessibleName(QStringLiteral("Search ") + QLatin1String(column));
        searches->addWidget(box);
    }
    auto* fl = new QVBoxLayout(frame);
    fl->addWidget(new QLabel(QStringLiteral("Double Click on any item salt to Update or delete"), frame));
    fl->addLayout(searches);
    fl->addWidget(LV1, 1);

    cmdSave = newScreenButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdDelete = newScreenButton(QStringLiteral("De&lete"), this);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    // No close button: Escape closes the window.
    auto* buttons = new QHBoxLayout;
    for (FaceButton* b : {cmdSave, cmdDelete}) buttons->addWidget(b);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(headerLabel(this, QStringLiteral("STANDARD NARRATION")));
    outer->addLayout(form);
    outer->addLayout(buttons);
    outer->addWidget(frame, 1);

    connect(LV1, &EditGrid::DblClick, this, &frmStdNarration::LV1_DblClick);
    connect(cmdSave, &FaceButton::clicked, this, &frmStdNarration::cmdSave_Click);
    connect(cmdDelete, &FaceButton::clicked, this, &frmStdNarration::cmdDelete_Click);
    auto* keys = new KeyPreview(this);
    // These strings repeat the object names given above, so a renamed widget has to be renamed
    // here as well.
    keys->setEnterOrder({QStringLiteral("txtStdNarrationName"), QStringLiteral("cboEntry"), QStringLiteral("cmdSave")});
    keys->setEscape([this] { close(); });

    resize(560, 480);
    centreOnShow(this);
    cboEntry->setCurrentIndex(0);
    loader();
}

void frmStdNarration::setEntryFocus(const QString& tag) { txtEntryFocus->setText(tag); }

void frmStdNarration::presetEntry(const QString& entry) { pickText(cboEntry, entry); }

// Puts the window back to adding: the held row, the id and the name go, and there is nothing to
// delete. cboEntry keeps its kind, so one set through presetEntry survives. shownAsLoaded follows
// the last change to the boxes, as in the other handlers that call it.
void frmStdNarration::startNewEntry() {
    held_ = {};
    txtStdNarrationID->clear();
    txtStdNarrationName->clear();
    cmdSave->setCaption(QStringLiteral("&Save"));
    cmdDelete->setEnabled(false);
    txtStdNarrationName->setFocus();
    shownAsLoaded(this);
}

void frmStdNarration::loader() {
    runGuarded(this, [this] {
        // Redrawing is held off so that the grid is not repainted for each row that goes in.
        LV1->setRedraw(false);
        LV1->Clear();
        for (const NarrationRow& r : listNarrations(CompanyDb)) {
            // The id fills column 0, and the index returned says which row the next two cells
            // belong to.
            const int row = LV1->AddItem(QString::number(r.id));
            LV1->setCellText(row, 1, r.text);
            LV1->setCellText(row, 2, r.entry);
        }
        LV1->setRedraw(true);
        LV1->Refresh();
        LV1->ColForceFit();
    });
}

void frmStdNarration::LV1_DblClick() {
    if (LV1->Rows() == 0 || LV1->Row() < 0) return;
    const qint64 id = LV1->CellText(LV1->Row(), 0).toLongLong();
    held_ = heldRow(CompanyDb, {QStringLiteral("StdNarration"), QStringLiteral("StdNarrationID"), QStringLiteral("record")}, id);
    // The values come from a fresh read and not from the grid cells, so a row changed since loader
    // ran shows its present text.
    for (const NarrationRow& r : listNarrations(CompanyDb)) {
        if (r.id != id) continue;
        txtStdNarrationID->setText(QString::number(r.id));
        txtStdNarrationName->setText(r.text);
        presetEntry(r.entry);
        cmdDelete->setEnabled(true);
        cmdSave->setCaption(QStringLiteral("&Update"));
    }
    shownAsLoaded(this);
}

void frmStdNarration::cmdSave_Click() {
    // Taken before the caption goes back to &Save below, because the masterAddedRow step still
    // depends on it. The ampersand is part of the comparison, so this literal and the one set in
    // LV1_DblClick must stay alike.
    const bool update = cmdSave->text() == QLatin1String("&Update");
    qint64 id = 0;
    // An update sends the id with the row as it was loaded, an addition sends an empty HeldRow.
    // When the save fails, the return leaves the boxes and the caption as they are, ready for
    // another try.
    if (!runGuarded(this, [&] {
            id = saveNarration(CompanyDb, update ? heldForBox(txtStdNarrationID->text().toLongLong(), held_) : HeldRow(), txtStdNarrationName->text(),
                               cboEntry->currentText(), &held_);
        }))
        return;
    txtStdNarrationID->setText(QString::number(id));
    // Reads the name from its box, so it has to come before the clear below. An update adds no row
    // and is not announced.
    if (!update) masterAddedRow(this, id, txtStdNarrationName->text());
    cmdSave->setCaption(QStringLiteral("&Save"));
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Std. Narration has been Added"));
    loader();
    txtStdNarrationName->clear();
    txtStdNarrationName->setFocus();
    shownAsLoaded(this);
}

void frmStdNarration::cmdDelete_Click() {
    if (txtStdNarrationID->text().isEmpty()) return;
    if (!askYesNo(QString(), QStringLiteral("Are You Sure To Delete Std Narration"))) {
        txtStdNarrationName->setFocus();
        return;
    }
    // Two outcomes are kept apart: runGuarded returns false when the call failed, while deleted
    // stays false when it ran but removed nothing.
    bool deleted = false;
    if (!runGuarded(this, [&] { deleted = deleteNarration(CompanyDb, heldForBox(txtStdNarrationID->text().toLongLong(), held_)); })) return;
    if (!deleted) return;  // gone already: nothing was deleted here
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Std Narration Delete"));
    cmdSave->setCaption(QStringLiteral("&Save"));
    txtStdNarrationName->clear();
    txtStdNarrationName->setFocus();
    cmdDelete->setEnabled(false);
    loader();
    shownAsLoaded(this);
}

// The caller is refreshed while this window still exists; the base class then handles the event as
// usual.
void frmStdNarration::closeEvent(QCloseEvent* e) {
    const QString tag = txtEntryFocus->text();
    refreshCaller(this, tag, tagTable());
    QWidget::closeEvent(e);
}

} // namespace vantrel
