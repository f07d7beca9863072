#pragma once
// The colour-theme dialog of the main window's side bar: pick a background or font colour in a
// colour field, or go back to the default colours; Ok stores the choice and repaints the side bar.

#include "ui/FaceButton.h"
#include <QImage>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QAbstractButton;

namespace vantrel {

class FaceButton;

class frmColorPicker : public QWidget {
    Q_OBJECT
public:
    explicit frmColorPicker(QWidget* parent = nullptr);

    // Fills the swatches, shows the window and generates the field for red.
    int GetColor(qint32 lngOldColor);
    void DrawColors(int r, int g, int b);
    void RefreshMarker();

    // The field's state, for the screen's own drawing and for tests.
    QPoint marker() const { return {markerX_, markerY_}; }
    void setMarker(int x, int y);
    QColor baseColour() const { return QColor::fromRgb(qRgb(baseR_ & 0xFF, baseG_ & 0xFF, baseB_ & 0xFF)); }
    const QImage& field() const { return field_; }
    void pickFromStrip(int y);
    void pickSystemColour(int index);

private:
    void startState(qint32 oldColor);
    void ShowPickedColor();
    void chooseTarget(bool background);
    void onOk();

    friend class PickerColourField;
    friend class PickerHueStrip;

    int baseR_ = 255, baseG_ = 0, baseB_ = 0;
    int markerX_ = 255, markerY_ = 0;
    qint32 oldColor_ = 0;
    QImage field_;
    QImage strip_;

    QWidget* picColors_;
    QWidget* picColorSlider_;
    QLabel* lblSlider_;
    QWidget* picTheColor_;
    QLineEdit *txtR_, *txtG_, *txtB_, *txtRp_, *txtGp_, *txtBp_, *txtHEX_;
    QCheckBox *chkBold_, *chkDefault_, *chkWebSafe_;
    FaceButton *cmdBack_, *cmdFore_;
    FaceButton *cmdOk_, *cmdCancel_;
    QList<QWidget*> swatches_;
};

} // namespace vantrel
