/*
 * Turns colour numbers into RGB and calculates with them. A number with the top bit set refers to
 * a system colour and is looked up in the application palette during the call, so apart from the
 * constant preset table nothing is kept between calls. BlendColors and ShiftColor take the channel
 * bytes as they find them and need values already put through TranslateColor, while OffsetColor
 * translates for itself. A preset may write references into ThemeColors, and those need
 * translating before their channels are read.
 */
#include "ui/grid/GridColors.h"

#include "ui/SystemColours.h"

#include <QApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace vantrel {

namespace {

// Red lies in the lowest byte: 0xFCE1CB is red 203, green 225, blue 252. A system-colour reference
// holds no channels, so 0x80000005 has to be translated first.
int red(OleColor c) { return int(c & 0xFF); }
int green(OleColor c) { return int((c >> 8) & 0xFF); }
int blue(OleColor c) { return int((c >> 16) & 0xFF); }

// `out` is written only on success; 25 has no entry and answers false, like any number above 30.
bool systemColor(int n, QColor& out) {
    const QPalette pal = QApplication::palette();
    switch (n) {
    case 0: out = pal.color(QPalette::Button); return true;            // scroll bar
    case 1: out = pal.color(QPalette::Window); return true;            // desktop
    case 2: case 3: out = pal.color(QPalette::Highlight); return true; // caption bars
    case 4: out = pal.color(QPalette::Window); return true;            // menu
    case 5: out = pal.color(QPalette::Base); return true;              // window
    case 6: out = pal.color(QPalette::Shadow); return true;            // window frame
    case 7: out = pal.color(QPalette::WindowText); return true;        // menu text
    case 8: out = pal.color(QPalette::Text); return true;              // window text
    case 9: out = pal.color(QPalette::HighlightedText); return true;   // caption text
    case 10: case 11: out = pal.color(QPalette::Mid); return true;     // borders
    case 12: out = pal.color(QPalette::Dark); return true;             // application workspace
    case 13: out = pal.color(QPalette::Highlight); return true;
    case 14: out = pal.color(QPalette::HighlightedText); return true;
    case 15: out = pal.color(QPalette::Button); return true;           // button face
    case 16: out = pal.color(QPalette::Mid); return true;              // button shadow
    case 17: out = pal.color(QPalette::Disabled, QPalette::Text); return true;
    case 18: out = pal.color(QPalette::ButtonText); return true;
    case 19: out = pal.color(QPalette::Disabled, QPalette::WindowText); return true;
    case 20: out = pal.color(QPalette::Light); return true;
    case 21: out = pal.color(QPalette::Shadow); return true;
    case 22: out = pal.color(QPalette::Midlight); return true;
    case 23: out = pal.color(QPalette::ToolTipText); return true;
    case 24: out = pal.color(QPalette::ToolTipBase); return true;
    case 26: out = pal.color(QPalette::Link); return true;
    case 27: case 28: out = pal.color(QPalette::Highlight); return true;
    case 29: out = pal.color(QPalette::Highlight); return true;
    case 30: out = pal.color(QPalette::Window); return true;
    default: return false;
    }
}

} // namespace

OleColor TranslateColor(OleColor colour) {
    if (!(colour & 0x80000000u)) return colour & 0x00FFFFFFu;
    QColor c;
    // The low 16 bits carry the number and bits 16 to 30 must be clear: 0x80000005 gives the
    // window colour, 0x80010005 fails. kTranslateFailed has its own top bit set, so translating it
    // again fails again.
    if (!systemColor(int(colour & 0xFFFF), c) || (colour & 0x7FFF0000u)) return kTranslateFailed;
    return fromQColor(c);
}

QColor toQColor(OleColor rgb) { return oleToQColor(rgb); }

OleColor fromQColor(const QColor& c) { return qColorToOle(c); }

OleColor BlendColors(OleColor a, OleColor b, int weight) {
    auto mix = [weight](int ca, int cb) {
        // Weight 255 gives a, 0 gives b; at weight 128 the channels 200 and 100 mix to 49.8 +
        // 100.4, rounded to 150. The clamps below matter for weights outside 0 to 255.
        return int(std::lround((255.0 - weight) * cb / 255.0 + double(weight) * ca / 255.0));
    };
    return Rgb(std::clamp(mix(red(a), red(b)), 0, 255), std::clamp(mix(green(a), green(b)), 0, 255),
               std::clamp(mix(blue(a), blue(b)), 0, 255));
}

OleColor OffsetColor(OleColor colour, int amount) {
    const OleColor c = TranslateColor(colour);
    return Rgb(std::clamp(red(c) + amount, 0, 255), std::clamp(green(c) + amount, 0, 255),
               std::clamp(blue(c) + amount, 0, 255));
}

OleColor ShiftColor(OleColor colour, int amount) {
    int r = red(colour) + amount, g = green(colour) + amount, b = blue(colour) + amount;
    // Channels start within 0 to 255, so a positive amount can pass only the upper bound and a
    // negative one only the lower: 250 plus 10 stops at 255.
    if (amount > 0) {
        r = std::min(r, 255); g = std::min(g, 255); b = std::min(b, 255);
    } else if (amount < 0) {
        r = std::max(r, 0); g = std::max(g, 0); b = std::max(b, 0);
    }
    return quint32(r) + 256u * quint32(g) + 65536u * quint32(b);
}

void SetDefaultThemeColor(int preset, ThemeColors& c, int focusRowHighlightStyle) {
    struct Row { OleColor from, to, bkg, sel, foreSel, focus; };
    static const Row rows[5] = {
        {Rgb(203, 225, 252), Rgb(125, 165, 224), SystemColor(SysColor::AppWorkspace), Rgb(49, 106, 197),
         Rgb(255, 255, 255), Rgb(254, 255, 150)},
        {Rgb(244, 244, 251), Rgb(130, 130, 146), SystemColor(SysColor::AppWorkspace), Rgb(178, 180, 191),
         Rgb(0, 0, 0), Rgb(57, 61, 67)},
        {Rgb(247, 249, 225), Rgb(139, 161, 105), SystemColor(SysColor::AppWorkspace), Rgb(147, 160, 112),
         Rgb(255, 255, 255), Rgb(254, 255, 150)},
        {Rgb(248, 248, 242), Rgb(150, 159, 124), Rgb(106, 125, 106), Rgb(119, 138, 119), Rgb(247, 249, 225),
         Rgb(254, 255, 150)},
        {Rgb(255, 239, 165), Rgb(160, 134, 73), Rgb(102, 76, 15), Rgb(142, 116, 55), Rgb(249, 238, 225),
         Rgb(254, 255, 150)},
    };
    if (preset < 0 || preset > 4) return;
    const Row& r = rows[preset];
    c.ThemeCustomColorFrom = r.from;
    c.ThemeCustomColorTo = r.to;
    c.BackColorBkg = r.bkg;
    c.BackColorSel = r.sel;
    c.ForeColorSel = r.foreSel;
    c.FocusRectColor = r.focus;
    c.BackColor = SystemColor(SysColor::Window);
    c.ForeColor = SystemColor(SysColor::WindowText);
    // Derived from the end colour just written, so it must follow that line: preset 0 has (125,
    // 165, 224), which becomes (150, 190, 249).
    c.GridColor = OffsetColor(c.ThemeCustomColorTo, 25);
    // Any highlight style but 0 replaces the preset's selected text colour, so this has to come
    // after the copy from the table.
    if (focusRowHighlightStyle != 0) c.ForeColorSel = SystemColor(SysColor::WindowText);
}

} // namespace vantrel
