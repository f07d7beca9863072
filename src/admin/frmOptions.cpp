/*
 * Shows the front-desk options of the company and writes them back on request. The widgets hold
 * the edited values, and nothing reaches CompanyDb until Apply is clicked; Escape closes the form
 * without saving. The constructor builds the form and then calls GetOptions, which copies the
 * stored record into the widgets, while cmdApply_Click gathers a new record from them. Both
 * database calls run inside runGuarded.
 */
#include "admin/frmOptions.h"

#include "common/Dialogs.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/Screens.h"
#include "common/SharedRoutinesWidgets.h"
#include "company/FrontDeskOptions.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vantrel {

namespace {

// The parent owns the box, and the object name lets it be found with findChild.
QCheckBox* namedCheck(QWidget* parent, const QString& name, const QString& caption) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
}

// The box stays non-editable, so what cmdApply_Click reads back from it is one of items.
QComboBox* fixedList(QWidget* parent, const QString& name, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    fillList(c, items);
    return c;
}

} // namespace

frmOptions::frmOptions(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("OPTIONS"));
    txtPrefix = namedBox(this, QStringLiteral("txtPrefix"));
    cboAskForPrinting = fixedList(this, QStringLiteral("cboAskForPrinting"),
                                  {QStringLiteral("Dont Print"), QStringLiteral("Ask then Print"), QStringLiteral("Ask then Preview")});
    // The choices are the formats themselves, one to six zeros, and the chosen text is what gets
    // saved.
    cboBillNoFormat = fixedList(this, QStringLiteral("cboBillNoFormat"),
                                {QStringLiteral("0"), QStringLiteral("00"), QStringLiteral("000"), QStringLiteral("0000"),
                                 QStringLiteral("00000"), QStringLiteral("000000")});
    chkLockOPDNo = namedCheck(this, QStringLiteral("chkLockOPDNo"), QStringLiteral("Lock OPD No."));
    chkLan = namedCheck(this, QStringLiteral("chkLan"), QStringLiteral("Optimize Lan"));
    chkDisableMenuBar = namedCheck(this, QStringLiteral("chkDisableMenuBar"), QStringLiteral("Disable Side Menu Bar"));
    chkMobile = namedCheck(this, QStringLiteral("chkMobile"), QStringLiteral("Mobile no. Compulsory"));
    cmdApply = newScreenButton(QStringLiteral("&Apply"), this);
    cmdApply->setObjectName(QStringLiteral("cmdApply"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Patient ID Prefix In OPD Entry"), txtPrefix);
    form->addRow(QStringLiteral("Ask For Receipt Printing after Patient Entry"), cboAskForPrinting);
    form->addRow(QStringLiteral("Bill No. Formats"), cboBillNoFormat);
    // A check box carries its own caption, so it takes the full row without a label.
    for (QCheckBox* c : {chkLockOPDNo, chkLan, chkDisableMenuBar, chkMobile}) form->addRow(c);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdApply);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(namedLabel(this, QStringLiteral("Label4"), QStringLiteral("OPTIONS")));
    outer->addLayout(form, 1);
    outer->addLayout(buttons);

    connect(cmdApply, &FaceButton::clicked, this, &frmOptions::cmdApply_Click);
    (new KeyPreview(this))->setEscape([this] { Screens::close(this); });
    resize(460, 330);
    move(0, 0);
    // Comes last, since it writes into widgets that must exist by then.
    GetOptions();
}

// The whole record is read before a widget is touched, so a failed read leaves the form as it was.
// A stored text that is not among the entries of a list leaves the choice of that list unchanged.
void frmOptions::GetOptions() {
    runGuarded([this] {
        const FrontDeskOptions o = readFrontDeskOptions(CompanyDb);
        if (o.disableSideMenuBar) chkDisableMenuBar->setChecked(true);
        cboBillNoFormat->setCurrentText(o.billNoFormat);
        chkLockOPDNo->setChecked(o.lockOpdNo);
        chkLan->setChecked(o.optimizeLan);
        txtPrefix->setText(o.patientIdPrefix);
        cboAskForPrinting->setCurrentText(o.askForBillPrinting);
    });
}

// Collects the widgets into a new record and saves it in one call; the form stays open afterwards.
void frmOptions::cmdApply_Click() {
    FrontDeskOptions o;
    o.patientIdPrefix = txtPrefix->text();
    o.askForBillPrinting = cboAskForPrinting->currentText();
    o.billNoFormat = cboBillNoFormat->currentText();
    o.lockOpdNo = chkLockOPDNo->isChecked();
    o.optimizeLan = chkLan->isChecked();
    o.disableSideMenuBar = chkDisableMenuBar->isChecked();
    // A company without its Options row has nothing to update, and is told nothing.
    bool updated = false;
    // The && runs left to right, so updated is read after the save has set it. It starts as false,
    // and the message needs both a completed call and an updated row.
    if (runGuarded([&] { updated = saveFrontDeskOptions(CompanyDb, o); }) && updated)
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Options Updated"));
}

} // namespace vantrel
