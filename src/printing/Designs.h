#pragma once
// Print designs: a titled report file offered for one document kind, kept in the register's
// `Design` table so that every company sees the same designs.

#include "books/HeldRows.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vantrel {

class Database;

struct DesignRow {
    qint64 id = 0;
    QString name;        // DesignName
    QString kind;        // TransactionType, one of designKinds()
    QString setDefault;  // "Y" or "N"
    QString path;        // report file name inside the program home
    HeldRow held;        // the row as it was read (a design made from an id alone: as it stands)
};

const QStringList& designKinds();

// Designs whose title, default mark and kind begin with the given texts (any letter case), in title
// order; an empty `pathPrefix` does not filter the file.
std::vector<DesignRow> listDesigns(Database& registerDb, const QString& titlePrefix, const QString& defaultPrefix,
                                   const QString& kindPrefix, const QString& pathPrefix = {});
// The designs of one kind in title order, as the print bill window offers them.
std::vector<DesignRow> designsOfKind(Database& registerDb, const QString& kind);
std::optional<DesignRow> loadDesign(Database& registerDb, qint64 id);
qint64 nextDesignId(Database& registerDb);
// Writes the design in one transaction and returns its id: id 0 adds it under a new id taken inside
// that transaction; another id updates that row in place, only as it was loaded (books/HeldRows.h):
// a design deleted or saved again meanwhile at another desk is refused, never written again. `saved`
// receives the design as the window now holds it.
qint64 saveDesign(Database& registerDb, const DesignRow& design, HeldRow* saved = nullptr);
// True when the held design was there and is deleted; refused when its id holds another since.
bool deleteDesign(Database& registerDb, const HeldRow& design);

// The full path of a design's report file: inside the program home, whatever the stored text says.
QString designReportPath(const QString& storedPath);

// A report file chosen anywhere: one outside the program home is copied into it. Returns the name
// to store, or an empty text with `error` set when a different file of that name is already there.
QString adoptReportFile(const QString& chosenPath, QString* error);

} // namespace vantrel
