#pragma once
// Colour values as the screens store them: 0x00BBGGRR, or 0x800000nn naming a system colour whose
// low byte is the index. The system colours come from one fixed table (the classic defaults), so a
// button looks the same whatever desktop theme the machine runs.

#include <QColor>
#include <QtGlobal>

namespace vantrel {

using OleColour = quint32;

constexpr OleColour SysButtonFace = 0x8000000F;
constexpr OleColour SysButtonText = 0x80000012;

inline bool isSystemColour(OleColour c) { return (c & 0x80000000u) != 0; }

// The classic default value of system colour `index` (0 for an index without one).
quint32 classicSystemColour(int index);

// A colour value made ready to draw: system colours looked up, others as they are (0x00BBGGRR).
quint32 resolveOleColour(OleColour c);

inline QColor oleToQColor(quint32 rgb) {
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}
inline quint32 qColorToOle(const QColor& c) {
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}
inline quint32 oleRgb(int r, int g, int b) { return quint32(r) | (quint32(g) << 8) | (quint32(b) << 16); }

} // namespace vantrel
