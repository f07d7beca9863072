#pragma once
// The markup a menu caption may carry: an icon prefix ("{IMG:n}", "{IMG:n|Y}", "{IMG:n|N}"), a
// hot-key text at its end (after a tab, or a written Ctrl+/Shift+/Alt+, F1-F15, " DEL" ...), a
// titled separator ("-IPD Record") and the side-bar definition of its popup ("{SIDEBAR:...}").
// Pure functions: no widget, no painting.

#include <QString>
#include <QtGlobal>

namespace vantrel {

struct MenuCaption {
    enum StatusBit : unsigned { Separator = 2, IconTransparent = 4, IconOpaque = 8, SideBarItem = 16 };

    QString text;        // the item text (mnemonic ampersands kept); a titled separator's title
    QString hotKey;      // the hot-key text, empty for none
    int icon = 0;        // 1-based picture of the image list, 0 for none
    int transparency = 0; // 1 for "|Y}", 2 for "|N}", else 0
    bool separator = false;
    bool titled = false; // a separator with a title
    bool sideBar = false; // the popup's side-bar definition; nothing else is set

    // Text and hot key joined by one blank, trimmed; for a titled separator the title, two blanks
    // and the hot key.
    QString caption() const;
    // 1-based position in caption() of the blank before the hot key; 0 without one.
    int hotKeyPos() const;
    unsigned status() const;

    // Reads one caption. `iconCount` is the number of pictures the icons are taken from;
    // `menuSeparator` is true when the menu itself marks the item as a separator.
    static MenuCaption parse(const QString& caption, int iconCount, bool menuSeparator = false);
    static bool isSideBar(const QString& caption);
};

// A popup's side-bar definition, read from "{SIDEBAR:kind|KEY:value|...}".
struct SideBarDefinition {
    QString kind;          // "TEXT", a picture number or a control name
    int width = 32;
    QString caption;       // the vertical text
    QString face = QStringLiteral("Arial"); // upper-cased when given; " Bold"/" Italic" appended
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int pointSize = 12;    // 4..24; below 4 becomes 12
    quint32 foreColour = 0; // colour number (red + 256 x green + 65536 x blue)
    bool hasBackColour = false; // false: the menu colour
    bool backFromPicture = false; // "BACK" on a picture side bar
    quint32 backColour = 0;
    bool gradient = false;

    bool isText() const { return kind == QLatin1String("TEXT"); }
    static SideBarDefinition parse(const QString& definition);
};

} // namespace vantrel
