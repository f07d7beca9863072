#pragma once
// A square control drawing a circular progress ring: an outer band (a full disc, or two wedges that
// can turn slowly), the ring, a centre disc and the value as caption. The ring is always drawn
// whole: the value shows in the caption only.

#include "ui/SystemColours.h"

#include <QFont>
#include <QTimer>
#include <QVariantMap>
#include <QWidget>

class QLabel;
class QPainter;

namespace vantrel {

class CircleProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit CircleProgressBar(QWidget* parent = nullptr);

    int value() const { return value_; }
    void setValue(int v);
    OleColour ProgressbarColor() const { return progressColor_; }
    void setProgressbarColor(OleColour c);
    OleColour progressbar_frontof_color() const { return frontColor_; }
    void setprogressbar_frontof_color(OleColour c);
    OleColour BackColor() const { return backColor_; }
    void setBackColor(OleColour c);
    OleColour ProgressBackcolor() const { return progressBackColor_; }
    void setProgressBackcolor(OleColour c);
    OleColour prograssInactiveZone() const { return inactiveColor_; }
    void setprograssInactiveZone(OleColour c);
    OleColour ForeColor() const { return foreColor_; }
    void setForeColor(OleColour c);
    bool CaptionVisible() const { return captionVisible_; }
    void setCaptionVisible(bool v);
    bool Transparent() const { return transparent_; }
    void setTransparent(bool v);
    int Epaisseur() const { return thickness_; }   // the ring's thickness in pixels
    void setEpaisseur(int v);
    OleColour BorderColor() const { return borderColor_; }
    void setBorderColor(OleColour c);
    bool Border() const { return border_; }
    void setBorder(bool v);
    int Max() const { return max_; }
    void setMax(int v);
    bool Use_Gradient() const { return useGradient_; }
    void setUse_Gradient(bool v);
    QString CaptionSymbol() const { return captionSymbol_; }
    void setCaptionSymbol(const QString& v);
    bool ValueVisibility() const { return valueVisibility_; }
    void setValueVisibility(bool v);
    int Advanced_Style_BackGroundCircle1_Start() const { return wedge_[0]; }
    void setAdvanced_Style_BackGroundCircle1_Start(int v) { setWedge(0, v); }
    int Advanced_Style_BackGroundCircle1_Value() const { return wedge_[1]; }
    void setAdvanced_Style_BackGroundCircle1_Value(int v) { setWedge(1, v); }
    int Advanced_Style_BackGroundCircle2_Start() const { return wedge_[2]; }
    void setAdvanced_Style_BackGroundCircle2_Start(int v) { setWedge(2, v); }
    int Advanced_Style_BackGroundCircle2_Value() const { return wedge_[3]; }
    void setAdvanced_Style_BackGroundCircle2_Value(int v) { setWedge(3, v); }
    bool Advanced_Style() const { return advanced_; }
    void setAdvanced_Style(bool v);
    bool Advanced_Style_Animation() const { return animation_; }
    void setAdvanced_Style_Animation(bool v);

    // The saved set, under the keys the properties are named by: every key read with its default
    // (case aside) and stored as read; written only where it differs from its default.
    void applySavedKeys(const QVariantMap& keys);
    QVariantMap savedKeys() const;

    // Sets the caption and draws the layers again; the label's place, the background and the
    // timer are the full redraw's.
    void Update_Progressbar();
    // The gradient fill that stands in for a layer's plain fill while Use_Gradient is on: it paints
    // nothing, so those layers stay unpainted.
    void DrawGradientInPie(int x, int y, int w, int h, OleColour color1, QPainter& graphics, bool invert,
                           bool transparent1);

    QString captionText() const;
    bool captionShown() const;
    bool animating() const { return timer_.isActive(); }
    int redrawCount() const { return redraws_; }
    // One step of the animation, as the timer runs it.
    void animationTick();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void changeEvent(QEvent*) override;

private:
    void setWedge(int index, int v);
    void Refresh_Progressbar();
    void updateCaption();
    void placeLabel();

    int value_ = 45;
    OleColour progressColor_ = oleRgb(104, 170, 50);
    OleColour frontColor_ = oleRgb(232, 232, 232);
    OleColour backColor_ = oleRgb(229, 229, 229);
    OleColour progressBackColor_ = oleRgb(234, 234, 234);
    OleColour inactiveColor_ = oleRgb(205, 205, 205);
    OleColour foreColor_ = SysButtonText;
    bool captionVisible_ = true;
    bool transparent_ = false;
    int thickness_ = 10;
    OleColour borderColor_ = oleRgb(81, 81, 81);
    bool border_ = false;
    int max_ = 100;
    bool useGradient_ = false;
    QString captionSymbol_ = QStringLiteral("%");
    bool valueVisibility_ = true;
    int wedge_[4] = {150, 100, 0, 45};
    bool advanced_ = true;
    bool animation_ = false;

    QLabel* label_;
    QTimer timer_;
    int redraws_ = 0;
};

} // namespace vantrel
