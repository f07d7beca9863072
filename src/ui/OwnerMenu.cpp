#include "ui/OwnerMenu.h"

#include "ui/SystemColours.h"

#include "platform/Log.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStyleOptionMenuItem>
#include <QTimer>

#include <cmath>

namespace vantrel {

namespace menuengine {

QString keyOf(MenuHandle handle) { return QString::number(handle); }

// The platform's own handling of a window's menus, as the state keeps it while the engine serves
// them.
constexpr qint64 PlatformMenuHandling = 1;

// The registered windows and the live popups, by handle.
QHash<MenuHandle, QPointer<QWidget>>& windows() {
    static QHash<MenuHandle, QPointer<QWidget>> w;
    return w;
}

QHash<MenuHandle, OwnerMenu*>& popups() {
    static QHash<MenuHandle, OwnerMenu*> p;
    return p;
}

clsMyMenu* stateUnder(const QString& key) {
    auto& states = menuModule().MenuStates;
    const auto it = states.find(key);
    return it == states.end() ? nullptr : it->second.get();
}

// Width of one line of menu text, an ampersand marking the letter after it.
int menuTextWidth(const QFontMetrics& fm, const QString& text) {
    return fm.boundingRect(QRect(), Qt::TextSingleLine | Qt::TextShowMnemonic, text).width();
}

// The program's open windows, in the order they were made; popups are not windows of their own.
QList<QWidget*> openWindows() {
    QList<QWidget*> list;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!qobject_cast<QMenu*>(w) && !(w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)) list.append(w);
    return list;
}

// A measurement as one half of a packed pair; one that does not fit fails the preparation.
qint16 word(qint64 value) {
    if (value < -32768 || value > 32767) throw OverflowError();
    return qint16(value);
}

bool isMdiMain(const QWidget* w) { return w && w->findChild<QMdiArea*>() != nullptr; }

// The picture of a side bar's control: a label of that name (an element of a control array keeps
// its index in its name, "picSide(2)") on the active screen of an MDI main window, else on the
// window itself.
QPixmap controlPicture(const QString& windowKey, const QString& name) {
    bool mdi = false;
    const int at = FindFormIndex(windowKey.toLongLong(), mdi);
    const QList<QWidget*> list = openWindows();
    if (at < 0 || at >= list.size()) return {};
    QWidget* where = list.at(at);
    if (mdi)
        if (auto* area = where->findChild<QMdiArea*>(); area && area->activeSubWindow() && area->activeSubWindow()->widget())
            where = area->activeSubWindow()->widget();
    const auto* label = where->findChild<QLabel*>(name);
    return label ? label->pixmap() : QPixmap();
}

} // namespace menuengine

using namespace menuengine;

MenuModule& menuModule() {
    static MenuModule m;
    return m;
}

clsMyMenu* menuStateOf(const QWidget* window) { return window ? stateUnder(keyOf(handleOf(window))) : nullptr; }

clsMyMenu* ServingMenuState() {
    const clsMyMenu* own = stateUnder(menuModule().CurrentMenuWindow);
    return own ? stateUnder(keyOf(own->ParentForm)) : nullptr;
}

OwnerMenu* OwnerMenuOf(MenuHandle popup) { return popups().value(popup); }

qint16 HiWord(qint32 value) { return qint16(quint32(value) >> 16); }
qint16 LoWord(qint32 value) { return qint16(quint32(value) & 0xFFFF); }
qint32 MakeLong(qint16 low, qint16 high) { return qint32((quint32(quint16(high)) << 16) | quint16(low)); }

void CheckPlatformVersion(const QString& version) {
    // The allowance once made room for one old system's tab column; a version that cannot be read
    // leaves it as it is. Drawing transforms are always at hand here, so no mode is switched on.
    if (version == QLatin1String("1.4.10")) menuModule().HotKeyAllowance = 32;
    else if (version == QLatin1String("2.5.0") || version == QLatin1String("2.4.0") || version == QLatin1String("2.5.1"))
        menuModule().HotKeyAllowance = 0;
}

int FindFormIndex(MenuHandle handle, bool& isMdiMainWindow) {
    const QList<QWidget*> list = openWindows();
    for (qsizetype i = list.size() - 1; i >= 0; --i)
        if (handleOf(list.at(i)) == handle) {
            if (isMdiMain(list.at(i))) isMdiMainWindow = true;
            return int(i);
        }
    return 0;
}

void InitOwnerDrawnMenus(QWidget* window, MenuImageList* images) {
    if (!window) return;
    MenuModule& m = menuModule();
    const MenuHandle handle = handleOf(window);
    const QString key = keyOf(handle);
    if (stateUnder(key)) return;
    auto state = std::make_unique<clsMyMenu>();
    state->SetImageViewer(images);
    if (auto* main = qobject_cast<QMainWindow*>(window)) state->MainMenuID = handleOf(main->menuWidget());
    else state->MainMenuID = handleOf(window->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly));
    state->ParentForm = handle;
    m.MenuStates[key] = std::move(state);
    windows().insert(handle, window);
    // The state goes with its window: another window may later be made at the same address.
    QObject::connect(window, &QObject::destroyed, [handle, key] {
        menuModule().MenuStates.erase(key);
        windows().remove(handle);
    });
    m.CurrentMenuWindow = key;
    PurgePendingMenus();
    HookMenuWindow(true);
}

void HookMenuWindow(bool install) {
    clsMyMenu* state = stateUnder(menuModule().CurrentMenuWindow);
    if (!state) return;
    if (install && state->OldWinProc == 0) state->OldWinProc = PlatformMenuHandling;
    else if (!install && state->OldWinProc != 0) state->OldWinProc = 0;
}

void PurgePendingMenus() {
    MenuModule& m = menuModule();
    if (m.PendingPurgeWindow == 0) return;
    if (clsMyMenu* state = stateUnder(keyOf(m.PendingPurgeWindow))) {
        for (int i = state->PanelIDcount(); i >= 1; --i) {
            const MenuHandle popup = state->GetPanelID(i);
            if (!popups().contains(popup)) state->PurgeObsoleteMenus(popup);
        }
    }
    m.PendingPurgeWindow = 0;
}

bool MenuWindowProc(QWidget* window, int message, qintptr wParam, qintptr lParam) {
    // A window's own system menu at position 0.
    if (!window || lParam == 0x10000) return false;
    MenuModule& m = menuModule();
    try {
        m.CurrentMenuWindow = keyOf(handleOf(window));
        const clsMyMenu* state = stateUnder(m.CurrentMenuWindow);
        if (!state || state->OldWinProc == 0) return false;
        switch (message) {
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
            return HandleOwnerDrawMessage(message, lParam, wParam);
        case WM_INITMENUPOPUP:
            if (wParam == 0) return false;
            HandleOwnerDrawMessage(message, 0, 0);
            PrepareMenuPopup(MenuHandle(wParam));
            return false;
        case WM_ENTERMENULOOP:
            m.PreparedPopups = QSet<MenuHandle>();
            return false;
        case WM_EXITMENULOOP:
            m.PreparedPopups.reset();
            return false;
        default:
            return false;
        }
    } catch (...) {
        // The message gets the platform's own handling instead.
        logCaught(QStringLiteral("menus: message %1").arg(message));
        return false;
    }
}

void PrepareMenuPopup(MenuHandle popupHandle) {
    MenuModule& m = menuModule();
    clsMyMenu* own = stateUnder(m.CurrentMenuWindow);
    if (!own || own->GetSetMDIchildSysMenu(popupHandle, false)) return;
    if (m.PreparedPopups && m.PreparedPopups->contains(popupHandle)) return;
    OwnerMenu* popup = popups().value(popupHandle);
    const QString key = keyOf(own->ParentForm);
    clsMyMenu* state = stateUnder(key);
    if (!popup || !state) return;
    m.CurrentMenu = popupHandle;
    ++m.popupsPrepared;
    const QList<QAction*> items = popup->items();
    CheckPlatformVersion();

    const QFontMetrics menuFont(popup->font());
    const QFontMetrics titleFont(OwnerMenuStyle::titleFont());
    // Hot keys are measured in the window's own font, as its drawing context holds it.
    const QFontMetrics ownFont(popup->ownerWindow() ? popup->ownerWindow()->font() : popup->font());
    PanelInfo panel(PanelSlots, 0);
    int widestText = 0;
    bool anyIcon = false, anyTab = false;
    QString sideBarCaption;
    MenuHandle buildFrom = 0;
    bool buildChosen = false;

    for (const QAction* action : items) {
        const MenuHandle id = OwnerMenu::itemID(action);
        const bool created = state->SetMenuID(id, popupHandle, false, true);
        QString caption = OwnerMenu::markupOf(action);
        caption.remove(QChar(0));
        if (caption.isEmpty()) caption = state->OriginalCaption();
        const bool sideBar = MenuCaption::isSideBar(caption);
        if (sideBar) sideBarCaption = caption;
        const bool hasTab = caption.contains(QLatin1Char('\t'));
        if (!created && caption == state->OriginalCaption()) {
            panel[1] += state->ItemHeight();
            widestText = std::max<int>(widestText, LoWord(state->ItemWidth()));
            panel[9] = std::max<qint64>(panel[9], HiWord(state->ItemWidth()));
            panel[4] = state->SideBarWidth();
            anyIcon = anyIcon || state->Icon() != 0;
            anyTab = anyTab || hasTab;
            continue;
        }
        ++m.itemsMeasured;
        if (!sideBarCaption.isEmpty() && !buildChosen) {
            buildFrom = id;
            buildChosen = true;
        }
        state->setOriginalCaption(caption);
        state->setStatus(0);
        anyTab = anyTab || hasTab;
        if (sideBar) {
            state->setStatus(MenuCaption::SideBarItem);
            state->setItemHeight(0);
            state->setItemWidth(0);
            state->setIcon(0);
            continue;
        }
        const MenuCaption parsed = MenuCaption::parse(caption, state->TotalIcons(), action->isSeparator());
        state->setCaption(parsed.caption().trimmed());
        state->setIcon(parsed.icon);
        state->setStatus(parsed.status());
        anyIcon = anyIcon || parsed.icon != 0;
        // A titled separator is measured with its two blanks (and hot key) behind the title.
        const QString measured = parsed.titled ? parsed.caption() : parsed.text;
        const QFontMetrics& fm = parsed.titled ? titleFont : menuFont;
        const int w = menuTextWidth(fm, measured);
        widestText = std::max(widestText, w);
        int height = 5;
        if (!parsed.separator || parsed.titled) height = (parsed.titled ? fm.height() : std::max(fm.height(), 10)) + 6;
        state->setItemHeight(height);
        panel[1] += height;
        if (const int pos = parsed.hotKeyPos(); pos > 0) {
            state->setHotKeyPos(pos);
            const int hw = ownFont.horizontalAdvance(parsed.hotKey.trimmed());
            panel[9] = std::max<qint64>(panel[9], hw);
            state->setItemWidth(MakeLong(word(w), word(hw)));
        } else {
            state->setHotKeyPos(0);
            state->setItemWidth(MakeLong(word(w), 0));
        }
    }

    if (!items.isEmpty()) {
        if (!buildChosen && state->SideBarItem() != 0 && panel[1] != state->PanelHeight()) {
            // The popup's height changed: its side bar is made again to the new height.
            buildFrom = OwnerMenu::itemID(items.last());
            buildChosen = true;
        }
        panel[3] = anyIcon ? 18 + 5 : 5;
        panel[2] = widestText + 12;
        // A rebuilt side bar adds its own width; an unchanged one counts as stored.
        panel[0] = panel[2] + panel[9] + panel[3] + (buildChosen ? 0 : panel[4]) + (anyTab ? -1 : 0) * m.HotKeyAllowance;
        if (buildChosen) {
            state->SetMenuID(buildFrom, popupHandle, false, false);
            ++m.sideBarsBuilt;
            BuildSideBar(key, sideBarCaption, panel);
        }
        state->UpdatePanelID(panel, sideBarCaption, !buildChosen);
    }
    if (m.PreparedPopups) m.PreparedPopups->insert(popupHandle);
}

bool HandleOwnerDrawMessage(int message, qintptr lParam, qintptr wParam) {
    Q_UNUSED(wParam);
    MenuModule& m = menuModule();
    switch (message) {
    case WM_INITMENUPOPUP:
        m.MenuDrawState.PanelPending = true;
        m.MenuDrawState.LastMenu = 0;
        return false;
    case WM_MEASUREITEM: {
        auto* r = reinterpret_cast<MeasureItemRecord*>(lParam);
        clsMyMenu* state = ServingMenuState();
        if (!r || !state) return false;
        const MenuHandle popup = r->popup ? r->popup : m.CurrentMenu;
        if (!state->SetMenuID(r->itemID, popup, false, false) || r->CtlType != ODT_MENU) return false;
        r->itemHeight = state->ItemHeight();
        // Every item is as wide as its whole popup.
        r->itemWidth = state->PanelWidth();
        return true;
    }
    case WM_DRAWITEM:
        return lParam != 0 && DrawOwnerMenuItem(*reinterpret_cast<DrawItemRecord*>(lParam));
    default:
        return false;
    }
}

void BuildSideBar(const QString& windowKey, QString& caption, PanelInfo& panel) {
    clsMyMenu* state = stateUnder(windowKey);
    const SideBarDefinition def = SideBarDefinition::parse(caption);
    if (state && state->SideBarIsText() && state->SideBarItem() != 0) menuFonts().remove(state->SideBarItem());
    panel[10] = 0;
    panel[4] = def.width;
    panel[9] = 0;
    bool number = false;
    const double n = def.kind.trimmed().toDouble(&number);
    QPixmap picture;
    if (number) {
        panel[10] = qint64(std::nearbyint(n));
        picture = menuPictures().value(panel[10]);
        panel[9] = 8;
    } else if (!def.isText()) {
        picture = controlPicture(windowKey, def.kind);
        if (!picture.isNull()) {
            panel[10] = picture.cacheKey();
            menuPictures().put(panel[10], picture);
        }
        panel[9] = picture.hasAlphaChannel() ? 16 : 8;
    } else {
        QString face = def.face;
        face.remove(QStringLiteral(" Bold"), Qt::CaseInsensitive).remove(QStringLiteral(" Italic"), Qt::CaseInsensitive);
        QFont font(OwnerMenuStyle::fontFamily(face));
        font.setBold(def.bold);
        font.setItalic(def.italic);
        font.setUnderline(def.underline);
        for (int size = def.pointSize; size >= 4; --size) {
            // Points to pixels at 15 twips a pixel, halves to even.
            font.setPixelSize(std::max(1, int(std::nearbyint(size * 20.0 / 15.0))));
            const QFontMetrics fm(font);
            const int w = fm.horizontalAdvance(def.caption);
            const int h = fm.height();
            if (w <= panel[1] && h <= panel[4]) {
                panel[10] = menuFonts().add(font);
                panel[8] = w;
                panel[5] = h;
                break;
            }
        }
    }
    if (panel[10] == 0) {
        panel[4] = 0;
        return;
    }
    panel[6] = def.hasBackColour ? qint64(def.backColour) : qint64(classicSystemColour(4));
    if (def.isText()) {
        if (def.gradient) panel[9] |= 32;
        panel[7] = def.foreColour;
        panel[5] = MakeLong(word(panel[5]), word(panel[8]));
    } else {
        if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) {
            // Neither a bitmap nor an icon.
            panel[10] = 0;
            panel[4] = 0;
            return;
        }
        panel[9] = picture.hasAlphaChannel() ? 16 : 8;
        if (def.backFromPicture) panel[6] = qColorToOle(QColor(picture.toImage().pixel(0, 0)));
        int w = picture.width(), h = picture.height();
        // Fitted into the band, keeping its proportions; a smaller picture is not enlarged.
        if (w > panel[4] || h > panel[1]) {
            const float scale = std::min(float(panel[4]) / float(w), float(panel[1]) / float(h));
            w = int(std::nearbyint(w * scale));
            h = int(std::nearbyint(h * scale));
        }
        panel[7] = MakeLong(word(w), word(h));
        panel[5] = MakeLong(word((panel[4] - w) / 2), word((panel[1] - h) / 2));
    }
    panel[9] |= def.isText() ? 4 : 2;
    panel[0] += panel[4];
    caption = def.isText() ? def.caption : QString();
}

// ---- popups ----

// Popups and items are numbered once and for all: a number is never given again, whereas the
// address of a popup or action that is gone may be taken by the next one made.
MenuHandle nextMenuNumber() {
    static MenuHandle next = 0;
    return ++next;
}

OwnerMenu::OwnerMenu(const QString& title, OwnerMenuStyle* style, QWidget* parent)
    : QMenu(title, parent), handle_(nextMenuNumber()) {
    if (style) setStyle(style);
    setSeparatorsCollapsible(false);
    popups().insert(handle_, this);
    connect(this, &QMenu::aboutToShow, this, &OwnerMenu::opening);
    connect(this, &QMenu::aboutToHide, this, &OwnerMenu::closing);
}

OwnerMenu::~OwnerMenu() {
    popups().remove(handle_);
    // What the window's state knows of a popup that is gone goes with it.
    if (QWidget* window = ownerWindow(); window && menuStateOf(window)) {
        menuModule().PendingPurgeWindow = handleOf(window);
        PurgePendingMenus();
    }
}

QString OwnerMenu::markupOf(const QAction* action) {
    if (action->isSeparator() && action->text().isEmpty()) return QString();
    const QVariant stored = action->property(MarkupProperty);
    QString caption = stored.isValid() ? stored.toString() : action->text();
    if (!caption.contains(QLatin1Char('\t')) && !action->shortcut().isEmpty())
        caption += QLatin1Char('\t') + action->shortcut().toString(QKeySequence::NativeText);
    return caption;
}

MenuHandle OwnerMenu::itemID(const QAction* action) {
    if (!action) return 0;
    const QVariant id = action->property(ItemIdProperty);
    if (id.isValid()) return id.toLongLong();
    const MenuHandle next = nextMenuNumber();
    const_cast<QAction*>(action)->setProperty(ItemIdProperty, next);
    return next;
}

QWidget* OwnerMenu::ownerWindow() const {
    QWidget* w = parentWidget();
    while (w && qobject_cast<QMenu*>(w)) w = w->parentWidget();
    return w ? w->window() : nullptr;
}

QList<QAction*> OwnerMenu::items() const {
    QList<QAction*> list;
    for (QAction* a : actions())
        if (a->isVisible() || MenuCaption::isSideBar(markupOf(a))) list.append(a);
    return list;
}

bool OwnerMenu::panelInformation(PanelInfo& panel, QString& sideBarCaption) const {
    const clsMyMenu* own = menuStateOf(ownerWindow());
    clsMyMenu* state = own ? stateUnder(keyOf(own->ParentForm)) : nullptr;
    if (!state) return false;
    for (const QAction* a : actions())
        if (state->SetMenuID(itemID(a), handle_, false, false)) {
            state->GetPanelInformation(panel, sideBarCaption);
            return true;
        }
    return false;
}

void OwnerMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
    QMenu::initStyleOption(option, action);
    optionAction_ = action;
}

void OwnerMenu::opening() {
    QWidget* window = ownerWindow();
    if (!window || !menuStateOf(window)) return;
    if (!menuModule().PreparedPopups) MenuWindowProc(window, WM_ENTERMENULOOP, 0, 0);
    const QWidget* holder = parentWidget();
    const qsizetype position = holder ? holder->actions().indexOf(menuAction()) : 0;
    MenuWindowProc(window, WM_INITMENUPOPUP, qintptr(handle_), MakeLong(qint16(std::clamp<qsizetype>(position, 0, 32767)), 0));
    // The popup is as wide as its panel, with the platform's room for a submenu's arrow.
    PanelInfo panel;
    QString caption;
    if (panelInformation(panel, caption) && minimumWidth() != int(panel[0])) setMinimumWidth(int(panel[0]));
}

void OwnerMenu::closing() {
    QPointer<QWidget> window = ownerWindow();
    if (!window) return;
    // The menu loop ends once no popup of the window is open: the next one may open at once, as
    // when the highlight moves along the menu bar.
    QTimer::singleShot(0, window, [window] {
        if (!window || !menuModule().PreparedPopups) return;
        for (const OwnerMenu* p : popups())
            if (p->isVisible() && p->ownerWindow() == window) return;
        MenuWindowProc(window, WM_EXITMENULOOP, 0, 0);
    });
}

} // namespace vantrel
