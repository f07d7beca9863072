#pragma once
// An off-screen drawing surface: an image of its own with a painter kept open on it. What the
// painter selects is given back when the surface ends (RAII), so callers never clean up after it.
// Colours are colour numbers (0x00BBGGRR), system colours (0x800000nn) or -1 for "no colour".

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <memory>

namespace vantrel {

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

    // Right below left means the surface's width, bottom below top its height (so -1 reaches the
    // edges).
    void FillRect(int left, int top, int right, int bottom, qint64 colour);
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

private:
    void defaultEdges(int left, int top, int& right, int& bottom) const;
    QImage image_;
    std::unique_ptr<QPainter> painter_;
    int width_ = 0;
    int height_ = 0;
};

} // namespace vantrel
