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

// Folders of the home and of the open company (`companyFolder`, `company`), for the day `day`.
std::vector<SystemShortcut> systemShortcuts(const QString& companyFolder, const QString& company, const QDate& day);

} // namespace vantrel
