/*
 * Checks how pictures reach a window: from BLOB columns of the Develop table as a background, and
 * from a photo file into a label. The StoredPictures cases share the global PackageDb, which SetUp
 * opens and gives an empty Develop table and TearDown closes. DialogScript collects the error
 * boxes, which tells a silent failure from a reported one. The photo case works on files in a
 * folder of its own and needs no database.
 */
#include "DialogScript.h"
#include "PlantedNames.h"
#include "TempHome.h"
#include "common/Globals.h"
#include "common/Pictures.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QTemporaryDir>
#include <QWidget>

using namespace vantrel;

namespace {
// Encodes a one-colour picture in memory; its size is what the tests recognise it by.
QByteArray jpegBytes(QSize size) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(QColor(20, 120, 200));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG");
    return bytes;
}

// A brush without a texture gives 0 by 0, so a window with no picture cannot pass for one that has
// it.
QSize backgroundSize(const QWidget& w) { return w.palette().brush(QPalette::Window).texture().size(); }
} // namespace

class StoredPictures : public TempHomeTest {
protected:
    void SetUp() override {
        PackageDb = Database::open(home.file(QStringLiteral("Package.mdb")), QStringLiteral("k"), true);
        PackageDb.execScript(QStringLiteral("CREATE TABLE Develop (MainPicture BLOB, SplashPicture BLOB, OM2 TEXT)"));
        // Pictures are read from memory: the temporary folder must stay as it was.
        qputenv("TMPDIR", tmp.path().toLocal8Bit());
    }
    void TearDown() override {
        // A picture written to a temporary file on its way to the window, and left there, would
        // show up here.
        EXPECT_TRUE(QDir(tmp.path()).isEmpty()) << "files left in the temporary folder";
        // The variable belongs to the whole process and would otherwise name a folder that is
        // removed together with `tmp`.
        qunsetenv("TMPDIR");
        PackageDb.close();
    }
    QTemporaryDir tmp;
};

TEST_F(StoredPictures, PictureColumnBecomesTheBackground) {
    PackageDb.exec(QStringLiteral("INSERT INTO Develop (MainPicture, SplashPicture) VALUES (?, ?)"),
                   {jpegBytes({64, 48}), jpegBytes({32, 16})});
    QWidget dashboard, splash;
    QMdiArea area;
    DialogScript messages;
    TestLoadPicture(PackageDb, &dashboard, kMainPictureColumn, true);
    TestLoadPicture(PackageDb, &splash, kSplashPictureColumn, false);
    // A QMdiArea paints its own background brush, so the picture is looked for in background() and
    // not in the palette.
    TestLoadPicture(PackageDb, &area, kMainPictureColumn, true);
    EXPECT_EQ(backgroundSize(dashboard), QSize(64, 48));
    EXPECT_TRUE(dashboard.autoFillBackground());
    EXPECT_EQ(backgroundSize(splash), QSize(32, 16));
    EXPECT_EQ(area.background().texture().size(), QSize(64, 48));
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(StoredPictures, EmptyOrBadColumnsAndNoRowLeaveTheWindowAsDesigned) {
    DialogScript messages;
    QWidget w;
    // Taken before the first load and compared at the end, after no row, a NULL, bytes that are no
    // picture and an unknown column.
    const QBrush designed = w.palette().brush(QPalette::Window);
    TestLoadPicture(PackageDb, &w, kMainPictureColumn, true);  // no Develop row
    PackageDb.exec(QStringLiteral("INSERT INTO Develop (MainPicture, SplashPicture) VALUES (NULL, ?)"),
                   {QByteArray("not a picture")});
    TestLoadPicture(PackageDb, &w, kMainPictureColumn, true);
    TestLoadPicture(PackageDb, &w, kSplashPictureColumn, true);
    Recordset rs = PackageDb.query(QStringLiteral("SELECT * FROM Develop"));
    // Moves to the first row, so the three direct calls below have a row to read from.
    ASSERT_TRUE(rs.next());
    EXPECT_FALSE(LoadPictureFromDB(&w, rs, kMainPictureColumn));
    EXPECT_FALSE(LoadPictureFromDB(&w, rs, kSplashPictureColumn));
    EXPECT_FALSE(LoadPictureFromDB(&w, rs, QStringLiteral("NoSuchColumn")));
    EXPECT_EQ(w.palette().brush(QPalette::Window), designed);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(StoredPictures, UnreadablePackageDatabaseIsReportedOnlyWhereAsked) {
    // Closed first, so the reads below fail. The last argument then decides: false stays silent,
    // true puts up one box.
    PackageDb.close();
    DialogScript messages;
    QWidget w;
    TestLoadPicture(PackageDb, &w, kSplashPictureColumn, false);
    EXPECT_TRUE(messages.shown.isEmpty());
    TestLoadPicture(PackageDb, &w, kMainPictureColumn, true);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("Error "))) << messages.shown[0].text.toStdString();
    // "Error " is 6 characters long, so a longer text has something after it.
    EXPECT_GT(messages.shown[0].text.size(), 6);
    EXPECT_TRUE(messages.shown[0].title.isEmpty());
}

// A patient's photo is a path kept in the books, to a file where any desk user may put something
// else: a pipe planted at that name holds no desk that shows or picks the photo; it shows no picture.
TEST(PatientPhotos, APipeAtAPhotosNameIsNeverWaitedOn) {
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("asha.jpg"));
    {
        // The block ends the QFile's life, which closes the file and writes out its bytes before
        // the photo is read.
        QFile f(photo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(jpegBytes(QSize(30, 40)));
    }
    // An ordinary open of a pipe for reading waits until something opens it for writing, so
    // reading this name like a normal file could hang the test.
    planted::Pipe pipe(dir.filePath(QStringLiteral("ravi.jpg")));
    ASSERT_TRUE(pipe.made());
    QLabel box;
    box.resize(60, 80);
    EXPECT_EQ(pictureFile(photo).size(), QSize(30, 40));
    EXPECT_TRUE(showPatientPhoto(&box, photo));
    EXPECT_TRUE(pictureFile(dir.filePath(QStringLiteral("ravi.jpg"))).isNull());
    EXPECT_FALSE(showPatientPhoto(&box, dir.filePath(QStringLiteral("ravi.jpg"))));
    EXPECT_FALSE(box.pixmap().isNull());  // the blank photo
    // Asked last, after both pictureFile and showPatientPhoto have met the pipe.
    EXPECT_FALSE(pipe.heldAReader());
}
