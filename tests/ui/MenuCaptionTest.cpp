/*
 * Runs tables of menu markup through two parsers and compares the fields they return. The first
 * splits an item's caption into icon number, display text, hot key and status bits; the second
 * reads the key list of a side bar into font, colours and width. Both are given plain strings, so
 * no menu or window is created here. Expected values are written out in full, so a changed default
 * or limit shows up as a failing row.
 */
#include "ui/MenuCaption.h"

#include <gtest/gtest.h>

using namespace vantrel;

namespace {

struct CaptionCase {
    const char* caption;
    // Highest icon number accepted: with 64, icon 50 is kept while 65 and 999 become 0, the value
    // for no icon. 70000 is refused even with a count of 100000.
    int iconCount;
    int icon;
    // 1 for the letter Y, 2 for n and 0 for X. A refused icon number takes the flag with it: icon
    // 65 with Y gives 0.
    int transparency;
    const char* text;    // caption() as measured and drawn
    const char* hotKey;
    // Zero-based index into text, the ampersand included: in &O.P.D Ctrl+O the C stands at 7. It
    // is 0 without a hot key, but also for a separator that has one, so look at hotKey to tell
    // them apart.
    int hotKeyPos;
    // 2 marks a separator, 4 and 8 go with transparency 1 and 2, and a side bar gives 16. An empty
    // caption counts as a separator too.
    unsigned status;
};

const char* kTab = "\t";

} // namespace

TEST(MenuCaption, ParsesTheMarkupOfTheMenuCaptions) {
    // These stay in named variables because the table keeps bare pointers from c_str(), which
    // would dangle if the strings were temporaries.
    const std::string medicine = std::string("Medicine") + kTab + "Ctrl+M";
    const std::string opd = std::string("{IMG:50}&O.P.D ") + kTab + "Ctrl+O";
    const std::string reminders = std::string("Reminders") + kTab + "Ctrl+Shift+F8";
    const std::string quickPay = std::string("{IMG:28}&Quick Payment") + kTab + "F5";
    const CaptionCase cases[] = {
        {"{IMG:2}&Open", 64, 2, 0, "&Open", "", 0, 0},
        {"{img:2}&Open", 64, 2, 0, "&Open", "", 0, 0},
        {"{IMG:12|Y}Save", 64, 12, 1, "Save", "", 0, 4},
        {"{IMG:12|n}Save", 64, 12, 2, "Save", "", 0, 8},
        {"{IMG:12|X}Save", 64, 12, 0, "Save", "", 0, 0},
        {"{IMG:0}&About", 64, 0, 0, "&About", "", 0, 0},
        {"{IMG:999}&About", 64, 0, 0, "&About", "", 0, 0},
        {"{IMG:65|Y}&About", 64, 0, 0, "&About", "", 0, 0},
        {"{IMG:70000}&About", 100000, 0, 0, "&About", "", 0, 0},
        {"{IMG:2&Open", 64, 0, 0, "{IMG:2&Open", "", 0, 0},
        {medicine.c_str(), 64, 0, 0, "Medicine Ctrl+M", "Ctrl+M", 9, 0},
        {opd.c_str(), 64, 50, 0, "&O.P.D Ctrl+O", "Ctrl+O", 7, 0},
        {reminders.c_str(), 64, 0, 0, "Reminders Ctrl+Shift+F8", "Ctrl+Shift+F8", 10, 0},
        {quickPay.c_str(), 64, 28, 0, "&Quick Payment F5", "F5", 15, 0},
        {"Save Shift+X Ctrl+S", 64, 0, 0, "Save Shift+X Ctrl+S", "Ctrl+S", 13, 0},
        {"Undo Alt+Bksp", 64, 0, 0, "Undo Alt+Bksp", "Alt+Bksp", 5, 0},
        {"&Calculator F11", 64, 0, 0, "&Calculator F11", "F11", 12, 0},
        {"Screens F15", 64, 0, 0, "Screens F15", "F15", 8, 0},
        {"Screens F16", 64, 0, 0, "Screens F16", "", 0, 0},
        {"Stuff", 64, 0, 0, "Stuff", "", 0, 0},
        {"  Day Book  ", 64, 0, 0, "Day Book", "", 0, 0},
        {"{IMG:2} &Open ", 64, 2, 0, "&Open", "", 0, 0},
        {"Tariff", 64, 0, 0, "Tariff", "", 0, 0},
        {"Delete Row DEL", 64, 0, 0, "Delete Row DEL", "DEL", 11, 0},
        {"Delete RowXDEL", 64, 0, 0, "Delete RowXDEL", "", 0, 0},
        {"Go to start Home", 64, 0, 0, "Go to start Home", "Home", 12, 0},
        {"-IPD Record", 64, 0, 0, "IPD Record  ", "", 0, 2},
        {"-Entry Registers-", 64, 0, 0, "Entry Registers-  ", "", 0, 2},
        {"{IMG:3}-Clinic Management", 64, 0, 0, "Clinic Management  ", "", 0, 2},
        {"-Keys Ctrl+K", 64, 0, 0, "Keys  Ctrl+K", "Ctrl+K", 0, 2},
        {"-", 64, 0, 0, "  ", "", 0, 2},
        {"", 64, 0, 0, "", "", 0, 2},
    };
    for (const CaptionCase& c : cases) {
        SCOPED_TRACE(c.caption);
        const MenuCaption m = MenuCaption::parse(QString::fromUtf8(c.caption), c.iconCount);
        EXPECT_EQ(m.icon, c.icon);
        EXPECT_EQ(m.transparency, c.transparency);
        EXPECT_EQ(m.caption(), QString::fromUtf8(c.text));
        EXPECT_EQ(m.hotKey, QString::fromUtf8(c.hotKey));
        EXPECT_EQ(m.hotKeyPos(), c.hotKeyPos);
        EXPECT_EQ(m.status(), c.status);
    }
}

TEST(MenuCaption, MenuSeparatorFlagAndSideBarItems) {
    const MenuCaption sep = MenuCaption::parse(QStringLiteral("{IMG:2}Open"), 64, true);
    EXPECT_TRUE(sep.separator);
    // Being a separator drops the icon, although 2 is within the 64 available.
    EXPECT_EQ(sep.icon, 0);
    const MenuCaption band = MenuCaption::parse(QStringLiteral("{sidebar:TEXT|CAPTION:Help}"), 64);
    EXPECT_TRUE(band.sideBar);
    EXPECT_EQ(band.status(), 16u);
    EXPECT_EQ(band.caption(), QString());
    // The reader leaves a caption without hot key as it came; only the item's caption is trimmed.
    EXPECT_EQ(MenuCaption::parse(QStringLiteral("  Day Book  "), 64).text, QStringLiteral("  Day Book  "));
}

TEST(SideBarDefinition, ReadsKeysWithTheirDefaultsAndLimits) {
    struct Case {
        const char* def;
        const char* kind;
        int width;
        const char* caption;
        const char* face;
        int points;
        quint32 fore;
        // Needed because back is 0 both for no colour and for black.
        bool hasBack;
        quint32 back;
        bool gradient;
    };
    // FSIZE 30 is capped at 24, but 2 falls back to the default 12 and not to a minimum. A named
    // font comes back in capitals, with Bold before Italic even when the input has them the other
    // way round. A missing closing brace is tolerated.
    const Case cases[] = {
        {"{SIDEBAR:TEXT|CAPTION:Company|Font:Arial|BOLD|Fsize:12|Fcolor:16777215|Bcolor:155|Gradient}",
         "TEXT", 32, "Company", "ARIAL Bold", 12, 0xFFFFFF, true, 155, true},
        {"{SIDEBAR:TEXT|CAPTION:Account Books|Font:Arial|BOLD|FSize:10|Fcolor:16777215|Bcolor:255|GRADIENT}",
         "TEXT", 32, "Account Books", "ARIAL Bold", 10, 0xFFFFFF, true, 255, true},
        {"{SIDEBAR:TEXT|CAPTION:Big|FSIZE:30}", "TEXT", 32, "Big", "Arial", 24, 0, false, 0, false},
        {"{SIDEBAR:TEXT|CAPTION:Tiny|FSIZE:2|ITALIC|BOLD", "TEXT", 32, "Tiny", "Arial Bold Italic", 12, 0, false, 0, false},
        {"{SIDEBAR:TEXT|WIDTH:1|CAPTION:x|FCOLOR:-5|BCOLOR:NONE}", "TEXT", 1, "x", "Arial", 12, 0, false, 0, false},
        {"{SIDEBAR:TEXT|CAPTION:x|BCOLOR:BACK}", "TEXT", 32, "x", "Arial", 12, 0, false, 0, false},
        {"{SIDEBAR:picSide(2)|WIDTH:40|BCOLOR:Background}", "picSide(2)", 40, "", "Arial", 12, 0, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.def);
        const SideBarDefinition d = SideBarDefinition::parse(QString::fromUtf8(c.def));
        EXPECT_EQ(d.kind, QString::fromUtf8(c.kind));
        EXPECT_EQ(d.width, c.width);
        EXPECT_EQ(d.caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(d.face, QString::fromUtf8(c.face));
        EXPECT_EQ(d.pointSize, c.points);
        EXPECT_EQ(d.foreColour, c.fore);
        EXPECT_EQ(d.hasBackColour, c.hasBack);
        EXPECT_EQ(d.backColour, c.back);
        EXPECT_EQ(d.gradient, c.gradient);
    }
    EXPECT_TRUE(SideBarDefinition::parse(QStringLiteral("{SIDEBAR:picSide|BCOLOR:Back}")).backFromPicture);
}
