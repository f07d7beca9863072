/*
 * Finds the main window's menus and entries by objectName and sets them up after a good login.
 * applyLoginToMainWindow drives the sequence: the working menus are enabled, the company menu is
 * hidden, the title is set, and ApplyLoginSettings then decides what the user's position may see.
 * Each switch goes through findMenuAction, so a name the window lacks is passed over.
 */
#include "users/LoginMenus.h"

#include "platform/Log.h"
#include "users/Login.h"
#include "users/Rights.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>

namespace vantrel {

namespace {
// Each menu by its own name first, then the short name a main window may use for it.
const QHash<QString, QStringList>& aliases() {
    static const QHash<QString, QStringList> a{
        {QStringLiteral("File"), {QStringLiteral("mnuCompany")}},
        {QStringLiteral("mnuAdministration"), {QStringLiteral("mnuMasters")}},
        {QStringLiteral("mnuTransaction"), {QStringLiteral("mnuEntries")}},
        {QStringLiteral("Reportmenu"), {QStringLiteral("mnuDisplay")}},
        {QStringLiteral("mnuhelp"), {QStringLiteral("mnuHelp")}},
    };
    return a;
}

// Actions are searched before menus, so where an action and a menu share a name the action is
// returned.
QAction* findOne(QMainWindow* w, const QString& name) {
    for (QAction* a : w->findChildren<QAction*>())
        if (a->objectName() == name) return a;
    for (QMenu* m : w->findChildren<QMenu*>())
        if (m->objectName() == name) return m->menuAction();
    return nullptr;
}

void setEnabled(QMainWindow* w, const QString& name, bool on) {
    if (QAction* a = findMenuAction(w, name)) a->setEnabled(on);
}
void setVisible(QMainWindow* w, const QString& name, bool on) {
    if (QAction* a = findMenuAction(w, name)) a->setVisible(on);
}
} // namespace

QAction* findMenuAction(QMainWindow* w, const QString& name) {
    if (!w) return nullptr;
    if (QAction* a = findOne(w, name)) return a;
    // "File", for example, falls back to "mnuCompany"; a name without an entry gives an empty list
    // and the loop does not run.
    for (const QString& alias : aliases().value(name))
        if (QAction* a = findOne(w, alias)) return a;
    return nullptr;
}

void ENAY(QMainWindow* w) {
    for (const char* name : {"mnuAdministration", "mnuTransaction", "Reportmenu", "mnuUtilities", "mnuhelp"})
        setEnabled(w, QLatin1String(name), true);
}

void hideCompanyMenu(QMainWindow* w) {
    setEnabled(w, QStringLiteral("mnudelcompany"), false);
    setVisible(w, QStringLiteral("File"), false);
}

void ApplyLoginSettings(QMainWindow* w, Database& db, const LoginUser& user) {
    // A statement that fails is passed over without a word (logged only): the login goes on with
    // what the statement would have set left as it was.
    try {
        loadSmsGatewayParts(db);
    } catch (...) {
        logCaught(QStringLiteral("login: SMS gateway settings"));
    }
    setVisible(w, QStringLiteral("mnuPosition"), user.position == SuperUserPosition);
    // A try of its own, so that failed SMS settings do not stop this menu's visibility from being
    // set.
    try {
        setVisible(w, QStringLiteral("Reportmenu"), displayMenuVisible(db, user.position));
    } catch (...) {
        logCaught(QStringLiteral("login: display menu right"));
    }
}

void applyLoginToMainWindow(QMainWindow* w, Database& db, const LoginUser& user, const QString& title) {
    if (!w) return;
    // Enabled and visible are separate states: ENAY enables "Reportmenu", and ApplyLoginSettings
    // may still hide it.
    ENAY(w);
    hideCompanyMenu(w);
    w->setWindowTitle(title);
    ApplyLoginSettings(w, db, user);
}

} // namespace vantrel
