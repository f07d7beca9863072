/*
 * Implements a push button that draws itself into an image and acts as a command, check or option
 * button. Mouse, keyboard, access key, focus and programmatic clicks set lastButton_ and meet in
 * acceptClick, which asks a process-wide check, changes the value as the mode demands and emits
 * Click, then clicked. Option buttons of one container find each other through a registry object
 * parented to it, so leaving a group must happen while container_ still names the old container.
 * Setters store a field and then refresh colours, region, layout or face as needed, while
 * paintEvent copies the finished surface_. Saved settings are loaded in one batch with loading_
 * and drawingSuspended_ raised, and written back mostly as differences from defaults.
 */
#include "ui/FaceButton.h"
#include "ui/InputCodes.h"
#include "ui/KeyPreview.h"

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QShortcutEvent>

namespace vantrel {

// The option buttons of one container. It is a child of the container, so it goes away with it;
// it holds no button, only guarded references in the order they joined.
class OptionGroupRegistry : public QObject {
public:
    explicit OptionGroupRegistry(QWidget* container) : QObject(container) {
        setObjectName(QStringLiteral("faceButtonOptionGroup"));
    }
    // Finds the registry by object name, since the class has no Q_OBJECT macro to search by type.
    // The cast below is unchecked, so no other direct child of the container may carry this name.
    // With create false a missing registry gives nullptr and nothing is made.
    static OptionGroupRegistry* of(QWidget* container, bool create) {
        if (!container) return nullptr;
        auto* found = container->findChild<QObject*>(QStringLiteral("faceButtonOptionGroup"),
                                                     Qt::FindDirectChildrenOnly);
        if (found) return static_cast<OptionGroupRegistry*>(found);
        return create ? new OptionGroupRegistry(container) : nullptr;
    }
    QList<QPointer<FaceButton>> members;
};

namespace {

bool backLocked(int locks) { return locks == HoverLock::BackLocked || locks == HoverLock::BothLocked; }
bool foreLocked(int locks) { return locks == HoverLock::ForeLocked || locks == HoverLock::BothLocked; }

bool isArrow(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

// Going through a 64-bit integer and masking keeps the bit pattern of colours saved as negative
// ints: colourTo turns 0x8000000F into -2147483633, and this turns it back into 0x8000000F.
OleColour colourFrom(const QVariant& v) { return OleColour(quint64(v.toLongLong()) & 0xFFFFFFFFu); }
QVariant colourTo(OleColour c) { return QVariant(int(qint32(c))); }

// Maps a saved pointer code to a Qt cursor. Codes without a case, such as 4, give the arrow;
// setMousePointer deals with 0 itself, and with 99 when there is an icon.
Qt::CursorShape cursorFor(int code) {
    switch (code) {
    case 1: return Qt::ArrowCursor;
    case 2: return Qt::CrossCursor;
    case 3: return Qt::IBeamCursor;
    case 5: return Qt::SizeAllCursor;
    case 6: return Qt::SizeBDiagCursor;
    case 7: return Qt::SizeVerCursor;
    case 8: return Qt::SizeFDiagCursor;
    case 9: return Qt::SizeHorCursor;
    case 10: return Qt::UpArrowCursor;
    case 11: return Qt::WaitCursor;
    case 12: return Qt::ForbiddenCursor;
    case 13: return Qt::BusyCursor;
    case 14: return Qt::WhatsThisCursor;
    case 15: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
    }
}

} // namespace

FaceButton::FaceButton(QWidget* parent) : FaceButton(QString(), parent) {}

FaceButton::FaceButton(const QString& caption, QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // A programmatic click() (or a shortcut Qt handles itself) counts as a left click.
    connect(this, &QAbstractButton::clicked, this, [this] {
        // acceptClick emits clicked itself with this flag raised; without the test that emission
        // would come back here and run the click twice.
        if (emittingClicked_) return;
        lastButton_ = 1;
        emittingClicked_ = true; // Qt has told its listeners already
        // Slots run by acceptClick may delete the button, so the flag is lowered only if it still
        // exists.
        const QPointer<FaceButton> self(this);
        acceptClick();
        if (self) emittingClicked_ = false;
    });
    takeContainer();
    refreshContainerBackground();
    // Stored before setText so that catchUpWithCaption sees no difference if an event arrives in
    // between.
    shownCaption_ = caption;
    QAbstractButton::setText(caption);
    // setText has just installed Qt's own mnemonic from the caption; it is dropped here so that
    // updateAccessKey alone decides the shortcut.
    setShortcut(QKeySequence());
    updateAccessKey(caption);
    refreshFont();
    refreshBackColor();
}

FaceButton::~FaceButton() { leaveGroupQuietly(); }

// Returns the members in the order they joined. A container without a group gives an empty list,
// and asking does not create a registry.
QList<FaceButton*> FaceButton::optionGroupMembers(QWidget* container) {
    QList<FaceButton*> out;
    if (auto* reg = OptionGroupRegistry::of(container, false))
        for (const auto& m : reg->members) out.append(m.data());
    return out;
}

// Moves the event filter from the old container to the present parent. OptionGroup and
// leaveGroupQuietly look the registry up through container_, so an option button must leave its
// old group before this runs.
void FaceButton::takeContainer() {
    if (container_) container_->removeEventFilter(this);
    container_ = parentWidget();
    if (container_) container_->installEventFilter(this);
}

void FaceButton::refreshContainerBackground() {
    QWidget* c = parentWidget();
    // A button without a parent falls back to a fixed grey, so containerBack_ holds a usable
    // colour in either case.
    containerBack_ = c ? qColorToOle(c->palette().color(c->backgroundRole())) : 0xC0C0C0;
}

// Leaves the group without touching the value or face of the other members, unlike OptionGroup.
// The last member to leave deletes the registry; the next Join makes a new one.
void FaceButton::leaveGroupQuietly() {
    if (auto* reg = OptionGroupRegistry::of(container_, false)) {
        reg->members.removeAll(QPointer<FaceButton>(this));
        if (reg->members.isEmpty()) delete reg;
    }
}

// ---- properties ---------------------------------------------------------------------------

void FaceButton::setButtonStyle(int v) {
    if (v < ButtonFace::Classic || v > ButtonFace::Inverting) return;
    const int old = style_;
    style_ = v;
    // The region is rebuilt for the shapes below Oval on every style change, and for the other
    // shapes below PictureShape only when HotTrack is entered or left. Picture shapes keep the
    // region they have.
    if (((old == ButtonFace::HotTrack || v == ButtonFace::HotTrack) && shape_ < ShapeKind::PictureShape) ||
        shape_ < ShapeKind::Oval)
        CreateButtonRegion();
    LayoutContent(false);
    refreshBackColor();
    RedrawButton();
}

// Group membership follows the mode: leaving Option leaves the group and entering it joins one. A
// pressed check button that becomes an option button keeps its value, and the join then releases
// the other members.
void FaceButton::setMode(int v) {
    if (v < ButtonMode::Command || v > ButtonMode::Option) return;
    if (mode_ == ButtonMode::Option && v != ButtonMode::Option) OptionGroup(GroupOp::Leave);
    else if (mode_ != ButtonMode::Option && v == ButtonMode::Option) {
        takeContainer();
        OptionGroup(GroupOp::Join);
    }
    // A command button holds no pressed value, so it is cleared on the way in. setValue accepts
    // false in every mode, which is why this works before mode_ changes.
    if (v == ButtonMode::Command && mode_ != ButtonMode::Command) setValue(false);
    mode_ = v;
    RedrawButton();
}

// Scans from the end, so the last single ampersand wins: "Sa&ve && E&xit" gives x and the shortcut
// Alt+X. An ampersand at the very end yields a null key, which removes the shortcut.
void FaceButton::updateAccessKey(const QString& caption) {
    for (int i = int(caption.size()) - 1; i >= 0; --i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (i > 0 && caption[i - 1] == QLatin1Char('&')) { --i; continue; } // "&&" is a literal ampersand
        accessKey_ = i + 1 < caption.size() ? caption[i + 1] : QChar();
        break;
    }
    // Qt's key codes for letters are those of the capitals, hence toUpper.
    if (accessKey_.isNull()) setShortcut(QKeySequence());
    else setShortcut(QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(accessKey_.toUpper().unicode()))));
}

// Stores the text through the base class, then takeCaption replaces the mnemonic Qt derived from
// it and updates layout and face.
void FaceButton::setCaption(const QString& v) {
    QAbstractButton::setText(v);
    takeCaption();
}

// Lays out, paints and keys the caption text() holds; the access key is ours, not Qt's mnemonic.
void FaceButton::takeCaption() {
    // Recorded first, so that a nested catchUpWithCaption call finds the texts equal and does not
    // start over.
    shownCaption_ = text();
    updateAccessKey(shownCaption_);
    LayoutContent(false);
    RedrawButton();
}

// setText is not virtual, so code holding a QAbstractButton pointer can change the text without
// passing through setCaption. Comparing text() with the caption last taken detects that; event and
// sizeHint call this before they go on. The const_cast is there because sizeHint is const.
bool FaceButton::catchUpWithCaption() const {
    if (text() == shownCaption_) return false;
    const_cast<FaceButton*>(this)->takeCaption();
    return true;
}

void FaceButton::setCaptionAlign(int v) {
    if (v < CaptionAlignment::Left || v > CaptionAlignment::Center) return;
    // With a picture centred above or below, the caption has to stay centred, so other alignments
    // are ignored. The test needs a picture with a size; without one any alignment in range is
    // accepted.
    if (v != CaptionAlignment::Center && pictureWidth_ + pictureHeight_ > 0 &&
        (picAlign_ == PictureAlignment::TopCenter || picAlign_ == PictureAlignment::BottomCenter))
        return;
    capAlign_ = v;
    LayoutContent(false);
    RedrawButton();
}

// With an empty caption the style is only remembered, as there is no text to lay out or redraw.
void FaceButton::setCaptionStyle(int v) {
    if (v < CaptionEffect::Plain || v > CaptionEffect::Embossed) return;
    capStyle_ = v;
    if (!text().isEmpty()) {
        LayoutContent(false);
        RedrawButton();
    }
}

void FaceButton::setCustomClick(int v) {
    if (v < 0 || v > 8) return;
    customClick_ = v;
}

// Picture shapes take their outline from a picture, so they are refused when there is none or when
// it is an icon. A refused call changes nothing.
void FaceButton::setButtonShape(int v) {
    if (v < ShapeKind::Rectangle || v > ShapeKind::PictureShapeShaded) return;
    const bool pictureShape = v >= ShapeKind::PictureShape;
    if (pictureShape && (picture_.isNull() || pictureIsIcon_)) return;
    // Picture shapes work with the picture size 48. The size must be set before shape_ changes,
    // because setPictureSize ignores calls while a picture shape is active.
    if (pictureShape && pictureSizePixels_ != 48) {
        DelayDrawing(true);
        setPictureSize(PictureSizeMode::Fit);
        drawingSuspended_ = false;
    }
    shape_ = v;
    capAlign_ = CaptionAlignment::Center; // every shape change centres the caption
    rebuildAfterResize();
    DelayDrawing(false);
}

// Replaces the picture; a null image removes it and also clears the icon mark. Ordinary shapes
// only need a new layout, while picture shapes are rebuilt as a whole.
void FaceButton::setPicture(const QImage& picture, bool isIcon) {
    picture_ = picture;
    pictureIsIcon_ = isIcon && !picture.isNull();
    if (pictureSizePixels_ == 0) pictureSizePixels_ = 16;
    refreshPicture();
    if (shape_ < ShapeKind::PictureShape) {
        LayoutContent(true);
        RedrawButton();
    } else {
        // A picture shape cannot outlive its picture or be cut from an icon, so the button falls
        // back to a rectangle, matching the rule in setButtonShape.
        if (picture_.isNull() || pictureIsIcon_) shape_ = ShapeKind::Rectangle;
        rebuildAfterResize();
    }
}

void FaceButton::setPictureAlign(int v) {
    if (v < PictureAlignment::LeftEdge || v > PictureAlignment::BottomCenter) return;
    picAlign_ = v;
    // picAlign_ is already set here, yet the call passes the guard in setCaptionAlign, since that
    // guard stops only alignments other than Center.
    if (v == PictureAlignment::TopCenter || v == PictureAlignment::BottomCenter)
        setCaptionAlign(CaptionAlignment::Center);
    LayoutContent(false);
    RedrawButton();
}

void FaceButton::applyEnabledState() {
    // applySavedKeys enables or disables the button halfway through loading, when later fields
    // still hold old values; it rebuilds everything itself at the end.
    if (loading_) return;
    // Etched command buttons with a shape below Oval get a new region and layout when enabled or
    // disabled; for all others a redraw is enough.
    if (style_ == ButtonFace::Etched && mode_ == ButtonMode::Command && shape_ < ShapeKind::Oval) {
        DelayDrawing(true);
        CreateButtonRegion();
        LayoutContent(false);
        DelayDrawing(false);
    } else {
        RedrawButton();
    }
}

void FaceButton::setShowFocusRect(bool v) {
    showFocusRect_ = v;
    // On a button showing as default the mark goes at once, whatever the new value.
    defaultLook_ = false;
    RedrawButton();
}

// Sets the value without emitting Click. True is ignored in command mode, and false is accepted in
// every mode. An option button set to false leaves its group with no member pressed.
void FaceButton::setValue(bool v) {
    if (v && mode_ == ButtonMode::Command) return;
    // Must come before OptionGroup, which releases the other members only when this button's value
    // is already true.
    value_ = v;
    if (v && mode_ == ButtonMode::Option) OptionGroup(GroupOp::ClearOthers);
    RedrawButton();
}

void FaceButton::setPictureSize(int v) {
    if (v < PictureSizeMode::Size16 || v > PictureSizeMode::Fit) return;
    if (shape_ >= ShapeKind::PictureShape) return;
    // Turns the size mode into pixels in steps of 8: 0 gives 16, 2 gives 32 and 4 gives 48.
    pictureSizePixels_ = 16 + 8 * v;
    LayoutContent(true);
    RedrawButton();
}

void FaceButton::setMousePointer(int v) {
    mousePointer_ = v;
    // Code 99 uses the stored icon. If none is stored it falls through to cursorFor, which answers
    // with the arrow. Code 0 removes the button's own cursor, so the parent's applies.
    if (v == 99 && !mouseIcon_.isNull()) setCursor(QCursor(QPixmap::fromImage(mouseIcon_)));
    else if (v == 0) unsetCursor();
    else setCursor(cursorFor(v));
}

void FaceButton::setMouseIcon(const QImage& icon) {
    mouseIcon_ = icon;
    // Removing the icon leaves the current pointer code and cursor as they are; a new icon
    // switches to it at once.
    if (icon.isNull()) return;
    setMousePointer(99);
}

// Packs the font into bits: 2 for bold, 4 for italic and 8 for underline, so bold and underlined
// gives 10. setFontStyle reads the same bits and ignores the rest.
int FaceButton::FontStyle() const {
    const QFont f = font();
    return (f.bold() ? 2 : 0) + (f.italic() ? 4 : 0) + (f.underline() ? 8 : 0);
}

void FaceButton::setFontStyle(int v) {
    QFont f = font();
    f.setBold(v & 2);
    f.setItalic(v & 4);
    f.setUnderline(v & 8);
    setFont(f); // the font change rebuilds the drawing font, lays out and repaints
}

void FaceButton::setForeColor(OleColour v) {
    if (v == foreColor_) return;
    foreColor_ = v;
    // While the hover colour is not locked it follows the normal one. foreColor_ is stored first
    // so that setHoverForeColor sees equal colours and does not take this for a choice of its own
    // that needs a lock.
    if (!foreLocked(hoverLocks_)) setHoverForeColor(v);
    drawingSuspended_ = false;
    RedrawButton();
}

void FaceButton::setBackColor(OleColour v) {
    backColor_ = v;
    // An unlocked hover background follows the gradient colour when a gradient is on and the plain
    // background otherwise.
    if (!backLocked(hoverLocks_)) setHoverBackColor(gradientMode_ != 0 ? gradientColor_ : v);
    refreshBackColor();
    RedrawButton();
}

void FaceButton::setGradientColor(OleColour v) {
    // Written directly instead of through setHoverBackColor, which would lock the hover colour as
    // soon as it differs from backColor_ and so stop it from following later changes.
    if (!backLocked(hoverLocks_) && gradientMode_ > 0) hoverBackColor_ = v;
    gradientColor_ = v;
    refreshBackColor();
    if (gradientMode_ != 0) RedrawButton();
}

void FaceButton::setGradientMode(int v) {
    if (v < GradientDirection::None || v > GradientDirection::BottomToTop) return;
    gradientMode_ = v;
    if (!backLocked(hoverLocks_)) {
        hoverBackColor_ = v == 0 ? backColor_ : gradientColor_;
        refreshBackColor();
    }
    RedrawButton();
}

void FaceButton::setResetDefaultColors(bool) {
    // Acts only while a form is being designed, which this program never does.
}

// Releasing a lock drops the separate hover colour at once and takes the one it would follow: the
// gradient colour or background, and the text colour.
void FaceButton::setHoverColorLocks(int v) {
    hoverLocks_ = v;
    if (!backLocked(v)) hoverBackColor_ = gradientMode_ != 0 ? gradientColor_ : backColor_;
    if (!foreLocked(v)) hoverForeColor_ = foreColor_;
    refreshBackColor();
}

// Giving the hover text a colour different from the normal text locks it, so later setForeColor
// calls leave it alone. setHoverBackColor does the same for the background.
void FaceButton::setHoverForeColor(OleColour v) {
    if (v == hoverForeColor_) return;
    hoverForeColor_ = v;
    if (v != foreColor_ && !foreLocked(hoverLocks_))
        hoverLocks_ = hoverLocks_ == HoverLock::None ? HoverLock::ForeLocked : HoverLock::BothLocked;
}

void FaceButton::setHoverBackColor(OleColour v) {
    if (v == hoverBackColor_) return;
    hoverBackColor_ = v;
    if (v != backColor_ && !backLocked(hoverLocks_))
        hoverLocks_ = hoverLocks_ == HoverLock::None ? HoverLock::BackLocked : HoverLock::BothLocked;
    refreshBackColor();
}

void FaceButton::Refresh() {
    drawingSuspended_ = false;
    RedrawButton();
}

// Raising the flag holds drawing back; lowering it redraws at once. A call left open is ended by
// Refresh, by the next paint, and by several setters and input handlers that clear the flag.
void FaceButton::DelayDrawing(bool suspend) {
    drawingSuspended_ = suspend;
    if (!suspend) Refresh();
}

// ---- saved settings -----------------------------------------------------------------------

void FaceButton::applySavedKeys(const QVariantMap& keys) {
    QHash<QString, QVariant> k;
    // Names are matched in lower case, so the "cBhover" that savedKeys writes is found by the
    // "cBHover" asked for below.
    for (auto it = keys.begin(); it != keys.end(); ++it) k.insert(it.key().toLower(), it.value());
    auto get = [&](const char* name, const QVariant& def) {
        auto it = k.constFind(QString::fromLatin1(name).toLower());
        return it == k.constEnd() ? def : *it;
    };

    // The old membership has to end before the container and mode are replaced. The button joins
    // again further down if the loaded mode is Option.
    leaveGroupQuietly();
    takeContainer();
    // Needed before the colours are read, because containerBack_ is the default for cBack.
    refreshContainerBackground();
    drawingSuspended_ = true;
    loading_ = true;

    const QString caption = get("Caption", QString()).toString();
    capAlign_ = get("CapAlign", 2).toInt();
    style_ = get("BackStyle", 0).toInt();
    shape_ = get("Shape", 0).toInt();
    gradientMode_ = get("Gradient", 0).toInt();
    gradientColor_ = colourFrom(get("cGradient", colourTo(SysButtonFace)));
    foreColor_ = colourFrom(get("cFore", colourTo(SysButtonText)));
    const QVariant f = get("Font", QVariant());
    if (f.canConvert<QFont>() && f.isValid()) setFont(f.value<QFont>());
    showFocusRect_ = get("Focus", true).toBool();
    mode_ = get("Mode", 0).toInt();
    value_ = get("Value", false).toBool();
    customClick_ = get("CustomClick", 0).toInt();
    const QVariant image = get("Image", QVariant());
    pictureIsIcon_ = false;
    if (image.metaType() == QMetaType::fromType<QIcon>()) {
        const QIcon icon = image.value<QIcon>();
        const QList<QSize> sizes = icon.availableSizes();
        // Takes the last size the icon lists, or asks for 32 by 32 when it lists none.
        picture_ = icon.pixmap(sizes.isEmpty() ? QSize(32, 32) : sizes.last()).toImage();
        pictureIsIcon_ = !picture_.isNull();
    } else if (image.metaType() == QMetaType::fromType<QPixmap>()) {
        picture_ = image.value<QPixmap>().toImage();
    } else {
        picture_ = image.value<QImage>();
    }
    pictureSizePixels_ = get("ImgSize", 16).toInt();
    if (pictureSizePixels_ == 0) pictureSizePixels_ = 16;
    picAlign_ = get("ImgAlign", 0).toInt();
    hoverForeColor_ = colourFrom(get("cFHover", colourTo(SysButtonText)));
    setEnabled(get("Enabled", true).toBool());
    backColor_ = colourFrom(get("cBack", colourTo(containerBack_)));
    // Read after cBack, since a missing hover colour means the same as the background; savedKeys
    // leaves the key out in that case.
    hoverBackColor_ = colourFrom(get("cBHover", colourTo(backColor_)));
    hoverLocks_ = get("LockHover", 0).toInt();
    capStyle_ = get("CapStyle", 0).toInt();
    const QVariant icon = get("mIcon", QVariant());
    // setMouseIcon switches the pointer to 99, so the saved code is applied afterwards and has the
    // last word: an icon saved with no mPointer ends at 0, with no cursor of its own. The icon
    // must come first for a saved 99 to find it.
    if (icon.isValid()) setMouseIcon(icon.metaType() == QMetaType::fromType<QPixmap>() ? icon.value<QPixmap>().toImage()
                                                                                          : icon.value<QImage>());
    setMousePointer(get("mPointer", 0).toInt());
    loading_ = false;

    refreshPicture();
    refreshFont();
    refreshBackColor();
    setCaption(caption);
    // Joined only after Value is loaded, so an option button loaded as pressed releases the
    // members already in the group.
    if (mode_ == ButtonMode::Option) OptionGroup(GroupOp::Join);
    drawingSuspended_ = false;
    rebuildAfterResize();
}

// Writes a setting only when it differs from the default applySavedKeys would use, so the defaults
// in the two methods must stay in step. Mode and Value are always written.
QVariantMap FaceButton::savedKeys() const {
    QVariantMap m;
    auto put = [&](const char* key, const QVariant& v, const QVariant& def) {
        if (v != def) m.insert(QString::fromLatin1(key), v);
    };
    const QFont containerFont = parentWidget() ? parentWidget()->font() : QApplication::font();
    put("Caption", text(), QString());
    put("CapAlign", capAlign_, 2);
    put("BackStyle", style_, 0);
    put("Shape", shape_, 0);
    put("Font", font(), containerFont);
    put("cFore", colourTo(foreColor_), colourTo(SysButtonText));
    put("cFHover", colourTo(hoverForeColor_), colourTo(SysButtonText));
    put("cBhover", colourTo(hoverBackColor_), colourTo(backColor_));
    put("Focus", showFocusRect_, true);
    put("LockHover", hoverLocks_, 0);
    put("cGradient", colourTo(gradientColor_), colourTo(SysButtonFace));
    put("Gradient", gradientMode_, 0);
    put("CapStyle", capStyle_, 0);
    m.insert(QStringLiteral("Mode"), mode_);
    m.insert(QStringLiteral("Value"), value_);
    put("CustomClick", customClick_, 0);
    put("ImgAlign", picAlign_, 0);
    if (!picture_.isNull())
        m.insert(QStringLiteral("Image"),
                 pictureIsIcon_ ? QVariant(QIcon(QPixmap::fromImage(picture_))) : QVariant(picture_));
    put("ImgSize", pictureSizePixels_, 16);
    put("Enabled", isEnabled(), true);
    // Always written, because its default on loading is the colour of whichever container the
    // button is in then.
    m.insert(QStringLiteral("cBack"), colourTo(backColor_));
    put("mPointer", mousePointer_, 0);
    if (!mouseIcon_.isNull()) m.insert(QStringLiteral("mIcon"), mouseIcon_);
    return m;
}

// ---- option groups ------------------------------------------------------------------------

bool FaceButton::OptionGroup(GroupOp op) {
    // Only a join may create the registry; every other operation on a container without a group
    // ends here with false.
    auto* reg = OptionGroupRegistry::of(container_, op == GroupOp::Join);
    if (!reg) return false;
    // Runs for every operation, and is all that ClearOthers does: if this button is pressed, the
    // others are released. setValue(false) does not call back into OptionGroup, so there is no
    // recursion.
    if (value_ && !reg->members.isEmpty()) {
        const auto members = reg->members; // a member's repaint may not change the list, but be safe
        for (const auto& m : members)
            if (m && m != this) m->setValue(false);
    }
    switch (op) {
    case GroupOp::Join:
        if (!reg->members.contains(QPointer<FaceButton>(this))) reg->members.append(this);
        return false;
    case GroupOp::Leave:
        reg->members.removeAll(QPointer<FaceButton>(this));
        // The registry goes with its last member, so reg must not be used after this line.
        if (reg->members.isEmpty()) delete reg;
        return false;
    case GroupOp::ClearOthers:
        return false;
    case GroupOp::AnyPressed:
        for (const auto& m : reg->members)
            if (m && m->value_) return true;
        return false;
    }
    return false;
}

// ---- clicks, mouse, keys, hover, focus -----------------------------------------------------

namespace {
// One check shared by all buttons of the process, kept in a function-local static so it exists on
// first use. An empty function means no check.
std::function<bool(FaceButton*)>& buttonsBeforeActing() {
    static std::function<bool(FaceButton*)> check;
    return check;
}
} // namespace

void FaceButton::setBeforeActing(std::function<bool(FaceButton*)> check) { buttonsBeforeActing() = std::move(check); }

// The common end of every way to click. Callers set lastButton_ to 1 first, as any other value
// makes this return without effect. Check buttons toggle, option buttons only switch on, and
// command buttons keep no value.
void FaceButton::acceptClick() {
    if (lastButton_ != 1) return;
    if (const auto& check = buttonsBeforeActing()) {
        const QPointer<FaceButton> self(this);
        // The check runs before the value changes, so a refusal leaves the button as it was. It
        // may also have deleted or disabled the button, so both are tested again.
        if (!check(this) || !self || !isEnabled()) return;
    }
    switch (mode_) {
    case ButtonMode::Command:
        break;
    case ButtonMode::Check:
        setValue(!value_);
        break;
    case ButtonMode::Option:
        // An option button that is already pressed stays so and emits nothing.
        if (value_) return;
        setValue(true);
        break;
    default:
        return;
    }
    const QPointer<FaceButton> self(this); // a screen may close its window from Click
    emit Click();
    // self is tested first because the flag cannot be read once the button is gone. When the click
    // started from Qt's clicked signal the flag is already up, and a second clicked is not sent.
    if (!self || emittingClicked_) return;
    emittingClicked_ = true;
    emit clicked(value_);
    if (self) emittingClicked_ = false;
}

// Moves the focus first and then clicks. For an option group with nothing pressed, gaining the
// focus may already have clicked this button; acceptClick then finds value_ set and returns, so
// Click is not emitted twice.
void FaceButton::pressAccessKey() {
    const QPointer<FaceButton> self(this);
    if ((focusPolicy() & Qt::ClickFocus) && !hasFocus()) {
        setFocus(Qt::ShortcutFocusReason);
        // The box left may have closed the window, refused to be left or turned the button off.
        if (!self || window()->focusWidget() != this) return;
        if (!isEnabled() || !isVisible()) return;
    }
    // A click in every mode.
    if (!defaultLook_) RedrawButton();
    lastButton_ = 1;
    acceptClick();
}

// Shared by single and double presses. Only the left button arms the click and shows the button
// held down, while MouseDown is emitted for each button.
void FaceButton::pressWith(int button, Qt::KeyboardModifiers mods, const QPointF& pos) {
    lastButton_ = button;
    if (button == 1) {
        pressArmed_ = true;
        heldDown_ = true;
        drawingSuspended_ = false;
        RedrawButton();
    }
    emit MouseDown(button, shiftMask(mods), float(pos.x()), float(pos.y()));
}

void FaceButton::mousePressEvent(QMouseEvent* e) {
    pressWith(mouseButtonCode(e->button()), e->modifiers(), e->position());
    e->accept();
}

void FaceButton::mouseReleaseEvent(QMouseEvent* e) {
    const int button = mouseButtonCode(e->button());
    // Saved before the flags are cleared, because the click at the end needs to know whether the
    // press began on this button.
    const bool wasArmed = pressArmed_;
    heldDown_ = false;
    if (button == 1) {
        pressArmed_ = false;
        drawingSuspended_ = false;
        if (mode_ == ButtonMode::Command) RedrawButton();
    }
    emit MouseUp(button, shiftMask(e->modifiers()), float(e->position().x()), float(e->position().y()));
    const bool doubleClicked = lastButton_ == -1;
    // In a double click the first release clicks, mouseDoubleClickEvent then sets lastButton_ to
    // -1, and the second release reads that mark just above and skips acceptClick. Storing the
    // real button ends the mark.
    lastButton_ = button;
    // The second release of a double click is no click of its own.
    if (button == 1 && wasArmed && !doubleClicked && hitButton(e->position().toPoint())) acceptClick();
    e->accept();
}

void FaceButton::mouseDoubleClickEvent(QMouseEvent* e) {
    emit DoubleClick(lastButton_);
    if (lastButton_ == 1) {
        pressWith(1, Qt::NoModifier, e->position());
        // Set after pressWith, which has just written 1 into the same field.
        lastButton_ = -1;
    } else {
        emit MouseDown(1, 0, float(e->position().x()), float(e->position().y()));
    }
    e->accept();
}

void FaceButton::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    // Tested on each move because a shaped button covers only part of its rectangle, so the
    // pointer can enter or leave the shape without an enter or leave event. Mouse tracking,
    // switched on in the constructor, delivers moves with no button held.
    const bool over = rect().contains(p) && hitButton(p);
    if (!mouseOver_ && over) hoverBegin(e->buttons() & Qt::LeftButton);
    else if (mouseOver_ && !over) hoverEnd();
    emit MouseMove(mouseButtonsCode(e->buttons()), shiftMask(e->modifiers()), float(p.x()), float(p.y()));
    e->accept();
}

void FaceButton::enterEvent(QEnterEvent* e) {
    if (!mouseOver_ && hitButton(e->position().toPoint()))
        hoverBegin(QGuiApplication::mouseButtons() & Qt::LeftButton);
}

void FaceButton::leaveEvent(QEvent*) {
    if (mouseOver_) hoverEnd();
}

// Starts the hover look. If the left button is down the pressed look returns as well, so dragging
// off the button and back shows it pressed again.
void FaceButton::hoverBegin(bool leftDown) {
    hoverLook_ = true;
    emit MouseOnButton(true);
    mouseOver_ = true;
    drawingSuspended_ = false;
    if (leftDown) heldDown_ = true;
    RedrawButton();
}

void FaceButton::hoverEnd() {
    hoverLook_ = false;
    mouseOver_ = false;
    drawingSuspended_ = false;
    emit MouseOnButton(false);
    // Only the pressed look ends here. pressArmed_ stays set, so coming back before the release
    // still gives a click.
    heldDown_ = false;
    RedrawButton();
}

void FaceButton::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    const int shift = shiftMask(e->modifiers());
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter on a focused button is the default-button press: it clicks a command button only.
        if (mode_ != ButtonMode::Command) { e->ignore(); return; }
        lastButton_ = 1;
        acceptClick();
        e->accept();
        return;
    }
    if (key == Qt::Key_Escape) { e->ignore(); return; }
    // Arrow keys are handed to the container as a new event, posted so that it is handled after
    // this one; the event queue takes ownership of it. No KeyDown is emitted for them.
    if (isArrow(key)) {
        if (container_)
            QCoreApplication::postEvent(container_, new QKeyEvent(QEvent::KeyPress, key, e->modifiers()));
        e->accept();
        return;
    }
    // Space arms the button like a mouse press, but only once while it is held, as repeats are
    // skipped. Repeats still emit KeyDown and KeyPress below.
    if (key == Qt::Key_Space && !e->isAutoRepeat() && !pressArmed_) {
        hoverLook_ = true;
        heldDown_ = true;
        pressArmed_ = true;
        RedrawButton();
        // The hover look was raised just for that redraw and is taken back if the pointer is
        // elsewhere.
        if (!mouseOver_) hoverLook_ = false;
    }
    emit KeyDown(virtualKey(key), shift);
    const QString text = e->text();
    if (!text.isEmpty()) emit KeyPress(text.at(0).unicode());
    e->accept();
}

void FaceButton::keyReleaseEvent(QKeyEvent* e) {
    heldDown_ = false;
    if (e->isAutoRepeat()) { e->accept(); return; }
    const int key = e->key();
    const int shift = shiftMask(e->modifiers());
    if (isArrow(key)) {
        // The release goes to whichever button has the focus by then, so an unpressed option
        // button that gained it during the arrow press is selected here.
        if (mode_ == ButtonMode::Option && !value_) {
            lastButton_ = 1;
            acceptClick();
        }
        e->accept();
        return;
    }
    if (key == Qt::Key_Shift) { e->accept(); return; }
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) { e->ignore(); return; }
    // A space whose press did not arm this button, for instance because the focus arrived in
    // between, only emits KeyUp.
    if (key == Qt::Key_Space && pressArmed_) {
        pressArmed_ = false;
        lastButton_ = 1;
        if (mode_ == ButtonMode::Command) {
            RedrawButton();
            const QPointer<FaceButton> self(this);
            // A command button clicks before KeyUp, so the button may be gone by then and is
            // guarded; the other modes emit KeyUp first and click last.
            acceptClick();
            if (self) emit KeyUp(virtualKey(key), shift);
        } else {
            emit KeyUp(virtualKey(key), shift);
            acceptClick();
        }
        e->accept();
        return;
    }
    emit KeyUp(virtualKey(key), shift);
    e->accept();
}

void FaceButton::focusInEvent(QFocusEvent* e) {
    QAbstractButton::focusInEvent(e);
    // The focused button shows as the window's default button.
    defaultLook_ = showFocusRect_;
    // Focus reaching a group with nothing pressed selects the focused button and emits Click as a
    // real click would. If any member is pressed, focus alone changes no value.
    if (mode_ == ButtonMode::Option && !value_ && !OptionGroup(GroupOp::AnyPressed)) {
        lastButton_ = 1;
        acceptClick();
    }
    RedrawButton();
}

void FaceButton::focusOutEvent(QFocusEvent* e) {
    QAbstractButton::focusOutEvent(e);
    defaultLook_ = false;
    RedrawButton();
}

bool FaceButton::event(QEvent* e) {
    catchUpWithCaption();
    if (e->type() == QEvent::Shortcut) {
        // A key two shown controls share only moves the focus between them (the key map says so).
        if (static_cast<QShortcutEvent*>(e)->isAmbiguous()) takeSharedAccessKey(this);
        else pressAccessKey();
        // Returning here keeps the base class from answering the shortcut with a click of its own.
        return true;
    }
    if (e->type() == QEvent::ParentChange) {
        const bool member = mode_ == ButtonMode::Option;
        // container_ still names the old parent, which is where the registry to leave is found;
        // takeContainer then switches to the new one before the button joins there.
        if (member) leaveGroupQuietly();
        takeContainer();
        refreshContainerBackground();
        if (member) OptionGroup(GroupOp::Join);
    }
    return QAbstractButton::event(e);
}

bool FaceButton::eventFilter(QObject* watched, QEvent* e) {
    if (watched == container_ && e->type() == QEvent::PaletteChange) {
        // The stored colour is kept current for every shape, but a redraw follows only for shapes
        // beyond Parallelogram and for the HotTrack style.
        refreshContainerBackground();
        if (shape_ > ShapeKind::Parallelogram || style_ == ButtonFace::HotTrack) RedrawButton();
    }
    return QAbstractButton::eventFilter(watched, e);
}

void FaceButton::changeEvent(QEvent* e) {
    QAbstractButton::changeEvent(e);
    if (e->type() == QEvent::EnabledChange) applyEnabledState();
    else if (e->type() == QEvent::FontChange) {
        refreshFont();
        LayoutContent(false);
        RedrawButton();
    }
}

bool FaceButton::hitButton(const QPoint& pos) const {
    if (!rect().contains(pos)) return false;
    // An empty region means the button fills its whole rectangle; otherwise only points inside the
    // region count for hover and clicks.
    return windowRegion_.isEmpty() || windowRegion_.contains(pos);
}

void FaceButton::paintEvent(QPaintEvent*) {
    if (drawingSuspended_) {
        // A paint request from the window ends a DelayDrawing the screen left open.
        drawingSuspended_ = false;
        RedrawButton();
    } else if (surface_.size() != size() && !faceStale_) {
        rebuildAfterResize();
    }
    drawStaleFace();
    QPainter p(this);
    if (!surface_.isNull()) p.drawImage(0, 0, surface_);
}

void FaceButton::resizeEvent(QResizeEvent*) { rebuildAfterResize(); }

QSize FaceButton::sizeHint() const {
    catchUpWithCaption();
    // For layouts: the caption with the margins the layout of content keeps, and a picture beside it.
    const QString text = QString(shownCaption_).replace(QStringLiteral("||"), QStringLiteral("\n"));
    const QSize t = QFontMetrics(drawFont_).size(Qt::TextShowMnemonic, text);
    // For text of 40 by 14 with a 16 pixel picture at its side, the width is 40 + 16 + 24 = 80 and
    // the height 14 + 12 = 26, which also equals 16 + 10. With the picture on top the size is 75
    // by 46, the width raised to its minimum. Pictures above 32 pixels are not counted.
    int w = t.width() + 16, h = t.height() + 12;
    if (!picture_.isNull() && pictureSizePixels_ <= 32) {
        if (picAlign_ == PictureAlignment::TopCenter || picAlign_ == PictureAlignment::BottomCenter)
            h += pictureSizePixels_ + 4;
        else
            w += pictureSizePixels_ + 8;
        h = std::max(h, pictureSizePixels_ + 10);
    }
    return QSize(std::max(w, 75), std::max(h, 23));
}

QSize FaceButton::minimumSizeHint() const { return QSize(16, 16); }

void FaceButton::showEvent(QShowEvent* e) {
    QAbstractButton::showEvent(e);
    drawingSuspended_ = false;
    if (buffer_.size() != size() || (surface_.size() != size() && !faceStale_)) rebuildAfterResize();
    drawStaleFace();
}

FaceButton* newScreenButton(const QString& caption, QWidget* parent) {
    auto* b = new FaceButton(caption, parent);
    b->setButtonStyle(ButtonFace::Thin);
    return b;
}

// Draws a 16 by 16 symbol on a transparent ground. Many coordinates end in .5 so that one pixel
// wide lines cover whole pixels instead of being blurred over two by antialiasing.
QImage buttonPicture(ButtonPicture kind) {
    QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
    case ButtonPicture::Close:
        p.setPen(QPen(QColor(180, 30, 30), 2.5));
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        break;
    case ButtonPicture::Folder:
        p.setPen(QPen(QColor(150, 110, 20), 1));
        p.setBrush(QColor(240, 200, 80));
        p.drawRect(QRectF(1.5, 4.5, 13, 9));
        p.drawRect(QRectF(1.5, 2.5, 5, 2));
        break;
    case ButtonPicture::Search:
        p.setPen(QPen(QColor(30, 90, 160), 2));
        p.drawEllipse(QRectF(2, 2, 8, 8));
        p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
        break;
    case ButtonPicture::Print:
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(150, 150, 150));
        p.drawRect(QRectF(1.5, 6.5, 13, 6));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 10.5, 7, 4));
        break;
    case ButtonPicture::Add:
        p.setPen(QPen(QColor(30, 130, 50), 2.5));
        p.drawLine(QPointF(8, 2.5), QPointF(8, 13.5));
        p.drawLine(QPointF(2.5, 8), QPointF(13.5, 8));
        break;
    case ButtonPicture::Edit:
        // A pencil across the square, its point at the lower left.
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(QColor(240, 190, 60));
        p.drawPolygon(QPolygonF({QPointF(4, 10), QPointF(11, 3), QPointF(13, 5), QPointF(6, 12)}));
        p.setBrush(QColor(60, 60, 60));
        p.drawPolygon(QPolygonF({QPointF(4, 10), QPointF(6, 12), QPointF(2.5, 13.5)}));
        break;
    }
    return img;
}

FaceButton* newPictureButton(const QImage& picture, const QString& spoken, QWidget* parent) {
    FaceButton* b = newScreenButton(QString(), parent);
    // Marked as an icon, so setButtonShape will refuse the picture shapes for this button.
    b->setPicture(picture, true);
    // There is no caption for a screen reader to speak, so the name is given separately.
    b->setAccessibleName(spoken);
    b->setMinimumSize(30, 26);
    return b;
}

FaceButton* newPictureButton(ButtonPicture picture, const QString& spoken, QWidget* parent) {
    return newPictureButton(buttonPicture(picture), spoken, parent);
}

// Takes the picture from the parent's style, or the application's when there is no parent, so it
// matches its surroundings.
FaceButton* newPictureButton(QStyle::StandardPixmap picture, const QString& spoken, QWidget* parent) {
    QStyle* style = parent ? parent->style() : QApplication::style();
    return newPictureButton(style->standardIcon(picture).pixmap(16, 16).toImage(), spoken, parent);
}

// ---- drag and drop ---------------------------------------------------------------------------

namespace {
int effectsOf(Qt::DropActions a) {
    return (a & Qt::CopyAction ? FaceButton::EffectCopy : 0) | (a & Qt::MoveAction ? FaceButton::EffectMove : 0) |
           (a & Qt::LinkAction ? FaceButton::EffectLink : 0);
}
Qt::DropActions actionsOf(int effects) {
    Qt::DropActions a;
    if (effects & FaceButton::EffectCopy) a |= Qt::CopyAction;
    if (effects & FaceButton::EffectMove) a |= Qt::MoveAction;
    if (effects & FaceButton::EffectLink) a |= Qt::LinkAction;
    return a;
}
// Picks one action from a set in the order copy, move, link: copy and move together give copy, and
// an empty set gives IgnoreAction.
Qt::DropAction firstAction(int effects) {
    if (effects & FaceButton::EffectCopy) return Qt::CopyAction;
    if (effects & FaceButton::EffectMove) return Qt::MoveAction;
    if (effects & FaceButton::EffectLink) return Qt::LinkAction;
    return Qt::IgnoreAction;
}
} // namespace

// Starts a drag and returns only when it is over. OLEStartDrag comes first so a listener can fill
// the data and change the allowed effects; OLECompleteDrag comes last and reports 0 when nothing
// was dropped.
void FaceButton::OLEDrag() {
    auto* data = new QMimeData;
    int allowed = EffectCopy | EffectMove;
    emit OLEStartDrag(data, allowed);
    auto* drag = new QDrag(this);
    // The drag object takes ownership of the data.
    drag->setMimeData(data);
    connect(drag, &QDrag::actionChanged, this, [this](Qt::DropAction a) {
        int effect = effectsOf(a);
        bool defaultCursors = true;
        emit OLEGiveFeedback(effect, defaultCursors);
    });
    const Qt::DropAction done = drag->exec(actionsOf(allowed), firstAction(allowed));
    emit OLECompleteDrag(effectsOf(done));
}

namespace {
// Enter (state 0) and move (state 2) ask the owner which effect a drop would have.
void answerDragOver(FaceButton* button, QDragMoveEvent* e, int state) {
    // The effect starts as everything the source offers, so a listener that leaves it alone
    // accepts the drag with the first action of the set, and one that sets EffectNone refuses it.
    int effect = effectsOf(e->possibleActions());
    emit button->OLEDragOver(e->mimeData(), effect, mouseButtonsCode(e->buttons()), shiftMask(e->modifiers()),
                             float(e->position().x()), float(e->position().y()), state);
    if (effect == FaceButton::EffectNone) return e->ignore();
    e->setDropAction(firstAction(effect));
    e->accept();
}
} // namespace

void FaceButton::dragEnterEvent(QDragEnterEvent* e) { answerDragOver(this, e, 0); }

void FaceButton::dragMoveEvent(QDragMoveEvent* e) { answerDragOver(this, e, 2); }

void FaceButton::dragLeaveEvent(QDragLeaveEvent* e) {
    int effect = EffectNone;
    // State 1 means the drag has left; there is no data to pass, and whatever effect the listener
    // sets is ignored.
    emit OLEDragOver(nullptr, effect, 0, 0, 0.0f, 0.0f, 1);
    e->accept();
}

void FaceButton::dropEvent(QDropEvent* e) {
    int effect = effectsOf(e->possibleActions());
    emit OLEDragDrop(e->mimeData(), effect, mouseButtonsCode(e->buttons()), shiftMask(e->modifiers()),
                     float(e->position().x()), float(e->position().y()));
    if (effect == EffectNone) return e->ignore();
    // Set after the listener has chosen, so the source learns which action took place; a plain
    // accept keeps that choice, where acceptProposedAction would replace it.
    e->setDropAction(firstAction(effect));
    e->accept();
}

} // namespace vantrel
