/*
 * Collects one installed font family per listed script, without repeats, and registers the list as
 * substitutes for the other installed families, so that Qt can take missing letters from them.
 */
#include "ui/ScriptFonts.h"

#include <QFont>
#include <QFontDatabase>

namespace vantrel {

namespace {

// The family to take for a script: the setup's own (Lohit) where installed, else the first that
// writes it.
QString familyFor(QFontDatabase::WritingSystem script) {
    // An empty list here means that no installed font writes the script, and the caller skips it.
    const QStringList families = QFontDatabase::families(script);
    for (const QString& f : families)
        if (f.startsWith(QLatin1String("Lohit"), Qt::CaseInsensitive)) return f;
    return families.isEmpty() ? QString() : families.front();
}

} // namespace

QStringList useScriptFallbacks() {
    static const QStringList used = [] {
        QStringList fallbacks;
        for (const QFontDatabase::WritingSystem s :
             {QFontDatabase::Devanagari, QFontDatabase::Tamil, QFontDatabase::Bengali, QFontDatabase::Gujarati, QFontDatabase::Gurmukhi,
              QFontDatabase::Kannada, QFontDatabase::Malayalam, QFontDatabase::Telugu, QFontDatabase::Oriya}) {
            const QString f = familyFor(s);
            // One family may write several scripts, so it is added only once.
            if (!f.isEmpty() && !fallbacks.contains(f)) fallbacks << f;
        }
        if (fallbacks.isEmpty()) return fallbacks;
        // The chosen families are passed over so that none is listed as its own substitute.
        for (const QString& family : QFontDatabase::families())
            if (!fallbacks.contains(family)) QFont::insertSubstitutions(family, fallbacks);
        return fallbacks;
    }();
    return used;
}

} // namespace vantrel
