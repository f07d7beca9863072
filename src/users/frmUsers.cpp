/*
 * Maintains user accounts with a searchable list on one side and entry boxes on the other. A
 * double click in the list loads a user into the boxes, and the Add button then starts, saves or
 * updates depending on mode_. The user in hand is kept as a pair, the number in the hidden
 * txtUserID and the row in held_, which updates and deletes hand back to the account routines.
 * Those routines answer with a UserChange; only Done clears the boxes, returns to View and reloads
 * the list. Database calls run inside runGuarded, and the login's position decides which buttons
 * are offered.
 */
#include "users/frmUsers.h"

#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/Session.h"
#include "common/SharedRoutines.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "users/Positions.h"
#include "users/Rights.h"
#include "users/UserAccounts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantrel {

// Builds the widgets first, then wires them, and only at the end loads data and applies rights,
// since those last steps work on the combo box, list and buttons made above.
frmUsers::frmUsers(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmUsers"));
    setWindowTitle(QStringLiteral("User's Information"));

    auto* header = new QLabel(QStringLiteral("User's Information"), this);
    QFont hf = header->font();
    hf.setBold(true);
    hf.setPointSize(hf.pointSize() + 3);
    header->setFont(hf);
    header->setAlignment(Qt::AlignCenter);

    fraUser = new QGroupBox(this);
    fraUser->setObjectName(QStringLiteral("fraUser"));
    txtUserName = new QLineEdit(fraUser);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    cboPosition = new QComboBox(fraUser);  // pick-only
    cboPosition->setObjectName(QStringLiteral("cboPosition"));
    txtPassword = new QLineEdit(fraUser);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtUserCode = new QLineEdit(fraUser);
    txtUserCode->setObjectName(QStringLiteral("txtUserCode"));
    lblShow = new QLabel(QStringLiteral("Show Password"), fraUser);
    lblShow->setObjectName(QStringLiteral("lblShow"));
    lblShow->setCursor(Qt::PointingHandCursor);
    QPalette lp = lblShow->palette();
    lp.setColor(QPalette::WindowText, QColor(0, 0, 192));
    lblShow->setPalette(lp);
    auto* form = new QFormLayout(fraUser);
    form->addRow(QStringLiteral("User Name:"), txtUserName);
    form->addRow(QStringLiteral("Position:"), cboPosition);
    form->addRow(QStringLiteral("Password:"), txtPassword);
    form->addRow(QString(), lblShow);
    form->addRow(QStringLiteral("User Code : "), txtUserCode);

    // The number of the user in hand is never shown.
    txtUserID = new QLineEdit(this);
    txtUserID->setObjectName(QStringLiteral("txtUserID"));
    txtUserID->hide();

    auto* listTitle = new QLabel(QStringLiteral("User's List"), this);
    listTitle->setFont(hf);
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setAccessibleName(QStringLiteral("Search User Name"));
    LV1 = new QTreeWidget(this);
    LV1->setObjectName(QStringLiteral("LV1"));
    LV1->setRootIsDecorated(false);
    LV1->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("S.N"), QStringLiteral("User Name"), QStringLiteral("Position")});
    // The hidden first column carries the user's number, which LV1_DblClick reads back as the key.
    // The visible S.N is only a running count and identifies nobody.
    LV1->setColumnHidden(0, true);
    LV1->setColumnWidth(1, 40);
    LV1->setColumnWidth(2, 140);
    LV1->setMinimumWidth(330);
    LV1->setAlternatingRowColors(true);
    QPalette stripes = LV1->palette();
    stripes.setColor(QPalette::Base, QColor(255, 255, 255));
    stripes.setColor(QPalette::AlternateBase, QColor(237, 243, 243));
    LV1->setPalette(stripes);
    lblCount = new QLabel(this);
    lblCount->setObjectName(QStringLiteral("lblCount"));

    cmdAdd = newScreenButton(QStringLiteral("&New"), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdDelete = newScreenButton(QStringLiteral("De&lete"), this);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdClose = newScreenButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    auto* left = new QVBoxLayout;
    left->addWidget(fraUser);
    auto* buttons = new QHBoxLayout;
    for (FaceButton* b : {cmdAdd, cmdDelete, cmdClose}) buttons->addWidget(b);
    left->addLayout(buttons);
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(listTitle);
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("User Name : "), this));
    search->addWidget(txtSearch, 1);
    right->addLayout(search);
    right->addWidget(LV1, 1);
    right->addWidget(lblCount);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(header);
    outer->addLayout(body, 1);

    // A label has no clicked signal, so its mouse events are caught through the filter. The
    // password box is watched for focus, to mask it again.
    for (QWidget* w : {static_cast<QWidget*>(txtPassword), static_cast<QWidget*>(lblShow)}) w->installEventFilter(this);
    // Enter from the user code reaches Add only while Add is there.
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) {
        // isHidden tells whether the button itself was hidden, as LV1_DblClick does for logins
        // other than the super user. In that case Enter is not taken here and the focus is not
        // sent to a button that cannot be seen.
        if (target != txtUserCode || (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) || cmdAdd->isHidden())
            return false;
        cmdAdd->setFocus();
        return true;
    });
    keys->setEnterOrder({QStringLiteral("txtUserName"), QStringLiteral("cboPosition"), QStringLiteral("txtPassword"),
                         QStringLiteral("txtUserCode")},
                        Qt::OtherFocusReason);
    keys->setEscape([this] { close(); });
    // The list is queried again on each change of the search text. Lv1Load takes no argument and
    // reads the box itself, so the same slot also serves the reloads after a save or delete.
    connect(txtSearch, &QLineEdit::textChanged, this, &frmUsers::Lv1Load);
    connect(LV1, &QTreeWidget::itemDoubleClicked, this, &frmUsers::LV1_DblClick);
    connect(cmdAdd, &FaceButton::clicked, this, &frmUsers::cmdAdd_Click);
    connect(cmdDelete, &FaceButton::clicked, this, &frmUsers::cmdDelete_Click);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);

    // The entry boxes stay disabled until New is pressed or a user is loaded, so nothing can be
    // typed while the button still means "start a new user".
    fraUser->setEnabled(false);
    move(0, 0);
    LoadAllPosition();
    Lv1Load();
    runGuarded([&] {
        // The null entry stands in the third button's place, as this screen has only Add and
        // Delete to pass.
        GetUserPositionAdd(CompanyDb, RightArea::User, Session.LoginUserPosition, {cmdAdd, cmdDelete, nullptr});
    });
    lblShow->setVisible(Session.LoginUserPosition == SuperUserPosition);
}

// When the query fails the list is still filled, from the empty positions, so the combo box then
// offers nothing to pick.
void frmUsers::LoadAllPosition() {
    QStringList positions;
    runGuarded([&] { positions = allPositionNames(CompanyDb); });
    fillList(cboPosition, positions);
}

// Clears before querying, so a failed query leaves no rows of the previous search behind. The
// count is taken from the widget afterwards and so matches what is really shown. S.N restarts at 1
// on each load: a search that finds three users numbers them 1, 2 and 3, whatever their stored
// numbers are.
void frmUsers::Lv1Load() {
    LV1->clear();
    runGuarded([&] {
        int sn = 0;
        for (const UserListItem& u : listUsers(CompanyDb, txtSearch->text()))
            LV1->addTopLevelItem(new QTreeWidgetItem({QString::number(u.userId), QString::number(++sn), u.userName, u.position}));
    });
    lblCount->setText(QStringLiteral("#Count : ") + QString::number(LV1->topLevelItemCount()));
}

// Empties only the three text boxes. The position, txtUserID and held_ keep their values, so after
// a save Delete still refers to the user just saved.
void frmUsers::clearBoxes() {
    txtUserName->clear();
    txtPassword->clear();
    txtUserCode->clear();
}

// Loads the current row's user by number. The record is read afresh rather than taken from the
// list, and when it can no longer be loaded the boxes keep what they had.
void frmUsers::LV1_DblClick() {
    QTreeWidgetItem* item = LV1->currentItem();
    if (!item) return;
    runGuarded([&] {
        UserRecord u;
        if (!loadUser(CompanyDb, item->text(0).toLongLong(), u)) return;
        txtUserID->setText(QString::number(u.userId));
        // Must change together with txtUserID: cmdAdd_Click and cmdDelete_Click pass both to
        // heldForBox to get the row they act on.
        held_ = u.held;
        txtUserName->setText(u.userName);
        // A position no longer offered (or "SUPER USER", which has no rows) is shown as it is.
        selectOrAdd(cboPosition, u.position);
        // Only hashes are stored: the box stays empty, and an empty box keeps the password.
        txtPassword->clear();
        // The box may still be in plain view from an earlier use of Show Password; without this
        // the next password would be typed readably.
        txtPassword->setEchoMode(QLineEdit::Password);
        txtUserCode->setText(u.userCode);
        fraUser->setEnabled(true);
        txtUserName->setFocus();
        // Only a super user enters Modify, so only there does the button become Update. For others
        // both buttons are hidden and mode_ stays as it was.
        if (Session.LoginUserPosition == SuperUserPosition) {
            setMode(Mode::Modify);
            lblShow->show();
            cmdDelete->setEnabled(true);
        } else {
            lblShow->hide();
            cmdAdd->hide();
            cmdDelete->hide();
        }
        // Comes after the branch above because it works on the same two buttons that the branch
        // has just set.
        GetUserPositionModify(CompanyDb, RightArea::User, Session.LoginUserPosition, {cmdAdd, cmdDelete, nullptr});
    });
}

void frmUsers::setMode(Mode mode) {
    mode_ = mode;
    static const QString captions[] = {QStringLiteral("&New"), QStringLiteral("&Save"), QStringLiteral("&Update")};
    // The captions are indexed by the enum's value: Modify is 2 and gives "&Update". A new mode
    // needs its caption at the same position, or this reads the wrong one or runs past the array.
    cmdAdd->setCaption(captions[static_cast<int>(mode)]);
}

// One button, two steps. In View a click only opens the boxes and moves to Add, without touching
// the database; the next click saves. In Modify the first click already writes, as the user was
// loaded beforehand.
void frmUsers::cmdAdd_Click() {
    if (mode_ == Mode::View) {
        fraUser->setEnabled(true);
        txtUserName->setFocus();
        setMode(Mode::Add);
        return;
    }
    UserRecord u;
    // An empty box gives 0 here, which is the case when no user has been loaded or saved since the
    // screen opened.
    u.userId = txtUserID->text().toLongLong();
    u.userName = txtUserName->text();
    u.position = cboPosition->currentText();
    u.userCode = txtUserCode->text();
    u.held = heldForBox(u.userId, held_);
    UserChange result;
    const bool ran = runGuarded([&] {
        result = mode_ == Mode::Modify ? updateUser(CompanyDb, loggedInUser(), u, txtPassword->text(), &u.held)
                                                    : addUser(CompanyDb, loggedInUser(), u, txtPassword->text());
    });
    // result has no value if the guarded call failed, so the switch may be reached only after this
    // check.
    if (!ran) return;
    // Refusals return with the boxes and mode unchanged, so the entry can be corrected and sent
    // again without retyping.
    switch (result) {
    case UserChange::Done: break;
    case UserChange::LastSuperUser:
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Last SUPER USER cannot be Changed"));
        return;
    case UserChange::NotFound: return;  // removed meanwhile
    default:
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("You are not Allowed"));
        return;
    }
    // Number and held row are copied back from u after the call, so the user just written becomes
    // the one in hand.
    txtUserID->setText(QString::number(u.userId));
    held_ = u.held;
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("New User has been Added"));
    clearBoxes();
    setMode(Mode::View);
    cmdAdd->setFocus();
    Lv1Load();
}

void frmUsers::cmdDelete_Click() {
    if (!askYesNo(QString(), QStringLiteral("Are You Sure To Delete User"), QMessageBox::Question)) return;
    UserChange result;
    const bool ran = runGuarded([&] {
        result = deleteUser(CompanyDb, loggedInUser(), heldForBox(txtUserID->text().toLongLong(), held_));
    });
    if (!ran) return;
    switch (result) {
    case UserChange::Done: break;
    case UserChange::NotFound: return;  // nothing loaded: nothing to report
    case UserChange::LastSuperUser:
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Last SUPER USER cannot be Deleted"));
        return;
    default:
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("You are not Allowed"));
        return;
    }
    // Leaves Modify, otherwise the button would still say Update for a user who is gone.
    setMode(Mode::View);
    fraUser->setEnabled(true);
    showMessageBox(QMessageBox::Information, QString(), QStringLiteral("User Delete"));
    clearBoxes();
    Lv1Load();
}

bool frmUsers::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblShow) {
        // Shows only what is being typed: stored passwords are hashes and never reach the box.
        if (event->type() == QEvent::MouseButtonPress) txtPassword->setEchoMode(QLineEdit::Password);
        if (event->type() == QEvent::MouseButtonRelease) {
            // The text stays readable after the mouse button is let go. Moving the focus to the
            // user name means that a return to the password box raises FocusIn, which masks it
            // again.
            txtPassword->setEchoMode(QLineEdit::Normal);
            txtUserName->setFocus();
        }
    } else if (watched == txtPassword && event->type() == QEvent::FocusIn) {
        txtPassword->setEchoMode(QLineEdit::Password);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vantrel
