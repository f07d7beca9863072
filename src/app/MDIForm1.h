#pragma once
// The program's frame window: menus, the strip of tabs for the open screens, the side bar, and the
// area in which every screen opens as a child window.

#include "app/SideBar.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QPixmap>
#include <QString>

#include <optional>
#include <vector>

class QHBoxLayout;
class QMdiArea;
class QMenu;
class QAction;
class QTimer;

namespace vantrel {

class Database;
class TabBar;

// One entry of the menu bar as the window stores it.
struct MenuEntry {
    const char* parent;     // objectName of the menu or sub-menu that holds it
    const char* name;       // objectName of the entry
    const char* caption;    // caption as stored, markup included
    const char* key;        // accelerator ("Ctrl+Y"), empty for none
    const char* screen;     // screen it shows, empty for none
    // For entries that set the kind of the screen they show: caption, header label and kind. The
    // screen is shown first; then its caption, its control `lblHeader` and its control `txtTranType`
    // (any control with a "text" property) are set, and frmQuickPayment's invokable Lv1Load runs.
    const char* kindCaption = "";
    const char* kindHeader = "";
    const char* kindTranType = "";
};

struct TopMenu {
    const char* name;
    const char* caption;
};

const std::vector<TopMenu>& mainMenus();
// The running program file's name without its extension (the window captions use it).
QString programFileBaseName();
const std::vector<MenuEntry>& mainMenuEntries();
// Every way into a screen asks the right of the menu that shows it: the Display menu's screens the
// display right of the logged-in position, User Profile the SUPER USER; refused in words. Set once
// at start-up (Screens' gate).
void guardScreensByTheirMenus();

class MDIForm1 : public QMainWindow {
    Q_OBJECT
public:
    // The one main window, made when first asked for.
    static MDIForm1* instance();
    // The main window when it exists, else nullptr.
    static MDIForm1* existing();

    QMdiArea* mdiArea() const { return area_; }
    TabBar* tabBar() const { return tabs_; }
    // The side bar, made (hidden) when first asked for, with the themes given it so far.
    SideBar* sideBar();
    SideBar* existingSideBar() const { return side_; }
    void themeSideBar(const std::optional<SidebarTheme>& theme);

    // Only the Company menu stays usable.
    void Disale();
    // The menus a good login switches on.
    void enableMenus();
    QMenu* topMenu(const QString& name) const;
    QAction* entry(const QString& name) const;
    // Runs a menu entry as if it was chosen (nothing happens while its menu is switched off).
    void runEntry(const QString& name);

    // Writes the log-out time of the current login, closes every child window and restricts the
    // menus. Does nothing when no one is logged in.
    void endSession();
    void closeCompany();
    // The company list stands with the session ended (Close Company, or the automatic backup window
    // left however it came): the company is let go.
    void companyListReached();
    // Open and Exit: the company list, the session going on.
    void openCompanyList();
    void exitToCompanyList();

    // The name of the last loaded window, this window when no screen is loaded.
    QString lastLoadedWindowName() const;

    ~MDIForm1() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Alt and a letter that a button of the front screen carries is that button's, not a menu's.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MDIForm1();
    void buildMenus();
    void wireEntry(QAction* action, const MenuEntry& e);
    void updateAvailability();
    bool entryUsable(QAction* action) const;
    void showKind(const MenuEntry& e);
    void loadBackgroundPicture();

    QMdiArea* area_ = nullptr;
    TabBar* tabs_ = nullptr;
    SideBar* side_ = nullptr;
    QHBoxLayout* sideRow_ = nullptr;
    std::vector<std::optional<SidebarTheme>> sideThemes_;  // given before the side bar was made
    QHash<QString, QPointer<QAction>> entries_;             // the menus' entries by name
    QTimer* timerFormTab_ = nullptr;
    QTimer* timer1_ = nullptr;
};

} // namespace vantrel
