#pragma once
// The push button of every screen: a command, check or option button that paints its own face in
// one of eight styles and nine outlines, with picture, gradient, hover colours and a focus mark.
// Its `value` is kept apart from Qt's checked state; screens react to Click().

#include "ui/SystemColours.h"

#include <QAbstractButton>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QStyle>
#include <QVariantMap>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QMimeData;

namespace vantrel {

namespace ButtonFace {
enum : int { Classic = 0, Outlined, Glow, Etched, Thin, HotTrack, Soft, Inverting };
}
namespace ButtonMode {
enum : int { Command = 0, Check, Option };
}
namespace CaptionAlignment {
enum : int { Left = 0, Right, Center };
}
namespace CaptionEffect {
enum : int { Plain = 0, Engraved, Embossed };
}
namespace ClickShift {
enum : int { None = 0, Up, UpRight, UpLeft, DownRight, DownLeft, Right, Down, Left };
}
namespace ShapeKind {
enum : int { Rectangle = 0, LeftSlant, RightSlant, Parallelogram, Oval, OvalPlain, OvalFramed,
             PictureShape, PictureShapeShaded };
}
namespace PictureAlignment {
enum : int { LeftEdge = 0, LeftOfCaption, RightEdge, RightOfCaption, TopCenter, BottomCenter };
}
namespace PictureSizeMode {
enum : int { Size16 = 0, Size24, Size32, Stretch, Fit };
}
namespace GradientDirection {
enum : int { None = 0, LeftToRight, RightToLeft, TopToBottom, BottomToTop };
}
namespace HoverLock {
enum : int { None = 0, BackLocked, ForeLocked, BothLocked };
}

class OptionGroupRegistry;

class FaceButton : public QAbstractButton {
    Q_OBJECT
    // setProperty("text") goes through setText below, as a caption does.
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    explicit FaceButton(QWidget* parent = nullptr);

    // The colour arithmetic behind every lighter and darker tone of a button (0x00BBGGRR values).
    static quint32 ShiftColor(quint32 colour, int shift, bool scaleBlue);
    // One colour per gradient strip, from a to b.
    static std::vector<quint32> BuildGradientTable(int count, quint32 a, quint32 b);

    FaceButton(const QString& caption, QWidget* parent);
    ~FaceButton() override;

    int ButtonStyle() const { return style_; }
    void setButtonStyle(int v);
    int Mode() const { return mode_; }
    void setMode(int v);
    // The caption is the button's text(): set through either name it is painted and gives the
    // access key. QAbstractButton::setText is not virtual: one called through a base pointer is
    // taken up at the button's next event or drawing.
    QString Caption() const { return text(); }
    void setCaption(const QString& v);
    void setText(const QString& v) { setCaption(v); }
    int CaptionAlign() const { return capAlign_; }
    void setCaptionAlign(int v);
    int CaptionStyle() const { return capStyle_; }
    void setCaptionStyle(int v);
    int CustomClick() const { return customClick_; }
    void setCustomClick(int v);
    int ButtonShape() const { return shape_; }
    void setButtonShape(int v);
    // A bitmap (also a JPEG) or, with isIcon, an icon drawn with its own transparency.
    QImage Picture() const { return picture_; }
    bool pictureIsIcon() const { return pictureIsIcon_; }
    void setPicture(const QImage& picture, bool isIcon = false);
    int PictureAlign() const { return picAlign_; }
    void setPictureAlign(int v);
    bool ShowFocusRect() const { return showFocusRect_; }
    void setShowFocusRect(bool v);
    bool value() const { return value_; }
    void setValue(bool v);
    int PictureSize() const { return (pictureSizePixels_ - 16) / 8; }
    void setPictureSize(int v);
    int MousePointer() const { return mousePointer_; }
    void setMousePointer(int v);
    QImage MouseIcon() const { return mouseIcon_; }
    void setMouseIcon(const QImage& icon);
    int FontStyle() const;
    void setFontStyle(int v);
    OleColour ForeColor() const { return foreColor_; }
    void setForeColor(OleColour v);
    OleColour BackColor() const { return backColor_; }
    void setBackColor(OleColour v);
    OleColour GradientColor() const { return gradientColor_; }
    void setGradientColor(OleColour v);
    int GradientMode() const { return gradientMode_; }
    void setGradientMode(int v);
    bool ResetDefaultColors() const { return false; }
    void setResetDefaultColors(bool v);
    int HoverColorLocks() const { return hoverLocks_; }
    void setHoverColorLocks(int v);
    OleColour HoverForeColor() const { return hoverForeColor_; }
    void setHoverForeColor(OleColour v);
    OleColour HoverBackColor() const { return hoverBackColor_; }
    void setHoverBackColor(OleColour v);

    void Refresh();
    void DelayDrawing(bool suspend);

    // The access key (Alt and the caption's underlined letter): the button takes the focus as a
    // mouse press gives it, so the box being left does its leaving work and checks first, and clicks
    // only when the focus reached it (a box that keeps the focus keeps the key from acting). A button
    // that takes no focus clicks at once, as under the mouse.
    void pressAccessKey();

    // Runs before any button acts, however it was pressed: what the desk typed into the button's
    // screen and has not confirmed is taken first. False keeps the button from acting (the check has
    // said why). One for the program; none by default.
    static void setBeforeActing(std::function<bool(FaceButton*)> check);

    // Drag and drop as the host reports it. Effects are the classic values: 0 none, 1 copy, 2 move,
    // 4 link. The button takes drops while acceptDrops() is on; OLEDrag starts a drag from it.
    enum DropEffect : int { EffectNone = 0, EffectCopy = 1, EffectMove = 2, EffectLink = 4 };
    // Starts a drag: OLEStartDrag lets the screen fill the data and narrow the allowed effects,
    // OLEGiveFeedback follows each change of the proposed effect, OLECompleteDrag reports the end.
    void OLEDrag();

    // Saved settings: keys matched without regard to case, missing keys take their defaults.
    void applySavedKeys(const QVariantMap& keys);
    QVariantMap savedKeys() const;

    // Derived face colours (0x00BBGGRR), as the current colours and style give them.
    quint32 FaceColor() const { return faceColor_; }
    quint32 PressedFaceColor() const { return pressedFaceColor_; }
    quint32 HoverFaceColor() const { return hoverFaceColor_; }
    quint32 CheckedFaceColor() const { return checkedFaceColor_; }

    int FaceLeft() const { return faceLeft_; }
    int FaceRight() const { return faceRight_; }
    QRect CaptionRect() const { catchUpWithCaption(); return captionRect_; }
    QRect PictureRect() const { return pictureRect_; }
    std::optional<QRegion> EdgeRegion() const { return edgeRegion_; }
    std::optional<QRegion> FaceRegion() const { return faceRegion_; }
    QRegion buttonRegion() const { return windowRegion_; }
    QImage surfaceImage() const;
    bool isDefaultLook() const { return defaultLook_; }
    bool isMouseOver() const { return mouseOver_; }
    QChar accessKey() const { catchUpWithCaption(); return accessKey_; }

    // The option buttons registered with a container, in the order they joined.
    static QList<FaceButton*> optionGroupMembers(QWidget* container);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void MouseDown(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y);
    void KeyDown(int keyCode, int shift);
    void KeyPress(int keyAscii);
    void KeyUp(int keyCode, int shift);
    void MouseOnButton(bool onButton);
    void Click();
    void DoubleClick(int button);
    // Drag and drop, forwarded unchanged (reference arguments: connect directly). State of
    // OLEDragOver: 0 the drag entered, 1 it left, 2 it moved over the button.
    void OLEStartDrag(QMimeData* data, int& allowedEffects);
    void OLEGiveFeedback(int& effect, bool& defaultCursors);
    void OLECompleteDrag(int effect);
    void OLEDragOver(const QMimeData* data, int& effect, int button, int shift, float x, float y, int state);
    void OLEDragDrop(const QMimeData* data, int& effect, int button, int shift, float x, float y);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void changeEvent(QEvent*) override;
    bool event(QEvent*) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool hitButton(const QPoint& pos) const override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void dragEnterEvent(QDragEnterEvent*) override;
    void dragMoveEvent(QDragMoveEvent*) override;
    void dragLeaveEvent(QDragLeaveEvent*) override;
    void dropEvent(QDropEvent*) override;

private:
    friend class OptionGroupRegistry;
    friend struct FacePainter;

    // option groups
    enum class GroupOp { Join, Leave, ClearOthers, AnyPressed };
    bool OptionGroup(GroupOp op);
    void takeContainer();

    // clicks and hover
    void acceptClick();
    void pressWith(int button, Qt::KeyboardModifiers mods, const QPointF& pos);
    void hoverBegin(bool leftDown);
    void hoverEnd();

    // painting (FaceButtonPaint.cpp)
    void RedrawButton();
    void drawStaleFace();
    void rebuildAfterResize();
    void CreateButtonRegion();
    void LayoutContent(bool pictureChanged);
    void PreparePicture(int width, int height, QRegion* region);
    QSize FitPictureSize(int width, int height) const;
    void refreshFont();
    void refreshPicture();
    void refreshBackColor();
    void refreshContainerBackground();
    bool pressedLook() const { return pressArmed_ && hoverLook_; }
    bool heldOrChecked() const { return value_ || (heldDown_ && mode_ != ButtonMode::Command); }
    void updateAccessKey(const QString& caption);
    void takeCaption();
    bool catchUpWithCaption() const;
    void applyEnabledState();
    void ensureBuffer();
    bool catchUpWithSize();
    void leaveGroupQuietly();

    // properties
    int style_ = ButtonFace::Classic;
    int mode_ = ButtonMode::Command;
    QString shownCaption_;  // the caption the face is laid out and painted for
    int capAlign_ = CaptionAlignment::Center;
    int capStyle_ = CaptionEffect::Plain;
    int customClick_ = 0;
    int shape_ = ShapeKind::Rectangle;
    QImage picture_;
    bool pictureIsIcon_ = false;
    int picAlign_ = PictureAlignment::LeftEdge;
    bool showFocusRect_ = true;
    bool value_ = false;
    int pictureSizePixels_ = 16;
    int mousePointer_ = 0;
    QImage mouseIcon_;
    OleColour foreColor_ = SysButtonText;
    OleColour backColor_ = SysButtonFace;
    OleColour gradientColor_ = 0;
    int gradientMode_ = 0;
    int hoverLocks_ = 0;
    OleColour hoverForeColor_ = SysButtonText;
    OleColour hoverBackColor_ = SysButtonFace;

    // run-time state
    bool defaultLook_ = false;
    bool pressArmed_ = false;
    bool hoverLook_ = false;
    bool mouseOver_ = false;
    bool heldDown_ = false;
    int lastButton_ = 0;
    bool drawingSuspended_ = false;
    bool clickShifted_ = false;
    bool emittingClicked_ = false;
    bool loading_ = false;
    bool rebuilding_ = false;
    bool faceStale_ = false;     // changed while hidden, not drawn since
    bool drawingStale_ = false;  // drawing it now, hidden or not
    QPointer<QWidget> container_;
    quint32 containerBack_ = 0xC0C0C0;
    QChar accessKey_;

    // painting state
    QImage buffer_;
    QImage surface_;
    QFont drawFont_;
    QRegion windowRegion_;
    std::optional<QRegion> edgeRegion_;
    std::optional<QRegion> faceRegion_;
    std::optional<QRegion> clip_;
    int faceLeft_ = 0;
    int faceRight_ = 0;
    QRect captionRect_;
    QRect pictureRect_;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    QImage prepared_;
    quint32 faceColor_ = 0;
    quint32 pressedFaceColor_ = 0;
    quint32 hoverFaceColor_ = 0;
    quint32 checkedFaceColor_ = 0;
};

// A command button of a screen: the thin face the screens use.
FaceButton* newScreenButton(const QString& caption, QWidget* parent);
// The same showing a standard picture and no caption; `spoken` names it for screen readers.
FaceButton* newPictureButton(QStyle::StandardPixmap picture, const QString& spoken, QWidget* parent);

// A screen button that shows a picture and no caption; `spoken` names it to assistive tools.
enum class ButtonPicture { Close, Folder, Search, Print, Add, Edit };
FaceButton* newPictureButton(ButtonPicture picture, const QString& spoken, QWidget* parent);
FaceButton* newPictureButton(const QImage& picture, const QString& spoken, QWidget* parent);
QImage buttonPicture(ButtonPicture picture);

} // namespace vantrel
