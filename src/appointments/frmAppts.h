/*
 * Declares an entry window for one reminder, with its subject, account, notes, date, completed
 * mark and id, and slots to reload the account list, add, list and open the scheduler. `ListStart`
 * must be complete here because `LoadAllParty` uses one of its values as a default argument.
 */
#pragma once
// The reminder window "Set Reminder": adds reminders one after the other.

#include "common/EntryBehaviours.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;

namespace vantrel {

class FaceButton;

class frmAppts : public QWidget {
    Q_OBJECT
public:
    explicit frmAppts(QWidget* parent = nullptr);

public slots:
    void LoadAllParty(ListStart start = ListStart::First);
    void cmdAdd_Click();
    void cmdList_Click();
    void cmdScheduler_Click();

private:
    QGroupBox* fraCreateAccount;
    QLineEdit* txtSubject;
    QComboBox* cboAccountName;
    QPlainTextEdit* txtNotes;
    QDateEdit* dtpReminderDate;
    QCheckBox* chkCompleted;
    QLineEdit* txtReminderID;
    FaceButton *cmdAdd, *cmdList, *cmdScheduler, *cmdDelete, *cmdclose;
};

} // namespace vantrel
