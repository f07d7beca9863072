#pragma once
// Background pictures kept in the package database's one Develop row, read straight from the bytes.

#include <QImage>
#include <QString>

class QLabel;
class QPixmap;
class QWidget;

namespace vantrel {

class Database;
class Recordset;

inline const QString kMainPictureColumn = QStringLiteral("MainPicture");      // main window, dashboard
inline const QString kSplashPictureColumn = QStringLiteral("SplashPicture");  // splash window

// Makes `picture` the window's background (for an MDI area, the area's background).
void setBackgroundPicture(QWidget* window, const QImage& picture);

// Loads the picture kept in `fieldName` of the current row and makes it the window's background.
// False (and the window unchanged) when the column is empty, missing or holds no picture.
bool LoadPictureFromDB(QWidget* window, const Recordset& row, const QString& fieldName);

// Reads the Develop row of the package database and loads its picture column onto the window.
// When `packageDb` cannot be read, `reportFailure` shows "Error " and the description;
// otherwise the failure is passed over.
void TestLoadPicture(Database& packageDb, QWidget* window, const QString& fieldName, bool reportFailure);
// The picture kept in a column of the Develop row, for a window that draws its background itself;
// empty when there is no row or the column holds no picture. A failure to read the package
// database is reported as TestLoadPicture reports it.
QImage storedPicture(Database& packageDb, const QString& fieldName, bool reportFailure);

// The picture in the file at `path` (a patient's photo, the release picture in the home); null when
// it is none. A pipe or a device at the name (where others may have put one) is never waited on.
QPixmap pictureFile(const QString& path);

// The patient photo the visit, consultation, admission and discharge screens show while they hold no
// picture: a face on a green disc with a red cross badge.
QPixmap blankPatientPhoto();

// The picture across the top of the discharge screen: a blue wash with a heartbeat line and a red
// cross, `width` x `height`.
QPixmap decorativeBand(int width, int height);

// Shows the picture in the file at `path` in `box`, scaled to it and keeping its shape; an empty path
// or a file that holds no picture shows the blank patient photo. True when the file's picture shows.
bool showPatientPhoto(QLabel* box, const QString& path);

} // namespace vantrel
