#pragma once
// The clinic's names come in the scripts of India. Fonts the layouts and windows name (DejaVu Sans,
// Liberation, Carlito) hold none of their letters, so every family falls back to an installed font
// of each script: on the screen, on paper and in a PDF, where the text stays text.
//
//   useScriptFallbacks();   // once, after the application object exists

#include <QStringList>

namespace vantrel {

// Sets, once per process, every installed family to fall back to a font of each script of India
// (Devanagari, Tamil, Bengali, Gujarati, Gurmukhi, Kannada, Malayalam, Telugu, Odia). Returns the
// families taken, one per script found installed.
QStringList useScriptFallbacks();

} // namespace vantrel
