// Grid-wide switches, cell and column properties, colour arithmetic, theme presets and the
// settings a screen stores for a grid.
#include "EditGridTestUtil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>

using namespace vantrel;

// Swapping and dragging columns exclude each other: whichever is switched on last clears the
// other. The later parts check values that a setter corrects or keeps.
TEST(EditGridProperties, SwitchesThatAffectEachOther) {
    EditGrid g;
    g.setAllowColumnSwap(true);
    g.setAllowColumnDrag(true);
    EXPECT_FALSE(g.AllowColumnSwap());
    g.setAllowColumnSwap(true);
    EXPECT_FALSE(g.AllowColumnDrag());

    // Allowing edits takes a grid whose focus mode was not set to mode 2, but a mode of 1 chosen
    // beforehand survives.
    g.setAllowEdit(true);
    EXPECT_EQ(g.FocusRectMode(), 2);
    EditGrid rowFocus;
    rowFocus.setFocusRectMode(1);
    rowFocus.setAllowEdit(true);
    EXPECT_EQ(rowFocus.FocusRectMode(), 1);

    struct Case { int set; int read; };
    // A negative increment falls back to 10, while 0 is a valid value and stays 0.
    for (const Case& c : {Case{-5, 10}, Case{0, 0}, Case{25, 25}}) {
        g.setCacheIncrement(c.set);
        EXPECT_EQ(g.CacheIncrement(), c.read) << c.set;
    }
    g.setColumnHeaderLines(0);
    EXPECT_EQ(g.ColumnHeaderLines(), 1);
    // The default of a new grid is True; a grid loaded from a bag without this entry gets False,
    // as LoadingStoredSettings expects.
    EXPECT_TRUE(EditGrid().AllowColumnResizing());
}

TEST(EditGridProperties, CellProperties) {
    EditGrid g;
    g.AddColumn(QStringLiteral("text"));
    g.AddColumn(QStringLiteral("bar"), 1000, 4, GridType::Progress);
    g.AddItem(QStringLiteral("a\t"));
    struct Case { int set; int read; };
    // Progress values are held to 0..100: 150 reads back as 100 and -3 as 0.
    for (const Case& c : {Case{150, 100}, Case{-3, 0}, Case{42, 42}}) {
        g.setCellProgressValue(0, 1, c.set);
        EXPECT_EQ(g.CellProgressValue(0, 1), c.read) << c.set;
    }
    g.setCellProgressValue(0, 0, 50);
    EXPECT_EQ(g.CellProgressValue(0, 0), 0) << "a text column has no progress value";

    // Italic and word wrap sit on the same cell, so switching wrap on and off must not disturb the
    // italic setting.
    g.setCellFontItalic(0, 0, true);
    g.setCellWordWrap(0, 0, true);
    EXPECT_TRUE(g.CellWordWrap(0, 0));
    g.setCellWordWrap(0, 0, false);
    EXPECT_FALSE(g.CellWordWrap(0, 0));
    EXPECT_TRUE(g.CellFontItalic(0, 0));

    // A key that cannot be found reads as 0, whereas a number is kept as given, here 3 with no
    // image list set.
    g.setCellImage(0, 0, QStringLiteral("no such key"));
    EXPECT_EQ(g.CellImage(0, 0), 0);
    g.setCellImage(0, 0, 3);
    EXPECT_EQ(g.CellImage(0, 0), 3);

    g.setCellTag(0, 0, QStringLiteral("tag"));
    EXPECT_EQ(g.CellTag(0, 0), QStringLiteral("tag"));
    // Column -1 is accepted here and counts as locked instead of raising an error; -1 is also what
    // Col gives while no cell has been made current.
    EXPECT_TRUE(g.ColLocked(-1));
    EXPECT_EQ(g.Col(), -1);
}

// The last argument of AddColumn places column 2 at display position 1, giving the order 0, 2, 1
// from left to right. The colour setter and CellText take the column index, the colour getter the
// display position, so the same number can mean two columns.
TEST(EditGridProperties, GettersByDisplayPositionAfterColumnsMoved) {
    EditGrid g;
    g.AddColumn(QStringLiteral("0"));
    g.AddColumn(QStringLiteral("1"));
    g.AddColumn(QStringLiteral("2"), 500, 4, 0, {}, {}, 4, false, 1);   // shown between 0 and 1
    g.AddItem(QStringLiteral("zero\tone\ttwo"));
    g.setCellBackColor(0, 2, Rgb(1, 2, 3));    // setter: column index 2
    EXPECT_EQ(g.CellBackColor(0, 1), Rgb(1, 2, 3)) << "getter: display position 1 shows column 2";
    EXPECT_EQ(g.CellText(0, 1), QStringLiteral("one")) << "CellText keeps the column index";
}

// Each channel is shifted by itself and stops at 0 and 255: 250 + 10 gives 255 and 3 - 5 gives 0,
// with nothing carried into the neighbouring channel.
TEST(EditGridProperties, ColourArithmetic) {
    struct Shift { OleColor in; int amount; OleColor out; };
    for (const Shift& s : {Shift{Rgb(250, 10, 10), 10, Rgb(255, 20, 20)}, Shift{Rgb(3, 200, 100), -5, Rgb(0, 195, 95)},
                           Shift{Rgb(1, 2, 3), 0, Rgb(1, 2, 3)}})
        EXPECT_EQ(ShiftColor(s.in, s.amount), s.out);
    EXPECT_EQ(OffsetColor(Rgb(125, 165, 224), 25), Rgb(150, 190, 249));
    EXPECT_EQ(OffsetColor(Rgb(10, 250, 5), -20), Rgb(0, 230, 0));
    // The last argument is the weight of the first colour: 255 gives that colour alone, 0 the
    // second alone.
    EXPECT_EQ(BlendColors(Rgb(255, 0, 0), Rgb(0, 0, 255), 255), Rgb(255, 0, 0));
    EXPECT_EQ(BlendColors(Rgb(255, 0, 0), Rgb(0, 0, 255), 0), Rgb(0, 0, 255));
    EXPECT_EQ(TranslateColor(Rgb(9, 8, 7)), Rgb(9, 8, 7));
    // The system's window colour comes from the palette's Base role, not from its Window role. An
    // index that is not known gives kTranslateFailed.
    EXPECT_EQ(TranslateColor(SystemColor(SysColor::Window)), fromQColor(QApplication::palette().color(QPalette::Base)));
    EXPECT_EQ(TranslateColor(SystemColor(99)), kTranslateFailed);
}

// The last argument of SetDefaultThemeColor decides the selected text: with 0 each preset has its
// own colour, with 1 all five use the window text colour.
TEST(EditGridProperties, ThemePresets) {
    struct Case { int preset; OleColor grid; OleColor foreSel; };
    const Case cases[] = {
        {0, Rgb(150, 190, 249), Rgb(255, 255, 255)}, {1, Rgb(155, 155, 171), Rgb(0, 0, 0)},
        {2, Rgb(164, 186, 130), Rgb(255, 255, 255)}, {3, Rgb(175, 184, 149), Rgb(247, 249, 225)},
        {4, Rgb(185, 159, 98), Rgb(249, 238, 225)},
    };
    for (const Case& c : cases) {
        ThemeColors colours;
        SetDefaultThemeColor(c.preset, colours, 0);
        EXPECT_EQ(colours.GridColor, c.grid) << c.preset;
        EXPECT_EQ(colours.ForeColorSel, c.foreSel) << c.preset;
        EXPECT_EQ(colours.BackColor, SystemColor(SysColor::Window));
        // The same struct is filled a second time, so the preset has to overwrite the colour left
        // by the first call.
        SetDefaultThemeColor(c.preset, colours, 1);
        EXPECT_EQ(colours.ForeColorSel, SystemColor(SysColor::WindowText)) << "gradient bars keep window text";
    }
    // Numbers outside 0..4 leave the struct as it was, which the marker 123 shows. 5 is the custom
    // theme, whose colours come from the caller.
    for (int unchanged : {5, 7, -1}) {
        ThemeColors colours;
        colours.GridColor = 123;
        SetDefaultThemeColor(unchanged, colours, 0);
        EXPECT_EQ(colours.GridColor, 123u);
    }
}

// The steps build on each other: each setter acts under the theme chosen before it, so their order
// matters.
TEST(EditGridProperties, ThemeSettersNotifyAsTheyShould) {
    EditGrid g;
    QSignalSpy changed(&g, &EditGrid::PropertyChanged);
    g.setThemeColor(g.ThemeColor());
    EXPECT_EQ(changed.count(), 0) << "an equal value changes nothing";
    g.setThemeColor(2);
    EXPECT_EQ(g.GridColor(), Rgb(164, 186, 130));
    // Under preset 2 the custom colour does not take effect, yet the setter still notifies; the
    // getter goes on giving the preset's value.
    g.setThemeCustomColorFrom(Rgb(1, 1, 1));
    EXPECT_EQ(changed.last().at(0).toString(), QStringLiteral("ThemeColorFrom"));
    EXPECT_EQ(g.ThemeCustomColorFrom(), Rgb(247, 249, 225)) << "kept at the preset outside the custom theme";
    g.setThemeColor(5);
    g.setThemeCustomColorTo(Rgb(10, 20, 30));
    EXPECT_EQ(g.ThemeCustomColorTo(), Rgb(10, 20, 30));
    g.setBackColorSel(Rgb(1, 2, 3));
    g.setThemeColor(0);
    EXPECT_EQ(g.BackColorSel(), Rgb(49, 106, 197)) << "a preset overwrites the colours set before";
}

// Columns 0 and 1 exist, so -1, 2 and 9 cover below the range, the first index past it and one far
// beyond. Writing, reading and summing each treat such a column differently.
TEST(EditGridProperties, TotalsLineMembers) {
    EditGrid g;
    g.AddColumn(QStringLiteral("Amount"), 1000, 6, GridType::Number);
    g.AddColumn(QStringLiteral("Name"));
    g.setTotalsLineCaption(0, QStringLiteral("Total"));
    // A column that does not exist: writes are ignored, reads are the caller's error, its total is 0.
    for (int missing : {-1, 2, 9}) {
        SCOPED_TRACE(missing);
        EXPECT_NO_THROW(g.setTotalsLineCaption(missing, QStringLiteral("ignored")));
        EXPECT_NO_THROW(g.setTotalsLineColAvg(missing, true));
        EXPECT_THROW(g.TotalsLineCaption(missing), GridIndexError);
        EXPECT_THROW(g.TotalsLineColAvg(missing), GridIndexError);
    }
    EXPECT_EQ(g.TotalsLineCaption(1), QString()) << "an ignored write reaches no other column";
    EXPECT_FALSE(g.TotalsLineColAvg(0));
    for (const char* v : {"10", "20", "30"}) g.AddItem(QString::fromLatin1(v) + QStringLiteral("\tx"));
    for (int missing : {-1, 2, 9}) {
        // Starts at -1 so that the expected 0 can only have come from the call.
        double total = -1;
        EXPECT_NO_THROW(total = g.TotalsCol(missing)) << missing;
        EXPECT_EQ(total, 0.0) << missing;
    }
    EXPECT_DOUBLE_EQ(g.TotalsCol(0), 60);
    EXPECT_EQ(g.TotalsLineText(0), QStringLiteral("Total 60"));
    // The average stays on for the rest of the test: (10 + 20 + 30) / 3 gives 20, and later totals
    // are averages too.
    g.setTotalsLineColAvg(0, true);
    EXPECT_EQ(g.TotalsLineText(0), QStringLiteral("Total 20")) << "the average is over the row count";
    EXPECT_EQ(g.TotalsLineText(1), QString()) << "a text column without caption shows nothing";
    g.setTotalsLineCaption(1, QStringLiteral("rows"));
    EXPECT_EQ(g.TotalsLineText(1), QStringLiteral("rows"));

    // Removing row 0 twice takes away 10 and 20, as the rows below move up; the row with 30 is
    // left.
    g.RemoveItem(0);
    g.RemoveItem(0);
    EXPECT_EQ(g.TotalsLineText(0), QStringLiteral("Total 30")) << "one row averages to itself";
    g.RemoveItem(0);
    EXPECT_EQ(g.TotalsLineText(0), QStringLiteral("Total 0")) << "no rows: no division by zero";
    // The column format also applies to the totals line: one row of 2.5 averages to 2.5 and shows
    // as 2.50.
    g.setColFormat(0, QStringLiteral("0.00"));
    g.AddItem(QStringLiteral("2.5"));
    EXPECT_EQ(g.TotalsLineText(0), QStringLiteral("Total 2.50"));
}

// Follows the colours of a new grid from run time through InitProperties into the bag and back.
// InitProperties must come before the save, because it replaces the theme's colours with the
// grid's own.
TEST(EditGridProperties, SavingANewGrid) {
    EditGrid g;
    EXPECT_EQ(g.GridColor(), Rgb(150, 190, 249)) << "at run time the grid follows the desktop's visual style";
    g.InitProperties();   // placed anew, as in the designer
    GridPropertyBag bag;
    g.WriteProperties(bag);
    // None of these colours is written for a newly placed grid, so a grid that loads the bag is
    // free to take its theme's.
    for (const char* colour : {"BackColor", "BackColorBkg", "BackColorEdit", "BackColorSel", "ForeColor", "ForeColorEdit",
                               "ForeColorHdr", "ForeColorSel", "BackColorEvenRows", "CustomColorFrom", "CustomColorTo",
                               "GridColor", "ProgressBarColor", "FocusRectColor"})
        EXPECT_FALSE(bag.contains(QString::fromLatin1(colour))) << colour;
    EXPECT_EQ(g.GridColor(), 0xC0C0C0u) << "a new grid keeps its own colours";
    // The fallback is False, so True can only come from an entry that was really stored.
    EXPECT_EQ(bag.read(QStringLiteral("AllowColumnResizing"), false).toBool(), true);
    // These entries are stored even though nothing was changed, unlike the group below, which is
    // left out.
    for (const char* always : {"ColumnHeaderSmall", "TotalsLineShow", "FocusRowHighlightKeepTextForecolor", "ShowRowNumbers",
                               "ShowRowNumbersVary"})
        EXPECT_TRUE(bag.contains(QString::fromLatin1(always))) << always;
    for (const char* left : {"Appearance", "BackColorEdit", "ForeColorHdr", "ProgressBarColor", "Font", "EditTrigger",
                             "MultiSelect", "Caption"})
        EXPECT_FALSE(bag.contains(QString::fromLatin1(left))) << left;
    EditGrid loaded;
    loaded.ReadProperties(bag);
    EXPECT_EQ(loaded.GridColor(), Rgb(150, 190, 249)) << "loaded at run time, the theme applies again";
}

TEST(EditGridProperties, LoadingStoredSettings) {
    GridPropertyBag bag;
    // Stored negative values lose their sign on loading: -1 reads back as 1 and -2 as 2.
    bag.writeAlways(QStringLiteral("MultiSelect"), -1);
    bag.writeAlways(QStringLiteral("GridLines"), -2);
    bag.writeAlways(QStringLiteral("Caption"), QStringLiteral("Visits"));
    bag.writeAlways(QStringLiteral("ThemeStyle"), 7);
    QFont big = QApplication::font();
    // A size unlike the application's, so the header font cannot match by merely keeping the
    // default.
    big.setPointSize(big.pointSize() + 6);
    bag.writeAlways(QStringLiteral("Font"), big);

    EditGrid g;
    g.ReadProperties(bag);
    EXPECT_EQ(g.MultiSelect(), 1);
    EXPECT_EQ(g.GridLines(), 2);
    EXPECT_TRUE(g.ShowRowNumbersVary()) << "absent from the bag it reads True";
    EXPECT_FALSE(g.AllowColumnResizing()) << "absent from the bag it reads False";
    EXPECT_EQ(g.Caption(), QStringLiteral("Visits"));
    EXPECT_EQ(g.ThemeStyle(), 7);
    EXPECT_EQ(g.FontHeader(), big) << "the header takes the cell font when it has none stored";
    // Loading leaves painting off; a caller has to switch it on.
    EXPECT_FALSE(g.Redraw());
    EXPECT_GT(g.Metrics().CaptionHeight, 0);

    // The comparison starts from what the grid itself saved, since the handmade bag lacks entries
    // and holds values that loading converts. Saving, loading and saving again must give the same
    // values.
    GridPropertyBag again;
    g.WriteProperties(again);
    EditGrid second;
    second.ReadProperties(again);
    GridPropertyBag third;
    second.WriteProperties(third);
    EXPECT_EQ(again.values(), third.values()) << "loading and saving unchanged settings is stable";
}
