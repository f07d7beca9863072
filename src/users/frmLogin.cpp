/*
 * Builds the login window and carries one login through from the typed name and password to the
 * main window's settings. The button and the Enter order lead to cmdLogin_Click, which calls
 * attemptLogin under a guard, reports a refusal, or passes the result on and emits loggedIn.
 * Escape emits backToCompanyList instead; both ways end by closing the window. The open company's
 * database and the session are shared program state, and the session is read only after a
 * successful attempt.
 */
#include "users/frmLogin.h"

#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/Session.h"
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesWidgets.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "users/Login.h"
#include "users/LoginMenus.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QVBoxLayout>

namespace vantrel {

frmLogin::frmLogin(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("LOGIN"));
    // Closing also deletes the window, so it must be created with new, and a pointer kept
    // elsewhere is invalid after close().
    setAttribute(Qt::WA_DeleteOnClose);

    txtUserName = new QLineEdit(QStringLiteral("Enter User Name"), this);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    txtUserName->setAccessibleName(QStringLiteral("User Name"));
    // The placeholder is real text and readable; the mask comes with the first change.
    txtPassword = new QLineEdit(QStringLiteral("Enter Password"), this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setAccessibleName(QStringLiteral("Password"));
    cmdLogin = newScreenButton(QStringLiteral("&LOGIN"), this);
    cmdLogin->setObjectName(QStringLiteral("cmdLogin"));
    lblLastLogin = new QLabel(this);
    lblLastLogin->setObjectName(QStringLiteral("lblLastLogin"));
    lblLastLogin->setAlignment(Qt::AlignCenter);
    lblLastLogin->setAutoFillBackground(true);
    QPalette pal = lblLastLogin->palette();
    pal.setColor(QPalette::Window, Qt::white);
    lblLastLogin->setPalette(pal);
    lblLastLogin->setMinimumHeight(40);
    lblLastLogin->setMargin(6);
    txtLoginID = new QLineEdit(this);
    txtLoginID->setObjectName(QStringLiteral("txtLoginID"));
    // Never shown and not in the layout: it only carries the number of the successful login as
    // text.
    txtLoginID->hide();

    for (QLineEdit* box : {txtUserName, txtPassword}) {
        box->setMinimumWidth(220);
        selectAllOnFocus(box);
    }
    QFont big = cmdLogin->font();
    big.setBold(true);
    cmdLogin->setFont(big);
    cmdLogin->setMinimumHeight(30);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(10);
    layout->addWidget(txtUserName);
    layout->addWidget(txtPassword);
    layout->addWidget(cmdLogin);
    layout->addWidget(lblLastLogin);

    // textEdited fires for the user's own edits and not for setText, so the starting text stays
    // readable until someone types. The mask then stays on.
    connect(txtPassword, &QLineEdit::textEdited, this, [this] { txtPassword->setEchoMode(QLineEdit::Password); });
    connect(cmdLogin, &FaceButton::clicked, this, &frmLogin::cmdLogin_Click);

    auto* keys = new KeyPreview(this);
    // The boxes are given by object name, so these texts must match the setObjectName calls above.
    keys->setEnterOrder({QStringLiteral("txtUserName"), QStringLiteral("txtPassword"), QStringLiteral("cmdLogin")},
                        Qt::OtherFocusReason);
    keys->setEscape([this] {
        emit backToCompanyList();
        close();
    });

    move(0, 0);
    // The announced update picture is fetched by the program flow that opens this window, off the
    // UI thread; the updater itself is never downloaded, as nothing downloaded is run.
    GetLoginDetail();
}

void frmLogin::GetLoginDetail() {
    // The last login is only information: a database error is logged and the line left empty, and
    // the user can still log in.
    try {
        lblLastLogin->setText(lastLoginLine(CompanyDb));
    } catch (const DbError&) {
        logCaught(QStringLiteral("login: the last login"));
        lblLastLogin->clear();
    }
}

QMainWindow* frmLogin::mainWindow() const {
    // The window's own top-level window is preferred; the search by object name serves a login
    // window that stands outside the main window. The result may be null, and the caller has to
    // allow for that.
    if (auto* w = qobject_cast<QMainWindow*>(window())) return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("MDIForm1"))
            if (auto* m = qobject_cast<QMainWindow*>(w)) return m;
    return nullptr;
}

void frmLogin::cmdLogin_Click() {
    LoginOutcome out;
    const bool ran = runGuarded([&] {
        out = attemptLogin(CompanyDb, txtUserName->text(), txtPassword->text());
    }, {.text = ErrorBoxStyle::Text::Plain, .title = applicationTitle()});
    // When the attempt itself failed, `out` holds no answer, so this must come before its result
    // is read. The window stays open for another try.
    if (!ran) return;
    // A name that is no user and a wrong password are answered alike: the answer never tells
    // which names are users.
    if (out.result != LoginResult::Ok) {
        showMessageBox(QMessageBox::Information, QStringLiteral("Login Info"), QStringLiteral("Invalid Password"));
        txtPassword->setFocus();
        // Follows the first message only when a box has been emptied. The starting texts are real
        // text, so pressing LOGIN without typing counts as filled in.
        if (txtUserName->text().isEmpty() || txtPassword->text().isEmpty())
            showMessageBox(QMessageBox::Information, QStringLiteral("ok"), QStringLiteral("Complete Information"));
        return;
    }
    txtLoginID->setText(QString::number(out.loginNo));

    TitleParts t;
    t.programName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    t.releaseTag = QCoreApplication::applicationVersion();
    t.companyName = Session.CurrentCompanyName;
    t.city = out.city;
    t.yearText = out.yearText;
    t.userName = Session.LoginUserName;
    t.position = Session.LoginUserPosition;
    t.companyFolder = CompanyFolder;
    // Without a main window the login settings are still applied, but the title built above is not
    // used.
    if (QMainWindow* w = mainWindow()) applyLoginToMainWindow(w, CompanyDb, loggedInUser(), loginTitle(t));
    else ApplyLoginSettings(nullptr, CompanyDb, loggedInUser());
    // Emitted before close(), so directly connected receivers run while this window still exists.
    emit loggedIn();
    close();
}

} // namespace vantrel
