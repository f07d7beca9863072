#include "app/MDIForm1.h"

#include "app/ProgramFlow.h"
#include "app/SideBar.h"
#include "app/TabBar.h"
#include "common/Dialogs.h"
#include "common/Globals.h"
#include "common/Hooks.h"
#include "common/Pictures.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "platform/Dates.h"
#include "ui/KeyPreview.h"
#include "ui/OwnerMenu.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

namespace vantrel {

namespace {

MDIForm1* g_main = nullptr;

bool isBand(const QString& caption) { return caption.startsWith(QLatin1String("{SIDEBAR:")); }

// The caption without its icon markup, as a plain menu shows it.
QString shownCaption(const QString& caption) {
    static const QRegularExpression icon(QStringLiteral("^\\{IMG:\\d+\\}"));
    QString c = caption;
    c.remove(icon);
    return c;
}

// Entries that show no screen of their own but are always there.
bool ownAction(const QString& name) {
    return name == QLatin1String("mnuCloseCompany") || name == QLatin1String("mnuabout");
}

// A window brought to the front takes the keyboard: when none of its fields holds the focus once it
// is shown (a master opened with F3 whose fields are still locked), its first field that takes the
// focus does, so Alt keys and Esc work without a click.
void giveKeyboardTo(QMdiSubWindow* sub) {
    QWidget* screen = sub ? sub->widget() : nullptr;
    if (!screen || !sub->isVisible()) return;
    if (QWidget* f = QApplication::focusWidget(); f && (f == screen || screen->isAncestorOf(f))) return;
    for (QWidget* w = screen->nextInFocusChain(); w && w != screen; w = w->nextInFocusChain())
        if (screen->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(screen)) {
            w->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
    screen->setFocus(Qt::ActiveWindowFocusReason);
}

// The front screen, when `w` lies inside it (a list open over one of its boxes included).
QWidget* frontScreenHolding(QMdiArea* area, QWidget* w) {
    QMdiSubWindow* sub = area->activeSubWindow();
    QWidget* screen = sub ? sub->widget() : nullptr;
    for (QWidget* p = w; p && screen; p = p->parentWidget())
        if (p == screen) return screen;
    return nullptr;
}

} // namespace

QString programFileBaseName() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

// Child screens go into this window's client area; asking for one with `create` makes the window.
[[maybe_unused]] const bool mainAreaProvided = [] {
    Screens::setMainArea([](bool create) -> QMdiArea* {
        MDIForm1* main = create ? MDIForm1::instance() : MDIForm1::existing();
        return main ? main->mdiArea() : nullptr;
    });
    return true;
}();

MDIForm1* MDIForm1::instance() {
    if (!g_main) g_main = new MDIForm1;
    return g_main;
}

MDIForm1* MDIForm1::existing() { return g_main; }

MDIForm1::~MDIForm1() {
    if (g_main == this) g_main = nullptr;
}

MDIForm1::MDIForm1() {
    setObjectName(QStringLiteral("MDIForm1"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1024, 700);

    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    area_ = new QMdiArea(central);
    area_->setObjectName(QStringLiteral("mdiArea"));
    area_->setBackground(QColor(243, 240, 240));
    // A closed window gives the front back to the one used before it, not to the first one opened.
    area_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    tabs_ = new TabBar(area_, central);
    v->addWidget(tabs_);
    auto* h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    h->addWidget(area_, 1);
    sideRow_ = h;
    v->addLayout(h, 1);
    setCentralWidget(central);

    registerShellScreens();
    buildMenus();

    timerFormTab_ = new QTimer(this);
    timerFormTab_->setObjectName(QStringLiteral("timerFormTab"));
    timerFormTab_->setInterval(50);
    connect(timerFormTab_, &QTimer::timeout, tabs_, &TabBar::RefreshFormTabs);
    timerFormTab_->start();
    connect(area_, &QMdiArea::subWindowActivated, tabs_, [this] { tabs_->RefreshFormTabs(); });
    // After the frame's own focus handling, which runs when control returns to the event loop.
    connect(area_, &QMdiArea::subWindowActivated, this, [](QMdiSubWindow* sub) {
        QTimer::singleShot(0, sub, [sub] { giveKeyboardTo(sub); });
    });

    connect(tabs_, &TabBar::videosClicked, this, [] { Screens::show(QStringLiteral("frmYoutubeVideo")); });
    connect(tabs_, &TabBar::notificationClicked, this, [](int i) {
        if (i == 0) Screens::show(QStringLiteral("frmVideos"));
    });
    connect(static_cast<ScreensNotifier*>(Screens::notifier()), &ScreensNotifier::screenRegistered, this,
            &MDIForm1::updateAvailability);

    loadBackgroundPicture();
    Disale();
    setWindowTitle(programFileBaseName());
    // Which of two owners of an Alt letter Qt asks first depends on the order they took it; the
    // front screen's button is asked here first.
    qApp->installEventFilter(this);
}

bool MDIForm1::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress) && watched->isWidgetType()) {
        auto* e = static_cast<QKeyEvent*>(event);
        QWidget* screen = (e->modifiers() & Qt::AltModifier) ? frontScreenHolding(area_, static_cast<QWidget*>(watched)) : nullptr;
        if (QAbstractButton* button = accessButton(screen, e)) {
            // The override keeps the key from the menus; the key itself presses the button.
            e->accept();
            if (type == QEvent::KeyPress) pressAccessButton(button);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

SideBar* MDIForm1::sideBar() {
    if (!side_) {
        side_ = new SideBar(centralWidget());
        sideRow_->addWidget(side_);
        for (const auto& theme : sideThemes_) side_->applyTheme(theme);
        sideThemes_.clear();
    }
    return side_;
}

void MDIForm1::themeSideBar(const std::optional<SidebarTheme>& theme) {
    if (side_) side_->applyTheme(theme);
    else sideThemes_.push_back(theme);  // a theme keeps what an earlier one set and it does not
}

void MDIForm1::loadBackgroundPicture() { TestLoadPicture(PackageDb, area_, kMainPictureColumn, true); }

void MDIForm1::buildMenus() {
    QHash<QString, QMenu*> menus;
    QHash<QString, QString> topOf;
    // The popups are drawn from their captions' markup once the window has registered with the
    // menu engine, below.
    auto* menuStyle = new OwnerMenuStyle;
    menuStyle->setParent(this);
    for (const TopMenu& t : mainMenus()) {
        QMenu* m = new OwnerMenu(QString::fromUtf8(t.caption), menuStyle, menuBar());
        menuBar()->addMenu(m);
        m->setObjectName(QString::fromLatin1(t.name));
        m->menuAction()->setObjectName(QString::fromLatin1(t.name));
        menus.insert(m->objectName(), m);
        topOf.insert(m->objectName(), m->objectName());
    }
    for (const MenuEntry& e : mainMenuEntries()) {
        const QString parentName = QString::fromLatin1(e.parent);
        QMenu* parent = menus.value(parentName);
        const QString name = QString::fromLatin1(e.name);
        const QString caption = QString::fromUtf8(e.caption);
        QAction* a = nullptr;
        if (name == QLatin1String("mnuSep78232") || name == QLatin1String("mnuAccountBooks")) {
            QMenu* sub = new OwnerMenu(shownCaption(caption), menuStyle, parent);
            parent->addMenu(sub);
            sub->setObjectName(name);
            menus.insert(name, sub);
            topOf.insert(name, topOf.value(parentName));
            a = sub->menuAction();
        } else if (caption.startsWith(QLatin1Char('-'))) {
            a = caption.size() > 1 ? parent->addSection(caption.mid(1)) : parent->addSeparator();
        } else {
            a = parent->addAction(shownCaption(caption));
            // The side band is drawn by the menu engine; a plain menu has nothing to show for it.
            if (isBand(caption)) a->setVisible(false);
        }
        a->setObjectName(name);
        if (!entries_.contains(name)) entries_.insert(name, a);
        a->setProperty("storedCaption", caption);
        a->setProperty("screen", QString::fromLatin1(e.screen));
        a->setProperty("topMenu", topOf.value(parentName));
        if (*e.key) a->setShortcut(QKeySequence(QString::fromLatin1(e.key)));
        if (!a->isSeparator() && !isBand(caption) && !a->menu()) wireEntry(a, e);
    }
    updateAvailability();
    // The menu icons: plain numbered pictures stand for the image list.
    auto* images = new MenuImageList(64, this);
    images->setObjectName(QStringLiteral("Images1"));
    InitOwnerDrawnMenus(this, images);
}

void MDIForm1::wireEntry(QAction* a, const MenuEntry& e) {
    const QString name = QString::fromLatin1(e.name);
    connect(a, &QAction::triggered, this, [this, a, e, name] {
        // Once logged in, the right the entry's menu stands for is asked, and refused in words,
        // however the entry is reached (its key, the dashboard), its menu shown or not.
        if (Session.loggedIn && a->isEnabled() && *e.screen && !Screens::mayOpen(QString::fromLatin1(e.screen))) return;
        if (!entryUsable(a)) return;
        if (name == QLatin1String("Open")) {
            openCompanyList();
        } else if (name == QLatin1String("Exit")) {
            exitToCompanyList();
        } else if (name == QLatin1String("mnuCloseCompany")) {
            closeCompany();
        } else if (name == QLatin1String("mnuCalculator")) {
            try {
                Screens::show(QString::fromLatin1(e.screen));
            } catch (...) {
                // A failure in showing the calculator is passed over.
                logCaught(QStringLiteral("main window: showing the calculator"));
            }
        } else if (*e.kindCaption) {
            showKind(e);
        } else if (*e.screen) {
            Screens::show(QString::fromLatin1(e.screen));
        }
    });
}

void MDIForm1::updateAvailability() {
    for (const MenuEntry& e : mainMenuEntries()) {
        QAction* a = entry(QString::fromLatin1(e.name));
        if (!a || a->isSeparator() || a->menu()) continue;
        const QString name = a->objectName();
        if (name == QLatin1String("mnuTest")) a->setEnabled(false);
        else if (ownAction(name)) a->setEnabled(true);
        else if (*e.screen) a->setEnabled(Screens::isAvailable(QString::fromLatin1(e.screen)));
        else if (!isBand(a->property("storedCaption").toString())) a->setEnabled(false);  // shows nothing
    }
}

bool MDIForm1::entryUsable(QAction* a) const {
    if (!a->isEnabled()) return false;
    QMenu* top = topMenu(a->property("topMenu").toString());
    return top && top->menuAction()->isEnabled() && top->menuAction()->isVisible();
}

QMenu* MDIForm1::topMenu(const QString& name) const {
    for (QAction* a : menuBar()->actions())
        if (a->menu() && a->menu()->objectName() == name) return a->menu();
    return nullptr;
}

QAction* MDIForm1::entry(const QString& name) const {
    // The menus' own entries by their index; anything else by a search.
    if (QAction* a = entries_.value(name)) return a;
    return findChild<QAction*>(name);
}

void MDIForm1::runEntry(const QString& name) {
    if (QAction* a = entry(name)) a->trigger();
}

void MDIForm1::Disale() {
    for (const char* m : {"mnuAdministration", "mnuTransaction", "Reportmenu", "mnuUtilities", "mnuhelp"})
        if (QMenu* menu = topMenu(QString::fromLatin1(m))) menu->menuAction()->setEnabled(false);
    if (QMenu* file = topMenu(QStringLiteral("File"))) {
        file->menuAction()->setVisible(true);
        file->menuAction()->setEnabled(true);
    }
}

void MDIForm1::enableMenus() {
    for (const char* m : {"mnuAdministration", "mnuTransaction", "Reportmenu", "mnuUtilities", "mnuhelp"})
        if (QMenu* menu = topMenu(QString::fromLatin1(m))) menu->menuAction()->setEnabled(true);
}

void MDIForm1::showKind(const MenuEntry& e) {
    QWidget* w = Screens::show(QString::fromLatin1(e.screen));
    if (!w) return;
    w->setWindowTitle(QString::fromUtf8(e.kindCaption));
    // The header and the kind box are found by name; any control with a text property serves.
    if (QObject* header = w->findChild<QObject*>(QStringLiteral("lblHeader"))) header->setProperty("text", QString::fromUtf8(e.kindHeader));
    if (*e.kindTranType)
        if (QObject* kind = w->findChild<QObject*>(QStringLiteral("txtTranType"))) kind->setProperty("text", QString::fromUtf8(e.kindTranType));
    if (qstrcmp(e.screen, "frmQuickPayment") == 0) {
        QMetaObject::invokeMethod(w, "Lv1Load");
        if (auto* date = w->findChild<QWidget*>(QStringLiteral("txtDate"))) date->setFocus();
    }
}

void MDIForm1::endSession() {
    if (!Session.loggedIn) return;
    try {
        if (CompanyDb.isOpen())
            CompanyDb.exec(QStringLiteral("UPDATE [Login] SET LogOut = ? WHERE LoginNo = ?"),
                           {isoDateTime(QDateTime::currentDateTime()), Session.SessionLoginNo});
    } catch (const DbError&) {
        // The session ends all the same: no screen may stay usable on a closed company.
        logCaught(QStringLiteral("logging out: login %1").arg(Session.SessionLoginNo));
    }
    Session.loggedIn = false;
    Screens::closeChildren();
    Disale();
}

void MDIForm1::closeCompany() {
    endSession();
    // The automatic backup window, which backs the company up, leads on to the company list; the
    // company goes once the list is reached.
    if (Screens::show(QStringLiteral("frmAutoBackup"))) return;
    setWindowTitle(programFileBaseName());
    Screens::show(QStringLiteral("frmCompanyList"));
    Disale();
    if (QMenu* file = topMenu(QStringLiteral("File"))) file->menuAction()->setVisible(true);
    companyListReached();
}

void MDIForm1::companyListReached() {
    // Every connection of the company closes, and with them its folder's hold: a restore or a delete
    // of it, at this desk or another, finds it free.
    CompanyDb = Database();
    CompanyFolder.clear();
    Hooks::run(hook::CloseCompanyPickerConnection);
}

// The company stays in use: opening another one from the list ends the session.
void MDIForm1::openCompanyList() { Screens::show(QStringLiteral("frmCompanyList")); }

void MDIForm1::exitToCompanyList() {
    Screens::show(QStringLiteral("frmCompanyList"));
    Hooks::run(hook::CloseCompanyPickerConnection);
}

QString MDIForm1::lastLoadedWindowName() const {
    const QStringList names = Screens::loadedNames();
    return names.isEmpty() ? objectName() : names.last();
}

void MDIForm1::closeEvent(QCloseEvent* event) {
    if (lastLoadedWindowName() == QLatin1String("frmCompanyList")) {
        // A login still on (the list brought up by Open or Exit) gets its log-out time.
        endSession();
        Screens::closeChildren();
        event->accept();
        return;
    }
    event->ignore();
    // The company stays open: the backup window leads on to the company list when it closes.
    Screens::show(QStringLiteral("frmCalender"));
    if (!Screens::show(QStringLiteral("frmAutoBackup"))) Screens::show(QStringLiteral("frmCompanyList"));
}

} // namespace vantrel
