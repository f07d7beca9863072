/* The database engine, compiled here as one unit with its start-up (SQLITE_EXTRA_INIT), so that the
 * start-up can reach the engine's own switches. */
#include "sqlite3.c"

int vantrel_engine_init(const char* arg) {
    /* The engine would free its cipher's memory from an exit handler registered at its first use,
     * which runs before the program's own static connections close at exit: they would close into
     * freed memory. Marked as registered already, the engine leaves that memory to the process's end. */
    sqlcipher_cleanup = 1;
    int rc = sqlcipher_extra_init(arg);
    if (rc != SQLITE_OK) return rc;
    /* Every file this program has ever written is in the 1 KiB page, SHA-1 HMAC format of the engine's
     * third version, and installations on that version read the backups this one writes. The
     * engine's defaults are of its fourth version: set to the third before any connection is opened,
     * every file, attached file and export here is read and written in that one format. Keys are
     * always raw, so the key stretching these settings also name never runs. */
    sqlite3* db = 0;
    rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, 0);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA cipher_default_compatibility = 3", 0, 0, 0);
    sqlite3_close(db);
    return rc;
}

/* Whether a page of one of the handle's files failed its read (or another step of its cipher
 * failed). The cipher hands such a page on zeroed and keeps the handle failing from then on, which
 * the statement that read the page does not always show: a page copied as it is, the last part of a
 * long text, say nothing. Which file: an attached file's name, "" for the handle's own file (or
 * one without a name); 0 when none failed. */
const char* vantrel_cipher_failed_file(sqlite3* db) {
    int i;
    const char* file = 0;
    if (!db) return 0;
    sqlite3_mutex_enter(db->mutex);
    for (i = 0; i < db->nDb && !file; i++) {
        Btree* bt = db->aDb[i].pBt;
        codec_ctx* ctx = bt ? (codec_ctx*)sqlcipherPagerGetCodec(sqlite3BtreePager(bt)) : 0;
        if (ctx && ctx->error != SQLITE_OK) file = i >= 2 && sqlite3BtreeGetFilename(bt) ? sqlite3BtreeGetFilename(bt) : "";
    }
    sqlite3_mutex_leave(db->mutex);
    return file;
}

int vantrel_cipher_failed(sqlite3* db) { return vantrel_cipher_failed_file(db) != 0; }

/* Whether the cipher of one of the handle's files stopped because memory ran short (deriving its
 * key, say): the handle fails from then on as after a failed read, but no page of the file failed. */
int vantrel_cipher_short_of_memory(sqlite3* db) {
    int i;
    int error = SQLITE_OK;
    if (!db) return 0;
    sqlite3_mutex_enter(db->mutex);
    for (i = 0; i < db->nDb && error == SQLITE_OK; i++) {
        Btree* bt = db->aDb[i].pBt;
        codec_ctx* ctx = bt ? (codec_ctx*)sqlcipherPagerGetCodec(sqlite3BtreePager(bt)) : 0;
        if (ctx) error = ctx->error;
    }
    sqlite3_mutex_leave(db->mutex);
    return (error & 0xff) == SQLITE_NOMEM;
}
