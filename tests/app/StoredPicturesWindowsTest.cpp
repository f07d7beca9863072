// The pictures kept in the package database behind the windows that show them: the main picture
// behind the main window and the dashboard, the splash picture behind the splash.
#include "MainWindowFixture.h"

#include "app/frmCalender.h"
#include "app/frmSplash.h"

#include <QBuffer>
#include <QImage>

using namespace vantrel;

namespace {
QByteArray storedJpeg(const QColor& colour) {
    QImage img(QSize(80, 60), QImage::Format_RGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG");
    return bytes;
}

// A JPEG keeps a plain colour to within a step or two.
bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 4 && std::abs(a.green() - b.green()) <= 4 && std::abs(a.blue() - b.blue()) <= 4;
}
} // namespace

TEST_F(MainWindowTest, MainPictureBehindTheMainWindowAndDashboardSplashPictureBehindTheSplash) {
    const QColor main(20, 120, 200), splash(200, 60, 20);
    PackageDb.exec(QStringLiteral("UPDATE Develop SET MainPicture = ?, SplashPicture = ?"), {storedJpeg(main), storedJpeg(splash)});
    ASSERT_EQ(PackageDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Develop")).toInt(), 1);

    MDIForm1* window = MDIForm1::instance();
    window->resize(900, 600);
    window->show();
    const QImage areaPicture = window->mdiArea()->background().textureImage();
    ASSERT_FALSE(areaPicture.isNull());
    EXPECT_TRUE(near(areaPicture.pixelColor(40, 30), main));

    auto* dash = Screens::get<frmCalender>();
    QCoreApplication::processEvents();
    const QImage dashboard = dash->grab().toImage();
    // Above the support panel and left of the calendar, where only the background shows.
    EXPECT_TRUE(near(dashboard.pixelColor(dashboard.width() / 2, 12), main)) << dashboard.pixelColor(dashboard.width() / 2, 12).name().toStdString();

    frmSplash first;
    const QImage shown = first.grab().toImage();
    EXPECT_TRUE(near(shown.pixelColor(shown.width() / 2, 8), splash)) << shown.pixelColor(shown.width() / 2, 8).name().toStdString();
    EXPECT_TRUE(messages().isEmpty());
}
