/*
 * Drives a clsMyMenu by itself, with made-up menu handles and no real menu. SetMenuID picks the
 * current item and panel, and the setters, getters and panel calls after it act on that pick, so
 * the order of calls matters. The popup handle is part of an item's key and also names its panel.
 * Fonts and pictures sit outside the state, behind menuFonts() and menuPictures(), so the tests
 * look there too, for fonts even after the state is destroyed.
 */
#include "ui/clsMyMenu.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vantrel;

namespace menustatetest {

constexpr MenuHandle kPopup = 77;
constexpr MenuHandle kOther = 88;

// The field names of the current item, read back in one line.
QString itemLine(const clsMyMenu& s) {
    return QStringLiteral("%1 %2 %3 %4 %5 %6").arg(s.Icon()).arg(s.ItemHeight()).arg(s.ItemWidth()).arg(s.HotKeyPos())
        .arg(s.Status()).arg(s.Caption());
}

PanelInfo panelSlots(std::initializer_list<qint64> values) { return PanelInfo(values); }

} // namespace menustatetest

using namespace menustatetest;

TEST(MenuState, SetMenuIdSelectsAndOnRequestCreates) {
    clsMyMenu s;
    EXPECT_EQ(s.PanelIDcount(), 0);
    EXPECT_EQ(s.MenuIDcount(), 0);
    EXPECT_EQ(s.TotalIcons(), 0);
    EXPECT_EQ(s.ImageViewer(), 0);

    struct Step {
        MenuHandle id;
        MenuHandle popup;
        bool byPosition;
        bool create;
        // With create set, true means a record was added; without it, true means one was found.
        // That is why the repeated create of 120 expects false although the record exists.
        bool result;
        int items;
        int panels;
        const char* caption; // of the item selected afterwards
    };
    // Each step first writes the selected item's caption as "<id>.<popup>" when it was created.
    const Step steps[] = {
        {120, kPopup, false, true, true, 1, 1, "120.77"},
        {120, kPopup, false, true, false, 1, 1, "120.77"},   // not new
        {120, kPopup, false, false, true, 1, 1, "120.77"},   // found
        {121, kPopup, false, true, true, 2, 1, "121.77"},    // same popup: no second panel
        {120, kOther, false, true, true, 3, 2, "120.88"},    // the key holds the popup
        {999, kPopup, false, false, false, 3, 2, "120.88"},  // absent: the selection stays
        {1, kPopup, true, false, true, 3, 2, "120.77"},      // by position
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(QStringLiteral("%1.%2").arg(st.id).arg(st.popup).toStdString());
        // Only a new record gets a caption, so reading 120.77 again in later steps shows that the
        // first record itself is selected.
        const bool created = st.create && st.result;
        EXPECT_EQ(s.SetMenuID(st.id, st.popup, st.byPosition, st.create), st.result);
        if (created) s.setCaption(QStringLiteral("%1.%2").arg(st.id).arg(st.popup));
        EXPECT_EQ(s.MenuIDcount(), st.items);
        EXPECT_EQ(s.PanelIDcount(), st.panels);
        EXPECT_EQ(s.Caption(), QString::fromLatin1(st.caption));
    }
    // A created record starts empty but for its key.
    s.SetMenuID(5, kOther, false, true);
    EXPECT_EQ(itemLine(s), QStringLiteral("0 0 0 0 0 "));
    // Panels are numbered from 1 in the order their popups first appeared, and a number past the
    // last gives 0. Item 5 joined kOther, so there are still two.
    EXPECT_EQ(s.GetPanelID(1), kPopup);
    EXPECT_EQ(s.GetPanelID(2), kOther);
    EXPECT_EQ(s.GetPanelID(3), 0);
}

TEST(MenuState, FieldsRefuseValuesTheyCannotHold) {
    clsMyMenu s;
    // Without a current item the item fields and the panel width throw, while the panel height and
    // the side-bar question answer 0 and false.
    EXPECT_THROW(s.Status(), SubscriptError);
    EXPECT_THROW(s.setItemHeight(16), SubscriptError);
    EXPECT_THROW(s.PanelWidth(), SubscriptError);
    EXPECT_EQ(s.PanelHeight(), 0);
    EXPECT_FALSE(s.SideBarIsText());

    s.SetMenuID(1, kPopup, false, true);
    struct Case {
        const char* field;
        void (clsMyMenu::*set)(qint64);
        qint32 (clsMyMenu::*get)() const;
        qint64 good;
        qint64 bad;
    };
    // The good values sit on the edges of each field: Status holds 0 to 255, ItemHeight and
    // HotKeyPos 16 signed bits, Icon and ItemWidth 32 signed bits.
    const Case cases[] = {
        {"Status", &clsMyMenu::setStatus, &clsMyMenu::Status, 255, 300},
        {"Status", &clsMyMenu::setStatus, &clsMyMenu::Status, 0, -1},
        {"ItemHeight", &clsMyMenu::setItemHeight, &clsMyMenu::ItemHeight, -32768, 32768},
        {"HotKeyPos", &clsMyMenu::setHotKeyPos, &clsMyMenu::HotKeyPos, 32767, 40000},
        {"Icon", &clsMyMenu::setIcon, &clsMyMenu::Icon, 2147483647, 2147483648LL},
        {"ItemWidth", &clsMyMenu::setItemWidth, &clsMyMenu::ItemWidth, -2147483647 - 1, -2147483649LL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        (s.*c.set)(c.good);
        EXPECT_EQ((s.*c.get)(), c.good);
        try {
            (s.*c.set)(c.bad);
            ADD_FAILURE() << "took " << c.bad;
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), 6);
            EXPECT_EQ(e.description(), QStringLiteral("Overflow"));
        }
        // A setter that merely cut the value down would show here: 300 kept in 8 bits would read
        // back as 44, not 255.
        EXPECT_EQ((s.*c.get)(), c.good) << "a refused value changes nothing";
    }

    // The hot-key edge is read back as 16 bits.
    s.UpdatePanelID(panelSlots({0, 0, 40000, 0}), QString(), true);
    // The panel accepted 40000, which is above 32767, so the overflow comes from the read and not
    // from the write.
    EXPECT_THROW(s.HotKeyEdge(), OverflowError);
    s.UpdatePanelID(panelSlots({0, 0, 132, 0}), QString(), true);
    EXPECT_EQ(s.HotKeyEdge(), 132);
}

TEST(MenuState, PanelsAreStoredAndReadBackBySlot) {
    clsMyMenu s;
    QString text = QStringLiteral("untouched");
    PanelInfo info;
    s.GetPanelInformation(info, text);
    EXPECT_EQ(info, PanelInfo(11, 0)) << "no current item";
    EXPECT_EQ(text, QStringLiteral("untouched"));

    s.SetMenuID(10, kPopup, false, true);
    s.UpdatePanelID(panelSlots({200, 120, 90, 23, 32, 0x00640010, 155, 0xFFFFFF, 999, 4 | 32, 4242}), QStringLiteral("Company"), false);
    s.GetPanelInformation(info, text);
    // The width reads back 16 larger than written, 200 as 216, and the 999 in slot 8, counted from
    // 0, comes back as 0.
    EXPECT_EQ(info, panelSlots({216, 120, 90, 23, 32, 0x00640010, 155, 0xFFFFFF, 0, 36, 4242}));
    EXPECT_EQ(text, QStringLiteral("Company"));
    EXPECT_TRUE(s.SideBarIsText());
    EXPECT_EQ(s.SideBarItem(), 4242);

    // The partial form changes the first four slots only; a missing slot, flags past 8 bits and a
    // width past 32 bits leave their fields.
    s.UpdatePanelID(panelSlots({300, 140, 95, 5, 0, 0, 0, 0, 0, 0, 0}), QStringLiteral("other"), true);
    s.UpdatePanelID(panelSlots({300, 140, 95, 5, 40, 7, 255, 1, 0, 256}), QStringLiteral("Masters"), false);
    s.UpdatePanelID(panelSlots({1LL << 40}), QString(), true);
    s.GetPanelInformation(info, text);
    // The width is 300 + 16, as 1 << 40 was passed over without an error. Slots 9 and 10 still
    // hold 36 and 4242 from the first write, and the empty text of the last partial write did not
    // replace Masters.
    EXPECT_EQ(info, panelSlots({316, 140, 95, 5, 40, 7, 255, 1, 0, 36, 4242}));
    EXPECT_EQ(text, QStringLiteral("Masters"));

    // The panel read is the current item's popup's, whatever panel was selected last.
    s.SetMenuID(11, kOther, false, true);
    s.UpdatePanelID(panelSlots({50, 20, 12, 5}), QString(), true);
    s.SetMenuID(10, kPopup, false, false);
    EXPECT_FALSE(s.SetMenuID(999, kOther, false, false)); // the item stays, the panel moves
    // PanelWidth follows the selected panel, now kOther's, and gives the plain 50.
    // GetPanelInformation goes by item 10 instead and so reports kPopup's 300 + 16.
    EXPECT_EQ(s.PanelWidth(), 50);
    s.GetPanelInformation(info, text);
    EXPECT_EQ(info[0], 316);
}

TEST(MenuState, IconDataAndChildSystemMenus) {
    clsMyMenu s;
    QList<qint64> data{9, 9, 9};
    s.GetIconData(data, 1);
    EXPECT_EQ(data, (QList<qint64>{0, 0, 0})) << "no image list";

    // RGB32 has no alpha channel while the transparent pixmap has one; the cases below expect type
    // 1 for the first and type 3 for the second.
    QImage opaque(16, 16, QImage::Format_RGB32);
    opaque.fill(Qt::red);
    QPixmap withAlpha(16, 16);
    withAlpha.fill(Qt::transparent);
    MenuImageList images({QPixmap::fromImage(opaque), withAlpha});
    s.SetImageViewer(&images);
    EXPECT_EQ(s.TotalIcons(), 2);
    EXPECT_EQ(s.ImageViewer(), images.hImageList());
    s.SetMenuID(3, kPopup, false, true);
    struct Case {
        int status;
        int icon;
        qint64 type;
        qint64 mode;
    };
    // Status 4 gives mode 1 and 8 gives mode 2; with both set, 4 wins. Icons count from 1, so icon
    // 3 is past the two pictures and yields handle and type 0.
    for (const Case c : {Case{0, 1, 1, 0}, Case{4, 2, 3, 1}, Case{8, 1, 1, 2}, Case{4 | 8, 1, 1, 1}, Case{2, 3, 0, 0}}) {
        SCOPED_TRACE(c.status);
        s.setStatus(c.status);
        s.GetIconData(data, c.icon);
        EXPECT_EQ(data[1], c.type);
        EXPECT_EQ(data[2], c.mode);
        EXPECT_EQ(data[0] != 0, c.type != 0);
        if (data[0]) {
            EXPECT_EQ(menuPictures().value(data[0]).toImage(), images.picture(c.icon).toImage());
        }
    }

    // With false the call only asks; with true it registers the menu and still returns false, on
    // the first call and on a repeat.
    EXPECT_FALSE(s.GetSetMDIchildSysMenu(500, false));
    EXPECT_FALSE(s.GetSetMDIchildSysMenu(500, true));
    EXPECT_FALSE(s.GetSetMDIchildSysMenu(500, true));
    EXPECT_TRUE(s.GetSetMDIchildSysMenu(500, false));
    EXPECT_FALSE(s.GetSetMDIchildSysMenu(501, false));
    // A purge of that menu takes its registration away.
    s.PurgeObsoleteMenus(500);
    EXPECT_FALSE(s.GetSetMDIchildSysMenu(500, false));
}

TEST(MenuState, PurgeDropsOnePopupAndReversesTheRest) {
    // Makes five items in two popups, with id 1 in both, and gives each panel its own font.
    // UpdatePanelID writes the panel last selected, so it has to follow the loop of its popup.
    auto fill = [](clsMyMenu& s) {
        for (MenuHandle id : {1, 2, 3}) {
            s.SetMenuID(id, kPopup, false, true);
            s.setCaption(QStringLiteral("a%1").arg(id));
        }
        s.UpdatePanelID(panelSlots({0, 0, 0, 0, 32, 0, 0, 0, 0, 4, menuFonts().add(QFont())}), QStringLiteral("A"), false);
        for (MenuHandle id : {1, 4}) {
            s.SetMenuID(id, kOther, false, true);
            s.setCaption(QStringLiteral("b%1").arg(id));
        }
        s.UpdatePanelID(panelSlots({0, 0, 0, 0, 32, 0, 0, 0, 0, 4, menuFonts().add(QFont())}), QStringLiteral("B"), false);
    };
    clsMyMenu s;
    fill(s);
    // The font handles are read before the purge, since each is reached through its panel and
    // kPopup's panel will be gone.
    s.SetMenuID(1, kPopup, false, false);
    const MenuHandle fontA = s.SideBarItem();
    s.SetMenuID(1, kOther, false, false);
    const MenuHandle fontB = s.SideBarItem();

    s.PurgeObsoleteMenus(kPopup);
    EXPECT_FALSE(menuFonts().contains(fontA)) << "the dropped panel's side-bar font";
    EXPECT_TRUE(menuFonts().contains(fontB));
    EXPECT_EQ(s.MenuIDcount(), 2);
    EXPECT_EQ(s.PanelIDcount(), 1);
    EXPECT_EQ(s.GetPanelID(1), kOther);
    // Kept in reverse order, found again under their rebuilt keys.
    for (const auto& [position, caption] : {std::pair{1, "b4"}, std::pair{2, "b1"}}) {
        // A position needs no popup, so 0 is passed. The two kept items were added as b1, b4 and
        // now stand as b4, b1.
        s.SetMenuID(position, 0, true, false);
        EXPECT_EQ(s.Caption(), QString::fromLatin1(caption));
    }
    EXPECT_TRUE(s.SetMenuID(4, kOther, false, false));
    EXPECT_EQ(s.Caption(), QStringLiteral("b4"));
    EXPECT_FALSE(s.SetMenuID(2, kPopup, false, false));

    // The only popup's purge changes nothing, and deletes no font.
    s.PurgeObsoleteMenus(kOther);
    EXPECT_EQ(s.MenuIDcount(), 2);
    EXPECT_EQ(s.PanelIDcount(), 1);
    EXPECT_TRUE(menuFonts().contains(fontB));
    EXPECT_TRUE(s.SetMenuID(1, kOther, false, false));

    // The state's end deletes the fonts of its text side bars.
    auto gone = std::make_unique<clsMyMenu>();
    fill(*gone);
    gone->SetMenuID(1, kPopup, false, false);
    const MenuHandle a = gone->SideBarItem();
    gone->SetMenuID(1, kOther, false, false);
    const MenuHandle b = gone->SideBarItem();
    // Checked first, so that their absence after reset() means they were deleted and not that they
    // were never stored.
    ASSERT_TRUE(menuFonts().contains(a) && menuFonts().contains(b));
    gone.reset();
    EXPECT_FALSE(menuFonts().contains(a));
    EXPECT_FALSE(menuFonts().contains(b));
}
