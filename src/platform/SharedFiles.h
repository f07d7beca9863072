#pragma once
// What the files several desks share need beyond a plain open: the check before a file is worked in,
// the keys of the passwords the program ships with, and work on temporary tables without a lock.

#include "platform/Database.h"

#include <QString>

#include <functional>
#include <memory>

namespace vantrel {

// The database passwords every installation was made with (the defaults of their settings). Whoever
// has the program has them, so their keys are not stretched: that would cost every start its time
// and memory and protect nothing.
inline const QString kShippedDatabasePassword = QStringLiteral("quietmango");
inline const QString kShippedInfoPassword = QStringLiteral("brazen");
bool isShippedPassword(const QString& password);

// Opens an existing file to work in. It must pass the engine's quick check, which reads every page
// and so proves each page's authentication, or it is refused untouched with a message that names it
// and points to the backups. A file this program checked and then closed cleanly, unchanged on the
// disk since and with no log beside it, is not read again (see closedCleanSinceCheck). Then it keeps
// a write-ahead log, so that a save, a report and a snapshot on several desks run at once (see
// docs/ARCHITECTURE.md). `pulse`, when given, is called while a large file is checked or moved.
// Another desk holding the file (a save, or its own opening converting the file's pages or renewing
// its key) is waited for as a read waits, `pulse` called meanwhile; the second form waits until the
// deadline of `wait`, shared with whatever else the caller's work waits for. Held beyond it, the
// open throws the busy DbError and the file is as it was. A file another desk moved into place
// while this one waited is opened afresh: nothing is ever worked in a file that is no longer there.
Database openChecked(const QString& path, const QString& key, const std::function<void()>& pulse = {});
Database openChecked(const QString& path, const QString& key, const DeskWait& wait);

// Whether `path` is as the program left it at a clean close after a full check: no log beside it,
// and the same file on the disk with the size and change time of that close (kept in a hidden stamp
// file beside it, ".<name>.checked").
bool closedCleanSinceCheck(const QString& path);

// The words for each log found beside `path` after its clean close and moved aside, not played,
// since the last call (an open of the file by any connection of this desk moves it); empty when none.
QStringList takeLogsSetAside(const QString& path);

// Holds the folder `folder` alone, taken without waiting: no connection of this desk or another has a
// file in it open (each holds the folder of its file from before the engine reads anything until it
// closes, whatever its handle does), and none can open one until the hold goes but this desk's own
// work, which joins it. For work that replaces or removes what the folder holds (a restore, a
// deletion). Null when a connection has one open, or the folder cannot be reached; throws DbError,
// in words that say so, when its file system refuses the lock itself.
std::shared_ptr<FolderHold> holdFolderAlone(const QString& folder);

// Holds the folder `folder` as a connection to a file in it does (shared, a restore or deletion
// waited for as `wait` says; throws DbError as an open does), for work that opens the file on
// several connections in turn: each joins the hold, which lasts until the returned one goes, so
// that nothing replaces the file between them.
std::shared_ptr<FolderHold> holdFolderShared(const QString& folder, const DeskWait& wait);

// Opens `path` under `key` and holds it alone, taken without waiting: no other connection, of this
// desk or another, had the file open (every connection to a file that keeps a write-ahead log holds
// a lock on it), and none can open it while the returned connection lives; it serves nothing but the
// hold. A closed Database when another connection has the file open. Throws DbError as
// Database::open does.
Database openAlone(const QString& path, const QString& key);

// The page size of the files the program makes. Files made with the older, smaller pages are read
// as they are (an open tries both sizes) and are moved to today's pages by openChecked at an open
// while no other desk has them open (see docs/ARCHITECTURE.md).
inline constexpr int kFilePageSize = 4096;
inline constexpr int kOlderFilePageSize = 1024;

// The size of the pages of `db`'s file.
int filePageSize(Database db);
// Makes the new file `path` with pages the size of `model`'s, for a page-by-page copy of it (the
// engine's copy needs equal pages).
Database createLike(const QString& path, const QString& key, Database model);
// Copies every page of `source` into `copy` (made by createLike) with the engine's page copy,
// `pagesPerStep` a step (-1: all in one), a step met by another desk's hold tried again after a moment;
// `step`, when given, is told after each step of the pages done and their total. The engine counts the
// copy's schema changes on from the copy's own count: the copy takes the source's, so that it stands
// to the layout stamp recorded in it as the source does. Returns the engine's code of the last step
// (SQLITE_DONE once the copy is whole), or of the failure that cut it short.
int copyEveryPage(Database source, Database copy, int pagesPerStep, const std::function<void(int done, int total)>& step = {});
// Writes every table, index and view of `db` and its layout version into the new file `target`
// under `key`, with `pageSize`-byte pages, and checks the copy against the file (its schema, the rows
// of every table, the layout version) before it returns. A copy that fails is removed.
void exportCopy(Database db, const QString& target, const QString& key, int pageSize);

// A transaction for work on temporary tables alone (a report's id list, a desk's print staging): it
// takes no lock on the file, so it never waits for another desk nor holds one up. Rolled back when
// it goes out of scope without commit(). A report that reads in several statements reads them all
// inside one: its figures are of one moment of the file, and the engine, which drops its whole page
// cache at the first read after another desk's save, refills it once instead of once a statement.
class TempTablesWork {
public:
    explicit TempTablesWork(Database& db);
    ~TempTablesWork();
    void commit();
    TempTablesWork(const TempTablesWork&) = delete;
    TempTablesWork& operator=(const TempTablesWork&) = delete;

private:
    Database& db_;
    QString name_;
    bool done_ = false;
    std::shared_ptr<Database::Conn> conn_;  // as a Transaction's
    quint64 generation_ = 0;
};

} // namespace vantrel
