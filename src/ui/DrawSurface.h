#pragma once
// An off-screen drawing surface: an image of its own with a painter kept open on it. What the
// painter selects is given back when the surface ends (RAII), so callers never clean up after it.
// Colours are colour numbers (0x00BBGGRR), system colours (0x800000nn) or -1 for "no colour".

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QRect>

#include <memory>
#include <optional>

namespace vantrel {

// A picture object: a bitmap, an icon (transparent where its alpha is 0) or a recorded drawing, with
// its size in HIMETRIC (0.01 mm) as picture objects keep it.
struct Picture {
    enum Type { None = 0, Bitmap = 1, Metafile = 2, Icon = 3, EnhMetafile = 4 };
    Type type = None;
    QImage image;       // Bitmap and Icon
    QPicture drawing;   // Metafile and EnhMetafile
    double widthHM = 0;
    double heightHM = 0;

    bool isNull() const { return type == None; }
    // A bitmap or icon picture of `image`, its size taken at `dpi` pixels per inch.
    static Picture fromImage(const QImage& image, Type type = Bitmap, double dpi = 96.0);
    // A recorded drawing of widthPx x heightPx pixels at `dpi`.
    static Picture fromDrawing(const QPicture& drawing, int widthPx, int heightPx, Type type = EnhMetafile, double dpi = 96.0);
};

// Raster operations of the copies (the classic codes).
namespace Rop {
constexpr quint32 SrcCopy = 0xCC0020;
constexpr quint32 SrcAnd = 0x8800C6;
constexpr quint32 SrcPaint = 0xEE0086;
constexpr quint32 SrcInvert = 0x660046;
constexpr quint32 NotSrcCopy = 0x330008;
} // namespace Rop

class DrawSurface {
public:
    static constexpr qint64 NoColour = -1;

    DrawSurface() = default;
    DrawSurface(int width, int height) { Init(width, height); }
    ~DrawSurface() { Destroy(); }
    DrawSurface(const DrawSurface&) = delete;
    DrawSurface& operator=(const DrawSurface&) = delete;

    // Makes a surface of width x height (an existing one is destroyed first).
    void Init(int width, int height);
    void Destroy();
    bool IsCreated() const { return painter_ != nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const QImage& image() const { return image_; }
    QPainter* painter() { return painter_.get(); }

    // -1 stays -1; a system colour becomes its value; anything else is masked to 24 bits.
    static qint64 TranslateColor(qint64 colour);
    static QColor toQColor(qint64 colour);
    // Swaps the edges of a reversed rectangle.
    static void NormalizeRect(int& left, int& top, int& right, int& bottom);
    // Pixels from HIMETRIC (0.01 mm) at the given resolution.
    static double HM2Pix(double himetric, double dpi = 96.0);

    // Drawing state: background and text colours, background mode (1 transparent, 2 opaque), the
    // current pen and brush; 0 (no pen, no brush) on a surface that is not made. Setting a pen or brush again replaces the last one; reset gives the
    // surface its first pen (black, one pixel) or brush (white) back.
    qint64 BackColor() const { return IsCreated() ? backColour_ : 0; }
    void setBackColor(qint64 colour) { backColour_ = TranslateColor(colour); }
    qint64 ForeColor() const { return IsCreated() ? foreColour_ : 0; }
    void setForeColor(qint64 colour) { foreColour_ = TranslateColor(colour); }
    int BackStyle() const { return IsCreated() ? backStyle_ : 0; }
    void setBackStyle(int mode) { backStyle_ = mode == 1 ? 1 : 2; }
    QPen pen() const { return painter_ ? painter_->pen() : QPen(Qt::NoPen); }
    void setPen(const QPen& pen);
    QBrush brush() const { return painter_ ? painter_->brush() : QBrush(); }
    void setBrush(const QBrush& brush);
    // Styles of the classic pens: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none.
    static QPen CreatePen(qint64 colour, int style, int width);
    // Brush styles: 0 solid, 1 hollow, 2 hatched (hatch 0 horizontal, 1 vertical, 2 forward
    // diagonal, 3 backward diagonal, 4 cross, 5 diagonal cross).
    static QBrush CreateBrush(qint64 colour, int style, int hatch);
    // The 50 % dot pattern, the same brush every time.
    QBrush DotBrush();
    int FontHeight() const;
    static QFont SystemMenuFont();

    // Right below left means the surface's width, bottom below top its height (so -1 reaches the
    // edges).
    void FillRect(int left, int top, int right, int bottom, qint64 colour);
    // A one-pixel frame; the rectangle is taken as it stands.
    void FrameRect(int left, int top, int right, int bottom, qint64 colour);
    // A line to (x2, y2), its end point left out, from (x1, y1) or, with x1 below 0, from where the
    // last line ended; a colour other than -1 draws it with a solid one-pixel pen of that colour.
    void DrawLine(int x1, int y1, int x2, int y2, qint64 colour = NoColour);
    // Filled with the fill colour (or the current brush), outlined with the outline colour (or the
    // current pen); default edges as FillRect.
    void Rectangle(int left, int top, int right, int bottom, qint64 fill = NoColour, qint64 outline = NoColour);
    void DrawEllipse(int left, int top, int right, int bottom, qint64 outline = NoColour);
    // The classic three-dimensional edges: `edge` from the raised/sunken outer (1, 2) and inner (4, 8)
    // bits, `sides` from left 1, top 2, right 4, bottom 8.
    void DrawEdge(int left, int top, int right, int bottom, int edge, int sides);
    // A frame control: type 1 caption button, 2 menu mark, 3 scroll arrow, 4 button; `state` as the
    // classic flags (pushed 0x200, checked 0x400, inactive 0x100, the kind in the low bits).
    void DrawFrameControl(int left, int top, int right, int bottom, int type, int state);
    void FillGradient(int left, int top, int right, int bottom, qint64 first, qint64 second, bool vertical);
    // Left below 0 removes the clipping.
    void SetClipRect(int left, int top, int right, int bottom);
    // Draws `bits`, a 24-bit bottom-up picture of width x height (rows padded to four bytes), at (x,
    // y). Throws SubscriptError for empty bits.
    void SetDIBits(int x, int y, int width, int height, const QByteArray& bits, quint32 rop);
    // Text at (x, y); option 2 fills the rectangle with the back colour first, 4 clips to it.
    void ExtTextOut(const QString& text, int left, int top, int right, int bottom, int x, int y, int options);

    // Copies between this surface and another painter or picture. A width or height of 0 is the
    // surface's; a copy to no painter draws nothing.
    void BitBlt(QPainter* dest, int x, int y, int w, int h, int sx, int sy, quint32 rop) const;
    void StretchBlt(QPainter* dest, int x, int y, int w, int h, int sx, int sy, int sw, int sh, quint32 rop) const;
    void LoadBlt(const QImage& source, int sx, int sy, int x, int y, int w, int h, quint32 rop);
    // Hands the surface's picture to the caller and draws on `replacement` from now on.
    QImage DetachBitmap(const QImage& replacement);
    void Cls(qint64 colour) { FillRect(0, 0, width_, height_, colour); }
    void setFont(const QFont& font);
    QFont font() const;
    // Draws `text` in the rectangle with Qt alignment/text flags; with `measureOnly` nothing is drawn
    // and the rectangle comes back as the text's extent from its top-left corner.
    void DrawText(const QString& text, QRect& rect, int flags, bool measureOnly = false);
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;
    qint64 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, qint64 colour);

    // Copies (sx, sy, w, h) of this surface to (x, y) of `dest`, leaving out every pixel of the mask
    // colour. A width or height of 0 means the surface's.
    void TransBlt(DrawSurface& dest, int x, int y, int w, int h, int sx, int sy, qint64 maskColour) const;
    // The disabled look: the non-white, non-mask pixels of this block in the shadow colour over a
    // copy in the highlight colour one pixel right and down.
    void DisabledBlt(DrawSurface& dest, int x, int y, int w, int h, int sx, int sy, qint64 maskColour,
                     qint64 highlight, qint64 shadow) const;
    // `block` with every pixel of the mask colour (a colour number; -1 none) made transparent.
    static QImage withoutColour(const QImage& block, qint64 maskColour);
    // The colour number of a picture's top-left pixel, -1 for an empty picture.
    static qint64 cornerColour(const QImage& picture);
    // `block` in the disabled look, one pixel wider and taller, transparent elsewhere. Shape pixels
    // are those neither white, nor of the mask colour, nor transparent.
    static QImage embossed(const QImage& block, qint64 maskColour, qint64 highlight, qint64 shadow);
    // The colour the embossed copy keys on: black, else red, else blue, whichever differs from both.
    static quint32 embossKeyColour(quint32 highlight, quint32 shadow);

    // The grey the icon painting gives a colour: 0.59 G + 0.33 R + 0.11 B, pure greys of the fixed
    // list unchanged.
    static quint32 grayscaleColour(quint32 colour);
    static void grayscaleImage(QImage& image);
    // Draws `icon` in greys at (x, y), scaled to width x height; false for no target or no icon.
    static bool PaintIconGrayscale(QPainter* dest, const QImage& icon, int x, int y, int height, int width);

    // Paints `picture` at (x, y), width x height (0: the picture's own size), making the surface
    // the picture's size first when it is not created. An icon is scaled into the box and ignores
    // the source position, the raster operation and the mask colour; a bitmap is copied from
    // (sx, sy) with the raster operation, or, with a mask colour, leaving that colour out; a
    // drawing is played into the box.
    void PaintPicture(const Picture& picture, int x, int y, int width = 0, int height = 0, int sx = 0, int sy = 0,
                      quint32 rop = Rop::SrcCopy, qint64 maskColour = NoColour);
    // A bitmap copied from (sx, sy), width x height, onto a created surface, as PaintPicture copies one.
    void PaintBitmap(const QImage& bitmap, int x, int y, int width, int height, int sx, int sy, quint32 rop,
                     qint64 maskColour);
    // The picture in the disabled look (see DisabledBlt), its block first painted on a surface
    // cleared in the mask colour.
    void PaintDisabledPicture(const Picture& picture, int x, int y, int width, int height, int sx, int sy,
                              qint64 maskColour, qint64 highlight, qint64 shadow);
    // An icon of the whole surface whose pixels of `maskColour` (a plain colour number, not
    // translated) are transparent; none on a surface that is not created.
    Picture ExtractIcon(qint64 maskColour) const;
    // An icon picture of `icon`; none for no icon.
    static Picture IconToPicture(const QImage& icon);
    static Picture BitmapToPicture(const QImage& bitmap);
    // A bitmap picture holding a copy of the whole surface; none when it is not created.
    Picture Image() const;

private:
    void defaultEdges(int left, int top, int& right, int& bottom) const;
    // Copies `block` to (x, y) with the raster operation, or without the pixels of `mask`.
    void copyBlock(const QImage& block, int x, int y, quint32 rop, qint64 mask);
    QImage image_;
    std::unique_ptr<QPainter> painter_;
    int width_ = 0;
    int height_ = 0;
    qint64 backColour_ = 0xFFFFFF;
    qint64 foreColour_ = 0x000000;
    int backStyle_ = 2;
    QPoint position_;
    std::optional<QBrush> dotBrush_;
};

} // namespace vantrel
