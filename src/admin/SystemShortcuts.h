#pragma once
// The seventeen rows of the system shortcuts window and the folder each one opens here.

#include <QDate>
#include <QString>
#include <vector>

namespace vantrel {

struct SystemShortcut {
    QString caption;
    QString folder;  // empty: the row has no counterpart on this desktop
};

// Folders of the home and of the open company's folder `companyFolder` (empty before a company is
// opened: that row then opens the user's home, where the file manager starts of itself). The
// company's backup row is the home's Backup folder, then `companyName`, then the short English name
// of `today` ("Backup/City Care/Wed").
std::vector<SystemShortcut> systemShortcuts(const QString& companyFolder, const QString& companyName, const QDate& today);

} // namespace vantrel
