/*
 * Paints a row of tabs on a host widget and turns mouse input into activation, scrolling and the
 * ItemClick and ItemClose signals. Create has to come before AddItem, which throws otherwise.
 * Changes to tabs or position end in Redraw, which lays the tabs out and asks the host for an
 * update; the drawing happens when paint is called. Tab, arrow and close rectangles are kept in
 * layout coordinates, where the first tab starts at x 0, and scroll_ shifts them into the strip: 3
 * shows the row from its start, negative values show what lies further right.
 */
#include "ui/TabStrip.h"

#include "ui/SystemColours.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace vantrel {

namespace {

int buttonNumber(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// Red rounded square with a white cross; brighter when hot, shaded when pressed.
void paintClosePicture(QPainter& p, const QRect& cell, bool hot, bool pressed) {
    QColor red(200, 40, 40);
    if (hot) red = QColor(235, 70, 70);
    // Tested after hot, so the pressed shade wins when both are set.
    if (pressed) red = QColor(150, 25, 25);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(red.darker(140));
    p.setBrush(red);
    p.drawRoundedRect(QRectF(cell).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    p.setPen(QPen(Qt::white, 2));
    const QRectF x = QRectF(cell).adjusted(4.5, 4.5, -4.5, -4.5).translated(pressed ? 1 : 0, pressed ? 1 : 0);
    p.drawLine(x.topLeft(), x.bottomRight());
    p.drawLine(x.topRight(), x.bottomLeft());
    p.restore();
}

} // namespace

TabStrip::TabStrip(QWidget* host) : QObject(host), host_(host) {
    tabFont_ = QFont(QStringLiteral("Carlito"));
    tabFont_.setPointSize(10);
    tabFont_.setBold(true);
    // Copied once the family and weight are set, so the two fonts differ only in size. A tab's
    // width therefore changes when it becomes active, and layoutTabs measures each tab with the
    // font it is drawn in.
    activeFont_ = tabFont_;
    activeFont_.setPointSize(12);
    InitColors();
}

QColor TabStrip::BlendColor(const QColor& first, const QColor& second, int weight) {
    weight = std::clamp(weight, 0, 255);
    // Weight 255 gives the first colour and 0 the second. For the strip's background, 192 and 255
    // at weight 127 make 255 + 127 * (-63) / 255 = 224 in each channel.
    auto mix = [weight](int a, int b) { return b + weight * (a - b) / 255; };
    return QColor(mix(first.red(), second.red()), mix(first.green(), second.green()), mix(first.blue(), second.blue()));
}

void TabStrip::InitColors() {
    back_ = BlendColor(oleToQColor(resolveOleColour(SysButtonFace)), oleToQColor(classicSystemColour(5)), 127);
    band_ = line_ = ink_ = QColor(158, 207, 239);
    activeText_ = oleToQColor(resolveOleColour(SysButtonText));
}

void TabStrip::Create(int left, int top, int width, int height) {
    tabs_.clear();
    created_ = true;
    Move(left, top, width, height);
}

void TabStrip::Move(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    // Brings the end of the row into view, using the total width of the last layout. With width
    // 300 and tabs of 400, scroll_ is -100 - 28 = -128, so the last tab ends at 272 and leaves
    // room for the arrows. Tabs of 200 would give 100, which is cut to 3.
    scroll_ = width - totalWidth_;
    if (totalWidth_ > width) scroll_ -= 28;
    if (scroll_ > 0) scroll_ = 3;
    Redraw();
}

void TabStrip::setLeft(int v) {
    if (v == left_) return;
    left_ = v;
    Redraw();
}

void TabStrip::setTop(int v) {
    if (v == top_) return;
    top_ = v;
    Redraw();
}

void TabStrip::setShowCloseButton(bool on) {
    if (on == showClose_) return;
    showClose_ = on;
    Redraw();
}

int TabStrip::indexOf(const QString& key) const {
    for (int i = 0; i < tabs_.size(); ++i)
        if (tabs_.at(i).Key.compare(key, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// Positions count from 1. The pointer leads into tabs_, so use it only until the list next
// changes.
const TabItem* TabStrip::Item(int position) const {
    return position >= 1 && position <= tabs_.size() ? &tabs_.at(position - 1) : nullptr;
}

const TabItem* TabStrip::Item(const QString& key) const {
    const int i = indexOf(key);
    return i < 0 ? nullptr : &tabs_.at(i);
}

void TabStrip::AddItem(const QString& key, const QString& text) {
    if (!created_) throw ProgramError(QStringLiteral("a tab added before the strip was made"));
    // Keys are compared without regard to letter case, so "Main" and "MAIN" cannot both be
    // present.
    if (indexOf(key) >= 0) throw KeyInUseError();
    TabItem t;
    t.Key = key;
    t.Text = text;
    tabs_.append(t);
    ActivateItem(key);
}

void TabStrip::ItemText(const QString& key, const QString& text) {
    const int i = indexOf(key);
    if (i < 0) return;
    tabs_[i].Text = text;
    Redraw();
}

void TabStrip::DeleteItem(const QString& key) {
    const int i = indexOf(key);
    if (i >= 0) tabs_.removeAt(i);
    Redraw();
}

void TabStrip::ActivateItem(const QString& key) {
    if (key == activeKey_) return;
    const int next = indexOf(key);
    if (next < 0) return;
    // The old tab is cleared before the new one is set. If the key differs from activeKey_ only in
    // letter case, both are the same tab, and this order leaves it active.
    if (const int old = indexOf(activeKey_); !activeKey_.isEmpty() && old >= 0) tabs_[old].Active = false;
    tabs_[next].Active = true;
    activeKey_ = key;
    EnsureVisible(key);
    Redraw();
}

bool TabStrip::EnsureVisible(const QString& key) {
    const int i = indexOf(key);
    if (i < 0) return false;
    const QRect& r = tabs_.at(i).TabRect;
    const int rLeft = r.left(), rRight = r.isNull() ? 0 : r.left() + r.width();
    const int sLeft = stripRect_.left(), sRight = stripRect_.left() + stripRect_.width();
    // Only scroll_ changes here; ActivateItem's Redraw applies it. A tab starting at 150 left of
    // the view gives -147, which places it 3 pixels in. With width 300 and scroll_ 3 the view ends
    // at 297, so a tab ending at 350 gives 3 - 53 - 28 = -78 and ends at 272, clear of the arrows.
    if (rLeft < sLeft) {
        scroll_ = 3 - rLeft;
    } else if (rRight >= sRight) {
        scroll_ = scroll_ - (rRight - sRight) - 28;
    } else {
        return true;
    }
    if (scroll_ > 0) scroll_ = 3;
    return true;
}

// Locks nest, and a surplus unlock is ignored. While one is held, Redraw skips the layout too, so
// the rectangles stay as they were; releasing the last lock draws nothing until Redraw is called
// again.
void TabStrip::LockUpdate(bool lock) {
    if (lock) ++lockCount_;
    else lockCount_ = std::max(0, lockCount_ - 1);
}

void TabStrip::layoutTabs() {
    stripRect_ = QRect(left_, top_, width_, height_ + 1);
    const int workTop = top_, workBottom = top_ + height_ + 1 - 3;
    totalWidth_ = 0;
    closeRect_ = QRect();
    int x = 0;
    for (TabItem& t : tabs_) {
        const QFontMetrics fm(t.Active ? activeFont_ : tabFont_);
        // A text 60 wide makes a tab of 70, or 90 when it is active and shows the close button,
        // whose 16 pixel square then ends 4 pixels short of the tab's right edge.
        int right = x + fm.horizontalAdvance(t.Text) + 10;
        if (t.Active && showClose_) {
            right += 20;
            closeRect_ = QRect(right - 20, workTop + 4, 16, 16);
        }
        t.TabRect = QRect(x, workTop, right - x, workBottom - workTop);
        totalWidth_ += right - x;
        x = right;
    }
    // The visible part of the row in layout coordinates: with scroll_ -78 it begins at 78.
    stripRect_ = QRect(-scroll_, top_, width_, height_ + 1);
    // What painting shows: whether tabs hide on either side, and the arrows when they do not fit.
    const int sLeft = stripRect_.left(), sRight = stripRect_.left() + stripRect_.width();
    moreLeft_ = moreRight_ = false;
    for (const TabItem& t : tabs_) {
        const int l = t.TabRect.left(), r = t.TabRect.left() + t.TabRect.width();
        // The last 30 pixels count as hidden because the arrows are drawn there. The flag can thus
        // be set when all tabs fit, but paint and MouseDown read it only while there is an arrow
        // rectangle.
        if (r > sRight - 30 || l > sRight - 30) moreRight_ = true;
        if (l < sLeft) moreLeft_ = true;
    }
    if (!tabs_.isEmpty()) {
        if (totalWidth_ > width_)
            arrowRect_ = QRect(QPoint(sRight - 25, top_ + 2), QPoint(sRight - 1, top_ + height_ + 1 - 2 - 1));
        else
            arrowRect_ = QRect();
    }
}

void TabStrip::requestPaint() {
    ++paintRequests_;
    if (host_) host_->update(QRect(left_, top_, width_, height_ + 1));
}

void TabStrip::Redraw() {
    if (lockCount_ > 0) return;
    layoutTabs();
    requestPaint();
}

QRect TabStrip::arrowRect() const { return arrowRect_.isNull() ? QRect() : toHost(arrowRect_); }
QRect TabStrip::closeRect() const { return closeRect_.isNull() ? QRect() : toHost(closeRect_); }
QRect TabStrip::tabRect(const QString& key) const {
    const TabItem* t = Item(key);
    return t ? toHost(t->TabRect) : QRect();
}

void TabStrip::paint(QPainter& p) const {
    if (!created_) return;
    p.save();
    const QRect strip(left_, top_, width_, height_ + 1);
    p.setClipRect(strip);
    p.fillRect(strip, back_);
    p.fillRect(QRect(left_, strip.bottom() - 1, width_, 2), band_);
    p.fillRect(QRect(left_, strip.bottom() - 2, width_, 1), line_);

    // From here on layout coordinates can be drawn as they are; the fills above are in the host's
    // own.
    p.translate(scroll_ + left_, 0);
    for (int i = 0; i < tabs_.size(); ++i) {
        const TabItem& t = tabs_.at(i);
        QRect r = t.TabRect;
        if (!r.intersects(stripRect_)) continue;
        p.fillRect(r, back_);
        r.setTop(r.top() + 3);
        if (t.Active) {
            p.setFont(activeFont_);
            // One row taller than the tab, to cover the line above the band and join the two. With
            // top_ 0 and height_ 25 the tab ends at row 22, the line is row 23 and the band rows
            // 24 and 25.
            p.fillRect(QRect(r.left(), r.top(), r.width(), r.height() + 1), band_);
            p.setPen(ink_);
            p.drawLine(r.right(), r.top(), r.right(), r.bottom());
            if (showClose_ && !closeRect_.isNull()) {
                const bool hot = lastCloseHot_;
                // The pressed look needs the pointer on the button, the left button held and a
                // press that began there, so dragging off the button lifts it.
                paintClosePicture(p, closeRect_, hot && !(lastCloseButton_ == 1 && pressed_), hot && lastCloseButton_ == 1 && pressed_);
                r.setRight(r.right() - 20);
            }
            p.setPen(activeText_);
        } else {
            p.setFont(tabFont_);
            p.setPen(ink_);
            if (i > 0) p.drawLine(r.left() - 1, r.top() + 3, r.left() - 1, r.bottom() - 2);
            if (i > 0 && i == tabs_.size() - 1) p.drawLine(r.right(), r.top() + 3, r.right(), r.bottom() - 2);
        }
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, t.Text);
    }
    // Drawn last, over any tab that reaches under them.
    if (!arrowRect_.isNull()) {
        p.fillRect(arrowRect_, back_);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const int cy = arrowRect_.center().y();
        const int lx = arrowRect_.left() + 2, rx = arrowRect_.right() - 2;
        p.setBrush(moreLeft_ ? ink_ : band_);
        p.drawPolygon(QPolygon({QPoint(lx, cy), QPoint(lx + 7, cy - 5), QPoint(lx + 7, cy + 5)}));
        p.setBrush(moreRight_ ? ink_ : band_);
        p.drawPolygon(QPolygon({QPoint(rx, cy), QPoint(rx - 7, cy - 5), QPoint(rx - 7, cy + 5)}));
    }
    p.restore();
}

void TabStrip::MouseDown(int button, int x, int y) {
    pressed_ = false;
    const QPoint pt = toLayout(x, y);
    // Tested before the tabs, since a tab may lie beneath the arrows. Of the 25 pixel rectangle
    // the first 10 columns scroll back and the other 15 forward.
    if (!arrowRect_.isNull() && arrowRect_.contains(pt)) {
        if (pt.x() < arrowRect_.left() + arrowRect_.width() - 15) {
            if (moreLeft_ && !tabs_.isEmpty()) {
                // With scroll_ -78 and a first tab 70 wide, one click gives -8 and the next 62,
                // which is cut to 3.
                scroll_ += tabs_.first().TabRect.width();
                if (scroll_ > 0) scroll_ = 3;
                Redraw();
            }
        } else if (moreRight_ && !tabs_.isEmpty()) {
            scroll_ -= tabs_.last().TabRect.width();
            Redraw();
        }
        return;
    }
    for (const TabItem& t : tabs_) {
        if (!t.HitTest(pt.x(), pt.y())) continue;
        // Both keys are copied first: ActivateItem overwrites activeKey_, and a slot of ItemClick
        // may change the list that t refers to. For the same reason the loop is left after the
        // signal.
        const QString previous = activeKey_;
        const QString key = t.Key;
        if (button == 1 && key != activeKey_) {
            ActivateItem(key);
            emit ItemClick(key, previous, 1);
        } else if (button == 1) {
            if (showClose_ && closeRect_.contains(pt)) {
                pressed_ = true;
                // drawCloseButton ignores a call that does not change the hot state, and the
                // pointer has usually made the button hot already. Switching it off first lets the
                // second call store the mouse button and show the press.
                drawCloseButton(button, false);
                drawCloseButton(button, true);
            }
        } else {
            emit ItemClick(key, QString(), 2);
        }
        return;
    }
    if (button == 2) emit ItemClick(QString(), QString(), 2);
}

void TabStrip::MouseMove(int button, int x, int y) {
    if (showClose_) drawCloseButton(button, closeRect_.contains(toLayout(x, y)));
}

void TabStrip::MouseUp(int button, int x, int y) {
    Q_UNUSED(button);
    if (!showClose_) return;
    if (pressed_) {
        // The press is cleared before the signal goes out, as a slot may alter the tabs. Releasing
        // elsewhere cancels the close; the tab itself is not removed here.
        pressed_ = false;
        drawCloseButton(0, false);
        if (closeRect_.contains(toLayout(x, y))) emit ItemClose(activeKey_);
    } else {
        drawCloseButton(0, false);
    }
}

void TabStrip::MouseLeave() {
    if (showClose_) drawCloseButton(0, false);
}

void TabStrip::drawCloseButton(int button, bool hot) {
    if (hot == lastCloseHot_) return;
    lastCloseHot_ = hot;
    lastCloseButton_ = button;
    ++paintRequests_;
    if (host_ && !closeRect_.isNull()) host_->update(toHost(closeRect_));
}

void TabStrip::attachMouse() {
    if (!host_) return;
    // Without tracking, Qt sends moves only while a button is held, and the close button would not
    // light up under a passing pointer.
    host_->setMouseTracking(true);
    host_->installEventFilter(this);
}

bool TabStrip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == host_) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        // Qt reports the second of two quick presses as a double click, so it is treated as a
        // press; otherwise fast clicks on an arrow would scroll only every other time.
        case QEvent::MouseButtonDblClick: {
            auto* m = static_cast<QMouseEvent*>(event);
            MouseDown(buttonNumber(m->button()), m->position().toPoint().x(), m->position().toPoint().y());
            break;
        }
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(event);
            // A move event names no single button, so the held ones are asked for.
            MouseMove(m->buttons() & Qt::LeftButton ? 1 : 0, m->position().toPoint().x(), m->position().toPoint().y());
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* m = static_cast<QMouseEvent*>(event);
            MouseUp(buttonNumber(m->button()), m->position().toPoint().x(), m->position().toPoint().y());
            break;
        }
        case QEvent::Leave:
            MouseLeave();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vantrel
