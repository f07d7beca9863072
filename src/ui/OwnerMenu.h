#pragma once
// The owner-drawn menu engine. A window registers once (InitOwnerDrawnMenus) with its image list;
// from then on every popup of that window (an OwnerMenu) hands its menu messages to
// MenuWindowProc: when it opens, it is prepared from its captions' markup (MenuCaption) into the
// window's state (clsMyMenu) — items whose caption did not change keep their sizes — and each item
// is measured and drawn from that state: icon column, text, hot-key column, check box, titled and
// plain separators and the popup's coloured side bar. A message the engine does not take (an item
// it does not hold, a window it does not serve) gets the platform's own handling.
// Handles: a window's is its address (handleOf); popups and items are numbered (OwnerMenu).

#include "ui/MenuCaption.h"
#include "ui/clsMyMenu.h"

#include <QMenu>
#include <QPointer>
#include <QProxyStyle>
#include <QSet>

#include <map>
#include <memory>
#include <optional>

namespace vantrel {

class OwnerMenu;

// The menu messages, numbered as the classic desktop numbers them.
constexpr int WM_DRAWITEM = 0x2B;
constexpr int WM_MEASUREITEM = 0x2C;
constexpr int WM_INITMENUPOPUP = 0x117;
constexpr int WM_ENTERMENULOOP = 0x211;
constexpr int WM_EXITMENULOOP = 0x212;

constexpr int ODT_MENU = 1;
// Item states of a draw request.
constexpr int ODS_SELECTED = 1;
constexpr int ODS_GRAYED = 2;
constexpr int ODS_DISABLED = 4;
constexpr int ODS_CHECKED = 8;

// A measure request (lParam of WM_MEASUREITEM). It names its popup: a request here always knows it.
struct MeasureItemRecord {
    int CtlType = ODT_MENU;
    MenuHandle itemID = 0;
    int itemWidth = 0;
    int itemHeight = 0;
    MenuHandle popup = 0;
};

// A draw request (lParam of WM_DRAWITEM).
struct DrawItemRecord {
    int CtlType = ODT_MENU;
    MenuHandle itemID = 0;
    int itemState = 0;
    MenuHandle hwndItem = 0; // the popup
    QPainter* hDC = nullptr;
    QRect rcItem;
};

// The geometry of the popup being drawn, loaded once per popup switch.
struct MenuDrawGeometry {
    bool PanelPending = false;
    int TextLeft = 0;
    int SideBarOffset = 0;
    int IconColumn = 0;
    MenuHandle LastMenu = 0;
};

// The engine's state, one copy for the program.
struct MenuModule {
    std::map<QString, std::unique_ptr<clsMyMenu>> MenuStates; // key: the window's handle in decimal
    QString CurrentMenuWindow;
    MenuHandle CurrentMenu = 0;
    std::optional<QSet<MenuHandle>> PreparedPopups; // only inside a menu loop
    MenuHandle PendingPurgeWindow = 0;
    qint16 HotKeyAllowance = 0;
    MenuDrawGeometry MenuDrawState;
    // What the engine did, for the tests and the bench.
    int popupsPrepared = 0;
    int itemsMeasured = 0;
    int sideBarsBuilt = 0;
};
MenuModule& menuModule();
// The state a window registered, or nullptr.
clsMyMenu* menuStateOf(const QWidget* window);
// The state that serves the menus of the window CurrentMenuWindow: its ParentForm's.
clsMyMenu* ServingMenuState();
// The live popup of a handle, or nullptr.
OwnerMenu* OwnerMenuOf(MenuHandle popup);

// Registers a window and hooks its menus; a window registered already is left as it is.
void InitOwnerDrawnMenus(QWidget* window, MenuImageList* images);
void HookMenuWindow(bool install);
// True when the engine took the message; false passes it on to the platform's own handling.
bool MenuWindowProc(QWidget* window, int message, qintptr wParam, qintptr lParam);
// Drops what the window PendingPurgeWindow knows of popups that no longer exist.
void PurgePendingMenus();
// Position of the window `handle` in the program's list of open windows (from the last one down),
// telling whether it is an MDI main window; 0, the flag untouched, when none has that handle.
int FindFormIndex(MenuHandle handle, bool& isMdiMain);
// Sets HotKeyAllowance from the system version ("platform.major.minor"); nothing when the version
// cannot be read, which on this desktop it cannot.
void CheckPlatformVersion(const QString& version = QString());
qint16 HiWord(qint32 value);
qint16 LoWord(qint32 value);
qint32 MakeLong(qint16 low, qint16 high);

void PrepareMenuPopup(MenuHandle popup);
bool HandleOwnerDrawMessage(int message, qintptr lParam, qintptr wParam);
// The draw request of one item, drawn from the state of the window CurrentMenuWindow; false when
// that state does not hold the item.
bool DrawOwnerMenuItem(DrawItemRecord& record);
// Builds a popup's side bar into slots 4 to 10 of `panel` from its definition in `caption`, which
// comes back as the side bar's vertical text.
void BuildSideBar(const QString& windowKey, QString& caption, PanelInfo& panel);
// Paints a side bar as GetPanelInformation reads it back.
void PaintSideBar(QPainter& p, const PanelInfo& panel, const QString& caption);

// The measure and draw requests of OwnerMenu popups, handed to the engine.
class OwnerMenuStyle : public QProxyStyle {
    Q_OBJECT
public:
    OwnerMenuStyle();

    // The font of titled separators, and the families that stand in for the usual Windows faces.
    static QFont titleFont();
    static QString fontFamily(const QString& face);

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};

class OwnerMenu : public QMenu {
    Q_OBJECT
public:
    // The action property that holds a caption with its markup when the action's own text is the
    // plain one.
    static constexpr const char* MarkupProperty = "storedCaption";
    // The action property that holds an item's identifier.
    static constexpr const char* ItemIdProperty = "menuItemID";

    OwnerMenu(const QString& title, OwnerMenuStyle* style, QWidget* parent = nullptr);
    ~OwnerMenu() override;
    // The popup's handle and an item's identifier: numbers given once, never again.
    MenuHandle handle() const { return handle_; }
    static MenuHandle itemID(const QAction* action);
    // The caption as the menu holds it: markup, then a tab and the shortcut.
    static QString markupOf(const QAction* action);
    // The window whose menus these are: the window of the first ancestor that is not a popup.
    QWidget* ownerWindow() const;
    // The items the popup holds: its visible actions, and its side-bar item, which never shows.
    QList<QAction*> items() const;
    // This popup's panel as the state of its window reads it back; false when it holds none.
    bool panelInformation(PanelInfo& panel, QString& sideBarCaption) const;
    const QAction* optionAction() const { return optionAction_; }

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    void opening();
    void closing();
    MenuHandle handle_;
    mutable const QAction* optionAction_ = nullptr;
};

} // namespace vantrel
