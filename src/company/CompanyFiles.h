#pragma once
// Where the company files lie: the data root, the company folders and their database. The session
// and the login are reached through the calls in common/Hooks.h.

#include "platform/Database.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace vantrel {

inline const QString CompanyDatabaseName = QStringLiteral("Ravodurevu12.mdb");
inline const QString CompanyTemplateFile = QStringLiteral("DB/Ravodurevu12_Backup.mdb");

void endCurrentSession();

// The template of a company database in the program home.
QString companyTemplatePath();
// Copies the company template into `target`, a new file (a new company's or a new year's database).
// Throws DbError: a full disk said as full, a template missing or unreadable said as such.
void copyCompanyTemplate(const QString& target);
// The data root as stored in the register's Path row (the last row's DefaultPath; empty when none).
QString storedDataRoot(Database& registerDb);
// The folder a stored data root names: exactly "Data" is the home's Data folder; another relative
// value is relative to the home; an absolute one stands as it is.
QString resolveDataRoot(const QString& stored);
// A stored company path (absolute, or relative to the home) as a clean absolute path.
QString resolveStoredPath(const QString& stored);
QString companyDatabaseFile(const QString& folder);
// A company folder as the register keeps it: the data root as stored, "/", the folder's name.
QString storedCompanyPath(const QString& storedRoot, const QString& folderName);
// Opens the company database of `folder` under the common password to work in; a damaged file is
// refused untouched (see Database::openChecked). Throws DbError. `pulse`: see openChecked.
Database openCompanyFolder(const QString& folder, const std::function<void()>& pulse = {});
// The same as the first step of an opening: another desk holding the file is waited for within the
// opening's one wait, and held beyond it the opening is refused in its own words (busyOpeningText).
Database openCompanyFolder(const QString& folder, const DeskWait& wait);
// Opens it to read a few rows (the company list) without the check, which reads every page; nothing
// may be written through it.
Database readCompanyFolder(const QString& folder);
// Holds the company database of `folder` alone (see openAlone): a closed Database when a desk has it
// open. Throws DbError when it cannot be opened.
Database holdCompanyFolderAlone(const QString& folder);

// Error texts of the three boxes: the program-wide one, the scan's (no blank), and the one that asks
// the user to call for help.
QString errorBoxText(const DbError& e);
QString scanErrorText(const DbError& e);
QString vendorErrorText(const DbError& e);

// The next company number: Ida on the register, then past every "Data N" folder already in the root
// and every number a deleted company had (its mark, deletedFolderMark): a desk may still name its
// folder, and no other company is ever found there.
qint64 nextCompanyNumber(Database& registerDb, const QString& dataRoot);
// The hidden folder beside a company folder that a deletion moves the folder into before it removes
// it; it stays, empty, as the mark of the number the company had.
QString deletedFolderMark(const QString& folder);

// Brings a company database, with the register and package files, to the current layout (every change
// that is already in place is passed over). `pulse`: see UpgradeCompanyDatabase.
void upgradeCompany(Database& db, Database& registerDb, Database& packageDb, const std::function<void()>& pulse = {});
void upgradeCompany(Database& db, Database& registerDb, Database& packageDb, const DeskWait& wait);

// Holds every company folder the register names, and the data root that holds them unless every
// user may write in it, to the home's rule (holdSharedFolder): those that lie outside `home`, a link
// into it followed (the home is held by itself), that hold a company. The words for each that
// breaks it.
QStringList holdCompanyFolders(Database& registerDb, const QString& home);

// Removes a folder with everything in it; true when nothing is left. A link in it is removed
// itself: nothing it points to is changed or removed.
bool removeFolder(const QString& folder);

} // namespace vantrel
