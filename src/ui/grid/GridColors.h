#pragma once
// Colour values of the grid: 0x00BBGGRR or a system-colour reference (0x80000000 + n), the
// colour arithmetic of its painting and the theme colour presets.

#include "ui/grid/GridModel.h"

#include <QColor>

namespace vantrel {

constexpr OleColor SystemColor(int n) { return 0x80000000u + quint32(n); }
constexpr OleColor Rgb(int r, int g, int b) { return quint32(r) | (quint32(g) << 8) | (quint32(b) << 16); }
constexpr OleColor kTranslateFailed = 0xFFFFFFFFu;

namespace SysColor {
constexpr int Window = 5;
constexpr int WindowText = 8;
constexpr int AppWorkspace = 12;
constexpr int Highlight = 13;
constexpr int HighlightText = 14;
constexpr int ButtonFace = 15;
constexpr int ButtonText = 18;
constexpr int Light3D = 22;
constexpr int InfoText = 23;
constexpr int InfoBackground = 24;
} // namespace SysColor

// A system-colour reference becomes the RGB of the application's palette; RGB comes back as it
// is; kTranslateFailed for a reference to no known system colour.
OleColor TranslateColor(OleColor colour);
QColor toQColor(OleColor rgb);          // of an already translated value
OleColor fromQColor(const QColor& c);

// Each channel (255 - weight) * b / 255 + weight * a / 255, rounded.
OleColor BlendColors(OleColor a, OleColor b, int weight);
// Translates, adds `amount` to each channel and clamps to 0..255.
OleColor OffsetColor(OleColor colour, int amount);
// Adds `amount` to each channel of an RGB value; clamps in the direction of the amount only.
OleColor ShiftColor(OleColor colour, int amount);

// The colours a theme preset writes.
struct ThemeColors {
    OleColor ThemeCustomColorFrom = 0;
    OleColor ThemeCustomColorTo = 0;
    OleColor BackColorBkg = 0;
    OleColor BackColor = 0;
    OleColor ForeColor = 0;
    OleColor BackColorSel = 0;
    OleColor ForeColorSel = 0;
    OleColor FocusRectColor = 0;
    OleColor GridColor = 0;
};

// Presets 0 to 4; any other number leaves `colors` alone.
void SetDefaultThemeColor(int preset, ThemeColors& colors, int focusRowHighlightStyle);

} // namespace vantrel
