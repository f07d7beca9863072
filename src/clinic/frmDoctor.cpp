/*
 * Runs the entry screen for one doctor, in either new or modify mode. The mode is held in the
 * caption of cmdSave: LoadDoctorForEdit sets it to Update, Clean sets it back to Save, and
 * isNewCaption reads it when saving or checking the name. The hidden id box and held_ belong
 * together and tell an update or delete which row was loaded. A successful save or delete ends in
 * Clean, ready for the next new doctor.
 */
#include "clinic/frmDoctor.h"

#include "accounts/AccountScreens.h"
#include "clinic/Doctors.h"
#include "common/CentredScreen.h"
#include "common/Dialogs.h"
#include "common/Globals.h"
#include "common/SharedRoutines.h"
#include "platform/Numbers.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vantrel {

frmDoctor::frmDoctor(QWidget* parent)
    : ClinicMasterScreen(QStringLiteral("frmDoctor"), QStringLiteral("Doctor Entry"), {QStringLiteral("OPD"), QStringLiteral("PatientReg")},
                         parent) {
    // Holds the key of the doctor on screen as text; blank converts to 0.
    txtAccountID = hiddenBox(QStringLiteral("txtAccountID"));
    txtDoctorName = box(QStringLiteral("txtDoctorName"));
    txtDegree = box(QStringLiteral("txtDegree"));
    txtAddress = box(QStringLiteral("txtAddress"));
    txtAddress2 = box(QStringLiteral("txtAddress2"));
    txtCity = box(QStringLiteral("txtCity"));
    txtEmail = box(QStringLiteral("txtEmail"));
    txtContactNo = box(QStringLiteral("txtContactNo"));
    txtCommissionRate = box(QStringLiteral("txtCommissionRate"));
    cmdSave = button(QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    cmdDelete = button(QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));
    cmdClose = button(QStringLiteral("cmdClose"), QStringLiteral("&Close"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Doctor Name"), txtDoctorName);
    form->addRow(QStringLiteral("Degree"), txtDegree);
    form->addRow(QStringLiteral("Address 1"), txtAddress);
    form->addRow(QStringLiteral("Address 2"), txtAddress2);
    form->addRow(QStringLiteral("City"), txtCity);
    form->addRow(QStringLiteral("Email ID "), txtEmail);
    form->addRow(QStringLiteral("Contact No."), txtContactNo);
    form->addRow(QStringLiteral("Comm. %"), txtCommissionRate);
    auto* buttons = new QHBoxLayout;
    for (FaceButton* b : {cmdSave, cmdDelete, cmdClose}) buttons->addWidget(b);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(headerLabel(this, QStringLiteral("DOCTOR ENTRY")));
    outer->addLayout(form);
    outer->addLayout(buttons);

    connect(cmdSave, &FaceButton::clicked, this, &frmDoctor::cmdSave_Click);
    connect(cmdDelete, &FaceButton::clicked, this, &frmDoctor::cmdDelete_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
    // The result of runGuarded is turned round: a failed name check returns true, which stops the
    // key and keeps the focus in the name box, while a free name returns false and lets the Enter
    // order move on.
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) {
        // Enter in the name box moves on only when the name is free.
        if (target == txtDoctorName && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter))
            return !runGuarded(this, [this] {
                // The mode is passed along because a doctor being modified already has a row under
                // its own name.
                checkMasterName(CompanyDb, doctorShape(), txtDoctorName->text(), isNewCaption(cmdSave->text()));
            });
        return false;
    });
    keys->setEnterOrder({QStringLiteral("txtDoctorName"), QStringLiteral("txtDegree"), QStringLiteral("txtAddress"),
                         QStringLiteral("txtAddress2"), QStringLiteral("txtCity"), QStringLiteral("txtEmail"),
                         QStringLiteral("txtContactNo"), QStringLiteral("txtCommissionRate"), QStringLiteral("cmdSave")});
    keys->setEscape([this] { close(); });
    // There is nothing to delete until LoadDoctorForEdit has run.
    cmdDelete->setEnabled(false);
    resize(520, 400);
    centreOnShow(this);
}

// The id box and held_ are left as they are. That does no harm while the caption is Save, because
// saving then passes an empty HeldRow, and Delete is disabled.
void frmDoctor::Clean() {
    for (QLineEdit* b : {txtDoctorName, txtDegree, txtAddress, txtAddress2, txtCity, txtEmail, txtContactNo, txtCommissionRate}) b->clear();
    cmdSave->setCaption(QStringLiteral("&Save"));
    cmdDelete->setEnabled(false);
    txtDoctorName->setFocus();
    shownAsLoaded(this);
}

void frmDoctor::cmdSave_Click() {
    const DoctorEntry e{txtDoctorName->text(), txtDegree->text(), txtAddress->text(), txtAddress2->text(),
                        txtCity->text(), txtEmail->text(), txtContactNo->text(), txtCommissionRate->text()};
    qint64 id = 0;
    // Taken once at the start, since Clean resets the caption and the steps after the save still
    // depend on the mode.
    const bool newMode = isNewCaption(cmdSave->text());
    // A new doctor is saved with an empty HeldRow, an existing one with the row held since
    // loading, matched to the id box. On failure the method stops here, so the typed values stay
    // on screen to be corrected.
    if (!runGuarded(this, [&] { id = saveDoctor(CompanyDb, newMode ? HeldRow() : heldForBox(txtAccountID->text().toLongLong(), held_), e); }, errorBoxWithoutIcon())) return;
    txtAccountID->setText(QString::number(id));
    // Only an added doctor is announced, with its new key, so that a document which asked for a
    // new entry can use it.
    if (newMode) masterAddedRow(this, id, e.name);
    showMessageBox(QMessageBox::Information, applicationTitle(),
                   newMode ? QStringLiteral("Doctor has been Added") : QStringLiteral("Doctor has been Updated"));
    Clean();
}

// The held row and the id are dropped before Clean, which does not touch them, so nothing of the
// last doctor remains.
void frmDoctor::startNewEntry() {
    held_ = {};
    txtAccountID->clear();
    Clean();
}

void frmDoctor::cmdDelete_Click() {
    const qint64 id = txtAccountID->text().toLongLong();
    // Checked before the question is asked, so a doctor that cannot be deleted is refused without
    // a pointless confirmation.
    if (!runGuarded(this, [&] { checkDoctorDeletable(CompanyDb, id); })) return;
    if (!askYesNo(QString(), QStringLiteral("Are You Sure To Delete Account"), QMessageBox::Information)) {
        // Answering No also disables Delete; loading a doctor again enables it.
        cmdDelete->setEnabled(false);
        return;
    }
    // Passes the row as it was loaded and not just the key, as the update does.
    if (!runGuarded(this, [&] { deleteDoctor(CompanyDb, heldForBox(id, held_)); }, deleteErrorBox())) return;
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Doctor Delete"));
    Clean();
}

void frmDoctor::LoadDoctorForEdit(qint64 accountId) {
    runGuarded(this, [&] {
        // Taken in the same step as the values shown, so held_ describes the row the user sees
        // when it is later saved or deleted.
        held_ = heldMasterRow(CompanyDb, doctorShape(), accountId);
        if (const std::optional<DoctorRow> d = loadDoctor(CompanyDb, accountId)) {
            txtAccountID->setText(QString::number(d->id));
            txtDoctorName->setText(d->name);
            txtDegree->setText(d->degree);
            txtAddress->setText(d->address);
            txtAddress2->setText(d->address2);
            txtCity->setText(d->city);
            txtEmail->setText(d->email);
            txtContactNo->setText(d->contactNo);
            txtCommissionRate->setText(numberText(d->commission));
        }
    });
    cmdDelete->setEnabled(true);
    // This caption is what switches to modify mode: from here isNewCaption is false, and the next
    // save updates the held row instead of adding one.
    cmdSave->setCaption(QStringLiteral("&Update"));
    txtDoctorName->setFocus();
    shownAsLoaded(this);
}

} // namespace vantrel
