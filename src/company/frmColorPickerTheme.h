#pragma once
// The side-bar colour theme kept in the register's Path row, and the colour arithmetic of the
// colour-theme picker. No widgets here.

#include "platform/Database.h"

#include <QColor>
#include <QImage>

namespace vantrel {

enum class ThemeTarget { None, Background, Font };

struct ThemeChoice {
    bool byDefault = false;        // "By Default" ticked: only switch the stored theme off
    ThemeTarget target = ThemeTarget::None;
    int red = 0, green = 0, blue = 0;
    bool bold = false;
};

// Writes the choice into every row of Path (it holds one); values are bound, never pasted.
void saveSidebarTheme(Database& registerDb, const ThemeChoice& choice);


namespace picker {
// Channel arithmetic of the picker.
int WebSafe(int value);
QString HexByte(int value);
void GetRGB(qint32 colour, int& red, int& green, int& blue);
int channelPercent(int value);
// One row of the colour field, from colour 1 at the left to colour 2 at the right.
void DrawFade(QImage& field, int y, int r1, int g1, int b1, int r2, int g2, int b2, bool webSafe);
// The 256 x 256 field for a base colour: each row from a grey at the left to the base colour.
QImage generateColourField(int red, int green, int blue, bool webSafe);
// The hue strip: 19 x 256, one colour a row.
QImage hueStrip();
} // namespace picker

} // namespace vantrel
