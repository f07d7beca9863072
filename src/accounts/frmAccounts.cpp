/*
 * Runs the account master window, where accounts are added, changed and deleted in CompanyDb.
 * showAccount fills the boxes and sets held_, which goes with the id in the hidden txtAccountID to
 * every update or delete. The caption of cmdAdd carries the state: "&Add" opens a new entry,
 * "&Save" stores it, and a loaded account disables that button in favour of Update and Delete. A
 * failed save or delete ends its handler before the boxes are cleared, so the typed text stays. On
 * closing, the tag in txtEntryFocus goes to refreshCaller.
 */
#include "accounts/frmAccounts.h"

#include "accounts/AccountGroups.h"
#include "accounts/AccountMaster.h"
#include "accounts/AccountScreens.h"
#include "common/CentredScreen.h"
#include "accounts/frmAccountsGroup.h"
#include "common/Dialogs.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/Screens.h"
#include "common/SharedRoutinesWidgets.h"
#include "platform/Numbers.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vantrel {

const QStringList& frmAccounts::tagTable() {
    static const QStringList t = {QStringLiteral("OPD"), QStringLiteral("PATIENTCARD"), QStringLiteral("PATIENTEWALLET"),
                                  QStringLiteral("PATIENTBANK"), QStringLiteral("PATIENTCREDIT"), QStringLiteral("Service"),
                                  QStringLiteral("Series"), QStringLiteral("PatientReg"), QStringLiteral("DischargeBank"),
                                  QStringLiteral("DischargeBank1"), QStringLiteral("DischargeBank2"), QStringLiteral("DischargeeWallet"),
                                  QStringLiteral("BANKENTRYBANK"), QStringLiteral("BANKENTRYACCOUNT"), QStringLiteral("QUICKENTRYCASH"),
                                  QStringLiteral("QUICKENTRYACCOUNT"), QStringLiteral("QUICKENTRYBROKER")};
    return t;
}

frmAccounts::frmAccounts(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmAccounts"));
    setWindowTitle(QStringLiteral("Create Account"));

    // The entry boxes are children of this frame, so enabling or disabling it switches them all at
    // once. The buttons and the hidden boxes belong to the window and are not affected.
    fraCreateAccount = new QGroupBox(this);
    fraCreateAccount->setObjectName(QStringLiteral("fraCreateAccount"));
    txtAccountName = namedBox(fraCreateAccount, QStringLiteral("txtAccountName"));
    cboAccountsGroupName = new QComboBox(fraCreateAccount);
    cboAccountsGroupName->setObjectName(QStringLiteral("cboAccountsGroupName"));
    txtOPBal = namedBox(fraCreateAccount, QStringLiteral("txtOPBal"));
    cboDC = new QComboBox(fraCreateAccount);
    cboDC->setObjectName(QStringLiteral("cboDC"));
    // "D" is added first, so it is the side a freshly opened window shows; entry() passes on the
    // text of the choice, not its index.
    cboDC->addItems({QStringLiteral("D"), QStringLiteral("C")});
    txtAddress = namedBox(fraCreateAccount, QStringLiteral("txtAddress"));
    txtCity = namedBox(fraCreateAccount, QStringLiteral("txtCity"));
    txtPhone = namedBox(fraCreateAccount, QStringLiteral("txtPhone"));
    auto* form = new QFormLayout(fraCreateAccount);
    form->addRow(QStringLiteral("Account Name"), txtAccountName);
    form->addRow(QStringLiteral("Group"), cboAccountsGroupName);
    form->addRow(QStringLiteral("Op.Bal"), txtOPBal);
    form->addRow(QStringLiteral("Dr/Cr"), cboDC);
    form->addRow(QStringLiteral("Address"), txtAddress);
    form->addRow(QStringLiteral("City"), txtCity);
    form->addRow(QStringLiteral("Mobile"), txtPhone);

    // The boxes the master keeps for itself are never shown.
    txtAccountID = namedBox(this, QStringLiteral("txtAccountID"));
    // Filled from the stored account by showAccount and showGroupId. entry() does not read it: the
    // group to save is the pick in cboAccountsGroupName.
    txtAccountsGroupID = namedBox(this, QStringLiteral("txtAccountsGroupID"));
    txtEntryFocus = namedBox(this, QStringLiteral("txtEntryFocus"));
    for (QLineEdit* b : {txtAccountID, txtAccountsGroupID, txtEntryFocus}) b->hide();

    cmdAdd = newScreenButton(QStringLiteral("&Add"), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdUpdate = newScreenButton(QStringLiteral("&Update"), this);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdDelete = newScreenButton(QStringLiteral("De&lete"), this);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdClose = newScreenButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto* buttons = new QHBoxLayout;
    for (FaceButton* b : {cmdAdd, cmdUpdate, cmdDelete, cmdClose}) buttons->addWidget(b);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(headerLabel(this, QStringLiteral("ACCOUNT ENTRY FORM")));
    outer->addWidget(fraCreateAccount);
    outer->addLayout(buttons);

    connect(cmdAdd, &FaceButton::clicked, this, &frmAccounts::cmdAdd_Click);
    connect(cmdUpdate, &FaceButton::clicked, this, &frmAccounts::cmdUpdate_Click);
    connect(cmdDelete, &FaceButton::clicked, this, &frmAccounts::cmdDelete_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);

    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) {
        // The phone box ends the Enter order, so Enter there moves to the button that would save:
        // Add or Save for a new account, Update when showAccount has disabled cmdAdd.
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && target == txtPhone) {
            (cmdAdd->isEnabled() ? cmdAdd : cmdUpdate)->setFocus();
            return true;
        }
        return false;
    });
    // These are the object names set on the boxes above, so a box renamed there must be renamed
    // here too.
    keys->setEnterOrder({QStringLiteral("txtAccountName"), QStringLiteral("cboAccountsGroupName"), QStringLiteral("txtOPBal"),
                         QStringLiteral("cboDC"), QStringLiteral("txtAddress"), QStringLiteral("txtCity"), QStringLiteral("txtPhone")});
    keys->setEscape([this] { close(); });
    // The group master has no refresh for this tag: a new group shows once this master opens again.
    masterOnF3(cboAccountsGroupName, Screens::nameOf<frmAccountsGroup>(), QStringLiteral("Account"));
    amountBox(txtOPBal);

    // The boxes stay closed until cmdAdd_Click, StartNewAccount or showAccount enables the frame.
    fraCreateAccount->setEnabled(false);
    resize(480, 360);
    centreOnShow(this);
    LoadGroups();
}

// Reads the groups anew each time. The constructor uses the default start; the save handlers pass
// ListStart::None after a refusal, when an entry is still in the boxes.
void frmAccounts::LoadGroups(ListStart start) {
    runGuarded(this, [this, start] {
        fillList(cboAccountsGroupName, keyedRows(groupChoices(CompanyDb)), start);
    });
}

// Collects the boxes as they stand, without checking them. The opening balance goes on as typed
// text, so a refusal of any value comes from addAccount or updateAccount, inside the caller's
// guard.
AccountEntry frmAccounts::entry() const {
    return AccountEntry{txtAccountName->text(), shownPick(cboAccountsGroupName), txtOPBal->text(), cboDC->currentText(),
                        txtAddress->text(), txtCity->text(), txtPhone->text()};
}

// Leaves the group, the side, txtAccountID and held_ alone. The next account therefore starts with
// the last group and side, and a caller that needs the old identity gone, such as startNewEntry,
// must clear it itself.
void frmAccounts::Clean() {
    for (QLineEdit* b : {txtAccountName, txtCity, txtAddress, txtPhone, txtOPBal}) b->clear();
    shownAsLoaded(this);
}

void frmAccounts::cmdAdd_Click() {
    // The caption decides what the click does: the first click only opens the frame and turns the
    // caption to "&Save", and the next one, finding another caption than "&Add", goes on to store
    // the entry.
    if (cmdAdd->text() == QLatin1String("&Add")) {
        cmdAdd->setCaption(QStringLiteral("&Save"));
        fraCreateAccount->setEnabled(true);
        txtAccountName->setFocus();
        return;
    }
    qint64 id = 0;
    // After a refusal the caption is still "&Save" and the boxes keep their text, so the desk can
    // correct the entry and click again.
    if (!runGuarded(this, [&] { id = addAccount(CompanyDb, entry()); })) {
        LoadGroups(ListStart::None);  // a group changed at another desk: offered again under its name now
        return;
    }
    txtAccountID->setText(QString::number(id));
    // This must come before Clean(), which empties the name box it reads.
    masterAddedRow(this, id, txtAccountName->text());
    // Reads the new row back so that held_ belongs to the id just put in txtAccountID. It has its
    // own guard: the account is already added, and a failure here does not stop the message or the
    // clearing below.
    runGuarded(this, [&] { held_ = heldRow(CompanyDb, kAccountRows, id); });
    showGroupId(id);
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("New Account has been Added"));
    Clean();
    cmdAdd->setCaption(QStringLiteral("&Add"));
}

void frmAccounts::cmdUpdate_Click() {
    // updateAccount gets the held row for the id in the hidden box and returns the one that
    // replaces it. When it throws, the assignment does not happen and held_ keeps the row as
    // loaded.
    if (!runGuarded(this, [&] { held_ = updateAccount(CompanyDb, heldForBox(txtAccountID->text().toLongLong(), held_), entry()); })) {
        LoadGroups(ListStart::None);
        return;
    }
    showGroupId(txtAccountID->text().toLongLong());
    // Goes back to the state before an account was loaded: Update and Delete off, Add on again
    // after showAccount had disabled it.
    cmdUpdate->setEnabled(false);
    cmdDelete->setEnabled(false);
    cmdAdd->setEnabled(true);
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Account has been Updated"));
    Clean();
    cmdAdd->setCaption(QStringLiteral("&Add"));
    cmdAdd->setFocus();
}

void frmAccounts::cmdDelete_Click() {
    const qint64 id = txtAccountID->text().toLongLong();
    // The delete's failures show the error box without an icon, under the program's title.
    const ErrorBoxStyle failed = errorBoxWithoutIcon();
    // No account in the boxes (or one gone meanwhile): there is nothing to delete and nothing to say.
    bool there = false;
    // An empty id box reads as 0 through toLongLong().
    if (!runGuarded(this, [&] { there = loadAccount(CompanyDb, id).has_value(); }, failed) || !there) return;
    // The check runs before the question, so the desk is not asked to confirm a delete that would
    // then be refused.
    if (!runGuarded(this, [&] { checkAccountDeletable(CompanyDb, id); }, failed)) return;
    if (!askYesNo(QString(), QStringLiteral("Account Name: ") + txtAccountName->text() +
                                 QStringLiteral("\r\nAre you sure you want to Delete this Account?")))
        return;
    bool deleted = false;
    // deleteAccount can also return false without an error; the handler then stops with no message
    // and leaves the boxes filled.
    if (!runGuarded(this, [&] { deleted = deleteAccount(CompanyDb, heldForBox(id, held_)); }, failed) || !deleted) return;
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Account Deleted."));
    cmdUpdate->setEnabled(false);
    cmdDelete->setEnabled(false);
    cmdAdd->setEnabled(true);
    cmdAdd->setCaption(QStringLiteral("&Add"));
    Clean();
    cmdAdd->setFocus();
}

// Reads the account again after a save instead of trusting the pick on screen. If the account is
// not found, the box keeps its former text.
void frmAccounts::showGroupId(qint64 accountId) {
    runGuarded(this, [&] {
        if (const std::optional<AccountRow> a = loadAccount(CompanyDb, accountId)) txtAccountsGroupID->setText(QString::number(a->groupId));
    });
}

void frmAccounts::showAccount(qint64 accountId) {
    runGuarded(this, [&] {
        if (const std::optional<AccountRow> a = loadAccount(CompanyDb, accountId)) {
            txtAccountID->setText(QString::number(a->accountId));
            // Taken from the same load as the boxes, so the held row and the values on screen
            // describe the same state of the account.
            held_ = a->held;
            txtAccountName->setText(a->name);
            txtAddress->setText(a->address);
            txtCity->setText(a->city);
            txtPhone->setText(a->phone);
            txtAccountsGroupID->setText(QString::number(a->groupId));
            // Shows the group by id and name together, so the pick entry() later reads is the
            // account's own group and not just a text.
            showPick(cboAccountsGroupName, {a->groupId, a->groupName});
            cboDC->setCurrentText(a->dc);
            txtOPBal->setText(numberText(a->opBal));
        }
    });
    fraCreateAccount->setEnabled(true);
    // With Add off, a loaded account can only be saved through Update, and Enter in the phone box
    // goes there as well.
    cmdAdd->setEnabled(false);
    cmdUpdate->setEnabled(true);
    cmdDelete->setEnabled(true);
    shownAsLoaded(this);
}

void frmAccounts::LoadAccountForEdit(qint64 accountId) { showAccount(accountId); }

void frmAccounts::LoadAccountForEditByName(const QString& name) {
    qint64 id = -1;
    runGuarded(this, [&] {
        // The one account the name names; several are refused in words.
        if (const std::optional<AccountRow> a = findAccountByName(CompanyDb, name)) id = a->accountId;
    });
    showAccount(id);
}

// The lookup comes before the window is asked for, so an unknown or ambiguous name leaves the
// master untouched. With an empty `tag`, whatever tag the master already holds stays.
void editAccountNamed(QWidget* caller, const QString& name, const QString& tag) {
    std::optional<AccountRow> a;
    runGuarded(caller, [&] { a = findAccountByName(CompanyDb, name); });
    if (!a) return;
    frmAccounts* master = masterForEdit<frmAccounts>();
    if (!master) return;
    master->LoadAccountForEdit(a->accountId);
    if (!tag.isEmpty()) master->setEntryFocus(tag);
}

// Drops the held row and the id before clearing the boxes, so nothing ties the new entry to the
// account shown earlier.
void frmAccounts::startNewEntry() {
    held_ = {};
    txtAccountID->clear();
    Clean();
    cmdUpdate->setEnabled(false);
    cmdDelete->setEnabled(false);
    StartNewAccount();
}

// Sets the caption straight to "&Save", skipping the "&Add" click: the next click on the button
// stores the account. It does not clear the boxes; startNewEntry does that first.
void frmAccounts::StartNewAccount() {
    cmdAdd->setEnabled(true);
    cmdAdd->setCaption(QStringLiteral("&Save"));
    fraCreateAccount->setEnabled(true);
    txtAccountName->setFocus();
}

void frmAccounts::setEntryFocus(const QString& tag) { txtEntryFocus->setText(tag); }

// The opener is refreshed before the base class handles the close, while the tag can still be read
// from its box.
void frmAccounts::closeEvent(QCloseEvent* e) {
    refreshCaller(this, txtEntryFocus->text(), tagTable());
    QWidget::closeEvent(e);
}

} // namespace vantrel
