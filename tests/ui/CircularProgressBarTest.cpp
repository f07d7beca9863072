// The circular progress bar: setter ranges, caption, the layers it draws, the animation and saved keys.
#include "ui/CircularProgressBar.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

#include <cmath>

using namespace vantrel;

// One bar serves all the checks, so each starts from the state the previous one left. The maximum
// is set before the value because the value is judged against the maximum in force at that moment.
TEST(CircularProgressBar, SettersHoldValuesInRange) {
    CircleProgressBar bar;
    struct Case { int max, set, expected; };
    // Too large a value is not simply limited: 150 with a maximum of 100 gives 0, while 80 with a
    // maximum of 50 gives 50. A plain clamp would fail the first row.
    const Case values[] = {{100, 150, 0}, {100, -5, 0}, {50, 80, 50}, {100, 100, 100}};
    for (const Case& c : values) {
        bar.setMax(c.max);
        bar.setValue(c.set);
        EXPECT_EQ(bar.value(), c.expected) << c.set;
    }
    bar.setMax(100);
    bar.setValue(60);
    // A maximum of 5 is raised to 10, and the 60 already held comes down to that new maximum.
    bar.setMax(5);
    EXPECT_EQ(bar.Max(), 10);
    EXPECT_EQ(bar.value(), 10);

    // A thickness outside 1 to 50 falls back to 10, not to the nearest limit: 51 gives 10, while
    // 50 is kept.
    const std::pair<int, int> thickness[] = {{0, 10}, {51, 10}, {50, 50}, {1, 1}};
    for (auto [set, expected] : thickness) {
        bar.setEpaisseur(set);
        EXPECT_EQ(bar.Epaisseur(), expected);
    }
    // Angles outside 0 to 360 become 0. A full turn of 360 is kept as such and not folded to 0.
    const std::pair<int, int> angles[] = {{361, 0}, {-1, 0}, {360, 360}, {45, 45}};
    for (auto [set, expected] : angles) {
        bar.setAdvanced_Style_BackGroundCircle2_Value(set);
        EXPECT_EQ(bar.Advanced_Style_BackGroundCircle2_Value(), expected);
    }
}

// The caption joins the value and the symbol, and either part can be left out: without the value
// only "%" remains, without the symbol only "7".
TEST(CircularProgressBar, CaptionFollowsValueAndSymbol) {
    CircleProgressBar bar;
    EXPECT_EQ(bar.captionText(), QStringLiteral("45%"));
    bar.setValueVisibility(false);
    EXPECT_EQ(bar.captionText(), QStringLiteral("%"));
    bar.setValueVisibility(true);
    bar.setCaptionSymbol(QString());
    bar.setValue(7);
    EXPECT_EQ(bar.captionText(), QStringLiteral("7"));
    bar.setCaptionVisible(false);
    bar.setValue(9);
    EXPECT_FALSE(bar.captionShown());
    EXPECT_EQ(bar.captionText(), QStringLiteral("7")); // hidden: left as it was
}

TEST(CircularProgressBar, BorderColourRedrawsOnlyWithBorder) {
    CircleProgressBar bar;
    const int before = bar.redrawCount();
    bar.setBorderColor(0x0000FF);
    EXPECT_EQ(bar.redrawCount(), before);
    bar.setBorder(true);
    // The count is taken again because switching the border on may redraw by itself; only the
    // colour change after it must add exactly one.
    const int withBorder = bar.redrawCount();
    bar.setBorderColor(0x00FF00);
    EXPECT_EQ(bar.redrawCount(), withBorder + 1);
}

TEST(CircularProgressBar, StaysSquare) {
    QWidget host;
    auto* bar = new CircleProgressBar(&host);
    // A visible widget gets its resize event at once, a hidden one only when it is shown. The
    // height then follows the width, 120 becoming 200. The host owns the bar and deletes it.
    host.show();
    bar->resize(200, 120);
    EXPECT_EQ(bar->size(), QSize(200, 200));
}

TEST(CircularProgressBar, AnimationTurnsWedgesBackwardsAndWraps) {
    CircleProgressBar bar;
    EXPECT_FALSE(bar.animating()); // a new bar shows the two wedges standing still
    // The ticks below are called by hand and no event loop runs between them, so a timer cannot
    // add steps of its own.
    bar.setAdvanced_Style_Animation(true);
    EXPECT_TRUE(bar.animating());
    bar.setAdvanced_Style_BackGroundCircle1_Start(2);
    bar.setAdvanced_Style_BackGroundCircle2_Start(30);
    bar.animationTick();
    EXPECT_EQ(bar.Advanced_Style_BackGroundCircle1_Start(), 1);
    bar.animationTick();
    // Each tick takes one degree off both starts. Wedge 1 goes 2, 1, 360, so the step below 1
    // wraps to 360 and never shows 0; wedge 2 goes from 30 to 28.
    EXPECT_EQ(bar.Advanced_Style_BackGroundCircle1_Start(), 360);
    EXPECT_EQ(bar.Advanced_Style_BackGroundCircle2_Start(), 28);
    // Leaving the advanced style stops the animation even though the animation setting itself is
    // not switched off here.
    bar.setAdvanced_Style(false);
    EXPECT_FALSE(bar.animating());
}

namespace {
// The colour of the bar's picture at `radius` pixels from the centre of a 100-pixel bar, at an angle
// measured clockwise from three o'clock.
QRgb circlePixelAt(const QImage& img, double radius, double degrees) {
    // Picture rows grow downwards, which makes a growing angle turn clockwise. Radius 40 at 135
    // degrees gives x = 50 - 28.28 and y = 50 + 28.28, so pixel (22, 78) at the lower left. The
    // radius must stay below 49.5, or the rounded position can leave the picture.
    const double a = degrees * M_PI / 180.0;
    return img.pixel(int(std::lround(50 + radius * std::cos(a))), int(std::lround(50 + radius * std::sin(a))));
}
} // namespace

TEST(CircularProgressBar, RingIsWholeWhateverTheValue) {
    QWidget host;
    host.resize(200, 200);
    auto* bar = new CircleProgressBar(&host);
    // The size must be 100 by 100 because circlePixelAt counts from a centre of (50, 50); the
    // pixel positions also rely on a device pixel ratio of 1.
    bar->setGeometry(0, 0, 100, 100);
    // Without the advanced style the outer band shows a whole background disc instead of two
    // wedges, so it can be sampled at 135 degrees.
    bar->setAdvanced_Style(false);
    const QRgb progress = qRgb(104, 170, 50);
    for (int value : {0, 25, 100}) {
        bar->setValue(value);
        const QImage img = bar->grab().toImage();
        // The ring band lies between 15 and 25 pixels from the edge: all of it in the progress
        // colour, the inactive colour covered everywhere.
        for (int degrees = 0; degrees < 360; degrees += 45)
            EXPECT_EQ(circlePixelAt(img, 30, degrees), progress) << value << " at " << degrees;
        EXPECT_EQ(circlePixelAt(img, 40, 135), qRgb(234, 234, 234)) << value; // the background disc
        // This point is 18 pixels above the centre, inside the ring's inner radius of 25.
        EXPECT_EQ(img.pixel(50, 32), qRgb(232, 232, 232)) << value;        // the centre disc, above the caption
        EXPECT_EQ(img.pixel(2, 2), qRgb(229, 229, 229)) << value;          // the margin
    }
    // Leaves the last picture, with value 100, in the build folder to be looked at. The result of
    // the save is not checked, so a failed write does not fail the test.
    bar->grab().save(QStringLiteral(VANTREL_BINARY_DIR) + QStringLiteral("/circle-progress.png"));
}

TEST(CircularProgressBar, NewBarShowsTwoWedgesInTheOuterBand) {
    QWidget host;
    host.resize(200, 200);
    auto* bar = new CircleProgressBar(&host);
    bar->setGeometry(0, 0, 100, 100);
    const QImage img = bar->grab().toImage();
    const QRgb wedge = qRgb(234, 234, 234), back = qRgb(229, 229, 229);
    // Wedge 1 runs from 150 degrees through 100, wedge 2 from 0 through 45; the rest of the band is
    // the control's own background.
    struct Case { double degrees; QRgb colour; };
    // Wedge 1 ends at 150 + 100 = 250 degrees, wedge 2 at 45. The samples keep 5 to 10 degrees
    // inside those edges, where blended edge pixels cannot disturb an exact colour match; 100 and
    // 300 fall in the two gaps.
    const Case band[] = {{160, wedge}, {240, wedge}, {10, wedge}, {40, wedge}, {100, back}, {300, back}};
    for (const Case& c : band) EXPECT_EQ(circlePixelAt(img, 40, c.degrees), c.colour) << c.degrees;
    EXPECT_EQ(circlePixelAt(img, 30, 300), qRgb(104, 170, 50)); // the ring, 10 pixels wide
    // The ring reaches out to radius 35, so 36 is just beyond it; at 300 degrees no wedge covers
    // the background there.
    EXPECT_EQ(circlePixelAt(img, 36, 300), back);
    EXPECT_EQ(img.pixel(50, 32), qRgb(232, 232, 232));
    EXPECT_EQ(bar->captionText(), QStringLiteral("45%"));
    EXPECT_FALSE(bar->animating());
}

TEST(CircularProgressBar, SavedSetOfBlackColoursStoresNoColourKey) {
    CircleProgressBar bar;
    // The braces hold pointers to member functions; the loop can deduce their type only while all
    // five setters share one signature.
    for (auto set : {&CircleProgressBar::setProgressbarColor, &CircleProgressBar::setprogressbar_frontof_color,
                     &CircleProgressBar::setBackColor, &CircleProgressBar::setProgressBackcolor,
                     &CircleProgressBar::setprograssInactiveZone})
        (bar.*set)(0);
    const QVariantMap saved = bar.savedKeys();
    for (const char* key : {"ProgressbarColor", "progressbar_frontof_color", "BackColor", "ProgressBackcolor", "prograssInactiveZone"})
        EXPECT_FALSE(saved.contains(QLatin1String(key))) << key;
    EXPECT_EQ(saved.value("value").toInt(), 45);

    // A new bar draws its ring in green, so reading 0 here shows that a missing colour key is
    // loaded as black and does not leave the starting colour in place.
    CircleProgressBar back;
    back.applySavedKeys(saved);
    EXPECT_EQ(back.ProgressbarColor(), 0u);
    EXPECT_EQ(back.BackColor(), 0u);
    EXPECT_EQ(back.value(), 45);

    // A restored set is taken as saved: no range rules.
    CircleProgressBar raw;
    // The setters would turn both of these numbers into 10.
    raw.applySavedKeys({{"Epaisseur", 70}, {"Max", 3}});
    EXPECT_EQ(raw.Epaisseur(), 70);
    EXPECT_EQ(raw.Max(), 3);
}

TEST(CircularProgressBar, ASetSavedUnderItsKeysLoadsAndSavesAgainUnderThem) {
    // The numbers and colours differ from key to key, so two keys swapped in loading or saving
    // would show. No colour is 0, since a black one would be left out of the saved set and break
    // the comparison below.
    const QVariantMap stored = {
        {"value", 30},
        {"ProgressbarColor", int(oleRgb(1, 2, 3))},
        {"progressbar_frontof_color", int(oleRgb(4, 5, 6))},
        {"BackColor", int(oleRgb(7, 8, 9))},
        {"ProgressBackcolor", int(oleRgb(10, 11, 12))},
        {"prograssInactiveZone", int(oleRgb(13, 14, 15))},
        {"ForeColor", int(oleRgb(16, 17, 18))},
        {"CaptionVisible", false},
        {"Transparent", true},
        {"Epaisseur", 12},
        {"BorderColor", int(oleRgb(19, 20, 21))},
        {"Border", true},
        {"Max", 80},
        {"Use_Gradient", true},
        {"CaptionSymbol", QStringLiteral(" pts")},
        {"ValueVisibility", false},
        {"Advanced_Style_BackGroundCircle1_Start", 11},
        {"Advanced_Style_BackGroundCircle1_Value", 22},
        {"Advanced_Style_BackGroundCircle2_Start", 33},
        {"Advanced_Style_BackGroundCircle2_Value", 44},
        {"Advanced_Style", false},
        {"Advanced_Style_Animation", true},
    };
    CircleProgressBar bar;
    bar.applySavedKeys(stored);
    EXPECT_EQ(bar.value(), 30);
    EXPECT_EQ(bar.ProgressbarColor(), oleRgb(1, 2, 3));
    EXPECT_EQ(bar.progressbar_frontof_color(), oleRgb(4, 5, 6));
    EXPECT_EQ(bar.BackColor(), oleRgb(7, 8, 9));
    EXPECT_EQ(bar.ProgressBackcolor(), oleRgb(10, 11, 12));
    EXPECT_EQ(bar.prograssInactiveZone(), oleRgb(13, 14, 15));
    EXPECT_EQ(bar.ForeColor(), oleRgb(16, 17, 18));
    EXPECT_FALSE(bar.CaptionVisible());
    EXPECT_TRUE(bar.Transparent());
    EXPECT_EQ(bar.Epaisseur(), 12);
    EXPECT_EQ(bar.BorderColor(), oleRgb(19, 20, 21));
    EXPECT_TRUE(bar.Border());
    EXPECT_EQ(bar.Max(), 80);
    EXPECT_TRUE(bar.Use_Gradient());
    EXPECT_EQ(bar.CaptionSymbol(), QStringLiteral(" pts"));
    EXPECT_FALSE(bar.ValueVisibility());
    EXPECT_EQ(bar.Advanced_Style_BackGroundCircle1_Start(), 11);
    EXPECT_EQ(bar.Advanced_Style_BackGroundCircle1_Value(), 22);
    EXPECT_EQ(bar.Advanced_Style_BackGroundCircle2_Start(), 33);
    EXPECT_EQ(bar.Advanced_Style_BackGroundCircle2_Value(), 44);
    EXPECT_FALSE(bar.Advanced_Style());
    EXPECT_TRUE(bar.Advanced_Style_Animation());
    // Comparing whole maps also catches a key that is missing or added, which the getters above
    // cannot.
    EXPECT_EQ(bar.savedKeys(), stored) << "saved again under the same keys";
    EXPECT_NE(bar.findChild<QLabel*>(QStringLiteral("lbl_progress")), nullptr);
}

// Loading stores the set as read, out-of-range values included, and draws nothing: the next full
// redraw draws it, starts the animation and raises a negative value to 0.
TEST(CircularProgressBar, ALoadedSetWaitsForTheNextRedraw) {
    QWidget host;
    host.resize(200, 200);
    auto* bar = new CircleProgressBar(&host);
    bar->setGeometry(0, 0, 100, 100);
    host.show();
    // Taken after the host is shown, so that redraws caused by placing and showing the bar are not
    // counted against the load.
    const int redraws = bar->redrawCount();
    bar->applySavedKeys({{"value", -5},
                         {"Epaisseur", 0},
                         {"Advanced_Style_BackGroundCircle1_Start", 400},
                         {"CaptionSymbol", QStringLiteral(" pts")},
                         {"Advanced_Style_Animation", true}});
    EXPECT_EQ(bar->redrawCount(), redraws);
    EXPECT_FALSE(bar->animating());
    EXPECT_EQ(bar->value(), -5);
    EXPECT_EQ(bar->Epaisseur(), 0);
    EXPECT_EQ(bar->Advanced_Style_BackGroundCircle1_Start(), 400);
    // The caption text is still that of the last redraw, although value() already answers -5.
    EXPECT_EQ(bar->captionText(), QStringLiteral("45%"));

    // The new size differs from the old one and the bar is visible, so the resize event comes at
    // once and brings the full redraw. How many redraws it takes is left open.
    bar->resize(120, 120);
    EXPECT_GT(bar->redrawCount(), redraws);
    EXPECT_TRUE(bar->animating());
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(bar->captionText(), QStringLiteral("0 pts"));
}
