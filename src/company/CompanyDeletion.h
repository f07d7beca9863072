#pragma once
// Deleting a company for good: its register rows and its folder, behind a typed confirmation word
// and guards that keep the data root, the open company and other companies' folders safe.

#include "platform/Database.h"

#include <QString>
#include <vector>

namespace vantrel {

// The word typed to confirm a deletion: a setting whose default is the word the program always had.
QString deleteConfirmationWord();

struct PickedCompany {
    QString name;
    QString databaseFile;
    QString folder;
    QString startDate;  // "dd-MM-yyyy"
};

// The picker's rows: every database file under `root` whose name contains the company database's
// name (case ignored), opened as the folder's company database; a database that cannot be read is
// passed over. Folders in ascending path order, then files, then company names.
std::vector<PickedCompany> pickerCompanies(const QString& root);
// The picker's rows of one folder the scan found, as pickerCompanies lists them.
std::vector<PickedCompany> pickerCompaniesIn(const QString& folder);

// Why `folder` may not be deleted, or empty when it may: the data root itself, a folder that holds the
// data root, the open company's folder (or one holding it), a folder holding other companies, a folder
// outside the data root and one without a company database are refused.
QString deletionRefusal(const QString& folder, const QString& dataRoot, const QString& openFolder);

// Removes the register rows whose stored path names `folder` exactly and the folder with everything
// in it, after the guards above. A company that any desk has open is refused ("... is open at another
// desk"). The folder is first moved aside (into its deletedFolderMark) in one rename, then the
// register rows go, then the folder is removed: a failure before the rows went leaves the company
// whole and listed; after, it is gone from both, and what could not be removed stays aside (a line in
// the log). Throws DbError (a refusal too).
void deleteCompany(Database& registerDb, const QString& folder, const QString& dataRoot, const QString& openFolder);

// What a deletion cut short (the program killed, the power gone) left in the deleted-folder marks
// beside the register's folders: a folder moved aside whose register row is still there (the
// deletion never committed) goes back to its name, whole and listed; anything else there (its rows
// gone) is removed. Run at the start, under the register's write lock, which a deletion holds from
// its move to its commit.
void finishCutShortDeletions(Database& registerDb);

} // namespace vantrel
