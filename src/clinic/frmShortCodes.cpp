/*
 * Keeps short codes, each a code with its description, and lists them according to the search box.
 * Typing there rereads the list, while a double-click loads a row for update or delete. The
 * caption of cmdSave separates adding from updating, and CleanBox resets the entry and the list
 * after a save or delete.
 */
#include "clinic/frmShortCodes.h"

#include "accounts/AccountScreens.h"
#include "clinic/ShortCodes.h"
#include "common/CentredScreen.h"
#include "common/Dialogs.h"
#include "common/Globals.h"
#include "common/SharedRoutines.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantrel {

frmShortCodes::frmShortCodes(QWidget* parent) : ClinicMasterScreen(QStringLiteral("frmShortCodes"), QStringLiteral("Series"), {}, parent) {
    txtSearch = box(QStringLiteral("txtSearch"));
    txtCode = box(QStringLiteral("txtCode"));
    txtDescriptions = box(QStringLiteral("txtDescriptions"));
    txtPackID = hiddenBox(QStringLiteral("txtPackID"));
    Lvw1 = reportList(QStringLiteral("Lvw1"), {QStringLiteral("ID"), QStringLiteral("Code"), QStringLiteral("Description")}, {0, 2000, 4000});
    cmdSave = button(QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    cmdDelete = button(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Search"), txtSearch);
    form->addRow(QStringLiteral("Code Name : "), txtCode);
    form->addRow(QStringLiteral("Descriptions"), txtDescriptions);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdDelete);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(headerLabel(this, QStringLiteral("CREATE NEW SHORTS CODES")));
    outer->addLayout(form);
    outer->addLayout(buttons);
    outer->addWidget(Lvw1, 1);

    // Each change of the search text reads the list again from the database; the signal's own
    // argument is dropped and Lvwload takes the text from the box.
    connect(txtSearch, &QLineEdit::textChanged, this, &frmShortCodes::Lvwload);
    connect(cmdSave, &FaceButton::clicked, this, &frmShortCodes::cmdSave_Click);
    connect(cmdDelete, &FaceButton::clicked, this, &frmShortCodes::cmdDelete_Click);
    connect(Lvw1, &QTreeWidget::itemDoubleClicked, this, &frmShortCodes::Lvw1_DblClick);
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) {
        // Enter moves on from the code box only if the code passes the check; the caption says
        // whether it counts as new.
        if (target == txtCode && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter))
            return !runGuarded(this, [this] {
                checkMasterName(CompanyDb, shortCodeShape(), txtCode->text(), isNewCaption(cmdSave->text()));
            });
        return false;
    });
    // The search box is left out, so the order covers only the entry and its save button.
    keys->setEnterOrder({QStringLiteral("txtCode"), QStringLiteral("txtDescriptions"), QStringLiteral("cmdSave")});
    keys->setEscape([this] { close(); });
    cmdDelete->setEnabled(false);
    resize(520, 460);
    centreOnShow(this);
    Lvwload();
}

// Reads first and clears second, so a failed search leaves the earlier rows in place.
void frmShortCodes::Lvwload() {
    std::vector<ShortCodeRow> rows;
    if (!runGuarded(this, [&] { rows = shortCodeList(CompanyDb, txtSearch->text()); }, errorBoxWithoutIcon())) return;
    Lvw1->clear();
    // The tree owns the items added to it, and clear() deletes them.
    for (const ShortCodeRow& r : rows) Lvw1->addTopLevelItem(new QTreeWidgetItem({QString::number(r.id), r.code, r.text}));
}

// The search text is kept, so the list read here is still the filtered one. held_ is not reset;
// the "&Save" caption makes the next save pass an empty HeldRow instead.
void frmShortCodes::CleanBox() {
    txtPackID->clear();
    txtCode->clear();
    txtDescriptions->clear();
    cmdDelete->setEnabled(false);
    cmdSave->setCaption(QStringLiteral("&Save"));
    Lvwload();
    txtCode->setFocus();
}

void frmShortCodes::cmdSave_Click() {
    // An empty code is stopped before the database is asked, and the focus returns to the box to
    // be filled.
    if (txtCode->text().isEmpty()) {
        showMessageBox(QMessageBox::Information, applicationTitle(), QStringLiteral("Enter Code"));
        txtCode->setFocus();
        return;
    }
    if (txtDescriptions->text().isEmpty()) return;
    const bool newMode = isNewCaption(cmdSave->text());
    if (!runGuarded(this, [&] {
            saveShortCode(CompanyDb, newMode ? HeldRow() : heldForBox(txtPackID->text().toLongLong(), held_), txtCode->text(),
                          txtDescriptions->text());
        }, errorBoxWithoutIcon()))
        return;
    showMessageBox(QMessageBox::Information, applicationTitle(), QStringLiteral("New Code has been Added"));
    CleanBox();
}

// The question comes before the database work, so a refusal can come only from the delete itself,
// and the boxes then stay filled. A No turns Delete off until a row is opened again.
void frmShortCodes::cmdDelete_Click() {
    if (!askYesNo(QStringLiteral("Series"), QStringLiteral("Are you sure to Delete this Series"), QMessageBox::Information)) {
        cmdDelete->setEnabled(false);
        return;
    }
    if (!runGuarded(this, [&] { deleteShortCode(CompanyDb, heldForBox(txtPackID->text().toLongLong(), held_)); }, deleteErrorBox())) return;
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Short Codes Delete"));
    CleanBox();
}

void frmShortCodes::Lvw1_DblClick() {
    if (Lvw1->currentItem()) LoadShortCodeForEdit(selectedKey(Lvw1));
}

// The held state and the row are read under one guard. The caption changes after it, and that is
// what makes the next save a rewrite using held_ and txtPackID.
void frmShortCodes::LoadShortCodeForEdit(qint64 id) {
    runGuarded(this, [&] {
        held_ = heldMasterRow(CompanyDb, shortCodeShape(), id);
        const std::optional<ShortCodeRow> r = loadShortCode(CompanyDb, id);
        if (!r) return;
        txtPackID->setText(QString::number(r->id));
        txtCode->setText(r->code);
        txtDescriptions->setText(r->text);
    });
    cmdSave->setCaption(QStringLiteral("&Update"));
    cmdDelete->setEnabled(true);
    txtCode->setFocus();
}

} // namespace vantrel
