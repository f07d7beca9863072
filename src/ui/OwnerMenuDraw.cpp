// The drawing of owner-drawn menu items and side bars, and the style through which a popup's
// measure and draw requests reach the engine.
#include "ui/OwnerMenu.h"

#include "ui/DrawSurface.h"
#include "ui/Faces.h"
#include "ui/SystemColours.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include <cmath>

namespace vantrel {

namespace menudraw {

// Indexes in the numbering of Windows' system colours. They are passed to classicSystemColour(),
// so the values must keep that numbering.
enum SysColour {
    ColourMenu = 4, ColourMenuText = 7, ColourHighlight = 13, ColourHighlightText = 14, ColourBtnShadow = 16,
    ColourGrayText = 17, ColourBtnHighlight = 20, Colour3DLight = 22
};

QColor sys(int index) { return oleToQColor(classicSystemColour(index)); }

// With TextShowMnemonic an access key's "&" adds no width, so the result matches what
// drawMenuText() draws with the same flag.
int textWidth(const QFontMetrics& fm, const QString& text) {
    return fm.boundingRect(QRect(), Qt::TextSingleLine | Qt::TextShowMnemonic, text).width();
}

// One-pixel frame, light top-left and dark bottom-right (reversed when sunken); style 0 erases.
void drawBevel(QPainter* p, int left, int top, int right, int bottom, int style, bool sunken) {
    // Both upright lines are drawn 2 pixels inside left and right, so a caller who wants the frame
    // exactly on a and b passes a - 2 and b + 2. With bottom = top + 1 the frame shrinks to an
    // etched rule, one light row above one dark row, which is how separators are drawn.
    const QColor first = style == 0 ? sys(ColourMenu) : sys(sunken ? ColourBtnShadow : ColourBtnHighlight);
    const QColor second = style == 0 ? sys(ColourMenu) : sys(sunken ? ColourBtnHighlight : ColourBtnShadow);
    // Line ends are exclusive.
    p->setPen(first);
    if (bottom > top) p->drawLine(left + 2, bottom, left + 2, top + 1);
    if (right - 2 > left + 2) p->drawLine(left + 2, top, right - 3, top);
    p->setPen(second);
    if (bottom > top) p->drawLine(right - 2, top, right - 2, bottom - 1);
    if (right - 2 > left + 2) p->drawLine(right - 2, bottom, left + 3, bottom);
}

void drawCheckMark(QPainter* p, int left, int top, const QColor& colour) {
    // The stroke is a stepped path inside a 16-pixel cell: for left 0 and top 0 it covers x 7 to
    // 13 and y 6 to 12.
    const int x = left + 6, y = top + 6;
    const QPoint pts[] = {{x + 1, y + 4}, {x + 2, y + 4}, {x + 2, y + 5}, {x + 3, y + 5}, {x + 3, y + 6},
                          {x + 4, y + 6}, {x + 4, y + 4}, {x + 5, y + 4}, {x + 5, y + 2}, {x + 6, y + 2},
                          {x + 6, y + 1}, {x + 7, y + 1}, {x + 7, y}};
    p->setPen(colour);
    p->drawPolyline(pts, int(std::size(pts)));
}

void drawMenuText(QPainter* p, int x, int y, const QString& text, const QString& hotKey, int hotKeyEdge,
                  const QColor& colour) {
    p->setPen(colour);
    // The rectangles below have no size and only give the top-left corner. TextDontClip lets the
    // words run past them.
    const int flags = Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::TextDontClip | Qt::AlignLeft | Qt::AlignTop;
    p->drawText(QRect(x, y, 0, 0), flags, text);
    if (!hotKey.isEmpty()) p->drawText(QRect(x + hotKeyEdge, y, 0, 0), flags, hotKey);
}

// Draws picture `handle` of `type` (1 bitmap, 3 icon) in the 16 x 16 cell: an icon carries its own
// mask and is drawn as it is, as is anything in mode 2; a bitmap otherwise leaves the colour of its
// top-left pixel out. Disabled, the picture is embossed.
void drawMenuPicture(QPainter* p, MenuHandle handle, int type, int mode, const QPoint& cell, bool disabled) {
    const QPixmap pixmap = menuPictures().value(handle);
    if (pixmap.isNull()) return;
    // The scaling ignores the picture's proportions, so a picture that is not square is stretched
    // to fill the cell. The corner colour is read after scaling, from the same pixels that are
    // then drawn.
    const QImage picture = pixmap.toImage().scaled(16, 16);
    const bool plain = mode == 2 || type >= 2;
    const qint64 mask = plain ? DrawSurface::NoColour : DrawSurface::cornerColour(picture);
    if (disabled)
        p->drawImage(cell, DrawSurface::embossed(picture, mask, classicSystemColour(ColourBtnHighlight),
                                                 classicSystemColour(ColourBtnShadow)));
    else
        p->drawImage(cell, DrawSurface::withoutColour(picture, mask));
}

QWidget* windowOf(const QWidget* widget) {
    const auto* menu = qobject_cast<const OwnerMenu*>(widget);
    return menu ? menu->ownerWindow() : nullptr;
}

} // namespace menudraw

using namespace menudraw;

// Returns false when the item is not one this code serves, and drawControl() then lets the base
// style draw it. True means handled, even where nothing was painted. SetMenuID() has to succeed
// first, because the status, caption and icon read below are those of the item it selects.
bool DrawOwnerMenuItem(DrawItemRecord& r) {
    MenuModule& m = menuModule();
    m.CurrentMenu = r.hwndItem;
    clsMyMenu* state = ServingMenuState();
    if (!state || !state->SetMenuID(r.itemID, r.hwndItem, false, false) || r.CtlType != ODT_MENU) return false;
    QPainter* p = r.hDC;
    const int status = state->Status();
    const bool sideBarItem = status & MenuCaption::SideBarItem;
    MenuDrawGeometry& g = m.MenuDrawState;
    // A side bar item is let through only while the geometry is pending: it then refreshes the
    // offsets below and leaves without drawing. The band itself is painted by PaintSideBar().
    if (!p || (sideBarItem && !g.PanelPending)) return true;
    const bool separator = !sideBarItem && (status & MenuCaption::Separator);
    // Both flags must be set. drawControl() sets them together for an item that is not enabled.
    const bool disabled = (r.itemState & ODS_GRAYED) && (r.itemState & ODS_DISABLED);
    const bool checked = r.itemState & ODS_CHECKED;
    const bool selected = r.itemState & ODS_SELECTED;
    // The column offsets are kept between items and worked out again when marked pending or when
    // another popup draws; otherwise its items would be laid out with the former popup's columns.
    // With panel[3] = 20 and panel[4] = 30, the icon column is 25, the side bar offset 33 and the
    // text starts at 58. A zero slot adds no gap either.
    if (g.PanelPending || g.LastMenu != r.hwndItem) {
        PanelInfo panel;
        QString caption;
        state->GetPanelInformation(panel, caption);
        g.IconColumn = panel[3] ? int(panel[3]) + 5 : 0;
        g.SideBarOffset = panel[4] ? int(panel[4]) + 3 : 0;
        g.TextLeft = g.IconColumn + g.SideBarOffset;
        g.PanelPending = false;
        g.LastMenu = r.hwndItem;
    }
    if (sideBarItem) return true;

    const QRect& item = r.rcItem;
    // QRect::right() and bottom() name the last pixel inside, so an item at 0 that is 100 wide has
    // right() 99 and gives 100 here.
    const int right = item.right() + 1, bottom = item.bottom() + 1; // the edges past the item
    const int sbo = g.SideBarOffset, textLeft = g.TextLeft;
    const bool highlighted = selected && !disabled && !separator;
    const QColor fill = highlighted ? sys(ColourHighlight) : sys(ColourMenu);
    // For a disabled item this is the light under-layer of the embossed text; the grey layer is
    // drawn over it further down.
    const QColor ink = highlighted || disabled || separator ? sys(ColourHighlightText) : sys(ColourMenuText);
    const QColor checkBox = disabled ? sys(ColourMenu) : sys(Colour3DLight);
    const OwnerMenu* popup = OwnerMenuOf(r.hwndItem);

    p->save();
    p->setFont(popup ? popup->font() : p->font());
    if (!separator) {
        const bool hasIcon = state->Icon() > 0 && state->ImageViewer() > 0;
        // With an icon the fill starts just before the text, so the highlight bar leaves the
        // icon's cell in the panel's colour. Without one it starts right after the side bar.
        const int from = item.left() + (hasIcon ? textLeft - 2 : sbo);
        p->fillRect(QRect(QPoint(from, item.top()), QPoint(right - 1, bottom - 1)), fill);
        QString text = state->Caption(), hotKey;
        // The position counts from 1, and the character at it goes into both parts: for 5, the
        // text keeps indexes 0 to 4 and the hot key starts at index 4. The hot key must be cut
        // first, since the next line shortens the text. Zero or less means no hot key.
        if (const int pos = state->HotKeyPos(); pos > 0) {
            hotKey = text.mid(pos - 1);
            text = text.left(pos);
        }
        const int hotKeyEdge = state->HotKeyEdge();
        drawMenuText(p, item.left() + textLeft, item.top() + 3, text, hotKey, hotKeyEdge, ink);
        // The grey copy lies one pixel up and left of the light one, which leaves a light edge
        // showing and makes the words look engraved.
        if (disabled)
            drawMenuText(p, item.left() + textLeft - 1, item.top() + 2, text, hotKey, hotKeyEdge, sys(ColourGrayText));
        if (checked) {
            // The fill and the sunken frame belong together: with sbo 33 and textLeft 58 the fill
            // covers columns 33 to 52, and the frame's uprights stand at 33 and 53.
            p->fillRect(QRect(QPoint(sbo, item.top()), QPoint(textLeft - 6, bottom - 2)), checkBox);
            drawBevel(p, sbo - 2, item.top(), textLeft - 3, bottom - 2, 1, true);
            if (!hasIcon) {
                drawCheckMark(p, sbo, item.top(), disabled ? sys(ColourHighlightText) : sys(ColourMenuText));
                if (disabled) drawCheckMark(p, sbo, item.top(), sys(ColourGrayText));
            }
        }
        if (hasIcon) {
            // Drawn at every paint: a repaint here starts from the bare panel.
            QList<qint64> data;
            state->GetIconData(data, state->Icon());
            // The cell is centred in the item's height: an item 22 high leaves 3 pixels above the
            // picture.
            const QPoint cell(sbo + 4, item.top() + (item.height() - 16) / 2);
            drawMenuPicture(p, data[0], int(data[1]), int(data[2]), cell, disabled);
            // Selecting raises a frame round the icon; otherwise style 0 paints the same lines in
            // the menu colour. A checked item already has its sunken frame here, so it is left
            // alone.
            if (!disabled && !checked) drawBevel(p, sbo, item.top(), textLeft - 5, bottom - 1, selected ? 1 : 0, false);
        }
    } else if (const QString title = state->Caption(); !title.isEmpty()) {
        const QFont tf = OwnerMenuStyle::titleFont();
        p->setFont(tf);
        // The width must be measured in the font the title is drawn in, or the title and the rules
        // on both sides of it would not line up.
        const int tw = textWidth(QFontMetrics(tf), title);
        // The title is centred in the room right of the side bar. With sbo 33, right 233 and a
        // title 60 wide it starts at 103; the rules then run from 37 to 99 and from 167 to 229, 4
        // pixels clear of the words and of the edges.
        const int titleLeft = sbo + (right - sbo - tw) / 2;
        drawMenuText(p, titleLeft, item.top() + 3, title, QString(), 0, sys(ColourHighlight));
        // A separator marked as checked shows its title without rules; one with no title shows
        // nothing at all.
        if (!checked) {
            const int y = item.top() + item.height() / 2;
            drawBevel(p, sbo + 4 - 2, y, titleLeft - 4 + 2, y + 1, 1, false);
            drawBevel(p, titleLeft + tw + 4 - 2, y, right - 4 + 2, y + 1, 1, false);
        }
    } else if (!checked) {
        drawBevel(p, item.left() + sbo, item.top() + 2, right + sbo - 4, bottom - 2, 1, false);
    }
    p->restore();
    return true;
}

void PaintSideBar(QPainter& p, const PanelInfo& panel, const QString& caption) {
    // The size is tested first because the slots are indexed right after it. Without a handle in
    // slot 10 or a positive width in slot 4 there is no band to paint.
    if (panel.size() < PanelSlots || panel[10] == 0 || panel[4] <= 0) return;
    const int w = int(panel[4]), h = int(panel[1]);
    const QColor back = oleToQColor(quint32(panel[6]));
    p.fillRect(QRect(0, 0, w, h), back);
    // Bit 2 asks for a picture and wins over bit 4, which asks for text; bit 32 adds shading under
    // the text only. With neither 2 nor 4 the band stays plain.
    const int flags = int(panel[9]);
    if (flags & 2) {
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Each slot packs two 16-bit numbers, low word first: slot 5 holds x and y, slot 7 width
        // and height. For text the same slots mean something else: slot 5 is the text's height and
        // width, slot 7 its colour.
        p.drawPixmap(QRect(LoWord(qint32(panel[5])), HiWord(qint32(panel[5])), LoWord(qint32(panel[7])), HiWord(qint32(panel[7]))),
                     menuPictures().value(panel[10]));
        p.restore();
        return;
    }
    if (!(flags & 4)) return;
    const int textHeight = LoWord(qint32(panel[5])), textWidthPx = HiWord(qint32(panel[5]));
    if (flags & 32) {
        // Each row darker than the one above by 2i/H per channel (halves to even), never below 0.
        int red = back.red(), green = back.green(), blue = back.blue();
        for (int i = 1; i <= h; ++i) {
            // The steps add up from row to row. For h = 100, d is 0 up to row 25 (0.5 rounds to
            // 0), 1 for rows 26 to 74 and 2 from row 75 (1.5 rounds to 2). That is 101 in all, so
            // a channel starting at 200 ends at 99.
            const int d = int(std::nearbyint(2.0 * i / h));
            red = std::clamp(red - d, 0, 255);
            green = std::clamp(green - d, 0, 255);
            blue = std::clamp(blue - d, 0, 255);
            p.fillRect(QRect(0, i - 1, w, 1), QColor(red, green, blue));
        }
    }
    p.save();
    p.setFont(menuFonts().value(panel[10]));
    p.setPen(oleToQColor(quint32(panel[7])));
    // The text rises from the bottom, centred in the band.
    p.translate((w - textHeight) / 2, textWidthPx + (h - textWidthPx) / 2);
    p.rotate(-90);
    p.drawText(QRect(0, 0, textWidthPx, textHeight), Qt::TextSingleLine | Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
               caption);
    p.restore();
}

// ---- style ----

OwnerMenuStyle::OwnerMenuStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

// A size in pixels keeps the title's height the same whatever the screen's resolution in points.
QFont OwnerMenuStyle::titleFont() {
    QFont f(fontFamily(QStringLiteral("Tahoma")));
    f.setPixelSize(10);
    return f;
}

QString OwnerMenuStyle::fontFamily(const QString& face) { return standInFamily(face); }

// Owner-drawn popups get no margins or frame, so items start at the popup's own edge. The side bar
// is painted from (0, 0) and the item code uses offsets from that edge, so any margin here would
// shift the two apart.
int OwnerMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    if (qobject_cast<const OwnerMenu*>(widget)) {
        switch (metric) {
        case PM_MenuHMargin:
        case PM_MenuVMargin:
        case PM_MenuPanelWidth:
        case PM_MenuTearoffHeight:
        case PM_MenuDesktopFrameWidth:
            return 0;
        default:
            break;
        }
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int OwnerMenuStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                              QStyleHintReturn* returnData) const {
    if (hint == SH_UnderlineShortcut) return 1;
    // Without this hint Qt treats a separator with a title as a plain one.
    if (hint == SH_Menu_SupportsSections && qobject_cast<const OwnerMenu*>(widget)) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

// An item's height is asked of the owner window through WM_MEASUREITEM. A height of zero or less
// gives an empty size, so the item takes no room; a request the window does not handle falls
// through to the base style.
QSize OwnerMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                       const QWidget* widget) const {
    const auto* menu = qobject_cast<const OwnerMenu*>(widget);
    if (menu && type == CT_Menu) return size;
    if (menu && type == CT_MenuItem) {
        MeasureItemRecord r;
        r.itemID = OwnerMenu::itemID(menu->optionAction());
        r.popup = menu->handle();
        // The popup's width is its panel's (set when it opens): the platform adds a shortcut
        // column of its own to any width an item reports.
        if (MenuWindowProc(windowOf(menu), WM_MEASUREITEM, 0, qintptr(&r)))
            return r.itemHeight > 0 ? QSize(1, r.itemHeight) : QSize(0, 0);
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

void OwnerMenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const {
    if (qobject_cast<const OwnerMenu*>(widget)) {
        if (element == PE_PanelMenu) {
            // This fill is the ground the items count on, since an item with an icon does not
            // paint behind its icon cell.
            painter->fillRect(option->rect, sys(ColourMenu));
            return;
        }
        if (element == PE_FrameMenu) return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void OwnerMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
    const auto* menu = qobject_cast<const OwnerMenu*>(widget);
    if (menu && element == CE_MenuEmptyArea) return; // the panel already has the menu colour
    const auto* opt = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (menu && element == CE_MenuItem && opt) {
        DrawItemRecord r;
        r.itemID = OwnerMenu::itemID(menu->optionAction());
        r.hwndItem = menu->handle();
        r.hDC = painter;
        r.rcItem = opt->rect;
        // Qt's state is translated into the flags DrawOwnerMenuItem() tests.
        if (opt->state & State_Selected) r.itemState |= ODS_SELECTED;
        if (!(opt->state & State_Enabled)) r.itemState |= ODS_GRAYED | ODS_DISABLED;
        if (opt->checked) r.itemState |= ODS_CHECKED;
        if (MenuWindowProc(windowOf(menu), WM_DRAWITEM, 0, qintptr(&r))) {
            if (opt->menuItemType == QStyleOptionMenuItem::SubMenu) {
                // The platform's own part of an owner-drawn item: its submenu's arrow.
                const bool highlighted = (opt->state & State_Selected) && (opt->state & State_Enabled);
                const QRect& rect = opt->rect;
                // The arrow points right, with its tip 7 pixels inside the item's last column: for
                // rect.right() 199, cx is 191 and the tip is at 192.
                const int cx = rect.right() - 8, cy = rect.center().y();
                painter->save();
                painter->setPen(Qt::NoPen);
                painter->setBrush(highlighted ? sys(ColourHighlightText) : sys(ColourMenuText));
                painter->drawPolygon(QPolygon({QPoint(cx - 3, cy - 4), QPoint(cx + 1, cy), QPoint(cx - 3, cy + 4)}));
                painter->restore();
            }
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void OwnerMenu::paintEvent(QPaintEvent* event) {
    // The base class paints panel and items first, so the band lies on top of them. The painter is
    // opened only afterwards, because a widget takes one active painter at a time.
    QMenu::paintEvent(event);
    PanelInfo panel;
    QString caption;
    if (!panelInformation(panel, caption)) return;
    QPainter p(this);
    PaintSideBar(p, panel, caption);
}

} // namespace vantrel
