/*
 * Paints a square gauge of stacked round layers with a caption label in the middle, and saves and
 * restores its settings. Most setters store a checked value and call Refresh_Progressbar, which
 * places the label, starts or stops the animation timer, rewrites the caption and queues a
 * repaint. In the advanced style the outer band is two wedges, and the timer turns them by moving
 * their start angles. applySavedKeys writes the fields mostly without the setters' checks, so it
 * relies on a later refresh to bring the caption, timer and picture into line.
 */
#include "ui/CircularProgressBar.h"

#include <QLabel>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace vantrel {

namespace {
// Colours are saved as signed 32-bit numbers, so one with the top bit set reads back negative.
// Keeping the low 32 bits restores it: -2147483630 becomes 0x80000012. colourTo is the way back.
OleColour colourFrom(const QVariant& v) { return OleColour(quint64(v.toLongLong()) & 0xFFFFFFFFu); }
QVariant colourTo(OleColour c) { return QVariant(int(qint32(c))); }
} // namespace

CircleProgressBar::CircleProgressBar(QWidget* parent) : QWidget(parent), label_(new QLabel(this)) {
    label_->setObjectName(QStringLiteral("lbl_progress"));
    label_->setAlignment(Qt::AlignCenter);
    label_->setAttribute(Qt::WA_TranslucentBackground);
    label_->setAutoFillBackground(false);
    label_->setText(QStringLiteral("100%"));
    timer_.setObjectName(QStringLiteral("Timer1"));
    timer_.setInterval(10);
    connect(&timer_, &QTimer::timeout, this, &CircleProgressBar::animationTick);
    label_->setFont(font());
    setForeColor(foreColor_);
    timer_.stop();
    updateCaption();
}

// A value outside 0 to 100 becomes 0 instead of the nearest limit, and only then is max_ applied:
// 120 gives 0, while 80 with a max_ of 50 gives 50.
void CircleProgressBar::setValue(int v) {
    if (v < 0 || v > 100) v = 0;
    if (v > max_) v = max_;
    value_ = v;
    Refresh_Progressbar();
}

void CircleProgressBar::setProgressbarColor(OleColour c) { progressColor_ = c; Refresh_Progressbar(); }
void CircleProgressBar::setprogressbar_frontof_color(OleColour c) { frontColor_ = c; Refresh_Progressbar(); }
void CircleProgressBar::setBackColor(OleColour c) { backColor_ = c; Refresh_Progressbar(); }
void CircleProgressBar::setProgressBackcolor(OleColour c) { progressBackColor_ = c; Refresh_Progressbar(); }
void CircleProgressBar::setprograssInactiveZone(OleColour c) { inactiveColor_ = c; Refresh_Progressbar(); }

// The colour lives in the label's palette, and changing that repaints the label, so no refresh of
// the control is needed.
void CircleProgressBar::setForeColor(OleColour c) {
    foreColor_ = c;
    QPalette p = label_->palette();
    p.setColor(QPalette::WindowText, oleToQColor(resolveOleColour(c)));
    label_->setPalette(p);
}

// While hidden, the label keeps its old text, so on being shown again it may lag behind the value
// until the next refresh rewrites it.
void CircleProgressBar::setCaptionVisible(bool v) {
    captionVisible_ = v;
    label_->setVisible(v);
}

void CircleProgressBar::setTransparent(bool v) { transparent_ = v; Refresh_Progressbar(); }

void CircleProgressBar::setEpaisseur(int v) {
    // A thickness outside 1 to 50 falls back to 10, not to the nearer limit.
    thickness_ = (v < 1 || v > 50) ? 10 : v;
    Refresh_Progressbar();
}

void CircleProgressBar::setBorderColor(OleColour c) {
    borderColor_ = c;
    if (border_) Refresh_Progressbar();
}

void CircleProgressBar::setBorder(bool v) { border_ = v; Refresh_Progressbar(); }

void CircleProgressBar::setMax(int v) {
    // The maximum is never set below 10, so 5 becomes 10. A value above the new maximum is brought
    // down to it.
    max_ = std::max(v, 10);
    if (value_ > max_) value_ = max_;
    Refresh_Progressbar();
}

void CircleProgressBar::setUse_Gradient(bool v) { useGradient_ = v; Refresh_Progressbar(); }
void CircleProgressBar::setCaptionSymbol(const QString& v) { captionSymbol_ = v; Refresh_Progressbar(); }
void CircleProgressBar::setValueVisibility(bool v) { valueVisibility_ = v; Refresh_Progressbar(); }

// Indexes 0 and 1 are the start and sweep of the first wedge, 2 and 3 those of the second, in
// degrees. A number outside 0 to 360 becomes 0; the index itself is not checked and must be 0 to
// 3.
void CircleProgressBar::setWedge(int index, int v) {
    wedge_[index] = (v < 0 || v > 360) ? 0 : v;
    Refresh_Progressbar();
}

void CircleProgressBar::setAdvanced_Style(bool v) { advanced_ = v; Refresh_Progressbar(); }

void CircleProgressBar::setAdvanced_Style_Animation(bool v) {
    animation_ = v;
    if (advanced_ && animation_) timer_.start();
    else timer_.stop();
}

void CircleProgressBar::animationTick() {
    if (!advanced_) {
        timer_.stop();
        return;
    }
    // Each tick moves both starts back one degree, which turns the wedges anticlockwise. A start
    // of 1 drops to 0 and is then put to 360, so it runs from 360 down to 1: 360 steps of 10 ms,
    // or about 3.6 seconds a turn at best.
    setAdvanced_Style_BackGroundCircle1_Start(wedge_[0] - 1);
    setAdvanced_Style_BackGroundCircle2_Start(wedge_[2] - 1);
    if (wedge_[0] <= 0) setAdvanced_Style_BackGroundCircle1_Start(360);
    if (wedge_[2] <= 0) setAdvanced_Style_BackGroundCircle2_Start(360);
    Refresh_Progressbar();
}

QString CircleProgressBar::captionText() const { return label_->text(); }
// Asks for the label's own hidden flag, because isVisible would also be false while the window
// around it is not shown.
bool CircleProgressBar::captionShown() const { return !label_->isHidden(); }

void CircleProgressBar::placeLabel() {
    // adjustSize finds the height the font needs, then the label is stretched to the control's
    // full width so that the text centres itself. In a control 100 high, a label 16 high goes to y
    // = 42.
    label_->setFont(font());
    label_->adjustSize();
    label_->resize(width(), label_->height());
    label_->move((width() - label_->width()) / 2, (height() - label_->height()) / 2);
}

void CircleProgressBar::updateCaption() {
    label_->setVisible(captionVisible_);
    if (!captionVisible_) return; // the text stays as it was
    QString text = valueVisibility_ ? QString::number(std::max(value_, 0)) : QString();
    if (!captionSymbol_.isEmpty()) text += captionSymbol_;
    label_->setText(text);
}

void CircleProgressBar::Refresh_Progressbar() {
    placeLabel();
    // A running timer is left alone, since starting it again would begin its interval anew and
    // frequent refreshes could keep putting off the next tick.
    if (advanced_ && animation_) {
        if (!timer_.isActive()) timer_.start();
    } else {
        timer_.stop();
    }
    Update_Progressbar();
    ++redraws_;
}

void CircleProgressBar::Update_Progressbar() {
    if (value_ < 0) value_ = 0; // a restored set is taken as saved; the drawing raises it
    updateCaption();
    // update() queues the painting, so several setters called in a row can end in a single paint.
    update();
}

void CircleProgressBar::DrawGradientInPie(int, int, int, int, OleColour, QPainter&, bool, bool) {}

void CircleProgressBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Transparent: the container shows through, as if its picture were copied under the control.
    if (!transparent_) p.fillRect(rect(), oleToQColor(resolveOleColour(backColor_)));
    p.setRenderHint(QPainter::Antialiasing);
    // Each layer lies inside the one before by the thickness. At 100 by 100 with thickness 10, the
    // outer circle is 90 wide, the ring 70 and the centre 50. They must be painted in that order,
    // as each covers the middle of the last and leaves a band showing.
    const double W = width(), H = height(), E = thickness_;
    const QRectF outer(5, 5, W - 10, H - 10);
    const QRectF ring(E + 5, E + 5, W - 10 - 2 * E, H - 10 - 2 * E);
    const QRectF centre(2 * E + 5, 2 * E + 5, W - 10 - 4 * E, H - 10 - 4 * E);
    const QPen borderPen(oleToQColor(resolveOleColour(borderColor_)), 1.0);
    // Qt measures pie angles anticlockwise in sixteenths of a degree.
    auto pie = [&](const QRectF& box, double start, double sweep, OleColour fill) {
        // `start` and `sweep` are clockwise degrees from three o'clock, hence the minus signs. A
        // start of -90 gives 1440, which is twelve o'clock in Qt's measure, and a sweep of 360
        // gives -5760, a full clockwise turn.
        const int a = int(-start * 16), s = int(-sweep * 16);
        if (border_) {
            p.setPen(borderPen);
            p.setBrush(Qt::NoBrush);
            p.drawPie(box, a, s);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(oleToQColor(resolveOleColour(fill)));
        p.drawPie(box, a, s);
    };
    auto disc = [&](const QRectF& box, OleColour fill) {
        p.setPen(Qt::NoPen);
        p.setBrush(oleToQColor(resolveOleColour(fill)));
        p.drawEllipse(box);
    };
    auto gradient = [&](const QRectF& box, OleColour colour, bool invert) {
        DrawGradientInPie(int(box.x()), int(box.y()), qRound(box.width()), qRound(box.height()), colour, p, invert,
                          false);
    };
    if (advanced_) {
        pie(outer, wedge_[0], wedge_[1], progressBackColor_);
        pie(outer, wedge_[2], wedge_[3], progressBackColor_);
    } else if (!useGradient_) {
        pie(outer, -90, 360, progressBackColor_);
    } else {
        if (border_) {
            p.setPen(borderPen);
            p.setBrush(Qt::NoBrush);
            p.drawPie(outer, 90 * 16, -360 * 16);
        }
        gradient(outer, progressBackColor_, false);
    }
    if (useGradient_) gradient(ring, inactiveColor_, true);
    else disc(ring, inactiveColor_);
    // The progress layer covers the whole ring from twelve o'clock: the value shows in the caption.
    p.setPen(Qt::NoPen);
    p.setBrush(oleToQColor(resolveOleColour(progressColor_)));
    p.drawPie(ring, 90 * 16, -360 * 16);
    if (useGradient_) gradient(centre, frontColor_, false);
    else disc(centre, frontColor_);
}

void CircleProgressBar::resizeEvent(QResizeEvent* e) {
    // The width decides: 120 by 80 is resized to 120 by 120. That resize brings a second event
    // with equal sides, which does the refresh, so this one returns early.
    if (e->size().height() != e->size().width()) {
        resize(e->size().width(), e->size().width());
        return;
    }
    Refresh_Progressbar();
}

void CircleProgressBar::showEvent(QShowEvent*) { Refresh_Progressbar(); }

void CircleProgressBar::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange) placeLabel();
}

// ---- saved settings ----

void CircleProgressBar::applySavedKeys(const QVariantMap& keys) {
    // Names are compared in lower case, so the case of a saved key doesn't matter; of two keys
    // that differ only in case, the later in the map's order wins.
    QHash<QString, QVariant> k;
    for (auto it = keys.begin(); it != keys.end(); ++it) k.insert(it.key().toLower(), it.value());
    auto get = [&](const char* name, const QVariant& def) {
        auto it = k.constFind(QString::fromLatin1(name).toLower());
        return it == k.constEnd() ? def : *it;
    };
    value_ = get("value", 0).toInt();
    progressColor_ = colourFrom(get("ProgressbarColor", 0));
    frontColor_ = colourFrom(get("progressbar_frontof_color", 0));
    backColor_ = colourFrom(get("BackColor", 0));
    progressBackColor_ = colourFrom(get("ProgressBackcolor", 0));
    inactiveColor_ = colourFrom(get("prograssInactiveZone", 0));
    const QVariant f = get("Font", QVariant());
    if (f.isValid()) setFont(f.value<QFont>());
    // Unlike the other colours this one goes through its setter, because the label's palette has
    // to change with it.
    setForeColor(colourFrom(get("ForeColor", colourTo(SysButtonText))));
    captionVisible_ = get("CaptionVisible", true).toBool();
    transparent_ = get("Transparent", false).toBool();
    thickness_ = get("Epaisseur", 10).toInt();
    borderColor_ = colourFrom(get("BorderColor", colourTo(oleRgb(81, 81, 81))));
    border_ = get("Border", false).toBool();
    max_ = get("Max", 100).toInt();
    useGradient_ = get("Use_Gradient", false).toBool();
    captionSymbol_ = get("CaptionSymbol", QStringLiteral("%")).toString();
    valueVisibility_ = get("ValueVisibility", true).toBool();
    wedge_[0] = get("Advanced_Style_BackGroundCircle1_Start", 150).toInt();
    wedge_[1] = get("Advanced_Style_BackGroundCircle1_Value", 100).toInt();
    wedge_[2] = get("Advanced_Style_BackGroundCircle2_Start", 0).toInt();
    wedge_[3] = get("Advanced_Style_BackGroundCircle2_Value", 45).toInt();
    advanced_ = get("Advanced_Style", true).toBool();
    animation_ = get("Advanced_Style_Animation", false).toBool();
    // Stored as read: the next full redraw (shown, resized, a setter) draws them and sets the timer.
}

QVariantMap CircleProgressBar::savedKeys() const {
    QVariantMap m;
    // A value equal to its default is left out: a Max of 100 is not saved and applySavedKeys
    // supplies 100 again. The defaults in the two methods must therefore stay the same, or an
    // omitted setting would come back changed.
    auto put = [&](const char* key, const QVariant& v, const QVariant& def) {
        if (v != def) m.insert(QString::fromLatin1(key), v);
    };
    put("value", value_, 0);
    put("ProgressbarColor", colourTo(progressColor_), 0);
    put("progressbar_frontof_color", colourTo(frontColor_), 0);
    put("BackColor", colourTo(backColor_), 0);
    put("ProgressBackcolor", colourTo(progressBackColor_), 0);
    put("prograssInactiveZone", colourTo(inactiveColor_), 0);
    // A font equal to the parent's is left out, and with no saved font applySavedKeys leaves the
    // control's font alone.
    put("Font", font(), parentWidget() ? parentWidget()->font() : QFont());
    put("ForeColor", colourTo(foreColor_), colourTo(SysButtonText));
    put("CaptionVisible", captionVisible_, true);
    put("Transparent", transparent_, false);
    put("Epaisseur", thickness_, 10);
    put("BorderColor", colourTo(borderColor_), colourTo(oleRgb(81, 81, 81)));
    put("Border", border_, false);
    put("Max", max_, 100);
    put("Use_Gradient", useGradient_, false);
    put("CaptionSymbol", captionSymbol_, QStringLiteral("%"));
    put("ValueVisibility", valueVisibility_, true);
    put("Advanced_Style_BackGroundCircle1_Start", wedge_[0], 150);
    put("Advanced_Style_BackGroundCircle1_Value", wedge_[1], 100);
    put("Advanced_Style_BackGroundCircle2_Start", wedge_[2], 0);
    put("Advanced_Style_BackGroundCircle2_Value", wedge_[3], 45);
    put("Advanced_Style", advanced_, true);
    put("Advanced_Style_Animation", animation_, false);
    return m;
}

} // namespace vantrel
