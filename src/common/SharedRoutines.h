#pragma once
// Small program-wide routines that screens everywhere call. None keeps state between calls; failures
// rise to the caller as AppError (or DbError), whose screen shows them in the program-wide error box.

#include "common/Dialogs.h"
#include "platform/Errors.h"

#include <QMessageBox>
#include <QString>

#include <functional>
#include <stdexcept>

class QWidget;

namespace vantrel {

class Database;

// A failure with the number and description that the error box shows.
class AppError : public Error {
public:
    using Error::Error;
};

inline constexpr int kTypeMismatch = 13;
inline constexpr int kNoConnection = 0;

// ---- message boxes: see app/Dialogs.h -----------------------------------------------------
// The three forms of the error box text: "Error 3024\r description" (program-wide), the same
// without the blank, and the program-wide text followed by the request to contact the vendor.
QString errorBoxText(int number, const QString& description);
QString errorBoxTextPlain(int number, const QString& description);
QString errorBoxTextContactVendor(int number, const QString& description);
// Shows the program-wide error box (information icon) for a failure.
void showErrorBox(int number, const QString& description);
void showErrorBox(const std::exception& failure);

// The program's own title, for boxes that pass none.
QString applicationTitle();

// ---- amounts and labels ---------------------------------------------------------------------
// Two decimals with Indian digit grouping: 1,23,45,678.00; -1,234.50; 0.50.
QString FormatIndianAmount(double amount);
// The same for text that reads as a number; anything else throws AppError (type mismatch).
QString FormatIndianAmount(const QString& amount);

// Short label of a voucher kind for narrow columns ("Payment" -> "Pmnt"); other kinds unchanged.
QString ShortVoucherType(const QString& kind);

// ---- web, machine, processes ----------------------------------------------------------------
// Body of a GET request whatever its status; a transport failure throws AppError.
QString HttpGetText(const QString& url);
// Fetches `url` into `targetFile`. Never throws: a failed download leaves the target as it was.
// Returns whether the file was written.
bool DownloadUrlToFile(const QString& url, const QString& targetFile);
// Folder picker; empty text when cancelled.
QString BrowseForFolder(QWidget* owner, const QString& initialFolder, const QString& prompt);
QString GetComputerNameText();
// Ends this user's processes started from a program of that file name.
void TerminateProcessByName(const QString& imageName);

// ---- database passwords -------------------------------------------------------------------------
inline constexpr int kMaxDatabasePasswordLength = 20;
// Gives the database file the new password in place of the old one. A password over 20 characters
// is refused with a message; any other failure (wrong old password, missing file) is silent.
void ChangeDatabasePassword(const QString& path, const QString& oldPassword, const QString& newPassword);

// ---- data source --------------------------------------------------------------------------------
// Points the user data source of the company database at `companyFolder`'s database, replacing an
// earlier entry of that name. `iniFile` defaults to $ODBCINI, else ~/.odbc.ini.
void RegisterCompanyDataSource(const QString& companyFolder, const QString& iniFile = {});
QString userDataSourceFile();

} // namespace vantrel
