#pragma once
// What the owner-drawn menus remember of one window: its menu bar, the image list of the menu
// icons, one record per prepared menu item and one per popup (a panel: its measured size, hot-key
// column and side bar). It works as a cursor: SetMenuID selects, and on request creates, an item
// under its popup and with it the popup's panel; the item and panel properties then read and
// write those two records.
// A popup's handle is its menu object's address, an item's identifier its action's; fonts and
// pictures are named by the handles of the two tables below.

#include "platform/Errors.h"

#include <QFont>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>

namespace vantrel {

using MenuHandle = qint64;

template <class T>
MenuHandle handleOf(const T* object) {
    return MenuHandle(reinterpret_cast<quintptr>(object));
}

// A value written to a field too narrow for it.
class OverflowError : public Error {
public:
    static constexpr int Number = 6;
    OverflowError() : Error(Number, QStringLiteral("Overflow")) {}
};

// Objects named by handle: the side bars' fonts and the menus' pictures. A handle handed out is
// never handed out again; a caller may also name an object by a number of its own (put).
template <class T>
class HandleTable {
public:
    MenuHandle add(const T& object) {
        const MenuHandle h = next_++;
        objects_.insert(h, object);
        return h;
    }
    void put(MenuHandle h, const T& object) { objects_.insert(h, object); }
    bool contains(MenuHandle h) const { return objects_.contains(h); }
    T value(MenuHandle h) const { return objects_.value(h); }
    bool remove(MenuHandle h) { return objects_.remove(h) > 0; }

private:
    QHash<MenuHandle, T> objects_;
    MenuHandle next_ = MenuHandle(1) << 32; // clear of the numbers callers choose
};

HandleTable<QFont>& menuFonts();
HandleTable<QPixmap>& menuPictures();

// The pictures of the menu icons, 1-based. A picture with an alpha channel counts as an icon (it
// carries its own mask), any other as a bitmap.
class MenuImageList : public QObject {
    Q_OBJECT
public:
    explicit MenuImageList(QList<QPixmap> pictures, QObject* parent = nullptr);
    // `count` plain numbered pictures, each drawn the first time it is asked for.
    explicit MenuImageList(int count, QObject* parent = nullptr);
    ~MenuImageList() override;
    MenuHandle hImageList() const { return handle_; }
    int count() const { return count_; }
    QPixmap picture(int index) const;
    MenuHandle pictureHandle(int index) const;
    // 1 a bitmap, 3 an icon; 0 outside the list.
    int pictureType(int index) const;
    // The plain picture drawn for 0-based position `i`: a coloured square with its number.
    static QPixmap plainPicture(int i);

private:
    MenuHandle handle_;
    int count_;
    bool plain_;
    mutable QList<QPixmap> pictures_;
    mutable QList<MenuHandle> handles_;
};

struct MenuItemRecord {
    qint16 ItemHeight = 0;
    qint32 ItemWidth = 0; // MakeLong(text width, hot-key width)
    qint32 Icon = 0;
    qint16 HotKeyPos = 0;
    quint8 Status = 0;    // 2 separator, 4 picture transparent, 8 opaque, 16 side-bar item
    QString Caption;
    QString OriginalCaption;
    MenuHandle hSubMenu = 0;
    MenuHandle MenuID = 0;
};

struct MenuPanelRecord {
    qint32 PanelHeight = 0;
    qint32 PanelWidth = 0;
    qint32 HotKeyEdge = 0;
    qint32 SideBarWidth = 0;
    qint32 SideBarExtent = 0;
    qint32 IconColumnWidth = 0;
    quint8 SideBarFlags = 0; // 4 text, 2 picture, 8 bitmap, 16 icon, 32 gradient
    QString SideBarCaption;
    qint32 SideBarForeColor = 0;
    qint32 SideBarBackColor = 0;
    MenuHandle SideBarItem = 0; // a text side bar's font (owned here) or a picture's handle
    MenuHandle hSubMenu = 0;
};

// The geometry of one popup, slots 0 to 10: 0 panel width, 1 panel height, 2 hot-key edge, 3 icon
// column, 4 side-bar width, 5 side-bar extent, 6 back colour, 7 fore colour (a picture's drawn
// size), 8 unstored, 9 side-bar flags, 10 side-bar font or picture.
using PanelInfo = QList<qint64>;
constexpr int PanelSlots = 11;

class clsMyMenu {
public:
    clsMyMenu() = default;
    ~clsMyMenu();
    clsMyMenu(const clsMyMenu&) = delete;
    clsMyMenu& operator=(const clsMyMenu&) = delete;

    MenuHandle MainMenuID = 0;
    qint64 OldWinProc = 0;
    int ChildStatus = 0;
    MenuHandle ParentForm = 0;

    int TotalIcons() const;

    // The current item's fields. Reads widen to 32 bits; a write that does not fit its field raises
    // OverflowError and changes nothing; with no valid current item both raise SubscriptError.
    qint32 Icon() const;
    void setIcon(qint64 value);
    qint32 ItemHeight() const;
    void setItemHeight(qint64 value);
    qint32 ItemWidth() const;
    void setItemWidth(qint64 value);
    qint32 HotKeyPos() const;
    void setHotKeyPos(qint64 value);
    qint32 Status() const;
    void setStatus(qint64 value);
    QString Caption() const;
    void setCaption(const QString& value);
    QString OriginalCaption() const;
    void setOriginalCaption(const QString& value);

    MenuImageList* ImageViewerObj() const { return images_; }
    MenuHandle ImageViewer() const { return images_ ? images_->hImageList() : 0; }
    void SetImageViewer(MenuImageList* images) { images_ = images; }

    // The current panel's fields; SideBarItem, SideBarWidth, PanelWidth and HotKeyEdge raise
    // SubscriptError without a valid current panel, the others answer 0.
    bool SideBarIsText() const;
    MenuHandle SideBarItem() const;
    qint32 SideBarWidth() const;
    qint32 PanelWidth() const;
    int PanelIDcount() const { return int(panels_.size()); }
    qint32 PanelHeight() const;
    qint16 HotKeyEdge() const;

    // With `set`, registers an MDI child's system menu (false); without, whether it is registered.
    bool GetSetMDIchildSysMenu(MenuHandle menu, bool set);
    qint16 MenuIDcount() const;

    // Stores slots 0 to 3 into the current panel, and unless `partial` the side bar too; a missing
    // slot, a missing panel or a value too wide for its field leaves that field as it was.
    void UpdatePanelID(const PanelInfo& data, const QString& text, bool partial);
    // The panel of the current item's popup: PanelWidth + 16 in slot 0, slot 8 0. Without a current
    // item or panel `data` is all 0 and `text` unchanged.
    void GetPanelInformation(PanelInfo& data, QString& text) const;
    // Selects the item `id` of `hSubMenu` (by its key, or with `byPosition` by its position) and the
    // popup's panel; creates both when missing and `alwaysCreate`. True when the item was created,
    // or found while not asked to create.
    bool SetMenuID(MenuHandle id, MenuHandle hSubMenu, bool byPosition, bool alwaysCreate);
    // Picture handle, picture type and drawing mode (1 for "|Y}", 2 for "|N}", else 0) of icon
    // `iconIndex` for the current item.
    void GetIconData(QList<qint64>& data, int iconIndex) const;
    // The popup of the panel at 1-based position `index`; 0 when there is none.
    MenuHandle GetPanelID(int index) const;
    // Drops every record of one popup; the remaining ones end up in reverse order.
    void PurgeObsoleteMenus(MenuHandle hSubMenu);

private:
    MenuItemRecord& item();
    const MenuItemRecord& item() const;
    MenuPanelRecord& panel();
    const MenuPanelRecord& panel() const;
    static QString itemKey(MenuHandle id, MenuHandle hSubMenu);

    QPointer<MenuImageList> images_;
    QList<MenuItemRecord> items_;         // position i at index i - 1
    QHash<QString, int> itemKeys_;        // "MenuID.hSubMenu" -> position
    qint64 currentItem_ = 0;
    QList<MenuPanelRecord> panels_;
    QHash<MenuHandle, int> panelKeys_;    // hSubMenu -> position
    qint64 currentPanel_ = 0;
    QHash<MenuHandle, int> childSysMenus_; // menu -> order of registration
};

} // namespace vantrel
