/*
 * Turns a picked theme into one UPDATE of Path, and paints the images a colour is picked from. The
 * colour field is built row by row: generateColourField hands each row to DrawFade, which blends
 * two colours and, on request, snaps each pixel through WebSafe. The functions share no state.
 */
#include "company/frmColorPickerTheme.h"

#include <cmath>
#include <cstdlib>

namespace vantrel {

void saveSidebarTheme(Database& db, const ThemeChoice& choice) {
    // Only the ON11 flag is cleared here, so the stored colours and the bold mark stay in the row.
    if (choice.byDefault) {
        db.exec(QStringLiteral("UPDATE Path SET ON11 = ?"), {0});
        return;
    }
    // Both statements bind the same five values in the same order, so one list serves either; with
    // no target nothing is written.
    QString sql;
    if (choice.target == ThemeTarget::Background)
        sql = QStringLiteral("UPDATE Path SET OM10 = ?, OM11 = ?, OM12 = ?, ON10 = ?, ON11 = ?");
    else if (choice.target == ThemeTarget::Font)
        sql = QStringLiteral("UPDATE Path SET OM13 = ?, OM14 = ?, OM15 = ?, ON10 = ?, ON11 = ?");
    else return;
    db.exec(sql, {QString::number(choice.red), QString::number(choice.green), QString::number(choice.blue),
                  choice.bold ? 1 : 0, 1});
}

namespace picker {

int WebSafe(int v) {
    if (v <= 26) return 0;
    if (v <= 76) return 51;
    if (v <= 127) return 102;
    if (v <= 178) return 153;
    if (v <= 229) return 204;
    return 255;
}

QString HexByte(int v) {
    QString s = QString::number(v, 16).toUpper();
    if (s.size() == 1) s.prepend(QLatin1Char('0'));
    return s;
}

void GetRGB(qint32 cl, int& red, int& green, int& blue) {
    // Red is the lowest byte: 65535 gives red 255, green 255, blue 0.
    red = cl % 256;
    green = (cl / 256) % 256;
    blue = (cl / 65536) % 256;
}

int channelPercent(int v) { return int(std::nearbyint(v / 2.55)); }

void DrawFade(QImage& field, int y, int r1, int g1, int b1, int r2, int g2, int b2, bool webSafe) {
    // 256 pixels have 255 steps between them, so x = 255 lands on the second colour.
    const double sr = (r2 - r1) / 255.0, sg = (g2 - g1) / 255.0, sb = (b2 - b1) / 255.0;
    double r = r1, g = g1, b = b1;
    for (int x = 0; x <= 255; ++x) {
        int cr = std::abs(int(std::nearbyint(r))), cg = std::abs(int(std::nearbyint(g))),
            cb = std::abs(int(std::nearbyint(b)));
        // Only the drawn values snap; r, g and b carry the unsnapped blend on to the next pixel.
        if (webSafe) {
            cr = WebSafe(cr);
            cg = WebSafe(cg);
            cb = WebSafe(cb);
        }
        field.setPixel(x, y, qRgb(std::min(cr, 255), std::min(cg, 255), std::min(cb, 255)));
        r += sr;
        g += sg;
        b += sb;
    }
}

QImage generateColourField(int red, int green, int blue, bool webSafe) {
    QImage field(256, 256, QImage::Format_RGB32);
    for (int y = 0; y <= 255; ++y) DrawFade(field, y, 255 - y, 255 - y, 255 - y, red, green, blue, webSafe);
    return field;
}

QImage hueStrip() {
    QImage strip(19, 256, QImage::Format_RGB32);
    // The hue runs from red at row 0 through magenta, blue, cyan, green and yellow back to red at
    // row 255, one channel moving by about 6 a row.
    for (int row = 0; row < 256; ++row) {
        int r = 0, g = 0, b = 0;
        if (row <= 41) { r = 255; b = 6 * row; }
        else if (row == 42) { r = 255; b = 253; }
        else if (row <= 84) { r = row == 83 ? 11 : 252 - 6 * (row - 43); b = 255; }
        else if (row <= 127) { b = 255; g = 6 * (row - 85); }
        else if (row <= 170) { g = 255; b = row == 128 ? 252 : 252 - 6 * (row - 128); }
        else if (row <= 212) { g = 255; r = 6 * (row - 170); }
        else { r = 255; g = row == 213 ? 252 : 252 - 6 * (row - 213); }
        for (int x = 0; x < 19; ++x) strip.setPixel(x, row, qRgb(r, g, b));
    }
    return strip;
}

} // namespace picker

} // namespace vantrel
