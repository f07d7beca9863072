#pragma once
// Each desk stages its prints into its own copy of the register's `Printing` table: a temporary table
// of the same name and columns on its register connection, which every statement of that connection
// reaches in place of the shared table (the engine looks a name up among the temporary tables
// first). A print reads only what its desk staged, and staging never writes to the shared file.
// Beside it, `PrintingHeader` (the same columns, one row) holds what a print staged once for all its
// lines.

namespace vantrel {

class Database;

// Gives the connection its own staging table (made again when the shared table's columns changed).
void useDeskStaging(Database& registerDb);
// Drops it, so that statements reach the shared table again (while its layout is changed).
void dropDeskStaging(Database& registerDb);

} // namespace vantrel
