/*
 * Keeps one record per menu item and one per submenu panel, and hands out icons from an image
 * list. SetMenuID() finds or creates the records and moves two 1-based cursors, currentItem_ and
 * currentPanel_; the property members then read or write the record under them, so it has to be
 * called first. Hash maps lead from keys to list positions and must be rebuilt whenever records
 * move, as PurgeObsoleteMenus() does. Fonts and pictures sit in process-wide handle tables, from
 * which the image list and the panels remove their own entries.
 */
#include "ui/clsMyMenu.h"

#include <QPainter>

#include <limits>

namespace vantrel {

namespace {

template <class T>
bool fitsIn(qint64 value) {
    return value >= qint64(std::numeric_limits<T>::min()) && value <= qint64(std::numeric_limits<T>::max());
}

// Throws instead of wrapping round: 256 for a quint8 field raises OverflowError, and the record
// keeps its old value.
template <class T>
T narrowed(qint64 value) {
    if (!fitsIn<T>(value)) throw OverflowError();
    return T(value);
}

} // namespace

// Kept to the process's end: pixmaps must not outlive the application object in a static's
// destructor.
HandleTable<QFont>& menuFonts() {
    static auto* table = new HandleTable<QFont>;
    return *table;
}

HandleTable<QPixmap>& menuPictures() {
    static auto* table = new HandleTable<QPixmap>;
    return *table;
}

// ---- image list ----

MenuImageList::MenuImageList(QList<QPixmap> pictures, QObject* parent)
    : QObject(parent), handle_(handleOf(this)), count_(int(pictures.size())), plain_(false), pictures_(std::move(pictures)),
      handles_(count_, 0) {}

// A negative count gives an empty list. The slots start as null pixmaps, which picture() fills on
// first use.
MenuImageList::MenuImageList(int count, QObject* parent)
    : QObject(parent), handle_(handleOf(this)), count_(std::max(count, 0)), plain_(true), pictures_(count_),
      handles_(count_, 0) {}

MenuImageList::~MenuImageList() {
    // A zero handle means that picture was never registered, so there is nothing to remove.
    for (MenuHandle h : handles_)
        if (h) menuPictures().remove(h);
}

QPixmap MenuImageList::picture(int index) const {
    if (index < 1 || index > count_) return {};
    QPixmap& p = pictures_[index - 1];
    // Only a list made from a count draws its own pictures; a null pixmap handed in by the caller
    // stays null.
    if (plain_ && p.isNull()) p = plainPicture(index - 1);
    return p;
}

MenuHandle MenuImageList::pictureHandle(int index) const {
    if (index < 1 || index > count_) return 0;
    MenuHandle& h = handles_[index - 1];
    // Registers the picture on the first request and reuses the handle afterwards, so repeated
    // drawing does not fill the table.
    if (h == 0) h = menuPictures().add(picture(index));
    return h;
}

int MenuImageList::pictureType(int index) const {
    if (index < 1 || index > count_) return 0;
    // 3 for a picture with an alpha channel, 1 for one without; an index out of range has already
    // given 0.
    return picture(index).hasAlphaChannel() ? 3 : 1;
}

QPixmap MenuImageList::plainPicture(int i) {
    QPixmap pix(16, 16);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    // Hue steps of 47 degrees keep neighbours apart: i = 8 gives 376 % 360 = 16. The label is the
    // 1-based number modulo 100, here 9.
    const QColor c = QColor::fromHsv((i * 47) % 360, 200, 200);
    p.setPen(c.darker(160));
    p.setBrush(c);
    p.drawRoundedRect(QRectF(1.5, 1.5, 12, 12), 3, 3);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(8);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(1, 1, 13, 13), Qt::AlignCenter, QString::number((i + 1) % 100));
    return pix;
}

// ---- records ----

clsMyMenu::~clsMyMenu() {
    // Flag bit 4 marks SideBarItem as a font handle that belongs to the panel; other side bar
    // items are left alone.
    for (const MenuPanelRecord& p : panels_)
        if (p.SideBarFlags & 4) menuFonts().remove(p.SideBarItem);
}

QString clsMyMenu::itemKey(MenuHandle id, MenuHandle hSubMenu) {
    // The dot keeps pairs distinct: 1 with 23 and 12 with 3 would otherwise both read "123".
    return QString::number(id) + QLatin1Char('.') + QString::number(hSubMenu);
}

MenuItemRecord& clsMyMenu::item() {
    // Catches a cursor never set, as well as one that SetMenuID() took by position without
    // checking.
    if (currentItem_ < 1 || currentItem_ > items_.size()) throw SubscriptError(QStringLiteral("menu item"));
    return items_[currentItem_ - 1];
}

const MenuItemRecord& clsMyMenu::item() const { return const_cast<clsMyMenu*>(this)->item(); }

MenuPanelRecord& clsMyMenu::panel() {
    if (currentPanel_ < 1 || currentPanel_ > panels_.size()) throw SubscriptError(QStringLiteral("menu panel"));
    return panels_[currentPanel_ - 1];
}

const MenuPanelRecord& clsMyMenu::panel() const { return const_cast<clsMyMenu*>(this)->panel(); }

int clsMyMenu::TotalIcons() const { return images_ ? images_->count() : 0; }

qint32 clsMyMenu::Icon() const { return item().Icon; }
void clsMyMenu::setIcon(qint64 value) { item().Icon = narrowed<qint32>(value); }
qint32 clsMyMenu::ItemHeight() const { return item().ItemHeight; }
// The setter narrows to 16 bits although the getter returns 32, so 40000 raises OverflowError.
void clsMyMenu::setItemHeight(qint64 value) { item().ItemHeight = narrowed<qint16>(value); }
qint32 clsMyMenu::ItemWidth() const { return item().ItemWidth; }
void clsMyMenu::setItemWidth(qint64 value) { item().ItemWidth = narrowed<qint32>(value); }
qint32 clsMyMenu::HotKeyPos() const { return item().HotKeyPos; }
void clsMyMenu::setHotKeyPos(qint64 value) { item().HotKeyPos = narrowed<qint16>(value); }
qint32 clsMyMenu::Status() const { return item().Status; }
void clsMyMenu::setStatus(qint64 value) { item().Status = narrowed<quint8>(value); }
QString clsMyMenu::Caption() const { return item().Caption; }
void clsMyMenu::setCaption(const QString& value) { item().Caption = value; }
QString clsMyMenu::OriginalCaption() const { return item().OriginalCaption; }
void clsMyMenu::setOriginalCaption(const QString& value) { item().OriginalCaption = value; }

bool clsMyMenu::SideBarIsText() const {
    // Answers false without a current panel, where SideBarItem() and SideBarWidth() would throw.
    if (currentPanel_ < 1 || currentPanel_ > panels_.size()) return false;
    return (panel().SideBarFlags & 4) == 4;
}

MenuHandle clsMyMenu::SideBarItem() const { return panel().SideBarItem; }
qint32 clsMyMenu::SideBarWidth() const { return panel().SideBarWidth; }
qint32 clsMyMenu::PanelWidth() const { return panel().PanelWidth; }

qint32 clsMyMenu::PanelHeight() const {
    if (currentPanel_ < 1 || currentPanel_ > panels_.size()) return 0;
    return panel().PanelHeight;
}

qint16 clsMyMenu::HotKeyEdge() const { return narrowed<qint16>(panel().HotKeyEdge); }

// With set false this is a pure query. With set true it registers the menu and returns false,
// whether or not the menu was already known.
bool clsMyMenu::GetSetMDIchildSysMenu(MenuHandle menu, bool set) {
    if (!set) return childSysMenus_.contains(menu);
    if (!childSysMenus_.contains(menu)) childSysMenus_.insert(menu, int(childSysMenus_.size()) + 1);
    return false;
}

// A count above 32767 is reported as 0, not as an error.
qint16 clsMyMenu::MenuIDcount() const { return fitsIn<qint16>(items_.size()) ? qint16(items_.size()) : 0; }

void clsMyMenu::UpdatePanelID(const PanelInfo& data, const QString& text, bool partial) {
    if (currentPanel_ < 1 || currentPanel_ > panels_.size()) return;
    MenuPanelRecord& p = panels_[currentPanel_ - 1];
    // A slot that is missing or does not fit the field leaves the old value in place, so a short
    // array updates only what it carries.
    auto put32 = [&](int slot, qint32& field) {
        if (slot < data.size() && fitsIn<qint32>(data.at(slot))) field = qint32(data.at(slot));
    };
    put32(0, p.PanelWidth);
    put32(1, p.PanelHeight);
    put32(2, p.HotKeyEdge);
    put32(3, p.IconColumnWidth);
    // A partial update ends after the first four slots and leaves the side bar as it was.
    if (partial) return;
    put32(4, p.SideBarWidth);
    put32(5, p.SideBarExtent);
    put32(6, p.SideBarBackColor);
    put32(7, p.SideBarForeColor);
    p.SideBarCaption = text;
    if (9 < data.size() && fitsIn<quint8>(data.at(9))) p.SideBarFlags = quint8(data.at(9));
    if (10 < data.size()) p.SideBarItem = data.at(10);
}

void clsMyMenu::GetPanelInformation(PanelInfo& data, QString& text) const {
    data = PanelInfo(PanelSlots, 0);
    if (currentItem_ < 1 || currentItem_ > items_.size()) return;
    // The panel is looked up through the current item's submenu, not through currentPanel_. If
    // none is found, data stays all zero and text is left untouched.
    const auto at = panelKeys_.constFind(items_.at(currentItem_ - 1).hSubMenu);
    if (at == panelKeys_.cend()) return;
    const MenuPanelRecord& p = panels_.at(at.value() - 1);
    // Widened to 64 bits before adding, so the sum cannot overflow. A stored 200 is reported as
    // 216; passing this array back to UpdatePanelID() would store the larger width.
    data[0] = qint64(p.PanelWidth) + 16;
    data[1] = p.PanelHeight;
    data[2] = p.HotKeyEdge;
    data[3] = p.IconColumnWidth;
    data[4] = p.SideBarWidth;
    data[5] = p.SideBarExtent;
    data[6] = p.SideBarBackColor;
    data[7] = p.SideBarForeColor;
    data[9] = p.SideBarFlags;
    data[10] = p.SideBarItem;
    text = p.SideBarCaption;
}

bool clsMyMenu::SetMenuID(MenuHandle id, MenuHandle hSubMenu, bool byPosition, bool alwaysCreate) {
    bool found = false;
    if (byPosition) {
        // The position is not checked here; a bad one shows up when item() is next used.
        currentItem_ = id;
        found = true;
    } else if (const auto at = itemKeys_.constFind(itemKey(id, hSubMenu)); at != itemKeys_.cend()) {
        currentItem_ = at.value();
        found = true;
    }
    bool result = false;
    if (found) {
        // With alwaysCreate the result means a record was made, so a known item gives false;
        // without it, the result means the item was found.
        result = !alwaysCreate;
    } else if (alwaysCreate) {
        MenuItemRecord r;
        r.MenuID = id;
        r.hSubMenu = hSubMenu;
        items_.append(r);
        currentItem_ = items_.size();
        itemKeys_.insert(itemKey(id, hSubMenu), int(currentItem_));
        result = true;
        // Items of one submenu share a single panel record, made along with the first of them.
        if (!panelKeys_.contains(hSubMenu)) {
            MenuPanelRecord p;
            p.hSubMenu = hSubMenu;
            panels_.append(p);
            panelKeys_.insert(hSubMenu, int(panels_.size()));
        }
    }
    // Runs even when the item was not found. A submenu without a panel leaves the previous panel
    // current.
    if (const auto at = panelKeys_.constFind(hSubMenu); at != panelKeys_.cend()) currentPanel_ = at.value();
    return result;
}

void clsMyMenu::GetIconData(QList<qint64>& data, int iconIndex) const {
    data = QList<qint64>(3, 0);
    if (!images_) return;
    data[0] = images_->pictureHandle(iconIndex);
    data[1] = images_->pictureType(iconIndex);
    if (currentItem_ < 1 || currentItem_ > items_.size()) return;
    const quint8 status = items_.at(currentItem_ - 1).Status;
    // Bit 4 wins over bit 8: status 12 gives 1, status 8 gives 2, and with neither bit set the
    // slot is 0.
    data[2] = (status & 4) ? 1 : (status & 8) ? 2 : 0;
}

MenuHandle clsMyMenu::GetPanelID(int index) const {
    return index >= 1 && index <= panels_.size() ? panels_.at(index - 1).hSubMenu : 0;
}

void clsMyMenu::PurgeObsoleteMenus(MenuHandle hSubMenu) {
    if (!items_.isEmpty()) {
        QList<MenuItemRecord> kept;
        // Walking backwards reverses the survivors: purging B from A, B, C leaves C, A. Positions
        // held from before no longer fit, and currentItem_ is not adjusted, so call SetMenuID()
        // again.
        for (qsizetype i = items_.size() - 1; i >= 0; --i)
            if (items_.at(i).hSubMenu != hSubMenu) kept.append(items_.at(i));
        // When no item of another submenu remains, the item list stays as it is.
        if (!kept.isEmpty()) {
            items_ = kept;
            itemKeys_.clear();
            for (int i = 0; i < items_.size(); ++i) itemKeys_.insert(itemKey(items_.at(i).MenuID, items_.at(i).hSubMenu), i + 1);
        }
    }
    if (!panels_.isEmpty()) {
        QList<MenuPanelRecord> kept, dropped;
        for (qsizetype pos = panels_.size(); pos >= 1; --pos) {
            // The loop ends at position 1, so the first panel is current afterwards, whichever was
            // before.
            currentPanel_ = pos;
            const MenuPanelRecord& p = panels_.at(pos - 1);
            (p.hSubMenu != hSubMenu ? kept : dropped).append(p);
        }
        if (!kept.isEmpty()) {
            // Fonts are released only when their panels really leave the list; if nothing is kept,
            // the records stay and still need their handles.
            for (const MenuPanelRecord& p : dropped)
                if (p.SideBarFlags & 4) menuFonts().remove(p.SideBarItem);
            panels_ = kept;
            panelKeys_.clear();
            for (int i = 0; i < panels_.size(); ++i) panelKeys_.insert(panels_.at(i).hSubMenu, i + 1);
        }
    }
    childSysMenus_.remove(hSubMenu);
}

} // namespace vantrel
