/*
 * Takes in new reminders: the window reads the parties for its contact box, collects the fields
 * and passes them to addReminder. Its first button does two jobs, told apart by its caption:
 * "&Add" opens the fields for typing, and "&Save" stores what they hold. Two other buttons lead to
 * the reminder list and the month scheduler.
 */
#include "appointments/frmAppts.h"

#include "accounts/AccountScreens.h"
#include "appointments/Reminders.h"
#include "common/CentredScreen.h"
#include "common/Dialogs.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/Screens.h"
#include "common/SharedRoutinesWidgets.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace vantrel {

frmAppts::frmAppts(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmAppts"));
    setWindowTitle(QStringLiteral("Set Reminder"));

    fraCreateAccount = new QGroupBox(QStringLiteral("Create Account"), this);
    fraCreateAccount->setObjectName(QStringLiteral("fraCreateAccount"));
    txtSubject = namedBox(fraCreateAccount, QStringLiteral("txtSubject"));
    cboAccountName = new QComboBox(fraCreateAccount);
    cboAccountName->setObjectName(QStringLiteral("cboAccountName"));
    txtNotes = new QPlainTextEdit(fraCreateAccount);
    txtNotes->setObjectName(QStringLiteral("txtNotes"));
    dtpReminderDate = datePicker(fraCreateAccount, QStringLiteral("dtpReminderDate"));
    chkCompleted = new QCheckBox(QStringLiteral("Completed"), fraCreateAccount);
    chkCompleted->setObjectName(QStringLiteral("chkCompleted"));
    auto* form = new QFormLayout(fraCreateAccount);
    form->addRow(QStringLiteral("Subject"), txtSubject);
    form->addRow(QStringLiteral("Contact"), cboAccountName);
    form->addRow(QStringLiteral("Notes"), txtNotes);
    form->addRow(QStringLiteral("Remind me on"), dtpReminderDate);
    form->addRow(QString(), chkCompleted);
    // Disabling the group disables the fields inside it, so nothing can be typed until
    // cmdAdd_Click enables it.
    fraCreateAccount->setEnabled(false);
    // Hidden; receives the id of the reminder added last.
    txtReminderID = namedBox(this, QStringLiteral("txtReminderID"));
    txtReminderID->hide();

    cmdAdd = newScreenButton(QStringLiteral("&Add"), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdList = newScreenButton(QStringLiteral("&List"), this);
    cmdList->setObjectName(QStringLiteral("cmdList"));
    cmdScheduler = newScreenButton(QStringLiteral("S&cheduler"), this);
    cmdScheduler->setObjectName(QStringLiteral("cmdScheduler"));
    cmdDelete = newScreenButton(QStringLiteral("&Delete"), this);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdclose = newPictureButton(ButtonPicture::Close, QStringLiteral("Close"), this);
    cmdclose->setObjectName(QStringLiteral("cmdclose"));
    auto* buttons = new QHBoxLayout;
    for (FaceButton* b : {cmdAdd, cmdList, cmdScheduler, cmdDelete, cmdclose}) buttons->addWidget(b);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(headerLabel(this, QStringLiteral("SET REMINDER")));
    outer->addWidget(fraCreateAccount, 1);
    outer->addLayout(buttons);

    connect(cmdAdd, &FaceButton::clicked, this, &frmAppts::cmdAdd_Click);
    connect(cmdList, &FaceButton::clicked, this, &frmAppts::cmdList_Click);
    connect(cmdScheduler, &FaceButton::clicked, this, &frmAppts::cmdScheduler_Click);
    // "&Delete" has no action: a saved reminder is never changed or removed here.
    connect(cmdclose, &FaceButton::clicked, this, &QWidget::close);
    auto* keys = new KeyPreview(this);
    // Enter runs through the fields in this order and ends on the button that saves them.
    keys->setEnterOrder({QStringLiteral("txtSubject"), QStringLiteral("cboAccountName"), QStringLiteral("txtNotes"),
                         QStringLiteral("dtpReminderDate"), QStringLiteral("chkCompleted"), QStringLiteral("cmdAdd")});
    keys->setEscape([this] { close(); });

    resize(480, 420);
    centreOnShow(this);
    LoadAllParty();
    dtpReminderDate->setDate(QDate::currentDate());
}

// Refills the contact box from the database. A failed read throws before fillList runs, so the box
// keeps its entries.
void frmAppts::LoadAllParty(ListStart start) {
    runGuarded([this, start] {
        fillList(cboAccountName, keyedRows(reminderParties(CompanyDb)), start);
    });
}

// The first click turns the button into "&Save", opens the fields and stores nothing. Later clicks
// save, and the caption stays "&Save", so several reminders can be entered one after another.
void frmAppts::cmdAdd_Click() {
    if (cmdAdd->Caption() == QLatin1String("&Add")) {
        cmdAdd->setCaption(QStringLiteral("&Save"));
        fraCreateAccount->setEnabled(true);
        txtSubject->setFocus();
        return;
    }
    if (cmdAdd->Caption() != QLatin1String("&Save")) return;
    // The contact is passed as the entry picked in the box, id and name together, so that
    // addReminder can notice a party changed since the box was filled.
    const ReminderEntry e{txtSubject->text(), shownPick(cboAccountName), txtNotes->toPlainText(), dtpReminderDate->date(),
                          chkCompleted->isChecked()};
    qint64 id = 0;
    // On failure the subject, notes, date and tick stay as typed; the contact box alone is filled
    // again.
    if (!runGuarded([&] { id = addReminder(CompanyDb, e); })) {
        LoadAllParty(ListStart::None);  // a party changed at another desk: offered again under its name now
        return;
    }
    txtReminderID->setText(QString::number(id));
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("New Reminder has been Added"));
    // Contact and date are kept for the next reminder; the subject, the notes and the tick start
    // afresh.
    txtSubject->clear();
    txtNotes->clear();
    chkCompleted->setChecked(false);
}

// The list takes this window's place: it is shown first, then this window closes, and anything
// typed but not saved is not stored.
void frmAppts::cmdList_Click() {
    Screens::show(QStringLiteral("frmCalList"));
    close();
}

// Unlike the list, the scheduler opens while this window stays, so a half-typed reminder is kept.
void frmAppts::cmdScheduler_Click() { Screens::show(QStringLiteral("frmCalMnth")); }

} // namespace vantrel
