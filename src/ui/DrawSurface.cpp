#include "ui/DrawSurface.h"

#include "ui/SystemColours.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <utility>

namespace vantrel {

namespace {
quint32 pixelColour(const QImage& img, int x, int y) { return qColorToOle(QColor(img.pixel(x, y))); }
} // namespace

void DrawSurface::Init(int width, int height) {
    Destroy();
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    image_ = QImage(std::max(width_, 1), std::max(height_, 1), QImage::Format_RGB32);
    image_.fill(Qt::white);
    painter_ = std::make_unique<QPainter>(&image_);
}

void DrawSurface::Destroy() {
    if (painter_) painter_->end();
    painter_.reset();
}

qint64 DrawSurface::TranslateColor(qint64 colour) {
    if (colour == NoColour) return NoColour;
    return resolveOleColour(quint32(colour)) & 0xFFFFFF;
}

QColor DrawSurface::toQColor(qint64 colour) {
    const qint64 c = TranslateColor(colour);
    return c == NoColour ? QColor() : oleToQColor(quint32(c));
}

void DrawSurface::NormalizeRect(int& left, int& top, int& right, int& bottom) {
    if (bottom < top) std::swap(top, bottom);
    if (right < left) std::swap(left, right);
}

double DrawSurface::HM2Pix(double himetric, double dpi) { return himetric * 1440.0 / 2540.0 / (1440.0 / dpi); }

void DrawSurface::defaultEdges(int left, int top, int& right, int& bottom) const {
    if (right < left) right = width_;
    if (bottom < top) bottom = height_;
}

void DrawSurface::FillRect(int left, int top, int right, int bottom, qint64 colour) {
    if (!painter_ || colour == NoColour) return;
    defaultEdges(left, top, right, bottom);
    painter_->fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), toQColor(colour));
}

void DrawSurface::setFont(const QFont& font) {
    if (painter_) painter_->setFont(font);
}

QFont DrawSurface::font() const { return painter_ ? painter_->font() : QFont(); }

void DrawSurface::DrawText(const QString& text, QRect& rect, int flags, bool measureOnly) {
    if (!painter_) return;
    if (measureOnly) {
        const QRect r = QFontMetrics(painter_->font()).boundingRect(QRect(rect.topLeft(), QSize(0, 0)), flags | Qt::TextDontClip, text);
        rect = QRect(rect.topLeft(), r.size());
        return;
    }
    painter_->drawText(rect, flags, text);
}

int DrawSurface::TextWidth(const QString& text) const {
    return QFontMetrics(font()).horizontalAdvance(text);
}

int DrawSurface::TextHeight(const QString& text) const {
    return QFontMetrics(font()).boundingRect(QRect(), Qt::TextSingleLine, text).height();
}

qint64 DrawSurface::GetPixel(int x, int y) const {
    if (!image_.valid(x, y) || x >= width_ || y >= height_) return NoColour;
    return pixelColour(image_, x, y);
}

void DrawSurface::SetPixel(int x, int y, qint64 colour) {
    if (!painter_ || colour == NoColour) return;
    painter_->fillRect(QRect(x, y, 1, 1), toQColor(colour));
}

void DrawSurface::TransBlt(DrawSurface& dest, int x, int y, int w, int h, int sx, int sy, qint64 maskColour) const {
    if (!painter_ || !dest.painter_) return;
    if (w == 0) w = width_;
    if (h == 0) h = height_;
    const qint64 mask = TranslateColor(maskColour);
    QImage block = image_.copy(sx, sy, w, h).convertToFormat(QImage::Format_ARGB32);
    for (int row = 0; row < block.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(block.scanLine(row));
        for (int col = 0; col < block.width(); ++col)
            if (mask != NoColour && qColorToOle(QColor(line[col])) == quint32(mask)) line[col] = 0;
    }
    dest.painter_->drawImage(x, y, block);
}

quint32 DrawSurface::embossKeyColour(quint32 highlight, quint32 shadow) {
    for (quint32 key : {0x000000u, 0x0000FFu, 0xFF0000u})
        if (key != highlight && key != shadow) return key;
    return 0x000000u;
}

void DrawSurface::DisabledBlt(DrawSurface& dest, int x, int y, int w, int h, int sx, int sy, qint64 maskColour,
                              qint64 highlight, qint64 shadow) const {
    if (!painter_ || !dest.painter_) return;
    if (w == 0) w = width_;
    if (h == 0) h = height_;
    dest.painter_->drawImage(x, y, embossed(image_.copy(sx, sy, w, h), maskColour, highlight, shadow));
}

QImage DrawSurface::embossed(const QImage& block, qint64 maskColour, qint64 highlight, qint64 shadow) {
    const quint32 hi = quint32(TranslateColor(highlight));
    const quint32 sh = quint32(TranslateColor(shadow));
    const qint64 mask = TranslateColor(maskColour);
    // Painted on a key colour that neither ink uses, so both inks survive when the key is cut out.
    const QRgb key = oleToQColor(embossKeyColour(hi, sh)).rgb();
    const QImage src = block.convertToFormat(QImage::Format_ARGB32);
    QImage out(src.width() + 1, src.height() + 1, QImage::Format_ARGB32);
    out.fill(key);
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
    for (int row = 0; row < out.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(row));
        for (int col = 0; col < out.width(); ++col)
            if (line[col] == key) line[col] = 0;
    }
    return out;
}

quint32 DrawSurface::grayscaleColour(quint32 colour) {
    static const quint32 kept[] = {0x000000, 0x101010, 0x202020, 0x303030, 0x404040, 0x505050,
                                   0x606060, 0x707070, 0x808080, 0xA0A0A0, 0xB0B0B0, 0xC0C0C0,
                                   0xD0D0D0, 0xE0E0E0, 0xF0F0F0, 0xFFFFFF};
    colour &= 0xFFFFFF;
    if (std::find(std::begin(kept), std::end(kept), colour) != std::end(kept)) return colour;
    const double r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    const auto grey = quint32(std::min(std::nearbyint(0.59 * g + 0.33 * r + 0.11 * b), 255.0));
    return grey | (grey << 8) | (grey << 16);
}

void DrawSurface::grayscaleImage(QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            const quint32 g = grayscaleColour(qColorToOle(QColor(p)));
            image.setPixel(x, y, qRgba(int(g & 0xFF), int(g & 0xFF), int(g & 0xFF), qAlpha(p)));
        }
}

bool DrawSurface::PaintIconGrayscale(QPainter* dest, const QImage& icon, int x, int y, int height, int width) {
    if (!dest || icon.isNull() || icon.width() <= 0 || icon.height() <= 0) return false;
    QImage grey = icon.convertToFormat(QImage::Format_ARGB32);
    grayscaleImage(grey);
    dest->drawImage(QRect(x, y, width, height), grey);
    return true;
}

} // namespace vantrel
