/*
 * Keeps an off-screen RGB32 image with a QPainter open on it, and draws shapes, text and pictures
 * there or copies the image elsewhere. Init builds both, Destroy drops both, and drawing calls do
 * nothing while there is no painter. Pen, brush, font, clip and line position carry over from call
 * to call, so a method saves and restores what it changes for itself. Colours are numbers with red
 * in the low byte, with NoColour beside them for "none", and right and bottom edges lie one past
 * the last pixel. Masked copies pass through withoutColour, which makes the mask colour
 * transparent before drawing.
 */
#include "ui/DrawSurface.h"

#include "ui/SystemColours.h"

#include "platform/Errors.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <cmath>
#include <utility>

namespace vantrel {

namespace {
// Alpha is dropped here: a transparent pixel reports the colour stored under it, so callers that
// care test alpha themselves.
quint32 pixelColour(const QImage& img, int x, int y) { return qColorToOle(QColor(img.pixel(x, y))); }

// The painter's mode for a classic raster operation; an unknown code copies.
QPainter::CompositionMode rasterMode(quint32 rop) {
    // These modes work bit by bit on the stored pixels. With "destination and not source", a white
    // source pixel (0xFF per channel) gives 0 and a black one leaves the destination as it was.
    switch (rop) {
    case Rop::SrcAnd: return QPainter::RasterOp_SourceAndDestination;
    case Rop::SrcPaint: return QPainter::RasterOp_SourceOrDestination;
    case Rop::SrcInvert: return QPainter::RasterOp_SourceXorDestination;
    case Rop::NotSrcCopy: return QPainter::RasterOp_NotSource;
    case 0x220326: return QPainter::RasterOp_NotSourceAndDestination;    // destination and not source
    case 0x440328: return QPainter::RasterOp_SourceAndNotDestination;    // source and not destination
    case 0x1100A6: return QPainter::RasterOp_NotSourceAndNotDestination; // not (source or destination)
    case 0xBB0226: return QPainter::RasterOp_NotSourceOrDestination;     // not source or destination
    case 0x550009: return QPainter::RasterOp_NotDestination;
    case 0x000042: return QPainter::RasterOp_ClearDestination;
    case 0xFF0062: return QPainter::RasterOp_SetDestination;
    default: return QPainter::CompositionMode_Source;
    }
}

// Pixels of a HIMETRIC length, rounded half to even as picture sizes are.
int himetricPixels(double himetric) { return int(std::nearbyint(DrawSurface::HM2Pix(himetric))); }
} // namespace

// The mask must already be a plain 24-bit colour, because it is compared directly with the pixels;
// a system colour has to go through TranslateColor first. With NoColour the block comes back
// merely converted to ARGB32.
QImage DrawSurface::withoutColour(const QImage& block, qint64 mask) {
    QImage out = block.convertToFormat(QImage::Format_ARGB32);
    if (mask == NoColour) return out;
    for (int row = 0; row < out.height(); ++row) {
        // The writable scanLine detaches the image, so the caller's block stays unchanged even
        // when the conversion had nothing to convert and shared its data.
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(row));
        for (int col = 0; col < out.width(); ++col)
            if (qAlpha(line[col]) != 0 && qColorToOle(QColor(line[col])) == quint32(mask)) line[col] = 0;
    }
    return out;
}

// The top left pixel gives a mask colour that can be passed on as it is; a null picture gives
// NoColour, so that nothing is masked.
qint64 DrawSurface::cornerColour(const QImage& picture) {
    return picture.isNull() ? NoColour : qint64(pixelColour(picture, 0, 0));
}

// Sizes are kept in HIMETRIC, 2540 to the inch: 16 pixels at 96 dpi become 423.33, which
// himetricPixels turns back into 16. A null image returns a default Picture and the requested type
// is not set.
Picture Picture::fromImage(const QImage& image, Type type, double dpi) {
    Picture p;
    if (image.isNull()) return p;
    p.type = type;
    p.image = image;
    p.widthHM = image.width() * 2540.0 / dpi;
    p.heightHM = image.height() * 2540.0 / dpi;
    return p;
}

// The size has to come from the caller, and PaintPicture later scales the drawing against it. A
// wrong size here therefore stretches or shrinks the result.
Picture Picture::fromDrawing(const QPicture& drawing, int widthPx, int heightPx, Type type, double dpi) {
    Picture p;
    p.type = type;
    p.drawing = drawing;
    p.widthHM = widthPx * 2540.0 / dpi;
    p.heightHM = heightPx * 2540.0 / dpi;
    return p;
}

void DrawSurface::Init(int width, int height) {
    // The old painter must be ended before image_ is replaced, since it is still open on that
    // image.
    Destroy();
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // A QPainter cannot open on a null image, so an empty surface still gets one pixel. width_ and
    // height_ keep the real 0, and GetPixel checks against them.
    image_ = QImage(std::max(width_, 1), std::max(height_, 1), QImage::Format_RGB32);
    image_.fill(Qt::white);
    painter_ = std::make_unique<QPainter>(&image_);
    // The first pen and brush of a fresh surface: black one-pixel lines, white fills.
    painter_->setPen(QPen(Qt::black, 0));
    painter_->setBrush(Qt::white);
    // Style 2 makes ExtTextOut fill behind its text with backColour_. These values, like the start
    // position for DrawLine, are set afresh so that nothing carries over from an earlier Init.
    backColour_ = 0xFFFFFF;
    foreColour_ = 0x000000;
    backStyle_ = 2;
    position_ = QPoint();
}

void DrawSurface::Destroy() {
    // The painter goes before the image it paints on. From here on the drawing methods find no
    // painter and return.
    if (painter_) painter_->end();
    painter_.reset();
    // The surface's own picture goes with it; Width and Height keep what Init was given.
    image_ = QImage();
    dotBrush_.reset();
}

qint64 DrawSurface::TranslateColor(qint64 colour) {
    // NoColour is tested before the value is narrowed to 32 bits, so it passes through as itself
    // and callers can still tell it from a colour.
    if (colour == NoColour) return NoColour;
    return resolveOleColour(quint32(colour)) & 0xFFFFFF;
}

// NoColour becomes an invalid QColor, not a transparent one. Methods in which it means "draw
// nothing", such as FillRect and SetPixel, return before they get here.
QColor DrawSurface::toQColor(qint64 colour) {
    const qint64 c = TranslateColor(colour);
    return c == NoColour ? QColor() : oleToQColor(quint32(c));
}

// Swaps edges given in the wrong order: left 30 and right 10 become 10 and 30. defaultEdges treats
// the same input differently and extends it to the surface's edge.
void DrawSurface::NormalizeRect(int& left, int& top, int& right, int& bottom) {
    if (bottom < top) std::swap(top, bottom);
    if (right < left) std::swap(left, right);
}

// The length goes through twips, 1440 to the inch. At 96 dpi, 2540 HIMETRIC is 1440 twips, and at
// 15 twips to the pixel that makes 96 pixels.
double DrawSurface::HM2Pix(double himetric, double dpi) { return himetric * 1440.0 / 2540.0 / (1440.0 / dpi); }

// A far edge smaller than its near edge means "up to the end of the surface": left 0 with right -1
// gives right = width_. Equal edges are left alone, so an empty rectangle stays empty.
void DrawSurface::defaultEdges(int left, int top, int& right, int& bottom) const {
    if (right < left) right = width_;
    if (bottom < top) bottom = height_;
}

void DrawSurface::FillRect(int left, int top, int right, int bottom, qint64 colour) {
    if (!painter_ || colour == NoColour) return;
    defaultEdges(left, top, right, bottom);
    // QRect takes its second point as inside the rectangle, hence the -1: edges 0 and 10 fill
    // pixels 0 to 9.
    painter_->fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), toQColor(colour));
}

// The font lives in the painter, so it is lost with it and must be set again after Init or
// DetachBitmap. Without a painter the call has no effect.
void DrawSurface::setFont(const QFont& font) {
    if (painter_) painter_->setFont(font);
}

QFont DrawSurface::font() const { return painter_ ? painter_->font() : QFont(); }

void DrawSurface::DrawText(const QString& text, QRect& rect, int flags, bool measureOnly) {
    if (!painter_) return;
    if (measureOnly) {
        // Measuring starts from an empty rectangle with clipping off, so the text takes the room
        // it needs. Alignment flags can shift the measured rectangle, so its size is kept and the
        // caller's top left corner stays.
        const QRect r = QFontMetrics(painter_->font()).boundingRect(QRect(rect.topLeft(), QSize(0, 0)), flags | Qt::TextDontClip, text);
        rect = QRect(rect.topLeft(), r.size());
        return;
    }
    // The text colour goes in through the pen. Without the save and restore, later shapes would be
    // outlined in it.
    painter_->save();
    painter_->setPen(toQColor(foreColour_));
    painter_->drawText(rect, flags, text);
    painter_->restore();
}

int DrawSurface::TextWidth(const QString& text) const {
    return IsCreated() ? QFontMetrics(font()).horizontalAdvance(text) : 0;
}

int DrawSurface::TextHeight(const QString& text) const {
    return IsCreated() ? QFontMetrics(font()).boundingRect(QRect(), Qt::TextSingleLine, text).height() : 0;
}

qint64 DrawSurface::GetPixel(int x, int y) const {
    // The comparison with width_ and height_ matters for an empty surface, whose image still has
    // one pixel: (0, 0) is valid there but must give NoColour.
    if (!image_.valid(x, y) || x >= width_ || y >= height_) return NoColour;
    return pixelColour(image_, x, y);
}

void DrawSurface::SetPixel(int x, int y, qint64 colour) {
    if (!painter_ || colour == NoColour) return;
    // Filling a one-pixel rectangle leaves the current pen alone and still respects the clip.
    painter_->fillRect(QRect(x, y, 1, 1), toQColor(colour));
}

// A zero w or h stands for the surface's whole width or height. The block is copied out before it
// is drawn, so source and destination may be the same surface.
void DrawSurface::TransBlt(DrawSurface& dest, int x, int y, int w, int h, int sx, int sy, qint64 maskColour) const {
    if (!painter_ || !dest.painter_) return;
    if (w == 0) w = width_;
    if (h == 0) h = height_;
    dest.painter_->drawImage(x, y, withoutColour(image_.copy(sx, sy, w, h), TranslateColor(maskColour)));
}

// Two inks can rule out at most two of the three candidates, so the loop finds a key. White and
// 0x808080 give black; white and black give 0x0000FF. Both inks must be translated already, as
// they are compared as plain numbers.
quint32 DrawSurface::embossKeyColour(quint32 highlight, quint32 shadow) {
    for (quint32 key : {0x000000u, 0x0000FFu, 0xFF0000u})
        if (key != highlight && key != shadow) return key;
    return 0x000000u;
}

// Draws a block as a relief: its inked pixels appear in the shadow colour with a highlight one
// pixel down and to the right, and the destination shows through everywhere else.
void DrawSurface::DisabledBlt(DrawSurface& dest, int x, int y, int w, int h, int sx, int sy, qint64 maskColour,
                              qint64 highlight, qint64 shadow) const {
    if (!painter_ || !dest.painter_) return;
    if (w == 0) w = width_;
    if (h == 0) h = height_;
    // The copy stays inside its rectangle: a highlight falling one past its edge is left out.
    dest.painter_->drawImage(x, y, embossed(image_.copy(sx, sy, w, h), maskColour, highlight, shadow).copy(0, 0, w, h));
}

// Reduces the block to two inks. A pixel counts as ink unless it is transparent, white or the mask
// colour. The result is one pixel wider and higher than the block, and DisabledBlt crops it.
QImage DrawSurface::embossed(const QImage& block, qint64 maskColour, qint64 highlight, qint64 shadow) {
    const quint32 hi = quint32(TranslateColor(highlight));
    const quint32 sh = quint32(TranslateColor(shadow));
    const qint64 mask = TranslateColor(maskColour);
    // Painted on a key colour that neither ink uses, so both inks survive when the key is cut out.
    const QRgb key = oleToQColor(embossKeyColour(hi, sh)).rgb();
    const QImage src = block.convertToFormat(QImage::Format_ARGB32);
    // The extra row and column take the shifted highlight of the last source row and column, which
    // would otherwise fall outside the image.
    QImage out(src.width() + 1, src.height() + 1, QImage::Format_ARGB32);
    out.fill(key);
    // The highlight goes first so that the shadow covers it where they overlap. Ink at (0, 0) and
    // (1, 1) puts highlight at (1, 1) and (2, 2); the shadow then takes (0, 0) and (1, 1), leaving
    // highlight at (2, 2).
    for (quint32 ink : {hi, sh}) {
        const int d = ink == hi ? 1 : 0;
        const QRgb value = oleToQColor(ink).rgb();
        for (int row = 0; row < src.height(); ++row)
            for (int col = 0; col < src.width(); ++col) {
                const QRgb p = src.pixel(col, row);
                const quint32 c = qColorToOle(QColor(p));
                if (qAlpha(p) == 0 || c == 0xFFFFFF || qint64(c) == mask) continue;
                out.setPixel(col + d, row + d, value);
            }
    }
    // Whole 32-bit values can be compared because the key and both inks were written fully opaque.
    for (int row = 0; row < out.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(row));
        for (int col = 0; col < out.width(); ++col)
            if (line[col] == key) line[col] = 0;
    }
    return out;
}

// Listed greys come back unchanged. The weights below add up to 1.03, so without the list 0x808080
// would lighten from 128 to 132.
quint32 DrawSurface::grayscaleColour(quint32 colour) {
    static const quint32 kept[] = {0x000000, 0x101010, 0x202020, 0x303030, 0x404040, 0x505050,
                                   0x606060, 0x707070, 0x808080, 0xA0A0A0, 0xB0B0B0, 0xC0C0C0,
                                   0xD0D0D0, 0xE0E0E0, 0xF0F0F0, 0xFFFFFF};
    colour &= 0xFFFFFF;
    if (std::find(std::begin(kept), std::end(kept), colour) != std::end(kept)) return colour;
    const double r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    // The cap is needed because of those weights: 0xFEFEFE comes to about 262 and would spill into
    // the next channel. Pure red, 0x0000FF, gives 84 in all three channels.
    const auto grey = quint32(std::min(std::nearbyint(0.59 * g + 0.33 * r + 0.11 * b), 255.0));
    return grey | (grey << 8) | (grey << 16);
}

// Works in place and keeps the alpha. The image needs a format that stores colours directly,
// because setPixel on an indexed image expects a palette index.
void DrawSurface::grayscaleImage(QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const quint32 g = grayscaleColour(qColorToOle(QColor(p)));
            image.setPixel(x, y, qRgba(int(g & 0xFF), int(g & 0xFF), int(g & 0xFF), qAlpha(p)));
        }
}

// Height comes before width in the parameters. The icon is converted to a grey copy and stretched
// to the given size; the result is false when there is no painter or no icon to draw.
bool DrawSurface::PaintIconGrayscale(QPainter* dest, const QImage& icon, int x, int y, int height, int width) {
    if (!dest || icon.isNull() || icon.width() <= 0 || icon.height() <= 0) return false;
    QImage grey = icon.convertToFormat(QImage::Format_ARGB32);
    grayscaleImage(grey);
    dest->drawImage(QRect(x, y, width, height), grey);
    return true;
}

// Callers must have checked that a painter exists. A mask takes precedence over the raster
// operation: with one, the block is simply drawn over the destination and rop is ignored.
void DrawSurface::copyBlock(const QImage& block, int x, int y, quint32 rop, qint64 mask) {
    if (mask != NoColour) {
        painter_->drawImage(x, y, withoutColour(block, mask));
        return;
    }
    painter_->save();
    painter_->setCompositionMode(rasterMode(rop));
    // Converting to RGB32 takes alpha out of play, so the raster operation sees plain colours.
    painter_->drawImage(x, y, block.convertToFormat(QImage::Format_RGB32));
    painter_->restore();
}

// Width and height mean different things by type. Icons and drawings are scaled to them and ignore
// sx, sy, rop and the mask; a bitmap is cut to them, starting at sx, sy, and copied at its own
// scale.
void DrawSurface::PaintPicture(const Picture& picture, int x, int y, int width, int height, int sx, int sy, quint32 rop,
                               qint64 maskColour) {
    // With no surface yet, one is made in the picture's own size. A zero width or height likewise
    // falls back to that size.
    if (!IsCreated()) Init(himetricPixels(picture.widthHM), himetricPixels(picture.heightHM));
    if (width == 0) width = himetricPixels(picture.widthHM);
    if (height == 0) height = himetricPixels(picture.heightHM);
    const qint64 mask = TranslateColor(maskColour);
    switch (picture.type) {
    case Picture::Icon:
        painter_->drawImage(QRect(x, y, width, height), picture.image);
        break;
    case Picture::Bitmap:
        copyBlock(picture.image.copy(sx, sy, width, height), x, y, rop, mask);
        break;
    case Picture::Metafile:
    case Picture::EnhMetafile: {
        const int ownWidth = himetricPixels(picture.widthHM), ownHeight = himetricPixels(picture.heightHM);
        painter_->save();
        painter_->translate(x, y);
        // Scaling follows the translation, so x and y stay in surface pixels. A drawing 100 pixels
        // wide asked for at 50 is scaled by 0.5; one with no size of its own is drawn unscaled.
        if (ownWidth > 0 && ownHeight > 0) painter_->scale(double(width) / ownWidth, double(height) / ownHeight);
        painter_->drawPicture(0, 0, picture.drawing);
        painter_->restore();
        break;
    }
    case Picture::None: break;
    }
}

void DrawSurface::PaintBitmap(const QImage& bitmap, int x, int y, int width, int height, int sx, int sy, quint32 rop,
                              qint64 maskColour) {
    // Unlike PaintPicture, this does not create a missing surface.
    if (!IsCreated() || bitmap.isNull()) return;
    copyBlock(bitmap.copy(sx, sy, width, height), x, y, rop, TranslateColor(maskColour));
}

void DrawSurface::PaintDisabledPicture(const Picture& picture, int x, int y, int width, int height, int sx, int sy,
                                       qint64 maskColour, qint64 highlight, qint64 shadow) {
    if (!IsCreated()) Init(himetricPixels(picture.widthHM), himetricPixels(picture.heightHM));
    if (width == 0) width = himetricPixels(picture.widthHM);
    if (height == 0) height = himetricPixels(picture.heightHM);
    // The picture is first painted on a scratch surface prepared with the mask colour, so parts
    // that an icon leaves uncovered count as mask and drop out of the relief. The source offset is
    // used up in that step, which is why DisabledBlt starts at 0, 0.
    DrawSurface block(width, height);
    block.Cls(maskColour);
    block.PaintPicture(picture, 0, 0, width, height, sx, sy, Rop::SrcCopy, NoColour);
    block.DisabledBlt(*this, x, y, width, height, 0, 0, maskColour, highlight, shadow);
}

Picture DrawSurface::ExtractIcon(qint64 maskColour) const {
    if (!IsCreated()) return {};
    const qint64 mask = maskColour == NoColour ? NoColour : (maskColour & 0xFFFFFF);
    return IconToPicture(withoutColour(image_.copy(0, 0, width_, height_), mask));
}

Picture DrawSurface::IconToPicture(const QImage& icon) { return Picture::fromImage(icon, Picture::Icon); }

Picture DrawSurface::BitmapToPicture(const QImage& bitmap) { return Picture::fromImage(bitmap, Picture::Bitmap); }

// The picture gets its own copy of the pixels, so later drawing on the surface does not change it.
Picture DrawSurface::Image() const {
    if (!IsCreated()) return {};
    return BitmapToPicture(image_.copy(0, 0, width_, height_));
}

// ---- drawing state -----------------------------------------------------------------------------

void DrawSurface::setPen(const QPen& pen) {
    if (painter_) painter_->setPen(pen);
}

void DrawSurface::setBrush(const QBrush& brush) {
    if (painter_) painter_->setBrush(brush);
}

// Style is an index into the table, so 2 gives dots, and a value outside 0 to 5 gives a solid
// line. Width 0, also used for negative widths, is Qt's line that stays one pixel wide under any
// scaling.
QPen DrawSurface::CreatePen(qint64 colour, int style, int width) {
    static const Qt::PenStyle styles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
    QPen pen(toQColor(colour), std::max(width, 0));
    pen.setStyle(style >= 0 && style < 6 ? styles[style] : Qt::SolidLine);
    return pen;
}

QBrush DrawSurface::CreateBrush(qint64 colour, int style, int hatch) {
    static const Qt::BrushStyle hatches[] = {Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern, Qt::BDiagPattern,
                                             Qt::CrossPattern, Qt::DiagCrossPattern};
    // Style 1 paints nothing and style 2 is hatched, with an unknown hatch falling back to
    // horizontal lines. Other styles are solid and ignore the hatch.
    if (style == 1) return QBrush(Qt::NoBrush);
    if (style == 2) return QBrush(toQColor(colour), hatch >= 0 && hatch < 6 ? hatches[hatch] : Qt::HorPattern);
    return QBrush(toQColor(colour));
}

QBrush DrawSurface::DotBrush() {
    if (!IsCreated()) return QBrush();
    // Built on first use and kept until Destroy. The side of 8 is even, so the checkerboard runs
    // on without a seam from one tile to the next.
    if (!dotBrush_) {
        // A one-pixel checkerboard: every other pixel, shifted by one on each row.
        QImage dots(8, 8, QImage::Format_RGB32);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) dots.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        dotBrush_ = QBrush(dots);
    }
    return *dotBrush_;
}

int DrawSurface::FontHeight() const { return IsCreated() ? QFontMetrics(font()).height() : 0; }

QFont DrawSurface::SystemMenuFont() { return QApplication::font("QMenu"); }

// ---- shapes ------------------------------------------------------------------------------------

void DrawSurface::FrameRect(int left, int top, int right, int bottom, qint64 colour) {
    // Unlike FillRect, crossed edges draw nothing here instead of reaching to the surface's end.
    // The frame lies inside the rectangle: edges 0, 0, 10, 5 paint rows 0 and 4 and columns 0 and
    // 9. Fills are used so that the current pen stays.
    if (!painter_ || colour == NoColour || right <= left || bottom <= top) return;
    const QColor c = toQColor(colour);
    painter_->fillRect(QRect(QPoint(left, top), QPoint(right - 1, top)), c);
    painter_->fillRect(QRect(QPoint(left, bottom - 1), QPoint(right - 1, bottom - 1)), c);
    painter_->fillRect(QRect(QPoint(left, top), QPoint(left, bottom - 1)), c);
    painter_->fillRect(QRect(QPoint(right - 1, top), QPoint(right - 1, bottom - 1)), c);
}

void DrawSurface::DrawLine(int x1, int y1, int x2, int y2, qint64 colour) {
    if (!painter_) return;
    // This pen stays set after the call, so later lines given NoColour go on using it.
    if (colour != NoColour) painter_->setPen(QPen(toQColor(colour), 0));
    // A negative x1 means "go on from where the last line ended", and y1 is then ignored.
    if (x1 >= 0) position_ = QPoint(x1, y1);
    const QPoint to(x2, y2);
    const int dx = to.x() - position_.x(), dy = to.y() - position_.y();
    // The longer axis sets the number of steps, and the line is shortened by one of them: from (0,
    // 0) to (4, 2) there are 4 steps and the last point drawn is (3, 2). A line of no length draws
    // nothing.
    const int steps = std::max(std::abs(dx), std::abs(dy));
    if (steps > 0) {
        // The end point itself is not drawn.
        const QPoint last(position_.x() + int(std::lround(dx * (steps - 1.0) / steps)),
                          position_.y() + int(std::lround(dy * (steps - 1.0) / steps)));
        painter_->drawLine(position_, last);
    }
    // The position moves to the full end point, so a following line starts by drawing the pixel
    // left out here.
    position_ = to;
}

void DrawSurface::Rectangle(int left, int top, int right, int bottom, qint64 fill, qint64 outline) {
    if (!painter_) return;
    defaultEdges(left, top, right, bottom);
    // Brush and pen given here remain set for later shapes; NoColour uses whatever is current.
    if (fill != NoColour) painter_->setBrush(toQColor(fill));
    if (outline != NoColour) painter_->setPen(QPen(toQColor(outline), 0));
    // An outline one pixel wide reaches one pixel beyond the QRect's size, hence the -1: edges 0
    // and 10 give a size of 9 and an outline on pixels 0 and 9.
    painter_->drawRect(QRect(left, top, right - left - 1, bottom - top - 1));
}

void DrawSurface::DrawEllipse(int left, int top, int right, int bottom, qint64 outline) {
    if (!painter_) return;
    defaultEdges(left, top, right, bottom);
    if (outline != NoColour) painter_->setPen(QPen(toQColor(outline), 0));
    // The save comes after the pen is set, so a given outline colour stays current while the empty
    // brush is undone.
    painter_->save();
    painter_->setBrush(Qt::NoBrush);
    painter_->drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
    painter_->restore();
}

// Bits 1 and 2 of edge choose a raised or sunken outer ring, 4 and 8 the same for the inner one.
// With edge 5, the outer ring is Light over DarkShadow and the inner one Highlight over Shadow.
// Sides are bits too: left 1, top 2, right 4, bottom 8.
void DrawSurface::DrawEdge(int left, int top, int right, int bottom, int edge, int sides) {
    if (!painter_) return;
    defaultEdges(left, top, right, bottom);
    enum { Shadow = 16, Highlight = 20, DarkShadow = 21, Light = 22 };
    auto ring = [&](int inset, int topLeft, int bottomRight) {
        const int l = left + inset, t = top + inset, r = right - 1 - inset, b = bottom - 1 - inset;
        if (r < l || b < t) return;
        const QColor tl = oleToQColor(classicSystemColour(topLeft)), br = oleToQColor(classicSystemColour(bottomRight));
        if (sides & 1) painter_->fillRect(QRect(QPoint(l, t), QPoint(l, b)), tl);
        if (sides & 2) painter_->fillRect(QRect(QPoint(l, t), QPoint(r, t)), tl);
        // Right and bottom are painted last, so they take the corners they share with the top and
        // left sides.
        if (sides & 4) painter_->fillRect(QRect(QPoint(r, t), QPoint(r, b)), br);
        if (sides & 8) painter_->fillRect(QRect(QPoint(l, b), QPoint(r, b)), br);
    };
    if (edge & 1) ring(0, Light, DarkShadow);
    else if (edge & 2) ring(0, Shadow, Highlight);
    if (edge & 4) ring(1, Highlight, Shadow);
    else if (edge & 8) ring(1, DarkShadow, Light);
}

void DrawSurface::DrawFrameControl(int left, int top, int right, int bottom, int type, int state) {
    if (!painter_) return;
    defaultEdges(left, top, right, bottom);
    QStyle* style = QApplication::style();
    QStyleOption opt;
    opt.rect = QRect(left, top, right - left, bottom - top);
    opt.palette = QApplication::palette();
    // The high bits of state are flags: 0x100 disabled, 0x200 pressed, 0x400 checked. The low byte
    // selects the picture within the type. No widget is passed to the style, so opt has to carry
    // everything it needs.
    opt.state = (state & 0x100) ? QStyle::State_None : QStyle::State_Enabled;
    if (state & 0x200) opt.state |= QStyle::State_Sunken;
    else opt.state |= QStyle::State_Raised;
    if (state & 0x400) opt.state |= QStyle::State_On;
    else opt.state |= QStyle::State_Off;
    const int kind = state & 0xFF;
    switch (type) {
    case 1: {  // caption buttons
        static const QStyle::StandardPixmap pictures[] = {QStyle::SP_TitleBarCloseButton, QStyle::SP_TitleBarMinButton,
                                                          QStyle::SP_TitleBarMaxButton, QStyle::SP_TitleBarNormalButton,
                                                          QStyle::SP_TitleBarContextHelpButton};
        style->drawPrimitive(QStyle::PE_PanelButtonTool, &opt, painter_.get());
        // The table has five pictures; a higher kind leaves the button's panel blank.
        if (kind < 5) style->standardIcon(pictures[kind]).paint(painter_.get(), opt.rect.adjusted(2, 2, -2, -2));
        break;
    }
    case 2:  // menu marks: arrow, check, bullet
        if (kind == 0) style->drawPrimitive(QStyle::PE_IndicatorArrowRight, &opt, painter_.get());
        else if (kind == 1) style->drawPrimitive(QStyle::PE_IndicatorMenuCheckMark, &opt, painter_.get());
        else {
            painter_->save();
            painter_->setBrush(opt.palette.text());
            painter_->setPen(Qt::NoPen);
            painter_->drawEllipse(opt.rect.center(), std::max(1, opt.rect.width() / 6), std::max(1, opt.rect.height() / 6));
            painter_->restore();
        }
        break;
    case 3: {  // scroll arrows
        static const QStyle::PrimitiveElement arrows[] = {QStyle::PE_IndicatorArrowUp, QStyle::PE_IndicatorArrowDown,
                                                          QStyle::PE_IndicatorArrowLeft, QStyle::PE_IndicatorArrowRight};
        style->drawPrimitive(QStyle::PE_PanelButtonCommand, &opt, painter_.get());
        if (kind < 4) style->drawPrimitive(arrows[kind], &opt, painter_.get());
        break;
    }
    case 4:  // buttons: check box 0, radio button 4, push button 0x10
        // These are bit tests, so their order decides: the push button bit wins over the radio
        // button bit, and a check box is what remains.
        if (kind & 0x10) style->drawPrimitive(QStyle::PE_PanelButtonCommand, &opt, painter_.get());
        else if (kind & 0x4) style->drawPrimitive(QStyle::PE_IndicatorRadioButton, &opt, painter_.get());
        else style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, painter_.get());
        break;
    default: break;
    }
}

void DrawSurface::FillGradient(int left, int top, int right, int bottom, qint64 first, qint64 second, bool vertical) {
    if (!painter_) return;
    const QRect r(QPoint(left, top), QPoint(right - 1, bottom - 1));
    // The gradient ends on the last column or row inside the rectangle, so the second colour is
    // reached there and not one pixel beyond.
    QLinearGradient g(r.topLeft(), vertical ? r.bottomLeft() : r.topRight());
    g.setColorAt(0, toQColor(first));
    g.setColorAt(1, toQColor(second));
    painter_->fillRect(r, g);
}

void DrawSurface::SetClipRect(int left, int top, int right, int bottom) {
    if (!painter_) return;
    // A negative left edge switches clipping off. Otherwise the new rectangle replaces the old
    // clip and holds until the next change.
    if (left < 0) {
        painter_->setClipping(false);
        return;
    }
    NormalizeRect(left, top, right, bottom);
    painter_->setClipRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}

void DrawSurface::SetDIBits(int x, int y, int width, int height, const QByteArray& bits, quint32 rop) {
    // Empty data throws even when there is no surface to draw on, because this test comes before
    // the painter's.
    if (bits.isEmpty()) throw SubscriptError(QStringLiteral("no picture bits"));
    if (!painter_ || width <= 0 || height <= 0) return;
    // Rows hold three bytes per pixel, padded to a multiple of four: a width of 5 needs 15 bytes
    // and takes 16.
    const int stride = (width * 3 + 3) / 4 * 4;
    QImage block(width, height, QImage::Format_RGB32);
    block.fill(Qt::black);
    for (int row = 0; row < height; ++row) {
        const qsizetype from = qsizetype(height - 1 - row) * stride;  // bottom-up rows
        for (int col = 0; col < width; ++col) {
            const qsizetype i = from + qsizetype(col) * 3;
            // Data that ends early leaves the uncovered pixels black. Since rows are stored from
            // the bottom up, these are at the top of the picture, and the loop goes on to the
            // lower rows that do have data.
            if (i + 2 >= bits.size()) break;
            block.setPixel(col, row, qRgb(quint8(bits[i + 2]), quint8(bits[i + 1]), quint8(bits[i])));
        }
    }
    copyBlock(block, x, y, rop, NoColour);
}

void DrawSurface::ExtTextOut(const QString& text, int left, int top, int right, int bottom, int x, int y, int options) {
    if (!painter_) return;
    const QRect box(QPoint(left, top), QPoint(right - 1, bottom - 1));
    painter_->save();
    // Option 2 fills the box and option 4 clips the text to it. With the box filled, the separate
    // fill behind the text is skipped; both fills must come before the text.
    if (options & 2) painter_->fillRect(box, toQColor(backColour_));
    if (options & 4) painter_->setClipRect(box);
    const QFontMetrics fm(painter_->font());
    if (backStyle_ == 2 && !(options & 2))
        painter_->fillRect(QRect(x, y, fm.horizontalAdvance(text), fm.height()), toQColor(backColour_));
    painter_->setPen(toQColor(foreColour_));
    // drawText takes the baseline, so the ascent is added to make y the top of the text.
    painter_->drawText(QPoint(x, y + fm.ascent()), text);
    painter_->restore();
}

// ---- copies ------------------------------------------------------------------------------------

void DrawSurface::BitBlt(QPainter* dest, int x, int y, int w, int h, int sx, int sy, quint32 rop) const {
    // Here dest is a painter from elsewhere, so its mode is saved and put back. Qt supports the
    // raster operation modes on its raster engine alone, which limits them to such painters.
    if (!painter_ || !dest) return;
    if (w == 0) w = width_;
    if (h == 0) h = height_;
    dest->save();
    dest->setCompositionMode(rasterMode(rop));
    dest->drawImage(x, y, image_.copy(sx, sy, w, h));
    dest->restore();
}

// Zero sizes stand for the whole surface, separately for source and destination: on a surface 100
// pixels wide, w = 50 with sw = 0 shrinks the full width to half.
void DrawSurface::StretchBlt(QPainter* dest, int x, int y, int w, int h, int sx, int sy, int sw, int sh, quint32 rop) const {
    if (!painter_ || !dest) return;
    if (w == 0) w = width_;
    if (h == 0) h = height_;
    if (sw == 0) sw = width_;
    if (sh == 0) sh = height_;
    dest->save();
    dest->setCompositionMode(rasterMode(rop));
    dest->drawImage(QRect(x, y, w, h), image_, QRect(sx, sy, sw, sh));
    dest->restore();
}

void DrawSurface::LoadBlt(const QImage& source, int sx, int sy, int x, int y, int w, int h, quint32 rop) {
    if (!painter_ || source.isNull()) return;
    // Zero takes this surface's size, not the source's, since the copy runs into the surface.
    if (w == 0) w = width_;
    if (h == 0) h = height_;
    copyBlock(source.copy(sx, sy, w, h), x, y, rop, NoColour);
}

// Hands out the current picture and puts another in its place. The painter has to end first, and
// the new one starts with default pen, brush, font and clip. width_ and height_ keep the values
// from Init, whatever the replacement's size.
QImage DrawSurface::DetachBitmap(const QImage& replacement) {
    if (painter_) painter_->end();
    painter_.reset();
    QImage old = image_;
    image_ = replacement.isNull() ? QImage() : replacement.convertToFormat(QImage::Format_RGB32);
    // A surface without a picture of its own draws nothing until it is made again.
    if (!image_.isNull()) painter_ = std::make_unique<QPainter>(&image_);
    return old;
}

} // namespace vantrel
