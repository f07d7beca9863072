#pragma once
// The account master: creates, changes and deletes accounts.

#include "common/EntryBehaviours.h"
#include "accounts/AccountMaster.h"

#include <QStringList>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLineEdit;

namespace vantrel {

class FaceButton;

class frmAccounts : public QWidget, public NewEntryMaster {
    Q_OBJECT
public:
    explicit frmAccounts(QWidget* parent = nullptr);

    // The opener's tag; closing refreshes the opener's list when the tag is in the table.
    static const QStringList& tagTable();
    void setEntryFocus(const QString& tag);

public slots:
    void LoadAccountForEdit(qint64 accountId);
    void startNewEntry() override;  // a document's "add new"
    void LoadAccountForEditByName(const QString& name);
    void StartNewAccount();  // the address book's New: straight into new-account mode
    void LoadGroups(ListStart start = ListStart::First);
    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdDelete_Click();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    HeldRow held_;  // the account in txtAccountID as it was loaded or last saved here
    void showAccount(qint64 accountId);
    // The hidden group box after a save: the identifier of the group the account was saved in.
    void showGroupId(qint64 accountId);
    void Clean();
    struct AccountEntry entry() const;

    QLineEdit* txtAccountName;
    QComboBox* cboAccountsGroupName;
    QLineEdit* txtOPBal;
    QComboBox* cboDC;
    QLineEdit* txtAddress;
    QLineEdit* txtCity;
    QLineEdit* txtPhone;
    QLineEdit* txtAccountID;
    QLineEdit* txtAccountsGroupID;
    QLineEdit* txtEntryFocus;
    QGroupBox* fraCreateAccount;
    FaceButton* cmdAdd;
    FaceButton* cmdUpdate;
    FaceButton* cmdDelete;
    FaceButton* cmdClose;
};

// F1 on an account box of another screen, or the edit button beside it: the master opens with the
// one account the name names (namedAccount). A name no account has opens nothing; one that names
// several is refused in words on `caller`, as is a failed lookup. A `tag` given is written into the
// master once the account is in it, replacing an earlier opener's.
void editAccountNamed(QWidget* caller, const QString& name, const QString& tag = {});

} // namespace vantrel
