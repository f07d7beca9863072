/*
 * Shows one tab button for each window of an MDI area, with a video label and four notification
 * glyphs at the right end. RefreshFormTabs matches the buttons to the area's windows in creation
 * order and fills FormTabNames alongside, so a button and its window's name share one index.
 * tabClicked goes the other way, from index to name to window. The first button is made in the
 * constructor and outlives every refresh, because new tabs copy their look from it.
 */
#include "app/TabBar.h"

#include "common/Screens.h"
#include "ui/FaceButton.h"
#include "ui/Faces.h"
#include "ui/SystemColours.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>

#include <cmath>

namespace vantrel {

namespace {
// Rounds to the nearest pixel, halves away from zero, rather than cutting the fraction off.
int px(double twips) { return static_cast<int>(std::lround(twips / TabBar::TwipsPerPixel)); }
const QColor kStripBack(192, 192, 192);
const QColor kPanelBack(62, 179, 223);
const QColor kTabBack(82, 152, 199);
const QColor kTabFore(0, 0, 192);
const QColor kHighlightBack(0, 255, 255);
} // namespace

TabBar::TabBar(QMdiArea* area, QWidget* parent) : QWidget(parent), area_(area) {
    setObjectName(QStringLiteral("bgTabBack"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kStripBack);
    setPalette(pal);
    setFixedHeight(px(390));

    panel_ = new QWidget(this);
    panel_->setObjectName(QStringLiteral("bgTab"));
    panel_->setAutoFillBackground(true);
    pal.setColor(QPalette::Window, kPanelBack);
    panel_->setPalette(pal);
    panel_->setGeometry(px(15), px(15), px(PanelTwips), px(390));

    // With no button in the list yet, makeTab has nothing to copy from, so the look that later
    // tabs take over is set here by hand.
    FaceButton* first = makeTab(0);
    QFont f = standInFont(QStringLiteral("Calibri"));
    f.setPointSizeF(11.25);
    f.setBold(true);
    first->setFont(f);
    first->setBackColor(qColorToOle(kTabBack));
    first->setForeColor(qColorToOle(kTabFore));
    first->setGeometry(0, 0, px(MaxTabTwips), px(365));
    // Stays hidden until a refresh finds a window for it.
    first->hide();

    // The help-video label and the notification pictures keep their places at the right.
    auto* right = new QWidget(this);
    // resizeEvent finds this widget by this name, so the two must be changed together.
    right->setObjectName(QStringLiteral("rightOfStrip"));
    auto* lay = new QHBoxLayout(right);
    lay->setContentsMargins(0, 0, 4, 0);
    lay->setSpacing(4);
    auto* videos = new QLabel(QStringLiteral("Watch Youtube Video's"), right);
    videos->setObjectName(QStringLiteral("lblVideos"));
    // Colours by the palette, the room by margins: a style sheet would give each label a style of its
    // own to polish and paint through. As a padded label, it keeps the room of an "x" beside its text
    // and sets the text in by half of it.
    videos->setAutoFillBackground(true);
    QPalette red = videos->palette();
    red.setColor(QPalette::Window, QColor(0xff, 0, 0));
    red.setColor(QPalette::WindowText, Qt::white);
    videos->setPalette(red);
    QFont bold = videos->font();
    bold.setBold(true);
    videos->setFont(bold);
    const int x = QFontMetrics(bold).horizontalAdvance(QLatin1Char('x'));
    // With an "x" 7 pixels wide the indent is 3 and the right margin 6 + 7 - 3 = 10, so the text
    // has 9 pixels to its left and 10 to its right.
    videos->setIndent(x / 2);
    videos->setContentsMargins(6, 1, 6 + x - x / 2, 1);
    videos->setCursor(Qt::PointingHandCursor);
    videos->installEventFilter(this);
    lay->addWidget(videos);
    auto* notes = new QWidget(right);
    notes->setObjectName(QStringLiteral("bgNotification"));
    auto* nl = new QHBoxLayout(notes);
    nl->setContentsMargins(0, 0, 0, 0);
    nl->setSpacing(2);
    static const char* const glyphs[] = {"\u2709", "\u260E", "\u2605", "\u2139"};
    for (int i = 0; i < 4; ++i) {
        auto* img = new QLabel(QString::fromUtf8(glyphs[i]), notes);
        img->setObjectName(QStringLiteral("imgNotification(%1)").arg(i));
        // eventFilter knows a notification picture by this property and sends its value with the
        // signal.
        img->setProperty("index", i);
        QPalette white = img->palette();
        white.setColor(QPalette::WindowText, Qt::white);
        img->setPalette(white);
        QFont glyph = img->font();
        glyph.setPixelSize(14);
        img->setFont(glyph);
        img->installEventFilter(this);
        nl->addWidget(img);
    }
    lay->addWidget(notes);
    // No layout of the strip manages this widget, so it must take its own size here; resizeEvent
    // places it by that width and height.
    right->adjustSize();
    // Keeps it above the tab panel where the two overlap.
    right->raise();
}

// Shares the panel evenly among n tabs, up to a widest tab. With a panel of 10000 and a maximum of
// 3000, three tabs get 3000 each and four get 2500. No tabs gives 0, which also avoids dividing by
// zero.
int TabBar::tabWidthTwips(int n, int panelTwips, int maxTwips) {
    if (n <= 0) return 0;
    const double share = static_cast<double>(panelTwips) / n;
    // Halves go to the even number.
    const double w = std::nearbyint(std::min(share, static_cast<double>(maxTwips)));
    return static_cast<int>(w);
}

// `index` only goes into the object name; the button's real place is the end of the list, so
// callers pass the current list size.
FaceButton* TabBar::makeTab(int index) {
    auto* b = new FaceButton(panel_);
    b->setObjectName(QStringLiteral("cmdOpenForms(%1)").arg(index));
    b->setFocusPolicy(Qt::NoFocus);
    // The position is looked up at the click instead of being stored, so it follows the list as it
    // is then.
    connect(b, &FaceButton::clicked, this, [this, b] { tabClicked(buttons_.indexOf(b)); });
    if (!buttons_.isEmpty()) {
        // New tabs take the look of the first one.
        FaceButton* first = buttons_.first();
        b->setFont(first->font());
        b->setFontStyle(first->FontStyle());
        b->setBackColor(first->BackColor());
        b->setForeColor(first->ForeColor());
        b->setGradientMode(first->GradientMode());
        b->setProperty("highlighted", false);
        b->resize(first->size());
    }
    buttons_.append(b);
    return b;
}

// Reuses the buttons already there, makes the ones lacking and deletes those left over. Positions
// in buttons_ and FormTabNames agree again when the loop is done.
void TabBar::RefreshFormTabs() {
    int n = 0;
    FormTabNames.clear();
    const auto subs = area_->subWindowList(QMdiArea::CreationOrder);
    // The first button is never deleted, so it has to be hidden for the case of no windows; the
    // loop shows it again if there is one.
    buttons_.first()->hide();
    for (QMdiSubWindow* sub : subs) {
        QWidget* w = sub->widget();
        // A sub-window without content gets neither a tab nor a name, which is why n is counted
        // apart from the loop.
        if (!w) continue;
        FaceButton* b = n < buttons_.size() ? buttons_.at(n) : makeTab(n);
        // A tab is a button: a caption's "&" would be read as its access key.
        const QString caption = w->windowTitle().replace(QLatin1Char('&'), QStringLiteral("&&"));
        if (b->Caption() != caption) b->setCaption(caption);
        b->setVisible(true);
        FormTabNames.append(w->objectName());
        ++n;
    }
    // Surplus tabs go; the first one is only hidden.
    while (buttons_.size() > std::max(n, 1)) delete buttons_.takeLast();

    const int w = tabWidthTwips(n, PanelTwips, MaxTabWidth);
    if (n > 0) {
        int x = 0;
        for (FaceButton* b : buttons_) {
            // Asks about visibility relative to the panel, so the tabs are laid out even while the
            // strip itself is not on screen.
            if (!b->isVisibleTo(panel_)) continue;
            b->setProperty("leftTwips", x);
            b->setProperty("widthTwips", w);
            b->setGeometry(px(x), 0, px(w), px(365));
            // Positions add up in twips and are converted one by one, so the rounding of the left
            // edges does not pile up along the row.
            x += w;
        }
    }

    QMdiSubWindow* active = area_->currentSubWindow();
    if (active && active->widget()) {
        const QString name = active->widget()->objectName();
        // The highlight moves only when another window has become current; otherwise the tabs keep
        // the look they have.
        if (name != LastActiveFormName) {
            // Windows are told apart by object name alone, so of two with the same name the first
            // tab is highlighted.
            const int i = FormTabNames.indexOf(name);
            if (i >= 0) HighlightFormTab(i);
        }
        LastActiveFormName = name;
    }
}

void TabBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Keeps the group at the right edge and centred in height: in a strip 1000 wide, a group of
    // 200 starts at 800.
    if (auto* right = findChild<QWidget*>(QStringLiteral("rightOfStrip"), Qt::FindDirectChildrenOnly))
        right->move(width() - right->width(), (height() - right->height()) / 2);
}

// Gives tab k the highlighted look and all others the plain one. An index outside the list, such
// as -1, leaves every tab plain.
void TabBar::HighlightFormTab(int k) {
    QFont highlighted = standInFont(QStringLiteral("Calibri"));
    highlighted.setPointSize(12);
    highlighted.setBold(true);
    const OleColour highlightBack = qColorToOle(kHighlightBack), plainBack = qColorToOle(Qt::white);
    for (int i = 0; i < buttons_.size(); ++i) {
        FaceButton* b = buttons_.at(i);
        b->setProperty("highlighted", i == k);
        // A tab that has its look already is left alone; one that changes is drawn once.
        if (i == k) {
            // The skip must come before DelayDrawing(true); after it, the matching
            // DelayDrawing(false) at the end of the loop would be missed.
            if (b->font() == highlighted && b->BackColor() == highlightBack) continue;
            b->DelayDrawing(true);
            b->setFont(highlighted);
            b->setBackColor(highlightBack);
            b->setFontStyle(2);
        } else {
            // Font name and size stay as they are.
            if (b->FontStyle() == 0 && b->BackColor() == plainBack && b->GradientMode() == 0) continue;
            b->DelayDrawing(true);
            b->setFontStyle(0);
            b->setBackColor(plainBack);
            b->setGradientMode(0);
        }
        b->DelayDrawing(false);
    }
}

// Finds the window afresh by name, since it may have closed after the last refresh. In that case
// nothing is brought forward, but the highlight still moves to the clicked tab.
void TabBar::tabClicked(int k) {
    if (k >= 0 && k < FormTabNames.size()) {
        const auto subs = area_->subWindowList(QMdiArea::CreationOrder);
        for (QMdiSubWindow* sub : subs) {
            if (sub->widget() && sub->widget()->objectName() == FormTabNames.at(k)) {
                // Brought forward as every window is: a minimised one comes back restored.
                if (area_->currentSubWindow() != sub || sub->isMinimized()) {
                    Screens::present(sub->widget());
                    sub->widget()->setFocus();
                }
                break;
            }
        }
    }
    HighlightFormTab(k);
}

// A release of any mouse button counts here. Returning true ends the event, so neither the label
// nor its parents see the release.
bool TabBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched->objectName() == QLatin1String("lblVideos")) {
            emit videosClicked();
            return true;
        }
        const QVariant idx = watched->property("index");
        if (idx.isValid()) {
            emit notificationClicked(idx.toInt());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vantrel
