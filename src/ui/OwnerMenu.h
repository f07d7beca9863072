#pragma once
// Owner-drawn popups: each item read from its caption markup (MenuCaption) and drawn with an icon
// column, its text, a hot-key column, titled separators and the popup's coloured side bar.
// OwnerMenuStyle serves one window's popups and keeps their state: one record per popup and
// action, measured once and reused until the caption or the popup's item set changes.

#include "ui/MenuCaption.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>

#include <functional>

namespace vantrel {

class OwnerMenu;

struct MenuItemRecord {
    bool prepared = false;
    QString originalCaption; // as read, markup included
    MenuCaption parsed;
    int height = 0;
    int textWidth = 0;
    int hotKeyWidth = 0;
};

struct MenuPanel {
    int width = 0;         // the whole popup, side bar included
    int height = 0;        // sum of the item heights
    int hotKeyEdge = 0;    // widest text + 12
    int iconColumn = 0;    // 23 with any icon, else 5
    // Side bar; width 0 means none.
    int sideBarWidth = 0;
    QString sideBarText;
    QFont sideBarFont;
    int sideBarTextWidth = 0;
    int sideBarTextHeight = 0;
    QPixmap sideBarPicture;   // a picture side bar: the picture as drawn (fitted), else null
    QPoint sideBarPictureAt;  // where it stands in the band, centred
    QColor sideBarBack;
    QColor sideBarFore;
    bool gradient = false;
    QString sideBarDefinition;
    // Drawing geometry.
    int sideBarOffset() const { return sideBarWidth > 0 ? sideBarWidth + 3 : 0; }
    int iconLeft() const { return iconColumn > 0 ? iconColumn + 5 : 0; }
    int textLeft() const { return iconLeft() + sideBarOffset(); }
};

// The picture a side bar names: a picture number, or a control holding a picture, by name with an
// optional index "(n)". Null when there is none.
using SideBarPictureSource = std::function<QPixmap(const QMenu* popup, const QString& kind)>;

class MenuState {
public:
    void setPictureSource(SideBarPictureSource source) { pictures_ = std::move(source); }
    // Brings a popup's records up to date: new or changed captions are read and measured again,
    // unchanged ones kept; the side bar is rebuilt when its definition or the popup's height changed.
    const MenuPanel& prepare(const QMenu* popup, int iconCount);
    const MenuPanel* panel(const QMenu* popup) const;
    const MenuItemRecord* item(const QMenu* popup, const QAction* action) const;
    void forget(const QMenu* popup);
    // Counters for the tests and the bench: captions read, side bars built.
    int measured() const { return measured_; }
    int sideBarsBuilt() const { return sideBarsBuilt_; }

private:
    QHash<const QMenu*, MenuPanel> panels_;
    QHash<QPair<const QMenu*, const QAction*>, MenuItemRecord> items_;
    SideBarPictureSource pictures_;
    int measured_ = 0;
    int sideBarsBuilt_ = 0;
};

class OwnerMenuStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit OwnerMenuStyle(QList<QPixmap> images = {});
    // The plain pictures of plainPictures(count), each drawn when a menu first shows it.
    struct PlainPictures {
        int count;
    };
    explicit OwnerMenuStyle(PlainPictures plain);
    int imageCount() const { return plain_ > 0 ? plain_ : int(images_.size()); }
    const QList<QPixmap>& images() const;
    MenuState& state() { return state_; }

    // The font of titled separators, and the families that stand in for the usual Windows faces.
    static QFont titleFont();
    static QString fontFamily(const QString& face);
    // Simple 16 x 16 pictures, one per index, for a window that has no image list of its own.
    static QList<QPixmap> plainPictures(int count);
    static QPixmap plainPicture(int index);
    // A picture a side bar may name by number ("{SIDEBAR:7|...}").
    void setPicture(qint64 number, const QPixmap& picture) { pictures_.insert(number, picture); }
    // The picture of a side-bar kind: a number from setPicture, else a label of that name (with its
    // index, "picSide(2)") on the active screen of the popup's window, else on the window itself.
    QPixmap sideBarPicture(const QMenu* popup, const QString& kind) const;

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

    // Paints a popup's side bar: the band, its gradient and the rising title.
    static void paintSideBar(QPainter& p, const MenuPanel& panel);

private:
    void drawItem(const OwnerMenu* menu, const QStyleOptionMenuItem* opt, QPainter* p) const;
    QPixmap image(int index) const;
    mutable QList<QPixmap> images_;
    int plain_ = 0;  // the count of plain pictures, each drawn when first shown
    QHash<qint64, QPixmap> pictures_;
    MenuState state_;
};

class OwnerMenu : public QMenu {
    Q_OBJECT
public:
    // The action property that holds a caption with its markup when the action's own text is the
    // plain one.
    static constexpr const char* MarkupProperty = "storedCaption";
    static constexpr int ItemMargin = 16;

    OwnerMenu(const QString& title, OwnerMenuStyle* style, QWidget* parent = nullptr);
    ~OwnerMenu() override;
    OwnerMenuStyle* ownerStyle() const { return style_; }
    // The caption as the markup reader sees it: markup, then a tab and the shortcut.
    static QString markupOf(const QAction* action);
    // Prepares the popup when its items changed since the last time.
    const MenuPanel& ensurePrepared() const;
    const QAction* optionAction() const { return optionAction_; }

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
    void actionEvent(QActionEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<OwnerMenuStyle> style_;
    mutable const QAction* optionAction_ = nullptr;
    mutable bool dirty_ = true;
};

} // namespace vantrel
