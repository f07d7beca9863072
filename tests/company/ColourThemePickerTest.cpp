// The colour-theme picker: the field it generates, and the Path row Ok writes before it repaints
// the side bar.
#include "company/frmColorPicker.h"

#include "DialogScript.h"
#include "TempHome.h"
#include "common/Globals.h"
#include "common/Hooks.h"
#include "company/frmColorPickerTheme.h"
#include "ui/FaceButton.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QAbstractButton>
#include <QTest>

using namespace vantrel;
using namespace vantrel::picker;

namespace {

class ColourThemePickerTest : public TempHomeTest {
protected:
    void SetUp() override {
        RegisterDb = Database::open(home.file("register.db"), QStringLiteral("k"), true);
        // The register's Path table with the theme columns (its other columns do not matter here).
        RegisterDb.exec(QStringLiteral("CREATE TABLE Path (ID INTEGER PRIMARY KEY, DataPath TEXT, OM10 TEXT, "
                                       "OM11 TEXT, OM12 TEXT, OM13 TEXT, OM14 TEXT, OM15 TEXT, ON10 REAL, ON11 REAL)"));
        RegisterDb.exec(QStringLiteral("INSERT INTO Path (ID, DataPath) VALUES (1, 'Data 7')"));
        // The side bar repaints from the row as it stands when it is called.
        Hooks::set(hook::ApplySidebarTheme, [this] {
            ++applied;
            switchedOn = column("ON11").toInt() == 1;
        });
    }
    void TearDown() override {
        Hooks::resetForTests();
        RegisterDb = Database();
    }
    QVariant column(const char* name) {
        return RegisterDb.scalar(QStringLiteral("SELECT %1 FROM Path").arg(QLatin1String(name)));
    }
    int applied = 0;
    bool switchedOn = false;
};

template <typename T> T* child(QWidget& w, const char* name) {
    T* c = w.findChild<T*>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

} // namespace

TEST(ColourThemeArithmetic, ChannelRules) {
    const std::pair<int, int> webSafe[] = {{0, 0}, {26, 0}, {27, 51}, {51, 51}, {76, 51}, {77, 102},
                                           {128, 153}, {179, 204}, {229, 204}, {230, 255}, {255, 255}};
    for (auto [in, out] : webSafe) EXPECT_EQ(WebSafe(in), out) << in;
    const std::pair<int, int> percent[] = {{255, 100}, {128, 50}, {1, 0}, {3, 1}};
    for (auto [in, out] : percent) EXPECT_EQ(channelPercent(in), out) << in;
    EXPECT_EQ(HexByte(10), QStringLiteral("0A"));
    EXPECT_EQ(HexByte(255), QStringLiteral("FF"));
    int r, g, b;
    GetRGB(-1, r, g, b);
    EXPECT_EQ(std::make_tuple(r, g, b), std::make_tuple(-1, 0, 0));
    GetRGB(0xA75C0A, r, g, b);
    EXPECT_EQ(std::make_tuple(r, g, b), std::make_tuple(10, 92, 167));
}

TEST(ColourThemeArithmetic, FieldRunsFromGreyToTheBaseColour) {
    const QImage f = generateColourField(255, 0, 0, false);
    EXPECT_EQ(f.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(f.pixel(0, 255), qRgb(0, 0, 0));
    EXPECT_EQ(f.pixel(255, 0), qRgb(255, 0, 0));
    EXPECT_EQ(f.pixel(255, 200), qRgb(255, 0, 0)); // the right-hand column is the base colour in every row
    const QImage safe = generateColourField(255, 128, 10, true);
    for (int y = 0; y < 256; y += 17)
        for (int x = 0; x < 256; x += 13) {
            const QRgb p = safe.pixel(x, y);
            for (int c : {qRed(p), qGreen(p), qBlue(p)}) EXPECT_EQ(c % 51, 0) << x << "," << y;
        }
    const QImage neg = generateColourField(-1, 0, 0, false);
    EXPECT_EQ(neg.pixel(255, 0), qRgb(1, 0, 0));
    const QImage strip = hueStrip();
    EXPECT_EQ(strip.size(), QSize(19, 256));
    EXPECT_EQ(strip.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(strip.pixel(0, 42), qRgb(255, 0, 253));
    EXPECT_EQ(strip.pixel(0, 83), qRgb(11, 0, 255));
    EXPECT_EQ(strip.pixel(0, 85), qRgb(0, 0, 255));
    EXPECT_EQ(strip.pixel(0, 128), qRgb(0, 255, 252));
    EXPECT_EQ(strip.pixel(0, 170), qRgb(0, 255, 0));
    EXPECT_EQ(strip.pixel(0, 213), qRgb(255, 252, 0));
    EXPECT_EQ(strip.pixel(0, 255), qRgb(255, 0, 0));
}

TEST_F(ColourThemePickerTest, OkWritesTheChosenTargetAndRepaintsTheSideBar) {
    DialogScript messages;
    frmColorPicker picker;
    picker.GetColor(0);
    EXPECT_EQ(child<QLineEdit>(picker, "txtHEX")->text(), QStringLiteral("FF0000"));

    // A swatch's colour, picked at the field's top-right corner, as the background.
    picker.pickSystemColour(13); // highlight: navy
    EXPECT_EQ(child<QLineEdit>(picker, "txtB")->text(), QStringLiteral("128"));
    child<QCheckBox>(picker, "chkBold")->setChecked(true);
    QTest::mouseClick(child<QAbstractButton>(picker, "cmdOk"), Qt::LeftButton);
    EXPECT_EQ(column("OM10").toString(), QStringLiteral("0"));
    EXPECT_EQ(column("OM11").toString(), QStringLiteral("0"));
    EXPECT_EQ(column("OM12").toString(), QStringLiteral("128"));
    EXPECT_EQ(column("ON10").toInt(), 1);
    EXPECT_EQ(column("ON11").toInt(), 1);
    EXPECT_TRUE(column("OM13").isNull());
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Colour Theme Update Sucessfully")});
    EXPECT_EQ(applied, 1);
    EXPECT_TRUE(switchedOn);

    // The font colour: the field's white corner, without bold.
    child<FaceButton>(picker, "cmdFore")->click();
    EXPECT_EQ(child<FaceButton>(picker, "cmdFore")->BackColor(), 0xA75C0Au);
    EXPECT_EQ(child<FaceButton>(picker, "cmdBack")->BackColor(), 0xE0E0E0u);
    picker.setMarker(0, 0);
    child<QCheckBox>(picker, "chkBold")->setChecked(false);
    QTest::mouseClick(child<QAbstractButton>(picker, "cmdOk"), Qt::LeftButton);
    EXPECT_EQ(column("OM13").toString(), QStringLiteral("255"));
    EXPECT_EQ(column("OM12").toString(), QStringLiteral("128")); // the background stays
    EXPECT_EQ(column("ON10").toInt(), 0);
    EXPECT_EQ(column("OM14").toString(), QStringLiteral("255"));

    // By default: only the switch goes off, the colours stay for later.
    child<QCheckBox>(picker, "chkDefault")->setChecked(true);
    QTest::mouseClick(child<QAbstractButton>(picker, "cmdOk"), Qt::LeftButton);
    EXPECT_EQ(column("ON11").toInt(), 0);
    EXPECT_EQ(column("OM10").toString(), QStringLiteral("0"));
    EXPECT_EQ(applied, 3);
    EXPECT_FALSE(switchedOn);
}

TEST_F(ColourThemePickerTest, TypedTextNeverReachesTheRegister) {
    DialogScript messages;
    frmColorPicker picker;
    child<QLineEdit>(picker, "txtR")->setText(QStringLiteral("1', ON11='1"));
    QTest::mouseClick(child<QAbstractButton>(picker, "cmdOk"), Qt::LeftButton);
    EXPECT_TRUE(column("OM10").isNull());
    EXPECT_TRUE(column("ON11").isNull());
    EXPECT_EQ(applied, 0);
    ASSERT_EQ(messages.texts().size(), 1);
    EXPECT_NE(messages.texts()[0], QStringLiteral("Colour Theme Update Sucessfully"));
}

TEST_F(ColourThemePickerTest, MarkerStaysInTheFieldAndStripPicksItsRow) {
    frmColorPicker picker;
    picker.setMarker(400, -20);
    EXPECT_EQ(picker.marker(), QPoint(255, 0));
    picker.pickFromStrip(85);
    EXPECT_EQ(picker.baseColour(), QColor(0, 0, 255));
    EXPECT_EQ(picker.marker(), QPoint(255, 0)); // the marker stays where it was
    EXPECT_EQ(child<QLineEdit>(picker, "txtHEX")->text(), QStringLiteral("0000FF"));
    picker.pickFromStrip(300); // released below the strip: no colour there
    EXPECT_EQ(picker.field().pixel(255, 0), qRgb(1, 0, 0));
    picker.show();

    // Pressing on the strip brings its marker to the pointer, two pixels up; releasing takes the
    // colour of the row under the pointer (the picture starts inside a two-pixel border).
    auto* strip = child<QWidget>(picker, "picColorSlider");
    const QPoint at(5, 2 + 100);
    QTest::mousePress(strip, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(child<QWidget>(picker, "lblSlider")->y(), strip->y() + 100 - 2);
    QTest::mouseRelease(strip, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(picker.baseColour(), QColor(0, 90, 255));
    picker.grab().save(QStringLiteral(VANTREL_BINARY_DIR) + QStringLiteral("/colour-picker.png"));
}
