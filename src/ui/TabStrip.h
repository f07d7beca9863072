#pragma once
// A row of text tabs drawn on a host widget's own surface: no window of its own. The host paints
// it from its paintEvent (paint()) and hands it the mouse (the four Mouse* routines, or
// attachMouse() to have the host's mouse events forwarded). Tabs keep their insertion order and
// are found by key (letter case ignored); the active tab may carry a close button; when the tabs
// do not fit, two arrows at the right end scroll them.
// Host and layout positions follow one rule for painting and for the mouse:
// layout x = host x - scroll offset - left, layout y = host y.

#include "platform/Errors.h"

#include <QFont>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class QPainter;

namespace vantrel {

// A tab added under a key the strip already holds (keys are compared without regard to case).
class KeyInUseError : public Error {
public:
    static constexpr int Number = 457;
    KeyInUseError() : Error(Number, QStringLiteral("This key is already associated with an element of this collection")) {}
};

struct TabItem {
    QString Key;
    QString Text;
    bool Active = false;
    QRect TabRect; // layout coordinates, edges right/bottom outside; empty until the first layout
    bool HitTest(int x, int y) const {
        return x >= TabRect.left() && x < TabRect.left() + TabRect.width() && y >= TabRect.top() &&
               y < TabRect.top() + TabRect.height();
    }
};

class TabStrip : public QObject {
    Q_OBJECT
public:
    explicit TabStrip(QWidget* host);

    void Create(int left, int top, int width, int height);
    void Move(int left, int top, int width, int height);
    int left() const { return left_; }
    int top() const { return top_; }
    void setLeft(int v);
    void setTop(int v);
    void setShowCloseButton(bool on);
    bool showCloseButton() const { return showClose_; }

    int TabCount() const { return int(tabs_.size()); }
    // 1-based position, or nullptr.
    const TabItem* Item(int position) const;
    const TabItem* Item(const QString& key) const;
    // Appends a tab and makes it the active one. A key already there raises KeyInUseError, and a
    // strip not yet made a ProgramError; nothing changes then.
    void AddItem(const QString& key, const QString& text);
    void ItemText(const QString& key, const QString& text);
    void DeleteItem(const QString& key);
    // A key that names no tab changes nothing.
    void ActivateItem(const QString& key);
    bool IsExists(const QString& key) const { return indexOf(key) >= 0; }
    // False for a missing key. Does not redraw.
    bool EnsureVisible(const QString& key);
    void LockUpdate(bool lock);
    void ResetLockCount() { lockCount_ = 0; }
    void Redraw();
    void InitColors();
    QString activeKey() const { return activeKey_; }
    int scrollOffset() const { return scroll_; }
    int totalWidth() const { return totalWidth_; }
    // Arrows' area in host coordinates; empty when the tabs fit.
    QRect arrowRect() const;
    // The active tab's close button in host coordinates; empty when there is none.
    QRect closeRect() const;
    // A tab's rectangle in host coordinates.
    QRect tabRect(const QString& key) const;
    // Paints requested of the host since the strip was made (the tests count them).
    int paintRequests() const { return paintRequests_; }

    // Mouse, in host coordinates; button 1 left, 2 right.
    void MouseDown(int button, int x, int y);
    void MouseMove(int button, int x, int y);
    void MouseUp(int button, int x, int y);
    void MouseLeave();
    // Forwards the host's mouse events to the routines above.
    void attachMouse();

    void paint(QPainter& p) const;

    static QColor BlendColor(const QColor& first, const QColor& second, int weight);

signals:
    void ItemClick(const QString& key, const QString& previousKey, int button);
    void ItemClose(const QString& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int indexOf(const QString& key) const;
    void layoutTabs();
    void requestPaint();
    void drawCloseButton(int button, bool hot);
    QPoint toLayout(int x, int y) const { return {x - scroll_ - left_, y}; }
    QRect toHost(const QRect& r) const { return r.translated(scroll_ + left_, 0); }

    QPointer<QWidget> host_;
    QList<TabItem> tabs_;
    bool created_ = false;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    QString activeKey_;
    QFont tabFont_, activeFont_;
    int scroll_ = 3;
    int totalWidth_ = 0;
    bool moreRight_ = false, moreLeft_ = false;
    QRect arrowRect_; // layout; null when no arrows
    QRect stripRect_; // layout
    QRect closeRect_; // layout
    bool pressed_ = false;
    bool showClose_ = false;
    bool lastCloseHot_ = false;
    int lastCloseButton_ = 0;
    int lockCount_ = 0;
    int paintRequests_ = 0;
    QColor back_, band_, line_, ink_, activeText_;
};

} // namespace vantrel
