#pragma once
// What a good login does to the main window's menus. Menus and entries are found by objectName,
// so this works on whatever main window carries those names.

#include "common/LoginUser.h"
#include "platform/Database.h"

#include <QString>

class QAction;
class QMainWindow;

namespace vantrel {

// The action of a menu or menu entry by name (a QAction's name, or a QMenu's name giving its
// menu action); null when the window has none.
QAction* findMenuAction(QMainWindow* w, const QString& name);

// Switches the five working menus on.
void ENAY(QMainWindow* w);
// Takes the Company menu away and disables Delete Company.
void hideCompanyMenu(QMainWindow* w);
// SMS gateway pieces into Session; User Profile for "SUPER USER" only; the Display menu by the
// Account Reports row of the user's position. A failing statement is skipped.
void ApplyLoginSettings(QMainWindow* w, Database& db, const LoginUser& user);

// The main window's side of a good login: menus, company menu, title and login settings.
void applyLoginToMainWindow(QMainWindow* w, Database& db, const LoginUser& user, const QString& title);

} // namespace vantrel
