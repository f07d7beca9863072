// EditGrid: the paint pass. Everything is drawn into a backing pixmap; the viewport only shows
// that picture, so a grid whose painting is off keeps showing what it showed before.
#include "ui/EditGrid.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

// Rectangle from exclusive right and bottom edges, as the layout computes them.
QRect edges(int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r - 1, b - 1)); }

// For colours straight from the settings or from SystemColor. Code that already holds a translated
// value, such as gridColor in paintRows, calls toQColor directly.
QColor qc(OleColor c) { return toQColor(TranslateColor(c)); }

// Turns the grid's alignment flags into Qt's. Where two flags of one direction are set, Center
// wins over Right and VCenter over Bottom; with none set the text goes to the left and the top.
int qtAlignment(int flags) {
    int a = 0;
    if (flags & GridText::Center) a |= Qt::AlignHCenter;
    else if (flags & GridText::Right) a |= Qt::AlignRight;
    else a |= Qt::AlignLeft;
    if (flags & GridText::VCenter) a |= Qt::AlignVCenter;
    else if (flags & GridText::Bottom) a |= Qt::AlignBottom;
    else a |= Qt::AlignTop;
    return a;
}

} // namespace

// ---- primitives ------------------------------------------------------------------------------

void EditGrid::DrawLine(QPainter& p, int x1, int y1, int x2, int y2, OleColor colour, int width) {
    // The pen stays on the painter after the call, even when the line is filled as a rectangle.
    // Code that draws text after a line or a header background therefore sets its own pen first.
    QPen pen(toQColor(colour));
    // Qt takes a pen of width 0 as a cosmetic one-pixel pen, so a width below 1 is raised to 1 and
    // the rectangle arithmetic below has a real thickness to work with.
    pen.setWidth(std::max(width, 1));
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    // A level or upright line covers a rectangle of pixels: filled as one it costs far less than
    // a stroke, which the raster engine hands out to threads when it is long.
    const int w = pen.width();
    // A filled rectangle matches the stroke when one logical unit is one device pixel. With a
    // scaled backing pixmap the transform is not the identity, and the line goes through drawLine
    // instead.
    if (p.deviceTransform().isIdentity() && !p.testRenderHint(QPainter::Antialiasing)) {
        // With x1 = 10, x2 = 20, y1 = 5 and width 1 this fills pixels 10 to 19 of row 5; with
        // width 2 it fills rows 4 and 5. Lines of one pixel or running backwards fall through to
        // drawLine.
        if (y1 == y2 && x2 > x1 + 1) {
            p.fillRect(QRect(x1, y1 - w / 2, x2 - x1, w), pen.color());
            return;
        }
        if (x1 == x2 && y2 > y1 + 1) {
            p.fillRect(QRect(x1 - w / 2, y1, w, y2 - y1), pen.color());
            return;
        }
    }
    // The end point itself is not drawn.
    if (y1 == y2) p.drawLine(x1, y1, x2 > x1 ? x2 - 1 : x2, y2);
    else if (x1 == x2) p.drawLine(x1, y1, x2, y2 > y1 ? y2 - 1 : y2);
    else p.drawLine(x1, y1, x2, y2);
}

// A filled rectangle covers r completely. An outline is one pixel wide, lies inside r and leaves
// the interior as it was.
void EditGrid::DrawRect(QPainter& p, const QRect& r, OleColor colour, bool fill) {
    if (fill) {
        p.fillRect(r, toQColor(colour));
    } else {
        p.setPen(QPen(toQColor(colour), 1));
        p.setBrush(Qt::NoBrush);
        // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and
        // height, hence the shrinking: for r ten pixels wide it gets nine, and the outline takes
        // pixels 0 to 9.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

// Looks up the metrics of a font at the current screen dpi and builds them on the first request.
// The list holds pointers, so adding an entry leaves earlier references valid, but the oldest
// entry is destroyed when the list is full. Use the reference at once and don't store it.
const EditGrid::FontMeasures& EditGrid::measuresOf(const QFont& f) const {
    QWidget* device = viewport();
    const int dpi = screenDpiY();
    for (const auto& m : m_fontMeasures)
        if (m->dpi == dpi && m->font == f) return *m;
    // A few fonts at most are in use at once (the grid's, the header's, a cell's own).
    if (m_fontMeasures.size() >= 8) m_fontMeasures.erase(m_fontMeasures.begin());
    auto m = std::make_unique<FontMeasures>(FontMeasures{f, dpi, QFontMetrics(f, device), QFontMetricsF(f, device), 0, {}});
    m->height = m->metricsF.height();
    // -1 stands for "no width known". Control characters such as tab and carriage return keep it,
    // which makes surelyFits give up on a text that contains one.
    m->latinAdvance.fill(-1);
    for (char16_t c = 0x20; c < 0x100; ++c) {
        if (c >= 0x7F && c < 0xA0) continue;
        // The clamp makes the width fit a qint16 and keeps a negative advance from being taken for
        // the -1 marker.
        m->latinAdvance[c] = qint16(std::clamp(m->metrics.horizontalAdvance(QChar(c)), 0, 0x7FFF));
    }
    m_fontMeasures.push_back(std::move(m));
    return *m_fontMeasures.back();
}

// Whether Latin text surely fits a width without shaping it: its characters' advances summed,
// with a pixel to spare for each against rounding and kerning. Most cells are short in wide columns.
bool EditGrid::surelyFits(const FontMeasures& m, const QString& text, int width) const {
    // Starting from the length gives the spare pixel for each character. Three characters of 7
    // pixels come to 3 + 21 = 24, so they pass at width 24 and fail at 23. An empty text passes at
    // whatever width.
    qint64 sum = text.size();
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // False means "not known to fit" rather than "too wide". PaintText then measures the text
        // properly before it shortens anything.
        if (u >= 0x100 || m.latinAdvance[u] < 0) return false;
        sum += m.latinAdvance[u];
        if (sum > width) return false;
    }
    return true;
}

// Works in two ways. With CalcRect it draws nothing, needs no painter and returns the size the
// text takes, placed at r's top left corner. Without it the text is drawn with the painter's
// current pen and r comes back unchanged.
QRect EditGrid::PaintText(QPainter* p, const QFont& font, const QString& text, const QRect& r, int flags) const {
    flags |= m_metrics.TextFlags | GridText::NoPrefix;
    const bool wrap = flags & GridText::WordBreak;
    int qtFlags = qtAlignment(flags);
    if (wrap) qtFlags |= Qt::TextWordWrap;
    else qtFlags |= Qt::TextSingleLine;
    const FontMeasures& measures = measuresOf(font);
    const QFontMetrics& fm = measures.metrics;
    if (flags & GridText::CalcRect) {
        // An empty text measures 0 by 0, without the height of a line, so callers that centre by
        // the result must expect a height of 0.
        if (text.isEmpty()) return QRect(r.topLeft(), QSize(0, 0));
        // Wrapped text is measured against r's width, raised to at least 1, with a height too
        // large to matter. Unwrapped text gets a huge width as well, so r's own size has no
        // influence on its result.
        const QRect bound = wrap ? fm.boundingRect(QRect(r.left(), r.top(), std::max(r.width(), 1), 100000),
                                                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text)
                                 : fm.boundingRect(QRect(r.left(), r.top(), 100000, 100000),
                                                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        // The bounding rectangle may start a little beside the corner it was given, so its size is
        // kept and its position dropped.
        return QRect(r.topLeft(), bound.size());
    }
    // Measuring has returned by now, so a null painter here simply means nothing to draw.
    if (!p) return r;
    QString shown = text;
    // The tests run from cheap to dear: the summed widths first, then the shaped width, and the
    // eliding last. Wrapped text is not shortened here.
    if (!wrap && (flags & GridText::WordEllipsis) && !surelyFits(measures, text, r.width())
        && fm.horizontalAdvance(text) > r.width())
        shown = fm.elidedText(text, Qt::ElideRight, std::max(r.width(), 0));
    // Cells in a row mostly share their font, and comparing first spares the painter a change of
    // state for them.
    if (p->font() != font) p->setFont(font);
    p->drawText(r, qtFlags, shown);
    return r;
}

// ---- header band -----------------------------------------------------------------------------

void EditGrid::DrawGradient(QPainter& p, const QRect& r, OleColor first, OleColor second, bool vertical) {
    // Bands of a low header can come out empty or reversed, because their edges are calculated
    // from proportions; those are skipped here so that the callers needn't check.
    if (r.width() <= 0 || r.height() <= 0) return;
    QLinearGradient g(r.topLeft(), vertical ? r.bottomLeft() : r.topRight());
    g.setColorAt(0, toQColor(first));
    g.setColorAt(1, toQColor(second));
    p.fillRect(r, g);
}

// Edges below are exclusive (right and bottom lie just outside), as the looks are measured.
void EditGrid::DrawXPHeaderBack(QPainter& p, const QRect& rect, int state, bool flat, bool custom) {
    const int L = rect.left(), T = rect.top(), R = rect.right() + 1, B = rect.bottom() + 1;
    const OleColor face = TranslateColor(SystemColor(SysColor::ButtonFace));
    const OleColor from = TranslateColor(m_c.ThemeCustomColorFrom);
    const OleColor to = TranslateColor(m_c.ThemeCustomColorTo);
    const OleColor white = Rgb(255, 255, 255);
    // A line across the header at row y, shortened by inset pixels at both ends.
    auto row = [&](int y, int inset, OleColor c) { DrawLine(p, L + inset, y, R - inset, y, c, 1); };
    // Both upright lines begin 2 pixels below the top and stop 4 short of the bottom, which leaves
    // the three coloured rows at the foot free.
    auto separator = [&](OleColor c) { DrawLine(p, R - 2, T + 2, R - 2, B - 4, c, 1); };
    auto leftLine = [&](OleColor c) { DrawLine(p, L, T + 2, L, B - 4, c, 1); };
    const OleColor sepCustom = BlendColors(to, Rgb(172, 168, 153), 128);
    const OleColor leftCustom = BlendColors(from, Rgb(224, 224, 224), 128);
    // State 1 is the normal look, 2 the header under the pointer, and the last branch the pressed
    // one. `flat` matters in state 1 alone, where it replaces the three shaded rows and the
    // upright lines with two rows at the foot.
    if (state == 1 && !flat) {
        DrawRect(p, rect, custom ? BlendColors(from, to, 128) : face, true);
        row(B - 1, 0, custom ? from : Rgb(197, 194, 178));
        row(B - 2, 0, custom ? from : Rgb(210, 207, 190));
        row(B - 3, 0, custom ? from : Rgb(220, 216, 200));
        separator(custom ? sepCustom : Rgb(172, 168, 153));
        leftLine(custom ? leftCustom : white);
    } else if (state == 1) {
        DrawRect(p, rect, custom ? BlendColors(from, to, 128) : face, true);
        row(B - 2, 0, custom ? sepCustom : Rgb(172, 168, 153));
        row(B - 1, 0, custom ? leftCustom : white);
    } else if (state == 2) {
        DrawRect(p, rect, custom ? BlendColors(from, Rgb(250, 248, 243), 128) : Rgb(250, 248, 243), true);
        // The insets 2, 1 and 0 from the bottom upwards make the coloured edge narrower towards
        // its foot, so its lower corners look rounded.
        row(B - 1, 2, custom ? to : Rgb(249, 177, 25));
        row(B - 2, 1, custom ? to : Rgb(252, 194, 71));
        row(B - 3, 0, custom ? to : Rgb(248, 169, 0));
        separator(custom ? sepCustom : Rgb(172, 168, 153));
        leftLine(custom ? leftCustom : white);
    } else {
        // With custom colours the pressed header has no separator and no left line; the colour
        // `to` fills it and the foot keeps its fixed colours.
        if (custom) {
            DrawRect(p, rect, to, true);
            row(B - 1, 2, Rgb(249, 177, 25));
            row(B - 2, 1, Rgb(252, 194, 71));
            row(B - 3, 0, Rgb(248, 169, 0));
        } else {
            DrawRect(p, rect, TranslateColor(SystemColor(SysColor::Light3D)), true);
            row(B - 1, 2, Rgb(250, 210, 125));
            row(B - 2, 1, Rgb(252, 228, 177));
            row(B - 3, 0, Rgb(247, 200, 99));
            separator(Rgb(128, 124, 113));
            leftLine(Rgb(204, 204, 204));
        }
    }
}

// A gradient with a line at the top and bottom. The rectangle is the caller's own and is changed
// here, so code that needs the old width afterwards must keep a copy.
void EditGrid::DrawOfficeHeaderBack(QPainter& p, QRect& rect, int state) {
    const OleColor from = TranslateColor(m_c.ThemeCustomColorFrom);
    const OleColor to = TranslateColor(m_c.ThemeCustomColorTo);
    // Under the pointer or pressed, the background stops one pixel earlier at the right. It
    // happens before L, T, R and B are taken, so the lines below follow the narrower rectangle.
    if (state != 1) rect.setRight(rect.right() - 1);
    const int L = rect.left(), T = rect.top(), R = rect.right() + 1, B = rect.bottom() + 1;
    if (state == 1) {
        DrawGradient(p, rect, from, to, true);
        DrawLine(p, L, T, R, T, from, 1);
        DrawLine(p, L, B - 1, R, B - 1, from, 1);
        // The separator from the next header belongs to the normal look alone; the other two
        // states are framed by their top and bottom lines.
        DrawLine(p, R - 2, T + 2, R - 2, B - 4, to, 1);
    } else {
        DrawGradient(p, rect, state == 2 ? Rgb(255, 255, 220) : Rgb(232, 127, 8),
                     state == 2 ? Rgb(247, 192, 91) : Rgb(247, 218, 124), true);
        DrawLine(p, L, T, R, T, Rgb(59, 97, 156), 1);
        DrawLine(p, L, B - 1, R, B - 1, Rgb(59, 97, 156), 1);
    }
    DrawLine(p, L, T + 3, L, B - 3, Rgb(255, 255, 255), 1);
}

// `standard` takes the system's button colour and fixed blues in place of the custom theme
// colours. `simple` is read in state 1 alone, and DrawHeaderBack sets it just for the caption bar
// and the totals line, whose state it forces to 1.
void EditGrid::DrawGlossyHeaderBack(QPainter& p, const QRect& rect, int state, bool simple, bool standard) {
    const int L = rect.left(), T = rect.top(), R = rect.right() + 1, B = rect.bottom() + 1;
    const OleColor from = TranslateColor(m_c.ThemeCustomColorFrom);
    const OleColor to = TranslateColor(m_c.ThemeCustomColorTo);
    const OleColor face = TranslateColor(SystemColor(SysColor::ButtonFace));
    // The bands are measured from the bottom coordinate, not from the height.
    const int q = int(std::nearbyint(B * 0.12));
    // A header from 20 to 50 thus gets q = 6 and Q = 14, as if it were 50 pixels high. A taller
    // caption above thickens the bands of the headers below it.
    const int Q = int(std::nearbyint(B * 0.28));
    auto band = [&](int l, int t, int r, int b, OleColor a, OleColor c) { DrawGradient(p, edges(l, t, r, b), a, c, true); };
    if (state == 1) {
        // The normal look takes its shades from `to` or the button colour, while the hot and
        // pressed looks further down start from `from` or the fixed blues.
        const OleColor base = standard ? ShiftColor(face, -20) : to;
        const OleColor edge = standard ? ShiftColor(face, -25) : ShiftColor(to, -5);
        if (simple) {
            band(L, T, R, B, ShiftColor(base, 40), base);
            DrawLine(p, L + 2, B - 1, R - 2, B - 1, base, 1);
            return;
        }
        // Three bands meet edge to edge: q pixels at the top, q at the bottom and the rest
        // between. Each lower band starts with the colour the one above ended on, so no step
        // shows.
        band(L, T, R, T + q, ShiftColor(base, 30), base);
        band(L, T + q, R, B - q, base, ShiftColor(edge, 30));
        band(L, B - q, R, B, ShiftColor(edge, 30), edge);
        if (standard) DrawLine(p, L + 2, B - 1, R - 2, B - 1, Rgb(191, 191, 191), 1);
        DrawLine(p, R - 2, T + 2, R - 2, B - 4, edge, 1);
        DrawLine(p, L, T + 3, L, B - 3, Rgb(255, 255, 255), 1);
        return;
    }
    const OleColor c1 = standard ? Rgb(204, 239, 251) : from;
    const OleColor c2 = standard ? Rgb(124, 201, 230) : ShiftColor(from, -5);
    if (state == 2) {
        // The two bands overlap and the second covers the first. With T = 0, B = 50 and Q = 14
        // they run 0 to 36 and 14 to 50, so just the top 14 rows of the first stay visible.
        // Swapping the calls would change the look.
        band(L, T, R - 1, B - Q, ShiftColor(c1, 15), ShiftColor(c1, 5));
        band(L, T + Q, R - 1, B, c1, ShiftColor(c2, 30));
    } else {
        // As for the hot look, the second band overlaps the first, but here the bottom 5 pixels
        // get a band of their own that ends in the darkest shade.
        band(L, T, R - 1, B - Q, c1, ShiftColor(c1, -10));
        band(L, T + Q, R - 1, B - 5, c1, ShiftColor(c2, 10));
        band(L, B - 5, R - 1, B, ShiftColor(c2, 10), c2);
    }
    // The bands stop one pixel before the right edge; the outline fills that column and goes last
    // so that the gradients don't cover it.
    DrawRect(p, rect, to, false);
}

// The push button of a button cell; `r` grows by a pixel to the right and down (the caller's text
// rectangle). Without visual styles it takes the gradient look of theme style 3.
void EditGrid::DrawCellButton(QPainter& p, QRect& r, int state) {
    // paintRows widens its clip by the same pixel; without that the right and bottom edges of the
    // button would be cut off.
    r.adjust(0, 0, 1, 1);
    if (!IsThemed()) {
        DrawOfficeHeaderBack(p, r, state);
        return;
    }
    QStyleOptionButton opt;
    opt.initFrom(viewport());
    opt.rect = r;
    // State 3 draws the button sunken and other values draw it raised. The hot state has no look
    // of its own here, unlike in DrawHeaderBack.
    opt.state = QStyle::State_Enabled | (state == 3 ? QStyle::State_Sunken : QStyle::State_Raised);
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &opt, &p, viewport());
}

// element: 0 a column header or the corner, 1 the caption bar, 2 the totals line.
void EditGrid::DrawHeaderBack(QPainter& p, QRect& r, int state, int element) {
    // ThemeStyle picks the look. The rectangle is passed on by reference, and look 3 may narrow it
    // by a pixel, so callers hand over a local copy.
    const int look = m_p.ThemeStyle;
    // The caption bar and the totals line don't react to the mouse. The lambda below captures by
    // reference and sees the state as set here.
    if (element != 0) state = 1;
    auto button = [&](bool flat) {
        QStyleOptionButton opt;
        opt.initFrom(viewport());
        opt.rect = r;
        opt.state = QStyle::State_Enabled | (state == 3 ? QStyle::State_Sunken : QStyle::State_Raised);
        if (state == 2) opt.state |= QStyle::State_MouseOver;
        if (flat) opt.features = QStyleOptionButton::Flat;
        // A style may leave the corners of a button, or a flat button as a whole, unpainted.
        // Filling first keeps the grid's background from showing there.
        p.fillRect(r, qc(SystemColor(SysColor::ButtonFace)));
        style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &opt, &p, viewport());
    };
    switch (look) {
    case 0: button(false); break;
    // A column header is flat until it is hot or pressed; the caption bar and the totals line stay
    // flat.
    case 1: button(element != 0 || state == 1); break;
    case 2:
        // The platform's header section is used where visual styles are on. Otherwise the look is
        // that of style 4, except that the caption bar isn't flat.
        if (IsThemed()) {
            QStyleOptionHeader opt;
            opt.initFrom(viewport());
            opt.rect = r;
            opt.state = QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_Horizontal;
            if (state == 2) opt.state |= QStyle::State_MouseOver;
            if (state == 3) opt.state |= QStyle::State_Sunken;
            style()->drawControl(QStyle::CE_HeaderSection, &opt, &p, viewport());
        } else {
            DrawXPHeaderBack(p, r, state, false, false);
        }
        break;
    case 3: DrawOfficeHeaderBack(p, r, state); break;
    // Looks 4 and 5 share their drawing: 4 uses the system colours and flattens just the caption
    // bar, 5 uses the custom colours and flattens the totals line too.
    case 4: DrawXPHeaderBack(p, r, state, element == 1, false); break;
    case 5: DrawXPHeaderBack(p, r, state, element != 0, true); break;
    case 6: DrawGlossyHeaderBack(p, r, state, element != 0, false); break;
    case 7: DrawGlossyHeaderBack(p, r, state, element != 0, true); break;
    // An unknown style paints no background, so the header text stands on what the picture already
    // holds.
    default: break;
    }
}

// Draws a triangle from h level lines inside a box of w by h pixels. The caller leaves room for it
// in the header text's margin.
void EditGrid::DrawSortMark(QPainter& p, int x, int y, int w, int h, int sortState) {
    if (sortState == 0) return;
    const OleColor dark = fromQColor(palette().color(QPalette::Shadow));
    for (int i = 1; i <= h; ++i) {
        // Each row is 2 pixels shorter than the one before and starts one pixel further in. A 9 by
        // 5 mark has rows of 9, 7, 5, 3 and 1 pixels, a 6 by 3 mark rows of 6, 4 and 2.
        const int run = w - 2 * (i - 1);
        if (run <= 0) break;
        // In state 2 the widest row lies at the bottom and the mark points up; other non-zero
        // states build it from the top and it points down.
        const int rowY = sortState == 2 ? y + h - i : y + i - 1;
        DrawLine(p, x + i - 1, rowY, x + i - 1 + run, rowY, dark, 1);
    }
}

void EditGrid::DrawCaptionBar(QPainter& p) {
    if (m_p.Caption.isEmpty() || m_metrics.CaptionHeight <= 0) return;
    // The bar reaches the usable width plus one pixel and the row-number strip: the viewport's.
    QRect r = edges(-1, 0, viewport()->width(), m_metrics.CaptionHeight);
    // The background goes before the pen is set, because the lines it draws leave their own pen on
    // the painter.
    DrawHeaderBack(p, r, 1, 1);
    p.setPen(qc(m_p.ForeColorHdr));
    // The text keeps 15 pixels from both ends of the bar, and its area starts an eighth of the
    // height down, so vertically centred text sits slightly below the middle.
    const QRect text = edges(r.left() + 15, m_metrics.CaptionHeight / 8, r.right() + 1 - 15, r.bottom() + 1);
    PaintText(&p, m_fontHeader, m_p.Caption, text, m_p.CaptionAlignment);
}

// Draws one header. `pos` is a display position, not an index into ColumnTable, and LeftPx must be
// up to date from layoutColumns. With `corner` set the cell above the row numbers is drawn and
// `pos` is ignored.
void EditGrid::DrawHeaderCell(QPainter& p, int pos, int state, bool singleLine, bool corner) {
    if (!m_p.ColumnHeaders || (pos < 0 && !corner)) return;
    // HeaderHeight is the bottom coordinate of the whole band with the caption counted in. With a
    // caption of 20 and HeaderHeight 50 the column headers are 30 pixels high.
    const int top = m_metrics.CaptionHeight, bottom = m_metrics.HeaderHeight;
    if (bottom <= top) return;
    if (corner) {
        QRect r = edges(-1, top, m_rowNumberWidth, bottom);
        DrawHeaderBack(p, r, 1, 0);
        return;
    }
    // A header being moved looks pressed whatever the caller asked for. The next line runs
    // afterwards on purpose: where sorting, swapping and dragging are off, headers keep the normal
    // look.
    if (pos == m_swapFromCol || pos == m_dragFromCol) state = 3;
    if (!(m_p.AllowColumnSort || m_p.AllowColumnSwap || m_p.AllowColumnDrag)) state = 1;
    // The sort columns below are compared by table index k, the moved columns by display position.
    // The two differ as soon as the columns have been reordered.
    const int k = m_model.ColumnOrder[size_t(pos)];
    const GridColumn& col = m_model.ColumnTable[size_t(k)];
    int left = m_rowNumberWidth + col.LeftPx;
    if (pos == m_swapFromCol || pos == m_dragFromCol) left += m_dragOffset;
    // The cell starts one pixel to the left, over the last pixel of its neighbour, so no gap shows
    // between two headers.
    QRect r = edges(left - 1, top, left + col.WidthPx, bottom);
    DrawHeaderBack(p, r, state, 0);
    int margin = 6;
    // The mark begins 12 pixels before the right edge, and a margin of 13 ends the text one pixel
    // before it. The second sort column gets a smaller mark. Columns narrower than 9 pixels show
    // none.
    if (col.WidthPx >= 9 && (k == m_model.SortCol1 || k == m_model.SortCol2)) {
        const bool primary = k == m_model.SortCol1;
        DrawSortMark(p, left + col.WidthPx - 12, top + 6, primary ? 9 : 6, primary ? 5 : 3, col.SortState);
        margin = 13;
    }
    QRect text = edges(left + 5, top, left + col.WidthPx - margin, bottom);
    // A hot header raises the top of its text area by a pixel and a pressed one lowers it, which
    // makes the caption move slightly with the state.
    if (state == 2) text.setTop(text.top() - 1);
    if (state == 3) text.setTop(text.top() + 1);
    p.setPen(qc(m_p.ForeColorHdr));
    if (m_p.ColumnHeaderLines < 2 || singleLine) {
        PaintText(&p, m_fontHeader, col.Caption, text, col.Alignment | GridText::SingleLine);
    } else {
        // The caption is broken into lines first and then measured without a painter, so that the
        // finished block can be centred in the band.
        const QString t = WrapText(col.Caption, text.width(), m_p.ColumnHeaderLines, &m_fontHeader);
        const QRect need = PaintText(nullptr, m_fontHeader, t, QRect(0, 0, text.width(), 0),
                                     GridText::CalcRect | GridText::WordBreak);
        // For a band of 40 pixels and a text of 26 the top moves down by 7. A text taller than the
        // band gives a negative shift and starts above it.
        text.setTop(text.top() + int(std::nearbyint((bottom - top - need.height()) / 2.0)));
        PaintText(&p, m_fontHeader, t, text, col.Alignment | GridText::WordBreak | GridText::WordEllipsis);
    }
}

// Sets LeftPx of the columns on show, counted from the end of the row-number strip, and returns
// the right edge with the strip included. With widths 50, 80 and 60, column 0 frozen, the scroll
// at 2 and a strip of 19, the lefts are 0 and 50 and the result is 129.
int EditGrid::layoutColumns() {
    if (m_model.columnCount() == 0) return 0;
    const int first = SBValue(0);
    int x = 0;
    for (int c = 0; c < m_model.columnCount(); ++c) {
        // Frozen columns stay whatever the scroll position. A column scrolled out or hidden keeps
        // the LeftPx of an earlier layout, so that value says nothing about it now.
        if (!(c <= m_p.FreezeAtCol || c >= first)) continue;
        GridColumn& col = m_model.ColumnTable[size_t(m_model.ColumnOrder[size_t(c)])];
        if (!col.Visible) continue;
        col.LeftPx = x;
        x += col.WidthPx;
    }
    return m_rowNumberWidth + x;
}

// Draws the header band and returns the right edge of the columns, which paintRows uses for row
// backgrounds and lines. The columns are laid out here once more, so the headers match the current
// scroll position.
int EditGrid::DrawHeaders(QPainter& p, bool singleLine) {
    if (m_model.columnCount() == 0) return 0;
    // The headers are about to be drawn without a hot one. drawGrid sets this member again if it
    // draws a hot header afterwards.
    m_hotHeaderCol = -1;
    const int right = layoutColumns();
    if (m_p.ShowRowNumbers) DrawHeaderCell(p, -1, 1, false, true);
    const int first = SBValue(0);
    const bool dragging = m_swapFromCol >= 0 || m_dragFromCol >= 0;
    for (int c = 0; c < m_model.columnCount(); ++c) {
        if (!(c <= m_p.FreezeAtCol || c >= first)) continue;
        const GridColumn& col = m_model.ColumnTable[size_t(m_model.ColumnOrder[size_t(c)])];
        if (!col.Visible) continue;
        // The header being moved is left out here and drawn after the loop, or neighbours further
        // right would cover it.
        if (c == m_swapFromCol || c == m_dragFromCol || col.WidthPx <= 0) continue;
        int state = 1;
        // The look depends on where the pointer is now as well as on where the button went down:
        // after leaving the pressed header, the next drawing shows it normal.
        if (c == m_pressedHeaderCol && m_mouseRow == -1 && m_mouseColPos == c) state = 3;
        DrawHeaderCell(p, c, state, singleLine || dragging, false);
    }
    // The header being dragged follows the pointer, over its neighbours.
    if (m_swapFromCol >= 0) DrawHeaderCell(p, m_swapFromCol, 3, true, false);
    if (m_dragFromCol >= 0) DrawHeaderCell(p, m_dragFromCol, 3, true, false);
    return right;
}

// ---- the pass --------------------------------------------------------------------------------
//
// A pass lays the page out at once (first and last rows shown, the row-number strip, the column
// lefts: what the keys, the mouse and the editor read) and asks for a paint event; the drawing
// waits for that event, so that many changes in a row cost one drawing.

void EditGrid::PaintGrid(bool paintActive, bool hideFocus) {
    // layoutPass may move the scroll bars. Should that lead back here, the second call returns at
    // once instead of laying out within a layout.
    if (m_painting || m_terminating) return;
    // A call with painting off does nothing but note that a pass is owed; the next call with
    // painting on clears the note. The parameter is separate from the member m_paintActive, which
    // is tested further down.
    m_metricsPending = !paintActive;
    if (!paintActive) return;
    m_hotHeaderDraw = -1;  // this pass draws every header normal
    m_painting = true;
    ++m_paintCount;
    // Kept in a member because the drawing may happen later, in a paint event. When several passes
    // come before it, the last one decides whether the focus rectangle shows.
    m_hideFocusPass = hideFocus;
    layoutPass();
    m_painting = false;
    if (m_paintActive) {
        m_drawPending = true;
        // One paint event draws any number of passes: asking again until it comes costs each row
        // added with painting on a walk through the window's dirty regions.
        if (!m_updateAsked) {
            // paintEvent clears this flag. It concerns the request to Qt alone, while
            // m_drawPending says whether the picture is out of date.
            m_updateAsked = true;
            viewport()->update();
        }
    } else {
        // Painting is off: no later drawing would show this pass, so it is drawn now.
        drawGrid();
    }
    // Asks for rows when there are none yet or when the page reaches the last one. This comes
    // after m_painting has been cleared, so a handler that adds rows can start a pass of its own.
    if (m_model.LastRow == -1) emit RequestRowData(-1);
    else if (m_rowLastVisible >= m_model.LastRow) emit RequestRowData(m_rowLastVisible);
}

// Brings the picture up to date without waiting for the paint event. That event still arrives, but
// finds nothing pending and copies the finished picture.
void EditGrid::FlushPaint() {
    if (m_drawPending) drawGrid();
}

int EditGrid::rowNumberTextWidth(int n) {
    // Every pass measures the strip; shaping the number each time costs more than the rest of a
    // pass. Where all ten digits are of one width the number's width follows its length alone.
    const int dpi = screenDpiX();
    // The stored widths hold for one font at one dpi. A change of either empties them and tests
    // the digits anew.
    if (m_digitDpi != dpi || !(m_digitFont == m_font)) {
        m_digitFont = m_font;
        m_digitDpi = dpi;
        m_digitRunWidths.clear();
        const QFontMetricsF fm(m_font, viewport());
        const qreal zero = fm.horizontalAdvance(QLatin1Char('0'));
        m_digitsEven = true;
        // Compares fractional widths and stops at the first digit that differs from the zero. In
        // such a font "11" and "88" have different widths, and the length alone says too little.
        for (char d = '1'; d <= '9' && m_digitsEven; ++d) m_digitsEven = fm.horizontalAdvance(QLatin1Char(d)) == zero;
    }
    // A minus sign isn't covered by the count of digits, so a negative number is measured directly
    // as well.
    if (!m_digitsEven || n < 0) return measureTextWidth(m_font, QString::number(n));
    // For 1234 the rest runs 123, 12, 1, 0, which gives 4 digits; 0 itself has 1.
    size_t digits = 1;
    for (int rest = n / 10; rest > 0; rest /= 10) ++digits;
    // The number of digits is the index, and -1 marks a length not measured so far. The resize
    // must come before the reference below is taken, since it may move the elements.
    if (m_digitRunWidths.size() <= digits) m_digitRunWidths.resize(digits + 1, -1);
    int& width = m_digitRunWidths[digits];
    if (width < 0) width = measureTextWidth(m_font, QString::number(n));
    return width;
}

// Works out which rows and columns the page shows, without drawing, and returns the first scrolled
// column. PaintGrid calls it so that the positions are right at once; drawGrid repeats it because
// the data may have changed before the drawing.
int EditGrid::layoutPass() {
    GridModel& m = m_model;
    int firstScrolled = SBValue(0);
    // A scroll position inside the frozen columns moves to the first column behind them: with
    // FreezeAtCol 2, a position of 0 becomes 3. A position equal to FreezeAtCol is left, since it
    // shows the same columns.
    if (firstScrolled < m_p.FreezeAtCol) {
        firstScrolled = m_p.FreezeAtCol + 1;
        setSBValue(0, firstScrolled);
    }
    // Without rows there is no page to work out. The columns are still placed, because the headers
    // are drawn for an empty grid too.
    if (m.LastRow == -1) {
        layoutColumns();
        return firstScrolled;
    }
    const int height = viewport()->height();
    const int rowsPerPage = RowsPerPage();

    // 6. First row
    m_rowFirstVisible = std::min(SBValue(1), m.LastRow);
    // An estimate that takes the rows to be of default height; the next step corrects it for
    // taller ones.
    int lastFit = std::min(m_rowFirstVisible + rowsPerPage, m.LastRow);

    // 7. Keeping the current row in view after a move down through tall rows
    if ((m_p.AllowWordWrap || m_p.AllowRowResizing) && m.Row > 0 && m_lastKeyCode == 40) {
        const int available = height - m_metrics.HeaderHeight;
        // `units` is a row position counted in default heights: a visible row of 40 pixels with a
        // default of 20 moves it on by 2. `pixels` adds up the true heights, with room kept for
        // the totals line.
        int units = m_rowFirstVisible;
        int pixels = m_p.TotalsLineShow ? m_defaultRowHeight : 0;
        for (int q = m_rowFirstVisible; q <= lastFit; ++q) {
            const GridRow& r = m.rowAt(q);
            if (r.Visible) {
                units += int(std::nearbyint(double(r.Height) / std::max(m_defaultRowHeight, 1)));
                pixels += r.Height;
            }
            if (q == m.Row) break;
        }
        // Both counts must agree that the current row lies below the page; rounding in `units`
        // alone would otherwise scroll when there is still room.
        if (units > lastFit && pixels > available) {
            // With first row 10, lastFit 18, and rows 10 to 15 of double height, units reaches 22
            // and the first row becomes 10 + 22 - 18 = 14. The minimum keeps it from passing the
            // current row.
            m_rowFirstVisible = std::min(m_rowFirstVisible + units - lastFit, m.Row);
            setSBValue(1, m_rowFirstVisible);
            lastFit = m_rowFirstVisible + rowsPerPage;
        }
        lastFit = std::min(lastFit, m.LastRow);
    }

    // The last row the page reaches, and the last one it shows
    int y = m_metrics.HeaderHeight;
    int i = m_rowFirstVisible;
    int lastShown = m_rowFirstVisible;
    for (; i <= m.LastRow; ++i) {
        const GridRow& row = m.rowAt(i);
        // Hidden rows take no height, but a group header is shown even when its Visible is off.
        // paintRows has the same test, and the two must agree or the page would not match the
        // picture.
        if (!row.Visible && !row.GroupHeader) continue;
        lastShown = i;
        y += row.Height;
        // The row that crosses the bottom edge counts as shown. With the header at 20, a height of
        // 100 and rows of 30, y runs 50, 80, 110, so the third row is the last.
        if (y > height) break;
    }
    // When the loop runs through the rows without a break, i ends one past LastRow.
    m_rowLastVisible = std::min(i, m.LastRow);

    // 8. Row-number strip width: wide enough for the largest number on screen (hidden rows
    // between take no place but keep their numbers), or in the grid
    if (m_p.ShowRowNumbers) {
        // Numbers on screen start at 1, hence the + 1. With ShowRowNumbersVary the strip can
        // change its width while scrolling; otherwise it fits the grid's last number from the
        // start.
        const int n = m_p.ShowRowNumbersVary ? lastShown + 1 : m.LastRow + 1;
        m_rowNumberWidth = std::max(rowNumberTextWidth(n) + 5, 19);
    } else {
        m_rowNumberWidth = 0;
    }
    // Comes after the scroll position has been put right above, because layoutColumns reads it
    // from the scroll bar.
    layoutColumns();
    return firstScrolled;
}

// Draws the whole picture into the backing pixmap. The flag keeps PaintGrid and a second drawing
// out while the painter is open on that pixmap.
void EditGrid::drawGrid() {
    if (m_painting || m_terminating) return;
    m_painting = true;
    m_drawPending = false;
    ++m_drawCount;
    // A viewport without area would give a null pixmap, on which no painter can work, so both
    // sides are at least 1.
    const QSize size = viewport()->size().expandedTo(QSize(1, 1));
    const qreal dpr = viewport()->devicePixelRatioF();
    const QSize device = (QSizeF(size) * dpr).toSize();
    // The pixmap holds device pixels while the painting uses logical ones; the ratio set on it
    // connects the two. Its old content may be lost, as the drawing covers it from edge to edge.
    if (m_backing.size() != device) {
        m_backing = QPixmap(device);
        m_backing.setDevicePixelRatio(dpr);
    }
    QPainter p(&m_backing);

    // 3. Preparation
    const int firstScrolled = layoutPass();
    const OleColor gridColor = TranslateColor(m_c.GridColor);
    // The row-number strip takes its colour from the theme style, so that it goes with the header
    // above it; the lines between the numbers are a darker shade of the same.
    OleColor strip;
    if (m_p.ThemeStyle == 3 || m_p.ThemeStyle == 5)
        strip = BlendColors(TranslateColor(m_c.ThemeCustomColorFrom), TranslateColor(m_c.ThemeCustomColorTo), 128);
    else if (m_p.ThemeStyle == 6)
        strip = ShiftColor(TranslateColor(m_c.ThemeCustomColorTo), 50);
    else
        strip = TranslateColor(SystemColor(SysColor::ButtonFace));
    const OleColor separator = ShiftColor(strip, -40);

    // 4. Clear
    p.fillRect(QRect(QPoint(0, 0), size), qc(m_c.BackColorBkg));

    if (m_model.LastRow == -1) {
        DrawCaptionBar(p);
        DrawHeaders(p, false);
    } else {
        paintRows(p, firstScrolled, gridColor, strip, separator);
    }
    // The hot header is painted over the normal one after everything else. DrawHeaders has reset
    // m_hotHeaderCol by now, so it has to be set here and not earlier.
    if (m_hotHeaderDraw >= 0 && m_hotHeaderDraw < m_model.columnCount()) {
        DrawHeaderCell(p, m_hotHeaderDraw, 2, false, false);
        m_hotHeaderCol = m_hotHeaderDraw;
    }
    m_hotHeaderDraw = -1;
    // The painter is closed before the flag is cleared, so nothing can start another drawing on
    // the pixmap while it is still open.
    p.end();
    m_painting = false;
}

// Paints from back to front: headers, rows, totals line, vertical lines, focus rectangle. It
// relies on the first row and the strip width that layoutPass has just set, and `firstScrolled`
// must come from that same call.
void EditGrid::paintRows(QPainter& p, int firstScrolled, OleColor gridColor, OleColor stripColor,
                         OleColor separatorColor) {
    GridModel& m = m_model;
    const int width = viewport()->width();
    const int height = viewport()->height();
    const int lineWidth = m_p.GridLineWidth;
    int y = m_metrics.HeaderHeight;

    // 9. Caption and headers
    DrawCaptionBar(p);
    const int right = DrawHeaders(p, false);

    // 10. Parity seed
    bool parity = false;
    // The seed follows the index of the first visible row and is flipped before use. Index 4 seeds
    // false, becomes true and gets the normal colour; index 5 gets the even-row colour. After that
    // painted rows alternate, so hidden ones between don't put two equal colours side by side.
    for (int q = m_rowFirstVisible; q <= m.LastRow; ++q) {
        if (m.rowAt(q).Visible) {
            parity = q % 2 == 1;
            break;
        }
    }

    // 11. Rows
    const OleColor back = TranslateColor(m_c.BackColor);
    const OleColor even = TranslateColor(m_p.BackColorEvenRows);
    const OleColor foreSel = TranslateColor(m_c.ForeColorSel);
    const OleColor foreHdr = TranslateColor(m_p.ForeColorHdr);
    int i = m_rowFirstVisible;
    int lastBottom = y;
    bool lastWasButton = false;
    for (; i <= m.LastRow; ++i) {
        GridRow& row = m.rowAt(i);
        if (!row.Visible && !row.GroupHeader) continue;
        const int h = row.Height;
        parity = !parity;

        if (m_p.ShowRowNumbers) {
            p.fillRect(edges(0, y, m_rowNumberWidth, y + h), toQColor(stripColor));
            p.setPen(toQColor(foreHdr));
            PaintText(&p, m_font, QString::number(i + 1), edges(0, y, m_rowNumberWidth - 3, y + h),
                      GridText::SingleLine | GridText::VCenter | GridText::Center);
        }

        // Row background
        const bool selected = (row.Flags & GridBits::Selected) && (m_p.MultiSelect > 0 || m_p.FocusRowHighlight);
        const OleColor plain = (m_p.BackColorEvenRowsEnabled && !parity) ? even : back;
        if (!selected) {
            // The background lies one pixel lower than the row, because the grid line takes the
            // row's first pixel at y.
            p.fillRect(edges(m_rowNumberWidth, y + 1, right, y + h + 1), toQColor(plain));
        } else {
            int barLeft = m_rowNumberWidth - 1;
            // While the first column is in view, the part with its check box and image keeps the
            // plain colour, and the selection bar starts at the text.
            if (firstScrolled == 0 && m.columnCount() > 0) {
                const int w0 = m.ColumnTable[0].WidthPx;
                const int w = w0 >= m_metrics.FirstColTextLeft ? m_metrics.FirstColTextLeft : w0;
                p.fillRect(edges(m_rowNumberWidth, y + 1, m_rowNumberWidth + w, y + h + 1), toQColor(plain));
                barLeft = m_rowNumberWidth + w - 1;
            }
            OleColor sel = TranslateColor(m_c.BackColorSel);
            if (m_p.AlphaBlendSelection && m.columnCount() > 0 && !row.Cells.empty()) {
                // With blending on, a row whose first cell has its own background is tinted from
                // that colour and not from the selection colour. The comparison uses the raw
                // settings; translation comes after it.
                const OleColor cellBack = m.formatOf(row.Cells[0]).BackColor;
                sel = cellBack == m_c.BackColor ? BlendColors(sel, back, 150) : BlendColors(TranslateColor(cellBack), back, 150);
            }
            const QRect bar = edges(barLeft, y + 1, right, y + h + 1);
            // Style 0 is a plain bar, 1 fades from top to bottom and 2 from left to right. Other
            // values paint no bar, and the cleared background stays.
            if (m_p.FocusRowHighlightStyle == 0) {
                p.fillRect(bar, toQColor(sel));
            } else if (m_p.FocusRowHighlightStyle == 1 || m_p.FocusRowHighlightStyle == 2) {
                QLinearGradient g(bar.topLeft(), m_p.FocusRowHighlightStyle == 1 ? bar.bottomLeft() : bar.topRight());
                g.setColorAt(0, toQColor(sel));
                g.setColorAt(1, toQColor(back));
                p.fillRect(bar, g);
            }
        }

        // Cells
        int x = m_rowNumberWidth;
        for (int c = 0; c < m.columnCount(); ++c) {
            const int k = m.ColumnOrder[size_t(c)];
            const GridColumn& col = m.ColumnTable[size_t(k)];
            // The same choice of columns as in layoutColumns, turned round. The cells stand under
            // their headers because both add up the same widths.
            if ((m_p.FreezeAtCol < c && c < firstScrolled) || !col.Visible) continue;
            // A row may hold fewer cells than the grid has columns, so the index is tested before
            // it is used.
            if (size_t(k) >= row.Cells.size()) continue;
            const GridCell& cell = row.Cells[size_t(k)];
            const CellFormat& f = m.formatOf(cell);
            const int W = col.WidthPx;
            const QRect R = edges(x, y, x + W, y + h);
            // Keeps long texts and pictures inside the cell. The clip must be lifted again on both
            // ways out of the loop body, or it would cut the lines drawn later.
            p.setClipRect(R);
            OleColor fore = foreSel;
            if (selected) {
                if (m_p.FocusRowHighlightKeepTextForecolor) fore = TranslateColor(f.ForeColor);
            } else {
                // In a selected row the cell's own background is left out, since it would hide the
                // bar. The fill is moved down by a pixel like the row background.
                if (f.BackColor != m_c.BackColor) p.fillRect(R.adjusted(0, 1, 0, 1), qc(f.BackColor));
                fore = TranslateColor(f.ForeColor);
            }
            QRect textRect = edges(x + 3, y, x + W - 3, y + h);
            // After the loop this tells whether the last cell painted was a button, which reaches
            // one pixel below its row; the vertical lines are lengthened to match.
            lastWasButton = false;
            if (c == 0) {
                if (!row.GroupHeader && m_p.RowCheckBoxes) {
                    QStyleOptionButton opt;
                    opt.initFrom(viewport());
                    const int s = m_metrics.CheckBoxSize;
                    opt.rect = QRect(m_rowNumberWidth + 3, y + (h - s) / 2, s, s);
                    opt.state = QStyle::State_Enabled | ((row.Flags & GridBits::Checked) ? QStyle::State_On : QStyle::State_Off);
                    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &p, viewport());
                }
                if (m_metrics.HasImageList && row.Image != 0) {
                    const int offset = m_p.CenterRowImage ? (h - m_metrics.ImageHeight) / 2 : m_p.MinVerticalOffset;
                    drawListImage(p, row.Image, m_metrics.RowImageLeft + m_rowNumberWidth, y + offset, selected);
                }
                // Text in the first column starts at the same place whether or not the row has a
                // check box or an image, so it lines up down the page.
                textRect = edges(m_metrics.FirstColTextLeft + m_rowNumberWidth + 3, y, x + W - 3, y + h);
            }
            if (col.DataType == GridType::CheckBox) {
                if (!row.GroupHeader) {
                    QStyleOptionButton opt;
                    opt.initFrom(viewport());
                    const QRect box = CellElementRect(i, c, y, 1);
                    opt.rect = box;
                    opt.state = QStyle::State_Enabled | ((cell.Flags & GridBits::Checked) ? QStyle::State_On : QStyle::State_Off);
                    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, &p, viewport());
                }
                // Check box cells show no text and leave the loop body here, so they need their
                // own copy of the clip reset and the step to the next column.
                p.setClipping(false);
                x += W;
                if (x > width) break;
                continue;
            }
            if (!row.GroupHeader) {
                if (col.DataType == GridType::Button) {
                    // Held down under the mouse on the current cell, the button shows pressed.
                    const bool held = m_leftButtonDown && m_mouseDownRow == i && m.CurCol == c;
                    // DrawCellButton enlarges the rectangle it is given, so it gets a copy and R
                    // keeps the size of the cell.
                    QRect button = R;
                    p.setClipRect(R.adjusted(0, 0, 1, 1));
                    DrawCellButton(p, button, held ? 3 : 1);
                    textRect = R.adjusted(0, 0, 1, 1);
                    fore = TranslateColor(SystemColor(SysColor::ButtonText));
                    lastWasButton = true;
                } else if (col.DataType == GridType::Progress) {
                    // In a progress column Flags holds the percentage instead of flag bits, which
                    // is why the font styles further down are not read from it.
                    const int v = cell.Flags;
                    if (v >= 1) {
                        // For W = 102 and a value of 50, b is 50 and the bar runs from x + 2 to x
                        // + 50; at 100 it ends 2 pixels before the cell's edge. Larger values are
                        // cut off by the clip.
                        const int b = int(std::lround((W - 2) / 100.0 * v));
                        p.fillRect(edges(x + 2, y + 2, x + b, y + h - 2), qc(m_p.CellProgressBarColor));
                    }
                    textRect = edges(x + 3, y, x + W - 3, y + h);
                }
            }
            // A cell in the grid's own plain font draws with it as it is: a copy set to the same
            // looks would cost a font of its own per cell.
            const bool progressValue = col.DataType == GridType::Progress && !row.GroupHeader;
            const int styleBits = progressValue ? 0 : cell.Flags & (GridBits::Bold | GridBits::Italic | GridBits::Underline);
            // A grid font that is itself bold, italic or underlined doesn't count as plain: the
            // cell's bits replace those styles, so they may have to be switched off.
            const bool plainFont = f.FontName.isEmpty() && styleBits == 0 && !m_font.bold() && !m_font.italic()
                && !m_font.underline();
            QFont font = m_font;
            if (!plainFont) {
                if (!f.FontName.isEmpty()) font.setFamily(f.FontName);
                font.setBold(styleBits & GridBits::Bold);
                font.setItalic(styleBits & GridBits::Italic);
                font.setUnderline(styleBits & GridBits::Underline);
            }

            const QString text = displayText(col, row.cellText(k));
            int flags = cell.Alignment | GridText::SingleLine;
            bool hasBreak = text.contains(QLatin1Char('\r'));
            int image = f.Image;
            const bool anyImage = m_metrics.HasImageList && (f.Image != 0 || (c == 0 && row.Image != 0));
            // The room for the text in pixels: 15 go to margins, and an image's width too, whether
            // it belongs to the cell or, in the first column, to the row.
            const int available = W - 15 - (anyImage ? m_metrics.ImageWidth : 0);
            if (m_p.AllowWordWrap && (cell.Flags & GridBits::WordWrap)) {
                // WrapText marks its breaks with '\r', so finding one means the text needs more
                // than one line at this width.
                if (m_p.MinRowHeight > 0 && !hasBreak) hasBreak = WrapText(text, available, -1, &font).contains(QLatin1Char('\r'));
                const QRect one = PaintText(nullptr, font, text, QRect(0, 0, available, h), GridText::CalcRect | GridText::SingleLine);
                // Text wraps if it is too wide and the row is taller than the default, or if it
                // has a break. With 100 pixels available, a text of 95 counts as too wide, because
                // 6 are added to it.
                if ((available < one.width() + 6 && m_defaultRowHeight < h) || hasBreak) {
                    // This replaces the flags, so the cell's own alignment no longer applies to
                    // wrapped text.
                    flags = GridText::WordBreak;
                    // A text of more than one line shows the expand picture instead of its own.
                    const QRect wrapped = PaintText(nullptr, font, text, QRect(0, 0, available, h), GridText::CalcRect | GridText::WordBreak);
                    image = wrapped.height() > m_metrics.TextHeight ? m_expandRowImage : 0;
                    textRect.setTop(textRect.top() + m_p.MinVerticalOffset);
                }
            }
            // A picture in the cell goes before the small list image. The shared pointer keeps it
            // alive until it has been drawn.
            const std::shared_ptr<const QPixmap> picture = row.picture(k);
            if (picture && !picture->isNull()) {
                QRect P = CellElementRect(i, c, y, 0);
                const double ratio = double(picture->height()) / std::max(picture->width(), 1);
                double pw = P.width(), ph = P.height();
                // Fits the picture into P with its proportions kept. A 200 by 100 picture has
                // ratio 0.5: in a box of 100 by 80 it becomes 100 by 50, in a box of 100 by 40 it
                // becomes 80 by 40.
                if (pw > 0 && ph / pw > ratio) ph = ratio * pw;
                else pw = ph / ratio;
                const int align = col.ImageAlignment;
                if ((align == 2 || align == 6 || align == 10) && picture->width() < W)
                    P.moveLeft(P.left() + W - picture->width() - 5);
                else if (align == 5 && picture->width() < W)
                    P.moveLeft(P.left() + int(std::lround(std::abs(W - pw))) / 2 - 2);
                p.drawPixmap(QRect(P.left(), P.top(), int(pw), int(ph)), *picture);
            } else if (image != 0 && m_metrics.HasImageList) {
                const QRect P = CellElementRect(i, c, y, 2);
                const int iw = m_metrics.ImageWidth, ih = m_metrics.ImageHeight, mvo = m_p.MinVerticalOffset;
                int o = 0;
                // Values 0 to 2 put the image at the top, 4 to 6 in the middle and 8 to 10 at the
                // bottom. Beside a left or right image the text area gives up the image's width; a
                // centred one at 5 leaves it alone.
                switch (col.ImageAlignment) {
                case 0: case 1: o = mvo; textRect.setLeft(textRect.left() + iw); break;
                case 2: o = mvo; textRect.setRight(textRect.right() - iw); break;
                case 4: o = (h - ih) / 2; textRect.setLeft(textRect.left() + iw); break;
                case 5: o = (h - ih - mvo) / 2; break;
                case 6: o = (h - ih) / 2; textRect.setRight(textRect.right() - iw); break;
                case 8: case 9: o = h - ih - mvo; textRect.setLeft(textRect.left() + iw); break;
                case 10: o = h - ih - mvo; textRect.setRight(textRect.right() - iw); break;
                default: break;
                }
                // A negative left edge from CellElementRect means no image is drawn, though the
                // text has already made room for it.
                if (P.left() >= 0) drawListImage(p, image, P.left(), y + o, selected);
            }
            p.setPen(toQColor(fore));
            // The text comes last in the cell, so it lies over a button face, a progress bar or a
            // picture.
            PaintText(&p, font, text, textRect, flags);
            p.setClipping(false);
            x += W;
            // The cell that crosses the right edge of the viewport is still painted; those after
            // it would not be seen.
            if (x > width) break;
        }
        p.setClipping(false);

        // GridLines 1 draws both directions, 2 the upright lines and 3 the level ones. A line goes
        // over the row's first pixel, after the cells, so they can't cover it.
        if (m_p.GridLines == 1 || m_p.GridLines == 3) DrawLine(p, m_rowNumberWidth, y, right, y, gridColor, lineWidth);
        if (m_p.ShowRowNumbers) DrawLine(p, 0, y, m_rowNumberWidth, y, separatorColor, lineWidth);
        y += h;
        lastBottom = y + (lastWasButton ? 1 : 0);
        if (y > height) break;
    }

    // 12. After the rows
    if (!m_p.TotalsLineShow) {
        DrawLine(p, 0, y, right, y, gridColor, lineWidth);
        // the last number cell has its line under it too
        if (m_p.ShowRowNumbers) DrawLine(p, 0, y, m_rowNumberWidth, y, separatorColor, lineWidth);
    } else if (i > m.LastRow) {
        // Reached when the loop has run out of rows rather than broken off at the bottom edge, so
        // the totals appear once the end of the grid is on the page.
        QRect band = edges(0, y + 1, right, y + m_defaultRowHeight + 1);
        DrawHeaderBack(p, band, 1, 2);
        DrawLine(p, 0, y, right, y, foreHdr, lineWidth);
        int x = m_rowNumberWidth;
        for (int c = 0; c < m.columnCount(); ++c) {
            const int k = m.ColumnOrder[size_t(c)];
            const GridColumn& col = m.ColumnTable[size_t(k)];
            if ((m_p.FreezeAtCol < c && c < firstScrolled) || !col.Visible) continue;
            const QString text = TotalsLineText(k);
            if (!text.isEmpty()) {
                p.setPen(toQColor(foreHdr));
                PaintText(&p, m_font, text, edges(x + 3, y + 3, x + col.WidthPx - 3, y + m_defaultRowHeight), col.Alignment);
            }
            x += col.WidthPx;
        }
        // Carries the vertical lines down through the totals line.
        lastBottom = y + m_defaultRowHeight + 1;
    }

    // 13. Vertical lines
    if (m_p.GridLines == 1 || m_p.GridLines == 2) {
        int x = m_rowNumberWidth;
        bool doubled = false;
        for (int c = 0; c < m.columnCount(); ++c) {
            const GridColumn& col = m.ColumnTable[size_t(m.ColumnOrder[size_t(c)])];
            if (!((c <= m_p.FreezeAtCol || c >= firstScrolled) && col.Visible)) continue;
            int w = lineWidth;
            // The line in front of the first column behind the frozen ones is twice as thick, to
            // show where scrolling starts. `doubled` limits this to one line, and without frozen
            // columns there is none.
            if (!doubled && m_p.FreezeAtCol >= 0 && c > m_p.FreezeAtCol) {
                w = lineWidth * 2;
                doubled = true;
            }
            DrawLine(p, x, m_metrics.HeaderHeight, x, lastBottom, gridColor, w);
            x += col.WidthPx;
        }
        // The loop draws the left line of each column on show; this one closes the last of them at
        // the right.
        DrawLine(p, x, m_metrics.HeaderHeight, x, lastBottom, gridColor, lineWidth);
    }

    // 14. Focus rectangle
    if (m.Row != -1 && m_p.FocusRectMode != 0 && !m_hideFocusPass) {
        const int t = RowTop(m.Row, m_rowFirstVisible);
        // RowTop gives -1 when there is no position to draw at, and the row index is checked
        // against LastRow before rowAt is called with it.
        if (t != -1 && m.Row <= m.LastRow) {
            const int h = m.rowAt(m.Row).Height;
            QRect fr;
            int l = 1, r = right;
            if (m_p.FocusRectMode == 2 && m.CurCol >= 0 && m.CurCol < m.columnCount()) {
                QRect ext;
                ColumnExtent(m.CurCol, ext);
                l = ext.left();
                r = ext.right() + 1;
            } else if (m_p.FocusRectMode == 2) {
                // In cell mode without a valid current column the right edge is set to the strip's
                // end, which makes the test below fail, so no rectangle is drawn.
                r = m_rowNumberWidth;
            }
            if (r > m_rowNumberWidth) {
                fr = edges(l, t + 1, r, t + h);
                const OleColor colour = m_p.FocusRowHighlight ? TranslateColor(m_c.FocusRectColor) : OffsetColor(m_c.BackColorSel, -50);
                if (m_p.FocusRectStyle == 0) {
                    QPen pen(toQColor(TranslateColor(m_c.ForeColor)), 1, Qt::DotLine);
                    p.setPen(pen);
                    p.setBrush(Qt::NoBrush);
                    p.drawRect(fr.adjusted(0, 0, -1, -1));
                } else if (m_p.FocusRectStyle == 1) {
                    p.setPen(QPen(toQColor(colour), 3));
                    p.setBrush(Qt::NoBrush);
                    // A 3-pixel pen reaches one pixel to either side of its path. For a rectangle
                    // of pixels 0 to 99 the path runs at 1 and 98, and the frame covers 0 to 2 and
                    // 97 to 99, staying inside.
                    p.drawRect(fr.adjusted(1, 1, -2, -2));
                } else {
                    DrawRect(p, fr, colour, false);
                }
            }
        }
    }
}

void EditGrid::paintEvent(QPaintEvent* e) {
    // Cleared before the drawing, so that a pass that comes later can ask for a new event.
    m_updateAsked = false;
    // With painting switched off in the meantime the pending drawing waits, and the old picture is
    // shown again.
    if (m_drawPending && m_paintActive) drawGrid();
    QPainter p(viewport());
    if (m_backing.isNull()) {
        p.fillRect(e->rect(), qc(m_c.BackColorBkg));
        return;
    }
    p.drawPixmap(0, 0, m_backing);
    // After the viewport has grown, the picture may be smaller than it until the next drawing. Its
    // size is turned back into logical pixels, and the uncovered parts at the right and bottom get
    // the background colour.
    const QSize shown = (QSizeF(m_backing.size()) / m_backing.devicePixelRatio()).toSize();
    if (shown.width() < viewport()->width())
        p.fillRect(QRect(shown.width(), 0, viewport()->width() - shown.width(), viewport()->height()), qc(m_c.BackColorBkg));
    if (shown.height() < viewport()->height())
        p.fillRect(QRect(0, shown.height(), viewport()->width(), viewport()->height() - shown.height()), qc(m_c.BackColorBkg));
}

// The number under a column: its total, or the average where the column asks for one. The divisor
// counts hidden rows too, and a total of 90 over 4 rows gives 22.5. An index out of range makes
// at() throw.
double EditGrid::TotalsLineValue(int k) const {
    const double total = m_model.columnTotal(k);
    if (!m_model.TotalsLineCols.at(size_t(k)).Avg) return total;
    // The average is over the rows there are; a grid without rows averages to 0.
    const int rows = m_model.LastRow + 1;
    return rows > 0 ? total / rows : 0;
}

QString EditGrid::TotalsLineText(int k) const {
    const GridColumn& col = m_model.ColumnTable.at(size_t(k));
    const TotalsLineCol& setting = m_model.TotalsLineCols.at(size_t(k));
    // Columns that don't hold numbers show just their caption. A number column shows the formatted
    // value, with the caption and a space before it if there is one.
    if (col.DataType != GridType::Number) return setting.Caption;
    QString text = formatNumber(TotalsLineValue(k), col.Format);
    if (!setting.Caption.isEmpty()) text = setting.Caption + QLatin1Char(' ') + text;
    return text;
}

// Draws a pending pass first, so the image has the latest state even if no paint event has come
// yet. Its size is in device pixels, and it is a null image if nothing has been drawn so far.
QImage EditGrid::grabGrid() {
    FlushPaint();
    return m_backing.toImage();
}

} // namespace vantrel
