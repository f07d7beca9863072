#include "ui/OwnerMenu.h"

#include "ui/Faces.h"

#include "ui/DrawSurface.h"
#include "ui/SystemColours.h"

#include <QActionEvent>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPolygon>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include <cmath>

namespace vantrel {

namespace {

enum SysColour {
    ColourMenu = 4, ColourMenuText = 7, ColourHighlight = 13, ColourHighlightText = 14, ColourBtnShadow = 16,
    ColourGrayText = 17, ColourBtnHighlight = 20, Colour3DLight = 22
};

QColor sys(int index) { return oleToQColor(classicSystemColour(index)); }

// Width of one line of menu text, an ampersand marking the letter after it.
int menuTextWidth(const QFontMetrics& fm, const QString& text) {
    return fm.boundingRect(QRect(), Qt::TextSingleLine | Qt::TextShowMnemonic, text).width();
}

// The popup's side bar from its definition; width 0 when the title does not fit at 4 points, or the
// picture named is not there.
void buildSideBar(MenuPanel& panel, const QString& definition, const QPixmap& picture) {
    const SideBarDefinition def = SideBarDefinition::parse(definition);
    panel.sideBarWidth = 0;
    panel.sideBarPicture = QPixmap();
    panel.sideBarDefinition = definition;
    if (def.width <= 0) return;
    if (!def.isText()) {
        if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) return;
        int w = picture.width(), h = picture.height();
        // Fitted into the band, keeping its proportions; a smaller picture is not enlarged.
        if (w > def.width || h > panel.height) {
            const float scale = std::min(float(def.width) / float(w), float(panel.height) / float(h));
            w = int(std::nearbyint(w * scale));
            h = int(std::nearbyint(h * scale));
        }
        panel.sideBarWidth = def.width;
        panel.sideBarPicture = picture.scaled(std::max(w, 1), std::max(h, 1), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        panel.sideBarPictureAt = QPoint((def.width - w) / 2, (panel.height - h) / 2);
        panel.sideBarBack = def.hasBackColour  ? oleToQColor(def.backColour)
                            : def.backFromPicture ? QColor(picture.toImage().pixel(0, 0))
                                                  : sys(ColourMenu);
        panel.gradient = false;
        return;
    }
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
        if (w <= panel.height && h <= def.width) {
            panel.sideBarWidth = def.width;
            panel.sideBarFont = font;
            panel.sideBarText = def.caption;
            panel.sideBarTextWidth = w;
            panel.sideBarTextHeight = h;
            panel.sideBarBack = def.hasBackColour ? oleToQColor(def.backColour) : sys(ColourMenu);
            panel.sideBarFore = oleToQColor(def.foreColour);
            panel.gradient = def.gradient;
            return;
        }
    }
}

// One-pixel frame, light top-left and dark bottom-right (reversed when sunken); style 0 erases.
void drawBevel(QPainter* p, int left, int top, int right, int bottom, int style, bool sunken) {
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
    const int flags = Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::TextDontClip | Qt::AlignLeft | Qt::AlignTop;
    p->drawText(QRect(x, y, 0, 0), flags, text);
    if (!hotKey.isEmpty()) p->drawText(QRect(x + hotKeyEdge, y, 0, 0), flags, hotKey);
}

} // namespace

// ---- state ----

const MenuPanel& MenuState::prepare(const QMenu* popup, int iconCount) {
    MenuPanel& panel = panels_[popup];
    const QFontMetrics fm(popup->font());
    const QFontMetrics tfm(OwnerMenuStyle::titleFont());
    int height = 0, widestText = 0, widestHotKey = 0;
    bool anyIcon = false, rebuildSideBar = false;
    QString sideBarDefinition;
    const QList<QAction*> actions = popup->actions();
    for (const QAction* a : actions) {
        const QString caption = OwnerMenu::markupOf(a);
        const bool band = MenuCaption::isSideBar(caption);
        // A hidden item is not part of the popup; the side-bar item never shows anyway.
        if (!a->isVisible() && !band) continue;
        MenuItemRecord& rec = items_[{popup, a}];
        const bool changed = !rec.prepared || rec.originalCaption != caption;
        if (changed) {
            ++measured_;
            rec.prepared = true;
            rec.originalCaption = caption;
            rec.parsed = MenuCaption::parse(caption, iconCount, a->isSeparator() && a->text().isEmpty());
            const MenuCaption& m = rec.parsed;
            rec.textWidth = rec.hotKeyWidth = rec.height = 0;
            if (!m.sideBar) {
                if (m.separator && !m.titled) {
                    rec.height = 5;
                } else if (m.titled) {
                    rec.textWidth = menuTextWidth(tfm, m.caption());
                    rec.height = tfm.height() + 6;
                } else {
                    rec.textWidth = menuTextWidth(fm, m.text);
                    rec.height = std::max(fm.height(), 10) + 6;
                    if (!m.hotKey.isEmpty()) rec.hotKeyWidth = fm.horizontalAdvance(m.hotKey);
                }
            }
            if (band || !sideBarDefinition.isEmpty()) rebuildSideBar = true;
        }
        if (band) sideBarDefinition = caption;
        height += rec.height;
        widestText = std::max(widestText, rec.textWidth);
        widestHotKey = std::max(widestHotKey, rec.hotKeyWidth);
        anyIcon = anyIcon || rec.parsed.icon > 0;
    }
    // Records of actions that left the popup go.
    for (auto it = items_.begin(); it != items_.end();) {
        if (it.key().first == popup && !actions.contains(const_cast<QAction*>(it.key().second))) it = items_.erase(it);
        else ++it;
    }
    if (height != panel.height || sideBarDefinition != panel.sideBarDefinition) rebuildSideBar = true;
    panel.height = height;
    panel.iconColumn = anyIcon ? 18 + 5 : 5;
    panel.hotKeyEdge = widestText + 12;
    if (rebuildSideBar) {
        panel.sideBarWidth = 0;
        panel.sideBarDefinition.clear();
        if (!sideBarDefinition.isEmpty()) {
            ++sideBarsBuilt_;
            const SideBarDefinition def = SideBarDefinition::parse(sideBarDefinition);
            buildSideBar(panel, sideBarDefinition, def.isText() || !pictures_ ? QPixmap() : pictures_(popup, def.kind));
        }
    }
    // One old system version once needed a narrower panel for tabbed captions; never here.
    panel.width = panel.hotKeyEdge + widestHotKey + panel.iconColumn + panel.sideBarWidth;
    return panel;
}

const MenuPanel* MenuState::panel(const QMenu* popup) const {
    auto it = panels_.constFind(popup);
    return it == panels_.cend() ? nullptr : &it.value();
}

const MenuItemRecord* MenuState::item(const QMenu* popup, const QAction* action) const {
    auto it = items_.constFind({popup, action});
    return it == items_.cend() ? nullptr : &it.value();
}

void MenuState::forget(const QMenu* popup) {
    panels_.remove(popup);
    for (auto it = items_.begin(); it != items_.end();) {
        if (it.key().first == popup) it = items_.erase(it);
        else ++it;
    }
}

// ---- style ----

OwnerMenuStyle::OwnerMenuStyle(QList<QPixmap> images)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), images_(std::move(images)) {
    state_.setPictureSource([this](const QMenu* popup, const QString& kind) { return sideBarPicture(popup, kind); });
}

OwnerMenuStyle::OwnerMenuStyle(PlainPictures plain) : OwnerMenuStyle() { plain_ = std::max(0, plain.count); }

const QList<QPixmap>& OwnerMenuStyle::images() const {
    for (int i = 0; i < plain_; ++i) image(i);
    return images_;
}

QPixmap OwnerMenuStyle::image(int index) const {
    if (plain_ > 0) {
        if (images_.size() < plain_) images_.resize(plain_);
        if (images_.at(index).isNull()) images_[index] = plainPicture(index);
    }
    return images_.at(index);
}

QPixmap OwnerMenuStyle::sideBarPicture(const QMenu* popup, const QString& kind) const {
    bool number = false;
    const qint64 n = kind.trimmed().toLongLong(&number);
    if (number) return pictures_.value(n);
    QWidget* window = popup && popup->parentWidget() ? popup->parentWidget()->window() : nullptr;
    if (!window) return {};
    QWidget* where = window;
    if (auto* area = window->findChild<QMdiArea*>(); area && area->activeSubWindow() && area->activeSubWindow()->widget())
        where = area->activeSubWindow()->widget();
    const auto* label = where->findChild<QLabel*>(kind.trimmed());
    return label ? label->pixmap() : QPixmap();
}

QFont OwnerMenuStyle::titleFont() {
    QFont f(fontFamily(QStringLiteral("Tahoma")));
    f.setPixelSize(10);
    return f;
}

QString OwnerMenuStyle::fontFamily(const QString& face) { return standInFamily(face); }

QPixmap OwnerMenuStyle::plainPicture(int i) {
    QPixmap pix(16, 16);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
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

QList<QPixmap> OwnerMenuStyle::plainPictures(int count) {
    QList<QPixmap> list;
    for (int i = 0; i < count; ++i) list.append(plainPicture(i));
    return list;
}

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
    if (hint == SH_Menu_SupportsSections && qobject_cast<const OwnerMenu*>(widget)) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QSize OwnerMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                       const QWidget* widget) const {
    const auto* menu = qobject_cast<const OwnerMenu*>(widget);
    if (menu && type == CT_Menu) return size;
    if (menu && type == CT_MenuItem) {
        menu->ensurePrepared();
        const MenuItemRecord* rec = state_.item(menu, menu->optionAction());
        // Every item is as wide as the panel: the popup's minimum width carries it.
        return rec && rec->height > 0 ? QSize(1, rec->height) : QSize(0, 0);
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

void OwnerMenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const {
    if (qobject_cast<const OwnerMenu*>(widget)) {
        if (element == PE_PanelMenu) {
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
    if (menu && element == CE_MenuItem) {
        if (const auto* opt = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            drawItem(menu, opt, painter);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void OwnerMenuStyle::drawItem(const OwnerMenu* menu, const QStyleOptionMenuItem* opt, QPainter* p) const {
    const MenuPanel& panel = menu->ensurePrepared();
    const MenuItemRecord* rec = state_.item(menu, menu->optionAction());
    if (!rec || rec->parsed.sideBar) return;
    const MenuCaption& m = rec->parsed;
    const QRect r = opt->rect;
    const int sbo = panel.sideBarOffset();
    const int textLeft = panel.textLeft();
    const bool separator = m.separator;
    const bool disabled = !(opt->state & State_Enabled);
    const bool checked = opt->checked;
    const bool selected = (opt->state & State_Selected) && !disabled && !separator;
    const QColor fill = selected ? sys(ColourHighlight) : sys(ColourMenu);
    const QColor ink = selected || disabled || separator ? sys(ColourHighlightText) : sys(ColourMenuText);

    p->save();
    p->setFont(menu->font());
    if (!separator) {
        const bool hasIcon = m.icon > 0 && m.icon <= imageCount();
        const int from = r.left() + (hasIcon ? textLeft - 2 : sbo);
        p->fillRect(QRect(QPoint(from, r.top()), r.bottomRight()), fill);
        QString text = m.caption(), hotKey;
        if (const int pos = m.hotKeyPos(); pos > 0) {
            hotKey = text.mid(pos - 1);
            text = text.left(pos);
        }
        drawMenuText(p, r.left() + textLeft, r.top() + 3, text, hotKey, panel.hotKeyEdge, ink);
        if (disabled)
            drawMenuText(p, r.left() + textLeft - 1, r.top() + 2, text, hotKey, panel.hotKeyEdge, sys(ColourGrayText));
        if (checked) {
            p->fillRect(QRect(QPoint(sbo, r.top()), QPoint(textLeft - 6, r.bottom() - 1)),
                        disabled ? sys(ColourMenu) : sys(Colour3DLight));
            drawBevel(p, sbo - 2, r.top(), textLeft - 3, r.bottom() - 1, 1, true);
            if (!hasIcon) {
                drawCheckMark(p, sbo, r.top(), disabled ? sys(ColourHighlightText) : sys(ColourMenuText));
                if (disabled) drawCheckMark(p, sbo, r.top(), sys(ColourGrayText));
            }
        }
        if (hasIcon) {
            const QRect cell(sbo + 4, r.top() + (r.height() - 16) / 2, 16, 16);
            const QImage picture = image(m.icon - 1).toImage().scaled(16, 16);
            // An icon carries its own mask and is drawn as it is; a bitmap leaves the colour of its
            // top-left pixel out, unless its caption asks for it plain ("|N}").
            const bool bitmap = !picture.hasAlphaChannel();
            const qint64 mask = bitmap && m.transparency != 2 ? DrawSurface::cornerColour(picture) : DrawSurface::NoColour;
            if (disabled) p->drawImage(cell.topLeft(), DrawSurface::embossed(picture, mask, classicSystemColour(ColourBtnHighlight), classicSystemColour(ColourBtnShadow)));
            else p->drawImage(cell.topLeft(), DrawSurface::withoutColour(picture, mask));
            if (!disabled && !checked)
                drawBevel(p, sbo, r.top(), textLeft - 5, r.bottom() - 1, selected ? 1 : 0, false);
        }
        if (opt->menuItemType == QStyleOptionMenuItem::SubMenu) {
            const int cx = r.right() - 8, cy = r.center().y();
            p->setPen(Qt::NoPen);
            p->setBrush(ink);
            p->drawPolygon(QPolygon({QPoint(cx - 3, cy - 4), QPoint(cx + 1, cy), QPoint(cx - 3, cy + 4)}));
        }
    } else if (m.titled) {
        const QFont tf = titleFont();
        p->setFont(tf);
        const QString title = m.caption();
        const int tw = menuTextWidth(QFontMetrics(tf), title);
        const int titleLeft = sbo + (r.right() + 1 - sbo - tw) / 2;
        drawMenuText(p, titleLeft, r.top() + 3, title, QString(), 0, sys(ColourHighlight));
        if (!checked) {
            const int y = r.top() + r.height() / 2;
            drawBevel(p, sbo + 4 - 2, y, titleLeft - 4 + 2, y + 1, 1, false);
            drawBevel(p, titleLeft + tw + 4 - 2, y, r.right() + 1 - 4 + 2, y + 1, 1, false);
        }
    } else if (!checked) {
        drawBevel(p, r.left() + sbo, r.top() + 2, r.right() + 1 + sbo - 4, r.bottom() + 1 - 2, 1, false);
    }
    p->restore();
}

void OwnerMenuStyle::paintSideBar(QPainter& p, const MenuPanel& panel) {
    if (panel.sideBarWidth <= 0) return;
    const int w = panel.sideBarWidth, h = panel.height;
    p.fillRect(QRect(0, 0, w, h), panel.sideBarBack);
    if (!panel.sideBarPicture.isNull()) {
        p.drawPixmap(panel.sideBarPictureAt, panel.sideBarPicture);
        return;
    }
    if (panel.gradient) {
        // Each row darker than the one above by 2i/H per channel (halves to even), never below 0.
        int red = panel.sideBarBack.red(), green = panel.sideBarBack.green(), blue = panel.sideBarBack.blue();
        for (int i = 1; i <= h; ++i) {
            const int d = int(std::nearbyint(2.0 * i / h));
            red = std::clamp(red - d, 0, 255);
            green = std::clamp(green - d, 0, 255);
            blue = std::clamp(blue - d, 0, 255);
            p.fillRect(QRect(0, i - 1, w, 1), QColor(red, green, blue));
        }
    }
    p.save();
    p.setFont(panel.sideBarFont);
    p.setPen(panel.sideBarFore);
    const int x = (w - panel.sideBarTextHeight) / 2;
    const int y = panel.sideBarTextWidth + (h - panel.sideBarTextWidth) / 2;
    p.translate(x, y);
    p.rotate(-90);
    p.drawText(QRect(0, 0, panel.sideBarTextWidth, panel.sideBarTextHeight),
               Qt::TextSingleLine | Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, panel.sideBarText);
    p.restore();
}

// ---- popup ----

OwnerMenu::OwnerMenu(const QString& title, OwnerMenuStyle* style, QWidget* parent)
    : QMenu(title, parent), style_(style) {
    setStyle(style);
    setSeparatorsCollapsible(false);
    // Prepared every time it opens; unchanged items keep their sizes.
    connect(this, &QMenu::aboutToShow, this, [this] {
        dirty_ = true;
        ensurePrepared();
    });
}

OwnerMenu::~OwnerMenu() {
    if (style_) style_->state().forget(this);
}

QString OwnerMenu::markupOf(const QAction* action) {
    if (action->isSeparator() && action->text().isEmpty()) return QString();
    const QVariant stored = action->property(MarkupProperty);
    QString caption = stored.isValid() ? stored.toString() : action->text();
    if (!caption.contains(QLatin1Char('\t')) && !action->shortcut().isEmpty())
        caption += QLatin1Char('\t') + action->shortcut().toString(QKeySequence::NativeText);
    return caption;
}

const MenuPanel& OwnerMenu::ensurePrepared() const {
    static const MenuPanel none;
    if (!style_) return none;
    if (dirty_) {
        dirty_ = false;
        const MenuPanel& panel = style_->state().prepare(this, style_->imageCount());
        auto* self = const_cast<OwnerMenu*>(this);
        // The item rectangles carry a margin beyond the panel for the submenu arrow.
        if (minimumWidth() != panel.width + ItemMargin) self->setMinimumWidth(panel.width + ItemMargin);
        return panel;
    }
    const MenuPanel* panel = style_->state().panel(this);
    return panel ? *panel : none;
}

void OwnerMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
    QMenu::initStyleOption(option, action);
    optionAction_ = action;
}

void OwnerMenu::actionEvent(QActionEvent* event) {
    dirty_ = true;
    QMenu::actionEvent(event);
}

void OwnerMenu::paintEvent(QPaintEvent* event) {
    QMenu::paintEvent(event);
    if (!style_) return;
    QPainter p(this);
    OwnerMenuStyle::paintSideBar(p, ensurePrepared());
}

} // namespace vantrel
