#pragma once
// Background pictures kept in the package database's one Develop row, read straight from the bytes.

#include <QImage>
#include <QString>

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

} // namespace vantrel
