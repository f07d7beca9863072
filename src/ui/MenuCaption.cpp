/*
 * Takes menu captions with markup apart into icon number, text, hot key and separator state, and
 * reads the look of a side bar from its definition. MenuCaption::parse removes the {IMG:} tag
 * first, then cuts the rest at the first hot key mark it finds, and settles last whether the item
 * is a separator, since that depends on the text left over. caption(), hotKeyPos() and status()
 * read the fields that parse filled. A side bar caption is merely flagged there; its keys are the
 * work of SideBarDefinition::parse.
 */
#include "ui/MenuCaption.h"

#include "platform/Numbers.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace vantrel {

namespace {

// Splits `c` at `at`: the hot key is the rest, trimmed; the text the part before, trimmed.
void splitAt(const QString& c, qsizetype at, QString& text, QString& hotKey) {
    hotKey = c.mid(at).trimmed();
    text = c.left(at).trimmed();
}

// The value of `key` (upper case, with its leading "|") up to the following "|"; null when absent.
QString keyValue(const QString& def, const QString& upper, const QString& key) {
    // The search runs in the upper-case copy but the value is cut from `def`, so it keeps its
    // letter case; of a repeated key the first counts.
    const qsizetype at = upper.indexOf(key);
    if (at < 0) return {};
    const qsizetype from = at + key.size();
    const qsizetype end = def.indexOf(QLatin1Char('|'), from);
    return def.mid(from, end < 0 ? -1 : end - from);
}

} // namespace

bool MenuCaption::isSideBar(const QString& caption) {
    return caption.left(9).toUpper() == QLatin1String("{SIDEBAR:");
}

QString MenuCaption::caption() const {
    if (titled) return text + QStringLiteral("  ") + hotKey;
    // Without a hot key the joining blank falls away with the text's own outer blanks.
    return (text + QLatin1Char(' ') + hotKey).trimmed();
}

int MenuCaption::hotKeyPos() const {
    // Zero-based place of the hot key in caption(): "Open" and "Ctrl+O" join as "Open Ctrl+O",
    // giving 4 + 1 = 5; 0 stands for none.
    return !titled && !hotKey.isEmpty() ? int(text.size()) + 1 : 0;
}

unsigned MenuCaption::status() const {
    if (sideBar) return SideBarItem;
    unsigned s = separator ? Separator : 0;
    if (transparency == 1) s |= IconTransparent;
    if (transparency == 2) s |= IconOpaque;
    return s;
}

MenuCaption MenuCaption::parse(const QString& caption, int iconCount, bool menuSeparator) {
    MenuCaption r;
    if (isSideBar(caption)) {
        r.sideBar = true;
        return r;
    }
    QString c = caption;
    if (c.left(5).toUpper() == QLatin1String("{IMG:")) {
        const qsizetype close = c.indexOf(QLatin1Char('}'));
        // Without a closing brace the tag stays in the text; with one it is removed even when its
        // number gives no icon.
        if (close >= 0) {
            const QString head = c.left(close + 1).toUpper();
            c = c.mid(close + 1);
            const double v = std::nearbyint(Val(head.mid(5)));
            // An index that does not fit 16 bits fails to be read and leaves no icon.
            const bool fits = v >= std::numeric_limits<qint16>::min() && v <= std::numeric_limits<qint16>::max();
            if (fits && v >= 1 && v <= iconCount) {
                r.icon = int(v);
                if (head.endsWith(QLatin1String("|Y}"))) r.transparency = 1;
                else if (head.endsWith(QLatin1String("|N}"))) r.transparency = 2;
            }
        }
    }

    const QString up = c.toUpper();
    bool found = false;
    if (const qsizetype tab = c.indexOf(QLatin1Char('\t')); tab >= 0) {
        splitAt(c, tab + 1, r.text, r.hotKey);
        r.text = c.left(tab).trimmed();
        found = true;
    }
    if (!found) {
        // CTRL+ is tried first, so "Redo Ctrl+Shift+Z" is cut before Ctrl and the combination
        // stays whole.
        for (const char* word : {"CTRL+", "SHIFT+", "ALT+"}) {
            const qsizetype at = up.indexOf(QLatin1String(word));
            if (at >= 0) {
                splitAt(c, at, r.text, r.hotKey);
                found = true;
                break;
            }
        }
    }
    if (!found) {
        // The F must stand right before the digits, so "Run F12" matches neither F1 nor F2.
        for (int n = 1; n <= 15 && !found; ++n) {
            const QString f = QStringLiteral("F%1").arg(n);
            if (up.endsWith(f)) {
                splitAt(c, up.lastIndexOf(f), r.text, r.hotKey);
                found = true;
            }
        }
    }
    if (!found) {
        // The leading blank keeps "Model" from matching DEL and "Send" from matching END; splitAt
        // trims it off.
        for (const char* word : {" DEL", " INS", " HOME", " END", " PGUP", " PGDN"}) {
            if (up.endsWith(QLatin1String(word))) {
                splitAt(c, up.lastIndexOf(QLatin1String(word)), r.text, r.hotKey);
                found = true;
                break;
            }
        }
    }
    if (!found) r.text = c;

    r.separator = menuSeparator || r.text.isEmpty() || r.text.startsWith(QLatin1Char('-'));
    if (r.separator) {
        r.icon = 0;
        r.transparency = 0;
        // "-View F5" becomes a titled separator with text "View" and hot key "F5"; a single dash
        // is dropped.
        if (!r.text.isEmpty()) {
            r.titled = true;
            r.text = r.text.mid(r.text.startsWith(QLatin1Char('-')) ? 1 : 0);
        } else {
            // A tab followed by "F5" leaves a hot key without text, which caption() would
            // otherwise return.
            r.hotKey.clear();
        }
    }
    return r;
}

SideBarDefinition SideBarDefinition::parse(const QString& definition) {
    SideBarDefinition d;
    QString def = definition;
    if (def.endsWith(QLatin1Char('}'))) def.chop(1);
    def += QLatin1Char('|');
    const qsizetype colon = def.indexOf(QLatin1Char(':'));
    const QString keys = colon < 0 ? def : def.mid(colon + 1);
    d.kind = keys.left(keys.indexOf(QLatin1Char('|')));
    const QString up = def.toUpper();

    // Null means the key is absent and the default stays; a key with an empty value is still read.
    if (const QString w = keyValue(def, up, QStringLiteral("|WIDTH:")); !w.isNull())
        d.width = boundedInt(std::nearbyint(Val(w)));
    d.caption = keyValue(def, up, QStringLiteral("|CAPTION:"));
    if (const QString f = keyValue(def, up, QStringLiteral("|FONT:")); !f.isNull()) d.face = f.toUpper();
    d.bold = up.contains(QLatin1String("|BOLD"));
    d.italic = up.contains(QLatin1String("|ITALIC"));
    d.underline = up.contains(QLatin1String("|UNDERLINE"));
    // The style words must follow the FONT key, whose assignment would overwrite them.
    if (d.bold) d.face += QStringLiteral(" Bold");
    if (d.italic) d.face += QStringLiteral(" Italic");
    if (const QString s = keyValue(def, up, QStringLiteral("|FSIZE:")); !s.isNull()) {
        const int size = boundedInt(std::nearbyint(Val(s)));
        // Sizes below 4 fall back to 12 rather than to the minimum: 3 gives 12, 4 stays 4, 30
        // gives 24.
        d.pointSize = size < 4 ? 12 : std::min(size, 24);
    }
    if (const QString f = keyValue(def, up, QStringLiteral("|FCOLOR:")); !f.isNull()) {
        const double v = Val(f);
        // Clamped to 24 bits while still a double, because converting an out-of-range double to an
        // integer is undefined.
        d.foreColour = v < 0 ? 0 : quint32(std::min(v, 16777215.0));
    }
    if (const QString b = keyValue(def, up, QStringLiteral("|BCOLOR:")); !b.isNull()) {
        const QString word = b.left(4).toUpper();
        // BACK leaves hasBackColour alone and NONE changes nothing; any other value is read as a
        // number.
        if (word == QLatin1String("BACK")) {
            d.backFromPicture = !d.isText();
        } else if (word != QLatin1String("NONE")) {
            const double v = Val(b);
            d.hasBackColour = true;
            d.backColour = v < 0 ? 0 : quint32(std::min(v, 16777215.0));
        }
    }
    d.gradient = up.contains(QLatin1String("|GRADIENT"));
    return d;
}

} // namespace vantrel
