// Painting of FaceButton: every repaint is composed in an off-screen image and shown in one copy.
// Lines, fills and frames are set pixel by pixel so that the one-pixel rules land exactly where
// the face routines put them (end points left out, as the classic line call does).

#include "ui/FaceButton.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

constexpr quint32 kWhite = 0xFFFFFF;
constexpr quint32 kGrey = 0x808080;
constexpr quint32 kBlack = 0;
constexpr qint64 kNone = -1;

int roundEven(double v) { return int(std::nearbyint(v)); }

qint64 signedColour(OleColour c) { return qint64(qint32(c)); }

// A colour reaching the drawing: negative values name a system colour by their low byte.
quint32 drawable(qint64 c) { return c < 0 ? classicSystemColour(int(c & 0xFF)) : quint32(c) & 0xFFFFFF; }

QRgb toRgb(quint32 c) { return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

QRect gdiRect(int l, int t, int r, int b) { return QRect(l, t, r - l, b - t); }
int rightOf(const QRect& r) { return r.x() + r.width(); }
int bottomOf(const QRect& r) { return r.y() + r.height(); }

// The room a caption takes, measured once per font, room and text: a screen sets a button's
// properties one at a time, and many buttons share their captions.
QRect captionBounds(const QFont& font, const QSize& room, const QString& text) {
    static QHash<QString, QRect> measured;
    QString key = font.key();
    key += QLatin1Char('\n') + QString::number(room.width()) + QLatin1Char('x') + QString::number(room.height()) + QLatin1Char('\n') + text;
    if (const auto it = measured.constFind(key); it != measured.constEnd()) return *it;
    // Measured by drawing it, as the face will: only a drawn caption lays its underlined access key
    // out as a run of its own, which can widen a line by a fraction of a pixel, and a caption
    // measured without it wraps its last word out of the face when drawn.
    static QImage device(1, 1, QImage::Format_RGB32);
    QPainter p(&device);
    p.setFont(font);
    QRect r;
    p.drawText(QRect(QPoint(0, 0), room), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic, text, &r);
    if (measured.size() >= 2048) measured.clear();
    measured.insert(key, r);
    return r;
}

QSize screenSize() {
    if (QScreen* s = QGuiApplication::primaryScreen()) return s->size();
    return QSize(1024, 768);
}

} // namespace

quint32 FaceButton::ShiftColor(quint32 colour, int shift, bool scaleBlue) {
    int r = int(colour & 0xFF) + shift;
    int g = roundEven(double(colour & 0xFF00) / 255.0 + shift);
    int b;
    if (!scaleBlue) {
        b = roundEven(double(colour & 0xFF0000) / 65280.0 + shift);
    } else {
        const int b0 = roundEven(double(colour & 0xFF0000) / 65280.0);
        b = b0 + (shift * b0) / 192;
    }
    r = std::clamp(r, 0, 255);
    g = std::clamp(g, 0, 255);
    b = std::clamp(b, 0, 255);
    return quint32(g) * 256 + quint32(r) + quint32(b) * 65536;
}

std::vector<quint32> FaceButton::BuildGradientTable(int count, quint32 a, quint32 b) {
    std::vector<quint32> t;
    if (count <= 0) return t;
    t.resize(size_t(count));
    t[0] = a;
    float cr = float(a & 0xFF), cg = float(a & 0xFF00) / 255.0f, cb = float(a & 0xFF0000) / 65280.0f;
    const int tr = int(b & 0xFF);
    const int tg = roundEven(double(b & 0xFF00) / 255.0);
    const int tb = roundEven(double(b & 0xFF0000) / 65280.0);
    const int u = count - 1;
    if (u == 0) return t;
    const float sr = (float(tr) - cr) / float(u), sg = (float(tg) - cg) / float(u), sb = (float(tb) - cb) / float(u);
    for (int k = 1; k <= u; ++k) {
        cr = std::clamp(cr + sr, 0.0f, 255.0f);
        cg = std::clamp(cg + sg, 0.0f, 255.0f);
        cb = std::clamp(cb + sb, 0.0f, 255.0f);
        t[size_t(k)] = quint32(std::floor(cg)) * 256 + quint32(std::floor(cr)) + quint32(std::floor(cb)) * 65536;
    }
    return t;
}

// One repaint (or one region rebuild) of a button: the scratch data of the face routines.
struct FacePainter {
    FaceButton& b;
    QImage& img;
    int w, h;
    std::array<QPoint, 16> P{};
    std::array<qint64, 13> C{};
    int look = 0;
    int level = 0;
    quint32 pen = kBlack;
    std::vector<uchar> mask;

    explicit FacePainter(FaceButton& btn) : b(btn), img(btn.buffer_), w(btn.buffer_.width()), h(btn.buffer_.height()) {
        C.fill(kNone);
        setClip(b.clip_);
    }

    // ---- primitives ----
    void setClip(const std::optional<QRegion>& r) {
        b.clip_ = r;
        mask.clear();
        if (!r) return;
        mask.assign(size_t(std::max(0, w * h)), 0);
        for (const QRect& rc : *r) {
            const QRect c = rc.intersected(QRect(0, 0, w, h));
            for (int y = c.top(); y <= c.bottom(); ++y)
                std::fill_n(mask.begin() + y * w + c.left(), c.width(), uchar(1));
        }
    }
    bool visible(int x, int y) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return false;
        return mask.empty() && !b.clip_ ? true : (!mask.empty() && mask[size_t(y * w + x)]);
    }
    void pixel(int x, int y, quint32 c) {
        if (visible(x, y)) img.setPixel(x, y, toRgb(c));
    }
    // Row by row: a face is most of a button's pixels.
    void fill(int l, int t, int r, int bt, quint32 c) {
        pen = c;
        const QRgb v = toRgb(c);
        const int x0 = std::max(0, l), x1 = std::min(w, r);
        if (x0 >= x1 || (mask.empty() && b.clip_)) return;
        for (int y = std::max(0, t); y < std::min(h, bt); ++y) {
            auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
            if (mask.empty()) {
                std::fill(row + x0, row + x1, v);
                continue;
            }
            const uchar* m = mask.data() + size_t(y) * size_t(w);
            for (int x = x0; x < x1; ++x)
                if (m[x]) row[x] = v;
        }
    }
    // A line from a to z, z itself left out.
    void line(QPoint a, QPoint z, quint32 c) {
        pen = c;
        int x0 = a.x(), y0 = a.y();
        const int x1 = z.x(), y1 = z.y();
        const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
        const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        while (!(x0 == x1 && y0 == y1)) {
            pixel(x0, y0, c);
            const int e2 = 2 * err;
            if (e2 >= dy) { err += dy; x0 += sx; }
            if (e2 <= dx) { err += dx; y0 += sy; }
        }
    }
    void polyline(std::initializer_list<QPoint> pts, quint32 c) {
        const QPoint* prev = nullptr;
        for (const QPoint& p : pts) {
            if (prev) line(*prev, p, c);
            prev = &p;
        }
    }
    void frameRegion(QImage& target, const QRegion& r, quint32 c, bool clipped) {
        const QRgb v = toRgb(c);
        const QRect box = r.boundingRect().intersected(QRect(0, 0, target.width(), target.height()));
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x) {
                if (!r.contains(QPoint(x, y))) continue;
                if (r.contains(QPoint(x - 1, y)) && r.contains(QPoint(x + 1, y)) && r.contains(QPoint(x, y - 1)) &&
                    r.contains(QPoint(x, y + 1)))
                    continue;
                if (clipped && !visible(x, y)) continue;
                target.setPixel(x, y, v);
            }
    }
    void dottedFrame(const QRect& r) {
        const int l = r.x(), t = r.y(), rr = rightOf(r) - 1, bb = bottomOf(r) - 1;
        auto inv = [&](int x, int y) {
            if ((x + y) % 2 == 0 && visible(x, y)) img.setPixel(x, y, img.pixel(x, y) ^ 0x00FFFFFF);
        };
        for (int x = l; x <= rr; ++x) { inv(x, t); if (bb != t) inv(x, bb); }
        for (int y = t + 1; y < bb; ++y) { inv(l, y); if (rr != l) inv(rr, y); }
    }
    void text(const QRect& r, const QString& s, int align, quint32 c) {
        QPainter p(&img);
        QRegion clip(r);
        if (b.clip_) clip &= *b.clip_;
        p.setClipRegion(clip);
        p.setFont(b.drawFont_);
        p.setPen(oleToQColor(c));
        p.drawText(r, align | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic, s);
    }

    // ---- gradients, clip, face fill ----
    void fillGradient(quint32 a, quint32 z) {
        const bool horizontal = b.gradientMode_ < GradientDirection::TopToBottom;
        const int extent = horizontal ? w : h;
        if (extent <= 0) return;
        const QSize scr = screenSize();
        const int q = (horizontal ? scr.width() : scr.height()) / extent;
        const int step = q < 4 ? 2 : 1;
        const int n = extent / step;
        if (n <= 0) return;
        const auto t = FaceButton::BuildGradientTable(n, a, z);
        for (int i = 0; i < n; ++i) {
            const quint32 c = (b.gradientMode_ % 2 == 1) ? t[size_t(i)] : t[size_t(n - 1 - i)];
            if (horizontal) fill(i * step, 0, i * step + step, h, c);
            else fill(0, i * step, w, i * step + step, c);
        }
    }

    bool applyClickShift() {
        if (b.customClick_ == 0 || b.mode_ != ButtonMode::Command) return false;
        static const int dxs[9] = {0, 0, 1, -1, 1, -1, 1, 0, -1};
        static const int dys[9] = {0, -1, -1, -1, 1, 1, 0, 1, 0};
        const QPoint d(dxs[b.customClick_], dys[b.customClick_]);
        if (b.pressedLook() && !b.clickShifted_) {
            b.move(b.pos() + d);
            b.clickShifted_ = true;
            b.surface_ = b.buffer_.copy();
            b.update();
            return true;
        }
        if (b.clickShifted_ && !b.pressedLook()) {
            b.move(b.pos() - d);
            b.clickShifted_ = false;
        }
        return false;
    }

    void prepareFaceClip() {
        if (applyClickShift()) { level = 0; return; }
        level = 1;
        const bool pressed = b.pressedLook();
        if (b.style_ == ButtonFace::HotTrack && !b.mouseOver_ && !pressed && !b.value_) {
            setClip(std::nullopt);
            return;
        }
        const int remembered = b.gradientMode_;
        setClip(std::nullopt);
        const bool roundFramed = b.shape_ == ShapeKind::OvalFramed || b.shape_ == ShapeKind::PictureShape;
        if (b.style_ == ButtonFace::HotTrack && (b.value_ || !roundFramed)) {
            b.gradientMode_ = GradientDirection::TopToBottom;
            fillGradient(kWhite, kGrey);
            setClip(b.faceRegion_);
            level = 4;
        }
        if ((pressed || b.value_) && !roundFramed) {
            setClip(b.edgeRegion_);
            b.gradientMode_ = GradientDirection::TopToBottom;
            fillGradient(kGrey, kWhite);
            setClip(b.faceRegion_);
            level = 4;
        } else if (b.shape_ == ShapeKind::PictureShape || (b.shape_ == ShapeKind::OvalFramed && b.mouseOver_)) {
            frameRegion(img, b.windowRegion_, b.shape_ == ShapeKind::OvalFramed ? kBlack : resolveOleColour(b.backColor_),
                        false);
            setClip(b.edgeRegion_);
            level = 3;
        } else if (b.shape_ != ShapeKind::OvalFramed) {
            setClip(b.edgeRegion_);
            level = 3;
        }
        b.gradientMode_ = remembered;
    }

    void fillFace(quint32 fc, qint64& gc, qint64& hc) {
        prepareFaceClip();
        if (level == 0) return;
        const bool pressed = b.pressedLook();
        look = pressed ? 2 : (b.defaultLook_ ? 1 : 0);
        if (hc < 0) hc = fc;
        const bool hoverFill = b.mouseOver_ && ((b.mode_ == ButtonMode::Command && !pressed) ||
                                                (b.mode_ != ButtonMode::Command && !b.value_));
        const quint32 cc = hoverFill ? quint32(hc) : fc;
        if (b.gradientMode_ != 0 && !b.value_ && b.shape_ < ShapeKind::PictureShape) {
            if (b.mouseOver_ && !pressed && b.gradientColor_ != b.hoverBackColor_) {
                fill(0, 0, w, h, quint32(hc));
            } else {
                if (gc < 0) gc = fc;
                fillGradient(fc, quint32(gc));
            }
        } else if (b.style_ == ButtonFace::Glow && (b.isEnabled() || b.mode_ != ButtonMode::Command)) {
            for (int y = 0; y <= h; ++y)
                fill(0, y, w, y + 1, FaceButton::ShiftColor(cc, roundEven(-(25.0 / h) * y), true));
        } else {
            fill(0, 0, w, h, cc);
        }
    }

    // ---- pictures ----
    void transparentBlit(QImage& target, const QRect& dest, const QImage& src, int width, int height, bool clipped) {
        const int dw = dest.width() > 0 ? dest.width() : width;
        const int dh = dest.height() > 0 ? dest.height() : height;
        if (width <= 0 || height <= 0 || src.isNull()) return;
        if (width > dw || height > dh) {
            const float f = std::min(float(dw) / float(width), float(dh) / float(height));
            width = roundEven(double(float(width) * f));
            height = roundEven(double(float(height) * f));
            if (width <= 0 || height <= 0) return;
        }
        const QRgb t = src.pixel(0, 0);
        const QImage scaled = (src.width() == width && src.height() == height)
                                  ? src
                                  : src.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const QRgb p = scaled.pixel(x, y);
                if ((p & 0xFFFFFF) == (t & 0xFFFFFF)) continue;
                const int tx = dest.x() + x, ty = dest.y() + y;
                if (tx < 0 || ty < 0 || tx >= target.width() || ty >= target.height()) continue;
                if (clipped && !visible(tx, ty)) continue;
                target.setPixel(tx, ty, p | 0xFF000000);
            }
    }

    void drawPicture(QRect& rect) {
        if (b.pictureWidth_ + b.pictureHeight_ == 0) return;
        if (!b.pictureIsIcon_ && b.prepared_.isNull()) b.PreparePicture(rect.width(), rect.height(), nullptr);
        if (b.shape_ >= ShapeKind::PictureShape) {
            rect = QRect(0, 0, w, h);
            if (b.pressedLook()) rect = rect.adjusted(1, 1, -1, -1);
        }
        if (rect.width() <= 0 || rect.height() <= 0) return;
        const bool enabled = b.isEnabled();
        QImage scratch;
        if (!enabled) {
            scratch = QImage(rect.size(), QImage::Format_RGB32);
            scratch.fill(Qt::white);
        }
        QImage& target = enabled ? img : scratch;
        const QRect at = enabled ? rect : QRect(QPoint(0, 0), rect.size());
        if (b.pictureIsIcon_) {
            QImage icon = b.picture_.scaled(at.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < icon.height(); ++y)
                for (int x = 0; x < icon.width(); ++x) {
                    const QRgb p = icon.pixel(x, y);
                    const int a = qAlpha(p);
                    if (a == 0) continue;
                    const int tx = at.x() + x, ty = at.y() + y;
                    if (tx < 0 || ty < 0 || tx >= target.width() || ty >= target.height()) continue;
                    if (enabled && !visible(tx, ty)) continue;
                    const QRgb d = target.pixel(tx, ty);
                    target.setPixel(tx, ty, qRgb((qRed(p) * a + qRed(d) * (255 - a)) / 255,
                                                 (qGreen(p) * a + qGreen(d) * (255 - a)) / 255,
                                                 (qBlue(p) * a + qBlue(d) * (255 - a)) / 255));
                }
        } else {
            transparentBlit(target, at, b.prepared_, rect.width(), rect.height(), enabled);
        }
        if (enabled) return;
        // Greyed: where the picture is white the face shows, elsewhere its bits mix with grey.
        for (int y = 0; y < rect.height(); ++y)
            for (int x = 0; x < rect.width(); ++x) {
                const int tx = rect.x() + x, ty = rect.y() + y;
                if (!visible(tx, ty)) continue;
                const QRgb s = scratch.pixel(x, y), d = img.pixel(tx, ty);
                auto mix = [](int sc, int dc) { return (sc & dc) | (~sc & 0x80); };
                img.setPixel(tx, ty, qRgb(mix(qRed(s), qRed(d)), mix(qGreen(s), qGreen(d)), mix(qBlue(s), qBlue(d))));
            }
    }

    // ---- caption, rings, focus ----
    void drawCaption(quint32 fc, qint64 tc, bool checked, bool& singlePass) {
        QRect c = b.captionRect_, p = b.pictureRect_;
        if ((checked || b.pressedLook()) && b.style_ != ButtonFace::Etched) {
            const QPoint d = b.shape_ <= ShapeKind::Parallelogram ? QPoint(1, 1) : QPoint(0, 1);
            c.translate(d);
            p.translate(d);
        }
        if (!(b.value_ && b.shape_ >= ShapeKind::PictureShape)) drawPicture(p);
        if (b.shownCaption_.isEmpty() || (b.shape_ > ShapeKind::Oval && !b.value_)) return;
        const QString s = QString(b.shownCaption_).replace(QStringLiteral("||"), QStringLiteral("\n"));
        const int align = b.capAlign_ == CaptionAlignment::Left    ? Qt::AlignLeft
                          : b.capAlign_ == CaptionAlignment::Right ? Qt::AlignRight
                                                                   : Qt::AlignHCenter;
        if (b.isEnabled()) {
            qint64 t;
            if (b.mouseOver_ && !b.pressedLook()) t = signedColour(b.hoverForeColor_);
            else if (b.gradientMode_ != 0 && !b.value_) t = signedColour(b.foreColor_);
            else if (b.style_ == ButtonFace::Inverting) t = tc;
            else t = signedColour(b.foreColor_);
            if (b.capStyle_ == CaptionEffect::Engraved || b.capStyle_ == CaptionEffect::Embossed) {
                const int e = b.capStyle_ == CaptionEffect::Embossed ? 40 : -40;
                text(c.translated(-1, 0), s, align, FaceButton::ShiftColor(fc, e, false));
                text(c.translated(1, 2), s, align, FaceButton::ShiftColor(fc, -e, false));
                text(c.translated(0, 1), s, align, drawable(t));
            } else {
                text(c, s, align, drawable(t));
            }
        } else if (tc >= 0 && b.gradientMode_ == 0) {
            text(c, s, align, quint32(tc));
            if (!singlePass) text(c.translated(-1, -1), s, align, kGrey);
        } else {
            text(c.translated(1, 1), s, align, kWhite);
            text(c, s, align, kGrey);
            singlePass = false;
        }
    }

    void drawBorderRings(int outerStyle) {
        const int s1 = (b.shape_ == ShapeKind::LeftSlant || b.shape_ == ShapeKind::Parallelogram) ? 1 : 0;
        const int s2 = (b.shape_ == ShapeKind::RightSlant || b.shape_ == ShapeKind::Parallelogram) ? 1 : 0;
        const int L = b.faceLeft_, R = b.faceRight_;
        P[0] = {L - 4 * s1 + 2, h - 3};
        P[1] = {2 * s1 + 2, 2};
        P[2] = {R + 3 * s2 - 3, 2};
        P[3] = {w - 3 - 3 * s2, h - 3};
        P[4] = {L - 4 * s1 + 1, h - 3};
        P[5] = {P[0].x() + s1 - 1, P[0].y() + 1};
        P[6] = {P[1].x() - s1 - 1, P[1].y() - 1};
        P[7] = {P[2].x() + 1 - s2, P[2].y() - 1};
        P[8] = {P[3].x() + s2 + 1, P[3].y() + 1};
        P[9] = {P[4].x() - 1, P[4].y() + 1};
        P[10] = {L - s1, h - 1 + s1};
        P[11] = {0, 0};
        P[12] = {R + s2 - 1, 0};
        P[13] = {w - 1, h - 1 + s2};
        P[14] = {L - 2 * s1 - 1, h - 1};
        P[15] = {w - 1, h - 1};
        (void)outerStyle; // a dotted outer ring is drawn only while a form is being designed
        for (int k = 0; k <= 13; ++k) {
            if (k == 4 || k == 9) continue;
            const int entry = k < 4 ? k + 1 : (k < 9 ? k : k - 1);
            if (C[size_t(entry)] < 0) continue;
            line(P[size_t(k)], P[size_t(k + 1)], quint32(C[size_t(entry)]));
        }
        if (w != s2) line(P[14], P[15], pen);
    }

    void drawFocusMark(qint64 col, bool solid, bool hug) {
        if (!b.defaultLook_ || b.shape_ > ShapeKind::OvalFramed) return;
        if (b.shape_ >= ShapeKind::Oval) {
            if (b.style_ == ButtonFace::Glow) return;
            hug = true;
        }
        const int L = b.faceLeft_, R = b.faceRight_;
        if (b.shape_ >= ShapeKind::LeftSlant && b.shape_ <= ShapeKind::Parallelogram) {
            const int a = L != 0 ? 1 : 0, bq = w > R ? 1 : 0;
            polyline({QPoint(L + 4 - 6 * a, h - 5), QPoint(4 * a + 4, 4), QPoint(R - 5 + 4 * bq, 4),
                      QPoint(w - 5 - 6 * bq, h - 5), QPoint(L + 3 - 4 * a, h - 5)},
                     drawable(col));
            return;
        }
        if (col < 0) col = 0;
        const quint32 c = quint32(col);
        if (hug) {
            QRect r;
            if (!b.shownCaption_.isEmpty()) r = b.captionRect_;
            else {
                const QRect pr = b.pictureRect_;
                r = gdiRect(pr.x(), pr.y(), std::min(rightOf(pr), w - 4), std::min(bottomOf(pr), h - 4));
            }
            const QRect cr = b.captionRect_;
            const int m = (rightOf(cr) >= R - 4 || cr.x() <= L + 4) ? 1 : 2;
            const int o = ((b.value_ || b.pressedLook()) && b.style_ != ButtonFace::Etched) ? 1 : 0;
            const int ox = b.shape_ < ShapeKind::Oval ? o : 0;
            const int l = r.x() + ox - m, t = r.y() + o - m, rr = rightOf(r) + 2 * ox + m, bb = bottomOf(r) + 2 * o + m;
            if (solid)
                polyline({QPoint(l, t), QPoint(rr - 1, t), QPoint(rr - 1, bb - 1), QPoint(l, bb - 1), QPoint(l, t)}, c);
            else dottedFrame(gdiRect(l, t, rr, bb));
        } else {
            const int l = L + 4, t = 4, rr = R - 4, bb = h - 4;
            if (solid) polyline({QPoint(l, bb), QPoint(l, t), QPoint(rr, t), QPoint(rr, bb), QPoint(l, bb)}, c);
            else dottedFrame(gdiRect(l, t, rr, bb));
        }
    }

    // ---- face routines ----
    bool checkMode() const { return b.mode_ != ButtonMode::Command; }
    bool slanted() const { return b.shape_ >= ShapeKind::LeftSlant && b.shape_ <= ShapeKind::Parallelogram; }
    void set(std::initializer_list<int> entries, qint64 c) {
        for (int e : entries) C[size_t(e)] = c;
    }

    void closeLevel() {
        if (b.shape_ < ShapeKind::OvalFramed ||
            (b.shape_ == ShapeKind::OvalFramed && !b.mouseOver_ && !b.pressedLook()))
            level = 1;
        else C[12] = kBlack;
    }

    void commonCourse() {
        const quint32 fc = (checkMode() && b.value_) ? b.checkedFaceColor_ : b.faceColor_;
        qint64 gc = resolveOleColour(b.gradientColor_), hc = b.hoverFaceColor_;
        fillFace(fc, gc, hc);
        if (level == 0) return;
        qint64 tc = (!b.isEnabled() && checkMode()) ? qint64(kGrey) : kNone;
        bool single = checkMode();
        drawCaption(fc, tc, b.value_, single);
        if (b.shape_ <= ShapeKind::Parallelogram) {
            const bool held = b.heldOrChecked();
            switch (b.style_) {
            case ButtonFace::Classic: {
                const quint32 l = 0xE9E9E9;
                if (held) { look = 3; tc = kBlack; }
                else if (slanted()) tc = FaceButton::ShiftColor(fc, -48, false);
                const qint64 outerLT = b.defaultLook_ ? kBlack : kWhite;
                switch (look) {
                case 0: set({5, 6}, l); set({7, 8}, kGrey); set({9, 10}, outerLT); set({11, 12}, kBlack); break;
                case 1: set({1, 2}, l); set({3, 4}, kGrey); set({5, 6}, kWhite); set({7, 8, 9, 10, 11, 12}, kBlack); break;
                case 2: set({7, 8}, kGrey); set({9, 10}, outerLT); set({11, 12}, kBlack); break;
                default: set({7, 8}, l); set({9, 10}, kBlack); set({11, 12}, kWhite); break;
                }
                break;
            }
            case ButtonFace::Outlined:
                if (held) { look = 2; tc = kBlack; }
                else {
                    if (slanted()) tc = FaceButton::ShiftColor(fc, -48, false);
                    if (look == 0) look = 1;
                }
                if (look == 2) { set({1, 2, 5, 6}, kGrey); set({3, 4, 7, 8}, kWhite); }
                else { set({1, 2, 5, 6}, kWhite); set({3, 4, 7, 8}, kGrey); }
                set({9, 10, 11, 12}, kBlack);
                break;
            case ButtonFace::Thin:
                if (held) { look = 2; tc = kBlack; }
                else {
                    if (slanted()) tc = FaceButton::ShiftColor(fc, -48, false);
                    if (look == 0) look = 1;
                }
                if (look == 2) { set({9, 10}, kGrey); set({11, 12}, kWhite); }
                else { set({9, 10}, kWhite); set({11, 12}, kGrey); }
                break;
            case ButtonFace::Soft: {
                const quint32 l = FaceButton::ShiftColor(0xDFDFDF, 8, false);
                if (held) { look = 1; tc = kBlack; }
                else {
                    look = b.pressedLook() ? 1 : 0;
                    if (slanted()) tc = FaceButton::ShiftColor(fc, -48, false);
                }
                if (look == 0) { set({5, 6, 9, 10}, l); set({7, 8, 11, 12}, kGrey); }
                else { set({5, 6, 9, 10}, kGrey); set({7, 8, 11, 12}, l); }
                break;
            }
            default: break;
            }
            drawBorderRings(-1);
        }
        closeLevel();
        drawFocusMark(tc, b.value_, false);
    }

    void roundCorners(quint32 o, bool inverting, quint32 l1 = 0, quint32 fc = 0, quint32 l2 = 0, quint32 l3 = 0) {
        if (!inverting) {
            if (b.faceLeft_ == 0) { pixel(1, h - 2, o); pixel(1, 1, o); }
            if (w == b.faceRight_) { pixel(w - 2, h - 2, o); pixel(w - 2, 1, o); }
            return;
        }
        if (b.faceLeft_ == 0) {
            pixel(3, 3, l1); pixel(1, h - 3, fc); pixel(2, 2, l2); pixel(1, h - 2, kBlack); pixel(1, 1, kBlack);
        }
        if (w == b.faceRight_) {
            pixel(w - 4, h - 4, fc); pixel(w - 3, 1, fc); pixel(w - 3, h - 3, l3);
            pixel(w - 2, h - 2, kBlack); pixel(w - 2, 1, kBlack);
        }
    }

    void drawGlow() {
        const bool enabled = b.isEnabled();
        quint32 base, fc;
        if (checkMode()) {
            fc = b.value_ ? b.checkedFaceColor_ : b.faceColor_;
            base = fc;
        } else {
            base = b.faceColor_;
            if (b.pressedLook() && b.gradientMode_ == 0) fc = b.pressedFaceColor_;
            else fc = enabled ? b.faceColor_ : FaceButton::ShiftColor(b.faceColor_, -24, true);
        }
        const qint64 tc = enabled ? qint64(kBlack) : qint64(FaceButton::ShiftColor(fc, -104, true));
        qint64 gc = fc;
        if (b.shape_ < ShapeKind::PictureShape && b.gradientMode_ != 0)
            gc = FaceButton::ShiftColor(resolveOleColour(b.gradientColor_), 48, true);
        qint64 hc = b.hoverFaceColor_;
        fillFace(fc, gc, hc);
        if (level == 0) return;
        bool single = true;
        drawCaption(fc, tc, b.value_, single);
        if (b.shape_ >= ShapeKind::Oval) {
            if (b.defaultLook_ && !b.mouseOver_) C[12] = 0xEF826B;
            else if (b.mouseOver_) C[12] = 0x0096E7;
            else level = 1;
            return;
        }
        auto SB = [&](int s) { return qint64(FaceButton::ShiftColor(base, s, true)); };
        quint32 o;
        if (enabled) {
            if (b.heldOrChecked()) look = b.defaultLook_ ? 1 : 2;
            if (b.hoverLook_ && !b.pressArmed_) look = 3;
            else if (look == 1 && !b.showFocusRect_) look = 0;
            switch (look) {
            case 0:
                C[1] = SB(-10); C[2] = SB(10); C[3] = SB(-24); C[4] = SB(-32);
                C[5] = SB(-5); C[6] = SB(16); C[7] = SB(-36); C[8] = SB(-48);
                break;
            case 1:
                C[1] = 0xF0D1B5; C[2] = 0xF7D7BD; C[3] = 0xF0D1B5; C[4] = 0xE7AE8C;
                C[5] = 0xE7AE8C; C[6] = 0xFFDFBF; C[7] = 0xE7AE8C; C[8] = 0xEF826B;
                break;
            case 2:
                C[1] = SB(-22); C[2] = SB(-24); C[3] = base; C[4] = SB(10);
                C[5] = SB(-32); C[6] = SB(-32); C[7] = SB(5); C[8] = SB(16);
                break;
            default:
                C[1] = 0x6BCBFF; C[2] = 0x8CDBFF; C[3] = 0x6BCBFF; C[4] = 0x31B2FF;
                C[5] = 0x31B2FF; C[6] = 0xA6E9FF; C[7] = 0x31B2FF; C[8] = 0x0096E7;
                break;
            }
            o = 0x733C00;
        } else {
            o = FaceButton::ShiftColor(base, -84, true);
        }
        set({9, 10, 11, 12}, o);
        drawBorderRings(-1);
        roundCorners(o, false);
    }

    void drawEtched() {
        const bool enabled = b.isEnabled();
        quint32 fc = b.faceColor_;
        if (!checkMode() && b.pressedLook()) fc = b.pressedFaceColor_;
        else if (checkMode() && b.value_) fc = b.checkedFaceColor_;
        qint64 gc = resolveOleColour(b.gradientColor_), hc = b.hoverFaceColor_;
        fillFace(fc, gc, hc);
        if (level == 0) return;
        const qint64 tc = enabled ? qint64(kGrey) : qint64(FaceButton::ShiftColor(kGrey, -16, false));
        bool single = true;
        drawCaption(fc, tc, false, single);
        if (b.shape_ <= ShapeKind::Parallelogram) {
            const quint32 d = FaceButton::ShiftColor(kGrey, -26, false);
            quint32 l = kWhite;
            if (enabled || checkMode()) {
                if (checkMode()) look = (b.value_ || b.heldDown_) ? 2 : 3;
                if (look < 2) look = 1;
                set({5, 6}, look == 2 ? fc : kWhite);
                set({7, 8}, d);
            } else {
                set({1, 2, 3, 4, 5, 6, 7, 8}, fc);
                l = d;
            }
            set({9, 10}, d);
            set({11, 12}, l);
            drawBorderRings(-1);
        }
        closeLevel();
        drawFocusMark(0xCC9999, true, true);
    }

    void drawHotTrack() {
        const quint32 fc = (checkMode() && b.value_) ? b.checkedFaceColor_ : b.faceColor_;
        const qint64 f = (fc == b.faceColor_ && b.shape_ > ShapeKind::Rectangle)
                             ? qint64(FaceButton::ShiftColor(b.containerBack_, -32, false))
                             : qint64(kBlack);
        qint64 gc = resolveOleColour(b.gradientColor_), hc = b.hoverFaceColor_;
        fillFace(fc, gc, hc);
        if (level == 0) return;
        const qint64 tc = (!b.isEnabled() && checkMode()) ? qint64(kGrey) : kNone;
        bool single = checkMode();
        drawCaption(fc, tc, b.value_, single);
        if (b.shape_ <= ShapeKind::Parallelogram) {
            if (b.hoverLook_ || b.value_) {
                if (b.heldOrChecked()) look = 2;
                if (look < 2) look = 1;
                if (look == 1) { set({9, 10}, kWhite); set({11, 12}, kGrey); }
                else { set({9, 10}, kGrey); set({11, 12}, kWhite); }
            }
            drawBorderRings(0);
        }
        closeLevel();
        drawFocusMark(f, b.value_, false);
    }

    void drawInverting() {
        const bool enabled = b.isEnabled();
        const bool pressed = b.pressedLook();
        quint32 fc = b.faceColor_;
        if (!checkMode() && pressed) fc = b.pressedFaceColor_;
        else if (checkMode() && b.value_) fc = b.checkedFaceColor_;
        qint64 g;
        if (b.gradientMode_ != 0 && !b.value_) {
            g = FaceButton::ShiftColor(resolveOleColour(b.gradientColor_), 31, false);
            if (pressed) fc = b.faceColor_;
        } else {
            g = fc;
        }
        qint64 hc = b.hoverFaceColor_;
        fillFace(fc, g, hc);
        if (level == 0) return;
        qint64 tc;
        if ((pressed && !checkMode()) || b.value_) {
            tc = (!enabled && b.value_) ? qint64(FaceButton::ShiftColor(fc, -32, true)) : qint64(b.faceColor_);
        } else if (enabled) tc = resolveOleColour(b.foreColor_);
        else tc = checkMode() ? qint64(kGrey) : kNone;
        qint64 f = kNone;
        const OleColour storedHover = b.hoverForeColor_;
        const bool swapHover = storedHover == b.foreColor_ || b.value_;
        if (swapHover) {
            f = signedColour(storedHover);
            if (tc >= 0) b.hoverForeColor_ = OleColour(tc);
        }
        bool single = checkMode();
        drawCaption(fc, tc, b.value_, single);
        b.hoverForeColor_ = storedHover;
        if (b.shape_ <= ShapeKind::Parallelogram) {
            if (b.heldOrChecked()) look = b.value_ ? 2 : 0;
            quint32 l1, l2, l3;
            if (look == 2) {
                const quint32 q = b.gradientMode_ == 0 ? kGrey : b.faceColor_;
                fc = q;
                l1 = FaceButton::ShiftColor(q, -32, false);
                l2 = FaceButton::ShiftColor(q, -64, false);
                l3 = FaceButton::ShiftColor(q, -16, false);
            } else {
                l1 = kWhite;
                l2 = FaceButton::ShiftColor(fc, 31, true);
                l3 = FaceButton::ShiftColor(fc, -64, true);
            }
            set({1, 2}, l1);
            set({3, 4}, fc);
            set({5, 6}, l2);
            set({7, 8}, l3);
            set({9, 10, 11, 12}, kBlack);
            drawBorderRings(-1);
            roundCorners(kBlack, true, l1, fc, l2, l3);
        }
        closeLevel();
        drawFocusMark(f, b.value_, true);
    }

    void run() {
        switch (b.style_) {
        case ButtonFace::Classic:
        case ButtonFace::Outlined:
        case ButtonFace::Thin:
        case ButtonFace::Soft: commonCourse(); break;
        case ButtonFace::Glow: drawGlow(); break;
        case ButtonFace::Etched: drawEtched(); break;
        case ButtonFace::HotTrack: drawHotTrack(); break;
        case ButtonFace::Inverting: drawInverting(); break;
        default: level = 0; break;
        }
    }
};

// ---- FaceButton painting members ------------------------------------------------------------

void FaceButton::ensureBuffer() {
    if (buffer_.size() == size()) return;
    buffer_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    buffer_.fill(oleToQColor(resolveOleColour(backColor_)));
    if (clip_) clip_ = *clip_ & QRegion(rect());
}

bool FaceButton::catchUpWithSize() {
    // A hidden widget hears of its new size only when shown; anything drawn or laid out before
    // that must first rebuild for the size it already has.
    if (drawingSuspended_ || rebuilding_ || buffer_.size() == size() || width() <= 0 || height() <= 0) return false;
    rebuildAfterResize();
    return true;
}

void FaceButton::RedrawButton() {
    if (catchUpWithCaption()) return;  // drawn with the caption taken up
    if (drawingSuspended_ || width() <= 0 || height() <= 0) return;
    if (catchUpWithSize()) return;
    // A screen sets up a hidden button one property at a time: it is drawn once, when it is shown
    // or its picture is asked for.
    if (!isVisible() && !drawingStale_) {
        faceStale_ = true;
        return;
    }
    faceStale_ = false;
    ensureBuffer();
    FacePainter fp(*this);
    fp.run();
    const qint64 outline = fp.C[12];
    if (fp.level == 0) return;
    surface_ = buffer_.copy();
    if (fp.level > 1 && shape_ >= ShapeKind::Oval) {
        std::optional<QRegion> region;
        qint64 colour = outline;
        const bool pressed = pressedLook();
        if (shape_ <= ShapeKind::OvalFramed) {
            if (style_ == ButtonFace::Glow && !pressed) region = edgeRegion_;
            else if (shape_ == ShapeKind::OvalFramed) region = windowRegion_;
        } else if (mouseOver_ && !pressed) {
            if (style_ != ButtonFace::Glow) colour = hoverFaceColor_;
            if (!(style_ != ButtonFace::Glow && quint32(colour) == resolveOleColour(backColor_))) region = windowRegion_;
        } else if (defaultLook_) {
            region = shape_ == ShapeKind::PictureShapeShaded ? faceRegion_ : edgeRegion_;
            if (value_ && style_ != ButtonFace::Glow) colour = FaceButton::ShiftColor(pressedFaceColor_, -32, false);
        }
        if (region && colour >= 0) fp.frameRegion(surface_, *region, quint32(colour), false);
    }
    update();
}

void FaceButton::drawStaleFace() {
    if (!faceStale_) return;
    drawingStale_ = true;
    RedrawButton();
    drawingStale_ = false;
}

QImage FaceButton::surfaceImage() const {
    catchUpWithCaption();
    const_cast<FaceButton*>(this)->drawStaleFace();  // the picture as it would be shown now
    return surface_;
}

void FaceButton::rebuildAfterResize() {
    buffer_ = QImage();
    ensureBuffer();
    if (drawingSuspended_) return;
    rebuilding_ = true;
    CreateButtonRegion();
    LayoutContent(false);
    rebuilding_ = false;
    RedrawButton();
}

void FaceButton::CreateButtonRegion() {
    ensureBuffer();
    int w = width(), h = height();
    faceLeft_ = 0;
    faceRight_ = w;
    edgeRegion_.reset();
    faceRegion_.reset();
    FacePainter fp(*this);
    fp.setClip(std::nullopt);
    QRegion region;

    auto trimPixels = [&](bool left, bool right) {
        if (left) {
            region -= QRegion(0, h - 1, 1, 1);
            if (style_ != ButtonFace::Etched) region -= QRegion(0, 0, 1, 1);
        }
        if (right) {
            region -= QRegion(w - 1, 0, 1, 1);
            if (style_ != ButtonFace::Etched) region -= QRegion(w - 1, h - 1, 1, 1);
        }
    };
    auto trimTriangles = [&](bool left, bool right) {
        if (left) {
            region -= QRegion(QPolygon({QPoint(0, 0), QPoint(2, 0), QPoint(0, 2)}), Qt::WindingFill);
            region -= QRegion(QPolygon({QPoint(0, h), QPoint(3, h), QPoint(0, h - 3)}), Qt::WindingFill);
        }
        if (right) {
            region -= QRegion(QPolygon({QPoint(w, 0), QPoint(w - 2, 0), QPoint(w, 2)}), Qt::WindingFill);
            region -= QRegion(QPolygon({QPoint(w, h), QPoint(w - 3, h), QPoint(w, h - 3)}), Qt::WindingFill);
        }
    };
    auto trimCorners = [&]() {
        const bool left = shape_ == ShapeKind::Rectangle || shape_ == ShapeKind::RightSlant;
        const bool right = shape_ == ShapeKind::Rectangle || shape_ == ShapeKind::LeftSlant;
        if (style_ == ButtonFace::Outlined || (style_ == ButtonFace::Etched && isEnabled())) trimPixels(left, right);
        else if (style_ == ButtonFace::Glow || style_ == ButtonFace::Inverting) trimTriangles(left, right);
    };

    switch (shape_) {
    case ShapeKind::Rectangle:
        region = QRegion(0, 0, w + 1, h + 1);
        trimCorners();
        break;
    case ShapeKind::Oval:
    case ShapeKind::OvalPlain:
    case ShapeKind::OvalFramed:
        region = QRegion(0, 0, w, h, QRegion::Ellipse);
        if (style_ != ButtonFace::HotTrack) {
            if (shape_ == ShapeKind::OvalFramed) fp.frameRegion(buffer_, region, kBlack, false);
            else {
                const int remembered = gradientMode_;
                gradientMode_ = GradientDirection::TopToBottom;
                fp.fillGradient(kWhite, kGrey);
                gradientMode_ = remembered;
            }
        }
        edgeRegion_ = QRegion(1, 1, w - 2, h - 2, QRegion::Ellipse);
        faceRegion_ = QRegion(2, 2, w - 4, h - 4, QRegion::Ellipse);
        break;
    case ShapeKind::PictureShape:
    case ShapeKind::PictureShapeShaded: {
        if (pictureWidth_ == 0 || pictureHeight_ == 0) return; // the outline stays as it was
        const bool wasSuspended = drawingSuspended_;
        drawingSuspended_ = true;
        const QSize fit = FitPictureSize(w, h);
        if (fit != size()) resize(fit);
        w = width();
        h = height();
        faceRight_ = w;
        drawingSuspended_ = wasSuspended;
        ensureBuffer();
        FacePainter fresh(*this);
        region = QRegion(0, 0, w, h);
        PreparePicture(w, h, &region);
        const QRect box = region.boundingRect();
        if (edgeRegion_) {
            const QRect e = edgeRegion_->boundingRect();
            edgeRegion_->translate(box.left() - e.left() + 1, box.top() - e.top() + 1);
        }
        if (faceRegion_) {
            const QRect f = faceRegion_->boundingRect();
            faceRegion_->translate(box.left() - f.left() + 2, box.top() - f.top() + 2);
        }
        if (shape_ == ShapeKind::PictureShapeShaded) {
            const int remembered = gradientMode_;
            gradientMode_ = GradientDirection::TopToBottom;
            fresh.fillGradient(kWhite, kGrey);
            gradientMode_ = remembered;
        } else {
            fresh.frameRegion(buffer_, region, resolveOleColour(backColor_), false);
        }
        fresh.setClip(edgeRegion_);
        break;
    }
    default: {
        // The slanted shapes, and any other stored value as a plain polygon.
        const int k = h + 1;
        int width = w;
        while (width - k < 5) width += 5;
        if (width != w) {
            drawingSuspended_ = true;
            resize(width, h);
            w = QWidget::width();
            faceRight_ = w;
            drawingSuspended_ = false;
            ensureBuffer();
        }
        QPoint p0(0, 0), p1(0, h + 1), p2(w + 1, h + 1), p3(w + 1, 0);
        if (shape_ == ShapeKind::LeftSlant || shape_ == ShapeKind::Parallelogram) {
            p1 = QPoint(k, h + 1);
            faceLeft_ = k;
        }
        if (shape_ == ShapeKind::RightSlant || shape_ == ShapeKind::Parallelogram) {
            p3 = QPoint(w - k + 1, 0);
            faceRight_ = w - k;
        }
        region = QRegion(QPolygon({p0, p1, p2, p3}), Qt::WindingFill);
        trimCorners();
        break;
    }
    }
    windowRegion_ = region;
    // A full rectangle needs no mask; masks cost every repaint of the window something.
    if ((QRegion(0, 0, w, h) - region).isEmpty()) clearMask();
    else setMask(region);
}

QSize FaceButton::FitPictureSize(int width, int height) const {
    if (pictureWidth_ <= 0 || pictureHeight_ <= 0) return QSize(0, 0);
    const double f = std::min(double(width) / pictureWidth_, double(height) / pictureHeight_);
    return QSize(roundEven(pictureWidth_ * f), roundEven(pictureHeight_ * f));
}

void FaceButton::PreparePicture(int width, int height, QRegion* region) {
    if (picture_.isNull()) return;
    prepared_ = QImage();
    if (pictureIsIcon_ || width <= 0 || height <= 0) return;
    prepared_ = picture_.convertToFormat(QImage::Format_RGB32)
                    .scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QRgb m = prepared_.pixel(0, 0);
    auto near = [&](QRgb p) {
        return std::abs(qRed(p) - qRed(m)) <= 3 && std::abs(qGreen(p) - qGreen(m)) <= 3 &&
               std::abs(qBlue(p) - qBlue(m)) <= 3;
    };
    QRegion edge, face;
    if (region) {
        edge = QRegion(0, 0, QWidget::width(), QWidget::height());
        face = edge;
    }
    for (int y = 0; y < height; ++y) {
        int x = 0;
        while (x < width) {
            if (!near(prepared_.pixel(x, y))) { ++x; continue; }
            const int x0 = x;
            while (x < width && near(prepared_.pixel(x, y))) prepared_.setPixel(x++, y, m);
            if (region) {
                *region -= QRegion(x0, y, x - x0, 1);
                edge -= QRegion(x0 - 1, y - 1, x - x0 + 2, 3);
                face -= QRegion(x0 - 2, y - 2, x - x0 + 4, 5);
            }
        }
    }
    if (region) {
        edgeRegion_ = edge;
        faceRegion_ = face;
    }
}

void FaceButton::LayoutContent(bool pictureChanged) {
    catchUpWithSize();
    const int w = width(), h = height();
    if (w <= 0 || h <= 0) return;
    int L, Rt, W;
    switch (shape_) {
    case ShapeKind::LeftSlant: L = faceLeft_ - faceLeft_ / 3 + 3; Rt = w; W = w - L; break;
    case ShapeKind::RightSlant: L = 0; Rt = (w - faceRight_) / 3 + faceRight_; W = Rt; break;
    case ShapeKind::Parallelogram:
        L = faceLeft_ - faceLeft_ / 3 + 3;
        Rt = (w - faceRight_) / 3 + faceRight_;
        W = Rt - L;
        break;
    case ShapeKind::PictureShape:
    case ShapeKind::PictureShapeShaded: L = 3; Rt = faceRight_ - 3; W = faceRight_ - 3; break;
    default: L = 0; Rt = w; W = faceRight_; break;
    }
    const bool hasPicture = pictureWidth_ + pictureHeight_ > 0;
    const int s = pictureSizePixels_;
    int roomL = 0, roomR = 0, roomT = 0, roomB = 0;
    if (hasPicture && s <= 32) {
        switch (picAlign_) {
        case PictureAlignment::LeftEdge:
        case PictureAlignment::LeftOfCaption: roomL = s; break;
        case PictureAlignment::RightEdge:
        case PictureAlignment::RightOfCaption: roomR = s; break;
        case PictureAlignment::TopCenter: roomT = s; break;
        case PictureAlignment::BottomCenter: roomB = s; break;
        default: break;
        }
    }
    int tw = 0, th = 0;
    if (!shownCaption_.isEmpty()) {
        const QString text = QString(shownCaption_).replace(QStringLiteral("||"), QStringLiteral("\n"));
        const int maxW = W - 8 - roomL - roomR, maxH = h - 8 - roomT - roomB;
        const QRect measured = captionBounds(drawFont_, QSize(std::max(0, maxW), std::max(0, maxH)), text);
        tw = measured.width();
        th = measured.height();
        if (capStyle_ != CaptionEffect::Plain) { tw += 2; th += 2; }
    }
    int cl = 0, ct = 0, cr = tw, cb = th;
    if (!shownCaption_.isEmpty()) {
        int x;
        if (capAlign_ == CaptionAlignment::Left) x = L + 4 + roomL + (roomL > 0 ? 4 : 0);
        else if (capAlign_ == CaptionAlignment::Right) x = Rt - 4 - roomR - tw - (roomR > 0 ? 4 : 0);
        else if (roomL > 0 && picAlign_ == PictureAlignment::LeftOfCaption) x = L + (W - tw - roomL - 4) / 2 + roomL + 4;
        else if (roomR > 0 && picAlign_ == PictureAlignment::RightOfCaption) x = L + (W - tw - roomR - 4) / 2;
        else x = L + (W - roomL - roomR - tw) / 2 + roomL;
        cl += x;
        cr += x;
    }
    int pl = 0, pt = 0;
    if (!hasPicture) {
        const int dy = (h - th) / 2;
        ct += dy;
        cb += dy;
    } else {
        int dy = (h - th) / 2;
        switch (picAlign_) {
        case PictureAlignment::LeftEdge: pl = L + 4; pt = (h - s) / 2; break;
        case PictureAlignment::LeftOfCaption:
            pl = shownCaption_.isEmpty() ? L + 4 : cl - 4 - roomL;
            pt = (h - s) / 2;
            break;
        case PictureAlignment::RightEdge: pl = Rt - 4 - roomR; pt = (h - s) / 2; break;
        case PictureAlignment::RightOfCaption:
            pl = shownCaption_.isEmpty() ? Rt - 4 - roomR : cr + 4;
            pt = (h - s) / 2;
            break;
        case PictureAlignment::TopCenter: {
            const int d = (h - (th + roomT)) / 2;
            pl = L + (W - s) / 2;
            pt = d;
            dy = d + roomT + 2;
            break;
        }
        case PictureAlignment::BottomCenter: {
            const int d = (h - (th + roomB)) / 2;
            pl = L + (W - s) / 2;
            pt = d + th + 4;
            dy = d + 2;
            break;
        }
        default: break;
        }
        ct += dy;
        cb += dy;
    }
    auto keepInside = [&](int& l, int& t, int& r, int& bt) {
        if (t < 4) t = 4;
        if (l < L + 4) l = L + 4;
        if (r > Rt - 4) r = Rt - 4;
        if (bt > h - 5) bt = h - 5;
    };
    keepInside(cl, ct, cr, cb);
    captionRect_ = gdiRect(cl, ct, cr, cb);

    if (hasPicture) {
        if (s <= 32) {
            int l = pl, t = pt, r = pl + s, bt = pt + s;
            keepInside(l, t, r, bt);
            pictureRect_ = gdiRect(l, t, r, bt);
        } else if (s == 40) {
            pictureRect_ = shape_ == ShapeKind::OvalFramed ? gdiRect(1, 1, w - 1, h - 1) : gdiRect(3, 3, w - 3, h - 3);
            pictureChanged = true;
        } else if (shape_ >= ShapeKind::PictureShape) {
            pictureRect_ = QRect(0, 0, w, h);
        } else {
            const QSize fit = FitPictureSize(W - 12, h - 12);
            const int left = L + (W - fit.width()) / 2, top = (h - fit.height()) / 2;
            pictureRect_ = QRect(left, top, fit.width(), fit.height());
            pictureChanged = true;
        }
    }
    if (pictureChanged) PreparePicture(pictureRect_.width(), pictureRect_.height(), nullptr);
}

void FaceButton::refreshFont() {
    QFont f = font();
    if (f.pointSizeF() > 0) f.setPixelSize(roundEven(f.pointSizeF() * 20.0 / 15.0));
    drawFont_ = f;
}

void FaceButton::refreshPicture() {
    if (picture_.isNull()) {
        prepared_ = QImage();
        pictureWidth_ = pictureHeight_ = 0;
        return;
    }
    pictureWidth_ = picture_.width();
    pictureHeight_ = picture_.height();
}

void FaceButton::refreshBackColor() {
    faceColor_ = pressedFaceColor_ = resolveOleColour(backColor_);
    hoverFaceColor_ = resolveOleColour(hoverBackColor_);
    switch (style_) {
    case ButtonFace::Inverting:
        faceColor_ = FaceButton::ShiftColor(faceColor_, 31, false);
        pressedFaceColor_ = FaceButton::ShiftColor(kGrey, -16, false);
        hoverFaceColor_ = FaceButton::ShiftColor(hoverFaceColor_, 31, false);
        checkedFaceColor_ = FaceButton::ShiftColor(kGrey, 16, true);
        break;
    case ButtonFace::Glow:
        faceColor_ = FaceButton::ShiftColor(faceColor_, 48, true);
        pressedFaceColor_ = FaceButton::ShiftColor(faceColor_, -32, true);
        hoverFaceColor_ = FaceButton::ShiftColor(hoverFaceColor_, 48, true);
        checkedFaceColor_ = FaceButton::ShiftColor(kWhite, -32, true);
        break;
    case ButtonFace::Etched:
        pressedFaceColor_ = FaceButton::ShiftColor(kGrey, 12, false);
        checkedFaceColor_ = FaceButton::ShiftColor(pressedFaceColor_, 31, false);
        break;
    default:
        checkedFaceColor_ = FaceButton::ShiftColor(kWhite, -32, false);
        break;
    }
}

} // namespace vantrel
