#pragma once
// The print bill window's work on the databases: copy presets, copy titles, the register's copy
// settings and the multi-copy print that takes them.

#include "printing/PrintJob.h"
#include "printing/ReportEngine.h"

#include <QString>
#include <optional>
#include <vector>

namespace vantrel {

class Database;

struct CopyChoice {
    bool original = false, transporter = false, duplicate = false, blank = false;
};

struct BillPrintSettings {
    CopyChoice copies;
    QString printMode;      // "Y": one copy printed at once; anything else: every chosen copy
    bool ewayLink = false;
};

// From the company's Options row (ON13 the copy preset, YN1 the e-way link).
BillPrintSettings billPrintSettings(Database& companyDb);

// The title of the first ticked copy; nullopt when none is ticked (the blank copy's title is empty).
std::optional<QString> copyTitle(const CopyChoice& copies);
QString copyTitleOf(int copy);  // 0 Original, 1 Transporter, 2 Duplicate

// Writes the copy title into every staged row.
void setStagedCopyTitle(Database& registerDb, const QString& title);

// Writes the chosen design and copies into the register's Path row (OT7, OT11, OT12, OT13).
void writeCopySettings(Database& registerDb, const QString& designPath, const CopyChoice& copies);

// The staged rows as they are now, every column: what the bill window keeps from its opening on, so
// that its actions print the bill it was opened for whatever this desk stages afterwards.
std::vector<ReportRow> keptStagedRows(Database& registerDb);
// `rows` with `title` in T33.
std::vector<ReportRow> withCopyTitle(std::vector<ReportRow> rows, const QString& title);

// Prints the copies the Path row asks for, one after another, each with its title in T33, over
// `rows`; the staging table itself is not changed. Returns the number of copies printed, `last` the
// last one's job. Throws ReportError or DbError.
int printCopiesFromSettings(Database& registerDb, const std::vector<ReportRow>& rows, PrintedJob& last);

} // namespace vantrel
